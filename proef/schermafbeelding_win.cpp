#include <windows.h>

#include <cstring>
#include <vector>

#include "kern/win_eigenaars.h"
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

  VensterApparaat scherm(nullptr);
  Apparaat geheugen(CreateCompatibleDC(scherm.get()));
  Bitmaphandle beeld(CreateCompatibleBitmap(scherm.get(), w, h));
  {
    Gekozen doek(geheugen.get(), beeld.get());
    BitBlt(geheugen.get(), 0, 0, w, h, scherm.get(), r.left, r.top, SRCCOPY);
  }
  // GetDIBits reads a bitmap that is selected into no device context.
  std::string kop = bmp_infokop(w, h);
  BITMAPINFO info{};
  std::memcpy(&info.bmiHeader, kop.data(), sizeof info.bmiHeader);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(*grootte), 0);
  int regels = GetDIBits(geheugen.get(), beeld.get(), 0, static_cast<UINT>(h), pixels.data(), &info, DIB_RGB_COLORS);
  if (regels == 0) return Fout("GetDIBits lukte niet");

  std::string infokop(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
  return schrijf_bestand(pad, bmp_bestand(infokop, pixels));
}
