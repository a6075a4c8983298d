// The paints that are not one colour, groups and soft masks.
#include "pdfmotor/verven.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pdfmotor/tekenen.h"

namespace pdfmotor {

bool SchaduwVerf::kleur(int x, int y, Kleur& k, double& a) const {
  double u, v;
  terug.pas_toe(x + 0.5, y + 0.5, u, v);
  a = 1;
  if (schaduw_kleur(s, u, v, k)) return true;
  if (achtergrond && s.achtergrond) {
    k = *s.achtergrond;
    return true;
  }
  return false;
}

bool MaasVerf::kleur(int x, int y, Kleur& k, double& a) const {
  a = 1;
  double u, v;
  terug.pas_toe(x + 0.5, y + 0.5, u, v);
  const auto& d = s->bbox;
  bool in_doos = !d || (u >= d->links && u <= d->rechts && v >= d->onder && v <= d->boven);
  const MaasBeeld& m = *beeld;
  if (in_doos && x >= m.x0 && y >= m.y0 && x < m.x0 + m.b && y < m.y0 + m.h) {
    const uint8_t* p = &m.rgba[(static_cast<size_t>(y - m.y0) * m.b + (x - m.x0)) * 4];
    if (p[3]) {
      k = {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
      return true;
    }
  }
  if (achtergrond && s->achtergrond) {
    k = *s->achtergrond;
    return true;
  }
  return false;
}

std::shared_ptr<const MaasBeeld> Mazen::beeld(const Doek& basis, const Schaduw& s, const Matrix& m, size_t& werk) {
  for (const auto& g : gemaakt)
    if (g.s == &s && g.m.a == m.a && g.m.b == m.b && g.m.c == m.c && g.m.d == m.d && g.m.e == m.e && g.m.f == m.f)
      return g.beeld;
  auto b = std::make_shared<const MaasBeeld>(teken_maas(s, m, basis.x0, basis.y0, basis.x1, basis.y1, werk));
  bytes += b->rgba.size();
  if (bytes > 256u * 1024 * 1024) {  // a page of many meshes makes them again
    gemaakt.clear();
    bytes = b->rgba.size();
  }
  gemaakt.push_back({&s, m, b});
  return b;
}

namespace {

// A tiling pattern's cell drawn once, and then repeated by looking every
// device pixel up in it. A cell that fits the area it fills is drawn as a
// bitmap of whole pixels (its device box rounded up), and its copies are put
// at whole pixels: a cell whose box is exactly its step, unrotated, repeats
// every bitmap width from the pattern's origin rounded, so that copies meet
// without seams (and drift from the exact step by up to a pixel each, as
// PDFium's do); any other cell goes to its own place rounded, later copies
// over earlier ones. A larger cell is looked up at its exact place.
struct TegelVerf : Verf {
  Matrix terug;  // device to pattern space
  double bx = 0, by = 0, xstap = 1, ystap = 1;
  int b = 0, h = 0;
  std::vector<uint8_t> cel;  // BGRA, premultiplied
  enum Plaats { Exact, Rooster, Los } plaats = Exact;
  int ox = 0, oy = 0;  // Rooster: where copy (0, 0) begins
  // Los: copy (i, j) begins at (x0 + i * ix + j * jx, y0 + i * iy + j * jy) rounded.
  double x0 = 0, y0 = 0, ix = 0, iy = 0, jx = 0, jy = 0;
  Matrix naar_ij;  // Los: device offset to copy indices
  double i_min = 0, i_max = 0, j_min = 0, j_max = 0;  // Los: the indices of copies over a pixel, from its own

  bool pixel(int px, int py, Kleur& k, double& a) const {
    const uint8_t* p = &cel[(static_cast<size_t>(py) * b + px) * 4];
    if (p[3] == 0) return false;
    a = p[3] / 255.0;
    k = {p[2] / 255.0 / a, p[1] / 255.0 / a, p[0] / 255.0 / a};
    return true;
  }
  bool kleur(int x, int y, Kleur& k, double& a) const override {
    if (plaats == Rooster) {
      long long dx = static_cast<long long>(x) - ox, dy = static_cast<long long>(y) - oy;
      long long px = ((dx % b) + b) % b, py = ((dy % h) + h) % h;
      return pixel(static_cast<int>(px), static_cast<int>(py), k, a);
    }
    if (plaats == Los) return los(x, y, k, a);
    double u, v;
    terug.pas_toe(x + 0.5, y + 0.5, u, v);
    double fu = (u - bx) / xstap, fv = (v - by) / ystap;
    fu -= std::floor(fu);
    fv -= std::floor(fv);
    if (!std::isfinite(fu) || !std::isfinite(fv)) return false;
    int ix_ = std::clamp(static_cast<int>(fu * b), 0, b - 1), iy_ = std::clamp(static_cast<int>(fv * h), 0, h - 1);
    return pixel(ix_, iy_, k, a);
  }
  // The copies whose bitmap holds the pixel, laid over each other in the
  // order they are put down (by column, then row).
  bool los(int x, int y, Kleur& k, double& a) const {
    double ci, cj;
    naar_ij.pas_toe(x - x0, y - y0, ci, cj);
    if (!std::isfinite(ci) || !std::isfinite(cj) || std::fabs(ci) > 1e9 || std::fabs(cj) > 1e9) return false;
    // Rounding moves a copy by up to half a pixel: one index more each way.
    const long long i0 = static_cast<long long>(std::floor(ci + i_min)) - 1, i1 = static_cast<long long>(std::ceil(ci + i_max)) + 1;
    const long long j0 = static_cast<long long>(std::floor(cj + j_min)) - 1, j1 = static_cast<long long>(std::ceil(cj + j_max)) + 1;
    double r = 0, g = 0, bl = 0, al = 0;  // premultiplied
    for (long long i = i0; i <= i1; ++i)
      for (long long j = j0; j <= j1; ++j) {
        double sx = std::round(x0 + static_cast<double>(i) * ix + static_cast<double>(j) * jx);
        double sy = std::round(y0 + static_cast<double>(i) * iy + static_cast<double>(j) * jy);
        if (x < sx || y < sy || x >= sx + b || y >= sy + h) continue;
        const uint8_t* p = &cel[(static_cast<size_t>(y - sy) * b + static_cast<size_t>(x - sx)) * 4];
        double pa = p[3] / 255.0;
        r = p[2] / 255.0 + r * (1 - pa);
        g = p[1] / 255.0 + g * (1 - pa);
        bl = p[0] / 255.0 + bl * (1 - pa);
        al = pa + al * (1 - pa);
      }
    if (al <= 0) return false;
    a = al;
    k = {std::min(1.0, r / al), std::min(1.0, g / al), std::min(1.0, bl / al)};
    return true;
  }
};

// Cells at most this many pixels; a larger cell is drawn coarser.
constexpr double max_cel_pixels = 4.0 * 1024 * 1024;

void teken_kopieen(const Doek& doek, Document& doc, const Patroon& p, const Matrix& naar_cel, int patroon_diepte,
                   double xstap, double ystap, int i0, int i1, int j0, int j1);

// Draws the cell's contents into v's bitmap through naar_cel.
void teken_cel(Document& doc, const Patroon& p, TegelVerf& v, const Matrix& naar_cel, int patroon_diepte,
               GroepBudget* budget, bool buren) {
  BitmapHandvat bm;
  bm.breedte = v.b;
  bm.hoogte = v.h;
  bm.stride = 4 * v.b;
  bm.formaat = FPDFBitmap_BGRA;
  v.cel.assign(static_cast<size_t>(v.b) * v.h * 4, 0);
  bm.buffer = v.cel.data();
  Doek doek{bm, 0, 0, v.b, v.h};
  doek.budget = budget;
  const Rechthoek& c = p.cel;
  if (!buren) {
    teken_inhoud(doek, doc, p.tekeningen, naar_cel, patroon_diepte + 1);
    return;
  }
  // A cell whose contents reach past its step is drawn at its neighbours'
  // places too, each within its own box.
  bool over = c.rechts - c.links > v.xstap + 1e-9 || c.boven - c.onder > v.ystap + 1e-9;
  const int n = over ? 1 : 0;
  teken_kopieen(doek, doc, p, naar_cel, patroon_diepte, v.xstap, v.ystap, -n, n, -n, n);
}

// Copies (i, j) of the cell's contents, i and j in [i0, i1] and [j0, j1],
// steps xstap and ystap apart, each within its own box.
void teken_kopieen(const Doek& doek, Document& doc, const Patroon& p, const Matrix& naar_cel, int patroon_diepte,
                   double xstap, double ystap, int i0, int i1, int j0, int j1) {
  const Rechthoek& c = p.cel;
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      Matrix naar{naar_cel.a, naar_cel.b, naar_cel.c, naar_cel.d,
                  naar_cel.e + i * xstap * naar_cel.a + j * ystap * naar_cel.c,
                  naar_cel.f + i * xstap * naar_cel.b + j * ystap * naar_cel.d};
      Doek d = doek;
      int x0, y0, x1, y1;
      naar_pixels(d, c, naar, x0, y0, x1, y1);
      d.x0 = x0, d.y0 = y0, d.x1 = x1, d.y1 = y1;
      if (d.x0 >= d.x1 || d.y0 >= d.y1) continue;
      teken_inhoud(d, doc, p.tekeningen, naar, patroon_diepte + 1);
    }
}

// Puts the copies of a cell of pixels: pixel-sized cells on their lattice,
// or nullptr when the cell is larger than the area (b by h pixels) it fills.
std::unique_ptr<TegelVerf> maak_pixeltegels(Document& doc, const Patroon& p, const Matrix& m, int vlak_b, int vlak_h,
                                            int patroon_diepte, GroepBudget* budget) {
  // The cell's device box as PDFium measures it, in 32-bit float.
  const float fa = static_cast<float>(m.a), fb = static_cast<float>(m.b), fc = static_cast<float>(m.c),
              fd = static_cast<float>(m.d), fe = static_cast<float>(m.e), ff = static_cast<float>(m.f);
  const Rechthoek& c = p.cel;
  float xs[4], ys[4];
  const float hx[4] = {static_cast<float>(c.links), static_cast<float>(c.rechts), static_cast<float>(c.links),
                       static_cast<float>(c.rechts)};
  const float hy[4] = {static_cast<float>(c.onder), static_cast<float>(c.onder), static_cast<float>(c.boven),
                       static_cast<float>(c.boven)};
  for (int i = 0; i < 4; ++i) {
    xs[i] = fa * hx[i] + fc * hy[i] + fe;
    ys[i] = fb * hx[i] + fd * hy[i] + ff;
  }
  const float links = std::min({xs[0], xs[1], xs[2], xs[3]}), rechts = std::max({xs[0], xs[1], xs[2], xs[3]});
  const float boven = std::min({ys[0], ys[1], ys[2], ys[3]}), onder = std::max({ys[0], ys[1], ys[2], ys[3]});
  const double breed = std::ceil(static_cast<double>(rechts - links)), hoog = std::ceil(static_cast<double>(onder - boven));
  if (!std::isfinite(breed) || !std::isfinite(hoog) || breed > vlak_b || hoog > vlak_h || breed * hoog > max_cel_pixels)
    return nullptr;
  auto v = std::make_unique<TegelVerf>();
  v->b = std::max(1, static_cast<int>(breed));
  v->h = std::max(1, static_cast<int>(hoog));
  v->bx = c.links;
  v->by = c.onder;
  v->xstap = std::fabs(p.xstap);
  v->ystap = std::fabs(p.ystap);
  // Scaled only, or turned a quarter, as PDFium tells it.
  const bool geschaald = (std::fabs(m.b * 1000) < std::fabs(m.a) && std::fabs(m.c * 1000) < std::fabs(m.d)) ||
                         (std::fabs(m.a * 1000) < std::fabs(m.b) && std::fabs(m.d * 1000) < std::fabs(m.c));
  const bool uitgelijnd = c.links == 0 && c.onder == 0 && c.rechts == p.xstap && c.boven == p.ystap && geschaald;
  // The contents stretched from the device box to the bitmap; a bitmap of
  // under 16 pixels is drawn at 8 by 8 and then shrunk.
  const bool klein = v->b * v->h < 16;
  const int tb = klein ? 8 : v->b, th = klein ? 8 : v->h;
  const double w = static_cast<double>(rechts) - links, hh = static_cast<double>(onder) - boven;
  const double sx = w > 0 ? tb / w : 1, sy = hh > 0 ? th / hh : 1;
  Matrix naar_cel = m.maal(Matrix{sx, 0, 0, sy, -static_cast<double>(links) * sx, -static_cast<double>(boven) * sy});
  TegelVerf groot;
  groot.b = tb;
  groot.h = th;
  teken_cel(doc, p, klein ? groot : *v, naar_cel, patroon_diepte, budget, false);
  if (klein) {
    // Each pixel the mean of the part of the 8 by 8 drawing it covers.
    v->cel.assign(static_cast<size_t>(v->b) * v->h * 4, 0);
    auto deel = [](int i, int n, int g) { return std::clamp(std::min(g + 1.0, (i + 1) * 8.0 / n) - std::max<double>(g, i * 8.0 / n), 0.0, 1.0); };
    for (int y = 0; y < v->h; ++y)
      for (int x = 0; x < v->b; ++x)
        for (int ch = 0; ch < 4; ++ch) {
          double som = 0, gewicht = 0;
          for (int gy = 0; gy < 8; ++gy)
            for (int gx = 0; gx < 8; ++gx) {
              double w8 = deel(x, v->b, gx) * deel(y, v->h, gy);
              som += w8 * groot.cel[(static_cast<size_t>(gy) * 8 + gx) * 4 + ch];
              gewicht += w8;
            }
          v->cel[(static_cast<size_t>(y) * v->b + x) * 4 + ch] = naar_byte(gewicht > 0 ? som / gewicht : 0);
        }
  }
  if (uitgelijnd) {
    v->plaats = TegelVerf::Rooster;
    v->ox = naar_int(std::round(fe));
    v->oy = naar_int(std::round(ff));
    return v;
  }
  // Copy (i, j) begins where the pattern's point (i XStep, j YStep) falls,
  // moved by the box's corner.
  v->plaats = TegelVerf::Los;
  v->ix = m.a * p.xstap;
  v->iy = m.b * p.xstap;
  v->jx = m.c * p.ystap;
  v->jy = m.d * p.ystap;
  v->x0 = m.e + (static_cast<double>(links) - fe);
  v->y0 = m.f + (static_cast<double>(boven) - ff);
  Matrix stap{v->ix, v->iy, v->jx, v->jy, 0, 0};
  auto terug = stap.omgekeerd();
  if (!terug) return nullptr;
  v->naar_ij = *terug;
  // A copy over pixel p begins between p less the bitmap's size and p: the
  // indices of those places, from p's own.
  v->i_min = v->j_min = INFINITY;
  v->i_max = v->j_max = -INFINITY;
  for (double dx : {-static_cast<double>(v->b), 0.0})
    for (double dy : {-static_cast<double>(v->h), 0.0}) {
      double ci, cj;
      terug->pas_toe(dx, dy, ci, cj);
      v->i_min = std::min(v->i_min, ci), v->i_max = std::max(v->i_max, ci);
      v->j_min = std::min(v->j_min, cj), v->j_max = std::max(v->j_max, cj);
    }
  // Copies heaped many deep are looked up at their exact place.
  if (!(v->i_max - v->i_min < 8) || !(v->j_max - v->j_min < 8)) return nullptr;
  return v;
}

// A cell too large to draw whole at the device's resolution, across which
// the area it fills (x0, y0)-(x1, y1) spans less than one step along at
// least one of its axes: along such an axis only the stretch of pattern
// space under the area is drawn (every copy that reaches it), at the
// device's resolution; along the other the cell repeats as it always does.
// Nothing when no axis allows it.
std::unique_ptr<TegelVerf> maak_venstertegels(Document& doc, const Patroon& p, const Matrix& m, const Matrix& terug, int x0,
                                              int y0, int x1, int y1, int patroon_diepte, GroepBudget* budget) {
  const double xstap = std::fabs(p.xstap), ystap = std::fabs(p.ystap);
  double u0 = INFINITY, u1 = -INFINITY, v0 = INFINITY, v1 = -INFINITY;
  for (int hx : {x0, x1})
    for (int hy : {y0, y1}) {
      double u, v;
      terug.pas_toe(hx, hy, u, v);
      u0 = std::min(u0, u), u1 = std::max(u1, u);
      v0 = std::min(v0, v), v1 = std::max(v1, v);
    }
  if (!std::isfinite(u0) || !std::isfinite(u1) || !std::isfinite(v0) || !std::isfinite(v1)) return nullptr;
  // A stretch so short beside where it lies that doubles cannot place it is
  // not drawn this way.
  const bool venster_u = u1 - u0 < xstap && u1 - u0 > 1e-9 * std::fabs(u0);
  const bool venster_v = v1 - v0 < ystap && v1 - v0 > 1e-9 * std::fabs(v0);
  if (!venster_u && !venster_v) return nullptr;
  const Rechthoek& c = p.cel;
  auto v = std::make_unique<TegelVerf>();
  v->terug = terug;
  v->bx = venster_u ? u0 : c.links;
  v->by = venster_v ? v0 : c.onder;
  v->xstap = venster_u ? u1 - u0 : xstap;
  v->ystap = venster_v ? v1 - v0 : ystap;
  double breed = std::ceil(std::hypot(m.a, m.b) * v->xstap), hoog = std::ceil(std::hypot(m.c, m.d) * v->ystap);
  if (!std::isfinite(breed) || !std::isfinite(hoog)) return nullptr;
  breed = std::max(1.0, breed);
  hoog = std::max(1.0, hoog);
  if (breed * hoog > max_cel_pixels) {
    double f = std::sqrt(max_cel_pixels / (breed * hoog));
    breed = std::max(1.0, std::floor(breed * f));
    hoog = std::max(1.0, std::floor(hoog * f));
  }
  v->b = static_cast<int>(std::min(breed, max_cel_pixels));
  v->h = static_cast<int>(std::min(hoog, max_cel_pixels));
  // The copies that reach the stretch, or the cell and (when its contents
  // reach past its step) its neighbours.
  const bool over = c.rechts - c.links > xstap + 1e-9 || c.boven - c.onder > ystap + 1e-9;
  double i0 = over ? -1 : 0, i1 = -i0, j0 = i0, j1 = i1;
  if (venster_u && xstap > 0) {
    i0 = std::ceil((u0 - std::max(c.links, c.rechts)) / xstap);
    i1 = std::floor((u1 - std::min(c.links, c.rechts)) / xstap);
  }
  if (venster_v && ystap > 0) {
    j0 = std::ceil((v0 - std::max(c.onder, c.boven)) / ystap);
    j1 = std::floor((v1 - std::min(c.onder, c.boven)) / ystap);
  }
  if (!(i1 - i0 < 64) || !(j1 - j0 < 64) || std::fabs(i0) > 1e9 || std::fabs(j0) > 1e9) return nullptr;
  BitmapHandvat bm;
  bm.breedte = v->b;
  bm.hoogte = v->h;
  bm.stride = 4 * v->b;
  bm.formaat = FPDFBitmap_BGRA;
  v->cel.assign(static_cast<size_t>(v->b) * v->h * 4, 0);
  bm.buffer = v->cel.data();
  Doek doek{bm, 0, 0, v->b, v->h};
  doek.budget = budget;
  const double sx = v->b / v->xstap, sy = v->h / v->ystap;
  const Matrix naar_cel{sx, 0, 0, sy, -v->bx * sx, -v->by * sy};
  teken_kopieen(doek, doc, p, naar_cel, patroon_diepte, xstap, ystap, static_cast<int>(i0), static_cast<int>(i1),
                static_cast<int>(j0), static_cast<int>(j1));
  return v;
}

// Group canvases alive at once at most (bytes), groups within groups, and
// the pixels of all group canvases of one drawing of a page: past these a
// group's drawings go straight onto the canvas under it.
constexpr size_t max_groep_bytes = 512u * 1024 * 1024;
constexpr int max_groep_diepte = 8;
constexpr size_t max_groep_pixels = 256u * 1024 * 1024;

}  // namespace

std::unique_ptr<Verf> maak_tegels(Document& doc, const Patroon& p, const Matrix& naar_apparaat, int patroon_diepte, int x0,
                                  int y0, int x1, int y1, GroepBudget* budget) {
  if (patroon_diepte >= 3) return nullptr;
  Matrix m = p.matrix.maal(naar_apparaat);
  auto terug = m.omgekeerd();
  if (!terug) return nullptr;
  if (auto v = maak_pixeltegels(doc, p, m, x1 - x0, y1 - y0, patroon_diepte, budget)) {
    v->terug = *terug;
    return v;
  }
  auto v = std::make_unique<TegelVerf>();
  v->terug = *terug;
  v->bx = p.cel.links;
  v->by = p.cel.onder;
  v->xstap = std::fabs(p.xstap);
  v->ystap = std::fabs(p.ystap);
  double breed = std::hypot(m.a, m.b) * v->xstap, hoog = std::hypot(m.c, m.d) * v->ystap;
  if (!std::isfinite(breed) || !std::isfinite(hoog)) return nullptr;
  breed = std::max(1.0, std::ceil(breed));
  hoog = std::max(1.0, std::ceil(hoog));
  if (breed * hoog > max_cel_pixels)
    if (auto venster = maak_venstertegels(doc, p, m, *terug, x0, y0, x1, y1, patroon_diepte, budget)) return venster;
  if (breed * hoog > max_cel_pixels) {
    double f = std::sqrt(max_cel_pixels / (breed * hoog));
    breed = std::max(1.0, std::floor(breed * f));
    hoog = std::max(1.0, std::floor(hoog * f));
  }
  // A cell thin as a line and endlessly long stays within bounds too.
  breed = std::min(breed, max_cel_pixels);
  hoog = std::min(hoog, max_cel_pixels);
  v->b = static_cast<int>(breed);
  v->h = static_cast<int>(hoog);
  // Pattern space to cell pixels.
  const double sx = v->b / v->xstap, sy = v->h / v->ystap;
  Matrix naar_cel{sx, 0, 0, sy, -v->bx * sx, -v->by * sy};
  teken_cel(doc, p, *v, naar_cel, patroon_diepte, budget, true);
  return v;
}

std::shared_ptr<Masker> maak_zacht_masker(Document& doc, const ZachtMasker& z, const Doek& basis, const Matrix& naar_apparaat,
                                          int patroon_diepte) {
  auto m = std::make_shared<Masker>();
  m->x0 = basis.x0;
  m->y0 = basis.y0;
  m->b = std::max(0, basis.x1 - basis.x0);
  m->h = std::max(0, basis.y1 - basis.y0);
  if (m->b == 0 || m->h == 0 || patroon_diepte >= 3) return m;
  std::vector<uint8_t> px(static_cast<size_t>(m->b) * m->h * 4, 0);
  if (z.luminantie)
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = naar_byte(z.achtergrond.b * 255);
      px[i + 1] = naar_byte(z.achtergrond.g * 255);
      px[i + 2] = naar_byte(z.achtergrond.r * 255);
      px[i + 3] = 255;
    }
  BitmapHandvat bm;
  bm.breedte = m->b;
  bm.hoogte = m->h;
  bm.stride = 4 * m->b;
  bm.formaat = FPDFBitmap_BGRA;
  bm.buffer = px.data();
  Doek doek{bm, 0, 0, m->b, m->h};
  doek.budget = basis.budget;
  Matrix verschuif{1, 0, 0, 1, -static_cast<double>(m->x0), -static_cast<double>(m->y0)};
  teken_inhoud(doek, doc, z.tekeningen, naar_apparaat.maal(verschuif), patroon_diepte + 1);
  m->dekking.resize(static_cast<size_t>(m->b) * m->h);
  for (size_t i = 0; i < m->dekking.size(); ++i) {
    const uint8_t* p = &px[4 * i];
    uint8_t v = z.luminantie ? naar_byte(0.3 * p[2] + 0.59 * p[1] + 0.11 * p[0]) : p[3];
    m->dekking[i] = z.overdracht.size() == 256 ? z.overdracht[v] : v;
  }
  return m;
}

void teken_groep(Doek& doek, Document& doc, const Tekening& t, const Matrix& naar_apparaat, int patroon_diepte) {
  const Groep& g = *t.groep;
  const int b = doek.x1 - doek.x0, h = doek.y1 - doek.y0;
  if (b <= 0 || h <= 0) return;
  GroepBudget eigen;
  GroepBudget& budget = doek.budget ? *doek.budget : eigen;
  const size_t pixels = static_cast<size_t>(b) * h;
  const bool achtergrond = !g.geisoleerd || g.uitsparend;  // the canvas's beginning kept
  const size_t nodig = pixels * (4 + (achtergrond ? 4 : 0) + (g.geisoleerd ? 0 : 1));
  if (doek.groep_diepte >= max_groep_diepte || budget.bytes + nodig > max_groep_bytes ||
      budget.pixels + pixels > max_groep_pixels) {
    Doek direct = doek;
    direct.wijze = Mengwijze::Normaal;
    teken_inhoud(direct, doc, g.tekeningen, naar_apparaat, patroon_diepte);
    return;
  }
  budget.bytes += nodig;
  budget.pixels += pixels;
  std::vector<uint8_t> px(pixels * 4, 0);
  if (!g.geisoleerd) {
    const BitmapHandvat& o = doek.bm;
    const size_t bpp = o.formaat == FPDFBitmap_Gray ? 1 : o.formaat == FPDFBitmap_BGR ? 3 : 4;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < b; ++x) {
        const uint8_t* q = o.buffer + static_cast<size_t>(y + doek.y0) * o.stride + bpp * static_cast<size_t>(x + doek.x0);
        uint8_t* d = &px[(static_cast<size_t>(y) * b + x) * 4];
        if (bpp == 1) {
          d[0] = d[1] = d[2] = q[0];
          d[3] = 255;
        } else {
          d[0] = q[0], d[1] = q[1], d[2] = q[2];
          d[3] = bpp == 4 ? q[3] : 255;
        }
      }
  }
  std::vector<uint8_t> begin;
  if (achtergrond) begin = px;
  std::vector<uint8_t> vorm;
  BitmapHandvat bm;
  bm.breedte = b;
  bm.hoogte = h;
  bm.stride = 4 * b;
  bm.formaat = FPDFBitmap_BGRA;
  bm.buffer = px.data();
  Doek gd{bm, 0, 0, b, h};
  gd.groep_diepte = doek.groep_diepte + 1;
  gd.budget = &budget;
  gd.glyphs = doek.glyphs;
  if (g.uitsparend) {
    gd.uitsparing = begin.data();
    gd.uitsparing_stride = bm.stride;
  }
  if (!g.geisoleerd) {
    vorm.assign(pixels, 0);
    gd.vorm = vorm.data();
  }
  Matrix verschuif{1, 0, 0, 1, -static_cast<double>(doek.x0), -static_cast<double>(doek.y0)};
  teken_inhoud(gd, doc, g.tekeningen, naar_apparaat.maal(verschuif), patroon_diepte);
  // On a plain canvas each pixel goes straight over the one there, as meng
  // would put it.
  const bool rechtstreeks = doek.rechtstreeks();
  const size_t bpp = doek.bytes_per_pixel();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < b; ++x) {
      const size_t i = static_cast<size_t>(y) * b + x;
      const uint8_t* p = &px[4 * i];
      double ag = g.geisoleerd ? p[3] / 255.0 : vorm[i] / 255.0;
      if (!(ag > 0)) continue;
      Kleur c;
      const double an = p[3] / 255.0;
      if (an > 0) c = {p[2] / 255.0 / an, p[1] / 255.0 / an, p[0] / 255.0 / an};
      if (!g.geisoleerd) {
        // The backdrop taken out again: what the group alone would show.
        const uint8_t* p0 = &begin[4 * i];
        const double a0 = p0[3] / 255.0;
        if (a0 > 0) {
          const Kleur c0{p0[2] / 255.0 / a0, p0[1] / 255.0 / a0, p0[0] / 255.0 / a0};
          const double f = a0 / ag - a0;
          c = {c.r + (c.r - c0.r) * f, c.g + (c.g - c0.g) * f, c.b + (c.b - c0.b) * f};
          c = {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0)};
        }
      }
      doek.meng_in_rij(rechtstreeks, doek.bm.buffer + static_cast<size_t>(y + doek.y0) * doek.bm.stride, bpp, x + doek.x0,
                       y + doek.y0, c.r, c.g, c.b, ag * t.alpha_vul);
    }
  budget.bytes -= nodig;
}

}  // namespace pdfmotor
