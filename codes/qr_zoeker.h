#pragma once
// Finds QR codes in a black-and-white picture: finder patterns (dark, light,
// dark, light, dark in the ratio 1:1:3:1:1 across and down), three of them
// forming a code's corners, the alignment patterns, and the grid of modules
// through a perspective map fitted to them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codes/grijsbeeld.h"
#include "codes/zoekbudget.h"

struct Vinderpatroon {
  Punt midden;
  double module = 0;  // estimated module size in pixels
  int treffers = 0;   // rows that found it
};

struct QrVondst {
  std::string tekst;
  bool gs1 = false;
  Punt midden;
  Vierhoek hoeken{};
};

// Where the rows of a black-and-white picture change colour: per row the
// x of every pixel that differs from the one before it, each row worked out
// on first use. The alignment search reads the same rows for many versions
// and corners of one candidate code.
struct Bitrijen {
  const Bitbeeld* b = nullptr;
  static constexpr std::uint32_t vak = 16;
  struct Rij {
    std::vector<std::uint32_t> overgangen;
    // Per stretch of vak pixels, the index of the first change at or after
    // its start: a search within the row starts near its place.
    std::vector<std::uint32_t> vakken;
    bool klaar = false;
  };
  std::vector<Rij> rijen;
};
Bitrijen bitrijen_van(const Bitbeeld& b);
std::span<const std::uint32_t> rij_overgangen(Bitrijen& r, std::uint32_t y);
// The index among row y's changes of the first one right of x (x within
// the row).
std::size_t eerste_overgang_na(Bitrijen& r, std::uint32_t y, std::uint32_t x);

// The alignment pattern nearest to a predicted centre within straal pixels
// across and down (light, dark, light of one module each between dark,
// checked across and down); none when there is none.
std::optional<Punt> zoek_uitlijning(Bitrijen& rijen, Punt verwacht, double module, double straal);

// The alignment patterns of one module size found in a stretch of the
// picture (x0 ... x1 across, y0 ... y1 down), each with its row and where
// the light runs either side of its centre start and end, in the order of
// the rows and along them.
struct Uitlijningen {
  double module = 0;
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
  struct Kandidaat {
    Punt midden;
    int y, voor, na;
  };
  std::vector<Kandidaat> lijst;
};
// The same search, its answer taken from `bekend` when that covers the
// window; otherwise the window widened by `ruim` pixels each way is
// searched first and kept there. The searches for nearby versions of one
// candidate code look at much the same place: its rows are read once.
std::optional<Punt> zoek_uitlijning(Bitrijen& rijen, Uitlijningen& bekend, Punt verwacht, double module,
                                    double straal, double ruim);

// Finder patterns on every rijstap-th row.
std::vector<Vinderpatroon> zoek_vinderpatronen(const Bitbeeld& b, int rijstap);

// The QR codes; over, when given, gets the finder patterns no code read
// used (best first), for the Micro QR search. No finder pattern is taken
// whose centre lies in one of `bezet` (the bars of line codes read).
std::vector<QrVondst> lees_qr_codes(const Bitbeeld& b, bool harder, Zoekbudget& budget,
                                    std::vector<Vinderpatroon>* over = nullptr, std::span<const Vierhoek> bezet = {});
