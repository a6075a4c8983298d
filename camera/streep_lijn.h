#pragma once
// One scan line across a picture as alternating light and dark runs, with
// edges placed between pixels where the grey value crosses the local
// threshold; and the one-dimensional readers that work on such runs.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "camera/binariseren.h"
#include "camera/codeformaat.h"

// runs[0] is light (empty when the line starts dark), then they alternate:
// the odd runs are dark. Widths in pixels.
using Runs = std::vector<float>;

// The runs along row y (or column y when kolom is set).
Runs runs_van_lijn(const Grijsbeeld& g, const Drempelkaart& d, std::uint32_t y, bool kolom);

// The runs along the same line from its edges: the places of steepest
// change between light and dark. Blur that greys out thin bars leaves their
// edges, which a threshold loses.
Runs runs_van_randen(const Grijsbeeld& g, std::uint32_t y, bool kolom);

// The runs of the line read from the other end.
Runs omgekeerd(const Runs& r);

struct Streepvondst {
  Codeformaat formaat;
  std::string tekst;  // UTF-8
  float begin = 0;    // position of the first dark edge along the line
  float eind = 0;
};

// Each reader gives every code it finds on the line, read left to right.
void lees_ean_upc(std::span<const float> runs, std::vector<Streepvondst>& uit);
void lees_code128(std::span<const float> runs, std::vector<Streepvondst>& uit);
void lees_code39(std::span<const float> runs, std::vector<Streepvondst>& uit);
void lees_itf(std::span<const float> runs, std::vector<Streepvondst>& uit);
void lees_codabar(std::span<const float> runs, std::vector<Streepvondst>& uit);
void lees_code93(std::span<const float> runs, std::vector<Streepvondst>& uit);
void lees_databar(std::span<const float> runs, std::vector<Streepvondst>& uit);

// How far the widths w (n runs) are from a pattern of modules: the sum of
// squared differences after scaling the widths to the pattern's total.
float patroonfout(const float* w, const std::uint8_t* patroon, int n);

// The sum of n runs from index i.
float som(std::span<const float> runs, std::size_t i, std::size_t n);

// The start of each run along the line (the position of its first edge).
float positie(std::span<const float> runs, std::size_t i);
