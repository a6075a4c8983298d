// The windows under Wine: driven with messages from thread timers while
// their modal loops run, and read back.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/update.h"
#include "kern/win_eigenaars.h"
#include "proef/schermafbeelding.h"
#include "tests/dialogen/bestuurder_win.h"
#include "tests/hulp/testhulp.h"
#include "vensters/berichten.h"
#include "vensters/hoofdvenster_win.h"
#include "vensters/keuzevensters.h"
#include "vensters/leeslogica.h"
#include "vensters/tekstvenster.h"

namespace {

// Runs the step from a thread timer every 30 ms until it returns true.
std::map<UINT_PTR, std::function<bool()>> stappen;

// Ticks arrive only while the thread dispatches messages. An id that is no longer in the map, as
// after stappen.clear(), is ignored, so its timer can go on ticking without effect. The step runs
// as a copy, which stays intact when the map changes during the call. Changes to its own captured
// values would be lost before the next tick, so steps keep their results in variables outside
// themselves.
void CALLBACK stap_proc(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = stappen.find(id);
  if (it == stappen.end()) return;
  auto stap = it->second;
  if (stap()) {
    KillTimer(nullptr, id);
    stappen.erase(id);
  }
}

// Call this before the blocking call it has to act on, since that call returns only once its
// window is closed. Without a window SetTimer makes up a new id, which becomes the key in the map.
// Storing the step after starting the timer is in time, because no callback runs until messages
// are dispatched. Variables captured by reference must outlive the step.
void straks(std::function<bool()> stap) {
  UINT_PTR id = SetTimer(nullptr, 0, 30, stap_proc);
  stappen[id] = std::move(stap);
}

// Sees only top-level windows of the calling thread and stops at the first visible one of the
// class. Null means not there yet: a step then returns false and looks again at the next tick.
HWND vind_venster(const wchar_t* klasse) {
  struct Zoek {
    const wchar_t* klasse;
    HWND gevonden = nullptr;
  } zoek{klasse};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM l) -> BOOL {
        auto* z = reinterpret_cast<Zoek*>(l);
        wchar_t naam[64] = {};
        GetClassNameW(w, naam, 64);
        if (lstrcmpW(naam, z->klasse) == 0 && IsWindowVisible(w)) {
          z->gevonden = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&zoek));
  return zoek.gevonden;
}

// Presses a key on a window as the modal loop would receive it.
void toets(HWND venster, WPARAM toets) { PostMessageW(venster, WM_KEYDOWN, toets, 0); }

void pomp() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    // The quit message is taken off the queue and not posted again, so a test that wants to see it
    // must read the queue itself.
    if (m.message == WM_QUIT) break;
    // Goes through the program's own message handling, so that keys such as Escape in a text
    // window get the dialog navigation they have in the program.
    verwerk_bericht(m);
  }
}

// A plain top-level owner window.
HWND maak_eigenaar(int x = 100, int y = 100, int b = 1000, int h = 700) {
  // A class name can be registered only once per process, while each test makes owners of its own.
  static bool geregistreerd = false;
  if (!geregistreerd) {
    WNDCLASSW k{};
    k.lpfnWndProc = DefWindowProcW;
    k.hInstance = GetModuleHandleW(nullptr);
    k.lpszClassName = L"ProefEigenaar";
    RegisterClassW(&k);
    geregistreerd = true;
  }
  HWND w = CreateWindowExW(0, L"ProefEigenaar", L"Eigenaar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, b, h, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  return w;
}

std::string logboek() { return lees_bestand(instellingen_map() / "logboek.txt").value_or(""); }

// map_ is built before SetUp and destroyed after TearDown, so the settings are loaded, and the
// last messages handled, while the temporary folder exists.
class Vensters : public ::testing::Test {
 protected:
  void SetUp() override {
    laad_instellingen();
    zet_taal_engels(false);
  }
  void TearDown() override {
    // Messages left by one test would otherwise be handled in the next, which runs on the same
    // thread with other settings.
    pomp();
    zet_taal_engels(false);
  }
  TijdelijkeGegevensmap map_;
};

}  // namespace

// The asked preselection, row 9, lies past the three rows and comes down to the last one, index 2.
// Enter on the untouched list then answers with that row and an empty text.
TEST_F(Vensters, LijstkeuzeVoorkeuzeVoorbijHetEindeEnEnter) {
  HWND eigenaar = maak_eigenaar();
  bool eigenaar_uit = true;
  RECT r{};
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    // Read while the list is open, because the owner is enabled again by the time vraag_keuze
    // returns.
    eigenaar_uit = !IsWindowEnabled(eigenaar);
    GetWindowRect(w, &r);
    toets(GetDlgItem(w, 10), VK_RETURN);
    return true;
  });
  auto k = vraag_keuze(eigenaar, "Titel", "Kies:", std::vector<std::string>{"een", "twee", "drie"}, "", 9);
  ASSERT_TRUE(k);
  EXPECT_EQ(*k, (Keuze{"", 2}));
  EXPECT_TRUE(eigenaar_uit);
  EXPECT_TRUE(IsWindowEnabled(eigenaar));
  EXPECT_EQ(r.right - r.left, 520);
  EXPECT_EQ(r.bottom - r.top, 480);
  EXPECT_EQ(vind_venster(L"QuorvelKeuze"), nullptr);
  DestroyWindow(eigenaar);
}

// Four questions in a row on one owner: a double click answers with the selected row, while
// Escape, closing the window and OK without rows all give nullopt.
TEST_F(Vensters, LijstkeuzeDubbelklikEscapeEnSluiten) {
  HWND eigenaar = maak_eigenaar();
  std::vector<std::string> rijen{"a", "b", "c"};
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    // Setting the selection from code sends no notification to the parent, so the double click is
    // posted separately, as the list box would report it.
    SendMessageW(GetDlgItem(w, 10), LB_SETCURSEL, 1, 0);
    // Posted and not sent: the step first returns true and has its timer stopped, and only then
    // does the modal loop handle the message that ends the window.
    PostMessageW(w, WM_COMMAND, MAKEWPARAM(10, LBN_DBLCLK), reinterpret_cast<LPARAM>(GetDlgItem(w, 10)));
    return true;
  });
  EXPECT_EQ(vraag_keuze(eigenaar, "T", "L", rijen, "", 0), (Keuze{"", 1}));
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    toets(GetDlgItem(w, 10), VK_ESCAPE);
    return true;
  });
  EXPECT_EQ(vraag_keuze(eigenaar, "T", "L", rijen, "", 0), std::nullopt);
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    PostMessageW(w, WM_CLOSE, 0, 0);
    return true;
  });
  EXPECT_EQ(vraag_keuze(eigenaar, "T", "L", rijen, "", 0), std::nullopt);
  // OK on an empty list answers nothing.
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    return true;
  });
  EXPECT_EQ(vraag_keuze(eigenaar, "T", "L", std::vector<std::string>{}, "", 0), std::nullopt);
  EXPECT_TRUE(IsWindowEnabled(eigenaar));
  DestroyWindow(eigenaar);
}

// Without rows the same window asks for a text. An emptied field confirmed with Enter gives a
// Keuze with an empty text, which callers can tell from the nullopt of Cancel. The index is 0,
// even though 5 was passed as preselection.
TEST_F(Vensters, InvoerVoorstelIsGeselecteerdEnLeegIsGeenAnnuleren) {
  HWND eigenaar = maak_eigenaar();
  // Started at values that differ from the expected 0 and 8, so the checks fail if the selection
  // was never read.
  DWORD begin = 1, eind = 0;
  RECT r{};
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    GetWindowRect(w, &r);
    SendMessageW(GetDlgItem(w, 10), EM_GETSEL, reinterpret_cast<WPARAM>(&begin), reinterpret_cast<LPARAM>(&eind));
    SetWindowTextW(GetDlgItem(w, 10), L"");
    toets(GetDlgItem(w, 10), VK_RETURN);
    return true;
  });
  auto k = vraag_keuze(eigenaar, "Adres", "Adres:", std::nullopt, "https://", 5);
  EXPECT_EQ(k, (Keuze{"", 0}));
  EXPECT_EQ(begin, 0u);
  EXPECT_EQ(eind, 8u);
  EXPECT_EQ(r.right - r.left, 520);
  EXPECT_EQ(r.bottom - r.top, 220);
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    SetWindowTextW(GetDlgItem(w, 10), L"voorbeeld.nl \u00E9");
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    return true;
  });
  // The field holds UTF-16 and the answer is UTF-8: the single unit 00E9 comes back as the two
  // bytes C3 A9.
  EXPECT_EQ(vraag_keuze(eigenaar, "Adres", "Adres:", std::nullopt, "", 0), (Keuze{"voorbeeld.nl \xC3\xA9", 0}));
  DestroyWindow(eigenaar);
}

// Here the fields have ids counting up from 11, in the order of the list passed in, and the
// answers come back in that same order.
TEST_F(Vensters, FormulierGeeftElkVeldApartTerug) {
  HWND eigenaar = maak_eigenaar();
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    // The unit separator in an answer stays inside its own field.
    SetWindowTextW(GetDlgItem(w, 11), L"a\x1F" L"b");
    SetWindowTextW(GetDlgItem(w, 12), L"");
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    return true;
  });
  auto v = vraag_velden(eigenaar, "Gegevens", "Uitleg", {{"Naam", "oud"}, {"Plaats", "Delft"}, {"Leeg", ""}});
  ASSERT_TRUE(v);
  // The literal is split because "\x1Fb" would be read as one longer hexadecimal escape. Plaats
  // was emptied by the step and so does not fall back to "Delft"; the third field was never
  // touched.
  EXPECT_EQ(*v, (std::vector<std::string>{"a\x1F" "b", "", ""}));
  // Untouched fields keep their starting text; Cancel gives nothing.
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    return true;
  });
  EXPECT_EQ(vraag_velden(eigenaar, "G", "U", {{"Naam", "oud"}, {"Plaats", ""}}),
            (std::vector<std::string>{"oud", ""}));
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
    return true;
  });
  EXPECT_EQ(vraag_velden(eigenaar, "G", "U", {{"Naam", "oud"}}), std::nullopt);
  DestroyWindow(eigenaar);
}

// A quit that arrives during a question must end the question as cancelled, enable the owner again
// and still reach the outer loop with its exit code. If the modal loop kept it, the program would
// go on running.
TEST_F(Vensters, AfsluitverzoekTijdensEenVraagGaatDoor) {
  HWND eigenaar = maak_eigenaar();
  straks([&] {
    if (!vind_venster(L"QuorvelKeuze")) return false;
    PostQuitMessage(7);
    return true;
  });
  EXPECT_EQ(vraag_keuze(eigenaar, "T", "L", std::nullopt, "x", 0), std::nullopt);
  EXPECT_TRUE(IsWindowEnabled(eigenaar));
  MSG m{};
  bool stop = false;
  // Not done with pomp, which would swallow the quit without telling. Stopping at once leaves that
  // message in m, so its exit code can be checked below.
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      stop = true;
      break;
    }
  }
  EXPECT_TRUE(stop);
  EXPECT_EQ(m.wParam, 7u);
  DestroyWindow(eigenaar);
}

// toon_tekstvenster returns while its window is still open, so the test needs no timer step and
// can look at the window directly.
TEST_F(Vensters, TekstvensterToontTekstEnHoudtEigenaarUit) {
  HWND eigenaar = maak_eigenaar(50, 60, 600, 400);
  toon_tekstvenster(eigenaar, "A & B", "een\ntwee\r\ndrie");
  auto open = open_tekstvensters();
  // An assertion that ends the test, because front() on an empty list is undefined.
  ASSERT_EQ(open.size(), 1u);
  HWND w = open.front();
  EXPECT_EQ(venster_tekst(w), "A & B - Quorvel");
  EXPECT_FALSE(IsWindowEnabled(eigenaar));
  HWND vak = GetDlgItem(w, 10);
  // The lone line feed becomes CR LF, as an edit control needs, and the existing CR LF is not
  // doubled.
  EXPECT_EQ(venster_tekst(vak), "een\r\ntwee\r\ndrie");
  EXPECT_EQ(GetFocus(), vak);
  HWND label = GetWindow(w, GW_CHILD);
  EXPECT_EQ(venster_tekst(label), "A & B");
  // Without this style a static control takes the ampersand as the mark of an access key and would
  // not draw it.
  EXPECT_TRUE(GetWindowLongW(label, GWL_STYLE) & SS_NOPREFIX);
  // An owner smaller than 820 x 640 gives a window of exactly its size.
  RECT r{};
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 60);
  EXPECT_EQ(r.right - r.left, 600);
  EXPECT_EQ(r.bottom - r.top, 400);
  EXPECT_EQ(venster_tekst(GetDlgItem(w, IDCANCEL)), "Sluiten");
  // Escape in the text reaches the Close button through the dialog navigation.
  toets(vak, VK_ESCAPE);
  // The key was only posted, so nothing has happened until the queue is pumped.
  pomp();
  EXPECT_TRUE(open_tekstvensters().empty());
  EXPECT_FALSE(IsWindow(w));
  EXPECT_TRUE(IsWindowEnabled(eigenaar));
  DestroyWindow(eigenaar);
}

// An owner with several text windows is enabled only when the last of them closes, and windows of
// another owner do not count. The handles are fetched once, in order of opening: 0 and 1 belong to
// a, 2 belongs to b.
TEST_F(Vensters, EigenaarBlijftUitTotZijnLaatsteTekstvensterDicht) {
  HWND a = maak_eigenaar();
  HWND b = maak_eigenaar(200, 200, 900, 700);
  toon_tekstvenster(a, "Een", "1");
  toon_tekstvenster(a, "Twee", "2");
  toon_tekstvenster(b, "Drie", "3");
  auto open = open_tekstvensters();
  ASSERT_EQ(open.size(), 3u);
  DestroyWindow(open[0]);
  EXPECT_FALSE(IsWindowEnabled(a));
  DestroyWindow(open[2]);
  EXPECT_TRUE(IsWindowEnabled(b));
  EXPECT_FALSE(IsWindowEnabled(a));
  // Closes through the button's command where the other two were destroyed directly; both ways
  // have to enable the owner again.
  SendMessageW(open[1], WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(IsWindowEnabled(a));
  EXPECT_TRUE(open_tekstvensters().empty());
  DestroyWindow(a);
  DestroyWindow(b);
}

// Follows one main window from its first state through theme, update and language commands to
// closing. The steps build on each other's settings, so their order matters.
TEST_F(Vensters, HoofdvensterMenusTegelsEnVinkjes) {
  Startopties opties;
  opties.demo = true;
  opties.thema = "licht";
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  auto staat = hoofdvenster_staat();
  ASSERT_TRUE(staat);
  EXPECT_EQ(staat->venster, hoofd);
  HMENU menu = GetMenu(hoofd);
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(venster_tekst(staat->tegels[0]), tekst("TegelLezen") + ". " + tekst("TegelLezenOver"));
  EXPECT_EQ(GetDlgCtrlID(staat->tegels[1]), 12);
  EXPECT_EQ(GetFocus(), staat->tegels[0]);
  EXPECT_TRUE(GetMenuState(menu, OPDRACHT_NEDERLANDS, MF_BYCOMMAND) & MF_CHECKED);
  // The tick follows the stored setting, which is still automatic here, and not the "licht" passed
  // as start option.
  EXPECT_TRUE(GetMenuState(menu, OPDRACHT_THEMA_AUTO, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(menu, OPDRACHT_UPDATES_BIJ_START, MF_BYCOMMAND) & MF_CHECKED);

  // The tiles stand where the layout puts them.
  RECT c{};
  GetClientRect(hoofd, &c);
  Tegelplaatsen p = tegels_indelen(c.right, venster_dpi(hoofd));
  RECT t{};
  GetWindowRect(staat->tegels[1], &t);
  // Two points make up the rectangle: both corners go from screen to client coordinates, which the
  // layout uses.
  MapWindowPoints(nullptr, hoofd, reinterpret_cast<POINT*>(&t), 2);
  EXPECT_EQ(t.left, p.controleren.x);
  EXPECT_EQ(t.top, p.controleren.y);
  EXPECT_EQ(t.right - t.left, p.controleren.breedte);

  // The chosen theme wins over "--thema" from then on.
  EXPECT_FALSE(staat->thema.donker);
  hoofdvenster_opdracht(hoofd, OPDRACHT_THEMA_DONKER);
  EXPECT_EQ(lees_instelling("thema"), "donker");
  // Asked for anew, because staat was taken before the theme changed.
  EXPECT_TRUE(hoofdvenster_staat()->thema.donker);
  EXPECT_TRUE(huidig_thema().donker);
  EXPECT_TRUE(GetMenuState(GetMenu(hoofd), OPDRACHT_THEMA_DONKER, MF_BYCOMMAND) & MF_CHECKED);

  // Updates at start: absent counts as on, so the first toggle writes "nee".
  hoofdvenster_opdracht(hoofd, OPDRACHT_UPDATES_BIJ_START);
  EXPECT_EQ(lees_instelling("updates_bij_start"), "nee");
  EXPECT_FALSE(GetMenuState(GetMenu(hoofd), OPDRACHT_UPDATES_BIJ_START, MF_BYCOMMAND) & MF_CHECKED);
  hoofdvenster_opdracht(hoofd, OPDRACHT_UPDATES_BIJ_START);
  EXPECT_EQ(lees_instelling("updates_bij_start"), "ja");
  // An id that is not a command changes nothing.
  auto voor = lees_instellingentekst(lees_bestand(instellingen_map() / "instellingen.txt").value_or(""));
  hoofdvenster_opdracht(hoofd, 225);
  EXPECT_EQ(lees_instellingentekst(lees_bestand(instellingen_map() / "instellingen.txt").value_or("")), voor);

  // The language: the menus are rebuilt and the message is confirmed.
  bool gemeld = false;
  // The command shows its message in a modal dialog and returns only after that is answered, so
  // the click has to be planned beforehand.
  straks([&] {
    HWND d = vind_venster(L"#32770");
    if (!d) return false;
    gemeld = true;
    SendMessageW(d, WM_USER + 102 /* TDM_CLICK_BUTTON */, IDOK, 0);
    return true;
  });
  hoofdvenster_opdracht(hoofd, OPDRACHT_ENGELS);
  EXPECT_TRUE(gemeld);
  EXPECT_TRUE(taal_engels());
  EXPECT_EQ(lees_instelling("taal"), "en");
  wchar_t titel[64] = {};
  GetMenuStringW(GetMenu(hoofd), 0, titel, 64, MF_BYPOSITION);
  EXPECT_STREQ(titel, L"&File");
  EXPECT_TRUE(GetMenuState(GetMenu(hoofd), OPDRACHT_ENGELS, MF_BYCOMMAND) & MF_CHECKED);
  // Read through the handle from before the switch: the tiles stay the same windows and only get
  // new texts.
  EXPECT_EQ(venster_tekst(staat->tegels[1]), "&Check. " + tekst("TegelControlerenOver"));

  // Demo mode closes without a question.
  SendMessageW(hoofd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hoofd));
  EXPECT_NE(logboek().find("Quorvel afgesloten."), std::string::npos);
}

// The main window's state goes with the window: from then on the palette
// follows the setting again, not the "--thema" of the closed window. A copy
// taken while it was open keeps fonts and keys that are still there.
TEST_F(Vensters, HoofdvensterStaatGaatMetHetVenster) {
  zet_instelling("thema", "licht");
  Startopties opties;
  opties.demo = true;
  opties.thema = "donker";
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  EXPECT_TRUE(huidig_thema().donker);
  auto kopie = hoofdvenster_staat();
  ASSERT_TRUE(kopie && kopie->lettertypen && kopie->sneltoetsen);
  // Raw handles, kept to ask Windows later whether the objects still exist. They own nothing; the
  // copy keeps the objects alive.
  HFONT titel = kopie->lettertypen->titel.get();
  HACCEL toetsen = kopie->sneltoetsen->get();
  SendMessageW(hoofd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hoofd));
  EXPECT_FALSE(hoofdvenster_staat());
  EXPECT_FALSE(huidig_thema().donker);
  LOGFONTW lf{};
  EXPECT_NE(GetObjectW(titel, sizeof lf, &lf), 0);
  // With a null buffer the call only counts the entries: 1 while the table exists and 0 once it is
  // destroyed.
  EXPECT_EQ(CopyAcceleratorTableW(toetsen, nullptr, 0), 1);
  // The last copy deletes them.
  kopie.reset();
  EXPECT_EQ(GetObjectW(titel, sizeof lf, &lf), 0);
  EXPECT_EQ(CopyAcceleratorTableW(toetsen, nullptr, 0), 0);
  pomp();
}

// The open and save dialogs from one set-up: the title, the starting folder
// (a bare name is taken from it), the proposed name, the default extension
// added to a name typed without one, and Cancel.
TEST_F(Vensters, BestandsdialoogOpenenEnOpslaan) {
  HWND eigenaar = maak_eigenaar();
  // The open dialog is asked for an existing file, so the name typed into it must be there.
  ASSERT_TRUE(schrijf_bestand(map_.map() / "brief.pdf", "%PDF-1.4\n"));
  struct Geval {
    bool opslaan;
    std::string filter, titel, startmap, voorstel, extensie;
    std::wstring typ;  // empty: Cancel
    std::optional<std::string> verwacht;
    std::string verwacht_titel, verwacht_voorstel;
  };
  const std::string map = pad_tekst(map_.map());
  const std::string pdf = dialoogfilter({{"PDF", "*.pdf"}}), alles = dialoogfilter({{"Alles", "*.*"}});
  const Geval gevallen[] = {
      {false, pdf, "Document openen", map, "", "", L"brief.pdf", pad_tekst(map_.map() / "brief.pdf"),
       "Document openen", ""},
      {true, alles, "", "", "voorstel.txt", "txt", breed(pad_tekst(map_.map() / "antwoord")),
       pad_tekst(map_.map() / "antwoord.txt"), "", "voorstel.txt"},
      {false, pdf, "Document openen", map, "", "", L"", std::nullopt, "Document openen", ""},
  };
  // Case one types the bare "brief.pdf" and gets the full path in the starting folder. Case two
  // types a path ending in "antwoord" and gets "antwoord.txt" through the default extension. Case
  // three has no text to type and cancels, which gives nullopt.
  for (const Geval& g : gevallen) {
    std::string titel, voorstel;
    straks([&] {
      // FindWindowW looks at the top-level windows of all threads, so the dialog is found
      // whichever thread made it.
      HWND d = FindWindowW(L"#32770", nullptr);
      if (!d || !IsWindowVisible(d)) return false;
      HWND naam = bestuurder::bestandsnaamveld(d);
      // The dialog can be visible before its name field can be found; the step then tries again at
      // the next tick.
      if (!naam) return false;
      titel = venster_tekst(d);
      // Read before anything is typed, since the typed name replaces the proposal.
      voorstel = venster_tekst(naam);
      if (g.typ.empty()) {
        PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
      } else {
        SetWindowTextW(naam, g.typ.c_str());
        PostMessageW(d, WM_COMMAND, IDOK, 0);
      }
      return true;
    });
    Bestandsdialoog d;
    d.eigenaar = eigenaar;
    d.opslaan = g.opslaan;
    d.filter = g.filter;
    d.titel = g.titel;
    d.startmap = g.startmap;
    d.voorstel = g.voorstel;
    d.standaardextensie = g.extensie;
    // Only saving asks before overwriting. "antwoord.txt" does not exist yet in the new folder, so
    // no such question comes up to hold the test.
    d.vlaggen = g.opslaan ? OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    auto gekozen = vraag_bestand(d);
    EXPECT_EQ(gekozen, g.verwacht) << voorstel;
    // The save case passes no title, and the one the system then chooses is not checked.
    if (!g.verwacht_titel.empty()) {
      EXPECT_EQ(titel, g.verwacht_titel);
    }
    EXPECT_EQ(voorstel, g.verwacht_voorstel);
  }
  DestroyWindow(eigenaar);
}

// Messages are built by hand and given straight to verwerk_bericht, which posts a WM_COMMAND when
// a key belongs to the program. The test reads those commands from the queue instead of letting
// the window carry them out.
TEST_F(Vensters, LusEnterAltEnSchermlezertoetsen) {
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  auto staat = *hoofdvenster_staat();
  pomp();  // the start-up message
  // Takes one waiting command off the queue and gives its id, or 0 when there is none.
  auto volgende_opdracht = [&]() -> int {
    MSG m;
    while (PeekMessageW(&m, hoofd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) return LOWORD(m.wParam);
    return 0;
  };
  MSG enter{staat.tegels[1], WM_KEYDOWN, VK_RETURN, 0};
  verwerk_bericht(enter);
  EXPECT_EQ(volgende_opdracht(), 12);
  // The capital works as the small letter does. The key goes to the main window and not to a tile,
  // and still both posts the command and moves the focus to its tile.
  MSG alt{hoofd, WM_SYSCHAR, L'L', 0};
  verwerk_bericht(alt);
  EXPECT_EQ(volgende_opdracht(), 11);
  EXPECT_EQ(GetFocus(), staat.tegels[0]);
  MSG alt_c{staat.tegels[0], WM_SYSCHAR, L'c', 0};
  verwerk_bericht(alt_c);
  EXPECT_EQ(volgende_opdracht(), 12);
  EXPECT_EQ(GetFocus(), staat.tegels[1]);
  // With Insert held nothing of the program acts on the key.
  BYTE toetsen[256] = {};
  GetKeyboardState(toetsen);
  // The high bit marks a key as held down. Screen readers commonly use Insert as their own
  // modifier, so keys pressed with it are meant for them.
  toetsen[VK_INSERT] = 0x80;
  SetKeyboardState(toetsen);
  MSG enter2{staat.tegels[1], WM_KEYDOWN, VK_RETURN, 0};
  verwerk_bericht(enter2);
  MSG alt2{hoofd, WM_SYSCHAR, L'l', 0};
  verwerk_bericht(alt2);
  // Released before the check, so that later tests on this thread do not see Insert as held.
  toetsen[VK_INSERT] = 0;
  SetKeyboardState(toetsen);
  EXPECT_EQ(volgende_opdracht(), 0);
  DestroyWindow(hoofd);
}

TEST_F(Vensters, DocumentOverdrachtAlleenMetSoortEen) {
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  std::u16string pad = u"C:\\brief \u00E9.pdf";
  // The size counts bytes, not characters, and leaves out the terminating zero: this path has 14
  // UTF-16 units, so 28 bytes.
  COPYDATASTRUCT gegevens{2, static_cast<DWORD>(pad.size() * 2), pad.data()};
  EXPECT_EQ(SendMessageW(hoofd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&gegevens)), TRUE);
  EXPECT_EQ(logboek().find("Document geopend"), std::string::npos);
  COPYDATASTRUCT leeg{1, 0, nullptr};
  EXPECT_EQ(SendMessageW(hoofd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&leeg)), TRUE);
  EXPECT_EQ(logboek().find("Document geopend"), std::string::npos);
  gegevens.dwData = DOCUMENT_OVERDRACHT;
  EXPECT_EQ(SendMessageW(hoofd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&gegevens)), TRUE);
  // The log line has only the file name, without its folder, and is written in UTF-8.
  EXPECT_NE(logboek().find("Document openen: brief \xC3\xA9.pdf"), std::string::npos);
  DestroyWindow(hoofd);
}

TEST_F(Vensters, SchermafbeeldingVanHetEchteVenster) {
  // Static, so the window procedure can use it without a capture; a lambda with captures does not
  // convert to a function pointer. Its three parts differ, so swapped colour channels would show.
  static const COLORREF ROOD = RGB(200, 30, 40);
  WNDCLASSW k{};
  k.lpfnWndProc = [](HWND w, UINT b, WPARAM wp, LPARAM lp) -> LRESULT {
    if (b == WM_PAINT) {
      Schilderbeurt beurt(w);
      RECT c;
      GetClientRect(w, &c);
      vul_rechthoek(beurt.dc(), c, ROOD);
      return 0;
    }
    return DefWindowProcW(w, b, wp, lp);
  };
  k.hInstance = GetModuleHandleW(nullptr);
  k.lpszClassName = L"ProefRood";
  RegisterClassW(&k);
  // Topmost and without a border: no ordinary window covers it, and the picture is exactly 64 x 48
  // pixels of client area.
  HWND w = CreateWindowExW(WS_EX_TOPMOST, L"ProefRood", L"", WS_POPUP | WS_VISIBLE, 30, 40, 64, 48, nullptr, nullptr,
                           k.hInstance, nullptr);
  ASSERT_TRUE(w);
  UpdateWindow(w);
  pomp();
  fs::path bestand = map_.map() / "s.bmp";
  // An older file stands in the way, so the size check below also shows that the picture replaces
  // it completely.
  ASSERT_TRUE(schrijf_bestand(bestand, "oud"));
  ASSERT_TRUE(bewaar_schermafbeelding(w, bestand));
  auto b = lees_bestand(bestand);
  ASSERT_TRUE(b);
  // 54 bytes of headers (14 for the file, 40 for the picture) and four bytes per pixel: 54 + 12288
  // = 12342.
  ASSERT_EQ(b->size(), 54u + 64u * 48u * 4u);
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>((*b)[i]); };
  // Width at 18 and height at 22 are little-endian, and their two low bytes are enough for sizes
  // this small. At 28 stand the bits per pixel.
  EXPECT_EQ(byte(18) | byte(19) << 8, 64);
  EXPECT_EQ(byte(22) | byte(23) << 8, 48);
  EXPECT_EQ(byte(28), 32);
  // The centre pixel is the window's own colour (blue, green, red order).
  std::size_t midden = 54 + (24 * 64 + 32) * 4;
  EXPECT_EQ(byte(midden), 40);
  EXPECT_EQ(byte(midden + 1), 30);
  EXPECT_EQ(byte(midden + 2), 200);
  DestroyWindow(w);
}

TEST_F(Vensters, TweedeStartGeeftHetDocumentAanDeEerste) {
  // The program runs as a process of its own in this test's data folder.
  fs::path document = map_.map() / "brief.txt";
  ASSERT_TRUE(schrijf_bestand(document, "Beste lezer,\r\n"));
  // CreateProcessW may write in its command line, so it gets a copy it can change. The thread
  // handle is closed on return and the process handle goes to the caller, who waits on it.
  auto start = [](const std::wstring& regel) {
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    std::wstring r = regel;
    EXPECT_TRUE(CreateProcessW(nullptr, r.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    Handle draad(pi.hThread);
    return Handle(pi.hProcess);
  };
  const std::wstring exe = L"\"" + breed(QUORVEL_EXE) + L"\"";
  Handle eerste = start(exe + L" --demo");
  HWND venster = nullptr;
  // Waits up to 200 times 50 ms, ten seconds. FindWindowW is needed because the window belongs to
  // another process, which vind_venster does not see.
  for (int i = 0; i < 200 && !venster; ++i) {
    Sleep(50);
    venster = FindWindowW(L"QuorvelHoofdvenster", nullptr);
  }
  ASSERT_TRUE(venster);
  Handle tweede = start(exe + L" \"" + breed(pad_tekst(document)) + L"\"");
  // The second process has to end by itself: it hands over the path and leaves the document to the
  // first.
  ASSERT_EQ(WaitForSingleObject(tweede.get(), 30000), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeProcess(tweede.get(), &code);
  EXPECT_EQ(code, 0u);
  std::string regel = "Document openen: brief.txt";
  std::string log;
  // The first process writes this line in its own time, so the log is read again until it appears,
  // for at most five seconds.
  for (int i = 0; i < 100 && log.find(regel) == std::string::npos; ++i) {
    Sleep(50);
    log = logboek();
  }
  EXPECT_NE(log.find(regel), std::string::npos) << log;
  HWND lezen = nullptr;
  for (int i = 0; i < 100 && GetForegroundWindow() != (lezen = FindWindowW(L"QuorvelLezen", nullptr)); ++i) Sleep(50);
  EXPECT_TRUE(lezen);
  EXPECT_EQ(GetForegroundWindow(), lezen);
  // The first process was started in demo mode, so it closes without a question and ends with code
  // 0.
  PostMessageW(venster, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(eerste.get(), 30000), WAIT_OBJECT_0);
  GetExitCodeProcess(eerste.get(), &code);
  EXPECT_EQ(code, 0u);
}

namespace {
// Clicks the button of the next task dialog and remembers its heading text.
void klik_dialoog(int knop, bool* getoond) {
  straks([=] {
    HWND d = vind_venster(L"#32770");
    if (!d) return false;
    *getoond = true;
    SendMessageW(d, WM_USER + 102 /* TDM_CLICK_BUTTON */, knop, 0);
    return true;
  });
}
}  // namespace

// Starts without demo mode, so that the tour, the update check and the question at closing all
// take part.
TEST_F(Vensters, EersteStartToontDeRondleidingEnOnthoudtHem) {
  HWND hoofd = maak_hoofdvenster({});
  ASSERT_TRUE(hoofd);
  bool rondleiding = false;
  // Planned before pomp, because the start-up message opens the tour in a modal loop that would
  // otherwise wait for a user.
  klik_dialoog(1002, &rondleiding);
  pomp();  // runs the start-up message
  EXPECT_TRUE(rondleiding);
  EXPECT_EQ(lees_instelling("rondleiding_gehad"), "ja");
  EXPECT_EQ(lees_instelling("laatste_versie"), "0.0.0.17");
  // The update check started: today's date is kept.
  EXPECT_EQ(lees_instelling("laatste_updatecontrole"), datumtekst(lokale_tijd()));
  // Closing asks first; No keeps the window.
  bool gevraagd = false;
  klik_dialoog(IDNO, &gevraagd);
  SendMessageW(hoofd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(gevraagd);
  EXPECT_TRUE(IsWindow(hoofd));
  klik_dialoog(IDYES, &gevraagd);
  SendMessageW(hoofd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hoofd));
  // Drops steps whose dialog never came, before the flags they point to go out of scope.
  stappen.clear();
}

// The WPARAM tells whether the user asked for the check: 1 reports every outcome, 0 keeps "none"
// and "error" quiet. The outcomes are made with new and not deleted here; they pass to the window
// with the message.
TEST_F(Vensters, UpdateUitslagAlleenGemeldAlsErOmGevraagdWerd) {
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  pomp();
  bool getoond = false;
  // One step serves three messages. The first two open no dialog, so it stays waiting for the
  // third. If one did open, the step would click it away and set the flag, and the test would fail
  // instead of hanging.
  klik_dialoog(IDOK, &getoond);
  SendMessageW(hoofd, WM_UPDATE_UITSLAG, 0, reinterpret_cast<LPARAM>(new UpdateUitkomst{UpdateSoort::Geen}));
  SendMessageW(hoofd, WM_UPDATE_UITSLAG, 0,
               reinterpret_cast<LPARAM>(new UpdateUitkomst{UpdateSoort::Fout, "kapot", {}}));
  EXPECT_FALSE(getoond);
  SendMessageW(hoofd, WM_UPDATE_UITSLAG, 1, reinterpret_cast<LPARAM>(new UpdateUitkomst{UpdateSoort::Geen}));
  EXPECT_TRUE(getoond);
  // A found update is offered whatever started the check; No leaves it.
  getoond = false;
  klik_dialoog(IDNO, &getoond);
  UpdateUitkomst* gevonden = new UpdateUitkomst{UpdateSoort::Gevonden, "", {"0.0.0.18", "C:\\x\\Quorvel-setup.exe"}};
  SendMessageW(hoofd, WM_UPDATE_UITSLAG, 0, reinterpret_cast<LPARAM>(gevonden));
  EXPECT_TRUE(getoond);
  EXPECT_TRUE(IsWindow(hoofd));
  // Without an outcome nothing happens.
  SendMessageW(hoofd, WM_UPDATE_UITSLAG, 1, 0);
  stappen.clear();
  DestroyWindow(hoofd);
}
