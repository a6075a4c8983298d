// UI Automation notifications and waits on IAsyncInfo. Neither the MinGW
// headers nor every system have UiaRaiseNotificationEvent: it is looked up in
// uiautomationcore.dll at run time, and absent means silent.

#include <windows.h>
#include <oleauto.h>

#include <chrono>
#include <thread>

#include "kern/spraak.h"
#include "kern/utf8.h"
#include "kern/win_eigenaars.h"
#include "kern/winrt_win.h"

namespace {

using winrt_abi::AsyncStatus;
using IAsyncInfoGat = winrt_abi::IAsyncInfo;
constexpr IID IID_ASYNCINFO = winrt_abi::IID_IAsyncInfo;

constexpr int NOTIFICATIONKIND_OTHER = 4;
constexpr int NOTIFICATIONPROCESSING_IMPORTANTMOSTRECENT = 1;
using HostProviderFunctie = HRESULT(WINAPI*)(HWND, IUnknown**);
using NotificatieFunctie = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);

struct Uia {
  Bibliotheek dll;
  HostProviderFunctie host_provider = nullptr;
  NotificatieFunctie notificatie = nullptr;
};

// Looks the functions up once, at the first call; the language guards a static's initialisation,
// so several threads may arrive together. A missing library or function leaves its pointer null,
// which spreek tests. The library handle lives in the same static, so the pointers stay valid as
// long as it does.
const Uia& uia() {
  static const Uia u = [] {
    Uia u;
    u.dll = Bibliotheek(LoadLibraryW(L"uiautomationcore.dll"));
    if (u.dll) {
      // The step through void* keeps compilers from warning about a cast between unlike function
      // types.
      u.host_provider = reinterpret_cast<HostProviderFunctie>(
          reinterpret_cast<void*>(GetProcAddress(u.dll.get(), "UiaHostProviderFromHwnd")));
      u.notificatie = reinterpret_cast<NotificatieFunctie>(
          reinterpret_cast<void*>(GetProcAddress(u.dll.get(), "UiaRaiseNotificationEvent")));
    }
    return u;
  }();
  return u;
}

Bstr maak_bstr(std::string_view tekst) {
  std::wstring w = breed(tekst);
  return Bstr(SysAllocStringLen(w.data(), static_cast<UINT>(w.size())));
}

// The failure with the thread's error description, when the system has one.
AsyncFout com_fout(HRESULT hr) {
  AsyncFout fout{hr, {}};
  ComPtr<IErrorInfo> info;
  // GetErrorInfo hands over the thread's error object and clears it, so this must run right after
  // the failed call, before other COM work. It answers S_FALSE when there is none, which SUCCEEDED
  // would let through.
  if (GetErrorInfo(0, info.adres()) == S_OK && info) {
    BSTR b = nullptr;
    if (SUCCEEDED(info->GetDescription(&b))) {
      // The caller of GetDescription owns the string; Bstr frees it. It may be null even on
      // success.
      Bstr beschrijving(b);
      if (beschrijving) fout.beschrijving = smal(std::wstring_view(beschrijving.get(), SysStringLen(beschrijving.get())));
    }
  }
  return fout;
}

}  // namespace

void spreek(Venster venster, std::string_view tekst) {
  if (!venster || utf8::knip(tekst).empty()) return;
  const Uia& u = uia();
  if (!u.host_provider || !u.notificatie) return;
  ComPtr<IUnknown> provider;
  if (FAILED(u.host_provider(venster, provider.adres())) || !provider) return;
  Bstr t = maak_bstr(tekst);
  Bstr activiteit = maak_bstr("Quorvel");
  // SysAllocStringLen gives null when memory runs out; the announcement is then dropped.
  if (!t || !activiteit) return;
  (void)u.notificatie(provider.get(), NOTIFICATIONKIND_OTHER, NOTIFICATIONPROCESSING_IMPORTANTMOSTRECENT, t.get(),
                      activiteit.get());
}

// Reads the status first and the clock after it, so an operation that finished during the last
// sleep still counts as completed, even just past the limit. With 30 seconds a wait can last about
// 30.1, because of the sleep between two reads.
AsyncUitkomst wacht_op_async(IUnknown* operatie, std::uint32_t seconden) {
  if (!operatie) return std::unexpected(AsyncFout{E_POINTER, {}});
  ComPtr<IAsyncInfoGat> info;
  HRESULT hr = operatie->QueryInterface(IID_ASYNCINFO, reinterpret_cast<void**>(info.adres()));
  if (FAILED(hr)) return std::unexpected(com_fout(hr));
  if (!info) return std::unexpected(AsyncFout{E_POINTER, {}});

  const auto begin = std::chrono::steady_clock::now();
  const auto grens = std::chrono::seconds(seconden);
  for (;;) {
    AsyncStatus status = AsyncStatus::Started;
    hr = info->get_Status(&status);
    if (FAILED(hr)) return std::unexpected(com_fout(hr));
    switch (status) {
      case AsyncStatus::Completed:
        return {};
      case AsyncStatus::Canceled:
        return std::unexpected(AsyncFout{ASYNC_GEANNULEERD, {}});
      case AsyncStatus::Error: {
        HRESULT code = S_OK;
        hr = info->get_ErrorCode(&code);
        if (FAILED(hr)) return std::unexpected(com_fout(hr));
        // An operation can stand in Error with code 0, which would read as success, so a code of
        // its own takes its place. That code is positive: test the outcome itself, not the sign of
        // hresult.
        return std::unexpected(AsyncFout{code != 0 ? code : ASYNC_FOUT_ZONDER_CODE, {}});
      }
      // A status outside the four known values counts as still running, until the limit ends the
      // wait.
      case AsyncStatus::Started:
      default:
        break;
    }
    if (std::chrono::steady_clock::now() - begin > grens) {
      (void)info->Cancel();
      // Cancel only asks: the operation may still be running when this returns.
      return std::unexpected(AsyncFout{ASYNC_TE_LAAT, {}});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

AsyncUitkomst wacht_op_async_kort(IUnknown* operatie) { return wacht_op_async(operatie, 30); }
AsyncUitkomst wacht_op_async_lang(IUnknown* operatie) { return wacht_op_async(operatie, 600); }
