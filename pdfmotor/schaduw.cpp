#include "pdfmotor/schaduw.h"

#include <algorithm>
#include <cmath>

#include "pdfmotor/document.h"
#include "pdfmotor/filters.h"

namespace pdfmotor {

namespace {

constexpr int tabel_stappen = 1024;

bool getallen(Document& doc, const ObjPtr& o, double* uit, size_t n) {
  auto r = doc.los(o);
  if (!r || r->soort != Soort::Rij || r->rij.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    uit[i] = getal_van(doc.los(r->rij[i]), 0);
    if (!std::isfinite(uit[i])) return false;
  }
  return true;
}

Kleur kleur_bij(const Schaduw& s, const double* in) {
  double uit[max_functie_uitgangen] = {};
  s.functie.bereken(in, uit);
  return naar_rgb(s.ruimte, uit);
}

// A mesh point's colour from its values: the space's components, or one
// value through the function.
Kleur kleur_van_waarden(const Schaduw& s, const double* c) {
  if (!s.functie.leeg()) return kleur_bij(s, c);
  return naar_rgb(s.ruimte, c);
}

// Bits of a mesh stream, read from the high bit of each byte down.
struct Bits {
  std::string_view d;
  size_t pos = 0;  // in bits
  bool heeft(size_t n) const { return pos + n <= d.size() * 8; }
  uint32_t lees(int n) {
    uint64_t v = 0;
    while (n > 0) {
      unsigned byte = static_cast<unsigned char>(d[pos / 8]);
      int vrij = 8 - static_cast<int>(pos % 8);
      int neem = std::min(n, vrij);
      v = (v << neem) | ((byte >> (vrij - neem)) & ((1u << neem) - 1));
      n -= neem;
      pos += static_cast<size_t>(neem);
    }
    return static_cast<uint32_t>(v);
  }
  void naar_byte() { pos = (pos + 7) / 8 * 8; }
};

// How the numbers of a mesh stream are laid out and decoded.
struct MaasVorm {
  int bits_coord = 0, bits_comp = 0, bits_vlag = 0;
  int n_comp = 0;  // colour values per point: the space's, or 1 through the function
  double decode[2 + max_functie_uitgangen][2] = {};
  size_t punt_bits() const { return 2 * static_cast<size_t>(bits_coord) + static_cast<size_t>(n_comp) * bits_comp; }
};

double decodeer(uint32_t v, int bits, const double* bereik) {
  double max = bits == 32 ? 4294967295.0 : static_cast<double>((1ull << bits) - 1);
  return bereik[0] + v * (bereik[1] - bereik[0]) / max;
}

// A point's place and colour; the caller has checked that the bits are there.
MaasPunt lees_punt(const Schaduw& s, const MaasVorm& v, Bits& b) {
  MaasPunt p;
  p.x = decodeer(b.lees(v.bits_coord), v.bits_coord, v.decode[0]);
  p.y = decodeer(b.lees(v.bits_coord), v.bits_coord, v.decode[1]);
  double c[max_functie_uitgangen] = {};
  for (int i = 0; i < v.n_comp; ++i) c[i] = decodeer(b.lees(v.bits_comp), v.bits_comp, v.decode[2 + i]);
  p.k = kleur_van_waarden(s, c);
  return p;
}

bool in_lijst(int v, std::initializer_list<int> l) { return std::find(l.begin(), l.end(), v) != l.end(); }

// The stream's layout from the dictionary; false when it cannot be read.
bool lees_vorm(Document& doc, const ObjPtr& o, const Schaduw& s, MaasVorm& v) {
  v.bits_coord = naar_int(getal_van(doc.in(o, "BitsPerCoordinate"), 0));
  v.bits_comp = naar_int(getal_van(doc.in(o, "BitsPerComponent"), 0));
  v.bits_vlag = s.type == 5 ? 0 : naar_int(getal_van(doc.in(o, "BitsPerFlag"), 0));
  if (!in_lijst(v.bits_coord, {1, 2, 4, 8, 12, 16, 24, 32}) || !in_lijst(v.bits_comp, {1, 2, 4, 8, 12, 16})) return false;
  if (s.type != 5 && !in_lijst(v.bits_vlag, {2, 4, 8})) return false;
  v.n_comp = s.functie.leeg() ? s.ruimte.n : 1;
  if (v.n_comp < 1 || v.n_comp > max_functie_uitgangen) return false;
  return getallen(doc, doc.in(o, "Decode"), &v.decode[0][0], 4 + 2 * static_cast<size_t>(v.n_comp));
}

// Free-form triangles: a point of flag 0 and the two after it make a
// triangle; a point of flag 1 makes one with the last two points, flag 2
// with the first and last points of the triangle before.
void lees_vrije_driehoeken(Schaduw& s, const MaasVorm& v, Bits& b) {
  const size_t per_punt = static_cast<size_t>(v.bits_vlag) + v.punt_bits();
  uint32_t hoek[3] = {};
  bool eerste = true;
  while (b.heeft(per_punt) && s.punten.size() < max_maas_punten) {
    uint32_t vlag = b.lees(v.bits_vlag) & 3;
    if (vlag == 3 || (eerste && vlag != 0)) return;
    s.punten.push_back(lees_punt(s, v, b));
    b.naar_byte();
    uint32_t nieuw = static_cast<uint32_t>(s.punten.size() - 1);
    if (vlag == 0) {
      hoek[0] = nieuw;
      for (int j = 1; j < 3; ++j) {
        if (!b.heeft(per_punt) || s.punten.size() >= max_maas_punten) return;
        b.lees(v.bits_vlag);
        s.punten.push_back(lees_punt(s, v, b));
        b.naar_byte();
        hoek[j] = static_cast<uint32_t>(s.punten.size() - 1);
      }
    } else {
      if (vlag == 1) hoek[0] = hoek[1];
      hoek[1] = hoek[2];
      hoek[2] = nieuw;
    }
    eerste = false;
    s.driehoeken.insert(s.driehoeken.end(), hoek, hoek + 3);
  }
}

// A lattice: rows of per_rij points, each cell between two rows two triangles.
void lees_rooster(Schaduw& s, const MaasVorm& v, Bits& b, int per_rij) {
  const size_t per_punt = v.punt_bits();
  size_t n = 0;
  while (b.heeft(per_punt) && s.punten.size() < max_maas_punten) {
    s.punten.push_back(lees_punt(s, v, b));
    b.naar_byte();
    ++n;
  }
  size_t rijen = n / static_cast<size_t>(per_rij);
  s.punten.resize(rijen * per_rij);
  for (size_t r = 0; r + 1 < rijen; ++r)
    for (size_t k = 0; k + 1 < static_cast<size_t>(per_rij); ++k) {
      auto i = static_cast<uint32_t>(r * per_rij + k), j = static_cast<uint32_t>((r + 1) * per_rij + k);
      s.driehoeken.insert(s.driehoeken.end(), {i, i + 1, j, i + 1, j + 1, j});
    }
}

// The places of a patch's twelve outer points in the stream's order
// (p00 p01 p02 p03 p13 p23 p33 p32 p31 p30 p20 p10) and of the inner four
// of a tensor patch (p11 p12 p22 p21).
constexpr int rand_i[12] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 2, 1};
constexpr int rand_j[12] = {0, 1, 2, 3, 3, 3, 3, 2, 1, 0, 0, 0};
constexpr int binnen_i[4] = {1, 1, 2, 2};
constexpr int binnen_j[4] = {1, 2, 2, 1};

// A Coons patch's inner points, which make the tensor patch that draws the
// same surface.
void coons_binnen(double p[4][4]) {
  p[1][1] = (-4 * p[0][0] + 6 * (p[0][1] + p[1][0]) - 2 * (p[0][3] + p[3][0]) + 3 * (p[3][1] + p[1][3]) - p[3][3]) / 9;
  p[1][2] = (-4 * p[0][3] + 6 * (p[0][2] + p[1][3]) - 2 * (p[0][0] + p[3][3]) + 3 * (p[3][2] + p[1][0]) - p[3][0]) / 9;
  p[2][1] = (-4 * p[3][0] + 6 * (p[3][1] + p[2][0]) - 2 * (p[3][3] + p[0][0]) + 3 * (p[0][1] + p[2][3]) - p[0][3]) / 9;
  p[2][2] = (-4 * p[3][3] + 6 * (p[3][2] + p[2][3]) - 2 * (p[3][0] + p[0][3]) + 3 * (p[0][2] + p[2][0]) - p[0][0]) / 9;
}

// Patches: flag 0 gives all points and colours; flags 1, 2 and 3 take the
// first side (four points, two colours) from the second, third or fourth
// side of the patch before.
void lees_lappen(Schaduw& s, const MaasVorm& v, Bits& b) {
  const bool tensor = s.type == 7;
  const int n_punten = tensor ? 16 : 12;
  const size_t coord_bits = 2 * static_cast<size_t>(v.bits_coord);
  const size_t kleur_bits = static_cast<size_t>(v.n_comp) * v.bits_comp;
  MaasLap vorige;
  bool eerste = true;
  while (b.heeft(static_cast<size_t>(v.bits_vlag)) && s.lappen.size() < max_maas_lappen) {
    uint32_t vlag = b.lees(v.bits_vlag) & 3;
    if (eerste && vlag != 0) return;
    const int gedeeld = vlag == 0 ? 0 : 4;
    if (!b.heeft((n_punten - gedeeld) * coord_bits + (4 - gedeeld / 2) * kleur_bits)) return;
    double x[16], y[16];
    Kleur k[4];
    if (gedeeld) {
      // The shared side, in the order the new patch walks its first side.
      for (int q = 0; q < 4; ++q) {
        int r = (3 * static_cast<int>(vlag) + q) % 12;
        x[q] = vorige.x[rand_i[r]][rand_j[r]];
        y[q] = vorige.y[rand_i[r]][rand_j[r]];
      }
      k[0] = vorige.k[vlag];
      k[1] = vorige.k[(vlag + 1) % 4];
    }
    for (int q = gedeeld; q < n_punten; ++q) {
      x[q] = decodeer(b.lees(v.bits_coord), v.bits_coord, v.decode[0]);
      y[q] = decodeer(b.lees(v.bits_coord), v.bits_coord, v.decode[1]);
    }
    for (int q = gedeeld / 2; q < 4; ++q) {
      double c[max_functie_uitgangen] = {};
      for (int i = 0; i < v.n_comp; ++i) c[i] = decodeer(b.lees(v.bits_comp), v.bits_comp, v.decode[2 + i]);
      k[q] = kleur_van_waarden(s, c);
    }
    b.naar_byte();
    MaasLap l;
    for (int q = 0; q < 12; ++q) {
      l.x[rand_i[q]][rand_j[q]] = x[q];
      l.y[rand_i[q]][rand_j[q]] = y[q];
    }
    if (tensor) {
      for (int q = 0; q < 4; ++q) {
        l.x[binnen_i[q]][binnen_j[q]] = x[12 + q];
        l.y[binnen_i[q]][binnen_j[q]] = y[12 + q];
      }
    } else {
      coons_binnen(l.x);
      coons_binnen(l.y);
    }
    std::copy(k, k + 4, l.k);
    s.lappen.push_back(l);
    vorige = l;
    eerste = false;
  }
}

bool lees_maas(Document& doc, const ObjPtr& o, Schaduw& s) {
  if (o->soort != Soort::Stroom) return false;
  MaasVorm v;
  if (!lees_vorm(doc, o, s, v)) return false;
  int per_rij = 0;
  if (s.type == 5) {
    per_rij = naar_int(getal_van(doc.in(o, "VerticesPerRow"), 0));
    if (per_rij < 2) return false;
  }
  auto data = pak_uit(doc, o);
  if (!data) return false;
  Bits b{*data};
  if (s.type == 4) lees_vrije_driehoeken(s, v, b);
  else if (s.type == 5) lees_rooster(s, v, b, per_rij);
  else lees_lappen(s, v, b);
  return true;
}

}  // namespace

std::shared_ptr<const Schaduw> lees_schaduw(Document& doc, const ObjPtr& o0, const ObjPtr& hulpbronnen) {
  auto o = doc.los(o0);
  if (!o || !o->is_woordenboek()) return nullptr;
  auto s = std::make_shared<Schaduw>();
  s->type = naar_int(getal_van(doc.in(o, "ShadingType"), 0));
  if (s->type < 1 || s->type > 7) return nullptr;
  s->ruimte = lees_kleurruimte(doc, o->veld("ColorSpace"), hulpbronnen);
  if (s->ruimte.soort == KleurRuimte::Patroon || s->ruimte.n < 1) return nullptr;
  // Meshes give their colours directly, or as one value through a function.
  if (!s->is_maas() || o->veld("Function")) {
    s->functie = lees_functies(doc, o->veld("Function"));
    if (s->functie.leeg() || s->functie.n_uit < s->ruimte.n) return nullptr;
    int n_in = s->type == 1 ? 2 : 1;
    for (const auto& f : s->functie.lijst)
      if (f->n_in != n_in) return nullptr;
  }
  Rechthoek bb;
  if (rechthoek_van(doc, o->veld("BBox"), bb)) s->bbox = bb;
  double ach[max_functie_uitgangen] = {};
  if (s->ruimte.n <= max_functie_uitgangen && getallen(doc, doc.in(o, "Background"), ach, static_cast<size_t>(s->ruimte.n)))
    s->achtergrond = naar_rgb(s->ruimte, ach);
  if (s->is_maas()) return lees_maas(doc, o, *s) ? s : nullptr;
  if (s->type == 1) {
    getallen(doc, doc.in(o, "Domain"), s->domein, 4);
    s->matrix = matrix_van(doc, o->veld("Matrix"));
    s->terug = s->matrix.omgekeerd();
    if (!s->terug) return nullptr;
    return s;
  }
  if (!getallen(doc, doc.in(o, "Coords"), s->coords, s->type == 2 ? 4 : 6)) return nullptr;
  getallen(doc, doc.in(o, "Domain"), s->domein, 2);
  if (auto e = doc.in(o, "Extend"); e && e->soort == Soort::Rij && e->rij.size() >= 2) {
    for (int i = 0; i < 2; ++i) {
      auto b = doc.los(e->rij[i]);
      s->verleng[i] = b && b->soort == Soort::Bool && b->waarheid;
    }
  }
  if (s->type == 3 && (s->coords[2] < 0 || s->coords[5] < 0)) return nullptr;
  s->tabel.resize(tabel_stappen);
  for (int i = 0; i < tabel_stappen; ++i) {
    double t = s->domein[0] + (s->domein[1] - s->domein[0]) * i / (tabel_stappen - 1);
    s->tabel[i] = kleur_bij(*s, &t);
  }
  return s;
}

bool schaduw_kleur(const Schaduw& s, double x, double y, Kleur& k) {
  if (s.bbox && (x < s.bbox->links || x > s.bbox->rechts || y < s.bbox->onder || y > s.bbox->boven)) return false;
  double par = 0;  // along the parameter, 0..1
  if (s.type == 1) {
    double u, v;
    s.terug->pas_toe(x, y, u, v);
    if (u < std::min(s.domein[0], s.domein[1]) || u > std::max(s.domein[0], s.domein[1]) ||
        v < std::min(s.domein[2], s.domein[3]) || v > std::max(s.domein[2], s.domein[3]))
      return false;
    double in[2] = {u, v};
    k = kleur_bij(s, in);
    return true;
  }
  if (s.type == 2) {
    double dx = s.coords[2] - s.coords[0], dy = s.coords[3] - s.coords[1];
    double l2 = dx * dx + dy * dy;
    par = l2 > 0 ? ((x - s.coords[0]) * dx + (y - s.coords[1]) * dy) / l2 : 0;
    if (par < 0) {
      if (!s.verleng[0]) return false;
      par = 0;
    } else if (par > 1) {
      if (!s.verleng[1]) return false;
      par = 1;
    }
  } else {
    // The largest s whose circle, centre and radius interpolated between
    // the two, passes through the point with a radius of at least 0.
    const double x0 = s.coords[0], y0 = s.coords[1], r0 = s.coords[2];
    const double cdx = s.coords[3] - x0, cdy = s.coords[4] - y0, dr = s.coords[5] - r0;
    const double pdx = x - x0, pdy = y - y0;
    const double a = cdx * cdx + cdy * cdy - dr * dr;
    const double b = pdx * cdx + pdy * cdy + r0 * dr;
    const double c = pdx * pdx + pdy * pdy - r0 * r0;
    double kandidaten[2];
    int n = 0;
    if (std::fabs(a) < 1e-12) {
      if (b == 0) return false;
      kandidaten[n++] = c / (2 * b);
    } else {
      double d = b * b - a * c;
      if (d < 0) return false;
      double w = std::sqrt(d);
      double s1 = (b + w) / a, s2 = (b - w) / a;
      kandidaten[n++] = std::max(s1, s2);
      kandidaten[n++] = std::min(s1, s2);
    }
    bool gevonden = false;
    for (int i = 0; i < n && !gevonden; ++i) {
      double t = kandidaten[i];
      if (!std::isfinite(t) || r0 + t * dr < 0) continue;
      if (t > 1) {
        if (!s.verleng[1]) continue;
        par = 1;
      } else if (t < 0) {
        if (!s.verleng[0]) continue;
        par = 0;
      } else {
        par = t;
      }
      gevonden = true;
    }
    if (!gevonden) return false;
  }
  int i = static_cast<int>(par * (tabel_stappen - 1) + 0.5);
  k = s.tabel[std::clamp(i, 0, tabel_stappen - 1)];
  return true;
}

}  // namespace pdfmotor

namespace pdfmotor {

namespace {

struct Hoek {
  double x, y;
  double c[3];
};

// Paints triangles into a mesh picture at the pixels whose centres they
// cover, so that triangles sharing an edge leave no seam between them.
struct MaasTekenaar {
  MaasBeeld& m;
  size_t& werk;

  void driehoek(const Hoek& a, const Hoek& b, const Hoek& c) {
    for (const Hoek* h : {&a, &b, &c})
      if (!std::isfinite(h->x) || !std::isfinite(h->y)) return;
    const double opp = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::fabs(opp) > 1e-12)) return;
    // The colour as a plane over the device: c = a.c + dx * (x - a.x) + dy * (y - a.y).
    double dx[3], dy[3];
    for (int k = 0; k < 3; ++k) {
      double db = b.c[k] - a.c[k], dc = c.c[k] - a.c[k];
      dx[k] = (db * (c.y - a.y) - dc * (b.y - a.y)) / opp;
      dy[k] = (dc * (b.x - a.x) - db * (c.x - a.x)) / opp;
    }
    const double ymin = std::min({a.y, b.y, c.y}), ymax = std::max({a.y, b.y, c.y});
    const int ya = std::max(m.y0, naar_int(std::ceil(ymin - 0.5)));
    const int yb = std::min(m.y0 + m.h - 1, naar_int(std::floor(ymax - 0.5)));
    const Hoek* randen[3][2] = {{&a, &b}, {&b, &c}, {&c, &a}};
    ++werk;
    for (int py = ya; py <= yb && werk <= max_maas_werk; ++py) {
      const double sy = py + 0.5;
      double xl = 1e300, xr = -1e300;
      for (const auto& r : randen) {
        const Hoek& p = *r[0];
        const Hoek& q = *r[1];
        if (p.y == q.y || sy < std::min(p.y, q.y) || sy > std::max(p.y, q.y)) continue;
        double x = p.x + (sy - p.y) * (q.x - p.x) / (q.y - p.y);
        xl = std::min(xl, x);
        xr = std::max(xr, x);
      }
      if (xl > xr) continue;
      const int xa = std::max(m.x0, naar_int(std::ceil(xl - 0.5)));
      const int xb = std::min(m.x0 + m.b - 1, naar_int(std::floor(xr - 0.5)));
      if (xa > xb) continue;
      werk += static_cast<size_t>(xb - xa + 1);
      uint8_t* p = &m.rgba[(static_cast<size_t>(py - m.y0) * m.b + (xa - m.x0)) * 4];
      for (int px = xa; px <= xb; ++px, p += 4) {
        const double ox = px + 0.5 - a.x, oy = sy - a.y;
        for (int k = 0; k < 3; ++k) {
          double v = (a.c[k] + dx[k] * ox + dy[k] * oy) * 255;
          p[k] = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5);
        }
        p[3] = 255;
      }
    }
  }

  // A patch cut into a grid of small quads, each two triangles, as fine as
  // its size on the device and the change of colour over it ask, the later
  // rows and columns painting over the earlier ones where it folds.
  void lap(const MaasLap& l, const Matrix& naar_apparaat) {
    double x[4][4], y[4][4];
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        naar_apparaat.pas_toe(l.x[i][j], l.y[i][j], x[i][j], y[i][j]);
        if (!std::isfinite(x[i][j]) || !std::isfinite(y[i][j])) return;
      }
    double lengte_i = 0, lengte_j = 0;
    for (int q = 0; q < 4; ++q) {
      double li = 0, lj = 0;
      for (int r = 0; r < 3; ++r) {
        li += std::hypot(x[r + 1][q] - x[r][q], y[r + 1][q] - y[r][q]);
        lj += std::hypot(x[q][r + 1] - x[q][r], y[q][r + 1] - y[q][r]);
      }
      lengte_i = std::max(lengte_i, li);
      lengte_j = std::max(lengte_j, lj);
    }
    auto verschil = [](const Kleur& p, const Kleur& q) {
      return std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)});
    };
    const double kleur_i = std::max(verschil(l.k[0], l.k[3]), verschil(l.k[1], l.k[2]));
    const double kleur_j = std::max(verschil(l.k[0], l.k[1]), verschil(l.k[3], l.k[2]));
    auto delen = [](double lengte, double kleur) {
      double n = std::max(std::ceil(lengte / 3), std::ceil(kleur * 48));
      n = std::min(n, std::max(1.0, std::ceil(lengte)));
      return std::clamp(static_cast<int>(std::min(n, 1e6)), 1, max_lap_delen);
    };
    const int ni = delen(lengte_i, kleur_i), nj = delen(lengte_j, kleur_j);
    werk += static_cast<size_t>(ni + 1) * (nj + 1) * 16;
    if (werk > max_maas_werk) return;
    auto bernstein = [](double t, double* w) {
      double s = 1 - t;
      w[0] = s * s * s;
      w[1] = 3 * s * s * t;
      w[2] = 3 * s * t * t;
      w[3] = t * t * t;
    };
    std::vector<Hoek> rooster(static_cast<size_t>(ni + 1) * (nj + 1));
    for (int a = 0; a <= ni; ++a) {
      double u = static_cast<double>(a) / ni, wu[4];
      bernstein(u, wu);
      for (int b = 0; b <= nj; ++b) {
        double v = static_cast<double>(b) / nj, wv[4];
        bernstein(v, wv);
        Hoek& h = rooster[static_cast<size_t>(a) * (nj + 1) + b];
        h.x = h.y = 0;
        for (int i = 0; i < 4; ++i)
          for (int j = 0; j < 4; ++j) {
            h.x += wu[i] * wv[j] * x[i][j];
            h.y += wu[i] * wv[j] * y[i][j];
          }
        // Corners p00, p03, p33, p30: i goes with u, j with v.
        const double w00 = (1 - u) * (1 - v), w03 = (1 - u) * v, w33 = u * v, w30 = u * (1 - v);
        h.c[0] = w00 * l.k[0].r + w03 * l.k[1].r + w33 * l.k[2].r + w30 * l.k[3].r;
        h.c[1] = w00 * l.k[0].g + w03 * l.k[1].g + w33 * l.k[2].g + w30 * l.k[3].g;
        h.c[2] = w00 * l.k[0].b + w03 * l.k[1].b + w33 * l.k[2].b + w30 * l.k[3].b;
      }
    }
    for (int a = 0; a < ni; ++a)
      for (int b = 0; b < nj; ++b) {
        const Hoek& p = rooster[static_cast<size_t>(a) * (nj + 1) + b];
        const Hoek& q = rooster[static_cast<size_t>(a + 1) * (nj + 1) + b];
        const Hoek& r = rooster[static_cast<size_t>(a + 1) * (nj + 1) + b + 1];
        const Hoek& t = rooster[static_cast<size_t>(a) * (nj + 1) + b + 1];
        driehoek(p, q, r);
        driehoek(p, r, t);
      }
  }
};

}  // namespace

MaasBeeld teken_maas(const Schaduw& s, const Matrix& naar_apparaat, int x0, int y0, int x1, int y1, size_t& werk) {
  MaasBeeld m;
  // The picture covers only the mesh's box on the device (its control
  // points' box, for patches).
  double bx0 = 1e300, by0 = 1e300, bx1 = -1e300, by1 = -1e300;
  auto neem = [&](double px, double py) {
    double u, v;
    naar_apparaat.pas_toe(px, py, u, v);
    if (!std::isfinite(u) || !std::isfinite(v)) return;
    bx0 = std::min(bx0, u);
    by0 = std::min(by0, v);
    bx1 = std::max(bx1, u);
    by1 = std::max(by1, v);
  };
  for (const auto& p : s.punten) neem(p.x, p.y);
  for (const auto& l : s.lappen)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) neem(l.x[i][j], l.y[i][j]);
  if (bx0 > bx1 || by0 > by1) return m;
  m.x0 = std::max(x0, naar_int(std::floor(bx0), x1));
  m.y0 = std::max(y0, naar_int(std::floor(by0), y1));
  m.b = std::max(0, std::min(x1, naar_int(std::ceil(bx1) + 1, x0)) - m.x0);
  m.h = std::max(0, std::min(y1, naar_int(std::ceil(by1) + 1, y0)) - m.y0);
  if (m.b == 0 || m.h == 0 || werk > max_maas_werk) return m;
  m.rgba.assign(static_cast<size_t>(m.b) * m.h * 4, 0);
  werk += m.rgba.size() / 16;
  MaasTekenaar t{m, werk};
  auto hoek = [&](const MaasPunt& p) {
    Hoek h{};
    naar_apparaat.pas_toe(p.x, p.y, h.x, h.y);
    h.c[0] = p.k.r;
    h.c[1] = p.k.g;
    h.c[2] = p.k.b;
    return h;
  };
  for (size_t i = 0; i + 2 < s.driehoeken.size() && werk <= max_maas_werk; i += 3)
    t.driehoek(hoek(s.punten[s.driehoeken[i]]), hoek(s.punten[s.driehoeken[i + 1]]), hoek(s.punten[s.driehoeken[i + 2]]));
  for (size_t i = 0; i < s.lappen.size() && werk <= max_maas_werk; ++i) t.lap(s.lappen[i], naar_apparaat);
  return m;
}

}  // namespace pdfmotor
