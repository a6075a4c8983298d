#include <gtest/gtest.h>

#include "kern/unicode.h"

TEST(Unicode, KleineLetters) {
  EXPECT_EQ(unicode::kleine_letters("HALLO Wereld"), "hallo wereld");
  EXPECT_EQ(unicode::kleine_letters("\xC3\x89\xC3\x89N"), "\xC3\xA9\xC3\xA9n");
  // Capital I with dot above lower-cases to i and a combining dot.
  EXPECT_EQ(unicode::kleine_letters("\xC4\xB0"), "i\xCC\x87");
  // Final sigma at the end of a word, ordinary sigma elsewhere.
  EXPECT_EQ(unicode::kleine_letters("\xCE\x9F\xCE\xA3\xCE\x9F\xCE\xA3"), "\xCE\xBF\xCF\x83\xCE\xBF\xCF\x82");
  EXPECT_EQ(unicode::kleine_letters("\xCE\xA3"), "\xCF\x83");
}

// The final-sigma rule across ASCII neighbours: letters are cased, the
// apostrophe, full stop, colon, caret and backtick are skipped, anything else
// ends the word.
TEST(Unicode, SlotSigmaNaastAscii) {
  const std::pair<const char*, const char*> gevallen[] = {
      {"A\xCE\xA3", "a\xCF\x82"},      {"A\xCE\xA3" "B", "a\xCF\x83" "b"},  {"A'\xCE\xA3", "a'\xCF\x82"},
      {"A.\xCE\xA3", "a.\xCF\x82"},    {"z^\xCE\xA3", "z^\xCF\x82"},    {"z`\xCE\xA3", "z`\xCF\x82"},
      {"A \xCE\xA3", "a \xCF\x83"},    {"1\xCE\xA3", "1\xCF\x83"},      {"-\xCE\xA3", "-\xCF\x83"},
      {"'.\xCE\xA3", "'.\xCF\x83"},      {"Ab'.\xCE\xA3", "ab'.\xCF\x82"}, {"ABC", "abc"},
      {"A\xCE\xA3:B", "a\xCF\x83:b"},  {"A\xCE\xA3: ", "a\xCF\x82: "},  {"A\xCE\xA3" "1", "a\xCF\x82" "1"},
  };
  for (auto [invoer, verwacht] : gevallen) EXPECT_EQ(unicode::kleine_letters(invoer), verwacht) << invoer;
}

TEST(Unicode, Eigenschappen) {
  EXPECT_TRUE(unicode::is_witruimte(0x3000));
  EXPECT_FALSE(unicode::is_witruimte('x'));
  EXPECT_TRUE(unicode::is_letter(0xE9));
  EXPECT_TRUE(unicode::is_cijfer(0x663));  // Arabic-Indic three
  EXPECT_EQ(unicode::categorie(0x10FFFF), unicode::Categorie::Cn);
  EXPECT_EQ(unicode::naar_groot(0xE9), 0xC9u);
}

// ASCII white space is answered without the table: tab to carriage return
// and the space, nothing else, and beyond ASCII the table again.
TEST(Unicode, WitruimteInAscii) {
  for (char32_t c = 0; c < 0x80; ++c)
    EXPECT_EQ(unicode::is_witruimte(c), c == ' ' || (c >= 0x9 && c <= 0xD)) << static_cast<unsigned>(c);
  for (char32_t c : {0x85u, 0xA0u, 0x2028u}) EXPECT_TRUE(unicode::is_witruimte(c)) << static_cast<unsigned>(c);
  for (char32_t c : {0x80u, 0x9Cu, 0x200Bu}) EXPECT_FALSE(unicode::is_witruimte(c)) << static_cast<unsigned>(c);
}

TEST(Unicode, BidiKlasseEnSpiegelbeeld) {
  using K = unicode::BidiKlasse;
  const std::pair<char32_t, K> gevallen[] = {
      {'a', K::L},   {0x5D0, K::R},   {0x627, K::AL},   {'4', K::EN},  {0x663, K::AN},  {' ', K::WS},
      {'(', K::ON},  {0x2D, K::ES},   {0x64B, K::NSM},  {0x5FF, K::R},  // unassigned Hebrew block
      {0x4E00, K::L}, {0x200F, K::R},
  };
  for (auto [c, k] : gevallen) EXPECT_EQ(unicode::bidi_klasse(c), k) << std::hex << static_cast<uint32_t>(c);
  EXPECT_EQ(unicode::spiegelbeeld('('), U')');
  EXPECT_EQ(unicode::spiegelbeeld(']'), U'[');
  EXPECT_EQ(unicode::spiegelbeeld(0xAB), U'\u00BB');
  EXPECT_EQ(unicode::spiegelbeeld('a'), U'a');
}
