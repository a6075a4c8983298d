// Functions of PDF files: sampled tables (type 0), exponential
// interpolation (2), stitching (3) and the small PostScript calculator (4).
// Shadings and the tint transforms of Separation and DeviceN colour spaces
// evaluate them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pdfmotor/objecten.h"

namespace pdfmotor {

struct Document;

// Bounds a hostile file cannot push past.
inline constexpr int max_functie_ingangen = 8;
inline constexpr int max_functie_uitgangen = 32;
inline constexpr size_t max_functie_monsters = 16u * 1024 * 1024;  // values of a sampled table
inline constexpr size_t max_ps_opdrachten = 65536;                  // calculator program length
inline constexpr size_t max_ps_stapel = 100;

struct PsOpdracht {
  int op = 0;           // an operator, or 0 for a number to push
  double getal = 0;
  int sprong = 0;       // if/ifelse: where the false branch begins; jumps: the target
};

struct Functie {
  int type = 0;
  int n_in = 0, n_uit = 0;
  std::vector<double> domein, bereik;  // pairs; bereik empty when not given (type 2 and 3)
  // type 0
  std::vector<int> grootte;
  std::vector<double> encode, decode;
  std::vector<float> monsters;  // n_uit values per sample, already scaled to 0..1
  // type 2
  std::vector<double> c0, c1;
  double exponent = 1;
  // type 3
  std::vector<std::shared_ptr<const Functie>> delen;
  std::vector<double> grenzen, encode3;
  // type 4
  std::vector<PsOpdracht> programma;
  // Per output, the inputs (bit i for input i) its value may depend on;
  // all of them when that is not known.
  std::vector<uint32_t> bronnen;
};

// Reads a function (a dictionary or a stream); nullptr when it cannot be
// used. diepte counts nested stitching.
std::shared_ptr<const Functie> lees_functie(Document& doc, const ObjPtr& o, int diepte = 0);

// Evaluates f at in (f.n_in values) into uit (f.n_uit values); false when
// the calculator failed (stack errors), in which case uit holds zeros.
bool bereken(const Functie& f, const double* in, double* uit);

// One function or an array of functions of one output each, as shadings and
// tint transforms give them.
struct Functies {
  std::vector<std::shared_ptr<const Functie>> lijst;
  int n_uit = 0;
  bool leeg() const { return lijst.empty(); }
  bool bereken(const double* in, double* uit) const;
  // The inputs (bit i for input i) output j may depend on.
  uint32_t bronnen(int j) const;
};
Functies lees_functies(Document& doc, const ObjPtr& o);

}  // namespace pdfmotor
