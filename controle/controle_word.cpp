/*
 * Checks a word-processing package in one walk over the XML of its document. Start tags, end tags
 * and text update one shared Wandeling: a run gathers text and properties, is judged at its end
 * and adds to its paragraph, which is judged at its own end, when its style is known. After the
 * walk the counters and lists become findings in a fixed order. Broken XML ends the check with an
 * error instead of a partial report.
 */
#include "controle/controle_word.h"

#include <algorithm>
#include <array>

#include "controle/maten.h"
#include "documenten/formaten.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"
#include "kern/xml.h"

namespace {

constexpr std::size_t MAX_LIJST = 40;     // the contrast, small-text and capitals lists
constexpr std::uint32_t STANDAARD_GROOTTE = 22;  // 11 pt, when the styles name none

struct WordAlinea {
  std::string alineatekst;
  std::string stijl;
  // In half points, from sizes set on the runs themselves; a size from the style does not count
  // here.
  std::optional<std::uint32_t> grootste_grootte;
  std::uint64_t vette_tekens = 0;
  std::uint64_t tekens = 0;
  bool genummerd = false;
  bool uitgevuld = false;
};

// What one run sets itself. An empty grootte or kleur means the run says nothing, so the
// paragraph's style decides; grootte is in half points.
struct Run {
  std::string tekst;
  std::optional<std::uint32_t> grootte;
  std::optional<std::string> kleur;
  std::optional<std::string> achtergrond;
  bool vet = false;
  bool hoofdletters = false;
};

struct Plaatje {
  std::string naam;
  bool beschreven = false;
  bool decoratief = false;
};

struct WordKop {
  std::uint8_t niveau;
  std::string tekst;
};

struct Wandeling {
  // These two come first because controleer_wordpakket fills them by position. The package is only
  // referred to, so it must outlive the walk.
  const WordPakket& pakket;
  std::uint32_t standaard_grootte;

  // Paragraphs open now, innermost last: a text box's paragraphs lie
  // inside a run of the paragraph around them. With each the run it
  // interrupted, which goes on once it ends.
  std::vector<WordAlinea> alineas_open;
  // Same length as alineas_open: both grow at the start of a paragraph and shrink at its end.
  std::vector<Run> onderbroken_runs;
  Run run;
  bool in_eigenschappen = false;  // inside rPr
  bool in_tekst = false;          // inside t
  bool in_link = false;
  std::string linktekst;
  std::uint64_t tabeldiepte = 0;
  bool eerste_rij = false;
  bool koprij = false;
  std::optional<Plaatje> plaatje;

  std::uint64_t alineas = 0, lege_op_rij = 0, lege_reeksen = 0, uitgevuld = 0;
  std::uint64_t tabellen = 0, tabellen_zonder_kop = 0, geneste_tabellen = 0, samengevoegd = 0;
  std::uint64_t plaatjes = 0, links = 0, tekstvakken = 0;
  std::vector<WordKop> koppen;
  std::vector<std::string> nepkoppen, handlijsten, vage_links, plaatjes_zonder, contrast, klein, hoofdletters;
};

std::size_t tekens_van(std::string_view s) { return utf8::aantal_tekens(s); }

WordAlinea* alinea_van(Wandeling& w) { return w.alineas_open.empty() ? nullptr : &w.alineas_open.back(); }

void voeg_beperkt_toe(std::vector<std::string>& lijst, std::string plaats) {
  if (lijst.size() < MAX_LIJST) lijst.push_back(std::move(plaats));
}

// Highlight colours come as names, not hex digits. A name outside this table gives nothing, and
// einde_run then measures against white.
std::optional<std::string> markering(std::string_view waarde) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> tabel{{
      {"cyan", "00FFFF"}, {"green", "00FF00"}, {"black", "000000"},
      {"yellow", "FFFF00"}, {"darkBlue", "000080"}, {"lightGray", "C0C0C0"},
  }};
  for (auto [naam, kleur] : tabel)
    if (waarde == naam) return std::string(kleur);
  return std::nullopt;
}

// Text counts as capitals with at least 15 letters, all upper case, in three or more words:
// "VOORWAARDEN EN TARIEVEN" has 21 letters in 3 words and passes. Digits and punctuation are not
// letters and do not spoil it. With the capitals property set, three words are enough.
bool in_hoofdletters(std::string_view tekst, bool eigenschap) {
  std::size_t letters = 0;
  bool allemaal_groot = true;
  std::size_t woorden = 0;
  bool in_woord = false;
  std::size_t pos = 0;
  while (pos < tekst.size()) {
    char32_t c = utf8::volgende(tekst, pos);
    if (unicode::is_witruimte(c)) {
      in_woord = false;
    } else if (!in_woord) {
      in_woord = true;
      ++woorden;
    }
    const bool ascii_letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!ascii_letter && !(c >= 0xAA && unicode::is_alfabetisch(c))) continue;
    ++letters;
    const bool groot = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && unicode::is_hoofdletter(c));
    if (!groot) allemaal_groot = false;
  }
  const bool tekst_in_hoofdletters = letters >= 15 && allemaal_groot && woorden >= 3;
  return tekst_in_hoofdletters || (eigenschap && woorden >= 3);
}

// Judges the finished run and hands its text on to the paragraph and an open link. The run's own
// size and colour win over the style's. A run of only white space is not judged, but its text is
// still added, or the words around it would join.
void einde_run(Wandeling& w) {
  WordAlinea* alinea = alinea_van(w);
  const StijlInfo stijl = alinea ? zoek_stijl(w.pakket.stijlen, alinea->stijl) : StijlInfo{};
  const std::string_view geknipt = utf8::knip(w.run.tekst);
  const std::size_t n = tekens_van(geknipt);
  if (n > 0) {
    const bool vet = w.run.vet || stijl.vet;
    // Contrast.
    std::optional<std::string> kleurtekst = w.run.kleur ? w.run.kleur : stijl.kleur;
    // An "auto" colour gives no contrast check, and on the run it also hides the style's colour.
    std::optional<Kleur> kleur = kleurtekst && *kleurtekst != "auto" ? lees_hexkleur(*kleurtekst) : std::nullopt;
    if (kleur) {
      Kleur achter = 0xFFFFFF;
      if (w.run.achtergrond)
        if (auto a = lees_hexkleur(*w.run.achtergrond)) achter = *a;
      const double verhouding = contrastverhouding(*kleur, achter);
      const std::uint32_t grootte = w.run.grootte.value_or(stijl.grootte.value_or(w.standaard_grootte));
      // In half points: 36 is 18 pt and 28 is 14 pt. A ratio of 3.5 therefore fails at 11 pt but
      // passes at 18 pt, or at 14 pt in bold.
      const bool groot = grootte >= 36 || (grootte >= 28 && vet);
      if (verhouding < (groot ? 3.0 : 4.5))
        voeg_beperkt_toe(w.contrast, kort_citaat(w.run.tekst) + " (" + tekst("ControleContrast") + " " +
                                         getal_met_komma(verhouding) + ")");
    }
    // Small text.
    std::optional<std::uint32_t> grootte =
        w.run.grootte ? w.run.grootte : (stijl.grootte ? stijl.grootte : w.pakket.standaard_grootte);
    // Below 9 pt. When neither the run, the style nor the package names a size, nothing is
    // reported.
    if (grootte && *grootte < 18)
      voeg_beperkt_toe(w.klein, kort_citaat(w.run.tekst) + " (" + std::to_string(*grootte / 2) + " pt)");
    // Capitals.
    if (in_hoofdletters(w.run.tekst, w.run.hoofdletters)) voeg_beperkt_toe(w.hoofdletters, kort_citaat(w.run.tekst));
    if (alinea) {
      alinea->tekens += n;
      if (vet) alinea->vette_tekens += n;
      if (w.run.grootte) alinea->grootste_grootte = std::max(alinea->grootste_grootte.value_or(0), *w.run.grootte);
    }
  }
  if (alinea) alinea->alineatekst += w.run.tekst;
  if (w.in_link) w.linktekst += w.run.tekst;
}

// Recognises a list mark typed by hand. "12. melk" matches; "123. melk" does not, because at most
// two digits are taken and a third follows; "1.5 kg" does not, because no space follows the dot.
bool typt_lijst(std::string_view tekst) {
  // The first four characters are enough for every form.
  std::size_t pos = 0;
  std::u32string begin;
  while (pos < tekst.size() && begin.size() < 4) begin.push_back(utf8::volgende(tekst, pos));
  auto begint = [&](std::u32string_view v) { return begin.starts_with(v); };
  if (begint(U"- ") || begint(U"* ") || begint(U"\u2022 ") || begint(U"\u2013 ")) return true;
  std::size_t cijfers = 0;
  while (cijfers < begin.size() && cijfers < 2 && begin[cijfers] >= '0' && begin[cijfers] <= '9') ++cijfers;
  if (cijfers == 0 || cijfers + 2 > begin.size()) return false;
  return (begin[cijfers] == '.' || begin[cijfers] == ')') && begin[cijfers + 1] == ' ';
}

// Counts a streak once, when it reaches three: five empty paragraphs in a row add one to
// lege_reeksen.
void lege_alinea(Wandeling& w) {
  if (++w.lege_op_rij == 3) ++w.lege_reeksen;
}

// Closes the innermost paragraph and returns to the run it interrupted. The restore comes before
// the return for empty text, so the two stacks stay in step. Only a paragraph with text ends a
// streak of empty ones.
void einde_alinea(Wandeling& w) {
  if (w.alineas_open.empty()) return;
  WordAlinea a = std::move(w.alineas_open.back());
  w.alineas_open.pop_back();
  w.run = std::move(w.onderbroken_runs.back());
  w.onderbroken_runs.pop_back();
  ++w.alineas;
  const std::string_view tekst = utf8::knip(a.alineatekst);
  if (tekst.empty()) {
    lege_alinea(w);
    return;
  }
  const std::size_t tekens = tekens_van(tekst);
  if (a.uitgevuld && tekens >= 81) ++w.uitgevuld;
  const StijlInfo stijl = zoek_stijl(w.pakket.stijlen, a.stijl);
  // A style with a heading level makes a real heading. Other short lines outside tables, without a
  // closing full stop or colon, are weighed as headings made by hand.
  if (stijl.kopniveau) {
    w.koppen.push_back(WordKop{*stijl.kopniveau, std::string(tekst)});
  } else if (w.tabeldiepte == 0 && tekens <= 80 && tekst.back() != '.' && tekst.back() != ':') {
    // At least nine tenths bold, in whole numbers: 18 of 20 characters gives 180 >= 180 and
    // passes, 17 gives 170 and does not. A run size of 14 pt is enough on its own.
    const bool vet = a.tekens > 0 && a.vette_tekens * 10 >= a.tekens * 9;
    if (vet || a.grootste_grootte.value_or(0) >= 28) w.nepkoppen.push_back(kort_citaat(tekst));
  }
  if (!a.genummerd && w.tabeldiepte == 0 && typt_lijst(tekst)) w.handlijsten.push_back(kort_citaat(tekst));
  w.lege_op_rij = 0;
}

bool vage_linktekst(std::string_view tekst) {
  static constexpr std::array<std::string_view, 10> vaag{"hier", "here", "meer", "more", "link", "click here",
                                                         "klik hier", "lees meer", "read more", "deze link"};
  const std::string klein = unicode::kleine_letters(utf8::knip(tekst));
  if (std::find(vaag.begin(), vaag.end(), klein) != vaag.end()) return true;
  return klein.size() >= 4 && (utf8::begint_met(klein, "http") || utf8::begint_met(klein, "www."));
}

// Called at the end of docPr, inline and anchor. An empty docPr element has no end tag and is
// judged at the end of the drawing around it; the reset keeps a picture from being judged twice.
void beoordeel_plaatje(Wandeling& w) {
  if (w.plaatje && !w.plaatje->beschreven && !w.plaatje->decoratief)
    w.plaatjes_zonder.push_back(w.plaatje->naam.empty() ? tekst("ControleNaamloos") : w.plaatje->naam);
  w.plaatje.reset();
}

bool niet_leeg(const std::optional<std::string>& waarde) { return waarde && !utf8::knip(*waarde).empty(); }

void tag(Wandeling& w, const xml::Gebeurtenis& g, std::string_view naam) {
  const bool leeg = g.soort == xml::Soort::Leeg;
  if (naam == "p") {
    if (leeg) {
      ++w.alineas;
      lege_alinea(w);
    } else {
      w.alineas_open.emplace_back();
      // Set aside at each paragraph start, so that each end has a run to restore; the text of a
      // text box thus stays out of the run around it.
      w.onderbroken_runs.push_back(std::move(w.run));
      w.run = Run{};
    }
    return;
  }
  if (naam == "r") {
    // Starting afresh also throws away what the properties of the paragraph mark, an rPr outside a
    // run, wrote into w.run.
    w.run = Run{};
    return;
  }
  // An empty text or run-properties element holds nothing: it opens nothing
  // that an end tag would close again.
  if (naam == "t") {
    if (!leeg) w.in_tekst = true;
    return;
  }
  if (naam == "rPr") {
    if (!leeg) w.in_eigenschappen = true;
    return;
  }
  auto val = [&] { return xml_attribuut(g, "val"); };
  if (w.in_eigenschappen) {
    if (naam == "b") {
      auto v = val();
      // A property element without val switches the property on; a val can switch it off.
      w.run.vet = !v || xml_waar(*v);
    } else if (naam == "sz") {
      auto v = val();
      w.run.grootte = v ? lees_natuurlijk_getal(*v) : std::nullopt;
    } else if (naam == "color") {
      w.run.kleur = val();
    } else if (naam == "shd") {
      w.run.achtergrond = zonder_auto(xml_attribuut(g, "fill"));
    } else if (naam == "highlight") {
      auto v = val();
      w.run.achtergrond = v ? markering(*v) : std::nullopt;
    } else if (naam == "caps") {
      auto v = val();
      w.run.hoofdletters = !v || xml_waar(*v);
    }
  }
  WordAlinea* alinea = alinea_van(w);
  if (naam == "jc") {
    if (!w.in_eigenschappen && alinea)
      if (auto v = val()) alinea->uitgevuld = *v == "both" || *v == "distribute";
  } else if (naam == "numPr") {
    if (alinea) alinea->genummerd = true;
  } else if (naam == "pStyle") {
    if (alinea)
      if (auto v = val()) alinea->stijl = std::move(*v);
  } else if (naam == "tab") {
    // Tab stops in the paragraph properties bear the same name; their tab lands in a run that the
    // next r replaces.
    w.run.tekst += '\t';
  } else if (naam == "tbl") {
    if (w.tabeldiepte == 0) {
      ++w.tabellen;
      w.eerste_rij = true;
      w.koprij = false;
    } else {
      ++w.geneste_tabellen;
    }
    ++w.tabeldiepte;
  } else if (naam == "tblHeader") {
    auto v = val();
    if (!v || xml_waar(*v)) w.koprij = true;
  } else if (naam == "vMerge" || naam == "gridSpan") {
    ++w.samengevoegd;
  } else if (naam == "hyperlink") {
    ++w.links;
    w.linktekst.clear();
    w.in_link = true;
  } else if (naam == "docPr") {
    ++w.plaatjes;
    Plaatje p;
    p.naam = xml_attribuut(g, "name").value_or("");
    p.beschreven = niet_leeg(xml_attribuut(g, "descr")) || niet_leeg(xml_attribuut(g, "title"));
    w.plaatje = std::move(p);
  } else if (naam == "decorative") {
    auto v = val();
    if (w.plaatje && (!v || *v == "true" || *v == "1")) w.plaatje->decoratief = true;
  } else if (naam == "txbxContent") {
    ++w.tekstvakken;
  }
}

void eind(Wandeling& w, std::string_view naam) {
  if (naam == "t") w.in_tekst = false;
  else if (naam == "rPr") w.in_eigenschappen = false;
  else if (naam == "tbl") {
    if (w.tabeldiepte > 0) --w.tabeldiepte;
  } else if (naam == "tr") {
    // Depth 1 keeps the rows of a nested table from ending the first row of the outer one. The
    // verdict falls at the end of that first row: a header marked further down does not help.
    if (w.tabeldiepte == 1 && w.eerste_rij) {
      if (!w.koprij) ++w.tabellen_zonder_kop;
      w.eerste_rij = false;
    }
  } else if (naam == "docPr" || naam == "inline" || naam == "anchor") {
    beoordeel_plaatje(w);
  } else if (naam == "hyperlink") {
    if (vage_linktekst(w.linktekst)) w.vage_links.push_back(kort_citaat(w.linktekst));
    w.in_link = false;
  } else if (naam == "r") {
    einde_run(w);
  } else if (naam == "p") {
    einde_alinea(w);
  }
}

// Reports a heading more than one level deeper than the one before. The first heading may have any
// level, and going back up is free: levels 2, 4, 3, 5 report the 4 and the 5.
std::vector<std::string> niveauplaatsen(const std::vector<WordKop>& koppen) {
  std::vector<std::string> plaatsen;
  std::uint8_t vorige = 0;
  for (const auto& k : koppen) {
    if (vorige != 0 && k.niveau > vorige + 1)
      plaatsen.push_back(kort_citaat(k.tekst) + " (" + tekst("ControleNiveau") + " " + std::to_string(k.niveau) + ")");
    vorige = k.niveau;
  }
  return plaatsen;
}

std::string getal(std::uint64_t n) { return std::to_string(n); }

// Moves the place lists out of w as it goes, so w is spent afterwards.
void bevindingen(Verslag& v, Wandeling& w) {
  using enum Niveau;
  const WordPakket& p = w.pakket;
  if (!p.documenttitel) voeg_bevinding_toe(v, Probleem, "CWordGeenTitel", {});
  else voeg_bevinding_toe(v, Goed, "CWordTitel", {*p.documenttitel});
  if (!p.documenttaal) voeg_bevinding_toe(v, LetOp, "CWordGeenTaal", {});
  else voeg_bevinding_toe(v, Goed, "CWordTaal", {*p.documenttaal});
  // Paragraphs include empty ones and those in table cells and text boxes. A document of eight or
  // fewer without headings gets no finding either way.
  if (w.koppen.empty() && w.alineas >= 9) voeg_bevinding_toe(v, Probleem, "CWordGeenKoppen", {});
  else if (!w.koppen.empty()) voeg_bevinding_toe(v, Goed, "CWordKoppen", {getal(w.koppen.size())});
  if (auto plaatsen = niveauplaatsen(w.koppen); !plaatsen.empty())
    voeg_bevinding_toe(v, LetOp, "CWordKopNiveaus", {}, std::move(plaatsen));
  // Counts are taken before a list moves into its finding (the order in
  // which arguments are evaluated is not fixed).
  if (!w.nepkoppen.empty()) {
    std::string n = getal(w.nepkoppen.size());
    voeg_bevinding_toe(v, Probleem, "CWordNepKoppen", {n}, std::move(w.nepkoppen));
  }
  if (!w.plaatjes_zonder.empty()) {
    std::string n = getal(w.plaatjes_zonder.size());
    voeg_bevinding_toe(v, Probleem, "CWordPlaatjesZonder", {n, getal(w.plaatjes)}, std::move(w.plaatjes_zonder));
  } else if (w.plaatjes > 0)
    voeg_bevinding_toe(v, Goed, "CWordPlaatjesGoed", {getal(w.plaatjes)});
  if (w.tabellen_zonder_kop > 0)
    voeg_bevinding_toe(v, Probleem, "CWordTabelZonderKop", {getal(w.tabellen_zonder_kop), getal(w.tabellen)});
  else if (w.tabellen > 0)
    voeg_bevinding_toe(v, Goed, "CWordTabellenGoed", {getal(w.tabellen)});
  if (w.geneste_tabellen > 0 || w.samengevoegd > 0) voeg_bevinding_toe(v, LetOp, "CWordTabelIngewikkeld", {});
  if (!w.contrast.empty()) {
    std::string n = getal(w.contrast.size());
    voeg_bevinding_toe(v, Probleem, "CWordContrast", {n}, std::move(w.contrast));
  }
  else
    voeg_bevinding_toe(v, Goed, "CWordContrastGoed", {});
  if (!w.klein.empty()) {
    std::string n = getal(w.klein.size());
    voeg_bevinding_toe(v, LetOp, "CWordKlein", {n}, std::move(w.klein));
  }
  if (w.uitgevuld > 0) voeg_bevinding_toe(v, LetOp, "CWordUitgevuld", {getal(w.uitgevuld)});
  if (!w.hoofdletters.empty()) {
    std::string n = getal(w.hoofdletters.size());
    voeg_bevinding_toe(v, LetOp, "CWordHoofdletters", {n}, std::move(w.hoofdletters));
  }
  if (w.lege_reeksen > 0) voeg_bevinding_toe(v, LetOp, "CWordLegeAlineas", {getal(w.lege_reeksen)});
  if (!w.vage_links.empty()) {
    std::string n = getal(w.vage_links.size());
    voeg_bevinding_toe(v, LetOp, "CWordVageLinks", {n}, std::move(w.vage_links));
  }
  else if (w.links > 0)
    voeg_bevinding_toe(v, Goed, "CWordLinksGoed", {getal(w.links)});
  if (!w.handlijsten.empty()) {
    std::string n = getal(w.handlijsten.size());
    voeg_bevinding_toe(v, LetOp, "CWordHandLijst", {n}, std::move(w.handlijsten));
  }
  if (w.tekstvakken > 0) voeg_bevinding_toe(v, LetOp, "CWordTekstvakken", {getal(w.tekstvakken)});
  v.opmerkingen.push_back(tekst("CWordOokWord"));
}

}  // namespace

Resultaat<Verslag> controleer_wordpakket(const WordPakket& pakket, std::string naam) {
  Wandeling w{pakket, pakket.standaard_grootte.value_or(STANDAARD_GROOTTE)};
  auto lezer = xml::maak_lezer(pakket.document);
  std::size_t terugval = 0;  // open mc:Fallback elements: a copy of the choice before them
  for (;;) {
    auto g = xml::volgende(lezer);
    if (!g) return Fout(kapot_tekst());
    if (g->soort == xml::Soort::EindeInvoer) break;
    switch (g->soort) {
      case xml::Soort::Start:
      case xml::Soort::Leeg: {
        const std::string_view naam_g = xml::lokale_naam(g->naam);
        if (naam_g == "Fallback") {
          // An empty Fallback has no end tag, so counting it would keep the rest of the document
          // skipped.
          if (g->soort == xml::Soort::Start) ++terugval;
          break;
        }
        if (terugval == 0) tag(w, *g, naam_g);
        break;
      }
      case xml::Soort::Eind: {
        const std::string_view naam_g = xml::lokale_naam(g->naam);
        if (naam_g == "Fallback" && terugval > 0) --terugval;
        else if (terugval == 0) eind(w, naam_g);
        break;
      }
      case xml::Soort::Tekst:
      case xml::Soort::CData:
        // Text between elements, such as line breaks in the XML, is ignored; only what lies inside
        // t belongs to the document's words.
        if (terugval == 0 && w.in_tekst)
          if (auto t = xml::tekst(*g)) w.run.tekst += *t;
        break;
      default:
        break;
    }
  }
  Verslag v;
  v.naam = std::move(naam);
  bevindingen(v, w);
  return v;
}

// An error from reading the package passes on unchanged.
Resultaat<Verslag> controleer_word_bytes(std::string bytes, std::string naam) {
  auto pakket = lees_wordpakket(std::move(bytes));
  if (!pakket) return Fout(pakket.error());
  return controleer_wordpakket(*pakket, std::move(naam));
}

Resultaat<Verslag> controleer_word(const fs::path& pad) {
  auto bytes = lees_bestand(pad);
  if (!bytes) return Fout(kapot_tekst());
  return controleer_word_bytes(std::move(*bytes), nieuw_verslag(pad).naam);
}
