// Windows' own text recognition (Windows.Media.Ocr) through the Windows
// Runtime ABI.
#include <windows.h>


#include "documenten/ocr_motor.h"
#include "kern/teksten.h"
#include "kern/win_eigenaars.h"
#include "kern/winrt_win.h"

using namespace winrt_abi;

namespace {

template <class T>
T* vraag(IUnknown* object, const GUID& iid) {
  void* p = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, &p))) return nullptr;
  return static_cast<T*>(p);
}

// The failure with the message of its error object, where Windows gave one.
std::string fout(HRESULT hr) { return "OCR: " + beschrijf_winrt_fout(hr); }

// Signals an event when the recognition has completed.
class Klaarmelder final : public EigenUnknown<IAsyncOperationCompletedHandler> {
 public:
  // The event is manual-reset and starts unsignalled. Once set it stays set, so a completion that
  // arrives before the wait begins, or between two of its steps, is still seen by the next step.
  Klaarmelder()
      : EigenUnknown({IID_Handler_OcrResult, IID_AGILE_OBJECT}), klaar_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  // The status passed in is ignored: the event says only that the operation has ended, and
  // herken_met asks the operation itself how it ended.
  HRESULT STDMETHODCALLTYPE Invoke(IAsyncOperation*, AsyncStatus) override {
    SetEvent(klaar_.get());
    return S_OK;
  }
  HANDLE gebeurtenis() const { return klaar_.get(); }

 private:
  Handle klaar_;
};

// The state behind one OcrMotor, held through a shared_ptr by both its platform field and its
// herken function, so the engine lives until the last of them is gone.
struct WinMotor {
  ComPtr<IOcrEngine> motor;
  // Kept beside the engine because herken_met asks it for the maximum dimension at each
  // recognition.
  ComPtr<IOcrEngineStatics> statisch;
  std::uint32_t grens_ms = OCR_WACHTGRENS_MS;
};

// Runs one picture through the engine: reduce it, copy its pixels into a SoftwareBitmap, start the
// recognition, wait for it, then gather lines and words as RuweRegel for bouw_ocr_regels. A
// failure up to fetching the list of lines ends the reading with an error; after that, unreadable
// items are left out and the rest is kept.
Resultaat<OcrUitslag> herken_met(WinMotor& m, const Beeld& beeld) {
  UINT32 max_dimensie = 0;
  std::optional<std::uint32_t> gelezen;
  if (SUCCEEDED(m.statisch->get_MaxImageDimension(&max_dimensie))) gelezen = max_dimensie;
  Beeld klein = verklein_beeld(beeld, ocr_maatgrens(gelezen));
  if (klein.breedte == 0 || klein.hoogte == 0) return Fout(fout(E_INVALIDARG));
  // Leads from the reduced picture back to the given one: a page 6000 pixels wide read at 3000
  // gives 2.0. The check on zero sizes above must come first, as this divides by the reduced
  // width.
  float factor = static_cast<float>(beeld.breedte) / static_cast<float>(klein.breedte);
  // An error object left by an earlier call must not be taken for this one's.
  wis_foutobject();

  // The pixels go to the platform in one buffer: Beeld is already Bgra8.
  HString klasse(L"Windows.Storage.Streams.DataWriter");
  ComPtr<IInspectable> schrijver_object;
  HRESULT hr = RoActivateInstance(klasse.get(), schrijver_object.adres());
  if (FAILED(hr)) return Fout(fout(hr));
  ComPtr<IDataWriter> schrijver;
  hr = schrijver_object->QueryInterface(IID_IDataWriter, reinterpret_cast<void**>(schrijver.adres()));
  if (FAILED(hr)) return Fout(fout(hr));
  hr = schrijver->WriteBytes(static_cast<UINT32>(klein.pixels.size()), klein.pixels.data());
  if (FAILED(hr)) return Fout(fout(hr));
  ComPtr<IInspectable> buffer;
  hr = schrijver->DetachBuffer(buffer.adres());
  if (FAILED(hr)) return Fout(fout(hr));
  // A call can report success and still hand back a null pointer, so the pointer is tested
  // separately from hr here and for the results further down.
  if (!buffer) return Fout(fout(E_POINTER));

  ComPtr<ISoftwareBitmapStatics> bitmaps;
  hr = activatiefabriek(L"Windows.Graphics.Imaging.SoftwareBitmap", IID_ISoftwareBitmapStatics,
                        reinterpret_cast<void**>(bitmaps.adres()));
  if (FAILED(hr)) return Fout(fout(hr));
  ComPtr<IInspectable> bitmap;
  hr = bitmaps->CreateCopyFromBuffer(buffer.get(), BitmapPixelFormat_Bgra8, static_cast<INT32>(klein.breedte),
                                     static_cast<INT32>(klein.hoogte), bitmap.adres());
  if (FAILED(hr)) return Fout(fout(hr));

  ComPtr<IAsyncOperation> operatie;
  hr = m.motor->RecognizeAsync(bitmap.get(), operatie.adres());
  if (FAILED(hr)) return Fout(fout(hr));
  // Wait for the recognition to complete, as long as the user does not
  // cancel and at most grens_ms; then the operation is cancelled.
  ComPtr<IAsyncInfo> info;
  // Status, error code and Cancel belong to IAsyncInfo, a separate interface of the same
  // operation.
  hr = operatie->QueryInterface(IID_IAsyncInfo, reinterpret_cast<void**>(info.adres()));
  if (FAILED(hr)) return Fout(fout(hr));
  AsyncStatus status = AsyncStatus::Started;
  hr = info->get_Status(&status);
  if (FAILED(hr)) return Fout(fout(hr));
  // An operation that has already ended needs no handler and no wait. If it ends between this test
  // and put_Completed, the Windows Runtime still calls the handler, so the wait does not miss it.
  if (status == AsyncStatus::Started) {
    ComPtr<Klaarmelder> melder(new Klaarmelder());
    hr = operatie->put_Completed(melder.get());
    if (FAILED(hr)) return Fout(fout(hr));
    HANDLE klaar = melder->gebeurtenis();
    // The lambda borrows the event handle from melder, so melder may be let go only after this
    // call returns. With a bound of 120000 ms and 30000 ms left for the page, the wait gives up
    // after 30000.
    OcrWacht wacht = wacht_op_herkenning(
        [klaar](std::uint32_t ms) { return WaitForSingleObject(klaar, ms) == WAIT_OBJECT_0; },
        ocr_leesgrens_ms(m.grens_ms), ocr_afbreekvlag());
    // The operation keeps its own reference to the handler.
    melder.reset();
    if (wacht != OcrWacht::Klaar) {
      // Cancel only asks the operation to stop; the function returns without waiting for that.
      info->Cancel();
      return Fout(fout(HRESULT_FROM_WIN32(wacht == OcrWacht::Verlopen ? ERROR_TIMEOUT : ERROR_CANCELLED)));
    }
    // The status read earlier was Started, so it has to be read again to tell completion from
    // cancellation or an error.
    hr = info->get_Status(&status);
    if (FAILED(hr)) return Fout(fout(hr));
  }
  if (status != AsyncStatus::Completed) {
    HRESULT code = E_FAIL;
    if (status == AsyncStatus::Canceled) {
      code = HRESULT_FROM_WIN32(ERROR_CANCELLED);
    } else {
      // An error code that cannot be read, or that itself means success, becomes E_FAIL, so that a
      // failed recognition is never reported with a success code.
      if (FAILED(info->get_ErrorCode(&code)) || SUCCEEDED(code)) code = E_FAIL;
      // Asking a failed operation for its results gives its error object to
      // this thread, which fout reads.
      ComPtr<IUnknown> niets;
      operatie->GetResults(reinterpret_cast<void**>(niets.adres()));
    }
    return Fout(fout(code));
  }
  ComPtr<IOcrResult> resultaat;
  hr = operatie->GetResults(reinterpret_cast<void**>(resultaat.adres()));
  if (FAILED(hr) || !resultaat) return Fout(fout(FAILED(hr) ? hr : E_POINTER));

  OcrUitslag uitslag;
  {
    // A raw pointer, because lees_getal_referentie takes over the reference and releases it.
    // Without a readable angle, hoek stays 0.
    IReferenceDouble* hoek = nullptr;
    if (SUCCEEDED(resultaat->get_TextAngle(&hoek)) && hoek) uitslag.hoek = lees_getal_referentie(hoek).value_or(0);
  }
  ComPtr<IVectorView> regels;
  hr = resultaat->get_Lines(regels.adres());
  if (FAILED(hr) || !regels) return Fout(fout(FAILED(hr) ? hr : E_POINTER));

  std::vector<RuweRegel> ruw;
  UINT32 aantal = 0;
  if (SUCCEEDED(regels->get_Size(&aantal))) {
    for (UINT32 i = 0; i < aantal; ++i) {
      ComPtr<IOcrLine> regel;
      // An unreadable line ends the loop, but the lines gathered before it are still returned.
      if (FAILED(regels->GetAt(i, reinterpret_cast<void**>(regel.adres()))) || !regel) break;
      RuweRegel r;
      HSTRING tekst = nullptr;
      if (SUCCEEDED(regel->get_Text(&tekst))) r.tekst = neem_hstring(tekst);
      ComPtr<IVectorView> woorden;
      UINT32 n = 0;
      if (SUCCEEDED(regel->get_Words(woorden.adres())) && woorden && SUCCEEDED(woorden->get_Size(&n))) {
        for (UINT32 j = 0; j < n; ++j) {
          ComPtr<IOcrWord> woord;
          if (FAILED(woorden->GetAt(j, reinterpret_cast<void**>(woord.adres()))) || !woord) break;
          RuwWoord w;
          Rect rechthoek{};
          // The line's own text was read separately above, so it can still contain a word that is
          // missing from its word list.
          if (FAILED(woord->get_BoundingRect(&rechthoek))) continue;  // left out altogether
          w.x = rechthoek.X, w.y = rechthoek.Y, w.breedte = rechthoek.Width, w.hoogte = rechthoek.Height;
          HSTRING wt = nullptr;
          if (SUCCEEDED(woord->get_Text(&wt))) w.tekst = neem_hstring(wt);
          r.woorden.push_back(std::move(w));
        }
      }
      ruw.push_back(std::move(r));
    }
  }
  uitslag.regels = bouw_ocr_regels(ruw, factor);
  return uitslag;
}

}  // namespace

// Takes ownership of the reference passed in; the caller must not release or use it afterwards.
// Null gives no value.
std::optional<double> lees_getal_referentie(void* referentie) {
  ComPtr<IReferenceDouble> ref(static_cast<IReferenceDouble*>(referentie));
  if (!ref) return std::nullopt;
  double waarde = 0;
  HRESULT hr = ref->get_Value(&waarde);
  if (FAILED(hr)) return std::nullopt;
  return waarde;
}

Resultaat<OcrMotor> maak_ocr_motor() { return maak_ocr_motor_met_grens(OCR_WACHTGRENS_MS); }

Resultaat<OcrMotor> maak_ocr_motor_met_grens(std::uint32_t grens_ms) {
  // Has to come before the activation calls below, which need the Windows Runtime set up on this
  // thread.
  ComAppartement::voor_de_draad(ComAppartement::Soort::Gedeeld);
  auto m = std::make_shared<WinMotor>();
  m->grens_ms = grens_ms;
  ComPtr<ILanguageFactory> talen;
  bool fabrieken =
      SUCCEEDED(activatiefabriek(L"Windows.Media.Ocr.OcrEngine", IID_IOcrEngineStatics,
                                 reinterpret_cast<void**>(m->statisch.adres()))) &&
      SUCCEEDED(activatiefabriek(L"Windows.Globalization.Language", IID_ILanguageFactory,
                                 reinterpret_cast<void**>(talen.adres())));
  if (fabrieken) {
    // Stores the engine in m->motor and tells whether there is one. The TryCreate calls may
    // succeed with a null object when no engine is available, hence the first test.
    auto maak_motor = [&](const ComPtr<IInspectable>& gevonden) {
      if (!gevonden) return false;
      HRESULT hr = gevonden->QueryInterface(IID_IOcrEngine, reinterpret_cast<void**>(m->motor.adres()));
      return SUCCEEDED(hr) && m->motor;
    };
    bool gelukt = false;
    // The first language that yields an engine wins; a tag that fails at any step just passes the
    // turn to the next.
    for (const auto& tag : ocr_taalvolgorde(taal_engels())) {
      HString t(breed(tag));
      ComPtr<IInspectable> taal;
      if (FAILED(talen->CreateLanguage(t.get(), taal.adres())) || !taal) continue;
      boolean ondersteund = false;
      if (FAILED(m->statisch->IsLanguageSupported(taal.get(), &ondersteund)) || !ondersteund) continue;
      ComPtr<IInspectable> motor;
      if (SUCCEEDED(m->statisch->TryCreateFromLanguage(taal.get(), motor.adres())) && maak_motor(motor)) {
        gelukt = true;
        break;
      }
    }
    if (!gelukt) {
      ComPtr<IInspectable> motor;
      // Last resort when no tag worked: an engine for the languages of the user's Windows profile,
      // which may differ from the interface language.
      gelukt = SUCCEEDED(m->statisch->TryCreateFromUserProfileLanguages(motor.adres())) && maak_motor(motor);
    }
    if (gelukt) {
      OcrMotor motor;
      motor.platform = m;
      UINT32 max_dimensie = 0;
      motor.maatgrens = ocr_maatgrens(SUCCEEDED(m->statisch->get_MaxImageDimension(&max_dimensie))
                                          ? std::optional<std::uint32_t>(max_dimensie)
                                          : std::nullopt);
      // Captures the shared_ptr by value, so herken stays usable even when the OcrMotor it came
      // from is gone.
      motor.herken = [m](const Beeld& beeld) { return herken_met(*m, beeld); };
      return motor;
    }
  }
  return Fout(tekst("OcrGeenTaal"));
}
