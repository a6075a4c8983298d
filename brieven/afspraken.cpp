/*
 * Splits a letter into lines, takes the dates from each line and keeps those with an appointment
 * word nearby. zoek_afspraken drives it: for a line with dates it gathers the times, place and
 * description from windows of lines around it, then makes one Afspraak per date that is not past.
 * lees_tijd works on its own, so a form field can be read by the same rules. Nothing is kept
 * between calls.
 */
#include "brieven/afspraken.h"

#include <algorithm>

#include "kern/tekens.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

// Searched as parts of words in lower-cased text, so entries must be lower case: "uitnodig" covers
// both "uitnodiging" and "uitnodigen".
constexpr std::string_view AFSPRAAKWOORDEN[] = {
    "afspraak",    "verwacht",   "uitnodig",   "spreekuur", "consult", "gesprek",  "bezoek", "onderzoek",
    "melden",      "keuring",    "behandeling", "plaatsvind", "plaats vind", "tijd:", "aanvang", "begint om",
    "appointment", "expected",   "invite",     "meeting",   "visit",   "check-in", "inloop", "vaccinatie"};
// The space in "voor " keeps a word such as "voorstel" from counting.
constexpr std::string_view BETAALWOORDEN[] = {"betaal", "uiterlijk", "voor ", "vóór", "bezwaar"};
constexpr std::u32string_view PLAATSWOORDEN[] = {U"locatie",  U"adres",    U"plaats",  U"waar",
                                                 U"afdeling", U"location", U"address", U"where"};

template <std::size_t N>
bool bevat_een(std::string_view tekst, const std::string_view (&woorden)[N]) {
  for (auto w : woorden)
    if (tekst.find(w) != std::string_view::npos) return true;
  return false;
}

// The place on a line "Locatie: ..." or "Waar | ...", or none.
std::optional<std::string> plaats_op_regel(std::string_view regel) {
  std::u32string origineel(tekens::knip(tekens::uit_utf8(regel)));
  tekens::KleineTekst laag = tekens::klein_met_herkomst(origineel);
  for (auto woord : PLAATSWOORDEN) {
    if (!tekens::begint_met(laag.tekst, woord) || laag.tekst.size() <= woord.size()) continue;
    std::size_t k = woord.size();
    while (k < laag.tekst.size() && tekens::is_witruimte(laag.tekst[k])) ++k;
    // The label must be followed by a colon or bar: "Waarom: ..." starts with "waar", but an "o"
    // comes next, so it is no place.
    if (k == laag.tekst.size() || (laag.tekst[k] != ':' && laag.tekst[k] != '|')) continue;
    // Lower-casing can change the number of characters, so the position after the separator is
    // mapped back to the line as written.
    std::u32string_view waarde = std::u32string_view(origineel).substr(laag.origineel_na(k + 1, origineel.size()));
    while (!waarde.empty() && (waarde.front() == ' ' || waarde.front() == ':' || waarde.front() == '|'))
      waarde.remove_prefix(1);
    waarde = tekens::knip(waarde);
    // A value of digits alone is refused as a place. all_of is also true for an empty value, which
    // the next test refuses anyway.
    bool alleen_cijfers = std::all_of(waarde.begin(), waarde.end(), tekens::is_cijfer);
    if (!waarde.empty() && !alleen_cijfers) return tekens::naar_utf8(waarde);
  }
  return std::nullopt;
}

bool later(const Tijd& a, const Tijd& b) { return a.uur > b.uur || (a.uur == b.uur && a.minuut > b.minuut); }

}  // namespace

// Scans for runs of digits and decides for each whether it is an hour. Every branch moves p past
// the run it looked at, so the loop ends.
std::vector<Tijd> lees_tijd(std::string_view invoer) {
  const std::u32string c = tekens::uit_utf8(invoer);
  const std::size_t n = c.size();
  std::vector<Tijd> tijden;
  auto is_streep = [](char32_t t) { return t == U'-' || t == U'\u2013'; };
  // The hour of the one or two digits from s to e, or none past 23.
  auto uur_van = [&](std::size_t s, std::size_t e) -> std::optional<std::uint32_t> {
    // Callers pass at least one digit; a longer run such as "2026" is no hour.
    if (e - s > 2) return std::nullopt;
    const std::uint32_t uur = e - s == 1 ? c[s] - '0' : (c[s] - '0') * 10 + (c[s + 1] - '0');
    if (uur > 23) return std::nullopt;
    return uur;
  };
  // The minute written as ":MM" or ".MM" at e, or none past 59.
  auto minuut_van = [&](std::size_t e) -> std::optional<std::uint32_t> {
    // The length is tested first, so the reads up to e + 2 stay inside the text.
    if (n - e < 3 || (c[e] != ':' && c[e] != '.') || !tekens::is_cijfer(c[e + 1]) || !tekens::is_cijfer(c[e + 2]))
      return std::nullopt;
    const std::uint32_t minuut = (c[e + 1] - '0') * 10 + (c[e + 2] - '0');
    if (minuut > 59) return std::nullopt;
    return minuut;
  };
  // What follows the minutes must not continue a number or date: in "10.12.2026" the second dot
  // rejects 10.12.
  auto vrij_na_minuten = [&](std::size_t i) {
    return i == n || !(tekens::is_cijfer(c[i]) || c[i] == '-' || c[i] == '.');
  };
  std::size_t p = 0;
  while (true) {
    std::size_t s = p;
    // A run may not start after a digit, hyphen or slash, so in "14-12-2026" the 12 and 2026 are
    // never tried as hours.
    while (s < n && !(tekens::is_cijfer(c[s]) &&
                      (s == 0 || !(tekens::is_cijfer(c[s - 1]) || c[s - 1] == '-' || c[s - 1] == '/'))))
      ++s;
    if (s >= n) break;
    std::size_t e = s;
    while (e < n && tekens::is_cijfer(c[e])) ++e;

    // Part of an amount: skip the amount.
    const std::size_t voor = s >= 5 ? s - 5 : 0;
    std::u32string ervoor = tekens::klein(std::u32string_view(c).substr(voor, s - voor));
    while (!ervoor.empty() && tekens::is_witruimte(ervoor.back())) ervoor.pop_back();
    // Ten characters reach past the decimals: for "10,50 euro" the run is "10" and ",50 euro"
    // follows it.
    std::u32string erna = tekens::klein(std::u32string_view(c).substr(e, 10));
    if (ervoor.ends_with(U"\u20AC") || ervoor.ends_with(U"eur") || tekens::bevat(erna, U"euro")) {
      // The whole number goes, separators included, or the "30" of "€ 12.30" would be looked at
      // again as a run of its own.
      p = e;
      while (p < n && (tekens::is_cijfer(c[p]) || c[p] == '.' || c[p] == ',')) ++p;
      continue;
    }
    const std::optional<std::uint32_t> uur = uur_van(s, e);
    if (!uur) {
      p = e;
      continue;
    }
    if (const auto minuut = minuut_van(e)) {
      if (vrij_na_minuten(e + 3)) {
        tijden.push_back({*uur, *minuut});
        p = e + 3;
        continue;
      }
      // A range written with a dash, "10:30-11:00" or "10.30 – 11.00": both
      // times, where the dash alone would make the two look like a date.
      if (is_streep(c[e + 3])) {
        std::size_t s2 = e + 4;
        while (s2 < n && tekens::is_witruimte(c[s2])) ++s2;
        std::size_t e2 = s2;
        while (e2 < n && tekens::is_cijfer(c[e2])) ++e2;
        // uur_van needs at least one digit, so an empty run is kept away from it.
        const auto uur2 = e2 > s2 ? uur_van(s2, e2) : std::nullopt;
        const auto minuut2 = uur2 ? minuut_van(e2) : std::nullopt;
        if (minuut2 && vrij_na_minuten(e2 + 3)) {
          tijden.push_back({*uur, *minuut});
          tijden.push_back({*uur2, *minuut2});
          p = e2 + 3;
          continue;
        }
      }
    }
    // Five characters leave room for two spaces before "uur"; "9 uur" gives 9:00.
    std::u32string woord = tekens::klein(std::u32string_view(c).substr(e, 5));
    std::u32string_view w = woord;
    while (!w.empty() && tekens::is_witruimte(w.front())) w.remove_prefix(1);
    if (tekens::begint_met(w, U"uur")) tijden.push_back({*uur, 0});
    p = e;
  }
  return tijden;
}

std::vector<Afspraak> zoek_afspraken(std::string_view brief, std::string_view afzender) {
  std::vector<std::string_view> regels;
  // A line feed at the very end adds no empty line, because the loop stops once nothing is left.
  for (std::string_view rest = brief; !rest.empty();) {
    auto eind = rest.find('\n');
    std::string_view regel = rest.substr(0, eind);
    if (eind != std::string_view::npos && !regel.empty() && regel.back() == '\r') regel.remove_suffix(1);
    regels.push_back(regel);
    if (eind == std::string_view::npos) break;
    rest.remove_prefix(eind + 1);
  }
  // Read once, so all dates are measured against the same day even if midnight passes meanwhile.
  const std::int64_t vandaag_nummer = dagnummer(vandaag());
  const std::string titel =
      afzender.empty() ? tekst("AgendaAfspraak") : tekst_met("AgendaAfspraakBij", {std::string(afzender)});
  auto venster = [&](std::size_t i, std::size_t terug, std::size_t vooruit) {
    return std::pair{i >= terug ? i - terug : 0, std::min(regels.size() - 1, i + vooruit)};
  };

  std::vector<Afspraak> afspraken;
  for (std::size_t i = 0; i < regels.size(); ++i) {
    const std::vector<std::string> datumteksten = datums_in_tekst(regels[i]);
    if (datumteksten.empty()) continue;
    // What depends only on the line is worked out once for all its dates.
    std::vector<Tijd> tijden;
    // The line's own times come first, then those of the next two lines; this order decides below
    // which is the start.
    for (std::size_t k = i; k <= i + 2 && k < regels.size(); ++k)
      for (const auto& t : lees_tijd(regels[k])) tijden.push_back(t);
    auto [van, tot] = venster(i, 3, 3);
    std::string omgeving;
    // Joining with spaces lets "plaats" at the end of one line and "vindt" on the next still match
    // "plaats vind".
    for (std::size_t k = van; k <= tot; ++k) omgeving += (k > van ? " " : "") + std::string(regels[k]);
    if (!bevat_een(unicode::kleine_letters(omgeving), AFSPRAAKWOORDEN)) continue;
    // A date with payment or deadline wording on its own line is dropped only when no time was
    // found, so "voor 12 december" goes but an appointment at 10:30 stays.
    if (tijden.empty() && bevat_een(unicode::kleine_letters(regels[i]), BETAALWOORDEN)) continue;
    std::string waar, beschrijving;
    auto [p_van, p_tot] = venster(i, 2, 5);
    // The first place found wins, searching from two lines above the date to five below.
    for (std::size_t k = p_van; k <= p_tot && waar.empty(); ++k)
      if (auto plaats = plaats_op_regel(regels[k])) waar = *plaats;
    for (std::size_t k = van; k <= tot; ++k) {
      std::string_view r = utf8::knip(regels[k]);
      if (!r.empty()) beschrijving += (beschrijving.empty() ? "" : " ") + std::string(r);
    }

    for (const auto& datumtekst : datumteksten) {
      auto datum = lees_datum(datumtekst);
      // Today itself still counts; unreadable and past dates are skipped.
      if (!datum || dagnummer(*datum) < vandaag_nummer) continue;

      Afspraak a;
      a.wat = titel;
      a.datum = *datum;
      if (!tijden.empty()) {
        // All dates on the line share these times. The second is an end only when later: 14:00
        // followed by 13:45 gives a start without an end.
        a.tijd = tijden[0];
        if (tijden.size() >= 2 && later(tijden[1], tijden[0])) a.eind = tijden[1];
      }
      a.waar = waar;
      a.beschrijving = beschrijving;

      // On one date, two entries without a time are the same appointment, and so are two with
      // equal start times. An entry with a time and one without both stay. The first found is
      // kept, with its own place and description.
      bool dubbel = false;
      for (const auto& b : afspraken) {
        if (b.datum != a.datum) continue;
        if (!a.tijd && !b.tijd) dubbel = true;
        if (a.tijd && b.tijd && *a.tijd == *b.tijd) dubbel = true;
      }
      if (!dubbel) afspraken.push_back(std::move(a));
    }
  }
  return afspraken;
}

std::string afspraak_wanneer(const Afspraak& a) {
  if (!a.tijd) return datum_in_woorden(a.datum);
  return tekst_met("AgendaWanneer", {datum_in_woorden(a.datum), tijd_tekst(*a.tijd)});
}
