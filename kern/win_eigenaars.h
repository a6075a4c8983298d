#pragma once
// The one set of owners for Win32 and COM handles (Windows build only).
// Handles that live past one statement are kept in these owners.

#include <winsock2.h>
#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

// Soort gives the empty value (leeg) and how to close a handle (sluit).
template <class Soort>
class Eigenaar {
 public:
  using H = typename Soort::H;
  Eigenaar() = default;
  explicit Eigenaar(H h) : h_(h) {}
  Eigenaar(const Eigenaar&) = delete;
  Eigenaar& operator=(const Eigenaar&) = delete;
  Eigenaar(Eigenaar&& o) noexcept : h_(std::exchange(o.h_, Soort::leeg())) {}
  Eigenaar& operator=(Eigenaar&& o) noexcept {
    if (this != &o) {
      sluit();
      h_ = std::exchange(o.h_, Soort::leeg());
    }
    return *this;
  }
  ~Eigenaar() { sluit(); }
  H get() const { return h_; }
  H laat_los() { return std::exchange(h_, Soort::leeg()); }
  explicit operator bool() const { return h_ != Soort::leeg(); }
  void sluit() {
    if (h_ != Soort::leeg()) Soort::sluit(std::exchange(h_, Soort::leeg()));
  }

 private:
  H h_ = Soort::leeg();
};

struct BestandSoort {
  using H = HANDLE;
  static H leeg() { return INVALID_HANDLE_VALUE; }
  static void sluit(H h) { ::CloseHandle(h); }
};
struct HandleSoort {
  using H = HANDLE;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::CloseHandle(h); }
};
struct SleutelSoort {
  using H = HKEY;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::RegCloseKey(h); }
};
struct LokaalSoort {
  using H = HLOCAL;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::LocalFree(h); }
};
struct BibliotheekSoort {
  using H = HMODULE;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::FreeLibrary(h); }
};

struct ApparaatSoort {
  using H = HDC;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::DeleteDC(h); }
};
template <class T>
struct GdiSoort {
  using H = T;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::DeleteObject(h); }
};
struct GlobaalSoort {
  using H = HGLOBAL;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::GlobalFree(h); }
};

struct SokSoort {
  using H = SOCKET;
  static H leeg() { return INVALID_SOCKET; }
  static void sluit(H h) { ::closesocket(h); }
};

// A handle from CreateFile and friends (INVALID_HANDLE_VALUE when empty).
using BestandHandle = Eigenaar<BestandSoort>;
// A handle from CreateMutex, CreateEvent, CreateThread (nullptr when empty).
using Handle = Eigenaar<HandleSoort>;
using Registersleutel = Eigenaar<SleutelSoort>;
using LokaalGeheugen = Eigenaar<LokaalSoort>;
using Bibliotheek = Eigenaar<BibliotheekSoort>;
// A device context from CreateDC, CreateCompatibleDC or the print dialog
// (DeleteDC; not for GetDC).
using Apparaat = Eigenaar<ApparaatSoort>;
using Lettertypehandle = Eigenaar<GdiSoort<HFONT>>;
using Bitmaphandle = Eigenaar<GdiSoort<HBITMAP>>;
// Global memory from GlobalAlloc or a common dialog.
using Globaal = Eigenaar<GlobaalSoort>;
// A Winsock socket (link ws2_32).
using Sok = Eigenaar<SokSoort>;

// Selects an object into a device context and selects the one it replaced
// back at the end of the scope.
class Gekozen {
 public:
  Gekozen(HDC dc, HGDIOBJ object) : dc_(dc), oud_(::SelectObject(dc, object)) {}
  Gekozen(const Gekozen&) = delete;
  Gekozen& operator=(const Gekozen&) = delete;
  ~Gekozen() {
    if (oud_ && oud_ != HGDI_ERROR) ::SelectObject(dc_, oud_);
  }

 private:
  HDC dc_;
  HGDIOBJ oud_;
};

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  ~ComPtr() { reset(); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T** adres() {
    reset();
    return &p_;
  }
  void reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// UTF-8 and the wide strings of the Windows API.
std::wstring breed(std::string_view utf8);
std::string smal(std::wstring_view breed);
