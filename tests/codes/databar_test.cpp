// GS1 DataBar: the bits of an expanded symbol as element strings, whole
// symbols from the committed pictures, turned, and Limited symbols along a
// line.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "codes/codelezer.h"
#include "codes/databar_codering.h"
#include "codes/streep_lijn.h"
#include "tests/codes/codebeelden.h"

namespace {

std::vector<std::uint8_t> bits_van(const std::string& s) {
  std::vector<std::uint8_t> b;
  for (char c : s)
    if (c == '0' || c == '1') b.push_back(std::uint8_t(c - '0'));
  return b;
}

// The runs of a row of modules (as zint --dump gives it, in hexadecimal, a
// set bit dark) between ten light modules, m pixels a module; dark runs
// spread wider by `spreiding` pixels.
Runs runs_van_rij(const std::string& hex, float m, float spreiding = 0) {
  std::vector<int> modules(10, 0);
  for (char c : hex) {
    if (c == ' ') continue;
    const int v = std::stoi(std::string(1, c), nullptr, 16);
    for (int b = 3; b >= 0; --b) modules.push_back(v >> b & 1);
  }
  modules.insert(modules.end(), 10, 0);
  Runs r;
  int kleur = 0, lengte = 0;
  for (int v : modules) {
    if (v != kleur) {
      r.push_back(float(lengte) * m + (kleur ? spreiding : -spreiding));
      kleur = v;
      lengte = 0;
    }
    ++lengte;
  }
  r.push_back(float(lengte) * m + spreiding);
  return r;
}

// The runs of a Limited symbol from its element widths: a light module
// and the guard bar, the left character, the check character and the right
// character (each from light to dark), a light module, the guard bar, and
// `achter` light modules (less than ten: then a bar); m pixels a module.
Runs beperkt_runs(const std::vector<int>& tekens, float m, int achter = 10) {
  Runs r = {11 * m, m};
  for (int w : tekens) r.push_back(float(w) * m);
  for (float w : {m, m, float(achter) * m}) r.push_back(w);
  if (achter < 10) r.insert(r.end(), {3 * m, 10 * m});
  return r;
}

// 0123456789012: left character, check character, right character.
const std::vector<int> BEPERKT_L = {1, 1, 6, 3, 2, 1, 1, 1, 4, 1, 1, 1, 2, 1};
const std::vector<int> BEPERKT_C = {1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 2, 2, 1, 1};
const std::vector<int> BEPERKT_R = {3, 3, 2, 2, 1, 1, 1, 1, 1, 1, 1, 4, 4, 1};

std::vector<int> achter_elkaar(std::initializer_list<std::vector<int>> delen) {
  std::vector<int> uit;
  for (const auto& d : delen) uit.insert(uit.end(), d.begin(), d.end());
  return uit;
}

std::vector<Streepvondst> beperkte(const Runs& r) {
  std::vector<Streepvondst> alles, uit;
  lees_databar(r, alles);
  for (auto& v : alles)
    if (v.formaat == Codeformaat::DataBarLimited) uit.push_back(v);
  return uit;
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

// An element string is given only when GS1 allows it: identifiers in use,
// fields of their length and kind, check digits and dates that can be.
TEST(DataBarCodering, ElementenKloppen) {
  struct Geval {
    const char* tekst;
    bool goed;
  } gevallen[] = {
      {"0121608822464296" "3103026778" "15241221" "10NZ", true},
      {"0109501101530003" "10AB-12/x%" "\x1d" "17251231", true},
      {"90A1b2*C3\x1d" "990123456789", true},
      {"01900123456789083922795", true},
      {"019001234567890839329781234", true},
      {"0190012345678908" "\x1d" "3103001750", true},     // a needless separator after a fixed field
      {"0121608822464297", false},                           // check digit
      {"00123456789012345670", false},                       // the SSCC's check digit
      {"011234567", false},                                   // too short
      {"0121608822464296" "3103" "02677", false},           // a weight one digit short
      {"0121608822464296" "3103" "02A778", false},          // a letter in a weight
      {"0121608822464296" "15241321", false},               // month 13
      {"0121608822464296" "15241232", false},               // day 32
      {"10" "ABCDEFGHIJKLMNOPQRSTU", false},                 // a batch of 21 characters
      {"10\x1d" "21X", false},                                // an empty field
      {"3922" "12A4", false},                                 // a price with a letter
      {"3922" "1234567890123456", false},                     // a price of sixteen digits
      {"3941" "123", false},                                  // a percentage of three digits
      {"0512345", false},                                     // no identifier begins 05
      {"9", false},
      {"", false},
  };
  for (const auto& g : gevallen) EXPECT_EQ(gs1_elementen_kloppen(g.tekst), g.goed) << g.tekst;
}

// A symbol whose check holds but whose element string GS1 does not allow
// (a GTIN of seven digits) gives no read.
TEST(DataBar, OngeldigeElementenGevenNiets) {
  const Grijsbeeld beeld = grijs_codebeeld("databar_exp_ongeldig.png");
  ASSERT_GT(beeld.breedte, 0u);
  EXPECT_TRUE(lees_codes_uit(beeld).empty());
}

// A line at an angle through the rows of a stacked expanded symbol crosses
// bars that, between the line's ends, pass for an omnidirectional symbol
// that fits badly: no such read. Both symbols are read: the rows the lines
// at an angle give the first leave work enough to join the second's.
TEST(DataBar, GeenOmniOverGestapeldeRijen) {
  const auto gelezen = lees_codes_uit(grijs_codebeeld("foto_databar_exp_gestapeld_paar.jpg"));
  for (const auto& c : gelezen) EXPECT_EQ(c.formaat, Codeformaat::DataBarExpanded) << c.tekst;
  EXPECT_TRUE(std::ranges::count(teksten(gelezen), "0148651584889378210DYSFA\x1d" "17050612"));
  EXPECT_TRUE(std::ranges::count(teksten(gelezen), "012629364506301321YM3UN482O7U\x1d" "3103175617"));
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
      // Rows that run the other way, and a row read from either end alike.
      {"databar_exp_gestapeld_lang.png", Codeformaat::DataBarExpanded, "012160882246429631030267781524122110NZ"},
      {"databar_exp_gestapeld_b1b2.png", Codeformaat::DataBarExpanded,
       "016755085797870015680222392222731\x1d" "1322122621UFX8A"},
      {"databar_beperkt.png", Codeformaat::DataBarLimited, "0101234567890128"},
      {"databar_beperkt_19.png", Codeformaat::DataBarLimited, "0119999999999991"},
      {"databar_beperkt_groot.png", Codeformaat::DataBarLimited, "0100000000000017"},
      // Turned well away from the rows and columns, photographed.
      {"foto_databar_gestapeld_schuin.jpg", Codeformaat::DataBar, "0147518125835076"},
      {"foto_databar_laag_schuin.jpg", Codeformaat::DataBar, "0129135792468013"},
      {"foto_databar_exp_gestapeld_schuin.jpg", Codeformaat::DataBarExpanded, "0190012345678908310300175015270131"},
      // A few degrees, at two pixels a module: each row's bars at an angle
      // lie in pieces on either side of its finder.
      {"foto_databar_gestapeld_8graden.jpg", Codeformaat::DataBar, "0109501101530003"},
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
      EXPECT_EQ(uit[0].vondst.tekst, gtin) << g.wat;
      EXPECT_EQ(uit[0].vondst.formaat, Codeformaat::DataBar) << g.wat;
    } else {
      EXPECT_TRUE(uit.empty()) << g.wat;
    }
  }
  // The symbol's other row reaches over every line that read the right
  // half as the nearest one did, not over a half of other characters.
  GelegenRij anders = rechts(a, 72);
  anders.rij.tekens[1].waarde = 401;
  const auto uit = databar_rijen_samen({a, rechts(a, 60), rechts(a, 64), rechts(a, 68), anders});
  ASSERT_EQ(uit.size(), 1u);
  ASSERT_EQ(uit[0].andere_rijen.size(), 1u);
  EXPECT_EQ(uit[0].andere_rijen[0].lijn_van, 60);
  EXPECT_EQ(uit[0].andere_rijen[0].lijn_tot, 68);
}

// A Limited symbol along a line reads only whole: the check character the
// characters call for, the guards, and light on both sides of it.
TEST(DataBarBeperkt, LangsEenLijn) {
  std::vector<int> verwisseld = BEPERKT_L;  // two odd elements swapped: the same group
  std::swap(verwisseld[2], verwisseld[4]);
  const std::vector<int> ander_controle = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 1, 1};  // check value 0
  struct Geval {
    const char* wat;
    Runs runs;
    const char* tekst;  // nullptr: no Limited
  } gevallen[] = {
      {"as printed", beperkt_runs(achter_elkaar({BEPERKT_L, BEPERKT_C, BEPERKT_R}), 3), "0101234567890128"},
      {"one pixel a module", beperkt_runs(achter_elkaar({BEPERKT_L, BEPERKT_C, BEPERKT_R}), 1), "0101234567890128"},
      {"from zint's row", runs_van_rij("50 39 42 94 AD 34 73 55 E1 40", 2.5f), "0101234567890128"},
      {"bars spread wider", runs_van_rij("50 39 42 94 AD 34 73 55 E1 40", 3, 0.6f), "0101234567890128"},
      {"bars thinner", runs_van_rij("50 39 42 94 AD 34 73 55 E1 40", 3, -0.6f), "0101234567890128"},
      {"another check character", beperkt_runs(achter_elkaar({BEPERKT_L, ander_controle, BEPERKT_R}), 3), nullptr},
      {"a damaged left character", beperkt_runs(achter_elkaar({verwisseld, BEPERKT_C, BEPERKT_R}), 3), nullptr},
      {"characters swapped", beperkt_runs(achter_elkaar({BEPERKT_R, BEPERKT_C, BEPERKT_L}), 3), nullptr},
      {"too little light after it", beperkt_runs(achter_elkaar({BEPERKT_L, BEPERKT_C, BEPERKT_R}), 3, 2), nullptr},
      // Other symbols: an EAN-13, an omnidirectional DataBar and the two
      // halves of a stacked one.
      {"EAN-13", runs_van_rij("A2 D3 B3 26 F4 EA B3 6C 85 72 74 4A", 3), nullptr},
      {"omnidirectional", runs_van_rij("51 D0 4F E1 4D BE C1 29 60 1C 6D 8D", 3), nullptr},
      {"stacked, upper half", runs_van_rij("51 D0 4F E1 4D BE 8", 3), nullptr},
      {"stacked, lower half", runs_van_rij("B0 4A 58 07 1B 63 4", 3), nullptr},
  };
  for (const auto& g : gevallen) {
    for (bool andersom : {false, true}) {
      auto uit = beperkte(andersom ? omgekeerd(g.runs) : g.runs);
      // Read from the far end the symbol is mirrored: no Limited.
      if (!g.tekst || andersom) {
        EXPECT_TRUE(uit.empty()) << g.wat << (andersom ? " mirrored: " : ": ") << (uit.empty() ? "" : uit[0].tekst);
        continue;
      }
      ASSERT_EQ(uit.size(), 1u) << g.wat;
      EXPECT_EQ(uit[0].tekst, g.tekst) << g.wat;
    }
  }
}
