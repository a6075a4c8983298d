// A plain start of the whole program (the Linux build, which then ends for
// want of windows): the clean-up of old mail copies removes those and
// nothing of the user's, also when the data folder is in the temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "kern/beschermd.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/mail.h"
#include "tests/hulp/omgeving.h"
#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"

TEST(Programma, StartRuimtAlleenOudeMailkopieenOp) {
  enum class Appdata { Gezet, Leeg, Ontbreekt };
  for (Appdata appdata : {Appdata::Gezet, Appdata::Leeg, Appdata::Ontbreekt}) {
    SCOPED_TRACE(static_cast<int>(appdata));
    TijdelijkeGegevensmap t;
    TijdelijkeOmgeving tmpdir("TMPDIR", pad_tekst(t.map() / "tmp"));
    if (appdata == Appdata::Leeg) ::setenv("APPDATA", "", 1);
    if (appdata == Appdata::Ontbreekt) ::unsetenv("APPDATA");
    const fs::path gegevens = instellingen_map();
    ASSERT_EQ(gegevens, appdata == Appdata::Gezet ? t.gegevens() : t.map() / "tmp" / "Quorvel");

    // The user's data, last written two days ago, and a copy mailed then.
    laad_instellingen();
    zet_instelling("taal", "nl");
    const char* opslagen[] = {"mijn-post.dat", "mijn-gegevens.dat", "handtekening.dat", "herinneringen.dat"};
    for (const char* naam : opslagen) ASSERT_TRUE(bewaar_beschermd(naam, "inhoud"));
    logboek_regel("Quorvel gestart.");
    ASSERT_TRUE(maak_mappen(mailmap()));
    const fs::path kopie = mailmap() / "Vraag - nota.docx";
    ASSERT_TRUE(schrijf_bestand(kopie, "brief"));
    const auto eergisteren = fs::file_time_type::clock::now() - std::chrono::hours(48);
    std::vector<fs::path> bewaard = {gegevens / "instellingen.txt", gegevens / "logboek.txt"};
    for (const char* naam : opslagen) bewaard.push_back(gegevens / naam);
    for (const auto& p : bewaard) fs::last_write_time(p, eergisteren);
    fs::last_write_time(kopie, eergisteren);

    EXPECT_EQ(draai_programma({}, t.map()), 2);
    for (const auto& p : bewaard) EXPECT_TRUE(fs::exists(p)) << pad_tekst(p);
    EXPECT_FALSE(fs::exists(kopie));
  }
}
