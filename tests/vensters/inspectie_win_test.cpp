// An inspection run over the windows a user reaches from the main window,
// each opened as the program opens it, read as a screen reader reads it and
// walked with the keyboard: every control that takes the focus has a name,
// Tab leaves every control and a full round comes back, the window lies
// inside the work area, and the program's own windows give every button and
// every label before a field an access key of its own. The run is repeated
// at 200 % (192 dots per inch) in a prefix of its own.
#include <windows.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "documenten/document.h"
#include "invullen/invulvenster.h"
#include "kern/bestand.h"
#include "kern/dialogen.h"
#include "kern/teksten.h"
#include "kern/win_eigenaars.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/inspectie_win.h"
#include "tests/hulp/omgeving.h"
#include "tests/hulp/testhulp.h"
#include "tests/vensters/leeshulp.h"
#include "brieven/brief_venster.h"
#include "brieven/post.h"
#include "camera/camera_toegang.h"
#include "camera/dialoogdelen.h"
#include "vensters/delen/keuzevensters.h"
#include "vensters/delen/win.h"
#include "vensters/delen/tekstvenster.h"
#include "vensters/hoofdvenster.h"
#include "vensters/hoofdvenster_win.h"
#include "vensters/leesopdrachten.h"

using ::testing::IsEmpty;

namespace {

HWND h(Venster v) { return reinterpret_cast<HWND>(v); }

// The program's message loop, as pomp() runs it.
void via_lus(MSG& m) { verwerk_bericht(m); }

// A modal window's own loop: dialog navigation, then the window.
inspectie::Verwerker via_dialoog(HWND venster) {
  return [venster](MSG& m) {
    if (!IsDialogMessageW(venster, &m)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  };
}

inspectie::Opties eigen() {
  return {true, {tekst("KnopOk"), tekst("KnopAnnuleren"), tekst("KnopSluiten")}};
}

// A task dialog: its own buttons carry keys, the system's OK and Cancel none.
inspectie::Opties taakdialoog() {
  inspectie::Opties o = eigen();
  o.zonder_toets.insert(o.zonder_toets.end(), {"OK", "Cancel", "Annuleren"});
  return o;
}

// Inspects a window the program opened and waits on, with the options that
// fit it; the findings name the step they came from.
std::function<void(HWND)> inspecteer_in(std::vector<std::string>& fouten, const std::string& wat) {
  return [&fouten, wat](HWND w) {
    const bool taak = bestuurder::klasse(w) == "#32770";
    for (auto& f : inspectie::inspecteer(w, via_dialoog(w), taak ? taakdialoog() : eigen()))
      fouten.push_back(wat + ": " + f);
  };
}

class Inspectie : public Leesvenster {
 protected:
  void TearDown() override {
    bestuurder::stop_timerstappen();
    if (auto t = invul_toestand()) DestroyWindow(h(t->venster));
    if (auto s = schrijfvenster_staat()) DestroyWindow(h(s->venster));
    for (Venster v : open_tekstvensters()) DestroyWindow(h(v));
    if (auto hoofd = hoofdvenster_staat()) DestroyWindow(hoofd->venster);
    pomp();
    Leesvenster::TearDown();
  }
  // Inspects the modal window of this class that the call opens, then
  // cancels it.
  std::vector<std::string> modaal(const wchar_t* klasse, const std::function<void()>& open, bool toetsen = true) {
    std::vector<std::string> fouten;
    bool gezien = false;
    straks([&] {
      HWND w = nullptr;
      if (klasse) {
        w = vind_venster(klasse);
      } else {
        auto d = bestuurder::dialogen_van(GetCurrentProcessId());
        if (!d.empty()) w = d.front();
      }
      if (!w) return false;
      gezien = true;
      inspectie::Opties o = eigen();
      o.toegangstoetsen = toetsen;
      fouten = inspectie::inspecteer(w, via_dialoog(w), o);
      bestuurder::sluit(w);
      return true;
    });
    open();
    if (!gezien) fouten.push_back("het venster ging niet open");
    return fouten;
  }
  // The main window as a user meets it, without the start-up questions.
  HWND hoofdvenster() {
    Startopties opties;
    opties.demo = true;
    return maak_hoofdvenster(opties);
  }
  Document brief() {
    DocumentBouwer b = nieuw_document("Brief van de gemeente");
    voeg_kop_toe(b, "Aanslag");
    voeg_alinea_toe(b, "U moet voor 1 juni betalen.");
    return document_klaar(std::move(b));
  }
};

TEST_F(Inspectie, Hoofdvenster) {
  HWND hoofd = hoofdvenster();
  ASSERT_TRUE(hoofd);
  // The run at 200 % names its scale.
  if (auto dpi = omgevingsvariabele("QUORVEL_PROEF_DPI")) EXPECT_EQ(venster_dpi(hoofd), std::stoi(*dpi));
  EXPECT_THAT(inspectie::inspecteer(hoofd, via_lus, {false, {}}), IsEmpty());
}

TEST_F(Inspectie, LeesvensterMetEenBrief) {
  ASSERT_TRUE(toon_leesvenster(nullptr));
  toon_document(LaadUitkomst{brief(), Bronbestand{}}, false);
  pomp();
  EXPECT_THAT(inspectie::inspecteer(leesvenster_hwnd(), via_lus, eigen()), IsEmpty());
}

TEST_F(Inspectie, Tekstvenster) {
  toon_tekstvenster(nullptr, tekst("MenuSneltoetsen"), "Ctrl+O\nCtrl+N");
  HWND w = wacht_op_tekstvenster();
  ASSERT_TRUE(w);
  EXPECT_THAT(inspectie::inspecteer(w, via_lus, eigen()), IsEmpty());
}

// The list, input and form windows, with texts that hold an ampersand and
// labels that start with the same letter.
TEST_F(Inspectie, Keuzevensters) {
  ASSERT_TRUE(toon_leesvenster(nullptr));
  HWND eigenaar = leesvenster_hwnd();
  struct Geval {
    const char* naam;
    std::function<void()> open;
  };
  const Geval gevallen[] = {
      {"lijst", [&] { vraag_keuze(eigenaar, "Scanner", "Welke scanner?", std::vector<std::string>{"A", "B"}, "", 0); }},
      {"invoer", [&] { vraag_keuze(eigenaar, "Zoeken", "Zoek naar Smith & Zn:", std::nullopt, "tekst", 0); }},
      {"formulier",
       [&] {
         vraag_velden(eigenaar, "Herinnering", "Wanneer wilt u de herinnering?",
                      {{"Datum", "1-6-2027"}, {"Tijd", "09:00"}, {"Dag & uur", ""}, {"Omschrijving", "x"}});
       }},
  };
  for (const auto& g : gevallen) EXPECT_THAT(modaal(L"QuorvelKeuze", g.open), IsEmpty()) << g.naam;
}

// Each kind of question of the fill-in window: a line, several lines, a list
// and a check box.
TEST_F(Inspectie, InvulvensterPerSoortVraag) {
  ASSERT_TRUE(toon_leesvenster(nullptr));
  Veld naam;
  naam.vraagtekst = "Naam & voorletters";
  Veld toelichting;
  toelichting.vraagtekst = "Toelichting";
  toelichting.meerregelig = true;
  toelichting.y = 100;
  Veld kleur;
  kleur.soort = VeldSoort::Lijst;
  kleur.vraagtekst = "Kleur";
  kleur.opties = {"Blauw", "Groen"};
  kleur.y = 200;
  Veld akkoord;
  akkoord.soort = VeldSoort::Vinkje;
  akkoord.vraagtekst = "Akkoord";
  akkoord.y = 300;
  maak_invulvenster(leesvenster_hwnd(), {naam, toelichting, kleur, akkoord}, {false, false, false, false},
                    InvulBron{InvulBron::Formulier{"aanvraag.pdf"}}, "aanvraag");
  auto t = invul_toestand();
  ASSERT_TRUE(t);
  for (std::size_t i = 0; i < 4; ++i) {
    toon_vraag(i);
    pomp();
    EXPECT_THAT(inspectie::inspecteer(h(invul_toestand()->venster), via_lus, eigen()), IsEmpty()) << i;
  }
}

TEST_F(Inspectie, Briefvenster) {
  ASSERT_TRUE(toon_leesvenster(nullptr));
  toon_document(LaadUitkomst{brief(), Bronbestand{}}, false);
  pomp();
  kies_rij(0);
  typ_in(L"");
  opdracht(LEES_SCHRIJVEN);
  pomp();
  auto s = schrijfvenster_staat();
  ASSERT_TRUE(s);
  EXPECT_THAT(inspectie::inspecteer(h(s->venster), via_lus, eigen()), IsEmpty());
}

// The task dialogs are Windows' own: their names, Tab and place.
TEST_F(Inspectie, Taakdialogen) {
  ASSERT_TRUE(toon_leesvenster(nullptr));
  HWND eigenaar = leesvenster_hwnd();
  EXPECT_THAT(modaal(nullptr, [&] { vraag(eigenaar, "Opslaan?", "De brief is nog niet opgeslagen.", false); }),
              IsEmpty());
  EXPECT_THAT(modaal(nullptr, [&] { toon_dialoog(eigenaar, rondleiding_pagina(2)); }), IsEmpty());
}

// Every window a menu command of the main window opens, and each of the
// questions that follow, answered as the row says. The stores they touch are
// the test's throw-away data folder and model folder; no camera, scanner or
// model is there, so those commands end in the window that says so.
TEST_F(Inspectie, VanuitHetHoofdmenu) {
  const TijdelijkeOmgeving model("QUORVEL_TAALMODEL", pad_tekst(map_.map() / "taalmodel"));
  const TijdelijkeOmgeving camera(PROEF_CAMERA_VARIABELE, "");
  HWND hoofd = hoofdvenster();
  ASSERT_TRUE(hoofd);
  using namespace bestuurder;
  struct Rij {
    const char* wat;
    std::uint16_t opdracht;
    std::vector<Stap> antwoorden;
    std::function<void()> vooraf = {};
  };
  const Rij rijen[] = {
      {"Mijn post, leeg", OPDRACHT_POST, {knop(IDOK, tekst("PostLeegTekst"))}},
      {"Mijn post met een brief", OPDRACHT_POST,
       // All letters, the letter, Remove and No; then Search, Cancel, Cancel.
       {rij(1), rij(0), rij(2), knop(IDNO), rij(0), annuleer(), annuleer()},
       [&] { EXPECT_TRUE(voeg_toe_aan_post(brief(), "")); }},
      {"herinneringen", OPDRACHT_HERINNERINGEN, {rij(0), annuleer(), annuleer()}},
      {"mijn gegevens", OPDRACHT_GEGEVENS, {velden({"Ann Smith"}), knop(IDOK, tekst("GegevensBewaardTekst"))}},
      {"handtekening", OPDRACHT_HANDTEKENING, {annuleer()}},
      {"apparaten", OPDRACHT_APPARATEN, {knop(IDOK, tekst("ApparatenKlaar"))}},
      {"controleren", OPDRACHT_CONTROLEREN, {knop(5003), annuleer()}},
      {"taalmodel", OPDRACHT_TAALMODEL, {knop(IDNO, tekst("ModelNodigTekst"))}},
      {"camera", OPDRACHT_LEZEN,
       {knop(KEUZE_CAMERA), knop(KNOP_KIES_BRIEF), knop(IDYES, tekst("CameraUitleg")),
        knop(IDOK, tekst("CameraGeen"))}},
      {"foto", OPDRACHT_LEZEN,
       {knop(KEUZE_CAMERA), knop(KNOP_KIES_FOTO), knop(IDYES, tekst("FotoUitleg")), knop(IDOK, tekst("CameraGeen"))}},
      {"product", OPDRACHT_LEZEN,
       {knop(KEUZE_CAMERA), knop(KNOP_KIES_PRODUCT), knop(IDYES, tekst("ProductUitleg")),
        knop(IDOK, tekst("CameraGeen"))}},
      {"rondleiding", OPDRACHT_RONDLEIDING,
       {knop(KNOP_VOLGENDE), knop(KNOP_VOLGENDE), knop(KNOP_VOLGENDE), knop(KNOP_VOLGENDE), knop(KNOP_SLUITEN)}},
      {"over", OPDRACHT_OVER, {knop(IDOK)}},
      // A copy without the maker's address says so and opens no mail to nowhere.
      {"logboek mailen", OPDRACHT_LOGBOEK_MAILEN, {knop(IDOK, tekst("MailGeenAdresTekst"))}},
      {"brennik mailen", OPDRACHT_MAIL, {knop(IDOK, tekst("MailGeenAdresTekst"))}},
      {"mijn post uit", OPDRACHT_POST_AAN, {knop(IDNO, tekst("PostUitVraag"))}},
      {"mijn post aan", OPDRACHT_POST_AAN, {knop(IDOK, tekst("PostAanTekst"))}},
      {"updates bij het starten", OPDRACHT_UPDATES_BIJ_START, {knop(IDOK, tekst("UpdatesUitTekst"))}},
      {"weergave", OPDRACHT_THEMA_AUTO, {knop(IDOK, tekst("ThemaAutoTekst"))}},
      {"taal", OPDRACHT_ENGELS, {knop(IDOK, tekst("TaalGekozenTekst"))}},
  };
  for (const auto& r : rijen) {
    if (r.vooraf) r.vooraf();
    std::vector<std::string> fouten;
    auto spel = speel(r.antwoorden, Daarna::Sluiten, inspecteer_in(fouten, r.wat));
    hoofdvenster_opdracht(hoofd, r.opdracht);
    EXPECT_EQ(spel->fout, "") << r.wat;
    EXPECT_EQ(spel->volgende, r.antwoorden.size()) << r.wat;
    EXPECT_THAT(spel->onverwacht, IsEmpty()) << r.wat << ": " << (spel->onverwacht.empty() ? "" : spel->onverwacht[0].titel);
    spel.reset();
    EXPECT_THAT(fouten, IsEmpty()) << r.wat;
    if (leesvenster_hwnd()) DestroyWindow(leesvenster_hwnd());
    pomp();
  }
}

// The Help menu's documents and the logbook open in text windows beside the
// main window.
TEST_F(Inspectie, HulpdocumentenVanuitHetHoofdmenu) {
  HWND hoofd = hoofdvenster();
  ASSERT_TRUE(hoofd);
  for (auto opdracht : {OPDRACHT_HANDLEIDING, OPDRACHT_SNELTOETSEN, OPDRACHT_WIJZIGINGEN, OPDRACHT_PRIVACY,
                        OPDRACHT_LOGBOEK}) {
    hoofdvenster_opdracht(hoofd, static_cast<std::uint16_t>(opdracht));
    HWND w = wacht_op_tekstvenster();
    ASSERT_TRUE(w) << opdracht;
    EXPECT_THAT(inspectie::inspecteer(w, via_lus, eigen()), IsEmpty()) << opdracht;
    DestroyWindow(w);
    pomp();
  }
}

}  // namespace

namespace {

// The inspection itself finds what it looks for: a multi-line box that keeps
// Tab, a button without a name or key, a label whose key leads nowhere, and
// a window that sticks out of the work area.
TEST_F(Inspectie, VindtValEnNamelozeKnop) {
  bestuurder::registreer_proefklasse(L"ProefSlecht", DefWindowProcW);
  RECT werk{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &werk, 0);
  HWND w = CreateWindowExW(0, L"ProefSlecht", L"Slecht", WS_OVERLAPPEDWINDOW | WS_VISIBLE, werk.right - 200, 50, 400,
                           300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(w);
  auto kind = [&](const wchar_t* klasse, const wchar_t* tekst, DWORD stijl) {
    return CreateWindowExW(0, klasse, tekst, WS_CHILD | WS_VISIBLE | stijl, 10, 10, 100, 30, w, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  };
  kind(L"STATIC", L"&Opmerking", 0);
  kind(L"EDIT", L"", WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN);
  kind(L"BUTTON", L"", WS_TABSTOP);
  const auto fouten = inspectie::inspecteer(w, via_lus, eigen());
  auto gevonden = [&](const std::string& stuk) {
    return std::any_of(fouten.begin(), fouten.end(),
                       [&](const std::string& f) { return f.find(stuk) != std::string::npos; });
  };
  EXPECT_TRUE(gevonden("Tab blijft in Edit")) << ::testing::PrintToString(fouten);
  EXPECT_TRUE(gevonden("geen naam voor Button")) << ::testing::PrintToString(fouten);
  EXPECT_TRUE(gevonden("buiten het werkgebied")) << ::testing::PrintToString(fouten);
  EXPECT_TRUE(gevonden("Alt+O brengt de focus niet naar Edit")) << ::testing::PrintToString(fouten);
  DestroyWindow(w);
}

}  // namespace
