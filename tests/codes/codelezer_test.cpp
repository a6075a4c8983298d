// The whole reader: every committed code picture (made by maak_fixtures.py
// with zint, qrencode and ImageMagick) reads to exactly the codes it holds,
// the same texts under Wine as natively; odd pictures give nothing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "codes/codelezer.h"
#include "tests/codes/codebeelden.h"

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

namespace {

// A white picture of the given size.
Grijsbeeld wit(std::uint32_t breedte, std::uint32_t hoogte) {
  Grijsbeeld g;
  g.breedte = breedte;
  g.hoogte = hoogte;
  g.pixels.assign(std::size_t(breedte) * hoogte, 255);
  return g;
}

// Rows y0 up to y1 of g, from x0 on, made the middle row of the UPC-E
// picture: a band of its bars.
void upce_band(Grijsbeeld& g, std::uint32_t x0, std::uint32_t y0, std::uint32_t y1) {
  static const Grijsbeeld upce = grijs_codebeeld("upce.png");
  ASSERT_LE(x0 + upce.breedte, g.breedte);
  for (std::uint32_t y = y0; y < y1; ++y)
    for (std::uint32_t x = 0; x < upce.breedte; ++x)
      g.pixels[std::size_t(y) * g.breedte + x0 + x] = upce.op(x, upce.hoogte / 2);
}

}  // namespace

// The same bars on rows far apart (a pattern that repeats, as noise can)
// are not one code read on two lines; bands close together, or one band
// crossed by two lines, are.
TEST(Codelezer, StreepcodeOpVerreRijen) {
  struct Geval {
    const char* waarom;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> banden;
    bool gelezen;
  } gevallen[] = {
      {"two thin bands 480 rows apart", {{40, 43}, {520, 523}}, false},
      {"three thin bands 240 rows apart", {{40, 43}, {280, 283}, {520, 523}}, false},
      {"two thin bands 12 rows apart", {{40, 43}, {52, 55}}, true},
      {"one band 14 rows high", {{300, 314}}, true},
  };
  for (const auto& c : gevallen) {
    Grijsbeeld g = wit(300, 600);
    for (const auto& [van, tot] : c.banden) upce_band(g, 80, van, tot);
    EXPECT_EQ(teksten(lees_codes_uit(g)), c.gelezen ? std::vector<std::string>{"01234565"} : std::vector<std::string>{})
        << c.waarom;
  }
}

// Bars across a two-dimensional symbol read (its error correction mends
// them) are its modules, not a code of their own; the same bars beside
// the symbol are. Each code read says where it lies.
TEST(Codelezer, StreepcodeBinnenSymbool) {
  struct Geval {
    const char* symbool;
    const char* waarom;
    std::uint32_t x0, y0;  // where the band of bars begins
    bool upce_gelezen;
  } gevallen[] = {
      {"aztec_vol.png", "across the symbol", 140, 130, false},
      {"aztec_vol.png", "beside the symbol", 520, 200, true},
      {"pdf417_getallen.png", "across the symbol", 140, 120, false},
      {"pdf417_getallen.png", "beside the symbol", 520, 120, true},
  };
  for (const auto& c : gevallen) {
    const Grijsbeeld symbool = grijs_codebeeld(c.symbool);
    ASSERT_GT(symbool.breedte, 0u);
    const auto alleen = lees_codes_uit(symbool);
    ASSERT_EQ(alleen.size(), 1u) << c.symbool;
    Grijsbeeld g = wit(700, 500);
    for (std::uint32_t y = 0; y < symbool.hoogte; ++y)
      for (std::uint32_t x = 0; x < symbool.breedte; ++x)
        g.pixels[std::size_t(60 + y) * g.breedte + 60 + x] = symbool.op(x, y);
    upce_band(g, c.x0, c.y0, c.y0 + 10);
    const auto codes = lees_codes_uit(g);
    std::vector<std::string> verwacht{alleen[0].tekst};
    if (c.upce_gelezen) verwacht.push_back("01234565");
    EXPECT_EQ(teksten(codes), verwacht) << c.symbool << " " << c.waarom;
    for (const auto& code : codes) {
      ASSERT_TRUE(code.hoeken) << code.tekst;
      // The corners lie round where the code was put.
      double x = 0, y = 0;
      for (const Punt& p : *code.hoeken) x += p.x / 4, y += p.y / 4;
      const bool upce = code.tekst == "01234565";
      EXPECT_NEAR(x, upce ? c.x0 + 67 : 60 + symbool.breedte / 2.0, upce ? 8 : 3) << c.waarom << " " << code.tekst;
      EXPECT_NEAR(y, upce ? c.y0 + 5 : 60 + symbool.hoogte / 2.0, upce ? 8 : 3) << c.waarom << " " << code.tekst;
    }
  }
}

// Symbols side by side, each picture's quiet zone against the next: each
// reads as it does alone. (A bull's-eye is not looked for inside a symbol
// read, nor a finder pattern or bull's-eye among a line code's bars, and
// no symbol lies inside another.)
TEST(Codelezer, SymbolenTegenElkaarAan) {
  const char* rijen[][3] = {{"qr_v1_l.png", "aztec_compact.png", "maxi_modus4.png"},
                            {"maxi_modus4.png", "dm_text.png", "aztec_compact.png"},
                            {"code93.png", "qr_v1_l.png", "aztec_compact.png"},
                            {"maxi_modus4.png", "code128.png", "databar.png"},
                            {"qr_v1_l.png", "databar_exp_gestapeld_lang.png", "aztec_compact.png"},
                            {"maxi_modus4.png", "databar_gestapeld.png", "qr_v1_l.png"}};
  for (const auto& namen : rijen) {
    std::vector<Grijsbeeld> symbolen;
    std::set<std::string> verwacht;
    std::uint32_t breedte = 20, hoogte = 0;
    for (const char* naam : namen) {
      symbolen.push_back(grijs_codebeeld(naam));
      ASSERT_GT(symbolen.back().breedte, 0u) << naam;
      const auto alleen = lees_codes_uit(symbolen.back());
      ASSERT_EQ(alleen.size(), 1u) << naam;
      verwacht.insert(alleen[0].tekst);
      breedte += symbolen.back().breedte;
      hoogte = std::max(hoogte, symbolen.back().hoogte + 20);
    }
    Grijsbeeld g = wit(breedte, hoogte);
    std::uint32_t x0 = 10;
    for (const auto& s : symbolen) {
      for (std::uint32_t y = 0; y < s.hoogte; ++y)
        for (std::uint32_t x = 0; x < s.breedte; ++x) g.pixels[std::size_t(10 + y) * g.breedte + x0 + x] = s.op(x, y);
      x0 += s.breedte;
    }
    const auto gelezen = teksten(lees_codes_uit(g));
    EXPECT_EQ(std::set<std::string>(gelezen.begin(), gelezen.end()), verwacht) << namen[0];
    EXPECT_EQ(gelezen.size(), 3u) << namen[0];
  }
}

// A working memory kept from reading to reading leaves nothing of one
// picture in the next: pictures of every size and kind read one after the
// other in one working memory (both ways round), and through the memories
// the reader keeps itself, give what each gives in a fresh one, corners and
// all.
TEST(Codelezer, WerkgeheugenVanEerdereLezingen) {
  const char* namen[] = {"foto_pdf417.jpg", "mqr_m1.png", "foto_maxi.jpg", "ean13.png", "dm_144.png",
                         "foto_databar_gestapeld.jpg", "foto_aztec.jpg", "qr_v1_l.png", "foto_ean.jpg"};
  auto beschreven = [](const std::vector<Codevondst>& codes) {
    std::vector<std::string> uit;
    for (const auto& c : codes) {
      std::string s = std::string(formaatnaam(c.formaat)) + " " + c.tekst;
      if (c.hoeken)
        for (const Punt& p : *c.hoeken) s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
      uit.push_back(s);
    }
    return uit;
  };
  std::vector<Grijsbeeld> beelden;
  std::vector<std::vector<std::string>> vers;
  for (const char* naam : namen) {
    beelden.push_back(grijs_codebeeld(naam));
    ASSERT_GT(beelden.back().breedte, 0u) << naam;
    Leeswerk eigen;
    vers.push_back(beschreven(lees_codes_uit(beelden.back(), {}, eigen)));
    EXPECT_FALSE(vers.back().empty()) << naam;
  }
  Leeswerk werk;
  for (int ronde = 0; ronde < 2; ++ronde)
    for (std::size_t k = 0; k < beelden.size(); ++k) {
      const std::size_t i = ronde == 0 ? k : beelden.size() - 1 - k;
      EXPECT_EQ(beschreven(lees_codes_uit(beelden[i], {}, werk)), vers[i]) << namen[i] << " ronde " << ronde;
      EXPECT_EQ(beschreven(lees_codes_uit(beelden[i])), vers[i]) << namen[i] << " ronde " << ronde;
    }
}
