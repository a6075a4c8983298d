#include <gtest/gtest.h>

#include <random>

#include "kern/beschermd.h"
#include "kern/instellingen.h"
#include "kern/opzij.h"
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

// New files that writers cut off half-way left (an older program's fixed
// name and the names of its own) are ignored by loading and cleared by the
// next save of their file; another file's stay for its own next save.
TEST(Beschermd, OverblijvendNieuwBestandWordtGenegeerdEnVervangen) {
  TijdelijkeGegevensmap tijdelijk;
  ASSERT_TRUE(bewaar_beschermd("handtekening.dat", "oud"));
  const fs::path resten[] = {tijdelijk.gegevens() / "handtekening.dat.nieuw",
                             tijdelijk.gegevens() / "handtekening.dat.0123456789abcdef.nieuw"};
  const fs::path ander = tijdelijk.gegevens() / "mijn-post.dat.0123456789abcdef.nieuw";
  for (const auto& p : resten) ASSERT_TRUE(schrijf_bestand(p, "half"));
  ASSERT_TRUE(schrijf_bestand(ander, "half"));
  EXPECT_EQ(lees_beschermd("handtekening.dat"), "oud");
  ASSERT_TRUE(bewaar_beschermd("handtekening.dat", "nieuw"));
  EXPECT_EQ(lees_beschermd("handtekening.dat"), "nieuw");
  for (const auto& p : resten) EXPECT_FALSE(fs::exists(p)) << pad_tekst(p);
  EXPECT_TRUE(fs::exists(ander));
}

// A file that is there but cannot be read is never written over: each is
// kept under a name of its own, whole, and the user is told of each once.
TEST(Beschermd, OnleesbaarBestandBlijftBewaardEnWordtEenKeerGemeld) {
  TijdelijkeGegevensmap tijdelijk;
  const fs::path bestand = tijdelijk.gegevens() / "mijn-gegevens.dat";
  ASSERT_TRUE(bewaar_beschermd("mijn-gegevens.dat", "voornaam=Anna\n"));
  const std::string heel = lees_bestand(bestand).value_or("");
  ASSERT_GT(heel.size(), 40u);
  std::string omgedraaid = heel;
  omgedraaid.back() ^= 0x01;  // in the seal that guards the rest
  std::mt19937 r(5);
  std::string willekeurig(300, '\0');
  for (char& c : willekeurig) c = static_cast<char>(r());
  const std::pair<const char*, std::string> schade[] = {
      {"een byte omgedraaid", omgedraaid}, {"half afgebroken", heel.substr(0, heel.size() / 2)}, {"rommel", willekeurig}};
  std::vector<fs::path> kopieen;
  for (const auto& [wat, inhoud] : schade) {
    SCOPED_TRACE(wat);
    ASSERT_TRUE(schrijf_bestand(bestand, inhoud));
    EXPECT_EQ(lees_beschermd("mijn-gegevens.dat"), std::nullopt);
    ASSERT_TRUE(bewaar_beschermd("mijn-gegevens.dat", "voornaam=Bert\n"));
    EXPECT_EQ(lees_beschermd("mijn-gegevens.dat"), "voornaam=Bert\n");
    fs::path kopie = bestand;
    kopie += kopieen.empty() ? std::string(".kapot") : ".kapot-" + std::to_string(kopieen.size() + 1);
    EXPECT_EQ(lees_bestand(kopie).value_or("<ontbreekt>"), inhoud);
    kopieen.push_back(kopie);
  }
  // Every copy still there, each told of once; a save over a sound file keeps nothing aside.
  for (const auto& k : kopieen) EXPECT_TRUE(fs::exists(k)) << pad_tekst(k);
  ASSERT_TRUE(bewaar_beschermd("mijn-gegevens.dat", "voornaam=Cor\n"));
  EXPECT_EQ(neem_opzij_gezet(), kopieen);
  EXPECT_TRUE(neem_opzij_gezet().empty());
}

// A change works on the file as it is at that moment, under its lock: a
// change that finds nothing to do writes nothing.
TEST(Beschermd, WijzigenOpWatErNuStaat) {
  TijdelijkeGegevensmap tijdelijk;
  ASSERT_TRUE(bewaar_beschermd("herinneringen.dat", "een"));
  auto erbij = [](const BeschermdeInhoud& oud) {
    return BeschermdeWijziging{oud.inhoud.value_or("") + ",twee"};
  };
  bool na = false;
  ASSERT_TRUE(wijzig_beschermd("herinneringen.dat", 1024, erbij, [&] { na = true; }));
  EXPECT_TRUE(na);
  EXPECT_EQ(lees_beschermd("herinneringen.dat"), "een,twee");
  const auto voor = fs::last_write_time(tijdelijk.gegevens() / "herinneringen.dat");
  na = false;
  ASSERT_TRUE(wijzig_beschermd("herinneringen.dat", 1024, [](const BeschermdeInhoud&) { return BeschermdeWijziging{}; },
                               [&] { na = true; }));
  EXPECT_FALSE(na);
  EXPECT_EQ(fs::last_write_time(tijdelijk.gegevens() / "herinneringen.dat"), voor);
}
