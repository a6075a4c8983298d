#include <windows.h>

#include <atomic>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "kern/logboek.h"
#include "kern/win_eigenaars.h"
#include "proef/schermafbeelding.h"

#ifndef PW_RENDERFULLCONTENT
#define PW_RENDERFULLCONTENT 0x00000002
#endif

namespace {

// The pixels of a w x h bitmap that is selected into no device context.
std::optional<std::vector<std::uint8_t>> lees_pixels(HDC dc, HBITMAP beeld, std::int32_t w, std::int32_t h,
                                                     std::int32_t grootte, BITMAPINFO& info) {
  const std::string kop = bmp_infokop(w, h);
  std::memcpy(&info.bmiHeader, kop.data(), sizeof info.bmiHeader);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(grootte), 0);
  if (GetDIBits(dc, beeld, 0, static_cast<UINT>(h), pixels.data(), &info, DIB_RGB_COLORS) == 0) return std::nullopt;
  return pixels;
}

// A drawing message to one window.
void stuur(HDC dc, HWND venster, UINT bericht, WPARAM w, LPARAM l) {
  const int bewaard = SaveDC(dc);
  SendMessageW(venster, bericht, w, l);
  RestoreDC(dc, bewaard);
}

// Lets one window draw a part of itself (`berichten`, in order) on a device
// context of its own whose (0, 0) is `hoek` (the part's corner) in the
// picture, starting from what the picture holds there, so that a control
// that leaves its background alone shows what lies under it. Only what falls
// within `zicht` goes back into the picture. Each part has its own device
// context because controls take their paint rectangle in device units.
void teken_deel(HDC beeld, HWND venster, POINT hoek, SIZE maat, const RECT& zicht,
                std::initializer_list<std::pair<UINT, LPARAM>> berichten) {
  RECT deel{hoek.x, hoek.y, hoek.x + maat.cx, hoek.y + maat.cy}, terug{};
  if (maat.cx <= 0 || maat.cy <= 0 || !IntersectRect(&terug, &deel, &zicht)) return;
  Apparaat dc(CreateCompatibleDC(beeld));
  Bitmaphandle doek(CreateCompatibleBitmap(beeld, maat.cx, maat.cy));
  if (!dc || !doek) return;
  Gekozen gekozen(dc.get(), doek.get());
  BitBlt(dc.get(), 0, 0, maat.cx, maat.cy, beeld, hoek.x, hoek.y, SRCCOPY);
  for (auto [bericht, l] : berichten) stuur(dc.get(), venster, bericht, reinterpret_cast<WPARAM>(dc.get()), l);
  BitBlt(beeld, terug.left, terug.top, terug.right - terug.left, terug.bottom - terug.top, dc.get(),
         terug.left - hoek.x, terug.top - hoek.y, SRCCOPY);
}

// Draws the window and its visible children into the picture `beeld`, whose
// (0, 0) is `oorsprong` on the screen: each window's frame at its own corner,
// its inside (background first) at the corner of its client area, within
// its parent's inside (`zicht`, picture coordinates). Each window draws only
// itself; its children follow, bottom one first.
void teken_boom(HWND venster, HDC beeld, POINT oorsprong, const RECT& zicht) {
  RECT raam{}, binnen{};
  GetWindowRect(venster, &raam);
  GetClientRect(venster, &binnen);
  POINT hoek{0, 0};
  ClientToScreen(venster, &hoek);
  const POINT raamhoek{raam.left - oorsprong.x, raam.top - oorsprong.y};
  const POINT binnenhoek{hoek.x - oorsprong.x, hoek.y - oorsprong.y};
  if (raam.right - raam.left != binnen.right || raam.bottom - raam.top != binnen.bottom)
    teken_deel(beeld, venster, raamhoek, {raam.right - raam.left, raam.bottom - raam.top}, zicht,
               {{WM_PRINT, PRF_NONCLIENT}});
  teken_deel(beeld, venster, binnenhoek, {binnen.right, binnen.bottom}, zicht,
             {{WM_ERASEBKGND, 0}, {WM_PRINTCLIENT, PRF_CLIENT}});
  RECT binnen_beeld{binnenhoek.x, binnenhoek.y, binnenhoek.x + binnen.right, binnenhoek.y + binnen.bottom};
  RECT kind_zicht{};
  if (!IntersectRect(&kind_zicht, &binnen_beeld, &zicht)) return;
  HWND kind = GetWindow(venster, GW_CHILD);
  for (kind = kind ? GetWindow(kind, GW_HWNDLAST) : nullptr; kind; kind = GetWindow(kind, GW_HWNDPREV))
    if (IsWindowVisible(kind)) teken_boom(kind, beeld, oorsprong, kind_zicht);
}

// The frames (window minus client area) of the window and its children, in
// screen coordinates, seen from the top: a child covers its parent's inside.
Gebiedhandle randen(HWND venster) {
  RECT raam{}, binnen{};
  GetWindowRect(venster, &raam);
  GetClientRect(venster, &binnen);
  MapWindowPoints(venster, nullptr, reinterpret_cast<POINT*>(&binnen), 2);
  Gebiedhandle uit(CreateRectRgnIndirect(&raam));
  Gebiedhandle gat(CreateRectRgnIndirect(&binnen));
  CombineRgn(uit.get(), uit.get(), gat.get(), RGN_DIFF);
  for (HWND kind = GetWindow(venster, GW_CHILD); kind; kind = GetWindow(kind, GW_HWNDNEXT)) {
    if (!IsWindowVisible(kind)) continue;
    Gebiedhandle van_kind = randen(kind);
    CombineRgn(van_kind.get(), van_kind.get(), gat.get(), RGN_AND);
    CombineRgn(uit.get(), uit.get(), van_kind.get(), RGN_OR);
  }
  return uit;
}

// Windows that draw themselves through messages get no frames from every
// system (Wine draws none): the frames are taken from the screen, but only
// where no other window stands over this one.
void randen_van_het_scherm(HWND venster, HDC dc, HDC scherm, POINT oorsprong) {
  Gebiedhandle gebied = randen(venster);
  for (HWND boven = GetWindow(venster, GW_HWNDPREV); boven; boven = GetWindow(boven, GW_HWNDPREV)) {
    if (!IsWindowVisible(boven) || IsIconic(boven)) continue;
    RECT r{};
    GetWindowRect(boven, &r);
    Gebiedhandle bedekt(CreateRectRgnIndirect(&r));
    CombineRgn(gebied.get(), gebied.get(), bedekt.get(), RGN_DIFF);
  }
  OffsetRgn(gebied.get(), -oorsprong.x, -oorsprong.y);
  const int bewaard = SaveDC(dc);
  SelectClipRgn(dc, gebied.get());
  RECT raam{};
  GetWindowRect(venster, &raam);
  BitBlt(dc, 0, 0, raam.right - raam.left, raam.bottom - raam.top, scherm, oorsprong.x, oorsprong.y, SRCCOPY);
  RestoreDC(dc, bewaard);
}

// Watches, while PrintWindow runs, whether the window is sent WM_PRINT: the
// system then has it draw itself through messages instead of copying the
// surface it was drawn on. The hook sits on the window's thread (of this
// process); it runs there while the printing thread waits.
std::atomic<HWND> bekeken{nullptr};
std::atomic<bool> kreeg_print{false};

LRESULT CALLBACK print_haak(int code, WPARAM w, LPARAM l) {
  if (code == HC_ACTION) {
    const auto* b = reinterpret_cast<const CWPSTRUCT*>(l);
    if (b->message == WM_PRINT && b->hwnd == bekeken.load()) kreeg_print = true;
  }
  return CallNextHookEx(nullptr, code, w, l);
}

struct Zelfbeeld {
  std::vector<std::uint8_t> pixels;
  bool met_berichten = false;  // drawn window by window through messages
};

// The window's own drawing of itself, frame included; none when it refused.
// Where the system drew it through messages (PrintWindow without a surface
// to copy), the children and the frames are left to each window's own
// handling, and not every system prints children or offsets the inside: the
// picture is then made again window by window.
std::optional<Zelfbeeld> zelf_getekend(HWND venster, HDC scherm, const RECT& r, std::int32_t w, std::int32_t h,
                                       std::int32_t grootte, BITMAPINFO& info) {
  Apparaat geheugen(CreateCompatibleDC(scherm));
  Bitmaphandle beeld(CreateCompatibleBitmap(scherm, w, h));
  if (!geheugen || !beeld) return std::nullopt;
  DWORD proces = 0;
  const DWORD draad = GetWindowThreadProcessId(venster, &proces);
  Haak haak;
  bekeken = venster;
  kreeg_print = false;
  if (proces == GetCurrentProcessId()) haak = Haak(SetWindowsHookExW(WH_CALLWNDPROC, print_haak, nullptr, draad));
  BOOL gelukt = FALSE;
  Zelfbeeld uit;
  {
    Gekozen doek(geheugen.get(), beeld.get());
    gelukt = PrintWindow(venster, geheugen.get(), PW_RENDERFULLCONTENT);
    haak.sluit();
    bekeken = nullptr;
    uit.met_berichten = gelukt && kreeg_print.load();
    if (uit.met_berichten) {
      const POINT oorsprong{r.left, r.top};
      teken_boom(venster, geheugen.get(), oorsprong, RECT{0, 0, w, h});
      randen_van_het_scherm(venster, geheugen.get(), scherm, oorsprong);
      GdiFlush();
    }
  }
  if (!gelukt) return std::nullopt;
  auto pixels = lees_pixels(geheugen.get(), beeld.get(), w, h, grootte, info);
  if (!pixels) return std::nullopt;
  uit.pixels = std::move(*pixels);
  return uit;
}

// The screen where the window stands, with the window on top for the moment.
std::optional<std::vector<std::uint8_t>> van_het_scherm(HWND venster, HDC scherm, const RECT& r, std::int32_t w,
                                                        std::int32_t h, std::int32_t grootte, BITMAPINFO& info) {
  const bool was_bovenop = (GetWindowLongPtrW(venster, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  constexpr UINT VLAGGEN = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  SetWindowPos(venster, HWND_TOPMOST, 0, 0, 0, 0, VLAGGEN);
  RedrawWindow(venster, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  GdiFlush();
  // Give the display a moment to show the new order.
  Sleep(200);
  Apparaat geheugen(CreateCompatibleDC(scherm));
  Bitmaphandle beeld(CreateCompatibleBitmap(scherm, w, h));
  {
    Gekozen doek(geheugen.get(), beeld.get());
    BitBlt(geheugen.get(), 0, 0, w, h, scherm, r.left, r.top, SRCCOPY);
  }
  if (!was_bovenop) SetWindowPos(venster, HWND_NOTOPMOST, 0, 0, 0, 0, VLAGGEN);
  return lees_pixels(geheugen.get(), beeld.get(), w, h, grootte, info);
}

}  // namespace

Resultaat<void> bewaar_schermafbeelding(Venster venster_v, const fs::path& pad) {
  HWND venster = venster_v;
  RedrawWindow(venster, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  GdiFlush();
  RECT r{};
  GetWindowRect(venster, &r);
  const std::int32_t w = r.right - r.left, h = r.bottom - r.top;
  auto grootte = pixelbytes(w, h);
  if (!grootte) return Fout("GetDIBits lukte niet");

  // The inside of the window within the picture, for the one-colour check:
  // a frame drawn around a blank inside is no picture of the window either.
  RECT binnen{};
  GetClientRect(venster, &binnen);
  POINT links_boven{0, 0};
  ClientToScreen(venster, &links_boven);

  VensterApparaat scherm(nullptr);
  BITMAPINFO info{};
  auto zelf = zelf_getekend(venster, scherm.get(), r, w, h, *grootte, info);
  std::optional<std::vector<std::uint8_t>> pixels;
  if (zelf && !is_een_kleur(zelf->pixels, w, h, links_boven.x - r.left, links_boven.y - r.top, binnen.right,
                            binnen.bottom)) {
    logboek_regel(zelf->met_berichten
                      ? "Schermafbeelding: het venster tekende zichzelf (PrintWindow, daarna venster voor venster)."
                      : "Schermafbeelding: het venster tekende zichzelf (PrintWindow).");
    pixels = std::move(zelf->pixels);
  } else {
    logboek_regel(zelf ? "Schermafbeelding: PrintWindow gaf een kleur; kopie van het scherm."
                       : "Schermafbeelding: PrintWindow lukte niet; kopie van het scherm.");
    pixels = van_het_scherm(venster, scherm.get(), r, w, h, *grootte, info);
  }
  if (!pixels) return Fout("GetDIBits lukte niet");

  std::string infokop(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
  return schrijf_bestand(pad, bmp_bestand(infokop, *pixels));
}
