// The text window under Wine: what it shows, how it keeps its owner
// disabled, and its buttons in the three themes beside a choice window's.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/thema_win.h"
#include "tests/vensters/vensterhulp_win.h"
#include "vensters/delen/keuzevensters.h"
#include "vensters/delen/tekstvenster.h"
#include "vensters/delen/thema.h"

TEST_F(Vensters, TekstvensterToontTekstEnHoudtEigenaarUit) {
  HWND eigenaar = maak_eigenaar(50, 60, 600, 400);
  toon_tekstvenster(eigenaar, "A & B", "een\ntwee\r\ndrie");
  auto open = open_tekstvensters();
  ASSERT_EQ(open.size(), 1u);
  HWND w = open.front();
  EXPECT_EQ(venster_tekst(w), "A & B - Quorvel");
  EXPECT_FALSE(IsWindowEnabled(eigenaar));
  HWND vak = GetDlgItem(w, 10);
  EXPECT_EQ(venster_tekst(vak), "een\r\ntwee\r\ndrie");
  EXPECT_TRUE(bestuurder::krijgt_focus(vak));
  HWND label = GetWindow(w, GW_CHILD);
  EXPECT_EQ(venster_tekst(label), "A & B");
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
  pomp();
  EXPECT_TRUE(open_tekstvensters().empty());
  EXPECT_FALSE(IsWindow(w));
  EXPECT_TRUE(IsWindowEnabled(eigenaar));
  DestroyWindow(eigenaar);
}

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
  SendMessageW(open[1], WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(IsWindowEnabled(a));
  EXPECT_TRUE(open_tekstvensters().empty());
  DestroyWindow(a);
  DestroyWindow(b);
}

// The push buttons of the text window and of a choice window follow the
// theme: the dark palette's face in the dark theme; in the light and the
// high-contrast theme the system draws them.
TEST_F(Vensters, KnoppenVolgenHetThema) {
  HWND eigenaar = maak_eigenaar(50, 60, 700, 500);
  for (const char* thema : {"licht", "donker", "hoog_contrast"}) {
    SCOPED_TRACE(thema);
    std::optional<HoogContrast> hoog_contrast;
    if (std::string_view(thema) == "hoog_contrast") hoog_contrast.emplace();
    else zet_instelling("thema", thema);
    const Thema palet = huidig_thema();
    auto verwacht = [&](HWND knop) {
      const std::optional<COLORREF> vlak = knopvlak(knop);
      if (palet.donker) EXPECT_EQ(vlak, palet.tegel);
      else EXPECT_NE(vlak, donker_thema().tegel);
    };
    toon_tekstvenster(eigenaar, "Titel", "Tekst");
    ASSERT_EQ(open_tekstvensters().size(), 1u);
    HWND tekstvenster = open_tekstvensters().front();
    SetWindowPos(tekstvenster, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    for (int i = 0; i < 10; ++i) {
      pomp();
      Sleep(20);
    }
    verwacht(GetDlgItem(tekstvenster, IDCANCEL));
    DestroyWindow(tekstvenster);
    pomp();
    // The choice window is looked at from its own loop, once it has been
    // painted for a few ticks.
    int tikken = 0;
    bool gezien = false;
    straks([&] {
      HWND w = vind_venster(L"QuorvelKeuze");
      if (!w) return false;
      if (tikken++ == 0) SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
      if (tikken < 10) return false;
      verwacht(GetDlgItem(w, IDOK));
      verwacht(GetDlgItem(w, IDCANCEL));
      gezien = true;
      PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
      return true;
    });
    vraag_keuze(eigenaar, "Titel", "Kies:", std::vector<std::string>{"een", "twee"}, "", 0);
    EXPECT_TRUE(gezien);
  }
  zet_instelling("thema", "");
  DestroyWindow(eigenaar);
  pomp();
}
