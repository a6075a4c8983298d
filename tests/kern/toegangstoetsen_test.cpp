// Access keys: one of its own for each text of a window.

#include <gtest/gtest.h>

#include "kern/toegangstoetsen.h"

TEST(Toegangstoetsen, EenVrijeLetterPerTekst) {
  using S = Toetssoort;
  struct Geval {
    const char* waarom;
    // All texts of one window go in together and uit keeps their order, since a key held by one
    // text changes what another gets.
    std::vector<Toetstekst> in;
    std::vector<std::string> uit;
  };
  // In the first case N and R are held by the marked texts, so Name falls to its a; in New name
  // both words start with the taken n, so the e inside the first word is used. In the second,
  // &Save holds S and &Street moves on to its t.
  const Geval gevallen[] = {
      {"a marked key is kept, the others take the first free word start",
       {{"&Next"}, {"P&revious"}, {"Name", S::Letterlijk}, {"New name", S::Letterlijk}},
       {"&Next", "P&revious", "N&ame", "N&ew name"}},
      {"OK and Cancel keep their text; their keys count as taken",
       {{"OK", S::Vast}, {"&Save", S::Vast}, {"&Street"}, {"Cancel", S::Vast}},
       {"OK", "&Save", "S&treet", "Cancel"}},
      {"a marked key already taken is replaced by a free one", {{"&Open"}, {"&Overview"}}, {"&Open", "O&verview"}},
      {"the shortcut in brackets is used only when nothing before it is free",
       {{"&Find"}, {"Fi (Ctrl+G)"}, {"F (Ctrl+F)"}}, {"&Find", "F&i (Ctrl+G)", "F (&Ctrl+F)"}},
      {"a plain ampersand is shown, not taken as a key",
       {{"Smith & Sons", S::Letterlijk}, {"Tom && Ann"}}, {"&Smith && Sons", "&Tom && Ann"}},
      {"letters outside A to Z are passed over", {{"\xc3\xa9\xc3\xa9n", S::Letterlijk}}, {"\xc3\xa9\xc3\xa9&n"}},
      {"no free letter: no key, the text as it is shown",
       {{"&Ab"}, {"&Ba"}, {"ab & ba", S::Letterlijk}, {"&ab"}}, {"&Ab", "&Ba", "ab && ba", "ab"}},
      {"digits count", {{"&A"}, {"A1", S::Letterlijk}}, {"&A", "A&1"}},
      {"an ampersand before a space marks no key", {{"Dag & uur"}}, {"&Dag && uur"}},
  };
  for (const auto& g : gevallen) EXPECT_EQ(met_toegangstoetsen(g.in), g.uit) << g.waarom;
}

TEST(Toegangstoetsen, LetterEnGetoondeTekst) {
  struct Geval {
    const char* gemarkeerd;
    std::optional<char32_t> toets;
    const char* getoond;
  };
  // A && pair is read as one shown ampersand, so in A && &b only the last & marks a key. A lone &
  // at the end is dropped and gives no key. The letter r comes back as R, but 0xE9 comes back
  // unchanged.
  const Geval gevallen[] = {
      {"P&revious", U'R', "Previous"}, {"Tom && Ann", std::nullopt, "Tom & Ann"},
      {"A && &b", U'B', "A & b"},      {"Einde&", std::nullopt, "Einde"},
      {"&\xc3\xa9\xc3\xa9n", 0xE9, "\xc3\xa9\xc3\xa9n"},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(toegangstoets(g.gemarkeerd), g.toets) << g.gemarkeerd;
    EXPECT_EQ(zonder_toetsteken(g.gemarkeerd), g.getoond) << g.gemarkeerd;
  }
  // Each ampersand is doubled on its own, so && grows to four; left as it was, it would be shown
  // as a single one.
  EXPECT_EQ(als_letterlijk("a & b && c"), "a && b &&&& c");
}
