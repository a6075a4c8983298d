#pragma once
// Small stand-ins of declared Windows Runtime interfaces for the tests:
// reference counting and IInspectable for one interface, and HSTRINGs.
#include <windows.h>
#include <winstring.h>

#include <string_view>

#include "kern/winrt_apparaten_win.h"

namespace {

constexpr HRESULT BUITEN_BEREIK = static_cast<HRESULT>(0x8000000B);  // E_BOUNDS

HSTRING maak(std::wstring_view w) {
  HSTRING h = nullptr;
  WindowsCreateString(w.data(), static_cast<UINT32>(w.size()), &h);
  return h;
}

// Reference counting and IInspectable for a stand-in of interface I.
template <class I>
struct Nep : winrt_abi::EigenObject<I> {
  using winrt_abi::EigenObject<I>::EigenObject;
};

// Any inspectable object that is of no particular interface.
struct NepObject : Nep<IInspectable> {
  NepObject() : Nep(winrt_abi::IID_INSPECTABLE) {}
};

}  // namespace
