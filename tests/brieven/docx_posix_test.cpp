// The Word document as readers nobody here wrote read it back (python3-docx,
// LibreOffice, docx2txt, zipinfo; tests/brieven/lees_docx.py): text pasted
// with control characters, escaping, spaces, non-ASCII, both languages.
#include <gmock/gmock.h>

#include <chrono>

#include "brieven/docx.h"
#include "brieven/herinneringen.h"
#include "kern/teksten.h"
#include "tests/hulp/tekstregels.h"
#include "tests/hulp/testhulp.h"

using namespace std::chrono_literals;

// Writes the letter and a JSON file of what it should hold, then leaves the comparison to the
// Python script; its error output comes back as the error of draai_hulpprogramma.
TEST(DocxLezers, LezenHetTerug) {
  TijdelijkeGegevensmap map;
  struct Geval {
    bool engels;
    std::string titel, tekst;
    std::vector<std::string> alineas;
  };
  // The four control characters come back as one space each, hence the space before the full stop
  // in the expected line. The literal is broken after \x0B and \x1F because the next letters, e
  // and b, are hexadecimal digits and would join the escape.
  const Geval gevallen[] = {
      {false,
       "Vraag over de afspraak & \"de\" <uitslag>",
       std::string("Geachte heer & mevrouw <Jansen>,\r\n\r\nDit is \"mijn\" 'antwoord' met \xE2\x82\xAC, \xC3\xAB en "
                   "\xF0\x9F\x98\x80.\r\n   \r\nGeplakt\x01uit\x0B" "een\x1F" "bestand\x08.\r\n"),
       {"Geachte heer & mevrouw <Jansen>,", "",
        "Dit is \"mijn\" 'antwoord' met \xE2\x82\xAC, \xC3\xAB en \xF0\x9F\x98\x80.", "   ",
        "Geplakt uit een bestand .", ""}},
      {true, "", "One line", {"One line"}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.titel);
    zet_taal_engels(g.engels);
    const fs::path docx = map.map() / "brief met spaties.docx";
    auto r = maak_docx(docx, g.titel, g.tekst);
    // Put back before the assertion: a failing ASSERT_TRUE leaves the test at once and would keep
    // English on for later tests.
    zet_taal_engels(false);
    ASSERT_TRUE(r) << r.error();
    std::string verwacht = "{\"titel\":" + json_tekst(g.titel) + ",\"taal\":\"" + (g.engels ? "en-GB" : "nl-NL") +
                           "\",\"alineas\":[";
    for (std::size_t i = 0; i < g.alineas.size(); ++i) verwacht += (i ? "," : "") + json_tekst(g.alineas[i]);
    verwacht += "]}";
    const fs::path verwacht_bestand = map.map() / "verwacht.json";
    ASSERT_TRUE(schrijf_bestand(verwacht_bestand, verwacht));
    auto lezers = draai_hulpprogramma("/usr/bin/python3",
                                      {pad_tekst(bronmap() / "tests/brieven/lees_docx.py"), pad_tekst(docx),
                                       pad_tekst(verwacht_bestand), pad_tekst(map.map())},
                                      300s);
    EXPECT_TRUE(lezers) << lezers.error();
  }
}
