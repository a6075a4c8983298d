#pragma once
// Which way up a page lies, told by what a reading of vertical text cannot
// fake: lines of print run along the page's width, their words from left to
// right. A first look at the ink, before any recognition, says along which
// side of the picture the lines run; a reading counts for a stand only by
// its lines that run along the width.

#include <cstdint>
#include <optional>
#include <span>

#include "documenten/beeld.h"
#include "documenten/ocr.h"

// Along which side of the picture the lines of print run.
enum class Regelrichting : std::uint8_t { Onbekend, Liggend, Staand };

// What the first look counted: marks of ink whose nearest neighbour of
// their own size lies beside them (lines across the picture) and marks
// whose nearest neighbour lies above or below them (lines down it); and
// of those, how a mark stands out beyond its neighbour from a shared edge:
// upwards or downwards from a shared bottom or top (lines across), to the
// left or the right from a shared side (lines down).
struct Inktburen {
  std::uint32_t naast = 0;
  std::uint32_t onder = 0;
  std::uint32_t op = 0;
  std::uint32_t neer = 0;
  std::uint32_t links = 0;
  std::uint32_t rechts = 0;
  // The picture held more specks than the look takes (the grain of a
  // photographed page): the marks were counted over blocks twice as wide.
  bool korrel = false;
};

// The marks of ink of a picture (reduced to about 1400 pixels on its long
// side, ink darker than three quarters of the paper around it) and their
// neighbours.
Inktburen tel_inktburen(const Beeld& beeld);

// What the ink says before any recognition: along which side the lines run
// (Onbekend for a picture with little print, such as a photo or an empty
// page, or a mix), and, when the letters' ascenders say so clearly, the
// quarter turns clockwise that put the page upright.
struct EersteBlik {
  Regelrichting richting = Regelrichting::Onbekend;
  std::optional<std::uint32_t> stand;
  // The grain of a photographed page (Inktburen::korrel).
  bool korrel = false;
  // The stand the letters reaching out of their lines lean to, also when
  // they are too few to name it (stand): only enough to choose between two
  // readings of which neither reads clearly better.
  std::optional<std::uint32_t> neiging;
};
EersteBlik eerste_blik(const Inktburen& buren);
EersteBlik eerste_blik(const Beeld& beeld);

// Whether a recognised line runs along the picture's width: wider than
// high, and its words (when it has more than one) from left to right.
bool is_liggende_regel(const OcrRegel& regel);
// The plausibility score (tekst_score) of the lines that run along the
// picture's width; lines read down a page on its side do not count.
std::uint64_t liggende_score(std::span<const OcrRegel> regels);
