#include <windows.h>
#include <objbase.h>

#include <vector>

#include "documenten/ocr_motor.h"
#include "kern/utf8.h"
#include "kern/teksten.h"
#include "kern/win_eigenaars.h"
#include "kern/winrt_win.h"
#include "proef/proefstart.h"
#include "vensters/hoofdvenster_win.h"

using namespace winrt_abi;

namespace {

BOOL CALLBACK verzamel_vensters(HWND venster, LPARAM lijst) {
  reinterpret_cast<std::vector<HWND>*>(lijst)->push_back(venster);
  return TRUE;
}

}  // namespace

void controleer_hoofdvenster(std::string_view taal_v, Startverslag& v) {
  const std::string taal(taal_v);
  Startopties opties;
  opties.taal = taal;
  opties.demo = true;
  HWND venster = maak_hoofdvenster(opties);
  if (!venster) {
    v.fout("hoofdvenster (" + taal + ") kon niet worden gemaakt");
    return;
  }
  int menus = GetMenuItemCount(GetMenu(venster));
  if (menus != 3) v.fout("menubalk (" + taal + ") heeft " + std::to_string(menus) + " menu's in plaats van 3");
  std::vector<HWND> vensters;
  EnumChildWindows(venster, verzamel_vensters, reinterpret_cast<LPARAM>(&vensters));
  unsigned met_focus = 0;
  for (HWND kind : vensters) {
    if (!(GetWindowLongW(kind, GWL_STYLE) & WS_TABSTOP)) continue;
    ++met_focus;
    std::string naam = venster_tekst(kind);
    if (!utf8::knip(naam).empty()) {
      v.regel("Onderdeel (" + taal + "): " + naam);
    } else {
      v.fout("onderdeel zonder naam in het hoofdvenster (" + taal + ")");
    }
  }
  if (met_focus < 2) {
    v.fout("hoofdvenster (" + taal + ") heeft " + std::to_string(met_focus) + " onderdelen met focus");
  }
  DestroyWindow(venster);
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) break;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

Resultaat<std::string> proef_tekstherkenning() {
  auto motor = maak_ocr_motor();
  if (!motor) return Fout(motor.error());
  // The engine takes the first language of the order that Windows supports,
  // else the languages of the user's profile.
  ComPtr<IOcrEngineStatics> statisch;
  ComPtr<ILanguageFactory> talen;
  if (FAILED(activatiefabriek(L"Windows.Media.Ocr.OcrEngine", IID_IOcrEngineStatics,
                              reinterpret_cast<void**>(statisch.adres()))) ||
      FAILED(activatiefabriek(L"Windows.Globalization.Language", IID_ILanguageFactory,
                              reinterpret_cast<void**>(talen.adres()))))
    return std::string();
  for (const auto& tag : ocr_taalvolgorde(taal_engels())) {
    HString t(breed(tag));
    ComPtr<IInspectable> taal;
    if (FAILED(talen->CreateLanguage(t.get(), taal.adres())) || !taal) continue;
    boolean ondersteund = false;
    if (SUCCEEDED(statisch->IsLanguageSupported(taal.get(), &ondersteund)) && ondersteund) return tag;
  }
  return std::string("taal van het gebruikersprofiel");
}
