// The pieces of the camera dialogs: the camera document's name, the photo's
// text, the product window's title and the consent, and the jobs behind the
// dialogs (faces and the model over the stand-in engine, the product look-up
// over a stand-in database).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "camera/dialoogdelen.h"
#include "camera/gezichten.h"
#include "kern/achtergrondwerk.h"
#include "kern/teksten.h"
#include "taalmodel/motor.h"
#include "tests/hulp/nepserver.h"
#include "tests/hulp/testhulp.h"

namespace {

class Cameradialogen : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override {
    zet_gezichtzoeker({});
    zet_taal_engels(false);
  }
  TijdelijkeGegevensmap map_;
  std::string logboek() { return lees_bestand(map_.gegevens() / "logboek.txt").value_or(""); }
};

TEST_F(Cameradialogen, DocumentNameHasNoSecondsAndAFullStopInTheTime) {
  EXPECT_EQ(cameradocument_naam({2026, 3, 5, 14, 7, 59}), "Camera 2026-03-05 14.07");
  EXPECT_EQ(cameradocument_naam({2026, 3, 5, 14, 7, 0}), cameradocument_naam({2026, 3, 5, 14, 7, 31}));
  EXPECT_EQ(cameradocument_naam({987, 12, 31, 0, 0, 1}), "Camera 0987-12-31 00.00");
}

TEST_F(Cameradialogen, ModelAnswerLineEndsBecomeCrLfOnly) {
  const std::vector<std::pair<std::string, std::string>> gevallen{
      {"a\nb", "a\r\nb"},          {"a\r\nb", "a\r\nb"},       {"a\r\n\nb\n", "a\r\n\r\nb\r\n"},
      {"a\r\r\nb", "a\r\r\nb"},    {"", ""},                    {"\n\n", "\r\n\r\n"},
  };
  for (const auto& [in, uit] : gevallen) EXPECT_EQ(met_crlf(in), uit) << in;
}

TEST_F(Cameradialogen, PhotoText) {
  const std::string gezichten = tekst("GezichtGeen");
  const std::string kop = tekst("FotoKopGezichten") + "\r\n" + gezichten + "\r\n\r\n" + tekst("FotoKopBeschrijving") +
                          "\r\n";
  struct Geval {
    const char* waarom;
    bool donker;
    std::optional<Resultaat<std::string>> model;
    std::string verwacht;
  } gevallen[] = {
      {"no model asked", false, std::nullopt, kop + tekst("FotoGeenModel")},
      {"the model's answer", false, Resultaat<std::string>("A room.\nA chair."), kop + "A room.\r\nA chair."},
      {"the model failed", false, Resultaat<std::string>(Fout("no answer")),
       kop + tekst_met("FotoModelFout", {"no answer"})},
      {"dark: the warning first", true, std::nullopt,
       tekst("FotoDonker") + "\r\n\r\n" + kop + tekst("FotoGeenModel")},
  };
  for (const auto& g : gevallen) EXPECT_EQ(fototekst(g.donker, {gezichten, g.model}), g.verwacht) << g.waarom;
}

TEST_F(Cameradialogen, ProductWindowTitleAndConsent) {
  Product p;
  EXPECT_EQ(productvenster_titel(p), "Product");
  p.naam = "Hagelslag";
  EXPECT_EQ(productvenster_titel(p), "Product - Hagelslag");
  const std::vector<std::pair<std::optional<std::string>, bool>> gevallen{
      {std::nullopt, false}, {"ja", true}, {"Ja", false}, {"nee", false}, {"ja ", false}, {"", false},
  };
  for (const auto& [waarde, ja] : gevallen) EXPECT_EQ(product_toestemming(waarde), ja) << waarde.value_or("(none)");
}

TEST_F(Cameradialogen, DescriptionTellsTheFacesAndLeavesTheModelAloneWhenNotReady) {
  zet_gezichtzoeker([](const Beeld&) -> Resultaat<std::vector<Gezicht>> {
    return std::vector<Gezicht>{{100, 200, 100, 100}};
  });
  Voortgang v;
  CameraFoto foto{*wit_beeld(640, 480), true};
  auto b = werk_foto_beschrijven(v, foto, false);
  EXPECT_EQ(b.gezichten, beschrijf_gezichten({{100, 200, 100, 100}}, 640, 480, true));
  EXPECT_NE(b.gezichten.find("on your right"), std::string::npos) << b.gezichten;
  EXPECT_FALSE(b.model);
  EXPECT_NE(logboek().find("Gezichten: 1"), std::string::npos);
  EXPECT_EQ(v.staat.neem().tekst, tekst("FotoGezichtenZoeken"));
}

TEST_F(Cameradialogen, DetectorFailureStandsAsTheFacesText) {
  zet_gezichtzoeker([](const Beeld&) -> Resultaat<std::vector<Gezicht>> { return Fout(tekst("GezichtNietMogelijk")); });
  Voortgang v;
  auto b = werk_foto_beschrijven(v, CameraFoto{*wit_beeld(64, 48), false}, false);
  EXPECT_EQ(b.gezichten, tekst("GezichtNietMogelijk"));
  EXPECT_NE(logboek().find("Gezichtsherkenning: " + tekst("GezichtNietMogelijk")), std::string::npos);
}

// The model's stand-in engine, installed into a throw-away model folder.
struct MetModel : Cameradialogen {
  fs::path map = map_.map() / "model";
  std::string oud = omgevingsvariabele("QUORVEL_TAALMODEL").value_or("");
  void SetUp() override {
    Cameradialogen::SetUp();
    zet_omgeving("QUORVEL_TAALMODEL", pad_tekst(map));
    zet_gezichtzoeker([](const Beeld&) -> Resultaat<std::vector<Gezicht>> { return std::vector<Gezicht>{}; });
  }
  void TearDown() override {
    stop_motor();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    zet_omgeving("QUORVEL_TAALMODEL", oud);
    Cameradialogen::TearDown();
  }
  void installeer() {
    ASSERT_TRUE(maak_mappen(map / "motor"));
    fs::copy_file(pad(NEPMOTOR), map / "motor" / "llama-server.exe");
    ASSERT_TRUE(schrijf_bestand(map / "model.gguf", "GGUF"));
    ASSERT_TRUE(schrijf_bestand(map / "mmproj.gguf", "GGUF"));
  }
};

TEST_F(MetModel, ReadyModelIsAskedAboutThePhoto) {
  installeer();
  Voortgang v;
  auto b = werk_foto_beschrijven(v, CameraFoto{*wit_beeld(64, 48), true}, true);
  EXPECT_EQ(b.gezichten, tekst("GezichtGeen"));
  ASSERT_TRUE(b.model);
  ASSERT_TRUE(*b.model) << b.model->error();
  EXPECT_EQ(**b.model, "Nepantwoord 1");
  auto verzoeken = lees_bestand(map / "motor" / "nepmotor-verzoeken.txt").value_or("");
  EXPECT_NE(verzoeken.find("data:image/jpeg;base64,"), std::string::npos);
  EXPECT_EQ(v.staat.neem().tekst, tekst("KijkDuurt"));
}

TEST_F(MetModel, ModelThatIsGoneGivesItsErrorText) {
  Voortgang v;
  auto b = werk_foto_beschrijven(v, CameraFoto{*wit_beeld(64, 48), true}, true);
  ASSERT_TRUE(b.model);
  ASSERT_FALSE(*b.model);
  EXPECT_EQ(b.model->error(), tekst("ModelNietGeinstalleerd"));
}

TEST_F(Cameradialogen, LookUpJobSaysWhatItLooksUp) {
  NepServer server([](const NepVerzoek&, NepVerbinding& v) {
    v.stuur(nep_antwoord(200, R"({"status":1,"product":{"product_name":"Thee"}})"));
  });
  std::string oud = omgevingsvariabele("QUORVEL_PROEF_PRODUCTEN").value_or("");
  std::string a = server.adres("");
  zet_omgeving("QUORVEL_PROEF_PRODUCTEN", a + ";" + a + ";" + a + ";" + a);
  Voortgang v;
  auto r = werk_product_opzoeken(v, "5449000000996");
  zet_omgeving("QUORVEL_PROEF_PRODUCTEN", oud);
  ASSERT_TRUE(r) << r.error();
  ASSERT_TRUE(*r);
  EXPECT_EQ((*r)->naam, "Thee");
  EXPECT_EQ(v.staat.neem().tekst, tekst_met("ProductZoekenTekst", {"5449000000996"}));
}

}  // namespace
