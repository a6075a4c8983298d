#include <gtest/gtest.h>

#include "kern/beschermd.h"
#include "kern/instellingen.h"
#include "tests/hulp/testhulp.h"

TEST(Beschermd, HeenEnTerug) {
  TijdelijkeGegevensmap tijdelijk;
  const std::string inhoud = "voornaam=Anna\nachternaam=de Vries\n";
  ASSERT_TRUE(bewaar_beschermd("mijn-gegevens.dat", inhoud));
  EXPECT_EQ(lees_beschermd("mijn-gegevens.dat"), inhoud);
  // The file never holds the plain payload.
  auto opgeslagen = lees_bestand(tijdelijk.gegevens() / "mijn-gegevens.dat");
  ASSERT_TRUE(opgeslagen);
  EXPECT_EQ(opgeslagen->find("de Vries"), std::string::npos);
  EXPECT_FALSE(fs::exists(tijdelijk.gegevens() / "mijn-gegevens.dat.nieuw"));
}

TEST(Beschermd, LegeInhoud) {
  TijdelijkeGegevensmap tijdelijk;
  ASSERT_TRUE(bewaar_beschermd("leeg.dat", ""));
  EXPECT_EQ(lees_beschermd("leeg.dat"), "");
}

TEST(Beschermd, OntbrekendBestandIsStil) {
  TijdelijkeGegevensmap tijdelijk;
  EXPECT_EQ(lees_beschermd("herinneringen.dat"), std::nullopt);
  EXPECT_FALSE(fs::exists(tijdelijk.gegevens() / "logboek.txt"));
}

TEST(Beschermd, WillekeurigeBytesOfLeegBestandGevenNietsEnEenLogregel) {
  for (std::string inhoud : {std::string("\x13\x37\x00\xFF willekeurig gebrabbel", 25), std::string()}) {
    TijdelijkeGegevensmap tijdelijk;
    maak_mappen(tijdelijk.gegevens());
    ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "mijn-post.dat", inhoud));
    EXPECT_EQ(lees_beschermd("mijn-post.dat"), std::nullopt);
    auto log = lees_bestand(tijdelijk.gegevens() / "logboek.txt").value_or("");
    EXPECT_TRUE(log.ends_with(" mijn-post.dat kon niet worden gelezen.\r\n")) << log;
  }
}

TEST(Beschermd, OverblijvendNieuwBestandWordtGenegeerdEnVervangen) {
  TijdelijkeGegevensmap tijdelijk;
  ASSERT_TRUE(bewaar_beschermd("handtekening.dat", "oud"));
  ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "handtekening.dat.nieuw", "half"));
  EXPECT_EQ(lees_beschermd("handtekening.dat"), "oud");
  ASSERT_TRUE(bewaar_beschermd("handtekening.dat", "nieuw"));
  EXPECT_EQ(lees_beschermd("handtekening.dat"), "nieuw");
  EXPECT_FALSE(fs::exists(tijdelijk.gegevens() / "handtekening.dat.nieuw"));
}
