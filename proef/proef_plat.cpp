/*
 * Tests filling in a flat form, where the places for answers have to be found on the page. The
 * input's extension picks one of two routes: a PDF is searched and written directly, while other
 * input is opened as a document whose images and recognised lines serve both the search and the
 * new PDF. Both routes share the list of places and the made-up answers, and the PDF route also
 * reads its result back.
 */
#include "proef/proef_plat.h"

#include <cstdio>

#include "documenten/lezen.h"
#include "documenten/pdf_schrijver.h"
#include "invullen/plat_lezen.h"
#include "invullen/plat_schrijven.h"
#include "invullen/antwoordplekken.h"
#include "kern/bestand.h"
#include "proef/proef.h"

namespace {

std::string zonder_decimalen(float v) {
  // The largest float has 39 digits before the point, so 64 bytes are enough. Values are rounded:
  // 12.6 becomes "13".
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
  return buf;
}

}  // namespace

bool heeft_pdf_extensie(std::string_view naam) {
  const auto punt = naam.rfind('.');
  // A leading dot marks a name without an extension, so ".pdf" is refused while "brief.PDF" is
  // accepted.
  if (punt == std::string_view::npos || punt == 0 || naam == "..") return false;
  const std::string_view ext = naam.substr(punt + 1);
  if (ext.size() != 3) return false;
  const char* pdf = "pdf";
  for (std::size_t i = 0; i < 3; ++i) {
    char c = ext[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != pdf[i]) return false;
  }
  return true;
}

bool plat_teruggelezen(const Resultaat<Document>& terug, std::string& verslag) {
  if (!terug) {
    verslag += "FOUT: teruglezen: " + terug.error() + "\r\n";
    return false;
  }
  // "Proef 1" is the text for a non-tick place at index 0; longer numbers such as "Proef 12"
  // contain it too.
  const bool gevonden = terug->tekst.find("Proef 1") != std::string::npos;
  verslag += std::string("Teruggelezen: ") +
             (gevonden ? "antwoorden staan op de pagina" : "FOUT: antwoorden niet gevonden") + "\r\n";
  return gevonden;
}

int proef_plat(const std::vector<std::string>& a) {
  const fs::path invoer = pad(a[0]), rapport = pad(a[1]);
  fs::path uitvoer = rapport;
  // Appends to the whole name, so a report "r.txt" gives "r.txt.pdf" beside it.
  uitvoer += ".pdf";
  const bool is_pdf = heeft_pdf_extensie(pad_tekst(invoer.filename()));
  std::vector<Plek> plekken;
  Document document;
  if (is_pdf) {
    auto gevonden = zoek_plekken_in_pdf(invoer);
    if (!gevonden) {
      schrijf_verslag(rapport, "FOUT: " + gevonden.error(), false);
      return 1;
    }
    plekken = std::move(*gevonden);
  } else {
    auto d = open_document(invoer, nullptr, &negeer_voortgang);
    if (!d) {
      schrijf_verslag(rapport, "FOUT: " + d.error(), false);
      return 1;
    }
    // Kept beyond this branch because maak_pdf needs the same images and lines later.
    document = std::move(*d);
    plekken = zoek_plekken_in_beelden(document.beelden, document.ocr_regels);
  }

  std::string verslag = "Plekken: " + std::to_string(plekken.size()) + "\r\n";
  std::vector<PlekAntwoord> antwoorden;
  for (std::size_t i = 0; i < plekken.size(); ++i) {
    const Plek& p = plekken[i];
    verslag += "Plek " + std::to_string(i + 1) + ": " + std::string(plek_soort_naam(p.soort)) + " '" + p.vraagtekst +
               "' (pagina " + std::to_string(p.pagina + 1) + ", x " + zonder_decimalen(p.x) + ", onder " +
               zonder_decimalen(p.onder) + ", breedte " + zonder_decimalen(p.breedte) + ")\r\n";
    PlekAntwoord antwoord;
    // Copies the place into the base part of the answer, so the writer gets its position along
    // with the text.
    static_cast<Plek&>(antwoord) = p;
    // Tick boxes at even indexes are ticked and the others left empty; a text place at index 1
    // gets "Proef 2".
    antwoord.antwoord = p.soort == PlekSoort::Vinkje ? (i % 2 == 0 ? "1" : "") : "Proef " + std::to_string(i + 1);
    antwoorden.push_back(std::move(antwoord));
  }

  bool gelukt = true;
  Resultaat<void> bewaard = is_pdf ? schrijf_plat_formulier(invoer, antwoorden, uitvoer)
                                   : maak_pdf(uitvoer, document.beelden, document.ocr_regels,
                                              teken_antwoorden_op_beeld(antwoorden, document.beelden.size()));
  if (!bewaard) {
    verslag += "FOUT: opslaan: " + bewaard.error() + "\r\n";
    gelukt = false;
  } else {
    verslag += "Ingevuld opgeslagen: " + pad_tekst(uitvoer) + "\r\n";
    // Image input is not read back, so there a successful save is enough.
    if (is_pdf) gelukt = plat_teruggelezen(open_document(uitvoer, nullptr, &negeer_voortgang), verslag);
  }
  schrijf_verslag(rapport, verslag, true);
  // Finding no places counts as a failure, even when the output was saved.
  return gelukt && !plekken.empty() ? 0 : 1;
}
