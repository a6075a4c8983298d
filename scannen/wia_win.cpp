// WIA automation through IDispatch by name.
#include "scannen/wia_win.h"

#include <objbase.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "kern/bestand.h"
#include "kern/logboek.h"
#include "kern/losse_draad.h"
#include "kern/slotbestand.h"
#include "kern/utf8.h"
#include "documenten/beeld.h"
#include "scannen/escl_scan.h"
#include "scannen/scan_paginas.h"
#include "scannen/winfout_win.h"

namespace {

constexpr CLSID CLSID_WiaApparaatbeheer = {0xe1c5d730, 0x7e97, 0x4d8a, {0x9e, 0x42, 0xbb, 0xae, 0x87, 0xc2, 0x05, 0x9f}};

// Runs the body on a thread of its own and waits for it, at most grens; a
// body that ends through an unexpected failure gives "WIA: onverwachte
// fout". A device that does not answer in time keeps only that thread, which
// ends whenever the device lets it; its late outcome is dropped.
template <class T, class F>
Resultaat<T> op_eigen_draad(F lichaam, std::chrono::milliseconds grens) {
  struct Gedeeld {
    std::mutex mutex;
    std::condition_variable klaar_cv;
    bool klaar = false;
    Resultaat<T> uitkomst = Fout(std::string(WIA_ONVERWACHT));
  };
  auto gedeeld = std::make_shared<Gedeeld>();
  start_losse_draad([gedeeld, lichaam = std::move(lichaam)]() mutable {
    Resultaat<T> uitkomst = Fout(std::string(WIA_ONVERWACHT));
    try {
      uitkomst = lichaam();
    } catch (...) {
      uitkomst = Fout(std::string(WIA_ONVERWACHT));
    }
    std::lock_guard slot(gedeeld->mutex);
    gedeeld->uitkomst = std::move(uitkomst);
    gedeeld->klaar = true;
    gedeeld->klaar_cv.notify_all();
  });
  std::unique_lock slot(gedeeld->mutex);
  if (!gedeeld->klaar_cv.wait_for(slot, grens, [&] { return gedeeld->klaar; })) {
    logboek_regel("WIA: geen antwoord van het apparaat binnen " + std::to_string(grens.count() / 1000) + " s");
    return Fout("WIA: het apparaat antwoordde niet binnen " + std::to_string(grens.count() / 1000) + " s");
  }
  return std::move(gedeeld->uitkomst);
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
  ComAppartement appartement(ComAppartement::Soort::Enkel);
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

namespace {

// The manager's DeviceInfos and their Count.
struct Apparaatinfos {
  ComPtr<IDispatch> lijst;
  std::int32_t aantal = 0;
};
Resultaat<Apparaatinfos> apparaatinfos(IDispatch* beheer) {
  auto infos_waarde = idispatch_aanroep(beheer, "DeviceInfos", AANROEP_LEZEN, {});
  if (!infos_waarde) return Fout(infos_waarde.error());
  auto infos = variant_naar_object(std::move(*infos_waarde));
  if (!infos) return Fout(infos.error());
  auto aantal_waarde = idispatch_aanroep(infos->get(), "Count", AANROEP_LEZEN, {});
  if (!aantal_waarde) return Fout(aantal_waarde.error());
  return Apparaatinfos{std::move(*infos), variant_naar_getal(**aantal_waarde)};
}

}  // namespace

Resultaat<std::vector<WiaApparaat>> wia_lijst_draad() {
  ComAppartement appartement(ComAppartement::Soort::Enkel);
  auto beheer = wia_apparaatbeheer();
  if (!beheer) return Fout(beheer.error());
  auto infos = apparaatinfos(beheer->get());
  if (!infos) return Fout(infos.error());

  std::vector<WiaApparaat> lijst;
  for (std::int32_t i = 1; i <= infos->aantal; ++i) {
    auto info = collectie_item(infos->lijst.get(), getal_variant(i));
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

Resultaat<std::vector<WiaApparaat>> wia_apparaten() {
  return op_eigen_draad<std::vector<WiaApparaat>>(&wia_lijst_draad, WIA_LIJST_GRENS);
}
Resultaat<std::string> idispatch_proef() {
  return op_eigen_draad<std::string>(&idispatch_proef_draad, WIA_LIJST_GRENS);
}

namespace {

constexpr std::string_view WIA_BMP = "{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}";
constexpr std::int32_t WIA_MAX_OVERDRACHTEN = 200;

// Only an empty feeder (WIA_ERROR_PAPER_EMPTY) ends a feeder scan normally.
// Any other stop after some pages (a jam, an open lid, a cancel on the
// device, a general failure) did not take the whole letter: the pages stay,
// and the failure travels with them.
bool invoer_leeg(std::string_view melding) {
  auto code = scanfout_code(melding);
  return code && *code == 0x80210003;
}

// The device information of this DeviceID, or none.
Resultaat<ComPtr<IDispatch>> zoek_apparaat(IDispatch* beheer, const std::string& id) {
  auto infos = apparaatinfos(beheer);
  if (!infos) return Fout(infos.error());
  for (std::int32_t i = 1; i <= infos->aantal; ++i) {
    auto info = collectie_item(infos->lijst.get(), getal_variant(i));
    if (!info) continue;
    auto eigen_id = idispatch_aanroep(info->get(), "DeviceID", AANROEP_LEZEN, {});
    if (eigen_id && variant_naar_tekst(**eigen_id) == id) return info;
  }
  return Fout("WIA: scanner niet gevonden (0x80210005)");
}

}  // namespace

Resultaat<GescandePaginas> wia_scan_draad(const std::string& id, bool invoer, std::uint32_t dpi) {
  ComAppartement appartement(ComAppartement::Soort::Enkel);
  auto beheer = wia_apparaatbeheer();
  if (!beheer) return Fout(beheer.error());
  auto info = zoek_apparaat(beheer->get(), id);
  if (!info) return Fout(info.error());
  auto verbonden = idispatch_aanroep(info->get(), "Connect", AANROEP_METHODE, {});
  if (!verbonden) return Fout(verbonden.error());
  auto apparaat = variant_naar_object(std::move(*verbonden));
  if (!apparaat) return Fout(apparaat.error());

  wia_eigenschap_zetten(apparaat->get(), "3088", invoer ? 1 : 2);
  if (invoer) wia_eigenschap_zetten(apparaat->get(), "3096", 1);
  auto items_waarde = idispatch_aanroep(apparaat->get(), "Items", AANROEP_LEZEN, {});
  if (!items_waarde) return Fout(items_waarde.error());
  auto items = variant_naar_object(std::move(*items_waarde));
  if (!items) return Fout(items.error());
  auto item = collectie_item(items->get(), getal_variant(1));
  if (!item) return Fout(item.error());
  const auto punten = static_cast<std::int32_t>(dpi);
  wia_eigenschap_zetten(item->get(), "6146", 2);
  wia_eigenschap_zetten(item->get(), "6147", punten);
  wia_eigenschap_zetten(item->get(), "6148", punten);

  const fs::path map = tijdelijke_map() / "Quorvel";
  maak_mappen(map);
  // The scan's own number keeps its files apart from those of a cancelled
  // scan that still runs.
  const std::string voorvoegsel =
      "wia-" + std::to_string(procesnummer()) + "-" + std::to_string(scan_volgnummer()) + "-";
  Variant formaat = tekst_variant(WIA_BMP);

  GescandePaginas paginas;
  std::optional<std::string> onleesbaar;  // the first page that could not be read
  // Pages already in are kept when a later step fails.
  auto mislukt = [&](std::string tekst) -> Resultaat<GescandePaginas> {
    if (paginas.beelden.empty()) return Fout(std::move(tekst));
    paginas.fout = std::move(tekst);
    return std::move(paginas);
  };
  for (std::int32_t n = 0; n < WIA_MAX_OVERDRACHTEN; ++n) {
    auto overgedragen = idispatch_aanroep(item->get(), "Transfer", AANROEP_METHODE, {formaat.get()});
    auto bestand = overgedragen ? variant_naar_object(std::move(*overgedragen))
                                : Resultaat<ComPtr<IDispatch>>(Fout(overgedragen.error()));
    if (!bestand) {
      if (n == 0 || !invoer) return Fout(bestand.error());
      logboek_regel("WIA documentinvoer klaar na " + std::to_string(n) + " pagina('s): " + bestand.error());
      if (!invoer_leeg(bestand.error())) return mislukt(bestand.error());
      break;
    }
    const fs::path pad = map / (voorvoegsel + std::to_string(n) + ".bmp");
    verwijder_bestand(pad);
    Variant padwaarde = tekst_variant(pad_tekst(pad));
    auto bewaard = idispatch_aanroep(bestand->get(), "SaveFile", AANROEP_METHODE, {padwaarde.get()});
    if (!bewaard) {
      verwijder_bestand(pad);
      return mislukt(bewaard.error());
    }
    if (auto beelden = laad_beeld(pad)) {
      for (const auto& b : *beelden) paginas.beelden.push_back(pak_in(b));
    } else {
      logboek_regel("WIA-pagina lezen: " + beelden.error());
      // The good pages are kept; the failure names the one that is missing.
      if (!onleesbaar) onleesbaar = "pagina " + std::to_string(n + 1) + " van de scanner kon niet worden gelezen: " +
                                    beelden.error();
    }
    verwijder_bestand(pad);
    if (!invoer) break;
  }
  if (onleesbaar) return mislukt(std::move(*onleesbaar));
  return paginas;
}

Resultaat<GescandePaginas> wia_scan_binnen(const std::string& id, bool invoer, std::uint32_t dpi,
                                           std::chrono::milliseconds grens) {
  return op_eigen_draad<GescandePaginas>([id, invoer, dpi] { return wia_scan_draad(id, invoer, dpi); }, grens);
}

Resultaat<GescandePaginas> wia_scan(const std::string& id, bool invoer, std::uint32_t dpi) {
  return wia_scan_binnen(id, invoer, dpi, WIA_SCAN_GRENS);
}
