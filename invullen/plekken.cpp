#include "invullen/plekken.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "documenten/stippels.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

constexpr std::size_t GROOTST = std::numeric_limits<std::size_t>::max();

// A float as a pixel index: the fraction dropped, negative and NaN 0, beyond
// the range the largest value.
std::size_t afgekapt(float v) {
  if (!(v > 0)) return 0;
  if (v >= 18446744073709551616.0f) return GROOTST;
  return static_cast<std::size_t>(v);
}

std::size_t plus(std::size_t a, std::size_t b) { return a > GROOTST - b ? GROOTST : a + b; }

// Order of floats with NaN after every number, so that sorting stays sound.
bool voor(float a, float b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

// The grey of a pixel; white off the page (an image shorter than its size
// is light beyond its bytes).
unsigned grijs(const GrijsPagina& b, std::size_t c, std::size_t r) {
  if (c >= b.breedte || r >= b.hoogte) return 255;
  const std::size_t i = r * b.breedte + c;
  return i < b.pixels.size() ? b.pixels[i] : 255u;
}

bool donker(const GrijsPagina& b, std::size_t c, std::size_t r) { return grijs(b, c, r) < 140; }

float onderkant(const OcrRegel& r) { return r.y + r.hoogte; }
float midden(const OcrRegel& r) { return r.y + r.hoogte / 2; }
float rechts(const OcrWoord& w) { return w.x + w.breedte; }

std::size_t aantal_woorden(std::string_view s) {
  std::size_t n = 0;
  bool in_woord = false;
  for (std::size_t pos = 0; pos < s.size();) {
    const bool wit = unicode::is_witruimte(utf8::volgende(s, pos));
    if (!wit && !in_woord) ++n;
    in_woord = !wit;
  }
  return n;
}

std::size_t aantal_tekens(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < s.size(); ++n) utf8::volgende(s, pos);
  return n;
}

bool is_vakteken(char32_t c) {
  return c == U'\u2610' || c == U'\u274D' || c == U'\u2751' || c == U'\u25A1' || c == U'\u25CB' || c == U'\u25EF';
}

bool is_vakwoord(const OcrWoord& w) {
  if (w.tekst.empty()) return false;
  std::size_t pos = 0;
  return is_vakteken(utf8::volgende(w.tekst, pos));
}

bool is_stippelwoord(const OcrWoord& w) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < w.tekst.size(); ++n) {
    const char32_t c = utf8::volgende(w.tekst, pos);
    if (c != U'.' && c != U'_' && c != U'\u2026') return false;
  }
  return n >= 4;
}

// Whether a text holds no letter or digit, nor a box character when
// ook_vakken is false.
bool alleen_tekens(std::string_view t, bool ook_vakken) {
  for (std::size_t pos = 0; pos < t.size();) {
    const char32_t c = utf8::volgende(t, pos);
    if (unicode::is_alfanumeriek(c) || (!ook_vakken && is_vakteken(c))) return false;
  }
  return true;
}

// A word of marks alone, as recognition reads a piece of a drawn line ("_",
// "-"): no letter, digit or box character in it.
bool is_streepje(const OcrWoord& w) { return !w.tekst.empty() && alleen_tekens(w.tekst, false); }

std::string samen(std::span<const OcrWoord> woorden) {
  std::string s;
  for (std::size_t i = 0; i < woorden.size(); ++i) {
    if (i) s += ' ';
    s += woorden[i].tekst;
  }
  return s;
}

// A word of a row of boxes printed as characters: a box character alone, or
// with the dash, slash or dot that parts two groups ("\u2610-").
bool is_kamwoord(const OcrWoord& w) {
  if (!is_vakwoord(w)) return false;
  std::size_t pos = 0;
  utf8::volgende(w.tekst, pos);
  return w.tekst.find_first_not_of("-/.", pos) == std::string::npos;
}

// Where a label before word j starts: after the last word of a row of boxes
// before it, else at the line's start.
std::size_t na_kam(const std::vector<bool>& kam, std::size_t j) {
  for (std::size_t k = j; k-- > 0;)
    if (kam[k]) return k + 1;
  return 0;
}

// The question of boxes whose row begins at boven, from the line just above
// it: the lowest line whose bottom lies at most a line's height above that
// row's top (none: nullptr).
const OcrRegel* regel_erboven(std::span<const OcrRegel> regels, float boven, float h) {
  const OcrRegel* vorige = nullptr;
  for (const auto& r : regels)
    if (onderkant(r) <= boven + 0.25f * h && onderkant(r) >= boven - h && (!vorige || onderkant(r) > onderkant(*vorige)))
      vorige = &r;
  return vorige;
}

// The text of a line that asks for what follows: it ends in a colon.
std::string vraag_van(const OcrRegel* regel) {
  if (!regel) return {};
  const std::string_view t = utf8::knip_eind(regel->tekst);
  return utf8::eindigt_op(t, ":") ? schoon_pleklabel(t) : std::string();
}

// Check-box characters in the text: one place per box word, the line's
// question before the first box (or the line's just above when that asks).
// Words of a row of boxes are no check boxes.
void vakjesregel(std::span<const OcrRegel> regels, std::size_t i, std::size_t pagina, float h,
                 const std::vector<bool>& kam, std::vector<Plek>& plekken) {
  const OcrRegel& regel = regels[i];
  const auto& w = regel.woorden;
  const auto vak = [&](std::size_t k) { return !kam[k] && is_vakwoord(w[k]); };
  std::size_t eerste = 0;
  while (!vak(eerste)) ++eerste;
  const std::size_t begin = na_kam(kam, eerste);
  std::string vraag = schoon_pleklabel(samen(std::span(w).subspan(begin, eerste - begin)));
  if (vraag.empty()) vraag = vraag_van(regel_erboven(regels, regel.y, h));
  for (std::size_t b = eerste; b < w.size(); ++b) {
    if (!vak(b)) continue;
    std::size_t pos = 0;
    utf8::volgende(w[b].tekst, pos);
    std::string optie = w[b].tekst.substr(pos);
    for (std::size_t k = b + 1; k < w.size() && !is_vakwoord(w[k]); ++k) {
      if (!optie.empty()) optie += ' ';
      optie += w[k].tekst;
    }
    optie = schoon_pleklabel(optie);
    std::string tekst = vraag.empty() ? optie : optie.empty() ? vraag : vraag + ": " + optie;
    const float s = std::min(regel.hoogte, std::max(w[b].breedte, 0.6f * regel.hoogte));
    plekken.push_back({std::move(tekst), pagina, w[b].x, onderkant(regel), s, s, PlekSoort::Vinkje});
  }
}

// Dotted or underscored stretches: a place on the stretch, labelled by all
// words before it (after a row of boxes).
void stippelregel(std::span<const OcrRegel> regels, std::size_t i, std::size_t pagina, float h,
                  const std::vector<bool>& kam, std::vector<Plek>& plekken) {
  const OcrRegel& regel = regels[i];
  const auto& w = regel.woorden;
  for (std::size_t j = 0; j < w.size(); ++j) {
    if (!is_stippelwoord(w[j])) continue;
    const std::size_t begin = na_kam(kam, j);
    std::string label = schoon_pleklabel(samen(std::span(w).subspan(begin, j - begin)));
    if (label.empty() && i > 0) label = schoon_pleklabel(regels[i - 1].tekst);
    plekken.push_back(
        {std::move(label), pagina, w[j].x, regel.y + 0.75f * regel.hoogte, w[j].breedte, h, PlekSoort::Tekst});
  }
}

// A vertical border at column c: dark on row m and over at least 1.1 h of
// the window around it.
bool is_rand(const GrijsPagina& beeld, std::size_t c, std::size_t m, std::size_t van, std::size_t tot, float h) {
  if (!donker(beeld, c, m)) return false;
  std::size_t n = 0;
  for (std::size_t r = van; r < tot; ++r) n += donker(beeld, c, r);
  return static_cast<float>(n) >= 1.1f * h;
}

// Empty space after a word that ends in a colon, up to the next word, a
// drawn border or near the right edge of the page; the label starts after an
// earlier colon or row of boxes. A word of a row of boxes that ends in a
// colon is a misreading of its last box and asks for nothing.
void dubbelepuntregel(const GrijsPagina& beeld, const OcrRegel& regel, std::size_t pagina, float h,
                      const std::vector<bool>& kam, std::vector<Plek>& plekken) {
  const auto& w = regel.woorden;
  const float W = static_cast<float>(beeld.breedte);
  for (std::size_t j = 0; j < w.size(); ++j) {
    if (kam[j] || w[j].tekst.empty() || w[j].tekst.back() != ':') continue;
    if (w[j].tekst.find("://") != std::string::npos) continue;
    const float ds = rechts(w[j]);
    const float grens = j + 1 < w.size() ? w[j + 1].x : 0.93f * W;
    const float gat = grens - ds;
    if (4 * h > gat) continue;
    std::size_t begin = na_kam(kam, j);
    for (std::size_t k = j; k-- > begin;)
      if (!w[k].tekst.empty() && w[k].tekst.back() == ':') {
        begin = k + 1;
        break;
      }
    std::string label = schoon_pleklabel(samen(std::span(w).subspan(begin, j + 1 - begin)));
    if (label.empty() || aantal_woorden(label) > 10) continue;
    float x = ds + 0.6f * h;
    float breedte = gat - 1.2f * h;
    const std::size_t van = plus(afgekapt(ds), 2);
    const std::size_t tot = afgekapt(ds + gat);
    const std::size_t m = afgekapt(regel.y + 0.5f * regel.hoogte);
    if (van < tot && m < beeld.hoogte) {
      const std::size_t hh = afgekapt(h);
      const std::size_t boven = m > hh ? m - hh : 0;
      const std::size_t onder = std::min(plus(m, hh), beeld.hoogte);
      const std::size_t eind = std::min(tot, beeld.breedte);
      std::size_t c1 = van;
      while (c1 < eind && !is_rand(beeld, c1, m, boven, onder, h)) ++c1;
      if (c1 < eind) {
        std::size_t c2 = plus(c1, 6);
        while (c2 < eind && !is_rand(beeld, c2, m, boven, onder, h)) ++c2;
        if (c2 >= eind) c2 = tot;
        x = static_cast<float>(c1) + 0.5f * h;
        breedte = static_cast<float>(c2) - x - 0.5f * h;
      }
    }
    // Borders closer than a line height leave no room to write in.
    if (!(breedte >= h)) continue;
    plekken.push_back({std::move(label), pagina, x, regel.y + regel.hoogte, breedte, h, PlekSoort::Tekst});
  }
}

// A place to write in that runs over a check box of its row is no place:
// "Sex: [] Man [] Woman" asks about the boxes, as a line with box characters
// does, and not for a text written over them. Nor is one that stops less
// than a line height before a box: the room after "Sex:" ends where
// recognition read the first box into its option ("[]Man" as one word),
// and leaders that run up to a box lead to it. A row of boxes that takes
// an answer is such a box too.
void zonder_tekst_over_vakjes(std::vector<Plek>& plekken, float h) {
  std::vector<Plek> vakjes;
  for (const Plek& q : plekken)
    if (q.soort == PlekSoort::Vinkje || !q.kam.empty()) vakjes.push_back(q);
  std::erase_if(plekken, [&](const Plek& p) {
    return p.soort == PlekSoort::Tekst && p.kam.empty() && std::any_of(vakjes.begin(), vakjes.end(), [&](const Plek& q) {
             return std::fabs(q.onder - p.onder) < h && q.x + q.breedte > p.x && q.x < p.x + p.breedte + h;
           });
  });
}

}  // namespace

float regelhoogte(std::span<const OcrRegel> regels) {
  std::vector<float> hoogtes;
  hoogtes.reserve(regels.size());
  for (const auto& r : regels) hoogtes.push_back(std::isnan(r.hoogte) ? 0.0f : r.hoogte);
  if (hoogtes.empty()) return 4.0f;
  std::sort(hoogtes.begin(), hoogtes.end());
  const float h = hoogtes[hoogtes.size() / 2];
  return h >= 4 ? h : 4.0f;
}

namespace {

// A word that recognition read together with the square before it (the
// square ending at vak_rechts), without what it made of the square: a
// bracket or a bar always ("(Ja" is "Ja"), and any first letters ("Oja",
// "Dja", "Eja") while the width past the square and a space holds fewer
// letters than were read (a letter is about h / 2 wide) and the letter's
// share of the word's width lies mostly over the square.
std::string_view zonder_vakrand(const OcrWoord& w, float vak_rechts, float h) {
  std::string_view t = w.tekst;
  if (t.size() > 1 && std::string_view("([{|").find(t.front()) != std::string_view::npos) t.remove_prefix(1);
  const float ruimte = rechts(w) - (vak_rechts + 0.25f * h);
  if (!(ruimte > 0) || !(h > 0)) return t;
  const float letters = std::max(std::round(ruimte / (0.5f * h)), 1.0f);
  const std::size_t gelezen = aantal_tekens(w.tekst);
  const float letterbreedte = w.breedte / static_cast<float>(std::max<std::size_t>(gelezen, 1));
  for (std::size_t n = aantal_tekens(t); n > 1 && static_cast<float>(n) > letters; --n) {
    // The middle of this letter's share of the word.
    const float midden_letter = w.x + (static_cast<float>(gelezen - n) + 0.5f) * letterbreedte;
    std::size_t pos = 0;
    const char32_t eerste = utf8::volgende(t, pos);
    const bool rand = eerste < 0x80 && std::string_view("ODTLIl0]|").find(static_cast<char>(eerste)) != std::string_view::npos;
    if (!rand && !(midden_letter < vak_rechts)) break;
    t.remove_prefix(pos);
  }
  return t;
}

// A word that is what recognition makes of an empty square of side zijde:
// up to three brackets, bars or round letters ("[]", "LJ]", "0", "DO", "1"),
// its top edge read as a "T" ("TO", "TD"), about as wide as the square. An
// option's label ends before it.
bool lijkt_vak(const OcrWoord& w, float zijde) {
  if (w.tekst.empty() || w.tekst.size() > 3 || !(w.breedte >= 0.5f * zijde && w.breedte <= 1.8f * zijde)) return false;
  return w.tekst.find_first_not_of("[](){}|IlLJ1OoD0UT") == std::string::npos;
}

// The option words between a check box and the next box of its row (with a
// word that begins at the box and runs past it: the box read into it).
void woorden_tussen_vakjes(std::vector<Plek>& plekken, std::span<const OcrRegel> regels, float h) {
  const std::vector<Plek> kopie = plekken;
  for (Plek& p : plekken) {
    if (p.soort != PlekSoort::Vinkje) continue;
    bool gevonden = false;
    float volgende = 0;
    for (const Plek& q : kopie)
      if (q.soort == PlekSoort::Vinkje && std::fabs(q.onder - p.onder) < h && q.x > p.x + p.breedte &&
          (!gevonden || q.x < volgende)) {
        volgende = q.x;
        gevonden = true;
      }
    if (!gevonden) continue;
    std::string optie;
    const float m = p.onder - p.hoogte / 2;
    for (const auto& r : regels) {
      if (!(std::fabs(midden(r) - m) < 0.8f * h)) continue;
      bool vak_gezien = false;
      for (const auto& w : r.woorden) {
        const bool aan_vak = std::fabs(w.x - p.x) < 0.2f * p.breedte && rechts(w) > p.x + 1.2f * p.breedte;
        if ((aan_vak || w.x >= p.x + p.breedte - 2) && rechts(w) <= volgende + 2 && !is_vakwoord(w)) {
          // A square the scan did not give as a box, read as a word.
          vak_gezien = vak_gezien || (!optie.empty() && lijkt_vak(w, p.breedte));
          if (vak_gezien) continue;
          if (!optie.empty()) optie += ' ';
          optie += aan_vak ? zonder_vakrand(w, p.x + p.breedte, h) : std::string_view(w.tekst);
        }
      }
    }
    optie = schoon_pleklabel(optie);
    if (optie.empty()) continue;
    const std::size_t scheiding = p.vraagtekst.find(": ");
    p.vraagtekst = scheiding == std::string::npos ? optie : p.vraagtekst.substr(0, scheiding) + ": " + optie;
  }
}

// The option of a check box ("Rookt u?: Ja" gives "Ja").
std::string_view optie_van(const Plek& p) {
  const std::size_t scheiding = p.vraagtekst.rfind(": ");
  return scheiding == std::string::npos ? std::string_view(p.vraagtekst)
                                        : std::string_view(p.vraagtekst).substr(scheiding + 2);
}

// An option's first letter read small where the form writes it large: a
// square that recognition read into the word after it spoils that letter
// most, and on a coarse scan a letter whose capital has the same shape
// ("j", "o", "s", ...) differs from it only in size. When every other option
// of the row begins with a capital, so does this one.
void hoofdletter_na_vak(std::vector<Plek>& plekken, std::span<const OcrRegel> regels, float h) {
  for (Plek& p : plekken) {
    if (p.soort != PlekSoort::Vinkje) continue;
    const std::string_view optie = optie_van(p);
    std::size_t pos = 0;
    if (optie.empty()) continue;
    const char32_t eerste = utf8::volgende(optie, pos);
    if (!unicode::is_kleine_letter(eerste)) continue;
    // Small where the square spoilt it or the capital looks the same.
    bool verdacht = eerste < 0x80 && std::string_view("cjkopsuvwxz").find(static_cast<char>(eerste)) != std::string_view::npos;
    const float m = p.onder - p.hoogte / 2;
    for (const auto& r : regels)
      for (const auto& w : r.woorden)
        verdacht = verdacht || (std::fabs(midden(r) - m) < 0.8f * h && std::fabs(w.x - p.x) < 0.2f * p.breedte &&
                                rechts(w) > p.x + 1.2f * p.breedte);
    std::size_t anderen = 0;
    bool hoofdletters = true;
    for (const Plek& q : plekken) {
      if (&q == &p || q.soort != PlekSoort::Vinkje || !(std::fabs(q.onder - p.onder) < h)) continue;
      const std::string_view o = optie_van(q);
      std::size_t qpos = 0;
      ++anderen;
      hoofdletters = hoofdletters && !o.empty() && unicode::is_hoofdletter(utf8::volgende(o, qpos));
    }
    if (!verdacht || anderen == 0 || !hoofdletters) continue;
    const std::size_t begin = p.vraagtekst.size() - optie.size();
    p.vraagtekst.replace(begin, pos, unicode::hoofdletters(p.vraagtekst.substr(begin, pos)));
  }
}

// A word that is the left edge at x0 of a place, as recognition reads a
// drawn side: it begins within a quarter of a line's height of x0, or
// reaches that far and holds no letter or digit.
bool is_linkerrand(const OcrWoord& w, float x0, float h) {
  if (w.x >= x0 - 0.25f * h) return true;
  if (rechts(w) <= x0 - 0.25f * h) return false;
  return alleen_tekens(w.tekst, true);
}

// The label that recognition read together with the row of boxes after it
// ("Datum:stel", "Postcode[TTT"): a word that begins with a letter at
// least a line's height left of the row at x0 and runs on into it. The
// label ends at its first colon, or at a bracket, a bar, an underscore or a
// box character (a box's side, or the room before it); else the whole word
// names it, its letters and the boxes read as one. A word that runs on past
// the row's end at x1 is the text in which a row was seen (a word's round
// letters on a photo), and empty as any other word.
std::string_view label_in_vakken(const OcrWoord& w, float x0, float x1, float h) {
  const std::string_view t = w.tekst;
  std::size_t pos = 0;
  if (t.empty() || !(w.x <= x0 - h) || !(rechts(w) <= x1 + 0.5f * h) || !unicode::is_letter(utf8::volgende(t, pos)))
    return {};
  for (std::size_t eind = pos; eind < t.size();) {
    const std::size_t teken = eind;
    const char32_t c = utf8::volgende(t, eind);
    if (is_vakteken(c) || (c < 0x80 && std::string_view(":[]|({_").find(static_cast<char>(c)) != std::string_view::npos))
      return t.substr(0, teken);
  }
  return t;
}

// The label of a place whose row lies at y and that runs from x0 to x1: the
// words on its left (the first within 0.3 of the page's width, the others no
// further apart than 2.5 h), else the line just above it. With eigen, only
// the place's own label: the words stop before leaders, a box and a word
// that ends an earlier label in a colon, and the place's own left edge read
// as a word is left out: one that begins within a quarter of a line's height
// of x0, or reaches that far without a letter or digit ("[|"). A word that
// begins further left may then run up to half a line's height into the
// place, or in a row of boxes through its first box and that box's right
// side (vak from x0, with the 2 pixels' slack of a word's box): the label's
// last letters read together with the place's left side; one that runs on
// further holds the label read together with the boxes.
std::string label_links(std::span<const OcrRegel> regels, float x0, float x1, float y, float h, float W,
                        bool eigen = false, float vak = 0) {
  const OcrRegel* boven = nullptr;
  for (const auto& r : regels) {
    const float o = onderkant(r);
    if (o >= y - 3 * h && o <= y - 0.8f * h && r.x < x1 && r.x + r.breedte > x0 && (!boven || !(r.y < boven->y)))
      boven = &r;
  }
  // Each word with its text (a label read into the boxes without them).
  std::vector<std::pair<const OcrWoord*, std::string_view>> links;
  for (const auto& r : regels) {
    if (!(std::fabs(onderkant(r) - y) < 1.2f * h)) continue;
    for (std::size_t k = 0; k < r.woorden.size(); ++k) {
      // Recognition may give a line's first word the box of the whole
      // line: a word ends where the next word of its line begins.
      const OcrWoord& w = r.woorden[k];
      float eind = rechts(w);
      if (k + 1 < r.woorden.size() && r.woorden[k + 1].x > w.x) eind = std::min(eind, r.woorden[k + 1].x);
      if (eind <= x0 + (eigen ? std::max({2.0f, 0.5f * h, vak + 2}) : 2.0f) && !(eigen && is_linkerrand(w, x0, h)))
        links.push_back({&w, w.tekst});
      else if (const std::string_view deel = eigen ? label_in_vakken(w, x0, x1, h) : std::string_view(); !deel.empty())
        links.push_back({&w, deel});
    }
  }
  std::stable_sort(links.begin(), links.end(), [](const auto& a, const auto& b) { return voor(a.first->x, b.first->x); });
  std::size_t van = links.size(), eind = links.size();
  while (van > 0) {
    const OcrWoord& w = *links[van - 1].first;
    const bool eerste = van == eind;
    const bool neem = eerste ? x0 - rechts(w) <= 0.3f * W : links[van].first->x - rechts(w) <= 2.5f * h;
    if (!neem) break;
    // Marks alone between the label and its own place (a speck, a piece
    // of a side or a dash that recognition read there) are no part of it.
    if (eigen && eerste && is_streepje(w) && !is_stippelwoord(w)) {
      eind = --van;
      continue;
    }
    if (eigen && (is_stippelwoord(w) || is_vakwoord(w) || (!eerste && !w.tekst.empty() && w.tekst.back() == ':')))
      break;
    --van;
  }
  std::string label;
  for (std::size_t k = van; k < eind; ++k) {
    if (k > van) label += ' ';
    label += links[k].second;
  }
  label = schoon_pleklabel(label);
  if (label.empty() && boven) label = schoon_pleklabel(boven->tekst);
  return label;
}

// Whether a place is a row of boxes that holds the stretch x0 .. x1 of the
// rows boven .. onder: its middle within the row, its rows overlapping.
bool in_kam(const Plek& p, float x0, float x1, float boven, float onder) {
  const float m = (x0 + x1) / 2;
  return !p.kam.empty() && m > p.x && m < p.x + p.breedte && boven < p.onder && onder > p.onder - p.hoogte;
}

// Whether a place is a row of boxes that holds the stretch x0 .. x1 of the
// rows boven .. onder whole, up to a box's width past either end.
bool heel_in_kam(const Plek& p, float x0, float x1, float boven, float onder) {
  if (!in_kam(p, x0, x1, boven, onder)) return false;
  const float vak = p.breedte / static_cast<float>(p.kam.size());
  return x0 >= p.x - vak && x1 <= p.x + p.breedte + vak;
}

// The words of a line that belong to a row of boxes, each box a character
// of one answer: box words within a row already found in the grey image,
// any other word that lies whole within one (what recognition made of its
// boxes: "Ll", "|", "(E:"; a word that runs on past the row is one that the
// row was wrongly found in), and runs of four or more box characters about
// as wide as each other with nothing but the room of a group between them.
// A run that the image did not show (its boxes drawn too light) becomes a
// row of its own, its boxes square.
std::vector<bool> kamwoorden(std::span<const OcrRegel> regels, std::size_t i, std::size_t pagina, float h, float W,
                             std::vector<Plek>& plekken) {
  const OcrRegel& regel = regels[i];
  const auto& w = regel.woorden;
  std::vector<bool> kam(w.size(), false);
  const std::size_t gevonden = plekken.size();
  for (std::size_t begin = 0; begin < w.size();) {
    if (!is_kamwoord(w[begin])) {
      ++begin;
      continue;
    }
    std::size_t eind = begin + 1;
    while (eind < w.size() && is_kamwoord(w[eind])) ++eind;
    // The width of a box: the narrowest, as a separator widens its word.
    float b = w[begin].breedte;
    for (std::size_t k = begin; k < eind; ++k) b = std::min(b, w[k].breedte);
    const auto past = [&](std::size_t k) {
      std::size_t pos = 0;
      utf8::volgende(w[k].tekst, pos);
      const bool los = pos == w[k].tekst.size();  // the box character alone
      return !(los && w[k].breedte > 1.25f * b) && w[k].x - (w[k - 1].x + b) <= 1.2f * b;
    };
    for (std::size_t van = begin; van < eind;) {
      std::size_t tot = van + 1;
      while (tot < eind && past(tot)) ++tot;
      if (tot - van >= 4 && b > 0 && b <= 2.5f * h) {
        for (std::size_t k = van; k < tot; ++k) kam[k] = true;
        const float x0 = w[van].x, x1 = w[tot - 1].x + b;
        bool al = false;
        for (std::size_t k = 0; k < gevonden; ++k) al = al || in_kam(plekken[k], x0, x1, regel.y, onderkant(regel));
        if (!al && x1 > x0) {
          Plek p{label_links(regels, x0, x1, onderkant(regel), h, W, true), pagina, x0, onderkant(regel), x1 - x0,
                 std::min(b, regel.hoogte), PlekSoort::Tekst};
          for (std::size_t k = van; k < tot; ++k) p.kam.push_back({(w[k].x - x0) / (x1 - x0), (w[k].x + b - x0) / (x1 - x0)});
          plekken.push_back(std::move(p));
        }
      }
      van = tot;
    }
    begin = eind;
  }
  // Words that lie in a row the image showed.
  for (std::size_t k = 0; k < w.size(); ++k)
    for (std::size_t q = 0; q < gevonden && !kam[k]; ++q)
      kam[k] = is_vakwoord(w[k]) ? in_kam(plekken[q], w[k].x, rechts(w[k]), regel.y, onderkant(regel))
                                 : heel_in_kam(plekken[q], w[k].x, rechts(w[k]), regel.y, onderkant(regel));
  return kam;
}

// Leader dots drawn on the page, where recognition reads them as anything
// or not at all: a row of dots at least 3 h long with nothing above it up to
// a line's height. The place lies on the dots, labelled as a drawn line is.
void zoek_stippelplekken(std::size_t pagina, const GrijsPagina& beeld, std::span<const OcrRegel> regels, float h,
                         std::vector<Plek>& plekken) {
  const std::size_t max_punt = std::max<std::size_t>(afgekapt(0.3f * h), 2);
  for (const Stippelrij& rij : zoek_stippelrijen(beeld.pixels, beeld.breedte, beeld.hoogte, max_punt, 140)) {
    const float fx0 = static_cast<float>(rij.x0), fx1 = static_cast<float>(rij.x1), fy = static_cast<float>(rij.y1);
    if (fx1 - fx0 < 3 * h) continue;
    const std::size_t r0 = afgekapt(std::max(static_cast<float>(rij.y0) - 0.8f * h, 0.0f));
    std::size_t d = 0;
    for (std::size_t r = r0; r + 1 < rij.y0; ++r)
      for (std::size_t c = rij.x0; c < rij.x1; ++c) d += donker(beeld, c, r);
    if (rij.y0 > r0 + 1 && static_cast<double>(d) > 0.03 * static_cast<double>((rij.y0 - 1 - r0) * (rij.x1 - rij.x0)))
      continue;
    bool al = false;
    for (const Plek& p : plekken)
      al = al || (p.pagina == pagina && std::fabs(p.onder - fy) < 1.3f * h && fx1 > p.x && fx0 < p.x + p.breedte);
    if (al) continue;
    std::string label = label_links(regels, fx0, fx1, fy, h, static_cast<float>(beeld.breedte));
    plekken.push_back({std::move(label), pagina, fx0, fy + 1, fx1 - fx0, h, PlekSoort::Tekst});
  }
}

}  // namespace

std::string schoon_pleklabel(std::string_view tekst) {
  std::string_view s = utf8::knip(tekst);
  for (;;) {
    if (!s.empty() && (s.back() == ' ' || s.back() == '.' || s.back() == '_')) {
      s.remove_suffix(1);
    } else if (utf8::eindigt_op(s, "\u2026")) {
      s.remove_suffix(3);
    } else {
      break;
    }
  }
  s = utf8::knip(s);
  while (!s.empty() && s.back() == ':') s.remove_suffix(1);
  return std::string(utf8::knip(s));
}

std::string_view plek_soort_naam(PlekSoort soort) { return soort == PlekSoort::Vinkje ? "Vinkje" : "Tekst"; }

std::size_t tel_donkere_rijen(const GrijsPagina& beeld, std::size_t c, std::size_t y, std::size_t s) {
  if (c >= beeld.breedte) return 0;
  const std::size_t tot = std::min(plus(y, s), beeld.hoogte);
  std::size_t n = 0;
  for (std::size_t r = y; r < tot; ++r) n += donker(beeld, c, r) || donker(beeld, c + 1, r);
  return n;
}

namespace {

// The dark share of the rectangle of columns c0 .. c1 - 1 and rows r0 ..
// r1 - 1 (parts past the page left out; an empty one has none).
double donker_deel(const GrijsPagina& beeld, std::size_t c0, std::size_t c1, std::size_t r0, std::size_t r1) {
  c1 = std::min(c1, beeld.breedte), r1 = std::min(r1, beeld.hoogte);
  if (c0 >= c1 || r0 >= r1) return 0;
  std::size_t d = 0;
  for (std::size_t rr = r0; rr < r1; ++rr)
    for (std::size_t c = c0; c < c1; ++c) d += donker(beeld, c, rr);
  return static_cast<double>(d) / static_cast<double>((c1 - c0) * (r1 - r0));
}

// Whether that rectangle is less than 8 % dark.
bool leeg(const GrijsPagina& beeld, std::size_t c0, std::size_t c1, std::size_t r0, std::size_t r1) {
  return donker_deel(beeld, c0, c1, r0, r1) < 0.08;
}

// Whether the square with its top edge on row y from column x to e - 1 and
// its bottom edge s rows down is less than 8 % dark inside, 3 pixels from
// its edges. A square less than 9 pixels wide or high has too little room
// for that: its middle row is light over its middle third, where the blot
// or stroke of a bold letter that recognition did not read is dark.
bool leeg_binnen(const GrijsPagina& beeld, std::size_t x, std::size_t e, std::size_t y, std::size_t s) {
  const std::size_t r = e > x ? e - x : 0;
  if (r < 9 || s < 9) return leeg(beeld, plus(x, r / 3), e - r / 3, plus(y, s / 2), plus(y, s / 2 + 1));
  // A side or edge that a photo's blur made thicker than 3 pixels stays
  // out too: a column or row beyond them that is dark over half its
  // length or more, up to a quarter of the square from its edge.
  std::size_t c0 = plus(x, 3), c1 = e - 3, r0 = plus(y, 3), r1 = plus(y, s) - 3;
  while (c0 < plus(x, r / 4) && donker_deel(beeld, c0, c0 + 1, r0, r1) >= 0.5) ++c0;
  while (c1 > e - r / 4 && c1 > c0 && donker_deel(beeld, c1 - 1, c1, r0, r1) >= 0.5) --c1;
  while (r0 < plus(y, s / 4) && donker_deel(beeld, c0, c1, r0, r0 + 1) >= 0.5) ++r0;
  while (r1 > plus(y, s) - s / 4 && r1 > r0 && donker_deel(beeld, c0, c1, r1 - 1, r1) >= 0.5) --r1;
  return leeg(beeld, c0, c1, r0, r1);
}

// Rows y .. y + s - 1 in which column c, c + 1 or c + 2 is dark, or two of
// them side by side are together as dark as a thin side that a
// low-resolution scan spread over both, neither dark on its own (paper with
// noise is far lighter than that).
std::size_t tel_zijde(const GrijsPagina& beeld, std::size_t c, std::size_t y, std::size_t s) {
  if (c >= beeld.breedte) return 0;
  const std::size_t tot = std::min(plus(y, s), beeld.hoogte);
  std::size_t n = 0;
  for (std::size_t r = y; r < tot; ++r)
    n += donker(beeld, c, r) || donker(beeld, c + 1, r) || donker(beeld, c + 2, r) ||
         grijs(beeld, c, r) + grijs(beeld, c + 1, r) < 320 || grijs(beeld, c + 1, r) + grijs(beeld, c + 2, r) < 320;
  return n;
}

// How far the outline of the shape whose top edge runs on row y from column
// x to e - 1, and whose bottom edge lies s rows lower, reaches out past that
// edge at half its height, the two sides together (the median over the
// middle third of its rows). A square's sides go straight down from the
// ends of its top edge, a skew moving one out as much as the other in; the
// bowl of a round letter ("o") is wider halfway down than at its flat top.
std::size_t uitbuiging(const GrijsPagina& beeld, std::size_t x, std::size_t e, std::size_t y, std::size_t s) {
  const std::size_t r = e - x;
  const std::size_t ver = r / 2;  // no further out than this
  std::vector<std::size_t> buiten;
  for (std::size_t rr = y + s / 3; rr < y + s - s / 3 && rr < beeld.hoogte; ++rr) {
    std::size_t n = 0;
    // The left side's first dark column among x - 1 .. x + 2, from there
    // outwards while dark; the right side's among e - 3 .. e likewise.
    for (std::size_t k = 0; k < 4 && k <= x + 2; ++k) {
      std::size_t c = x + 2 - k;
      if (!donker(beeld, c, rr)) continue;
      while (c > 0 && c + ver > x && donker(beeld, c - 1, rr)) --c;
      n += x > c ? x - c : 0;
      break;
    }
    for (std::size_t c = e >= 3 ? e - 3 : 0; c <= e; ++c) {
      if (!donker(beeld, c, rr)) continue;
      while (c + 1 < e + ver && donker(beeld, c + 1, rr)) ++c;
      n += c + 1 > e ? c + 1 - e : 0;
      break;
    }
    buiten.push_back(n);
  }
  if (buiten.empty()) return 0;
  std::nth_element(buiten.begin(), buiten.begin() + static_cast<std::ptrdiff_t>(buiten.size() / 2), buiten.end());
  return buiten[buiten.size() / 2];
}

// Whether the row above that top edge holds the narrower top of a round
// letter's bowl: one dark run over the edge's middle, a third to three
// quarters of its length, the rest light. A square's top edge is its
// highest ink; the box is found on the edge's first row.
bool kop_erboven(const GrijsPagina& beeld, std::size_t x, std::size_t e, std::size_t y) {
  if (y == 0 || e <= x) return false;
  const std::size_t r = e - x, m = x + r / 2;
  std::size_t van = m, tot = m;  // the run through the middle column: van .. tot - 1
  if (!donker(beeld, m, y - 1)) return false;
  while (van > x && donker(beeld, van - 1, y - 1)) --van;
  while (tot < e && donker(beeld, tot, y - 1)) ++tot;
  for (std::size_t c = x; c < e; ++c)
    if ((c < van || c >= tot) && donker(beeld, c, y - 1)) return false;
  return 3 * (tot - van) >= r && 4 * (tot - van) <= 3 * r;
}

}  // namespace

namespace {

// A line on a slightly skewed scan: a dark run that steps one row up or
// down every so many pixels, always the same way. Followed from (x, y) in
// direction stap (+1 right, -1 left) while the rows it crossed stay within
// 5 degrees (a page laid crooked on the glass and not straightened). Gives
// the column past its end and its rows at either end.
struct Schuin {
  std::size_t eind = 0;  // first column past the line (or the column before it, leftwards)
  std::size_t rij = 0;   // the row it ended on
};

// Whether a worn line runs on through column c of row r, spread over this
// row and the one below or above it and a little lighter than ink on both:
// the two together as dark as a thin line (paper with noise is far lighter
// than that).
bool grijs_op_lijn(const GrijsPagina& beeld, std::size_t c, std::size_t r) {
  return grijs(beeld, c, r) + grijs(beeld, c, r + 1) < 320 ||
         (r > 0 && grijs(beeld, c, r - 1) + grijs(beeld, c, r) < 320);
}

Schuin volg_schuin(const GrijsPagina& beeld, std::size_t x, std::size_t y, int stap) {
  std::size_t c = x, r = y;
  int richting = 0;  // the way it has stepped: +1 down, -1 up
  for (std::size_t n = 0;; ++n) {
    if (stap < 0 && c == 0) return {0, r};
    const std::size_t volgende = stap > 0 ? c + 1 : c - 1;
    if (volgende >= beeld.breedte) return {volgende, r};
    if (donker(beeld, volgende, r)) {
      c = volgende;
      continue;
    }
    const std::size_t verschoven = r > y ? r - y : y - r;
    const bool mag = 1000 * (verschoven + 1) <= 87 * (n + 1) + 1000;
    if (mag && richting >= 0 && donker(beeld, volgende, r + 1)) {
      richting = 1, c = volgende, ++r;
    } else if (mag && richting <= 0 && r > 0 && donker(beeld, volgende, r - 1)) {
      richting = -1, c = volgende, --r;
    } else if (grijs_op_lijn(beeld, volgende, r)) {
      c = volgende;
    } else {
      // A thin line on a noisy scan loses a pixel or two: it goes on just
      // beyond, on its row or the next one its way.
      bool verder = false;
      for (std::size_t k = 2; k <= 3 && !verder; ++k) {
        if (stap < 0 && c < k) break;
        const std::size_t na = stap > 0 ? c + k : c - k;
        if (na >= beeld.breedte) break;
        if (donker(beeld, na, r)) {
          verder = true;
        } else if (mag && richting >= 0 && donker(beeld, na, r + 1)) {
          verder = true, richting = 1, ++r;
        } else if (mag && richting <= 0 && r > 0 && donker(beeld, na, r - 1)) {
          verder = true, richting = -1, --r;
        }
        if (verder) c = na, n += k - 1;
      }
      if (!verder) return {stap > 0 ? volgende : c, r};
    }
  }
}

}  // namespace

void zoek_lijnplekken(std::size_t pagina, const GrijsPagina& beeld, std::span<const OcrRegel> regels, float h,
                      std::vector<Plek>& plekken) {
  const std::size_t W = beeld.breedte;
  const std::size_t H = beeld.hoogte;
  const std::size_t minrun = afgekapt(std::max(6 * h, 0.1f * static_cast<float>(W)));
  const std::size_t dik = afgekapt(0.3f * h);
  const std::size_t half = afgekapt(0.5f * h);
  const std::size_t drie = afgekapt(3 * h);
  const std::size_t eigen = plekken.size();  // the places before are of other rules
  for (std::size_t y = 0; y < H;) {
    bool geplaatst = false;
    for (std::size_t x = 0; x < W;) {
      if (!donker(beeld, x, y)) {
        ++x;
        continue;
      }
      std::size_t x0 = x;
      std::size_t x1 = x;
      while (x1 < W && donker(beeld, x1, y)) ++x1;
      x = x1;
      std::size_t len = x1 - x0;
      // The line's rows: its top, where it crosses its middle, and at
      // either end.
      std::size_t boven = y, rij = y, rij0 = y, rij1 = y;
      const bool schuin = len < minrun && len >= 2;
      if (schuin) {
        // On a skewed scan a line is a run of short steps.
        const Schuin links = volg_schuin(beeld, x0, y, -1), rechts_ = volg_schuin(beeld, x1 - 1, y, 1);
        if (rechts_.eind - links.eind < minrun) continue;
        x0 = links.eind, x1 = rechts_.eind, len = x1 - x0;
        boven = std::min(links.rij, rechts_.rij);
        rij = (links.rij + rechts_.rij) / 2;
        rij0 = links.rij, rij1 = rechts_.rij;
      }
      if (len < minrun) continue;
      const float fx0 = static_cast<float>(x0);
      const float fx1 = static_cast<float>(x1);
      const float fy = static_cast<float>(rij);
      // Thickness at the middle of the run.
      std::size_t t = 0;
      {
        // A skewed line's middle row is known to a row or two: from its top.
        std::size_t r = rij;
        for (int k = 0; k < 2 && schuin && r > 0 && donker(beeld, x0 + len / 2, r - 1); ++k) --r;
        while (t < 5 && donker(beeld, x0 + len / 2, r + 1 + t)) ++t;
      }
      if (t > dik) continue;
      // A second line below and a left side: the top of a box.
      bool tweede = false;
      for (std::size_t k = half; k < drie && rij + k < H && !tweede; ++k) {
        std::size_t d = 0;
        for (std::size_t c = x0; c < x1; c += 4) d += donker(beeld, c, rij + k);
        tweede = 10 * d >= 8 * (len / 4);
      }
      bool zijkant = true;
      if (half >= 3)
        for (std::size_t r = y + 2; r < plus(y, half) && zijkant; ++r)
          zijkant = r < H && (donker(beeld, x0, r) || donker(beeld, x0 + 1, r));
      if (zijkant && tweede) continue;
      // Text resting on the line or crossed by it. Recognition may read a
      // long rule as a word of its own ("Se", "___") that spans it, or a
      // piece of it as a mark ("_", "-") that lies on it: that is the line
      // (real text on it darkens the space above, checked next). Where it
      // read the rule as a word, it may have read more of it as letters
      // ("rte" over the rule and "Ne" within it on a skewed scan): a word
      // on the line whose box holds no ink above it, where a written or
      // printed word has its letters. Writing too light to count as ink,
      // which recognition still read, stays text where no word spans the
      // line.
      const auto overspant = [&](const OcrWoord& w) {
        return w.x <= fx0 + 0.1f * (fx1 - fx0) && rechts(w) >= fx1 - 0.1f * (fx1 - fx0);
      };
      const auto op_de_lijn = [&](const OcrRegel& r) { return r.y < fy - 1 && onderkant(r) > fy - 0.9f * h; };
      bool als_woord = false;
      for (const auto& r : regels)
        if (op_de_lijn(r)) als_woord = als_woord || std::any_of(r.woorden.begin(), r.woorden.end(), overspant);
      // Recognition may also read a piece of the line as a row of its own,
      // centred on the line, or into the row of the label before it: a
      // word whose row reaches well below the line (a word resting on the
      // line reaches below only with its descenders) and above it, and
      // that holds no ink above or below it. On a skewed scan the label's
      // letters set that row's box where the line runs low, so over a piece
      // where it runs high the row reaches only a little above the line.
      const auto lijnrij = [&](float x) {
        const float deel = std::clamp((x - fx0) / std::max(fx1 - fx0, 1.0f), 0.0f, 1.0f);
        return static_cast<float>(rij0) + deel * (static_cast<float>(rij1) - static_cast<float>(rij0));
      };
      const auto doorsneden = [&](const OcrRegel& r, const OcrWoord& w) {
        const float a = lijnrij(w.x), b = lijnrij(rechts(w));
        const float hoog = std::min(a, b), laag = std::max(a, b) + static_cast<float>(t);
        if (!(r.y < hoog - 0.15f * h && onderkant(r) > laag + 0.4f * h)) return false;
        const std::size_t c0 = afgekapt(w.x), c1 = afgekapt(rechts(w));
        return donker_deel(beeld, c0, c1, afgekapt(r.y), afgekapt(hoog - 1)) < 0.02 &&
               donker_deel(beeld, c0, c1, afgekapt(laag + 3), afgekapt(onderkant(r))) < 0.02;
      };
      bool tekst_erop = false;
      for (const auto& r : regels) {
        if (!op_de_lijn(r)) continue;
        const std::size_t ry = afgekapt(r.y);
        const bool ruimte_erboven = boven > plus(ry, afgekapt(0.3f * h) + 1);
        for (const auto& w : r.woorden) {
          const bool erop = w.x >= fx0 - 0.5f * h && rechts(w) <= fx1 + 0.5f * h;
          const bool de_lijn =
              overspant(w) || (is_streepje(w) && erop) || doorsneden(r, w) ||
              (als_woord && erop && ruimte_erboven &&
               donker_deel(beeld, afgekapt(w.x), afgekapt(rechts(w)), ry, boven - 1) < 0.02);
          tekst_erop = tekst_erop || (!de_lijn && fx1 - 2 > w.x && rechts(w) > fx0 + 2);
        }
      }
      if (tekst_erop) continue;
      // Empty space above.
      const float fboven = static_cast<float>(boven);
      const std::size_t r0 = afgekapt(std::max(fboven - 1.2f * h, 0.0f));
      const std::size_t r1 = std::min(afgekapt(std::max(fboven - 2, 0.0f)), H);
      const std::size_t ceind = std::min(x1, W);
      if (r0 < r1 && x0 < ceind) {
        std::size_t d = 0;
        for (std::size_t r = r0; r < r1; ++r)
          for (std::size_t c = x0; c < ceind; ++c) d += donker(beeld, c, r);
        if (static_cast<double>(d) > 0.04 * static_cast<double>((r1 - r0) * (ceind - x0))) continue;
      }
      // A line that noise or uneven light broke in two: a piece on the row
      // of a line found before, less than a line's height from its end with
      // no word read in between, lengthens it. So does a line over it that
      // runs on more than a line's height past it: that line was found
      // before up to a pixel that grain took out of its row, and this one
      // followed on past it on the row beside it.
      Plek* eerder = nullptr;
      for (std::size_t k = eigen; k < plekken.size() && !eerder; ++k) {
        const float links = plekken[k].x - 0.2f * h, rechts_ = plekken[k].x + plekken[k].breedte + 0.2f * h;
        const float van = std::min(rechts_, fx1), tot = std::max(links, fx0);  // the gap between them
        const bool langer = !(tot > van) && (fx1 > rechts_ + h || fx0 < links - h);
        if (!(std::fabs(plekken[k].onder - (fy - 2)) < 0.5f * h) || !((tot > van && tot - van < h) || langer)) continue;
        bool woord = false;
        for (const auto& r : regels)
          for (const auto& w : r.woorden)
            woord = woord || (r.y < fy && onderkant(r) > fy - h && w.x < tot && rechts(w) > van);
        if (!woord) eerder = &plekken[k];
      }
      if (eerder) {
        const float links = std::min(eerder->x - 0.2f * h, fx0);
        const float rechts_ = std::max(eerder->x + eerder->breedte + 0.2f * h, fx1);
        if (fx0 < eerder->x) eerder->vraagtekst = label_links(regels, links, rechts_, fy, h, static_cast<float>(W));
        eerder->x = links + 0.2f * h;
        eerder->breedte = rechts_ - links - 0.4f * h;
        geplaatst = true;
        continue;
      }
      // A place there already, or a row of boxes whose top edge this is
      // (on a skewed scan its sides and bottom are not where the test of a
      // box's top above looks).
      bool al = false;
      for (const Plek& p : plekken)
        al = al || (p.pagina == pagina && fx1 > p.x && fx0 < p.x + p.breedte &&
                    (std::fabs(p.onder - fy) < 1.3f * h || (!p.kam.empty() && std::fabs(p.onder - p.hoogte - fy) < 0.5f * h)));
      if (al) continue;
      std::string label = label_links(regels, fx0, fx1, fy, h, static_cast<float>(W));
      plekken.push_back({std::move(label), pagina, fx0 + 0.2f * h, fy - 2, static_cast<float>(len) - 0.4f * h, h,
                         PlekSoort::Tekst});
      geplaatst = true;
    }
    y = geplaatst ? plus(plus(y, half), 1) : y + 1;
  }
}

namespace {

// A top edge that starts at column x of row y: dark on this row or the next,
// as blur and noise on a low-resolution scan spread a thin edge over two
// rows and break each. Its length (0 when none starts at x) and whether it
// touches row y, as it must. With gaten, a gap of up to that many columns
// light on both rows is part of the edge when the edge goes on past it, as
// the grain of a photo breaks a thin edge.
struct Bovenrand {
  std::size_t lengte = 0;
  bool op_rij = false;
};
// The edge b from column x followed on over gaps of up to `gaten` columns:
// the edge that bovenrand_vanaf(beeld, x, y, gaten) gives, without walking
// again the part of it that b already holds.
Bovenrand verleng_bovenrand(const GrijsPagina& beeld, std::size_t x, std::size_t y, Bovenrand b, std::size_t gaten) {
  const auto rand = [&](std::size_t c) { return donker(beeld, c, y) || donker(beeld, c, y + 1); };
  if (b.lengte == 0) return b;
  for (;;) {
    for (; rand(x + b.lengte); ++b.lengte) b.op_rij = b.op_rij || donker(beeld, x + b.lengte, y);
    std::size_t gat = 1;
    while (gat <= gaten && !rand(x + b.lengte + gat)) ++gat;
    if (gat > gaten) return b;
    b.lengte += gat;
  }
}

Bovenrand bovenrand_vanaf(const GrijsPagina& beeld, std::size_t x, std::size_t y, std::size_t gaten = 0) {
  const auto rand = [&](std::size_t c) { return donker(beeld, c, y) || donker(beeld, c, y + 1); };
  if (!rand(x) || (x > 0 && rand(x - 1))) return {};
  Bovenrand b;
  b.lengte = 1;
  b.op_rij = donker(beeld, x, y);
  return verleng_bovenrand(beeld, x, y, b, gaten);
}

// The height of the ink in columns c0 .. c1 - 1 between rows r0 and r1 - 1:
// from its first dark row to its last, 0 when there is none.
std::size_t inkthoogte(const GrijsPagina& beeld, std::size_t c0, std::size_t c1, std::size_t r0, std::size_t r1) {
  std::size_t boven = GROOTST, onder = 0;
  for (std::size_t r = r0; r < std::min(r1, beeld.hoogte); ++r)
    for (std::size_t c = c0; c < std::min(c1, beeld.breedte); ++c)
      if (donker(beeld, c, r)) {
        boven = std::min(boven, r), onder = r;
        break;
      }
  return boven == GROOTST ? 0 : onder - boven + 1;
}

}  // namespace

void zoek_vakjes(std::size_t pagina, const GrijsPagina& beeld, std::span<const OcrRegel> regels, float h,
                 std::vector<Plek>& plekken) {
  const std::size_t W = beeld.breedte;
  const std::size_t H = beeld.hoogte;
  // A box glyph set smaller than the page's text is about half a line high.
  const std::size_t klein = afgekapt(0.45f * h);
  // The gap of a space after a square: a quarter of a line's height, wider
  // than the gap between two letters of a word even where blur narrows it.
  const std::size_t gat = std::max<std::size_t>(3, afgekapt(0.25f * h));
  const std::size_t groot = plus(afgekapt(2 * h), 2);
  for (std::size_t y = 0; plus(y, klein) < H; ++y) {
    for (std::size_t x = 0; plus(x, klein) < W;) {
      const Bovenrand rand = bovenrand_vanaf(beeld, x, y);
      if (rand.lengte == 0) {
        ++x;
        continue;
      }
      // The bottom edge under a top edge of r columns, up to 3 rows off the
      // square, or a sixth of it rounded up where that is more (a photo put
      // upright may leave a square that much wider than high): a row dark
      // under the top edge, else a thin edge that blur and a skew spread
      // over two rows and broke in each (dark on a row or the row below it).
      // s becomes its distance from the top edge.
      std::size_t s = 0;
      const auto met_bodem = [&](const Bovenrand& b) {
        const std::size_t r = b.lengte;
        if (r < klein || r > groot || !b.op_rij) return false;
        const std::size_t marge = std::max<std::size_t>(3, (r + 5) / 6);
        for (int twee = 0; twee < 2; ++twee)
          for (s = r > marge ? r - marge : 0; s <= r + marge && y + s < H; ++s) {
            std::size_t d = 0;
            for (std::size_t c = x; c < x + r; ++c) d += donker(beeld, c, y + s) || (twee && donker(beeld, c, y + s + 1));
            if (10 * d >= 8 * r) return true;
          }
        return false;
      };
      std::size_t r = rand.lengte;
      bool bodem = met_bodem(rand);
      // A right side down from the end of a top edge of that length.
      const auto rechterzijde = [&](std::size_t lengte) { return 10 * tel_zijde(beeld, x + lengte - 2, y, s) >= 8 * s; };
      if (!bodem || !rechterzijde(r)) {
        // A top edge that grain broke, taken whole only when the pieces
        // are no box themselves, so that boxes a pixel or two apart stay
        // apart: a piece without a bottom, or over the long bottom of the
        // whole box with no side down from its end. The facing sides of
        // two boxes of a row, noise bridging them, run on above it: they
        // are no box either.
        const std::size_t s_stuk = s;
        const Bovenrand heel = verleng_bovenrand(beeld, x, y, rand, 2);
        const auto zijde_erboven = [&](std::size_t c) { return y >= 3 && tel_donkere_rijen(beeld, c, y - 3, 3) == 3; };
        if (heel.lengte > r && met_bodem(heel) && (!bodem || rechterzijde(heel.lengte)) &&
            !(zijde_erboven(x) && zijde_erboven(x + heel.lengte - 2)))
          r = heel.lengte, bodem = true;
        else
          s = s_stuk;
      }
      if (!bodem) {
        x += r;
        continue;
      }
      const std::size_t e = x + r;
      const float fx = static_cast<float>(x), fe = static_cast<float>(e);
      const float fy = static_cast<float>(y), fs = static_cast<float>(s);
      // A stem that runs on from a side at column c: dark three rows from
      // row van, in c or a column beside it.
      const auto stam = [&](std::size_t c, std::size_t van) {
        std::size_t n = 0;
        for (std::size_t rr = van; rr < van + 3; ++rr)
          n += donker(beeld, c > 0 ? c - 1 : c, rr) || donker(beeld, c, rr) || donker(beeld, c + 1, rr);
        return n == 3;
      };
      // Empty inside, with sides left and right.
      const bool leeg = leeg_binnen(beeld, x, e, y, s);
      // On a scan skewed by a degree or two a side steps a column outwards
      // part of the way down.
      const bool zijden = 10 * tel_zijde(beeld, x > 0 ? x - 1 : x, y, s) >= 8 * s &&
                          10 * tel_zijde(beeld, e - 2, y, s) >= 8 * s;
      // Recognition may read the square and the word after it as one word
      // ("Ja", "(Ja"): a word that begins at the square and runs past it,
      // the square followed by the gap of a space. A capital's bowl ("P",
      // "D", "B") there is smaller than 0.6 of its line's height, runs on
      // into the next letter or has its stem going on below or above it.
      // The line is the word's own, or the page's usual one when that is
      // lower: on a page of few lines the usual height may be that of
      // drawn squares or a heading, taller than a box character set in
      // the text.
      bool gat_erna = true;
      for (std::size_t c = e + 1; gat_erna && c <= e + gat; ++c)
        for (std::size_t rr = y + 2; gat_erna && rr + 2 < y + s; ++rr) gat_erna = !donker(beeld, c, rr);
      // The stem below (a "P") or above (the lower bowl of a "B").
      if (gat_erna) gat_erna = !stam(x, y + s + 3) && !(y >= 3 && stam(x, y - 3));
      // A box character is set about as high as a capital, which may be
      // less than 0.6 of recognition's line of ascenders and descenders (a
      // photo's line most of all): a smaller square is the box still when
      // it stands alone, no ink of its glyph going on in the rows just
      // below or above it (the rest of an "S", the stem of a "P" or a
      // "d"), and is at least 0.6 as high as the ink of the letters past
      // the gap, looked for from half the square's height above it to its
      // height below it. A capital's bowl is half as high as the letters
      // beside it, which go on below it.
      bool als_teken = false;
      if (gat_erna) {
        const std::size_t band = std::max<std::size_t>(2, s / 4);
        const bool los = y >= band + 2 && ::leeg(beeld, x, e, y - 2 - band, y - 2) &&
                         ::leeg(beeld, x, e, plus(y, s + 3), plus(y, s + 3 + band));
        const std::size_t na_gat = plus(e, gat + 1);
        const std::size_t letter = inkthoogte(beeld, na_gat, plus(na_gat, 2 * r), y > s / 2 ? y - s / 2 : 0,
                                              plus(plus(y, s), s + 1));
        als_teken = los && letter > 0 && 10 * (s + 1) >= 6 * letter;
      }
      // The bowl of a small letter that recognition left out of its word
      // ("Zorgver" read, the "a" of "...raar" bare): lower than 0.6 of a
      // line, with a side that runs on above or below it as the stem of an
      // "a", "b", "d", "p" or "q" does. A drawn square stands free.
      const bool letterbolle =
          s < afgekapt(0.6f * h) && ((y >= 3 && (stam(x, y - 3) || stam(e - 1, y - 3))) ||
                                     stam(x, y + s + 3) || stam(e - 1, y + s + 3));
      const auto vastgeplakt = [&](const OcrRegel& regel, const OcrWoord& w) {
        return gat_erna && (als_teken || r >= afgekapt(0.6f * std::min(h, regel.hoogte))) &&
               std::fabs(w.x - fx) < 0.2f * static_cast<float>(r) && rechts(w) > fe + 0.2f * static_cast<float>(r);
      };
      // On a photo recognition may box what it read of the square over
      // blank paper beside it as well, and the box may fall short of the
      // square's other side: a word that covers 0.8 of the square or more
      // and runs past a side by more than a quarter of it, no wider than
      // two and a half squares and without a number's digit, with the
      // square's rows empty where it runs past the sides, has no ink but
      // the square's.
      const auto over_wit = [&](const OcrWoord& w) {
        const float fr = static_cast<float>(r);
        if (w.tekst.find_first_of("23456789") != std::string::npos || !(w.breedte <= 2.5f * fr) ||
            !(std::min(rechts(w), fe) - std::max(w.x, fx) >= 0.8f * fr) ||
            !(w.x < fx - 0.25f * fr || rechts(w) > fe + 0.25f * fr))
          return false;
        const std::size_t van = afgekapt(std::max(w.x, 0.0f)), tot = afgekapt(rechts(w));
        return (van + 2 >= x || ::leeg(beeld, van, x - 2, y + 2, y + s - 1)) &&
               (tot <= e + 2 || ::leeg(beeld, e + 2, tot, y + 2, y + s - 1));
      };
      bool tekst_erin = false;
      for (const auto& regel : regels) {
        if (!(regel.y < fy + fs - 2 && onderkant(regel) > fy + 2)) continue;
        for (const auto& w : regel.woorden) {
          // Recognition reads an empty square as a letter of its own ("O",
          // "[]"): a word that covers the square and no more is the square,
          // as is a word of bracket, bar or round letters within it that
          // recognition boxed a little short or a little off. A photo's
          // recognition may box the square a little wide on both sides, as
          // far to the right as to the left. A word with a digit other than
          // 0 or 1 is a number, and the bowl of its bold "8" or "9" no square.
          const float fr = static_cast<float>(r);
          const bool getal = w.tekst.find_first_of("23456789") != std::string::npos;
          const bool het_vak = (!getal && std::fabs(w.x - fx) < 0.25f * fr && w.breedte >= 0.8f * fr &&
                                rechts(w) < fe + 0.25f * fr) ||
                               (lijkt_vak(w, fr) && w.x > fx - 0.25f * fr && rechts(w) < fe + 0.25f * fr);
          tekst_erin = tekst_erin ||
                       (!het_vak && !vastgeplakt(regel, w) && !over_wit(w) && w.x < fe - 2 && rechts(w) > fx + 2);
        }
      }
      // A letter of a word that recognition did not read may be a hollow
      // shape as tall as a small box: its round bowl is none. Looked at
      // last, as the dearest test.
      const auto rond = [&] {
        return uitbuiging(beeld, x, e, y, s) >= std::max<std::size_t>(3, r / 4) || kop_erboven(beeld, x, e, y);
      };
      if (!leeg || !zijden || tekst_erin || letterbolle || rond()) {
        x = e;
        continue;
      }
      const float fr = static_cast<float>(r);
      bool al = false;
      for (const Plek& p : plekken)
        al = al || (p.pagina == pagina && ((std::fabs(p.x - fx) < 1.5f * fr && std::fabs(p.onder - (fy + fs)) < 1.5f * fr) ||
                                           in_kam(p, fx, fe, fy, fy + fs)));
      if (!al) {
        // The label: the words right of the box on its row.
        std::string label;
        for (const auto& regel : regels) {
          if (!(std::fabs(midden(regel) - (fy + fs / 2)) < 0.8f * h)) continue;
          for (const auto& w : regel.woorden) {
            const bool aan_vak = vastgeplakt(regel, w);
            if (!aan_vak && !(fe <= w.x && w.x < fe + 12 * h)) continue;
            // The next square, read as a word: the option ends before it.
            if (!label.empty() && lijkt_vak(w, fr)) break;
            if (!label.empty()) label += ' ';
            label += aan_vak ? zonder_vakrand(w, fe, h) : std::string_view(w.tekst);
          }
        }
        plekken.push_back({schoon_pleklabel(label), pagina, fx, fy + fs, fr, fs, PlekSoort::Vinkje});
      }
      x = e;
    }
  }
}

namespace {

// A box found in the grey image: from the middle of its left side to the
// middle of its right side, its top edge on row y and its bottom edge s rows
// lower; its left side's first column and the column after its right side.
struct Cel {
  float x = 0, e = 0;
  std::size_t y = 0, s = 0;
  std::size_t buiten_links = 0, buiten_rechts = 0;
};

// Under a dark run from x to e - 1 on row y: a bottom edge as long as the
// run klein to groot rows lower (dark on a row or the row below it, as a
// thin edge on a scan is), and between the two the sides of one box (a
// square) or of several that share their sides (a rectangle divided by
// lines). Each box about as wide as it is high and empty inside is added
// to cellen, unless it is there already (found again from a thick top edge).
void cellen_onder(const GrijsPagina& beeld, std::size_t x, std::size_t e, std::size_t y, std::size_t klein,
                  std::size_t groot, std::vector<Cel>& cellen) {
  const std::size_t r = e - x;
  const auto tel = [&](std::size_t rij, bool en_volgende) {
    std::size_t d = 0;
    for (std::size_t c = x; c < e; ++c) d += donker(beeld, c, rij) || (en_volgende && donker(beeld, c, rij + 1));
    return d;
  };
  std::size_t s = klein;
  while (s <= groot && plus(y, s) < beeld.hoogte && 10 * tel(y + s, true) < 8 * r) ++s;
  if (s > groot || plus(y, s) >= beeld.hoogte) {
    // On a scan laid a degree or two askew the top edge of a row of boxes
    // steps from row to row: an edge on these two rows may run on over
    // several boxes while the bottom edge under it steps over more rows
    // than two. Its pieces as long as groot, a quarter of that apart, are
    // searched on their own, so that every box up to three quarters of
    // that wide lies whole in one piece, under which the bottom edge
    // leans too little to leave its two rows. A box drawn for a
    // handwritten character is a third of groot high or more: smaller
    // squares there are the bowls of letters whose tops blur ran into one
    // edge.
    if (r > groot)
      for (std::size_t a = x;; a += std::max<std::size_t>(1, groot / 4)) {
        cellen_onder(beeld, a, std::min(plus(a, groot), e), y, std::max(klein, groot / 3), groot, cellen);
        if (plus(a, groot) >= e) break;
      }
    return;
  }
  if (tel(y + s + 1, false) > tel(y + s, false)) ++s;
  // The sides: runs of columns dark over 0.8 of the rows from edge to edge
  // (in the column or the next, as a side on a skewed scan steps).
  std::vector<std::pair<std::size_t, std::size_t>> zijden;
  const auto is_zijde = [&](std::size_t c) { return 10 * tel_donkere_rijen(beeld, c, y, s + 1) >= 8 * (s + 1); };
  const std::size_t van = x > 0 ? x - 1 : 0, tot = std::min(plus(e, 1), beeld.breedte);
  for (std::size_t c = van; c < tot; ++c) {
    if (!is_zijde(c)) continue;
    if (!zijden.empty() && zijden.back().second == c) zijden.back().second = c + 1;
    else zijden.push_back({c, c + 1});
  }
  // On a skewed scan the top edge leaves its row, and so ends, a column or
  // two before the side it meets, or begins that much past it: a side at
  // either end runs on there, so that its lean lies within it and not in
  // the room beside the box.
  if (!zijden.empty() && zijden.back().second == tot)
    for (std::size_t n = 0; n < 2 && zijden.back().second < beeld.breedte && is_zijde(zijden.back().second); ++n)
      ++zijden.back().second;
  if (!zijden.empty() && zijden.front().first == van)
    for (std::size_t n = 0; n < 2 && zijden.front().first > 0 && is_zijde(zijden.front().first - 1); ++n)
      --zijden.front().first;
  const float fs = static_cast<float>(s);
  for (std::size_t k = 0; k + 1 < zijden.size(); ++k) {
    // From the middle of one side to the middle of the next (a side's run
    // takes in the column before it, as the next column is dark).
    const float links = static_cast<float>(zijden[k].first + zijden[k].second) / 2;
    const float rechts = static_cast<float>(zijden[k + 1].first + zijden[k + 1].second) / 2;
    const float b = rechts - links;
    // Half as wide as high up to 1.6 times as wide, and not so small that
    // nothing fits inside; empty inside, a pixel from its sides and from
    // edges as thick as they are.
    const std::size_t dikte = zijden[k].second - zijden[k].first;
    if (b < 6 || s < 6 || 2 * b < fs || b > 1.6f * fs ||
        !leeg(beeld, zijden[k].second + 1, zijden[k + 1].first, plus(y, dikte + 1), plus(y, s) - 1))
      continue;
    // Its own top edge between its sides, where a top edge taken over a
    // gap may have none (the room between two letters).
    std::size_t boven = 0;
    for (std::size_t c = zijden[k].second; c < zijden[k + 1].first; ++c)
      boven += donker(beeld, c, y) || donker(beeld, c, y + 1);
    if (10 * boven < 8 * (zijden[k + 1].first - zijden[k].second)) continue;
    const bool al = std::any_of(cellen.begin(), cellen.end(), [&](const Cel& c) {
      return std::fabs(c.x - links) <= 2 && (c.y + c.s > y + s ? c.y + c.s - y - s : y + s - c.y - c.s) <= 2;
    });
    if (!al) cellen.push_back({links, rechts, y, s, zijden[k].first, zijden[k + 1].second});
  }
}

// Whether box b may follow box vorige in the row that begins with box a:
// heights within a sixth of a's height (at least 2 pixels) and widths
// within a fifth of a's, and b's bottom as near to vorige's, as on a scan
// laid a degree or two askew the bottoms climb or drop box by box.
bool op_een_rij(const Cel& a, const Cel& vorige, const Cel& b) {
  const auto verschil = [](std::size_t p, std::size_t q) { return p > q ? p - q : q - p; };
  const std::size_t marge = std::max<std::size_t>(2, a.s / 6);
  return verschil(vorige.y + vorige.s, b.y + b.s) <= marge && verschil(a.s, b.s) <= marge &&
         std::fabs((a.e - a.x) - (b.e - b.x)) <= std::max(2.0f, (a.e - a.x) / 5);
}

// Whether the ink in columns c0 .. c1 - 1 between two boxes (their top
// edges on row y, their bottom edges s rows lower) is a dash between two
// groups, as a dash printed in the boxes' own font is, heavier than a thin
// one in the gap: one stroke across the room on a few rows about the boxes'
// middle (a little below it, as a font sets a dash). A letter or digit
// stands half a box high or more, a dot at the bottom; a speck of a worn
// scan elsewhere in the room may stay.
bool streep_tussen(const GrijsPagina& beeld, std::size_t c0, std::size_t c1, std::size_t y, std::size_t s) {
  if (c1 < c0 + 4 || s < 8) return false;
  const std::size_t r0 = plus(y, 2), r1 = plus(y, s) - 1;
  std::size_t eerste = r1, laatste = r0;
  for (std::size_t r = r0; r < r1; ++r)
    if (donker_deel(beeld, c0, c1, r, r + 1) >= 0.4) eerste = std::min(eerste, r), laatste = std::max(laatste, r + 1);
  if (eerste >= laatste || laatste - eerste > std::max<std::size_t>(2, s / 4) || eerste < plus(y, s / 5) ||
      laatste > plus(y, s - s / 5))
    return false;
  // The stroke stands free of both boxes (where two round letters that
  // touch join at their middle); outside it and the row of blur on either
  // side, at most specks.
  return donker_deel(beeld, c0, c0 + 1, eerste, laatste) < 0.5 &&
         donker_deel(beeld, c1 - 1, c1, eerste, laatste) < 0.5 &&
         donker_deel(beeld, c0, c1, r0, eerste - 1) < 0.05 && donker_deel(beeld, c0, c1, laatste + 1, r1) < 0.05;
}

}  // namespace

void zoek_kammen(std::size_t pagina, const GrijsPagina& beeld, std::span<const OcrRegel> regels, float h,
                 std::vector<Plek>& plekken) {
  const std::size_t W = beeld.breedte;
  const std::size_t H = beeld.hoogte;
  const std::size_t klein = afgekapt(0.45f * h);
  const std::size_t groot = plus(afgekapt(2 * h), 2);
  // A row of boxes drawn as one divided rectangle: up to 40 lines' height.
  const std::size_t lang = afgekapt(40 * h);
  std::vector<Cel> cellen;
  for (std::size_t y = 0; plus(y, klein) < H; ++y) {
    for (std::size_t x = 0; plus(x, klein) < W;) {
      const Bovenrand rand = bovenrand_vanaf(beeld, x, y);
      if (rand.lengte == 0) {
        ++x;
        continue;
      }
      if (rand.lengte >= klein && rand.lengte <= lang && rand.op_rij)
        cellen_onder(beeld, x, x + rand.lengte, y, klein, groot, cellen);
      // A top edge that the grain of a photo broke is searched whole too:
      // the boxes under edges that were whole come out the same, each found
      // once, as a gap between two boxes' edges falls between their sides.
      const Bovenrand heel = verleng_bovenrand(beeld, x, y, rand, 2);
      if (heel.lengte > rand.lengte && heel.lengte >= klein && heel.lengte <= lang && heel.op_rij)
        cellen_onder(beeld, x, x + heel.lengte, y, klein, groot, cellen);
      x += rand.lengte;
    }
  }
  // Rows of four or more: from each box not yet taken, the nearest box to
  // its right on the same row, as long as the room between two holds no
  // more than a box's width and no more ink than a dash or a slash between
  // two groups, or a heavier dash alone; an option's word is wider or darker.
  std::stable_sort(cellen.begin(), cellen.end(), [](const Cel& a, const Cel& b) { return a.x < b.x; });
  std::vector<bool> genomen(cellen.size(), false);
  for (std::size_t i = 0; i < cellen.size(); ++i) {
    if (genomen[i]) continue;
    std::vector<std::size_t> rij{i};
    genomen[i] = true;
    const float b = cellen[i].e - cellen[i].x;
    for (;;) {
      const Cel& a = cellen[rij.back()];
      std::size_t volgende = cellen.size();
      for (std::size_t j = rij.back() + 1; j < cellen.size() && cellen[j].x <= a.e + b; ++j)
        if (!genomen[j] && cellen[j].x >= a.e - 2 && op_een_rij(cellen[i], a, cellen[j])) {
          volgende = j;
          break;
        }
      if (volgende == cellen.size()) break;
      const Cel& c = cellen[volgende];
      // The room between the two boxes' sides (none when they share one),
      // within the edges' rows. A side's run of columns begins a column
      // before its ink and ends with it: the room begins a column later,
      // so that the blur of a side lies outside it at either end. A
      // photo's blur, and the reduction that keeps a thin side dark,
      // spread a side further: a column at either end dark on half its
      // rows or more is part of it, where a dash or a slash is dark on a
      // few.
      const std::size_t r0 = plus(a.y, 3), r1 = plus(a.y, a.s) - 2;
      const auto zijdeachtig = [&](std::size_t k) { return donker_deel(beeld, k, k + 1, r0, r1) >= 0.5; };
      std::size_t van = a.buiten_rechts + 1, tot = c.buiten_links;
      if (van < tot && zijdeachtig(van)) ++van;
      if (van < tot && zijdeachtig(tot - 1)) --tot;
      if (donker_deel(beeld, van, tot, r0, r1) >= 0.15 && !streep_tussen(beeld, van, tot, a.y, a.s)) break;
      rij.push_back(volgende);
      genomen[volgende] = true;
    }
    if (rij.size() < 4) continue;
    const float x0 = cellen[rij.front()].x, x1 = cellen[rij.back()].e;
    float onder = 0, hoogte = 0;
    for (std::size_t k : rij) {
      onder += static_cast<float>(cellen[k].y + cellen[k].s);
      hoogte += static_cast<float>(cellen[k].s);
    }
    onder /= static_cast<float>(rij.size());
    hoogte /= static_cast<float>(rij.size());
    // The bowls of a bold word's letters on a photo ("eboo" in
    // "Geboortedatum") may look like a row of boxes: a word read on the
    // row's line that runs on past both its ends by a box or more holds it.
    const float vakbreedte = cellen[rij.front()].e - cellen[rij.front()].x;
    const bool in_woord = std::any_of(regels.begin(), regels.end(), [&](const OcrRegel& regel) {
      return regel.y < onder && onderkant(regel) > onder - hoogte &&
             std::any_of(regel.woorden.begin(), regel.woorden.end(), [&](const OcrWoord& w) {
               return w.x <= x0 - vakbreedte && rechts(w) >= x1 + vakbreedte;
             });
    });
    if (in_woord) continue;
    const float vak = static_cast<float>(cellen[rij.front()].buiten_rechts) - x0;
    Plek p{label_links(regels, x0, x1, onder, h, static_cast<float>(W), true, vak), pagina, x0, onder, x1 - x0, hoogte,
           PlekSoort::Tekst};
    for (std::size_t k : rij) p.kam.push_back({(cellen[k].x - x0) / (x1 - x0), (cellen[k].e - x0) / (x1 - x0)});
    plekken.push_back(std::move(p));
  }
}

// The question that drawn check boxes answer: the words on their row left of
// the row's first box (after an earlier label that ends in a colon), else the
// line just above (its bottom within a line's height of the boxes' top) when
// it ends in a colon, looking past the rows of boxes above, as in a column
// of options under their question. Each box is then
// named by the question and its option.
void vraag_bij_getekende_vakjes(std::vector<Plek>& plekken, std::size_t van, std::span<const OcrRegel> regels,
                                float h) {
  const std::vector<Plek> vakjes(plekken.begin() + static_cast<std::ptrdiff_t>(van), plekken.end());
  auto heeft_vakje = [&](float boven, float onder) {
    return std::any_of(vakjes.begin(), vakjes.end(), [&](const Plek& q) {
      const float m = q.onder - q.hoogte / 2;
      return m >= boven - 2 && m <= onder + 2;
    });
  };
  for (std::size_t i = van; i < plekken.size(); ++i) {
    Plek& p = plekken[i];
    const float m = p.onder - p.hoogte / 2;
    float links = p.x;
    for (const Plek& q : vakjes)
      if (std::fabs(q.onder - p.onder) < h) links = std::min(links, q.x);
    std::vector<const OcrWoord*> woorden;
    for (const auto& r : regels) {
      if (!(std::fabs(midden(r) - m) < 0.8f * h)) continue;
      for (const auto& w : r.woorden)
        if (rechts(w) <= links + 2 && !is_vakwoord(w)) woorden.push_back(&w);
    }
    std::stable_sort(woorden.begin(), woorden.end(),
                     [](const OcrWoord* a, const OcrWoord* b) { return voor(a->x, b->x); });
    std::size_t begin = 0;
    for (std::size_t k = 0; k + 1 < woorden.size(); ++k)
      if (!woorden[k]->tekst.empty() && woorden[k]->tekst.back() == ':') begin = k + 1;
    std::string vraag;
    for (std::size_t k = begin; k < woorden.size(); ++k) {
      if (!vraag.empty()) vraag += ' ';
      vraag += woorden[k]->tekst;
    }
    vraag = schoon_pleklabel(vraag);
    // Upwards over the rows of boxes, to the first line without one.
    for (float boven = p.onder - p.hoogte; vraag.empty();) {
      const OcrRegel* vorige = nullptr;
      for (const auto& r : regels)
        if (onderkant(r) <= boven + 2 && onderkant(r) >= boven - h && (!vorige || onderkant(r) > onderkant(*vorige)))
          vorige = &r;
      if (!vorige) break;
      if (!heeft_vakje(vorige->y, onderkant(*vorige))) {
        const std::string_view t = utf8::knip_eind(vorige->tekst);
        if (utf8::eindigt_op(t, ":")) vraag = schoon_pleklabel(t);
        break;
      }
      if (!(vorige->y < boven)) break;
      boven = vorige->y;
    }
    if (vraag.empty() || aantal_woorden(vraag) > 10) continue;
    p.vraagtekst = p.vraagtekst.empty() ? vraag : vraag + ": " + p.vraagtekst;
  }
}

void orden_plekken(std::vector<Plek>& plekken, float h) {
  std::vector<Plek> op_onder = std::move(plekken);
  std::stable_sort(op_onder.begin(), op_onder.end(), [](const Plek& a, const Plek& b) { return voor(a.onder, b.onder); });
  plekken.clear();
  for (std::size_t begin = 0; begin < op_onder.size();) {
    std::size_t eind = begin + 1;
    while (eind < op_onder.size() && op_onder[eind].onder - op_onder[begin].onder < 0.6f * h) ++eind;
    // Back in finder order within the row before sorting by x, so that ties
    // keep it.
    auto rij_begin = op_onder.begin() + static_cast<std::ptrdiff_t>(begin);
    auto rij_eind = op_onder.begin() + static_cast<std::ptrdiff_t>(eind);
    std::stable_sort(rij_begin, rij_eind, [](const Plek& a, const Plek& b) { return voor(a.x, b.x); });
    plekken.insert(plekken.end(), rij_begin, rij_eind);
    begin = eind;
  }
}

std::vector<Plek> zoek_plekken_op_pagina(std::size_t pagina, const GrijsPagina& beeld,
                                         std::span<const OcrRegel> regels) {
  std::vector<Plek> plekken;
  if (regels.empty()) return plekken;
  const float h = regelhoogte(regels);
  zoek_kammen(pagina, beeld, regels, h, plekken);
  for (std::size_t i = 0; i < regels.size(); ++i) {
    const auto& w = regels[i].woorden;
    const std::vector<bool> kam = kamwoorden(regels, i, pagina, h, static_cast<float>(beeld.breedte), plekken);
    bool vakjes = false;
    for (std::size_t k = 0; k < w.size(); ++k) vakjes = vakjes || (!kam[k] && is_vakwoord(w[k]));
    if (vakjes) {
      vakjesregel(regels, i, pagina, h, kam, plekken);
    } else {
      stippelregel(regels, i, pagina, h, kam, plekken);
      dubbelepuntregel(beeld, regels[i], pagina, h, kam, plekken);
    }
  }
  zoek_lijnplekken(pagina, beeld, regels, h, plekken);
  zoek_stippelplekken(pagina, beeld, regels, h, plekken);
  const std::size_t getekend = plekken.size();
  zoek_vakjes(pagina, beeld, regels, h, plekken);
  vraag_bij_getekende_vakjes(plekken, getekend, regels, h);
  woorden_tussen_vakjes(plekken, regels, h);
  hoofdletter_na_vak(plekken, regels, h);
  zonder_tekst_over_vakjes(plekken, h);
  std::erase_if(plekken, [](const Plek& p) {
    return utf8::knip(p.vraagtekst).empty() || aantal_woorden(p.vraagtekst) > 10;
  });
  orden_plekken(plekken, h);
  return plekken;
}

namespace {

// A word as an option may be: letters, with a hyphen or an apostrophe
// between two of them.
bool is_optiewoord(std::string_view s) {
  if (s.empty()) return false;
  bool vorige_letter = false;
  for (std::size_t pos = 0; pos < s.size();) {
    const char32_t c = utf8::volgende(s, pos);
    if (unicode::is_letter(c)) {
      vorige_letter = true;
    } else if ((c == U'-' || c == U'\'' || c == U'\u2019') && vorige_letter && pos < s.size()) {
      vorige_letter = false;
    } else {
      return false;
    }
  }
  return vorige_letter;
}

}  // namespace

Beeld uitsnede(const GrijsPagina& beeld, std::size_t x0, std::size_t x1, std::size_t y0, std::size_t y1,
               std::size_t rand) {
  Beeld uit;
  x1 = std::min(x1, beeld.breedte), y1 = std::min(y1, beeld.hoogte);
  if (x0 >= x1 || y0 >= y1 || beeld.pixels.size() < beeld.breedte * beeld.hoogte) return uit;
  if (rand > (GROOTST - std::max(x1 - x0, y1 - y0)) / 2) return uit;  // no picture's size
  const std::size_t bw = x1 - x0 + 2 * rand, bh = y1 - y0 + 2 * rand;
  if (!beeldmaat_toegestaan(bw, bh)) return uit;
  uit.breedte = static_cast<std::uint32_t>(bw);
  uit.hoogte = static_cast<std::uint32_t>(bh);
  uit.pixels.assign(4 * bw * bh, 255);
  for (std::size_t r = y0; r < y1; ++r)
    for (std::size_t c = x0; c < x1; ++c) {
      std::uint8_t* px = &uit.pixels[4 * ((r - y0 + rand) * bw + (c - x0 + rand))];
      px[0] = px[1] = px[2] = beeld.pixels[r * beeld.breedte + c];
    }
  return uit;
}

void lees_opties_na_vakjes_opnieuw(std::vector<Plek>& plekken, const GrijsPagina& beeld,
                                   std::span<const OcrRegel> regels, const HerkenBeeld& herken) {
  if (!herken || regels.empty()) return;
  const float h = regelhoogte(regels);
  bool opnieuw = false;
  for (Plek& p : plekken) {
    if (p.soort != PlekSoort::Vinkje || !(p.breedte > 0) || !(p.hoogte > 0)) continue;
    // The word that begins at the box and runs past it, on the box's row.
    const float m = p.onder - p.hoogte / 2;
    const OcrRegel* rij = nullptr;
    const OcrWoord* woord = nullptr;
    for (const auto& r : regels) {
      if (!(std::fabs(midden(r) - m) < 0.8f * h)) continue;
      for (const auto& w : r.woorden)
        if (!woord && !is_vakwoord(w) && std::fabs(w.x - p.x) < 0.3f * p.breedte &&
            rechts(w) > p.x + 1.2f * p.breedte)
          rij = &r, woord = &w;
    }
    if (!woord) continue;
    // From just past the box (a side that leans on a skewed scan included)
    // to the word's end, over the box's and the line's rows.
    const float marge = 0.15f * p.breedte + 1;
    const float boven = std::min(rij->y, p.onder - p.hoogte) - 0.3f * h;
    const float onder = std::max(onderkant(*rij), p.onder) + 0.3f * h;
    const Beeld stuk = uitsnede(beeld, afgekapt(p.x + p.breedte + marge), afgekapt(rechts(*woord) + 0.3f * h),
                                afgekapt(boven), afgekapt(onder), std::max<std::size_t>(afgekapt(h), 4));
    if (stuk.pixels.empty()) continue;
    const auto gelezen = herken(stuk);
    if (!gelezen) continue;
    std::string tekst;
    for (const auto& r : *gelezen)
      for (const auto& w : r.woorden) {
        if (!tekst.empty()) tekst += ' ';
        tekst += w.tekst;
      }
    tekst = std::string(utf8::knip(tekst));
    if (!is_optiewoord(tekst)) continue;
    // The option's first word is what the box spoilt.
    const std::size_t scheiding = p.vraagtekst.rfind(": ");
    const std::size_t begin = scheiding == std::string::npos ? 0 : scheiding + 2;
    const std::size_t spatie = p.vraagtekst.find(' ', begin);
    p.vraagtekst.replace(begin, spatie == std::string::npos ? std::string::npos : spatie - begin, tekst);
    opnieuw = true;
  }
  // A coarse reading may still give the small letter of a capital.
  if (opnieuw) hoofdletter_na_vak(plekken, regels, h);
}
