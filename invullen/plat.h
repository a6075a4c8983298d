#pragma once
// Places to fill in on forms without form fields (flat PDFs and scans), in
// pixels of the page image (a PDF page at 2 pixels per point), y downwards.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "documenten/beeld.h"

enum class PlekSoort : std::uint8_t { Tekst = 0, Vinkje = 1 };

// A place on a photographed page lies along its own baseline, tilted and in
// perspective: the left end of that baseline (x, y), the direction along it
// (a unit vector, y downwards) and the place's length along it and height
// across it, in the same pixels as the place's box.
struct SchuinePlek {
  float x = 0;
  float y = 0;
  float richting_x = 1;
  float richting_y = 0;
  float lengte = 0;
  float hoogte = 0;
};

// One box of a row of boxes that take a character each: its left and right
// edge as shares of its place's width, from the place's left end. Shares, so
// that a box goes where its place goes when the place is scaled or lies
// along a photographed baseline.
struct Kamvak {
  float van = 0;
  float tot = 0;
};

struct Plek {
  std::string vraagtekst;  // may be empty
  std::size_t pagina = 0;
  float x = 0;
  float onder = 0;
  float breedte = 0;
  float hoogte = 0;
  PlekSoort soort = PlekSoort::Tekst;
  // A place of a photo: how it lies in the photo; the box above is then the
  // box around it. None: the place lies level in its box.
  std::optional<SchuinePlek> schuin;
  // A row of boxes (a postcode, a date) of a text place: the answer goes one
  // character in each box, left to right. Empty for any other place.
  std::vector<Kamvak> kam;
};

