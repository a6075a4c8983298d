#pragma once
// The marks of a picture: the connected stretches of its ink, found run by
// run and row by row, each with its box, its size and its runs; and the
// groups that such a search keeps, for any list of things that touch.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Groups that grow by joining two of their members (0 up to n - 1); a group
// is known by its first member, so that the groups come out the same
// whichever members are joined first.
class Groepen {
 public:
  explicit Groepen(std::size_t n = 0);
  // A new member in a group of its own; its number.
  std::size_t voeg_toe();
  // The first member of i's group.
  std::size_t wortel(std::size_t i);
  void voeg_samen(std::size_t a, std::size_t b);

 private:
  std::vector<std::size_t> ouder_;
};

// A run of ink: row y, columns x0 up to x1 (exclusive).
struct Loop {
  std::uint32_t y = 0;
  std::uint32_t x0 = 0;
  std::uint32_t x1 = 0;
};

// A mark: its box (right and bottom exclusive), its pixels, and where its
// runs stand in Vlekken::volgorde.
struct Vlek {
  std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::size_t pixels = 0;
  std::size_t eerste = 0;  // its first run in volgorde
  std::size_t aantal = 0;  // its runs
  std::uint32_t breedte() const { return x1 - x0; }
  std::uint32_t hoogte() const { return y1 - y0; }
};

struct Vlekken {
  std::vector<Loop> lopen;            // every run, row by row, left to right
  std::vector<Vlek> vlekken;          // in the order of their first runs
  std::vector<std::size_t> volgorde;  // the runs mark by mark, each mark's row by row
  std::vector<std::size_t> vlek_van;  // per run, its mark
  // The runs of mark v, row by row.
  std::span<const std::size_t> lopen_van(const Vlek& v) const { return std::span(volgorde).subspan(v.eerste, v.aantal); }
};

// Which pixels touch: also at a corner (ink), or only at a side (the paper
// around ink, so that a hole does not join it through a diagonal gap).
enum class Buren { acht, vier };

// The marks of the cells of kaart (breedte by hoogte, rows top-down) that
// hold the value inkt. Marks come in the order of their first pixel, row by
// row: the order a search from the top left finds them in.
Vlekken zoek_vlekken(std::span<const std::uint8_t> kaart, std::size_t breedte, std::size_t hoogte,
                     std::uint8_t inkt = 1, Buren buren = Buren::acht);
