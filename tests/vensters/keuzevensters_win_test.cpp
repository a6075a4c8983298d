// The choice windows under Wine (list, input, form): driven with messages
// from thread timers while their modal loops run, and read back.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "kern/win_eigenaars.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/vensters/vensterhulp_win.h"
#include "vensters/keuzevensters.h"

// The call to vraag_keuze blocks in the window's own message loop, so the step that drives the
// window is handed to straks first and returns false as long as the window can't be found. The
// starting row 9 lies past the three rows, and Enter without any other key gives row 2, the last
// one: a starting row that is too high is brought back to the end of the list.
TEST_F(Vensters, LijstkeuzeVoorkeuzeVoorbijHetEindeEnEnter) {
  HWND eigenaar = maak_eigenaar();
  bool eigenaar_uit = true;
  RECT r{};
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    // Read while the question is open, because the owner is enabled again by the time vraag_keuze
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

// Four ways to end a list: a double click answers with the selected row, while Escape, closing the
// window and OK without any row all give nullopt. Each round needs its own step, set before the
// call that blocks.
TEST_F(Vensters, LijstkeuzeDubbelklikEscapeEnSluiten) {
  HWND eigenaar = maak_eigenaar();
  std::vector<std::string> rijen{"a", "b", "c"};
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    // LB_SETCURSEL sends no notification to the parent, so the double click is posted by hand as
    // the list box would report it. The selection must be set first, since the answer expected is
    // row 1 and the list opened on row 0.
    SendMessageW(GetDlgItem(w, 10), LB_SETCURSEL, 1, 0);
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

// An emptied field confirmed with Enter is an answer with empty text, not nullopt, so callers can
// tell it from cancelling. The starting row 5 has no meaning without a list and the answer carries
// 0.
TEST_F(Vensters, InvoerVoorstelIsGeselecteerdEnLeegIsGeenAnnuleren) {
  HWND eigenaar = maak_eigenaar();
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
  // The window holds UTF-16 and the answer is UTF-8: the single character U+00E9 comes back as the
  // two bytes C3 A9.
  EXPECT_EQ(vraag_keuze(eigenaar, "Adres", "Adres:", std::nullopt, "", 0), (Keuze{"voorbeeld.nl \xC3\xA9", 0}));
  DestroyWindow(eigenaar);
}

// The input fields are numbered from 11 in the order of the list, so 11 is Naam and 12 is Plaats.
// The answers come back in that same order, with an emptied field kept as an empty string so that
// later ones don't shift.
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
  // The literal is split after \x1F because a hex escape takes every hex digit that follows, and
  // the b would become part of it.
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

// A quit request that arrives during a question ends the question without an answer and enables
// the owner, yet must still reach the program's outer loop.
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
  // The question's loop has already taken messages from this queue, so finding WM_QUIT here with
  // exit code 7 shows that it was passed on. Removing it also keeps it from ending the loop of a
  // later test.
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

namespace {

// The static texts of the window whose wrapped text needs more height than
// the control has: on screen their last lines are cut off.
std::vector<std::string> afgekapte_labels(HWND w) {
  std::vector<std::string> uit;
  for (const auto& k : bestuurder::kinderen(w)) {
    if (k.klasse != "Static" || k.tekst.empty()) continue;
    RECT r{};
    GetClientRect(k.venster, &r);
    VensterApparaat dc(k.venster);
    // A fresh device context has the system font; measuring with the control's own font gives the
    // line breaks seen on screen.
    HGDIOBJ oud = SelectObject(dc.get(), reinterpret_cast<HFONT>(SendMessageW(k.venster, WM_GETFONT, 0, 0)));
    const std::wstring t = breed(k.tekst);
    // The width is fixed to that of the control. DT_CALCRECT draws nothing and only moves the
    // bottom down to the height the wrapped text needs.
    RECT nodig{0, 0, r.right, 0};
    DrawTextW(dc.get(), t.c_str(), static_cast<int>(t.size()), &nodig, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc.get(), oud);
    if (nodig.bottom > r.bottom) uit.push_back(k.tekst);
  }
  return uit;
}

}  // namespace

TEST_F(Vensters, LangeLabelsStaanEropInHunGeheel) {
  const std::string lang = "Choose what you want to do. After copying, you can paste it into your banking app or "
                           "website with Ctrl+V.";
  const std::string veld = "Date (for example 1 December 2026 or 1-12-2026)";
  HWND eigenaar = maak_eigenaar();
  std::vector<std::vector<std::string>> gezien;
  auto lees_en_sluit = [&] {
    straks([&] {
      HWND w = vind_venster(L"QuorvelKeuze");
      if (!w) return false;
      gezien.push_back(afgekapte_labels(w));
      PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
      return true;
    });
  };
  lees_en_sluit();
  (void)vraag_keuze(eigenaar, "T", lang, std::vector<std::string>{"een", "twee"}, "", 0);
  lees_en_sluit();
  (void)vraag_keuze(eigenaar, "T", lang, std::nullopt, "", 0);
  lees_en_sluit();
  (void)vraag_velden(eigenaar, "T", "Uitleg", {{veld, ""}, {"What do you want to be reminded of?", ""}, {"Wat", ""}});
  // A window that never opened adds no entry, so the count guards against passing on nothing.
  ASSERT_EQ(gezien.size(), 3u);
  // The message after << is evaluated only on failure, so front() is not called on an empty list.
  for (const auto& afgekapt : gezien) EXPECT_TRUE(afgekapt.empty()) << afgekapt.front();
  DestroyWindow(eigenaar);
}

// A question longer than one line is shown whole: its label grows to the
// lines its words need, and the list or the text field starts below it; a
// short question keeps one line.
TEST_F(Vensters, LangeVraagWordtNietAfgesneden) {
  HWND eigenaar = maak_eigenaar();
  const std::string lang =
      "Page 1 has a table with 15 rows: Name of the care provider, Date of the visit, Amount paid, Amount "
      "reimbursed. How many rows do you want to fill in?";
  // Pixel sizes of one window; the two positions are screen coordinates and can be compared
  // directly. If nothing was measured all stay 0, and the check that the input starts below the
  // label fails.
  struct Maat {
    int label_hoogte = 0, label_onder = 0, invoer_boven = 0, nodig = 0;
  };
  auto meet = [](HWND w) {
    Maat m;
    HWND label = nullptr;
    // A label without an identifier of its own has -1, which can also read back as 0xFFFF when
    // only 16 bits were kept. The first such child is taken as the question.
    for (HWND k = GetWindow(w, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT))
      if (GetDlgCtrlID(k) == -1 || GetDlgCtrlID(k) == 0xFFFF) {
        label = k;
        break;
      }
    RECT l{}, i{};
    GetWindowRect(label, &l);
    GetWindowRect(GetDlgItem(w, 10), &i);
    m.label_hoogte = l.bottom - l.top;
    m.label_onder = l.bottom;
    m.invoer_boven = i.top;
    wchar_t buf[512];
    const int n = GetWindowTextW(label, buf, 512);
    VensterApparaat dc(label);
    Gekozen letter(dc.get(), reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT r{0, 0, l.right - l.left, 0};
    DrawTextW(dc.get(), buf, n, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    m.nodig = r.bottom;
    return m;
  };
  for (bool lijst : {true, false}) {
    SCOPED_TRACE(lijst ? "lijst" : "invoer");
    for (const std::string& vraag : {lang, std::string("Kies:")}) {
      Maat m;
      straks([&] {
        HWND w = vind_venster(L"QuorvelKeuze");
        if (!w) return false;
        m = meet(w);
        PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
        return true;
      });
      if (lijst) vraag_keuze(eigenaar, "Tabel", vraag, std::vector<std::string>{"een", "twee"}, "", 0);
      else vraag_keuze(eigenaar, "Tabel", vraag, std::nullopt, "", 0);
      EXPECT_GE(m.label_hoogte, m.nodig);
      EXPECT_GT(m.invoer_boven, m.label_onder);
      // The long question must need more than the 26 pixels of a single line, otherwise the height
      // check above would pass without any wrapping.
      if (vraag == lang) EXPECT_GT(m.nodig, 26);
      else EXPECT_EQ(m.label_hoogte, 26);
    }
  }
  DestroyWindow(eigenaar);
}
