#include <windows.h>

#include "documenten/pdfium.h"
#include "kern/win_eigenaars.h"

std::string_view pdfium_bestandsnaam() { return "pdfium.dll"; }

namespace pdfium_platform {

Resultaat<void*> laad(const fs::path& pad) {
  const std::wstring& breed = pad.native();
  if (breed.find(L'\0') != std::wstring::npos || !pad.is_absolute())
    return Fout(std::string("ongeldig pad"));
  // No error box from Windows for a missing or broken DLL.
  DWORD oud = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS, &oud);
  Bibliotheek bib(LoadLibraryExW(breed.c_str(), nullptr, 0));
  DWORD fout = bib ? 0 : GetLastError();
  SetThreadErrorMode(oud, nullptr);
  if (!bib) return Fout(os_fout_tekst(fout));
  // Stays loaded for the life of the process.
  return static_cast<void*>(bib.laat_los());
}

void* zoek(void* bibliotheek, const char* naam) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(bibliotheek), naam));
}

}  // namespace pdfium_platform
