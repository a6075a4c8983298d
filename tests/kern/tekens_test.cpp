#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kern/tekens.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

std::vector<std::string> als_tekst(const std::vector<std::string_view>& woorden) {
  return {woorden.begin(), woorden.end()};
}

}  // namespace

// The one word splitter, in each of the forms its callers use: the PDF
// reader joins the words of a line, page recognition counts them, the
// fill-in labels and the letters' finders take them as valid UTF-8, the
// letters also as characters. All four see the same words.
TEST(Tekens, WoordenTussenWitruimte) {
  struct Geval {
    std::string tekst;
    std::vector<std::string> woorden;    // as they stand in the text
    std::vector<std::string> hersteld;   // as valid UTF-8
  };
  const Geval gevallen[] = {
      {"", {}, {}},
      {" \t\r\n ", {}, {}},
      {"een", {"een"}, {"een"}},
      {"  twee   woorden ", {"twee", "woorden"}, {"twee", "woorden"}},
      {"regel\neen\tregel\f\vtwee", {"regel", "een", "regel", "twee"}, {"regel", "een", "regel", "twee"}},
      // No-break space, next line, line separator and ideographic space are
      // white space too.
      {"12\xC2\xA0maart\xC2\x85" "2024\xE2\x80\xA8" "d\xE3\x80\x80" "e",
       {"12", "maart", "2024", "d", "e"},
       {"12", "maart", "2024", "d", "e"}},
      // A zero-width space is not: it stays inside the word.
      {"a\xE2\x80\x8B" "b c", {"a\xE2\x80\x8B" "b", "c"}, {"a\xE2\x80\x8B" "b", "c"}},
      // Combining marks belong to their word.
      {"e\xCC\x81t\xC3\xA9 klaar", {"e\xCC\x81t\xC3\xA9", "klaar"}, {"e\xCC\x81t\xC3\xA9", "klaar"}},
      // Invalid bytes are part of a word; only the repaired form replaces them.
      {"caf\xFF ok", {"caf\xFF", "ok"}, {"caf\xEF\xBF\xBD", "ok"}},
      {"\xE2\x82 x\xE2\x82", {"\xE2\x82", "x\xE2\x82"}, {"\xEF\xBF\xBD", "x\xEF\xBF\xBD"}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    EXPECT_EQ(als_tekst(tekens::woorden(std::string_view(g.tekst))), g.woorden);
    EXPECT_EQ(tekens::herstelde_woorden(g.tekst), g.hersteld);
    std::string samen;
    for (const auto& w : g.woorden) samen += (samen.empty() ? "" : " ") + w;
    EXPECT_EQ(tekens::woorden_samen(g.tekst), samen);
    const std::u32string u32 = tekens::uit_utf8(g.tekst);
    std::vector<std::string> als_tekens;
    for (auto w : tekens::woorden(std::u32string_view(u32))) als_tekens.push_back(tekens::naar_utf8(w));
    EXPECT_EQ(als_tekens, g.hersteld);
  }
}

// A position found in the lower-cased text leads back to the character of the
// original it came from, also where one character became two.
TEST(Tekens, KleinMetHerkomst) {
  const std::u32string origineel = U"X\u0130y";  // İ lower-cases to i and a combining dot
  const tekens::KleineTekst k = tekens::klein_met_herkomst(origineel);
  EXPECT_EQ(k.tekst, U"xi\u0307y");
  EXPECT_EQ(k.herkomst, (std::vector<std::uint32_t>{0, 1, 1, 2}));
  EXPECT_EQ(tekens::klein(origineel), k.tekst);
  struct Geval {
    std::size_t eind, na;
  };
  for (const Geval g : {Geval{0, 0}, Geval{1, 1}, Geval{2, 2}, Geval{3, 2}, Geval{4, 3}})
    EXPECT_EQ(k.origineel_na(g.eind, origineel.size()), g.na) << g.eind;
}

// Where every character lowers to exactly one, no positions are kept and a
// position is its own origin; once one lowers to several, every character
// has its origin, also those before it.
TEST(Tekens, KleinMetHerkomstZonderUitbreiding) {
  struct Geval {
    std::u32string origineel, klein;
    std::vector<std::uint32_t> herkomst;
  };
  const Geval gevallen[] = {
      {U"", U"", {}},
      {U"Betaal V\u00D3\u00D3R 1 Mei \u03A3 \u2019\u212A", U"betaal v\u00F3\u00F3r 1 mei \u03C3 \u2019k", {}},
      {U"AB\u0130", U"abi\u0307", {0, 1, 2, 2}},
      {U"\u0130\u00DFx", U"i\u0307\u00DFx", {0, 0, 1, 2}},
      {U"\u00C9\uFB01N", U"\u00E9\uFB01n", {}},
  };
  for (const Geval& g : gevallen) {
    const tekens::KleineTekst k = tekens::klein_met_herkomst(g.origineel);
    EXPECT_EQ(k.tekst, g.klein);
    EXPECT_EQ(k.tekst, tekens::klein(g.origineel));
    EXPECT_EQ(k.herkomst, g.herkomst);
    for (std::size_t i = 0; i < k.tekst.size(); ++i)
      EXPECT_EQ(k.herkomst_van(i), g.herkomst.empty() ? i : g.herkomst[i]);
    for (std::size_t e = 0; e + 1 < k.tekst.size(); ++e)
      EXPECT_EQ(k.origineel_na(e + 1, g.origineel.size()), k.herkomst_van(e) + 1);
  }
}

// Lowering one character at a time, also asked again (the mapping of
// characters beyond ASCII is remembered), gives what the lowering of UTF-8
// text gives for that character alone, over the whole Basic Multilingual
// Plane and a stride beyond it.
TEST(Tekens, KleinPerTekenAlsKleineLetters) {
  std::u32string alle;
  for (char32_t c = 0x80; c < 0x10000; ++c) alle.push_back(c);
  for (char32_t c = 0x10000; c <= 0x10FFFF; c += 97) alle.push_back(c);
  for (int ronde = 0; ronde < 2; ++ronde)
    for (char32_t c : alle) {
      std::string een;
      utf8::voeg_toe(een, c);
      ASSERT_EQ(tekens::naar_utf8(tekens::klein(std::u32string(1, c))), unicode::kleine_letters(een))
          << std::hex << static_cast<std::uint32_t>(c);
    }
  // Long texts lower to the same text and positions as character by character.
  const tekens::KleineTekst k = tekens::klein_met_herkomst(alle);
  EXPECT_EQ(k.tekst, tekens::klein(alle));
  ASSERT_FALSE(k.herkomst.empty());
  std::size_t plek = 0;
  for (std::size_t i = 0; i < alle.size(); ++i) {
    const std::size_t n = tekens::klein(alle.substr(i, 1)).size();
    for (std::size_t j = 0; j < n; ++j) ASSERT_EQ(k.herkomst[plek + j], i);
    plek += n;
  }
}
