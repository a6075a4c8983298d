#pragma once
// Shared by the window tests under Wine: a high-contrast colour scheme for as
// long as it lives, and the pixels of a screenshot.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kern/win_eigenaars.h"
#include "vensters/delen/regels.h"
#include "vensters/delen/thema.h"

// The system colours of a high-contrast scheme (white on black) for as long
// as it lives; the previous ones come back afterwards. Wine cannot switch
// high contrast itself on, so the program is told so through its theme seam.
class HoogContrast {
 public:
  HoogContrast() {
    for (auto [index, kleur] : SCHEMA) {
      indices_.push_back(index);
      oud_.push_back(GetSysColor(index));
      nieuw_.push_back(kleur);
    }
    SetSysColors(static_cast<int>(indices_.size()), indices_.data(), nieuw_.data());
    zet_hoog_contrast(true);
  }
  ~HoogContrast() {
    zet_hoog_contrast(std::nullopt);
    SetSysColors(static_cast<int>(indices_.size()), indices_.data(), oud_.data());
  }

 private:
  static constexpr std::pair<int, COLORREF> SCHEMA[] = {
      {COLOR_WINDOW, RGB(0, 0, 0)},          {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
      {COLOR_BTNFACE, RGB(0, 0, 0)},         {COLOR_BTNTEXT, RGB(255, 255, 255)},
      {COLOR_3DHILIGHT, RGB(255, 255, 255)}, {COLOR_3DLIGHT, RGB(255, 255, 255)},
      {COLOR_3DSHADOW, RGB(255, 255, 255)},  {COLOR_3DDKSHADOW, RGB(255, 255, 255)},
      {COLOR_HIGHLIGHT, RGB(26, 235, 255)},  {COLOR_HIGHLIGHTTEXT, RGB(0, 0, 0)},
      {COLOR_HOTLIGHT, RGB(255, 255, 0)},    {COLOR_GRAYTEXT, RGB(63, 242, 63)},
      {COLOR_SCROLLBAR, RGB(0, 0, 0)},
  };
  std::vector<int> indices_;
  std::vector<COLORREF> oud_, nieuw_;
};

// The colour of a pixel of a 32-bit bottom-up BMP as the screenshot writer
// makes it (x, y from the top left of the window).
inline std::optional<COLORREF> bmp_pixel(const std::string& bmp, int x, int y) {
  if (bmp.size() < 54) return std::nullopt;
  auto getal = [&](std::size_t p) {
    return static_cast<std::int32_t>(static_cast<std::uint8_t>(bmp[p]) | static_cast<std::uint8_t>(bmp[p + 1]) << 8 |
                                     static_cast<std::uint8_t>(bmp[p + 2]) << 16 |
                                     static_cast<std::uint32_t>(static_cast<std::uint8_t>(bmp[p + 3])) << 24);
  };
  const std::int32_t breedte = getal(18), hoogte = getal(22);
  if (x < 0 || y < 0 || x >= breedte || y >= hoogte) return std::nullopt;
  std::size_t p = 54 + (static_cast<std::size_t>(hoogte - 1 - y) * breedte + x) * 4;
  if (p + 3 > bmp.size()) return std::nullopt;
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bmp[i]); };
  return RGB(byte(p + 2), byte(p + 1), byte(p));
}


// The pixels of a window's client area as the screen shows them: a 32-bit
// top-down copy (0x00RRGGBB per pixel, row after row), read with BitBlt from
// the screen, so the window must be in front.
struct Schermbeeld {
  int breedte = 0, hoogte = 0;
  std::vector<std::uint32_t> pixels;
  std::optional<COLORREF> pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= breedte || y >= hoogte) return std::nullopt;
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * breedte + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
};

inline Schermbeeld schermbeeld(HWND venster) {
  Schermbeeld b;
  RECT c{};
  GetClientRect(venster, &c);
  b.breedte = c.right;
  b.hoogte = c.bottom;
  if (b.breedte <= 0 || b.hoogte <= 0) return b;
  VensterApparaat scherm(nullptr);
  Apparaat geheugen(CreateCompatibleDC(scherm.get()));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = b.breedte;
  info.bmiHeader.biHeight = -b.hoogte;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  Bitmaphandle beeld(CreateDIBSection(scherm.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!geheugen || !beeld || !bits) return {};
  {
    Gekozen gekozen(geheugen.get(), beeld.get());
    POINT o{0, 0};
    ClientToScreen(venster, &o);
    BitBlt(geheugen.get(), 0, 0, b.breedte, b.hoogte, scherm.get(), o.x, o.y, SRCCOPY);
    GdiFlush();
  }
  const auto* p = static_cast<const std::uint32_t*>(bits);
  b.pixels.assign(p, p + static_cast<std::size_t>(b.breedte) * b.hoogte);
  for (auto& px : b.pixels) px &= 0xFFFFFF;
  return b;
}

// The colour of a push button's face just inside its edge (clear of its
// text and its focus rectangle), as the screen shows it.
inline std::optional<COLORREF> knopvlak(HWND knop) {
  HWND venster = GetAncestor(knop, GA_ROOT);
  RECT r{};
  GetWindowRect(knop, &r);
  MapWindowPoints(nullptr, venster, reinterpret_cast<POINT*>(&r), 2);
  const int dpi = GetDpiForWindow(knop) > 0 ? static_cast<int>(GetDpiForWindow(knop)) : 96;
  return schermbeeld(venster).pixel(r.left + schaal(2, dpi) + 1, (r.top + r.bottom) / 2);
}
