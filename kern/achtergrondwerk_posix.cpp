// The Linux build shows no windows: a progress dialog only waits for its
// job, ticking as the real one does.

#include <chrono>
#include <thread>

#include "kern/achtergrondwerk.h"

bool toon_voortgangsvenster(Venster, const std::string&, const std::string&,
                            const std::shared_ptr<Voortgang>& voortgang) {
  while (!voortgang_tik(*voortgang).sluiten) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return true;
}

void werkdraad_begint() {}
void vensterdraad_begint() {}
