/*
 * Turns day counts into text by spreadsheet date formats, and ISO dates and durations back into
 * day counts. A format code is cut to its first section and read by lees_datumnotatie into a list
 * of parts, after which an m is settled as month or minute by its neighbours. toon_datum rounds
 * the value once, splits it into whole days and time, and writes the parts in order; a region
 * named in the format goes before the given one. Dates pass through a day number from 1 January
 * 1970, which DAG_NUL ties to the count from 30 December 1899. Input that does not fit gives no
 * value.
 */
#include "documenten/datumnotatie.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

#include "kern/teksten.h"

namespace {

// The document's words, not the program's: a Dutch workbook shows Dutch
// months whatever language Quorvel speaks.
constexpr std::string_view MAANDEN_NL[] = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                                           "juli",    "augustus", "september", "oktober", "november", "december"};
constexpr std::string_view MAANDEN_NL_KORT[] = {"jan", "feb", "mrt", "apr", "mei", "jun",
                                                "jul", "aug", "sep", "okt", "nov", "dec"};
constexpr std::string_view MAANDEN_EN[] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
constexpr std::string_view MAANDEN_EN_KORT[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday first in all four lists of days, as Datum::weekdag counts from 0 for Sunday.
constexpr std::string_view DAGEN_NL[] = {"zondag",   "maandag", "dinsdag", "woensdag",
                                         "donderdag", "vrijdag", "zaterdag"};
constexpr std::string_view DAGEN_NL_KORT[] = {"zo", "ma", "di", "wo", "do", "vr", "za"};
constexpr std::string_view DAGEN_EN[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::string_view DAGEN_EN_KORT[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// In order: Dutch names or English ones, the short date used by built-in formats 14 and 22, and
// the character shown for a "/" in a format.
constexpr Streek NL_NL{true, "d-m-yyyy", '-'};
constexpr Streek NL_BE{true, "d/mm/yyyy", '/'};
constexpr Streek EN_US{false, "m/d/yyyy", '/'};
constexpr Streek EN_GB{false, "dd/mm/yyyy", '/'};

// ASCII only and free of the locale, so the bytes of a UTF-8 character pass unchanged.
char klein(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool gelijk_zonder_hoofdletters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return klein(x) == klein(y); });
}

// Days since 1 January 1970 of a date of the Gregorian calendar (also before
// 1582), and back; counted in eras of 400 years, which all have as many days.
std::int64_t dagen_van_datum(std::int64_t jaar, int maand, int dag) {
  // The year is counted from 1 March, which makes a leap day its last day; January and February
  // belong to the year before.
  jaar -= maand <= 2;
  // Rounds down for negative years too, which keeps jaar_in_era between 0 and 399: year -1 is year
  // 399 of era -1.
  const std::int64_t era = (jaar >= 0 ? jaar : jaar - 399) / 400;
  const std::int64_t jaar_in_era = jaar - era * 400;
  // From March on, five months take 153 days in a fixed pattern, and the division gives the days
  // before the month: for April (153 * 1 + 2) / 5 = 31.
  const std::int64_t dag_in_jaar = (153 * (maand > 2 ? maand - 3 : maand + 9) + 2) / 5 + dag - 1;  // from 1 March
  const std::int64_t dag_in_era = jaar_in_era * 365 + jaar_in_era / 4 - jaar_in_era / 100 + dag_in_jaar;
  // 400 years have 146097 days, and 719468 days lie between 1 March of year 0 and 1 January 1970.
  // That last date has era 4 and dag_in_era 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + dag_in_era - 719468;
}

// weekdag runs from 0 (Sunday) to 6; dag is 0 only for day 0 of Excel's 1900 count.
struct Datum {
  std::int64_t jaar;
  int maand, dag, weekdag;
};

Datum datum_van_dagen(std::int64_t z) {
  // The remainder of a negative z is negative, hence the extra 7: day -1 gives (-1 + 7 + 4) % 7 =
  // 3, a Wednesday.
  const std::int64_t weekdag = ((z % 7) + 7 + 4) % 7;  // 1 January 1970 was a Thursday
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dag_in_era = z - era * 146097;
  // Takes out the leap days passed so far, so that dividing by 365 gives whole years. The last
  // term matters on the era's final day, 146096, which would otherwise land in year 400 instead of
  // 399.
  const std::int64_t jaar_in_era =
      (dag_in_era - dag_in_era / 1460 + dag_in_era / 36524 - dag_in_era / 146096) / 365;
  const std::int64_t dag_in_jaar = dag_in_era - (365 * jaar_in_era + jaar_in_era / 4 - jaar_in_era / 100);
  // The month step backwards, with 0 for March and 11 for February: day 31 gives (155 + 2) / 153 =
  // 1, April, and the next line makes it the 1st.
  const std::int64_t mp = (5 * dag_in_jaar + 2) / 153;
  const int dag = static_cast<int>(dag_in_jaar - (153 * mp + 2) / 5 + 1);
  const int maand = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return Datum{jaar_in_era + era * 400 + (maand <= 2), maand, dag, static_cast<int>(weekdag)};
}

// Equal to -25569. Counting from 30 December rather than 31 makes day 61 fall on 1 March 1900, so
// from there on the plain calendar and Excel's 1900 count agree.
const std::int64_t DAG_NUL = dagen_van_datum(1899, 12, 30);

// The date of a whole number of days in the given count.
Datum datum_in_stelsel(std::int64_t n, Stelsel stelsel) {
  switch (stelsel) {
    case Stelsel::Excel1904:
      return datum_van_dagen(dagen_van_datum(1904, 1, 1) + n);
    case Stelsel::Kalender:
      // No correction for Excel's extra leap day: day 1 is 31 December 1899 here, and 1 January
      // 1900 in the 1900 count.
      return datum_van_dagen(DAG_NUL + n);
    case Stelsel::Excel1900:
      break;
  }
  // Excel counts 1 January 1900 as day 1 and a 29 February 1900 that never
  // was as day 60; the days before it are a day off, their weekdays too,
  // as Excel shows them. Day 0 is "0 January 1900".
  const int weekdag = static_cast<int>((n + 6) % 7);
  if (n == 0) return Datum{1900, 1, 0, weekdag};
  if (n == 60) return Datum{1900, 2, 29, weekdag};
  // Day 59 becomes DAG_NUL + 60, 28 February 1900; day 61 needs no shift and is 1 March.
  Datum d = datum_van_dagen(DAG_NUL + (n < 60 ? n + 1 : n));
  d.weekdag = weekdag;
  return d;
}

// The width is a minimum: 5 at width 2 gives "05", 12 at width 1 stays "12".
void met_nullen(std::string& uit, std::int64_t getal, int breedte) {
  std::string cijfers = std::to_string(getal);
  if (static_cast<int>(cijfers.size()) < breedte) uit.append(breedte - cijfers.size(), '0');
  uit += cijfers;
}

// A run of one letter from pos (in any case) and its length.
std::size_t reeks(std::string_view code, std::size_t pos) {
  std::size_t e = pos;
  while (e < code.size() && klein(code[e]) == klein(code[pos])) ++e;
  return e - pos;
}

// Capped before the cast, as a long run of letters would wrap round in eight bits.
std::uint8_t breedte(std::size_t n, std::size_t max) { return static_cast<std::uint8_t>(std::min(n, max)); }

// The first section of a format code: up to the first ";" outside quotes,
// brackets and escapes.
std::string_view eerste_sectie(std::string_view code) {
  bool in_aanhaling = false, in_haak = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    // Between quotes only the closing quote counts, between brackets only the "]", so d "a;b";@ is
    // cut to d "a;b".
    if (in_aanhaling) in_aanhaling = c != '"';
    else if (in_haak) in_haak = c != ']';
    else if (c == '"') in_aanhaling = true;
    else if (c == '[') in_haak = true;
    else if (c == '\\') ++i;
    else if (c == ';') return code.substr(0, i);
  }
  return code;
}

// What a bracket holds: elapsed time ("[h]", "[mm]"), a language and
// currency ("[$-413]", "[$€-413]"); colours and conditions change nothing
// about a date.
void lees_haak(std::string_view inhoud, Datumnotatie& n) {
  // One letter repeated over the whole bracket is elapsed time, its length the least number of
  // digits; another repeated letter adds nothing.
  if (!inhoud.empty() && reeks(inhoud, 0) == inhoud.size()) {
    const char c = klein(inhoud[0]);
    const auto b = breedte(inhoud.size(), 9);
    if (c == 'h') n.delen.push_back({Datumdeel::UrenTotaal, b, {}});
    else if (c == 'm') n.delen.push_back({Datumdeel::MinutenTotaal, b, {}});
    else if (c == 's') n.delen.push_back({Datumdeel::SecondenTotaal, b, {}});
    return;
  }
  if (!inhoud.starts_with('$')) return;
  inhoud.remove_prefix(1);
  // The last hyphen, so that a currency text may hold one itself.
  const std::size_t streep = inhoud.rfind('-');
  const std::string_view teken = inhoud.substr(0, streep);
  if (!teken.empty()) n.delen.push_back({Datumdeel::Tekst, 0, std::string(teken)});
  if (streep == std::string_view::npos) return;
  const std::string_view hex = inhoud.substr(streep + 1);
  std::uint64_t lcid = 0;
  auto [eind, fout] = std::from_chars(hex.data(), hex.data() + hex.size(), lcid, 16);
  // Only when everything after the hyphen is hexadecimal: "413" is 0x413, Dutch. A language
  // without a Streek leaves n.streek as it was.
  if (fout == std::errc() && eind == hex.data() + hex.size())
    if (auto s = streek_van_lcid(static_cast<std::uint32_t>(lcid))) n.streek = s;
}

// Separators and literal text do not count as neighbours of an m; AM/PM and fractions do, and so
// end the search for one.
bool is_datumdeel(Datumdeel d) { return d != Datumdeel::Tekst && d != Datumdeel::Datumteken; }

// "m" and "mm" are minutes right after hours or right before seconds (only
// separators between); months otherwise.
void minuten_of_maanden(std::vector<DatumOnderdeel>& delen) {
  for (std::size_t i = 0; i < delen.size(); ++i) {
    // Three or more letters ask for a month's name and are left alone.
    if (delen[i].soort != Datumdeel::Maand || delen[i].breedte > 2) continue;
    const DatumOnderdeel* voor = nullptr;
    const DatumOnderdeel* na = nullptr;
    for (std::size_t j = i; j-- > 0;)
      if (is_datumdeel(delen[j].soort)) {
        voor = &delen[j];
        break;
      }
    for (std::size_t j = i + 1; j < delen.size(); ++j)
      if (is_datumdeel(delen[j].soort)) {
        na = &delen[j];
        break;
      }
    // In "d-m-yyyy h:mm" the first m stands between day and year and stays a month; the mm follows
    // the hour and becomes minutes. In "mm:ss" the seconds after it decide.
    const bool na_uren = voor && (voor->soort == Datumdeel::Uur || voor->soort == Datumdeel::UrenTotaal);
    const bool voor_seconden = na && (na->soort == Datumdeel::Seconde || na->soort == Datumdeel::SecondenTotaal);
    if (na_uren || voor_seconden) delen[i].soort = Datumdeel::Minuut;
  }
}

// i is not checked: it must be a weekday from 0 to 6, or a month less one.
std::string_view naam(std::span<const std::string_view> namen, int i) { return namen[static_cast<std::size_t>(i)]; }

}  // namespace

Streek standaardstreek() { return taal_engels() ? EN_GB : NL_NL; }

std::optional<Streek> streek_van_lcid(std::uint32_t lcid) {
  const std::uint32_t taal = lcid & 0xFFFF;
  // Tested before the general Dutch case, as 0x0813 & 0x3FF is 0x13 too; 0x0409 goes before
  // general English for the same reason. The low ten bits are the language without its country.
  if (taal == 0x0813) return NL_BE;
  if ((taal & 0x3FF) == 0x13) return NL_NL;
  if (taal == 0x0409) return EN_US;
  if ((taal & 0x3FF) == 0x09) return EN_GB;
  return std::nullopt;
}

// A country that is empty or not singled out gives NL_NL or EN_GB; a language other than these two
// gives none.
std::optional<Streek> streek_van_taal(std::string_view taal, std::string_view land) {
  if (gelijk_zonder_hoofdletters(taal, "nl")) return gelijk_zonder_hoofdletters(land, "BE") ? NL_BE : NL_NL;
  if (gelijk_zonder_hoofdletters(taal, "en")) return gelijk_zonder_hoofdletters(land, "US") ? EN_US : EN_GB;
  return std::nullopt;
}

// Quoted, escaped and bracketed text is taken first, so that letters in it are not read as date
// parts. Each branch moves i past all it used.
std::optional<Datumnotatie> lees_datumnotatie(std::string_view code) {
  code = eerste_sectie(code);
  Datumnotatie n;
  // Joins on to a text part just before it; the last branch below adds single bytes, and this
  // keeps the bytes of one UTF-8 character together.
  auto letterlijk = [&](std::string_view t) {
    if (!n.delen.empty() && n.delen.back().soort == Datumdeel::Tekst) n.delen.back().tekst += t;
    else n.delen.push_back({Datumdeel::Tekst, 0, std::string(t)});
  };
  for (std::size_t i = 0; i < code.size();) {
    const char c = code[i], k = klein(c);
    if (c == '"') {
      const std::size_t sluit = code.find('"', i + 1);
      // A quote that is not closed runs to the end of the code.
      const std::size_t eind = sluit == std::string_view::npos ? code.size() : sluit;
      letterlijk(code.substr(i + 1, eind - i - 1));
      i = eind + 1;
    } else if (c == '\\' && i + 1 < code.size()) {
      // One character as it stands, UTF-8 kept whole.
      std::size_t e = i + 2;
      while (e < code.size() && (static_cast<unsigned char>(code[e]) & 0xC0) == 0x80) ++e;
      letterlijk(code.substr(i + 1, e - i - 1));
      i = e;
    } else if (c == '_' && i + 1 < code.size()) {
      letterlijk(" ");  // room as wide as the next character
      i += 2;
    } else if (c == '*') {
      i += 2;  // a fill, nothing in a text
    } else if (c == '[') {
      const std::size_t sluit = code.find(']', i);
      // Without a closing bracket reading stops here, and the parts found so far still count.
      if (sluit == std::string_view::npos) break;
      lees_haak(code.substr(i + 1, sluit - i - 1), n);
      i = sluit + 1;
    } else if (gelijk_zonder_hoofdletters(code.substr(i, 5), "am/pm") || gelijk_zonder_hoofdletters(code.substr(i, 3), "a/p")) {
      const std::size_t lengte = klein(code[i + 1]) == 'm' ? 5 : 3;
      // Kept as written, so that toon_datum shows "am" or "AM" as the format has it.
      n.delen.push_back({Datumdeel::AmPm, 0, std::string(code.substr(i, lengte))});
      // Holds for the whole format: the hour usually stands before the AM/PM, and is still shown
      // on the twelve-hour clock.
      n.twaalf_uur = true;
      i += lengte;
    } else if (gelijk_zonder_hoofdletters(code.substr(i, 7), "general") || c == '@' || c == '#' || c == '?' ||
               c == '0' || (k == 'e' && i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-'))) {
      return std::nullopt;  // a number or a text
    } else if (k == 'y' || k == 'e') {
      const std::size_t r = reeks(code, i);
      // One or two y's give two digits, more give four; e gives four at whatever length.
      n.delen.push_back({Datumdeel::Jaar, static_cast<std::uint8_t>(k == 'y' && r <= 2 ? 2 : 4), {}});
      i += r;
    } else if (k == 'm') {
      const std::size_t r = reeks(code, i);
      // Up to 2 a number, 3 the short name, 4 the full name, 5 or more the first letter.
      n.delen.push_back({Datumdeel::Maand, breedte(r, 5), {}});
      i += r;
    } else if (k == 'd') {
      const std::size_t r = reeks(code, i);
      n.delen.push_back({r <= 2 ? Datumdeel::Dag : Datumdeel::Weekdag, breedte(r, 4), {}});
      i += r;
    } else if (k == 'h' || k == 's') {
      const std::size_t r = reeks(code, i);
      n.delen.push_back({k == 'h' ? Datumdeel::Uur : Datumdeel::Seconde, breedte(r, 2), {}});
      i += r;
    } else if (c == '.' && i + 1 < code.size() && code[i + 1] == '0' && !n.delen.empty() &&
               (n.delen.back().soort == Datumdeel::Seconde || n.delen.back().soort == Datumdeel::SecondenTotaal)) {
      // The zeros are taken together with the point, so the loop does not come to them by
      // themselves and refuse the code as a number.
      const std::size_t r = reeks(code, i + 1);
      n.delen.push_back({Datumdeel::Tekst, 0, "."});
      n.delen.push_back({Datumdeel::Fractie, breedte(r, 3), {}});
      i += 1 + r;
    } else if (c == '/') {
      // Not literal: shown as the region's separator, so "d/m" gives "31-12" under NL_NL.
      n.delen.push_back({Datumdeel::Datumteken, 0, {}});
      ++i;
    } else if (k == 'g' || k == 'b') {
      i += reeks(code, i);  // eras and Buddhist years: not shown here
    } else {
      letterlijk(code.substr(i, 1));
      ++i;
    }
  }
  // A code with nothing but text and separators, or an empty one, is no date format.
  if (std::none_of(n.delen.begin(), n.delen.end(), [](const DatumOnderdeel& d) { return is_datumdeel(d.soort); }))
    return std::nullopt;
  // Only now, as an m may depend on a part that comes after it.
  minuten_of_maanden(n.delen);
  return n;
}

// The numbers that spreadsheet files use for formats without a code of their own. Only 14 and 22
// depend on the region; numbers not listed give none.
std::optional<std::string> ingebouwde_datumnotatie(std::uint32_t id, const Streek& streek) {
  switch (id) {
    case 14: return std::string(streek.korte_datum);
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return std::string(streek.korte_datum) + " h:mm";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mm:ss.0";
    default: return std::nullopt;
  }
}

std::optional<std::string> toon_datum(double dagen, Stelsel stelsel, const Datumnotatie& notatie,
                                      const Streek& gegeven) {
  const Streek& streek = notatie.streek ? *notatie.streek : gegeven;
  // The value rounded to the finest part the format shows, tenths of a
  // second at most to thousandths, else whole seconds; a time that rounds
  // up to midnight is the next day.
  int cijfers = 0;
  for (const auto& d : notatie.delen)
    if (d.soort == Datumdeel::Fractie) cijfers = std::max(cijfers, static_cast<int>(d.breedte));
  std::int64_t schaal = 1;
  // Units per second: 1 without a fraction, 1000 for "ss.000".
  for (int i = 0; i < cijfers; ++i) schaal *= 10;
  const double per_dag = 86400.0 * static_cast<double>(schaal);
  // The last day of 9999 in each count, with room for the time.
  if (!(dagen >= 0) || dagen >= 2958466 + 1462) return std::nullopt;
  // The test above has turned away negative values and NaN, and bounds the product well within 64
  // bits. Rounding comes before the split: 0.999999 day is 86399.91 seconds, becomes 86400, and so
  // day 1 at 0:00.
  const auto eenheden = static_cast<std::int64_t>(std::llround(dagen * per_dag));
  const std::int64_t heel = eenheden / static_cast<std::int64_t>(per_dag);
  const std::int64_t in_dag = eenheden % static_cast<std::int64_t>(per_dag);
  const Datum datum = datum_in_stelsel(heel, stelsel);
  // The exact limit: the same number of days ends in a different year in each count.
  if (datum.jaar > 9999) return std::nullopt;
  // seconden is the time within the day, totaal runs over all days: 1.5 days gives 43200 and
  // 129600.
  const std::int64_t seconden = in_dag / schaal, totaal = eenheden / schaal;
  const std::int64_t uur = seconden / 3600;

  std::string uit;
  for (const auto& d : notatie.delen) {
    switch (d.soort) {
      case Datumdeel::Tekst: uit += d.tekst; break;
      case Datumdeel::Datumteken: uit += streek.datumteken; break;
      case Datumdeel::Dag: met_nullen(uit, datum.dag, d.breedte); break;
      case Datumdeel::Weekdag:
        uit += naam(d.breedte == 3 ? (streek.nederlands ? DAGEN_NL_KORT : DAGEN_EN_KORT)
                                   : (streek.nederlands ? DAGEN_NL : DAGEN_EN),
                    datum.weekdag);
        break;
      case Datumdeel::Maand:
        if (d.breedte <= 2) {
          met_nullen(uit, datum.maand, d.breedte);
        } else {
          const auto& namen = d.breedte == 3 ? (streek.nederlands ? MAANDEN_NL_KORT : MAANDEN_EN_KORT)
                                             : (streek.nederlands ? MAANDEN_NL : MAANDEN_EN);
          const std::string_view m = naam(namen, datum.maand - 1);
          // The names start with ASCII letters, so one byte is one letter.
          uit += d.breedte == 5 ? m.substr(0, 1) : m;
        }
        break;
      case Datumdeel::Jaar:
        // 2005 gives 5 at width 2, padded to "05".
        met_nullen(uit, d.breedte == 2 ? datum.jaar % 100 : datum.jaar, d.breedte);
        break;
      case Datumdeel::Uur:
        // 0 and 12 both show as 12, 13 as 1.
        met_nullen(uit, notatie.twaalf_uur ? (uur % 12 == 0 ? 12 : uur % 12) : uur, d.breedte);
        break;
      case Datumdeel::Minuut: met_nullen(uit, seconden / 60 % 60, d.breedte); break;
      case Datumdeel::Seconde: met_nullen(uit, seconden % 60, d.breedte); break;
      case Datumdeel::Fractie: {
        std::string f;
        // Padded to the widest fraction in the format, then cut to this part's width: 50
        // thousandths is "050", and ".0" beside a ".000" shows "0".
        met_nullen(f, in_dag % schaal, cijfers);
        uit += f.substr(0, d.breedte);
        break;
      }
      case Datumdeel::AmPm: {
        const std::size_t streep = d.tekst.find('/');
        // The text before the slash until noon, the text after it from noon on.
        uit += uur < 12 ? d.tekst.substr(0, streep) : d.tekst.substr(streep + 1);
        break;
      }
      // Elapsed hours do not start again at midnight: 1.5 days under "[h]:mm" is 36:00.
      case Datumdeel::UrenTotaal: met_nullen(uit, totaal / 3600, d.breedte); break;
      case Datumdeel::MinutenTotaal: met_nullen(uit, totaal / 60, d.breedte); break;
      case Datumdeel::SecondenTotaal: met_nullen(uit, totaal, d.breedte); break;
    }
  }
  return uit;
}

namespace {

// Digits from pos on as a number; pos moves past them. None without digits
// or beyond a sensible size.
std::optional<std::int64_t> getal(std::string_view s, std::size_t& pos, std::size_t max_cijfers = 9) {
  // Reading stops after max_cijfers digits, with pos on the next character; nine digits cannot
  // overflow w. Without a digit pos stays where it was.
  std::int64_t w = 0;
  const std::size_t begin = pos;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && pos - begin < max_cijfers) w = w * 10 + (s[pos++] - '0');
  if (pos == begin) return std::nullopt;
  return w;
}

// Seconds with an optional fraction ("09", "09.5").
std::optional<double> seconden(std::string_view s, std::size_t& pos) {
  const std::size_t begin = pos;
  if (!getal(s, pos)) return std::nullopt;
  if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
    ++pos;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
  }
  std::string deel(s.substr(begin, pos - begin));
  // from_chars takes only a point, in whatever locale; ISO 8601 allows a comma as well.
  std::replace(deel.begin(), deel.end(), ',', '.');
  double w = 0;
  std::from_chars(deel.data(), deel.data() + deel.size(), w);
  return w;
}

// Moves pos only on a match, so that optional parts can be tried without losing the place.
bool teken_op(std::string_view s, std::size_t& pos, char c) {
  if (pos < s.size() && s[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

}  // namespace

// Counts from 30 December 1899 by the plain calendar, as Stelsel::Kalender does: "2024-01-01" is
// 45292, and "2024-01-01T12:00" is 45292.5.
std::optional<double> dagen_uit_datum(std::string_view iso) {
  std::size_t pos = 0;
  auto jaar = getal(iso, pos, 5);
  if (!jaar || !teken_op(iso, pos, '-')) return std::nullopt;
  auto maand = getal(iso, pos, 2);
  if (!maand || !teken_op(iso, pos, '-')) return std::nullopt;
  auto dag = getal(iso, pos, 2);
  if (!dag || *maand < 1 || *maand > 12 || *dag < 1 || *dag > 31) return std::nullopt;
  double tijd = 0;
  if (teken_op(iso, pos, 'T')) {
    auto uur = getal(iso, pos, 2);
    if (!uur || !teken_op(iso, pos, ':')) return std::nullopt;
    auto minuut = getal(iso, pos, 2);
    if (!minuut) return std::nullopt;
    double sec = 0;
    if (teken_op(iso, pos, ':')) {
      auto s = seconden(iso, pos);
      if (!s) return std::nullopt;
      sec = *s;
    }
    // Hour 24 is let through for midnight at the end of a day, which adds a whole day; second 60
    // for a leap second.
    if (*uur > 24 || *minuut > 59 || sec >= 61) return std::nullopt;
    tijd = (static_cast<double>(*uur) * 3600 + static_cast<double>(*minuut) * 60 + sec) / 86400;
  }
  // A time zone after it changes nothing about the date and time shown.
  return static_cast<double>(dagen_van_datum(*jaar, static_cast<int>(*maand), static_cast<int>(*dag)) - DAG_NUL) +
         tijd;
}

std::optional<double> dagen_uit_duur(std::string_view iso) {
  std::size_t pos = 0;
  if (!teken_op(iso, pos, 'P')) return std::nullopt;
  double totaal = 0;
  bool iets = false, tijd = false;
  while (pos < iso.size()) {
    // Taken once only; a second T is then read as a number, which fails.
    if (!tijd && teken_op(iso, pos, 'T')) {
      tijd = true;
      continue;
    }
    auto w = seconden(iso, pos);
    // A number needs a unit after it, so "PT5" gives none.
    if (!w || pos >= iso.size()) return std::nullopt;
    const char eenheid = iso[pos++];
    // The T decides what a letter means: M counts as minutes after it, and before it would be
    // months.
    if (!tijd && eenheid == 'D') totaal += *w * 86400;
    else if (tijd && eenheid == 'H') totaal += *w * 3600;
    else if (tijd && eenheid == 'M') totaal += *w * 60;
    else if (tijd && eenheid == 'S') totaal += *w;
    else return std::nullopt;  // years and months have no fixed length
    iets = true;
  }
  // "P" and "PT" alone hold no amount and give none, while "PT0S" is a duration of 0.
  if (!iets) return std::nullopt;
  return totaal / 86400;
}
