// Data Matrix codewords as text in every encodation.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codes/datamatrix_codering.h"

TEST(DmCodering, Codeersoorten) {
  struct Geval {
    const char* waarom;
    std::vector<std::uint8_t> woorden;
    // nullopt means the whole sequence must be refused, not read as empty or partial text.
    std::optional<std::string> tekst;
    // Rows that leave this out also check that the flag stays false.
    bool gs1 = false;
  } gevallen[] = {
      {"ASCII and digit pairs", {66, 50, 142, 129}, "A112"},
      {"padding ends the data", {66, 129, 175, 44}, "A"},
      {"upper shift", {235, 106}, "\xC3\xA9"},
      {"C40", {230, 91, 11}, "AIM"},
      {"C40 shift 2 and space", {230, 6, 68}, "! "},
      {"C40 upper shift", {230, 10, 255}, "\xC3\x81"},
      {"C40 unlatched, then ASCII", {230, 91, 11, 254, 66}, "AIMA"},
      {"Text", {239, 91, 11}, "aim"},
      {"X12", {238, 89, 218}, "AB*"},
      {"EDIFACT with unlatch, then ASCII", {240, 0x04, 0x27, 0xC0, 66}, "ABA"},
      {"Base 256", {231, 46, 170, 207}, "\xC3\xA9x"},
      {"Base 256 longer than the symbol", {231, 60, 170}, std::nullopt},
      {"GS1: first FNC1 dropped, later ones GS", {232, 131, 232, 142}, "01\x1D" "12", true},
      {"ECI 26", {241, 27, 235, 68, 235, 42}, "\xC3\xA9"},
      {"unknown ECI", {241, 15, 66}, std::nullopt},
      {"macro 05", {236, 66}, "[)>\x1E" "05\x1D" "A\x1E\x04"},
      {"codeword 0", {0}, std::nullopt},
      {"unassigned codeword", {250}, std::nullopt},
  };
  for (const auto& g : gevallen) {
    auto inhoud = lees_dm_codering(g.woorden);
    if (!g.tekst) {
      EXPECT_FALSE(inhoud.has_value()) << g.waarom;
      continue;
    }
    // Ends the test at the first unexpected refusal, since the lines below dereference the result.
    ASSERT_TRUE(inhoud) << g.waarom;
    EXPECT_EQ(inhoud->tekst, *g.tekst) << g.waarom;
    EXPECT_EQ(inhoud->gs1, g.gs1) << g.waarom;
  }
}
