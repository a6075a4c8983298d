#pragma once
// Places to fill in on forms without form fields (flat PDFs and scans), in
// pixels of the page image (a PDF page at 2 pixels per point), y downwards.

#include <cstdint>
#include <string>

enum class PlekSoort : std::uint8_t { Tekst = 0, Vinkje = 1 };

struct Plek {
  std::string vraagtekst;  // may be empty
  std::uint32_t pagina = 0;
  float x = 0;
  float onder = 0;
  float breedte = 0;
  float hoogte = 0;
  PlekSoort soort = PlekSoort::Tekst;
};
