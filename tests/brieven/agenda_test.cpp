// The calendar file: its lines for timed and all-day appointments, the
// escaping of texts (line breaks of every kind, control characters) and the
// form's time field.
#include <gmock/gmock.h>

#include <chrono>

#include "brieven/agenda.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "tests/brieven/vaste_klok.h"
#include "tests/hulp/testhulp.h"

namespace {

// In UTC.
const LokaleTijd STEMPEL{2026, 12, 14, 9, 30, 5};

// Splits at CR LF only, so a lone CR or LF stays visible inside a line. Text that ends in CR LF
// gives no empty last entry, and empty text gives no lines. A tail without CR LF comes back with a
// marker in front, so a comparison with the expected lines fails instead of hiding the missing
// ending.
std::vector<std::string> regels(const std::string& ics) {
  std::vector<std::string> uit;
  std::size_t pos = 0;
  while (pos < ics.size()) {
    std::size_t eind = ics.find("\r\n", pos);
    if (eind == std::string::npos) {
      uit.push_back("(zonder CR LF) " + ics.substr(pos));
      break;
    }
    uit.push_back(ics.substr(pos, eind - pos));
    pos = eind + 2;
  }
  return uit;
}

// Leaves the place empty. Tests that count lines or use fixed positions depend on that, because a
// place adds a line.
Afspraak afspraak(Datum d, std::optional<Tijd> tijd, std::optional<Tijd> eind = std::nullopt) {
  Afspraak a;
  a.datum = d;
  a.tijd = tijd;
  a.eind = eind;
  a.wat = "Afspraak";
  a.beschrijving = "Brief";
  return a;
}

}  // namespace

TEST(Agenda, HeleBestand) {
  Afspraak a = afspraak({2026, 12, 14}, Tijd{10, 30});
  a.waar = "Ziekenhuis Oost, ingang B";
  a.beschrijving = "Neem mee; uw pas\r\nC:\\map";
  // The stamp is passed in, so DTSTAMP and the UID, which joins the stamp to the start, come out
  // the same on each run. With no end given, 10:30 ends at 11:30.
  EXPECT_EQ(regels(maak_ics_op(a, STEMPEL)),
            (std::vector<std::string>{"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Quorvel//NL", "METHOD:PUBLISH",
                                      "BEGIN:VEVENT", "UID:20261214T093005Z-20261214T103000@quorvel",
                                      "DTSTAMP:20261214T093005Z", "DTSTART:20261214T103000", "DTEND:20261214T113000",
                                      "SUMMARY:Afspraak", "LOCATION:Ziekenhuis Oost\\, ingang B",
                                      "DESCRIPTION:Neem mee\\; uw pas\\nC:\\\\map", "BEGIN:VALARM", "ACTION:DISPLAY",
                                      "DESCRIPTION:Afspraak", "TRIGGER:-P1D", "END:VALARM", "END:VEVENT",
                                      "END:VCALENDAR"}));
}

TEST(Agenda, BeginEnEinde) {
  struct Geval {
    Afspraak a;
    std::string begin, eind;
  };
  const Geval gevallen[] = {
      {afspraak({2026, 12, 14}, Tijd{10, 30}), "DTSTART:20261214T103000", "DTEND:20261214T113000"},
      {afspraak({2026, 12, 14}, Tijd{22, 15}), "DTSTART:20261214T221500", "DTEND:20261214T231500"},
      // An hour past 23.00 runs into the next day, also into the next year.
      {afspraak({2026, 12, 14}, Tijd{23, 30}), "DTSTART:20261214T233000", "DTEND:20261215T003000"},
      {afspraak({2026, 12, 31}, Tijd{23, 0}), "DTSTART:20261231T230000", "DTEND:20270101T000000"},
      {afspraak({2026, 12, 14}, Tijd{10, 30}, Tijd{11, 15}), "DTSTART:20261214T103000", "DTEND:20261214T111500"},
      {afspraak({2026, 12, 31}, std::nullopt), "DTSTART;VALUE=DATE:20261231", "DTEND;VALUE=DATE:20270101"},
      {afspraak({2028, 2, 28}, std::nullopt), "DTSTART;VALUE=DATE:20280228", "DTEND;VALUE=DATE:20280229"},
      {afspraak({2027, 2, 28}, std::nullopt), "DTSTART;VALUE=DATE:20270228", "DTEND;VALUE=DATE:20270301"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.begin);
    auto r = regels(maak_ics_op(g.a, STEMPEL));
    // Without a place there is no LOCATION line.
    ASSERT_EQ(r.size(), 18u);
    EXPECT_EQ(r[7], g.begin);
    EXPECT_EQ(r[8], g.eind);
  }
}

// The stamp of now is UTC: within a minute of the system clock, whatever the
// local clock says.
TEST(Agenda, StempelInUtc) {
  // Rounded down because the stamp holds whole seconds: a call at 12:00:05.7 gives 12:00:05, which
  // would be earlier than an unrounded start time.
  const auto voor = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  const LokaleTijd u = utc_nu();
  const auto na = std::chrono::system_clock::now();
  const std::chrono::sys_days dag{std::chrono::year{u.jaar} / u.maand / u.dag};
  const auto tijd = dag + std::chrono::hours{u.uur} + std::chrono::minutes{u.minuut} + std::chrono::seconds{u.seconde};
  EXPECT_GE(tijd, voor);
  EXPECT_LE(tijd, na);
  const std::vector<std::string> r = regels(maak_ics(afspraak({2026, 12, 14}, Tijd{10, 0})));
  ASSERT_GT(r.size(), 6u);
  // 24 characters is "DTSTAMP:" (8) plus a stamp such as 20261214T093005Z (16).
  EXPECT_TRUE(r[6].starts_with("DTSTAMP:") && r[6].ends_with("Z") && r[6].size() == 24) << r[6];
}

// A second appointment of the same day gets a file of its own.
TEST(Agenda, ElkeAfspraakEenEigenBestand) {
  TijdelijkeGegevensmap map;
  std::vector<std::string> oud;
  // Points the temporary folder at the test's own map, so calendar files already on the machine
  // can't change the numbering.
  for (const char* n : {"TMP", "TEMP", "TMPDIR"}) {
    oud.push_back(omgevingsvariabele(n).value_or(""));
    zet_omgeving(n, pad_tekst(map.map()));
  }
  const fs::path eerste = agendabestand({2026, 12, 14});
  EXPECT_EQ(nieuw_agendabestand({2026, 12, 14}), eerste);
  ASSERT_TRUE(maak_mappen(eerste.parent_path()));
  ASSERT_TRUE(schrijf_bestand(eerste, "x"));
  // The number follows from the files that exist, so each name has to be written before the next
  // is asked for; another day starts again without a number.
  const fs::path tweede = nieuw_agendabestand({2026, 12, 14});
  EXPECT_EQ(pad_tekst(tweede.filename()), "afspraak 2026-12-14 (2).ics");
  ASSERT_TRUE(schrijf_bestand(tweede, "y"));
  EXPECT_EQ(pad_tekst(nieuw_agendabestand({2026, 12, 14}).filename()), "afspraak 2026-12-14 (3).ics");
  EXPECT_EQ(nieuw_agendabestand({2026, 12, 15}), agendabestand({2026, 12, 15}));
  // Same order as in the loop that saved the old values, since they are put back by position.
  const char* namen[] = {"TMP", "TEMP", "TMPDIR"};
  for (std::size_t i = 0; i < 3; ++i) zet_omgeving(namen[i], oud[i]);
}

// CR LF counts as one break, so "\r\r\n\n" is three: CR, CR LF, LF. The text with a NUL is given
// its length, 11, or it would stop after "nul". In the last case the broken lead byte becomes
// U+FFFD and the "(" after it is kept.
TEST(Agenda, TekstVeilig) {
  const std::pair<std::string, std::string> gevallen[] = {
      {"a,b;c\\d:e", "a\\,b\\;c\\\\d:e"},
      {"een\r\ntwee\ndrie\rvier", "een\\ntwee\\ndrie\\nvier"},
      {"\r\r\n\n", "\\n\\n\\n"},
      {"tab\there", "tab\there"},
      {std::string("nul\0een\x01\x1f\x7f.", 11), "nuleen."},
      {"\xC3\x28", "\xEF\xBF\xBD("},
  };
  for (const auto& [in, uit] : gevallen) EXPECT_EQ(ics_veilig(in), uit) << in;
}

// Long lines are folded at 75 octets, never inside a UTF-8 sequence, and
// unfold to the line itself.
TEST(Agenda, LangeRegelsGevouwen) {
  std::string euro, emoji;
  // Characters of three and four octets make the limit fall inside one. After "SUMMARY:" (8
  // octets) 67 are left: 16 emoji fill 64, and the 17th has to move to the next line whole.
  for (int i = 0; i < 40; ++i) euro += "\xE2\x82\xAC";
  for (int i = 0; i < 30; ++i) emoji += "\xF0\x9F\x93\x85";
  struct Geval {
    std::string regel;
    std::vector<std::string> verwacht;  // empty: only the rules checked
  };
  // The space that opens a continuation line counts towards the 75, leaving 74 for text. So 149
  // letters fill exactly two lines, and 74 letters plus a two-octet character already need a
  // second.
  const Geval gevallen[] = {
      {std::string(75, 'a'), {std::string(75, 'a')}},
      {std::string(76, 'a'), {std::string(75, 'a'), " a"}},
      {std::string(75 + 74, 'a'), {std::string(75, 'a'), " " + std::string(74, 'a')}},
      {std::string(74, 'a') + "\xC3\xA9", {std::string(74, 'a'), " \xC3\xA9"}},
      {"DESCRIPTION:" + euro, {}},
      {"SUMMARY:" + emoji, {}},
      {std::string(1 << 20, 'x'), {}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.regel.substr(0, 20) + "... (" + std::to_string(g.regel.size()) + ")");
    const std::vector<std::string> r = regels(vouw_ics_regel(g.regel));
    if (!g.verwacht.empty()) {
      EXPECT_EQ(r, g.verwacht);
    }
    // Unfolds by dropping the one leading space of each later line. The size check before it rules
    // out a continuation that holds nothing but that space.
    std::string terug;
    for (std::size_t i = 0; i < r.size(); ++i) {
      ASSERT_LE(r[i].size(), 75u) << i;
      ASSERT_TRUE(utf8::is_geldig(r[i])) << i;
      if (i > 0) {
        ASSERT_EQ(r[i].substr(0, 1), " ") << i;
        ASSERT_GT(r[i].size(), 1u) << i;
      }
      terug += i == 0 ? r[i] : r[i].substr(1);
    }
    EXPECT_EQ(terug, g.regel);
  }
}

// A bare hour counts as a time here, and of a range only the first time is taken. Text without a
// readable time gives nullopt, just as an empty field does.
TEST(Agenda, TijdVeld) {
  const std::pair<std::string, std::optional<Tijd>> gevallen[] = {
      {"10", Tijd{10, 0}},   {"10 uur", Tijd{10, 0}}, {" 10.00 ", Tijd{10, 0}}, {"10:00", Tijd{10, 0}},
      {"9.05uur", Tijd{9, 5}}, {"10.30 - 11.15", Tijd{10, 30}}, {"", std::nullopt}, {"half elf", std::nullopt},
      {"uur", std::nullopt},
  };
  for (const auto& [in, uit] : gevallen) EXPECT_EQ(tijd_uit_veld(in), uit) << in;
}
