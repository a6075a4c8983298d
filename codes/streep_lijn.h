#pragma once
// One scan line across a picture as alternating light and dark runs, with
// edges placed between pixels where the grey value crosses the local
// threshold; and the one-dimensional readers that work on such runs.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "codes/binariseren.h"
#include "codes/codeformaat.h"

// runs[0] is light (empty when the line starts dark), then they alternate:
// the odd runs are dark. Widths in pixels.
using Runs = std::vector<float>;

// The runs along row y (or column y when kolom is set).
Runs runs_van_lijn(const Grijsbeeld& g, const Drempelkaart& d, std::uint32_t y, bool kolom);

// The runs along the same line from its edges: the places of steepest
// change between light and dark. Blur that greys out thin bars leaves their
// edges, which a threshold loses.
Runs runs_van_randen(const Grijsbeeld& g, std::uint32_t y, bool kolom);

// The working buffers of reading a line's runs from its edges, kept from
// one line to the next.
struct Randwerk {
  struct Rand {
    float plek;
    int teken;
    int sterkte;
  };
  std::vector<std::uint8_t> waarden;   // a column's grey values
  std::vector<std::uint8_t> groottes;  // the changes' sizes
  std::vector<std::uint8_t> stijgingen;  // whether they rise
  std::vector<int> laag, hoog;
  std::vector<Rand> randen;
};

// A line across the picture at any angle: the grey values and thresholds
// of its points one step apart, taken between pixels, from point van on
// (the points before it, and those from where it first leaves the picture,
// are left out).
struct Schuine_lijn {
  std::uint32_t van = 0;
  std::vector<std::uint8_t> grijs, drempel;
};

// The runs of a picture's rows and columns, each line worked out on first
// use and kept for the rest of the reading: the line codes and PDF417 read
// many of the same lines, both ways.
enum class Runbron : std::uint8_t {
  Drempel,  // runs_van_lijn
  Randen,   // runs_van_randen
};
struct Lijnruns {
  const Grijsbeeld* g = nullptr;
  const Drempelkaart* d = nullptr;
  // Rows first, then columns; the runs per source.
  struct Lijn {
    std::array<Runs, 2> runs;
    std::uint8_t klaar = 0;  // a bit per entry of runs
  };
  // The picture's lines come first; a record set to a smaller picture
  // after a larger one keeps the rest, with their buffers, for the next.
  std::vector<Lijn> lijnen;
  std::size_t aantal = 0;  // the picture's lines
  Randwerk randwerk;
  // A line at an angle and its runs both ways, kept from one such line to
  // the next.
  Schuine_lijn schuin;
  Runs schuin_runs, schuin_andersom;
  // The runs of a line read from its far end, as last asked for.
  Runs andersom;
  // A line's runs against the thresholds as they are found, before they
  // are kept at their own size (their number is not known beforehand).
  Runs werkruns;
  // Reading many columns at once, row by row: per column (a byte each,
  // rounded up to whole steps of sixteen) whether it is read and the side
  // of its last pixel (0xFF: dark), and where its last edge lies.
  struct Kolomwerk {
    std::vector<std::uint8_t> gevraagd, zijden;
    std::vector<float> vorige;
    // Reading many columns' edges at once: the columns, and their pixels
    // gathered row by row, a column's after another's.
    std::vector<std::uint32_t> randkolommen;
    std::vector<std::uint8_t> randwaarden;
    // Columns (first, step) another reader will ask for, worked out in
    // the next pass as well.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> erbij;
  } kolomwerk;
  // The bytes held.
  std::size_t omvang() const;
};
Lijnruns lijnruns_van(const Grijsbeeld& g, const Drempelkaart& d);
// Sets l to a new picture: no line read yet. The runs' buffers stay, to be
// filled again.
void zet_lijnruns(Lijnruns& l, const Grijsbeeld& g, const Drempelkaart& d);
// The runs along row y (column y when kolom is set), read from the far end
// when terug is set, as omgekeerd gives them. Those read from the far end
// are made from the kept ones at each call, into one buffer: they hold
// until the next such call.
const Runs& gedeelde_runs(Lijnruns& l, std::uint32_t y, bool kolom, Runbron bron, bool terug = false);
// Works out the runs against the thresholds of the columns van, van + stap,
// ... (those not read yet) in one pass down the picture's rows, as
// gedeelde_runs gives them: a reader that will ask for many columns in turn
// reads the picture in the order it lies in memory, sixteen pixels at a
// time.
void kolommen_vooraf(Lijnruns& l, std::uint32_t van, std::uint32_t stap);
// The columns van, van + stap, ... worked out in the next such pass too,
// for a reader that asks for them later: one pass serves both.
void kolommen_erbij(Lijnruns& l, std::uint32_t van, std::uint32_t stap);
// The same for the runs of those columns from their edges: their pixels
// gathered in one pass down the rows, then each column read.
void randkolommen_vooraf(Lijnruns& l, std::uint32_t van, std::uint32_t stap);

Schuine_lijn schuine_lijn(const Grijsbeeld& g, const Drempelkaart& d, Punt begin, Punt stap, std::uint32_t n);
Runs runs_van_schuine_lijn(const Schuine_lijn& l);
Runs randruns_van_schuine_lijn(const Schuine_lijn& l);
// The same into buffers kept from one line to the next.
void schuine_lijn(const Grijsbeeld& g, const Drempelkaart& d, Punt begin, Punt stap, std::uint32_t n,
                  Schuine_lijn& uit);
void runs_van_schuine_lijn(const Schuine_lijn& l, Runs& runs);
void randruns_van_schuine_lijn(const Schuine_lijn& l, Runs& runs, Randwerk& werk);

// The runs of the line read from the other end.
Runs omgekeerd(const Runs& r);
void omgekeerd(const Runs& r, Runs& uit);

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

// One row of a stacked GS1 DataBar symbol as read along a line: half of an
// omnidirectional symbol (the left half holds the outer and inner left
// characters, the right half the outer and inner right ones), or a row of
// expanded pairs. Rows read on the lines above and below join into a code.
struct DataBarRij {
  enum class Soort : std::uint8_t { Links, Rechts, Uitgebreid } soort = Soort::Links;
  struct Teken {
    int waarde = 0;
    int plaats = 0;    // expanded: the row of check weights, -1 for the check character
    int controle = 0;  // the character's share of the check, in its place
  };
  std::vector<Teken> tekens;
  int vinder = -1;  // the finder of an omnidirectional half
  float begin = 0, eind = 0;
  float module = 0;  // the width of a module along the line
};
void lees_databar_rijen(std::span<const float> runs, std::vector<DataBarRij>& uit);
// Both of the above on one line, which shares the work they have in common;
// without rows of expanded pairs when `uitgebreid` is false.
void lees_databar_en_rijen(std::span<const float> runs, std::vector<Streepvondst>& uit, std::vector<DataBarRij>& rijen,
                           bool uitgebreid = true);

// A row with where it was read: the line (rows and columns apart), the
// direction (achteruit: from the line's far end; begin and eind are still
// counted from its start) and its place.
struct GelegenRij {
  DataBarRij rij;
  bool kolom = false;
  float lijn = 0;
  bool achteruit = false;
  int schuin = 0;  // lines at an angle: which set of parallel lines (1 on), laid out as rows
};

// A code the rows make together: the index of the row whose line it is
// counted on, and where its other rows lie, on lines of the same set as
// that row's: from the first line that read such a row to the last, and
// the row's stretch along them.
struct DataBarSamen {
  std::size_t rij = 0;
  Streepvondst vondst;
  struct Andere {
    float lijn_van = 0, lijn_tot = 0, begin = 0, eind = 0;
  };
  std::vector<Andere> andere_rijen;
};
std::vector<DataBarSamen> databar_rijen_samen(const std::vector<GelegenRij>& rijen);

// How far the widths w (n runs) are from a pattern of modules: the sum of
// squared differences after scaling the widths to the pattern's total.
float patroonfout(const float* w, const std::uint8_t* patroon, int n);

// The sum of n runs from index i. Inline: the readers ask it at every
// place along every line.
inline float som(std::span<const float> runs, std::size_t i, std::size_t n) {
  float s = 0;
  const std::size_t eind = std::min(i + n, runs.size());
  for (std::size_t k = i; k < eind; ++k) s += runs[k];
  return s;
}

// The start of each run along the line (the position of its first edge).
inline float positie(std::span<const float> runs, std::size_t i) { return som(runs, 0, i); }
