// WIA exists only on Windows.
#include "proef/proef.h"

Resultaat<std::string> proef_wia() { return Fout("WIA is er niet in deze bouw."); }
