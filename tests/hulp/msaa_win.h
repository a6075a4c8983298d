#pragma once
// What a screen reader reads of a control through MSAA: the name, the
// description and the access key of its client object
// (AccessibleObjectFromWindow).
#include <windows.h>
#include <oleacc.h>

#include <optional>
#include <string>

#include "kern/win_eigenaars.h"

namespace msaa {

struct Gelezen {
  std::optional<std::string> naam, beschrijving, sneltoets;
};

inline std::optional<std::string> als_tekst(HRESULT hr, BSTR b) {
  if (hr != S_OK || !b) {
    if (b) SysFreeString(b);
    return std::nullopt;
  }
  std::string s = smal(std::wstring_view(b, SysStringLen(b)));
  SysFreeString(b);
  return s;
}

inline Gelezen lees(HWND control) {
  static constexpr IID iid = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
  Gelezen g;
  ComPtr<IAccessible> object;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), iid,
                                        reinterpret_cast<void**>(object.adres()))) ||
      !object)
    return g;
  VARIANT zelf;
  VariantInit(&zelf);
  zelf.vt = VT_I4;
  zelf.lVal = CHILDID_SELF;
  BSTR b = nullptr;
  HRESULT hr = object->get_accName(zelf, &b);
  g.naam = als_tekst(hr, b);
  b = nullptr;
  hr = object->get_accDescription(zelf, &b);
  g.beschrijving = als_tekst(hr, b);
  b = nullptr;
  hr = object->get_accKeyboardShortcut(zelf, &b);
  g.sneltoets = als_tekst(hr, b);
  return g;
}

}  // namespace msaa
