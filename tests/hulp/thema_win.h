#pragma once
// Shared by the window tests under Wine: a high-contrast colour scheme for as
// long as it lives, and the pixels of a screenshot.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

