/*
 * Checks that an internal error is both logged with its source place and thrown, and how such a
 * place is put into words.
 */
#include <gtest/gtest.h>

#include "kern/paniek.h"
#include "tests/hulp/testhulp.h"

TEST(Paniek, SchrijftPlaatsEnBerichtEnGooit) {
  TijdelijkeGegevensmap tijdelijk;
  EXPECT_THROW(interne_fout("onverwachte toestand"), InterneFout);
  auto log = lees_bestand(tijdelijk.gegevens() / "logboek.txt").value_or("");
  EXPECT_NE(log.find(" FOUT: "), std::string::npos) << log;
  EXPECT_NE(log.find("paniek_test.cpp:"), std::string::npos) << log;
  EXPECT_TRUE(log.ends_with(":\nonverwachte toestand\r\n")) << log;
}

TEST(Paniek, Beschrijving) {
  // Without a message the closing colon and line break are left out too.
  EXPECT_EQ(beschrijf_fout("kern/a.cpp", 12, 5, ""), "kern/a.cpp:12:5");
  EXPECT_EQ(beschrijf_fout("kern/a.cpp", 12, 5, "kapot"), "kern/a.cpp:12:5:\nkapot");
}
