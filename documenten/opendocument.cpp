// OpenDocument text, spreadsheets and presentations: content.xml in one pass,
// as it is inflated.

#include <algorithm>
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
  const bool rekenblad = utf8::eindigt_op(unicode::kleine_letters(titel), ".ods");

  auto bouwer = nieuw_document(titel);
  // The text is nearly always shorter than the XML it comes from: one
  // allocation, not a series of ever larger copies (pages never written to
  // cost nothing).
  if (const zip::Deel* deel = zip::zoek(archief, "content.xml"))
    bouwer.tekst.reserve(static_cast<std::size_t>(std::min(deel->grootte, archief.grenzen.max_deel)));
  std::string alinea;
  std::vector<std::string> cellen;
  bool in_rij = false, kop = false;
  std::int64_t diepte = 0;
  std::uint32_t paginas = 0;

  auto verwerk = [&](const xml::Gebeurtenis* g) {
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
  };

  // content.xml is read as it is inflated: only the part not yet read and the
  // open elements are held, never the whole XML beside the text made of it.
  auto lezer = xml::maak_stroomlezer();
  bool kapot = false;
  auto lees_wat_er_is = [&] {
    while (!kapot) {
      auto g = xml::volgende(lezer);
      if (!g) {
        kapot = true;
      } else if (!*g || (*g)->soort == xml::Soort::EindeInvoer) {
        break;
      } else {
        verwerk(&**g);
      }
    }
  };
  auto gelezen = pakketdeel_in_stukken(archief, "content.xml", [&](std::string_view stuk) -> Resultaat<void> {
    // After an XML error the entry is still read to its end: a damaged
    // archive says so before the XML does.
    if (!kapot) {
      xml::voer(lezer, stuk);
      lees_wat_er_is();
    }
    return {};
  });
  if (!gelezen) return Fout(gelezen.error());
  xml::sluit_invoer(lezer);
  lees_wat_er_is();
  if (kapot) return Fout(kapot_tekst());
  return document_klaar(std::move(bouwer));
}
