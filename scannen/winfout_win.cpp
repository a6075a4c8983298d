/*
 * Turns an HRESULT into a code with a readable message, and that pair into text for the user or
 * the logbook. win_fout prefers the error object on the calling thread and falls back on the
 * system's message table when there is none. Because reading that object also removes it from the
 * thread, a failure has to be converted once, before another COM call, and then passed on as a
 * WinFout.
 */
#include "scannen/winfout_win.h"

#include <oleauto.h>

#include <cstdio>

#include "kern/utf8.h"
#include "kern/win_eigenaars.h"

namespace {

// IRestrictedErrorInfo {82BA7092-4C88-427D-A7BC-16DD93FEB67E}
struct IRestrictedErrorInfo : IUnknown {
  // The order of these two methods is the interface's binary layout and must stay as it is.
  virtual HRESULT STDMETHODCALLTYPE GetErrorDetails(BSTR* beschrijving, HRESULT* fout, BSTR* beperkt,
                                                    BSTR* capaciteit) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetReference(BSTR* verwijzing) = 0;
};
constexpr GUID IID_IRestrictedErrorInfo = {0x82ba7092, 0x4c88, 0x427d, {0xa7, 0xbc, 0x16, 0xdd, 0x93, 0xfe, 0xb6, 0x7e}};

std::string knip_eind(std::string tekst) {
  while (!tekst.empty() && (tekst.back() == '\t' || tekst.back() == '\n' || tekst.back() == '\v' ||
                            tekst.back() == '\f' || tekst.back() == '\r' || tekst.back() == ' '))
    tekst.pop_back();
  return tekst;
}

}  // namespace

std::string bstr_tekst(BSTR b) {
  if (!b) return {};
  // Takes the length from the BSTR itself, so the text does not stop at an embedded zero.
  return utf8::uit_utf16(std::u16string_view(reinterpret_cast<const char16_t*>(b), SysStringLen(b)));
}

std::string code_tekst(HRESULT code, bool hoofdletters) {
  char tekst[16];
  std::snprintf(tekst, sizeof tekst, hoofdletters ? "0x%08lX" : "0x%08lx", static_cast<unsigned long>(code));
  return tekst;
}

std::string systeembericht(HRESULT code) {
  DWORD nummer = static_cast<DWORD>(code);
  DWORD bron = FORMAT_MESSAGE_FROM_SYSTEM;
  HMODULE ntdll = nullptr;
  // The bit marks an NTSTATUS wrapped in an HRESULT. It is cleared to get the number ntdll's table
  // knows: 0xD0000022 is looked up as 0xC0000022.
  if (nummer & 0x10000000) {
    ntdll = GetModuleHandleW(L"ntdll.dll");
    nummer &= ~DWORD{0x10000000};
    bron = FORMAT_MESSAGE_FROM_HMODULE;
  }
  wchar_t buf[1024];
  DWORD n = FormatMessageW(bron | FORMAT_MESSAGE_IGNORE_INSERTS, ntdll, nummer, 0, buf,
                           static_cast<DWORD>(std::size(buf)), nullptr);
  if (n == 0) return {};
  return knip_eind(utf8::uit_utf16(std::u16string_view(reinterpret_cast<const char16_t*>(buf), n)));
}

WinFout win_fout(HRESULT code) {
  WinFout fout{code, {}};
  ComPtr<IErrorInfo> info;
  if (GetErrorInfo(0, info.adres()) != S_OK || !info) {
    fout.bericht = systeembericht(code);
    return fout;
  }
  ComPtr<IRestrictedErrorInfo> beperkt;
  if (SUCCEEDED(info->QueryInterface(IID_IRestrictedErrorInfo, reinterpret_cast<void**>(beperkt.adres()))) &&
      beperkt) {
    BSTR b = nullptr, r = nullptr, c = nullptr;
    HRESULT h = S_OK;
    if (SUCCEEDED(beperkt->GetErrorDetails(&b, &h, &r, &c))) {
      Bstr beschrijving(b), beperking(r), capaciteit(c);
      // The restricted text is tried first, then the general description; if both are empty, the
      // plain IErrorInfo description below is used.
      fout.bericht = bstr_tekst(beperking.get());
      if (fout.bericht.empty()) fout.bericht = bstr_tekst(beschrijving.get());
      if (!fout.bericht.empty()) {
        fout.bericht = knip_eind(std::move(fout.bericht));
        return fout;
      }
    }
  }
  BSTR b = nullptr;
  if (SUCCEEDED(info->GetDescription(&b))) {
    Bstr beschrijving(b);
    fout.bericht = knip_eind(bstr_tekst(beschrijving.get()));
  }
  return fout;
}

WinFout win_fout(const AsyncFout& fout) {
  WinFout uit{static_cast<HRESULT>(fout.hresult), knip_eind(fout.beschrijving)};
  // An operation without a description of its own gets the system's text for its code.
  if (uit.bericht.empty()) uit.bericht = systeembericht(uit.code);
  return uit;
}

std::string winfout_weergave(const WinFout& fout) {
  if (fout.bericht.empty()) return code_tekst(fout.code, true);
  return fout.bericht + " (" + code_tekst(fout.code, true) + ")";
}

std::string winfout_logvorm(const WinFout& fout) { return code_tekst(fout.code, false) + " " + fout.bericht; }
