// PDF417: the error correction over GF(929), the codewords as text, and
// whole symbols from the committed pictures, turned and damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "codes/codelezer.h"
#include "codes/pdf417_codering.h"
#include "codes/pdf417_correctie.h"
#include "codes/pdf417_zoeker.h"
#include "codes/streep_lijn.h"
#include "kern/teksten.h"
#include "tests/codes/codebeelden.h"

namespace {

std::vector<int> met_correctie(std::vector<int> data, int k) {
  std::vector<int> ec(std::size_t(k), 0);
  pdf417_correctie(data, ec);
  data.insert(data.end(), ec.begin(), ec.end());
  return data;
}

}  // namespace

// Errors and erasures within what k correction codewords can carry are
// repaired, at every size; one error more is not passed off as repaired.
TEST(Pdf417Correctie, HerstelBinnenDeGrens) {
  std::mt19937 toeval(929);
  struct Geval {
    int data, k, fouten, wissen;
    bool herstelbaar;
  } gevallen[] = {
      {10, 2, 1, 0, true},   {10, 2, 0, 2, true},   {30, 8, 4, 0, true},   {30, 8, 2, 4, true},
      {30, 8, 0, 8, true},   {200, 64, 32, 0, true}, {400, 512, 100, 300, true}, {800, 128, 64, 0, true},
      {30, 8, 5, 0, false},  {200, 64, 20, 25, false},
  };
  for (const auto& g : gevallen) {
    std::vector<int> data(std::size_t(g.data));
    for (auto& d : data) d = int(toeval() % 900);
    data[0] = g.data;
    const auto goed = met_correctie(data, g.k);
    auto woorden = goed;
    std::vector<int> plekken(woorden.size());
    for (std::size_t i = 0; i < plekken.size(); ++i) plekken[i] = int(i);
    std::shuffle(plekken.begin(), plekken.end(), toeval);
    std::vector<int> wissen(plekken.begin() + g.fouten, plekken.begin() + g.fouten + g.wissen);
    for (int i = 0; i < g.fouten + g.wissen; ++i) woorden[std::size_t(plekken[std::size_t(i)])] = int((goed[std::size_t(plekken[std::size_t(i)])] + 1 + toeval() % 927) % 929);
    auto n = herstel_pdf417(woorden, g.k, wissen);
    if (g.herstelbaar) {
      ASSERT_TRUE(n) << g.data << "/" << g.k;
      EXPECT_EQ(woorden, goed);
    } else {
      EXPECT_TRUE(!n || woorden != goed) << g.data << "/" << g.k;
    }
  }
}

TEST(Pdf417Codering, Teksten) {
  struct Geval {
    const char* waarom;
    std::vector<int> woorden;
    const char* tekst;  // nullptr: not read
  } gevallen[] = {
      {"upper letters", {2, 1}, "AB"},
      {"latch to lower, pad", {3, 27, 59}, "Ab"},
      {"latch to mixed", {2, 28 * 30 + 1}, "1"},
      {"shift to punctuation", {3, 29, 10 * 30 + 29}, "A!"},
      {"lower, shift to upper", {3, 27 * 30 + 0, 27 * 30 + 1}, "aB"},
      {"byte shift inside text", {5, 0 * 30 + 27, 913, 200, 1 * 30 + 29}, "A\xC3\x88" "b"},
      {"filler before a byte shift", {6, 27 * 30 + 7, 7 * 30 + 29, 913, 231, 6 * 30 + 29}, "hh\xC3\xA7g"},
      {"bytes one to a codeword", {4, 901, 65, 66}, "AB"},
      {"six bytes in five codewords", {7, 924, 109, 326, 368, 127, 330}, "ABCDEF"},
      {"numbers", {4, 902, 1, 223}, "123"},
      {"UTF-8 by ECI", {6, 927, 26, 901, 195, 169}, "\xC3\xA9"},
      {"ECI before the text", {4, 927, 3, 1}, "AB"},
      {"ECI amid lower case text", {5, 27 * 30 + 0, 927, 3, 1 * 30 + 29}, "ab"},
      {"byte shift among bytes", {5, 901, 65, 913, 66}, "AB"},
      {"macro block ends the text", {6, 1, 928, 111, 100, 922}, "AB"},
      {"padding", {4, 1, 900, 900}, "AB"},
      {"wrong length", {3, 1}, nullptr},
      {"number without its leading 1", {3, 902, 5}, nullptr},
      {"byte above 255", {3, 901, 300}, nullptr},
      {"unknown ECI", {4, 927, 899, 1}, nullptr},
      {"codeword out of range", {2, 929}, nullptr},
      {"nothing", {1}, nullptr},
      {"byte shift after numbers", {5, 902, 1, 913, 65}, "A"},
  };
  for (const auto& g : gevallen) {
    auto t = lees_pdf417_codering(g.woorden);
    if (g.tekst) {
      ASSERT_TRUE(t) << g.waarom;
      EXPECT_EQ(*t, g.tekst) << g.waarom;
    } else {
      EXPECT_FALSE(t) << g.waarom;
    }
  }
}

// Turned every quarter, and with a band across its codeword columns
// wiped out (its rows are read on either side of it).
TEST(Pdf417, GedraaidEnBeschadigd) {
  const Grijsbeeld g = grijs_codebeeld("pdf417_getallen.png");
  ASSERT_GT(g.breedte, 0u);
  const std::string tekst = "3141592653589793238462643383279502884197169399375105";
  Grijsbeeld kapot = g;
  for (std::uint32_t y = 0; y < g.hoogte; ++y)
    for (std::uint32_t x = g.breedte * 45 / 100; x < g.breedte * 55 / 100; ++x) kapot.pixels[std::size_t(y) * g.breedte + x] = 255;
  for (const auto& [waarom, beeld] : std::vector<std::pair<std::string, Grijsbeeld>>{
           {"quarter", kwartslag(g)}, {"half", omgedraaid(g)}, {"three quarters", omgedraaid(kwartslag(g))},
           {"wiped band", kapot}}) {
    auto r = lees_codes_uit(beeld);
    ASSERT_EQ(r.size(), 1u) << waarom;
    EXPECT_EQ(r[0].formaat, Codeformaat::Pdf417) << waarom;
    EXPECT_EQ(r[0].tekst, tekst) << waarom;
  }
}

// The macro block: segment index, file id, the segment count field and the
// last-segment mark; a segment index outside numeric compaction gives none.
TEST(Pdf417Codering, Macroblok) {
  auto m = lees_pdf417_macro(std::vector<int>{10, 1, 2, 928, 111, 101, 8, 24, 923, 1, 111, 103, 922});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->segment, 1);
  EXPECT_EQ(m->bestand, (std::vector<int>{8, 24}));
  EXPECT_EQ(m->aantal, 3);
  EXPECT_TRUE(m->laatste);
  auto zonder_velden = lees_pdf417_macro(std::vector<int>{6, 1, 928, 111, 100, 7});
  ASSERT_TRUE(zonder_velden);
  EXPECT_EQ(zonder_velden->segment, 0);
  EXPECT_FALSE(zonder_velden->aantal);
  EXPECT_FALSE(zonder_velden->laatste);
  EXPECT_FALSE(lees_pdf417_macro(std::vector<int>{5, 1, 928, 5, 5}));
  EXPECT_FALSE(lees_pdf417_macro(std::vector<int>{3, 1, 2}));
}

// Segments of one file id join in their order wherever they were read;
// missing ones are named, and without a count or last mark the text says
// more may follow. Other symbols stay as they are.
TEST(Pdf417Delen, BerichtenUitSegmenten) {
  auto deel = [](std::string t, int segment, int id, std::optional<int> aantal, bool laatste) {
    return Pdf417Vondst{std::move(t), Pdf417Macro{segment, {id}, aantal, laatste}};
  };
  const std::string mist = tekst_met("Pdf417DelenOntbreken", {"2", "3"});
  const std::string meer = tekst_met("Pdf417MisschienMeer", {"2"});
  struct Geval {
    const char* waarom;
    std::vector<Pdf417Vondst> vondsten;
    std::vector<std::string> berichten;
  } gevallen[] = {
      {"all, out of order", {deel("c", 2, 5, 3, true), deel("a", 0, 5, 3, false), deel("b", 1, 5, 3, false)}, {"abc"}},
      {"one missing", {deel("c", 2, 5, 3, false), deel("a", 0, 5, 3, false)}, {"ac\n" + mist}},
      {"last mark only", {deel("a", 0, 5, std::nullopt, false), deel("b", 1, 5, std::nullopt, true)}, {"ab"}},
      {"no count", {deel("a", 0, 5, std::nullopt, false), deel("b", 1, 5, std::nullopt, false)}, {"ab\n" + meer}},
      {"two files and a plain symbol",
       {deel("x", 0, 1, 1, true), Pdf417Vondst{"los", std::nullopt}, deel("y", 0, 2, 1, true)},
       {"x", "los", "y"}},
  };
  for (const auto& g : gevallen) {
    std::vector<std::string> berichten;
    for (const auto& b : pdf417_berichten(g.vondsten)) berichten.push_back(b.tekst);
    EXPECT_EQ(berichten, g.berichten) << g.waarom;
  }
}

// A message lies where the first of its segments read lies.
TEST(Pdf417Delen, PlaatsVanHetEersteSegment) {
  const Vierhoek a{Punt{0, 0}, Punt{10, 0}, Punt{10, 5}, Punt{0, 5}}, b{Punt{50, 0}, Punt{60, 0}, Punt{60, 5}, Punt{50, 5}};
  const auto berichten = pdf417_berichten({Pdf417Vondst{"y", Pdf417Macro{1, {7}, 2, true}, b},
                                           Pdf417Vondst{"x", Pdf417Macro{0, {7}, 2, false}, a},
                                           Pdf417Vondst{"los", std::nullopt, a}});
  ASSERT_EQ(berichten.size(), 2u);
  EXPECT_EQ(berichten[0].tekst, "xy");
  ASSERT_TRUE(berichten[0].hoeken);
  EXPECT_EQ((*berichten[0].hoeken)[0].x, 50);
  ASSERT_TRUE(berichten[1].hoeken);
  EXPECT_EQ((*berichten[1].hoeken)[0].x, 0);
}

namespace {

// The picture g turned by `hoek` degrees about its middle, in a white
// square with room round it; kaart sends a point of g to the turned picture.
struct Gedraaid {
  Grijsbeeld beeld;
  double c = 1, z = 0, gx = 0, gy = 0, mx = 0;
  Punt kaart(Punt p) const {
    const double u = p.x - gx, v = p.y - gy;
    return {mx + c * u - z * v, mx + z * u + c * v};
  }
};
Gedraaid gedraaid(const Grijsbeeld& g, double hoek) {
  Gedraaid d;
  Grijsbeeld& s = d.beeld;
  s.breedte = s.hoogte = std::uint32_t(std::hypot(g.breedte, g.hoogte)) + 80;
  s.pixels.assign(std::size_t(s.breedte) * s.hoogte, 255);
  d.c = std::cos(hoek * 3.14159265358979 / 180);
  d.z = std::sin(hoek * 3.14159265358979 / 180);
  d.gx = g.breedte / 2.0;
  d.gy = g.hoogte / 2.0;
  d.mx = s.breedte / 2.0;
  for (std::uint32_t y = 0; y < s.hoogte; ++y)
    for (std::uint32_t x = 0; x < s.breedte; ++x) {
      // Back from the turned picture into g (its pixel centres).
      const double u = x + 0.5 - d.mx, v = y + 0.5 - d.mx;
      const double bx = d.gx + d.c * u + d.z * v, by = d.gy - d.z * u + d.c * v;
      if (bx >= 0 && by >= 0 && bx < g.breedte && by < g.hoogte)
        s.pixels[std::size_t(y) * s.breedte + x] = g.op(std::uint32_t(bx), std::uint32_t(by));
    }
  return d;
}

// The corners of the dark pixels of g: top left, top right, bottom right,
// bottom left.
Vierhoek donkere_hoeken(const Grijsbeeld& g) {
  double x0 = g.breedte, y0 = g.hoogte, x1 = 0, y1 = 0;
  for (std::uint32_t y = 0; y < g.hoogte; ++y)
    for (std::uint32_t x = 0; x < g.breedte; ++x)
      if (g.op(x, y) < 128)
        x0 = std::min(x0, double(x)), y0 = std::min(y0, double(y)), x1 = std::max(x1, x + 1.0), y1 = std::max(y1, y + 1.0);
  return {Punt{x0, y0}, Punt{x1, y0}, Punt{x1, y1}, Punt{x0, y1}};
}

}  // namespace

// A symbol read says where it lies: each corner (in the symbol's own
// order, whichever way it is turned) within a few modules of the symbol's
// corner, for full and compact symbols, level or at a tilt.
TEST(Pdf417, Hoeken) {
  struct Geval {
    const char* bestand;
    double hoek;
  } gevallen[] = {
      {"pdf417_getallen.png", 0},   {"pdf417_getallen.png", 90},  {"pdf417_getallen.png", 180},
      {"pdf417_getallen.png", 270}, {"pdf417_getallen.png", 7},   {"pdf417_getallen.png", -6},
      {"pdf417_tekst.png", 0},      {"pdf417_tekst.png", 184},    {"pdf417_compact.png", 0},
      {"pdf417_compact.png", 90},
  };
  for (const auto& c : gevallen) {
    const Grijsbeeld g = grijs_codebeeld(c.bestand);
    ASSERT_GT(g.breedte, 0u);
    const Vierhoek echt = donkere_hoeken(g);
    const auto d = gedraaid(g, c.hoek);
    // The code reader's result, over every path it takes.
    const auto r = lees_codes_uit(d.beeld);
    ASSERT_EQ(r.size(), 1u) << c.bestand << " " << c.hoek;
    ASSERT_TRUE(r[0].hoeken) << c.bestand << " " << c.hoek;
    const double module = 2;  // pixels, as the pictures are made
    for (std::size_t i = 0; i < 4; ++i) {
      const Punt p = d.kaart(echt[i]), q = (*r[0].hoeken)[i];
      EXPECT_LT(std::hypot(p.x - q.x, p.y - q.y), 4 * module)
          << c.bestand << " " << c.hoek << " corner " << i << ": " << q.x << "," << q.y << " not " << p.x << "," << p.y;
    }
  }
}

// The lines read further: a start or stop pattern from either end, at two
// pixels a module and a little off; not a wide bar whose thin runs fit
// neither pattern, the bars of a line code, or a pattern too small to read.
TEST(Pdf417Zoeker, LijnenMetEenStartOfStoppatroon) {
  struct Geval {
    const char* naam;
    Runs runs;
    bool kandidaat;
  } gevallen[] = {
      {"start", {20, 16, 2, 2, 2, 2, 2, 2, 6, 4, 30}, true},
      {"start, uneven", {20, 15.2f, 2.6f, 1.7f, 2.4f, 1.6f, 2.3f, 1.8f, 6.5f, 4, 30}, true},
      {"stop", {20, 4, 2, 14, 2, 2, 6, 2, 2, 2, 4, 2, 30}, true},
      {"thin runs of no pattern", {20, 16, 2, 2, 2, 2, 2, 2, 2, 2, 30}, false},
      {"line code", {20, 2, 2, 4, 2, 6, 4, 2, 2, 2, 4, 2, 2, 4, 30}, false},
      {"start too small", {20, 3.2f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 1.2f, 0.8f, 30}, false},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(pdf417_lijn_kandidaat(g.runs), g.kandidaat) << g.naam;
    EXPECT_EQ(pdf417_lijn_kandidaat(omgekeerd(g.runs)), g.kandidaat) << g.naam << ", from the far end";
  }
}
