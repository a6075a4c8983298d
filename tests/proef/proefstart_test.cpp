// The start self-test: its checks of the text tables, the built-in
// documents and the versions, and the report it writes.
#include <gtest/gtest.h>

#include "kern/bestand.h"
#include "kern/teksten.h"
#include "proef/proefstart.h"
#include "tests/hulp/testhulp.h"

TEST(Proefstart, Teksttabellen) {
  Startverslag goed;
  controleer_teksttabellen({{"A", "a"}}, {{"A", "b"}}, goed);
  EXPECT_EQ(goed.tekst, "");
  Startverslag v;
  controleer_teksttabellen({{"A", "a"}, {"B", " \t"}}, {{"A", "a"}, {"B", "b"}, {"C", "c"}}, v);
  EXPECT_EQ(v.tekst, "FOUT: tekst 'C' ontbreekt in nl.txt\nFOUT: tekst 'B' is leeg\n");
  EXPECT_EQ(v.fouten, 2u);
  sluit_verslag(v);
  EXPECT_TRUE(v.tekst.ends_with("MISLUKT: 2 fout(en)\n"));
}

TEST(Proefstart, DocumentGrens) {
  Startverslag v;
  controleer_document("handleiding", "nl", "\xEF\xBB\xBF  " + std::string(199, 'x') + "\n", v);
  EXPECT_EQ(v.tekst, "FOUT: handleiding (nl) is (bijna) leeg\n");
  Startverslag w;
  controleer_document("handleiding", "nl", std::string(200, 'x'), w);
  EXPECT_EQ(w.fouten, 0u);
}

TEST(Proefstart, IngebouwdeTekstenKloppen) {
  Startverslag v;
  controleer_teksttabellen(nederlandse_teksten(), engelse_teksten(), v);
  for (bool engels : {false, true}) {
    zet_taal_engels(engels);
    controleer_taal(engels ? "en" : "nl", v);
  }
  zet_taal_engels(false);
  controleer_versies(v);
  EXPECT_EQ(v.fouten, 0u) << v.tekst;
}

TEST(Proefstart, VerslagZonderBomMetLf) {
  TijdelijkeGegevensmap map;
  fs::path verslag = map.map() / "r.txt";
  int code = proef_start({pad_tekst(verslag)});
  auto tekst = lees_bestand(verslag);
  ASSERT_TRUE(tekst);
  EXPECT_TRUE(tekst->starts_with("Quorvel " + std::string(VERSIE) + " - proefstart\n"));
  EXPECT_TRUE(tekst->ends_with(code == 0 ? "GESLAAGD\n" : " fout(en)\n"));
  EXPECT_EQ(tekst->find('\r'), std::string::npos);
  // Text recognition names its language, or says why there is none.
  EXPECT_NE(tekst->find("\nTekstherkenning: "), std::string::npos) << *tekst;
  for (const char* zonder_taal : {"beschikbaar ()", "beschikbaar (taal onbekend)"})
    EXPECT_EQ(tekst->find(zonder_taal), std::string::npos) << *tekst;
  zet_taal_engels(false);
}
