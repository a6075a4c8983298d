// The screenshot writer with a window standing over the one it photographs:
// in this process, a window with a text field and a label; and
// "Quorvel.exe --schermafbeelding" as a whole, with a window of another
// program (this test) over the main window. The picture shows the window, not
// what stands over it, and the logbook says how it was made.
#include <windows.h>

#include <gmock/gmock.h>

#include <cstring>

#include "proef/schermafbeelding.h"
#include "tests/hulp/programma_win.h"
#include "tests/hulp/testhulp.h"
#include "tests/hulp/thema_win.h"

using ::testing::HasSubstr;

namespace {

constexpr COLORREF DEKKLEUR = RGB(255, 0, 255);

LRESULT CALLBACK dek_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

// A magenta window over the whole screen, above ordinary windows.
HWND maak_dekvenster() {
  static const ATOM klasse = [] {
    WNDCLASSW k{};
    k.lpfnWndProc = dek_proc;
    k.hInstance = GetModuleHandleW(nullptr);
    k.hbrBackground = CreateSolidBrush(DEKKLEUR);
    k.lpszClassName = L"QuorvelProefDek";
    return RegisterClassW(&k);
  }();
  if (!klasse) return nullptr;
  HWND w = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"QuorvelProefDek", L"Dek", WS_POPUP, 0, 0,
                           GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  if (w) ShowWindow(w, SW_SHOWNOACTIVATE);
  return w;
}

// Handles this thread's messages for a while.
void pomp_even(int keer) {
  for (int i = 0; i < keer; ++i) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    Sleep(10);
  }
}

// A window that colours its own background and its text field, as the
// program's windows do, with a label and a field of a few lines.
constexpr COLORREF ACHTERGROND = RGB(0x20, 0x30, 0x40), VELD = RGB(0x50, 0x60, 0x70), TEKST = RGB(250, 250, 250);

LRESULT CALLBACK gekleurd_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  static HBRUSH veldkwast = CreateSolidBrush(VELD);
  switch (m) {
    case WM_ERASEBKGND: {
      RECT r{};
      GetClientRect(w, &r);
      SetDCBrushColor(reinterpret_cast<HDC>(wp), ACHTERGROND);
      FillRect(reinterpret_cast<HDC>(wp), &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
      return 1;
    }
    case WM_CTLCOLOREDIT:
      SetTextColor(reinterpret_cast<HDC>(wp), TEKST);
      SetBkColor(reinterpret_cast<HDC>(wp), VELD);
      return reinterpret_cast<LRESULT>(veldkwast);
    case WM_CTLCOLORSTATIC:
      SetTextColor(reinterpret_cast<HDC>(wp), TEKST);
      SetBkColor(reinterpret_cast<HDC>(wp), ACHTERGROND);
      SetDCBrushColor(reinterpret_cast<HDC>(wp), ACHTERGROND);
      return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    default: return DefWindowProcW(w, m, wp, lp);
  }
}

struct Gekleurd {
  HWND venster = nullptr, label = nullptr, veld = nullptr;
};

Gekleurd maak_gekleurd_venster() {
  static const ATOM klasse = [] {
    WNDCLASSW k{};
    k.lpfnWndProc = gekleurd_proc;
    k.hInstance = GetModuleHandleW(nullptr);
    k.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    k.lpszClassName = L"QuorvelProefGekleurd";
    return RegisterClassW(&k);
  }();
  Gekleurd g;
  if (!klasse) return g;
  g.venster = CreateWindowExW(0, L"QuorvelProefGekleurd", L"Brief", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 520,
                              380, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  g.label = CreateWindowExW(0, L"STATIC", L"Naam van de afzender", WS_CHILD | WS_VISIBLE, 20, 16, 260, 24, g.venster,
                            nullptr, nullptr, nullptr);
  g.veld = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"Beste lezer,\r\nDit is de brief.",
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 20, 50, 400, 200, g.venster,
                           nullptr, nullptr, nullptr);
  ShowWindow(g.venster, SW_SHOWNOACTIVATE);
  UpdateWindow(g.venster);
  return g;
}

// Waits for the program while this thread's windows keep drawing.
std::optional<int> wacht_en_pomp(const Programma& p, int seconden) {
  const DWORD einde = GetTickCount() + static_cast<DWORD>(seconden) * 1000;
  for (;;) {
    HANDLE h = p.proces.get();
    const DWORD nu = GetTickCount();
    if (static_cast<int>(einde - nu) <= 0) return wacht_op_programma(p, 0);
    DWORD r = MsgWaitForMultipleObjects(1, &h, FALSE, einde - nu, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) return wacht_op_programma(p, 0);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }
}

}  // namespace

// The window stands wholly under another one: its picture still carries its
// own background, the field's colour and text in the field's place (to its
// last pixel, so offset by the field's frame), and the label's text.
TEST(Schermafbeelding, BedektVensterMetVeldEnLabel) {
  TijdelijkeGegevensmap t;
  Gekleurd g = maak_gekleurd_venster();
  ASSERT_TRUE(g.venster && g.label && g.veld);
  pomp_even(20);
  HWND dek = maak_dekvenster();
  ASSERT_TRUE(dek);
  UpdateWindow(dek);
  pomp_even(20);
  const fs::path bestand = t.map() / "gekleurd.bmp";
  ASSERT_TRUE(bewaar_schermafbeelding(g.venster, bestand));
  const std::string b = lees_bestand(bestand).value_or("");
  RECT raam{};
  GetWindowRect(g.venster, &raam);
  // A pixel of the picture at client coordinates of one of the windows.
  auto pixel = [&](HWND van, int x, int y) {
    POINT p{x, y};
    ClientToScreen(van, &p);
    return bmp_pixel(b, p.x - raam.left, p.y - raam.top);
  };
  // Counts the pixels of a client area with a colour other than `kleur`.
  auto anders_dan = [&](HWND van, COLORREF kleur) {
    RECT c{};
    GetClientRect(van, &c);
    int n = 0;
    for (int y = 0; y < c.bottom; ++y)
      for (int x = 0; x < c.right; ++x) n += pixel(van, x, y) != kleur;
    return n;
  };
  RECT veld{};
  GetClientRect(g.veld, &veld);
  DestroyWindow(dek);
  std::size_t dekkend = 0;
  for (std::size_t i = 54; i + 3 < b.size(); i += 4) {
    const auto* p4 = reinterpret_cast<const unsigned char*>(b.data() + i);
    dekkend += p4[0] == GetBValue(DEKKLEUR) && p4[1] == GetGValue(DEKKLEUR) && p4[2] == GetRValue(DEKKLEUR);
  }
  EXPECT_EQ(dekkend, 0u);
  RECT binnen{};
  GetClientRect(g.venster, &binnen);
  EXPECT_EQ(pixel(g.venster, 4, 4), ACHTERGROND);
  EXPECT_EQ(pixel(g.venster, binnen.right - 4, binnen.bottom - 4), ACHTERGROND);
  EXPECT_EQ(pixel(g.veld, 0, veld.bottom - 1), VELD);
  EXPECT_EQ(pixel(g.veld, veld.right - 1, veld.bottom - 1), VELD);
  EXPECT_GT(anders_dan(g.veld, VELD), 20) << "no text in the field";
  EXPECT_GT(anders_dan(g.label, ACHTERGROND), 20) << "no text in the label";
  DestroyWindow(g.venster);
  pomp_even(5);
}

TEST(SchermafbeeldingProgramma, VensterErbovenStaatNietInHetBeeld) {
  TijdelijkeGegevensmap t;
  HWND dek = maak_dekvenster();
  ASSERT_TRUE(dek);
  UpdateWindow(dek);
  const fs::path bestand = t.map() / "s.bmp";
  Programma p = start_programma({"--schermafbeelding", pad_tekst(bestand)}, t.map());
  ASSERT_TRUE(p.proces);
  const auto code = wacht_en_pomp(p, 60);
  DestroyWindow(dek);
  EXPECT_EQ(code, 0);
  const std::string b = lees_bestand(bestand).value_or("");
  ASSERT_GT(b.size(), 54u);
  ASSERT_EQ(b.substr(0, 2), "BM");
  std::size_t dekkend = 0, alle = 0, anders = 0;
  for (std::size_t i = 54; i + 3 < b.size(); i += 4, ++alle) {
    const auto* p4 = reinterpret_cast<const unsigned char*>(b.data() + i);
    if (p4[0] == GetBValue(DEKKLEUR) && p4[1] == GetGValue(DEKKLEUR) && p4[2] == GetRValue(DEKKLEUR)) ++dekkend;
    if (std::memcmp(p4, b.data() + 54, 3) != 0) ++anders;
  }
  EXPECT_EQ(dekkend, 0u) << "van " << alle << " punten";
  EXPECT_GT(anders, 0u) << "het beeld heeft een kleur";
  EXPECT_THAT(lees_bestand(t.gegevens() / "logboek.txt").value_or(""),
              HasSubstr("Schermafbeelding: het venster tekende zichzelf"));
}
