#pragma once
// Places to fill in on forms without form fields (flat PDFs and scans), in
// pixels of the page image (a PDF page at 2 pixels per point), y downwards.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class PlekSoort : std::uint8_t { Tekst = 0, Vinkje = 1 };

struct Plek {
  std::string vraagtekst;  // may be empty
  std::size_t pagina = 0;
  float x = 0;
  float onder = 0;
  float breedte = 0;
  float hoogte = 0;
  PlekSoort soort = PlekSoort::Tekst;
};

// The grey page image the place finder reads: one byte per pixel, rows from
// top to bottom without gaps, 0 black and 255 white.
struct GrijsPagina {
  std::vector<std::uint8_t> pixels;
  std::size_t breedte = 0;
  std::size_t hoogte = 0;
};
