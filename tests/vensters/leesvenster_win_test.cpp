// The reading window under Wine: a file opened by path and by the hand-over
// to the main window, read back from the text field; headings, pages and
// find driven through the choice windows from thread timers; screenshots of
// the window in the three themes; the commands before a document is shown,
// the text size, a file that fails to load, the main window's reading tile,
// and how the buttons look once a dialog opened from one has closed.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "brieven/post.h"
#include "documenten/document.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "kern/win_eigenaars.h"
#include "proef/schermafbeelding.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/testhulp.h"
#include "tests/hulp/thema_win.h"
#include "tests/vensters/leeshulp.h"
#include "vensters/berichten.h"
#include "vensters/delen/thema.h"
#include "vensters/hoofdvenster_win.h"
#include "vensters/leesvenster.h"

TEST_F(Leesvenster, BestandOpPad) {
  fs::path brief = map_.map() / "brief.txt";
  ASSERT_TRUE(schrijf_bestand(brief, "Beste lezer,\nDit is de brief.\n"));
  open_in_leesvenster(nullptr, pad_tekst(brief));
  ASSERT_TRUE(leesvenster_hwnd());
  ASSERT_TRUE(wacht_op_tekst("Beste lezer,\r\nDit is de brief.\r\n")) << tekst_van(tekstvak());
  EXPECT_EQ(selectie(), (std::pair<DWORD, DWORD>{0, 0}));
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
  EXPECT_EQ(lees_instelling("laatste_map"), pad_tekst(map_.map()));
  DestroyWindow(leesvenster_hwnd());
  pomp();
  EXPECT_FALSE(leesvenster_hwnd());
}

TEST_F(Leesvenster, KoppenEnPaginas) {
  ASSERT_TRUE(toon_leesvenster(nullptr));
  DocumentBouwer b = nieuw_document("Aanslag");
  voeg_paginakop_toe(b, 1, 3);
  voeg_kop_toe(b, "Eerste kop");
  voeg_alinea_toe(b, "Tekst een.");
  voeg_paginakop_toe(b, 2, 3);
  voeg_kop_toe(b, "Tweede kop");
  voeg_alinea_toe(b, "Tekst twee.");
  voeg_paginakop_toe(b, 3, 3);
  voeg_alinea_toe(b, "Slot.");
  Document d = document_klaar(std::move(b));
  const Document kopie = kloon_document(d);
  toon_document(LaadUitkomst{std::move(d), Bronbestand{}}, false);
  pomp();
  ASSERT_EQ(tekst_van(tekstvak()), kopie.tekst);
  EXPECT_EQ(tekst_van(GetDlgItem(leesvenster_hwnd(), 2)), "C&lose (Escape)");

  // Pages: the second page's mark line, to its end, also after switching the
  // interface language (the document was built in English).
  zet_taal_engels(false);
  kies_rij(1);
  opdracht(LEES_PAGINA);
  std::u16string tekst16 = utf8::naar_utf16(kopie.tekst);
  DWORD b2 = static_cast<DWORD>(kopie.paginabegin[1]);
  EXPECT_EQ(selectie(), (std::pair<DWORD, DWORD>{b2, b2 + 11}));  // "Page 2 of 3"
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));

  // Headings: the second one chosen selects its line.
  kies_rij(1);
  opdracht(LEES_KOPPEN);
  EXPECT_EQ(selectie(), (std::pair<DWORD, DWORD>{static_cast<DWORD>(kopie.koppen[1].begin),
                                                 static_cast<DWORD>(kopie.koppen[1].eind)}));

  // Find: F3 without a term asks for it, then searches forward from the
  // selection's end and wraps.
  SendMessageW(tekstvak(), EM_SETSEL, 0, 0);
  typ_in(L"  TEKST ");
  opdracht(LEES_ZOEK_VOLGENDE);
  auto eerste = tekst16.find(u"Tekst");
  EXPECT_EQ(selectie(), (std::pair<DWORD, DWORD>{static_cast<DWORD>(eerste), static_cast<DWORD>(eerste + 5)}));
  // The status line tells which match it is, and says so at the last one
  // and when the search went round.
  auto status = [] { return tekst_van(reinterpret_cast<HWND>(leesvenster_staat()->statusregel)); };
  ASSERT_EQ(tekst16.find(u"Tekst", tekst16.find(u"Tekst", eerste + 1) + 1), std::u16string::npos);
  EXPECT_EQ(status(), "Treffer 1 van 2.");
  opdracht(LEES_ZOEK_VOLGENDE);
  auto tweede = tekst16.find(u"Tekst", eerste + 1);
  EXPECT_EQ(selectie().first, static_cast<DWORD>(tweede));
  EXPECT_EQ(status(), "Treffer 2 van 2. Dit is de laatste treffer.");
  opdracht(LEES_ZOEK_VOLGENDE);  // wraps to the first
  EXPECT_EQ(selectie().first, static_cast<DWORD>(eerste));
  EXPECT_EQ(status(), "Treffer 1 van 2. Het einde was bereikt; gevonden vanaf het begin van het document.");
  opdracht(LEES_ZOEK_VORIGE);  // backward from the first wraps to the last
  EXPECT_EQ(selectie().first, static_cast<DWORD>(tweede));
  EXPECT_EQ(status(), "Treffer 2 van 2. Het begin was bereikt; gevonden vanaf het einde van het document.");
}

TEST_F(Leesvenster, OpslaanAlsTekstGeeftDeBytesMetBom) {
  ASSERT_TRUE(toon_leesvenster(nullptr));
  Document d = document_uit_tekst("brief.docx", "Beste lezer,\nGroet, \xC3\xA9\xC3\xA9n");
  const std::string tekst = d.tekst;
  toon_document(LaadUitkomst{std::move(d), Bronbestand{}}, false);
  pomp();
  fs::path doel = map_.map() / "opgeslagen.txt";
  std::string voorstel;
  // The save dialog: read the proposed name, type the target, confirm; then
  // close the message that tells where it was saved.
  straks([&] {
    HWND w = bestuurder::eigen_venster("#32770");
    if (!w || !IsWindowVisible(w)) return false;
    HWND naam = bestuurder::bestandsnaamveld(w);
    if (!naam) return false;
    voorstel = tekst_van(naam);
    SetWindowTextW(naam, breed(pad_tekst(doel)).c_str());
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    straks([] {
      HWND m = bestuurder::eigen_venster("#32770");
      if (!m || !IsWindowVisible(m) || bestuurder::bestandsnaamveld(m)) return false;
      PostMessageW(m, WM_COMMAND, IDOK, 0);
      PostMessageW(m, WM_KEYDOWN, VK_ESCAPE, 0);
      PostMessageW(m, WM_CLOSE, 0, 0);
      return true;
    });
    return true;
  });
  opdracht(LEES_OPSLAAN_TEKST);
  EXPECT_EQ(voorstel, "brief.txt");
  auto inhoud = lees_bestand(doel);
  ASSERT_TRUE(inhoud);
  EXPECT_EQ(*inhoud, "\xEF\xBB\xBF" + tekst);
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
}


// Screenshots of the window in the light, dark and high-contrast theme,
// written to the folder named by LEES_SCHERMAFBEELDINGEN (to look at), else
// to the test's own folder. The window's own surfaces must carry the
// palette's colours: the background beside the heading and the text field.
TEST_F(Leesvenster, SchermafbeeldingenInDeThemas) {
  fs::path map = omgevingsvariabele("LEES_SCHERMAFBEELDINGEN").transform([](const std::string& m) { return pad(m); })
                     .value_or(map_.map());
  for (const char* thema : {"licht", "donker", "hoog_contrast"}) {
    SCOPED_TRACE(thema);
    std::optional<HoogContrast> hoog_contrast;
    if (std::string_view(thema) == "hoog_contrast") hoog_contrast.emplace();
    else zet_instelling("thema", thema);
    const Thema palet = huidig_thema();
    EXPECT_EQ(palet.hoog_contrast, hoog_contrast.has_value());
    ASSERT_TRUE(toon_leesvenster(nullptr));
    toon_document(LaadUitkomst{document_uit_tekst("Brief van de gemeente", "Beste lezer,\nDit is de brief."),
                               Bronbestand{}},
                  false);
    // In front of everything and painted before the screen is read, with
    // the keyboard focus on the first button, to show how it is marked.
    ShowWindow(leesvenster_hwnd(), SW_RESTORE);
    SetWindowPos(leesvenster_hwnd(), HWND_TOPMOST, 20, 20, 1000, 760, SWP_SHOWWINDOW);
    SetFocus(GetDlgItem(leesvenster_hwnd(), LEES_OPENEN));
    SendMessageW(leesvenster_hwnd(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    for (int i = 0; i < 25; ++i) {
      pomp();
      RedrawWindow(leesvenster_hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Sleep(20);
    }
    fs::path bestand = map / (std::string("leesvenster_") + thema + ".bmp");
    EXPECT_TRUE(bewaar_schermafbeelding(leesvenster_hwnd(), bestand));
    auto bmp = lees_bestand(bestand);
    ASSERT_TRUE(bmp);
    // Pixels in window coordinates: the client area starts inside the frame.
    POINT oorsprong{0, 0};
    ClientToScreen(leesvenster_hwnd(), &oorsprong);
    RECT raam{};
    GetWindowRect(leesvenster_hwnd(), &raam);
    auto pixel = [&](int x, int y) { return bmp_pixel(*bmp, oorsprong.x - raam.left + x, oorsprong.y - raam.top + y); };
    EXPECT_EQ(pixel(4, 4), palet.achtergrond);
    RECT vak{};
    GetClientRect(tekstvak(), &vak);
    POINT binnen{vak.right - 40, vak.bottom - 8};  // right of the text, above the bottom edge
    MapWindowPoints(tekstvak(), leesvenster_hwnd(), &binnen, 1);
    EXPECT_EQ(pixel(binnen.x, binnen.y), palet.veld);
    DestroyWindow(leesvenster_hwnd());
    pomp();
  }
}

// The hand-over of a second start reaches the reading window through the main
// window; once the main window is gone its state is too.
TEST_F(Leesvenster, OverdrachtViaHetHoofdvenster) {
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  fs::path tweede = map_.map() / "tweede.txt";
  ASSERT_TRUE(schrijf_bestand(tweede, "Tweede brief\n"));
  std::u16string pad16 = utf8::naar_utf16(pad_tekst(tweede));
  COPYDATASTRUCT gegevens{DOCUMENT_OVERDRACHT, static_cast<DWORD>(pad16.size() * 2), pad16.data()};
  SendMessageW(hoofd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&gegevens));
  EXPECT_TRUE(wacht_op_tekst("Tweede brief\r\n"));
  EXPECT_TRUE(hoofdvenster_staat());
  DestroyWindow(hoofd);
  pomp();
  EXPECT_FALSE(hoofdvenster_staat());
}


namespace {

// Clicks the button knop of every task dialog that appears while it is
// pending, counts them, and first runs bij_dialoog (to look at the window
// behind the dialog). Cleared with geen_dialogen_meer.
void klik_dialogen(int knop, int* gezien, std::function<void()> bij_dialoog = {}) {
  straks([=] {
    HWND d = vind_venster(L"#32770");
    if (d) {
      ++*gezien;
      if (bij_dialoog) bij_dialoog();
      SendMessageW(d, WM_USER + 102 /* TDM_CLICK_BUTTON */, knop, 0);
    }
    return false;
  });
}
void geen_dialogen_meer() {
  bestuurder::stop_timerstappen();
}

std::string logboek() { return lees_bestand(instellingen_map() / "logboek.txt").value_or(""); }

}  // namespace

// A new window shows no document; every command that needs one answers with
// a notice, IDOK included; the text-size keys work without a document and go
// over the steps; with a document IDOK and the unused id 116 do nothing.
TEST_F(Leesvenster, OpdrachtenZonderDocumentEnTekstgrootte) {
  HWND venster = toon_leesvenster(nullptr);
  ASSERT_TRUE(venster);
  auto staat = leesvenster_staat();
  ASSERT_TRUE(staat);
  EXPECT_EQ(tekst_van(venster), "Reading - Quorvel");
  EXPECT_EQ(tekst_van(staat->kopregel), "No document opened yet");
  EXPECT_EQ(tekst_van(staat->statusregel), "");
  EXPECT_EQ(tekst_van(tekstvak()), "");
  EXPECT_EQ(staat->knoppen.size(), 20u);
  EXPECT_FALSE(staat->document);
  EXPECT_FALSE(staat->laden);
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));

  int gezien = 0;
  klik_dialogen(IDOK, &gezien);
  const int met_melding[] = {LEES_ZOEKEN, LEES_ZOEK_VOLGENDE, LEES_KOPPEN, LEES_OPSLAAN_TEKST, LEES_AFDRUKKEN,
                            LEES_QR,     LEES_MAILEN,        IDOK,        116};
  for (int id : met_melding) {
    int voor = gezien;
    opdracht(id);
    EXPECT_EQ(gezien, voor + 1) << id;
  }
  // Between two steps: smaller goes to the step below the next larger one.
  const std::pair<int, const char*> stappen_grootte[] = {
      {LEES_GROTER, "36"},  {LEES_GROTER, "36"},  {LEES_KLEINER, "32"}, {LEES_NORMALE_GROOTTE, "12"},
      {LEES_KLEINER, "10"}, {LEES_KLEINER, "10"}, {LEES_GROTER, "12"}};
  zet_instelling("tekstgrootte", "30");
  opdracht(LEES_KLEINER);
  EXPECT_EQ(lees_instelling("tekstgrootte"), "28");
  zet_instelling("tekstgrootte", "30");
  for (auto [id, grootte] : stappen_grootte) {
    opdracht(id);
    EXPECT_EQ(lees_instelling("tekstgrootte"), grootte) << id;
    EXPECT_EQ(tekst_van(staat->statusregel), std::string("Font size: ") + grootte + " points");
  }
  EXPECT_EQ(gezien, 9);

  toon_document(LaadUitkomst{document_uit_tekst("Brief", "Beste lezer,"), Bronbestand{}}, false);
  pomp();
  for (int id : {IDOK, 116, 128}) opdracht(id);
  pomp();
  EXPECT_EQ(gezien, 9);
  geen_dialogen_meer();
}

// A file that cannot be read: while the warning is up, the busy text is gone
// and the earlier document is back; its heading, the document and the focus
// stay, and a new open is accepted again.
TEST_F(Leesvenster, MisluktLadenZetHetVorigeDocumentTerug) {
  ASSERT_TRUE(toon_leesvenster(nullptr));
  toon_document(LaadUitkomst{document_uit_tekst("Eerste brief", "Oude tekst"), Bronbestand{}}, false);
  pomp();
  const std::string oud = tekst_van(tekstvak());
  auto staat = leesvenster_staat();
  ASSERT_TRUE(staat);
  int gezien = 0;
  std::string tekst_bij_melding, status_bij_melding;
  klik_dialogen(IDOK, &gezien, [&] {
    tekst_bij_melding = tekst_van(tekstvak());
    status_bij_melding = tekst_van(staat->statusregel);
  });
  fs::path weg = map_.map() / "bestaat niet.txt";
  open_in_leesvenster(nullptr, pad_tekst(weg));
  EXPECT_EQ(tekst_van(tekstvak()), "Opening bestaat niet.txt...");
  EXPECT_TRUE(leesvenster_staat()->laden);
  // One load at a time: this one is dropped.
  open_in_leesvenster(nullptr, pad_tekst(map_.map() / "tweede.txt"));
  for (int i = 0; i < 300 && gezien == 0; ++i) {
    pomp();
    Sleep(20);
  }
  geen_dialogen_meer();
  EXPECT_EQ(gezien, 1);
  EXPECT_EQ(tekst_bij_melding, oud);
  EXPECT_EQ(status_bij_melding, "");
  EXPECT_EQ(tekst_van(staat->kopregel), "Eerste brief");
  EXPECT_EQ(tekst_van(leesvenster_hwnd()), "Eerste brief - Quorvel");
  auto na = leesvenster_staat();
  ASSERT_TRUE(na && na->document);
  EXPECT_EQ(na->document->titel, "Eerste brief");
  EXPECT_FALSE(na->laden);
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
  const std::string log = logboek();
  EXPECT_NE(log.find("Document openen: bestaat niet.txt"), std::string::npos);
  EXPECT_EQ(log.find("Document openen: tweede.txt"), std::string::npos);
  EXPECT_NE(log.find("Melding: Could not open the file | "), std::string::npos);
}

// Every copy of the state carries the document shown when it was taken, page
// images included, without copying it: a document shown later replaces it
// whole and leaves a copy as it was, also once the window is gone.
TEST_F(Leesvenster, StaatDeeltHetGetoondeDocument) {
  ASSERT_TRUE(toon_leesvenster(nullptr));
  Document scan = document_uit_tekst("Scan", "Pagina een");
  scan.beelden.push_back(pak_in(*wit_beeld(40, 30)));
  toon_document(LaadUitkomst{std::move(scan), Bronbestand{}}, false);
  pomp();
  auto eerste = leesvenster_staat();
  auto tweede = leesvenster_staat();
  ASSERT_TRUE(eerste && eerste->document && tweede && tweede->document);
  EXPECT_EQ(eerste->document.get(), tweede->document.get());
  EXPECT_EQ(eerste->document->beelden[0].bytes.data(), tweede->document->beelden[0].bytes.data());

  toon_document(LaadUitkomst{document_uit_tekst("Brief", "Nieuwe tekst"), Bronbestand{}}, false);
  pomp();
  auto later = leesvenster_staat();
  ASSERT_TRUE(later && later->document);
  EXPECT_EQ(later->document->titel, "Brief");
  EXPECT_EQ(eerste->document->titel, "Scan");
  EXPECT_EQ(eerste->document->tekst, "Pagina een\r\n");
  ASSERT_EQ(eerste->document->beelden.size(), 1u);
  EXPECT_EQ(pak_uit(eerste->document->beelden[0]).pixels.size(), 40u * 30u * 4u);

  DestroyWindow(leesvenster_hwnd());
  pomp();
  EXPECT_FALSE(leesvenster_staat());
  EXPECT_EQ(later->document->tekst, "Nieuwe tekst\r\n");
}

// The reading tile opens the reading window and offers its three ways in,
// on top of the reading window; Cancel leaves the window open with the focus
// in its text field, and so does Cancel in the scan's first question.
TEST_F(Leesvenster, LeestegelBiedtDeKeuzeAan) {
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  pomp();
  int gezien = 0;
  HWND eigenaar = nullptr;
  klik_dialogen(IDCANCEL, &gezien, [&] { eigenaar = GetWindow(vind_venster(L"#32770"), GW_OWNER); });
  SendMessageW(hoofd, WM_COMMAND, OPDRACHT_LEZEN, 0);
  geen_dialogen_meer();
  EXPECT_EQ(gezien, 1);
  ASSERT_TRUE(leesvenster_hwnd());
  EXPECT_EQ(eigenaar, leesvenster_hwnd());
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));

  // Scanning first asks what is being scanned; Cancel there gives the focus back.
  auto spel = bestuurder::speel({bestuurder::knop(KEUZE_SCANNEN), bestuurder::Stap{bestuurder::Stap::Annuleer}});
  SendMessageW(hoofd, WM_COMMAND, OPDRACHT_LEZEN, 0);
  EXPECT_EQ(spel->fout, "");
  ASSERT_EQ(spel->gezien.size(), 2u);
  EXPECT_EQ(spel->gezien[1].rijen, (std::vector<std::string>{tekst("InhoudBrief"), tekst("InhoudEnvelop"),
                                                             tekst("InhoudKlein"), tekst("InhoudFoto"),
                                                             tekst("InhoudProduct")}));
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
  DestroyWindow(hoofd);
  pomp();
  EXPECT_FALSE(leesvenster_hwnd());
}

// Closing the window while a file is still loading: no state stays behind and
// the late result is dropped, with nothing shown or logged of it.
TEST_F(Leesvenster, SluitenTijdensLadenLaatNietsAchter) {
  fs::path brief = map_.map() / "laat.txt";
  ASSERT_TRUE(schrijf_bestand(brief, "Te laat\n"));
  open_in_leesvenster(nullptr, pad_tekst(brief));
  ASSERT_TRUE(leesvenster_hwnd());
  DestroyWindow(leesvenster_hwnd());
  EXPECT_FALSE(leesvenster_hwnd());
  EXPECT_FALSE(leesvenster_staat());
  for (int i = 0; i < 25; ++i) {
    pomp();
    Sleep(20);
  }
  EXPECT_FALSE(leesvenster_hwnd());
  EXPECT_EQ(logboek().find("Document geopend: laat.txt"), std::string::npos);
  // A new window starts without a load running.
  ASSERT_TRUE(toon_leesvenster(nullptr));
  EXPECT_FALSE(leesvenster_staat()->laden);
}

// My post cannot be saved (a folder stands where its file belongs): the
// reading window tells so once, not at every document.
TEST_F(Leesvenster, MijnPostNietBewaardWordtEenKeerGemeld) {
  zet_ja_nee(INSTELLING_MIJN_POST, true);
  fs::create_directories(instellingen_map() / pad(POSTBESTAND) / "binnen");
  ASSERT_TRUE(toon_leesvenster(nullptr));
  auto spel = bestuurder::speel({bestuurder::knop(IDOK, tekst_met("PostNietBewaard", {""}))},
                                bestuurder::Daarna::Sluiten);
  toon_document(LaadUitkomst{document_uit_tekst("Eerste", "Eerste brief"), Bronbestand{}}, true);
  toon_document(LaadUitkomst{document_uit_tekst("Tweede", "Tweede brief"), Bronbestand{}}, true);
  pomp();
  EXPECT_EQ(spel->fout, "");
  EXPECT_EQ(spel->gezien.size(), 1u);
  EXPECT_TRUE(spel->onverwacht.empty());
  spel.reset();
  DestroyWindow(leesvenster_hwnd());
  pomp();
}

// A dialog opened from a button of the reading window, and closed as a user
// does, leaves no button looking focused once the focus is back in the text:
// no button has stayed the default one or holds the focus, and the button is
// drawn exactly as before it was tabbed to. For a task dialog, a choice
// window and the common open dialog.
TEST_F(Leesvenster, NaEenDialoogOogtGeenKnopGefocust) {
  ASSERT_TRUE(toon_leesvenster(nullptr));
  toon_document(LaadUitkomst{document_uit_tekst("Brief", "Beste lezer,\nDit is de brief."), Bronbestand{}}, false);
  HWND venster = leesvenster_hwnd();
  ShowWindow(venster, SW_RESTORE);
  SetWindowPos(venster, HWND_TOPMOST, 20, 20, 1000, 760, SWP_SHOWWINDOW);
  auto rust = [] {
    for (int i = 0; i < 15; ++i) {
      pomp();
      Sleep(20);
    }
  };
  auto knopbeeld = [&](HWND knop) {
    RECT r{};
    GetWindowRect(knop, &r);
    MapWindowPoints(nullptr, venster, reinterpret_cast<POINT*>(&r), 2);
    const Schermbeeld heel = schermbeeld(venster);
    std::vector<std::optional<COLORREF>> uit;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) uit.push_back(heel.pixel(x, y));
    return uit;
  };
  auto sluit_taakdialoog = [] {
    HWND d = vind_venster(L"#32770");
    if (d) bestuurder::klik(d, IDOK);
    return d != nullptr;
  };
  auto sluit_keuze = [] {
    HWND k = vind_venster(L"QuorvelKeuze");
    if (k) PostMessageW(k, WM_COMMAND, IDCANCEL, 0);
    return k != nullptr;
  };
  auto sluit_openen = [] {
    for (HWND d : bestuurder::dialogen_van(GetCurrentProcessId()))
      if (bestuurder::bestandsnaamveld(d)) {
        PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
        return true;
      }
    return false;
  };
  struct Geval {
    int knop;
    std::function<bool()> sluit;
  };
  const Geval gevallen[] = {
      {LEES_QR, sluit_taakdialoog},  // a text document has no pictures to search
      {LEES_ZOEKEN, sluit_keuze},
      {LEES_OPENEN, sluit_openen},
  };
  rust();
  for (const Geval& g : gevallen) {
    HWND knop = GetDlgItem(venster, g.knop);
    SCOPED_TRACE(bestuurder::venstertekst(knop));
    SetFocus(tekstvak());
    rust();
    const auto voor = knopbeeld(knop);
    // Tab to the button, Space on it; the dialog is closed when it shows.
    for (int i = 0; i < 30 && GetFocus() != knop; ++i) {
      PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
      pomp();
    }
    ASSERT_TRUE(bestuurder::krijgt_focus(knop));
    straks(g.sluit);
    PostMessageW(knop, WM_KEYDOWN, VK_SPACE, 0);
    PostMessageW(knop, WM_KEYUP, VK_SPACE, 0xC0000001);
    for (int i = 0; i < 100 && !bestuurder::timerstappen().empty(); ++i) {
      pomp();
      Sleep(20);
    }
    EXPECT_TRUE(bestuurder::timerstappen().empty());
    rust();
    EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
    for (HWND k : leesvenster_staat()->knoppen) {
      EXPECT_NE(GetWindowLongPtrW(k, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON) << bestuurder::venstertekst(k);
      EXPECT_FALSE(SendMessageW(k, BM_GETSTATE, 0, 0) & BST_FOCUS) << bestuurder::venstertekst(k);
    }
    EXPECT_TRUE(knopbeeld(knop) == voor);
  }
  geen_dialogen_meer();
}
