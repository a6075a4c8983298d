// A stand-in of the WIA automation layer for the tests: an in-process COM
// server whose DeviceManager answers by name, through IDispatch, like the
// real one as far as the scanner list and a scan ask it. It knows a camera
// and a scanner with glass plate and feeder; with WIA_NEP_OFFLINE=1 in the
// environment also a nameless scanner that refuses to connect. The tests
// register it under the DeviceManager's class in their own Wine prefix and
// remove it afterwards.
//
// A scan follows WIA_NEP_SCAN, one step per Transfer call, separated by
// commas: "p" a page (SaveFile writes a real BMP whose width is 40 plus the
// call's number), "k" a file that is no image, "s" a file that SaveFile
// refuses (0x80070070), "h" a device that hangs for 20 seconds and then finds
// the feeder empty, or a code such as "0x80210002" that Transfer fails
// with. Calls beyond the list find the feeder empty (0x80210003). When
// WIA_NEP_VERSLAG names a file, Connect, every property put and every
// Transfer and SaveFile append a line to it.
#include <windows.h>
#include <oleauto.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kern/win_eigenaars.h"

namespace {

std::atomic<long> objecten{0};

using Lid = std::function<HRESULT(DISPPARAMS*, VARIANT*, EXCEPINFO*)>;

// An automation object of named members, each a function of its arguments.
class Object : public EigenUnknown<IDispatch> {
 public:
  Object() : EigenUnknown({IID_IDispatch}) { ++objecten; }
  ~Object() override { --objecten; }
  void lid(const wchar_t* naam, Lid f) { leden_.emplace_back(naam, std::move(f)); }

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

std::wstring omgeving(const wchar_t* naam) {
  wchar_t waarde[512] = {};
  const DWORD n = GetEnvironmentVariableW(naam, waarde, 512);
  return n > 0 && n < 512 ? std::wstring(waarde, n) : std::wstring();
}

void schrijf(const std::wstring& pad, const std::string& inhoud, bool toevoegen) {
  HANDLE h = CreateFileW(pad.c_str(), toevoegen ? FILE_APPEND_DATA : GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         toevoegen ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD geschreven = 0;
  WriteFile(h, inhoud.data(), static_cast<DWORD>(inhoud.size()), &geschreven, nullptr);
  CloseHandle(h);
}

// One line in the report file the test named, if any.
void meld(const std::string& regel) {
  const std::wstring pad = omgeving(L"WIA_NEP_VERSLAG");
  if (!pad.empty()) schrijf(pad, regel + "\n", true);
}

// The step of this Transfer call (0-based) from WIA_NEP_SCAN.
std::wstring scanstap(long n) {
  const std::wstring lijst = omgeving(L"WIA_NEP_SCAN");
  std::size_t begin = 0;
  for (long i = 0; begin <= lijst.size(); ++i) {
    std::size_t eind = lijst.find(L',', begin);
    if (eind == std::wstring::npos) eind = lijst.size();
    if (i == n) return lijst.substr(begin, eind - begin);
    begin = eind + 1;
  }
  return L"0x80210003";
}

void zet_le(std::string& b, std::size_t plek, std::uint32_t waarde, int bytes) {
  for (int i = 0; i < bytes; ++i) b[plek + i] = static_cast<char>((waarde >> (8 * i)) & 0xFF);
}

// A 24-bit BMP, white with a dark bar across the middle.
std::string bmp(int breedte, int hoogte) {
  const int rij = (breedte * 3 + 3) / 4 * 4;
  std::string b(54 + static_cast<std::size_t>(rij) * hoogte, '\0');
  b[0] = 'B';
  b[1] = 'M';
  zet_le(b, 2, static_cast<std::uint32_t>(b.size()), 4);
  zet_le(b, 10, 54, 4);
  zet_le(b, 14, 40, 4);
  zet_le(b, 18, static_cast<std::uint32_t>(breedte), 4);
  zet_le(b, 22, static_cast<std::uint32_t>(hoogte), 4);
  zet_le(b, 26, 1, 2);
  zet_le(b, 28, 24, 2);
  for (int y = 0; y < hoogte; ++y)
    for (int x = 0; x < breedte * 3; ++x) b[54 + static_cast<std::size_t>(y) * rij + x] = y == hoogte / 2 ? 0x20 : '\xff';
  return b;
}

std::string smal(const wchar_t* t) {
  std::string s;
  for (; *t; ++t) s += static_cast<char>(*t < 128 ? *t : '?');
  return s;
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

// Properties a scan sets: every key takes a put, which the report records.
Object* zetbare_eigenschappen(const wchar_t* waar, long bronnen) {
  auto* o = new Object;
  std::string plek = smal(waar);
  o->lid(L"Item", [plek, bronnen](DISPPARAMS* p, VARIANT* uit, EXCEPINFO*) -> HRESULT {
    if (p->cArgs != 1 || p->rgvarg[0].vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
    std::string sleutel = smal(p->rgvarg[0].bstrVal);
    auto* eigenschap = new Object;
    eigenschap->lid(L"Value", [plek, sleutel, bronnen](DISPPARAMS* q, VARIANT* u, EXCEPINFO* e) -> HRESULT {
      const bool zetten = q->cNamedArgs == 1 && q->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT && q->cArgs == 1;
      if (!zetten) return sleutel == "3086" ? geef(u, bronnen) : uitzondering(e, 0x80210006, L"Eigenschap bestaat niet.");
      if (q->rgvarg[0].vt != VT_I4) return DISP_E_TYPEMISMATCH;
      meld(plek + " " + sleutel + "=" + std::to_string(q->rgvarg[0].lVal));
      return S_OK;
    });
    return geef(uit, eigenschap);
  });
  return o;
}

// The file of one transfer: SaveFile(path) writes it, or refuses.
Object* beeldbestand(long n, const std::wstring& stap) {
  auto* o = new Object;
  o->lid(L"SaveFile", [n, stap](DISPPARAMS* p, VARIANT*, EXCEPINFO* e) -> HRESULT {
    if (p->cArgs != 1 || p->rgvarg[0].vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
    meld("SaveFile " + smal(p->rgvarg[0].bstrVal));
    if (stap == L"s") return uitzondering(e, static_cast<HRESULT>(0x80070070), L"Er is niet genoeg ruimte op de schijf.");
    schrijf(p->rgvarg[0].bstrVal, stap == L"k" ? std::string("geen beeld") : bmp(40 + static_cast<int>(n), 30), false);
    return S_OK;
  });
  return o;
}

Object* scanitem() {
  auto* item = new Object;
  auto overdrachten = std::make_shared<long>(0);
  item->lid(L"Properties", [](DISPPARAMS*, VARIANT* u, EXCEPINFO*) { return geef(u, zetbare_eigenschappen(L"item", 0)); });
  item->lid(L"Transfer", [overdrachten](DISPPARAMS* p, VARIANT* u, EXCEPINFO* e) -> HRESULT {
    if (p->cArgs != 1 || p->rgvarg[0].vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
    const long n = (*overdrachten)++;
    meld("Transfer " + smal(p->rgvarg[0].bstrVal));
    const std::wstring stap = scanstap(n);
    if (stap == L"h") {
      Sleep(20'000);
      return uitzondering(e, static_cast<HRESULT>(0x80210003), L"De invoer is leeg.");
    }
    if (stap.rfind(L"0x", 0) == 0) {
      const auto code = static_cast<HRESULT>(std::wcstoul(stap.c_str() + 2, nullptr, 16));
      return uitzondering(e, code, L"De scanner meldt een fout.");
    }
    return geef(u, beeldbestand(n, stap));
  });
  return item;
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
    meld("Connect " + smal(a.id));
    auto* apparaat = new Object;
    apparaat->lid(L"Properties", [a](DISPPARAMS*, VARIANT* u2, EXCEPINFO*) {
      return geef(u2, zetbare_eigenschappen(L"apparaat", a.bronnen));
    });
    apparaat->lid(L"Items", [](DISPPARAMS*, VARIANT* u2, EXCEPINFO*) {
      auto* items = new Object;
      items->lid(L"Item", [](DISPPARAMS* p, VARIANT* u3, EXCEPINFO* e) -> HRESULT {
        if (p->cArgs != 1 || p->rgvarg[0].vt != VT_I4) return DISP_E_TYPEMISMATCH;
        if (p->rgvarg[0].lVal != 1) return uitzondering(e, E_INVALIDARG, L"Buiten de lijst.");
        return geef(u3, scanitem());
      });
      return geef(u2, items);
    });
    return geef(u, apparaat);
  });
  return o;
}

// The devices listed now: the last one only when the environment asks for it.
long aantal_apparaten() {
  wchar_t waarde[4] = {};
  const DWORD n = GetEnvironmentVariableW(L"WIA_NEP_OFFLINE", waarde, 4);
  const bool offline = n == 1 && waarde[0] == L'1';
  return long(std::size(APPARATEN)) - (offline ? 0 : 1);
}

Object* apparaatbeheer() {
  auto* beheer = new Object;
  beheer->lid(L"DeviceInfos", [](DISPPARAMS*, VARIANT* u, EXCEPINFO*) {
    auto* infos = new Object;
    const long aantal = aantal_apparaten();
    infos->lid(L"Count", [aantal](DISPPARAMS*, VARIANT* u2, EXCEPINFO*) { return geef(u2, aantal); });
    infos->lid(L"Item", [aantal](DISPPARAMS* p, VARIANT* u2, EXCEPINFO* e) -> HRESULT {
      if (p->cArgs != 1 || p->rgvarg[0].vt != VT_I4) return DISP_E_TYPEMISMATCH;
      long i = p->rgvarg[0].lVal;
      if (i < 1 || i > aantal) return uitzondering(e, E_INVALIDARG, L"Buiten de lijst.");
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
