#pragma once
// Small stand-ins of declared Windows Runtime interfaces for the tests:
// reference counting and IInspectable for one interface, and HSTRINGs.
#include <windows.h>
#include <winstring.h>

#include <string_view>

#include "kern/winrt_apparaten_win.h"

namespace {

constexpr HRESULT BUITEN_BEREIK = static_cast<HRESULT>(0x8000000B);  // E_BOUNDS
constexpr GUID IID_INSPECTABLE = {0xaf86e2e0, 0xb12d, 0x4c6a, {0x9c, 0x5a, 0xd7, 0xaa, 0x65, 0x10, 0x1e, 0x90}};

HSTRING maak(std::wstring_view w) {
  HSTRING h = nullptr;
  WindowsCreateString(w.data(), static_cast<UINT32>(w.size()), &h);
  return h;
}

// Reference counting and IInspectable for a stand-in of interface I.
template <class I>
class Nep : public I {
 public:
  explicit Nep(const GUID& iid) : iid_(iid) {}
  virtual ~Nep() = default;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** p) override {
    if (iid == IID_IUnknown || iid == IID_INSPECTABLE || iid == iid_) {
      *p = static_cast<I*>(this);
      this->AddRef();
      return S_OK;
    }
    *p = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++tel_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG n = --tel_;
    if (n == 0) delete this;
    return n;
  }
  HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel*) override { return E_NOTIMPL; }

 private:
  GUID iid_;
  ULONG tel_ = 1;
};

// Any inspectable object that is of no particular interface.
struct NepObject : Nep<IInspectable> {
  NepObject() : Nep(IID_INSPECTABLE) {}
};

}  // namespace
