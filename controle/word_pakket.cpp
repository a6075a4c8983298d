/*
 * Turns the bytes of a Word package into a WordPakket: the document XML, the style table and the
 * defaults for size, title and language. Each part is fetched by name from the zip archive and
 * then scanned by its own reader. Styles are stored as declared; zoek_stijl follows their basedOn
 * links later, on lookup. The remaining helpers shorten quotes and interpret attribute values.
 */
#include "controle/word_pakket.h"

#include "documenten/formaten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"
#include "kern/xml.h"

namespace {

// An unsigned 8-bit decimal number with an optional leading "+".
std::optional<std::uint8_t> lees_u8(std::string_view s) {
  auto n = lees_natuurlijk_getal(s);
  if (!n || *n > 255) return std::nullopt;
  return static_cast<std::uint8_t>(*n);
}

bool is_tag(const xml::Gebeurtenis& g) { return g.soort == xml::Soort::Start || g.soort == xml::Soort::Leeg; }

// Matching ignores case, so "Heading 2" and "kop 2" both give level 2. A prefix followed by
// anything but 1 to 9, such as "heading 10", clears the level, even one already set by outlineLvl.
void stijlnaam(StijlInfo& s, const std::string& waarde) {
  const std::string klein = unicode::kleine_letters(waarde);
  std::optional<std::string_view> rest;
  if (utf8::begint_met(klein, "heading ")) rest = std::string_view(klein).substr(8);
  else if (utf8::begint_met(klein, "kop ")) rest = std::string_view(klein).substr(4);
  if (rest) {
    auto n = lees_u8(utf8::knip(*rest));
    if (n && *n >= 1 && *n <= 9) s.kopniveau = *n;
    else s.kopniveau.reset();
  } else if (klein == "title" || klein == "titel") {
    s.kopniveau = 1;
  }
}

}  // namespace

// An absent part and an unreadable one both give nullopt, so callers cannot tell them apart.
std::optional<std::string> lees_zipdeel(const zip::Archief& archief, std::string_view naam) {
  const zip::Deel* deel = zip::zoek(archief, naam);
  if (!deel) return std::nullopt;
  auto tekst = zip::lees_deel_als_tekst(archief, *deel);
  if (!tekst) return std::nullopt;
  return std::move(*tekst);
}

Stijlgegevens lees_stijlen(std::string_view deel) {
  Stijlgegevens uit;
  auto lezer = xml::maak_lezer(deel);
  std::optional<std::pair<std::string, StijlInfo>> huidig;
  bool standaard = false;
  // When the reader yields no event, the loop stops as at the end of input and keeps the styles
  // completed so far; a style still open is dropped.
  for (;;) {
    auto g = xml::volgende(lezer);
    if (!g || g->soort == xml::Soort::EindeInvoer) break;
    const std::string_view naam = xml::lokale_naam(g->naam);
    if (g->soort == xml::Soort::Eind) {
      if (naam == "docDefaults") standaard = false;
      if (naam == "style" && huidig) {
        // A style is stored only at its end tag, and a later one with the same id replaces the
        // earlier.
        uit.stijlen.insert_or_assign(std::move(huidig->first), std::move(huidig->second));
        huidig.reset();
      }
      continue;
    }
    if (!is_tag(*g)) continue;
    if (naam == "docDefaults") {
      standaard = true;
      continue;
    }
    if (naam == "style") {
      if (auto id = xml_attribuut(*g, "styleId")) huidig.emplace(std::move(*id), StijlInfo{});
      continue;
    }
    // Stays empty when the tag has no val: for b that means bold is on, for sz it clears the size.
    auto waarde = xml_attribuut(*g, "val");
    if (huidig) {
      StijlInfo& s = huidig->second;
      if (naam == "name" && waarde) stijlnaam(s, *waarde);
      else if (naam == "outlineLvl" && waarde && !s.kopniveau) {
        auto n = lees_u8(*waarde);
        // outlineLvl counts from 0, so 0 to 8 become levels 1 to 9. It never overrides a level
        // already taken from the style name.
        if (n && *n <= 8) s.kopniveau = static_cast<std::uint8_t>(*n + 1);
      } else if (naam == "basedOn" && waarde) s.gebaseerd_op = *waarde;
      else if (naam == "color" && waarde) s.kleur = *waarde;
      else if (naam == "sz") s.grootte = waarde ? lees_natuurlijk_getal(*waarde) : std::nullopt;
      else if (naam == "b") s.vet = !waarde || xml_waar(*waarde);
    }
    if (standaard) {
      if (naam == "lang") uit.standaard_taal = waarde;
      else if (naam == "sz" && !huidig) uit.standaard_grootte = waarde ? lees_natuurlijk_getal(*waarde) : std::nullopt;
    }
  }
  return uit;
}

std::optional<std::string> lees_titel(std::string_view deel) {
  auto lezer = xml::maak_lezer(deel);
  std::string titel;
  // Title text may arrive in several text or CDATA events; all pieces inside the element are
  // joined, then trimmed. A blank result counts as no title.
  std::size_t open = 0;
  for (;;) {
    auto g = xml::volgende(lezer);
    if (!g || g->soort == xml::Soort::EindeInvoer) break;
    if (g->soort == xml::Soort::Start && xml::lokale_naam(g->naam) == "title") ++open;
    else if (g->soort == xml::Soort::Eind && xml::lokale_naam(g->naam) == "title" && open > 0) --open;
    else if (open > 0 && (g->soort == xml::Soort::Tekst || g->soort == xml::Soort::CData))
      if (auto t = xml::tekst(*g)) titel += *t;
  }
  std::string_view geknipt = utf8::knip(titel);
  if (geknipt.empty()) return std::nullopt;
  return std::string(geknipt);
}

std::optional<std::string> lees_taal_uit_instellingen(std::string_view deel) {
  // A plain text search, not an XML parse: it takes what stands between the quotes of the first
  // w:val after themeFontLang, for example nl-NL.
  std::size_t thema = deel.find("themeFontLang");
  if (thema == std::string_view::npos) return std::nullopt;
  constexpr std::string_view VAL = "w:val=\"";
  std::size_t val = deel.find(VAL, thema);
  if (val == std::string_view::npos) return std::nullopt;
  std::size_t begin = val + VAL.size();
  std::size_t eind = deel.find('"', begin);
  return std::string(deel.substr(begin, eind == std::string_view::npos ? std::string_view::npos : eind - begin));
}

Resultaat<WordPakket> lees_wordpakket(std::string bytes) {
  auto archief = zip::open_archief(std::move(bytes));
  if (!archief) return Fout(kapot_tekst());
  // Only this part is mandatory; without the others the package still loads, with those fields
  // left at their defaults.
  auto document = lees_zipdeel(*archief, "word/document.xml");
  if (!document) return Fout(kapot_tekst());
  WordPakket p;
  p.document = std::move(*document);
  Stijlgegevens stijlen;
  if (auto deel = lees_zipdeel(*archief, "word/styles.xml")) stijlen = lees_stijlen(*deel);
  p.stijlen = std::move(stijlen.stijlen);
  p.standaard_grootte = stijlen.standaard_grootte;
  if (auto deel = lees_zipdeel(*archief, "docProps/core.xml")) p.documenttitel = lees_titel(*deel);
  // The language from the style defaults wins; the settings part is opened only when there is
  // none.
  if (stijlen.standaard_taal) p.documenttaal = std::move(stijlen.standaard_taal);
  else if (auto deel = lees_zipdeel(*archief, "word/settings.xml")) p.documenttaal = lees_taal_uit_instellingen(*deel);
  return p;
}

StijlInfo zoek_stijl(const Stijlen& stijlen, std::string_view id) {
  StijlInfo uit;
  std::string volgende(id);
  // At most ten styles are consulted, which also ends a basedOn chain that loops. Level, colour
  // and size come from the nearest style that sets them: if the style has no size and its parent
  // has 28, the result is 28.
  for (int geraadpleegd = 0; geraadpleegd < 10; ++geraadpleegd) {
    auto it = stijlen.find(volgende);
    if (it == stijlen.end()) break;
    const StijlInfo& s = it->second;
    if (!uit.kopniveau) uit.kopniveau = s.kopniveau;
    if (!uit.kleur) uit.kleur = s.kleur;
    if (!uit.grootte) uit.grootte = s.grootte;
    uit.vet = uit.vet || s.vet;
    if (s.gebaseerd_op.empty()) break;
    volgende = s.gebaseerd_op;
  }
  return uit;
}

std::string kort_citaat(std::string_view tekst) {
  std::string_view t = utf8::knip(tekst);
  std::size_t pos = 0, tekens = 0;
  // Counts decoded characters rather than bytes, so the cut does not split a multibyte sequence.
  // Exactly 50 characters are quoted whole; with 51, the first 50 are followed by an ellipsis.
  while (pos < t.size() && tekens < 50) {
    utf8::volgende(t, pos);
    ++tekens;
  }
  if (pos >= t.size()) return "\"" + std::string(t) + "\"";
  return "\"" + std::string(t.substr(0, pos)) + "\xE2\x80\xA6\"";
}

std::optional<std::string> zonder_auto(std::optional<std::string> waarde) {
  if (!waarde || *waarde == "auto") return std::nullopt;
  return waarde;
}

// Everything except these three exact spellings is true, including an empty value.
bool xml_waar(std::string_view waarde) { return waarde != "false" && waarde != "0" && waarde != "off"; }
