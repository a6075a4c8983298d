#include <gtest/gtest.h>

#include "kern/opdrachtregel.h"
#include "kern/utf8.h"

using Woorden = std::vector<std::string>;

TEST(Opdrachtregel, SplitstVolgensWindowsRegels) {
  struct Geval {
    std::u16string regel;
    Woorden verwacht;
  };
  const Geval gevallen[] = {
      {u"Quorvel.exe", {}},
      {u"Quorvel.exe   ", {}},
      {uR"("C:\Program Files\Quorvel.exe" a b)", {"a", "b"}},
      {uR"(prog "C:\Mijn brieven\brief.pdf")", {R"(C:\Mijn brieven\brief.pdf)"}},
      {u"prog a\t\tb", {"a", "b"}},
      // Three backslashes and a quote: one backslash and a literal quote.
      {uR"(prog a\\\"b)", {R"(a\"b)"}},
      // Two backslashes and a quote: one backslash, and the quote switches quoting.
      {uR"(prog "a\\" b)", {R"(a\)", "b"}},
      // Two quotes inside quotes: a literal quote, and quoting goes on.
      {uR"(prog "a""b c")", {R"(a"b c)"}},
      // A pair of quotes on its own is an empty argument.
      {uR"(prog "" x)", {"", "x"}},
      {uR"(prog x "")", {"x", ""}},
      // Backslashes not before a quote stay; a trailing one too.
      {uR"(prog C:\map\ b\)", {R"(C:\map\)", R"(b\)"}},
      // A quoted path ending in a backslash keeps quoting on.
      {uR"(prog "C:\map\" --demo)", {R"(C:\map" --demo)"}},
      // A line that begins with a blank has an empty program name.
      {u" a b", {"a", "b"}},
      // Unpaired quote: the rest of the line is one argument.
      {uR"(prog "open einde)", {"open einde"}},
      // The program name: a backslash is plain, quotes are dropped.
      {uR"(C:\a"b c"\prog.exe z)", {"z"}},
  };
  for (const auto& g : gevallen) EXPECT_EQ(splits_opdrachtregel(g.regel), g.verwacht);
}

TEST(Opdrachtregel, OngepaardSurrogaatWordtVervangteken) {
  std::u16string regel = u"prog a";
  regel.push_back(static_cast<char16_t>(0xDC00));
  EXPECT_EQ(splits_opdrachtregel(regel), (Woorden{"a\xEF\xBF\xBD"}));
}

TEST(Opdrachtregel, OptiesZijnHeleArgumenten) {
  Woorden a = {"--taal", "en", "--TAAL", "nl", "--taal=de", "--taal", "x"};
  EXPECT_EQ(optie_gelijk(a, "--taal"), 0u);
  EXPECT_EQ(optiewaarde(a, "--taal"), "en");
  EXPECT_EQ(optie_gelijk(a, "--thema"), std::nullopt);
  EXPECT_EQ(optiewaarde(Woorden{"--taal"}, "--taal"), std::nullopt);
}

TEST(Opdrachtregel, QuotedArgumentsSplitBackUnchanged) {
  const std::vector<std::string> argumenten{"gewoon", "", "met spatie", "C:\\Program Files\\x\\", "a\"b",
                                            "\\\"", "eind\\\\", "tab\there", "C:\\map\\bestand.gguf"};
  std::u16string regel = u"programma.exe";
  for (const auto& a : argumenten) regel += u" " + utf8::naar_utf16(citeer_argument(a));
  EXPECT_EQ(splits_opdrachtregel(regel), argumenten);
  EXPECT_EQ(citeer_argument("gewoon"), "gewoon");
  EXPECT_EQ(citeer_argument("a b\\"), "\"a b\\\\\"");
}
