// The whole reader: every committed code picture (made by maak_fixtures.py
// with zint, qrencode and ImageMagick) reads to exactly the codes it holds,
// the same texts under Wine as natively; odd pictures give nothing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "camera/codelezer.h"
#include "tests/camera/codebeelden.h"

TEST(Codefixtures, ElkBeeldGeeftPreciesZijnCodes) {
  auto lijst = lees_bestand(codebeeld_pad("codes.jsonl"));
  ASSERT_TRUE(lijst);
  std::map<std::string, std::set<std::pair<std::string, std::string>>> verwacht;
  std::size_t begin = 0;
  while (begin < lijst->size()) {
    std::size_t eind = lijst->find('\n', begin);
    if (eind == std::string::npos) eind = lijst->size();
    auto j = nlohmann::json::parse(lijst->substr(begin, eind - begin));
    verwacht[j["bestand"].get<std::string>()].insert({j["formaat"].get<std::string>(), j["tekst"].get<std::string>()});
    begin = eind + 1;
  }
  ASSERT_GT(verwacht.size(), 20u);
  for (const auto& [bestand, codes] : verwacht) {
    std::set<std::pair<std::string, std::string>> gelezen;
    for (const auto& c : lees_codes_uit(grijs_codebeeld(bestand))) gelezen.insert({formaatnaam(c.formaat), c.tekst});
    EXPECT_EQ(gelezen, codes) << bestand;
  }
}

// Pictures without codes, however odd, give an empty list.
TEST(Codelezer, BeeldenZonderCodes) {
  auto vlak = [](std::uint32_t b, std::uint32_t h, std::uint8_t waarde) {
    Grijsbeeld g;
    g.breedte = b;
    g.hoogte = h;
    g.pixels.assign(std::size_t(b) * h, waarde);
    return g;
  };
  Grijsbeeld dambord = vlak(400, 300, 255), ruis = vlak(500, 400, 0);
  for (std::uint32_t y = 0; y < dambord.hoogte; ++y)
    for (std::uint32_t x = 0; x < dambord.breedte; ++x)
      dambord.pixels[std::size_t(y) * dambord.breedte + x] = ((x / 7 + y / 7) % 2) ? 0 : 255;
  std::uint32_t toeval = 12345;
  for (auto& p : ruis.pixels) p = std::uint8_t((toeval = toeval * 1103515245u + 12345u) >> 24);
  struct Geval {
    const char* waarom;
    Grijsbeeld beeld;
  } gevallen[] = {
      {"empty", vlak(0, 0, 0)},
      {"19 by 19", vlak(19, 19, 0)},
      {"1 by 100000", vlak(1, 100000, 0)},
      {"100000 by 1", vlak(100000, 1, 255)},
      {"all black", vlak(640, 480, 0)},
      {"all white", vlak(640, 480, 255)},
      {"checkerboard", dambord},
      {"noise", ruis},
      {"100 megapixels", vlak(10000, 10000, 255)},
  };
  for (const auto& g : gevallen) EXPECT_EQ(teksten(lees_codes_uit(g.beeld)), std::vector<std::string>{}) << g.waarom;
  // Pixels that do not match the size are not read.
  Grijsbeeld kapot = vlak(100, 100, 255);
  kapot.pixels.resize(50);
  EXPECT_TRUE(lees_codes_uit(kapot).empty());
}

// A Data Matrix symbol on a picture with large busy shapes beside it (a
// fine checkerboard that reaches the edge and one that does not, each one
// shape of many thousands of runs): the busy shapes are passed over, the
// symbol is read.
TEST(Codelezer, DataMatrixNaastDrukkeVormen) {
  const Grijsbeeld dm = grijs_codebeeld("dm_ascii.png");
  ASSERT_GT(dm.breedte, 0u);
  Grijsbeeld g;
  g.breedte = 900;
  g.hoogte = 500;
  g.pixels.assign(std::size_t(g.breedte) * g.hoogte, 255);
  auto dambord = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
    for (std::uint32_t y = y0; y < y1; ++y)
      for (std::uint32_t x = x0; x < x1; ++x) g.pixels[std::size_t(y) * g.breedte + x] = (x + y) % 2 ? 0 : 255;
  };
  dambord(0, 0, 250, 500);
  dambord(300, 100, 500, 400);
  // The symbol four times enlarged, well apart from both.
  const std::uint32_t x0 = 600, y0 = 150, schaal = 4;
  ASSERT_LE(x0 + dm.breedte * schaal, g.breedte);
  ASSERT_LE(y0 + dm.hoogte * schaal, g.hoogte);
  for (std::uint32_t y = 0; y < dm.hoogte * schaal; ++y)
    for (std::uint32_t x = 0; x < dm.breedte * schaal; ++x)
      g.pixels[std::size_t(y0 + y) * g.breedte + x0 + x] = dm.op(x / schaal, y / schaal);
  EXPECT_EQ(teksten(lees_codes_uit(g)), std::vector<std::string>{"Hallo 12345678"});
}
