// Simple MAPI, loaded at run time. The Unicode records are declared here:
// MinGW's mapi.h has only the ANSI ones.
#include <windows.h>

#include "kern/mail.h"
#include "kern/win_eigenaars.h"

namespace {

// The library reads this record and the two below by their layout, so the fields keep this order
// and these types even where they are never set. Value-initialising the records leaves such fields
// zero or null.
struct MapiFileDescW {
  ULONG ulReserved;
  ULONG flFlags;
  ULONG nPosition;
  PWSTR lpszPathName;
  PWSTR lpszFileName;
  PVOID lpFileType;
};

struct MapiRecipDescW {
  ULONG ulReserved;
  ULONG ulRecipClass;
  PWSTR lpszName;
  PWSTR lpszAddress;
  ULONG ulEIDSize;
  PVOID lpEntryID;
};

struct MapiMessageW {
  ULONG ulReserved;
  PWSTR lpszSubject;
  PWSTR lpszNoteText;
  PWSTR lpszMessageType;
  PWSTR lpszDateReceived;
  PWSTR lpszConversationID;
  ULONG flFlags;
  MapiRecipDescW* lpOriginator;
  ULONG nRecipCount;
  MapiRecipDescW* lpRecips;
  ULONG nFileCount;
  MapiFileDescW* lpFiles;
};

using MapiSendMailW = ULONG(WINAPI*)(ULONG_PTR sessie, ULONG_PTR venster, MapiMessageW* bericht, ULONG vlaggen,
                                     ULONG gereserveerd);

constexpr ULONG MAPI_NAAR = 1;             // MAPI_TO
constexpr ULONG MAPI_AANMELDEN_UI = 0x1;   // MAPI_LOGON_UI
constexpr ULONG MAPI_VENSTER = 0x8;        // MAPI_DIALOG
constexpr ULONG MAPI_GEANNULEERD = 1;      // MAPI_USER_ABORT

}  // namespace

fs::path mapi_bibliotheek() {
  wchar_t map[MAX_PATH + 1];
  UINT n = GetSystemDirectoryW(map, MAX_PATH + 1);
  // On success n is the length without the closing null, at most MAX_PATH in this buffer. A larger
  // n is the size needed, and map then holds no path.
  if (n == 0 || n > MAX_PATH) return {};
  return fs::path(std::wstring(map, n)) / L"mapi32.dll";
}

MapiUitkomst mapi_mail_via(const fs::path& bibliotheek, void* eigenaar, const fs::path& bestand,
                           std::string_view onderwerp, std::optional<std::string_view> ontvanger,
                           std::string_view tekst) {
  // Only by its full path: a mapi32.dll beside a document or in the current
  // folder is never loaded.
  if (bibliotheek.empty() || !bibliotheek.is_absolute()) return std::unexpected(MAPI_GEEN_BIBLIOTHEEK);
  // With this flag the libraries that the DLL itself needs are looked for in its own folder first.
  // It requires an absolute path, which the check above ensures.
  Bibliotheek dll(LoadLibraryExW(bibliotheek.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!dll) return std::unexpected(MAPI_GEEN_BIBLIOTHEEK);
  auto verstuur = reinterpret_cast<MapiSendMailW>(reinterpret_cast<void*>(GetProcAddress(dll.get(), "MAPISendMailW")));
  if (!verstuur) return std::unexpected(MAPI_GEEN_FUNCTIE);
  // The mail program may keep threads in the library: it stays loaded.
  (void)dll.laat_los();

  // The records below hold bare pointers into these strings, which must therefore stay alive and
  // unchanged until verstuur returns.
  std::wstring pad_w = bestand.wstring();
  std::wstring naam_w = bestand.filename().wstring();
  std::wstring onderwerp_w = breed(onderwerp);
  std::wstring tekst_w = breed(tekst);
  std::wstring ontvanger_w = ontvanger ? breed(*ontvanger) : std::wstring();
  std::wstring adres_w = ontvanger ? breed("SMTP:" + std::string(*ontvanger)) : std::wstring();

  MapiFileDescW bijlage{};
  // Position -1 means that the attachment has no place of its own in the body text.
  bijlage.nPosition = static_cast<ULONG>(-1);
  bijlage.lpszPathName = pad_w.data();
  bijlage.lpszFileName = naam_w.data();
  MapiRecipDescW aan{};
  aan.ulRecipClass = MAPI_NAAR;
  aan.lpszName = ontvanger_w.data();
  aan.lpszAddress = adres_w.data();
  MapiMessageW bericht{};
  bericht.lpszSubject = onderwerp_w.data();
  bericht.lpszNoteText = tekst_w.empty() ? nullptr : tekst_w.data();
  // Without a recipient the count stays 0 and lpRecips null, and aan goes unused; the user fills
  // in the address in the compose window.
  if (ontvanger) {
    bericht.nRecipCount = 1;
    bericht.lpRecips = &aan;
  }
  bericht.nFileCount = 1;
  bericht.lpFiles = &bijlage;

  // Session 0 means that no session was opened beforehand; the logon flag lets MAPI ask the user
  // to sign in if needed.
  ULONG code = verstuur(0, reinterpret_cast<ULONG_PTR>(eigenaar), &bericht, MAPI_AANMELDEN_UI | MAPI_VENSTER, 0);
  // A cancelled window returns 1 and counts as success, so an error of 1 from this function can
  // only be MAPI_GEEN_BIBLIOTHEEK.
  if (code == 0 || code == MAPI_GEANNULEERD) return {};
  return std::unexpected(static_cast<std::uint32_t>(code));
}
