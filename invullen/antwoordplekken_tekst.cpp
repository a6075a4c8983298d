#include "invullen/antwoordplekken_tekst.h"

#include <algorithm>
#include <cmath>

#include "invullen/antwoordplekken.h"
#include "invullen/antwoordplekken_delen.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace antwoordplekken {

namespace {

std::size_t aantal_tekens(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < s.size(); ++n) utf8::volgende(s, pos);
  return n;
}

bool is_vakteken(char32_t c) {
  return c == U'\u2610' || c == U'\u274D' || c == U'\u2751' || c == U'\u25A1' || c == U'\u25CB' || c == U'\u25EF';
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

// A vertical border at column c: dark on row m and over at least 1.1 h of
// the window around it.
bool is_rand(const Grijsbeeld& beeld, std::size_t c, std::size_t m, std::size_t van, std::size_t tot, float h) {
  if (!donker(beeld, c, m)) return false;
  std::size_t n = 0;
  for (std::size_t r = van; r < tot; ++r) n += donker(beeld, c, r);
  return static_cast<float>(n) >= 1.1f * h;
}

// The option of a check box ("Rookt u?: Ja" gives "Ja").
std::string_view optie_van(const Plek& p) {
  const std::size_t scheiding = p.vraagtekst.rfind(": ");
  return scheiding == std::string::npos ? std::string_view(p.vraagtekst)
                                        : std::string_view(p.vraagtekst).substr(scheiding + 2);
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

// Whether a place is a row of boxes that holds the stretch x0 .. x1 of the
// rows boven .. onder whole, up to a box's width past either end.
bool heel_in_kam(const Plek& p, float x0, float x1, float boven, float onder) {
  if (!in_kam(p, x0, x1, boven, onder)) return false;
  const float vak = p.breedte / static_cast<float>(p.kam.size());
  return x0 >= p.x - vak && x1 <= p.x + p.breedte + vak;
}

}  // namespace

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

bool is_vakwoord(const OcrWoord& w) {
  if (w.tekst.empty()) return false;
  std::size_t pos = 0;
  return is_vakteken(utf8::volgende(w.tekst, pos));
}

bool is_streepje(const OcrWoord& w) { return !w.tekst.empty() && alleen_tekens(w.tekst, false); }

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

void dubbelepuntregel(const Grijsbeeld& beeld, const OcrRegel& regel, std::size_t pagina, float h,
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
      const std::size_t onder = std::min<std::size_t>(plus(m, hh), beeld.hoogte);
      const std::size_t eind = std::min<std::size_t>(tot, beeld.breedte);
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

bool lijkt_vak(const OcrWoord& w, float zijde) {
  if (w.tekst.empty() || w.tekst.size() > 3 || !(w.breedte >= 0.5f * zijde && w.breedte <= 1.8f * zijde)) return false;
  return w.tekst.find_first_not_of("[](){}|IlLJ1OoD0UT") == std::string::npos;
}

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

std::string label_links(std::span<const OcrRegel> regels, float x0, float x1, float y, float h, float W,
                        bool eigen, float vak) {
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


}  // namespace antwoordplekken

using namespace antwoordplekken;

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

void lees_opties_na_vakjes_opnieuw(std::vector<Plek>& plekken, const Grijsbeeld& beeld,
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
