// Aztec: the error correction over its five fields, the data bits as text,
// and whole symbols from the committed pictures, turned, mirrored and
// skewed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "codes/aztec_codering.h"
#include "codes/aztec_correctie.h"
#include "codes/codelezer.h"
#include "tests/codes/codebeelden.h"

namespace {

// Values of the given widths as bits.
std::vector<std::uint8_t> als_bits(const std::vector<std::pair<int, int>>& waarden) {
  std::vector<std::uint8_t> b;
  for (auto [w, n] : waarden)
    for (int i = n - 1; i >= 0; --i) b.push_back(std::uint8_t((w >> i) & 1));
  return b;
}

Grijsbeeld gespiegeld(const Grijsbeeld& g) {
  Grijsbeeld s = g;
  for (std::uint32_t y = 0; y < g.hoogte; ++y)
    for (std::uint32_t x = 0; x < g.breedte; ++x) s.pixels[std::size_t(y) * g.breedte + x] = g.op(g.breedte - 1 - x, y);
  return s;
}

// Seen at a slant, twice as large: the bottom wider than the top, and
// sheared.
Grijsbeeld scheef(const Grijsbeeld& g) {
  Grijsbeeld s;
  s.breedte = 3 * g.breedte;
  s.hoogte = 5 * g.hoogte / 2;
  s.pixels.assign(std::size_t(s.breedte) * s.hoogte, 255);
  for (std::uint32_t y = 0; y < s.hoogte; ++y)
    for (std::uint32_t x = 0; x < s.breedte; ++x) {
      const double v = double(y) / s.hoogte;
      const double schaal = 0.9 + 0.25 * v;  // wider further down
      const double bx = (x - s.breedte / 2.0 - 0.1 * y) / schaal / 2 + g.breedte / 2.0;
      const double by = y / 2.4;
      if (bx >= 0 && by >= 0 && bx < g.breedte && by < g.hoogte)
        s.pixels[std::size_t(y) * s.breedte + x] = g.op(std::uint32_t(bx), std::uint32_t(by));
    }
  return s;
}

}  // namespace

// Errors within what the correction codewords carry are repaired in every
// field; more are not passed off as repaired.
TEST(AztecCorrectie, HerstelBinnenDeGrens) {
  std::mt19937 toeval(24778);
  struct Geval {
    int bits, data, ecc, fouten;
    bool herstelbaar;
  } gevallen[] = {
      {4, 2, 5, 2, true},        {4, 4, 6, 3, true},         {6, 10, 7, 3, true},  {8, 100, 40, 20, true},
      {10, 500, 200, 100, true}, {12, 1000, 400, 200, true}, {6, 10, 7, 5, false}, {8, 100, 40, 25, false},
  };
  for (const auto& g : gevallen) {
    std::vector<int> blok(std::size_t(g.data + g.ecc));
    for (int i = 0; i < g.data; ++i) blok[std::size_t(i)] = int(toeval() % (1u << g.bits));
    aztec_correctie(std::span<const int>(blok.data(), std::size_t(g.data)),
                    std::span<int>(blok.data() + g.data, std::size_t(g.ecc)), g.bits);
    const auto goed = blok;
    std::vector<int> plekken(blok.size());
    for (std::size_t i = 0; i < plekken.size(); ++i) plekken[i] = int(i);
    std::shuffle(plekken.begin(), plekken.end(), toeval);
    for (int i = 0; i < g.fouten; ++i)
      blok[std::size_t(plekken[std::size_t(i)])] ^= int(1 + toeval() % ((1u << g.bits) - 1));
    auto n = herstel_aztec_blok(blok, g.ecc, g.bits);
    if (g.herstelbaar) {
      ASSERT_TRUE(n) << g.bits << "/" << g.fouten;
      EXPECT_EQ(*n, g.fouten);
      EXPECT_EQ(blok, goed);
    } else {
      EXPECT_TRUE(!n || blok != goed) << g.bits << "/" << g.fouten;
    }
  }
  std::vector<int> te_lang(64, 1);
  EXPECT_FALSE(herstel_aztec_blok(te_lang, 10, 6)) << "a block longer than its field";
}

TEST(AztecCodering, Teksten) {
  std::vector<std::pair<int, int>> lang = {{31, 5}, {0, 5}, {9, 11}};  // binary shift of 40 bytes
  for (int i = 0; i < 40; ++i) lang.push_back({'a' + i % 26, 8});
  std::string lang_tekst;
  for (int i = 0; i < 40; ++i) lang_tekst += char('a' + i % 26);
  struct Geval {
    const char* waarom;
    std::vector<std::pair<int, int>> waarden;
    const char* tekst;  // nullptr: not read
    bool gs1 = false;
  } gevallen[] = {
      {"upper case and a space", {{2, 5}, {3, 5}, {1, 5}, {27, 5}}, "AB Z"},
      {"lower latch, upper shift", {{28, 5}, {2, 5}, {28, 5}, {3, 5}, {4, 5}}, "aBc"},
      {"mixed latch", {{29, 5}, {20, 5}, {2, 5}, {15, 5}, {27, 5}, {26, 5}}, "@\x01\x1B\x7F~"},
      {"punctuation shift and pairs", {{0, 5}, {2, 5}, {0, 5}, {5, 5}, {0, 5}, {29, 5}, {2, 5}}, "\r\n: {A"},
      {"punctuation latch and back", {{29, 5}, {30, 5}, {6, 5}, {26, 5}, {31, 5}, {2, 5}}, "!?A"},
      {"digits, comma, point, upper latch", {{30, 5}, {3, 4}, {12, 4}, {13, 4}, {11, 4}, {14, 4}, {2, 5}}, "1,.9A"},
      {"digit mode, upper shift", {{30, 5}, {15, 4}, {2, 5}, {2, 4}}, "A0"},
      {"binary shift returns to lower",
       {{28, 5}, {31, 5}, {1, 5}, {0xE9, 8}, {2, 5}},
       "\xC3\xA9"
       "a"},
      {"long binary shift", lang, lang_tekst.c_str()},
      {"FNC1 first: GS1",
       {{0, 5}, {0, 5}, {0, 3}, {30, 5}, {2, 4}, {3, 4}, {0, 4}, {0, 5}, {0, 3}, {4, 4}},
       "01\x1D"
       "2",
       true},
      {"ECI 26, UTF-8 bytes",
       {{0, 5}, {0, 5}, {2, 3}, {4, 4}, {8, 4}, {31, 5}, {2, 5}, {0xC3, 8}, {0xA9, 8}},
       "\xC3\xA9"},
      {"ECI 3, Latin-1 byte", {{0, 5}, {0, 5}, {1, 3}, {5, 4}, {31, 5}, {1, 5}, {0xE9, 8}}, "\xC3\xA9"},
      {"padding ones", {{2, 5}, {31, 5}, {31, 5}}, "A"},
      {"structured append header", {{29, 5}, {29, 5}, {1, 5}, {13, 5}, {1, 5}, {3, 5}, {4, 5}, {2, 5}}, "A"},
      {"FLG(7)", {{2, 5}, {0, 5}, {0, 5}, {7, 3}}, nullptr},
      {"unknown ECI", {{0, 5}, {0, 5}, {3, 3}, {11, 4}, {11, 4}, {11, 4}, {2, 5}}, nullptr},
      {"bytes break off", {{31, 5}, {3, 5}, {0x41, 8}, {0x2A, 6}}, nullptr},
      {"nothing", {}, nullptr},
  };
  for (const auto& g : gevallen) {
    auto t = lees_aztec_codering(als_bits(g.waarden));
    if (g.tekst) {
      ASSERT_TRUE(t) << g.waarom;
      EXPECT_EQ(t->tekst, g.tekst) << g.waarom;
      EXPECT_EQ(t->gs1, g.gs1) << g.waarom;
    } else {
      EXPECT_FALSE(t) << g.waarom;
    }
  }
  auto deel = lees_aztec_codering(als_bits({{29, 5}, {29, 5}, {1, 5}, {13, 5}, {1, 5}, {3, 5}, {4, 5}, {2, 5}}));
  ASSERT_TRUE(deel);
  EXPECT_EQ(deel->id, "L");
  EXPECT_EQ(deel->deel, 2);
  EXPECT_EQ(deel->delen, 3);
}

// Symbols turned every quarter and mirrored; a compact one seen at a slant.
TEST(Aztec, GedraaidGespiegeldScheef) {
  const std::pair<const char*, std::string> symbolen[] = {{"aztec_compact.png", "Kaartje 12345"},
                                                          {"aztec_eci.png",
                                                           "Gr\xC3\xBC\xC3\x9F"
                                                           "e \xE2\x82\xAC 2026"}};
  for (const auto& [naam, tekst] : symbolen) {
    const Grijsbeeld g = grijs_codebeeld(naam);
    ASSERT_GT(g.breedte, 0u);
    for (const auto& [waarom, beeld] :
         std::vector<std::pair<std::string, Grijsbeeld>>{{"quarter", kwartslag(g)},
                                                         {"half", omgedraaid(g)},
                                                         {"three quarters", omgedraaid(kwartslag(g))},
                                                         {"mirrored", gespiegeld(g)},
                                                         {"mirrored, quarter", kwartslag(gespiegeld(g))}}) {
      auto r = lees_codes_uit(beeld);
      ASSERT_EQ(r.size(), 1u) << naam << " " << waarom;
      EXPECT_EQ(r[0].formaat, Codeformaat::Aztec) << waarom;
      EXPECT_EQ(r[0].tekst, tekst) << naam << " " << waarom;
    }
  }
  auto r = lees_codes_uit(scheef(grijs_codebeeld("aztec_compact.png")));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].tekst, "Kaartje 12345");
}

// Photographed symbols, blurred until the bull's-eye and the modules run
// together (pictures of the benchmark's Aztec set, bench/codes_maak_bench.py
// MAP 60 --soort Aztec): a bull's-eye whose dark centre was lost with the
// light ring round it; centres found beside the true one, from which the
// rings further out show where it lies; modules that read only against
// their neighbours. Each reads what it must and nothing that is not there.
TEST(Aztec, WazigGefotografeerd) {
  struct Geval {
    const char* bestand;
    std::vector<std::string> te_lezen;
    std::vector<std::string> ook_erop;  // too blurred to be read
  };
  const Geval gevallen[] = {
      {"foto_aztec_licht_midden.png",
       {"22113929944733160316700006858609367402217385018161809069049601232660979608387537872202935565"},
       {"9676195901228181147138508077213702"}},
      {"foto_aztec_naast_midden.jpg", {"3690028140870507004813331477", "bKhLcnKDLXQfiSqYLYFviteebDmP"}, {}},
      {"foto_aztec_klein_naast_midden.jpg",
       {"PSeH(B@9AguQWq;YRWWIlVAXvsv&2Nwg;SMZLl#2YDjicfhu.:F-MsyHAwQ#ps(:!9/RAxGOwy8Cm:KXU72c)Ylv24S."},
       {}},
      // Read only with the modules set strongly against their neighbours.
      {"foto_aztec_zeer_wazig.jpg", {"NS 2026-11-04 Utrecht Centraal > Amsterdam Centraal 2e klas 78,85 EUR #RC13T4"}, {}},
      {"foto_aztec_wazig.jpg",
       {"CTOT\xC3\xAB"
        "PBqhsCJSGOBfhEq"},
       {}},
  };
  for (const auto& g : gevallen) {
    std::vector<std::string> gelezen;
    for (const auto& c : lees_codes_uit(grijs_codebeeld(g.bestand))) {
      EXPECT_EQ(c.formaat, Codeformaat::Aztec) << g.bestand << ": " << c.tekst;
      gelezen.push_back(c.tekst);
    }
    for (const auto& t : g.te_lezen)
      EXPECT_NE(std::find(gelezen.begin(), gelezen.end(), t), gelezen.end()) << g.bestand << " misses " << t;
    for (const auto& t : gelezen)
      EXPECT_TRUE(std::find(g.te_lezen.begin(), g.te_lezen.end(), t) != g.te_lezen.end() ||
                  std::find(g.ook_erop.begin(), g.ook_erop.end(), t) != g.ook_erop.end())
          << g.bestand << " read " << t;
  }
}

// A bull's-eye whose centre module ran together with the light ring round
// it: a light centre three modules wide, the rest of the symbol sharp.
TEST(Aztec, LichtMiddenVanDeRoos) {
  const std::pair<const char*, std::string> symbolen[] = {{"aztec_compact.png", "Kaartje 12345"},
                                                          {"aztec_vol.png", [] {
                                                             std::string t;
                                                             for (int i = 0; i < 150; ++i) t += "Reis ";
                                                             return t;
                                                           }()}};
  for (const auto& [naam, tekst] : symbolen) {
    Grijsbeeld g = grijs_codebeeld(naam);
    ASSERT_GT(g.breedte, 0u);
    // Four pixels a module; the centre module's first pixel at (midden, midden).
    const std::uint32_t midden = (g.breedte / 4) / 2 * 4;
    for (std::uint32_t y = midden - 4; y < midden + 8; ++y)
      for (std::uint32_t x = midden - 4; x < midden + 8; ++x) g.pixels[std::size_t(y) * g.breedte + x] = 255;
    for (const auto& beeld : {g, kwartslag(g)}) {
      auto r = lees_codes_uit(beeld);
      ASSERT_EQ(r.size(), 1u) << naam;
      EXPECT_EQ(r[0].formaat, Codeformaat::Aztec);
      EXPECT_EQ(r[0].tekst, tekst) << naam;
    }
  }
}
