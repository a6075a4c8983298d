// A stand-in of the WIA automation layer for the tests: an in-process COM
// server whose DeviceManager answers by name, through IDispatch, like the
// real one as far as the scanner list asks it. It knows three devices: a
// camera, a scanner with glass plate and feeder, and a nameless scanner that
// refuses to connect. The tests register it under the DeviceManager's class
// in their own Wine prefix and remove it afterwards.
#include <windows.h>
#include <oleauto.h>

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::atomic<long> objecten{0};

using Lid = std::function<HRESULT(DISPPARAMS*, VARIANT*, EXCEPINFO*)>;

// An automation object of named members, each a function of its arguments.
class Object : public IDispatch {
 public:
  Object() { ++objecten; }
  virtual ~Object() { --objecten; }
  void lid(const wchar_t* naam, Lid f) { leden_.emplace_back(naam, std::move(f)); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** p) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *p = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *p = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++tel_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG n = --tel_;
    if (n == 0) delete this;
    return n;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* namen, UINT n, LCID, DISPID* ids) override {
    if (n != 1) return E_INVALIDARG;
    for (std::size_t i = 0; i < leden_.size(); ++i)
      if (leden_[i].first == namen[0]) {
        ids[0] = static_cast<DISPID>(i + 1);
        return S_OK;
      }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT* uit, EXCEPINFO* e,
                                   UINT*) override {
    if (id < 1 || static_cast<std::size_t>(id) > leden_.size()) return DISP_E_MEMBERNOTFOUND;
    VARIANT leeg;
    VariantInit(&leeg);
    return leden_[id - 1].second(p, uit ? uit : &leeg, e);
  }

 private:
  std::atomic<ULONG> tel_{1};
  std::vector<std::pair<std::wstring, Lid>> leden_;
};

HRESULT geef(VARIANT* uit, IDispatch* object) {
  uit->vt = VT_DISPATCH;
  uit->pdispVal = object;
  return S_OK;
}
HRESULT geef(VARIANT* uit, long getal) {
  uit->vt = VT_I4;
  uit->lVal = getal;
  return S_OK;
}
HRESULT geef(VARIANT* uit, const wchar_t* tekst) {
  uit->vt = VT_BSTR;
  uit->bstrVal = SysAllocString(tekst);
  return S_OK;
}
HRESULT uitzondering(EXCEPINFO* e, HRESULT code, const wchar_t* beschrijving) {
  if (e) {
    *e = EXCEPINFO{};
    e->scode = code;
    e->bstrDescription = SysAllocString(beschrijving);
  }
  return DISP_E_EXCEPTION;
}

struct Eigenschap {
  const wchar_t* sleutel;
  long getal;              // when tekst is null
  const wchar_t* tekst;
};

// A WIA property collection: Item(key) gives an object with Value.
Object* eigenschappen(std::vector<Eigenschap> lijst) {
  auto* o = new Object;
  o->lid(L"Item", [lijst](DISPPARAMS* p, VARIANT* uit, EXCEPINFO* e) -> HRESULT {
    if (p->cArgs != 1 || p->rgvarg[0].vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
    for (const auto& w : lijst) {
      if (std::wstring(w.sleutel) != p->rgvarg[0].bstrVal) continue;
      auto* eigenschap = new Object;
      eigenschap->lid(L"Value", [w](DISPPARAMS*, VARIANT* u, EXCEPINFO*) {
        return w.tekst ? geef(u, w.tekst) : geef(u, w.getal);
      });
      return geef(uit, eigenschap);
    }
    return uitzondering(e, 0x80210006, L"Eigenschap bestaat niet.");
  });
  return o;
}

struct Apparaat {
  long soort;  // 1 scanner, 2 camera
  const wchar_t* id;
  const wchar_t* naam;
  long bronnen;        // property 3086
  bool verbindt;
};

const Apparaat APPARATEN[] = {
    {2, L"{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\\0000", L"Nepcamera", 0, true},
    {1, L"{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\\0001", L"Nepscanner", 3, true},
    {1, L"{6BDD1FC6-810F-11D0-BEC7-08002BE2092F}\\0002", L"", 0, false},
};

Object* apparaatinfo(const Apparaat& a) {
  auto* o = new Object;
  o->lid(L"Type", [a](DISPPARAMS*, VARIANT* u, EXCEPINFO*) { return geef(u, a.soort); });
  o->lid(L"DeviceID", [a](DISPPARAMS*, VARIANT* u, EXCEPINFO*) { return geef(u, a.id); });
  o->lid(L"Properties", [a](DISPPARAMS*, VARIANT* u, EXCEPINFO*) {
    return geef(u, eigenschappen({{L"Name", 0, a.naam}}));
  });
  o->lid(L"Connect", [a](DISPPARAMS*, VARIANT* u, EXCEPINFO* e) -> HRESULT {
    if (!a.verbindt) return uitzondering(e, 0x80210005, L"Het apparaat is offline.");
    auto* apparaat = new Object;
    apparaat->lid(L"Properties", [a](DISPPARAMS*, VARIANT* u2, EXCEPINFO*) {
      return geef(u2, eigenschappen({{L"3086", a.bronnen, nullptr}}));
    });
    return geef(u, apparaat);
  });
  return o;
}

Object* apparaatbeheer() {
  auto* beheer = new Object;
  beheer->lid(L"DeviceInfos", [](DISPPARAMS*, VARIANT* u, EXCEPINFO*) {
    auto* infos = new Object;
    infos->lid(L"Count", [](DISPPARAMS*, VARIANT* u2, EXCEPINFO*) { return geef(u2, long(std::size(APPARATEN))); });
    infos->lid(L"Item", [](DISPPARAMS* p, VARIANT* u2, EXCEPINFO* e) -> HRESULT {
      if (p->cArgs != 1 || p->rgvarg[0].vt != VT_I4) return DISP_E_TYPEMISMATCH;
      long i = p->rgvarg[0].lVal;
      if (i < 1 || i > long(std::size(APPARATEN))) return uitzondering(e, E_INVALIDARG, L"Buiten de lijst.");
      return geef(u2, apparaatinfo(APPARATEN[i - 1]));
    });
    return geef(u, infos);
  });
  return beheer;
}

class Fabriek : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** p) override {
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *p = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *p = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* buiten, REFIID iid, void** p) override {
    if (buiten) return CLASS_E_NOAGGREGATION;
    Object* o = apparaatbeheer();
    HRESULT hr = o->QueryInterface(iid, p);
    o->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Fabriek fabriek;

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID, REFIID iid, void** p) {
  return fabriek.QueryInterface(iid, p);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  return objecten == 0 ? S_OK : S_FALSE;
}
