/*
 * Starts the whole program with the options under test, in a temporary data folder of its own for
 * each test, and judges the run by its exit code and by the report file it leaves in that folder.
 */
#include <gtest/gtest.h>

#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"

TEST(Programma, HerinneringenWintVanAlleAndereOpties) {
  TijdelijkeGegevensmap tijdelijk;
  EXPECT_EQ(draai_programma({"--proef-wia", "r.txt", "--herinneringen", "--demo"}, tijdelijk.map()), 0);
  // The missing report proves that --proef-wia did not run, although it came first.
  EXPECT_FALSE(fs::exists(tijdelijk.map() / "r.txt"));
}

TEST(Programma, WiaVerslagSchrijftStartZelf) {
  TijdelijkeGegevensmap tijdelijk;
  EXPECT_EQ(draai_programma({"--demo", "--proef-wia", "wia.txt"}, tijdelijk.map()), 1);
  auto verslag = lees_bestand(tijdelijk.map() / "wia.txt");
  ASSERT_TRUE(verslag);
  EXPECT_TRUE(verslag->starts_with("FOUT: ")) << *verslag;
  EXPECT_TRUE(verslag->ends_with("\r\n"));
}

TEST(Programma, ProefmodusMetAltijdNul) {
  TijdelijkeGegevensmap tijdelijk;
  EXPECT_EQ(draai_programma({"--proef-updates", "u.txt"}, tijdelijk.map()), 0);
  EXPECT_TRUE(fs::exists(tijdelijk.map() / "u.txt"));
}

TEST(Programma, ProefmodusZonderVerslagnaamGebruiktStandaard) {
  TijdelijkeGegevensmap tijdelijk;
  // The exit code is left unchecked; only the report's name matters here.
  draai_programma({"--proef-afspraken", "brief.txt"}, tijdelijk.map());
  EXPECT_TRUE(fs::exists(tijdelijk.map() / "afspraken.txt"));
}
