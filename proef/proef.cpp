#include "proef/proef.h"

#include <atomic>
#include <cstdio>

#include "brieven/taken.h"
#include "camera/product.h"
#include "camera/proef_camera.h"
#include "controle/proef_controleren.h"
#include "documenten/lader.h"
#include "documenten/proef_lezen.h"
#include "kern/achtergrondwerk.h"
#include "kern/opdrachtregel.h"
#include "kern/update.h"
#include "kern/vluchtig_schrijven.h"
#include "proef/proef_afspraken.h"
#include "proef/proef_beeldmodel.h"
#include "proef/proef_herinneringen.h"
#include "proef/proef_invullen.h"
#include "proef/proef_plat.h"
#include "proef/proef_tabellen.h"
#include "proef/proef_werk.h"
#include "proef/proefstart.h"
#include "scannen/zoeken.h"

namespace {

// Set when a report could not be written during the mode now running.
std::atomic<bool> verslag_mislukt{false};

int wia_modus(const std::vector<std::string>& argumenten) {
  auto uitkomst = proef_wia();
  schrijf_verslag(pad(argumenten.back()), uitkomst ? *uitkomst : "FOUT: " + uitkomst.error() + "\r\n", false);
  return uitkomst ? 0 : 1;
}

// Runs the scanner search once and lists what it found.
int proef_scanners(const std::vector<std::string>& argumenten) {
  ScannerZoekResultaat gevonden = zoek_scanners();
  std::string verslag = "Scanners gevonden: " + std::to_string(gevonden.scanners.size()) + "\r\n";
  for (const auto& s : gevonden.scanners)
    verslag += "- " + s.naam + " (glasplaat " + (s.glasplaat ? "true" : "false") + ", invoer " +
               (s.invoer ? "true" : "false") + ")\r\n";
  std::string printers;
  for (const auto& naam : gevonden.zonder_scanner) printers += (printers.empty() ? "" : ", ") + naam;
  verslag += "Printers zonder scanner: " + printers + "\r\n";
  schrijf_verslag(pad(argumenten.back()), verslag, false);
  return 0;
}

// Runs the update check once and lists what it left in the update folder,
// which is removed afterwards.
int proef_updates(const std::vector<std::string>& argumenten) {
  auto uitkomst = zoek_update();
  std::string verslag;
  if (!uitkomst) verslag = "Fout: " + uitkomst.error() + "\r\n";
  else if (*uitkomst) verslag = "Nieuwere versie in de map: " + (*uitkomst)->versie + "\r\n";
  else verslag = "Geen nieuwere versie dan " + std::string(VERSIE) + " in de map.\r\n";
  std::error_code ec;
  for (fs::directory_iterator i(updatemap(), ec), einde; !ec && i != einde; i.increment(ec)) {
    auto versie = bestandsversie(i->path());
    verslag += "In de map: " + pad_tekst(i->path().filename()) + " (versie " + (versie ? versie_tekst(*versie) : "?") +
               ")\r\n";
  }
  schrijf_verslag(pad(argumenten.back()), verslag, false);
  ruim_updatemap_op();
  return 0;
}

int beeldmodel_modus(const std::vector<std::string>& argumenten) {
  return proef_beeldmodel(argumenten[0], argumenten[1], argumenten[2]);
}

// The document's report; the mode fails when it holds "FOUT:". The main
// thread reads as the loader thread would (in the COM apartment).
int lezen_modus(const std::vector<std::string>& argumenten) {
  bereid_laaddraad_voor();
  const fs::path rapport = pad(argumenten.back());
  std::string verslag = verslag_lezen(pad(argumenten[0]), rapport, [](const Document& d) {
    return taakgegevens_verslagregel(d.tekst, d.codes);
  });
  const int code = verslag.find("FOUT:") != std::string::npos ? 1 : 0;
  schrijf_verslag_uit(rapport, std::move(verslag), true);
  // schrijf_verslag_uit writes the report from where it is and leaves it in
  // verslag. Its room (the whole text) is kept until the process ends, which
  // follows the mode at once: the end of the process gives all memory back in
  // one go, while giving back a large written block on its own costs the
  // system a separate unmapping, dearer than the rest of a short reading.
  static std::string bewaard;
  bewaard = std::move(verslag);
  return code;
}

// The classifier on the ten test photos of a folder.
int camera_modus(const std::vector<std::string>& argumenten) {
  werkdraad_begint();
  Proefuitslag uit = proef_camera(pad(argumenten[0]));
  schrijf_verslag(pad(argumenten.back()), uit.verslag, true);
  return uit.afloop;
}

// A typed number goes to the product databases only when its check digit
// holds, as in the product dialog.
int product_modus(const std::vector<std::string>& argumenten) {
  const std::string& invoer = argumenten[0];
  if (!is_bestand(pad(invoer)) && !geldige_streepjescode(invoer)) {
    schrijf_verslag(pad(argumenten.back()),
                    "Productcode " + invoer + ": kloppend controlecijfer = false\r\nFOUT: geen geldige productcode, "
                    "niets opgezocht\r\n",
                    true);
    return 1;
  }
  werkdraad_begint();
  schrijf_verslag(pad(argumenten.back()), proef_product(invoer), true);
  return 0;
}

// A photo with the camera: argumenten are the photo file and the report.
int foto_modus(const std::vector<std::string>& argumenten) {
  werkdraad_begint();
  Proefuitslag uit = proef_foto(pad(argumenten[0]));
  schrijf_verslag(pad(argumenten.back()), uit.verslag, true);
  return uit.afloop;
}

int gezicht_modus(const std::vector<std::string>& argumenten) {
  werkdraad_begint();
  schrijf_verslag(pad(argumenten.back()), proef_gezicht(pad(argumenten[0])), true);
  return 0;
}

const std::vector<ProefModus>& tabel() {
  static const std::vector<ProefModus> modi = {
      {"--proefstart", {}, &proef_start, Afloop::Uitkomst, false},
      {"--proef-lezen", {"lezen.txt"}, &lezen_modus, Afloop::Uitkomst, true},
      {"--proef-beeldmodel", {"", "beeldmodel.txt"}, &beeldmodel_modus, Afloop::Uitkomst, true},
      {"--proef-invullen", {"ingevuld.pdf", "invullen.txt"}, &proef_invullen, Afloop::Uitkomst, true},
      {"--proef-plat", {"plat.txt"}, &proef_plat, Afloop::Uitkomst, true},
      {"--proef-controleren", {"controle.txt"}, &proef_controleren, Afloop::Uitkomst, true},
      {"--proef-camera", {"camera.txt"}, &camera_modus, Afloop::Uitkomst, true},
      {"--proef-afspraken", {"afspraken.txt"}, &proef_afspraken, Afloop::Uitkomst, true},
      {"--proef-herinneringen", {}, &proef_herinneringen, Afloop::Uitkomst, true},
      {"--proef-handtekening", {"", "getekend.pdf", "handtekening.txt"}, &proef_handtekening, Afloop::Uitkomst, true},
      {"--proef-scanners", {}, &proef_scanners, Afloop::AltijdNul, false},
      {"--proef-wia", {}, &wia_modus, Afloop::Uitkomst, false},
      {"--proef-tabellen", {"tabellen.txt"}, &proef_tabellen, Afloop::Uitkomst, false},
      {"--proef-werk", {}, &proef_werk, Afloop::Uitkomst, false},
      {"--proef-gezicht", {"gezicht.txt"}, &gezicht_modus, Afloop::AltijdNul, true},
      {"--proef-product", {"product.txt"}, &product_modus, Afloop::AltijdNul, true},
      {"--proef-foto", {"foto.txt"}, &foto_modus, Afloop::Uitkomst, true},
      {"--proef-updates", {}, &proef_updates, Afloop::AltijdNul, false},
  };
  return modi;
}

}  // namespace

std::span<const ProefModus> proef_modi() { return tabel(); }

std::optional<GekozenProef> kies_proefmodus(const std::vector<std::string>& argumenten) {
  for (const auto& modus : tabel()) {
    auto plek = optie_gelijk(argumenten, modus.optie);
    if (!plek || *plek + 1 >= argumenten.size()) continue;
    GekozenProef proef{&modus, {argumenten[*plek + 1]}};
    for (std::size_t i = 0; i < modus.standaard.size(); ++i) {
      std::size_t p = *plek + 2 + i;
      proef.argumenten.push_back(p < argumenten.size() ? argumenten[p] : std::string(modus.standaard[i]));
    }
    return proef;
  }
  return std::nullopt;
}

int voer_proefmodus_uit(const GekozenProef& proef) {
  verslag_mislukt = false;
  int code = proef.modus->voer_uit(proef.argumenten);
  if (verslag_mislukt) return 1;
  return proef.modus->afloop == Afloop::AltijdNul ? 0 : code;
}

void proef_regel(bool& fout, std::string_view tekst, bool goed, std::string& verslag) {
  verslag += goed ? "GOED: " : "FOUT: ";
  verslag += tekst;
  verslag += "\r\n";
  fout = fout || !goed;
}

void proef_foutregel(std::string& verslag, std::string tekst) {
  verslag += "FOUT: ";
  verslag += tekst;
  verslag += "\r\n";
}

void schrijf_verslag(const fs::path& p, std::string_view verslag, bool bom) {
  schrijf_verslag_uit(p, std::string(verslag), bom);
}

void schrijf_verslag_uit(const fs::path& p, std::string&& verslag, bool bom) {
  // A long report (a document's whole text) is written from its own room.
  if (bom) verslag.insert(0, "\xEF\xBB\xBF");
  if (auto r = schrijf_bestand_in_cache(p, verslag); !r) {
    verslag_mislukt = true;
    const std::string melding = "Verslag niet geschreven: " + pad_tekst(p) + ": " + r.error() + "\n";
    std::fputs(melding.c_str(), stderr);
    std::fflush(stderr);
  }
}
