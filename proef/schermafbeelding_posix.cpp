// The Linux build has no windows to capture.
#include "proef/schermafbeelding.h"

Resultaat<void> bewaar_schermafbeelding(Venster, const fs::path&) {
  return Fout("Deze bouw van Quorvel heeft geen vensters.");
}
