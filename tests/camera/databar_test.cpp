// GS1 DataBar: the bits of an expanded symbol as element strings, and whole
// symbols from the committed pictures, turned.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "camera/codelezer.h"
#include "camera/databar_codering.h"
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
