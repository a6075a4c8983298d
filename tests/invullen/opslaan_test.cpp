// The save job: answers and signature into a new file that takes the
// target's place only when every step succeeded.
#include <gmock/gmock.h>

#include "invullen/handtekening.h"
#include "invullen/opslaan.h"
#include "tests/hulp/half_geschreven.h"
#include "tests/invullen/invul_hulp.h"

using ::testing::IsEmpty;

namespace {

class Opslaan : public InvulTest {
 protected:
  void SetUp() override {
    InvulTest::SetUp();
    bron_ = map_.map() / "aanvraag.pdf";
    ASSERT_TRUE(schrijf_bestand(bron_, *lees_bestand(invul_fixture("aanvraag.pdf"))));
    auto velden = lees_formuliervelden(bron_);
    ASSERT_TRUE(velden) << velden.error();
    velden_ = *velden;
    ASSERT_EQ(velden_.back().vraagtekst, "Handtekening aanvrager");
  }
  OpslagOpdracht opdracht(const fs::path& doel) const { return {velden_, doel, {InvulBron::Formulier{pad_tekst(bron_)}}}; }
  static std::vector<int> beelden(const fs::path& pdf) { return beelden_per_pagina(*lees_bestand(pdf)); }
  // No file of a save is left beside the target.
  void niets_achtergelaten() {
    EXPECT_THAT(half_geschreven_in(map_.map()), IsEmpty());
  }
  fs::path bron_;
  std::vector<Veld> velden_;
};

// The marker is never written: with a stored signature the image stands in
// its place, without one the answer is simply empty.
TEST_F(Opslaan, HandtekeningMerk) {
  velden_.front().waarde = "J.";
  velden_.back().waarde = "[mijn handtekening]";
  const fs::path zonder = map_.map() / "zonder.pdf";
  ASSERT_TRUE(werk_formulier_opslaan(opdracht(zonder)));
  EXPECT_EQ(beelden(zonder), (std::vector<int>{0, 0}));

  Beeld inkt = wit_doek(40, 10);
  for (std::size_t i = 0; i < inkt.pixels.size(); i += 4) inkt.pixels[i + 3] = i % 8 ? 0 : 255;
  ASSERT_TRUE(bewaar_handtekening(inkt));
  const fs::path met = map_.map() / "met.pdf";
  ASSERT_TRUE(werk_formulier_opslaan(opdracht(met)));
  EXPECT_EQ(beelden(met), (std::vector<int>{0, 1}));
  for (const fs::path& p : {zonder, met}) {
    auto terug = lees_formuliervelden(p);
    ASSERT_TRUE(terug);
    EXPECT_EQ(terug->front().waarde, "J.");
    EXPECT_EQ(terug->back().waarde, "");
  }
  niets_achtergelaten();
}

// A step that fails (here the signature, whose place is on a page the PDF
// does not have) leaves an existing target exactly as it was.
TEST_F(Opslaan, MisluktLaatDoelStaan) {
  ASSERT_TRUE(bewaar_handtekening(wit_doek(40, 10)));
  velden_.front().waarde = "J.";
  velden_.back().waarde = "[my signature]";
  velden_.back().pagina = 9;
  const fs::path doel = map_.map() / "bestaand.pdf";
  ASSERT_TRUE(schrijf_bestand(doel, "de vorige versie"));
  auto uit = werk_formulier_opslaan(opdracht(doel));
  ASSERT_FALSE(uit);
  EXPECT_EQ(uit.error(), tekst("OpslaanMislukt"));
  EXPECT_EQ(lees_bestand(doel), "de vorige versie");
  niets_achtergelaten();
}

// The source itself may be the target.
TEST_F(Opslaan, OverDeBronHeen) {
  velden_.front().waarde = "A.B.";
  ASSERT_TRUE(werk_formulier_opslaan(opdracht(bron_)));
  EXPECT_EQ(lees_formuliervelden(bron_)->front().waarde, "A.B.");
}

TEST_F(Opslaan, Plekken) {
  velden_[0].waarde = "[my signature]";
  velden_.back().waarde = "[my signature]";
  auto plekken = handtekening_plekken(velden_);
  ASSERT_EQ(plekken.size(), 2u);
  EXPECT_EQ(plekken[0].heeft_widget, 1u);
  EXPECT_EQ(plekken[0].widget, velden_[0].annots[0]);
  EXPECT_EQ(plekken[1].pagina, 1u);
  EXPECT_EQ(plekken[1].x, 200);
  EXPECT_EQ(plekken[1].y, 660);
  EXPECT_EQ(plekken[1].breedte, 200);
  EXPECT_EQ(plekken[1].hoogte, 50);
  Veld zonder_widget;
  zonder_widget.waarde = "[my signature]";
  EXPECT_EQ(handtekening_plekken({zonder_widget}).front().heeft_widget, 0u);
}

}  // namespace
