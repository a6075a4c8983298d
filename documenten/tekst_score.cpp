#include "documenten/tekst_score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

constexpr std::array<std::string_view, 60> GEWONE_WOORDEN = {
    "de",   "het",  "een",  "en",    "van",   "in",     "is",     "op",    "te",    "dat",  "die",   "voor",
    "met",  "u",    "uw",   "wij",   "we",    "je",     "niet",   "aan",   "er",    "zijn", "of",    "bij",
    "naar", "om",   "ook",  "als",   "maar",  "dan",    "kunt",   "wordt", "deze",  "dit",  "the",   "and",
    "to",   "a",    "you",  "your",  "for",   "on",     "with",   "that",  "this",  "are",  "be",    "at",
    "by",   "from", "it",   "datum", "naam",  "adres",  "geachte", "beste", "groet", "brief", "dear", "date"};

// What each token of letters or digits that makes no word costs.
constexpr double RUISSTRAF = 1.0;

constexpr std::u32string_view KLINKERS = U"aeiouy\u00e0\u00e1\u00e2\u00e4\u00e8\u00e9\u00ea\u00eb\u00ec\u00ed\u00ee\u00ef\u00f2\u00f3\u00f4\u00f6\u00f9\u00fa\u00fb\u00fc";

bool telt_mee(char32_t c) { return unicode::is_alfabetisch(c) || unicode::is_getal(c); }

bool is_letter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xAA && unicode::is_alfabetisch(c));
}
bool is_klein(char32_t c) { return (c >= 'a' && c <= 'z') || unicode::is_kleine_letter(c); }
bool is_groot(char32_t c) { return (c >= 'A' && c <= 'Z') || unicode::is_hoofdletter(c); }

// The points of a token without the punctuation around it (kern), and the
// same in lower case.
std::uint64_t punten(std::u32string_view kern, const std::string& klein) {
  if (std::find(GEWONE_WOORDEN.begin(), GEWONE_WOORDEN.end(), klein) != GEWONE_WOORDEN.end()) return 3;

  bool cijfer = std::any_of(kern.begin(), kern.end(), [](char32_t c) { return c >= '0' && c <= '9'; });
  if (cijfer) {
    bool getal = std::all_of(kern.begin(), kern.end(), [](char32_t c) {
      return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == ':' || c == '/' || c == '-';
    });
    return getal ? 1 : 0;
  }
  if (kern.size() < 2) return 0;
  if (!std::all_of(kern.begin(), kern.end(), is_letter)) return 0;
  bool klinker = false;
  for (std::size_t p = 0; p < klein.size() && !klinker;)
    klinker = KLINKERS.find(utf8::volgende(klein, p)) != std::u32string_view::npos;
  if (!klinker) return 0;
  bool rest_klein = std::all_of(kern.begin() + 1, kern.end(), is_klein);
  bool alles_groot = std::all_of(kern.begin(), kern.end(), is_groot);
  return rest_klein || alles_groot ? 1 : 0;
}

// What one token of a line is worth, and how much it tells about the line.
struct Waarde {
  std::uint64_t punten = 0;
  std::size_t tekens = 0;  // characters, at most 2 for a token of punctuation only
  bool echt = false;       // a common word, a number or a plausible word of 3 letters or more
  bool ruis = false;       // letters or digits that make no word
};

Waarde waardeer(std::string_view token) {
  std::u32string tekens;
  for (std::size_t p = 0; p < token.size();) tekens.push_back(utf8::volgende(token, p));
  Waarde w;
  // Trim characters that are neither alphabetic nor numeric from both ends.
  std::size_t begin = 0, eind = tekens.size();
  while (begin < eind && !telt_mee(tekens[begin])) ++begin;
  while (eind > begin && !telt_mee(tekens[eind - 1])) --eind;
  if (begin == eind) {
    // A dotted line to write on is one token, not forty characters.
    w.tekens = std::min<std::size_t>(tekens.size(), 2);
    return w;
  }
  w.tekens = tekens.size();
  std::u32string_view kern(tekens.data() + begin, eind - begin);
  std::string kern_utf8;
  for (char32_t c : kern) utf8::voeg_toe(kern_utf8, c);
  std::string klein = unicode::kleine_letters(kern_utf8);
  w.punten = punten(kern, klein);
  const bool gewoon = std::find(GEWONE_WOORDEN.begin(), GEWONE_WOORDEN.end(), klein) != GEWONE_WOORDEN.end();
  const bool cijfer = std::any_of(kern.begin(), kern.end(), [](char32_t c) { return c >= '0' && c <= '9'; });
  w.echt = w.punten > 0 && (gewoon || cijfer || kern.size() >= 3);
  w.ruis = !w.echt;
  return w;
}

}  // namespace

std::uint64_t tekst_score(const std::vector<OcrRegel>& regels) {
  double score = 0;
  std::uint64_t ruis = 0;
  for (const auto& regel : regels) {
    std::uint64_t punten = 0;
    std::size_t echt = 0, alle = 0;
    auto token = [&](std::string_view t) {
      const Waarde w = waardeer(t);
      punten += w.punten;
      alle += w.tekens;
      if (w.echt) echt += w.tekens;
      if (w.ruis) ++ruis;
    };
    std::string_view tekst = regel.tekst;
    std::size_t pos = 0, begin = 0;
    bool in_token = false;
    while (pos < tekst.size()) {
      std::size_t hier = pos;
      char32_t c = utf8::volgende(tekst, pos);
      if (unicode::is_witruimte(c)) {
        if (in_token) token(tekst.substr(begin, hier - begin));
        in_token = false;
      } else if (!in_token) {
        in_token = true;
        begin = hier;
      }
    }
    if (in_token) token(tekst.substr(begin));
    if (alle == 0) continue;
    const double aandeel = static_cast<double>(echt) / static_cast<double>(alle);
    score += static_cast<double>(punten) * aandeel * aandeel;
  }
  score -= RUISSTRAF * static_cast<double>(ruis);
  return score <= 0 ? 0 : static_cast<std::uint64_t>(std::floor(score + 1e-9));
}
