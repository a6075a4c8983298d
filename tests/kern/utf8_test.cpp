#include <gtest/gtest.h>

#include "kern/unicode.h"
#include "kern/utf8.h"

TEST(Utf8, HerstelVervangtOngeldigeReeksen) {
  struct Geval {
    std::string in, uit;
  };
  const Geval gevallen[] = {
      {"abc", "abc"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      // A character cut in two: one replacement for the whole valid prefix.
      {"\xE2\x82", "\xEF\xBF\xBD"},
      {"\xE2\x82x", "\xEF\xBF\xBDx"},
      // Surrogates encoded in UTF-8 are not valid.
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(utf8::herstel(g.in), g.uit) << g.in;
    EXPECT_EQ(utf8::is_geldig(g.in), g.in == g.uit) << g.in;
  }
}

TEST(Utf8, Utf16HeenEnTerug) {
  std::string tekst = "Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80";
  auto u = utf8::naar_utf16(tekst);
  EXPECT_EQ(u.size(), utf8::utf16_lengte(tekst));
  EXPECT_EQ(u.size(), 7u);
  EXPECT_EQ(utf8::uit_utf16(u), tekst);
  // A lone surrogate becomes U+FFFD.
  EXPECT_EQ(utf8::uit_utf16(u"a\xD800" "b"), "a\xEF\xBF\xBD" "b");
}

TEST(Utf8, KniptUnicodeWitruimte) {
  EXPECT_EQ(utf8::knip(" \t\xC2\xA0waarde\xE3\x80\x80 "), "waarde");
  EXPECT_EQ(utf8::knip_begin("  a "), "a ");
  EXPECT_EQ(utf8::knip_eind("  a "), "  a");
  EXPECT_EQ(utf8::knip("   "), "");
}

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
