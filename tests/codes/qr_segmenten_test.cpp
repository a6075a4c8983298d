// The data bits of a QR code as text in every mode and character set.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codes/qr_segmenten.h"

namespace {

// Writes bits most significant first, for building data streams.
struct Bits {
  // Holds one byte for each eight bits begun, so its size is n / 8 rounded up and the unwritten
  // low bits of the last byte are zero.
  std::vector<std::uint8_t> bytes;
  // Bits written so far, which is also the place of the next one. The Micro QR test hands it to
  // the reader as the exact length.
  int n = 0;
  // Takes the low `breedte` bits of w and drops higher ones. It returns the object itself so that
  // fields can be chained: zet(1, 4).zet(8, 10) gives 0001 0000001000, the bytes 0x10 0x20 with n
  // at 14.
  Bits& zet(std::uint32_t w, int breedte) {
    for (int i = breedte - 1; i >= 0; --i, ++n) {
      // The new byte must be there before the bit is set, as bytes.back() on an empty vector is
      // undefined.
      if (n % 8 == 0) bytes.push_back(0);
      if ((w >> i) & 1) bytes.back() |= std::uint8_t(0x80 >> (n % 8));
    }
    return *this;
  }
  Bits& tekst(const std::string& s) {
    // Characters follow the last bit written, not a byte border: after a 4-bit mode and an 8-bit
    // count each one straddles two bytes.
    for (unsigned char c : s) zet(c, 8);
    return *this;
  }
};

}  // namespace

// Each stream is laid out by hand as mode, count and data. The reader gets whole bytes without a
// bit count, so the zeros filling the last byte are read too: the "caf\xC3\xA9!" stream has 60
// bits, and the four zeros after it serve as terminator. The "X" stream fills its 40 bits exactly
// and must be read without one.
TEST(QrSegmenten, ModiEnTekensets) {
  struct Geval {
    const char* waarom;
    Bits bits;
    // Sets the width of the count field: a byte count takes 8 bits at version 1 and 16 at version
    // 10.
    int versie;
    // Without a value the reader must refuse the whole stream, not return the part it could read.
    std::optional<std::string> tekst;
    // In the one case that sets this, the characters 1%%%2 come out as 1, %, the separator 0x1D
    // and 2.
    bool gs1 = false;
  } gevallen[] = {
      {"numeric", Bits().zet(1, 4).zet(8, 10).zet(12, 10).zet(345, 10).zet(67, 7).zet(0, 4), 1, "01234567"},
      {"alphanumeric, odd count", Bits().zet(2, 4).zet(5, 9).zet(10 * 45 + 12, 11).zet(41 * 45 + 4, 11).zet(2, 6), 1,
       "AC-42"},
      {"bytes that are UTF-8", Bits().zet(4, 4).zet(6, 8).tekst("caf\xC3\xA9!"), 1, "caf\xC3\xA9!"},
      {"bytes that are not UTF-8 are ISO-8859-1", Bits().zet(4, 4).zet(4, 8).tekst("caf\xE9"), 1, "caf\xC3\xA9"},
      {"wide byte count from version 10", Bits().zet(4, 4).zet(2, 16).tekst("ok"), 10, "ok"},
      {"Kanji", Bits().zet(8, 4).zet(2, 8).zet(0x0D9F, 13).zet(0x1AAA, 13), 1, "\xE7\x82\xB9\xE8\x8C\x97"},
      {"ECI 26 then bytes", Bits().zet(7, 4).zet(26, 8).zet(4, 4).zet(2, 8).tekst("\xC3\xA9"), 1, "\xC3\xA9"},
      {"ECI 4 (ISO-8859-2)", Bits().zet(7, 4).zet(4, 8).zet(4, 4).zet(1, 8).tekst("\xB1"), 1, "\xC4\x85"},
      {"two-byte ECI number", Bits().zet(7, 4).zet(0x80, 8).zet(26, 8).zet(4, 4).zet(1, 8).tekst("A"), 1, "A"},
      {"unknown ECI", Bits().zet(7, 4).zet(14, 8).zet(4, 4).zet(1, 8).tekst("A"), 1, std::nullopt},
      {"invalid UTF-8 under ECI 26", Bits().zet(7, 4).zet(26, 8).zet(4, 4).zet(1, 8).tekst("\xE9"), 1, std::nullopt},
      {"GS1: % is FNC1, %% is %", Bits().zet(5, 4).zet(2, 4).zet(5, 9).zet(1 * 45 + 38, 11).zet(38 * 45 + 38, 11).zet(2, 6),
       1, "1%\x1D" "2", true},
      {"structured append header skipped", Bits().zet(3, 4).zet(0x0123, 16).zet(4, 4).zet(1, 8).tekst("X"), 1, "X"},
      {"truncated byte segment", Bits().zet(4, 4).zet(9, 8).tekst("abc"), 1, std::nullopt},
      {"numeric digit group above 999", Bits().zet(1, 4).zet(3, 10).zet(1000, 10), 1, std::nullopt},
      {"unknown mode", Bits().zet(6, 4).zet(0, 12), 1, std::nullopt},
      {"bad Shift_JIS in Kanji", Bits().zet(8, 4).zet(1, 8).zet(0x1FFF, 13), 1, std::nullopt},
  };
  for (const auto& g : gevallen) {
    auto inhoud = lees_qr_segmenten(g.bits.bytes, g.versie);
    if (!g.tekst) {
      EXPECT_EQ(inhoud.has_value(), false) << g.waarom << ": " << (inhoud ? inhoud->tekst : "");
      continue;
    }
    // Stops the test at the first stream refused, since the lines below dereference the result.
    ASSERT_TRUE(inhoud) << g.waarom;
    EXPECT_EQ(inhoud->tekst, *g.tekst) << g.waarom;
    EXPECT_EQ(inhoud->gs1, g.gs1) << g.waarom;
  }
}

// Micro QR: mode indicators of 0 to 3 bits, count widths by version, the
// terminator of 3 to 9 zeros (cut short where the data ends), and the data
// bits counted exactly (M1 and M3 end in a half codeword).
TEST(QrSegmenten, MicroQrModiEnEinde) {
  struct Geval {
    const char* waarom;
    Bits bits;
    // 1 to 4 for M1 to M4. The mode indicator is one bit shorter than this number, and the count
    // widths grow with it: a byte count has 4 bits at M3 and 5 at M4, where 17 characters need all
    // five.
    int versie;
    std::optional<std::string> tekst;
  } gevallen[] = {
      {"M1: digits, no mode indicator", Bits().zet(5, 3).zet(123, 10).zet(45, 7), 1, "12345"},
      {"M1: terminator after a digit", Bits().zet(1, 3).zet(7, 4).zet(0, 3).zet(0, 10), 1, "7"},
      {"M2: alphanumeric after numeric", Bits().zet(0, 1).zet(2, 4).zet(42, 7).zet(1, 1).zet(1, 3).zet(10, 6).zet(0, 5),
       2, "42A"},
      {"M3: bytes", Bits().zet(2, 2).zet(3, 4).tekst("K\xC3\xA9").zet(0, 7), 3, "K\xC3\xA9"},
      {"M3: Kanji", Bits().zet(3, 2).zet(2, 3).zet(0x0D9F, 13).zet(0x1AAA, 13).zet(0, 7), 3,
       "\xE7\x82\xB9\xE8\x8C\x97"},
      {"M4: three-bit modes, five-bit byte count", Bits().zet(2, 3).zet(17, 5).tekst("https://q.nl/abcd").zet(0, 9), 4,
       "https://q.nl/abcd"},
      {"M4: terminator cut short by the end", Bits().zet(1, 3).zet(2, 5).zet(10 * 45 + 11, 11).zet(0, 5), 4, "AB"},
      {"M2: alphanumeric pair out of range", Bits().zet(1, 1).zet(7, 3).zet(0x7FF, 11).zet(0x7FF, 11), 2, std::nullopt},
      {"M3: the count runs past the data", Bits().zet(2, 2).zet(9, 4).tekst("abc"), 3, std::nullopt},
      {"M1: digit group above 999", Bits().zet(3, 3).zet(1000, 10), 1, std::nullopt},
      {"M4: mode 4 is no mode", Bits().zet(4, 3).zet(1, 5).tekst("a"), 4, std::nullopt},
  };
  for (const auto& g : gevallen) {
    // The length goes along in bits because the bytes alone would round it up: the first case has
    // 20 bits in three bytes.
    auto inhoud = lees_microqr_segmenten(g.bits.bytes, std::size_t(g.bits.n), g.versie);
    if (!g.tekst) {
      EXPECT_FALSE(inhoud.has_value()) << g.waarom << ": " << (inhoud ? inhoud->tekst : "");
      continue;
    }
    ASSERT_TRUE(inhoud) << g.waarom;
    EXPECT_EQ(inhoud->tekst, *g.tekst) << g.waarom;
  }
  // The bits after the count are not read: a half codeword's spare nibble
  // holds nothing.
  const Bits m1 = Bits().zet(5, 3).zet(123, 10).zet(45, 7).zet(0xF, 4);
  auto inhoud = lees_microqr_segmenten(m1.bytes, 20, 1);
  ASSERT_TRUE(inhoud);
  EXPECT_EQ(inhoud->tekst, "12345");
  // With all 24 bits counted as data, the nibble 1111 follows the digits. Its first three bits are
  // no terminator but a count of 7, with one bit left to hold those digits, so nothing may be
  // returned.
  EXPECT_FALSE(lees_microqr_segmenten(m1.bytes, 24, 1));
}
