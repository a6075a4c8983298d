#pragma once
// The one set of owners for Win32 and COM handles (Windows build only).
// Handles that live past one statement are kept in these owners.

#include <winsock2.h>
#include <windows.h>
#include <bcrypt.h>
#include <objbase.h>
#include <oleauto.h>
#include <winhttp.h>
#include <winstring.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
struct PictogramSoort {
  using H = HICON;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::DestroyIcon(h); }
};
struct HaakSoort {
  using H = HHOOK;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::UnhookWindowsHookEx(h); }
};
struct SneltoetsenSoort {
  using H = HACCEL;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::DestroyAcceleratorTable(h); }
};
struct MenuSoort {
  using H = HMENU;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::DestroyMenu(h); }
};
struct InternetSoort {
  using H = HINTERNET;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::WinHttpCloseHandle(h); }
};
struct BstrSoort {
  using H = BSTR;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::SysFreeString(h); }
};

struct AttribuutlijstSoort {
  using H = LPPROC_THREAD_ATTRIBUTE_LIST;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::DeleteProcThreadAttributeList(h); }
};

struct OmgevingSoort {
  using H = LPWCH;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::FreeEnvironmentStringsW(h); }
};
struct AlgoritmeSoort {
  using H = BCRYPT_ALG_HANDLE;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::BCryptCloseAlgorithmProvider(h, 0); }
};
struct HashSoort {
  using H = BCRYPT_HASH_HANDLE;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::BCryptDestroyHash(h); }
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
using Kwasthandle = Eigenaar<GdiSoort<HBRUSH>>;
using Penhandle = Eigenaar<GdiSoort<HPEN>>;
using Gebiedhandle = Eigenaar<GdiSoort<HRGN>>;
// An icon from CreateIcon or LoadImage without LR_SHARED (not for LoadIcon).
using Pictogramhandle = Eigenaar<PictogramSoort>;
using Sneltoetsentabel = Eigenaar<SneltoetsenSoort>;
// A hook from SetWindowsHookEx.
using Haak = Eigenaar<HaakSoort>;
// A menu that no window holds (a window destroys its own menu bar).
using Menuhandle = Eigenaar<MenuSoort>;
// Global memory from GlobalAlloc or a common dialog.
using Globaal = Eigenaar<GlobaalSoort>;
// A list made by InitializeProcThreadAttributeList (its memory stays with the
// caller, who must keep it alive longer than this owner).
using Attribuutlijst = Eigenaar<AttribuutlijstSoort>;
// A Winsock socket (link ws2_32).
using Sok = Eigenaar<SokSoort>;
// The environment block from GetEnvironmentStringsW.
using Omgevingsblok = Eigenaar<OmgevingSoort>;
// A BCrypt algorithm provider and a hash made with it.
using Algoritme = Eigenaar<AlgoritmeSoort>;
using Hashhandle = Eigenaar<HashSoort>;
// A WinHTTP session, connection or request.
using InternetHandle = Eigenaar<InternetSoort>;
// A string from SysAllocString and friends.
using Bstr = Eigenaar<BstrSoort>;

struct HstringSoort {
  using H = HSTRING;
  static H leeg() { return nullptr; }
  static void sluit(H h) { ::WindowsDeleteString(h); }
};
// A string of the Windows Runtime: made from a text (empty when that failed),
// or taken over from a call that handed one out.
class HString : public Eigenaar<HstringSoort> {
 public:
  using Eigenaar<HstringSoort>::Eigenaar;
  explicit HString(std::wstring_view tekst) : Eigenaar(maak(tekst)) {}

 private:
  static HSTRING maak(std::wstring_view tekst) {
    HSTRING h = nullptr;
    if (FAILED(::WindowsCreateString(tekst.data(), static_cast<UINT32>(tekst.size()), &h))) return nullptr;
    return h;
  }
};

// Memory that COM hands to the caller (CoTaskMemFree when dropped); for
// std::unique_ptr<T, TaakGeheugenVrij>.
struct TaakGeheugenVrij {
  void operator()(void* p) const { ::CoTaskMemFree(p); }
};
template <class T>
using TaakGeheugen = std::unique_ptr<T, TaakGeheugenVrij>;

// The IUnknown of a COM object made here for interface I: its reference
// count, starting at the maker's reference (the object deletes itself at
// zero), and QueryInterface for IUnknown and the interface ids given. An
// object that another thread may call (a Windows Runtime handler) names
// IAgileObject among them.
template <class I>
class EigenUnknown : public I {
 public:
  explicit EigenUnknown(std::initializer_list<GUID> iids) : iids_(iids) {}
  virtual ~EigenUnknown() = default;
  EigenUnknown(const EigenUnknown&) = delete;
  EigenUnknown& operator=(const EigenUnknown&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** p) override {
    if (!p) return E_POINTER;
    if (iid == IID_IUnknown || std::find(iids_.begin(), iids_.end(), iid) != iids_.end()) {
      *p = static_cast<I*>(this);
      this->AddRef();
      return S_OK;
    }
    *p = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++tel_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG n = --tel_;
    if (n == 0) delete this;
    return n;
  }

 private:
  std::vector<GUID> iids_;
  std::atomic<ULONG> tel_{1};
};

// COM on this thread for the scope. Enkel: a single-threaded apartment (the
// user-interface thread, as the shell's dialogs and WIC's callers expect, and
// WIA's own thread); Gedeeld: the multithreaded apartment (workers). A thread
// that already runs the other kind keeps it: CoInitializeEx answers
// RPC_E_CHANGED_MODE, ander_soort() says so, COM works in the apartment the
// thread has, and nothing is undone at the end. CoUninitialize follows only a
// CoInitializeEx of this scope that succeeded.
class ComAppartement {
 public:
  enum class Soort { Enkel, Gedeeld };
  explicit ComAppartement(Soort soort)
      : hr_(::CoInitializeEx(nullptr, soort == Soort::Enkel ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED)) {}
  ComAppartement(const ComAppartement&) = delete;
  ComAppartement& operator=(const ComAppartement&) = delete;
  ~ComAppartement() {
    if (SUCCEEDED(hr_) && !blijft_) ::CoUninitialize();
  }
  // The thread was already in an apartment of the other kind.
  bool ander_soort() const { return hr_ == RPC_E_CHANGED_MODE; }
  HRESULT hr() const { return hr_; }
  // COM of the kind for the rest of the thread's life: the apartment is never
  // left (the end of the thread releases it), as a thread that keeps calling
  // COM after this function returns needs.
  static void voor_de_draad(Soort soort) {
    ComAppartement appartement(soort);
    appartement.blijft_ = true;
  }

 private:
  HRESULT hr_;
  bool blijft_ = false;
};

// Winsock 2.2 for the scope: WSAStartup, and WSACleanup at the end when the
// start succeeded.
class Winsock {
 public:
  Winsock() : fout_(::WSAStartup(MAKEWORD(2, 2), &data_)) {}
  Winsock(const Winsock&) = delete;
  Winsock& operator=(const Winsock&) = delete;
  ~Winsock() {
    if (fout_ == 0) ::WSACleanup();
  }
  explicit operator bool() const { return fout_ == 0; }
  // Winsock for the rest of the process, started once on the first call.
  static void voor_het_proces() {
    static const bool gestart = [] {
      WSADATA data;
      return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)gestart;
  }

 private:
  WSADATA data_{};
  int fout_;
};

// The device context of a window's client area (GetDC; nullptr: the
// screen), released at the end of the scope.
class VensterApparaat {
 public:
  explicit VensterApparaat(HWND venster) : venster_(venster), dc_(::GetDC(venster)) {}
  VensterApparaat(const VensterApparaat&) = delete;
  VensterApparaat& operator=(const VensterApparaat&) = delete;
  ~VensterApparaat() {
    if (dc_) ::ReleaseDC(venster_, dc_);
  }
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND venster_;
  HDC dc_;
};

// One WM_PAINT: BeginPaint here, EndPaint at the end of the scope.
class Schilderbeurt {
 public:
  explicit Schilderbeurt(HWND venster) : venster_(venster), dc_(::BeginPaint(venster, &ps_)) {}
  Schilderbeurt(const Schilderbeurt&) = delete;
  Schilderbeurt& operator=(const Schilderbeurt&) = delete;
  ~Schilderbeurt() { ::EndPaint(venster_, &ps_); }
  HDC dc() const { return dc_; }

 private:
  HWND venster_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// The clipboard, open for the scope. OpenClipboard is tried up to pogingen
// times, 50 ms apart, as another program may hold it for a moment.
class OpenKlembord {
 public:
  explicit OpenKlembord(HWND eigenaar, int pogingen = 1) {
    for (int poging = 0; poging < pogingen && !open_; ++poging) {
      if (poging > 0) ::Sleep(50);
      open_ = ::OpenClipboard(eigenaar) != FALSE;
    }
  }
  OpenKlembord(const OpenKlembord&) = delete;
  OpenKlembord& operator=(const OpenKlembord&) = delete;
  ~OpenKlembord() {
    if (open_) ::CloseClipboard();
  }
  explicit operator bool() const { return open_; }

 private:
  bool open_ = false;
};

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

// Paints off-screen: a memory device context with a bitmap of the size
// (at least 1 x 1) compatible with doel; kopieer puts it on doel in one
// BitBlt. The bitmap is selected out before it and the context are freed.
class Dubbelbuffer {
 public:
  Dubbelbuffer(HDC doel, int breedte, int hoogte)
      : doel_(doel),
        b_(std::max(1, breedte)),
        h_(std::max(1, hoogte)),
        dc_(::CreateCompatibleDC(doel)),
        beeld_(::CreateCompatibleBitmap(doel, b_, h_)),
        gekozen_(dc_.get(), beeld_.get()) {}
  HDC dc() const { return dc_.get(); }
  void kopieer(int x, int y) const { ::BitBlt(doel_, x, y, b_, h_, dc_.get(), 0, 0, SRCCOPY); }

 private:
  HDC doel_;
  int b_, h_;
  Apparaat dc_;
  Bitmaphandle beeld_;
  Gekozen gekozen_;
};

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes over a reference the caller holds.
  explicit ComPtr(T* p) : p_(p) {}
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

// An object handed to a window's thread in lParam of a posted message. Once
// the post succeeded the message owns it and the window takes it back with
// neem_gepost (also when it only drops it); when the post fails it is freed
// here.
template <class T>
bool post_eigendom(HWND venster, UINT bericht, WPARAM w, std::unique_ptr<T> inhoud) {
  if (!venster || !::PostMessageW(venster, bericht, w, reinterpret_cast<LPARAM>(inhoud.get()))) return false;
  (void)inhoud.release();
  return true;
}
template <class T>
std::unique_ptr<T> neem_gepost(LPARAM l) {
  return std::unique_ptr<T>(reinterpret_cast<T*>(l));
}

// UTF-8 and the wide strings of the Windows API.
std::wstring breed(std::string_view utf8);
std::string smal(std::wstring_view breed);

// A VARIANT of its holder, cleared (VariantClear) when it is dropped or
// replaced.
class Variant {
 public:
  Variant() { ::VariantInit(&v_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  Variant(Variant&& o) noexcept : v_(o.v_) { ::VariantInit(&o.v_); }
  Variant& operator=(Variant&& o) noexcept {
    if (this != &o) {
      ::VariantClear(&v_);
      v_ = o.v_;
      ::VariantInit(&o.v_);
    }
    return *this;
  }
  ~Variant() { ::VariantClear(&v_); }
  VARIANT* get() { return &v_; }
  const VARIANT& operator*() const { return v_; }
  // Cleared first, for a call that writes a new value.
  VARIANT* adres() {
    ::VariantClear(&v_);
    return &v_;
  }

 private:
  VARIANT v_;
};
