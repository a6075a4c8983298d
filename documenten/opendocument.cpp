// OpenDocument text, spreadsheets and presentations: content.xml in one pass.

#include <string>
#include <vector>

#include "documenten/formaten.h"
#include "documenten/lezers.h"
#include "documenten/pakket.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"
#include "kern/xml.h"

Resultaat<Document> opendocument_uit_bytes(std::string bytes, std::string_view titel) {
  return lees_pakketbytes(std::move(bytes), titel, opendocument_uit_pakket);
}

Resultaat<Document> opendocument_uit_pakket(const zip::Archief& archief, std::string_view titel) {
  auto inhoud = pakketdeel_als_tekst(archief, "content.xml");
  if (!inhoud) return Fout(inhoud.error());
  const bool rekenblad = utf8::eindigt_op(unicode::kleine_letters(titel), ".ods");

  auto bouwer = nieuw_document(titel);
  // The text is nearly always shorter than the XML it comes from: one
  // allocation, not a series of ever larger copies while the XML is held too
  // (pages never written to cost nothing).
  bouwer.tekst.reserve(inhoud->size());
  std::string alinea;
  std::vector<std::string> cellen;
  bool in_rij = false, kop = false;
  std::int64_t diepte = 0;
  std::uint32_t paginas = 0;

  auto lezer = xml::maak_lezer(*inhoud);
  while (true) {
    auto g = xml::volgende(lezer);
    if (!g) return Fout(kapot_tekst());
    if (g->soort == xml::Soort::EindeInvoer) break;
    auto naam = xml::lokale_naam(g->naam);
    switch (g->soort) {
      case xml::Soort::Start:
        if (naam == "h" || naam == "p") {
          kop = naam == "h";
          ++diepte;
        } else if (naam == "page") {
          ++paginas;
          voeg_kop_toe(bouwer, tekst_met("Dia", {std::to_string(paginas)}));
        } else if (naam == "table") {
          if (rekenblad)
            if (auto blad = xml::attribuut(*g, "name")) voeg_kop_toe(bouwer, *blad);
        } else if (naam == "table-row") {
          cellen.clear();
          in_rij = true;
        }
        break;
      case xml::Soort::Leeg:
        if (naam == "line-break") alinea += "\r\n";
        else if (naam == "tab") alinea += '\t';
        else if (naam == "s") alinea += ' ';
        break;
      case xml::Soort::Tekst:
        if (diepte > 0)
          if (auto t = xml::tekst(*g)) alinea += *t;
        break;
      case xml::Soort::Eind:
        if (naam == "table-row") {
          if (!cellen.empty()) {
            std::string regel;
            for (const auto& c : cellen) {
              if (!regel.empty()) regel += " | ";
              regel += c;
            }
            auto geknipt = utf8::knip(regel);
            if (!geknipt.empty()) {
              voeg_regel_toe(bouwer, geknipt);
              voeg_regel_toe(bouwer, "");
            }
          }
          in_rij = false;
        } else if (naam == "h" || naam == "p") {
          --diepte;
          std::string waarde(utf8::knip(alinea));
          alinea.clear();
          if (waarde.empty()) break;
          if (in_rij) {
            cellen.push_back(std::move(waarde));
          } else if (kop) {
            voeg_kop_toe(bouwer, waarde);
          } else {
            voeg_regel_toe(bouwer, waarde);
            voeg_regel_toe(bouwer, "");
          }
        }
        break;
      default:
        break;
    }
  }
  return document_klaar(std::move(bouwer));
}
