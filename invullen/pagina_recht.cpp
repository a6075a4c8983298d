#include "invullen/pagina_recht.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "documenten/ocr_motor.h"
#include "documenten/stippels.h"
#include "documenten/vlekken.h"
#include "invullen/plat_lezen.h"

std::optional<Homografie> homografie_van(const std::array<Beeldpunt, 4>& van, const std::array<Beeldpunt, 4>& naar) {
  // Eight equations in the eight unknowns, solved by elimination with the
  // largest pivot of each column.
  double a[8][9] = {};
  for (int i = 0; i < 4; ++i) {
    const double x = van[i].x, y = van[i].y, u = naar[i].x, v = naar[i].y;
    double* r1 = a[2 * i];
    double* r2 = a[2 * i + 1];
    r1[0] = x, r1[1] = y, r1[2] = 1, r1[6] = -u * x, r1[7] = -u * y, r1[8] = u;
    r2[3] = x, r2[4] = y, r2[5] = 1, r2[6] = -v * x, r2[7] = -v * y, r2[8] = v;
  }
  double schaal = 0;
  for (auto& rij : a)
    for (double w : rij) schaal = std::max(schaal, std::fabs(w));
  if (!(schaal > 0) || !std::isfinite(schaal)) return std::nullopt;
  for (int k = 0; k < 8; ++k) {
    int beste = k;
    for (int r = k + 1; r < 8; ++r)
      if (std::fabs(a[r][k]) > std::fabs(a[beste][k])) beste = r;
    if (std::fabs(a[beste][k]) < 1e-12 * schaal) return std::nullopt;
    if (beste != k)
      for (int c = 0; c < 9; ++c) std::swap(a[k][c], a[beste][c]);
    for (int r = 0; r < 8; ++r) {
      if (r == k) continue;
      const double f = a[r][k] / a[k][k];
      if (f == 0) continue;
      for (int c = k; c < 9; ++c) a[r][c] -= f * a[k][c];
    }
  }
  Homografie h{};
  for (int k = 0; k < 8; ++k) h[static_cast<std::size_t>(k)] = a[k][8] / a[k][k];
  h[8] = 1;
  for (double w : h)
    if (!std::isfinite(w)) return std::nullopt;
  return h;
}

Beeldpunt pas_toe(const Homografie& h, Beeldpunt p) {
  const double w = h[6] * p.x + h[7] * p.y + h[8];
  if (w == 0) return {std::nan(""), std::nan("")};
  return {(h[0] * p.x + h[1] * p.y + h[2]) / w, (h[3] * p.x + h[4] * p.y + h[5]) / w};
}

namespace {

// A side of the page as a line: across = a * along + b, where along is y for
// the left and right sides and x for the top and bottom.
struct Rand {
  double a = 0;
  double b = 0;
};

// Where the page begins along one line of the reduced picture, read from
// the outside in: the first rise of at least 20 whose outside part is
// darker than the page throughout. Searched in the outer 35 %.
std::optional<std::size_t> rand_op_lijn(const std::vector<float>& lijn) {
  const std::size_t n = lijn.size();
  if (n < 16) return std::nullopt;
  const std::size_t eind = n * 35 / 100;
  float hoogste_buiten = std::max(lijn[0], lijn[1]);
  double som_buiten = static_cast<double>(lijn[0]) + lijn[1];
  for (std::size_t i = 2; i < eind && i + 10 < n; ++i) {
    const float voor = (lijn[i - 2] + lijn[i - 1]) / 2;
    const float na = (lijn[i + 1] + lijn[i + 2]) / 2;
    if (na - voor >= 20) {
      float binnen = 0;
      for (std::size_t j = i + 1; j <= i + 8; ++j) binnen += lijn[j];
      binnen /= 8;
      const double buiten = som_buiten / static_cast<double>(i);
      // The largest of the three steps from here is the edge itself.
      std::size_t beste = i;
      float grootste = na - voor;
      for (std::size_t j = i + 1; j <= i + 2; ++j) {
        const float stap = (lijn[j + 1] + lijn[j + 2] - lijn[j - 2] - lijn[j - 1]) / 2;
        if (stap > grootste) grootste = stap, beste = j;
      }
      if (buiten <= 0.8 * binnen && hoogste_buiten <= 0.85f * binnen) return beste;
      // Paper at the outside (a scan's margin): there is no background.
      if (hoogste_buiten > 0.85f * binnen) return std::nullopt;
    }
    hoogste_buiten = std::max(hoogste_buiten, lijn[i - 2]);
    som_buiten += lijn[i];
  }
  return std::nullopt;
}

// A line through the points (along, across), fitted by least squares with
// the points far off it dropped twice; none when too few points remain or
// the side leans more than about 17 degrees.
std::optional<Rand> pas_rand(std::vector<std::pair<double, double>> punten, std::size_t gezocht, double marge) {
  if (punten.size() < std::max<std::size_t>(4, gezocht * 2 / 5)) return std::nullopt;
  Rand r;
  for (int ronde = 0; ronde < 3; ++ronde) {
    double st = 0, sp = 0, stt = 0, stp = 0;
    for (auto [t, p] : punten) st += t, sp += p, stt += t * t, stp += t * p;
    const double n = static_cast<double>(punten.size());
    const double noemer = n * stt - st * st;
    if (!(std::fabs(noemer) > 0)) return std::nullopt;
    r.a = (n * stp - st * sp) / noemer;
    r.b = (sp - r.a * st) / n;
    if (ronde == 2) break;
    std::vector<double> afwijkingen;
    for (auto [t, p] : punten) afwijkingen.push_back(std::fabs(p - (r.a * t + r.b)));
    std::vector<double> gesorteerd = afwijkingen;
    std::nth_element(gesorteerd.begin(), gesorteerd.begin() + static_cast<std::ptrdiff_t>(gesorteerd.size() / 2),
                     gesorteerd.end());
    const double grens = std::max(marge, 3 * gesorteerd[gesorteerd.size() / 2]);
    std::vector<std::pair<double, double>> houden;
    for (std::size_t i = 0; i < punten.size(); ++i)
      if (afwijkingen[i] <= grens) houden.push_back(punten[i]);
    punten = std::move(houden);
    if (punten.size() < std::max<std::size_t>(4, gezocht * 3 / 10)) return std::nullopt;
  }
  if (std::fabs(r.a) > 0.3) return std::nullopt;
  return r;
}

// Where a vertical side (x = a y + b) meets a horizontal one (y = a x + b).
Beeldpunt snijpunt(const Rand& staand, const Rand& liggend) {
  const double noemer = 1 - staand.a * liggend.a;
  const double x = (staand.a * liggend.b + staand.b) / noemer;
  return {x, liggend.a * x + liggend.b};
}

double afstand(Beeldpunt p, Beeldpunt q) { return std::hypot(p.x - q.x, p.y - q.y); }

// The edge of a page put upright, in pixels: no form is printed within a
// hundredth of the paper's shorter side of its edge, and what lies there is
// the table around the page, let in as the page's corners are found to a
// few pixels.
std::size_t papierrand(std::size_t breedte, std::size_t hoogte) {
  return std::max<std::size_t>(1, std::min(breedte, hoogte) / 100);
}

// A grey page put upright with its edge (papierrand) white.
void wis_rand(std::vector<std::uint8_t>& grijs, std::size_t breedte, std::size_t hoogte) {
  if (grijs.size() != breedte * hoogte) return;
  const std::size_t rand = papierrand(breedte, hoogte);
  for (std::size_t y = 0; y < hoogte; ++y)
    for (std::size_t x = 0; x < breedte; ++x)
      if (y < rand || y + rand >= hoogte || x < rand || x + rand >= breedte) grijs[y * breedte + x] = 255;
}

}  // namespace

std::optional<std::array<Beeldpunt, 4>> vind_pagina(const Grijsbeeld& beeld) {
  const std::size_t bw = beeld.breedte, bh = beeld.hoogte;
  if (bw < 64 || bh < 64 || beeld.pixels.size() < bw * bh) return std::nullopt;
  // Found on a copy of about 600 pixels on its long side, each pixel the mean
  // of its block: noise and text fade, the page's edge stays.
  const std::size_t k = std::max<std::size_t>(1, (std::max(bw, bh) + 599) / 600);
  const std::size_t sw = bw / k, sh = bh / k;
  std::vector<float> klein(sw * sh);
  for (std::size_t y = 0; y < sh; ++y)
    for (std::size_t x = 0; x < sw; ++x) {
      std::size_t som = 0;
      for (std::size_t r = y * k; r < (y + 1) * k; ++r)
        for (std::size_t c = x * k; c < (x + 1) * k; ++c) som += beeld.pixels[r * bw + c];
      klein[y * sw + x] = static_cast<float>(som) / static_cast<float>(k * k);
    }
  const double kd = static_cast<double>(k);
  // Each side from the rows (or columns) of its middle 70 %; positions in
  // pixels of the picture.
  auto zoek_rand = [&](bool staand, bool van_eind) -> std::optional<Rand> {
    const std::size_t lengte = staand ? sw : sh, aantal = staand ? sh : sw;
    std::vector<std::pair<double, double>> punten;
    std::vector<float> lijn(lengte);
    const std::size_t van = aantal * 15 / 100, tot = aantal * 85 / 100;
    for (std::size_t t = van; t < tot; ++t) {
      for (std::size_t i = 0; i < lengte; ++i) {
        const std::size_t j = van_eind ? lengte - 1 - i : i;
        lijn[i] = staand ? klein[t * sw + j] : klein[j * sw + t];
      }
      auto i = rand_op_lijn(lijn);
      if (!i) continue;
      const double binnen = (static_cast<double>(*i) + 0.5) * kd;
      const double dwars = van_eind ? static_cast<double>(staand ? bw : bh) - binnen : binnen;
      punten.emplace_back((static_cast<double>(t) + 0.5) * kd, dwars);
    }
    return pas_rand(std::move(punten), tot - van, 1.5 * kd);
  };
  auto links = zoek_rand(true, false), rechts = zoek_rand(true, true);
  auto boven = zoek_rand(false, false), onder = zoek_rand(false, true);
  const int gevonden = (links ? 1 : 0) + (rechts ? 1 : 0) + (boven ? 1 : 0) + (onder ? 1 : 0);
  if (gevonden < 2) return std::nullopt;
  const double w = static_cast<double>(bw), h = static_cast<double>(bh);
  const Rand l = links.value_or(Rand{0, 0}), r = rechts.value_or(Rand{0, w});
  const Rand b = boven.value_or(Rand{0, 0}), o = onder.value_or(Rand{0, h});
  std::array<Beeldpunt, 4> hoeken{snijpunt(l, b), snijpunt(r, b), snijpunt(r, o), snijpunt(l, o)};
  for (Beeldpunt p : hoeken)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < -0.02 * w || p.x > 1.02 * w || p.y < -0.02 * h ||
        p.y > 1.02 * h)
      return std::nullopt;
  // A convex page of at least a quarter of the picture.
  double oppervlak = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const Beeldpunt p = hoeken[i], q = hoeken[(i + 1) % 4], s = hoeken[(i + 2) % 4];
    oppervlak += p.x * q.y - q.x * p.y;
    if ((q.x - p.x) * (s.y - q.y) - (q.y - p.y) * (s.x - q.x) <= 0) return std::nullopt;
  }
  if (oppervlak / 2 < 0.25 * w * h) return std::nullopt;
  return hoeken;
}

namespace {

// ook_gelijk: paper lit evenly is brought to white as well (a photo's page,
// dim all over); else it comes back as it was.
Grijsbeeld effen_licht_van(const Grijsbeeld& beeld, bool ook_gelijk) {
  const std::size_t bw = beeld.breedte, bh = beeld.hoogte;
  if (bw < 32 || bh < 32 || beeld.pixels.size() < bw * bh) return beeld;
  // Blocks larger than a line of text, so that paper shows in each.
  const std::size_t blok = std::max<std::size_t>(16, std::min(bw, bh) / 24);
  const std::size_t nx = (bw + blok - 1) / blok, ny = (bh + blok - 1) / blok;
  std::vector<float> papier(nx * ny);
  for (std::size_t by = 0; by < ny; ++by)
    for (std::size_t bx = 0; bx < nx; ++bx) {
      const std::array<std::size_t, 256> telling =
          grijstelling_van_blok(beeld, bx * blok, by * blok, blok);
      const std::size_t n = (std::min(bw, (bx + 1) * blok) - bx * blok) * (std::min(bh, (by + 1) * blok) - by * blok);
      // The brightness that a tenth of the block reaches.
      std::size_t boven = 0;
      int waarde = 255;
      while (waarde > 0 && (boven + telling[static_cast<std::size_t>(waarde)]) * 10 < n)
        boven += telling[static_cast<std::size_t>(waarde--)];
      papier[by * nx + bx] = static_cast<float>(waarde);
    }
  // A block covered by a picture or a heading takes the median of its
  // neighbours' paper.
  std::vector<float> glad(papier.size());
  for (std::size_t by = 0; by < ny; ++by)
    for (std::size_t bx = 0; bx < nx; ++bx) {
      std::vector<float> buren;
      for (std::size_t y = by > 0 ? by - 1 : 0; y <= std::min(ny - 1, by + 1); ++y)
        for (std::size_t x = bx > 0 ? bx - 1 : 0; x <= std::min(nx - 1, bx + 1); ++x) buren.push_back(papier[y * nx + x]);
      std::nth_element(buren.begin(), buren.begin() + static_cast<std::ptrdiff_t>(buren.size() / 2), buren.end());
      glad[by * nx + bx] = std::max(1.0f, buren[buren.size() / 2]);
    }
  std::vector<float> gesorteerd = glad;
  std::sort(gesorteerd.begin(), gesorteerd.end());
  const float donker = gesorteerd[gesorteerd.size() / 20], licht = gesorteerd[gesorteerd.size() * 19 / 20];
  if (!ook_gelijk && donker >= 0.85f * licht) return beeld;
  Grijsbeeld uit;
  uit.breedte = bw;
  uit.hoogte = bh;
  uit.pixels.resize(bw * bh);
  const float b = static_cast<float>(blok);
  auto blokplek = [b](std::size_t i, std::size_t n) {
    const float f = std::clamp((static_cast<float>(i) + 0.5f) / b - 0.5f, 0.0f, static_cast<float>(n - 1));
    const std::size_t i0 = std::min(n - 1, static_cast<std::size_t>(f));
    return std::pair{i0, f - static_cast<float>(i0)};
  };
  for (std::size_t y = 0; y < bh; ++y) {
    const auto [y0, fy] = blokplek(y, ny);
    const std::size_t y1 = std::min(ny - 1, y0 + 1);
    for (std::size_t x = 0; x < bw; ++x) {
      const auto [x0, fx] = blokplek(x, nx);
      const std::size_t x1 = std::min(nx - 1, x0 + 1);
      const float p = (glad[y0 * nx + x0] * (1 - fx) + glad[y0 * nx + x1] * fx) * (1 - fy) +
                      (glad[y1 * nx + x0] * (1 - fx) + glad[y1 * nx + x1] * fx) * fy;
      // Paper a little below the block's bright end is white too, so that
      // the grain of a photo's paper goes.
      const float v = static_cast<float>(beeld.pixels[y * bw + x]) * 255.0f / (0.9f * p);
      uit.pixels[y * bw + x] = static_cast<std::uint8_t>(std::min(255.0f, v + 0.5f));
    }
  }
  return uit;
}

}  // namespace

Grijsbeeld effen_licht(const Grijsbeeld& beeld) { return effen_licht_van(beeld, false); }

std::optional<RechtePagina> zet_pagina_recht(const Beeld& foto, std::span<const OcrRegel> regels) {
  if (!is_geldig_beeld(foto)) return std::nullopt;
  auto hoeken = vind_pagina(grijs_van(foto));
  if (!hoeken) return std::nullopt;
  const auto [lb, rb, ro, lo] = *hoeken;
  // The upright page keeps the photo's detail across its wider side; its
  // height follows the paper: A4 or Letter, upright or lying, when the
  // measured sides come within 8 % of one, else as measured.
  const double breed = std::max(afstand(lb, rb), afstand(lo, ro));
  const double gemeten = (afstand(lb, lo) + afstand(rb, ro)) / (afstand(lb, rb) + afstand(lo, ro));
  double verhouding = gemeten;
  for (double papier : {std::sqrt(2.0), 11.0 / 8.5, 1 / std::sqrt(2.0), 8.5 / 11.0})
    if (std::fabs(gemeten - papier) <= 0.08 * papier) {
      verhouding = papier;
      break;
    }
  const double uw = std::round(breed), uh = std::round(breed * verhouding);
  if (!(uw >= 16 && uh >= 16) || !beeldmaat_toegestaan(static_cast<std::uint64_t>(uw), static_cast<std::uint64_t>(uh)))
    return std::nullopt;
  const std::array<Beeldpunt, 4> recht{Beeldpunt{0, 0}, Beeldpunt{uw, 0}, Beeldpunt{uw, uh}, Beeldpunt{0, uh}};
  auto naar_foto = homografie_van(recht, *hoeken);
  auto van_foto = homografie_van(*hoeken, recht);
  if (!naar_foto || !van_foto) return std::nullopt;
  auto canvas = wit_beeld(static_cast<std::uint32_t>(uw), static_cast<std::uint32_t>(uh));
  if (!canvas) return std::nullopt;
  RechtePagina uit{std::move(*canvas), {}, *naar_foto};
  // Each pixel read from the photo between its four neighbours; a pixel
  // that falls outside the photo stays white.
  const std::size_t fw = foto.breedte, fh = foto.hoogte;
  for (std::uint32_t v = 0; v < uit.beeld.hoogte; ++v)
    for (std::uint32_t u = 0; u < uit.beeld.breedte; ++u) {
      const Beeldpunt p = pas_toe(*naar_foto, {u + 0.5, v + 0.5});
      const double fx = p.x - 0.5, fy = p.y - 0.5;
      if (!(fx >= 0 && fy >= 0 && fx <= static_cast<double>(fw - 1) && fy <= static_cast<double>(fh - 1))) continue;
      const std::size_t x0 = std::min(fw - 1, static_cast<std::size_t>(fx)), y0 = std::min(fh - 1, static_cast<std::size_t>(fy));
      const std::size_t x1 = std::min(fw - 1, x0 + 1), y1 = std::min(fh - 1, y0 + 1);
      const double ax = fx - static_cast<double>(x0), ay = fy - static_cast<double>(y0);
      std::uint8_t* doel = &uit.beeld.pixels[(static_cast<std::size_t>(v) * uit.beeld.breedte + u) * 4];
      for (std::size_t c = 0; c < 4; ++c) {
        auto px = [&](std::size_t x, std::size_t y) { return static_cast<double>(foto.pixels[(y * fw + x) * 4 + c]); };
        const double waarde =
            (px(x0, y0) * (1 - ax) + px(x1, y0) * ax) * (1 - ay) + (px(x0, y1) * (1 - ax) + px(x1, y1) * ax) * ay;
        doel[c] = static_cast<std::uint8_t>(std::clamp(waarde + 0.5, 0.0, 255.0));
      }
    }
  // Lines move with the page: the ends of their middle are moved, and their
  // height grows or shrinks as their width did (the box of the moved
  // corners would make a line that slanted in the photo too tall); each
  // word's ends move along the line's middle. A line whose middle falls off
  // the page or on its edge is the table around it, read as letters.
  const double rand = static_cast<double>(papierrand(uit.beeld.breedte, uit.beeld.hoogte));
  for (const OcrRegel& r : regels) {
    OcrRegel n = r;
    const double midden = static_cast<double>(r.y) + static_cast<double>(r.hoogte) / 2;
    const Beeldpunt a = pas_toe(*van_foto, {r.x, midden});
    const Beeldpunt e = pas_toe(*van_foto, {static_cast<double>(r.x) + r.breedte, midden});
    if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(e.x) && std::isfinite(e.y))) continue;
    const double k = r.breedte > 0 ? std::fabs(e.x - a.x) / static_cast<double>(r.breedte) : 1.0;
    n.x = static_cast<float>(std::min(a.x, e.x));
    n.breedte = static_cast<float>(std::fabs(e.x - a.x));
    n.hoogte = static_cast<float>(static_cast<double>(r.hoogte) * k);
    n.y = static_cast<float>((a.y + e.y) / 2 - static_cast<double>(n.hoogte) / 2);
    if (!std::isfinite(n.hoogte) || !std::isfinite(n.y)) continue;
    const double mx = n.x + n.breedte / 2.0, my = n.y + n.hoogte / 2.0;
    if (!(mx >= rand && mx <= uw - rand && my >= rand && my <= uh - rand)) continue;
    for (OcrWoord& w : n.woorden) {
      const double wa = pas_toe(*van_foto, {w.x, midden}).x;
      const double we = pas_toe(*van_foto, {static_cast<double>(w.x) + w.breedte, midden}).x;
      if (!std::isfinite(wa) || !std::isfinite(we)) continue;
      w.x = static_cast<float>(std::min(wa, we));
      w.breedte = static_cast<float>(std::fabs(we - wa));
    }
    uit.regels.push_back(std::move(n));
  }
  return uit;
}

namespace {
// Below this an evened photo's pixel is ink.
constexpr std::uint8_t DREMPEL_INKT = 175;
// From this up an evened photo's pixel is paper when its ink is darkened.
constexpr unsigned DREMPEL_PAPIER = 204;

// A line with a word of two letters or digits; recognition reads the edge of
// the paper or a row of boxes as marks alone ("- , |").
bool heeft_woord(const OcrRegel& r) {
  return std::any_of(r.woorden.begin(), r.woorden.end(), [](const OcrWoord& w) {
    std::size_t n = 0;
    for (unsigned char c : w.tekst) n += (std::isalnum(c) || c >= 0xC0) ? 1 : 0;
    return n >= 2;
  });
}

float bovenkant_of_oneindig(const OcrRegel& r) {
  return std::isnan(r.y) ? std::numeric_limits<float>::infinity() : r.y;
}
}  // namespace

void voeg_ontbrekende_regels_toe(std::vector<OcrRegel>& regels, std::vector<OcrRegel> extra) {
  const std::size_t eigen = regels.size();
  std::vector<bool> vervangen(eigen, false);
  for (OcrRegel& e : extra) {
    std::vector<std::size_t> bedekt;
    for (std::size_t i = 0; i < eigen; ++i) {
      OcrRegel& r = regels[i];
      const float hoog = std::min(r.y + r.hoogte, e.y + e.hoogte) - std::max(r.y, e.y);
      const float breed = std::min(r.x + r.breedte, e.x + e.breedte) - std::max(r.x, e.x);
      if (!(hoog > 0.5f * std::min(r.hoogte, e.hoogte) && breed > 0) || vervangen[i]) continue;
      bedekt.push_back(i);
      // The colon of a label that only the other reading saw ("Plaats" and
      // "Plaats:" on the same spot).
      bool aangevuld = false;
      for (OcrWoord& w : r.woorden) {
        if (w.tekst.empty() || w.tekst.back() == ':') continue;
        for (const OcrWoord& v : e.woorden)
          if (v.tekst.size() == w.tekst.size() + 1 && v.tekst.back() == ':' && v.tekst.starts_with(w.tekst) &&
              std::min(w.x + w.breedte, v.x + v.breedte) - std::max(w.x, v.x) > 0) {
            w.tekst += ':';
            w.breedte = std::max(w.breedte, v.x + v.breedte - w.x);
            aangevuld = true;
            break;
          }
      }
      if (aangevuld) {
        r.tekst.clear();
        for (const OcrWoord& w : r.woorden) r.tekst += (r.tekst.empty() ? "" : " ") + w.tekst;
      }
    }
    if (!(e.hoogte > 0 && e.breedte > 0 && heeft_woord(e))) continue;
    // Lines of marks alone on the spot ("z" for a grey "Woonplaats") give
    // way to the line that reads words there.
    if (std::any_of(bedekt.begin(), bedekt.end(), [&](std::size_t i) { return heeft_woord(regels[i]); })) continue;
    for (std::size_t i : bedekt) vervangen[i] = true;
    regels.push_back(std::move(e));
  }
  if (regels.size() == eigen) return;
  for (std::size_t i = eigen; i-- > 0;)
    if (vervangen[i]) regels.erase(regels.begin() + static_cast<std::ptrdiff_t>(i));
  // In reading order again, so that a line's neighbours are those above and
  // below it.
  std::stable_sort(regels.begin(), regels.end(), [](const OcrRegel& a, const OcrRegel& b) {
    return bovenkant_of_oneindig(a) < bovenkant_of_oneindig(b);
  });
}

namespace {
struct Inktvlek {
  std::size_t x0, x1, y0, y1, n;  // x1, y1 one past
};

// The patches of ink in the window [x0, x1) x [y0, y1), eight-connected;
// none when there are more than max of them.
std::vector<Inktvlek> vlekken_in(const Grijsbeeld& beeld, std::size_t x0, std::size_t x1, std::size_t y0,
                                 std::size_t y1, std::size_t max) {
  const std::size_t w = x1 - x0, h = y1 - y0;
  std::vector<std::uint8_t> inkt(w * h);
  for (std::size_t r = 0; r < h; ++r)
    for (std::size_t c = 0; c < w; ++c) inkt[r * w + c] = beeld.pixels[(y0 + r) * beeld.breedte + x0 + c] < 128;
  const Vlekken alle = zoek_vlekken(inkt, w, h);
  if (alle.vlekken.size() > max) return {};
  std::vector<Inktvlek> uit;
  for (const Vlek& v : alle.vlekken) uit.push_back({v.x0, v.x1, v.y0, v.y1, v.pixels});
  return uit;
}

// Whether a colon stands in the strip of half the height of line r from
// column links on: exactly two small patches, one above the other, the lower
// one in the line's lower half, none at the strip's edges.
bool dubbelepunt_vanaf(const Grijsbeeld& beeld, const OcrRegel& r, float links) {
  const float lh = r.hoogte;
  if (!(lh >= 6) || !(links >= 0) || !(r.y >= 0)) return false;
  const float rechts = links + std::max(0.5f * lh, 4.0f);
  const float onder = r.y + 1.15f * lh;
  if (!(rechts < static_cast<float>(beeld.breedte)) || !(onder < static_cast<float>(beeld.hoogte))) return false;
  const auto x0 = static_cast<std::size_t>(links + 0.5f), x1 = static_cast<std::size_t>(rechts);
  const auto y0 = static_cast<std::size_t>(r.y), y1 = static_cast<std::size_t>(onder);
  if (x0 + 2 > x1 || y0 + 4 > y1) return false;
  // The word's last letter may reach a pixel or two into the strip.
  std::vector<Inktvlek> v;
  for (const Inktvlek& p : vlekken_in(beeld, x0, x1, y0, y1, 4)) {
    if (p.x0 > 0) v.push_back(p);
    else if (static_cast<float>(p.x1) > 0.15f * lh) return false;
  }
  if (v.size() != 2) return false;
  const Inktvlek& a = v[0].y0 <= v[1].y0 ? v[0] : v[1];
  const Inktvlek& b = &a == &v[0] ? v[1] : v[0];
  const std::size_t ww = x1 - x0, wh = y1 - y0;
  const float groot = 0.3f * lh;
  for (const Inktvlek& p : {a, b}) {
    if (p.x1 == ww || p.y0 == 0 || p.y1 == wh) return false;
    if (static_cast<float>(p.x1 - p.x0) > groot || static_cast<float>(p.y1 - p.y0) > groot || p.n < 2) return false;
  }
  const bool overlap = std::min(a.x1, b.x1) > std::max(a.x0, b.x0);
  const bool gescheiden = static_cast<float>(b.y0) >= static_cast<float>(a.y1) + 0.12f * lh;
  const bool laag = static_cast<float>(b.y1) >= 0.5f * lh;
  const bool gelijk = std::max(a.n, b.n) <= 3 * std::min(a.n, b.n);
  return overlap && gescheiden && laag && gelijk;
}

// Whether a colon stands right after the word w of line r, or at the end of
// its box: recognition may box a colon with the word and still not read it.
// The strip then starts in the room between the word's last letter and the
// colon, up to 0.4 of the line's height inside the box. How much wider the
// word becomes with it; none when there is no colon.
std::optional<float> dubbelepunt_na(const Grijsbeeld& beeld, const OcrRegel& r, const OcrWoord& w) {
  const float rechts = w.x + w.breedte;
  if (dubbelepunt_vanaf(beeld, r, rechts)) return 0.3f * r.hoogte;
  // Only a line lower than the page holds one, which bounds the steps.
  if (!(r.hoogte >= 6) || !(r.hoogte < static_cast<float>(beeld.hoogte)) || !(w.breedte > 1)) return std::nullopt;
  const auto stappen = static_cast<std::size_t>(std::min(0.4f * r.hoogte, std::ceil(w.breedte) - 1));
  for (std::size_t d = 1; d <= stappen; ++d)
    if (dubbelepunt_vanaf(beeld, r, rechts - static_cast<float>(d))) return 0.0f;
  return std::nullopt;
}
}  // namespace

void vul_dubbelepunten_aan(const Grijsbeeld& beeld, std::vector<OcrRegel>& regels) {
  if (beeld.pixels.size() < std::size_t{beeld.breedte} * beeld.hoogte) return;
  for (OcrRegel& r : regels) {
    bool aangevuld = false;
    for (std::size_t i = 0; i < r.woorden.size(); ++i) {
      OcrWoord& w = r.woorden[i];
      if (w.tekst.empty()) continue;
      const auto laatste = static_cast<unsigned char>(w.tekst.back());
      if (!(std::isalnum(laatste) || laatste >= 0x80)) continue;
      // The next word must leave room for the colon's strip.
      if (i + 1 < r.woorden.size() && !(r.woorden[i + 1].x > w.x + w.breedte + 0.5f * r.hoogte)) continue;
      const std::optional<float> breder = dubbelepunt_na(beeld, r, w);
      if (!breder) continue;
      w.tekst += ':';
      w.breedte += *breder;
      aangevuld = true;
    }
    if (aangevuld) {
      r.tekst.clear();
      for (const OcrWoord& w : r.woorden) r.tekst += (r.tekst.empty() ? "" : " ") + w.tekst;
    }
  }
}

FotoDiensten echte_fotodiensten() {
  auto motor = std::make_shared<std::optional<OcrMotor>>();
  auto mislukt = std::make_shared<bool>(false);
  return {[motor, mislukt](const Beeld& beeld) -> std::optional<std::vector<OcrRegel>> {
    if (*mislukt) return std::nullopt;
    if (!*motor) {
      auto m = maak_ocr_motor();
      if (!m) {
        *mislukt = true;
        return std::nullopt;
      }
      *motor = std::move(*m);
    }
    auto uitslag = herken_tekst(**motor, beeld);
    if (!uitslag) return std::nullopt;
    return std::move(uitslag->regels);
  }};
}

std::optional<RechtePagina> zet_foto_recht_met(const Beeld& foto, std::span<const OcrRegel> regels,
                                               const FotoDiensten& diensten) {
  auto recht = zet_pagina_recht(foto, regels);
  if (!recht) return recht;
  // The page as the finder gets it: ink black on white paper, the blur and
  // grain of the photo gone, so that thin rules and boxes read as on a scan.
  // Lone dark pixels are grain. The page's edge, where the table around it
  // shows as a dark seam, is white here and on the copy that is recognised:
  // recognition reads the seam as bars that swallow the labels beside it.
  const Grijsbeeld effen = effen_licht_van(grijs_van(recht->beeld), true);
  const std::size_t bw = effen.breedte, bh = effen.hoogte;
  Grijsbeeld zwart_wit;
  if (effen.pixels.size() == bw * bh && bw > 2 && bh > 2) {
    zwart_wit = {std::vector<std::uint8_t>(bw * bh, 255), effen.breedte, effen.hoogte};
    std::vector<std::uint8_t>& zw = zwart_wit.pixels;
    for (std::size_t i = 0; i < zw.size(); ++i) zw[i] = effen.pixels[i] < DREMPEL_INKT ? 0 : 255;
    for (std::size_t y = 1; y + 1 < bh; ++y)
      for (std::size_t x = 1; x + 1 < bw; ++x) {
        if (zw[y * bw + x] != 0) continue;
        int buren = 0;
        for (std::size_t r = y - 1; r <= y + 1; ++r)
          for (std::size_t c = x - 1; c <= x + 1; ++c) buren += effen.pixels[r * bw + c] < DREMPEL_INKT ? 1 : 0;
        if (buren <= 2) zw[y * bw + x] = 255;
      }
    wis_rand(zw, bw, bh);
  }
  Grijsbeeld schoon = effen_licht_van(mediaan_3x3(grijs_van(recht->beeld)), true);
  if (schoon.pixels.empty()) return recht;
  wis_rand(schoon.pixels, schoon.breedte, schoon.hoogte);
  {
    // Leader dots are kept from recognition, which makes letters of them
    // and loses the label before them with them. Taking the noise down
    // rubs out some of the dots, so that recognition would no longer know
    // the rest for a row: the rows are those of the black-and-white page.
    if (schoon.breedte == bw && schoon.hoogte == bh && !zwart_wit.pixels.empty())
      for (const Stippelrij& rij : zoek_stippelrijen(zwart_wit, std::max<std::size_t>(3, bw / 250), 140))
        for (std::size_t y = rij.y0 > 1 ? rij.y0 - 2 : 0; y < std::min(rij.y1 + 2, bh); ++y)
          for (std::size_t x = rij.x0 > 1 ? rij.x0 - 2 : 0; x < std::min(rij.x1 + 2, bw); ++x)
            schoon.pixels[y * bw + x] = 255;
    Beeld leesbaar;
    leesbaar.breedte = static_cast<std::uint32_t>(schoon.breedte);
    leesbaar.hoogte = static_cast<std::uint32_t>(schoon.hoogte);
    leesbaar.pixels.reserve(schoon.pixels.size() * 4);
    for (std::uint8_t g : schoon.pixels) leesbaar.pixels.insert(leesbaar.pixels.end(), {g, g, g, 255});
    auto opnieuw = diensten.herken ? diensten.herken(leesbaar) : std::nullopt;
    // Recognition drops whole lines of a photo whose strokes the blur left
    // grey (a label before leader dots, a short "Adres:"): the page is read
    // once more with its ink darkened, and the lines found only then are added.
    if (opnieuw) {
      for (std::size_t i = 0; i < schoon.pixels.size(); ++i) {
        const auto v = static_cast<unsigned>(schoon.pixels[i]);
        const auto g = static_cast<std::uint8_t>(v >= DREMPEL_PAPIER ? 255u : v * 255u / DREMPEL_PAPIER);
        std::uint8_t* px = &leesbaar.pixels[i * 4];
        px[0] = px[1] = px[2] = g;
      }
      if (auto donkerder = diensten.herken(leesbaar)) voeg_ontbrekende_regels_toe(*opnieuw, std::move(*donkerder));
    }
    // The reading with more lines is kept, with the lines that only the
    // other read added: either may miss a label that the other reads.
    if (opnieuw) {
      if (opnieuw->size() > recht->regels.size()) std::swap(*opnieuw, recht->regels);
      voeg_ontbrekende_regels_toe(recht->regels, std::move(*opnieuw));
    }
  }
  if (!zwart_wit.pixels.empty()) {
    for (std::size_t i = 0; i < zwart_wit.pixels.size(); ++i) {
      std::uint8_t* px = &recht->beeld.pixels[i * 4];
      px[0] = px[1] = px[2] = zwart_wit.pixels[i];
      px[3] = 255;
    }
    vul_dubbelepunten_aan(zwart_wit, recht->regels);
  }
  return recht;
}

std::vector<std::optional<Homografie>> zet_fotos_recht_met(std::vector<Paginabeeld>& beelden,
                                                           std::vector<std::vector<OcrRegel>>& regels,
                                                           const FotoDiensten& diensten) {
  std::vector<std::optional<Homografie>> terug(beelden.size());
  for (std::size_t i = 0; i < beelden.size(); ++i) {
    const std::span<const OcrRegel> eigen =
        i < regels.size() ? std::span<const OcrRegel>(regels[i]) : std::span<const OcrRegel>();
    auto recht = zet_foto_recht_met(pak_uit(beelden[i]), eigen, diensten);
    if (!recht) continue;
    beelden[i] = pak_in(recht->beeld);
    if (i < regels.size()) regels[i] = std::move(recht->regels);
    terug[i] = recht->naar_foto;
  }
  return terug;
}

std::vector<std::optional<Homografie>> zet_fotos_recht(std::vector<Paginabeeld>& beelden,
                                                       std::vector<std::vector<OcrRegel>>& regels) {
  return zet_fotos_recht_met(beelden, regels, echte_fotodiensten());
}
