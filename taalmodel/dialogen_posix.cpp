#include "taalmodel/dialogen.h"

std::uint64_t selectie_begin(Venster) { return 0; }
