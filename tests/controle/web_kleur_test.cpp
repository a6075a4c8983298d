// Style declarations, CSS colours and the locale-free number readers.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "controle/web_kleur.h"

namespace {
std::vector<Attribuut> stijl(std::string waarde) { return {{"class", "x"}, {"style", std::move(waarde)}}; }
}  // namespace

TEST(WebKleur, Stijlwaarde) {
  EXPECT_EQ(lees_stijlwaarde(stijl(" Color : red ; x"), "color").value_or("-"), "red");
  EXPECT_EQ(lees_stijlwaarde(stijl("background: url(http://a/b.png) no-repeat"), "background").value_or("-"),
            "url(http://a/b.png) no-repeat");
  // The bare color has no colon and is passed over. Of the two real declarations the first wins,
  // so the answer is blue and not red.
  EXPECT_EQ(lees_stijlwaarde(stijl("color;color:blue;color:red"), "color").value_or("-"), "blue");
  EXPECT_FALSE(lees_stijlwaarde(stijl("background-color: red"), "color"));
  EXPECT_FALSE(lees_stijlwaarde({{"class", "color:red"}}, "color"));
}

// A Kleur keeps red in the lowest byte, so rgb(1,2,3) is 0x030201. Channels are clamped and cut to
// whole numbers: 300 gives FF, -20 gives 00 and 127.9 gives 7F, together 0x7F00FF. In the same way
// nan and -inf end at 0 and inf at FF.
TEST(WebKleur, CssKleuren) {
  struct Geval {
    std::string tekst;
    std::optional<Kleur> kleur;
  } gevallen[] = {
      {"#fff", 0xFFFFFF},
      {" #00FF00 ", 0x00FF00},
      {"#ffff", std::nullopt},
      {"RED !important!important", 0x0000FF},
      {"red !important !important", std::nullopt},
      {"rgb(300, -20, 127.9)", 0x7F00FF},
      {"rgb(1,2,3", 0x030201},
      {"rgba(1,2,3))", 0x030201},
      {"rgba(1,2,3,0.5)", std::nullopt},
      {"rgb(1 2 3)", std::nullopt},
      {"rgb(10%, 0, 0)", std::nullopt},
      {"rgb(nan, inf, -inf)", 0x00FF00},
      {"rgb(0x10, 1e2, +.5)", std::nullopt},
      {"rgb(1e2, 1E+2, 2.55e2)", 0xFF6464},
      {"LightGrey", 0xD3D3D3},
      {"orange", 0x00A5FF},
      {"transparent", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& g : gevallen) EXPECT_EQ(lees_csskleur(g.tekst), g.kleur) << g.tekst;
}

TEST(WebKleur, GetallenZonderLandinstelling) {
  // A locale with a decimal comma must not change what a page means.
  const char* oud = std::setlocale(LC_NUMERIC, nullptr);
  // The text setlocale points to may be overwritten by the next call, so the name is copied before
  // the locale changes.
  const std::string bewaard = oud ? oud : "C";
  std::setlocale(LC_NUMERIC, "nl_NL.UTF-8");
  EXPECT_EQ(lees_decimaal("5.5"), 5.5);
  EXPECT_FALSE(lees_decimaal("5,5"));
  std::setlocale(LC_NUMERIC, bewaard.c_str());

  struct Geval {
    std::string tekst;
    std::optional<double> getal;
  } gevallen[] = {{"-0.25", -0.25}, {"+3", 3.0}, {"5.", 5.0}, {".5", 0.5}, {"1e3", 1000.0}, {"2E-1", 0.2},
                  {"0x1p3", std::nullopt}, {"1e", std::nullopt}, {".", std::nullopt}, {"", std::nullopt},
                  {" 1", std::nullopt}, {"1 ", std::nullopt}, {"++1", std::nullopt}, {"Infinity", INFINITY},
                  {"-INF", -INFINITY}, {"1e999", INFINITY}};
  for (const auto& g : gevallen) EXPECT_EQ(lees_decimaal(g.tekst), g.getal) << g.tekst;
  // A value too small for a double still reads as a number above zero, not as 0 or as absent.
  EXPECT_GT(lees_decimaal("1e-999").value_or(0), 0.0);
  // NaN equals nothing, itself included, so it cannot stand in the table above.
  EXPECT_TRUE(std::isnan(lees_decimaal("NaN").value_or(0)));

  // 2147483648 is one past INT32_MAX and must be absent, not wrapped round to a negative number.
  struct Heel {
    std::string tekst;
    std::optional<std::int32_t> getal;
  } gehele[] = {{"+1", 1}, {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX}, {"2147483648", std::nullopt},
                {"-", std::nullopt}, {"1.0", std::nullopt}, {"007", 7}, {"٣", std::nullopt}};
  for (const auto& g : gehele) EXPECT_EQ(lees_geheel_getal(g.tekst), g.getal) << g.tekst;
}
