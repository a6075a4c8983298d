// The model's dialogs under Wine, in the reading window, answered by the
// window driver's script as a user would: the look dialog on a scan answered
// by the stand-in engine, the message for a document without pictures, the
// translation of a text of three pieces, the download offered when the model
// is missing (No, and Yes against the stand-in hub and nginx), and the main
// window's Settings command for the model: its size and its removal.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "kern/teksten.h"
#include "taalmodel/bestanden.h"
#include "taalmodel/dialogen.h"
#include "taalmodel/motor.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/testhulp.h"
#include "tests/taalmodel/nephub.h"
#include "tests/vensters/leeshulp.h"
#include "vensters/delen/tekstvenster.h"
#include "vensters/hoofdvenster.h"

namespace {

struct Modeldialogen : Leesvenster {
  fs::path map = map_.map() / "model";
  std::vector<std::string> oud;
  const std::vector<const char*> variabelen{"QUORVEL_TAALMODEL", "QUORVEL_PROEF_HUB", "QUORVEL_PROEF_MOTORBRON",
                                            "QUORVEL_HFMAP"};
  std::string motor = lees_bestand(pad(NEPMOTOR)).value_or("");

  void SetUp() override {
    Leesvenster::SetUp();
    for (auto* v : variabelen) oud.push_back(omgevingsvariabele(v).value_or(""));
    zet_omgeving("QUORVEL_TAALMODEL", pad_tekst(map));
    vergeet_geweigerde_download();
  }
  void TearDown() override {
    stop_motor();
    for (HWND w : open_tekstvensters()) DestroyWindow(w);
    for (std::size_t i = 0; i < variabelen.size(); ++i) zet_omgeving(variabelen[i], oud[i]);
    Leesvenster::TearDown();
  }
  void installeer(const std::string& motorbestand) {
    ASSERT_TRUE(maak_mappen(map / "motor"));
    ASSERT_TRUE(schrijf_bestand(map / "motor" / "llama-server.exe", motorbestand));
    ASSERT_TRUE(schrijf_bestand(map / "model.gguf", "GGUF"));
    ASSERT_TRUE(schrijf_bestand(map / "mmproj.gguf", "GGUF"));
  }
  void installeer() { installeer(motor); }
  // Opens the reading window and shows the document in it.
  static void toon(LaadUitkomst uitkomst) {
    ASSERT_TRUE(toon_leesvenster(nullptr));
    toon_document(std::move(uitkomst), false);
    pomp();
  }
  static Document scan(std::size_t paginas) {
    auto b = nieuw_document("Brief");
    for (std::size_t p = 1; p <= paginas; ++p) {
      voeg_paginakop_toe(b, p, paginas);
      voeg_alinea_toe(b, "Tekst van pagina " + std::to_string(p));
      b.beelden.push_back(pak_in(*wit_beeld(40 + static_cast<std::uint32_t>(p), 30)));
      b.beeldpaginas.push_back(p);
    }
    return document_klaar(std::move(b));
  }
  // Runs the command while the script answers its dialogs; a dialog the
  // script does not expect is closed and fails the test, so that the command
  // never waits for an answer.
  static void met_antwoorden(std::vector<bestuurder::Stap> stappen, const std::function<void()>& actie) {
    auto spel = bestuurder::speel(std::move(stappen), bestuurder::Daarna::Sluiten);
    actie();
    EXPECT_EQ(spel->fout, "");
    EXPECT_EQ(spel->volgende, spel->stappen.size());
    for (const auto& g : spel->onverwacht) {
      std::string teksten;
      for (const auto& t : g.teksten) teksten += " | " + t;
      ADD_FAILURE() << "onverwacht venster: " << g.titel << teksten;
    }
  }
};

TEST_F(Modeldialogen, HandwritingOfThePageUnderTheCaret) {
  installeer();
  toon(LaadUitkomst{scan(3), Bronbestand{}});
  ASSERT_TRUE(leesvenster_hwnd());
  auto staat = leesvenster_staat();
  ASSERT_TRUE(staat && staat->document);
  auto begin2 = static_cast<WPARAM>(staat->document->paginabegin.at(1) + 3);
  SendMessageW(tekstvak(), EM_SETSEL, begin2, begin2);
  met_antwoorden({}, [] { opdracht(LEES_HANDSCHRIFT); });
  EXPECT_EQ(tekstvenster_tekst(), "Nepantwoord 1");
  auto verzoeken = lees_bestand(map / "motor" / "nepmotor-verzoeken.txt").value_or("");
  EXPECT_NE(verzoeken.find("data:image/jpeg;base64,"), std::string::npos);
}

// Cancel a second into a question whose answer drips in: the dialog returns
// at once without a window or a message, the job's request ends within a
// moment and the engine sees the connection go; the next question is
// answered.
TEST_F(Modeldialogen, CancelStopsTheQuestionAtOnce) {
  installeer();
  ASSERT_TRUE(schrijf_bestand(map / "motor" / "nepmotor.txt", "chat druppel\n"));
  toon(LaadUitkomst{scan(1), Bronbestand{}});
  auto motorlog = [this] { return lees_bestand(map / MOTOR_LOG).value_or(""); };
  std::optional<std::chrono::steady_clock::time_point> gevraagd, geannuleerd;
  bestuurder::straks([&] {
    auto nu = std::chrono::steady_clock::now();
    if (!gevraagd) {
      if (motorlog().find("POST /v1/chat/completions") != std::string::npos) gevraagd = nu;
      return false;
    }
    if (nu - *gevraagd < std::chrono::seconds(1)) return false;
    HWND w = bestuurder::nieuw_venster(nullptr);
    if (!w || !bestuurder::voortgangsbalk(w)) return false;
    geannuleerd = nu;
    bestuurder::klik(w, IDCANCEL);
    return true;
  });
  met_antwoorden({}, [] { opdracht(LEES_HANDSCHRIFT); });
  bestuurder::stop_timerstappen();
  ASSERT_TRUE(geannuleerd);
  EXPECT_LT(std::chrono::steady_clock::now() - *geannuleerd, std::chrono::seconds(2));
  EXPECT_TRUE(open_tekstvensters().empty());
  EXPECT_NE(map_.logboek().find("Geannuleerd: " + tekst("HandschriftBezig")), std::string::npos);
  EXPECT_TRUE(bestuurder::wacht_tot(
      [&] { return map_.logboek().find("Taalmodel: de vraag werd gestopt.") != std::string::npos; }, 2'000))
      << map_.logboek();
  EXPECT_TRUE(bestuurder::wacht_tot(
      [&] { return motorlog().find("nepmotor: vraag verbroken") != std::string::npos; }, 2'000))
      << motorlog();
  ASSERT_TRUE(schrijf_bestand(map / "motor" / "nepmotor.txt", ""));
  met_antwoorden({}, [] { opdracht(LEES_HANDSCHRIFT); });
  EXPECT_EQ(tekstvenster_tekst(), "Nepantwoord 2");
}

TEST_F(Modeldialogen, DocumentWithoutPicturesSaysSoWithoutAskingForTheModel) {
  toon(LaadUitkomst{document_uit_tekst("Brief", "Alleen tekst."), Bronbestand{}});
  met_antwoorden({bestuurder::knop(IDOK, tekst("GeenBeeld"))}, [] { opdracht(LEES_HANDSCHRIFT); });
  EXPECT_TRUE(open_tekstvensters().empty());
}

TEST_F(Modeldialogen, TranslationOfThreePieces) {
  installeer();
  std::string tekst_;
  for (int i = 0; i < 3; ++i) tekst_ += (i ? "\n\n" : "") + std::string(2000, static_cast<char>('a' + i));
  toon(LaadUitkomst{document_uit_tekst("Brief", tekst_), Bronbestand{}});
  met_antwoorden({}, [] { opdracht(LEES_VERTALEN); });
  EXPECT_EQ(tekstvenster_tekst(), "Nepantwoord 1\r\n\r\nNepantwoord 2\r\n\r\nNepantwoord 3\r\n\r\n" + tekst("VertaalLetOp"));
}

TEST_F(Modeldialogen, MissingModelOffersTheDownload) {
  toon(LaadUitkomst{scan(1), Bronbestand{}});
  met_antwoorden({bestuurder::knop(IDNO, tekst("ModelNodig"))}, [] { opdracht(LEES_HANDSCHRIFT); });
  EXPECT_FALSE(fs::exists(map));
  vergeet_geweigerde_download();
  NepHub hub(pad(NGINX_MAP));
  hub.zet_repo("proef/model", {{"m-Q4_K_M.gguf", "GGUF model"}, {"mmproj-f16.gguf", "GGUF beeld"}});
  hub.zet_motor_zip(maak_zip({{"bin/llama-server.exe", motor, 0100755}}));
  zet_omgeving("QUORVEL_PROEF_HUB", hub.adres());
  zet_omgeving("QUORVEL_PROEF_MOTORBRON", hub.adres());
  zet_omgeving("QUORVEL_HFMAP", "proef/model");
  met_antwoorden({bestuurder::knop(IDYES, tekst("ModelNodig")), bestuurder::knop(IDOK, tekst("ModelKlaar"))},
                 [] { opdracht(LEES_HANDSCHRIFT); });
  EXPECT_TRUE(taalmodel_aanwezig());
  EXPECT_EQ(tekstvenster_tekst(), "Nepantwoord 1");
}

// Enter on the offer is No; after a No the commands only say that the model
// is missing, for the rest of the session, while the menu still offers it.
TEST_F(Modeldialogen, DownloadOfferDefaultsToNoAndIsAskedOncePerSession) {
  toon(LaadUitkomst{scan(1), Bronbestand{}});
  bool gesloten = false;
  {
    bestuurder::Bestuurder b([&] {
      HWND h = bestuurder::wacht_op_dialoog(
          [](HWND w) { return bestuurder::heeft_kind_met_tekst(w, tekst("ModelNodig")); });
      ASSERT_NE(h, nullptr);
      // Give the dialog its focus and default button before the key.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      bestuurder::toets(h, VK_RETURN);
      gesloten = bestuurder::sluit_het_af(h);
    });
    opdracht(LEES_HANDSCHRIFT);
  }
  EXPECT_TRUE(gesloten);
  EXPECT_FALSE(fs::exists(map));
  EXPECT_TRUE(open_tekstvensters().empty());
  for (int opdr : {LEES_HANDSCHRIFT, LEES_VERTALEN})
    met_antwoorden({bestuurder::knop(IDOK, tekst("ModelNietGeinstalleerd"))}, [opdr] { opdracht(opdr); });
  EXPECT_TRUE(open_tekstvensters().empty());
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  pomp();
  met_antwoorden({bestuurder::knop(IDNO, tekst("ModelNodig"))},
                 [&] { hoofdvenster_opdracht(hoofd, OPDRACHT_TAALMODEL); });
  DestroyWindow(hoofd);
  pomp();
}

// Settings > Language model in the main window.
TEST_F(Modeldialogen, MenuCommandNamesTheSizeAndRemovesTheModel) {
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  pomp();
  auto menu = [&](std::vector<bestuurder::Stap> stappen) {
    met_antwoorden(std::move(stappen), [&] { hoofdvenster_opdracht(hoofd, OPDRACHT_TAALMODEL); });
  };
  // Without the model the command offers the download; No fetches nothing.
  menu({bestuurder::knop(IDNO, tekst("ModelNodig"))});
  EXPECT_FALSE(fs::exists(map));

  // With it: the size of the folder in gigabytes, one decimal after a point
  // (a sparse model file of 3.2 GB beside a few small files).
  installeer("MZ");
  ASSERT_TRUE(zet_bestandsgrootte(map / "model.gguf", 3'200'000'000));
  const std::string vraag = tekst_met("ModelVerwijderenVraag", {"3.2"});
  menu({bestuurder::knop(IDNO, vraag)});
  EXPECT_TRUE(taalmodel_aanwezig());

  // A file that another program holds without sharing its removal: the
  // message says that it did not work, and the file stays.
  {
    BestandHandle vast(CreateFileW(breed(pad_tekst(map / "mmproj.gguf")).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(vast);
    menu({bestuurder::knop(IDYES, vraag), bestuurder::knop(IDOK, tekst("ModelMislukt"))});
    EXPECT_TRUE(fs::exists(map / "mmproj.gguf"));
  }

  // Yes removes the model's entries and then the empty folder.
  installeer("MZ");
  ASSERT_TRUE(zet_bestandsgrootte(map / "model.gguf", 3'200'000'000));
  menu({bestuurder::knop(IDYES, vraag), bestuurder::knop(IDOK, tekst("ModelVerwijderdTekst"))});
  EXPECT_FALSE(taalmodel_aanwezig());
  EXPECT_FALSE(fs::exists(map));
  DestroyWindow(hoofd);
  pomp();
}

}  // namespace
