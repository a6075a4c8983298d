// The scanners Windows knows, through Windows.Devices.Scanners.
#include "scannen/windows_scanner_win.h"

#include <objbase.h>

#include "documenten/beeld.h"
#include "kern/bestand.h"
#include "kern/logboek.h"
#include "kern/slotbestand.h"
#include "kern/win_eigenaars.h"
#include "scannen/dnssd_win.h"
#include "scannen/escl_scan.h"
#include "scannen/windows_scanner.h"

using namespace winrt_abi;

namespace {

// Limits in seconds handed to a single wait, not to the listing as a whole. The device search gets
// 15 and so does each scanner opened after it: with three scanners that do not answer, the waits
// alone can add up to 15 + 3 × 15 = 60 seconds.
constexpr std::uint32_t WACHT_SECONDEN = 15;
constexpr std::uint32_t SCAN_OPEN_SECONDEN = 60;

// The failure for a call that reported success yet left no object. Its code is S_OK, so a logged
// code of 0x00000000 points to a missing object or interface, not to a failed call.
WinFout leeg_resultaat() { return WinFout{S_OK, systeembericht(S_OK)}; }

// Runs one asynchronous open from start to end: start it, wait at most the given seconds, fetch
// the result, then ask that for IImageScanner. The caller picks the limit, since listing and
// scanning use different ones.
std::expected<ComPtr<IImageScanner>, WinFout> open_scanner(IImageScannerStatics* scanners, const std::wstring& id,
                                                           std::uint32_t seconden) {
  HString tekst(id);
  ComPtr<IAsyncOperation> operatie;
  HRESULT hr = scanners->FromIdAsync(tekst.get(), operatie.adres());
  if (FAILED(hr)) return std::unexpected(win_fout(hr));
  if (!operatie) return std::unexpected(WinFout{S_OK, systeembericht(S_OK)});
  ComPtr<IAsyncOperation> getypt;
  // The operation is asked for again under the IID that belongs to ImageScanner results; the wait
  // and GetResults both go through this typed pointer.
  hr = operatie->QueryInterface(IID_IAsyncOperation_ImageScanner, reinterpret_cast<void**>(getypt.adres()));
  if (FAILED(hr)) return std::unexpected(win_fout(hr));
  // The wait has to come before GetResults, which a Windows Runtime operation refuses while it is
  // still running.
  if (auto wacht = wacht_op_async(getypt.get(), seconden); !wacht) return std::unexpected(win_fout(wacht.error()));
  ComPtr<IInspectable> resultaat;
  hr = getypt->GetResults(reinterpret_cast<void**>(resultaat.adres()));
  if (FAILED(hr)) return std::unexpected(win_fout(hr));
  if (!resultaat) return std::unexpected(WinFout{S_OK, systeembericht(S_OK)});
  ComPtr<IImageScanner> scanner;
  hr = resultaat->QueryInterface(IID_IImageScanner, reinterpret_cast<void**>(scanner.adres()));
  if (FAILED(hr)) return std::unexpected(win_fout(hr));
  return scanner;
}

// Asks the scanner class for its own device filter, searches the devices with that filter and
// hands the collection to lees_windows_scanners. A failure up to and including the search ends the
// list; later a scanner that will not open costs only its feeder information.
Resultaat<std::vector<Scanner>> lijst_van_windows() {
  ComPtr<IImageScannerStatics> scanners;
  HRESULT hr = activatiefabriek(L"Windows.Devices.Scanners.ImageScanner", IID_IImageScannerStatics,
                                reinterpret_cast<void**>(scanners.adres()));
  if (FAILED(hr)) return Fout(winfout_weergave(win_fout(hr)));
  HSTRING selectie = nullptr;
  hr = scanners->GetDeviceSelector(&selectie);
  if (FAILED(hr)) return Fout(winfout_weergave(win_fout(hr)));
  // The filter goes from HSTRING to UTF-8 and back to wide text, because FindAllAsyncAqsFilter
  // needs an HSTRING that lives through the call.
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
  // The lambda borrows the scanners pointer by reference. That holds because lees_windows_scanners
  // calls it inside its own loop and does not keep it after returning.
  return lees_windows_scanners(collectie->get(),
                               [&](const std::wstring& id) { return open_scanner(scanners.get(), id, WACHT_SECONDEN); });
}

}  // namespace

ScanBronnen scan_bronnen(IImageScanner* scanner) {
  auto kan = [&](INT32 bron) {
    // Starts at false for each question, so an answer about the feeder cannot pass for one about
    // the flatbed.
    boolean ja = false;
    return SUCCEEDED(scanner->IsScanSourceSupported(bron, &ja)) && ja;
  };
  ScanBronnen b;
  b.invoer = kan(ScanBron_Feeder);
  // Keeps at least one source true. Feeder no and flatbed no gives glass plate yes; feeder yes and
  // flatbed no gives the feeder alone.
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
    // A null device with a successful HRESULT ends the list too, since the calls below go straight
    // through this pointer.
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
    // Opening is the one step here whose failure does not end the loop: the record keeps the
    // source defaults it was made with and is still added, so the scanner stays available to
    // choose.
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
  // The apartment is set up before the listing because activating a Windows Runtime class needs
  // COM initialised on the calling thread.
  ComAppartement::voor_de_draad(ComAppartement::Soort::Gedeeld);
  zender.stuur(lijst_van_windows());
}

namespace {

// HRESULT is signed, and the cast keeps its bits: -2147024882 becomes 0x8007000E.
ScanWinFout scanfout(const WinFout& f) { return ScanWinFout{static_cast<std::uint32_t>(f.code), f.bericht}; }

// Asks an object for another interface and gives an empty pointer both for a null object and for a
// refusal. The HRESULT is dropped, so callers either skip the optional step or report
// leeg_resultaat.
template <class I>
ComPtr<I> vraag(IUnknown* object, const GUID& iid) {
  ComPtr<I> p;
  if (object) (void)object->QueryInterface(iid, reinterpret_cast<void**>(p.adres()));
  return p;
}

// The scanner's own settings for this source; each call that fails is left
// out, and a failing question counts as no.
std::expected<void, WinFout> stel_in(IImageScanner* scanner, bool invoer, std::uint32_t dpi) {
  // Only a missing configuration object is a failure here. Resolution, colour mode, format and
  // page count are wishes: their results are ignored and the scan goes on with what the scanner
  // accepted.
  ComPtr<IInspectable> instelling;
  HRESULT hr = invoer ? scanner->get_FeederConfiguration(instelling.adres())
                      : scanner->get_FlatbedConfiguration(instelling.adres());
  if (FAILED(hr)) return std::unexpected(win_fout(hr));
  if (!instelling) return std::unexpected(leeg_resultaat());
  boolean ja = false;
  if (auto bron = vraag<IImageScannerSourceConfiguration>(instelling.get(), IID_IImageScannerSourceConfiguration)) {
    // The same number serves both directions, so 300 asks for 300 by 300.
    const auto d = static_cast<FLOAT>(dpi);
    (void)bron->put_DesiredResolution(ScanResolutie{d, d});
    if (SUCCEEDED(bron->IsColorModeSupported(ScanKleur_Grijs, &ja)) && ja) (void)bron->put_ColorMode(ScanKleur_Grijs);
  }
  // Cleared so that a yes to the grey question does not carry over to the question about PNG.
  ja = false;
  if (auto formaat = vraag<IImageScannerFormatConfiguration>(instelling.get(), IID_IImageScannerFormatConfiguration))
    if (SUCCEEDED(formaat->IsFormatSupported(ScanFormaat_Png, &ja)) && ja) (void)formaat->put_Format(ScanFormaat_Png);
  // Zero means no page limit in this interface, so a stack is not cut off at a number set earlier.
  if (invoer)
    if (auto lader = vraag<IImageScannerFeederConfiguration>(instelling.get(), IID_IImageScannerFeederConfiguration))
      (void)lader->put_MaxNumberOfPages(0);
  return {};
}

// The files of a finished scan, decoded in their order and deleted. A file
// whose path cannot be read ends the list; the pages before it stay, with
// the failure.
std::expected<GescandePaginas, ScanWinFout> lees_gescande_bestanden(IAsyncOperationWithProgress* operatie) {
  // Needs a finished operation, so scan_met_windows calls it after its wait. Failures before the
  // loop return no pages; from the loop on, mislukt decides.
  ComPtr<IInspectable> resultaat;
  HRESULT hr = operatie->GetResults(reinterpret_cast<void**>(resultaat.adres()));
  if (FAILED(hr)) return std::unexpected(scanfout(win_fout(hr)));
  auto uitslag = vraag<IImageScannerScanResult>(resultaat.get(), IID_IImageScannerScanResult);
  if (!uitslag) return std::unexpected(scanfout(leeg_resultaat()));
  ComPtr<IVectorView> bestanden;
  hr = uitslag->get_ScannedFiles(bestanden.adres());
  if (FAILED(hr)) return std::unexpected(scanfout(win_fout(hr)));
  GescandePaginas paginas;
  // No file list at all counts as a scan with zero pages, not as a failure.
  if (!bestanden) return paginas;
  UINT32 aantal = 0;
  hr = bestanden->get_Size(&aantal);
  if (FAILED(hr)) return std::unexpected(scanfout(win_fout(hr)));
  // Ends the loop in one of two ways. If the third file fails after two pages were read, those two
  // are returned with the failure in fout; if the first fails, there is nothing to keep and the
  // failure itself is returned. The move empties paginas, so this may only be used in a return.
  auto mislukt = [&](const WinFout& f) -> std::expected<GescandePaginas, ScanWinFout> {
    if (paginas.beelden.empty()) return std::unexpected(scanfout(f));
    paginas.fout = winfout_logvorm(f);
    return std::move(paginas);
  };
  for (UINT32 i = 0; i < aantal; ++i) {
    ComPtr<IInspectable> bestand;
    hr = bestanden->GetAt(i, reinterpret_cast<void**>(bestand.adres()));
    if (FAILED(hr)) return mislukt(win_fout(hr));
    auto item = vraag<IStorageItem>(bestand.get(), IID_IStorageItem);
    if (!item) return mislukt(leeg_resultaat());
    HSTRING pad_h = nullptr;
    hr = item->get_Path(&pad_h);
    if (FAILED(hr)) return mislukt(win_fout(hr));
    const std::string pad_utf8 = neem_hstring(pad_h);
    const fs::path bestandspad = pad(pad_utf8);
    // A file that cannot be decoded is logged and passed over, unlike one whose path cannot be
    // read. One file may hold several images, and each becomes a page in the order of the file.
    if (auto beelden = laad_beeld(bestandspad))
      for (const auto& b : *beelden) paginas.beelden.push_back(pak_in(b));
    else
      logboek_regel("Gescande pagina " + pad_utf8 + " kon niet gelezen worden: " + beelden.error());
    // Comes after decoding, as the pages now live in memory, and also removes a file that could
    // not be decoded.
    verwijder_bestand(bestandspad);
  }
  return paginas;
}

// Opens a folder as a StorageFolder (GetFolderFromPathAsync and its wait).
std::expected<ComPtr<IInspectable>, WinFout> open_opslagmap(const std::wstring& pad) {
  ComPtr<IStorageFolderStatics> mappen;
  HRESULT hr = activatiefabriek(L"Windows.Storage.StorageFolder", IID_IStorageFolderStatics,
                                reinterpret_cast<void**>(mappen.adres()));
  if (FAILED(hr)) return std::unexpected(win_fout(hr));
  HString tekst(pad);
  ComPtr<IAsyncOperation> operatie;
  hr = mappen->GetFolderFromPathAsync(tekst.get(), operatie.adres());
  if (FAILED(hr)) return std::unexpected(win_fout(hr));
  // Here the typed pointer comes through vraag, so a refused interface is reported with code S_OK
  // instead of the code of QueryInterface.
  auto getypt = vraag<IAsyncOperation>(operatie.get(), IID_IAsyncOperation_StorageFolder);
  if (!getypt) return std::unexpected(leeg_resultaat());
  if (auto wacht = wacht_op_async_kort(getypt.get()); !wacht) return std::unexpected(win_fout(wacht.error()));
  ComPtr<IInspectable> map;
  hr = getypt->GetResults(reinterpret_cast<void**>(map.adres()));
  if (FAILED(hr)) return std::unexpected(win_fout(hr));
  if (!map) return std::unexpected(leeg_resultaat());
  return map;
}

// Removes the folder with its contents when the scan ends, whichever way.
struct MapOpruimer {
  // Holds the path itself rather than a reference, so the destructor does not depend on another
  // object's lifetime.
  fs::path map;
  ~MapOpruimer() { verwijder_map(map); }
};

}  // namespace

std::expected<GescandePaginas, ScanWinFout> scan_met_windows(IImageScanner* scanner, bool invoer, std::uint32_t dpi,
                                                             bool eigen_instellingen, const OpslagmapOpener& open_map) {
  boolean plaat = false;
  // A failing question counts as no flatbed, which leads to the default source below.
  const bool glasplaat = SUCCEEDED(scanner->IsScanSourceSupported(ScanBron_Flatbed, &plaat)) && plaat;
  // Feeder asked: source feeder, with own settings if wanted. Glass plate asked, flatbed supported
  // and own settings wanted: source flatbed with settings. In the remaining cases the default
  // source is used and stel_in is not called.
  INT32 bron = ScanBron_Default;
  bool instellen = false;
  if (invoer) {
    bron = ScanBron_Feeder;
    instellen = eigen_instellingen;
  } else if (glasplaat && eigen_instellingen) {
    bron = ScanBron_Flatbed;
    instellen = true;
  }
  // Runs before the folder is made, so a scanner without a configuration for this source ends the
  // scan with nothing on disk.
  if (instellen)
    if (auto ingesteld = stel_in(scanner, invoer, dpi); !ingesteld) return std::unexpected(scanfout(ingesteld.error()));
  logboek_regel("Scannen via Windows: bron " + std::to_string(bron) + ", " +
                (eigen_instellingen ? "eigen instellingen" : "standaardinstellingen") + ".");

  // A folder of this scan alone: a cancelled scan that still runs keeps its
  // own, and no path leaves the letter's images behind.
  MapOpruimer opruimer{tijdelijke_map() / "Quorvel" /
                       ("scan-" + std::to_string(procesnummer()) + "-" + std::to_string(scan_volgnummer()))};
  // Clears a folder left under the same name, which can happen when Windows gives a process number
  // out again.
  verwijder_map(opruimer.map);
  maak_mappen(opruimer.map);
  // The folder must exist by now, because opening a StorageFolder by path fails for a missing one.
  // Since opruimer is declared earlier, it is destroyed after this pointer and the operation: both
  // are released before the folder goes.
  auto map = open_map(opruimer.map.wstring());
  if (!map) return std::unexpected(scanfout(map.error()));
  ComPtr<IInspectable> operatie;
  HRESULT hr = scanner->ScanFilesToFolderAsync(bron, map->get(), operatie.adres());
  if (FAILED(hr)) return std::unexpected(scanfout(win_fout(hr)));
  auto getypt = vraag<IAsyncOperationWithProgress>(operatie.get(), IID_IAsyncOperationWithProgress_ScanResult);
  if (!getypt) return std::unexpected(scanfout(leeg_resultaat()));
  if (auto wacht = wacht_op_async_lang(getypt.get()); !wacht) return std::unexpected(scanfout(win_fout(wacht.error())));
  // The files are decoded while the return value is built, so before opruimer removes the folder.
  return lees_gescande_bestanden(getypt.get());
}

std::expected<GescandePaginas, ScanWinFout> windows_scan(const std::string& id, bool invoer, std::uint32_t dpi,
                                                         bool eigen_instellingen) {
  ComPtr<IImageScannerStatics> scanners;
  HRESULT hr = activatiefabriek(L"Windows.Devices.Scanners.ImageScanner", IID_IImageScannerStatics,
                                reinterpret_cast<void**>(scanners.adres()));
  if (FAILED(hr)) return std::unexpected(scanfout(win_fout(hr)));
  // The id is the one the listing stored in Scanner::id, and opening gets four times the listing's
  // limit: 60 seconds against 15.
  auto scanner = open_scanner(scanners.get(), breed(id), SCAN_OPEN_SECONDEN);
  if (!scanner) return std::unexpected(scanfout(scanner.error()));
  return scan_met_windows(scanner->get(), invoer, dpi, eigen_instellingen, &open_opslagmap);
}
