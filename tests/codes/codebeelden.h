/*
 * Loads a committed picture by file name, takes the first image in the file and turns it into grey
 * for the reader tests. The crop and the turns each build a new picture from a grey one, so they
 * can be chained and leave their source as it was.
 */
#pragma once
// The committed code pictures for the tests, as grey pictures, and small
// changes to them.

#include <gtest/gtest.h>

#include "documenten/beeld.h"
#include "documenten/codes_lezen.h"
#include "tests/hulp/testhulp.h"

inline fs::path codebeeld_pad(const std::string& naam) { return bronmap() / "tests" / "codes" / "fixtures" / naam; }

inline Beeld codebeeld(const std::string& naam) {
  auto b = laad_beeld(codebeeld_pad(naam));
  // ASSERT cannot be used in a function that returns a value, so a failed load is recorded here
  // and the caller goes on with an empty picture.
  EXPECT_TRUE(b && !b->empty()) << naam;
  return b && !b->empty() ? b->front() : Beeld{};
}

inline Grijsbeeld grijs_codebeeld(const std::string& naam) { return grijs_van(codebeeld(naam)); }

// A part of the picture.
inline Grijsbeeld uitsnede(const Grijsbeeld& g, std::uint32_t x, std::uint32_t y, std::uint32_t b, std::uint32_t h) {
  Grijsbeeld u;
  u.breedte = b;
  u.hoogte = h;
  for (std::uint32_t j = 0; j < h; ++j)
    for (std::uint32_t i = 0; i < b; ++i) u.pixels.push_back(g.op(x + i, y + j));
  return u;
}

// Turned a quarter clockwise.
inline Grijsbeeld kwartslag(const Grijsbeeld& g) {
  Grijsbeeld k;
  k.breedte = g.hoogte;
  k.hoogte = g.breedte;
  k.pixels.resize(g.pixels.size());
  // Row y becomes column hoogte - 1 - y: with hoogte 3, the top row ends up in column 2, the
  // rightmost.
  for (std::uint32_t y = 0; y < g.hoogte; ++y)
    for (std::uint32_t x = 0; x < g.breedte; ++x)
      k.pixels[std::size_t(x) * k.breedte + (k.breedte - 1 - y)] = g.op(x, y);
  return k;
}

// Turned half round.
inline Grijsbeeld omgedraaid(const Grijsbeeld& g) {
  Grijsbeeld o = g;
  // Reversing the row-by-row pixels moves (x, y) to (breedte - 1 - x, hoogte - 1 - y), so the
  // sizes stay.
  std::reverse(o.pixels.begin(), o.pixels.end());
  return o;
}

inline std::vector<std::string> teksten(const std::vector<Codevondst>& v) {
  std::vector<std::string> t;
  for (const auto& c : v) t.push_back(c.tekst);
  return t;
}
