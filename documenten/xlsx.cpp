// Spreadsheets (Office Open XML): one section per worksheet, one line per
// row with the non-empty cell values joined by " | ". Stored values only.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "documenten/formaten.h"
#include "documenten/lezers.h"
#include "documenten/pakket.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "kern/xml.h"

namespace {

struct Blad {
  std::string pad;
  std::optional<std::string> naam;
};

// Runs f over the events of the part; a reading error ends the walk quietly.
template <class F>
void elke_gebeurtenis(std::string_view tekst, F&& f) {
  auto lezer = xml::maak_lezer(tekst);
  while (true) {
    auto g = xml::volgende(lezer);
    if (!g || g->soort == xml::Soort::EindeInvoer) return;
    f(*g);
  }
}

bool is_tag(const xml::Gebeurtenis& g) { return g.soort == xml::Soort::Start || g.soort == xml::Soort::Leeg; }

std::vector<std::string> gedeelde_teksten(const zip::Archief& archief) {
  std::vector<std::string> lijst;
  auto tekst = pakketdeel_als_tekst(archief, "xl/sharedStrings.xml");
  if (!tekst) return lijst;
  std::string huidig;
  bool binnen = false;
  elke_gebeurtenis(*tekst, [&](const xml::Gebeurtenis& g) {
    if (g.soort == xml::Soort::Start && xml::lokale_naam(g.naam) == "t") binnen = true;
    else if (g.soort == xml::Soort::Eind && xml::lokale_naam(g.naam) == "t") binnen = false;
    else if (g.soort == xml::Soort::Tekst && binnen) {
      if (auto t = xml::tekst(g)) huidig += *t;
    } else if (g.soort == xml::Soort::Eind && xml::lokale_naam(g.naam) == "si") {
      lijst.push_back(std::move(huidig));
      huidig.clear();
    }
  });
  return lijst;
}

std::vector<std::pair<std::string, std::string>> relaties(const zip::Archief& archief) {
  std::vector<std::pair<std::string, std::string>> lijst;
  auto tekst = pakketdeel_als_tekst(archief, "xl/_rels/workbook.xml.rels");
  if (!tekst) return lijst;
  elke_gebeurtenis(*tekst, [&](const xml::Gebeurtenis& g) {
    if (!is_tag(g) || xml::lokale_naam(g.naam) != "Relationship") return;
    auto id = xml::attribuut_volledig(g, "Id");
    auto doel = xml::attribuut_volledig(g, "Target");
    if (!id || !doel) return;
    std::string_view rest = *doel;
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    std::string pad = utf8::begint_met(rest, "xl/") ? std::string(rest) : "xl/" + std::string(rest);
    lijst.emplace_back(std::move(*id), std::move(pad));
  });
  return lijst;
}

std::vector<Blad> bladen_uit_werkmap(const zip::Archief& archief) {
  std::vector<Blad> bladen;
  auto rels = relaties(archief);
  auto tekst = pakketdeel_als_tekst(archief, "xl/workbook.xml");
  if (!tekst) return bladen;
  elke_gebeurtenis(*tekst, [&](const xml::Gebeurtenis& g) {
    if (!is_tag(g) || xml::lokale_naam(g.naam) != "sheet") return;
    std::string rid = xml::attribuut_volledig(g, "r:id").value_or("");
    auto rel = std::find_if(rels.begin(), rels.end(), [&](const auto& r) { return r.first == rid; });
    if (rel == rels.end()) return;
    bladen.push_back(Blad{rel->second, xml::attribuut_volledig(g, "name")});
  });
  return bladen;
}

std::string verbind(const std::vector<std::string>& delen) {
  std::string uit;
  for (const auto& d : delen) {
    if (!uit.empty()) uit += " | ";
    uit += d;
  }
  return uit;
}

void lees_blad(DocumentBouwer& bouwer, std::string_view tekst, const std::vector<std::string>& gedeeld) {
  std::vector<std::string> rij;
  std::string cel, soort;
  bool in_waarde = false;
  elke_gebeurtenis(tekst, [&](const xml::Gebeurtenis& g) {
    if (g.soort == xml::Soort::Start) {
      auto naam = xml::lokale_naam(g.naam);
      if (naam == "row") {
        rij.clear();
      } else if (naam == "c") {
        cel.clear();
        soort.clear();
        for (const auto& a : xml::attributen(g))
          if (xml::lokale_naam(a.naam) == "t") soort = std::string(a.waarde);
      } else if (naam == "v" || naam == "t") {
        in_waarde = true;
      }
    } else if (g.soort == xml::Soort::Eind) {
      auto naam = xml::lokale_naam(g.naam);
      if (naam == "v" || naam == "t") {
        in_waarde = false;
      } else if (naam == "c") {
        std::string waarde;
        if (soort == "s") {
          auto index = lees_natuurlijk_getal(utf8::knip(cel));
          if (index && *index < gedeeld.size()) waarde = gedeeld[*index];
        } else {
          waarde = cel;
        }
        auto geknipt = utf8::knip(waarde);
        if (!geknipt.empty()) rij.emplace_back(geknipt);
      } else if (naam == "row") {
        if (rij.empty()) return;
        std::string regel(utf8::knip(verbind(rij)));
        if (regel.empty()) return;
        voeg_regel_toe(bouwer, regel);
        voeg_regel_toe(bouwer, "");
      }
    } else if (g.soort == xml::Soort::Tekst && in_waarde) {
      if (auto t = xml::tekst(g)) cel += *t;
    }
  });
}

}  // namespace

Resultaat<Document> xlsx_uit_bytes(std::string bytes, std::string_view titel) {
  return lees_pakketbytes(std::move(bytes), titel, xlsx_uit_pakket);
}

Resultaat<Document> xlsx_uit_pakket(const zip::Archief& archief, std::string_view titel) {
  auto gedeeld = gedeelde_teksten(archief);
  auto uit_werkmap = bladen_uit_werkmap(archief);
  auto namen = zip::namen(archief);

  std::vector<Blad> bladen;
  for (auto& b : uit_werkmap)
    if (std::find(namen.begin(), namen.end(), b.pad) != namen.end()) bladen.push_back(std::move(b));
  if (bladen.empty()) {
    constexpr std::string_view voor = "xl/worksheets/sheet", achter = ".xml";
    for (const auto& n : namen)
      if (n.size() >= voor.size() + achter.size() && utf8::begint_met(n, voor) && utf8::eindigt_op(n, achter))
        bladen.push_back(Blad{n, std::nullopt});
    std::stable_sort(bladen.begin(), bladen.end(),
                     [](const Blad& a, const Blad& b) { return blad_nummer(a.pad) < blad_nummer(b.pad); });
  }
  if (bladen.empty()) return Fout(kapot_tekst());

  auto bouwer = nieuw_document(titel);
  for (std::size_t i = 0; i < bladen.size(); ++i) {
    if (bladen.size() > 1) {
      std::string kop;
      if (bladen[i].naam) kop = std::string(utf8::knip(*bladen[i].naam));
      if (kop.empty()) kop = tekst_met("Blad", {std::to_string(i + 1)});
      voeg_kop_toe(bouwer, kop);
    }
    auto deel = pakketdeel_als_tekst(archief, bladen[i].pad);
    if (!deel) return Fout(deel.error());
    lees_blad(bouwer, *deel, gedeeld);
  }
  return document_klaar(std::move(bouwer));
}
