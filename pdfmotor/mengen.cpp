// Blend modes: the separable ones per channel, the others through the
// colour's luminosity and saturation.
#include "pdfmotor/mengen.h"

#include <algorithm>
#include <cmath>

namespace pdfmotor {

bool mengwijze_van_naam(std::string_view naam, Mengwijze& uit) {
  struct Paar {
    std::string_view naam;
    Mengwijze w;
  };
  static constexpr Paar namen[] = {
      {"Normal", Mengwijze::Normaal},          {"Compatible", Mengwijze::Normaal},
      {"Multiply", Mengwijze::Vermenigvuldig}, {"Screen", Mengwijze::Scherm},
      {"Overlay", Mengwijze::Bedek},           {"Darken", Mengwijze::Donkerder},
      {"Lighten", Mengwijze::Lichter},         {"ColorDodge", Mengwijze::KleurTegenhouden},
      {"ColorBurn", Mengwijze::KleurDoordrukken}, {"HardLight", Mengwijze::HardLicht},
      {"SoftLight", Mengwijze::ZachtLicht},    {"Difference", Mengwijze::Verschil},
      {"Exclusion", Mengwijze::Uitsluiting},   {"Hue", Mengwijze::Tint},
      {"Saturation", Mengwijze::Verzadiging},  {"Color", Mengwijze::KleurMeng},
      {"Luminosity", Mengwijze::Helderheid},
  };
  for (const auto& p : namen)
    if (p.naam == naam) {
      uit = p.w;
      return true;
    }
  return false;
}

namespace {

double hard_licht(double b, double s) {
  if (s <= 0.5) return b * 2 * s;
  double t = 2 * s - 1;
  return b + t - b * t;
}

double kanaal(Mengwijze w, double b, double s) {
  switch (w) {
    case Mengwijze::Vermenigvuldig: return b * s;
    case Mengwijze::Scherm: return b + s - b * s;
    case Mengwijze::Bedek: return hard_licht(s, b);
    case Mengwijze::Donkerder: return std::min(b, s);
    case Mengwijze::Lichter: return std::max(b, s);
    case Mengwijze::KleurTegenhouden:
      if (b <= 0) return 0;
      if (s >= 1) return 1;
      return std::min(1.0, b / (1 - s));
    case Mengwijze::KleurDoordrukken:
      if (b >= 1) return 1;
      if (s <= 0) return 0;
      return 1 - std::min(1.0, (1 - b) / s);
    case Mengwijze::HardLicht: return hard_licht(b, s);
    case Mengwijze::ZachtLicht: {
      if (s <= 0.5) return b - (1 - 2 * s) * b * (1 - b);
      double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
      return b + (2 * s - 1) * (d - b);
    }
    case Mengwijze::Verschil: return std::fabs(b - s);
    case Mengwijze::Uitsluiting: return b + s - 2 * b * s;
    default: return s;
  }
}

double lum(const Kleur& c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

Kleur knip_kleur(Kleur c) {
  double l = lum(c);
  double n = std::min({c.r, c.g, c.b}), x = std::max({c.r, c.g, c.b});
  auto schaal = [&](double f) {
    c.r = l + (c.r - l) * f;
    c.g = l + (c.g - l) * f;
    c.b = l + (c.b - l) * f;
  };
  if (n < 0 && l - n > 1e-12) schaal(l / (l - n));
  if (x > 1 && x - l > 1e-12) schaal((1 - l) / (x - l));
  c.r = std::clamp(c.r, 0.0, 1.0);
  c.g = std::clamp(c.g, 0.0, 1.0);
  c.b = std::clamp(c.b, 0.0, 1.0);
  return c;
}

Kleur zet_lum(Kleur c, double l) {
  double d = l - lum(c);
  c.r += d;
  c.g += d;
  c.b += d;
  return knip_kleur(c);
}

double sat(const Kleur& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

Kleur zet_sat(Kleur c, double s) {
  double* k[3] = {&c.r, &c.g, &c.b};
  // Smallest, middle and largest channel; ties keep their order.
  if (*k[0] > *k[1]) std::swap(k[0], k[1]);
  if (*k[1] > *k[2]) std::swap(k[1], k[2]);
  if (*k[0] > *k[1]) std::swap(k[0], k[1]);
  if (*k[2] > *k[0]) {
    *k[1] = (*k[1] - *k[0]) * s / (*k[2] - *k[0]);
    *k[2] = s;
  } else {
    *k[1] = *k[2] = 0;
  }
  *k[0] = 0;
  return c;
}

}  // namespace

Kleur meng_kleur(Mengwijze w, const Kleur& onder, const Kleur& boven) {
  switch (w) {
    case Mengwijze::Normaal: return boven;
    case Mengwijze::Tint: return zet_lum(zet_sat(boven, sat(onder)), lum(onder));
    case Mengwijze::Verzadiging: return zet_lum(zet_sat(onder, sat(boven)), lum(onder));
    case Mengwijze::KleurMeng: return zet_lum(boven, lum(onder));
    case Mengwijze::Helderheid: return zet_lum(onder, lum(boven));
    default:
      return {kanaal(w, onder.r, boven.r), kanaal(w, onder.g, boven.g), kanaal(w, onder.b, boven.b)};
  }
}

}  // namespace pdfmotor
