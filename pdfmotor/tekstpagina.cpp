// The text layer of a page in the shape PDFium gives it: the characters in
// content order, with generated spaces between words and CR LF where a new
// line begins.
#include <algorithm>
#include <cmath>

#include "pdfmotor/motor.h"

namespace pdfmotor {

namespace {

bool is_wit(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0 || c == 0x3000; }

double lengte(double x, double y) { return std::sqrt(x * x + y * y); }

}  // namespace

void bouw_tekstpagina(TekstPagina& tp) {
  tp.tekens.clear();
  const auto& bron = tp.inhoud.tekens;
  tp.tekens.reserve(bron.size() + bron.size() / 4 + 16);
  const Teken* vorige = nullptr;
  char32_t vorige_unicode = 0;
  for (size_t i = 0; i < bron.size(); ++i) {
    const Teken& t = bron[i];
    std::u32string u = t.unicode;
    if (u.empty()) {
      // Like PDFium, a code without a Unicode value stands for itself; a
      // control code would read as a line break or tab, so it becomes U+FFFD.
      if (t.code == 0) continue;
      u = std::u32string(1, t.code < 0x20 ? char32_t{0xFFFD} : static_cast<char32_t>(t.code));
    }
    if (vorige) {
      // Direction of the baseline and the height of the characters.
      double bx = t.matrix.a, by = t.matrix.b;
      double bl = lengte(bx, by);
      if (bl <= 0) { bx = 1; by = 0; bl = 1; }
      bx /= bl;
      by /= bl;
      double h_nu = std::fabs(t.grootte) * lengte(t.matrix.c, t.matrix.d);
      double h_voor = std::fabs(vorige->grootte) * lengte(vorige->matrix.c, vorige->matrix.d);
      double h = std::max({h_nu, h_voor, 0.1});
      // End of the previous character along its own baseline.
      double vx = vorige->matrix.a, vy = vorige->matrix.b;
      double vl = lengte(vx, vy);
      if (vl <= 0) vl = 1;
      double ex = vorige->x + vx / vl * vorige->voortgang * vl;
      double ey = vorige->y + vy / vl * vorige->voortgang * vl;
      double dx = t.x - ex, dy = t.y - ey;
      double langs = dx * bx + dy * by;
      double dwars = -dx * by + dy * bx;
      // Baselines of the same line differ little; a jump back far to the left
      // also starts a new line.
      double dwars_basis = -(t.x - vorige->x) * by + (t.y - vorige->y) * bx;
      bool nieuwe_regel = std::fabs(dwars_basis) > 0.5 * std::min(h_nu > 0 ? h_nu : h, h_voor > 0 ? h_voor : h) ||
                          langs < -std::max(2.0 * h, (vorige->voortgang + 1.0) * 4);
      (void)dwars;
      if (nieuwe_regel) {
        if (!tp.tekens.empty() && tp.tekens.back().unicode != '\n') {
          Rechthoek d{vorige->doos.rechts, vorige->y, vorige->doos.rechts, vorige->y};
          tp.tekens.push_back({'\r', true, -1, d, d});
          tp.tekens.push_back({'\n', true, -1, d, d});
        }
      } else {
        double spatie = vorige->letter ? vorige->letter->spatie_breedte / 1000.0 : 0.25;
        double drempel = std::clamp(0.5 * spatie, 0.1, 0.3) * h;
        if (langs > drempel && !is_wit(vorige_unicode) && !is_wit(u.front())) {
          Rechthoek d{vorige->doos.rechts, vorige->doos.onder, std::max(vorige->doos.rechts, t.doos.links),
                      vorige->doos.boven};
          tp.tekens.push_back({' ', true, -1, d, d});
        }
      }
    }
    for (char32_t c : u) {
      if (c == 0xAD) c = 0x02;
      tp.tekens.push_back({c, false, static_cast<int>(i), t.doos, t.doos});
    }
    vorige = &t;
    vorige_unicode = u.back();
  }
}

std::u16string begrensde_tekst(const TekstPagina& tp, double links, double boven, double rechts, double onder) {
  Rechthoek r{std::min(links, rechts), std::min(onder, boven), std::max(links, rechts), std::max(onder, boven)};
  std::u16string uit;
  double posy = 0;
  bool bevat_vorige = false, regel_erbij = false;
  for (const auto& t : tp.tekens) {
    const Rechthoek& d = t.strak;
    double l = std::max(r.links, d.links), rr = std::min(r.rechts, d.rechts);
    double o = std::max(r.onder, d.onder), b = std::min(r.boven, d.boven);
    bool binnen = !t.gemaakt && l < rr && o < b;
    if (binnen) {
      double y = t.bron >= 0 ? tp.inhoud.tekens[t.bron].y : d.onder;
      if (std::fabs(posy - y) > 0 && !bevat_vorige && regel_erbij) {
        posy = y;
        if (!uit.empty()) uit += u"\r\n";
      }
      bevat_vorige = true;
      regel_erbij = false;
      if (t.unicode) voeg_utf16_toe(uit, t.unicode);
    } else if (t.unicode == ' ') {
      if (bevat_vorige) {
        uit += u' ';
        bevat_vorige = false;
        regel_erbij = false;
      }
    } else {
      bevat_vorige = false;
      regel_erbij = true;
    }
  }
  return uit;
}

}  // namespace pdfmotor
