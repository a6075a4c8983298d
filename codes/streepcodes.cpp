#include "codes/streepcodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "codes/streep_lijn.h"

namespace {

// Every reader over one line: the codes to uit, the rows of stacked GS1
// DataBar to rijen.
void lees_lijn(std::span<const float> runs, std::vector<Streepvondst>& uit, std::vector<DataBarRij>& rijen) {
  lees_ean_upc(runs, uit);
  lees_code128(runs, uit);
  lees_code39(runs, uit);
  lees_itf(runs, uit);
  lees_codabar(runs, uit);
  lees_code93(runs, uit);
  lees_databar_en_rijen(runs, uit, rijen);
}

// Where a code was read: the scan line (rows and columns apart, at its
// place in the picture) and the stretch along it, counted from its start.
struct Plek {
  bool kolom;
  float lijn;
  float begin, eind;
  int schuin = 0;  // lines at an angle: which set of parallel lines (1 on)
};

// A line in the picture: the point at a place along it is oorsprong +
// place * richting.
struct Beeldlijn {
  Punt oorsprong, richting;
  Punt op(double t) const { return {oorsprong.x + t * richting.x, oorsprong.y + t * richting.y}; }
};

Beeldlijn recht(bool kolom, float lijn) {
  const double midden = lijn + 0.5;
  return kolom ? Beeldlijn{{midden, 0}, {0, 1}} : Beeldlijn{{0, midden}, {1, 0}};
}

// The line a place was read on; `schuine` holds the sets of lines at an
// angle (1 on), each at place 0 across.
Beeldlijn beeldlijn(const std::vector<Beeldlijn>& schuine, const Plek& p) {
  if (p.schuin == 0) return recht(p.kolom, p.lijn);
  const Beeldlijn& s = schuine[std::size_t(p.schuin - 1)];
  return Beeldlijn{{s.oorsprong.x - p.lijn * s.richting.y, s.oorsprong.y + p.lijn * s.richting.x}, s.richting};
}

// The rectangle round the ends of a code's reads, along and across the
// direction of the lines that read it most; also round the ends of `erbij`.
Vierhoek omhulsel(const std::vector<Plek>& plekken, const std::vector<Beeldlijn>& schuine,
                  const std::vector<Plek>& erbij = {}) {
  std::map<std::pair<bool, int>, int> richtingen;
  for (const auto& p : plekken) ++richtingen[{p.kolom, p.schuin}];
  std::pair<bool, int> meest{false, 0};
  int n = -1;
  for (const auto& [r, k] : richtingen)
    if (k > n) n = k, meest = r;
  const Punt r = meest.second > 0 ? schuine[std::size_t(meest.second - 1)].richting : recht(meest.first, 0).richting;
  double lv = 1e30, lt = -1e30, dv = 1e30, dt = -1e30;
  auto rond = [&](const Plek& p) {
    const Beeldlijn bl = beeldlijn(schuine, p);
    for (const Punt& q : {bl.op(p.begin), bl.op(p.eind)}) {
      const double l = q.x * r.x + q.y * r.y, d = -q.x * r.y + q.y * r.x;
      lv = std::min(lv, l), lt = std::max(lt, l), dv = std::min(dv, d), dt = std::max(dt, d);
    }
  };
  for (const auto& p : plekken)
    if (p.kolom == meest.first && p.schuin == meest.second) rond(p);
  for (const auto& p : erbij) rond(p);
  auto punt = [&](double l, double d) { return Punt{l * r.x - d * r.y, l * r.y + d * r.x}; };
  return {punt(lv, dv), punt(lt, dv), punt(lt, dt), punt(lv, dt)};
}

// The stretch a code covers, as a straight fit of where it begins and ends
// by line (a tilted code drifts along the lines), over the lines it was
// read on. Per direction of the scan lines.
struct Strook {
  bool gezien = false;
  float lijn_min = 0, lijn_max = 0;
  float begin0 = 0, begin_helling = 0, eind0 = 0, eind_helling = 0;
  float lengte = 0;
};

Strook strook_van(const std::vector<Plek>& plekken, bool kolom) {
  Strook s;
  double n = 0, sy = 0, syy = 0, sb = 0, sby = 0, se = 0, sey = 0, sl = 0;
  for (const auto& p : plekken) {
    if (p.kolom != kolom || p.schuin != 0) continue;
    if (!s.gezien) s.lijn_min = s.lijn_max = p.lijn, s.gezien = true;
    s.lijn_min = std::min(s.lijn_min, p.lijn);
    s.lijn_max = std::max(s.lijn_max, p.lijn);
    n += 1, sy += p.lijn, syy += double(p.lijn) * p.lijn, sb += p.begin, sby += double(p.begin) * p.lijn;
    se += p.eind, sey += double(p.eind) * p.lijn, sl += p.eind - p.begin;
  }
  if (!s.gezien) return s;
  const double noemer = n * syy - sy * sy;
  const double hb = noemer > 1e-6 ? (n * sby - sy * sb) / noemer : 0, he = noemer > 1e-6 ? (n * sey - sy * se) / noemer : 0;
  s.begin_helling = float(hb);
  s.eind_helling = float(he);
  s.begin0 = float((sb - hb * sy) / n);
  s.eind0 = float((se - he * sy) / n);
  s.lengte = float(sl / n);
  return s;
}

// Whether a code's ends move together from line to line, as the ends of
// its bars do: its length along parallel lines is the same on each. A line
// that leaves a tilted symbol through the ends of its bars (or enters it
// there) meets light there that looks like a quiet zone, and reads part of
// the symbol as a shorter code; where it leaves moves along the symbol's
// edge, across the bars, so the length read changes from line to line
// (by two pixels a line at least). A fit over lines some way apart allows
// for perspective; one over two close lines for the jitter of the edges.
bool einden_lopen_mee(const Strook& s) {
  if (!s.gezien) return true;
  const float verloop = std::fabs(s.eind_helling - s.begin_helling);
  return verloop <= 1 || verloop * (s.lijn_max - s.lijn_min) <= 2;
}

// Whether a code read at a lies inside a longer code b: along the line
// within b's stretch, and across within b's lines or a quarter of its
// length beyond them (the bars of a code reach past where it reads, as
// below its digits). A shorter code found within another's bars.
bool ligt_binnen(const Plek& a, const Strook& b) {
  if (!b.gezien) return false;
  const float marge = 2.0f + 0.03f * b.lengte;
  if (a.eind - a.begin > b.lengte - marge) return false;
  if (a.lijn < b.lijn_min - b.lengte / 4 || a.lijn > b.lijn_max + b.lengte / 4) return false;
  const float begin = b.begin0 + b.begin_helling * a.lijn, eind = b.eind0 + b.eind_helling * a.lijn;
  return a.begin >= begin - marge && a.eind <= eind + marge;
}

// Lines a code must be read on: codes without a check character need more,
// and so does GS1 DataBar Limited, short and without finder patterns.
int lijnen_nodig(Codeformaat f) {
  return f == Codeformaat::Itf || f == Codeformaat::Codabar || f == Codeformaat::DataBarLimited ? 3 : 2;
}

// The lines a code was read on that lie together: per direction of the
// lines, the most that follow each other without a gap wider than the
// code's length (or two steps between lines) across them. The bars of one
// code reach no further; the same text read again far away is a pattern
// that repeats (noise, a texture), not the code seen twice.
int lijnen_bijeen(const std::vector<Plek>& plekken, float stap) {
  std::map<std::pair<bool, int>, std::vector<std::pair<float, float>>> per_richting;
  for (const auto& p : plekken) per_richting[{p.kolom, p.schuin}].push_back({p.lijn, p.eind - p.begin});
  int totaal = 0;
  for (auto& [_, lijnen] : per_richting) {
    float lengte = 0;
    for (const auto& l : lijnen) lengte += l.second;
    const float gat = std::max(lengte / float(lijnen.size()), 2 * stap);
    std::vector<float> plaatsen;
    for (const auto& l : lijnen) plaatsen.push_back(l.first);
    std::sort(plaatsen.begin(), plaatsen.end());
    plaatsen.erase(std::unique(plaatsen.begin(), plaatsen.end()), plaatsen.end());
    int meest = 0, nu = 0;
    for (std::size_t i = 0; i < plaatsen.size(); ++i) {
      nu = i > 0 && plaatsen[i] - plaatsen[i - 1] <= gat ? nu + 1 : 1;
      meest = std::max(meest, nu);
    }
    totaal += meest;
  }
  return totaal;
}

constexpr std::uint32_t CEL = 12;  // the side of the cells stretches are made of, in pixels

// A stretch of parallel bars at an angle the rows and columns miss: the
// direction across the bars and the stretch in that direction (langs) and
// along the bars (dwars), measured from the picture's corner.
struct SchuinVlak {
  double cos = 1, sin = 0;
  double langs_van = 0, langs_tot = 0, dwars_van = 0, dwars_tot = 0;
  std::vector<Punt> cellen;  // the middles of its cells
};

// The stretches of bars at an angle. The picture is cut into cells; in
// each, the changes of grey between neighbours give the main direction of
// the edges and how much they agree (a cell of bars agrees, one of noise or
// of text does not). Neighbouring cells of about the same direction form a
// stretch; the rows and columns read a stretch that lies within a few
// degrees of them, so such a stretch is left to them.
std::vector<SchuinVlak> schuine_vlakken(const Grijsbeeld& g) {
  constexpr std::uint32_t C = CEL;
  const std::uint32_t kol = g.breedte / C, rij = g.hoogte / C;
  std::vector<SchuinVlak> uit;
  if (kol < 2 || rij < 2) return uit;
  struct Cel {
    float hoek = 0;      // the doubled angle of the edges' direction
    float gewicht = 0;   // zero where the cell has no clear direction
  };
  std::vector<Cel> cellen(std::size_t(kol) * rij);
  const std::size_t w = g.breedte;
  // Every other pixel each way, from the second row and column of the
  // picture in the first cells and from a cell's first one in the others:
  // six by six points in every cell, as each cell lies a pixel or more from
  // the picture's far edges. The products are summed per point over a
  // cell's rows first, along whole rows of cells at a time, then per cell.
  // (A cell has 36 products of at most 255 squared: 32 bits hold their
  // sums.)
  constexpr std::uint32_t P = C / 2;  // points of a cell each way
  const std::size_t punten = std::size_t(kol) * P;
  std::vector<std::int32_t> pxx(punten), pyy(punten), pxy(punten);
  for (std::uint32_t cy = 0; cy < rij; ++cy) {
    std::fill(pxx.begin(), pxx.end(), 0);
    std::fill(pyy.begin(), pyy.end(), 0);
    std::fill(pxy.begin(), pxy.end(), 0);
    for (std::uint32_t k = 0; k < P; ++k) {
      const std::uint32_t y = std::max<std::uint32_t>(1, cy * C) + 2 * k;
      const std::uint8_t* r = g.pixels.data() + std::size_t(y) * w;
      const std::uint8_t *boven = r - w, *onder = r + w;
      // The first cell from the second column on; the others from their
      // own first column, in one stretch.
      for (std::uint32_t j = 0; j < P; ++j) {
        const std::uint32_t x = 1 + 2 * j;
        const std::int32_t gx = r[x + 1] - r[x - 1], gy = onder[x] - boven[x];
        pxx[j] += gx * gx, pyy[j] += gy * gy, pxy[j] += gx * gy;
      }
      std::int32_t* const xx = pxx.data() + P;
      std::int32_t* const yy = pyy.data() + P;
      std::int32_t* const xy = pxy.data() + P;
      const std::size_t verder = punten - P;
      for (std::size_t j = 0; j < verder; ++j) {
        const std::size_t x = C + 2 * j;
        const std::int32_t gx = r[x + 1] - r[x - 1], gy = onder[x] - boven[x];
        xx[j] += gx * gx, yy[j] += gy * gy, xy[j] += gx * gy;
      }
    }
    for (std::uint32_t cx = 0; cx < kol; ++cx) {
      int sxx = 0, syy = 0, sxy = 0;
      for (std::uint32_t j = cx * P; j < cx * P + P; ++j) sxx += pxx[j], syy += pyy[j], sxy += pxy[j];
      constexpr int n = int(P * P);
      const double som = double(sxx + syy), verschil = double(sxx - syy), kruis = 2.0 * double(sxy);
      const double eens = std::sqrt(verschil * verschil + kruis * kruis);
      // Clear edges (a grey step of some 25 over two pixels on average),
      // mostly one way.
      if (som / n < 400 || eens < 0.6 * som) continue;
      cellen[std::size_t(cy) * kol + cx] = {float(std::atan2(kruis, verschil)), float(eens)};
    }
  }
  // Cells joined to their neighbours of about the same direction.
  struct Stuk {
    double sc = 0, ss = 0;  // the summed doubled angle, weighted
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the cells it covers
    std::vector<std::size_t> leden;
  };
  std::vector<Stuk> stukken;
  std::vector<bool> gezien(cellen.size(), false);
  std::vector<std::size_t> stapel;
  constexpr float PI = 3.14159265f;
  for (std::size_t begin = 0; begin < cellen.size(); ++begin) {
    if (cellen[begin].gewicht <= 0 || gezien[begin]) continue;
    gezien[begin] = true;
    stapel.assign(1, begin);
    Stuk st;
    st.x0 = st.x1 = std::uint32_t(begin % kol), st.y0 = st.y1 = std::uint32_t(begin / kol);
    while (!stapel.empty()) {
      const std::size_t c = stapel.back();
      stapel.pop_back();
      st.leden.push_back(c);
      st.sc += cellen[c].gewicht * std::cos(cellen[c].hoek), st.ss += cellen[c].gewicht * std::sin(cellen[c].hoek);
      const int x = int(c % kol), y = int(c / kol);
      st.x0 = std::min(st.x0, std::uint32_t(x)), st.x1 = std::max(st.x1, std::uint32_t(x));
      st.y0 = std::min(st.y0, std::uint32_t(y)), st.y1 = std::max(st.y1, std::uint32_t(y));
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= int(kol) || ny >= int(rij)) continue;
          const std::size_t b = std::size_t(ny) * kol + std::size_t(nx);
          if (cellen[b].gewicht <= 0 || gezien[b]) continue;
          // Doubled angles within twenty degrees: edges within ten.
          float d = std::fabs(cellen[b].hoek - cellen[c].hoek);
          if (d > PI) d = 2 * PI - d;
          if (d > 20 * PI / 180) continue;
          gezien[b] = true;
          stapel.push_back(b);
        }
    }
    if (st.leden.size() >= 2) stukken.push_back(std::move(st));
  }
  // A symbol's wide bars and the gaps between its rows leave cells without
  // a clear direction, which split it: pieces of about the same direction
  // within two cells of each other are one stretch. Bounded: the largest
  // pieces only.
  constexpr std::size_t STUKKEN = 200;
  if (stukken.size() > STUKKEN) {
    std::stable_sort(stukken.begin(), stukken.end(),
                     [](const Stuk& a, const Stuk& b) { return a.leden.size() > b.leden.size(); });
    stukken.resize(STUKKEN);
  }
  // Pieces in line with each other join from further apart, and with a
  // rougher agreement of direction: a stacked symbol's finder and its wide
  // bars leave a gap of several cells across each row, which splits the row
  // into pieces short of the symbol's ends, each of a few cells only. Along
  // the pieces' direction they lie up to six cells apart; across it, their
  // middles lie within a cell and a half of each other.
  constexpr std::uint32_t IN_LIJN = 6;
  auto in_lijn = [&](const Stuk& a, const Stuk& b) {
    const double hoek = std::atan2(a.ss + b.ss, a.sc + b.sc) / 2, c = std::cos(hoek), z = std::sin(hoek);
    // Each piece's stretch along the direction and its middle across it.
    auto maat = [&](const Stuk& st, double& van, double& tot, double& dwars) {
      van = 1e30, tot = -1e30, dwars = 0;
      for (std::size_t k : st.leden) {
        const double x = double(k % kol), y = double(k / kol);
        van = std::min(van, x * c + y * z), tot = std::max(tot, x * c + y * z), dwars += -x * z + y * c;
      }
      dwars /= double(st.leden.size());
    };
    double av, at, ad, bv, bt, bd;
    maat(a, av, at, ad);
    maat(b, bv, bt, bd);
    const double tussen = std::max(av, bv) - std::min(at, bt);
    return std::fabs(ad - bd) <= 1.5 && tussen <= IN_LIJN;
  };
  for (bool samen = true; samen;) {
    samen = false;
    for (std::size_t i = 0; i < stukken.size(); ++i)
      for (std::size_t j = i + 1; j < stukken.size(); ++j) {
        Stuk &a = stukken[i], &b = stukken[j];
        const bool naast = !(a.x0 > b.x1 + 2 || b.x0 > a.x1 + 2 || a.y0 > b.y1 + 2 || b.y0 > a.y1 + 2);
        if (!naast && (a.x0 > b.x1 + IN_LIJN || b.x0 > a.x1 + IN_LIJN || a.y0 > b.y1 + IN_LIJN || b.y0 > a.y1 + IN_LIJN))
          continue;
        // Doubled angles within eight degrees; within twenty for pieces in
        // line, whose few cells each give a rougher direction.
        const double la = std::hypot(a.sc, a.ss), lb = std::hypot(b.sc, b.ss);
        if (la <= 0 || lb <= 0) continue;
        const double eens = (a.sc * b.sc + a.ss * b.ss) / (la * lb);
        if (!(naast && eens >= std::cos(8 * PI / 180)) && !(eens >= std::cos(20 * PI / 180) && in_lijn(a, b))) continue;
        a.sc += b.sc, a.ss += b.ss;
        a.x0 = std::min(a.x0, b.x0), a.x1 = std::max(a.x1, b.x1), a.y0 = std::min(a.y0, b.y0), a.y1 = std::max(a.y1, b.y1);
        a.leden.insert(a.leden.end(), b.leden.begin(), b.leden.end());
        stukken.erase(stukken.begin() + std::ptrdiff_t(j));
        samen = true;
        --j;
      }
  }
  for (const auto& st : stukken) {
    if (st.leden.size() < 3) continue;
    const double hoek = std::atan2(st.ss, st.sc) / 2;
    SchuinVlak v{std::cos(hoek), std::sin(hoek)};
    // Within two and a half degrees of a row or a column: theirs.
    if (std::fabs(std::sin(2 * hoek)) < std::sin(5 * PI / 180)) continue;
    double lv = 1e30, lt = -1e30, dv = 1e30, dt = -1e30;
    for (std::size_t c : st.leden) {
      const double x = (double(c % kol) + 0.5) * C, y = (double(c / kol) + 0.5) * C;
      const double l = x * v.cos + y * v.sin, d = -x * v.sin + y * v.cos;
      lv = std::min(lv, l), lt = std::max(lt, l), dv = std::min(dv, d), dt = std::max(dt, d);
    }
    // Room for the light beside the symbol and the cells at its ends,
    // whose edges are fewer.
    const double marge = C + 0.25 * (lt - lv) + 10;
    v.langs_van = lv - marge, v.langs_tot = lt + marge, v.dwars_van = dv - C, v.dwars_tot = dt + C;
    for (std::size_t c : st.leden) v.cellen.push_back({(double(c % kol) + 0.5) * C, (double(c / kol) + 0.5) * C});
    uit.push_back(std::move(v));
  }
  // The largest stretches first, a bounded number of them.
  constexpr std::size_t MEEST = 12;
  if (uit.size() > MEEST) {
    std::vector<std::pair<double, std::size_t>> maat;
    for (std::size_t i = 0; i < uit.size(); ++i)
      maat.push_back({-(uit[i].langs_tot - uit[i].langs_van) * (uit[i].dwars_tot - uit[i].dwars_van), i});
    std::sort(maat.begin(), maat.end());
    std::vector<SchuinVlak> grootste;
    for (std::size_t k = 0; k < MEEST; ++k) grootste.push_back(std::move(uit[maat[k].second]));
    uit = std::move(grootste);
  }
  return uit;
}

// Where a code read on the rows or the columns lies, in the picture: along
// its lines from where it begins to where it ends, across from its first
// line to its last and beyond them as far as its tilt takes its bars past
// the lines that cross it whole. (The other row of a stacked symbol may lie
// outside: then the stretch is read as before.)
struct Gebied {
  bool kolom;
  float lijn_van, lijn_tot, langs_van, langs_tot;
};

Gebied gebied_van(const Strook& s, bool kolom) {
  const float b0 = s.begin0 + s.begin_helling * s.lijn_min, b1 = s.begin0 + s.begin_helling * s.lijn_max;
  const float e0 = s.eind0 + s.eind_helling * s.lijn_min, e1 = s.eind0 + s.eind_helling * s.lijn_max;
  const float marge = s.lengte * std::max(std::fabs(s.begin_helling), std::fabs(s.eind_helling));
  return {kolom, s.lijn_min - marge, s.lijn_max + marge, std::min(b0, b1), std::max(e0, e1)};
}

// Whether a stretch of bars at an angle is (almost) all codes read already:
// nine in ten of its cells, a cell's width from them or closer, lie in
// their areas. Lines across it would find nothing new.
bool al_gelezen(const SchuinVlak& v, const std::vector<Gebied>& gebieden, double cel) {
  if (gebieden.empty() || v.cellen.empty()) return false;
  std::size_t binnen = 0;
  for (const Punt& p : v.cellen)
    for (const Gebied& g : gebieden) {
      const double lijn = g.kolom ? p.x : p.y, langs = g.kolom ? p.y : p.x;
      if (lijn >= g.lijn_van - cel && lijn <= g.lijn_tot + cel && langs >= g.langs_van - cel && langs <= g.langs_tot + cel) {
        ++binnen;
        break;
      }
    }
  return 10 * binnen >= 9 * v.cellen.size();
}

// The rows (or columns) read, this far apart.
std::uint32_t lijnstap(std::uint32_t lengte, bool harder) {
  return std::max<std::uint32_t>(1, lengte / (harder ? 160 : 40));
}

}  // namespace

void streepkolommen_erbij(Lijnruns& lijnen, bool harder) {
  if (!harder) return;
  const std::uint32_t stap = lijnstap(lijnen.g->breedte, harder);
  kolommen_erbij(lijnen, stap / 2, stap);
}

std::vector<Streepresultaat> lees_streepcodes(Lijnruns& lijnen, bool harder) {
  const Grijsbeeld& g = *lijnen.g;
  const Drempelkaart& d = *lijnen.d;
  struct Telling {
    int lijnen = 0;
    int laatste_lijn = -1;
    std::size_t volgorde = 0;
    std::vector<Plek> plekken;
    // The other rows of a symbol of rows, each from its first line to its last.
    std::vector<Plek> rijplekken;
  };
  std::map<std::pair<int, std::string>, Telling> tellingen;
  std::size_t volgorde = 0;
  std::vector<Streepvondst> vondsten, terug;
  // Rows of stacked GS1 DataBar, joined once every line is read.
  std::vector<GelegenRij> rijen;
  std::vector<DataBarRij> rij_vondsten;
  // The lines at an angle, by their set (1 on), at place 0 across.
  std::vector<Beeldlijn> schuine;
  // The codes read on one line, counted once for it.
  auto tel = [&](int lijn, Plek plek) {
    for (auto& v : vondsten) {
      auto& t = tellingen[{int(v.formaat), v.tekst}];
      if (t.lijnen == 0) t.volgorde = volgorde++;
      if (t.laatste_lijn != lijn) ++t.lijnen;
      t.laatste_lijn = lijn;
      plek.begin = v.begin, plek.eind = v.eind;
      t.plekken.push_back(plek);
    }
  };
  // The widest step between the rows or the columns read.
  float grootste_stap = 1;
  auto scan = [&](bool kolom) {
    const std::uint32_t lengte = kolom ? g.breedte : g.hoogte;
    const float langs = float(kolom ? g.hoogte : g.breedte);
    const std::uint32_t stap = lijnstap(lengte, harder);
    grootste_stap = std::max(grootste_stap, float(stap));
    // The columns in one pass down the rows (done already where PDF417 took
    // them along): one at a time, each pixel of a column waits for memory.
    if (kolom) kolommen_vooraf(lijnen, stap / 2, stap);
    if (kolom && harder) randkolommen_vooraf(lijnen, stap / 2, stap);
    for (std::uint32_t y = stap / 2; y < lengte; y += stap) {
      vondsten.clear();
      terug.clear();
      auto lees = [&](const Runs& r, std::vector<Streepvondst>& uit, bool achteruit) {
        rij_vondsten.clear();
        lees_lijn(r, uit, rij_vondsten);
        for (auto& rij : rij_vondsten) {
          if (achteruit) {
            const float b = rij.begin;
            rij.begin = langs - rij.eind;
            rij.eind = langs - b;
          }
          rijen.push_back({std::move(rij), kolom, float(y), achteruit});
        }
      };
      // Against the thresholds, and from the edges when trying harder.
      for (const Runbron bron : {Runbron::Drempel, Runbron::Randen}) {
        if (bron == Runbron::Randen && !harder) break;
        lees(gedeelde_runs(lijnen, y, kolom, bron), vondsten, false);
        lees(gedeelde_runs(lijnen, y, kolom, bron, true), terug, true);
      }
      // Codes read from the far end, placed from the line's start.
      for (auto& v : terug) {
        const float b = v.begin;
        v.begin = langs - v.eind;
        v.eind = langs - b;
        vondsten.push_back(std::move(v));
      }
      tel(int(y) + (kolom ? 1 << 24 : 0), {kolom, float(y), 0, 0});
    }
  };
  scan(false);
  if (harder) scan(true);
  // Stretches of bars at an angle, when trying harder: lines across them,
  // a pixel apart, for GS1 DataBar, whose stacked rows are too low for a
  // row or column to cross whole once turned more than a few degrees.
  if (harder) {
    int schuin = 0;
    auto vlakken = schuine_vlakken(g);
    // A stretch that is a code the rows or columns read in full needs no
    // lines of its own (most symbols turned by a few degrees still read
    // there; the stacked ones often do not).
    std::vector<Gebied> gebieden;
    for (const auto& [sleutel, t] : tellingen) {
      if (t.lijnen < lijnen_nodig(Codeformaat(sleutel.first))) continue;
      for (const bool kolom : {false, true})
        if (const Strook st = strook_van(t.plekken, kolom); st.gezien) gebieden.push_back(gebied_van(st, kolom));
    }
    std::erase_if(vlakken, [&](const SchuinVlak& v) { return al_gelezen(v, gebieden, CEL); });
    // Bounded work: no more points in all than the rows and columns read
    // above (a picture full of stripes at an angle gives large stretches):
    // a stretch too large for its share gets its lines further apart.
    const double deel = 160.0 * double(g.breedte + g.hoogte) / double(std::max<std::size_t>(1, vlakken.size()));
    for (const auto& v : vlakken) {
      ++schuin;
      schuine.push_back({{v.langs_van * v.cos, v.langs_van * v.sin}, {v.cos, v.sin}});
      const auto lengte = std::uint32_t(v.langs_tot - v.langs_van);
      const Punt stap{v.cos, v.sin};
      const double tussen = std::max(1.0, (v.dwars_tot - v.dwars_van) * double(lengte) / deel);
      int k = 0;
      for (double dwars = v.dwars_van; dwars <= v.dwars_tot; dwars += tussen, ++k) {
        // Rows of expanded pairs from every other line only: such a row
        // stands 34 modules high, so these lines still cross it many times,
        // and the joining of rows (bounded work) is not spent on near-copies
        // before every symbol in the picture has had its turn. The lower rows
        // of the other kinds are read on every line.
        const bool uitgebreid = k % 2 == 0;
        const Punt begin{v.langs_van * v.cos - dwars * v.sin, v.langs_van * v.sin + dwars * v.cos};
        Schuine_lijn& lijn = lijnen.schuin;
        schuine_lijn(g, d, begin, stap, lengte, lijn);
        if (lijn.grijs.size() < 30) continue;
        vondsten.clear();
        terug.clear();
        const float verschuiving = float(lijn.van);
        for (int randen = 0; randen < 2; ++randen) {
          Runs& runs = lijnen.schuin_runs;
          if (randen) randruns_van_schuine_lijn(lijn, runs, lijnen.randwerk);
          else runs_van_schuine_lijn(lijn, runs);
          Runs& andersom = lijnen.schuin_andersom;
          omgekeerd(runs, andersom);
          for (int achteruit = 0; achteruit < 2; ++achteruit) {
            rij_vondsten.clear();
            lees_databar_en_rijen(achteruit ? andersom : runs, achteruit ? terug : vondsten, rij_vondsten, uitgebreid);
            for (auto& rij : rij_vondsten) {
              if (achteruit) {
                const float b = rij.begin;
                rij.begin = float(lijn.grijs.size()) - rij.eind;
                rij.eind = float(lijn.grijs.size()) - b;
              }
              rij.begin += verschuiving, rij.eind += verschuiving;
              GelegenRij gr{std::move(rij), false, float(dwars), achteruit == 1, schuin};
              rijen.push_back(std::move(gr));
            }
          }
        }
        for (auto& t : terug) {
          const float b = t.begin;
          t.begin = float(lijn.grijs.size()) - t.eind;
          t.eind = float(lijn.grijs.size()) - b;
          vondsten.push_back(std::move(t));
        }
        for (auto& t : vondsten) t.begin += verschuiving, t.eind += verschuiving;
        tel(k + (2 + schuin) * (1 << 24), {false, float(dwars), 0, 0, schuin});
      }
    }
  }
  for (auto& [i, v, andere] : databar_rijen_samen(rijen)) {
    const auto& rij = rijen[i];
    auto& t = tellingen[{int(v.formaat), v.tekst}];
    for (const auto& a : andere)
      for (const float lijn : {a.lijn_van, a.lijn_tot})
        t.rijplekken.push_back({rij.kolom, lijn, a.begin, a.eind, rij.schuin});
    if (t.lijnen == 0) t.volgorde = volgorde++;
    // A line the code was already read on counts once.
    if (std::none_of(t.plekken.begin(), t.plekken.end(),
                     [&](const Plek& p) { return p.kolom == rij.kolom && p.schuin == rij.schuin && p.lijn == rij.lijn; }))
      ++t.lijnen;
    t.plekken.push_back({rij.kolom, rij.lijn, v.begin, v.eind, rij.schuin});
  }

  std::vector<const std::pair<const std::pair<int, std::string>, Telling>*> genoeg;
  std::vector<std::array<Strook, 2>> stroken;
  for (const auto& paar : tellingen) {
    const Codeformaat f = Codeformaat(paar.first.first);
    if (paar.second.lijnen < lijnen_nodig(f) || lijnen_bijeen(paar.second.plekken, grootste_stap) < lijnen_nodig(f))
      continue;
    std::array<Strook, 2> st{strook_van(paar.second.plekken, false), strook_van(paar.second.plekken, true)};
    // The rows of a stacked GS1 DataBar symbol differ in length.
    const bool gestapeld =
        f == Codeformaat::DataBar || f == Codeformaat::DataBarLimited || f == Codeformaat::DataBarExpanded;
    if (!gestapeld && (!einden_lopen_mee(st[0]) || !einden_lopen_mee(st[1]))) continue;
    genoeg.push_back(&paar);
    stroken.push_back(st);
  }
  std::vector<std::pair<std::size_t, Streepresultaat>> uit;
  for (const auto* a : genoeg) {
    bool binnen = false;
    for (std::size_t j = 0; j < genoeg.size() && !binnen; ++j) {
      if (genoeg[j] == a) continue;
      // Most of where it was read, so that a code beside another does not
      // go for a line or two that strays.
      // (Lines at an angle only read DataBar; they are left out.)
      std::size_t n = 0, rechte = 0;
      for (const auto& p : a->second.plekken)
        if (p.schuin == 0) n += ligt_binnen(p, stroken[j][p.kolom ? 1 : 0]), ++rechte;
      binnen = 2 * n > rechte;
    }
    if (binnen) continue;
    const Vierhoek hoeken = omhulsel(a->second.plekken, schuine);
    const auto& rijplekken = a->second.rijplekken;
    uit.push_back({a->second.volgorde,
                   {Codeformaat(a->first.first), a->first.second, hoeken,
                    rijplekken.empty() ? hoeken : omhulsel(a->second.plekken, schuine, rijplekken)}});
  }
  std::vector<Streepresultaat> lijst;
  // In the order first found (the order numbers are unique).
  std::sort(uit.begin(), uit.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [_, r] : uit) lijst.push_back(std::move(r));
  return lijst;
}
