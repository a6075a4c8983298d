// WIA automation through IDispatch by name.
#include "scannen/wia_win.h"

#include <objbase.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <thread>

#include "kern/logboek.h"
#include "kern/utf8.h"
#include "scannen/winfout_win.h"

namespace {

constexpr CLSID CLSID_WiaApparaatbeheer = {0xe1c5d730, 0x7e97, 0x4d8a, {0x9e, 0x42, 0xbb, 0xae, 0x87, 0xc2, 0x05, 0x9f}};

// COM for a single-threaded apartment on this thread, until the end of the scope.
struct Appartement {
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ~Appartement() {
    if (SUCCEEDED(hr)) CoUninitialize();
  }
};

// Runs the body on a thread of its own and waits for it; a body that ends
// through an unexpected failure gives "WIA: onverwachte fout".
template <class T>
Resultaat<T> op_eigen_draad(Resultaat<T> (*lichaam)()) {
  Resultaat<T> uitkomst = Fout(std::string(WIA_ONVERWACHT));
  std::thread draad([&] {
    try {
      uitkomst = lichaam();
    } catch (...) {
      uitkomst = Fout(std::string(WIA_ONVERWACHT));
    }
  });
  draad.join();
  return uitkomst;
}

}  // namespace

Variant tekst_variant(std::string_view tekst) {
  Variant v;
  std::wstring w = breed(tekst);
  v.get()->vt = VT_BSTR;
  v.get()->bstrVal = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
  return v;
}

Variant getal_variant(std::int32_t getal) {
  Variant v;
  v.get()->vt = VT_I4;
  v.get()->lVal = getal;
  return v;
}

Resultaat<Variant> idispatch_aanroep(IDispatch* object, std::string_view naam, WORD soort,
                                     const std::vector<const VARIANT*>& argumenten) {
  const std::string naamtekst(naam);
  std::wstring w = breed(naam);
  LPOLESTR namen[1] = {w.data()};
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, namen, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return Fout(naamtekst + ": " + win_fout(hr).bericht);

  std::vector<VARIANT> omgekeerd;
  for (auto it = argumenten.rbegin(); it != argumenten.rend(); ++it) omgekeerd.push_back(**it);
  DISPID waarde_naam = DISPID_PROPERTYPUT;
  DISPPARAMS parameters{};
  parameters.rgvarg = omgekeerd.empty() ? nullptr : omgekeerd.data();
  parameters.cArgs = static_cast<UINT>(omgekeerd.size());
  if (soort == AANROEP_ZETTEN) {
    parameters.rgdispidNamedArgs = &waarde_naam;
    parameters.cNamedArgs = 1;
  }
  Variant resultaat;
  EXCEPINFO uitzondering{};
  hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, soort, &parameters, resultaat.get(), &uitzondering, nullptr);
  WinFout fout = FAILED(hr) ? win_fout(hr) : WinFout{};
  Bstr bron(uitzondering.bstrSource), hulp(uitzondering.bstrHelpFile), beschrijving(uitzondering.bstrDescription);
  if (SUCCEEDED(hr)) return resultaat;
  HRESULT code = uitzondering.scode != 0 ? uitzondering.scode : hr;
  return Fout(naamtekst + ": " + code_tekst(code, false) + " " + fout.bericht + " " + bstr_tekst(beschrijving.get()));
}

Resultaat<ComPtr<IDispatch>> collectie_item(IDispatch* collectie, Variant index) {
  auto waarde = idispatch_aanroep(collectie, "Item", AANROEP_ITEM, {index.get()});
  if (!waarde) return Fout(waarde.error());
  return variant_naar_object(std::move(*waarde));
}

namespace {

Resultaat<ComPtr<IDispatch>> eigenschap_object(IDispatch* object, std::string_view sleutel) {
  auto lijst = idispatch_aanroep(object, "Properties", AANROEP_LEZEN, {});
  if (!lijst) return Fout(lijst.error());
  auto eigenschappen = variant_naar_object(std::move(*lijst));
  if (!eigenschappen) return eigenschappen;
  return collectie_item(eigenschappen->get(), tekst_variant(sleutel));
}

}  // namespace

std::optional<Variant> wia_eigenschap_lezen(IDispatch* object, std::string_view sleutel) {
  auto eigenschap = eigenschap_object(object, sleutel);
  if (!eigenschap) return std::nullopt;
  auto waarde = idispatch_aanroep(eigenschap->get(), "Value", AANROEP_LEZEN, {});
  if (!waarde) return std::nullopt;
  return std::move(*waarde);
}

void wia_eigenschap_zetten(IDispatch* object, std::string_view sleutel, std::int32_t waarde) {
  std::string fout;
  if (auto eigenschap = eigenschap_object(object, sleutel)) {
    Variant v = getal_variant(waarde);
    auto gezet = idispatch_aanroep(eigenschap->get(), "Value", AANROEP_ZETTEN, {v.get()});
    if (gezet) return;
    fout = gezet.error();
  } else {
    fout = eigenschap.error();
  }
  logboek_regel("WIA eigenschap " + std::string(sleutel) + " = " + std::to_string(waarde) + ": " + fout);
}

Resultaat<ComPtr<IDispatch>> wia_apparaatbeheer() {
  ComPtr<IDispatch> beheer;
  HRESULT hr = CoCreateInstance(CLSID_WiaApparaatbeheer, nullptr, CLSCTX_ALL, IID_IDispatch,
                                reinterpret_cast<void**>(beheer.adres()));
  if (FAILED(hr)) return Fout("WIA.DeviceManager: " + winfout_logvorm(win_fout(hr)));
  return beheer;
}

Resultaat<ComPtr<IDispatch>> variant_naar_object(const VARIANT& waarde) {
  if (waarde.vt != VT_DISPATCH || !waarde.pdispVal) return Fout("geen object (soort " + std::to_string(waarde.vt) + ")");
  ComPtr<IDispatch> object;
  *object.adres() = waarde.pdispVal;
  object->AddRef();
  return object;
}

Resultaat<ComPtr<IDispatch>> variant_naar_object(Variant waarde) { return variant_naar_object(*waarde); }

std::int32_t variant_naar_getal(const VARIANT& w) {
  switch (w.vt) {
    case VT_I2: return w.iVal;
    case VT_I4: return w.lVal;
    case VT_INT: return w.intVal;
    case VT_BSTR: return getal_uit_tekst(bstr_tekst(w.bstrVal));
    default: return 0;
  }
}

std::string variant_naar_tekst(const VARIANT& w) {
  switch (w.vt) {
    case VT_I2:
    case VT_I4:
    case VT_INT: return std::to_string(variant_naar_getal(w));
    case VT_BSTR: return bstr_tekst(w.bstrVal);
    default: return {};
  }
}

Resultaat<std::string> idispatch_proef_draad() {
  Appartement appartement;
  CLSID klasse{};
  HRESULT hr = CLSIDFromProgID(L"Scripting.Dictionary", &klasse);
  if (FAILED(hr)) return Fout("Scripting.Dictionary: " + winfout_weergave(win_fout(hr)));
  ComPtr<IDispatch> lijst;
  hr = CoCreateInstance(klasse, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(lijst.adres()));
  if (FAILED(hr)) return Fout("Dictionary maken: " + winfout_weergave(win_fout(hr)));

  Variant brief = tekst_variant("brief"), naam = tekst_variant("naam");
  Variant tweeenveertig = getal_variant(42), product = tekst_variant("Quorvel"), zeven = getal_variant(7);
  if (auto r = idispatch_aanroep(lijst.get(), "Add", AANROEP_METHODE, {brief.get(), tweeenveertig.get()}); !r)
    return Fout(r.error());
  if (auto r = idispatch_aanroep(lijst.get(), "Add", AANROEP_METHODE, {naam.get(), product.get()}); !r)
    return Fout(r.error());
  auto aantal = idispatch_aanroep(lijst.get(), "Count", AANROEP_LEZEN, {});
  if (!aantal) return Fout(aantal.error());
  auto getal = idispatch_aanroep(lijst.get(), "Item", AANROEP_ITEM, {brief.get()});
  if (!getal) return Fout(getal.error());
  auto tekst = idispatch_aanroep(lijst.get(), "Item", AANROEP_ITEM, {naam.get()});
  if (!tekst) return Fout(tekst.error());
  if (auto r = idispatch_aanroep(lijst.get(), "Item", AANROEP_ZETTEN, {brief.get(), zeven.get()}); !r)
    return Fout(r.error());
  auto na = idispatch_aanroep(lijst.get(), "Item", AANROEP_ITEM, {brief.get()});
  if (!na) return Fout(na.error());

  const std::int32_t a = variant_naar_getal(**aantal), g = variant_naar_getal(**getal), n = variant_naar_getal(**na);
  const std::string t = variant_naar_tekst(**tekst);
  const std::string waarden =
      std::to_string(a) + " " + std::to_string(g) + " " + t + " " + std::to_string(n);
  if (a != 2 || g != 42 || t != "Quorvel" || n != 7) return Fout("IDispatch geeft verkeerde waarden: " + waarden);
  return "IDispatch-hulpjes: goed (Count " + std::to_string(a) + ", Item " + std::to_string(g) + ", " + t +
         ", na zetten " + std::to_string(n) + ")\r\n";
}

Resultaat<std::vector<WiaApparaat>> wia_lijst_draad() {
  Appartement appartement;
  auto beheer = wia_apparaatbeheer();
  if (!beheer) return Fout(beheer.error());
  auto infos_waarde = idispatch_aanroep(beheer->get(), "DeviceInfos", AANROEP_LEZEN, {});
  if (!infos_waarde) return Fout(infos_waarde.error());
  auto infos = variant_naar_object(std::move(*infos_waarde));
  if (!infos) return Fout(infos.error());
  auto aantal_waarde = idispatch_aanroep(infos->get(), "Count", AANROEP_LEZEN, {});
  if (!aantal_waarde) return Fout(aantal_waarde.error());
  const std::int32_t aantal = variant_naar_getal(**aantal_waarde);

  std::vector<WiaApparaat> lijst;
  for (std::int32_t i = 1; i <= aantal; ++i) {
    auto info = collectie_item(infos->get(), getal_variant(i));
    if (!info) continue;
    auto soort = idispatch_aanroep(info->get(), "Type", AANROEP_LEZEN, {});
    if (!soort || variant_naar_getal(**soort) != 1) continue;
    WiaApparaat a;
    if (auto id = idispatch_aanroep(info->get(), "DeviceID", AANROEP_LEZEN, {})) a.id = variant_naar_tekst(**id);
    if (auto naam = wia_eigenschap_lezen(info->get(), "Name")) a.naam = variant_naar_tekst(**naam);
    if (a.naam.empty()) a.naam = a.id;
    auto verbonden = idispatch_aanroep(info->get(), "Connect", AANROEP_METHODE, {});
    auto apparaat = verbonden ? variant_naar_object(std::move(*verbonden))
                              : Resultaat<ComPtr<IDispatch>>(Fout(verbonden.error()));
    if (apparaat) {
      std::optional<std::int32_t> mogelijkheden;
      if (auto w = wia_eigenschap_lezen(apparaat->get(), "3086")) mogelijkheden = variant_naar_getal(**w);
      zet_wia_bronnen(a, mogelijkheden);
    } else {
      logboek_regel("WIA " + a.naam + " verbinden: " + apparaat.error());
      zet_wia_bronnen(a, std::nullopt);
    }
    lijst.push_back(std::move(a));
  }
  return lijst;
}

Resultaat<std::vector<WiaApparaat>> wia_apparaten() { return op_eigen_draad(&wia_lijst_draad); }
Resultaat<std::string> idispatch_proef() { return op_eigen_draad(&idispatch_proef_draad); }
