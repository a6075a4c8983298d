// "Quorvel.exe --proefstart" as a whole under Wine: the main window's checks
// in both languages pass (menu bar, every control that takes the focus named)
// and the text recognition line names a language or a reason.
#include <windows.h>

#include <gmock/gmock.h>

#include <sstream>

#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;

TEST(ProefstartProgramma, HoofdvensterControlesSlagen) {
  TijdelijkeGegevensmap t;
  const auto code = draai_programma({"--proefstart", "r.txt"}, t.map(), 120);
  ASSERT_TRUE(code);
  const std::string verslag = lees_bestand(t.map() / "r.txt").value_or("");
  ASSERT_THAT(verslag, HasSubstr(" - proefstart\n"));
  std::istringstream regels(verslag);
  for (std::string regel; std::getline(regels, regel);) {
    if (!regel.starts_with("FOUT: ")) continue;
    for (const char* deel : {"hoofdvenster", "menubalk", "onderdeel"})
      EXPECT_THAT(regel, ::testing::Not(HasSubstr(deel))) << verslag;
  }
  for (const char* taal : {"nl", "en"}) EXPECT_THAT(verslag, HasSubstr(std::string("\nOnderdeel (") + taal + "): "));
  EXPECT_THAT(verslag, HasSubstr("\nTekstherkenning: "));
  EXPECT_THAT(verslag, ::testing::Not(HasSubstr("beschikbaar ()")));
}
