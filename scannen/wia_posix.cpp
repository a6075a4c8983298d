// WIA exists only on Windows.
#include "scannen/wia.h"

Resultaat<std::vector<WiaApparaat>> wia_apparaten() { return Fout("WIA is er niet in deze bouw."); }
Resultaat<std::string> idispatch_proef() { return Fout("WIA is er niet in deze bouw."); }
