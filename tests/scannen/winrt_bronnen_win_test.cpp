// What follows each Windows Runtime call of the scanner search, run against
// small stand-ins of the declared interfaces: the property map and its
// values, the DNS-SD instances, and the scanners Windows lists.
#include <windows.h>
#include <winstring.h>

#include <gmock/gmock.h>

#include <map>
#include <optional>

#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "scannen/dnssd_win.h"
#include "scannen/windows_scanner_win.h"
#include "tests/hulp/testhulp.h"
#include "tests/scannen/winrt_nep_win.h"

using namespace winrt_abi;

namespace {

// A property value that is one of a string, an array of strings, a UInt16
// or a UInt32; every other reading fails.
struct NepWaarde : Nep<IPropertyValue> {
  // A test picks which reading works by filling one of these; a getter whose member is empty
  // answers E_NOTIMPL. An empty string or an empty vector still counts as filled and reads
  // successfully.
  std::optional<std::wstring> tekst;
  std::optional<std::vector<std::wstring>> teksten;
  std::optional<UINT16> u16;
  std::optional<UINT32> u32;
  NepWaarde() : Nep(IID_IPropertyValue) {}
  HRESULT STDMETHODCALLTYPE get_Type(INT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_IsNumericScalar(boolean*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetUInt8(BYTE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetInt16(INT16*) override { return E_NOTIMPL; }
  // The comma expression stores the number and then yields S_OK. When the member is empty, the
  // caller's variable is left untouched.
  HRESULT STDMETHODCALLTYPE GetUInt16(UINT16* w) override { return u16 ? (*w = *u16, S_OK) : E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetInt32(INT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetUInt32(UINT32* w) override { return u32 ? (*w = *u32, S_OK) : E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetInt64(INT64*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetUInt64(UINT64*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSingle(FLOAT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDouble(DOUBLE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChar16(WCHAR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBoolean(boolean*) override { return E_NOTIMPL; }
  // Each call makes a new HSTRING, which the caller has to free; the stored text stays here for a
  // next reading.
  HRESULT STDMETHODCALLTYPE GetString(HSTRING* w) override { return tekst ? (*w = maak(*tekst), S_OK) : E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetGuid(GUID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDateTime(INT64*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTimeSpan(INT64*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPoint(FLOAT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSize(FLOAT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRect(Rect*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetUInt8Array(UINT32*, BYTE**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetInt16Array(UINT32*, INT16**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetUInt16Array(UINT32*, UINT16**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetInt32Array(UINT32*, INT32**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetUInt32Array(UINT32*, UINT32**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetInt64Array(UINT32*, INT64**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetUInt64Array(UINT32*, UINT64**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSingleArray(UINT32*, FLOAT**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDoubleArray(UINT32*, DOUBLE**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetChar16Array(UINT32*, WCHAR**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBooleanArray(UINT32*, boolean**) override { return E_NOTIMPL; }
  // Follows the COM rule for returned arrays: the block comes from CoTaskMemAlloc and holds a new
  // HSTRING per element, and the caller frees both. The block has room for one element more than
  // the count reports, so that an empty vector still asks for a block of non-zero size.
  HRESULT STDMETHODCALLTYPE GetStringArray(UINT32* n, HSTRING** w) override {
    if (!teksten) return E_NOTIMPL;
    *n = static_cast<UINT32>(teksten->size());
    *w = static_cast<HSTRING*>(CoTaskMemAlloc(sizeof(HSTRING) * (teksten->size() + 1)));
    for (std::size_t i = 0; i < teksten->size(); ++i) (*w)[i] = maak((*teksten)[i]);
    return S_OK;
  }
};


// A property map filled by the test. It holds one reference to each value and gives it up in its
// destructor, so releasing the map also cleans up what was put in it.
struct NepKaart : Nep<IMapViewHStringObject> {
  std::map<std::wstring, IInspectable*> waarden;
  NepKaart() : Nep(IID_IMapView_String_Object) {}
  ~NepKaart() override {
    for (auto& [n, w] : waarden) w->Release();
  }
  // Takes over the caller's reference without an AddRef, which is why tests can pass a fresh
  // object straight in and not release it themselves.
  void zet(const std::wstring& naam, IInspectable* w) { waarden[naam] = w; }
  HRESULT STDMETHODCALLTYPE Lookup(HSTRING sleutel, IInspectable** waarde) override {
    // The key is compared exactly, case included, so a test has to spell a property name just as
    // the code under test asks for it.
    auto it = waarden.find(WindowsGetStringRawBuffer(sleutel, nullptr));
    // A missing name is reported as E_BOUNDS, as Windows' own map views do, and not as success
    // with a null value.
    if (it == waarden.end()) return BUITEN_BEREIK;
    *waarde = it->second;
    // The caller releases what it gets, so it needs a reference besides the one the map keeps for
    // its destructor.
    it->second->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Size(UINT32* n) override {
    *n = static_cast<UINT32>(waarden.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE HasKey(HSTRING, boolean*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Split(IMapViewHStringObject**, IMapViewHStringObject**) override { return E_NOTIMPL; }
};

// Makes a value for which GetString succeeds and GetStringArray fails. The reference it returns is
// meant to be handed to NepKaart::zet.
NepWaarde* tekstwaarde(std::wstring t) {
  auto* w = new NepWaarde;
  w->tekst = std::move(t);
  return w;
}
// The counterpart of tekstwaarde for a list: GetStringArray succeeds, GetString fails.
NepWaarde* tekstenwaarde(std::vector<std::wstring> t) {
  auto* w = new NepWaarde;
  w->teksten = std::move(t);
  return w;
}

// One device as Windows would list it. Leaving out id, naam or kaart makes the matching getter
// fail, which is how tests provoke read errors. It owns a reference to its map.
struct NepApparaat : Nep<IDeviceInformation> {
  std::optional<std::wstring> id, naam;
  NepKaart* kaart = nullptr;  // none: Properties fails
  NepApparaat() : Nep(IID_IDeviceInformation) {}
  ~NepApparaat() override {
    if (kaart) kaart->Release();
  }
  // The failure code matters: E_ACCESSDENIED is 0x80070005, the number the last test expects to
  // find in the error text after a name cannot be read.
  HRESULT STDMETHODCALLTYPE get_Id(HSTRING* w) override { return id ? (*w = maak(*id), S_OK) : E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE get_Name(HSTRING* w) override { return naam ? (*w = maak(*naam), S_OK) : E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE get_IsEnabled(boolean*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_IsDefault(boolean*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_EnclosureLocation(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Properties(IMapViewHStringObject** w) override {
    if (!kaart) return E_FAIL;
    // The device keeps its own reference for the destructor, and the caller gets a second one to
    // release.
    kaart->AddRef();
    *w = kaart;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Update(IInspectable*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetThumbnailAsync(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetGlyphThumbnailAsync(IInspectable**) override { return E_NOTIMPL; }
};

// The device list that both readers walk by index. It owns one reference per device, so releasing
// the list takes down the devices, their maps and the values in them.
struct NepLijst : Nep<IVectorView> {
  std::vector<NepApparaat*> apparaten;
  NepLijst() : Nep(IID_IVectorView_DeviceInformation) {}
  ~NepLijst() override {
    for (auto* a : apparaten) a->Release();
  }
  HRESULT STDMETHODCALLTYPE GetAt(UINT32 i, void** w) override {
    if (i >= apparaten.size()) return BUITEN_BEREIK;
    // The caller gets a reference of its own. The cast below comes before the pointer turns into a
    // void pointer, because the reader can turn it back into an IDeviceInformation safely only if
    // it was exactly that type before.
    apparaten[i]->AddRef();
    *w = static_cast<IDeviceInformation*>(apparaten[i]);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Size(UINT32* n) override {
    *n = static_cast<UINT32>(apparaten.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IndexOf(void*, UINT32*, boolean*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMany(UINT32, UINT32, void**, UINT32*) override { return E_NOTIMPL; }
};

struct NepScanner : Nep<IImageScanner> {
  std::optional<bool> glas, invoer;  // none: the question fails
  NepScanner(std::optional<bool> g, std::optional<bool> i) : Nep(IID_IImageScanner), glas(g), invoer(i) {}
  HRESULT STDMETHODCALLTYPE get_DeviceId(HSTRING*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_DefaultScanSource(INT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsScanSourceSupported(INT32 bron, boolean* ja) override {
    // The feeder question is answered from invoer and the flatbed question from glas. A question
    // about another source gets an empty optional and so fails with E_FAIL, just like a question
    // left unanswered on purpose. The reference binds to a temporary copy, which it keeps alive
    // until the method returns.
    const auto& w = bron == ScanBron_Feeder ? invoer : bron == ScanBron_Flatbed ? glas : std::optional<bool>();
    if (!w) return E_FAIL;
    *ja = *w;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_FlatbedConfiguration(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_FeederConfiguration(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_AutoConfiguration(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsPreviewSupported(INT32, boolean*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ScanPreviewToStreamAsync(INT32, IInspectable*, IInspectable**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ScanFilesToFolderAsync(INT32, IInspectable*, IInspectable**) override { return E_NOTIMPL; }
};

// Makes a device whose id and name can be read. It takes over the reference to kaart; without one,
// get_Properties fails.
NepApparaat* apparaat(std::wstring id, std::wstring naam, NepKaart* kaart = nullptr) {
  auto* a = new NepApparaat;
  a->id = std::move(id);
  a->naam = std::move(naam);
  a->kaart = kaart;
  return a;
}

}  // namespace

// Covers the shapes a property can have: one string becomes a list of one, an array keeps its
// order, and what is not text or is missing becomes an empty list, not an error.
TEST(DnssdEigenschap, TekstTekstenOfNiets) {
  auto* kaart = new NepKaart;
  // The lone surrogate D800 has no UTF-8 form. It has to come out as the replacement character
  // U+FFFD, the bytes EF BF BD, with the x after it intact.
  kaart->zet(L"tekst", tekstwaarde(L"Kantoor \xD800x"));
  // The empty second string has to survive, so the result has two elements and not one.
  kaart->zet(L"lijst", tekstenwaarde({L"rs=/eSCL/", L""}));
  auto* getal = new NepWaarde;
  getal->u32 = 7;
  kaart->zet(L"getal", getal);
  // An object that offers no IPropertyValue, so there is nothing to read a string from.
  kaart->zet(L"object", new NepObject);
  EXPECT_EQ(dnssd_eigenschap(kaart, L"tekst"), std::vector<std::string>{"Kantoor \xEF\xBF\xBDx"});
  EXPECT_EQ(dnssd_eigenschap(kaart, L"lijst"), (std::vector<std::string>{"rs=/eSCL/", ""}));
  EXPECT_TRUE(dnssd_eigenschap(kaart, L"getal").empty());
  EXPECT_TRUE(dnssd_eigenschap(kaart, L"object").empty());
  EXPECT_TRUE(dnssd_eigenschap(kaart, L"ontbreekt").empty());
  kaart->Release();
}

TEST(DnssdPoort, UInt16DanDeLageHelftVanUInt32) {
  struct Geval {
    std::optional<UINT16> u16;
    std::optional<UINT32> u32;
    std::uint16_t poort;
  };
  // In the second case 0x10050 is 65616, which does not fit a port; its low 16 bits are 0x0050, so
  // 80 is expected. With neither reading available the port is 0.
  const Geval gevallen[] = {{8080, std::nullopt, 8080}, {std::nullopt, 0x10050, 80}, {std::nullopt, std::nullopt, 0}};
  for (const auto& g : gevallen) {
    auto* kaart = new NepKaart;
    auto* w = new NepWaarde;
    w->u16 = g.u16;
    w->u32 = g.u32;
    kaart->zet(L"System.Devices.Dnssd.PortNumber", w);
    EXPECT_EQ(dnssd_poort(kaart), g.poort);
    kaart->Release();
  }
  // Here the property itself is absent, unlike the third case above, where it is present but
  // unreadable. Both give 0.
  auto* leeg = new NepKaart;
  EXPECT_EQ(dnssd_poort(leeg), 0);
  leeg->Release();
}

TEST(DnssdCollectie, LeestNaamTxtAdressenEnPoort) {
  auto* eerste = new NepKaart;
  eerste->zet(L"System.Devices.Dnssd.InstanceName", tekstwaarde(L"Kantoor"));
  // The ty entry wins over the instance name Kantoor, and rs gives the path. The entry x has no
  // equals sign and has to be passed over without harm.
  eerste->zet(L"System.Devices.Dnssd.TextAttributes", tekstenwaarde({L"rs=/eSCL/", L"ty=Alpha X20", L"x"}));
  // One of the three addresses is kept: fe80::1 is IPv6, and 256 is too large for a part of an
  // IPv4 address.
  eerste->zet(L"System.Devices.IpAddress", tekstenwaarde({L"fe80::1", L"192.168.1.20", L"192.168.1.256"}));
  auto* poort = new NepWaarde;
  poort->u16 = 8080;
  eerste->zet(L"System.Devices.Dnssd.PortNumber", poort);
  auto* tweede = new NepKaart;
  // With an empty instance name and an empty ty, the name falls back to the device's own, Boven.
  // The missing address and port properties give an empty list and 0.
  tweede->zet(L"System.Devices.Dnssd.InstanceName", tekstwaarde(L""));
  tweede->zet(L"System.Devices.Dnssd.TextAttributes", tekstenwaarde({L"ty=", L"rs="}));
  auto* lijst = new NepLijst;
  lijst->apparaten = {apparaat(L"1", L"Apparaat", eerste), apparaat(L"2", L"Boven", tweede),
                      apparaat(L"3", L"Zonder kaart")};
  std::vector<DnssdDienst> diensten;
  auto fout = dnssd_lees_collectie(lijst, diensten);
  EXPECT_TRUE(fout.has_value());  // the third has no property map: the walk ends with that failure
  // The two services read before the failure stay in the output, so a caller can use them although
  // an error is returned.
  EXPECT_EQ(diensten, (std::vector<DnssdDienst>{{"Alpha X20", "/eSCL/", {Ipv4{192, 168, 1, 20}}, 8080},
                                                {"Boven", "", {}, 0}}));
  lijst->Release();
}

TEST(WindowsScanners, BronnenEnScannersDieNietOpenen) {
  TijdelijkeGegevensmap map;
  laad_instellingen();
  auto* lijst = new NepLijst;
  lijst->apparaten = {apparaat(L"a", L"Alpha"), apparaat(L"b", L"Beta"), apparaat(L"c", L"Gamma"),
                      apparaat(L"d", L"Delta")};
  // Stands in for opening a scanner by its id, so that each of the four ids leads to a different
  // outcome.
  ScannerOpener open = [](const std::wstring& id) -> std::expected<ComPtr<IImageScanner>, WinFout> {
    // 0x800705B4 is the Windows time-out error, 1460, as an HRESULT.
    if (id == L"c") return std::unexpected(WinFout{static_cast<HRESULT>(0x800705B4), "Time-out."});
    ComPtr<IImageScanner> s;
    // The ComPtr takes over the new object's reference through its address, without an extra
    // AddRef.
    if (id == L"a") *s.adres() = new NepScanner(false, true);      // feeder only
    if (id == L"b") *s.adres() = new NepScanner(false, false);     // neither: glass plate
    if (id == L"d") *s.adres() = new NepScanner(std::nullopt, std::nullopt);  // questions fail
    return s;
  };
  auto r = lees_windows_scanners(lijst, open);
  ASSERT_TRUE(r.has_value()) << r.error();
  // The last two fields are glass plate and feeder. Scanner a keeps its answer of feeder without
  // glass. The other three, with no source, a failed opening or failed questions, are all listed
  // with a glass plate and no feeder.
  const std::vector<Scanner> verwacht = {{ScannerSoort::Windows, "a", "Alpha", std::nullopt, std::nullopt, false, true},
                                         {ScannerSoort::Windows, "b", "Beta", std::nullopt, std::nullopt, true, false},
                                         {ScannerSoort::Windows, "c", "Gamma", std::nullopt, std::nullopt, true, false},
                                         {ScannerSoort::Windows, "d", "Delta", std::nullopt, std::nullopt, true, false}};
  EXPECT_EQ(*r, verwacht);
  // Scanner c stays in the list, so the log is where its failure shows, with name, code and text.
  EXPECT_THAT(lees_bestand(instellingen_map() / "logboek.txt").value_or(""),
              ::testing::HasSubstr("Scanner Gamma openen: 0x800705b4 Time-out."));
  // A name that cannot be read ends the whole list.
  lijst->apparaten[1]->naam.reset();
  // Scanner a comes before the unreadable b, yet no partial list comes back, unlike with
  // dnssd_lees_collectie above.
  auto kapot = lees_windows_scanners(lijst, open);
  ASSERT_FALSE(kapot.has_value());
  EXPECT_THAT(kapot.error(), ::testing::EndsWith("(0x80070005)"));
  lijst->Release();
}
