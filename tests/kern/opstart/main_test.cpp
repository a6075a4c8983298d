#include <gtest/gtest.h>

#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"

TEST(Programma, HerinneringenWintVanAlleAndereOpties) {
  TijdelijkeGegevensmap tijdelijk;
  EXPECT_EQ(draai_programma({"--proef-wia", "r.txt", "--herinneringen", "--demo"}, tijdelijk.map()), 0);
  EXPECT_FALSE(fs::exists(tijdelijk.map() / "r.txt"));
}

TEST(Programma, WiaVerslagSchrijftStartZelf) {
  TijdelijkeGegevensmap tijdelijk;
  auto code = draai_programma({"--demo", "--proef-wia", "wia.txt"}, tijdelijk.map());
  auto verslag = lees_bestand(tijdelijk.map() / "wia.txt");
  ASSERT_TRUE(verslag);
#ifdef _WIN32
  // Wine's own Scripting.Dictionary passes the check; a missing WIA does not fail it.
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(verslag->starts_with("IDispatch-hulpjes: goed")) << *verslag;
#else
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(verslag->starts_with("FOUT: ")) << *verslag;
#endif
  EXPECT_TRUE(verslag->ends_with("\r\n"));
}

TEST(Programma, ProefmodusMetAltijdNul) {
  TijdelijkeGegevensmap tijdelijk;
  // The product mode ends with 0 even for a code that is not one.
  EXPECT_EQ(draai_programma({"--proef-product", "123", "p.txt"}, tijdelijk.map()), 0);
  EXPECT_TRUE(fs::exists(tijdelijk.map() / "p.txt"));
}

TEST(Programma, ProefmodusZonderVerslagnaamGebruiktStandaard) {
  TijdelijkeGegevensmap tijdelijk;
  draai_programma({"--proef-afspraken", "brief.txt"}, tijdelijk.map());
  EXPECT_TRUE(fs::exists(tijdelijk.map() / "afspraken.txt"));
}
