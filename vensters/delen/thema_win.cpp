#include <windows.h>

#include <atomic>

#include "vensters/delen/thema.h"

namespace {

// -1: ask the system; 0 or 1: the answer a test has set.
std::atomic<int> hoog_contrast_vervanging{-1};

bool hoog_contrast_aan() {
  if (int v = hoog_contrast_vervanging.load(); v >= 0) return v == 1;
  HIGHCONTRASTW hc{};
  hc.cbSize = sizeof hc;
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON);
}

std::optional<std::uint32_t> apps_licht() {
  DWORD waarde = 0;
  DWORD grootte = sizeof waarde;
  LSTATUS s = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                           L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &waarde, &grootte);
  if (s != ERROR_SUCCESS) return std::nullopt;
  return waarde;
}

Thema hoog_contrast_thema() {
  Thema t;
  t.achtergrond = t.kopband = t.veld = GetSysColor(COLOR_WINDOW);
  t.tekst = t.tekst_zacht = t.kop_tekst = t.kop_ondertitel = GetSysColor(COLOR_WINDOWTEXT);
  t.tegel = GetSysColor(COLOR_BTNFACE);
  t.tegel_rand = GetSysColor(COLOR_BTNTEXT);
  t.tegel_hover = t.tegel_ingedrukt = t.focusrand = GetSysColor(COLOR_HIGHLIGHT);
  t.accent = GetSysColor(COLOR_HOTLIGHT);
  t.donker = false;
  t.hoog_contrast = true;
  return t;
}

}  // namespace

Thema bepaal_thema(std::string_view waarde) {
  bool hc = hoog_contrast_aan();
  switch (kies_thema(waarde, hc, hc ? std::nullopt : apps_licht())) {
    case Themasoort::HoogContrast:
      return hoog_contrast_thema();
    case Themasoort::Donker:
      return donker_thema();
    case Themasoort::Licht:
      break;
  }
  return licht_thema();
}

void zet_hoog_contrast(std::optional<bool> aan) { hoog_contrast_vervanging = aan ? (*aan ? 1 : 0) : -1; }
