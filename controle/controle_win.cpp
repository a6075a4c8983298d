#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "controle/controle.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

namespace {

std::wstring breed(std::string_view s) {
  std::u16string u = utf8::naar_utf16(s);
  return std::wstring(u.begin(), u.end());
}

}  // namespace

std::optional<std::string> kies_controlebestand(Venster eigenaar, std::string_view beschrijving,
                                                std::string_view patroon) {
  const std::wstring filter = breed(controlefilter(beschrijving, patroon));
  const std::string startmap = lees_instelling(INSTELLING_CONTROLE_MAP).value_or("");
  const std::wstring wmap = breed(startmap);
  const std::wstring titel = breed(tekst("ControleKiesBestand"));
  std::vector<wchar_t> buffer(32768, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = eigenaar;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = startmap.empty() ? nullptr : wmap.c_str();
  ofn.lpstrTitle = titel.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  if (!GetOpenFileNameW(&ofn)) return std::nullopt;
  std::u16string gekozen(reinterpret_cast<const char16_t*>(buffer.data()));
  std::string pad_utf8 = utf8::uit_utf16(gekozen);
  const fs::path map = fs::path(std::wstring(buffer.data())).parent_path();
  if (!map.empty()) zet_instelling(INSTELLING_CONTROLE_MAP, utf8::herstel(pad_tekst(map)));
  return pad_utf8;
}
