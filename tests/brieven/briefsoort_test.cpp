// The kind of a letter by its keywords and the sender line, also when the
// letter was read in the other interface language.
#include <gtest/gtest.h>

#include "brieven/briefsoort.h"
#include "kern/teksten.h"

TEST(Briefsoort, SoortVanBrief) {
  struct Geval {
    const char* tekst;
    const char* soort;
  } gevallen[] = {
      {"", "overig"},
      {"Beste mevrouw, hierbij de notulen.", "overig"},
      {"Belastingdienst\nUw aanslag", "belasting"},
      // One zorg and one bank keyword: the earlier kind wins the tie.
      {"De huisarts en de Rabobank", "zorg"},
      // A second bank keyword breaks the tie.
      {"De huisarts, de Rabobank en uw hypotheek", "bank"},
      // Short keywords count only as whole words ...
      {"Ingang B van het gebouw", "overig"},
      {"Uw bank (ING) schrijft", "bank"},
      {"ING-rekening", "bank"},
      // ... long ones also inside compounds, and once however often.
      {"zorgverzekeringen zorgverzekeringen zorgverzekeringen, uw pgb", "zorg"},
      {"De gemeentebelasting", "gemeente"},
      {"Uw eigen risico", "zorg"},
      {"Uw eigen-risico", "zorg"},
      {"Uw eigenrisico", "overig"},
      {"GAS, STROOM en huur", "lasten"},
      {"Jaaropgave van uw werkgever", "inkomen"},
      // Upper case by full case mapping; non-letters separate words.
      {"Ä\u00A0UWV\u2014svb", "inkomen"},
      {"ÇJIB", "overig"},
      {"Het CJIB", "belasting"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(soort_van_brief(g.tekst), g.soort) << g.tekst;
}

TEST(Briefsoort, AfzenderInBeideTalen) {
  struct Geval {
    const char* tekst;
    const char* afzender;
  } gevallen[] = {
      {"", ""},
      {"Gemeente Utrecht\r\nPostbus 16200\r\n", "Gemeente Utrecht"},
      {"\r\n  \r\n  Belastingdienst  \r\nBrief", "Belastingdienst"},
      // Envelope lines and page marks of either language are passed over.
      {"Envelop\r\nVan: Gemeente Utrecht\r\n", "Gemeente Utrecht"},
      {"Envelope\r\nFrom: Gemeente Utrecht\r\n", "Gemeente Utrecht"},
      {"Pagina 1 van 2\r\n\r\nCZ zorgverzekeringen\r\n", "CZ zorgverzekeringen"},
      {"Page 1 of 2\r\n\r\nCZ zorgverzekeringen\r\n", "CZ zorgverzekeringen"},
      {"Van:\r\nGemeente", ""},
      {"Van:   Rabobank Utrecht  ", "Rabobank Utrecht"},
      // Only the first real line counts.
      {"123 456 789\nGemeente Utrecht", ""},
      {"-- ** --", ""},
      {"Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\nGemeente", ""},
      {"Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\nGemeente",
       "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
      // Sixty characters, not bytes.
      {"éééééééééééééééééééééééééééééééééééééééééééééééééééééééééé 1",
       "éééééééééééééééééééééééééééééééééééééééééééééééééééééééééé 1"},
      {"envelop\nVan: X", "envelop"},
      {"12 \u05D0", "12 \u05D0"},
  };
  for (bool engels : {false, true}) {
    zet_taal_engels(engels);
    for (const auto& g : gevallen) EXPECT_EQ(afzender_van_brief(g.tekst), g.afzender) << engels << " " << g.tekst;
  }
  zet_taal_engels(false);
}

TEST(Briefsoort, SoortTeksten) {
  zet_taal_engels(true);
  EXPECT_EQ(postsoort_tekst("zorg"), "Care and health");
  EXPECT_EQ(postsoort_tekst("overig"), "Other");
  zet_taal_engels(false);
  EXPECT_EQ(postsoort_tekst("lasten"), "Vaste lasten (energie, huur, telefoon)");
}
