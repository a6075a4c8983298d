// The Windows build has no calendar or Word reader of anyone else: the
// program's own reading in the test is the judge there.
#include "tests/proef/proef_afspraken_hulp.h"

void controleer_met_lezers(const std::string&, const std::vector<std::string>&, const fs::path&, const fs::path&) {}
