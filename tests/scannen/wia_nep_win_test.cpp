// The WIA scanner list and "--proef-wia" against the stand-in automation
// server (wia_nep), registered under the DeviceManager class in this Wine
// prefix for the length of a test; and "--proef-wia" without it.
#include <windows.h>

#include <gmock/gmock.h>

#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "kern/win_eigenaars.h"
#include "scannen/wia.h"
#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;

namespace {

const wchar_t* const KLASSE = L"Software\\Classes\\CLSID\\{E1C5D730-7E97-4D8A-9E42-BBAE87C2059F}";
const std::string IDISPATCH_REGEL = "IDispatch-hulpjes: goed (Count 2, Item 42, Quorvel, na zetten 7)\r\n";
const std::string ZONDER_NAAM = "{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\\0002";

// The stand-in registered as the WIA DeviceManager until the end of the scope.
class NepWia {
 public:
  NepWia() {
    const std::wstring server = std::wstring(KLASSE) + L"\\InprocServer32";
    HKEY h = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, server.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    Registersleutel sleutel(h);
    const std::wstring pad = breed(WIA_NEP_DLL);
    const std::wstring model = L"Both";
    RegSetValueExW(sleutel.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(pad.c_str()),
                   static_cast<DWORD>((pad.size() + 1) * sizeof(wchar_t)));
    RegSetValueExW(sleutel.get(), L"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(model.c_str()),
                   static_cast<DWORD>((model.size() + 1) * sizeof(wchar_t)));
  }
  ~NepWia() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, KLASSE); }
};

std::string proef_wia(const TijdelijkeGegevensmap& map, std::optional<int>& code) {
  code = draai_programma({"--proef-wia", "wia.txt"}, map.map(), 120);
  return lees_bestand(map.map() / "wia.txt").value_or("");
}

}  // namespace

TEST(NepWia, ScannersMetBronnenEnEenDieNietVerbindt) {
  TijdelijkeGegevensmap map;
  laad_instellingen();
  NepWia wia;
  auto lijst = wia_apparaten();
  ASSERT_TRUE(lijst.has_value()) << lijst.error();
  EXPECT_EQ(*lijst, (std::vector<WiaApparaat>{{"{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\\0001", "Nepscanner", true, true},
                                              {ZONDER_NAAM, ZONDER_NAAM, true, false}}));
  const std::string logboek = lees_bestand(instellingen_map() / "logboek.txt").value_or("");
  EXPECT_THAT(logboek, HasSubstr("WIA " + ZONDER_NAAM + " verbinden: Connect: 0x80210005 "));
  EXPECT_THAT(logboek, HasSubstr("Het apparaat is offline."));
}

TEST(NepWia, ProefWiaMetEnZonderWia) {
  {
    TijdelijkeGegevensmap map;
    NepWia wia;
    std::optional<int> code;
    EXPECT_EQ(proef_wia(map, code), IDISPATCH_REGEL + "WIA ziet 2 scanner(s): Nepscanner, " + ZONDER_NAAM + "\r\n");
    EXPECT_EQ(code, 0);
  }
  TijdelijkeGegevensmap map;
  std::optional<int> code;
  const std::string verslag = proef_wia(map, code);
  EXPECT_EQ(code, 0);
  EXPECT_THAT(verslag, ::testing::StartsWith(IDISPATCH_REGEL + "WIA niet beschikbaar op deze computer (ter informatie): "
                                                                "WIA.DeviceManager: 0x80040154"));
}
