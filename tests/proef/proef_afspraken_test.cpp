// "--proef-afspraken" run by the program itself on a hospital letter (only
// GOED lines, exit code 0, the Word file left in the temporary folder) and on
// a letter without an appointment (the one FOUT line of the finder, nothing
// of the calendar, exit code 1), and on a letter that cannot be opened.
#include <gmock/gmock.h>

#include "tests/brieven/docx_lezen.h"
#include "tests/hulp/programma.h"
#include "tests/hulp/tekstregels.h"
#include "tests/hulp/testhulp.h"
#include "tests/proef/proef_afspraken_hulp.h"

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Points the temporary folder of the child process into map while it lives.
class ProefTijdelijkeMap {
 public:
  explicit ProefTijdelijkeMap(fs::path map) : map_(std::move(map)) {
    (void)maak_mappen(map_);
    for (const char* naam : {"TMPDIR", "TMP", "TEMP"}) {
      oud_.push_back(omgevingsvariabele(naam).value_or(""));
      zet_omgeving(naam, pad_tekst(map_));
    }
  }
  ~ProefTijdelijkeMap() {
    const char* namen[] = {"TMPDIR", "TMP", "TEMP"};
    for (std::size_t i = 0; i < 3; ++i) zet_omgeving(namen[i], oud_[i]);
  }
  const fs::path& map() const { return map_; }

 private:
  fs::path map_;
  std::vector<std::string> oud_;
};

// The lines of the letter in the report.
std::vector<std::string> brief_in_verslag(const std::string& verslag) {
  const std::string begin = "---- brief\r\n";
  const std::size_t b = verslag.find(begin);
  const std::size_t e = verslag.find("\r\n----\r\n", b);
  if (b == std::string::npos || e == std::string::npos) return {};
  return crlf_regels(verslag.substr(b + begin.size(), e - b - begin.size()));
}

}  // namespace

TEST(ProefAfspraken, Ziekenhuisbrief) {
  TijdelijkeGegevensmap t;
  ProefTijdelijkeMap tijdelijk(t.map() / "tmp");
  const fs::path brief = bronmap() / "tests/proef/fixtures/ziekenhuisbrief.txt";
  const auto code = draai_programma({"--proef-afspraken", pad_tekst(brief), "r.txt"}, t.map(), 180);
  const std::string verslag = lees_bestand(t.map() / "r.txt").value_or("");
  EXPECT_EQ(code, 0) << verslag;
  ASSERT_TRUE(verslag.starts_with("\xEF\xBB\xBF")) << verslag;
  EXPECT_THAT(verslag, Not(HasSubstr("FOUT")));
  for (const char* regel :
       {"GOED: een afspraak gevonden\r\n", "GOED: tijd 10.30\r\n", "GOED: plaats gevonden\r\n",
        "GOED: agendabestand klopt\r\n", "GOED: brief met kenmerk\r\n", "GOED: Word-bestand terug te lezen\r\n",
        "GOED: eigen Word-bestand heeft titel en taal\r\n", "GOED: soort zorg\r\n", "GOED: soort belasting\r\n",
        "GOED: soort bank\r\n", "\r\n---- brief\r\n", "Uw kenmerk: ZH-2026-7781\r\n"})
    EXPECT_THAT(verslag, HasSubstr(regel));
  EXPECT_THAT(verslag, HasSubstr("Afspraak: "));
  EXPECT_THAT(verslag, HasSubstr("BEGIN:VCALENDAR\r\n"));
  EXPECT_TRUE(is_bestand(tijdelijk.map() / "quorvel-proefbrief.docx"));
  // The Word file read back by the program's own readers holds the letter.
  auto terug = lees_docx_terug(lees_bestand(tijdelijk.map() / "quorvel-proefbrief.docx").value_or(""));
  ASSERT_TRUE(terug) << terug.error();
  EXPECT_EQ(terug->titel, "Vraag over de afspraak");
  const std::vector<std::string> regels = brief_in_verslag(verslag);
  EXPECT_THAT(terug->alineas, ElementsAreArray(regels));
  controleer_met_lezers(verslag, regels, tijdelijk.map() / "quorvel-proefbrief.docx", t.map());
}

TEST(ProefAfspraken, BriefZonderAfspraak) {
  TijdelijkeGegevensmap t;
  ProefTijdelijkeMap tijdelijk(t.map() / "tmp");
  const fs::path brief = bronmap() / "tests/proef/fixtures/ziekenhuisbrief_zonder_afspraak.txt";
  const auto code = draai_programma({"--proef-afspraken", pad_tekst(brief), "r.txt"}, t.map(), 180);
  const std::string verslag = lees_bestand(t.map() / "r.txt").value_or("");
  EXPECT_EQ(code, 1) << verslag;
  EXPECT_THAT(verslag, HasSubstr("\xEF\xBB\xBF" "FOUT: een afspraak gevonden\r\n"));
  for (const char* weg : {"Afspraak: ", "tijd 10.30", "plaats gevonden", "agendabestand klopt", "VCALENDAR"})
    EXPECT_THAT(verslag, Not(HasSubstr(weg)));
  // The rest still runs, and only the finder failed.
  EXPECT_THAT(verslag, HasSubstr("GOED: brief met kenmerk\r\n"));
  EXPECT_THAT(verslag, HasSubstr("GOED: eigen Word-bestand heeft titel en taal\r\n"));
  std::size_t fouten = 0;
  for (std::size_t p = verslag.find("FOUT"); p != std::string::npos; p = verslag.find("FOUT", p + 1)) ++fouten;
  EXPECT_EQ(fouten, 1u) << verslag;
}

TEST(ProefAfspraken, OnleesbareBrief) {
  TijdelijkeGegevensmap t;
  ProefTijdelijkeMap tijdelijk(t.map() / "tmp");
  const auto code =
      draai_programma({"--proef-afspraken", pad_tekst(t.map() / "bestaat niet.txt"), "r.txt"}, t.map(), 120);
  EXPECT_EQ(code, 1);
  const std::string verslag = lees_bestand(t.map() / "r.txt").value_or("");
  EXPECT_TRUE(verslag.starts_with("FOUT: ")) << verslag;
  EXPECT_EQ(verslag.find("\r\n"), std::string::npos);
}
