// The WIA self-test comes with WIA scanning; until then it reports that.
#include "proef/proef.h"

Resultaat<std::string> proef_wia() { return Fout("WIA-scannen zit nog niet in deze bouw."); }
