// The Linux build carries the command-line modes only.
#include <cstdio>

#include "vensters/hoofdvenster.h"

int draai_hoofdvenster(const Startopties&) {
  std::fputs("Deze bouw van Quorvel heeft geen vensters; gebruik een van de --proef-opties.\n", stderr);
  return 2;
}
