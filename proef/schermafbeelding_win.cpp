#include <windows.h>

#include <cstring>
#include <vector>

#include "proef/schermafbeelding.h"

// The picture is copied from the screen where the window stands: drawing
// requests such as PrintWindow give only the background on some systems.
Resultaat<void> bewaar_schermafbeelding(Venster venster_v, const fs::path& pad) {
  HWND venster = venster_v;
  RedrawWindow(venster, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  GdiFlush();
  RECT r{};
  GetWindowRect(venster, &r);
  const std::int32_t w = r.right - r.left, h = r.bottom - r.top;
  auto grootte = pixelbytes(w, h);
  if (!grootte) return Fout("GetDIBits lukte niet");

  HDC scherm = GetDC(nullptr);
  HDC geheugen = CreateCompatibleDC(scherm);
  HBITMAP beeld = CreateCompatibleBitmap(scherm, w, h);
  HGDIOBJ vorige = SelectObject(geheugen, beeld);
  BitBlt(geheugen, 0, 0, w, h, scherm, r.left, r.top, SRCCOPY);

  std::string kop = bmp_infokop(w, h);
  BITMAPINFO info{};
  std::memcpy(&info.bmiHeader, kop.data(), sizeof info.bmiHeader);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(*grootte), 0);
  SelectObject(geheugen, vorige);
  int regels = GetDIBits(geheugen, beeld, 0, static_cast<UINT>(h), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteObject(beeld);
  DeleteDC(geheugen);
  ReleaseDC(nullptr, scherm);
  if (regels == 0) return Fout("GetDIBits lukte niet");

  std::string infokop(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
  return schrijf_bestand(pad, bmp_bestand(infokop, pixels));
}
