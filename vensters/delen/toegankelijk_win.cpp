// The name and description a screen reader speaks for a control: set as
// dynamic annotation through oleacc's property service, and, where that
// service is missing, answered by the control itself.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <memory>
#include <string>
#include <utility>

#include "kern/win_eigenaars.h"
#include "vensters/delen/win.h"

namespace {

// Our own copies of oleacc's identifiers, so that the link does not depend
// on which of them MinGW's import libraries carry.
constexpr CLSID KLASSE_EIGENSCHAPPEN = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID IID_EIGENSCHAPPEN = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID EIGENSCHAP_NAAM = {0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
constexpr GUID EIGENSCHAP_BESCHRIJVING = {0x4d48dfe4, 0xbd3f, 0x491f, {0xa6, 0x48, 0x49, 0x2d, 0x6f, 0x20, 0xc5, 0x88}};
constexpr GUID EIGENSCHAP_SNELTOETS = {0x7d9bceee, 0x7d1e, 0x4979, {0x93, 0x82, 0x51, 0x80, 0xf4, 0x17, 0x2c, 0x34}};
constexpr IID IID_TOEGANKELIJK = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr IID IID_ONBEKEND = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID IID_VERZENDING = {0x00020400, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct Toegankelijk {
  std::wstring naam, beschrijving, sneltoets;
};

bool is_zelf(const VARIANT& kind) { return kind.vt == VT_I4 && kind.lVal == CHILDID_SELF; }

HRESULT geef_tekst(const std::wstring& tekst, BSTR* uit) {
  if (!uit) return E_POINTER;
  *uit = nullptr;
  if (tekst.empty()) return S_FALSE;
  *uit = SysAllocStringLen(tekst.data(), static_cast<UINT>(tekst.size()));
  return *uit ? S_OK : E_OUTOFMEMORY;
}

// The control's standard object with our name and description for the
// control itself; everything else is the standard object's answer.
class BenoemdObject : public IAccessible {
 public:
  BenoemdObject(ComPtr<IAccessible> binnen, const Toegankelijk& t) : binnen_(std::move(binnen)), t_(t) {}
  virtual ~BenoemdObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** uit) override {
    if (!uit) return E_POINTER;
    if (IsEqualIID(iid, IID_ONBEKEND) || IsEqualIID(iid, IID_VERZENDING) || IsEqualIID(iid, IID_TOEGANKELIJK)) {
      *uit = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // IEnumVARIANT, IOleWindow and the like: the standard object's.
    return binnen_->QueryInterface(iid, uit);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&tellen_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG n = InterlockedDecrement(&tellen_);
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { return binnen_->GetTypeInfoCount(n); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID taal, ITypeInfo** uit) override {
    return binnen_->GetTypeInfo(i, taal, uit);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* namen, UINT n, LCID taal, DISPID* ids) override {
    return binnen_->GetIDsOfNames(iid, namen, n, taal, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID taal, WORD vlaggen, DISPPARAMS* p, VARIANT* r,
                                   EXCEPINFO* e, UINT* a) override {
    return binnen_->Invoke(id, iid, taal, vlaggen, p, r, e, a);
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** uit) override { return binnen_->get_accParent(uit); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override { return binnen_->get_accChildCount(n); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT k, IDispatch** uit) override { return binnen_->get_accChild(k, uit); }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT k, BSTR* uit) override {
    if (is_zelf(k) && !t_.naam.empty()) return geef_tekst(t_.naam, uit);
    return binnen_->get_accName(k, uit);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT k, BSTR* uit) override { return binnen_->get_accValue(k, uit); }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT k, BSTR* uit) override {
    if (is_zelf(k) && !t_.beschrijving.empty()) return geef_tekst(t_.beschrijving, uit);
    return binnen_->get_accDescription(k, uit);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT k, VARIANT* uit) override { return binnen_->get_accRole(k, uit); }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT k, VARIANT* uit) override { return binnen_->get_accState(k, uit); }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT k, BSTR* uit) override { return binnen_->get_accHelp(k, uit); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* bestand, VARIANT k, long* onderwerp) override {
    return binnen_->get_accHelpTopic(bestand, k, onderwerp);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT k, BSTR* uit) override {
    if (is_zelf(k) && !t_.sneltoets.empty()) return geef_tekst(t_.sneltoets, uit);
    return binnen_->get_accKeyboardShortcut(k, uit);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* uit) override { return binnen_->get_accFocus(uit); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* uit) override { return binnen_->get_accSelection(uit); }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT k, BSTR* uit) override {
    return binnen_->get_accDefaultAction(k, uit);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long vlaggen, VARIANT k) override { return binnen_->accSelect(vlaggen, k); }
  HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* b, long* h, VARIANT k) override {
    return binnen_->accLocation(x, y, b, h, k);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long richting, VARIANT van, VARIANT* uit) override {
    return binnen_->accNavigate(richting, van, uit);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* uit) override { return binnen_->accHitTest(x, y, uit); }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT k) override { return binnen_->accDoDefaultAction(k); }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT k, BSTR naam) override { return binnen_->put_accName(k, naam); }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT k, BSTR waarde) override { return binnen_->put_accValue(k, waarde); }

 private:
  ComPtr<IAccessible> binnen_;
  Toegankelijk t_;
  LONG tellen_ = 1;
};

constexpr UINT_PTR SUBKLASSE_ID = 0x51a;
constexpr wchar_t EIGEN_EIGENSCHAP[] = L"QuorvelToegankelijk";

LRESULT CALLBACK toegankelijk_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR gegevens) {
  auto* t = reinterpret_cast<Toegankelijk*>(gegevens);
  if (bericht == WM_GETOBJECT && static_cast<LONG>(l) == OBJID_CLIENT) {
    ComPtr<IAccessible> standaard;
    if (SUCCEEDED(CreateStdAccessibleObject(venster, OBJID_CLIENT, IID_TOEGANKELIJK,
                                            reinterpret_cast<void**>(standaard.adres())))) {
      ComPtr<IAccessible> eigen(new BenoemdObject(std::move(standaard), *t));
      return LresultFromObject(IID_TOEGANKELIJK, w, eigen.get());
    }
  }
  if (bericht == WM_NCDESTROY) {
    RemoveWindowSubclass(venster, toegankelijk_proc, SUBKLASSE_ID);
    RemovePropW(venster, EIGEN_EIGENSCHAP);
    delete t;
  }
  return DefSubclassProc(venster, bericht, w, l);
}

// Sets the control's name, description and access key through the property
// service; false when the service is missing or refuses one of them.
bool zet_als_annotatie(HWND control, const Toegankelijk& t) {
  ComPtr<IAccPropServices> dienst;
  if (FAILED(CoCreateInstance(KLASSE_EIGENSCHAPPEN, nullptr, CLSCTX_INPROC_SERVER, IID_EIGENSCHAPPEN,
                              reinterpret_cast<void**>(dienst.adres()))))
    return false;
  const std::pair<const GUID*, const std::wstring*> eigenschappen[] = {{&EIGENSCHAP_NAAM, &t.naam},
                                                                        {&EIGENSCHAP_BESCHRIJVING, &t.beschrijving},
                                                                        {&EIGENSCHAP_SNELTOETS, &t.sneltoets}};
  for (const auto& [eigenschap, waarde] : eigenschappen) {
    if (waarde->empty()) continue;
    if (FAILED(dienst->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, *eigenschap,
                                      waarde->c_str())))
      return false;
  }
  return true;
}

}  // namespace

namespace {

// Sets what the record holds that is not empty; the rest keeps what was set
// before.
void zet(HWND control, const Toegankelijk& nieuw) {
  if (!control) return;
  if (zet_als_annotatie(control, nieuw)) return;
  // A control that answers already gets the new texts. (GetWindowSubclass
  // is exported by ordinal only; the record's address is kept as a property.)
  if (auto* oud = static_cast<Toegankelijk*>(GetPropW(control, EIGEN_EIGENSCHAP))) {
    for (auto [van, naar] : {std::pair{&nieuw.naam, &oud->naam}, std::pair{&nieuw.beschrijving, &oud->beschrijving},
                             std::pair{&nieuw.sneltoets, &oud->sneltoets}})
      if (!van->empty()) *naar = *van;
    return;
  }
  auto eigen = std::make_unique<Toegankelijk>(nieuw);
  if (!SetWindowSubclass(control, toegankelijk_proc, SUBKLASSE_ID, reinterpret_cast<DWORD_PTR>(eigen.get()))) return;
  SetPropW(control, EIGEN_EIGENSCHAP, eigen.release());
}

}  // namespace

void zet_toegankelijk(HWND control, std::string_view naam, std::string_view beschrijving) {
  zet(control, {breed(naam), breed(beschrijving), {}});
}

void zet_toegankelijke_sneltoets(HWND control, std::string_view sneltoets) { zet(control, {{}, {}, breed(sneltoets)}); }
