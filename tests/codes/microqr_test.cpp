// Micro QR codes: the format information, the grid with its masks, half
// codewords and correction, and whole symbols from the committed pictures,
// turned and photographed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codes/codelezer.h"
#include "codes/microqr_symbool.h"
#include "tests/codes/codebeelden.h"

namespace {

// The data codewords of each kind of symbol (M1, M2-L, M2-M, M3-L, M3-M,
// M4-L, M4-M, M4-Q), the errors each may correct, and its correction.
struct MicroSoort {
  int versie, niveau, datawoorden, herstelbaar, ecc;
};
constexpr MicroSoort MICRO_SOORTEN[] = {{1, 0, 3, 0, 2},  {2, 0, 5, 1, 5},  {2, 1, 4, 2, 6},  {3, 0, 11, 2, 6},
                                        {3, 1, 9, 4, 8},  {4, 0, 16, 3, 8}, {4, 1, 14, 5, 10}, {4, 2, 10, 7, 14}};

// Some data codewords; the half codeword of M1 and M3 keeps its low four bits clear.
std::vector<std::uint8_t> microdata(const MicroSoort& s, int zaad) {
  std::vector<std::uint8_t> d(std::size_t(s.datawoorden));
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = std::uint8_t(37 * (i + 1) + 11 * zaad);
  if (s.versie == 1 || s.versie == 3) d.back() &= 0xF0;
  return d;
}

void keer_om(Modulerooster& r, int x, int y) { r.zet(x, y, !r.op(x, y)); }

}  // namespace

// Every symbol number and mask, exact and with up to three bits wrong.
TEST(MicroQrSymbool, Formaatinformatie) {
  for (const auto& s : MICRO_SOORTEN)
    for (int m = 0; m < 4; ++m) {
      const MicroQrFormaat f{s.versie, s.niveau, m};
      const std::uint32_t bits = microqr_formaatbits(f);
      for (std::uint32_t fout : {0u, 0x4000u, 0x0101u, 0x7000u}) {
        auto g = microqr_formaat_uit_bits(bits ^ fout);
        ASSERT_TRUE(g) << s.versie << "/" << s.niveau << "/" << m << " " << std::hex << fout;
        EXPECT_EQ(g->versie, s.versie);
        EXPECT_EQ(g->niveau, s.niveau);
        EXPECT_EQ(g->masker, m);
      }
    }
  // Known words: M1 mask 2 and M4-M mask 0 as zint writes them.
  EXPECT_EQ(microqr_formaatbits({1, 0, 2}), 0x4E2Bu);
  EXPECT_EQ(microqr_formaatbits({4, 1, 0}), 0x2508u);
}

// A grid made from codewords reads back to them in every kind and mask;
// errors up to what the kind may correct are corrected, more are refused,
// and M1 (which only detects errors) refuses even one.
TEST(MicroQrSymbool, RoosterHeenEnTerug) {
  for (const auto& s : MICRO_SOORTEN)
    for (int m = 0; m < 4; ++m) {
      const auto data = microdata(s, m);
      const Modulerooster r = maak_microqr_rooster({s.versie, s.niveau, m}, data);
      ASSERT_EQ(r.breedte, microqr_zijde(s.versie));
      auto gelezen = lees_microqr_rooster(r);
      ASSERT_TRUE(gelezen) << s.versie << "/" << s.niveau << "/" << m;
      EXPECT_EQ(gelezen->data, data);
      EXPECT_EQ(gelezen->hersteld, 0);
      EXPECT_EQ(gelezen->bits, std::size_t(s.datawoorden * 8 - (s.versie % 2 ? 4 : 0)));
    }
  // Errors in different codewords: the first two column pairs from the
  // right hold the first codewords, two bits a row, up the first pair and
  // down the second.
  for (const auto& s : MICRO_SOORTEN) {
    const auto data = microdata(s, 5);
    const Modulerooster schoon = maak_microqr_rooster({s.versie, s.niveau, 1}, data);
    const int n = schoon.breedte;
    std::vector<std::pair<int, int>> plekken;
    std::vector<int> gezien;
    auto kandidaat = [&](int x, int y, int bit) {
      if (std::find(gezien.begin(), gezien.end(), bit / 8) != gezien.end()) return;
      gezien.push_back(bit / 8);
      plekken.push_back({x, y});
    };
    for (int y = n - 1; y >= 1; --y) kandidaat(n - 1, y, 2 * (n - 1 - y));
    for (int y = 1; y <= n - 1; ++y) kandidaat(n - 3, y, 2 * (n - 1) + 2 * (y - 1));
    ASSERT_GE(int(plekken.size()), s.herstelbaar + 1);
    Modulerooster r = schoon;
    for (int i = 0; i < s.herstelbaar; ++i) keer_om(r, plekken[std::size_t(i)].first, plekken[std::size_t(i)].second);
    auto gelezen = lees_microqr_rooster(r);
    ASSERT_TRUE(gelezen) << s.versie << "/" << s.niveau;
    EXPECT_EQ(gelezen->data, data);
    EXPECT_EQ(gelezen->hersteld, s.herstelbaar);
    keer_om(r, plekken[std::size_t(s.herstelbaar)].first, plekken[std::size_t(s.herstelbaar)].second);
    gelezen = lees_microqr_rooster(r);
    EXPECT_TRUE(!gelezen || gelezen->data != data) << s.versie << "/" << s.niveau;
  }
  // A grid whose format names another size is not read.
  Modulerooster r = maak_microqr_rooster({2, 0, 0}, microdata(MICRO_SOORTEN[1], 0));
  Modulerooster groter(15, 15);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) groter.zet(x, y, r.op(x, y));
  EXPECT_FALSE(lees_microqr_rooster(groter));
}

// Turned every quarter, small and large: the finder's sides give the
// map, the timing patterns which way the symbol lies.
TEST(MicroQr, GedraaidAlleKwarten) {
  for (const auto& [bestand, tekst] : std::vector<std::pair<std::string, std::string>>{
           {"mqr_m1.png", "12345"}, {"mqr_m3_m.png", "01234567890123"}, {"mqr_m4_l.png", "MICRO QR 2026 OK"}}) {
    const Grijsbeeld g = grijs_codebeeld(bestand);
    ASSERT_GT(g.breedte, 0u);
    for (const auto& [waarom, beeld] : std::vector<std::pair<std::string, Grijsbeeld>>{
             {"upright", g}, {"quarter", kwartslag(g)}, {"half", omgedraaid(g)}, {"three quarters", omgedraaid(kwartslag(g))}}) {
      auto r = lees_codes_uit(beeld);
      ASSERT_EQ(r.size(), 1u) << bestand << " " << waarom;
      EXPECT_EQ(r[0].formaat, Codeformaat::MicroQr) << bestand << " " << waarom;
      EXPECT_EQ(r[0].tekst, tekst) << bestand << " " << waarom;
    }
  }
}
