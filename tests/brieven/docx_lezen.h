/*
 * Turns the bytes of a Word package back into plain values, so that a test can compare them with
 * what was written. lees_docx_terug opens the archive, takes the entry names and reads the core
 * properties and the document part. One lambda walks the XML events of either part and hands over
 * element starts and the text inside a chosen element; the callbacks turn those into the title and
 * the paragraphs. The first step that fails ends the reading with an error.
 */
#pragma once
// Reads a package of maak_docx back with the program's own ZIP and XML
// readers: the entry names, the title and the paragraphs' texts.

#include <string>
#include <vector>

#include "kern/resultaat.h"
#include "kern/xml.h"
#include "kern/zip.h"

struct GelezenDocx {
  std::vector<std::string> namen;
  std::string titel;
  std::vector<std::string> alineas;
};

// The text inside one element (or all w:t elements of each w:p).
inline Resultaat<GelezenDocx> lees_docx_terug(std::string bytes) {
  auto archief = zip::open_archief(std::move(bytes));
  if (!archief) return Fout(archief.error());
  GelezenDocx uit;
  uit.namen = zip::namen(*archief);
  auto kern = zip::lees_deel(*archief, "docProps/core.xml");
  if (!kern) return Fout(kern.error());
  auto document = zip::lees_deel(*archief, "word/document.xml");
  if (!document) return Fout(document.error());

  const auto teksten_in = [](const std::string& xml_tekst, std::string_view element, auto&& bij_begin,
                             auto&& bij_tekst) -> Resultaat<void> {
    xml::Lezer lezer = xml::maak_lezer(xml_tekst);
    bool binnen = false;
    while (true) {
      auto g = xml::volgende(lezer);
      if (!g) return Fout(g.error());
      if (g->soort == xml::Soort::EindeInvoer) return {};
      if (g->soort == xml::Soort::Start || g->soort == xml::Soort::Leeg) bij_begin(*g);
      if (g->soort == xml::Soort::Start && g->naam == element) binnen = true;
      if (g->soort == xml::Soort::Eind && g->naam == element) binnen = false;
      if (g->soort == xml::Soort::Tekst && binnen) {
        auto t = xml::tekst(*g);
        if (!t) return Fout("onleesbare tekst");
        bij_tekst(*t);
      }
    }
  };
  if (auto r = teksten_in(*kern, "dc:title", [](const xml::Gebeurtenis&) {},
                          [&](const std::string& t) { uit.titel += t; });
      !r)
    return Fout(r.error());
  if (auto r = teksten_in(
          *document, "w:t",
          [&](const xml::Gebeurtenis& g) {
            // An empty element also reaches this callback, so <w:p/> counts as a paragraph with
            // the text "". Text is added to the last paragraph, so a w:p has to start before the
            // first w:t.
            if (g.naam == "w:p") uit.alineas.emplace_back();
          },
          [&](const std::string& t) { uit.alineas.back() += t; });
      !r)
    return Fout(r.error());
  return uit;
}
