/*
 * Turns an appointment into iCalendar text, saves it and has it opened, with a dialog in front to
 * choose and check the appointment. zet_afspraak_in_agenda fills one Afspraak from the list and
 * the form and passes it to open_afspraak_in_agenda, which picks a free file name, writes the
 * result of maak_ics and calls the platform's open function. The text is built unfolded, with free
 * text escaped first and lines folded last. maak_ics_op takes the clock time as an argument, so
 * the same input gives the same text.
 */
#include "brieven/agenda.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "brieven/briefsoort.h"
#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/mail.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "vensters/delen/keuzevensters.h"

namespace {

// Zero-padded to a fixed width, as iCalendar dates require: 4 May 2026 is "20260504".
std::string acht_cijfers(const Datum& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(d.jaar), d.maand, d.dag);
  return buf;
}

// Without a "Z" or time zone iCalendar reads this as local time, so 10:30 in the letter stays
// 10:30: "20261214T103000".
std::string tijdstip(const Datum& d, const Tijd& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "T%02u%02u00", t.uur, t.minuut);
  return acht_cijfers(d) + buf;
}

// Carries over month and year ends: 31 December 2026 gives 1 January 2027.
Datum volgende_dag(const Datum& d) {
  if (d.dag < dagen_in_maand(d.jaar, d.maand)) return {d.jaar, d.maand, d.dag + 1};
  if (d.maand < 12) return {d.jaar, d.maand + 1, 1};
  return {d.jaar + 1, 1, 1};
}

}  // namespace

std::string vouw_ics_regel(std::string_view regel) {
  std::string uit;
  // A fold adds three octets to roughly 72 of text, hence one in 24; the last two are for the
  // closing CR LF.
  uit.reserve(regel.size() + regel.size() / 24 + 2);
  std::size_t begin = 0;
  // The first line holds 75 octets; a continuation's leading space counts
  // towards its 75.
  std::size_t ruimte = 75;
  // A line of exactly 75 octets stays whole. One of 150 ASCII octets becomes pieces of 75, 74 and
  // 1. Inside the loop the cut is always before the end, so regel[knip] exists.
  while (regel.size() - begin > ruimte) {
    std::size_t knip = begin + ruimte;
    // Back to the start of the UTF-8 sequence the cut would split.
    while (knip > begin && (static_cast<unsigned char>(regel[knip]) & 0xC0) == 0x80) --knip;
    // A stretch of nothing but continuation bytes offers no place to cut; cutting at full width
    // keeps the loop moving.
    if (knip == begin) knip = begin + ruimte;
    uit.append(regel.substr(begin, knip - begin));
    uit += "\r\n ";
    begin = knip;
    ruimte = 74;
  }
  uit.append(regel.substr(begin));
  uit += "\r\n";
  return uit;
}

// For values only: a whole property line must not pass through here, as the semicolon in
// "DTSTART;VALUE=DATE" would be escaped too. Working per byte is enough, because the characters
// handled are ASCII and never occur inside a longer UTF-8 sequence.
std::string ics_veilig(std::string_view tekst) {
  const std::string hersteld = utf8::herstel(tekst);
  std::string uit;
  uit.reserve(hersteld.size());
  for (std::size_t i = 0; i < hersteld.size(); ++i) {
    const char c = hersteld[i];
    switch (c) {
      case '\\': uit += "\\\\"; break;
      case ';': uit += "\\;"; break;
      case ',': uit += "\\,"; break;
      case '\r':
        // CR LF, or a lone CR, which readers also take for a line end.
        if (i + 1 < hersteld.size() && hersteld[i + 1] == '\n') ++i;
        uit += "\\n";
        break;
      case '\n': uit += "\\n"; break;
      case '\t': uit.push_back(c); break;
      default:
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and
        // accented letters would be dropped.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) break;
        uit.push_back(c);
    }
  }
  return uit;
}

std::string maak_ics_op(const Afspraak& a, const LokaleTijd& s) {
  char stempel[32];
  std::snprintf(stempel, sizeof stempel, "%04d%02d%02dT%02d%02d%02dZ", s.jaar, s.maand, s.dag, s.uur, s.minuut,
                s.seconde);
  std::vector<std::string> regels = {"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Quorvel//NL", "METHOD:PUBLISH",
                                     "BEGIN:VEVENT"};
  // Two appointments of one day made within the same second differ in their start.
  std::string uid = std::string(stempel) + "-" + (a.tijd ? tijdstip(a.datum, *a.tijd) : acht_cijfers(a.datum));
  regels.push_back("UID:" + uid + "@quorvel");
  regels.push_back("DTSTAMP:" + std::string(stempel));
  if (a.tijd) {
    // Without an end it lasts an hour, into the next day after 23.00.
    Datum einddag = a.datum;
    // The hour may become 24 here: a start at 23:15 gives 24:15, which the next step turns into
    // 0:15 on the following day.
    Tijd eind = a.eind ? *a.eind : Tijd{a.tijd->uur + 1, a.tijd->minuut};
    if (eind.uur >= 24) {
      eind.uur -= 24;
      einddag = volgende_dag(a.datum);
    }
    regels.push_back("DTSTART:" + tijdstip(a.datum, *a.tijd));
    regels.push_back("DTEND:" + tijdstip(einddag, eind));
  } else {
    regels.push_back("DTSTART;VALUE=DATE:" + acht_cijfers(a.datum));
    // DTEND is exclusive in iCalendar, so an all-day event on the 14th ends on the 15th.
    regels.push_back("DTEND;VALUE=DATE:" + acht_cijfers(volgende_dag(a.datum)));
  }
  regels.push_back("SUMMARY:" + ics_veilig(a.wat));
  if (!a.waar.empty()) regels.push_back("LOCATION:" + ics_veilig(a.waar));
  regels.push_back("DESCRIPTION:" + ics_veilig(a.beschrijving));
  // The alarm must stay nested inside the event, and a DISPLAY alarm needs a DESCRIPTION of its
  // own, hence the title once more.
  for (const char* r : {"BEGIN:VALARM", "ACTION:DISPLAY"}) regels.push_back(r);
  regels.push_back("DESCRIPTION:" + ics_veilig(a.wat));
  for (const char* r : {"TRIGGER:-P1D", "END:VALARM", "END:VEVENT", "END:VCALENDAR"}) regels.push_back(r);
  std::string tekst;
  // Folding comes after escaping, because the added backslashes count towards the line length.
  for (const auto& r : regels) tekst += vouw_ics_regel(r);
  return tekst;
}

LokaleTijd utc_nu() {
  using namespace std::chrono;
  // system_clock counts in UTC, so no time zone conversion is needed.
  const auto nu = system_clock::now();
  const auto dag = floor<days>(nu);
  const year_month_day ymd{dag};
  const hh_mm_ss tijd{floor<seconds>(nu - dag)};
  return {static_cast<int>(ymd.year()),          static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(tijd.hours().count()),
          static_cast<int>(tijd.minutes().count()), static_cast<int>(tijd.seconds().count())};
}

std::string maak_ics(const Afspraak& a) { return maak_ics_op(a, utc_nu()); }

fs::path agendabestand(const Datum& datum) {
  return mailmap() / pad("afspraak " + iso_datum(datum) + ".ics");
}

// When the check itself fails, exists gives false and the name counts as free; the write then has
// to report the trouble.
fs::path nieuw_agendabestand(const Datum& datum) {
  const fs::path eerste = agendabestand(datum);
  std::error_code ec;
  if (!fs::exists(eerste, ec)) return eerste;
  for (int n = 2; n < 10000; ++n) {
    fs::path p = eerste.parent_path() / pad("afspraak " + iso_datum(datum) + " (" + std::to_string(n) + ").ics");
    if (!fs::exists(p, ec)) return p;
  }
  return eerste;
}

void open_afspraak_in_agenda(Venster eigenaar, const Afspraak& a) {
  maak_mappen(agendabestand(a.datum).parent_path());
  const fs::path bestand = nieuw_agendabestand(a.datum);
  // After a failed write there is nothing to open, so the error is shown and the work stops.
  if (auto r = schrijf_bestand(bestand, maak_ics(a)); !r) {
    melding(eigenaar, tekst("AgendaTitel"), r.error(), PICTOGRAM_WAARSCHUWING);
    return;
  }
  logboek_regel("Afspraak naar de agenda gestuurd.");
  if (open_agendabestand(bestand)) {
    melding(eigenaar, tekst("AgendaTitel"), tekst_met("AgendaGeopend", {afspraak_wanneer(a)}), PICTOGRAM_INFORMATIE);
  } else {
    melding(eigenaar, tekst("AgendaTitel"), tekst_met("AgendaGeenProgramma", {pad_tekst(bestand)}),
            PICTOGRAM_WAARSCHUWING);
  }
}

// Strips "uur" from the end and adds it once, so that a bare "10" is read as a whole hour while
// "10.30" still matches with its minutes. An empty field leaves only " uur" and gives none; of a
// range the first time counts.
std::optional<Tijd> tijd_uit_veld(std::string_view veld) {
  std::string_view t = utf8::knip(veld);
  while (t.size() >= 3 && t.substr(t.size() - 3) == "uur") t = utf8::knip(t.substr(0, t.size() - 3));
  auto tijden = lees_tijd(std::string(t) + " uur");
  if (tijden.empty()) return std::nullopt;
  return tijden.front();
}

void zet_afspraak_in_agenda(Venster leesvenster, const Document& document) {
  const std::string afzender = afzender_van_brief(document.tekst);
  const std::vector<Afspraak> gevonden = zoek_afspraken(document.tekst, afzender);
  std::vector<std::string> regels;
  for (const auto& a : gevonden) regels.push_back(tekst_met("AgendaLijstRegel", {afspraak_wanneer(a), a.waar}));
  // The "make one myself" line comes last, so the indexes before it match gevonden and a higher
  // index means a new appointment.
  regels.push_back(tekst("AgendaZelf"));
  auto keuze = vraag_keuze(leesvenster, tekst("AgendaTitel"),
                           tekst(gevonden.empty() ? "AgendaGeenGevonden" : "AgendaKies"), regels, "", 0);
  if (!keuze) return;

  Afspraak a;
  // The order date, time, title, place is fixed: the answers are read back by index below.
  std::vector<std::pair<std::string, std::string>> velden;
  if (keuze->index < gevonden.size()) {
    a = gevonden[keuze->index];
    velden = {{tekst("AgendaDatumVraag"), datum_in_woorden(a.datum)},
              {tekst("AgendaTijdVraag"), a.tijd ? tijd_tekst(*a.tijd) : ""},
              {tekst("AgendaWatVraag"), a.wat},
              {tekst("AgendaWaarVraag"), a.waar}};
  } else {
    // Only a starting value: the date typed in the form replaces it before the appointment is
    // used.
    a.datum = vandaag();
    a.wat = afzender.empty() ? tekst("AgendaAfspraak") : tekst_met("AgendaAfspraakBij", {afzender});
    a.beschrijving = document.titel;
    velden = {{tekst("AgendaDatumVraag"), ""},
              {tekst("AgendaTijdVraag"), ""},
              {tekst("AgendaWatVraag"), a.wat},
              {tekst("AgendaWaarVraag"), ""}};
  }
  for (;;) {
    auto antwoord = vraag_velden(leesvenster, tekst("AgendaTitel"), tekst("AgendaNakijken"), velden);
    if (!antwoord || antwoord->size() < 4) return;
    // Copied back before checking, so that after a wrong date the form returns with what the user
    // typed.
    for (std::size_t i = 0; i < 4; ++i) velden[i].second = (*antwoord)[i];
    auto datum = lees_datum(velden[0].second);
    if (!datum) {
      melding(leesvenster, tekst("AgendaTitel"), tekst_met("HerinneringDatumFout", {velden[0].second}),
              PICTOGRAM_WAARSCHUWING);
      continue;
    }
    a.datum = *datum;
    // Kept for comparison: a start moved from 10:30 to 11:15 must not keep an end of 11:00.
    const std::optional<Tijd> oud = a.tijd;
    a.tijd = tijd_uit_veld(velden[1].second);
    // A found end time stays only with the start time it belonged to.
    if (!a.tijd || a.tijd != oud) a.eind.reset();
    const std::string_view wat = utf8::knip(velden[2].second);
    a.wat = wat.empty() ? tekst("AgendaAfspraak") : std::string(wat);
    a.waar = std::string(utf8::knip(velden[3].second));
    break;
  }
  open_afspraak_in_agenda(leesvenster, a);
}
