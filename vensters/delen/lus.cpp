#include "vensters/delen/lus.h"

#include <array>

namespace {
// Sources are registered on the user-interface thread, before or while the
// loop runs, and read only there.
std::array<Toetsvensterbron, TOETSPLEKKEN>& bronnen() {
  static std::array<Toetsvensterbron, TOETSPLEKKEN> b{};
  return b;
}
}  // namespace

void meld_toetsvenster(Toetsplek plek, Toetsvensterbron bron) { bronnen()[static_cast<int>(plek)] = bron; }
Toetsvensterbron toetsvensterbron(Toetsplek plek) { return bronnen()[static_cast<int>(plek)]; }
