// The camera dialogs under Wine, started from the reading window's keys and
// answered as a user would: the stand-in camera plays pictures from a
// folder, a stand-in database answers the product look-ups and the model's
// stand-in engine describes the photos.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "camera/dialoogdelen.h"
#include "kern/teksten.h"
#include "taalmodel/dialogen.h"
#include "taalmodel/motor.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/nepserver.h"
#include "tests/vensters/leeshulp.h"
#include "vensters/delen/tekstvenster.h"
#include "vensters/uitkomsten.h"

namespace {

fs::path fixture(const std::string& naam) { return pad(QUORVEL_CAMERA_FIXTURES) / naam; }
// The photographed codes and their texts, from the code reader's fixtures.
fs::path codefixture(const std::string& naam) { return pad(QUORVEL_CODE_FIXTURES) / naam; }
fs::path camerafoto(const std::string& naam) { return pad(QUORVEL_CAMERAFOTOS) / ("camera-" + naam + ".png"); }

// The first words of a text: enough to know a dialog by.
std::string begin_van(const std::string& sleutel) { return tekst(sleutel).substr(0, 24); }

struct Tekstvenster {
  std::string titel, tekst;
};

struct Cameravensters : Leesvenster {
  const std::vector<const char*> variabelen{"QUORVEL_PROEF_CAMERA", "QUORVEL_PROEF_PRODUCTEN", "QUORVEL_TAALMODEL"};
  std::vector<std::string> oud;
  fs::path model = map_.map() / "model";
  fs::path camera = map_.map() / "camera";

  void SetUp() override {
    Leesvenster::SetUp();
    for (auto* v : variabelen) oud.push_back(omgevingsvariabele(v).value_or(""));
    zet_omgeving("QUORVEL_TAALMODEL", pad_tekst(model));
    vergeet_geweigerde_download();
    ASSERT_TRUE(maak_mappen(camera));
    zet_omgeving("QUORVEL_PROEF_CAMERA", pad_tekst(camera));
    ASSERT_TRUE(toon_leesvenster(nullptr));
    pomp();
  }
  void TearDown() override {
    stop_motor();
    for (HWND w : open_tekstvensters()) DestroyWindow(w);
    for (std::size_t i = 0; i < variabelen.size(); ++i) zet_omgeving(variabelen[i], oud[i]);
    Leesvenster::TearDown();
  }
  // The pictures the stand-in camera plays, in this order.
  void beelden(const std::vector<fs::path>& paden) {
    for (std::size_t i = 0; i < paden.size(); ++i) {
      auto doel = camera / (std::to_string(i) + paden[i].extension().string());
      fs::copy_file(paden[i], doel);
    }
  }
  void installeer_model() {
    ASSERT_TRUE(maak_mappen(model / "motor"));
    fs::copy_file(pad(NEPMOTOR), model / "motor" / "llama-server.exe");
    ASSERT_TRUE(schrijf_bestand(model / "model.gguf", "GGUF"));
    ASSERT_TRUE(schrijf_bestand(model / "mmproj.gguf", "GGUF"));
  }
  // Runs a reading-window command with the answers, and checks that every
  // answer found its dialog.
  static std::vector<bestuurder::Gezien> doe(int id, std::vector<bestuurder::Stap> stappen) {
    std::size_t n = stappen.size();
    auto spel = bestuurder::speel(std::move(stappen));
    opdracht(id);
    EXPECT_EQ(spel->fout, "");
    EXPECT_EQ(spel->gezien.size(), n);
    return spel->gezien;
  }
  // The text window that opened, read back; empty when none did. With
  // BESTUURDER_PAUZE_MS it stays up that long first, for a screenshot.
  static Tekstvenster tekstvenster() {
    HWND open = wacht_op_tekstvenster();
    if (!open) return {};
    if (auto pauze = omgevingsvariabele("BESTUURDER_PAUZE_MS")) {
      auto tot = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::stoi(*pauze));
      while (std::chrono::steady_clock::now() < tot) {
        pomp();
        Sleep(20);
      }
    }
    return {tekst_van(open), tekst_van(GetDlgItem(open, 10))};
  }
  std::string logboek() { return lees_bestand(map_.gegevens() / "logboek.txt").value_or(""); }
  static bool focus_in_tekstvak() { return GetFocus() == tekstvak(); }
};

// The product databases' stand-in: every look-up gets the same reply.
struct Databank {
  std::string antwoord;
  NepServer server{[this](const NepVerzoek&, NepVerbinding& v) { v.stuur(nep_antwoord(200, antwoord)); }};
  explicit Databank(const std::string& fixture_naam) {
    antwoord = lees_bestand(fixture("product/" + fixture_naam)).value_or("");
    std::string vier;
    for (int i = 0; i < 4; ++i) vier += (i ? ";" : "") + server.adres("/db" + std::to_string(i));
    zet_omgeving("QUORVEL_PROEF_PRODUCTEN", vier);
  }
};

}  // namespace

TEST_F(Cameravensters, WithoutReadingWindowNothingIsShown) {
  DestroyWindow(leesvenster_hwnd());
  pomp();
  auto spel = bestuurder::speel({bestuurder::Stap{bestuurder::Stap::Annuleer}});
  camera_opdracht(Cameraopdracht::Kiezen);
  camera_opdracht(Cameraopdracht::Foto);
  camera_opdracht(Cameraopdracht::Product);
  camera_opdracht(Cameraopdracht::Brief);
  for (auto& [id, s] : bestuurder::spellen()) KillTimer(nullptr, id);
  bestuurder::spellen().clear();
  EXPECT_TRUE(spel->gezien.empty());
}

TEST_F(Cameravensters, ChooserShowsThreeWaysAndCancelGivesTheFocusBack) {
  auto gezien = doe(LEES_CAMERA, {bestuurder::Stap{bestuurder::Stap::Annuleer, 0, 0, tekst("CameraKiesKop")}});
  ASSERT_EQ(gezien.size(), 1u);
  for (const char* k : {"KnopCameraBrief", "KnopCameraFoto", "KnopCameraProduct"}) {
    std::string titel = tekst(k).substr(0, tekst(k).find('\n'));
    EXPECT_TRUE(bestuurder::toont(gezien[0], titel)) << titel;
  }
  EXPECT_TRUE(focus_in_tekstvak());
  EXPECT_TRUE(open_tekstvensters().empty());
}

TEST_F(Cameravensters, PhotoWithoutModelTellsTheFacesPartAndNoDescription) {
  beelden({camerafoto("goed")});
  doe(LEES_FOTO_BESCHRIJVEN,
      {bestuurder::knop(IDYES, begin_van("FotoUitleg")), bestuurder::knop(IDNO, tekst("ModelNodig"))});
  auto venster = tekstvenster();
  EXPECT_EQ(venster.titel, tekst("FotoTitel") + " - Quorvel");
  EXPECT_EQ(venster.tekst, fototekst(false, {tekst("GezichtNietMogelijk"), std::nullopt}));
  EXPECT_NE(logboek().find("Gezichtsherkenning: " + tekst("GezichtNietMogelijk")), std::string::npos);
}

TEST_F(Cameravensters, DarkPhotoFromTheChooserIsDescribedByTheModel) {
  installeer_model();
  beelden({camerafoto("donker")});
  doe(LEES_CAMERA,
      {bestuurder::knop(KNOP_KIES_FOTO, tekst("CameraKiesKop")), bestuurder::knop(IDYES, begin_van("FotoUitleg"))});
  auto venster = tekstvenster();
  EXPECT_EQ(venster.tekst, fototekst(true, {tekst("GezichtNietMogelijk"), Resultaat<std::string>("Nepantwoord 1")}));
}

TEST_F(Cameravensters, PhotoWithoutCameraWarnsAndGivesTheFocusBack) {
  auto gezien = doe(LEES_FOTO_BESCHRIJVEN,
                    {bestuurder::knop(IDYES, begin_van("FotoUitleg")), bestuurder::knop(IDOK, begin_van("CameraGeen"))});
  EXPECT_TRUE(open_tekstvensters().empty());
  EXPECT_TRUE(focus_in_tekstvak());
  EXPECT_NE(logboek().find("Melding: " + tekst("FotoTitel") + " | " + begin_van("CameraGeen")), std::string::npos);
}

TEST_F(Cameravensters, NoToThePhotoQuestionStartsNoCamera) {
  beelden({camerafoto("goed")});
  doe(LEES_FOTO_BESCHRIJVEN, {bestuurder::knop(IDNO, begin_van("FotoUitleg"))});
  EXPECT_TRUE(open_tekstvensters().empty());
  EXPECT_TRUE(focus_in_tekstvak());
  EXPECT_EQ(logboek().find("Gezicht"), std::string::npos);
}

TEST_F(Cameravensters, FoundProductAfterConsentWhichIsAskedOnce) {
  beelden({codefixture("foto_ean.jpg")});
  Databank databank("gevonden.json");
  auto eerst = doe(LEES_PRODUCT, {bestuurder::knop(IDYES, begin_van("ProductUitleg")),
                             bestuurder::knop(IDYES, tekst("ProductInternetKop"))});
  auto venster = tekstvenster();
  EXPECT_EQ(venster.titel, "Product - Peanut butter - Quorvel");
  EXPECT_NE(venster.tekst.find("Open Food Facts"), std::string::npos) << venster.tekst;
  std::string code = lees_bestand(codefixture("ean.txt")).value_or("?");
  EXPECT_NE(venster.tekst.find(code), std::string::npos) << venster.tekst;
  EXPECT_EQ(lees_instelling(INSTELLING_PRODUCT_INTERNET), "ja");
  EXPECT_NE(logboek().find("Product gevonden bij Open Food Facts."), std::string::npos);
  ASSERT_FALSE(databank.server.verzoeken().empty());
  EXPECT_NE(databank.server.verzoeken()[0].pad.find(code), std::string::npos);
  // The second product asks only the first question.
  for (HWND w : open_tekstvensters()) DestroyWindow(w);
  doe(LEES_PRODUCT, {bestuurder::knop(IDYES, begin_van("ProductUitleg"))});
  EXPECT_EQ(tekstvenster().titel, "Product - Peanut butter - Quorvel");
}

TEST_F(Cameravensters, DecliningTheConsentShowsOnlyTheNumber) {
  beelden({codefixture("foto_ean.jpg")});
  Databank databank("gevonden.json");
  zet_instelling(INSTELLING_PRODUCT_INTERNET, "Ja");
  doe(LEES_PRODUCT, {bestuurder::knop(IDYES, begin_van("ProductUitleg")),
                bestuurder::knop(IDNO, tekst("ProductInternetKop"))});
  std::string code = lees_bestand(codefixture("ean.txt")).value_or("?");
  EXPECT_EQ(tekstvenster().tekst, tekst_met("ProductAlleenNummer", {code}));
  EXPECT_TRUE(databank.server.verzoeken().empty());
  EXPECT_EQ(lees_instelling(INSTELLING_PRODUCT_INTERNET), "Ja");
}

TEST_F(Cameravensters, QrCodeIsExplainedWithoutAskingOrSending) {
  beelden({codefixture("foto_qr.jpg")});
  Databank databank("gevonden.json");
  doe(LEES_PRODUCT, {bestuurder::knop(IDYES, begin_van("ProductUitleg"))});
  auto venster = tekstvenster();
  EXPECT_EQ(venster.titel, "Product - Quorvel");
  EXPECT_TRUE(venster.tekst.starts_with("QR")) << venster.tekst;
  EXPECT_NE(venster.tekst.find("\r\n"), std::string::npos);
  EXPECT_TRUE(databank.server.verzoeken().empty());
  EXPECT_FALSE(lees_instelling(INSTELLING_PRODUCT_INTERNET));
}

TEST_F(Cameravensters, UnknownProductOffersToReadThePackage) {
  beelden({codefixture("foto_ean.jpg")});
  Databank databank("status0.json");
  zet_instelling(INSTELLING_PRODUCT_INTERNET, "ja");
  std::string code = lees_bestand(codefixture("ean.txt")).value_or("?");
  // Wine has no text recognition: the package's page is one without text.
  // Its barcode is found on it again, as on every recognised page.
  auto gezien = doe(LEES_PRODUCT, {bestuurder::knop(IDYES, begin_van("ProductUitleg")),
                              bestuurder::knop(KNOP_ONBEKEND_LEZEN, tekst("ProductOnbekendKop")),
                              bestuurder::knop(IDOK, tekst("LezenMeldingenKop")),
                              bestuurder::knop(IDOK, tekst("LezenGeenHerkenningKop"))});
  ASSERT_EQ(gezien.size(), 4u);
  EXPECT_TRUE(bestuurder::toont(gezien[1], tekst_met("ProductOnbekendTekst", {code}).substr(0, 40)));
  EXPECT_TRUE(bestuurder::toont(gezien[1], "Open Products Facts"));
  EXPECT_TRUE(bestuurder::toont(gezien[2], tekst_met("QrMelding", {"1", tekst("QrSoortStreep")})));
  EXPECT_EQ(databank.server.verzoeken().size(), 4u);
  auto staat = leesvenster_staat();
  ASSERT_TRUE(staat && staat->document);
  EXPECT_TRUE(staat->document->titel.starts_with("Camera 20")) << staat->document->titel;
}

TEST_F(Cameravensters, LetterInViewIsReadIntoTheReadingWindow) {
  beelden({camerafoto("goed")});
  // Wine has no text recognition: the notice names that cause first, not
  // pictures or handwriting.
  auto gezien = doe(LEES_CAMERA, {bestuurder::knop(KNOP_KIES_BRIEF, tekst("CameraKiesKop")),
                                  bestuurder::knop(IDYES, begin_van("CameraUitleg")),
                                  bestuurder::knop(IDOK, tekst("LezenGeenHerkenningKop"))});
  ASSERT_EQ(gezien.size(), 3u);
  EXPECT_TRUE(bestuurder::toont(gezien[2], tekst("OcrGeenTaal")));
  EXPECT_FALSE(bestuurder::toont(gezien[2], tekst_met("LezenScanTekst", {"1"})));
  auto staat = leesvenster_staat();
  ASSERT_TRUE(staat && staat->document);
  EXPECT_TRUE(staat->document->titel.starts_with("Camera 20")) << staat->document->titel;
  EXPECT_EQ(staat->document->titel.size(), 23u);
  EXPECT_NE(logboek().find("Document geopend: Camera 20"), std::string::npos);
  EXPECT_EQ(tekst_van(staat->venster), staat->document->titel + " - Quorvel");
}

TEST_F(Cameravensters, NoLetterKeepTryingThenDescribe) {
  beelden({camerafoto("leeg")});
  auto gezien = doe(LEES_CAMERA, {bestuurder::knop(KNOP_KIES_BRIEF, tekst("CameraKiesKop")),
                             bestuurder::knop(IDYES, begin_van("CameraUitleg")),
                             bestuurder::knop(KNOP_BRIEF_VERDER, tekst("CameraGeenBriefKop")),
                             bestuurder::knop(KNOP_BRIEF_BESCHRIJF, tekst("CameraGeenBriefKop")),
                             bestuurder::knop(IDNO, tekst("ModelNodig"))});
  // Keep trying asked no question again: the second no-letter dialog came next.
  ASSERT_EQ(gezien.size(), 5u);
  EXPECT_TRUE(bestuurder::toont(gezien[3], tekst("CameraGeenBriefKop")));
  auto venster = tekstvenster();
  EXPECT_EQ(venster.titel, tekst("FotoTitel") + " - Quorvel");
  EXPECT_TRUE(venster.tekst.starts_with(tekst("FotoKopGezichten"))) << venster.tekst;
  EXPECT_FALSE(leesvenster_staat()->document);
}

TEST_F(Cameravensters, NoLetterReadAnyway) {
  beelden({camerafoto("leeg")});
  doe(LEES_CAMERA, {bestuurder::knop(KNOP_KIES_BRIEF, tekst("CameraKiesKop")),
               bestuurder::knop(IDYES, begin_van("CameraUitleg")),
               bestuurder::knop(KNOP_BRIEF_TOCH, tekst("CameraGeenBriefKop")),
               bestuurder::knop(IDOK, tekst("LezenGeenHerkenningKop"))});
  auto staat = leesvenster_staat();
  ASSERT_TRUE(staat && staat->document);
  EXPECT_TRUE(staat->document->titel.starts_with("Camera 20")) << staat->document->titel;
}
