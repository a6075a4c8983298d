// "--proef-herinneringen" run by the program itself in a throw-away data
// folder: only GOED lines and exit code 0; with an empty store the task is
// gone at the end; the user's own reminders (also those whose text begins
// with "Proef:") and a full My post stay exactly as they were, also after a
// run that was cut off; a My post that cannot be read and its ".kapot" copy
// are left alone.
#include <gmock/gmock.h>

#include "brieven/herinneringen.h"
#include "brieven/post.h"
#include "kern/beschermd.h"
#include "kern/instellingen.h"
#include "proef/proef_herinneringen.h"
#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const std::string BOM = "\xEF\xBB\xBF";

std::string draai(const TijdelijkeGegevensmap& t, std::optional<int>& code) {
  code = draai_programma({"--proef-herinneringen", "r.txt"}, t.map(), 180);
  return lees_bestand(t.map() / "r.txt").value_or("");
}

// Every line a GOED check or one of the two information lines.
void alleen_goed(const std::string& verslag) {
  ASSERT_THAT(verslag, ::testing::StartsWith(BOM));
  std::size_t pos = BOM.size();
  while (pos < verslag.size()) {
    std::size_t eind = verslag.find("\r\n", pos);
    ASSERT_NE(eind, std::string::npos) << verslag;
    const std::string regel = verslag.substr(pos, eind - pos);
    EXPECT_TRUE(regel.starts_with("GOED: ") || regel.starts_with("Zin: ") || regel.starts_with("Regel: ")) << regel;
    pos = eind + 2;
  }
}

// The user's own reminders (both beginning with "Proef:") and a full My post.
const std::vector<Herinnering> EIGEN = {{"2026-01-01", "Proef: betalen", "proef.pdf", "", 3},
                                        {"2099-01-01", "Proef: later", "", "", 9}};

std::vector<Poststuk> volle_post() {
  std::vector<Poststuk> vol;
  for (int i = 0; i < 300; ++i)
    vol.push_back({"2026-01-01 09:00", "brief " + std::to_string(i), "", "", "tekst " + std::to_string(i), "overig"});
  return vol;
}

}  // namespace

TEST(ProefHerinneringen, LegeOpslag) {
  TijdelijkeGegevensmap t;
  laad_instellingen();
  std::optional<int> code;
  const std::string verslag = draai(t, code);
  EXPECT_EQ(code, 0) << verslag;
  alleen_goed(verslag);
  EXPECT_THAT(verslag, HasSubstr("GOED: geplande taak gemaakt\r\n"));
  EXPECT_THAT(verslag, HasSubstr("GOED: geplande taak weg als er niets meer is\r\n"));
  EXPECT_THAT(verslag, HasSubstr("Zin: "));
  EXPECT_THAT(verslag, HasSubstr("Regel: "));
  EXPECT_TRUE(laad_herinneringen().empty());
  EXPECT_FALSE(voer_schtasks_uit({"/Query", "/TN", "Quorvel herinneringen"}));
  EXPECT_FALSE(fs::exists(t.gegevens() / "mijn-post.dat"));
}

TEST(ProefHerinneringen, EigenGegevensBlijven) {
  TijdelijkeGegevensmap t;
  laad_instellingen();
  ASSERT_TRUE(maak_mappen(t.gegevens()));
  ASSERT_TRUE(bewaar_herinneringen(EIGEN));
  const std::vector<Poststuk> vol = volle_post();
  ASSERT_TRUE(bewaar_mijn_post(vol));
  const std::string post_voor = lees_bestand(t.gegevens() / "mijn-post.dat").value_or("");

  std::optional<int> code;
  const std::string verslag = draai(t, code);
  EXPECT_EQ(code, 0) << verslag;
  alleen_goed(verslag);
  EXPECT_THAT(verslag, Not(HasSubstr("geplande taak weg")));
  EXPECT_EQ(laad_herinneringen(), EIGEN);
  EXPECT_EQ(lees_bestand(t.gegevens() / "mijn-post.dat").value_or(""), post_voor);
  EXPECT_TRUE(voer_schtasks_uit({"/Query", "/TN", "Quorvel herinneringen"}));
  ASSERT_TRUE(bewaar_herinneringen({}));
}

// A run cut off after it had added its reminder and its test letter (which
// pushed the oldest letter out of a full My post): the next run puts back
// the user's reminders and every letter, keeping a letter read in between.
TEST(ProefHerinneringen, AfgebrokenRunWordtHersteld) {
  for (const bool later_gelezen : {false, true}) {
    TijdelijkeGegevensmap t;
    laad_instellingen();
    ASSERT_TRUE(maak_mappen(t.gegevens()));
    ASSERT_TRUE(bewaar_herinneringen(EIGEN));
    const std::vector<Poststuk> vol = volle_post();
    ASSERT_TRUE(bewaar_mijn_post(vol));
    const std::string post_voor = lees_bestand(t.gegevens() / "mijn-post.dat").value_or("");

    // What the cut-off run had done.
    ASSERT_TRUE(begin_proefopslag());
    ASSERT_TRUE(voeg_herinnering_toe({2026, 12, 20}, "Proef: betalen", "proef.pdf"));
    voeg_toe_aan_post(document_uit_tekst("proefbrief.txt", PROEFBRIEF_TEKST), "");
    ASSERT_EQ(laad_mijn_post().size(), 300u);
    ASSERT_NE(laad_mijn_post().back(), vol.back());
    std::vector<Poststuk> verwacht = vol;
    if (later_gelezen) {
      voeg_toe_aan_post(document_uit_tekst("nieuw.txt", "Nieuwe brief"), "");
      verwacht.insert(verwacht.begin(), laad_mijn_post().front());
      verwacht.pop_back();
    }

    std::optional<int> code;
    const std::string verslag = draai(t, code);
    EXPECT_EQ(code, 0) << verslag;
    alleen_goed(verslag);
    EXPECT_EQ(laad_herinneringen(), EIGEN);
    EXPECT_EQ(laad_mijn_post(), verwacht);
    if (!later_gelezen) {
      EXPECT_EQ(lees_bestand(t.gegevens() / "mijn-post.dat").value_or(""), post_voor);
    }
    EXPECT_FALSE(fs::exists(t.gegevens() / std::string(PROEF_BEZIG)));
    EXPECT_FALSE(fs::exists(t.gegevens() / std::string(POSTKOPIE)));
    ASSERT_TRUE(bewaar_herinneringen({}));
  }
}

// A My post that cannot be read fails the run and stays as it is, and so
// does the copy an earlier failure set aside.
TEST(ProefHerinneringen, OnleesbarePostBlijftLiggen) {
  TijdelijkeGegevensmap t;
  laad_instellingen();
  ASSERT_TRUE(maak_mappen(t.gegevens()));
  ASSERT_TRUE(schrijf_bestand(t.gegevens() / "mijn-post.dat", "geen geldige inhoud"));
  ASSERT_TRUE(schrijf_bestand(t.gegevens() / "mijn-post.dat.kapot", "eerder bewaard"));
  std::optional<int> code;
  const std::string verslag = draai(t, code);
  EXPECT_EQ(code, 1) << verslag;
  EXPECT_THAT(verslag, HasSubstr("FOUT: Mijn post kon niet worden gelezen"));
  EXPECT_EQ(lees_bestand(t.gegevens() / "mijn-post.dat").value_or(""), "geen geldige inhoud");
  EXPECT_EQ(lees_bestand(t.gegevens() / "mijn-post.dat.kapot").value_or(""), "eerder bewaard");
  EXPECT_FALSE(fs::exists(t.gegevens() / std::string(PROEF_BEZIG)));
  EXPECT_FALSE(fs::exists(t.gegevens() / std::string(POSTKOPIE)));
}
