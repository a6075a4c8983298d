// The calendar text of the appointment self-test's report read by
// python3-icalendar and python3-vobject, and its Word file by the Word
// readers of tests/brieven/lees_docx.py.
#include <gmock/gmock.h>

#include <chrono>

#include "brieven/herinneringen.h"
#include "tests/hulp/tekstregels.h"
#include "tests/hulp/testhulp.h"
#include "tests/proef/proef_afspraken_hulp.h"

using namespace std::chrono_literals;

namespace {

// A failed assert makes Python exit with an error. Run through -c, the script gets the calendar's
// path as sys.argv[1], and exactly one VEVENT may be in it.
constexpr const char* AGENDA_LEZERS = R"(
import sys, icalendar, vobject
data = open(sys.argv[1], 'rb').read()
e = list(icalendar.Calendar.from_ical(data).walk('VEVENT'))
assert len(e) == 1, e
start = e[0].decoded('DTSTART')
assert (start.hour, start.minute) == (10, 30), start
assert 'Voorbeeldziekenhuis' in str(e[0]['LOCATION']), e[0]['LOCATION']
assert str(list(e[0].walk('VALARM'))[0].decoded('TRIGGER')) == '-1 day, 0:00:00'
v = vobject.readOne(data.decode('utf-8'))
assert v.vevent.dtstart.value.hour == 10 and v.vevent.dtstart.value.minute == 30
)";

}  // namespace

void controleer_met_lezers(const std::string& verslag, const std::vector<std::string>& brief, const fs::path& docx,
                           const fs::path& werkmap) {
  const std::size_t b = verslag.find("BEGIN:VCALENDAR\r\n");
  // The search starts at b. When BEGIN is missing, b is npos and this search finds nothing either,
  // so the one assertion below covers both marks. That assertion leaves only this function; the
  // calling test goes on.
  const std::size_t e = verslag.find("END:VCALENDAR\r\n", b);
  ASSERT_NE(e, std::string::npos) << verslag;
  const fs::path ics = werkmap / "afspraak.ics";
  // END:VCALENDAR with its CRLF is 13 + 2 = 15 characters, so the cut keeps the closing line
  // break.
  ASSERT_TRUE(schrijf_bestand(ics, verslag.substr(b, e + 15 - b)));
  auto agenda = draai_hulpprogramma("/usr/bin/python3", {"-c", AGENDA_LEZERS, pad_tekst(ics)}, 60s);
  EXPECT_TRUE(agenda) << agenda.error();

  std::string alineas;
  // The comma goes before a paragraph, not after it, so the list has no trailing comma. No quotes
  // are added here, so json_tekst must supply them.
  for (const std::string& regel : brief) alineas += (alineas.empty() ? "" : ",") + json_tekst(regel);
  const fs::path verwacht = werkmap / "verwacht.json";
  ASSERT_TRUE(schrijf_bestand(verwacht, "{\"titel\":\"Vraag over de afspraak\",\"taal\":\"nl-NL\",\"alineas\":[" +
                                            alineas + "]}"));
  auto lezers = draai_hulpprogramma("/usr/bin/python3",
                                    {pad_tekst(bronmap() / "tests/brieven/lees_docx.py"), pad_tekst(docx),
                                     pad_tekst(verwacht), pad_tekst(werkmap)},
                                    300s);
  EXPECT_TRUE(lezers) << lezers.error();
}
