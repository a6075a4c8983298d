#include "kern/winrt_win.h"

#include <cstdio>

namespace winrt_abi {

std::string neem_hstring(HSTRING h) {
  HString eigen(h);
  if (!eigen) return {};
  UINT32 lengte = 0;
  const wchar_t* tekst = WindowsGetStringRawBuffer(eigen.get(), &lengte);
  return smal(std::wstring_view(tekst ? tekst : L"", tekst ? lengte : 0));
}

HRESULT activatiefabriek(std::wstring_view klasse, const GUID& iid, void** fabriek) {
  HString naam(klasse);
  if (!naam.get()) return E_OUTOFMEMORY;
  return RoGetActivationFactory(naam.get(), iid, fabriek);
}

std::string beschrijf_hresult(HRESULT hr) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
  wchar_t buf[512];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(hr),
                           0, buf, static_cast<DWORD>(std::size(buf)), nullptr);
  while (n > 0 && (buf[n - 1] == L'\r' || buf[n - 1] == L'\n' || buf[n - 1] == L' ')) --n;
  if (n == 0) return code;
  return smal(std::wstring_view(buf, n)) + " (" + code + ")";
}

}  // namespace winrt_abi
