#include "proef/proef_werk.h"

#include <chrono>
#include <thread>

#include "kern/achtergrondwerk.h"
#include "kern/teksten.h"
#include "proef/proef.h"

int werk_proef(Voortgang& voortgang, std::string_view naam, std::uint32_t ms) {
  zet_voortgang(voortgang, "Proef " + std::string(naam), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return 42;
}

int proef_werk(const std::vector<std::string>& argumenten) {
  struct Proefwerk {
    std::string_view naam;
    std::uint32_t ms;
  };
  static constexpr Proefwerk werken[] = {{"snel", 0}, {"half", 300}, {"langzaam", 2500}};

  std::string verslag;
  bool mislukt = false;
  for (const Proefwerk& w : werken) {
    const auto begin = std::chrono::steady_clock::now();
    std::optional<int> uitkomst =
        werk_met_voortgang(nullptr, tekst("Programma"), "Proef", [w](Voortgang& v) { return werk_proef(v, w.naam, w.ms); });
    const bool goed = uitkomst == 42;
    mislukt = mislukt || !goed;
    const auto verstreken =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
    verslag += std::string(w.naam) + " (" + std::to_string(w.ms) + " ms): " + (goed ? "goed" : "FOUT, geen uitkomst") +
               " na " + std::to_string(verstreken < 0 ? 0 : verstreken) + " ms\r\n";
  }
  schrijf_verslag(pad(argumenten.back()), verslag, false);
  return mislukt ? 1 : 0;
}
