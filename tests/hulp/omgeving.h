#pragma once
// An environment variable of this process set for the length of a test.
#include <string>

#include "kern/bestand.h"
#include "tests/hulp/testhulp.h"

// Set for as long as the object lives, then put back as it was (one that was
// absent or empty is removed).
class TijdelijkeOmgeving {
 public:
  TijdelijkeOmgeving(const char* naam, const std::string& waarde)
      : naam_(naam), oud_(omgevingsvariabele(naam).value_or("")) {
    zet_omgeving(naam_, waarde);
  }
  ~TijdelijkeOmgeving() { zet_omgeving(naam_, oud_); }
  TijdelijkeOmgeving(const TijdelijkeOmgeving&) = delete;
  TijdelijkeOmgeving& operator=(const TijdelijkeOmgeving&) = delete;

 private:
  const char* naam_;
  std::string oud_;
};
