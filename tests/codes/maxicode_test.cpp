// MaxiCode: the codeword bit places, the error correction of both
// messages, the code sets and the carrier message as text, and whole
// symbols from the committed pictures, turned, mirrored, scaled and skewed.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "codes/binariseren.h"
#include "codes/codelezer.h"
#include "codes/maxicode_codering.h"
#include "codes/maxicode_zoeker.h"
#include "tests/codes/codebeelden.h"

namespace {

// Mode 4 data codewords for the given message codewords, padded.
std::vector<int> modus(int m, std::vector<int> bericht) {
  std::vector<int> d{m};
  d.insert(d.end(), bericht.begin(), bericht.end());
  d.resize(m == 5 ? 78 : 94, 33);
  return d;
}

std::optional<MaxicodeInhoud> lees(const std::vector<int>& data) {
  auto w = maxicode_met_correctie(data);
  return lees_maxicode_woorden(w);
}

Grijsbeeld gespiegeld(const Grijsbeeld& g) {
  Grijsbeeld s = g;
  for (std::uint32_t y = 0; y < g.hoogte; ++y)
    for (std::uint32_t x = 0; x < g.breedte; ++x) s.pixels[std::size_t(y) * g.breedte + x] = g.op(g.breedte - 1 - x, y);
  return s;
}

// Through an affine map (with a white border): turned by `hoek` degrees,
// scaled and sheared.
Grijsbeeld vervormd(const Grijsbeeld& g, double hoek, double schaal, double schuin, double platter) {
  Grijsbeeld s;
  s.breedte = std::uint32_t(g.breedte * schaal * 1.6);
  s.hoogte = std::uint32_t(g.hoogte * schaal * 1.6);
  s.pixels.assign(std::size_t(s.breedte) * s.hoogte, 255);
  const double c = std::cos(hoek * 3.14159265358979 / 180), z = std::sin(hoek * 3.14159265358979 / 180);
  for (std::uint32_t y = 0; y < s.hoogte; ++y)
    for (std::uint32_t x = 0; x < s.breedte; ++x) {
      double u = (x - s.breedte / 2.0) / schaal, v = (y - s.hoogte / 2.0) / schaal / platter;
      u -= schuin * v;
      const double bx = c * u + z * v + g.breedte / 2.0, by = -z * u + c * v + g.hoogte / 2.0;
      if (bx >= 0 && by >= 0 && bx < g.breedte && by < g.hoogte)
        s.pixels[std::size_t(y) * s.breedte + x] = g.op(std::uint32_t(bx), std::uint32_t(by));
    }
  return s;
}

}  // namespace

// Every codeword bit has one module; the orientation marks hold none.
TEST(MaxicodeBits, ElkeBitEenModule) {
  std::multiset<int> bits;
  for (int r = 0; r < MAXICODE_RIJEN; ++r)
    for (int c = 0; c < MAXICODE_KOLOMMEN; ++c)
      if (maxicode_bitplek(r, c) >= 0) bits.insert(maxicode_bitplek(r, c));
  ASSERT_EQ(bits.size(), 864u);
  for (int b = 0; b < 864; ++b) EXPECT_EQ(bits.count(b), 1u) << b;
  for (const auto& o : maxicode_orientatie()) EXPECT_EQ(maxicode_bitplek(o.rij, o.kolom), -1);
  EXPECT_EQ(maxicode_orientatie().size(), 18u);
}

// Errors within what each message's correction carries are repaired:
// five in the primary message, ten in each half of the secondary one
// (fourteen in mode 5); more in the primary message are not passed off.
TEST(MaxicodeCorrectie, HerstelBinnenDeGrens) {
  std::mt19937 toeval(16023);
  struct Geval {
    int modus, primair, even, oneven;
    bool leest;
  } gevallen[] = {
      {4, 5, 0, 0, true}, {4, 0, 10, 10, true}, {4, 5, 10, 10, true}, {5, 0, 14, 14, true},
      {6, 2, 7, 3, true}, {4, 8, 0, 0, false}, {4, 0, 0, 14, false},
  };
  const std::vector<int> tekst = {8, 1, 12, 12, 15, 32, 53, 55, 54, 32, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (const auto& g : gevallen) {
    for (int ronde = 0; ronde < 20; ++ronde) {
      auto w = maxicode_met_correctie(modus(g.modus, tekst));
      auto bederf = [&](int van, int stap, int aantal, int n) {
        std::vector<int> plekken;
        for (int i = 0; i < aantal; ++i) plekken.push_back(van + stap * i);
        std::shuffle(plekken.begin(), plekken.end(), toeval);
        for (int i = 0; i < n; ++i) w[std::size_t(plekken[std::size_t(i)])] ^= 1 + int(toeval() % 63);
      };
      bederf(0, 1, 20, g.primair);
      bederf(20, 2, 62, g.even);
      bederf(21, 2, 62, g.oneven);
      auto r = lees_maxicode_woorden(w);
      if (g.leest) {
        ASSERT_TRUE(r) << g.modus << " " << g.primair << " " << g.even << " " << g.oneven;
        EXPECT_EQ(r->tekst, "HALLO 576 ABCDEFGHIJ");
        EXPECT_EQ(r->modus, g.modus);
      } else {
        EXPECT_TRUE(!r || r->tekst != "HALLO 576 ABCDEFGHIJ");
      }
    }
  }
}

// The code sets with their shifts, latches and lock-ins, nine digits, ECI,
// pads and structured append.
TEST(MaxicodeCodering, Teksten) {
  struct Geval {
    const char* wat;
    std::vector<int> bericht;
    std::string tekst;
    int deel = 0, delen = 0;
  } gevallen[] = {
      {"set A", {1, 26, 32, 48, 57, 58, 0, 28, 29, 30, 34, 47}, "AZ 09:\r\x1C\x1D\x1E\"/"},
      {"shift B", {1, 59, 1, 2}, "AaB"},
      {"latch B and back", {63, 1, 47, 52, 53, 54, 43, 63, 1}, "a @!|\\A"},
      {"two and three shifts to A", {63, 1, 56, 1, 2, 3, 57, 1, 2, 3, 4}, "aABcABCd"},
      {"shift C, D, E", {60, 0, 61, 0, 62, 1, 62, 30, 62, 36}, "\xC3\x80\xC3\xA0\x01\x1B\xC2\x9F"},
      {"lock-in C until latch A", {60, 60, 0, 1, 59, 48, 58, 1}, "\xC3\x80\xC3\x81 \xC2\x80" "A"},
      {"lock-in E, latch B", {62, 62, 1, 2, 63, 1}, "\x01\x02" "a"},
      {"nine digits", {1, 31, 7, 22, 60, 52, 21, 2}, "A123456789B"},
      {"nine digits with leading zeros", {31, 0, 0, 0, 0, 42}, "000000042"},
      {"ECI 7 (Cyrillic)", {27, 7, 62, 47, 61, 3}, "\xD0\x96\xD1\x83"},
      {"ECI in two codewords", {27, 32 | 0, 26, 1}, "A"},
      {"structured append", {33, 10, 1, 2}, "AB", 2, 3},
  };
  for (const auto& g : gevallen) {
    auto r = lees(modus(4, g.bericht));
    ASSERT_TRUE(r) << g.wat;
    EXPECT_EQ(r->tekst, g.tekst) << g.wat;
    EXPECT_EQ(r->deel, g.deel) << g.wat;
    EXPECT_EQ(r->delen, g.delen) << g.wat;
  }
  // An ECI the reader does not know, or one or nine digits that break off,
  // give nothing.
  std::vector<int> kapot = modus(4, {27, 32 | 14, 3, 1});  // ECI 899
  EXPECT_FALSE(lees(kapot)) << "unknown set";
  std::vector<int> eind(94, 1);
  eind[0] = 4;
  eind[90] = 31;
  EXPECT_FALSE(lees(eind)) << "digits cut off";
}

// Modes 2 and 3: postcode, country and class before the secondary message,
// or after the header of a message in the transport format.
TEST(MaxicodeCodering, Dragerbericht) {
  // The 60 bits of the primary message, low bits first.
  auto primair = [](int modus, std::uint64_t code, int land, int klasse) {
    const std::uint64_t bits = code | (std::uint64_t(land) << 36) | (std::uint64_t(klasse) << 46);
    std::vector<int> d{int(modus | ((bits & 3) << 4))};
    for (int i = 0; i < 9; ++i) d.push_back(int((bits >> (2 + 6 * i)) & 63));
    return d;
  };
  struct Geval {
    const char* wat;
    std::vector<int> data;
    std::string tekst;
  } gevallen[] = {
      {"mode 2, nine digits", primair(2, (9ull << 30) | 152382802, 840, 1), "152382802\x1D" "840\x1D" "001\x1D"},
      {"mode 2, five digits with a nought", primair(2, (5ull << 30) | 1234, 56, 999), "01234\x1D" "056\x1D" "999\x1D"},
      // B, 1, 0, 5, 0, space
      {"mode 3", primair(3, (2ull << 30) | (49ull << 24) | (48ull << 18) | (53ull << 12) | (48ull << 6) | 32, 56, 999),
       "B1050 \x1D" "056\x1D" "999\x1D"},
  };
  for (auto g : gevallen) {
    auto d = g.data;
    for (int c : {1, 2}) d.push_back(c);  // "AB"
    d.resize(94, 33);
    auto r = lees(d);
    ASSERT_TRUE(r) << g.wat;
    EXPECT_EQ(r->tekst, g.tekst + "AB") << g.wat;
    EXPECT_EQ(r->modus, g.data[0] & 15);
  }
  // [)>RS01GS96 + the carrier message + the rest.
  auto d = primair(2, (9ull << 30) | 152382802, 840, 1);
  for (int c : {63, 42, 59, 41, 40, 30, 63, 48, 49, 29, 57, 54, 1}) d.push_back(c);
  d.resize(94, 33);
  // ("[" and ">" lie in set B: latch B, "[", shift A, ")", ">", RS, latch A, ...)
  auto r = lees(d);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->tekst, std::string("[)>\x1E" "01\x1D" "96152382802\x1D" "840\x1D" "001\x1D" "A"));
}

// Modes 0, 1 and 7 and above are not read.
TEST(MaxicodeCodering, AndereModi) {
  for (int m : {0, 1, 7, 8, 15}) EXPECT_FALSE(lees(modus(m, {1, 2, 3}))) << m;
}

// Whole symbols: turned, mirrored, larger, smaller and sheared.
TEST(Maxicode, GedraaidGespiegeldScheef) {
  const Grijsbeeld g = grijs_codebeeld("maxi_modus4.png");
  const std::string verwacht = "Pakket 123456789 naar Utrecht; caf\xC3\xA9 \xC3\x86r\xC3\xB8 \xC2\xB1" "5 \xC2\xBF? {x}\x01";
  struct Geval {
    const char* wat;
    Grijsbeeld beeld;
  } gevallen[] = {
      {"quarter", kwartslag(g)},
      {"half", omgedraaid(g)},
      {"mirrored", gespiegeld(g)},
      {"turned 37 degrees", vervormd(g, 37, 1.0, 0, 1.0)},
      {"half size", vervormd(g, -12, 0.55, 0, 1.0)},
      {"twice as large", vervormd(g, 200, 2.0, 0, 1.0)},
      {"sheared and flattened", vervormd(g, 20, 1.2, 0.25, 0.75)},
  };
  for (const auto& c : gevallen) {
    auto r = lees_codes_uit(c.beeld);
    ASSERT_EQ(r.size(), 1u) << c.wat;
    EXPECT_EQ(r[0].formaat, Codeformaat::MaxiCode) << c.wat;
    EXPECT_EQ(r[0].tekst, verwacht) << c.wat;
  }
}

// Fitting the map to the modules is the costly step; the bull's-eye of an
// Aztec symbol (square rings) is no MaxiCode's and gets no such fit, while
// MaxiCode symbols that need it keep it. Each candidate takes one attempt
// from the budget, each fit one more.
TEST(Maxicode, AlleenRondeRingenVerfijnd) {
  struct Geval {
    const char* beeld;
    bool maxicode;
  } gevallen[] = {
      {"aztec_compact.png", false}, {"aztec_vol.png", false}, {"aztec_vol_geschaald.png", false},
      {"foto_aztec.jpg", false},    {"foto_maxi.jpg", true},  {"maxi_modus2.png", true},
  };
  for (const auto& c : gevallen) {
    const Grijsbeeld g = grijs_codebeeld(c.beeld);
    const Binair bin = binariseer(g);
    const Drempelbeeld b{g, bin.drempels};
    std::vector<MaxicodeKandidaat> kandidaten;
    rozen_per_rij(b, true, [&](const Rijruns& r) { return maxicode_kandidaten_in_rij(b, r, kandidaten); });
    Zoekbudget budget{40};
    const auto gelezen = lees_maxicode_bij(b, kandidaten, budget);
    EXPECT_EQ(gelezen.size(), c.maxicode ? 1u : 0u) << c.beeld;
    const long fits = 40 - budget.pogingen - long(kandidaten.size());
    if (c.maxicode)
      EXPECT_LE(fits, 1) << c.beeld;
    else
      EXPECT_EQ(fits, 0) << c.beeld;
  }
}
