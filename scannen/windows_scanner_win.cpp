// The scanners Windows knows, through Windows.Devices.Scanners.
#include "scannen/windows_scanner_win.h"

#include <objbase.h>

#include "kern/logboek.h"
#include "scannen/dnssd_win.h"
#include "scannen/windows_scanner.h"

using namespace winrt_abi;

namespace {

constexpr std::uint32_t WACHT_SECONDEN = 15;

std::expected<ComPtr<IImageScanner>, WinFout> open_scanner(IImageScannerStatics* scanners, const std::wstring& id) {
  HString tekst(id);
  ComPtr<IAsyncOperation> operatie;
  HRESULT hr = scanners->FromIdAsync(tekst.get(), operatie.adres());
  if (FAILED(hr)) return std::unexpected(win_fout(hr));
  if (!operatie) return std::unexpected(WinFout{S_OK, systeembericht(S_OK)});
  ComPtr<IAsyncOperation> getypt;
  hr = operatie->QueryInterface(IID_IAsyncOperation_ImageScanner, reinterpret_cast<void**>(getypt.adres()));
  if (FAILED(hr)) return std::unexpected(win_fout(hr));
  if (auto wacht = wacht_op_async(getypt.get(), WACHT_SECONDEN); !wacht) return std::unexpected(win_fout(wacht.error()));
  ComPtr<IInspectable> resultaat;
  hr = getypt->GetResults(reinterpret_cast<void**>(resultaat.adres()));
  if (FAILED(hr)) return std::unexpected(win_fout(hr));
  if (!resultaat) return std::unexpected(WinFout{S_OK, systeembericht(S_OK)});
  ComPtr<IImageScanner> scanner;
  hr = resultaat->QueryInterface(IID_IImageScanner, reinterpret_cast<void**>(scanner.adres()));
  if (FAILED(hr)) return std::unexpected(win_fout(hr));
  return scanner;
}

Resultaat<std::vector<Scanner>> lijst_van_windows() {
  ComPtr<IImageScannerStatics> scanners;
  HRESULT hr = activatiefabriek(L"Windows.Devices.Scanners.ImageScanner", IID_IImageScannerStatics,
                                reinterpret_cast<void**>(scanners.adres()));
  if (FAILED(hr)) return Fout(winfout_weergave(win_fout(hr)));
  HSTRING selectie = nullptr;
  hr = scanners->GetDeviceSelector(&selectie);
  if (FAILED(hr)) return Fout(winfout_weergave(win_fout(hr)));
  HString filter(breed(neem_hstring(selectie)));
  ComPtr<IDeviceInformationStatics> apparaten;
  hr = activatiefabriek(L"Windows.Devices.Enumeration.DeviceInformation", IID_IDeviceInformationStatics,
                        reinterpret_cast<void**>(apparaten.adres()));
  if (FAILED(hr)) return Fout(winfout_weergave(win_fout(hr)));
  ComPtr<IAsyncOperation> operatie;
  hr = apparaten->FindAllAsyncAqsFilter(filter.get(), operatie.adres());
  if (FAILED(hr)) return Fout(winfout_weergave(win_fout(hr)));
  if (!operatie) return Fout(winfout_weergave(WinFout{S_OK, systeembericht(S_OK)}));
  if (auto wacht = wacht_op_async(operatie.get(), WACHT_SECONDEN); !wacht)
    return Fout(winfout_weergave(win_fout(wacht.error())));
  auto collectie = apparatenlijst(operatie.get());
  if (!collectie) return Fout(winfout_weergave(collectie.error()));
  return lees_windows_scanners(collectie->get(),
                               [&](const std::wstring& id) { return open_scanner(scanners.get(), id); });
}

}  // namespace

ScanBronnen scan_bronnen(IImageScanner* scanner) {
  auto kan = [&](INT32 bron) {
    boolean ja = false;
    return SUCCEEDED(scanner->IsScanSourceSupported(bron, &ja)) && ja;
  };
  ScanBronnen b;
  b.invoer = kan(ScanBron_Feeder);
  b.glasplaat = kan(ScanBron_Flatbed) || !b.invoer;
  return b;
}

Resultaat<std::vector<Scanner>> lees_windows_scanners(IVectorView* collectie, const ScannerOpener& open) {
  std::vector<Scanner> lijst;
  UINT32 aantal = 0;
  HRESULT hr = collectie->get_Size(&aantal);
  if (FAILED(hr)) return Fout(winfout_weergave(win_fout(hr)));
  for (UINT32 i = 0; i < aantal; ++i) {
    ComPtr<IDeviceInformation> apparaat;
    hr = collectie->GetAt(i, reinterpret_cast<void**>(apparaat.adres()));
    if (FAILED(hr)) return Fout(winfout_weergave(win_fout(hr)));
    if (!apparaat) return Fout(winfout_weergave(WinFout{S_OK, systeembericht(S_OK)}));
    HSTRING naam = nullptr, id = nullptr;
    hr = apparaat->get_Name(&naam);
    if (FAILED(hr)) return Fout(winfout_weergave(win_fout(hr)));
    Scanner s;
    s.soort = ScannerSoort::Windows;
    s.naam = neem_hstring(naam);
    hr = apparaat->get_Id(&id);
    if (FAILED(hr)) return Fout(winfout_weergave(win_fout(hr)));
    s.id = neem_hstring(id);
    auto scanner = open(breed(s.id));
    if (scanner) {
      ScanBronnen b = scan_bronnen(scanner->get());
      s.glasplaat = b.glasplaat;
      s.invoer = b.invoer;
    } else {
      logboek_regel("Scanner " + s.naam + " openen: " + winfout_logvorm(scanner.error()));
    }
    lijst.push_back(std::move(s));
  }
  return lijst;
}

void windows_scanners(Zender<Resultaat<std::vector<Scanner>>> zender) {
  (void)CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  zender.stuur(lijst_van_windows());
}
