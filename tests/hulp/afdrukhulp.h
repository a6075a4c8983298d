#pragma once
// For the printing tests under Wine: a thread timer that notes and closes the
// dialog boxes this thread shows, and a white memory bitmap to print on.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kern/win_eigenaars.h"

// Notes the texts of every dialog box this thread shows (the print dialog's
// own notice, the program's messages) and closes it, so that modal calls
// return.
class Dialoogkijker {
 public:
  Dialoogkijker() {
    gezien_ = &teksten_;
    gesloten_.clear();
    timer_ = SetTimer(nullptr, 0, 50, tik);
  }
  ~Dialoogkijker() {
    KillTimer(nullptr, timer_);
    gezien_ = nullptr;
  }
  Dialoogkijker(const Dialoogkijker&) = delete;
  Dialoogkijker& operator=(const Dialoogkijker&) = delete;
  // Per dialog shown: its title and the texts of its children, joined by "|".
  const std::vector<std::string>& teksten() const { return teksten_; }
  std::string alles() const {
    std::string s;
    for (const auto& t : teksten_) s += t + "\n";
    return s;
  }

 private:
  static std::string venstertekst(HWND h) {
    wchar_t buffer[1024];
    int n = GetWindowTextW(h, buffer, 1024);
    return smal(std::wstring_view(buffer, static_cast<std::size_t>(n)));
  }
  static BOOL CALLBACK kind(HWND h, LPARAM l) {
    auto* s = reinterpret_cast<std::string*>(l);
    std::string t = venstertekst(h);
    if (!t.empty()) *s += "|" + t;
    return TRUE;
  }
  static BOOL CALLBACK bovenste(HWND h, LPARAM) {
    wchar_t klasse[64];
    GetClassNameW(h, klasse, 64);
    if (!IsWindowVisible(h) || std::wstring_view(klasse) != L"#32770" || !gezien_) return TRUE;
    for (HWND al : gesloten_)
      if (al == h) return TRUE;  // closing already
    gesloten_.push_back(h);
    std::string s = venstertekst(h);
    EnumChildWindows(h, kind, reinterpret_cast<LPARAM>(&s));
    gezien_->push_back(s);
    PostMessageW(h, WM_COMMAND, IDOK, 0);
    PostMessageW(h, WM_CLOSE, 0, 0);
    return TRUE;
  }
  static void CALLBACK tik(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), bovenste, 0); }

  static inline std::vector<std::string>* gezien_ = nullptr;
  static inline std::vector<HWND> gesloten_;
  std::vector<std::string> teksten_;
  UINT_PTR timer_ = 0;
};

// A white 32-bit bitmap of breedte x hoogte in a memory device context.
struct Doek {
  Apparaat dc{CreateCompatibleDC(nullptr)};
  Bitmaphandle bitmap;
  std::uint32_t* pixels = nullptr;
  int breedte, hoogte;
  Doek(int b, int h) : breedte(b), hoogte(h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = b;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap = Bitmaphandle(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    pixels = static_cast<std::uint32_t*>(bits);
    oud_ = SelectObject(dc.get(), bitmap.get());
    for (int i = 0; i < b * h; ++i) pixels[i] = 0xFFFFFF;
  }
  ~Doek() { SelectObject(dc.get(), oud_); }
  Doek(const Doek&) = delete;
  Doek& operator=(const Doek&) = delete;
  // The pixel as 0x00RRGGBB.
  std::uint32_t op(int x, int y) const { return pixels[y * breedte + x] & 0xFFFFFF; }
  // Whether anything was drawn in the rectangle [x0, x1) x [y0, y1).
  bool beschreven(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (op(x, y) != 0xFFFFFF) return true;
    return false;
  }

 private:
  HGDIOBJ oud_ = nullptr;
};
