// "--proef-herinneringen" run by the program itself: only GOED lines and exit
// code 0; it never touches the user's own stores (not even beside a process
// that records letters meanwhile) and leaves the scheduled task as the
// user's own reminders want it; it clears what a killed run left, and puts
// back what a cut-off run of an earlier version, which worked on the user's
// stores, left in them.
#include <gmock/gmock.h>

#include <chrono>
#include <set>
#include <thread>

#include "brieven/herinneringen.h"
#include "brieven/post.h"
#include "kern/beschermd.h"
#include "kern/instellingen.h"
#include "kern/slotbestand.h"
#include "proef/proef_herinneringen.h"
#include "tests/hulp/omgeving.h"
#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const std::string BOM = "\xEF\xBB\xBF";

// A throw-away data folder and temporary folder.
struct Proefomgeving {
  TijdelijkeGegevensmap t;
  TijdelijkeOmgeving tmpdir{"TMPDIR", pad_tekst(t.map() / "tmp")};
  TijdelijkeOmgeving tmp{"TMP", pad_tekst(t.map() / "tmp")};
  TijdelijkeOmgeving temp{"TEMP", pad_tekst(t.map() / "tmp")};
  Proefomgeving() {
    laad_instellingen();
    maak_mappen(t.map() / "tmp");
    maak_mappen(t.gegevens());
  }
  fs::path proefmappen() const { return t.map() / "tmp" / "Quorvel proef"; }
};

std::string draai(const Proefomgeving& o, std::optional<int>& code) {
  code = draai_programma({"--proef-herinneringen", "r.txt"}, o.t.map(), 180);
  return lees_bestand(o.t.map() / "r.txt").value_or("");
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

// The files in the folder, by name (the lock files a run may make left out).
std::set<std::string> bestanden_in(const fs::path& map) {
  std::set<std::string> namen;
  std::error_code ec;
  for (fs::directory_iterator it(map, ec), einde; !ec && it != einde; it.increment(ec))
    if (it->path().extension() != ".slot") namen.insert(pad_tekst(it->path().filename()));
  return namen;
}

}  // namespace

TEST(ProefHerinneringen, LegeOpslag) {
  Proefomgeving o;
  std::optional<int> code;
  const std::string verslag = draai(o, code);
  EXPECT_EQ(code, 0) << verslag;
  alleen_goed(verslag);
  EXPECT_THAT(verslag, HasSubstr("GOED: geplande taak gemaakt\r\n"));
  EXPECT_THAT(verslag, HasSubstr("GOED: geplande taak weg als er niets meer is\r\n"));
  EXPECT_THAT(verslag, HasSubstr("Zin: "));
  EXPECT_THAT(verslag, HasSubstr("Regel: "));
  EXPECT_FALSE(voer_schtasks_uit({"/Query", "/TN", "Quorvel herinneringen"}));
  // Nothing of the run in the user's data folder, nor of its own folder.
  EXPECT_THAT(bestanden_in(o.t.gegevens()), Not(::testing::Contains(::testing::EndsWith(".dat"))));
  EXPECT_TRUE(bestanden_in(o.proefmappen()).empty());
}

TEST(ProefHerinneringen, EigenGegevensBlijven) {
  Proefomgeving o;
  ASSERT_TRUE(bewaar_herinneringen(EIGEN));
  ASSERT_TRUE(bewaar_mijn_post(volle_post()));
  const std::string post_voor = lees_bestand(o.t.gegevens() / "mijn-post.dat").value_or("");
  const std::string herinneringen_voor = lees_bestand(o.t.gegevens() / "herinneringen.dat").value_or("");

  std::optional<int> code;
  const std::string verslag = draai(o, code);
  EXPECT_EQ(code, 0) << verslag;
  alleen_goed(verslag);
  EXPECT_EQ(lees_bestand(o.t.gegevens() / "herinneringen.dat").value_or(""), herinneringen_voor);
  EXPECT_EQ(lees_bestand(o.t.gegevens() / "mijn-post.dat").value_or(""), post_voor);
  // The user's reminders still have their task.
  EXPECT_TRUE(voer_schtasks_uit({"/Query", "/TN", "Quorvel herinneringen"}));
  ASSERT_TRUE(bewaar_herinneringen({}));
}

// The child of the test below: records letters one by one while the
// self-test runs beside it.
TEST(ProefHerinneringenKind, NeemtBrievenOp) {
  if (omgevingsvariabele("QUORVEL_KIND_SCHRIJFT").value_or("") != "ja") GTEST_SKIP() << "alleen als kindproces";
  laad_instellingen();
  for (int i = 0; i < 150; ++i) {
    auto r = voeg_toe_aan_post(document_uit_tekst("naast " + std::to_string(i), "Brief " + std::to_string(i)), "");
    ASSERT_TRUE(r) << r.error();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
}

// Letters another process records while the self-test runs are all kept,
// and no test letter is left among them.
TEST(ProefHerinneringen, NaastEenSchrijverGaatNietsVerloren) {
  Proefomgeving o;
  TijdelijkeOmgeving kind("QUORVEL_KIND_SCHRIJFT", "ja");
  Kindproces schrijver({"--gtest_filter=ProefHerinneringenKind.NeemtBrievenOp"});
  for (int i = 0; i < 3; ++i) {
    std::optional<int> code;
    const std::string verslag = draai(o, code);
    EXPECT_EQ(code, 0) << verslag;
  }
  ASSERT_EQ(schrijver.wacht(300), 0);
  const auto post = laad_mijn_post();
  std::set<std::string> namen;
  for (const auto& s : post) namen.insert(s.naam);
  EXPECT_EQ(post.size(), 150u);
  for (int i = 0; i < 150; ++i) EXPECT_EQ(namen.count("naast " + std::to_string(i)), 1u) << i;
  EXPECT_TRUE(laad_herinneringen().empty());
}

// What killed runs left: the half-written copy of My post an earlier version
// was making, and a data folder of a run of this version whose lock nobody
// holds. The folder of a run that still goes on stays.
TEST(ProefHerinneringen, RestenVanGestopteRunsGaan) {
  Proefomgeving o;
  const fs::path half = o.t.gegevens() / "mijn-post.dat.proef.0123456789abcdef.nieuw";
  ASSERT_TRUE(schrijf_bestand(half, "half"));
  ASSERT_TRUE(maak_mappen(o.proefmappen() / "4242-1" / "Quorvel"));
  ASSERT_TRUE(schrijf_bestand(o.proefmappen() / "4242-1" / "Quorvel" / "mijn-post.dat", "proef"));
  ASSERT_TRUE(schrijf_bestand(o.proefmappen() / "4242-1.slot", ""));
  ASSERT_TRUE(maak_mappen(o.proefmappen() / "4243-1"));
  auto bezig = neem_slot(o.proefmappen() / "4243-1.slot");
  ASSERT_TRUE(bezig);

  std::optional<int> code;
  const std::string verslag = draai(o, code);
  EXPECT_EQ(code, 0) << verslag;
  EXPECT_FALSE(fs::exists(half));
  EXPECT_FALSE(fs::exists(o.proefmappen() / "4242-1"));
  EXPECT_FALSE(fs::exists(o.proefmappen() / "4242-1.slot"));
  EXPECT_TRUE(fs::exists(o.proefmappen() / "4243-1"));
}

// A run of an earlier version cut off after it had added its reminder and
// its test letter (which pushed the oldest letter out of a full My post): the
// next run puts back the user's reminders and every letter, keeping a letter
// read in between.
TEST(ProefHerinneringen, AfgebrokenRunVanEenOudereVersieWordtHersteld) {
  for (const bool later_gelezen : {false, true}) {
    SCOPED_TRACE(later_gelezen ? "met een brief gelezen daarna" : "zonder");
    Proefomgeving o;
    ASSERT_TRUE(bewaar_herinneringen(EIGEN));
    const std::vector<Poststuk> vol = volle_post();
    ASSERT_TRUE(bewaar_mijn_post(vol));

    // What the cut-off run had done: a copy of My post and its note, then its
    // reminder and its test letter in the user's own stores.
    ASSERT_TRUE(schrijf_bestand(o.t.gegevens() / std::string(POSTKOPIE),
                                lees_bestand(o.t.gegevens() / "mijn-post.dat").value_or("")));
    ASSERT_TRUE(schrijf_bestand(o.t.gegevens() / std::string(PROEF_BEZIG), "hoogste 9\r\npost kopie\r\n"));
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
    const std::string verslag = draai(o, code);
    EXPECT_EQ(code, 0) << verslag;
    alleen_goed(verslag);
    EXPECT_EQ(laad_herinneringen(), EIGEN);
    EXPECT_EQ(laad_mijn_post(), verwacht);
    EXPECT_FALSE(fs::exists(o.t.gegevens() / std::string(PROEF_BEZIG)));
    EXPECT_FALSE(fs::exists(o.t.gegevens() / std::string(POSTKOPIE)));
    ASSERT_TRUE(bewaar_herinneringen({}));
  }
}

// A My post that cannot be read, and the copy an earlier failure set aside,
// are the user's: the run leaves both as they are.
TEST(ProefHerinneringen, OnleesbarePostBlijftLiggen) {
  Proefomgeving o;
  ASSERT_TRUE(schrijf_bestand(o.t.gegevens() / "mijn-post.dat", "geen geldige inhoud"));
  ASSERT_TRUE(schrijf_bestand(o.t.gegevens() / "mijn-post.dat.kapot", "eerder bewaard"));
  std::optional<int> code;
  const std::string verslag = draai(o, code);
  EXPECT_EQ(code, 0) << verslag;
  alleen_goed(verslag);
  EXPECT_EQ(lees_bestand(o.t.gegevens() / "mijn-post.dat").value_or(""), "geen geldige inhoud");
  EXPECT_EQ(lees_bestand(o.t.gegevens() / "mijn-post.dat.kapot").value_or(""), "eerder bewaard");
  auto namen = bestanden_in(o.t.gegevens());
  namen.erase("logboek.txt");
  EXPECT_EQ(namen, (std::set<std::string>{"mijn-post.dat", "mijn-post.dat.kapot"}));
}
