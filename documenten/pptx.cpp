// Presentations (Office Open XML): one section per slide, in the order of
// the presentation's slide list (the order of the numbers in the part names
// when there is none), each headed "Slide {0}".

#include <algorithm>
#include <string>
#include <vector>

#include "documenten/formaten.h"
#include "documenten/lezers.h"
#include "documenten/pakket.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "kern/xml.h"

namespace {

// A self-closed element comes as one Leeg event with no Start, so both kinds must count as a tag.
bool is_tag(const xml::Gebeurtenis& g) { return g.soort == xml::Soort::Start || g.soort == xml::Soort::Leeg; }

// The slide parts in the order of ppt/presentation.xml's slide list, through
// its relationships; empty when either part is missing or names no slide.
std::vector<std::string> dias_in_volgorde(const zip::Archief& archief) {
  std::vector<std::string> uit;
  auto rels = pakketdeel_als_tekst(archief, "ppt/_rels/presentation.xml.rels");
  auto presentatie = pakketdeel_als_tekst(archief, "ppt/presentation.xml");
  if (!rels || !presentatie) return uit;
  // Relationship id and part path, in file order; the slide list below refers to parts only by
  // these ids.
  std::vector<std::pair<std::string, std::string>> doelen;
  auto lezer = xml::maak_lezer(*rels);
  while (true) {
    auto g = xml::volgende(lezer);
    // A reading error ends the walk just as the end of input does, and the pairs found so far are
    // kept.
    if (!g || g->soort == xml::Soort::EindeInvoer) break;
    if (!is_tag(*g) || xml::lokale_naam(g->naam) != "Relationship") continue;
    auto id = xml::attribuut_volledig(*g, "Id");
    auto doel = xml::attribuut_volledig(*g, "Target");
    if (!id || !doel) continue;
    // Targets are relative to ppt/, or absolute from the package root.
    std::string pad = utf8::begint_met(*doel, "/") ? doel->substr(1) : "ppt/" + *doel;
    // Target "slides/slide1.xml" has become "ppt/slides/slide1.xml"; "/ppt/slides/slide1.xml" has
    // only lost its slash.
    doelen.emplace_back(std::move(*id), std::move(pad));
  }
  lezer = xml::maak_lezer(*presentatie);
  bool in_lijst = false;
  while (true) {
    auto g = xml::volgende(lezer);
    if (!g || g->soort == xml::Soort::EindeInvoer) break;
    auto naam = xml::lokale_naam(g->naam);
    if (naam == "sldIdLst") {
      // True only between the list's start and end tags; an empty list element leaves it false.
      in_lijst = g->soort == xml::Soort::Start;
    } else if (in_lijst && is_tag(*g) && naam == "sldId") {
      // Asked for with its prefix, because sldId also has a plain id, which is not the
      // relationship's.
      auto rid = xml::attribuut_volledig(*g, "r:id");
      if (!rid) continue;
      // Takes the first relationship with this id whose part is in the archive and not yet listed.
      // A slide without such a part is left out, so no part is read twice.
      for (const auto& [id, pad] : doelen)
        if (id == *rid && zip::zoek(archief, pad) && std::find(uit.begin(), uit.end(), pad) == uit.end()) {
          uit.push_back(pad);
          break;
        }
    }
  }
  return uit;
}

}  // namespace

Resultaat<Document> pptx_uit_bytes(std::string bytes, std::string_view titel) {
  return lees_pakketbytes(std::move(bytes), titel, pptx_uit_pakket);
}

// Fixes the slide order first, then walks each part and gathers the text of one paragraph at a
// time in alinea. One slide part that cannot be read fails the whole document.
Resultaat<Document> pptx_uit_pakket(const zip::Archief& archief, std::string_view titel) {
  constexpr std::string_view voor = "ppt/slides/slide", achter = ".xml";
  std::vector<std::string> dias = dias_in_volgorde(archief);
  if (dias.empty()) {
    // The prefix leaves out relationship parts such as ppt/slides/_rels/slide1.xml.rels.
    for (auto& n : zip::namen(archief))
      if (n.size() >= voor.size() + achter.size() && utf8::begint_met(n, voor) && utf8::eindigt_op(n, achter))
        dias.push_back(std::move(n));
    // By number, as slide10 would come before slide2 in byte order.
    std::stable_sort(dias.begin(), dias.end(),
                     [](const std::string& a, const std::string& b) { return dia_nummer(a) < dia_nummer(b); });
  }
  if (dias.empty()) return Fout(kapot_tekst());

  auto bouwer = nieuw_document(titel);
  for (std::size_t i = 0; i < dias.size(); ++i) {
    // Numbered by place in the order, not by part name: slide7.xml listed first is headed 1.
    voeg_kop_toe(bouwer, tekst_met("Dia", {std::to_string(i + 1)}));
    auto deel = pakketdeel_als_tekst(archief, dias[i]);
    if (!deel) return Fout(deel.error());
    std::string alinea;
    bool binnen = false, in_tabstops = false;
    auto lezer = xml::maak_lezer(*deel);
    while (true) {
      auto g = xml::volgende(lezer);
      if (!g || g->soort == xml::Soort::EindeInvoer) break;
      auto naam = xml::lokale_naam(g->naam);
      if (g->soort == xml::Soort::Start && naam == "t") {
        binnen = true;
      } else if (g->soort == xml::Soort::Eind && naam == "t") {
        binnen = false;
      } else if (is_tag(*g) && naam == "br") {
        // A space, so that the paragraph stays one line.
        alinea += ' ';
      } else if (naam == "tabLst") {
        // tab stops, not tabs
        in_tabstops = g->soort == xml::Soort::Start;
      } else if (is_tag(*g) && naam == "tab" && !in_tabstops) {
        alinea += '\t';
      } else if (g->soort == xml::Soort::Tekst && binnen) {
        // Text outside a t element, such as white space between tags, is dropped.
        if (auto t = xml::tekst(*g)) alinea += *t;
      } else if (g->soort == xml::Soort::Eind && naam == "p") {
        // A paragraph of only white space adds nothing; others are followed by an empty line.
        auto geknipt = utf8::knip(alinea);
        if (!geknipt.empty()) {
          voeg_regel_toe(bouwer, geknipt);
          voeg_regel_toe(bouwer, "");
        }
        alinea.clear();
      }
    }
  }
  return document_klaar(std::move(bouwer));
}
