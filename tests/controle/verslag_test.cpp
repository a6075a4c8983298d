#include <gtest/gtest.h>

#include "controle/verslag.h"
#include "kern/teksten.h"

namespace {

// Finding texts in the English table for the duration of a test.
class Verslagtest : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override { zet_taal_engels(false); }
};

}  // namespace

TEST_F(Verslagtest, TekstWordtTitelUitlegEnOplossing) {
  struct Geval {
    const char* sleutel;
    std::vector<std::string> argumenten;
    std::string titel, uitleg, oplossing;
  } gevallen[] = {
      // Three pieces, each trimmed, the placeholders filled in.
      {"CPdfTabelZonderKop", {"2"}, "2 tables without header cells", "", ""},
      // One piece: the whole text is the title.
      {"CPdfTekstGoed", {}, "Every page contains real text.", "", ""},
      // A key in neither table is its own text.
      {"GeenSleutelZoals", {}, "GeenSleutelZoals", "", ""},
      // A "||" inside an argument stays in the title.
      {"CPdfTitel", {"Jaarverslag || bijlage"}, "The PDF has a title: Jaarverslag || bijlage", "", ""},
      // A NUL in an argument would end the text field's text: U+FFFD.
      {"CPdfTitel", {std::string("a\0b", 3)}, "The PDF has a title: a\xEF\xBF\xBD" "b", "", ""},
  };
  for (const auto& g : gevallen) {
    Verslag v;
    voeg_bevinding_toe(v, Niveau::LetOp, g.sleutel, g.argumenten);
    ASSERT_EQ(v.bevindingen.size(), 1u);
    EXPECT_EQ(v.bevindingen[0].titel, g.titel);
    EXPECT_EQ(v.bevindingen[0].niveau, Niveau::LetOp);
    if (std::string_view(g.sleutel) == "CPdfTabelZonderKop") {
      EXPECT_NE(v.bevindingen[0].uitleg, "");
      EXPECT_NE(v.bevindingen[0].oplossing, "");
    } else {
      EXPECT_EQ(v.bevindingen[0].uitleg, g.uitleg);
      EXPECT_EQ(v.bevindingen[0].oplossing, g.oplossing);
    }
  }
}

TEST(Bevinding, StukkenVanDeTekst) {
  struct Geval {
    std::string tekst;
    std::string titel, uitleg, oplossing;
  } gevallen[] = {
      // A fourth piece is dropped.
      {" Titel || Waarom || Hoe || Weg ", "Titel", "Waarom", "Hoe"},
      // A second piece of spaces is empty; the third still fills the fix.
      {"Titel ||    || Hoe", "Titel", "", "Hoe"},
      {"Alleen || uitleg", "Alleen", "uitleg", ""},
      // Arguments fill every piece, and are trimmed with it.
      {"{0} ||  {1} ", "a", "b", ""},
  };
  for (const auto& g : gevallen) {
    Bevinding b = maak_bevinding(g.tekst, {" a", "b "}, Niveau::Goed, {"pagina 1"});
    EXPECT_EQ(b.titel, g.titel) << g.tekst;
    EXPECT_EQ(b.uitleg, g.uitleg) << g.tekst;
    EXPECT_EQ(b.oplossing, g.oplossing) << g.tekst;
    EXPECT_EQ(b.plaatsen, std::vector<std::string>{"pagina 1"});
  }
  // A NUL in a place becomes U+FFFD as well.
  EXPECT_EQ(maak_bevinding("x", {}, Niveau::Goed, {std::string("a\0", 2)}).plaatsen[0], "a\xEF\xBF\xBD");
}

TEST(Paginalijst, GesorteerdEnZonderHerhaling) {
  auto plaatsen = paginalijst({5, 3, 5, 12});
  EXPECT_EQ(plaatsen, (std::vector<std::string>{"pagina 3", "pagina 5", "pagina 12"}));
  EXPECT_TRUE(paginalijst({}).empty());
}

TEST(Veldplaatsen, AlleenVeldenZonderAlternatieveNaam) {
  std::vector<ControleVeld> velden = {{"Text12", 2, ""}, {"naam", 1, "Uw naam"}, {"", 3, ""}};
  EXPECT_EQ(veldplaatsen(velden), (std::vector<std::string>{"Text12 (pagina 2)", " (pagina 3)"}));
}
