#pragma once
// Lines of print that recognition dropped from a page: recognition of a
// whole page now and then leaves out a clearly printed line (a row of check
// boxes with their options, a slightly skewed line on a worn scan), and the
// places on it are then lost. Such a line still stands in the pixels as a
// band of letter-sized marks in a row where no recognised line lies; read on
// its own, it is read.

#include <cstddef>
#include <span>
#include <vector>

#include "documenten/ocr.h"
#include "invullen/plat.h"
#include "invullen/antwoordplekken.h"

// A band of ink that looks like a line of text, in the page's pixels (right
// and bottom exclusive), and how many letter-sized marks it holds.
struct Tekstband {
  std::size_t x0 = 0;
  std::size_t x1 = 0;
  std::size_t y0 = 0;
  std::size_t y1 = 0;
  std::size_t tekens = 0;
};

// The bands of the grey page (ink below 128) that no recognised line of
// regels covers, top to bottom, at most 8 (those with the most marks): rows
// of at least three marks of a letter's size (from a fifth of the median
// line height h to h tall, at most 1.5 h wide), each within 6 h of the one
// before and its middle within 0.35 h of that one's, of which at least two
// are no hollow square (a drawn box) and one as tall as a capital (0.4 h or
// more; a row of dots is flat). Specks, leader dots, rules, frames and
// large shapes are no letters, nor is a mark that runs on into a
// recognised line's box (a row of boxes half under it). A line's box covers
// its rows with a quarter of h above and below and half of h on either
// side. Only the strips
// around the rows (every quarter of h) that cross three strokes or more
// outside the lines are looked at closely (strokes two pixels wide or more:
// a speck of noise is thinner). No lines: no bands.
std::vector<Tekstband> zoek_tekstbanden(const Grijsbeeld& beeld, std::span<const OcrRegel> regels);

// Every band of zoek_tekstbanden read again on its own (with half of h
// around it on either side and 0.3 h above and below, in a white border of
// h), and the lines read there with a word of two letters added to regels
// where no line with a word lies (voeg_ontbrekende_regels_toe), in the
// page's pixels. Without herken, or on a page where every line was read,
// nothing is recognised.
void lees_gemiste_regels(const Grijsbeeld& beeld, std::vector<OcrRegel>& regels, const HerkenBeeld& herken);
