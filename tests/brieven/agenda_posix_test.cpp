// The calendar file as three readers nobody here wrote read it back:
// python3-icalendar, python3-vobject and libical's ical2html. Times, the
// all-day end date, a place with a comma, a description with ";", "\", line
// breaks of every kind, control characters and a 1 MB line, and the alarm;
// and the file written where the user is told it is.
#include <gmock/gmock.h>

#include <chrono>

#include "brieven/agenda.h"
#include "brieven/herinneringen.h"
#include "kern/instellingen.h"
#include "kern/mail.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;
using namespace std::chrono_literals;

namespace {

// In UTC: both readers must take the stamp for UTC.
const LokaleTijd STEMPEL{2026, 12, 14, 9, 30, 5};

std::string json_tekst(std::string_view s) {
  std::string uit = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') uit += '\\';
    if (c == '\n' || c == '\t') {
      uit += c == '\n' ? "\\n" : "\\t";
      continue;
    }
    uit += c;
  }
  return uit + "\"";
}

Afspraak afspraak(Datum d, std::optional<Tijd> tijd) {
  Afspraak a;
  a.datum = d;
  a.tijd = tijd;
  a.wat = "Afspraak";
  a.beschrijving = "Brief";
  return a;
}

}  // namespace

TEST(AgendaLezers, LezenHetTerug) {
  TijdelijkeGegevensmap map;
  const std::string regel_van_een_mb(1 << 20, 'x');
  struct Geval {
    Afspraak a;
    std::string begin, eind;
    std::string beschrijving;  // as the readers give it back
  };
  Afspraak getimed;
  getimed.datum = {2026, 12, 14};
  getimed.tijd = Tijd{10, 30};
  getimed.wat = "Controle; oogarts";
  getimed.waar = "Ziekenhuis Oost, ingang B";
  getimed.beschrijving = std::string("Neem mee; uw pas\r\nC:\\map\neen\rtwee\x01\x1b[31m\tklaar");
  Afspraak hele_dag;
  hele_dag.datum = {2026, 12, 31};
  hele_dag.wat = "Oudjaar";
  hele_dag.beschrijving = regel_van_een_mb;
  // Folded lines: two- and three-octet characters across the cuts.
  Afspraak gevouwen = hele_dag;
  gevouwen.datum = {2027, 1, 4};
  gevouwen.wat = "\xC3\x89\xC3\xA9n afspraak bij de oogarts in \xE2\x80\x98s-Hertogenbosch, \xE2\x82\xAC 20 eigen bijdrage";
  std::string lang;
  for (int i = 0; i < 12; ++i) lang += "Caf\xC3\xA9 \xE2\x82\xAC\xE2\x82\xAC na\xC3\xAF" "ef ";
  gevouwen.beschrijving = lang;
  gevouwen.waar = "Jeroen Bosch Ziekenhuis";
  // Late in the evening without an end: an hour, into the next day.
  Afspraak laat = afspraak({2026, 12, 14}, Tijd{23, 30});
  laat.wat = "Late dienst";
  const Geval gevallen[] = {
      {laat, "2026-12-14T23:30:00", "2026-12-15T00:30:00", "Brief"},
      {gevouwen, "2027-01-04", "2027-01-05", lang},
      {getimed, "2026-12-14T10:30:00", "2026-12-14T11:30:00", "Neem mee; uw pas\nC:\\map\neen\ntwee[31m\tklaar"},
      {hele_dag, "2026-12-31", "2027-01-01", regel_van_een_mb},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.begin);
    const fs::path bestand = map.map() / "afspraak.ics";
    const std::string ics = maak_ics_op(g.a, STEMPEL);
    ASSERT_TRUE(schrijf_bestand(bestand, ics));
    for (std::size_t begin = 0, eind; (eind = ics.find("\r\n", begin)) != std::string::npos; begin = eind + 2)
      ASSERT_LE(eind - begin, 75u) << ics.substr(begin, 80);
    const std::string verwacht = "{\"summary\":" + json_tekst(g.a.wat) + ",\"location\":" +
                                 (g.a.waar.empty() ? std::string("null") : json_tekst(g.a.waar)) +
                                 ",\"description\":" + json_tekst(g.beschrijving) + ",\"start\":\"" + g.begin +
                                 "\",\"end\":\"" + g.eind +
                                 "\",\"alarm\":\"-1 day, 0:00:00\",\"dtstamp\":\"2026-12-14T09:30:05+00:00\"}";
    const fs::path verwacht_bestand = map.map() / "verwacht.json";
    ASSERT_TRUE(schrijf_bestand(verwacht_bestand, verwacht));
    auto python = draai_hulpprogramma("/usr/bin/python3",
                                      {pad_tekst(bronmap() / "tests/brieven/lees_agenda.py"), pad_tekst(bestand),
                                       pad_tekst(verwacht_bestand)},
                                      60s);
    EXPECT_TRUE(python) << python.error();
    // libical: the event on its day, with its place unescaped (its parser
    // takes minutes over a line of a megabyte, so only the timed one).
    if (g.a.beschrijving.size() > 1000) continue;
    const std::string zoek = g.a.waar.empty() ? g.a.wat : g.a.waar;
    auto libical = draai_hulpprogramma(
        "/bin/sh",
        {"-c", "ical2html -d -l 20261201 P60D \"$1\" > \"$1.html\" && grep -qF -- \"$2\" \"$1.html\" || "
               "{ echo \"ical2html: $2 ontbreekt\" >&2; exit 1; }",
         "sh", pad_tekst(bestand), zoek},
        60s);
    EXPECT_TRUE(libical) << libical.error();
  }
}

// The file lands where the message says; a later appointment of the same
// day gets a file of its own. The Linux build opens no program, so the user
// is told its path.
TEST(Agenda, BestandOpenen) {
  TijdelijkeGegevensmap map;
  laad_instellingen();
  ASSERT_TRUE(maak_mappen(map.gegevens()));
  zet_taal_engels(true);
  Afspraak a = afspraak({2026, 12, 14}, Tijd{10, 30});
  const fs::path bestand = agendabestand(a.datum);
  EXPECT_EQ(pad_tekst(bestand.filename()), "afspraak 2026-12-14.ics");
  EXPECT_EQ(bestand.parent_path(), mailmap());
  fs::remove(bestand);
  open_afspraak_in_agenda(nullptr, a);
  a.wat = "Tweede";
  a.tijd = Tijd{14, 0};
  open_afspraak_in_agenda(nullptr, a);
  const fs::path tweede = bestand.parent_path() / "afspraak 2026-12-14 (2).ics";
  EXPECT_THAT(lees_bestand(bestand).value_or(""), HasSubstr("SUMMARY:Afspraak\r\n"));
  EXPECT_THAT(lees_bestand(tweede).value_or(""), HasSubstr("SUMMARY:Tweede\r\n"));
  const std::string log = lees_bestand(map.gegevens() / "logboek.txt").value_or("");
  EXPECT_THAT(log, HasSubstr("Afspraak naar de agenda gestuurd."));
  for (const fs::path& p : {bestand, tweede})
    EXPECT_THAT(log, HasSubstr("Quorvel could not open a calendar program. The calendar file is here; you can open "
                               "or email it yourself: " +
                               pad_tekst(p)));
  fs::remove(bestand);
  fs::remove(tweede);
  zet_taal_engels(false);
}
