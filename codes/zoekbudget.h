#pragma once
// A bound on the work of one image: every expensive attempt (sampling and
// decoding a candidate symbol) spends from it, so that no picture, however
// busy, keeps the reader long.

struct Zoekbudget {
  long pogingen = 0;  // attempts left
  bool neem() {
    if (pogingen <= 0) return false;
    --pogingen;
    return true;
  }
};
