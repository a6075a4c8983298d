#include "kern/opzij.h"

#include <atomic>
#include <set>

#include "kern/gegevensmap.h"
#include "kern/instellingen.h"
#include "kern/slotbestand.h"
#include "kern/utf8.h"

namespace {

constexpr std::string_view LIJST = "opzij-gezet.txt";
// Names tried before a file is left where it is.
constexpr int MAX_KOPIEEN = 1000;
// The list names a handful of copies; anything far larger is not ours.
constexpr std::uint64_t MAX_LIJST = 64 * 1024;
// Copies told of at once; a longer list only comes from a broken or hostile file.
constexpr std::size_t MAX_MELDINGEN = 20;

std::atomic<std::uint64_t> teller{0};

fs::path lijstpad() { return instellingen_map() / pad(LIJST); }

Resultaat<Slot> neem_lijstslot() { return neem_slot(instellingen_map() / pad(std::string(LIJST) + ".slot")); }

}  // namespace

Resultaat<fs::path> zet_opzij(const fs::path& bestand) {
  for (int i = 1; i <= MAX_KOPIEEN; ++i) {
    fs::path kopie = bestand;
    kopie += i == 1 ? std::string(".kapot") : ".kapot-" + std::to_string(i);
    std::error_code ec;
    if (fs::exists(fs::symlink_status(kopie, ec))) continue;
    if (auto r = hernoem_bestand(bestand, kopie); !r) return Fout(r.error());
    teller.fetch_add(1);
    // The copy is safe whether or not the note reaches the list.
    maak_gegevensmap();
    if (auto slot = neem_lijstslot()) (void)voeg_toe_aan_bestand(lijstpad(), pad_tekst(kopie) + "\n");
    return kopie;
  }
  return Fout("geen vrije naam om " + pad_tekst(bestand.filename()) + " opzij te zetten");
}

std::vector<fs::path> opzij_lijst_uit(std::string_view tekst) {
  std::vector<fs::path> uit;
  std::set<std::string_view> gezien;
  while (!tekst.empty()) {
    const std::string_view regel = utf8::neem_regel(tekst);
    if (regel.empty() || !utf8::is_geldig(regel) || !gezien.insert(regel).second) continue;
    uit.push_back(pad(regel));
  }
  return uit;
}

std::vector<fs::path> neem_opzij_gezet() {
  const fs::path lijst = lijstpad();
  if (!is_bestand(lijst)) return {};
  auto slot = neem_lijstslot();
  if (!slot) return {};
  auto tekst = lees_bestand(lijst, MAX_LIJST);
  verwijder_bestand(lijst);
  if (!tekst) return {};
  std::vector<fs::path> uit;
  for (auto& kopie : opzij_lijst_uit(*tekst)) {
    if (uit.size() == MAX_MELDINGEN) break;
    // Only copies this module makes, and only while they are there.
    if (pad_tekst(kopie.filename()).find(".kapot") != std::string::npos && is_bestand(kopie))
      uit.push_back(std::move(kopie));
  }
  return uit;
}

std::uint64_t opzij_gezet_teller() { return teller.load(); }
