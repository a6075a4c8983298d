/*
 * Sorts a letter's plain text into a kind by counting keywords, and picks out the line that names
 * its sender. The keyword table is constant; the line marks come from the Dutch and English
 * interface texts and are gathered once, at first use. The kind travels as an internal word, which
 * postsoort_tekst turns into display text.
 */
#include "brieven/briefsoort.h"

#include <initializer_list>
#include <vector>

#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

struct Soortwoorden {
  std::string_view soort;
  std::initializer_list<std::string_view> woorden;
};

// The row order settles ties. "overig" has no row, being the result when nothing matches. Words
// must be in lower case, since they are sought in lower-cased text.
const Soortwoorden SOORTWOORDEN[] = {
    {"belasting",
     {"belastingdienst", "aanslag", "toeslagen", "zorgtoeslag", "huurtoeslag", "aangifte", "inkomstenbelasting",
      "belastingrente", "cjib"}},
    {"zorg",
     {"zorgverzekering", "zorgverzekeraar", "ziekenhuis", "huisarts", "apotheek", "zorgkantoor", "wlz", "pgb", "cz",
      "vgz", "menzis", "zilveren", "kruis", "eigen risico", "tandarts", "cak", "polikliniek", "fysiotherapie",
      "declaratie"}},
    {"bank",
     {"ing", "rabobank", "abn", "amro", "sns", "asn", "bunq", "triodos", "rekeningafschrift", "creditcard",
      "hypotheek", "spaarrekening", "betaalrekening"}},
    {"gemeente",
     {"gemeente", "wmo", "burgerzaken", "paspoort", "identiteitskaart", "rijbewijs", "afvalstoffenheffing", "ozb",
      "rioolheffing", "parkeervergunning", "stembureau"}},
    {"lasten",
     {"energie", "eneco", "vattenfall", "essent", "stroom", "gas", "waterbedrijf", "vitens", "evides", "internet",
      "ziggo", "kpn", "odido", "huur", "woningcorporatie", "verzekering", "abonnement", "termijnbedrag",
      "jaarafrekening"}},
    {"inkomen",
     {"uwv", "svb", "aow", "pensioen", "salaris", "loonstrook", "uitkering", "werkgever", "wajong", "bijstand",
      "jaaropgave"}},
};

// The part of a text before its first "{0}", trimmed.
std::string voor_invulplek(const std::string& t) { return std::string(utf8::knip(t.substr(0, t.find("{0}")))); }

std::string uit_tabel(const Teksttabel& tabel, const std::string& sleutel) {
  auto it = tabel.find(sleutel);
  return it == tabel.end() ? std::string() : it->second;
}

// The page-mark prefixes, envelope headings and sender prefixes of both
// interface languages: a letter keeps the lines it was read with, whatever
// the language is now.
struct Briefregels {
  std::vector<std::string> paginas, enveloppen, afzenders;
};

const Briefregels& briefregels() {
  static const Briefregels regels = [] {
    Briefregels r;
    for (const Teksttabel* tabel : {&nederlandse_teksten(), &engelse_teksten()}) {
      auto voeg_toe = [](std::vector<std::string>& lijst, std::string t) {
        // A key missing from a table arrives here as an empty string. It must stay out of the
        // list: an empty prefix fits every line, so every line would be skipped or taken for the
        // sender line.
        if (t.empty()) return;
        for (const auto& al : lijst)
          if (al == t) return;
        lijst.push_back(std::move(t));
      };
      voeg_toe(r.paginas, voor_invulplek(uit_tabel(*tabel, "PaginaVan")));
      voeg_toe(r.enveloppen, uit_tabel(*tabel, "EnvelopKop"));
      voeg_toe(r.afzenders, voor_invulplek(uit_tabel(*tabel, "EnvelopVan")));
    }
    return r;
  }();
  return regels;
}

}  // namespace

std::string postsoort_tekst(std::string_view soort) { return tekst("PostSoort_" + std::string(soort)); }

std::string soort_van_brief(std::string_view tekst) {
  std::string laag = unicode::kleine_letters(tekst);
  // The spaces at both ends let the first and last word match as whole words too. Each separator
  // becomes one space: "Gas/stroom" turns into " gas stroom ".
  std::string hooiberg = " ";
  hooiberg.reserve(laag.size() + 2);
  for (std::size_t pos = 0; pos < laag.size();) {
    std::size_t begin = pos;
    char32_t c = utf8::volgende(laag, pos);
    if (unicode::is_letter(c) || unicode::is_getal(c)) hooiberg.append(laag, begin, pos - begin);
    else hooiberg.push_back(' ');
  }
  hooiberg.push_back(' ');

  std::string_view beste = "overig";
  int beste_aantal = 0;
  for (const auto& s : SOORTWOORDEN) {
    int aantal = 0;
    for (std::string_view woord : s.woorden) {
      std::string heel = " " + std::string(woord) + " ";
      // Short words count only when they stand alone, so "ing" is not found in "betaling". From
      // seven bytes on, a part of a compound will do: "hypotheek" is found in "hypotheekrente". A
      // keyword adds one at most, however often it occurs.
      if (hooiberg.find(heel) != std::string::npos || (woord.size() >= 7 && hooiberg.find(woord) != std::string::npos))
        ++aantal;
    }
    // Strictly greater, so that on a tie the earlier row stays.
    if (aantal > beste_aantal) {
      beste_aantal = aantal;
      beste = s.soort;
    }
  }
  return std::string(beste);
}

std::string afzender_van_brief(std::string_view tekst) {
  const Briefregels& r = briefregels();
  std::string_view rest = tekst;
  while (!rest.empty()) {
    auto eind = rest.find('\n');
    std::string_view regel = utf8::knip(rest.substr(0, eind));
    rest = eind == std::string_view::npos ? std::string_view() : rest.substr(eind + 1);
    if (regel.empty()) continue;
    bool overslaan = false;
    // Page marks are compared as prefixes, because a number follows them; an envelope heading must
    // be the whole line.
    for (const auto& p : r.paginas) overslaan = overslaan || utf8::begint_met(regel, p);
    for (const auto& e : r.enveloppen) overslaan = overslaan || regel == e;
    if (overslaan) continue;

    // This comes before the length limit, so a sender after such a prefix is returned whatever its
    // length, and as an empty string when nothing follows.
    for (const auto& van : r.afzenders)
      if (utf8::begint_met(regel, van)) return std::string(utf8::knip(regel.substr(van.size())));
    if (utf8::aantal_tekens(regel) > 60) return "";
    // One letter is enough to accept the line. Without any, the search ends here with an empty
    // result; later lines are not tried.
    for (std::size_t pos = 0; pos < regel.size();)
      if (unicode::is_alfabetisch(utf8::volgende(regel, pos))) return std::string(regel);
    return "";
  }
  return "";
}
