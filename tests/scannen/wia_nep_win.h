#pragma once
// The stand-in WIA automation server (wia_nep) registered under the
// DeviceManager class in the test's Wine prefix, for the length of a scope.
// WIA_NEP_DLL names the stand-in's DLL.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "kern/utf8.h"
#include "kern/win_eigenaars.h"

namespace {

const wchar_t* const KLASSE = L"Software\\Classes\\CLSID\\{E1C5D730-7E97-4D8A-9E42-BBAE87C2059F}";
// The DeviceID of the stand-in's scanner with glass plate and feeder.
const std::string NEPSCANNER = "{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\\0001";

// The stand-in registered as the WIA DeviceManager until the end of the scope;
// with een_offline it also lists a scanner that does not connect.
class NepWia {
 public:
  explicit NepWia(bool een_offline = false) {
    SetEnvironmentVariableW(L"WIA_NEP_OFFLINE", een_offline ? L"1" : nullptr);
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
  ~NepWia() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, KLASSE);
    SetEnvironmentVariableW(L"WIA_NEP_OFFLINE", nullptr);
  }
};

}  // namespace
