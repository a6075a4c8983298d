#include "kern/winrt_win.h"

#include <cstdio>

#include "kern/utf8.h"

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

namespace {

// GetRestrictedErrorInfo of combase, which MinGW does not declare; null where
// the system lacks it.
using FoutobjectOphalen = HRESULT(WINAPI*)(IRestrictedErrorInfo**);
FoutobjectOphalen foutobject_ophalen() {
  HMODULE combase = GetModuleHandleW(L"combase.dll");
  if (!combase) return nullptr;
  return reinterpret_cast<FoutobjectOphalen>(
      reinterpret_cast<void*>(GetProcAddress(combase, "GetRestrictedErrorInfo")));
}

std::string bstr_tekst(BSTR b) {
  Bstr eigen(b);
  return eigen.get() ? smal(std::wstring_view(eigen.get(), SysStringLen(eigen.get()))) : std::string();
}

// The message of a Windows Runtime error object, when it is about code hr:
// the detailed text, or else the general one.
std::string bericht_van(IRestrictedErrorInfo* object, HRESULT hr) {
  BSTR beschrijving = nullptr, beperkt = nullptr, vermogen = nullptr;
  HRESULT code = S_OK;
  if (FAILED(object->GetErrorDetails(&beschrijving, &code, &beperkt, &vermogen))) return {};
  std::string algemeen = bstr_tekst(beschrijving), detail = bstr_tekst(beperkt);
  bstr_tekst(vermogen);
  if (code != hr) return {};
  return detail.empty() ? algemeen : detail;
}

std::string zonder_witruimte_rondom(std::string tekst) {
  while (!tekst.empty() && (tekst.back() == '\r' || tekst.back() == '\n' || tekst.back() == ' ')) tekst.pop_back();
  std::size_t begin = 0;
  while (begin < tekst.size() && (tekst[begin] == '\r' || tekst[begin] == '\n' || tekst[begin] == ' ')) ++begin;
  return tekst.substr(begin);
}

// The message of this thread's error object for code hr; the object is taken.
std::string foutbericht(HRESULT hr) {
  if (auto ophalen = foutobject_ophalen()) {
    IRestrictedErrorInfo* object = nullptr;
    if (ophalen(&object) == S_OK && object) {
      ComPtr<IRestrictedErrorInfo> eigen(object);
      return bericht_van(object, hr);
    }
  }
  // The same object through COM's own error slot (where the Windows Runtime
  // keeps it too).
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || !info) return {};
  ComPtr<IErrorInfo> eigen(info);
  IRestrictedErrorInfo* beperkt = nullptr;
  if (SUCCEEDED(info->QueryInterface(IID_IRestrictedErrorInfo, reinterpret_cast<void**>(&beperkt))) && beperkt) {
    ComPtr<IRestrictedErrorInfo> eigen_beperkt(beperkt);
    return bericht_van(beperkt, hr);
  }
  BSTR beschrijving = nullptr;
  if (FAILED(info->GetDescription(&beschrijving))) return {};
  return bstr_tekst(beschrijving);
}

}  // namespace

void wis_foutobject() {
  // Taking the thread's error objects clears them; their owners let them go.
  if (auto ophalen = foutobject_ophalen()) {
    ComPtr<IRestrictedErrorInfo> object;
    (void)ophalen(object.adres());
  }
  ComPtr<IErrorInfo> info;
  (void)GetErrorInfo(0, info.adres());
}

std::string beschrijf_winrt_fout(HRESULT hr) {
  std::string tekst = beschrijf_hresult(hr);
  const std::string bericht = zonder_witruimte_rondom(foutbericht(hr));
  if (!bericht.empty() && tekst.find(bericht) == std::string::npos) tekst += ": " + bericht;
  return tekst;
}

}  // namespace winrt_abi
