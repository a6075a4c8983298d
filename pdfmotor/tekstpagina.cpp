// The text layer of a page in the shape PDFium gives it: the characters in
// content order, with generated spaces between words and CR LF where a new
// line begins. Within one text-showing operator a space comes from a TJ
// number or character spacing wide enough; between two operators from the
// gap between the last character of the one and the first of the other.
// Each line is collected first, then written in reading order: runs of
// right-to-left characters are turned around, their mirrored characters
// (brackets) mirrored and their presentation forms written out.
#include "pdfmotor/tekstpagina.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "kern/unicode.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/lettertypen.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

namespace {

double lengte(double x, double y) { return std::sqrt(x * x + y * y); }

// The soft hyphen is already U+0002 in the text layer.
bool is_afbreekcode(char32_t c) { return c == 0x2D || c == 0xAD || c == 0x02; }

// A threshold in thousandths of the font size, shrunk more for wider
// characters.
double normaliseer(double drempel, double t1, double t2, double t3) {
  if (drempel < t1) return drempel / 2;
  if (drempel < t2) return drempel / 4;
  if (drempel < t3) return drempel / 5;
  return drempel / 6;
}

// The width of a character in thousandths of the font size.
double breedte_van(const Teken& t) {
  if (t.grootte == 0) return 0;
  return std::fabs(t.voortgang / t.grootte * 1000);
}

// Where a character's Unicode value is missing, the code stands for itself; a
// control code would read as a line break or tab, so it becomes U+FFFD.
std::u32string unicode_van(const Teken& t) {
  if (!t.unicode.empty()) return t.unicode;
  if (t.code == 0) return {};
  return std::u32string(1, t.code < 0x20 ? char32_t{0xFFFD} : static_cast<char32_t>(t.code));
}

// The width (thousandths) of the code that the font maps to a space, or a
// negative number when no code does.
double spatie_breedte(const Lettertype& l) {
  if (l.samengesteld) {
    if (!l.naar_unicode) return -1;
    for (const auto& u : l.naar_unicode->unicode) {
      if (!u.rij.empty() || u.begin != U" " || u.laag != u.hoog) continue;
      auto cid = l.codering && !l.codering->identiteit ? l.codering->zoek_cid(u.laag, u.bytes)
                                                       : std::optional<uint32_t>(u.laag);
      if (!cid) return -1;
      auto w = l.cid_breedte.find(*cid);
      if (w != l.cid_breedte.end()) return w->second;
      for (const auto& [bereik, breedte] : l.cid_bereiken)
        if (*cid >= bereik.first && *cid <= bereik.second) return breedte;
      return l.standaard_breedte;
    }
    return -1;
  }
  // The font's own map first, then its encoding by glyph name.
  if (l.naar_unicode)
    for (int c = 0; c < 256; ++c)
      if (l.naar_unicode->zoek_unicode(static_cast<uint32_t>(c), 1) == U" ") return l.breedte[c];
  return l.spatie_code >= 0 ? l.breedte[l.spatie_code] : -1;
}

struct Bouwer {
  TekstPagina& tp;
  const std::vector<Teken>& bron;
  std::unordered_map<const Lettertype*, double> spaties;

  explicit Bouwer(TekstPagina& p) : tp(p), bron(p.inhoud.tekens) {}

  // The line being collected, in content order.
  std::vector<TekstTeken> regel;

  char32_t laatste() const {
    if (!regel.empty()) return regel.back().unicode;
    return tp.tekens.empty() ? 0 : tp.tekens.back().unicode;
  }

  double spatie_van(const Lettertype* l) {
    if (!l) return -1;
    auto [plek, nieuw] = spaties.try_emplace(l, 0.0);
    if (nieuw) plek->second = spatie_breedte(*l);
    return plek->second;
  }

  static TekstTeken gemaakt(char32_t c, double x, double y) {
    Rechthoek d{x, y, x, y};
    return {c, true, -1, d, d};
  }

  // A generated character after the last one, on its baseline: a space goes
  // into the line, a line break after it.
  void maak_na_vorige(char32_t c) {
    auto zoek = [&](const std::vector<TekstTeken>& lijst) {
      for (auto it = lijst.rbegin(); it != lijst.rend(); ++it) {
        if (it->bron < 0) continue;
        const Teken& v = bron[it->bron];
        double grootte = v.grootte != 0 ? v.grootte : 1;
        auto t = gemaakt(c, v.x + breedte_van(v) * grootte / 1000, v.y);
        (c == ' ' ? regel : tp.tekens).push_back(t);
        return true;
      }
      return false;
    };
    if (c != ' ' || !zoek(regel)) zoek(tp.tekens);
  }

  enum class Richting { Neutraal, Links, LinksZwak, Rechts };

  static Richting richting_van(char32_t c) {
    switch (unicode::bidi_klasse(c)) {
      case unicode::BidiKlasse::L: return Richting::Links;
      case unicode::BidiKlasse::EN:
      case unicode::BidiKlasse::AN:
      case unicode::BidiKlasse::ES:
      case unicode::BidiKlasse::ET:
      case unicode::BidiKlasse::CS: return Richting::LinksZwak;
      case unicode::BidiKlasse::R:
      case unicode::BidiKlasse::AL: return Richting::Rechts;
      default: return Richting::Neutraal;
    }
  }

  struct Deel {
    size_t begin, lengte;
    Richting richting;
  };

  // Runs of one direction (digits and the signs and separators of numbers
  // weakly left-to-right, other characters neutral), in display order: reversed when the line
  // is mostly right-to-left.
  static std::vector<Deel> delen_van(const std::vector<TekstTeken>& r, bool& rechts_links) {
    std::vector<Deel> delen;
    Deel nu{0, 0, Richting::Neutraal};
    for (const auto& t : r) {
      Richting d = richting_van(t.unicode);
      if (d != nu.richting) {
        delen.push_back(nu);
        nu = {nu.begin + nu.lengte, 0, d};
      }
      ++nu.lengte;
    }
    delen.push_back(nu);
    size_t rechts = 0, links = 0;
    for (const auto& d : delen) {
      if (d.richting == Richting::Rechts) ++rechts;
      if (d.richting == Richting::Links) ++links;
    }
    rechts_links = rechts > 0 && rechts >= links;
    if (rechts_links) std::reverse(delen.begin(), delen.end());
    return delen;
  }

  // The collected line into the text layer: a run of spaces becomes one, the
  // spaces at its end are dropped, and right-to-left runs (with the neutral runs that follow them) are turned
  // around.
  void sluit_regel() {
    if (regel.empty()) return;
    std::vector<TekstTeken> r;
    r.reserve(regel.size());
    for (auto& t : regel)
      if (!(t.unicode == ' ' && !r.empty() && r.back().unicode == ' ')) r.push_back(t);
    regel.clear();
    // A line ends at its last character that is not a space (a line of
    // spaces alone keeps one).
    while (r.size() > 1 && r.back().unicode == ' ') r.pop_back();
    bool rechts_links = false;
    auto delen = delen_van(r, rechts_links);
    Richting huidig = rechts_links ? Richting::Rechts : Richting::Links;
    for (const auto& d : delen) {
      if (d.richting == Richting::Rechts || (d.richting == Richting::Neutraal && huidig == Richting::Rechts)) {
        huidig = Richting::Rechts;
        for (size_t m = d.begin + d.lengte; m > d.begin; --m) voeg_toe(r[m - 1], true);
      } else {
        if (d.richting != Richting::LinksZwak) huidig = Richting::Links;
        for (size_t m = d.begin; m < d.begin + d.lengte; ++m) voeg_toe(r[m], false);
      }
    }
  }

  // Ligatures (and, right to left, presentation forms) come out as their
  // letters. Turned around, a generated space counts as an ordinary one.
  void voeg_toe(TekstTeken t, bool rechts_links) {
    char32_t c = t.unicode;
    if (rechts_links) {
      c = unicode::spiegelbeeld(c);
      t.gemaakt = false;
    }
    std::u32string_view delen;
    if (rechts_links || (c >= 0xFB00 && c <= 0xFB06)) delen = unicode::uitgeschreven(c);
    if (delen.empty()) delen = std::u32string_view(&c, 1);
    for (char32_t d : delen) {
      t.unicode = d;
      tp.tekens.push_back(t);
    }
  }

  // Whether the characters of an operator read mostly right to left.
  bool is_rechts_links(size_t van, size_t tot) const {
    std::vector<TekstTeken> r;
    for (size_t i = van; i < tot; ++i) {
      std::u32string u = unicode_van(bron[i]);
      if (!u.empty() && u.front()) r.push_back({u.front(), false, -1, {}, {}});
    }
    bool rechts_links = false;
    delen_van(r, rechts_links);
    return rechts_links;
  }

  // Whether a line that ends here is broken in a word: the last character
  // (spaces aside) is a hyphen after a letter and the next line begins with a
  // letter.
  bool is_afgebroken(char32_t volgende) const {
    auto it = regel.rbegin();
    while (it != regel.rend() && std::next(it) != regel.rend() && it->unicode == ' ') ++it;
    if (it == regel.rend() || !is_afbreekcode(it->unicode)) return false;
    if (std::next(it) != regel.rend() && unicode::is_alfabetisch(std::next(it)->unicode) && unicode::is_alfabetisch(volgende))
      return true;
    return false;
  }

  void breek_af() {
    while (!regel.empty() && regel.back().unicode == ' ') regel.pop_back();
    if (!regel.empty()) regel.back().unicode = 0x02;
  }

  enum class Tussen { Niets, Spatie, Regel, Afbreking };

  static Rechthoek doos_van(const std::vector<Teken>& b, size_t van, size_t tot) {
    Rechthoek r = b[van].doos;
    for (size_t i = van + 1; i < tot; ++i) {
      r.links = std::min(r.links, b[i].doos.links);
      r.onder = std::min(r.onder, b[i].doos.onder);
      r.rechts = std::max(r.rechts, b[i].doos.rechts);
      r.boven = std::max(r.boven, b[i].doos.boven);
    }
    return r;
  }

  static Rechthoek unie(const Rechthoek& a, const Rechthoek& b) {
    return {std::min(a.links, b.links), std::min(a.onder, b.onder), std::max(a.rechts, b.rechts),
            std::max(a.boven, b.boven)};
  }

  static bool bevat(const Rechthoek& r, double x, double y) {
    return x >= r.links && x <= r.rechts && y >= r.onder && y <= r.boven;
  }

  enum class Regelrichting { Onbekend, Horizontaal, Verticaal };
  std::optional<Regelrichting> paginarichting;

  // Which way the page's lines run, judged from the parts of the page its
  // text objects cover across and down (the page's size as shown against
  // the boxes as drawn, as PDFium does it).
  Regelrichting richting_van_pagina() {
    if (paginarichting) return *paginarichting;
    paginarichting = Regelrichting::Onbekend;
    constexpr double max_maat = 1e6;
    if (!(tp.breedte >= 1 && tp.hoogte >= 1 && tp.breedte < max_maat && tp.hoogte < max_maat)) return *paginarichting;
    const int b = static_cast<int>(tp.breedte), h = static_cast<int>(tp.hoogte);
    std::vector<bool> over(static_cast<size_t>(b)), neer(static_cast<size_t>(h));
    double regelhoogte = 0;
    int begin_h = b, eind_h = 0, begin_v = h, eind_v = 0;
    for (size_t van = 0; van < bron.size();) {
      size_t tot = van + 1;
      while (tot < bron.size() && bron[tot].object == bron[van].object) ++tot;
      Rechthoek d = doos_van(bron, van, tot);
      van = tot;
      auto binnen = [](double v, int max) {
        return std::isfinite(v) ? static_cast<int>(std::clamp(v, 0.0, static_cast<double>(max))) : 0;
      };
      int min_h = binnen(d.links, b), max_h = binnen(d.rechts, b);
      int min_v = binnen(d.onder, h), max_v = binnen(d.boven, h);
      if (min_h >= max_h || min_v >= max_v) continue;
      std::fill(over.begin() + min_h, over.begin() + max_h, true);
      std::fill(neer.begin() + min_v, neer.begin() + max_v, true);
      begin_h = std::min(begin_h, min_h), eind_h = std::max(eind_h, max_h);
      begin_v = std::min(begin_v, min_v), eind_v = std::max(eind_v, max_v);
      if (regelhoogte <= 0) regelhoogte = d.boven - d.onder;
    }
    const int dubbel = static_cast<int>(std::min(2 * regelhoogte, 1e9));
    auto gevuld = [](const std::vector<bool>& v, int van, int tot) {
      if (van >= tot) return 0.0;
      return static_cast<double>(std::count(v.begin() + van, v.begin() + tot, true)) / (tot - van);
    };
    if (eind_v - begin_v < dubbel) return *(paginarichting = Regelrichting::Horizontaal);
    if (eind_h - begin_h < dubbel) return *(paginarichting = Regelrichting::Verticaal);
    double over_gevuld = gevuld(over, begin_h, eind_h);
    if (over_gevuld > 0.8) return *(paginarichting = Regelrichting::Horizontaal);
    double neer_gevuld = gevuld(neer, begin_v, eind_v);
    if (over_gevuld > neer_gevuld) paginarichting = Regelrichting::Horizontaal;
    else if (over_gevuld < neer_gevuld) paginarichting = Regelrichting::Verticaal;
    return *paginarichting;
  }

  // Which way the characters of the operator [van, tot) run: from its first
  // character to its last; one character says nothing of its own.
  Regelrichting richting_van(size_t van, size_t tot) {
    if (tot - van <= 1) return richting_van_pagina();
    double dx = std::fabs(bron[tot - 1].x - bron[van].x), dy = std::fabs(bron[tot - 1].y - bron[van].y);
    if (dx <= 1e-4 && dy <= 1e-4) return Regelrichting::Onbekend;
    double l = lengte(dx, dy);
    bool weinig_over = dx / l <= 0.0872;
    if (dy / l <= 0.0872) return weinig_over ? richting_van_pagina() : Regelrichting::Horizontaal;
    return weinig_over ? Regelrichting::Verticaal : richting_van_pagina();
  }

  // The boxes of the operators on the line so far, across.
  Rechthoek regel_doos;

  // A column ends where the next operator lies beside the column so far.
  bool einde_kolom(const Rechthoek& deze, const Rechthoek& die, const Teken& nu, const Teken& vorige) const {
    if (deze.rechts - deze.links <= nu.grootte * 0.1 || die.rechts - die.links <= vorige.grootte * 0.1) return false;
    return std::min(deze.rechts, regel_doos.rechts) <= std::max(deze.links, regel_doos.links);
  }

  // What goes between the operator [pv, pt) and the one beginning at nv
  // (ending at nt). Positions are those of the pen: in vertical writing a
  // glyph's origin lies apart from it.
  Tussen tussen(size_t pv, size_t pt, size_t nv, size_t nt, char32_t huidig) {
    const Teken& vorige = bron[pt - 1];
    const Teken& eerste_vorige = bron[pv];
    const Teken& nu = bron[nv];
    Rechthoek deze = doos_van(bron, nv, nt), die = doos_van(bron, pv, pt);
    bool horizontaal = std::fabs(nu.matrix.b) <= std::fabs(nu.matrix.a) * 0.0872 &&
                       std::fabs(vorige.matrix.b) <= std::fabs(vorige.matrix.a) * 0.0872;
    // Beside vertical writing the way the characters run decides.
    const bool kolommen = nu.verticaal || vorige.verticaal;
    bool in_kolom = false;
    if (kolommen) {
      Regelrichting r = richting_van(nv, nt);
      if (r == Regelrichting::Onbekend) r = richting_van(pv, pt);
      horizontaal = r == Regelrichting::Horizontaal;
      in_kolom = r == Regelrichting::Verticaal;
    }
    if (horizontaal && deze.boven - deze.onder > 1e-4 && die.boven - die.onder > 1e-4 &&
        std::max(deze.onder, die.onder) >= std::min(deze.boven, die.boven))
      return is_afgebroken(huidig) ? Tussen::Afbreking : Tussen::Regel;
    if (in_kolom && einde_kolom(deze, die, nu, vorige)) return is_afgebroken(huidig) ? Tussen::Afbreking : Tussen::Regel;

    double breedte_vorige = breedte_van(vorige), breedte_nu = breedte_van(nu);
    double w_vorige = std::fabs(breedte_vorige * vorige.grootte / 1000);
    double w_nu = std::fabs(breedte_nu * nu.grootte / 1000);
    double drempel = std::max(w_vorige, w_nu) / 4;
    Matrix m_vorige = eerste_vorige.matrix;
    m_vorige.e = eerste_vorige.pen_x;
    m_vorige.f = eerste_vorige.pen_y;
    auto omgekeerd = m_vorige.omgekeerd();
    if (!omgekeerd) return Tussen::Niets;
    double px, py, lx, ly;
    omgekeerd->pas_toe(nu.pen_x, nu.pen_y, px, py);
    omgekeerd->pas_toe(vorige.x, vorige.y, lx, ly);
    if (w_vorige < w_nu) drempel *= lengte(omgekeerd->a, omgekeerd->b);
    bool nieuwe_regel = false;
    if (horizontaal) {
      double hoogte = die.boven - die.onder;
      if ((hoogte <= 0 && hoogte > 5) ||
          ((py > drempel * 2 || py < drempel * -3) && (std::fabs(py) >= 1 || std::fabs(py) > std::fabs(px)))) {
        nieuwe_regel = true;
        if (tp.draaiing == 0 && pt - pv > 1 && vorige.x > eerste_vorige.x && eerste_vorige.matrix.b < 0.1 &&
            eerste_vorige.matrix.c < 0.1) {
          Rechthoek band{0, die.onder, 1000, die.boven};
          Rechthoek band_nu{0, deze.onder, 1000, deze.boven};
          if (bevat(band, nu.pen_x, nu.pen_y) || bevat(band_nu, eerste_vorige.pen_x, eerste_vorige.pen_y))
            nieuwe_regel = false;
        }
      }
    } else if (!kolommen) {
      nieuwe_regel = std::fabs(py) > std::max(std::fabs(nu.grootte), 1.0) * 0.5 || px < -std::fabs(nu.grootte) * 2;
    }
    if (nieuwe_regel) return is_afgebroken(huidig) ? Tussen::Afbreking : Tussen::Regel;
    if (nt - nv == 1 && is_afbreekcode(huidig) && is_afgebroken(huidig)) return Tussen::Afbreking;
    if (huidig == ' ' || laatste() == ' ') return Tussen::Niets;

    double drempel2 = normaliseer(std::max(breedte_vorige, breedte_nu), 400, 700, 800);
    if (breedte_vorige >= breedte_nu) {
      drempel2 *= std::fabs(vorige.grootte);
    } else {
      drempel2 *= std::fabs(nu.grootte);
      drempel2 *= lengte(nu.matrix.a, nu.matrix.b);
      drempel2 *= lengte(omgekeerd->a, omgekeerd->b);
    }
    drempel2 /= 1000;
    if ((drempel2 < 1.4881 && drempel2 > 1.4879) || (drempel2 < 1.39001 && drempel2 > 1.38999)) drempel2 *= 1.5;
    if (px - lx - w_vorige > drempel2 || lx - px - w_vorige > drempel2) return Tussen::Spatie;
    if (px < 0 && lx - px - w_vorige > drempel2) return Tussen::Spatie;
    if (px - lx - w_vorige > w_nu || px - lx - w_nu > w_vorige) return Tussen::Spatie;
    return Tussen::Niets;
  }

  // The space a TJ number or the character spacing leaves before glyph i,
  // minus what every gap of the operator [van, tot) has in common.
  static double basis_ruimte(const std::vector<Teken>& b, size_t van, size_t tot) {
    const Teken& eerste = b[van];
    size_t items = tot - van;
    for (size_t i = van; i < tot; ++i)
      if (b[i].kerning != 0) ++items;
    if (eerste.tekenafstand == 0 || items < 3) return 0;
    bool alleen_tekens = true;
    double basis = eerste.tekenafstand;
    for (size_t i = van; i < tot; ++i) {
      if (b[i].kerning == 0) continue;
      basis = std::min(basis, -b[i].grootte_h * b[i].kerning / 1000 + eerste.tekenafstand);
      alleen_tekens = false;
    }
    if (basis < 0 || (items == 3 && !alleen_tekens)) return 0;
    return basis;
  }

  // Page space as the page is shown (turned by /Rotate, y downwards); only
  // differences matter, so the page size is left out.
  void toon(double x, double y, double& dx, double& dy) const {
    switch (tp.draaiing) {
      case 90: dx = y, dy = x; break;
      case 180: dx = -x, dy = y; break;
      case 270: dx = -y, dy = -x; break;
      default: dx = x, dy = -y; break;
    }
  }

  struct Stuk {
    size_t van, tot;  // characters of one text-showing operator
  };

  // An operator drawing the same codes at nearly the same place as one of
  // the few before it, over the most of its width (a poor man's bold), adds
  // nothing.
  bool is_herhaling(const std::vector<Stuk>& stukken, const Stuk& s) const {
    const Teken& a = bron[s.van];
    for (size_t k = stukken.size(), n = 0; k > 0 && n < 5; --k, ++n) {
      const Stuk& v = stukken[k - 1];
      if (v.tot - v.van != s.tot - s.van) continue;
      const Teken& b = bron[v.van];
      if (a.letter != b.letter || a.grootte != b.grootte) continue;
      bool zelfde = true;
      for (size_t i = 0; i < s.tot - s.van && zelfde; ++i) zelfde = bron[s.van + i].code == bron[v.van + i].code;
      if (!zelfde) continue;
      // The two must overlap by more than half this one's width.
      Rechthoek deze = doos_van(bron, s.van, s.tot), die = doos_van(bron, v.van, v.tot);
      double overlap = std::min(deze.rechts, die.rechts) - std::max(deze.links, die.links);
      if (overlap <= 0 || std::fabs(overlap - (deze.rechts - deze.links)) > (deze.rechts - deze.links) / 2) continue;
      double w = breedte_van(a) * std::fabs(a.grootte) / 1000;
      double h = std::max(a.doos.boven - a.doos.onder, std::fabs(a.grootte));
      if (std::fabs(a.pen_x - b.pen_x) <= w * 0.9 && std::fabs(a.pen_y - b.pen_y) <= h / 8) return true;
    }
    return false;
  }

  // A glyph drawn again, in the same font, within a fraction of the font
  // size of one of the last few characters of the line (bold by drawing
  // twice, letter by letter) adds nothing.
  bool is_dubbel(const Teken& t) const {
    double drempel = 0.07 * std::fabs(t.grootte) * lengte(t.matrix.a, t.matrix.b);
    size_t n = 0;
    for (auto it = regel.rbegin(); it != regel.rend() && n < 7; ++it, ++n) {
      if (it->bron < 0) continue;
      const Teken& v = bron[it->bron];
      if (v.code == t.code && v.letter == t.letter && std::fabs(v.x - t.x) < drempel && std::fabs(v.y - t.y) < drempel)
        return true;
    }
    return false;
  }

  // The operators of one line, ordered from left to right as shown, then in
  // content order line after line.
  std::vector<Stuk> in_regelvolgorde() const {
    std::vector<Stuk> alle, uit, regel;
    for (size_t van = 0; van < bron.size();) {
      size_t tot = van + 1;
      while (tot < bron.size() && bron[tot].object == bron[van].object) ++tot;
      Stuk s{van, tot};
      Rechthoek d = doos_van(bron, van, tot);
      bool leeg = std::fabs(d.rechts - d.links) < 1e-4;
      if (!leeg && (regel.empty() || !is_herhaling(alle, s))) {
        if (!regel.empty()) {
          const Teken& p = bron[regel.back().tot - 1];
          const Teken& n = bron[van];
          double wp = lengte(p.matrix.a, p.matrix.b) * breedte_van(p) * std::fabs(p.grootte) / 1000;
          double wn = lengte(n.matrix.a, n.matrix.b) * breedte_van(n) * std::fabs(n.grootte) / 1000;
          double drempel = std::max(wp, wn) / 4;
          const Teken& pe = bron[regel.back().van];
          double px, py, nx, ny;
          toon(pe.pen_x, pe.pen_y, px, py);
          toon(n.pen_x, n.pen_y, nx, ny);
          if (std::fabs(ny - py) > drempel * 2) {
            uit.insert(uit.end(), regel.begin(), regel.end());
            regel.clear();
            regel.push_back(s);
          } else {
            size_t plek = 0;
            for (size_t k = regel.size(); k > 0; --k) {
              double vx, vy;
              toon(bron[regel[k - 1].van].pen_x, bron[regel[k - 1].van].pen_y, vx, vy);
              if (nx >= vx) {
                plek = k;
                break;
              }
            }
            regel.insert(regel.begin() + static_cast<std::ptrdiff_t>(plek), s);
          }
        } else {
          regel.push_back(s);
        }
      }
      alle.push_back(s);
      van = tot;
    }
    uit.insert(uit.end(), regel.begin(), regel.end());
    return uit;
  }

  void bouw() {
    tp.tekens.clear();
    tp.tekens.reserve(bron.size() + bron.size() / 4 + 16);
    std::optional<Stuk> vorige;
    for (const Stuk& s : in_regelvolgorde()) {
      const size_t van = s.van, tot = s.tot;
      const Rechthoek deze = doos_van(bron, van, tot);
      if (vorige && (!tp.tekens.empty() || !regel.empty())) {
        std::u32string u = unicode_van(bron[van]);
        Tussen t = tussen(vorige->van, vorige->tot, van, tot, u.empty() ? char32_t{0} : u.front());
        regel_doos = t == Tussen::Regel ? deze : unie(regel_doos, deze);
        switch (t) {
          case Tussen::Regel:
            sluit_regel();
            maak_na_vorige('\r');
            maak_na_vorige('\n');
            break;
          case Tussen::Spatie: maak_na_vorige(' '); break;
          case Tussen::Afbreking: breek_af(); break;
          case Tussen::Niets: break;
        }
      } else {
        regel_doos = deze;
      }
      double basis = basis_ruimte(bron, van, tot);
      // Right-to-left text drawn mirrored comes in reverse order.
      const Matrix& m = bron[van].matrix;
      bool gespiegeld = m.a * m.d - m.b * m.c < 0 && is_rechts_links(van, tot);
      const size_t begin_operator = regel.size();
      for (size_t i = van; i < tot; ++i) {
        const Teken& t = bron[i];
        std::u32string u = unicode_van(t);
        if (u.empty()) continue;
        if (i > van) {
          double ruimte = 0;
          if (t.kerning != 0 && laatste() != 0 && laatste() != ' ') ruimte = -t.grootte_h * t.kerning / 1000;
          if (t.tekenafstand > 0.001) ruimte += t.tekenafstand;
          else if (t.tekenafstand < -0.001) ruimte -= std::fabs(t.tekenafstand);
          ruimte -= basis;
          if (ruimte != 0) {
            double gh = t.grootte_h;
            double sb = spatie_van(t.letter.get());
            double drempel = sb >= 0 ? gh * sb / 1000 : 0;
            drempel = drempel > gh / 3 ? 0 : drempel / 2;
            if (drempel == 0) drempel = gh * normaliseer(breedte_van(t), 300, 500, 700) / 1000;
            if (drempel != 0 && ruimte >= drempel) regel.push_back(gemaakt(' ', t.x, t.y));
          }
        }
        if (is_dubbel(t)) continue;
        // In vertical writing the loose box is the glyph's square in the
        // column, as high as needed to hold the glyph.
        Rechthoek los = t.doos;
        if (t.verticaal) {
          los = unie(t.cel, t.doos);
          los.links = t.cel.links, los.rechts = t.cel.rechts;
        }
        for (char32_t c : u)
          regel.push_back({c == 0xAD ? char32_t{0x02} : c, false, static_cast<int>(i), los, t.doos});
      }
      if (gespiegeld) std::reverse(regel.begin() + static_cast<std::ptrdiff_t>(begin_operator), regel.end());
      vorige = s;
    }
    sluit_regel();
  }
};

}  // namespace

void bouw_tekstpagina(TekstPagina& tp) { Bouwer(tp).bouw(); }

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
