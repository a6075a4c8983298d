#pragma once
// Rows of leader dots on a page picture ("Name ..............."): recognition
// reads them as anything from an ellipsis to "nnen eenen" and may drop the
// label in front of them, so they are painted out before a page is read, and
// the form finder takes them as places to write.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "documenten/beeld.h"

// The box of one row of dots, right and bottom exclusive; `stap` is the
// usual distance from one dot to the next.
struct Stippelrij {
  std::size_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::size_t stap = 0;
};

// The rows of a grey picture (darker than `drempel` is ink) of at least eight dots of about one size, each at most
// `max_punt` pixels wide and high, on one baseline (which may slant) and
// evenly spaced, with nothing else between them and nothing above them for
// two steps; one or two dots whose bottoms lie off those of the dots beside
// them are no part of the row. Rows come from top to bottom, left to right.
std::vector<Stippelrij> zoek_stippelrijen(const Grijsbeeld& grijs, std::size_t max_punt, std::uint8_t drempel);

// The picture with its rows of leader dots painted white (dots up to 1/250
// of the picture's width), or an empty Beeld when it has none.
Beeld zonder_stippelrijen(const Beeld& beeld);
