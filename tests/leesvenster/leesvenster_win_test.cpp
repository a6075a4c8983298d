// The reading window under Wine: a file opened by path and by the hand-over
// to the main window, read back from the text field; headings, pages and
// find driven through the choice windows from thread timers.
#include <windows.h>

#include <gtest/gtest.h>

#include "documenten/document.h"
#include "kern/instellingen.h"
#include "kern/start.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "kern/win_eigenaars.h"
#include "proef/schermafbeelding.h"
#include "tests/hulp/testhulp.h"
#include "tests/leesvenster/leeshulp.h"
#include "vensters/berichten.h"
#include "vensters/hoofdvenster_win.h"
#include "vensters/leesvenster.h"

TEST_F(Leesvenster, BestandOpPad) {
  fs::path brief = map_.map() / "brief.txt";
  ASSERT_TRUE(schrijf_bestand(brief, "Beste lezer,\nDit is de brief.\n"));
  open_in_leesvenster(nullptr, pad_tekst(brief));
  ASSERT_TRUE(leesvenster_hwnd());
  ASSERT_TRUE(wacht_op_tekst("Beste lezer,\r\nDit is de brief.\r\n")) << tekst_van(tekstvak());
  EXPECT_EQ(selectie(), (std::pair<DWORD, DWORD>{0, 0}));
  EXPECT_EQ(GetFocus(), tekstvak());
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
  EXPECT_EQ(tekst_van(GetDlgItem(leesvenster_hwnd(), 2)), "Close (Escape)");

  // Pages: the second page's mark line, to its end, also after switching the
  // interface language (the document was built in English).
  zet_taal_engels(false);
  kies_rij(1);
  opdracht(106);
  std::u16string tekst16 = utf8::naar_utf16(kopie.tekst);
  DWORD b2 = static_cast<DWORD>(kopie.paginabegin[1]);
  EXPECT_EQ(selectie(), (std::pair<DWORD, DWORD>{b2, b2 + 11}));  // "Page 2 of 3"
  EXPECT_EQ(GetFocus(), tekstvak());

  // Headings: the second one chosen selects its line.
  kies_rij(1);
  opdracht(105);
  EXPECT_EQ(selectie(), (std::pair<DWORD, DWORD>{static_cast<DWORD>(kopie.koppen[1].begin),
                                                 static_cast<DWORD>(kopie.koppen[1].eind)}));

  // Find: F3 without a term asks for it, then searches forward from the
  // selection's end and wraps.
  SendMessageW(tekstvak(), EM_SETSEL, 0, 0);
  typ_in(L"  TEKST ");
  opdracht(103);
  auto eerste = tekst16.find(u"Tekst");
  EXPECT_EQ(selectie(), (std::pair<DWORD, DWORD>{static_cast<DWORD>(eerste), static_cast<DWORD>(eerste + 5)}));
  opdracht(103);
  auto tweede = tekst16.find(u"Tekst", eerste + 1);
  EXPECT_EQ(selectie().first, static_cast<DWORD>(tweede));
  opdracht(103);  // wraps to the first
  EXPECT_EQ(selectie().first, static_cast<DWORD>(eerste));
  opdracht(104);  // backward from the first wraps to the last
  EXPECT_EQ(selectie().first, static_cast<DWORD>(tweede));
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
    HWND w = FindWindowW(L"#32770", nullptr);
    if (!w || !IsWindowVisible(w)) return false;
    HWND naam = GetDlgItem(w, 0x47c);  // the file-name combo box
    if (!naam) naam = GetDlgItem(w, 0x480);
    if (!naam) return false;
    voorstel = tekst_van(naam);
    SetWindowTextW(naam, breed(pad_tekst(doel)).c_str());
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    straks([] {
      HWND m = FindWindowW(L"#32770", nullptr);
      if (!m || !IsWindowVisible(m) || GetDlgItem(m, 0x47c)) return false;
      PostMessageW(m, WM_COMMAND, IDOK, 0);
      PostMessageW(m, WM_KEYDOWN, VK_ESCAPE, 0);
      PostMessageW(m, WM_CLOSE, 0, 0);
      return true;
    });
    return true;
  });
  opdracht(107);
  EXPECT_EQ(voorstel, "brief.txt");
  auto inhoud = lees_bestand(doel);
  ASSERT_TRUE(inhoud);
  EXPECT_EQ(*inhoud, "\xEF\xBB\xBF" + tekst);
  EXPECT_EQ(GetFocus(), tekstvak());
}

// Screenshots of the window in the light and dark theme, written to the
// folder named by LEES_SCHERMAFBEELDINGEN (to look at), else to the test's
// own folder.
TEST_F(Leesvenster, SchermafbeeldingenInDeThemas) {
  fs::path map = omgevingsvariabele("LEES_SCHERMAFBEELDINGEN").transform([](const std::string& m) { return pad(m); })
                     .value_or(map_.map());
  for (const char* thema : {"licht", "donker"}) {
    zet_instelling("thema", thema);
    ASSERT_TRUE(toon_leesvenster(nullptr));
    toon_document(LaadUitkomst{document_uit_tekst("Brief van de gemeente", "Beste lezer,\nDit is de brief."),
                               Bronbestand{}},
                  false);
    // In front of everything and painted before the screen is read.
    ShowWindow(leesvenster_hwnd(), SW_RESTORE);
    SetWindowPos(leesvenster_hwnd(), HWND_TOPMOST, 20, 20, 1000, 760, SWP_SHOWWINDOW);
    for (int i = 0; i < 25; ++i) {
      pomp();
      RedrawWindow(leesvenster_hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Sleep(20);
    }
    fs::path bestand = map / (std::string("leesvenster_") + thema + ".bmp");
    EXPECT_TRUE(bewaar_schermafbeelding(leesvenster_hwnd(), bestand));
    EXPECT_TRUE(is_bestand(bestand));
    DestroyWindow(leesvenster_hwnd());
    pomp();
  }
}

// The hand-over of a second start reaches the reading window through the main
// window. (Last: the main window's palette outlives the window in this process.)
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
  DestroyWindow(hoofd);
  pomp();
}

