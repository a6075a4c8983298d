// The checks that decide whether a self-test passed: the read-back of a
// filled-in flat form and of form fields, and the product code that is
// looked up.
#include <gtest/gtest.h>

#include "kern/instellingen.h"
#include "proef/proef.h"
#include "proef/proef_invullen.h"
#include "proef/proef_plat.h"
#include "tests/hulp/testhulp.h"

TEST(ProefTeruglezen, PlatKopie) {
  Document met, zonder;
  met.tekst = "Naam: Proef 1\r\n";
  zonder.tekst = "Naam:\r\n";
  struct Geval {
    Resultaat<Document> terug;
    bool goed;
    std::string regel;
  };
  const Geval gevallen[] = {
      {met, true, "Teruggelezen: antwoorden staan op de pagina\r\n"},
      {zonder, false, "Teruggelezen: FOUT: antwoorden niet gevonden\r\n"},
      // A saved copy that does not open is a failure, not a pass.
      {Fout("beschadigd bestand"), false, "FOUT: teruglezen: beschadigd bestand\r\n"},
  };
  for (const auto& g : gevallen) {
    std::string verslag;
    EXPECT_EQ(plat_teruggelezen(g.terug, verslag), g.goed) << g.regel;
    EXPECT_EQ(verslag, g.regel);
  }
}

TEST(ProefTeruglezen, Velden) {
  auto veld = [](std::string vraag, std::string waarde) {
    Veld v;
    v.vraagtekst = std::move(vraag);
    v.waarde = std::move(waarde);
    return v;
  };
  const std::vector<Veld> geschreven = {veld("Naam", "Proef 1"), veld("Akkoord", "1"), veld("Plaats", "Proef 3")};
  struct Geval {
    std::vector<Veld> terug;
    bool goed;
    std::string verslag_bevat;
  };
  const Geval gevallen[] = {
      {geschreven, true, "Goed Plaats: 'Proef 3' \r\n"},
      // A field lost on saving, with the others intact.
      {{geschreven[0], geschreven[1]}, false, "FOUT: velden teruggelezen: 2 van 3\r\n"},
      {{}, false, "FOUT: velden teruggelezen: 0 van 3\r\n"},
      {{geschreven[0], geschreven[1], geschreven[2], veld("Extra", "")}, false, "velden teruggelezen: 4 van 3"},
      {{geschreven[0], veld("Akkoord", ""), geschreven[2]}, false, "FOUT Akkoord: '' (verwacht iets anders)\r\n"},
  };
  for (const auto& g : gevallen) {
    std::string verslag;
    EXPECT_EQ(velden_teruggelezen(geschreven, g.terug, verslag), g.goed) << verslag;
    EXPECT_NE(verslag.find(g.verslag_bevat), std::string::npos) << verslag;
  }
}

// A typed product code without a valid check digit is not looked up.
TEST(ProefTeruglezen, ProductcodeEerstGecontroleerd) {
  TijdelijkeGegevensmap tijdelijk;
  laad_instellingen();
  for (const std::string code : {"", "123", "8711327538482"}) {
    const fs::path verslag = tijdelijk.map() / "p.txt";
    auto gekozen = kies_proefmodus({"quorvel", "--proef-product", code, pad_tekst(verslag)});
    ASSERT_TRUE(gekozen);
    EXPECT_EQ(voer_proefmodus_uit(*gekozen), 0);
    EXPECT_EQ(lees_bestand(verslag).value_or(""), "\xEF\xBB\xBFProductcode " + code +
                                                      ": kloppend controlecijfer = false\r\nFOUT: geen geldige "
                                                      "productcode, niets opgezocht\r\n");
  }
}
