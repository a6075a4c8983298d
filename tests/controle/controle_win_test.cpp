// The check tile under Wine in a virtual display: the choice, the open
// dialog (which starts in controle_map and remembers the folder), the
// progress dialog, the report in the reading window with the heading jump,
// the logbook line; Cancel changes nothing; a failure is shown as a warning.
// Screenshots of a report in the three themes.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "controle/proef_controleren.h"
#include "controle/verslagdocument.h"
#include "documenten/pdfium.h"
#include "proef/schermafbeelding.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/nepserver.h"
#include "tests/vensters/leeshulp.h"
#include "vensters/delen/thema.h"

namespace {

fs::path fixtures() { return bronmap() / "tests" / "controle" / "fixtures"; }

std::string logboek() { return lees_bestand(instellingen_map() / "logboek.txt").value_or(""); }

bool is_bestandsdialoog(HWND d) { return bestuurder::bestandsnaamveld(d) != nullptr; }

void geen_dialogen_meer() {
  bestuurder::stop_timerstappen();
}

// Enter on the check tile; the steps queued by straks answer the dialogs.
void druk_op_de_tegel(HWND hoofd) {
  SendMessageW(hoofd, WM_COMMAND, OPDRACHT_CONTROLEREN, 0);
  for (int i = 0; i < 20; ++i) {
    pomp();
    Sleep(10);
  }
  geen_dialogen_meer();
}

// What the user sees and does during one check from the tile.
struct Beurt {
  int keuze = 5001;                  // the command link
  std::optional<std::wstring> naam;  // typed in the open dialog; none: Cancel
  std::string melding;               // the texts of a warning shown afterwards
  int dialogen = 0;
};

void speel(HWND hoofd, Beurt& b) {
  // 1: the check choice; 2: the open dialog; 3: a message with OK, when one
  // comes (the progress dialog in between closes by itself).
  auto stap = std::make_shared<int>(1);
  straks([&b, stap] {
    // Only this process's dialogs: other tests may show theirs meanwhile.
    auto eigen = bestuurder::dialogen_van(GetCurrentProcessId());
    if (eigen.empty()) return false;
    HWND d = eigen.front();
    if (*stap == 1 && !is_bestandsdialoog(d)) {
      ++b.dialogen;
      SendMessageW(d, WM_USER + 102 /* TDM_CLICK_BUTTON */, b.keuze, 0);
      *stap = 2;
    } else if (*stap == 2 && is_bestandsdialoog(d)) {
      ++b.dialogen;
      HWND naam = bestuurder::bestandsnaamveld(d);
      if (b.naam) {
        SetWindowTextW(naam, b.naam->c_str());
        PostMessageW(d, WM_COMMAND, IDOK, 0);
      } else {
        PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
      }
      *stap = 3;
    } else if (*stap == 3 && !is_bestandsdialoog(d) && bestuurder::venstertekst(d) == tekst("Programma")) {
      ++b.dialogen;
      for (const auto& k : bestuurder::kinderen(d)) b.melding += k.tekst + "\n";
      SendMessageW(d, WM_USER + 102, IDOK, 0);
      *stap = 4;
    }
    return false;
  });
  druk_op_de_tegel(hoofd);
}

// The web road: the choice, then the address typed into the question.
// Counts the windows seen: the choice, the question, and a message.
int speel_web(HWND hoofd, const std::wstring& adres) {
  auto stap = std::make_shared<int>(1);
  int gezien = 0;
  straks([&gezien, stap, adres] {
    auto eigen = bestuurder::dialogen_van(GetCurrentProcessId());
    HWND vraag = vind_venster(L"QuorvelKeuze");
    if (*stap == 1 && !eigen.empty()) {
      ++gezien;
      SendMessageW(eigen.front(), WM_USER + 102 /* TDM_CLICK_BUTTON */, 5003, 0);
      *stap = 2;
    } else if (*stap == 2 && vraag) {
      ++gezien;
      SetWindowTextW(GetDlgItem(vraag, 10), adres.c_str());
      PostMessageW(vraag, WM_COMMAND, IDOK, 0);
      *stap = 3;
    } else if (*stap == 3 && !eigen.empty() && bestuurder::venstertekst(eigen.front()) == tekst("Programma")) {
      ++gezien;
      SendMessageW(eigen.front(), WM_USER + 102, IDOK, 0);
      *stap = 4;
    }
    return false;
  });
  druk_op_de_tegel(hoofd);
  return gezien;
}

class ControleTegel : public Leesvenster {
 protected:
  void SetUp() override {
    Leesvenster::SetUp();
    zet_onderdelen_map(pad(PDF_ONDERDELEN));
    Startopties opties;
    opties.demo = true;
    hoofd_ = maak_hoofdvenster(opties);
    ASSERT_TRUE(hoofd_);
    pomp();
  }
  void TearDown() override {
    if (hoofd_) DestroyWindow(hoofd_);
    Leesvenster::TearDown();
  }
  HWND hoofd_ = nullptr;
};

}  // namespace

TEST_F(ControleTegel, PdfVanKeuzeTotVerslag) {
  zet_instelling(INSTELLING_CONTROLE_MAP, pad_tekst(fixtures()));
  Beurt b;
  b.naam = L"lo_verslag.pdf";  // a bare name: found only in the start folder
  speel(hoofd_, b);
  EXPECT_EQ(b.dialogen, 2);
  EXPECT_EQ(b.melding, "");
  ASSERT_TRUE(leesvenster_hwnd());

  // The same text as the self-test's report (in the same language).
  fs::path rapport = map_.map() / "controle.txt";
  ASSERT_EQ(proef_controleren({pad_tekst(fixtures() / "lo_verslag.pdf"), pad_tekst(rapport)}), 0);
  const std::string verwacht = lees_bestand(rapport).value_or("").substr(3);
  ASSERT_TRUE(wacht_op_tekst(verwacht)) << tekst_van(tekstvak());
  auto map = lees_instelling(INSTELLING_CONTROLE_MAP);
  ASSERT_TRUE(map);
  EXPECT_TRUE(fs::equivalent(pad(*map), fixtures())) << *map;
  EXPECT_NE(logboek().find("Gecontroleerd: lo_verslag.pdf (1 problemen, 1 let op).\r\n"), std::string::npos)
      << logboek();

  // Ctrl+K: the third heading is the first problem.
  auto staat = leesvenster_staat();
  ASSERT_TRUE(staat && staat->document);
  ASSERT_GE(staat->document->koppen.size(), 3u);
  kies_rij(2);
  opdracht(LEES_KOPPEN);
  const Kop& kop = staat->document->koppen[2];
  EXPECT_EQ(kop.titel.rfind("Problem 1: ", 0), 0u);
  EXPECT_EQ(selectie(), (std::pair<DWORD, DWORD>{static_cast<DWORD>(kop.begin), static_cast<DWORD>(kop.eind)}));
}

TEST_F(ControleTegel, AnnulerenLaatAllesZoals) {
  zet_instelling(INSTELLING_CONTROLE_MAP, "C:\\nergens");
  Beurt b;
  speel(hoofd_, b);
  EXPECT_EQ(b.dialogen, 2);
  EXPECT_EQ(lees_instelling(INSTELLING_CONTROLE_MAP), "C:\\nergens");
  EXPECT_FALSE(leesvenster_hwnd());
  EXPECT_EQ(logboek().find("Gecontroleerd"), std::string::npos);
}

TEST_F(ControleTegel, MisluktGeeftDeMelding) {
  fs::path oud = map_.map() / "brief.doc";
  ASSERT_TRUE(schrijf_bestand(oud, "oud"));
  Beurt b;
  b.keuze = 5002;
  b.naam = breed(pad_tekst(oud));
  speel(hoofd_, b);
  EXPECT_EQ(b.dialogen, 3);
  EXPECT_NE(b.melding.find(tekst("ControleMislukt")), std::string::npos) << b.melding;
  EXPECT_NE(b.melding.find(tekst("ControleOudWord")), std::string::npos) << b.melding;
  EXPECT_NE(logboek().find("Melding: " + tekst("ControleMislukt") + " | " + tekst("ControleOudWord")),
            std::string::npos);
  auto map = lees_instelling(INSTELLING_CONTROLE_MAP);
  ASSERT_TRUE(map);
  EXPECT_TRUE(fs::equivalent(pad(*map), map_.map())) << *map;
  EXPECT_FALSE(leesvenster_hwnd());
}

TEST_F(ControleTegel, WebpaginaVanTegelTotVerslag) {
  const auto pagina = lees_bestand(bronmap() / "tests" / "controle" / "web" / "gebreken.html");
  ASSERT_TRUE(pagina);
  NepServer server([&](const NepVerzoek&, NepVerbinding& v) { v.stuur(nep_antwoord(200, *pagina)); });
  const std::string adres = server.adres("/gebreken.html");
  EXPECT_EQ(speel_web(hoofd_, breed(adres)), 2);
  ASSERT_TRUE(leesvenster_hwnd());
  EXPECT_EQ(lees_instelling(INSTELLING_CONTROLE_WEBSITE), adres);

  // The same text as the self-test's report of the same address.
  fs::path rapport = map_.map() / "controle.txt";
  ASSERT_EQ(proef_controleren({adres, pad_tekst(rapport)}), 0);
  const std::string verwacht = lees_bestand(rapport).value_or("").substr(3);
  ASSERT_TRUE(wacht_op_tekst(verwacht)) << tekst_van(tekstvak());
  EXPECT_NE(logboek().find("Gecontroleerd: " + adres + " ("), std::string::npos) << logboek();
  // With CONTROLE_SCHERMAFBEELDINGEN set the report stays on screen a while,
  // for a picture of the display taken from outside.
  if (omgevingsvariabele("CONTROLE_SCHERMAFBEELDINGEN")) {
    for (int i = 0; i < 300; ++i) {
      pomp();
      Sleep(20);
    }
  }
  EXPECT_EQ(server.verzoeken().size(), 2u);
}

TEST_F(ControleTegel, LeegAdresStartNiets) {
  for (const wchar_t* adres : {L"", L"  https://  ", L"   "}) {
    zet_instelling(INSTELLING_CONTROLE_WEBSITE, "https://vorige.nl/");
    EXPECT_EQ(speel_web(hoofd_, adres), 2);
    EXPECT_EQ(lees_instelling(INSTELLING_CONTROLE_WEBSITE), "https://vorige.nl/");
    EXPECT_FALSE(leesvenster_hwnd());
    EXPECT_EQ(logboek().find("Gecontroleerd"), std::string::npos);
  }
}

TEST_F(ControleTegel, WebFoutGeeftDeMelding) {
  NepServer server([](const NepVerzoek&, NepVerbinding& v) { v.stuur(nep_antwoord(404, "weg")); });
  EXPECT_EQ(speel_web(hoofd_, breed(server.adres("/weg"))), 3);
  EXPECT_NE(logboek().find("Melding: " + tekst("ControleMislukt") + " | " + tekst_met("ControleWebStatus", {"404"})),
            std::string::npos)
      << logboek();
  EXPECT_FALSE(leesvenster_hwnd());
}

// Written to the folder named by CONTROLE_SCHERMAFBEELDINGEN (to look at),
// else to the test's own folder; the window's own surfaces carry the palette.
TEST_F(ControleTegel, VerslagInDeDrieThemas) {
  fs::path map = omgevingsvariabele("CONTROLE_SCHERMAFBEELDINGEN")
                     .transform([](const std::string& m) { return pad(m); })
                     .value_or(map_.map());
  // The palette is the main window's while it exists.
  DestroyWindow(hoofd_);
  hoofd_ = nullptr;
  pomp();
  auto verslag = controleer_invoer(pad_tekst(fixtures() / "nieuwsbrief.docx"));
  ASSERT_TRUE(verslag);
  for (const char* thema : {"licht", "donker", "hoog_contrast"}) {
    SCOPED_TRACE(thema);
    const bool hoog = std::string_view(thema) == "hoog_contrast";
    if (hoog) zet_hoog_contrast(true);
    else zet_instelling(INSTELLING_THEMA, thema);
    const Thema palet = huidig_thema();
    ASSERT_TRUE(toon_leesvenster(nullptr));
    toon_document(LaadUitkomst{maak_verslagdocument(*verslag), Bronbestand{"", false}}, false);
    ShowWindow(leesvenster_hwnd(), SW_RESTORE);
    SetWindowPos(leesvenster_hwnd(), HWND_TOPMOST, 20, 20, 1000, 760, SWP_SHOWWINDOW);
    for (int i = 0; i < 25; ++i) {
      pomp();
      RedrawWindow(leesvenster_hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Sleep(20);
    }
    fs::path bestand = map / (std::string("controleverslag_") + thema + ".bmp");
    EXPECT_TRUE(bewaar_schermafbeelding(leesvenster_hwnd(), bestand));
    EXPECT_TRUE(fs::exists(bestand));
    EXPECT_EQ(palet.hoog_contrast, hoog);
    DestroyWindow(leesvenster_hwnd());
    pomp();
    if (hoog) zet_hoog_contrast(std::nullopt);
  }
}
