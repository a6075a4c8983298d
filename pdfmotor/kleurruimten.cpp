#include "pdfmotor/kleurruimten.h"

#include <algorithm>
#include <cmath>

#include "pdfmotor/document.h"
#include "pdfmotor/filters.h"

namespace pdfmotor {

namespace {

double c01(double x) { return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0; }

void zet_apparaat(KleurRuimte& k, const std::string& naam) {
  if (naam == "DeviceRGB" || naam == "CalRGB" || naam == "RGB") {
    k.soort = KleurRuimte::Rgb;
    k.n = 3;
  } else if (naam == "DeviceCMYK" || naam == "CMYK") {
    k.soort = KleurRuimte::Cmyk;
    k.n = 4;
  } else if (naam == "Pattern") {
    k.soort = KleurRuimte::Patroon;
    k.n = 0;
  } else {
    k.soort = KleurRuimte::Grijs;
    k.n = 1;
  }
}

double lab_f_terug(double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); }

double srgb_gamma(double v) {
  v = c01(v);
  return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

#include "pdfmotor/cmyk_tabel.inc"

}  // namespace

Kleur cmyk_naar_rgb(double c, double m, double y, double k) {
  // Interpolated between the table's steps in all four inks.
  const double in[4] = {c01(c), c01(m), c01(y), c01(k)};
  int i[4];
  double f[4];
  for (int a = 0; a < 4; ++a) {
    double p = in[a] * (cmyk_stappen - 1);
    i[a] = std::min(static_cast<int>(p), cmyk_stappen - 2);
    f[a] = p - i[a];
  }
  double som[3] = {0, 0, 0};
  for (int hoek = 0; hoek < 16; ++hoek) {
    double w = 1;
    int index = 0;
    for (int a = 0; a < 4; ++a) {
      int boven = (hoek >> (3 - a)) & 1;
      w *= boven ? f[a] : 1 - f[a];
      index = index * cmyk_stappen + i[a] + boven;
    }
    if (w == 0) continue;
    for (int j = 0; j < 3; ++j) som[j] += w * cmyk_tabel[index][j];
  }
  return {som[0] / 255, som[1] / 255, som[2] / 255};
}

KleurRuimte lees_kleurruimte(Document& doc, const ObjPtr& cs0, const ObjPtr& hulpbronnen, int diepte) {
  KleurRuimte k;
  auto cs = doc.los(cs0);
  if (!cs || diepte > 6) return k;
  std::string naam;
  ObjPtr rij;
  if (cs->soort == Soort::Naam) {
    naam = cs->tekst;
    static const char* apparaat[] = {"DeviceGray", "DeviceRGB", "DeviceCMYK", "Pattern", "G", "RGB", "CMYK", "CalRGB", "CalGray"};
    bool bekend = false;
    for (const char* a : apparaat) bekend = bekend || naam == a;
    if (!bekend && hulpbronnen) {
      auto groep = doc.in(hulpbronnen, "ColorSpace");
      auto benoemd = groep && groep->is_woordenboek() ? doc.in(groep, naam) : nullptr;
      if (benoemd) return lees_kleurruimte(doc, benoemd, nullptr, diepte + 1);
    }
  } else if (cs->soort == Soort::Rij && !cs->rij.empty()) {
    rij = cs;
    auto n = doc.los(cs->rij[0]);
    if (n && n->soort == Soort::Naam) naam = n->tekst;
  }
  if (naam == "Lab" && rij) {
    k.soort = KleurRuimte::Lab;
    k.n = 3;
    auto d = rij->rij.size() > 1 ? doc.los(rij->rij[1]) : nullptr;
    if (auto w = doc.in(d, "WhitePoint"); w && w->soort == Soort::Rij && w->rij.size() >= 3)
      for (int i = 0; i < 3; ++i) k.wit[i] = getal_van(doc.los(w->rij[i]), k.wit[i]);
    if (auto r = doc.in(d, "Range"); r && r->soort == Soort::Rij && r->rij.size() >= 4)
      for (int i = 0; i < 4; i += 2) {
        // A range that runs backwards or is no number keeps the default.
        double lo = getal_van(doc.los(r->rij[i]), k.ab_bereik[i]), hi = getal_van(doc.los(r->rij[i + 1]), k.ab_bereik[i + 1]);
        if (std::isfinite(lo) && std::isfinite(hi) && lo <= hi) {
          k.ab_bereik[i] = lo;
          k.ab_bereik[i + 1] = hi;
        }
      }
    return k;
  }
  if ((naam == "ICCBased") && rij && rij->rij.size() > 1) {
    auto stroom = doc.los(rij->rij[1]);
    int n = naar_int(getal_van(doc.in(stroom, "N"), 0));
    if (auto alt = doc.in(stroom, "Alternate")) {
      KleurRuimte a = lees_kleurruimte(doc, alt, hulpbronnen, diepte + 1);
      if (a.n == n || n == 0) return a;
    }
    k.n = n;
    k.soort = n == 1 ? KleurRuimte::Grijs : n == 4 ? KleurRuimte::Cmyk : KleurRuimte::Rgb;
    if (n != 1 && n != 4) k.n = 3;
    return k;
  }
  if ((naam == "CalRGB" || naam == "CalGray" || naam == "CalCMYK") && rij) {
    zet_apparaat(k, naam == "CalRGB" ? "DeviceRGB" : naam == "CalCMYK" ? "DeviceCMYK" : "DeviceGray");
    return k;
  }
  if ((naam == "Indexed" || naam == "I") && rij && rij->rij.size() >= 4) {
    k.soort = KleurRuimte::Index;
    k.n = 1;
    auto basis = std::make_shared<KleurRuimte>(lees_kleurruimte(doc, rij->rij[1], hulpbronnen, diepte + 1));
    if (basis->soort == KleurRuimte::Index || basis->soort == KleurRuimte::Patroon) basis = std::make_shared<KleurRuimte>();
    k.basis = basis;
    k.hoogste = std::clamp(naar_int(getal_van(doc.los(rij->rij[2]))), 0, 255);
    auto p = doc.los(rij->rij[3]);
    if (p && p->soort == Soort::Tekst) k.palet = p->tekst;
    else if (p && p->soort == Soort::Stroom) k.palet = pak_uit(doc, p).value_or("");
    return k;
  }
  if ((naam == "Separation" || naam == "DeviceN") && rij && rij->rij.size() >= 4) {
    k.soort = KleurRuimte::Tint;
    k.n = 1;
    auto namen = doc.los(rij->rij[1]);
    if (naam == "DeviceN") {
      if (!namen || namen->soort != Soort::Rij || namen->rij.empty() || namen->rij.size() > max_functie_ingangen) return KleurRuimte{};
      k.n = static_cast<int>(namen->rij.size());
      bool alle_geen = true;
      for (const auto& e : namen->rij) {
        auto nm = doc.los(e);
        alle_geen = alle_geen && nm && nm->is_naam("None");
      }
      k.geen = alle_geen;
    } else {
      k.geen = namen && namen->is_naam("None");
      k.alles = namen && namen->is_naam("All");
    }
    auto alt = std::make_shared<KleurRuimte>(lees_kleurruimte(doc, rij->rij[2], hulpbronnen, diepte + 1));
    if (alt->soort == KleurRuimte::Index || alt->soort == KleurRuimte::Patroon || alt->soort == KleurRuimte::Tint)
      alt = std::make_shared<KleurRuimte>();
    k.basis = alt;
    k.transform = lees_functies(doc, rij->rij[3]);
    if (!k.transform.leeg() && (k.transform.lijst[0]->n_in != k.n || k.transform.n_uit < alt->n)) k.transform = {};
    return k;
  }
  if (naam == "Pattern" && rij) {
    k.soort = KleurRuimte::Patroon;
    k.n = 0;
    if (rij->rij.size() > 1) {
      auto onder = std::make_shared<KleurRuimte>(lees_kleurruimte(doc, rij->rij[1], hulpbronnen, diepte + 1));
      if (onder->soort != KleurRuimte::Patroon) {
        k.basis = onder;
        k.n = onder->n;
      }
    }
    return k;
  }
  zet_apparaat(k, naam);
  return k;
}

Kleur naar_rgb(const KleurRuimte& k, const double* c) {
  Kleur uit;
  switch (k.soort) {
    case KleurRuimte::Grijs: uit.r = uit.g = uit.b = c01(c[0]); break;
    case KleurRuimte::Rgb: uit = {c01(c[0]), c01(c[1]), c01(c[2])}; break;
    case KleurRuimte::Cmyk: uit = cmyk_naar_rgb(c[0], c[1], c[2], c[3]); break;
    case KleurRuimte::Lab: {
      double l = std::clamp(std::isfinite(c[0]) ? c[0] : 0, 0.0, 100.0);
      double a = std::clamp(std::isfinite(c[1]) ? c[1] : 0, k.ab_bereik[0], k.ab_bereik[1]);
      double b = std::clamp(std::isfinite(c[2]) ? c[2] : 0, k.ab_bereik[2], k.ab_bereik[3]);
      double m = (l + 16) / 116;
      double x = k.wit[0] * lab_f_terug(m + a / 500);
      double y = k.wit[1] * lab_f_terug(m);
      double z = k.wit[2] * lab_f_terug(m - b / 200);
      uit.r = srgb_gamma(3.2406 * x - 1.5372 * y - 0.4986 * z);
      uit.g = srgb_gamma(-0.9689 * x + 1.8758 * y + 0.0415 * z);
      uit.b = srgb_gamma(0.0557 * x - 0.2040 * y + 1.0570 * z);
      break;
    }
    case KleurRuimte::Index: {
      double v = std::isfinite(c[0]) ? c[0] : 0;
      int i = std::clamp(static_cast<int>(std::lround(std::clamp(v, -1.0, 1e6))), 0, k.hoogste);
      double bc[max_functie_uitgangen] = {};
      int n = k.basis ? std::min(k.basis->n, max_functie_uitgangen) : 0;
      for (int j = 0; j < n; ++j) {
        size_t p = static_cast<size_t>(i) * n + j;
        double byte = p < k.palet.size() ? static_cast<unsigned char>(k.palet[p]) : 0;
        double lo = 0, hi = 1;
        standaard_decode(*k.basis, j, 8, lo, hi);
        bc[j] = lo + byte / 255.0 * (hi - lo);
      }
      if (k.basis) uit = naar_rgb(*k.basis, bc);
      break;
    }
    case KleurRuimte::Tint: {
      if (k.transform.leeg() || !k.basis) {
        // Without a usable transform: a tint of 1 is full ink.
        double t = 0;
        for (int i = 0; i < k.n; ++i) t = std::max(t, c01(c[i]));
        uit.r = uit.g = uit.b = 1 - t;
        break;
      }
      double in[max_functie_ingangen];
      for (int i = 0; i < k.n && i < max_functie_ingangen; ++i) in[i] = c01(c[i]);
      double alt[max_functie_uitgangen] = {};
      k.transform.bereken(in, alt);
      uit = naar_rgb(*k.basis, alt);
      break;
    }
    case KleurRuimte::Patroon:
      if (k.basis) uit = naar_rgb(*k.basis, c);
      break;
  }
  return uit;
}

std::vector<double> begin_kleur(const KleurRuimte& k) {
  switch (k.soort) {
    case KleurRuimte::Cmyk: return {0, 0, 0, 1};
    case KleurRuimte::Tint: return std::vector<double>(static_cast<size_t>(k.n), 1.0);
    case KleurRuimte::Lab: return {0, 0, 0};
    default: return std::vector<double>(static_cast<size_t>(std::max(k.n, 1)), 0.0);
  }
}

void standaard_decode(const KleurRuimte& k, int component, int bpc, double& dmin, double& dmax) {
  dmin = 0;
  dmax = 1;
  if (k.soort == KleurRuimte::Index) {
    dmax = std::ldexp(1.0, std::clamp(bpc, 1, 16)) - 1;
  } else if (k.soort == KleurRuimte::Lab) {
    if (component == 0) dmax = 100;
    else {
      dmin = k.ab_bereik[2 * (component - 1)];
      dmax = k.ab_bereik[2 * (component - 1) + 1];
    }
  }
}

}  // namespace pdfmotor
