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

// The end is trimmed from the back, as far as a walk from the start that
// decodes every character would trim it, damaged sequences included.
TEST(Utf8, KnipEindZoalsVanVoorAf) {
  auto van_voor_af = [](std::string_view s) {
    std::size_t eind = 0, pos = 0;
    while (pos < s.size())
      if (!unicode::is_witruimte(utf8::volgende(s, pos))) eind = pos;
    return s.substr(0, eind);
  };
  const std::string gevallen[] = {
      "", " ", "a", "a ", " a\t\r\n", "a\xC2\xA0", "a\xC2\xA0 \xE3\x80\x80\n", "\xC2\xA0\xC2\xA0",
      "a\xE2\x80\xA8 \xE2\x80\xAF", "a\xC3\xA9", "a\xC3\xA9 ", "a\xFF", "a\xFF ", "a \xC2", "a \xC2 ",
      "\xE3\x80", "a\xE3\x80\x80\x80", "\x80\xC2\xA0", "a\xC2\xA0\xC2", "\xC2\xA0\xFF\xC2\xA0",
      "x\xF0\x9F\x98\x80 \xC2\xA0", "a\xE2\x80\x8B", "a\x85", "a\xC2\x85", std::string("a\0 ", 3),
  };
  for (const auto& g : gevallen) EXPECT_EQ(utf8::knip_eind(g), van_voor_af(g)) << ::testing::PrintToString(g);
}

TEST(Utf8, NeemtRegelsMetHunEinde) {
  std::string_view tekst = "een\r\ntwee\n\ndrie\r";
  std::vector<std::string_view> regels;
  while (!tekst.empty()) regels.push_back(utf8::neem_regel(tekst));
  // A CR without its LF at the very end stays part of the line.
  EXPECT_EQ(regels, (std::vector<std::string_view>{"een", "twee", "", "drie\r"}));
}

TEST(Utf8, ProcentCoderen) {
  EXPECT_EQ(utf8::procent_codeer(""), "");
  EXPECT_EQ(utf8::procent_codeer("a b&c"), "a%20b%26c");
  EXPECT_EQ(utf8::procent_codeer("\xC3\xA9-._~Az09\r\n"), "%C3%A9-._~Az09%0D%0A");
}
