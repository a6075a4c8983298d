// The print spooler: EnumPrintersW level 2 and GetDefaultPrinterW.
#include <windows.h>
#include <winspool.h>

#include <vector>

#include "kern/win_eigenaars.h"
#include "scannen/printers.h"

namespace {

std::string tekst_van(const wchar_t* w) { return w ? smal(w) : std::string(); }

}  // namespace

std::vector<std::pair<std::string, std::string>> systeemprinters() {
  constexpr DWORD vlaggen = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  DWORD nodig = 0, aantal = 0;
  // This call has no buffer and only serves to put the needed byte count in nodig.
  EnumPrintersW(vlaggen, nullptr, 2, nullptr, 0, &nodig, &aantal);
  std::vector<std::pair<std::string, std::string>> uit;
  if (nodig == 0) return uit;
  // 8-byte units keep the records aligned.
  std::vector<std::uint64_t> buffer((nodig + 7) / 8);
  // If the list has outgrown the buffer since the first call, this fails and the result is empty.
  if (!EnumPrintersW(vlaggen, nullptr, 2, reinterpret_cast<BYTE*>(buffer.data()), nodig, &nodig, &aantal)) return uit;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  // The names the records point to lie in buffer too, so they are copied out before it goes.
  for (DWORD i = 0; i < aantal; ++i) uit.emplace_back(tekst_van(info[i].pPrinterName), tekst_van(info[i].pPortName));
  return uit;
}

std::string standaard_printer() {
  DWORD grootte = 0;
  // Counts characters, the closing null included.
  GetDefaultPrinterW(nullptr, &grootte);
  if (grootte == 0) return {};
  std::wstring naam(grootte, L'\0');
  if (!GetDefaultPrinterW(naam.data(), &grootte)) return {};
  // c_str() ends the view at that null, which naam itself still contains.
  return smal(std::wstring_view(naam.c_str()));
}
