/*
 * Hands out access keys for the texts of one window. met_toegangstoetsen makes three passes that
 * share one list of taken letters, bezet: fixed texts claim theirs first, then marked texts whose
 * own letter is still free, and last the remaining texts, for which kies_plek picks a letter. The
 * order of the passes decides who wins a letter.
 */
#include "kern/toegangstoetsen.h"

#include <algorithm>

#include "kern/utf8.h"

namespace {

// The place of the "&" that marks the key, or npos.
std::size_t toetsteken(std::string_view t) {
  // A "&&" is stepped over as a pair, so in "&&&N" the mark is the third "&", at 2. A single "&"
  // at the very end has no letter after it and is no mark.
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i] != '&') continue;
    if (t[i + 1] != '&') return i;
    ++i;
  }
  return std::string_view::npos;
}

bool is_letter_of_cijfer(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

char32_t hoofdletter(char32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// The place of a new key in a plain text, or npos: first a letter that
// starts a word, then any letter, in the part before a bracket or tab, then
// in the whole text.
std::size_t kies_plek(std::string_view t, const std::vector<char32_t>& bezet) {
  auto vrij = [&](char c) {
    return std::find(bezet.begin(), bezet.end(), hoofdletter(static_cast<unsigned char>(c))) == bezet.end();
  };
  // Without a bracket or tab both finds give npos, and the first round already covers the whole
  // text. For "Open (Ctrl+O)" deel is 5, so "Open " is tried before the shortcut.
  const std::size_t deel = std::min(t.find('('), t.find('\t'));
  for (std::size_t einde : {std::min(deel, t.size()), t.size()}) {
    for (bool woordbegin : {true, false}) {
      for (std::size_t i = 0; i < einde; ++i) {
        if (!is_letter_of_cijfer(t[i]) || !vrij(t[i])) continue;
        // A byte of 0x80 or more belongs to a non-ASCII character and counts as part of the word:
        // the "n" of "één" starts no word.
        const bool begint = i == 0 || (static_cast<unsigned char>(t[i - 1]) < 0x80 && !is_letter_of_cijfer(t[i - 1]));
        if (begint || !woordbegin) return i;
      }
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<char32_t> toegangstoets(std::string_view gemarkeerd) {
  const std::size_t i = toetsteken(gemarkeerd);
  if (i == std::string_view::npos) return std::nullopt;
  std::size_t pos = i + 1;
  return hoofdletter(utf8::volgende(gemarkeerd, pos));
}

std::string zonder_toetsteken(std::string_view gemarkeerd) {
  std::string uit;
  for (std::size_t i = 0; i < gemarkeerd.size(); ++i) {
    if (gemarkeerd[i] == '&' && i + 1 < gemarkeerd.size()) ++i;
    else if (gemarkeerd[i] == '&') continue;
    uit.push_back(gemarkeerd[i]);
  }
  return uit;
}

std::string als_letterlijk(std::string_view tekst) { return utf8::vervang_alle(tekst, "&", "&&"); }

std::vector<std::string> met_toegangstoetsen(const std::vector<Toetstekst>& teksten) {
  std::vector<std::string> uit(teksten.size());
  std::vector<bool> klaar(teksten.size(), false);
  std::vector<char32_t> bezet;
  // "& " or "&-" is an ampersand written once too few, not a key: such a
  // text counts as plain.
  auto los_teken = [&](std::size_t i) {
    const auto toets = toegangstoets(teksten[i].tekst);
    return toets && *toets < 0x80 && !is_letter_of_cijfer(static_cast<char>(*toets));
  };
  auto neem = [&](std::size_t i) {
    const auto toets = toegangstoets(teksten[i].tekst);
    if (!toets || los_teken(i) || std::find(bezet.begin(), bezet.end(), *toets) != bezet.end()) return false;
    bezet.push_back(*toets);
    return true;
  };
  for (std::size_t i = 0; i < teksten.size(); ++i) {
    if (teksten[i].soort != Toetssoort::Vast) continue;
    // The result is ignored: a fixed text stays as it is, even when its letter was already taken.
    neem(i);
    uit[i] = teksten[i].tekst;
    klaar[i] = true;
  }
  for (std::size_t i = 0; i < teksten.size(); ++i) {
    if (klaar[i] || teksten[i].soort != Toetssoort::Gemarkeerd || !neem(i)) continue;
    uit[i] = teksten[i].tekst;
    klaar[i] = true;
  }
  for (std::size_t i = 0; i < teksten.size(); ++i) {
    if (klaar[i]) continue;
    // A text with a loose "&" is kept whole here, so that the "&" is doubled below and stays
    // visible.
    const std::string gewoon = teksten[i].soort == Toetssoort::Letterlijk || los_teken(i)
                                   ? teksten[i].tekst
                                   : zonder_toetsteken(teksten[i].tekst);
    const std::size_t plek = kies_plek(gewoon, bezet);
    if (plek == std::string_view::npos) {
      uit[i] = als_letterlijk(gewoon);
      continue;
    }
    bezet.push_back(hoofdletter(static_cast<unsigned char>(gewoon[plek])));
    const std::string_view g(gewoon);
    // Both halves are doubled separately, so that the new mark itself stays single: "A & B" with A
    // taken becomes "A && &B".
    uit[i] = als_letterlijk(g.substr(0, plek)) + "&" + als_letterlijk(g.substr(plek));
  }
  return uit;
}
