// A scan through Windows' scanner interface, run against stand-ins of the
// scanner, its configurations, the scan operation and the scanned files;
// and the real interface, which Wine cannot activate.
#include <windows.h>

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "documenten/beeld.h"
#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "scannen/windows_scanner.h"
#include "scannen/windows_scanner_win.h"
#include "tests/hulp/testhulp.h"
#include "tests/scannen/winrt_nep_win.h"

using namespace winrt_abi;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

// What the stand-ins were asked, in order, and the folder the scan was given.
struct Verslag {
  // One line per recorded call, in call order. BronEnInstellingen compares the whole list, so an
  // extra, missing or moved call fails the test.
  std::vector<std::string> regels;
  fs::path map;
};

// Resolution and colour settings. Members that the tests do not need answer E_NOTIMPL, so a scan
// that starts to depend on one of them gets a failure and not an invented value.
struct NepBronInstelling : Nep<IImageScannerSourceConfiguration> {
  Verslag* v;
  bool grijs;
  NepBronInstelling(Verslag* verslag, bool g) : Nep(IID_IImageScannerSourceConfiguration), v(verslag), grijs(g) {}
  HRESULT STDMETHODCALLTYPE get_MinScanArea(FLOAT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_MaxScanArea(FLOAT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_SelectedScanRegion(Rect*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_SelectedScanRegion(Rect) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_AutoCroppingMode(INT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_AutoCroppingMode(INT32) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsAutoCroppingModeSupported(INT32, boolean*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_MinResolution(ScanResolutie*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_MaxResolution(ScanResolutie*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_OpticalResolution(ScanResolutie*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_DesiredResolution(ScanResolutie*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_DesiredResolution(ScanResolutie r) override {
    // The resolution is a pair of floats; the cast to int makes 300.0 read as "300x300" in the
    // expected lines.
    v->regels.push_back("resolutie " + std::to_string(int(r.DpiX)) + "x" + std::to_string(int(r.DpiY)));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ActualResolution(ScanResolutie*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_DefaultColorMode(INT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ColorMode(INT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ColorMode(INT32 k) override {
    v->regels.push_back("kleur " + std::to_string(k));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IsColorModeSupported(INT32 k, boolean* ja) override {
    // Without grey the question itself fails and the answer stays unset. The scan must then leave
    // the colour mode alone and still go on.
    if (!grijs) return E_FAIL;
    *ja = k == ScanKleur_Grijs;
    return S_OK;
  }
};

// The page limit of the feeder, the one setting that a flatbed does not have. The tests expect it
// to be set to 0.
struct NepLaderInstelling : Nep<IImageScannerFeederConfiguration> {
  Verslag* v;
  explicit NepLaderInstelling(Verslag* verslag) : Nep(IID_IImageScannerFeederConfiguration), v(verslag) {}
  HRESULT STDMETHODCALLTYPE get_CanAutoDetectPageSize(boolean*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_AutoDetectPageSize(boolean*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_AutoDetectPageSize(boolean) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_PageSize(INT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_PageSize(INT32) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_PageOrientation(INT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_PageOrientation(INT32) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_PageSizeDimensions(FLOAT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsPageSizeSupported(INT32, INT32, boolean*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_MaxNumberOfPages(UINT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_MaxNumberOfPages(UINT32 n) override {
    v->regels.push_back("pagina's " + std::to_string(n));
    return S_OK;
  }
};

// A flatbed or feeder configuration; the other interfaces of the same
// object come from QueryInterface.
struct NepInstelling : Nep<IImageScannerFormatConfiguration> {
  Verslag* v;
  bool grijs, png, lader;
  NepInstelling(Verslag* verslag, bool g, bool p, bool l)
      : Nep(IID_IImageScannerFormatConfiguration), v(verslag), grijs(g), png(p), lader(l) {}
  // Each request for a neighbouring interface builds a new object, whose first reference goes to
  // the caller. Nothing is lost by that, since the settings are recorded in the shared Verslag and
  // not in the object.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** p) override {
    if (iid == IID_IImageScannerSourceConfiguration) {
      *p = static_cast<IImageScannerSourceConfiguration*>(new NepBronInstelling(v, grijs));
      return S_OK;
    }
    // A flatbed does not get this interface here; its request goes on to the base class like any
    // other.
    if (iid == IID_IImageScannerFeederConfiguration && lader) {
      *p = static_cast<IImageScannerFeederConfiguration*>(new NepLaderInstelling(v));
      return S_OK;
    }
    return Nep::QueryInterface(iid, p);
  }
  HRESULT STDMETHODCALLTYPE get_DefaultFormat(INT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Format(INT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Format(INT32 f) override {
    v->regels.push_back("formaat " + std::to_string(f));
    return S_OK;
  }
  // Unlike the colour question, this one succeeds and answers no when png is off. One row with
  // grijs_png false thus covers both ways in which a device can lack a setting.
  HRESULT STDMETHODCALLTYPE IsFormatSupported(INT32 f, boolean* ja) override {
    *ja = png && f == ScanFormaat_Png;
    return S_OK;
  }
};

struct NepBestand : Nep<IStorageItem> {
  std::optional<std::wstring> pad;  // none: the path cannot be read
  explicit NepBestand(std::optional<std::wstring> p) : Nep(IID_IStorageItem), pad(std::move(p)) {}
  HRESULT STDMETHODCALLTYPE RenameAsyncOverloadDefaultOptions(HSTRING, IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RenameAsync(HSTRING, INT32, IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DeleteAsyncOverloadDefaultOptions(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DeleteAsync(INT32, IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBasicPropertiesAsync(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Name(HSTRING*) override { return E_NOTIMPL; }
  // With a path, the comma expression first stores a new string for the caller and then yields
  // S_OK. Without one, the result is E_ACCESSDENIED, the 0x80070005 that FoutenEnBestanden looks
  // for.
  HRESULT STDMETHODCALLTYPE get_Path(HSTRING* w) override { return pad ? (*w = maak(*pad), S_OK) : E_ACCESSDENIED; }
};

struct NepBestanden : Nep<IVectorView> {
  // The list owns one reference to each file and gives it up in its destructor.
  std::vector<NepBestand*> bestanden;
  NepBestanden() : Nep(IID_IVectorView_StorageFile) {}
  ~NepBestanden() override {
    for (auto* b : bestanden) b->Release();
  }
  HRESULT STDMETHODCALLTYPE GetAt(UINT32 i, void** w) override {
    if (i >= bestanden.size()) return BUITEN_BEREIK;
    // The list keeps its own reference, so the caller needs a second one to release.
    bestanden[i]->AddRef();
    *w = static_cast<IStorageItem*>(bestanden[i]);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Size(UINT32* n) override {
    *n = static_cast<UINT32>(bestanden.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IndexOf(void*, UINT32*, boolean*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMany(UINT32, UINT32, void**, UINT32*) override { return E_NOTIMPL; }
};

struct NepUitslag : Nep<IImageScannerScanResult> {
  // Takes over the reference of whoever made the list; get_ScannedFiles adds another for each
  // caller.
  NepBestanden* bestanden;
  explicit NepUitslag(NepBestanden* b) : Nep(IID_IImageScannerScanResult), bestanden(b) {}
  ~NepUitslag() override { bestanden->Release(); }
  HRESULT STDMETHODCALLTYPE get_ScannedFiles(IVectorView** w) override {
    bestanden->AddRef();
    *w = bestanden;
    return S_OK;
  }
};

// A finished operation, or one that failed with its code.
struct NepInfo : Nep<IAsyncInfo> {
  HRESULT fout;
  explicit NepInfo(HRESULT f) : Nep(IID_IAsyncInfo), fout(f) {}
  HRESULT STDMETHODCALLTYPE get_Id(UINT32*) override { return E_NOTIMPL; }
  // The operation has already ended at the first question, as Completed or as Error. It never
  // reports that it is still running, so these tests do not cover the waiting itself.
  HRESULT STDMETHODCALLTYPE get_Status(AsyncStatus* s) override {
    *s = fout == S_OK ? AsyncStatus::Completed : AsyncStatus::Error;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* c) override {
    *c = fout;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Cancel() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }
};

// Owns the result until its own last release. Its state is given by a separate NepInfo, which
// copies fout.
struct NepScanOperatie : Nep<IAsyncOperationWithProgress> {
  HRESULT fout;
  NepUitslag* uitslag;
  NepScanOperatie(HRESULT f, NepUitslag* u) : Nep(IID_IAsyncOperationWithProgress_ScanResult), fout(f), uitslag(u) {}
  ~NepScanOperatie() override { uitslag->Release(); }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** p) override {
    if (iid == IID_IAsyncInfo) {
      *p = static_cast<IAsyncInfo*>(new NepInfo(fout));
      return S_OK;
    }
    return Nep::QueryInterface(iid, p);
  }
  HRESULT STDMETHODCALLTYPE put_Progress(IUnknown*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Progress(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Completed(IUnknown*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Completed(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetResults(void** w) override {
    // Deliberately a different code from fout: a test that expects 0x80210002 passes only if the
    // scan takes the error from IAsyncInfo and not from this call.
    if (fout != S_OK) return E_FAIL;
    uitslag->AddRef();
    *w = static_cast<IInspectable*>(uitslag);
    return S_OK;
  }
};

// How the stand-in scanner behaves.
struct Gedrag {
  bool glas = true;
  // Met only when the scan asks for a configuration, so not with default settings.
  HRESULT instelling_fout = S_OK;  // of FlatbedConfiguration and FeederConfiguration
  bool grijs = true, png = true;
  HRESULT scan_fout = S_OK;    // ScanFilesToFolderAsync itself
  HRESULT wacht_fout = S_OK;   // the operation ends with this error
  // The scanned files: 'p' a page 40 + n pixels wide, 'k' no image, 'x' a
  // path that cannot be read.
  std::string bestanden = "p";
};

struct NepScanner : Nep<IImageScanner> {
  Verslag* v;
  Gedrag g;
  NepScanner(Verslag* verslag, Gedrag gedrag) : Nep(IID_IImageScanner), v(verslag), g(std::move(gedrag)) {}
  HRESULT STDMETHODCALLTYPE get_DeviceId(HSTRING*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_DefaultScanSource(INT32*) override { return E_NOTIMPL; }
  // The feeder is there in every test; only the flatbed can be missing. Other sources are answered
  // with no.
  HRESULT STDMETHODCALLTYPE IsScanSourceSupported(INT32 bron, boolean* ja) override {
    *ja = bron == ScanBron_Feeder || (bron == ScanBron_Flatbed && g.glas);
    return S_OK;
  }
  HRESULT instelling(bool lader, IInspectable** w) {
    // Recorded before the failure is returned, so the report also shows an attempt that was
    // refused.
    v->regels.push_back(lader ? "invoerinstelling" : "glasinstelling");
    if (g.instelling_fout != S_OK) return g.instelling_fout;
    *w = new NepInstelling(v, g.grijs, g.png, lader);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_FlatbedConfiguration(IInspectable** w) override { return instelling(false, w); }
  HRESULT STDMETHODCALLTYPE get_FeederConfiguration(IInspectable** w) override { return instelling(true, w); }
  HRESULT STDMETHODCALLTYPE get_AutoConfiguration(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsPreviewSupported(INT32, boolean*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ScanPreviewToStreamAsync(INT32, IInspectable*, IInspectable**) override {
    return E_NOTIMPL;
  }
  // Does the whole scan at once: the files are on disk before the operation is handed out. The
  // call is recorded first, so a scan that is refused still leaves its line.
  HRESULT STDMETHODCALLTYPE ScanFilesToFolderAsync(INT32 bron, IInspectable* map, IInspectable** w) override {
    v->regels.push_back("scan bron " + std::to_string(bron));
    if (!map) return E_POINTER;
    if (g.scan_fout != S_OK) return g.scan_fout;
    // Ownership goes up a chain: the operation takes the result, the result takes the list, the
    // list takes the files. Releasing the operation therefore lets go of all of them, apart from
    // references that the scan still holds.
    auto* lijst = new NepBestanden;
    for (std::size_t n = 0; n < g.bestanden.size(); ++n) {
      const fs::path pad = v->map / ("pagina" + std::to_string(n) + ".png");
      const char soort = g.bestanden[n];
      if (soort == 'p') {
        // The width tells which page it is: with "pkp" the widths 40 and 42 come back, which shows
        // that the middle one was dropped and not the last.
        EXPECT_TRUE(bewaar_beelden(pad, {*wit_beeld(40 + static_cast<std::uint32_t>(n), 30)}));
      }
      if (soort == 'k') {
        // The file exists and has a .png name, so only decoding it can fail.
        EXPECT_TRUE(schrijf_bestand(pad, "geen beeld"));
      }
      // For 'x' no file is written either; the entry is in the list, but asking its path fails.
      lijst->bestanden.push_back(new NepBestand(soort == 'x' ? std::nullopt : std::optional(pad.wstring())));
    }
    *w = static_cast<IAsyncOperationWithProgress*>(new NepScanOperatie(g.wacht_fout, new NepUitslag(lijst)));
    return S_OK;
  }
};

// All that a test checks after a scan, gathered inside scan() because the data folder object there
// ends with the function.
struct Uitkomst {
  std::expected<GescandePaginas, ScanWinFout> scan;
  Verslag verslag;
  std::string logboek;
  bool map_bestaat_nog = false;
};

Uitkomst scan(const Gedrag& gedrag, bool invoer, bool eigen, HRESULT map_fout = S_OK) {
  TijdelijkeGegevensmap gegevens;
  laad_instellingen();
  // Begins as a failure, so nothing can pass for scanned pages before scan_met_windows has
  // answered.
  Uitkomst u{std::unexpected(ScanWinFout{}), {}, {}, false};
  // The scanner keeps the address of u.verslag, so u has to exist first and stay in place until
  // the scan is done.
  auto* scanner = new NepScanner(&u.verslag, gedrag);
  OpslagmapOpener open = [&](const std::wstring& pad) -> std::expected<ComPtr<IInspectable>, WinFout> {
    u.verslag.map = fs::path(pad);
    // Looks at the disk at the moment of opening: "map gemaakt" proves that the scan made the
    // folder before it asked Windows to open it.
    u.verslag.regels.push_back(fs::is_directory(u.verslag.map) ? "map gemaakt" : "geen map");
    // Comes after the path is noted, so that the test can still check that the folder was removed
    // when opening it failed.
    if (map_fout != S_OK) return std::unexpected(WinFout{map_fout, "Map niet gevonden."});
    ComPtr<IInspectable> map;
    *map.adres() = new NepObject;
    return map;
  };
  u.scan = scan_met_windows(scanner, invoer, 300, eigen, open);
  // Gives up the reference from new; scan_met_windows was only lent the pointer.
  scanner->Release();
  u.logboek = lees_bestand(instellingen_map() / "logboek.txt").value_or("");
  // The path is empty if the scan failed before it came to the opener; that counts as no folder
  // left behind.
  u.map_bestaat_nog = !u.verslag.map.empty() && fs::exists(u.verslag.map);
  return u;
}

std::vector<std::uint32_t> breedtes(const GescandePaginas& p) {
  std::vector<std::uint32_t> b;
  for (const auto& beeld : p.beelden) b.push_back(beeld.breedte);
  return b;
}

}  // namespace

// The source and settings for feeder or glass plate, own or default settings,
// with and without a flatbed, and with a configuration that cannot do grey
// or PNG: the calls made and the logbook line.
TEST(WindowsScan, BronEnInstellingen) {
  struct Geval {
    bool invoer, glas, eigen, grijs_png;
    std::vector<std::string> regels;
    const char* logboek;
  };
  const std::vector<std::string> scan_glas = {"map gemaakt", "scan bron 1"};
  // The feeder is source 2 and the glass plate source 1, but only with own settings. With default
  // settings the glass road uses source 0, the device's own choice. The same happens with own
  // settings when there is no flatbed, and then no configuration is asked for, as the missing
  // "glasinstelling" line shows.
  const Geval gevallen[] = {
      {true, true, true, true,
       {"invoerinstelling", "resolutie 300x300", "kleur 1", "formaat 1", "pagina's 0", "map gemaakt", "scan bron 2"},
       "Scannen via Windows: bron 2, eigen instellingen."},
      {true, true, false, true, {"map gemaakt", "scan bron 2"}, "Scannen via Windows: bron 2, standaardinstellingen."},
      {false, true, true, true,
       {"glasinstelling", "resolutie 300x300", "kleur 1", "formaat 1", "map gemaakt", "scan bron 1"},
       "Scannen via Windows: bron 1, eigen instellingen."},
      {false, true, true, false, {"glasinstelling", "resolutie 300x300", "map gemaakt", "scan bron 1"},
       "Scannen via Windows: bron 1, eigen instellingen."},
      {false, true, false, true, {"map gemaakt", "scan bron 0"}, "Scannen via Windows: bron 0, standaardinstellingen."},
      {false, false, true, true, {"map gemaakt", "scan bron 0"}, "Scannen via Windows: bron 0, eigen instellingen."},
  };
  for (const auto& g : gevallen) {
    // Two rows expect the same logbook text, so the suffix is what tells them apart in a failure
    // message.
    SCOPED_TRACE(g.logboek + std::string(g.grijs_png ? "" : " zonder grijs en png"));
    Gedrag gedrag;
    gedrag.glas = g.glas;
    gedrag.grijs = gedrag.png = g.grijs_png;
    auto u = scan(gedrag, g.invoer, g.eigen);
    ASSERT_TRUE(u.scan.has_value()) << u.scan.error().code;
    EXPECT_THAT(breedtes(*u.scan), ElementsAreArray({40u}));
    // An exact comparison, which also fixes the order: resolution, colour, format and page limit
    // are set before the folder is made.
    EXPECT_EQ(u.verslag.regels, g.regels);
    EXPECT_THAT(u.logboek, HasSubstr(g.logboek));
    EXPECT_FALSE(u.map_bestaat_nog);
  }
}

// Each step failing, the files of the scan, and the folder removed on every road.
TEST(WindowsScan, FoutenEnBestanden) {
  struct Geval {
    const char* naam;
    Gedrag gedrag;
    HRESULT map_fout;
    std::uint32_t code;                   // of the failure; 0 when pages come back
    std::vector<std::uint32_t> breedtes;
    std::optional<std::string> meegegeven;  // the failure carried with the pages
    const char* logboek;
  };
  // Builds a Gedrag from the defaults with one change, so each row shows only what goes wrong in
  // it.
  auto met = [](auto zet) {
    Gedrag g;
    zet(g);
    return g;
  };
  // An unreadable image is skipped and logged: "pkp" gives 40 and 42 and carries no failure. An
  // unreadable path ends the reading: "pxp" gives only 40, with the code carried along, and the
  // third file is not used. If that happens before there is any page, as in "xp", the scan as a
  // whole fails with the code.
  const Geval gevallen[] = {
      {"drie pagina's", met([](Gedrag& g) { g.bestanden = "ppp"; }), S_OK, 0, {40, 41, 42}, std::nullopt, ""},
      {"geen bestanden", met([](Gedrag& g) { g.bestanden = ""; }), S_OK, 0, {}, std::nullopt, ""},
      {"onleesbaar bestand", met([](Gedrag& g) { g.bestanden = "pkp"; }), S_OK, 0, {40, 42}, std::nullopt,
       "kon niet gelezen worden: "},
      {"pad onleesbaar na een pagina", met([](Gedrag& g) { g.bestanden = "pxp"; }), S_OK, 0, {40},
       "0x80070005", ""},
      {"pad onleesbaar eerst", met([](Gedrag& g) { g.bestanden = "xp"; }), S_OK, 0x80070005, {}, std::nullopt, ""},
      {"instelling", met([](Gedrag& g) { g.instelling_fout = E_ACCESSDENIED; }), S_OK, 0x80070005, {}, std::nullopt,
       ""},
      {"map", Gedrag{}, static_cast<HRESULT>(0x80070003), 0x80070003, {}, std::nullopt, ""},
      {"scan start niet", met([](Gedrag& g) { g.scan_fout = static_cast<HRESULT>(0x80210003); }), S_OK, 0x80210003,
       {}, std::nullopt, ""},
      {"vastgelopen", met([](Gedrag& g) { g.wacht_fout = static_cast<HRESULT>(0x80210002); }), S_OK, 0x80210002, {},
       std::nullopt, ""},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Glass plate with own settings in every row, because otherwise the configuration would not be
    // requested and the "instelling" row could not fail.
    auto u = scan(g.gedrag, false, true, g.map_fout);
    if (g.code != 0) {
      ASSERT_FALSE(u.scan.has_value());
      // The code must come through unchanged from the step that failed, whichever of the four
      // steps that was.
      EXPECT_EQ(u.scan.error().code, g.code);
    } else {
      ASSERT_TRUE(u.scan.has_value()) << u.scan.error().code;
      EXPECT_EQ(breedtes(*u.scan), g.breedtes);
      if (g.meegegeven) {
        ASSERT_TRUE(u.scan->fout);
        EXPECT_THAT(*u.scan->fout, ::testing::StartsWith(*g.meegegeven));
      } else {
        EXPECT_FALSE(u.scan->fout);
      }
    }
    EXPECT_THAT(u.logboek, HasSubstr(g.logboek));
    EXPECT_FALSE(u.map_bestaat_nog);
  }
}

// Two scans never share a folder, so that one that runs on after a cancel
// cannot empty the next one's.
TEST(WindowsScan, EigenMapPerScan) {
  // The first scan has ended and its folder is gone before the second begins, so the names must
  // differ by themselves and not because the first is still taken.
  auto a = scan(Gedrag{}, false, true);
  auto b = scan(Gedrag{}, false, true);
  EXPECT_NE(a.verslag.map, b.verslag.map);
  EXPECT_THAT(a.verslag.map.filename().string(), ::testing::StartsWith("scan-"));
}

// Wine has no Windows.Devices.Scanners: the scan fails at once with the
// activation's code, and the list with its text.
TEST(WindowsScan, ZonderScannerklasse) {
  (void)CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  // The device path names no scanner, but the scan should not get as far as looking for it.
  auto r = windows_scan("\\\\?\\nergens", false, 300, true);
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().code, 0u);
  // The code is kept as an unsigned number. Turned back into an HRESULT, a failure is negative, as
  // its top bit is set. The exact value is left open here.
  EXPECT_TRUE(FAILED(static_cast<HRESULT>(r.error().code)));
}
