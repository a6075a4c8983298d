#pragma once
// Finds QR codes in a black-and-white picture: finder patterns (dark, light,
// dark, light, dark in the ratio 1:1:3:1:1 across and down), three of them
// forming a code's corners, the alignment patterns, and the grid of modules
// through a perspective map fitted to them.

#include <string>
#include <vector>

#include "camera/grijsbeeld.h"
#include "camera/zoekbudget.h"

struct Vinderpatroon {
  Punt midden;
  double module = 0;  // estimated module size in pixels
  int treffers = 0;   // rows that found it
};

struct QrVondst {
  std::string tekst;
  bool gs1 = false;
  Punt midden;
};

// Finder patterns on every rijstap-th row.
std::vector<Vinderpatroon> zoek_vinderpatronen(const Bitbeeld& b, int rijstap);

// The QR codes; over, when given, gets the finder patterns no code read
// used (best first), for the Micro QR search.
std::vector<QrVondst> lees_qr_codes(const Bitbeeld& b, bool harder, Zoekbudget& budget,
                                    std::vector<Vinderpatroon>* over = nullptr);
