// The text window under Wine: what it shows and how it keeps its owner
// disabled.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/vensters/vensterhulp_win.h"
#include "vensters/delen/tekstvenster.h"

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
  EXPECT_EQ(GetFocus(), vak);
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
