// OpenDocument text, spreadsheets and presentations: content.xml in one pass,
// as it is inflated.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "documenten/datumnotatie.h"
#include "documenten/formaten.h"
#include "documenten/lezers.h"
#include "documenten/pakket.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"
#include "kern/xml.h"

namespace {

// A date or time style being read: its name, its parts so far, whether its
// hours run on past a day (as in a duration), and whether its text element
// is open.
struct OpenDatumstijl {
  std::string naam;
  Datumnotatie notatie;
  bool doorlopend = false, in_tekst = false;
};

// The date and time styles of content.xml's automatic styles, for the date
// and time cells that carry no text of their own: a spreadsheet writer
// normally puts the shown date in the cell, not every one does.
struct Datumstijlen {
  std::map<std::string, Datumnotatie, std::less<>> notaties;  // by data style
  std::map<std::string, std::string, std::less<>> celstijlen;  // cell style to data style
  std::optional<OpenDatumstijl> open;  // the style being read

  // Without a style: the short date (with the time when it has one) or the
  // time of day, in the program's language.
  Streek streek = standaardstreek();
  Datumnotatie datum = *lees_datumnotatie(streek.korte_datum),
               datum_en_tijd = *lees_datumnotatie(std::string(streek.korte_datum) + " hh:mm:ss"),
               tijd = *lees_datumnotatie("hh:mm:ss");

  // The format of a cell of this style holding a time or a date.
  const Datumnotatie& notatie(std::string_view celstijl, bool is_tijd, bool met_tijd) const {
    if (auto data = celstijlen.find(celstijl); data != celstijlen.end())
      if (auto n = notaties.find(data->second); n != notaties.end()) return n->second;
    return is_tijd ? tijd : met_tijd ? datum_en_tijd : datum;
  }

  static std::uint8_t breedte(const xml::Gebeurtenis& g, std::uint8_t kort, std::uint8_t lang) {
    return xml::attribuut(g, "style").value_or("") == "long" ? lang : kort;
  }

  // Takes the events of the styles; true for those it used.
  bool gebeurtenis(const xml::Gebeurtenis& g) {
    const auto naam = xml::lokale_naam(g.naam);
    const bool tag = g.soort == xml::Soort::Start || g.soort == xml::Soort::Leeg;
    if (tag && naam == "style") {
      auto stijl = xml::attribuut(g, "name"), data = xml::attribuut(g, "data-style-name");
      if (stijl && data) celstijlen[*stijl] = *data;
      return false;
    }
    if (g.soort == xml::Soort::Start && (naam == "date-style" || naam == "time-style")) {
      open.emplace();
      open->naam = xml::attribuut(g, "name").value_or("");
      open->notatie.streek =
          streek_van_taal(xml::attribuut(g, "language").value_or(""), xml::attribuut(g, "country").value_or(""));
      open->doorlopend = xml::attribuut(g, "truncate-on-overflow").value_or("") == "false";
      return true;
    }
    if (!open) return false;
    if (g.soort == xml::Soort::Eind && (naam == "date-style" || naam == "time-style")) {
      notaties[open->naam] = std::move(open->notatie);
      open.reset();
    } else if (naam == "text") {
      open->in_tekst = g.soort == xml::Soort::Start;
    } else if (g.soort == xml::Soort::Tekst && open->in_tekst) {
      if (auto t = xml::tekst(g)) open->notatie.delen.push_back({Datumdeel::Tekst, 0, *t});
    } else if (tag) {
      voeg_deel_toe(g, naam, *open);
    }
    return true;
  }

  static void voeg_deel_toe(const xml::Gebeurtenis& g, std::string_view naam, OpenDatumstijl& open) {
    Datumnotatie& n = open.notatie;
    if (naam == "day") {
      n.delen.push_back({Datumdeel::Dag, breedte(g, 1, 2), {}});
    } else if (naam == "month") {
      const bool woord = xml::attribuut(g, "textual").value_or("") == "true";
      n.delen.push_back({Datumdeel::Maand, woord ? breedte(g, 3, 4) : breedte(g, 1, 2), {}});
    } else if (naam == "year") {
      n.delen.push_back({Datumdeel::Jaar, breedte(g, 2, 4), {}});
    } else if (naam == "day-of-week") {
      n.delen.push_back({Datumdeel::Weekdag, breedte(g, 3, 4), {}});
    } else if (naam == "hours") {
      n.delen.push_back({open.doorlopend ? Datumdeel::UrenTotaal : Datumdeel::Uur, breedte(g, 1, 2), {}});
    } else if (naam == "minutes") {
      n.delen.push_back({Datumdeel::Minuut, breedte(g, 1, 2), {}});
    } else if (naam == "seconds") {
      n.delen.push_back({Datumdeel::Seconde, breedte(g, 1, 2), {}});
      auto cijfers = lees_natuurlijk_getal(xml::attribuut(g, "decimal-places").value_or(""));
      if (cijfers && *cijfers > 0) {
        n.delen.push_back({Datumdeel::Tekst, 0, "."});
        n.delen.push_back({Datumdeel::Fractie, static_cast<std::uint8_t>(std::min<std::uint32_t>(*cijfers, 3)), {}});
      }
    } else if (naam == "am-pm") {
      n.delen.push_back({Datumdeel::AmPm, 0, "AM/PM"});
      n.twaalf_uur = true;
    }
  }
};

}  // namespace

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
  Datumstijlen datumstijlen;
  // The date or time cell being read: its value in days, its format, and
  // how many cells the row had before it (so that one without text is
  // noticed).
  struct Datumcel {
    double dagen;
    const Datumnotatie* notatie;
    std::size_t cellen_voor;
  };
  std::optional<Datumcel> datumcel;
  auto begin_cel = [&](const xml::Gebeurtenis& g) {
    datumcel.reset();
    const std::string soort = xml::attribuut(g, "value-type").value_or("");
    if (soort != "date" && soort != "time") return;
    auto dagen = soort == "date" ? dagen_uit_datum(xml::attribuut(g, "date-value").value_or(""))
                                 : dagen_uit_duur(xml::attribuut(g, "time-value").value_or(""));
    if (!dagen) return;
    const Datumnotatie& n = datumstijlen.notatie(xml::attribuut(g, "style-name").value_or(""), soort == "time",
                                                 *dagen != std::floor(*dagen));
    datumcel = Datumcel{*dagen, &n, cellen.size()};
  };
  auto einde_cel = [&] {
    if (datumcel && in_rij && cellen.size() == datumcel->cellen_voor)
      if (auto t = toon_datum(datumcel->dagen, Stelsel::Kalender, *datumcel->notatie, datumstijlen.streek))
        cellen.push_back(std::move(*t));
    datumcel.reset();
  };

  // Comments (office:annotation) are not read: the paragraphs inside one
  // would otherwise end the heading or paragraph that holds it.
  std::int64_t in_opmerking = 0;

  auto verwerk = [&](const xml::Gebeurtenis* g) {
    if (datumstijlen.gebeurtenis(*g)) return;
    auto naam = xml::lokale_naam(g->naam);
    if (naam == "annotation" && g->soort == xml::Soort::Start) ++in_opmerking;
    if (in_opmerking > 0) {
      if (naam == "annotation" && g->soort == xml::Soort::Eind) --in_opmerking;
      return;
    }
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
        } else if (naam == "table-cell") {
          begin_cel(*g);
        }
        break;
      case xml::Soort::Leeg:
        if (naam == "table-cell") {
          begin_cel(*g);
          einde_cel();
        } else if (naam == "line-break") {
          alinea += "\r\n";
        } else if (naam == "tab") {
          alinea += '\t';
        } else if (naam == "s") {
          alinea += ' ';
        }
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
        } else if (naam == "table-cell") {
          einde_cel();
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
