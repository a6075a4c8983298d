// Presentations (Office Open XML): one section per slide part, in the order
// of the numbers in their names, each headed "Slide {0}".

#include <algorithm>
#include <string>
#include <vector>

#include "documenten/formaten.h"
#include "documenten/lezers.h"
#include "documenten/pakket.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "kern/xml.h"

Resultaat<Document> pptx_uit_bytes(std::string bytes, std::string_view titel) {
  return lees_pakketbytes(std::move(bytes), titel, pptx_uit_pakket);
}

Resultaat<Document> pptx_uit_pakket(const zip::Archief& archief, std::string_view titel) {
  constexpr std::string_view voor = "ppt/slides/slide", achter = ".xml";
  std::vector<std::string> dias;
  for (auto& n : zip::namen(archief))
    if (n.size() >= voor.size() + achter.size() && utf8::begint_met(n, voor) && utf8::eindigt_op(n, achter))
      dias.push_back(std::move(n));
  if (dias.empty()) return Fout(kapot_tekst());
  std::stable_sort(dias.begin(), dias.end(),
                   [](const std::string& a, const std::string& b) { return dia_nummer(a) < dia_nummer(b); });

  auto bouwer = nieuw_document(titel);
  for (std::size_t i = 0; i < dias.size(); ++i) {
    voeg_kop_toe(bouwer, tekst_met("Dia", {std::to_string(i + 1)}));
    auto deel = pakketdeel_als_tekst(archief, dias[i]);
    if (!deel) return Fout(deel.error());
    std::string alinea;
    bool binnen = false;
    auto lezer = xml::maak_lezer(*deel);
    while (true) {
      auto g = xml::volgende(lezer);
      if (!g || g->soort == xml::Soort::EindeInvoer) break;
      auto naam = xml::lokale_naam(g->naam);
      if (g->soort == xml::Soort::Start && naam == "t") {
        binnen = true;
      } else if (g->soort == xml::Soort::Eind && naam == "t") {
        binnen = false;
      } else if (g->soort == xml::Soort::Tekst && binnen) {
        if (auto t = xml::tekst(*g)) alinea += *t;
      } else if (g->soort == xml::Soort::Eind && naam == "p") {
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
