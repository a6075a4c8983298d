#pragma once
// A fixed clock for the tests of dates that depend on today.

#include "brieven/datum.h"

inline LokaleTijd vaste_tijd;
inline LokaleTijd vaste_klok() { return vaste_tijd; }

// Today is the given day (10:15:30) while the object lives.
class VasteDag {
 public:
  VasteDag(int jaar, int maand, int dag, int uur = 10, int minuut = 15) {
    vaste_tijd = {jaar, maand, dag, uur, minuut, 30};
    zet_klok(&vaste_klok);
  }
  ~VasteDag() { zet_klok(nullptr); }
  VasteDag(const VasteDag&) = delete;
  VasteDag& operator=(const VasteDag&) = delete;
};
