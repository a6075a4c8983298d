// The update check's platform seam: file versions, Authenticode, the message
// to the main window.
#include <windows.h>
#include <softpub.h>
#include <wintrust.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "kern/update.h"
#include "kern/win_eigenaars.h"

std::optional<Versie> bestandsversie(const fs::path& p) {
  DWORD nul = 0;
  DWORD grootte = GetFileVersionInfoSizeW(p.c_str(), &nul);
  if (grootte == 0) return std::nullopt;
  std::vector<unsigned char> buffer(grootte, 0);
  if (!GetFileVersionInfoW(p.c_str(), 0, grootte, buffer.data())) return std::nullopt;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT lengte = 0;
  if (!VerQueryValueW(buffer.data(), L"\\", reinterpret_cast<void**>(&info), &lengte) || !info ||
      lengte < sizeof(VS_FIXEDFILEINFO))
    return std::nullopt;
  return Versie{{HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS),
                 LOWORD(info->dwFileVersionLS)}};
}

Resultaat<void> controleer_handtekening(const fs::path& installatieprogramma) {
  WINTRUST_FILE_INFO bestand{};
  bestand.cbStruct = sizeof bestand;
  bestand.pcwszFilePath = installatieprogramma.c_str();
  WINTRUST_DATA gegevens{};
  gegevens.cbStruct = sizeof gegevens;
  gegevens.dwUIChoice = WTD_UI_NONE;
  gegevens.fdwRevocationChecks = WTD_REVOKE_NONE;
  gegevens.dwUnionChoice = WTD_CHOICE_FILE;
  gegevens.pFile = &bestand;
  gegevens.dwStateAction = WTD_STATEACTION_VERIFY;
  GUID actie = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  LONG uitkomst = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &actie, &gegevens);
  gegevens.dwStateAction = WTD_STATEACTION_CLOSE;
  (void)WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &actie, &gegevens);
  if (uitkomst == ERROR_SUCCESS) return {};
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(uitkomst));
  if (static_cast<unsigned long>(uitkomst) == static_cast<unsigned long>(TRUST_E_NOSIGNATURE))
    return Fout(std::string("geen Authenticode-handtekening (") + code + ")");
  return Fout(std::string("geen geldige Authenticode-handtekening (") + code + ")");
}

void post_update_uitkomst(void* venster, bool handmatig, std::unique_ptr<UpdateUitkomst> uitkomst) {
  // WM_UPDATE_UITSLAG of the main window.
  constexpr UINT WM_UPDATE_UITSLAG_BERICHT = WM_APP + 2;
  post_eigendom(static_cast<HWND>(venster), WM_UPDATE_UITSLAG_BERICHT, handmatig ? 1 : 0, std::move(uitkomst));
}
