#include "proef/proef_tabellen.h"

#include "invullen/formulier_pdf.h"
#include "invullen/slim.h"
#include "kern/bestand.h"
#include "proef/proef.h"

namespace {

std::string samen(const std::vector<std::string>& delen) {
  std::string uit;
  for (std::size_t i = 0; i < delen.size(); ++i) uit += (i ? ", " : "") + delen[i];
  return uit;
}

}  // namespace

int proef_tabellen(const std::vector<std::string>& a) {
  const fs::path formulier = pad(a[0]), rapport = pad(a[1]);
  auto gelezen = lees_formuliervelden(formulier);
  if (!gelezen) {
    schrijf_verslag(rapport, "FOUT: " + gelezen.error() + "\r\n", false);
    return 1;
  }
  std::vector<Veld> velden = std::move(*gelezen);
  const std::vector<Tabel> tabellen = zoek_tabellen(velden);
  benoem_tabelvakken(velden, tabellen);
  std::string verslag =
      "Velden: " + std::to_string(velden.size()) + "\r\nTabellen: " + std::to_string(tabellen.size()) + "\r\n";
  for (const Tabel& t : tabellen)
    verslag += "- pagina " + std::to_string(t.pagina + 1) + ": " + std::to_string(t.rijen.size()) + " regels x " +
               std::to_string(t.rijen.empty() ? 0 : t.rijen.front().size()) + " (" + samen(t.kolommen) + ")\r\n";
  const std::vector<Blok> blokken = zoek_herhaalde_blokken(velden);
  verslag += "Herhaalde blokken: " + std::to_string(blokken.size()) + "\r\n";
  for (const Blok& b : blokken)
    verslag += "- pagina " + std::to_string(b.paginas.front() + 1) + " t/m " + std::to_string(b.paginas.back() + 1) +
               " (" + std::to_string(b.paginas.size()) + "x): " + b.eerste_vraag + "\r\n";

  const std::vector<bool> automatisch(velden.size(), false);
  const std::vector<std::size_t> twee(tabellen.size(), 2);
  const auto eerste = slimme_vragenlijst(velden, automatisch, tabellen, twee, {});
  verslag += "Slim met 2 regels per tabel: " + std::to_string(eerste.size()) + " vragen\r\n";
  std::set<std::uint32_t> overgeslagen;
  for (const Blok& b : blokken) overgeslagen.insert(b.paginas.begin() + 1, b.paginas.end());
  const auto tweede = slimme_vragenlijst(velden, automatisch, tabellen, twee, overgeslagen);
  verslag += "Slim, 2 regels per tabel en 1 per blok: " + std::to_string(tweede.size()) + " vragen\r\n";
  for (std::size_t i : eerste)
    verslag += "  " + velden[i].vraagtekst + " (pagina " + std::to_string(velden[i].pagina + 1) + ")\r\n";

  const bool geslaagd = velden.size() == 81 && tabellen.size() == 2 && tabellen[0].rijen.size() == 15 &&
                        tabellen[1].rijen.size() == 15 && eerste.size() == 16;
  verslag += geslaagd ? "GESLAAGD\r\n" : "MISLUKT (verwacht: 81 velden, 2 tabellen van 15 regels, 16 vragen)\r\n";
  schrijf_verslag(rapport, verslag, false);
  return geslaagd ? 0 : 1;
}
