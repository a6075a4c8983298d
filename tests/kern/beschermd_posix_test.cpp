// The Linux key file of protected data.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kern/beschermd.h"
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
