// "Quorvel.exe --schermafbeelding" as a whole, with a window of another
// program (this test) standing over the main window: the picture shows the
// main window, not what stands over it, and the logbook says how it was made.
#include <windows.h>

#include <gmock/gmock.h>

#include <cstring>

#include "tests/hulp/programma_win.h"
#include "tests/hulp/testhulp.h"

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
  EXPECT_THAT(lees_bestand(t.gegevens() / "logboek.txt").value_or(""), HasSubstr("Schermafbeelding: "));
}
