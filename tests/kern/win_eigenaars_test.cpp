// The owners of Win32 handles: each frees its handle with its own function
// when it goes, and the posted objects belong to exactly one side.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "kern/win_eigenaars.h"

namespace {

// Each handle kind: made inside an owner, and whether the handle still works.
struct Soort {
  std::string naam;
  std::function<void(std::function<void(void*)>)> maak_en_gebruik;  // calls back with the handle
  std::function<bool(void*)> leeft;
};

template <class Owner, class H>
void in_eigenaar(H h, const std::function<void(void*)>& terug) {
  Owner o(h);
  terug(reinterpret_cast<void*>(o.get()));
}

bool gdi_leeft(void* h) { return GetObjectType(static_cast<HGDIOBJ>(h)) != 0; }

}  // namespace

TEST(WinEigenaars, ElkeEigenaarGeeftZijnHandleVrij) {
  const Soort soorten[] = {
      {"kwast", [](auto t) { in_eigenaar<Kwasthandle>(CreateSolidBrush(RGB(1, 2, 3)), t); }, gdi_leeft},
      {"pen", [](auto t) { in_eigenaar<Penhandle>(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)), t); }, gdi_leeft},
      {"lettertype",
       [](auto t) {
         in_eigenaar<Lettertypehandle>(CreateFontW(-12, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"),
                                       t);
       },
       gdi_leeft},
      {"bitmap", [](auto t) { in_eigenaar<Bitmaphandle>(CreateBitmap(2, 2, 1, 32, nullptr), t); }, gdi_leeft},
      {"apparaat", [](auto t) { in_eigenaar<Apparaat>(CreateCompatibleDC(nullptr), t); }, gdi_leeft},
      {"pictogram",
       [](auto t) {
         BYTE en[32 * 4] = {}, of[32 * 4] = {};
         in_eigenaar<Pictogramhandle>(CreateIcon(GetModuleHandleW(nullptr), 32, 32, 1, 1, en, of), t);
       },
       [](void* h) {
         ICONINFO info{};
         if (!GetIconInfo(static_cast<HICON>(h), &info)) return false;
         Bitmaphandle masker(info.hbmMask), kleur(info.hbmColor);  // copies made for the caller
         return true;
       }},
      {"sneltoetsen",
       [](auto t) {
         ACCEL f1{FVIRTKEY, VK_F1, 300};
         in_eigenaar<Sneltoetsentabel>(CreateAcceleratorTableW(&f1, 1), t);
       },
       [](void* h) { return CopyAcceleratorTableW(static_cast<HACCEL>(h), nullptr, 0) == 1; }},
      {"menu", [](auto t) { in_eigenaar<Menuhandle>(CreatePopupMenu(), t); },
       [](void* h) { return IsMenu(static_cast<HMENU>(h)) != FALSE; }},
  };
  for (const Soort& s : soorten) {
    void* handle = nullptr;
    bool leefde = false;
    s.maak_en_gebruik([&](void* h) {
      handle = h;
      leefde = s.leeft(h);
    });
    ASSERT_TRUE(handle) << s.naam;
    EXPECT_TRUE(leefde) << s.naam;
    EXPECT_FALSE(s.leeft(handle)) << s.naam;
  }
}

// A moved owner frees once, the handle it holds last; laat_los hands it over.
TEST(WinEigenaars, VerplaatsenEnLoslaten) {
  HBRUSH a = CreateSolidBrush(RGB(1, 1, 1));
  HBRUSH b = CreateSolidBrush(RGB(2, 2, 2));
  {
    Kwasthandle eerste(a);
    Kwasthandle tweede(b);
    tweede = std::move(eerste);  // b goes here
    EXPECT_FALSE(gdi_leeft(b));
    EXPECT_EQ(tweede.get(), a);
    EXPECT_FALSE(eerste);
  }
  EXPECT_FALSE(gdi_leeft(a));
  HBRUSH c = CreateSolidBrush(RGB(3, 3, 3));
  Kwasthandle overgenomen;
  {
    Kwasthandle o(c);
    overgenomen = Kwasthandle(o.laat_los());
  }
  EXPECT_TRUE(gdi_leeft(c));
  EXPECT_EQ(overgenomen.get(), c);
}

// The selected object goes back when the scope ends, before its owner deletes
// it; the double buffer's bitmap lands on the target in one copy.
TEST(WinEigenaars, GekozenEnDubbelbuffer) {
  Apparaat doel(CreateCompatibleDC(nullptr));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 8;
  info.bmiHeader.biHeight = -8;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  Bitmaphandle doek(CreateDIBSection(doel.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  ASSERT_TRUE(doek && bits);
  Gekozen op_doek(doel.get(), doek.get());
  HGDIOBJ kwast_voor = GetCurrentObject(doel.get(), OBJ_BRUSH);
  {
    Kwasthandle rood(CreateSolidBrush(RGB(255, 0, 0)));
    Gekozen k(doel.get(), rood.get());
    EXPECT_EQ(GetCurrentObject(doel.get(), OBJ_BRUSH), rood.get());
  }
  EXPECT_EQ(GetCurrentObject(doel.get(), OBJ_BRUSH), kwast_voor);
  {
    Dubbelbuffer buf(doel.get(), 4, 4);
    RECT r{0, 0, 4, 4};
    Kwasthandle blauw(CreateSolidBrush(RGB(0, 0, 255)));
    FillRect(buf.dc(), &r, blauw.get());
    buf.kopieer(2, 2);
  }
  GdiFlush();
  auto pixel = [&](int x, int y) { return static_cast<const std::uint32_t*>(bits)[y * 8 + x] & 0xFFFFFF; };
  EXPECT_EQ(pixel(2, 2), 0x0000FFu);  // BGRA: blue
  EXPECT_EQ(pixel(5, 5), 0x0000FFu);
  EXPECT_EQ(pixel(1, 1), 0u);
  EXPECT_EQ(pixel(6, 6), 0u);
}

namespace {

struct Telt {
  int* weg;
  ~Telt() { ++*weg; }
};

}  // namespace

// Posted: the message owns the object until the window takes it back. Not
// posted (no window, or one that is gone): freed at once.
TEST(WinEigenaars, PostenMetEigendom) {
  HWND venster = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(venster);
  constexpr UINT BERICHT = WM_APP + 40;
  int weg = 0;
  EXPECT_TRUE(post_eigendom(venster, BERICHT, 7, std::make_unique<Telt>(&weg)));
  EXPECT_EQ(weg, 0);
  MSG m{};
  ASSERT_TRUE(PeekMessageW(&m, venster, BERICHT, BERICHT, PM_REMOVE));
  EXPECT_EQ(m.wParam, 7u);
  {
    auto terug = neem_gepost<Telt>(m.lParam);
    ASSERT_TRUE(terug);
    EXPECT_EQ(weg, 0);
  }
  EXPECT_EQ(weg, 1);

  EXPECT_FALSE(post_eigendom(nullptr, BERICHT, 0, std::make_unique<Telt>(&weg)));
  EXPECT_EQ(weg, 2);
  DestroyWindow(venster);
  EXPECT_FALSE(post_eigendom(venster, BERICHT, 0, std::make_unique<Telt>(&weg)));
  EXPECT_EQ(weg, 3);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, BERICHT, BERICHT, PM_REMOVE));
}

namespace {

// What CoInitializeEx answers on this thread for the kind, undone again when
// it succeeded: S_OK when the thread was in no apartment, S_FALSE when in
// one of the kind, RPC_E_CHANGED_MODE when in one of the other kind.
HRESULT probeer(DWORD soort) {
  HRESULT hr = CoInitializeEx(nullptr, soort);
  if (SUCCEEDED(hr)) CoUninitialize();
  return hr;
}

template <class F>
void op_nieuwe_draad(F f) {
  std::thread draad(f);
  draad.join();
}

}  // namespace

// The apartment scope leaves the apartment it entered and only that one; a
// thread in the other kind keeps its own; voor_de_draad never leaves.
TEST(WinEigenaars, ComAppartement) {
  using Soort = ComAppartement::Soort;
  op_nieuwe_draad([] {
    {
      ComAppartement enkel(Soort::Enkel);
      EXPECT_EQ(enkel.hr(), S_OK);
      EXPECT_FALSE(enkel.ander_soort());
      {
        ComAppartement gedeeld(Soort::Gedeeld);
        EXPECT_TRUE(gedeeld.ander_soort());
      }
      EXPECT_EQ(probeer(COINIT_APARTMENTTHREADED), S_FALSE);
      {
        ComAppartement nog_eens(Soort::Enkel);
        EXPECT_EQ(nog_eens.hr(), S_FALSE);
      }
      EXPECT_EQ(probeer(COINIT_APARTMENTTHREADED), S_FALSE);
    }
    EXPECT_EQ(probeer(COINIT_MULTITHREADED), S_OK);
  });
  op_nieuwe_draad([] {
    ComAppartement::voor_de_draad(Soort::Gedeeld);
    EXPECT_EQ(probeer(COINIT_MULTITHREADED), S_FALSE);
    EXPECT_EQ(probeer(COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
  });
}

// Winsock for the scope: sockets can be made while it lasts.
TEST(WinEigenaars, Winsock) {
  Winsock winsock;
  ASSERT_TRUE(winsock);
  Sok sok(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
  EXPECT_TRUE(sok);
  Winsock::voor_het_proces();
  Sok nog_een(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
  EXPECT_TRUE(nog_een);
}
