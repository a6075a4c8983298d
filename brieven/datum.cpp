/*
 * Reads, checks and writes calendar dates and works out their distance from today. Typed input
 * goes through lees_datum, which tries the year-first form, then numbers, then a day with a month
 * word; the last two end in maak_datum, which fills in a missing year. datums_in_tekst is looser:
 * it gathers pieces of text that look like dates and returns them as strings. The current day
 * comes from vandaag, and so from the one replaceable clock, the only state here that changes.
 */
#include "brieven/datum.h"

#include <array>
#include <atomic>
#include <charconv>

#include "kern/tekens.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

// Both bounds are inclusive. The lower one also decides in lees_datum whether a number after a
// month word is a year.
constexpr std::int32_t EERSTE_JAAR = 1900;
constexpr std::int32_t LAATSTE_JAAR = 2200;

// Null means the system's local time. Atomic, so that the clock can be replaced while another
// thread reads it.
std::atomic<Datumklok> klok{nullptr};

// An optional "+" and one or more decimal digits that fit the type.
template <class T>
std::optional<T> lees_getal(std::string_view s) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  T waarde{};
  // With only digits left, the failure to expect is overflow: "4294967296" does not fit 32
  // unsigned bits and gives none, not a wrapped value.
  auto [eind, fout] = std::from_chars(s.data(), s.data() + s.size(), waarde);
  if (fout != std::errc() || eind != s.data() + s.size()) return std::nullopt;
  return waarde;
}

std::string twee_cijfers(std::uint32_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

constexpr std::array<std::string_view, 12> MAANDEN_NL = {"januari", "februari", "maart",     "april",
                                                         "mei",     "juni",     "juli",      "augustus",
                                                         "september", "oktober", "november", "december"};
constexpr std::array<std::string_view, 12> MAANDEN_EN = {"january", "february", "march",     "april",
                                                         "may",     "june",     "july",      "august",
                                                         "september", "october", "november", "december"};
constexpr std::array<std::string_view, 12> MAANDEN_KORT = {"jan", "feb", "mrt", "apr", "mei", "jun",
                                                           "jul", "aug", "sep", "okt", "nov", "dec"};

// The month (1 to 12) of a whole month name in Dutch or English, else 0.
std::uint32_t maand_van_naam(std::string_view woord) {
  // The comparison is exact and the tables are in lower case, so callers must lower-case the word
  // first.
  for (std::uint32_t m = 0; m < 12; ++m)
    if (woord == MAANDEN_NL[m] || woord == MAANDEN_EN[m]) return m + 1;
  return 0;
}

// The date reader's month words: a whole name, or a word of three or more
// characters whose first three are a short form.
std::uint32_t maand_van_woord(std::string_view woord) {
  // Whole names go first because the short forms don't cover them all: "maart" begins with "maa",
  // not "mrt", and "october" with "oct", not "okt". After that "sept" still gives 9 through "sep".
  if (auto m = maand_van_naam(woord)) return m;
  std::u32string t = tekens::uit_utf8(woord);
  if (t.size() < 3) return 0;
  std::string begin = tekens::naar_utf8(std::u32string_view(t).substr(0, 3));
  for (std::uint32_t m = 0; m < 12; ++m)
    if (begin == MAANDEN_KORT[m]) return m + 1;
  return 0;
}

bool alleen_ascii_cijfers(std::string_view s) {
  // An empty piece is no number, so "5--2026" is not taken for a numeric date.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

bool is_schrikkeljaar(std::int32_t jaar) { return jaar % 4 == 0 && (jaar % 100 != 0 || jaar % 400 == 0); }

std::uint32_t dagen_in_maand(std::int32_t jaar, std::uint32_t maand) {
  static constexpr std::uint32_t lengte[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The check guards the table index below. The 0 makes is_geldige_datum refuse every day of such
  // a month.
  if (maand < 1 || maand > 12) return 0;
  return maand == 2 && is_schrikkeljaar(jaar) ? 29 : lengte[maand - 1];
}

// Gives consecutive numbers with 1 January 1970 as 0, so that subtracting two of them gives the
// days between. For that date j is 1969, era 4, jaar_van_era 369 and dag_van_jaar 306; dag_van_era
// is then 135080, and 584388 + 135080 - 719468 = 0.
std::int64_t dagnummer(const Datum& d) {
  // Days from civil: years begin on 1 March, eras of 400 years.
  std::int64_t j = static_cast<std::int64_t>(d.jaar) - (d.maand <= 2 ? 1 : 0);
  // Division truncates toward zero; the 399 makes it round down for negative years, which keeps
  // jaar_van_era within 0 to 399.
  std::int64_t era = (j >= 0 ? j : j - 399) / 400;
  std::int64_t jaar_van_era = j - era * 400;
  std::int64_t m = d.maand;
  // Five months from March on hold 153 days. With March as month 0 the formula gives 0 days before
  // March, 31 before April and 61 before May; the leap day falls at the end of the year and needs
  // no case of its own.
  std::int64_t dag_van_jaar = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + static_cast<std::int64_t>(d.dag) - 1;
  std::int64_t dag_van_era = jaar_van_era * 365 + jaar_van_era / 4 - jaar_van_era / 100 + dag_van_jaar;
  return era * 146097 + dag_van_era - 719468;
}

bool is_geldige_datum(std::int32_t jaar, std::uint32_t maand, std::uint32_t dag) {
  return maand >= 1 && maand <= 12 && dag >= 1 && jaar >= EERSTE_JAAR && jaar <= LAATSTE_JAAR &&
         dag <= dagen_in_maand(jaar, maand);
}

std::string iso_datum(const Datum& d) {
  std::string jaar = std::to_string(d.jaar);
  if (jaar.size() < 4) jaar.insert(0, 4 - jaar.size(), '0');
  return jaar + "-" + twee_cijfers(d.maand) + "-" + twee_cijfers(d.dag);
}

// The year must come first. "1-5-2026" splits well but fails on year 1, and that refusal lets
// lees_datum go on to read it as day, month, year.
std::optional<Datum> lees_iso_datum(std::string_view tekst) {
  tekst = utf8::knip(tekst);
  std::string_view stukken[3];
  for (int i = 0; i < 3; ++i) {
    auto streep = tekst.find('-');
    if (i < 2 && streep == std::string_view::npos) return std::nullopt;
    stukken[i] = tekst.substr(0, streep);
    if (streep != std::string_view::npos) tekst.remove_prefix(streep + 1);
  }
  auto jaar = lees_getal<std::int32_t>(stukken[0]);
  auto maand = lees_getal<std::uint32_t>(stukken[1]);
  auto dag = lees_getal<std::uint32_t>(stukken[2]);
  if (!jaar || !maand || !dag || !is_geldige_datum(*jaar, *maand, *dag)) return std::nullopt;
  return Datum{*jaar, *maand, *dag};
}

std::optional<Datum> maak_datum(const Datum& vandaag, std::uint32_t dag, std::uint32_t maand,
                                std::optional<std::int32_t> jaar) {
  // A year below 100 belongs to this century: 26 becomes 2026 and 99 becomes 2099.
  if (jaar) {
    std::int32_t j = *jaar < 100 ? *jaar + 2000 : *jaar;
    if (!is_geldige_datum(j, maand, dag)) return std::nullopt;
    return Datum{j, maand, dag};
  }
  // Without a year the date is the coming one, today included: on 20 November 2026, 5 March
  // becomes 5 March 2027. The day must exist in the current year to begin with.
  if (!is_geldige_datum(vandaag.jaar, maand, dag)) return std::nullopt;
  Datum dit_jaar{vandaag.jaar, maand, dag};
  if (dagnummer(dit_jaar) >= dagnummer(vandaag)) return dit_jaar;
  // The day may be missing next year: on 1 March 2028, 29 February gives none, because 2029 has no
  // such day. It is not moved to another day.
  if (vandaag.jaar >= LAATSTE_JAAR || dag > dagen_in_maand(vandaag.jaar + 1, maand)) return std::nullopt;
  return Datum{vandaag.jaar + 1, maand, dag};
}

void zet_klok(Datumklok k) { klok.store(k); }

LokaleTijd klok_nu() {
  // Read once into a local, so that the test and the call use the same pointer even when zet_klok
  // runs in between.
  Datumklok k = klok.load();
  return k ? k() : lokale_tijd();
}

Datum vandaag() {
  LokaleTijd t = klok_nu();
  // A clock reading that is no valid date is replaced by a fixed one, so callers can count on a
  // valid date.
  if (t.maand < 1 || t.dag < 1 || !is_geldige_datum(t.jaar, static_cast<std::uint32_t>(t.maand),
                                                     static_cast<std::uint32_t>(t.dag)))
    return Datum{2026, 1, 1};
  return Datum{t.jaar, static_cast<std::uint32_t>(t.maand), static_cast<std::uint32_t>(t.dag)};
}

std::string datum_in_woorden(const Datum& d) {
  std::string maand;
  // A month out of range leaves the name empty instead of reading past the table.
  if (d.maand >= 1 && d.maand <= 12) {
    if (taal_engels()) {
      maand = MAANDEN_EN[d.maand - 1];
      // The names begin with an ASCII small letter, for which 32 less is the capital. This changes
      // the copy, not the table; Dutch month names keep their small letter.
      maand[0] = static_cast<char>(maand[0] - 32);
    } else {
      maand = MAANDEN_NL[d.maand - 1];
    }
  }
  return std::to_string(d.dag) + " " + maand + " " + std::to_string(d.jaar);
}

std::string relatieve_dag(const Datum& d) {
  // Day numbers keep this right across month and year ends: from 31 December to 1 January is 1.
  std::int64_t verschil = dagnummer(d) - dagnummer(vandaag());
  if (verschil == 0) return tekst("WanneerVandaag");
  if (verschil == 1) return tekst("WanneerMorgen");
  if (verschil == -1) return tekst("WanneerGisteren");
  if (verschil > 1) return tekst_met("WanneerOver", {std::to_string(verschil)});
  return tekst_met("WanneerGeleden", {std::to_string(-verschil)});
}

// Only the minutes are padded: 9 hours and 5 minutes gives "9.05".
std::string tijd_tekst(const Tijd& t) { return std::to_string(t.uur) + "." + twee_cijfers(t.minuut); }

std::optional<Datum> lees_datum(std::string_view invoer) {
  std::string tekst = unicode::kleine_letters(utf8::knip(invoer));
  // Numbers are read only when they consist of digits, so "5 mei 2026." would lose its year if the
  // full stop stayed.
  for (char& c : tekst)
    if (c == '.' || c == ',') c = ' ';

  // Must precede the numeric branch, which splits on hyphens too and would take the year for the
  // day.
  if (auto iso = lees_iso_datum(tekst)) return iso;
  const Datum nu = vandaag();

  // Day-month(-year) numbers separated by hyphens or slashes.
  if (tekst.find_first_of("-/") != std::string::npos) {
    // The pieces are views into tekst, which must not change while they are in use.
    std::vector<std::string_view> stukken;
    std::string_view rest = tekst;
    for (;;) {
      auto scheiding = rest.find_first_of("-/");
      stukken.push_back(utf8::knip(rest.substr(0, scheiding)));
      if (scheiding == std::string_view::npos) break;
      rest.remove_prefix(scheiding + 1);
    }
    bool getallen = true;
    for (auto s : stukken) getallen = getallen && alleen_ascii_cijfers(s);
    if (getallen) {
      // The separator found above guarantees at least two pieces, so indexes 0 and 1 exist. Once
      // all pieces are numbers the answer is final: an impossible date gives none and the word
      // search below is not tried.
      auto dag = lees_getal<std::uint32_t>(stukken[0]);
      auto maand = lees_getal<std::uint32_t>(stukken[1]);
      if (!dag || !maand) return std::nullopt;
      std::optional<std::int32_t> jaar;
      if (stukken.size() >= 3) jaar = lees_getal<std::int32_t>(stukken[2]);
      return maak_datum(nu, *dag, *maand, jaar);
    }
  }

  // A day number followed by a month word and an optional year.
  std::vector<std::string> woorden = tekens::herstelde_woorden(tekst);
  // The first number directly followed by a month word decides, even if the date turns out
  // invalid. In "10 uur op 5 mei" the 10 is passed over, as "uur" is no month.
  for (std::size_t i = 0; i + 1 < woorden.size(); ++i) {
    auto dag = lees_getal<std::uint32_t>(woorden[i]);
    if (!dag) continue;
    std::uint32_t maand = maand_van_woord(woorden[i + 1]);
    if (!maand) continue;
    // A year is a number of at least 1900 (so one written with "-" never is).
    std::optional<std::int32_t> jaar;
    // In "5 mei 14 uur" the 14 is no year, so maak_datum picks the coming 5 May. A two-digit year
    // is therefore read only in the numeric form.
    if (i + 2 < woorden.size())
      if (auto j = lees_getal<std::int32_t>(woorden[i + 2]); j && *j >= EERSTE_JAAR) jaar = *j;
    return maak_datum(nu, *dag, maand, jaar);
  }
  return std::nullopt;
}

// The results follow the order of the text, duplicates included. They are not checked against the
// calendar: "31 februari" is returned as well.
std::vector<std::string> datums_in_tekst(std::string_view tekst) {
  std::vector<std::string> uit;
  std::u32string t = tekens::uit_utf8(tekst);
  auto woorden = tekens::woorden(t);
  auto is_rand = [](char32_t c) { return c == '(' || c == ')' || c == ',' || c == '.' || c == ':'; };
  for (std::size_t i = 0; i < woorden.size(); ++i) {
    std::u32string_view w = woorden[i];
    while (!w.empty() && is_rand(w.front())) w.remove_prefix(1);
    while (!w.empty() && is_rand(w.back())) w.remove_suffix(1);
    const std::string kaal = tekens::naar_utf8(w);

    // A day followed by a month name and perhaps a year.
    if (!kaal.empty() && kaal.size() <= 2 && alleen_ascii_cijfers(kaal) && i + 1 < woorden.size()) {
      std::u32string_view m = woorden[i + 1];
      auto is_letter = [](char32_t c) { return tekens::is_ascii_letter(c) || unicode::is_alfabetisch(c); };
      while (!m.empty() && !is_letter(m.front())) m.remove_prefix(1);
      while (!m.empty() && !is_letter(m.back())) m.remove_suffix(1);
      std::string naam = tekens::naar_utf8(tekens::klein(m));
      // Only whole month names count here, not the short forms that lees_datum accepts, so "5 mrt"
      // is not picked up.
      if (maand_van_naam(naam)) {
        std::string datum = kaal + " " + naam;
        if (i + 2 < woorden.size()) {
          std::u32string_view j = woorden[i + 2];
          while (!j.empty() && !tekens::is_cijfer(j.front())) j.remove_prefix(1);
          while (!j.empty() && !tekens::is_cijfer(j.back())) j.remove_suffix(1);
          std::string jaar = tekens::naar_utf8(j);
          // Anything but four characters leaves the date without a year: "2026)." is trimmed to
          // "2026" and added, "'26" is not.
          if (jaar.size() == 4) datum += " " + jaar;
        }
        uit.push_back(std::move(datum));
      }
    }

    // Day, month and year as numbers with hyphens or slashes.
    std::vector<std::string_view> delen;
    std::string_view rest = kaal;
    for (;;) {
      auto scheiding = rest.find_first_of("-/");
      delen.push_back(rest.substr(0, scheiding));
      if (scheiding == std::string_view::npos) break;
      rest.remove_prefix(scheiding + 1);
    }
    // A bare day number has a single part and stops here, so one word never yields two dates.
    if (delen.size() != 3) continue;
    bool goed = true;
    for (auto d : delen) goed = goed && alleen_ascii_cijfers(d);
    // The day comes first, in one or two digits; "2026-05-01" is refused for its four-digit first
    // part.
    if (!goed || delen[0].size() > 2 || delen[1].size() > 2 || (delen[2].size() != 2 && delen[2].size() != 4))
      continue;
    auto dag = lees_getal<std::uint32_t>(delen[0]);
    auto maand = lees_getal<std::uint32_t>(delen[1]);
    // Only the ranges are tested, so "31-2-2026" stays in. The text goes in as written, without
    // the punctuation around it.
    if (dag && maand && *dag >= 1 && *dag <= 31 && *maand >= 1 && *maand <= 12) uit.push_back(kaal);
  }
  return uit;
}
