// GS1 DataBar: the bits of an expanded symbol as element strings, and whole
// symbols from the committed pictures, turned.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "camera/codelezer.h"
#include "camera/databar_codering.h"
#include "camera/streep_lijn.h"
#include "tests/camera/codebeelden.h"

namespace {

std::vector<std::uint8_t> bits_van(const std::string& s) {
  std::vector<std::uint8_t> b;
  for (char c : s)
    if (c == '0' || c == '1') b.push_back(std::uint8_t(c - '0'));
  return b;
}

}  // namespace

// The general-purpose field: its three modes, their latches, FNC1 and the
// last digit in four bits; a value no mode has gives nothing.
TEST(DataBarCodering, AlgemeenVeld) {
  const std::string kop = "0 00 00 ";  // no composite, general purpose only, a length field
  struct Geval {
    std::string bits;
    std::optional<std::string> tekst;
  } gevallen[] = {
      {kop + "1101011 0010101", "9012"},
      {kop + "1101011 0100", "903"},
      {kop + "1110101 0010101", "9\x1D" "12"},
      {kop + "1101011 0000 100000 111110 01111 0010101", "90A/\x1D" "12"},
      {kop + "1101011 0000 111111", std::nullopt},
      {kop + "1101011 0000 00100 1011010 11111100 1000000 000 0010101", "90a A12"},
      {kop + "1101011 0000 00100 11111101", std::nullopt},
      {kop + "1101011 1110101", "909"},  // a closing FNC1 adds nothing
      {"0000", std::nullopt},
      {"0 01001", std::nullopt},  // a weight with no room for its number
  };
  for (const auto& g : gevallen) EXPECT_EQ(lees_databar_bits(bits_van(g.bits)), g.tekst) << g.bits;
}

TEST(DataBarCodering, Controlecijfer) {
  EXPECT_EQ(gs1_controlecijfer("2001234567890"), '9');
  EXPECT_EQ(gs1_controlecijfer("0950110153000"), '3');
  EXPECT_EQ(gs1_controlecijfer("9001234567890"), '8');
}

// Read whichever way round the symbol lies.
TEST(DataBar, Gedraaid) {
  struct Geval {
    const char* bestand;
    Codeformaat formaat;
    const char* tekst;
  } gevallen[] = {
      {"databar.png", Codeformaat::DataBar, "0120012345678909"},
      {"databar_laag.png", Codeformaat::DataBar, "0109501101530003"},
      {"databar_exp.png", Codeformaat::DataBarExpanded, "0198898765432106320201234515991231"},
      {"databar_gestapeld.png", Codeformaat::DataBar, "0120012345678909"},
      {"databar_gestapeld_omni.png", Codeformaat::DataBar, "0108710398500403"},
      {"databar_exp_gestapeld.png", Codeformaat::DataBarExpanded, "0198898765432106320201234515991231"},
  };
  for (const auto& g : gevallen) {
    const Grijsbeeld beeld = grijs_codebeeld(g.bestand);
    ASSERT_GT(beeld.breedte, 0u);
    for (const auto& [waarom, b] : std::vector<std::pair<std::string, Grijsbeeld>>{
             {"quarter", kwartslag(beeld)}, {"half", omgedraaid(beeld)}, {"three quarters", omgedraaid(kwartslag(beeld))}}) {
      auto r = lees_codes_uit(b);
      ASSERT_EQ(r.size(), 1u) << g.bestand << " " << waarom;
      EXPECT_EQ(r[0].formaat, g.formaat) << g.bestand << " " << waarom;
      EXPECT_EQ(r[0].tekst, g.tekst) << g.bestand << " " << waarom;
    }
  }
}

// The two halves of a stacked symbol join only as the symbol lays them out:
// read the same way, the right half under the left one (over it when read
// from the far end, the other way round across columns), with the same
// module, two modules wider, shifted along the line no further than a tilt
// of the symbol allows, with finders a symbol uses, and with no row of an expanded symbol there: inside an expanded
// symbol a pair and its finder often pass for a half, and one in 79 such
// joins passes the check.
TEST(DataBar, StapelhelftenSamen) {
  const float m = 2;
  auto links = [&](bool kolom, bool achteruit) {
    GelegenRij a;
    a.rij.soort = DataBarRij::Soort::Links;
    a.rij.vinder = 2;
    a.rij.tekens = {{100, 0, 10}, {200, 0, 20}};
    a.rij.begin = 100;
    a.rij.eind = 100 + 48 * m;
    a.rij.module = m;
    a.kolom = kolom;
    a.achteruit = achteruit;
    a.lijn = 50;
    return a;
  };
  // The four characters' shares of the check, 10 + 20 + 30 + 39, make 20:
  // finders 2 and 3.
  auto rechts = [&](const GelegenRij& a, float lijn) {
    GelegenRij b = a;
    b.rij.soort = DataBarRij::Soort::Rechts;
    b.rij.vinder = 3;
    b.rij.tekens = {{300, 0, 30}, {400, 0, 39}};
    b.rij.begin = a.rij.begin - m;
    b.rij.eind = a.rij.eind + m;
    b.lijn = lijn;
    return b;
  };
  const std::string gtin = "0107254790918004";
  struct Geval {
    const char* wat;
    std::vector<GelegenRij> rijen;
    bool gelezen;
  };
  const GelegenRij a = links(false, false);
  std::vector<Geval> gevallen = {
      {"halves under each other", {a, rechts(a, 60)}, true},
      {"turned half a turn", {links(false, true), rechts(links(false, true), 40)}, true},
      {"across columns", {links(true, false), rechts(links(true, false), 40)}, true},
      {"right half over the left one", {a, rechts(a, 40)}, false},
      {"across columns, the wrong side", {links(true, false), rechts(links(true, false), 60)}, false},
  };
  {
    GelegenRij b = rechts(a, 60);
    b.achteruit = true;
    gevallen.push_back({"read the other way", {a, b}, false});
  }
  {
    GelegenRij b = rechts(a, 60);
    b.rij.module = 1.3f * m;
    gevallen.push_back({"another module", {a, b}, false});
  }
  {
    GelegenRij b = rechts(a, 80);
    b.rij.begin += 30;
    b.rij.eind += 30;
    gevallen.push_back({"tilted", {a, b}, true});
    b.rij.begin += 6 * m;
    b.rij.eind += 6 * m;
    gevallen.push_back({"further along than across", {a, b}, false});
    b = rechts(a, 60);
    b.rij.eind += 4 * m;
    gevallen.push_back({"wider", {a, b}, false});
  }
  {
    GelegenRij a2 = a, b = rechts(a, 60);
    a2.rij.vinder = 0;
    b.rij.vinder = 8;
    b.rij.tekens[1].controle = 27;  // the shares add up to 8, which finders 0 and 8 would stand for
    gevallen.push_back({"finders no symbol uses", {a2, b}, false});
  }
  {
    GelegenRij e = a;
    e.rij.soort = DataBarRij::Soort::Uitgebreid;
    e.rij.tekens = {{5, 3, 0}, {6, 4, 0}, {7, 5, 0}};
    e.rij.begin = a.rij.begin - 20;
    e.rij.eind = a.rij.begin + 40;
    e.lijn = 70;
    gevallen.push_back({"a row of an expanded symbol beside it", {a, rechts(a, 60), e}, false});
  }
  for (const auto& g : gevallen) {
    auto uit = databar_rijen_samen(g.rijen);
    if (g.gelezen) {
      ASSERT_EQ(uit.size(), 1u) << g.wat;
      EXPECT_EQ(uit[0].second.tekst, gtin) << g.wat;
      EXPECT_EQ(uit[0].second.formaat, Codeformaat::DataBar) << g.wat;
    } else {
      EXPECT_TRUE(uit.empty()) << g.wat;
    }
  }
}
