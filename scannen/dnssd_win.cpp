// DNS-SD through Windows.Devices.Enumeration.DeviceInformation.
#include "scannen/dnssd_win.h"

#include <objbase.h>

#include <atomic>
#include <memory>

#include "kern/logboek.h"
#include "kern/win_eigenaars.h"

using namespace winrt_abi;

namespace {

using Teksten = std::shared_ptr<const std::vector<std::wstring>>;

HRESULT kopie(const std::wstring& tekst, HSTRING* uit) {
  return WindowsCreateString(tekst.data(), static_cast<UINT32>(tekst.size()), uit);
}

// Walks the shared texts by an index of its own. The shared_ptr keeps the texts alive after the
// Tekstlijst that made the iterator is gone, and i_ equal to the size means past the end, where no
// method reads an element.
class Tekstloper final : public EigenObject<IIteratorHString> {
 public:
  explicit Tekstloper(Teksten t) : EigenObject(IID_IIterator_String), t_(std::move(t)) {}
  HRESULT STDMETHODCALLTYPE get_Current(HSTRING* w) override {
    if (!w) return E_POINTER;
    if (i_ >= t_->size()) return static_cast<HRESULT>(0x8000000B);  // E_BOUNDS
    return kopie((*t_)[i_], w);
  }
  HRESULT STDMETHODCALLTYPE get_HasCurrent(boolean* ja) override {
    if (!ja) return E_POINTER;
    *ja = i_ < t_->size();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MoveNext(boolean* ja) override {
    if (!ja) return E_POINTER;
    // The index stops at the size, so calling this again after the last text keeps answering false
    // instead of running past the end.
    if (i_ < t_->size()) ++i_;
    *ja = i_ < t_->size();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetMany(UINT32 ruimte, HSTRING* waarden, UINT32* aantal) override {
    if (!aantal || (ruimte > 0 && !waarden)) return E_POINTER;
    UINT32 n = 0;
    // Copies from the current position and advances with it, so successive calls continue: with
    // four texts and room for three, the first gives 3, the second 1, the third 0.
    for (; n < ruimte && i_ < t_->size(); ++n, ++i_) {
      HRESULT hr = kopie((*t_)[i_], &waarden[n]);
      if (FAILED(hr)) return hr;
    }
    *aantal = n;
    return S_OK;
  }

 private:
  Teksten t_;
  std::size_t i_ = 0;
};

class Tekstlijst final : public EigenObject<IIterableHString> {
 public:
  explicit Tekstlijst(Teksten t) : EigenObject(IID_IIterable_String), t_(std::move(t)) {}
  HRESULT STDMETHODCALLTYPE First(IIteratorHString** eerste) override {
    if (!eerste) return E_POINTER;
    *eerste = new Tekstloper(t_);
    return S_OK;
  }

 private:
  Teksten t_;
};

// A successful QueryInterface adds a reference, which passes to the caller with the returned
// pointer; null stands for a null object as well as for a missing interface.
template <class T>
T* vraag(IUnknown* object, const GUID& iid) {
  void* p = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, &p))) return nullptr;
  return static_cast<T*>(p);
}

ComPtr<IPropertyValue> eigenschapwaarde(IMapViewHStringObject* kaart, std::wstring_view naam) {
  ComPtr<IPropertyValue> waarde;
  if (!kaart) return waarde;
  HString sleutel(naam);
  ComPtr<IInspectable> object;
  // A missing property makes Lookup fail, and a success may still carry no object; both leave the
  // value empty, which the callers take as absent.
  if (FAILED(kaart->Lookup(sleutel.get(), object.adres())) || !object) return waarde;
  *waarde.adres() = vraag<IPropertyValue>(object.get(), IID_IPropertyValue);
  return waarde;
}

}  // namespace

std::expected<ComPtr<IVectorView>, WinFout> apparatenlijst(IAsyncOperation* operatie) {
  ComPtr<IAsyncOperation> getypt;
  // GetResults writes a pointer whose type depends on the operation's type parameter, so the exact
  // interface is asked for before the call. The operation must have completed by then, which
  // dnssd_zoeken sees to by waiting first.
  HRESULT hr = operatie->QueryInterface(IID_IAsyncOperation_DeviceInformationCollection,
                                        reinterpret_cast<void**>(getypt.adres()));
  if (FAILED(hr)) return std::unexpected(win_fout(hr));
  ComPtr<IInspectable> resultaat;
  hr = getypt->GetResults(reinterpret_cast<void**>(resultaat.adres()));
  if (FAILED(hr)) return std::unexpected(win_fout(hr));
  if (!resultaat) return std::unexpected(WinFout{S_OK, systeembericht(S_OK)});
  ComPtr<IVectorView> lijst;
  hr = resultaat->QueryInterface(IID_IVectorView_DeviceInformation, reinterpret_cast<void**>(lijst.adres()));
  if (FAILED(hr)) return std::unexpected(win_fout(hr));
  return lijst;
}

IIterableHString* maak_tekstlijst(std::vector<std::wstring> teksten) {
  return new Tekstlijst(std::make_shared<const std::vector<std::wstring>>(std::move(teksten)));
}

std::vector<std::string> dnssd_eigenschap(IMapViewHStringObject* kaart, std::wstring_view naam) {
  std::vector<std::string> uit;
  ComPtr<IPropertyValue> waarde = eigenschapwaarde(kaart, naam);
  if (!waarde) return uit;
  HSTRING tekst = nullptr;
  // An empty string still gives one text, so a caller has to test the text itself as well as the
  // list. GetString fails on an array, and only then is the array form tried.
  if (SUCCEEDED(waarde->GetString(&tekst))) {
    uit.push_back(neem_hstring(tekst));
    return uit;
  }
  UINT32 n = 0;
  HSTRING* rij = nullptr;
  if (SUCCEEDED(waarde->GetStringArray(&n, &rij))) {
    // The array block and the strings in it are separate allocations handed to the caller: eigen
    // holds the block while neem_hstring takes each string out.
    TaakGeheugen<HSTRING> eigen(rij);
    for (UINT32 i = 0; i < n && rij; ++i) uit.push_back(neem_hstring(rij[i]));
  }
  return uit;
}

std::uint16_t dnssd_poort(IMapViewHStringObject* kaart) {
  ComPtr<IPropertyValue> waarde = eigenschapwaarde(kaart, L"System.Devices.Dnssd.PortNumber");
  if (!waarde) return 0;
  UINT16 kort = 0;
  if (SUCCEEDED(waarde->GetUInt16(&kort))) return kort;
  UINT32 lang = 0;
  // A value above 65535 wraps: 65616 gives 80.
  if (SUCCEEDED(waarde->GetUInt32(&lang))) return static_cast<std::uint16_t>(lang & 0xFFFF);
  return 0;
}

std::optional<WinFout> dnssd_lees_collectie(IVectorView* collectie, std::vector<DnssdDienst>& lijst) {
  UINT32 aantal = 0;
  if (!collectie || FAILED(collectie->get_Size(&aantal))) return std::nullopt;
  for (UINT32 i = 0; i < aantal; ++i) {
    ComPtr<IDeviceInformation> apparaat;
    if (FAILED(collectie->GetAt(i, reinterpret_cast<void**>(apparaat.adres()))) || !apparaat) break;
    ComPtr<IMapViewHStringObject> kaart;
    HRESULT hr = apparaat->get_Properties(kaart.adres());
    if (FAILED(hr)) return win_fout(hr);
    if (!kaart) return WinFout{S_OK, systeembericht(S_OK)};
    DnssdDienst dienst;
    HSTRING naam = nullptr;
    if (SUCCEEDED(apparaat->get_Name(&naam))) dienst.naam = neem_hstring(naam);
    auto instantie = dnssd_eigenschap(kaart.get(), L"System.Devices.Dnssd.InstanceName");
    // The name is overwritten step by step, so the last source with a value wins: Name "A",
    // InstanceName "B" and TXT "ty=C" end as "C". An empty instance name leaves Name standing.
    if (!instantie.empty() && !instantie.front().empty()) dienst.naam = instantie.front();
    dienst.poort = dnssd_poort(kaart.get());
    dnssd_lees_txt(dienst, dnssd_eigenschap(kaart.get(), L"System.Devices.Dnssd.TextAttributes"));
    dienst.adressen = dnssd_lees_adressen(dnssd_eigenschap(kaart.get(), L"System.Devices.IpAddress"));
    lijst.push_back(std::move(dienst));
  }
  return std::nullopt;
}

void dnssd_zoeken(Zender<std::vector<DnssdDienst>> zender, std::string soort) {
  ComAppartement::voor_de_draad(ComAppartement::Soort::Gedeeld);
  std::vector<DnssdDienst> lijst;
  // The lambda gives the steps one exit for failures, while lijst lives outside it: instances read
  // before a failure are still sent, and the receiver gets its one message either way.
  auto fout = [&]() -> std::optional<WinFout> {
    ComPtr<IDeviceInformationStatics2> apparaten;
    HRESULT hr = activatiefabriek(L"Windows.Devices.Enumeration.DeviceInformation", IID_IDeviceInformationStatics2,
                                  reinterpret_cast<void**>(apparaten.adres()));
    if (FAILED(hr)) return win_fout(hr);
    HString filter(breed(dnssd_filter(soort)));
    // The list arrives with one reference, which extra adopts without adding another. Its names
    // must match those dnssd_lees_collectie looks up, since properties outside the default set are
    // returned only when requested.
    ComPtr<IIterableHString> extra;
    *extra.adres() = maak_tekstlijst({L"System.Devices.Dnssd.InstanceName", L"System.Devices.Dnssd.PortNumber",
                                      L"System.Devices.Dnssd.TextAttributes", L"System.Devices.IpAddress"});
    ComPtr<IAsyncOperation> operatie;
    hr = apparaten->FindAllAsyncWithKindAqsFilterAndAdditionalProperties(
        filter.get(), extra.get(), DeviceInformationKind_AssociationEndpointService, operatie.adres());
    if (FAILED(hr)) return win_fout(hr);
    if (!operatie) return WinFout{S_OK, systeembericht(S_OK)};
    if (auto wacht = wacht_op_async(operatie.get(), 8); !wacht) return win_fout(wacht.error());
    auto collectie = apparatenlijst(operatie.get());
    if (!collectie) return collectie.error();
    return dnssd_lees_collectie(collectie->get(), lijst);
  }();
  if (fout) logboek_regel("Zoeken naar " + soort + " via Windows: " + winfout_weergave(*fout));
  zender.stuur(std::move(lijst));
}
