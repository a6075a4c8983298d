// Spreadsheets (Office Open XML): one section per worksheet, one line per
// row with the non-empty cell values joined by " | ". Stored values, dates
// and times as their number format shows them.

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "documenten/datumnotatie.h"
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

struct Werkmap {
  std::vector<Blad> bladen;
  bool stelsel1904 = false;  // its dates count from 1 January 1904
};

Werkmap lees_werkmap(const zip::Archief& archief) {
  Werkmap werkmap;
  auto rels = relaties(archief);
  auto tekst = pakketdeel_als_tekst(archief, "xl/workbook.xml");
  if (!tekst) return werkmap;
  elke_gebeurtenis(*tekst, [&](const xml::Gebeurtenis& g) {
    if (!is_tag(g)) return;
    const auto naam = xml::lokale_naam(g.naam);
    if (naam == "workbookPr") {
      const std::string waarde = xml::attribuut(g, "date1904").value_or("");
      werkmap.stelsel1904 = waarde == "1" || waarde == "true";
    }
    if (naam != "sheet") return;
    std::string rid = xml::attribuut_volledig(g, "r:id").value_or("");
    auto rel = std::find_if(rels.begin(), rels.end(), [&](const auto& r) { return r.first == rid; });
    if (rel == rels.end()) return;
    werkmap.bladen.push_back(Blad{rel->second, xml::attribuut_volledig(g, "name")});
  });
  return werkmap;
}

// What the cell styles say of dates: the date and time formats, per style
// (the "s" of a cell) the index of its format or -1, and the workbook's
// language and count of days.
struct Datumstijlen {
  std::vector<Datumnotatie> notaties;
  std::vector<std::int32_t> per_stijl;
  Streek streek;
  Stelsel stelsel = Stelsel::Excel1900;
};

// From "xl/styles.xml": the workbook's own number formats (which may also
// take the number of a built-in one), then the format of each cell style.
// The workbook's language is the first one its formats name ("[$-413]"),
// else the program's.
Datumstijlen lees_datumstijlen(const zip::Archief& archief, bool stelsel1904) {
  Datumstijlen uit;
  uit.stelsel = stelsel1904 ? Stelsel::Excel1904 : Stelsel::Excel1900;
  std::optional<Streek> werkmapstreek;
  // Per format number the index of its date format, or -1.
  std::unordered_map<std::uint32_t, std::int32_t> formaten;
  std::vector<std::uint32_t> stijlen;
  if (auto tekst = pakketdeel_als_tekst(archief, "xl/styles.xml")) {
    bool in_celstijlen = false;
    elke_gebeurtenis(*tekst, [&](const xml::Gebeurtenis& g) {
      const auto naam = xml::lokale_naam(g.naam);
      if (naam == "cellXfs") in_celstijlen = g.soort == xml::Soort::Start;
      if (!is_tag(g)) return;
      if (naam == "numFmt") {
        auto id = lees_natuurlijk_getal(xml::attribuut(g, "numFmtId").value_or(""));
        if (!id) return;
        auto notatie = lees_datumnotatie(xml::attribuut(g, "formatCode").value_or(""));
        if (notatie && notatie->streek && !werkmapstreek) werkmapstreek = notatie->streek;
        formaten[*id] = notatie ? static_cast<std::int32_t>(uit.notaties.size()) : -1;
        if (notatie) uit.notaties.push_back(std::move(*notatie));
      } else if (naam == "xf" && in_celstijlen) {
        stijlen.push_back(lees_natuurlijk_getal(xml::attribuut(g, "numFmtId").value_or("")).value_or(0));
      }
    });
  }
  uit.streek = werkmapstreek.value_or(standaardstreek());
  for (std::uint32_t id : stijlen) {
    auto [f, nieuw] = formaten.try_emplace(id, -1);
    // A built-in format, read once.
    if (nieuw)
      if (auto code = ingebouwde_datumnotatie(id, uit.streek)) {
        f->second = static_cast<std::int32_t>(uit.notaties.size());
        uit.notaties.push_back(*lees_datumnotatie(*code));
      }
    uit.per_stijl.push_back(f->second);
  }
  return uit;
}

// A number cell's value as its style's date or time format shows it; none
// when the style has no such format or the value is no number it can show.
std::optional<std::string> als_datum(std::string_view waarde, std::string_view stijl, const Datumstijlen& d) {
  auto index = lees_natuurlijk_getal(stijl);
  if (!index || *index >= d.per_stijl.size() || d.per_stijl[*index] < 0) return std::nullopt;
  double getal = 0;
  auto [eind, fout] = std::from_chars(waarde.data(), waarde.data() + waarde.size(), getal);
  if (fout != std::errc() || eind != waarde.data() + waarde.size()) return std::nullopt;
  return toon_datum(getal, d.stelsel, d.notaties[static_cast<std::size_t>(d.per_stijl[*index])], d.streek);
}

std::string verbind(const std::vector<std::string>& delen) {
  std::string uit;
  for (const auto& d : delen) {
    if (!uit.empty()) uit += " | ";
    uit += d;
  }
  return uit;
}

void lees_blad(DocumentBouwer& bouwer, std::string_view tekst, const std::vector<std::string>& gedeeld,
               const Datumstijlen& datums) {
  std::vector<std::string> rij;
  std::string cel, soort, stijl;
  bool in_waarde = false;
  elke_gebeurtenis(tekst, [&](const xml::Gebeurtenis& g) {
    if (g.soort == xml::Soort::Start) {
      auto naam = xml::lokale_naam(g.naam);
      if (naam == "row") {
        rij.clear();
      } else if (naam == "c") {
        cel.clear();
        soort.clear();
        stijl.clear();
        for (const auto& a : xml::attributen(g)) {
          if (xml::lokale_naam(a.naam) == "t") soort = std::string(a.waarde);
          else if (xml::lokale_naam(a.naam) == "s") stijl = std::string(a.waarde);
        }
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
        } else if (auto datum = soort.empty() || soort == "n" ? als_datum(utf8::knip(cel), stijl, datums)
                                                               : std::nullopt) {
          waarde = std::move(*datum);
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
  auto werkmap = lees_werkmap(archief);
  const Datumstijlen datums = lees_datumstijlen(archief, werkmap.stelsel1904);
  auto namen = zip::namen(archief);

  std::vector<Blad> bladen;
  for (auto& b : werkmap.bladen)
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
    lees_blad(bouwer, *deel, gedeeld, datums);
  }
  return document_klaar(std::move(bouwer));
}
