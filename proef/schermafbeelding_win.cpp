#include <windows.h>

#include <cstring>
#include <optional>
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

// The window's own drawing of itself, frame included; none when it refused.
std::optional<std::vector<std::uint8_t>> zelf_getekend(HWND venster, HDC scherm, std::int32_t w, std::int32_t h,
                                                       std::int32_t grootte, BITMAPINFO& info) {
  Apparaat geheugen(CreateCompatibleDC(scherm));
  Bitmaphandle beeld(CreateCompatibleBitmap(scherm, w, h));
  if (!geheugen || !beeld) return std::nullopt;
  BOOL gelukt = FALSE;
  {
    Gekozen doek(geheugen.get(), beeld.get());
    gelukt = PrintWindow(venster, geheugen.get(), PW_RENDERFULLCONTENT);
  }
  if (!gelukt) return std::nullopt;
  return lees_pixels(geheugen.get(), beeld.get(), w, h, grootte, info);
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
  auto pixels = zelf_getekend(venster, scherm.get(), w, h, *grootte, info);
  if (pixels && !is_een_kleur(*pixels, w, h, links_boven.x - r.left, links_boven.y - r.top, binnen.right,
                              binnen.bottom)) {
    logboek_regel("Schermafbeelding: het venster tekende zichzelf (PrintWindow).");
  } else {
    logboek_regel(pixels ? "Schermafbeelding: PrintWindow gaf een kleur; kopie van het scherm."
                         : "Schermafbeelding: PrintWindow lukte niet; kopie van het scherm.");
    pixels = van_het_scherm(venster, scherm.get(), r, w, h, *grootte, info);
  }
  if (!pixels) return Fout("GetDIBits lukte niet");

  std::string infokop(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
  return schrijf_bestand(pad, bmp_bestand(infokop, *pixels));
}
