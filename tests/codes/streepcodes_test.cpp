// The one-dimensional readers on pictures turned and cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "codes/codelezer.h"
#include "codes/pdf417_zoeker.h"
#include "codes/perspectief.h"
#include "codes/streep_lijn.h"
#include "codes/streepcodes.h"
#include "tests/codes/codebeelden.h"

// Turned a quarter or half, a code is read only when trying harder reads
// down the picture too; read from the other end it is read either way.
TEST(Streepcodes, GedraaidEnOmgekeerd) {
  const Grijsbeeld ean = grijs_codebeeld("ean13.png");
  const std::vector<std::string> code = {"5901234123457"};
  EXPECT_EQ(teksten(lees_codes_uit(omgedraaid(ean), {.harder = false})), code);
  EXPECT_EQ(teksten(lees_codes_uit(kwartslag(ean), {.harder = true})), code);
  EXPECT_EQ(teksten(lees_codes_uit(kwartslag(ean), {.harder = false})), std::vector<std::string>{});
  EXPECT_EQ(teksten(lees_codes_uit(kwartslag(kwartslag(kwartslag(ean))), {.harder = true})), code);
}

// A line that stops inside a code gives no shorter number: ITF demands
// its quiet zone at both ends, and EAN its guards and check digit.
TEST(Streepcodes, AfgesnedenCodesGevenNiets) {
  struct Geval {
    const char* naam;
    double deel;  // the share of the width kept
  } gevallen[] = {{"itf.png", 0.93}, {"itf.png", 0.6}, {"ean13.png", 0.9}, {"code128.png", 0.9}, {"code39.png", 0.9}};
  for (const auto& g : gevallen) {
    const Grijsbeeld volledig = grijs_codebeeld(g.naam);
    ASSERT_EQ(lees_codes_uit(volledig).size(), 1u) << g.naam;
    Grijsbeeld kort = uitsnede(volledig, 0, 0, std::uint32_t(volledig.breedte * g.deel), volledig.hoogte);
    EXPECT_EQ(teksten(lees_codes_uit(kort)), std::vector<std::string>{}) << g.naam << " " << g.deel;
  }
}

// The rows across the middle of an EAN-13 (8190726377929, turned 10
// degrees, blurred) whose right half begins with a 3: its first bar after
// the centre guard is one module, the space after it four. Those rows read
// the EAN-13 or nothing, not a UPC-E of number system 1 ("11907268")
// ending at that space. (The picture is a part of one of the benchmark's,
// bench/codes_maak_bench.py MAP 200 7 --soort EAN-13, foto0139.jpg.)
TEST(Streepcodes, Ean13RechtsBeginnendMetDrieIsGeenUpcE) {
  const Grijsbeeld g = grijs_codebeeld("ean13_rechts_een_drie.png");
  const Binair bin = binariseer(g);
  for (std::uint32_t y = 48; y <= 102; ++y)
    for (const bool terug : {false, true}) {
      const Runs runs = runs_van_lijn(g, bin.drempels, y, false);
      std::vector<Streepvondst> gelezen;
      lees_ean_upc(terug ? omgekeerd(runs) : runs, gelezen);
      for (const auto& v : gelezen)
        EXPECT_EQ(std::string(formaatnaam(v.formaat)) + " " + v.tekst, "EAN-13 8190726377929") << y << " " << terug;
    }
}

// An EAN-13 (4048311165175) turned 34 degrees, drawn from a PDF page at 150
// dpi: rows that leave it through the lower ends of its bars, just past its
// centre guard, meet light there. Its start guard, left half and centre
// guard then passed for a UPC-E of number system 1, whose digit patterns
// are those of an EAN-13's left half, with the check digit right by chance
// ("10483114"). The rows cannot cross the whole symbol: it reads as the
// EAN-13 or not at all.
TEST(Streepcodes, RijenDieDeStrepenUitlopenLezenGeenKorteCode) {
  for (const bool harder : {false, true})
    for (const auto& c : lees_codes_uit(grijs_codebeeld("schuin_ean13_deel.png"), {.harder = harder}))
      EXPECT_EQ(std::string(formaatnaam(c.formaat)) + " " + c.tekst, "EAN-13 4048311165175") << harder;
}

// A line at an angle across bars at right angles to it sees the bars'
// widths whatever the angle; the points outside the picture are left out.
TEST(Streepcodes, SchuineLijn) {
  struct Geval {
    double graden;
    Punt begin;
    std::uint32_t van;  // the first point inside the picture
  } gevallen[] = {{0, {20.5, 100.5}, 0}, {30, {40, 40}, 0}, {45, {30, 30}, 0}, {121, {150, 30}, 0},
                  {-38, {-10, 160}, 14}};
  for (const auto& g : gevallen) {
    const double c = std::cos(g.graden * 3.14159265358979 / 180), s = std::sin(g.graden * 3.14159265358979 / 180);
    // Bars of four pixels, light and dark in turn, across the direction
    // (their grey rising and falling smoothly, as a lens draws them).
    Grijsbeeld beeld;
    beeld.breedte = beeld.hoogte = 200;
    beeld.pixels.resize(200 * 200);
    for (std::uint32_t y = 0; y < 200; ++y)
      for (std::uint32_t x = 0; x < 200; ++x) {
        const double langs = (x + 0.5) * c + (y + 0.5) * s;
        beeld.pixels[y * 200 + x] = std::uint8_t(std::lround(125 + 100 * std::cos(langs * 3.14159265358979 / 4)));
      }
    Drempelkaart d;
    d.kolommen = d.rijen = 25;
    d.waarden.assign(25 * 25, 125);
    const Schuine_lijn lijn = schuine_lijn(beeld, d, g.begin, {c, s}, 120);
    EXPECT_EQ(lijn.van, g.van) << g.graden;
    ASSERT_GE(lijn.grijs.size(), 60u) << g.graden;
    const Runs runs = runs_van_schuine_lijn(lijn);
    ASSERT_GT(runs.size(), 10u) << g.graden;
    // The first and last runs are cut by the line's ends (the first dark
    // one when the line starts dark).
    for (std::size_t i = runs[0] == 0 ? 2 : 1; i + 1 < runs.size(); ++i) EXPECT_NEAR(runs[i], 4.0, 0.25) << g.graden << " run " << i;
  }
}

// A line at an angle holds the points from where it enters the picture (a
// point between pixel centres) to where it first leaves it, through any
// side or none; on pixel centres a point is that pixel's grey and its
// block's threshold.
TEST(Streepcodes, SchuineLijnBinnenHetBeeld) {
  Grijsbeeld beeld;
  beeld.breedte = 10, beeld.hoogte = 8;
  for (std::uint32_t i = 0; i < 80; ++i) beeld.pixels.push_back(std::uint8_t(3 * i));
  Drempelkaart d;
  d.kolommen = 2, d.rijen = 1;
  d.waarden = {40, 200};
  struct Geval {
    Punt begin, stap;
    std::uint32_t n, van, aantal;
  } gevallen[] = {
      {{-2.5, 3.5}, {1, 0}, 20, 3, 10},    // enters on the left, leaves on the right
      {{12.5, 4.5}, {-1, 0}, 20, 3, 10},   // the other way
      {{0.5, 0.5}, {1, 0}, 20, 0, 10},     // along the top edge, from its first centre
      {{0, 0}, {0.6, 0.8}, 30, 1, 9},      // leaves through the bottom
      {{9.5, -3.5}, {0, 1}, 6, 4, 2},      // the line ends inside
      {{-5, -5}, {0, 1}, 30, 30, 0},       // passes by
      {{3.5, 3.5}, {0, 0}, 5, 0, 5},       // no step
      {{3.5, 3.5}, {1, 0}, 0, 0, 0},       // no points
  };
  for (const auto& g : gevallen) {
    const Schuine_lijn lijn = schuine_lijn(beeld, d, g.begin, g.stap, g.n);
    EXPECT_EQ(lijn.van, g.van) << g.begin.x << " " << g.begin.y;
    ASSERT_EQ(lijn.grijs.size(), g.aantal) << g.begin.x << " " << g.begin.y;
    ASSERT_EQ(lijn.drempel.size(), g.aantal);
    for (std::uint32_t k = 0; k < g.aantal; ++k) {
      const double x = g.begin.x + (g.van + k) * g.stap.x, y = g.begin.y + (g.van + k) * g.stap.y;
      if (x - std::floor(x) != 0.5 || y - std::floor(y) != 0.5) continue;
      const auto px = std::uint32_t(x), py = std::uint32_t(y);
      EXPECT_EQ(lijn.grijs[k], beeld.pixels[py * 10 + px]) << x << " " << y;
      EXPECT_EQ(lijn.drempel[k], px < 8 ? 40 : 200) << x << " " << y;
    }
  }
}

// The runs of a line at an angle against its points' thresholds: an edge
// between two points where the grey crosses the threshold, placed where
// the grey between them crosses the mean of their thresholds; long flat
// stretches either side, an edge on the first point of a stretch of
// sixteen, a line that starts dark.
TEST(Streepcodes, SchuineLijnRuns) {
  auto lijn = [](std::initializer_list<std::pair<int, std::uint8_t>> stukken, std::uint8_t drempel) {
    Schuine_lijn l;
    for (const auto& [n, grijs] : stukken) l.grijs.insert(l.grijs.end(), std::size_t(n), grijs);
    l.drempel.assign(l.grijs.size(), drempel);
    return l;
  };
  struct Geval {
    Schuine_lijn lijn;
    std::vector<float> runs;
  } gevallen[] = {
      // 200 to 20 across 128 crosses 0.4 of the way, back 0.6.
      {lijn({{40, 200}, {17, 20}, {13, 200}}, 128), {39.9f, 17.2f, 12.9f}},
      {lijn({{17, 20}, {16, 200}}, 128), {0, 17.1f, 15.9f}},
      {lijn({{33, 200}}, 128), {33}},
      {lijn({{5, 20}, {3, 200}}, 128), {0, 5.1f, 2.9f}},
  };
  // Thresholds that differ between the two points: their mean counts.
  Schuine_lijn anders = lijn({{20, 100}, {20, 150}}, 120);
  std::fill(anders.drempel.begin() + 20, anders.drempel.end(), std::uint8_t(140));
  for (const auto& g : gevallen) {
    const Runs runs = runs_van_schuine_lijn(g.lijn);
    ASSERT_EQ(runs.size(), g.runs.size()) << g.lijn.grijs.size();
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_NEAR(runs[i], g.runs[i], 1e-4) << g.lijn.grijs.size() << " run " << i;
  }
  const Runs runs = runs_van_schuine_lijn(anders);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_NEAR(runs[1], 19.5f + 0.6f, 1e-4);
}

// A row or column against its blocks' thresholds gives the runs the same
// grey values and thresholds give as a line of points, though whole blocks
// on one side of their threshold are passed over at once: flat stretches,
// bars and noise, edges on a block's first and last pixel, lines whose
// length is no multiple of a block.
TEST(Streepcodes, LijnrunsAlsLosseWaarden) {
  struct Geval {
    std::uint32_t breedte, hoogte;
  } gevallen[] = {{64, 40}, {61, 37}, {203, 45}, {9, 17}, {8, 8}, {1, 5}};
  std::mt19937 rng(7);
  for (const auto& m : gevallen) {
    Grijsbeeld g;
    g.breedte = m.breedte, g.hoogte = m.hoogte;
    for (std::uint32_t y = 0; y < g.hoogte; ++y)
      for (std::uint32_t x = 0; x < g.breedte; ++x) {
        // Flat light or dark stretches of random length, here and there
        // noise around the threshold, values on the threshold itself.
        const std::uint32_t stuk = (x / (1 + (y * 7 + x / 5) % 11) + y / 3) % 5;
        const int v = stuk == 0 ? 30 : stuk == 1 ? 220 : stuk == 2 ? 100 : stuk == 3 ? int(80 + rng() % 41) : 90;
        g.pixels.push_back(std::uint8_t(v));
      }
    Drempelkaart d;
    d.kolommen = (g.breedte + 7) / 8, d.rijen = (g.hoogte + 7) / 8;
    for (std::size_t i = 0; i < std::size_t(d.kolommen) * d.rijen; ++i) d.waarden.push_back(std::uint8_t(90 + 10 * (i % 3)));
    for (bool kolom : {false, true})
      for (std::uint32_t y = 0; y < (kolom ? g.breedte : g.hoogte); ++y) {
        Schuine_lijn los;
        for (std::uint32_t i = 0; i < (kolom ? g.hoogte : g.breedte); ++i) {
          const std::uint32_t px = kolom ? y : i, py = kolom ? i : y;
          los.grijs.push_back(g.pixels[std::size_t(py) * g.breedte + px]);
          los.drempel.push_back(d.bij(px, py));
        }
        EXPECT_EQ(runs_van_lijn(g, d, y, kolom), runs_van_schuine_lijn(los)) << m.breedte << " " << y << " " << kolom;
      }
  }
}

// Columns worked out together, in one pass down the rows, are the runs
// each column gives on its own, against the thresholds and from the edges:
// every column or every few from any first,
// in pictures whose width is no whole number of sixteen pixels and whose
// height no whole number of blocks, in a record used for a larger picture
// before; columns already read stay as they were.
TEST(Streepcodes, KolommenVooraf) {
  struct Geval {
    std::uint32_t breedte, hoogte, van, stap;
  } gevallen[] = {{70, 43, 0, 1}, {70, 43, 1, 3}, {33, 9, 2, 2}, {16, 16, 0, 1}, {5, 30, 4, 7}, {40, 1, 0, 1}};
  std::mt19937 rng(11);
  Lijnruns gedeeld;
  Grijsbeeld groot;
  groot.breedte = 90, groot.hoogte = 50, groot.pixels.assign(90 * 50, 30);
  Drempelkaart groot_d;
  groot_d.kolommen = 12, groot_d.rijen = 7, groot_d.waarden.assign(12 * 7, 128);
  zet_lijnruns(gedeeld, groot, groot_d);
  kolommen_vooraf(gedeeld, 0, 1);
  for (const auto& m : gevallen) {
    Grijsbeeld g;
    g.breedte = m.breedte, g.hoogte = m.hoogte;
    for (std::uint32_t y = 0; y < g.hoogte; ++y)
      for (std::uint32_t x = 0; x < g.breedte; ++x) {
        // Flat stretches across and down, noise around the threshold and
        // values on it.
        const std::uint32_t stuk = (x / 9 + y / (1 + x % 6)) % 4;
        g.pixels.push_back(std::uint8_t(stuk == 0 ? 20 : stuk == 1 ? 230 : stuk == 2 ? 100 : 85 + rng() % 31));
      }
    Drempelkaart d;
    d.kolommen = (g.breedte + 7) / 8, d.rijen = (g.hoogte + 7) / 8;
    for (std::size_t i = 0; i < std::size_t(d.kolommen) * d.rijen; ++i) d.waarden.push_back(std::uint8_t(95 + 7 * (i % 4)));
    zet_lijnruns(gedeeld, g, d);
    // One column read before, on its own.
    const std::uint32_t eerder = m.van + m.stap < g.breedte ? m.van + m.stap : m.van;
    const Runs* eerder_runs = &gedeelde_runs(gedeeld, eerder, true, Runbron::Drempel);
    kolommen_vooraf(gedeeld, m.van, m.stap);
    EXPECT_EQ(&gedeelde_runs(gedeeld, eerder, true, Runbron::Drempel), eerder_runs);
    for (std::uint32_t x = 0; x < g.breedte; ++x)
      EXPECT_EQ(Runs(gedeelde_runs(gedeeld, x, true, Runbron::Drempel)), runs_van_lijn(g, d, x, true))
          << m.breedte << "x" << m.hoogte << " " << m.van << "/" << m.stap << " kolom " << x;
    // The same for the runs from the edges.
    const Runs* eerder_randen = &gedeelde_runs(gedeeld, eerder, true, Runbron::Randen);
    randkolommen_vooraf(gedeeld, m.van, m.stap);
    EXPECT_EQ(&gedeelde_runs(gedeeld, eerder, true, Runbron::Randen), eerder_randen);
    for (std::uint32_t x = 0; x < g.breedte; ++x)
      EXPECT_EQ(Runs(gedeelde_runs(gedeeld, x, true, Runbron::Randen)), runs_van_randen(g, x, true))
          << m.breedte << "x" << m.hoogte << " " << m.van << "/" << m.stap << " randen, kolom " << x;
  }
}

// Columns another reader asks for ahead are worked out in the next pass
// with the columns that pass is for, as each gives them on its own; a new
// picture forgets what was asked for the last.
TEST(Streepcodes, KolommenErbij) {
  const Grijsbeeld g = grijs_codebeeld("foto_pdf417.jpg");
  ASSERT_GT(g.breedte, 0u);
  const Binair b = binariseer(g);
  Lijnruns l;
  zet_lijnruns(l, g, b.drempels);
  kolommen_erbij(l, 1, 4);
  kolommen_vooraf(l, 0, 3);
  for (std::uint32_t x = 0; x < g.breedte; ++x) {
    const bool gevraagd = x % 4 == 1 || x % 3 == 0;
    EXPECT_EQ((l.lijnen[g.hoogte + x].klaar & 1u) != 0, gevraagd) << "kolom " << x;
    if (gevraagd) EXPECT_EQ(Runs(gedeelde_runs(l, x, true, Runbron::Drempel)), runs_van_lijn(g, b.drempels, x, true));
  }
  kolommen_erbij(l, 2, 4);
  zet_lijnruns(l, g, b.drempels);
  kolommen_vooraf(l, 0, 3);
  for (std::uint32_t x = 0; x < g.breedte; ++x)
    EXPECT_EQ((l.lijnen[g.hoogte + x].klaar & 1u) != 0, x % 3 == 0) << "kolom " << x;
}

// The rows and columns PDF417 and the line codes share are the runs each
// line gives on its own, whichever reader asks first, also in a record used
// for other pictures before (larger and smaller); the readers find the same
// codes with a shared record as with one each.
TEST(Streepcodes, GedeeldeLijnruns) {
  Lijnruns gedeeld;
  for (const char* naam : {"ean13.png", "foto_pdf417.jpg", "pdf417_getallen.png", "databar_gestapeld_omni.png"}) {
    const Grijsbeeld g = grijs_codebeeld(naam);
    ASSERT_GT(g.breedte, 0u) << naam;
    const Binair b = binariseer(g);
    zet_lijnruns(gedeeld, g, b.drempels);
    for (bool kolom : {false, true}) {
      const std::uint32_t lengte = kolom ? g.breedte : g.hoogte;
      for (std::uint32_t y = 0; y < lengte; y += 7) {
        const Runs drempel = runs_van_lijn(g, b.drempels, y, kolom), randen = runs_van_randen(g, y, kolom);
        // Backwards first on some lines: the order of asking does not matter.
        const bool terug_eerst = y % 2 == 1;
        for (int k = 0; k < 2; ++k) {
          const bool terug = (k == 0) == terug_eerst;
          EXPECT_EQ(Runs(gedeelde_runs(gedeeld, y, kolom, Runbron::Drempel, terug)), terug ? omgekeerd(drempel) : drempel)
              << naam << " " << y << " " << kolom;
          EXPECT_EQ(Runs(gedeelde_runs(gedeeld, y, kolom, Runbron::Randen, terug)), terug ? omgekeerd(randen) : randen)
              << naam << " " << y << " " << kolom;
        }
        // Asked again, the same kept runs.
        EXPECT_EQ(&gedeelde_runs(gedeeld, y, kolom, Runbron::Randen), &gedeelde_runs(gedeeld, y, kolom, Runbron::Randen));
      }
    }
    auto pdf417 = [](Lijnruns& l) {
      Zoekbudget budget{60};
      std::vector<std::string> t;
      for (auto& v : lees_pdf417_codes(l, true, budget)) t.push_back(v.tekst);
      return t;
    };
    auto streep = [](Lijnruns& l) {
      std::vector<std::string> t;
      for (auto& v : lees_streepcodes(l, true)) t.push_back(v.tekst);
      return t;
    };
    Lijnruns eigen_pdf417 = lijnruns_van(g, b.drempels), eigen_streep = lijnruns_van(g, b.drempels);
    Lijnruns samen = lijnruns_van(g, b.drempels);
    const auto p = pdf417(eigen_pdf417), s = streep(eigen_streep);
    EXPECT_FALSE(p.empty() && s.empty()) << naam;
    EXPECT_EQ(pdf417(samen), p) << naam;
    EXPECT_EQ(streep(samen), s) << naam;
  }
}

// Where the rows and columns have read a code whole, no lines at an angle
// are read across its bars again; but a code they missed right beside it,
// turned with it, still is: a tall DataBar, read on the rows, above a low
// one that only lines at its angle read.
TEST(Streepcodes, SchuinNaastGelezenCode) {
  const Grijsbeeld beeld = grijs_codebeeld("foto_databar_hoog_en_laag.jpg");
  ASSERT_GT(beeld.breedte, 0u);
  const std::vector<std::string> beide = {"0140063813339314", "0150123456789000"};
  for (const auto& [waarom, b] : std::vector<std::pair<std::string, Grijsbeeld>>{
           {"as made", beeld}, {"quarter", kwartslag(beeld)}, {"half", omgedraaid(beeld)}}) {
    auto gelezen = teksten(lees_codes_uit(b));
    std::sort(gelezen.begin(), gelezen.end());
    EXPECT_EQ(gelezen, beide) << waarom;
  }
}

// A line's edges must stand four times above its noise (the median size of
// a change), and at least 8 grey steps: a step of 10 on a line of 41
// pixels is an edge while more than half of its 40 changes are 2 or less,
// and not once the median change is 3. The counts sit on either side of
// the median; read along a row and along a column alike.
TEST(Streepcodes, RandgrensNaarRuis) {
  struct Geval {
    int klein_maat, klein, drie;  // changes of klein_maat, and of 3, beside the step
    bool rand;
  } gevallen[] = {
      {1, 21, 18, true}, {2, 21, 18, true}, {1, 20, 19, false},
      {0, 39, 0, true},  {2, 20, 19, false}, {1, 0, 39, false},
  };
  for (const auto& c : gevallen) {
    // Alternating up and down, the threes first; the step down in the
    // middle of the small changes.
    std::vector<int> verschillen;
    for (int i = 0; i < c.drie; ++i) verschillen.push_back(i % 2 ? -3 : 3);
    for (int i = 0; i < c.klein; ++i) {
      if (i == c.klein / 2) verschillen.push_back(-10);
      verschillen.push_back(i % 2 ? -c.klein_maat : c.klein_maat);
    }
    if (c.klein == 0) verschillen.push_back(-10);
    ASSERT_EQ(verschillen.size(), 40u);
    Grijsbeeld rij, kolom;
    rij.breedte = 41, rij.hoogte = 1, kolom.breedte = 1, kolom.hoogte = 41;
    int v = 120;
    rij.pixels.push_back(std::uint8_t(v));
    for (int d : verschillen) rij.pixels.push_back(std::uint8_t(v += d));
    kolom.pixels = rij.pixels;
    const Runs langs = runs_van_randen(rij, 0, false), neer = runs_van_randen(kolom, 0, true);
    EXPECT_EQ(langs, neer) << c.klein_maat << " " << c.klein << " " << c.drie;
    // One edge, light to dark: a light run and a dark one.
    EXPECT_EQ(langs.size(), c.rand ? 2u : 1u) << c.klein_maat << " " << c.klein << " " << c.drie;
  }
}

// A stacked GS1 DataBar symbol is counted on the lines across its first
// row, but its area (where no finder pattern or bull's-eye is looked for)
// holds every row: every dark pixel of the symbol, straight or turned, lies
// in it or within a few pixels of it, and so does the rectangle round its
// first row's reads.
TEST(Streepcodes, VlakVanGestapeldeDataBarHeeftElkeRij) {
  struct Geval {
    const char* naam;
    double marge;  // pixels: the ends of bars the reading lines just miss
  } gevallen[] = {{"databar_exp_gestapeld_lang.png", 3},
                  {"databar_exp_gestapeld3.png", 3},
                  {"databar_gestapeld.png", 3},
                  {"foto_databar_gestapeld_schuin.jpg", 8},
                  {"foto_databar_exp_gestapeld_schuin.jpg", 8}};
  for (const auto& c : gevallen) {
    const Grijsbeeld g = grijs_codebeeld(c.naam);
    const Binair b = binariseer(g);
    Lijnruns l = lijnruns_van(g, b.drempels);
    const auto gelezen = lees_streepcodes(l, true);
    ASSERT_EQ(gelezen.size(), 1u) << c.naam;
    const Streepresultaat& r = gelezen[0];
    for (const Punt& p : r.hoeken) EXPECT_TRUE(binnen_vierhoek(r.vlak, p, 1)) << c.naam;
    std::size_t donker = 0, buiten = 0;
    for (std::uint32_t y = 0; y < g.hoogte; ++y)
      for (std::uint32_t x = 0; x < g.breedte; ++x)
        if (g.op(x, y) < 64) {
          ++donker;
          buiten += !binnen_vierhoek(r.vlak, {x + 0.5, y + 0.5}, c.marge);
        }
    EXPECT_GT(donker, 0u) << c.naam;
    EXPECT_EQ(buiten, 0u) << c.naam << ": " << donker << " dark pixels";
  }
}
