// The hand-over of a second start to the running main window: it waits for
// an answer only for a while, so that a busy first instance cannot hold the
// second one.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kern/opstart/start.h"
#include "vensters/berichten.h"

namespace {

std::atomic<int> overdrachten{0};

LRESULT CALLBACK ontvanger(HWND w, UINT bericht, WPARAM wp, LPARAM lp) {
  if (bericht == WM_COPYDATA) {
    const auto* g = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    if (g->dwData == DOCUMENT_OVERDRACHT) ++overdrachten;
    return TRUE;
  }
  return DefWindowProcW(w, bericht, wp, lp);
}

HWND maak_ontvanger() {
  WNDCLASSW k{};
  k.lpfnWndProc = ontvanger;
  k.hInstance = GetModuleHandleW(nullptr);
  k.lpszClassName = L"ProefOverdracht";
  RegisterClassW(&k);
  return CreateWindowExW(0, L"ProefOverdracht", L"", 0, 0, 0, 0, 0, nullptr, nullptr, k.hInstance, nullptr);
}

}  // namespace

TEST(Overdracht, WachtBegrensdOpEenBezigVenster) {
  overdrachten = 0;
  // A window that answers: the document is taken.
  HWND hier = maak_ontvanger();
  ASSERT_TRUE(hier);
  EXPECT_TRUE(geef_over_aan_venster(hier, std::string("C:\\brief.txt"), 1000));
  EXPECT_EQ(overdrachten, 1);
  DestroyWindow(hier);

  // A window whose thread is busy for three seconds: the hand-over gives up
  // after its wait and says so.
  std::atomic<HWND> bezig{nullptr};
  std::thread draad([&] {
    bezig = maak_ontvanger();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    DestroyWindow(bezig);
  });
  while (!bezig) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_FALSE(geef_over_aan_venster(bezig, std::string("C:\\brief.txt"), 300));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(2500));
  draad.join();
  // Without a running window there is nothing to hand over.
  EXPECT_TRUE(geef_over_aan_venster(nullptr, std::string("C:\\brief.txt"), 300));
}
