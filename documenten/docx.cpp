// Word documents (Office Open XML): paragraphs, headings by style or outline
// level, and table rows as one line of cells.

#include <string>
#include <vector>

#include "documenten/formaten.h"
#include "documenten/lezers.h"
#include "documenten/pakket.h"
#include "kern/unicode.h"
#include "kern/utf8.h"
#include "kern/xml.h"

namespace {

std::string voeg_cellen_samen(const std::vector<std::string>& cellen) {
  std::string uit;
  for (const auto& c : cellen) {
    if (!uit.empty()) uit += " | ";
    uit += c;
  }
  return uit;
}

}  // namespace

Resultaat<Document> docx_uit_bytes(std::string bytes, std::string_view titel) {
  return lees_pakketbytes(std::move(bytes), titel, docx_uit_pakket);
}

Resultaat<Document> docx_uit_pakket(const zip::Archief& archief, std::string_view titel) {
  auto xmltekst = pakketdeel_als_tekst(archief, "word/document.xml");
  if (!xmltekst) return Fout(xmltekst.error());

  auto bouwer = nieuw_document(titel);
  std::string alinea;
  bool kop = false, in_tekst = false;
  long tabeldiepte = 0;
  std::vector<std::string> cellen;
  // A text box is a paragraph inside a paragraph: the outer paragraph's text
  // so far is said first, the box's paragraphs follow, then the rest of the
  // outer one, with its own heading mark.
  std::vector<bool> buitenste_koppen;
  long alineadiepte = 0;
  // Elements left inside an mc:Fallback: the same content as the Choice
  // before it (a text box as a drawing and again as VML), read once.
  long terugval = 0;
  auto sluit_alinea = [&](bool kop_van_alinea) {
    std::string t(utf8::knip(alinea));
    alinea.clear();
    if (tabeldiepte < 1) {
      if (kop_van_alinea && !t.empty()) voeg_kop_toe(bouwer, t);
      else voeg_alinea_toe(bouwer, t);
    } else if (!t.empty()) {
      cellen.push_back(std::move(t));
    }
  };

  auto lezer = xml::maak_lezer(*xmltekst);
  while (true) {
    auto g = xml::volgende(lezer);
    if (!g) return Fout(kapot_tekst());
    if (g->soort == xml::Soort::EindeInvoer) break;
    if (terugval > 0) {
      if (g->soort == xml::Soort::Start) ++terugval;
      else if (g->soort == xml::Soort::Eind) --terugval;
      continue;
    }
    if (g->soort == xml::Soort::Start && lokale_naam(g->naam) == "Fallback") {
      terugval = 1;
      continue;
    }
    if (g->soort == xml::Soort::Start || g->soort == xml::Soort::Leeg) {
      auto naam = lokale_naam(g->naam);
      if (naam == "p") {
        if (g->soort == xml::Soort::Leeg) continue;
        if (alineadiepte > 0) {
          if (!utf8::knip(alinea).empty()) sluit_alinea(kop);
          alinea.clear();
          buitenste_koppen.push_back(kop);
        }
        ++alineadiepte;
        kop = false;
      } else if (naam == "t") {
        // An empty text element holds no text.
        in_tekst = g->soort == xml::Soort::Start;
      } else if (naam == "br" || naam == "cr") {
        alinea += ' ';
      } else if (naam == "tab") {
        alinea += '\t';
      } else if (naam == "tr") {
        cellen.clear();
      } else if (naam == "tbl") {
        if (g->soort == xml::Soort::Start) ++tabeldiepte;
      } else if (naam == "pStyle") {
        for (const auto& a : xml::attributen(*g))
          if (lokale_naam(a.naam) == "val" && kopstijl(unicode::kleine_letters(utf8::herstel(a.waarde)))) kop = true;
      } else if (naam == "outlineLvl") {
        for (const auto& a : xml::attributen(*g))
          if (lokale_naam(a.naam) == "val") kop = true;
      }
    } else if (g->soort == xml::Soort::Tekst) {
      if (!in_tekst) continue;
      if (auto t = xml::tekst(*g)) alinea += *t;
    } else if (g->soort == xml::Soort::Eind) {
      auto naam = lokale_naam(g->naam);
      if (naam == "t") {
        in_tekst = false;
      } else if (naam == "tbl") {
        --tabeldiepte;
      } else if (naam == "tr") {
        if (!cellen.empty()) voeg_alinea_toe(bouwer, voeg_cellen_samen(cellen));
        cellen.clear();
      } else if (naam == "p") {
        sluit_alinea(kop);
        if (alineadiepte > 0) --alineadiepte;
        kop = false;
        if (!buitenste_koppen.empty()) {
          kop = buitenste_koppen.back();
          buitenste_koppen.pop_back();
        }
      }
    }
  }
  return document_klaar(std::move(bouwer));
}
