// Image files in the Linux build: the image libraries live in a module of
// their own (beelden/beelden_module.cpp), loaded the first time an image is
// read or written, so reading a text, RTF or Word file never loads them.

#include "documenten/beeld.h"
#include "documenten/beelden/beelden_module.h"
#include "kern/bibliotheek_posix.h"
#include "kern/logboek.h"
#include "kern/teksten.h"

namespace {

struct Module {
  BeeldenDecodeer decodeer = nullptr;
  BeeldenCodeer codeer = nullptr;
};

// The module beside the program, else the one of this build; loaded once and
// kept for the life of the process.
const Module* module() {
  static const Module* geladen = []() -> const Module* {
    void* h = open_programmamodule("libquorvel_beelden.so", QUORVEL_BEELDEN_MODULE, "Beeldbibliotheken");
    if (!h) return nullptr;
    static Module m;
    if (!zoek_functie(h, "quorvel_beelden_decodeer", m.decodeer) || !zoek_functie(h, "quorvel_beelden_codeer", m.codeer)) {
      logboek_regel("Beeldbibliotheken laden mislukt: functies ontbreken");
      return nullptr;
    }
    return &m;
  }();
  return geladen;
}

constexpr BeeldModuleHulp HULP{&beeldmaat_toegestaan, &beeld_te_groot_tekst, &beelden_samen_te_groot_tekst};

}  // namespace

std::expected<std::vector<Beeld>, Decodeerfout> decodeer_beelden(std::string_view d) {
  const Module* m = module();
  if (!m) return std::unexpected(Decodeerfout{true, "de beeldbibliotheken zijn niet te laden"});
  std::expected<std::vector<Beeld>, Decodeerfout> uit;
  m->decodeer(&HULP, d, &uit);
  return uit;
}

Resultaat<std::string> codeer_beelden(Beeldsoort soort, const std::vector<Beeld>& beelden) {
  const Module* m = module();
  if (!m) return Fout(tekst("BeeldBibliothekenOntbreken"));
  Resultaat<std::string> uit;
  m->codeer(&HULP, soort, &beelden, &uit);
  return uit;
}

bool kan_bewaren(Beeldsoort soort) { return soort != Beeldsoort::jxr; }
