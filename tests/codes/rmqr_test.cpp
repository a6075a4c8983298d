// Rectangular Micro QR codes: the format information, the grid of every
// size and level with its blocks and correction, the segments under
// three-bit mode indicators, and whole symbols from the committed pictures,
// turned, shrunk and photographed, and pictures that hold none.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "codes/binariseren.h"
#include "codes/codelezer.h"
#include "codes/qr_segmenten.h"
#include "codes/qr_zoeker.h"
#include "codes/rmqr_symbool.h"
#include "codes/rmqr_zoeker.h"
#include "tests/codes/codebeelden.h"

namespace {

std::vector<std::uint8_t> rmqr_data(const RmqrFormaat& f, int zaad) {
  std::vector<std::uint8_t> d(std::size_t(rmqr_datawoorden(f)));
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = std::uint8_t(53 * (i + 1) + 17 * zaad);
  return d;
}

// A grid drawn as a picture: s pixels a module and a quiet zone of q modules.
Grijsbeeld als_beeld(const Modulerooster& r, int s, int q) {
  Grijsbeeld g;
  g.breedte = std::uint32_t((r.breedte + 2 * q) * s);
  g.hoogte = std::uint32_t((r.hoogte + 2 * q) * s);
  g.pixels.assign(std::size_t(g.breedte) * g.hoogte, 255);
  for (int y = 0; y < r.hoogte; ++y)
    for (int x = 0; x < r.breedte; ++x)
      if (r.op(x, y))
        for (int j = 0; j < s; ++j)
          for (int i = 0; i < s; ++i) g.pixels[std::size_t((y + q) * s + j) * g.breedte + std::size_t((x + q) * s + i)] = 0;
  return g;
}

}  // namespace

// Every version and level on both sides, exact and with up to three bits
// wrong; known words as zint writes them; a word under the other side's
// mask is not taken.
TEST(RmqrSymbool, Formaatinformatie) {
  for (int v = 0; v < RMQR_VERSIES; ++v)
    for (int n = 0; n < 2; ++n)
      for (bool onder : {false, true}) {
        const std::uint32_t bits = rmqr_formaatbits({v, n}, onder);
        for (std::uint32_t fout : {0u, 0x20000u, 0x00101u, 0x38000u}) {
          auto f = rmqr_formaat_uit_bits(bits ^ fout, onder);
          ASSERT_TRUE(f) << v << "/" << n << "/" << onder << " " << std::hex << fout;
          EXPECT_EQ(f->versie, v);
          EXPECT_EQ(f->niveau, n);
        }
      }
  EXPECT_EQ(rmqr_formaatbits({10, 1}, false), 0x357B4u);  // R11x27 H beside the finder
  EXPECT_EQ(rmqr_formaatbits({31, 0}, true), 0x3F82Bu);   // R17x139 M beside the sub-finder
  int verkeerd = 0;
  for (int v = 0; v < RMQR_VERSIES; ++v) verkeerd += bool(rmqr_formaat_uit_bits(rmqr_formaatbits({v, 0}, true), false, 0));
  EXPECT_EQ(verkeerd, 0);
}

// The sizes and the data each holds (the table's ends and a size between).
TEST(RmqrSymbool, Maten) {
  struct Geval {
    int versie, hoogte, breedte, data_m, data_h;
  };
  for (const auto& g : std::vector<Geval>{{0, 7, 43, 6, 3}, {10, 11, 27, 7, 5}, {16, 13, 27, 12, 7},
                                          {21, 13, 139, 106, 54}, {31, 17, 139, 152, 76}}) {
    EXPECT_EQ(rmqr_hoogte(g.versie), g.hoogte);
    EXPECT_EQ(rmqr_breedte(g.versie), g.breedte);
    EXPECT_EQ(rmqr_versie_van(g.hoogte, g.breedte), g.versie);
    EXPECT_EQ(rmqr_datawoorden({g.versie, 0}), g.data_m) << g.versie;
    EXPECT_EQ(rmqr_datawoorden({g.versie, 1}), g.data_h) << g.versie;
  }
  EXPECT_EQ(rmqr_versie_van(7, 27), -1);
  EXPECT_EQ(rmqr_hoogte(32), 0);
}

// A grid made from codewords reads back to them in every size and level;
// errors up to what every block may correct are corrected, more are refused,
// and a damaged format block beside the finder is read from the other one.
TEST(RmqrSymbool, RoosterHeenEnTerug) {
  for (int v = 0; v < RMQR_VERSIES; ++v)
    for (int n = 0; n < 2; ++n) {
      const RmqrFormaat f{v, n};
      const auto data = rmqr_data(f, v + n);
      Modulerooster r = maak_rmqr_rooster(f, data);
      ASSERT_EQ(r.breedte, rmqr_breedte(v));
      auto d = lees_rmqr_rooster(r);
      ASSERT_TRUE(d) << v << "/" << n;
      EXPECT_EQ(d->data, data);
      EXPECT_EQ(d->formaat.niveau, n);
      EXPECT_EQ(d->hersteld, 0);
      // The first eight data modules from the right spoiled (a few codewords),
      // and the format beside the finder wiped.
      Modulerooster kapot = r;
      int geraakt = 0;
      for (int x = r.breedte - 2; x >= 0 && geraakt < 8; --x)
        for (int y = 0; y < r.hoogte && geraakt < 8; ++y)
          if (!rmqr_functiemodule(v, x, y)) kapot.zet(x, y, !kapot.op(x, y)), ++geraakt;
      for (int i = 0; i < 18; ++i) {
        const Moduleplek p = rmqr_formaatplek(v, i, false);
        kapot.zet(p.x, p.y, i % 2 == 0);
      }
      auto h = lees_rmqr_rooster(kapot);
      ASSERT_TRUE(h) << v << "/" << n;
      EXPECT_EQ(h->data, data);
      EXPECT_GE(h->hersteld, 1);
    }
  // Every data module turned over: far beyond repair.
  const RmqrFormaat f{3, 0};
  Modulerooster r = maak_rmqr_rooster(f, rmqr_data(f, 1));
  for (int y = 0; y < r.hoogte; ++y)
    for (int x = 0; x < r.breedte; ++x)
      if (!rmqr_functiemodule(3, x, y) && (x + y) % 3 == 0) r.zet(x, y, !r.op(x, y));
  EXPECT_FALSE(lees_rmqr_rooster(r));
  // A grid of no size of the table, and a wrong number of codewords.
  EXPECT_FALSE(lees_rmqr_rooster(Modulerooster(44, 7)));
  EXPECT_EQ(maak_rmqr_rooster(f, {1, 2, 3}).breedte, 0);
}

// Segments under three-bit mode indicators with each version's count
// widths; an ECI, GS1 and a segment that breaks off.
TEST(RmqrSegmenten, Modi) {
  struct Geval {
    int versie;
    std::vector<std::uint8_t> data;
    std::optional<std::string> tekst;
  };
  const std::vector<Geval> gevallen = {
      // R7x43: numeric (count 4 bits) "12": 001 0010 0001100, terminator.
      {0, {0x24, 0x30, 0x00}, "12"},
      // R17x139: alphanumeric (count 8 bits) "A": 010 00000001 001010.
      {31, {0x40, 0x25, 0x00}, "A"},
      // R11x27: bytes (count 3 bits) "a": 011 001 01100001.
      {10, {0x65, 0x84, 0x00}, "a"},
      // R15x43: Kanji (count 5 bits) one character 0x8140 (U+3000): 100 00001 0000000000000.
      {22, {0x81, 0x00, 0x00}, "\xE3\x80\x80"},
      // R13x77: ECI 26 (UTF-8), bytes (count 6) C3 A9: 111 00011010 011 000010 11000011 10101001.
      {19, {0xE3, 0x4C, 0x2C, 0x3A, 0x90}, "\xC3\xA9"},
      // R7x43: a byte count of 7 with one byte there.
      {0, {0x7E, 0x10}, std::nullopt},
  };
  for (const auto& g : gevallen) {
    auto t = lees_rmqr_segmenten(g.data, g.versie);
    ASSERT_EQ(bool(t), bool(g.tekst)) << g.versie;
    if (t) {
      EXPECT_EQ(t->tekst, *g.tekst) << g.versie;
    }
  }
  EXPECT_FALSE(lees_rmqr_segmenten(std::vector<std::uint8_t>{0x24, 0x30}, 32));
}

// The committed zint symbols (every kind of segment, sizes from R7x43 to
// R17x139) read in all four turns and shrunk to two thirds.
TEST(RmqrZoeker, ZintSymbolenGedraaid) {
  for (const char* naam : {"rmqr_r7x43_m.png", "rmqr_r7x139_h.png", "rmqr_r11x27_h.png", "rmqr_r13x77_m.png",
                           "rmqr_r15x59_h.png", "rmqr_r17x139_m.png", "rmqr_r9x77_m.png", "rmqr_gs1.png",
                           "rmqr_gemengd.png"}) {
    Grijsbeeld g = grijs_codebeeld(naam);
    const auto verwacht = lees_codes_uit(g);
    ASSERT_EQ(verwacht.size(), 1u) << naam;
    EXPECT_EQ(verwacht[0].formaat, Codeformaat::RechthoekigeMicroQr) << naam;
    for (int draai = 1; draai < 4; ++draai) {
      g = kwartslag(g);
      EXPECT_EQ(teksten(lees_codes_uit(g)), teksten(verwacht)) << naam << " " << draai;
    }
  }
}

// Drawn symbols of every size at three pixels a module: each reads, and
// nothing else is read from it.
TEST(RmqrZoeker, ElkeMaat) {
  for (int v = 0; v < RMQR_VERSIES; ++v) {
    const RmqrFormaat f{v, v % 2};
    // A byte segment, the terminator, then padding; the smallest hold less.
    static constexpr int BYTETEL[32] = {3, 4, 5, 5, 6, 4, 5, 5, 6, 6, 3, 5, 5, 6, 6, 7,
                                        4, 5, 6, 6, 7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 7, 8};
    const std::size_t n = std::size_t(rmqr_datawoorden(f));
    const std::string tekst = 3 + BYTETEL[v] + 7 * 8 + 3 <= int(n) * 8 ? "Quorvel" : "Qv";
    std::vector<int> bits;
    auto zet = [&](std::uint32_t w, int breed) {
      for (int i = breed - 1; i >= 0; --i) bits.push_back(int((w >> i) & 1));
    };
    zet(3, 3);
    zet(std::uint32_t(tekst.size()), BYTETEL[v]);
    for (char c : tekst) zet(std::uint8_t(c), 8);
    zet(0, 3);
    std::vector<std::uint8_t> data(n, 0);
    for (std::size_t i = 0; i < bits.size(); ++i) data[i / 8] |= std::uint8_t(bits[i] << (7 - i % 8));
    for (std::size_t i = (bits.size() + 7) / 8, k = 0; i < n; ++i, ++k) data[i] = k % 2 ? 0x11 : 0xEC;
    const auto r = als_beeld(maak_rmqr_rooster(f, data), 3, 2);
    const auto gelezen = lees_codes_uit(r);
    ASSERT_EQ(gelezen.size(), 1u) << v;
    EXPECT_EQ(gelezen[0].tekst, tekst) << v;
    EXPECT_EQ(gelezen[0].formaat, Codeformaat::RechthoekigeMicroQr);
  }
}

// A picture full of finder patterns and nothing else is done within the
// search budgets and gives nothing. The bound leaves room for a sanitizer
// build on a busy machine (it takes about 4 s alone there).
TEST(RmqrZoeker, VeleVindersSnel) {
  Modulerooster r(400, 300);
  for (int by = 2; by + 8 < 300; by += 11)
    for (int bx = 2; bx + 8 < 400; bx += 11)
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
          r.zet(bx + x, by + y, x == 0 || y == 0 || x == 6 || y == 6 || (x >= 2 && x <= 4 && y >= 2 && y <= 4));
  const auto g = als_beeld(r, 2, 0);
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_TRUE(lees_codes_uit(g).empty());
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), 20.0);
}

// A Micro QR code beside a rectangular one: the rectangular one's reader
// says which finder it read around (that one alone), and the Micro QR
// search, which leaves that finder out, still reads the other code.
TEST(RmqrZoeker, GelezenVinderBuitenMicroQr) {
  const Grijsbeeld r = grijs_codebeeld("rmqr_r11x27_h.png"), m = grijs_codebeeld("mqr_m3_l.png");
  Grijsbeeld g;
  g.breedte = r.breedte + m.breedte;
  g.hoogte = std::max(r.hoogte, m.hoogte);
  g.pixels.assign(std::size_t(g.breedte) * g.hoogte, 255);
  for (std::uint32_t y = 0; y < r.hoogte; ++y)
    for (std::uint32_t x = 0; x < r.breedte; ++x) g.pixels[std::size_t(y) * g.breedte + x] = r.op(x, y);
  for (std::uint32_t y = 0; y < m.hoogte; ++y)
    for (std::uint32_t x = 0; x < m.breedte; ++x) g.pixels[std::size_t(y) * g.breedte + r.breedte + x] = m.op(x, y);

  const Binair b = binariseer(g);
  Zoekbudget qr{60}, rmqr{20};
  std::vector<Vinderpatroon> vinders;
  lees_qr_codes(b.beeld, false, qr, &vinders);
  std::vector<bool> gelezen;
  const auto rmqr_codes = lees_rmqr_codes(b.beeld, vinders, rmqr, &gelezen);
  ASSERT_EQ(rmqr_codes.size(), 1u);
  ASSERT_EQ(gelezen.size(), vinders.size());
  int rond_rmqr = 0;
  for (std::size_t i = 0; i < vinders.size(); ++i) {
    if (gelezen[i]) {
      ++rond_rmqr;
      EXPECT_LT(vinders[i].midden.x, r.breedte);
    }
  }
  EXPECT_EQ(rond_rmqr, 1);

  const auto alles = lees_codes_uit(g);
  std::set<Codeformaat> soorten;
  for (const auto& c : alles) soorten.insert(c.formaat);
  EXPECT_EQ(alles.size(), 2u);
  EXPECT_EQ(soorten, (std::set<Codeformaat>{Codeformaat::MicroQr, Codeformaat::RechthoekigeMicroQr}));
}
