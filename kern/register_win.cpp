/*
 * Reads one string value from the Windows version key of the machine; a value that is absent, of
 * another type or too long for the buffer gives an empty string.
 */
#include <windows.h>

#include "kern/logboek.h"
#include "kern/win_eigenaars.h"

std::string lees_registerwaarde(std::string_view naam) {
  wchar_t buf[256] = {};
  // Counted in bytes, not characters: 256 of two bytes each make 512.
  DWORD grootte = sizeof buf;
  std::wstring n = breed(naam);
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", n.c_str(), RRF_RT_REG_SZ,
                   nullptr, buf, &grootte) != ERROR_SUCCESS)
    return {};
  std::size_t lengte = 0;
  while (lengte < std::size(buf) && buf[lengte]) ++lengte;
  return smal(std::wstring_view(buf, lengte));
}
