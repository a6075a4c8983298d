// The Linux key file of protected data, the rights of the data folder and
// its files, and a disk that fills up during a save.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "kern/beschermd.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "tests/hulp/testhulp.h"

namespace {

fs::path sleutelbestand(const TijdelijkeGegevensmap& t) { return t.map() / "config" / "quorvel" / "sleutel"; }

}  // namespace

// A key file that holds no key that may be used is made anew, with the
// reason in the logbook; protected files can be saved and read again.
TEST(BeschermdSleutel, OnbruikbaarSleutelbestandWordtVervangen) {
  struct Geval {
    const char* reden;
    void (*maak)(const fs::path& sleutel);
    bool opzij;  // the old file is kept as sleutel.kapot
  };
  const Geval gevallen[] = {
      {"leeg", [](const fs::path& p) { ASSERT_TRUE(schrijf_bestand(p, "")); }, false},
      {"verkeerde lengte (10 bytes)", [](const fs::path& p) { ASSERT_TRUE(schrijf_bestand(p, "0123456789")); }, false},
      {"ook voor anderen leesbaar",
       [](const fs::path& p) {
         ASSERT_TRUE(schrijf_bestand(p, std::string(32, 'k')));
         ::chmod(p.c_str(), 0644);
       },
       true},
      {"geen gewoon bestand", [](const fs::path& p) { fs::create_directories(p / "leeg"); fs::remove(p / "leeg"); },
       false},
      {"het is een koppeling",
       [](const fs::path& p) { fs::create_symlink(p.parent_path() / "elders", p); }, false},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.reden);
    TijdelijkeGegevensmap tijdelijk;
    fs::path sleutel = sleutelbestand(tijdelijk);
    fs::create_directories(sleutel.parent_path());
    g.maak(sleutel);
    bool is_map = fs::is_directory(sleutel);
    auto bewaard = bewaar_beschermd("herinneringen.dat", "morgen tandarts");
    if (is_map) {
      // A folder cannot be replaced by a file: nothing is saved, the logbook says why.
      EXPECT_FALSE(bewaard);
    } else {
      ASSERT_TRUE(bewaard) << bewaard.error();
      EXPECT_EQ(lees_beschermd("herinneringen.dat"), "morgen tandarts");
      struct stat st;
      ASSERT_EQ(::lstat(sleutel.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_mode & 0777, 0600u);
      EXPECT_EQ(st.st_size, 32);
      EXPECT_EQ(fs::exists(sleutel.parent_path() / "sleutel.kapot"), g.opzij);
    }
    auto log = lees_bestand(tijdelijk.gegevens() / "logboek.txt").value_or("");
    EXPECT_NE(log.find(g.reden), std::string::npos) << log;
    EXPECT_NE(log.find("Sleutel voor beschermde gegevens"), std::string::npos) << log;
  }
}

// A sound key is kept: what it protected stays readable, with no log line.
TEST(BeschermdSleutel, GoedeSleutelBlijft) {
  TijdelijkeGegevensmap tijdelijk;
  ASSERT_TRUE(bewaar_beschermd("gegevens.dat", "inhoud"));
  auto voor = lees_bestand(sleutelbestand(tijdelijk));
  ASSERT_TRUE(voor);
  EXPECT_EQ(lees_beschermd("gegevens.dat"), "inhoud");
  EXPECT_EQ(lees_bestand(sleutelbestand(tijdelijk)), voor);
  EXPECT_FALSE(fs::exists(tijdelijk.gegevens() / "logboek.txt"));
}

namespace {

unsigned modus(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

}  // namespace

// Settings, protected files and the logbook are the user's alone: files 0600
// in a folder 0700, also when the folder was there already with wider rights.
TEST(Gegevensmap, AlleenVoorDeEigenaar) {
  const mode_t oud_masker = ::umask(022);
  for (const bool bestond : {false, true}) {
    SCOPED_TRACE(bestond ? "map bestond al als 0755" : "nieuwe map");
    TijdelijkeGegevensmap t;
    if (bestond) {
      ASSERT_TRUE(fs::create_directories(t.gegevens()));
      ::chmod(t.gegevens().c_str(), 0755);
    }
    laad_instellingen();
    zet_instelling("taal", "nl");
    zet_instelling("thema", "licht");
    ASSERT_TRUE(bewaar_beschermd("mijn-post.dat", "[]"));
    logboek_regel("proef");
    EXPECT_EQ(modus(t.gegevens()), 0700u);
    for (const char* naam : {"instellingen.txt", "instellingen.txt.vorige", "mijn-post.dat", "logboek.txt"})
      EXPECT_EQ(modus(t.gegevens() / naam), 0600u) << naam;
  }
  ::umask(oud_masker);
}

// A disk that fills up half-way through a save leaves the file as it was and
// no half-written new file beside it.
TEST(Gegevensmap, VolleSchijfLaatNietsHalfsAchter) {
  TijdelijkeGegevensmap t;
  laad_instellingen();
  zet_instelling("taal", "nl");
  ASSERT_TRUE(bewaar_beschermd("mijn-post.dat", "[]"));
  const std::string groot(64 * 1024, 'x');
  // Files may grow no further than 16 KB: the write past it fails, as on a
  // full disk (the signal it would send is ignored).
  auto oud_signaal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit oud{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oud), 0);
  rlimit klein = oud;
  klein.rlim_cur = 16 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &klein), 0);
  const auto beschermd = bewaar_beschermd("mijn-post.dat", groot);
  zet_instelling("thema", groot);
  ::setrlimit(RLIMIT_FSIZE, &oud);
  std::signal(SIGXFSZ, oud_signaal);
  EXPECT_FALSE(beschermd);
  EXPECT_EQ(lees_beschermd("mijn-post.dat"), "[]");
  laad_instellingen();
  EXPECT_EQ(lees_instelling("taal"), "nl");
  for (const auto& p : fs::directory_iterator(t.gegevens()))
    EXPECT_EQ(pad_tekst(p.path().filename()).find(".nieuw"), std::string::npos) << pad_tekst(p.path());
}
