#include "documenten/codeplekken.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Deterministic numbers for the layouts.
struct Toeval {
  std::uint64_t s;
  float tussen(float a, float b) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return a + (b - a) * static_cast<float>((s >> 40) & 0xFFFFFF) / float(0xFFFFFF);
  }
};

Plekdoos doos(float x, float y, float b, float h) { return {x, y, x + b, y + h}; }

std::vector<Rijpaar> gesorteerd(std::vector<Rijpaar> p) {
  std::sort(p.begin(), p.end(), [](const Rijpaar& a, const Rijpaar& b) {
    return std::pair(a.i, a.j) < std::pair(b.i, b.j);
  });
  return p;
}

// Every two marks compared, as the pairing stands for.
std::vector<Rijpaar> alle_paren(const std::vector<Plekdoos>& v, bool langs_x) {
  std::vector<Rijpaar> uit;
  for (std::size_t i = 0; i < v.size(); ++i)
    for (std::size_t j = i + 1; j < v.size(); ++j)
      if (const float stap = plek_stap_op_rij(v[i], v[j], langs_x); stap > 0) uit.push_back({stap, i, j});
  return uit;
}

struct Opmaak {
  std::string naam;
  std::vector<Plekdoos> dozen;
  bool met_paren;  // whether the layout has marks in a row at all
};

std::vector<Opmaak> opmaken() {
  std::vector<Opmaak> uit;
  {
    // Round modules of a code on a grid, in drawing order column by column.
    Opmaak o{"stippenraster", {}, true};
    for (int x = 0; x < 21; ++x)
      for (int y = 0; y < 21; ++y)
        if ((x * 7 + y * 3) % 5 < 3) o.dozen.push_back(doos(100 + 3.0f * x, 500 + 3.0f * y, 2.6f, 2.6f));
    uit.push_back(o);
  }
  {
    // Letters drawn as outlines: lines of glyphs of many widths and
    // heights, on a base line, a page of them.
    Opmaak o{"tekstregels", {}, true};
    Toeval t{7};
    for (int regel = 0; regel < 30; ++regel)
      for (float x = 72; x < 520;) {
        const float b = t.tussen(2, 8), h = t.tussen(5, 9);
        o.dozen.push_back(doos(x, 700 - 14.0f * regel, b, h));
        x += b + t.tussen(0.3f, 4);
      }
    uit.push_back(o);
  }
  {
    // Tall bars whose middles lie just within (and just beyond) a tenth of
    // their size of each other: the window across must reach them.
    Opmaak o{"hoge_streken", {}, true};
    for (int i = 0; i < 40; ++i) o.dozen.push_back(doos(50 + 6.0f * i, 100 + (i % 7) * 3.4f, 3, 200 + (i % 3) * 9.0f));
    uit.push_back(o);
  }
  {
    // Marks as thick as they may be, the widest gap apart, and beyond.
    Opmaak o{"grens", {}, true};
    o.dozen = {doos(0, 0, 10, 10), doos(60.5f, 0, 10, 10), doos(121.1f, 0, 10, 10), doos(0, 60.5f, 10, 10),
               doos(0, 121.2f, 10, 10), doos(10.5f, 0.5f, 9.5f, 9.5f)};
    uit.push_back(o);
  }
  {
    // Far from the page's origin, where a float's steps are coarse.
    Opmaak o{"ver_weg", {}, true};
    for (int i = 0; i < 30; ++i) o.dozen.push_back(doos(1e6f + 4.0f * i, -2e6f + (i % 2) * 0.25f, 2.5f, 2.5f));
    for (int i = 0; i < 10; ++i) o.dozen.push_back(doos(-3e7f + 8.0f * i, 3e7f, 4, 4));
    uit.push_back(o);
  }
  {
    // Clip art: pieces of every size strewn and overlapping.
    Opmaak o{"knipsel", {}, true};
    Toeval t{42};
    for (int i = 0; i < 600; ++i) {
      const float b = t.tussen(0.2f, 14), h = t.tussen(0.2f, 14);
      o.dozen.push_back(doos(t.tussen(0, 300), t.tussen(0, 300), b, h));
    }
    uit.push_back(o);
  }
  {
    // Equal marks stacked on one spot (no step between them), and boxes of
    // no size further apart than their thickness allows.
    Opmaak o{"op_elkaar", {}, false};
    for (int i = 0; i < 12; ++i) o.dozen.push_back(doos(10, 10, 3, 3));
    for (int i = 0; i < 12; ++i) o.dozen.push_back(doos(20 + 2.0f * i, 10, 0, 0));
    uit.push_back(o);
  }
  {
    // Boxes beyond numbers (a path reaching infinity, not a number).
    const float oneindig = std::numeric_limits<float>::infinity();
    const float geen = std::numeric_limits<float>::quiet_NaN();
    Opmaak o{"geen_getallen", {}, true};
    for (int i = 0; i < 10; ++i) o.dozen.push_back(doos(5.0f * i, 0, 3, 3));
    o.dozen.push_back({-oneindig, 0, 3, 3});
    o.dozen.push_back({geen, 0, 3, 3});
    o.dozen.push_back({0, 0, oneindig, 3});
    uit.push_back(o);
  }
  return uit;
}

// The groups of touching boxes as comparing every two gives them: for
// every box the first box of its group.
std::vector<std::size_t> alle_groepen(const std::vector<Plekdoos>& v) {
  std::vector<std::size_t> groep(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) groep[i] = i;
  for (bool veranderd = true; veranderd;) {
    veranderd = false;
    for (std::size_t i = 0; i < v.size(); ++i)
      for (std::size_t j = 0; j < v.size(); ++j)
        if (plekken_raken(v[i], v[j]) && groep[j] < groep[i]) {
          groep[i] = groep[j];
          veranderd = true;
        }
  }
  return groep;
}

}  // namespace

TEST(PdfPlekken, RijparenZijnDieVanElkeTweeVormen) {
  for (const auto& o : opmaken()) {
    SCOPED_TRACE(o.naam);
    bool gevonden = false;
    for (const bool langs_x : {true, false}) {
      const auto verwacht = alle_paren(o.dozen, langs_x);
      gevonden = gevonden || !verwacht.empty();
      EXPECT_EQ(gesorteerd(plek_rijparen(o.dozen, langs_x)), verwacht) << (langs_x ? "langs x" : "langs y");
    }
    EXPECT_EQ(gevonden, o.met_paren);
  }
}

TEST(PdfPlekken, RaakgroepenZijnDieVanElkeTweeDozen) {
  std::vector<Opmaak> gevallen = opmaken();
  {
    // A chain that touches only through its links, drawn out of order, and
    // a box wide enough to join rows far to its right.
    Opmaak o{"keten", {}, true};
    for (int i : {5, 0, 9, 3, 7, 1, 8, 2, 6, 4}) o.dozen.push_back(doos(10.0f * i, 0, 7, 3));
    o.dozen.push_back(doos(200, 50, 3, 3));
    o.dozen.push_back(doos(0, 48, 500, 1));
    o.dozen.push_back(doos(400, 51, 3, 3));
    // Exactly NABIJ apart touch; a little more does not.
    o.dozen.push_back(doos(600, 0, 3, 3));
    o.dozen.push_back(doos(607, 0, 3, 3));
    o.dozen.push_back(doos(614.01f, 0, 3, 3));
    gevallen.push_back(o);
  }
  for (const bool met_geen_getal : {false, true}) {
    // Columns of marks stacked up the page, some just NABIJ from the next
    // and some a little further, a rule across them all and one beside them
    // (taken up the page); once with a box whose top is not a number.
    Opmaak o{met_geen_getal ? "kolommen_geen_getal" : "kolommen", {}, true};
    for (int kolom = 0; kolom < 3; ++kolom)
      for (int i = 0; i < 60; ++i) o.dozen.push_back(doos(40 + 9.0f * kolom, 5.0f * i + (i % 7 == 0 ? 0.5f : 0), 3, 1));
    o.dozen.push_back(doos(30, 150.5f, 40, 0.5f));
    o.dozen.push_back(doos(100, 0, 2, 300));
    if (met_geen_getal) o.dozen.push_back({50, 10, 60, std::numeric_limits<float>::quiet_NaN()});
    gevallen.push_back(o);
  }
  for (const auto& o : gevallen) {
    SCOPED_TRACE(o.naam);
    EXPECT_EQ(raakgroepen(o.dozen), alle_groepen(o.dozen));
  }
}
