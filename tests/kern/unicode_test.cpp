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

TEST(Unicode, Eigenschappen) {
  EXPECT_TRUE(unicode::is_witruimte(0x3000));
  EXPECT_FALSE(unicode::is_witruimte('x'));
  EXPECT_TRUE(unicode::is_letter(0xE9));
  EXPECT_TRUE(unicode::is_cijfer(0x663));  // Arabic-Indic three
  EXPECT_EQ(unicode::categorie(0x10FFFF), unicode::Categorie::Cn);
  EXPECT_EQ(unicode::naar_groot(0xE9), 0xC9u);
}
