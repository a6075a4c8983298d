// The system's camera through Windows.Media.Capture: one MediaCapture object
// per opened camera, a JPEG still per frame. Every wait is bounded at 30 s;
// one that runs out drops the camera. The user gets the plain text of a
// camera that cannot be used; the code goes to the logbook.
#include <windows.h>

#include "camera/camera_toegang.h"
#include "camera/winrt_camera_win.h"
#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/spraak.h"
#include "kern/win_eigenaars.h"
#include "kern/winrt_apparaten_win.h"

using namespace winrt_abi;

namespace {

// The most bytes of one still; a camera's JPEG is far smaller.
constexpr UINT64 MAX_STILL = 256ull << 20;

// The null test turns a call that succeeded without giving an object into an ordinary failure, so
// callers can chain vraag straight after it.
template <class T>
HRESULT vraag(IUnknown* object, const GUID& iid, ComPtr<T>& uit) {
  if (!object) return E_POINTER;
  return object->QueryInterface(iid, reinterpret_cast<void**>(uit.adres()));
}

// Activation without arguments, for classes that can be made that way. Classes reached through
// static methods or a factory go through activatiefabriek instead.
HRESULT maak_object(std::wstring_view klasse, ComPtr<IInspectable>& uit) {
  HString naam(klasse);
  if (!naam.get()) return E_OUTOFMEMORY;
  return RoActivateInstance(naam.get(), uit.adres());
}

// Every failure of the camera path, whatever its code, means to the user
// that the camera could not be used: the plain text, with the code and the
// system's words in the logbook.
std::string winfout(HRESULT hr) {
  logboek_regel("Camera mislukt: " + beschrijf_hresult(hr));
  return camerafout_tekst();
}

// The video devices, or none when the list cannot be read.
std::optional<std::vector<CameraApparaat>> videoapparaten() {
  // None and an empty list mean different things to start_systeemcamera: with none it lets Windows
  // pick the default camera, with an empty list it reports that there is no camera.
  ComPtr<IDeviceInformationStatics> statisch;
  if (FAILED(activatiefabriek(L"Windows.Devices.Enumeration.DeviceInformation", IID_IDeviceInformationStatics,
                              reinterpret_cast<void**>(statisch.adres()))) ||
      !statisch)
    return std::nullopt;
  ComPtr<IAsyncOperation> operatie;
  if (FAILED(statisch->FindAllAsyncDeviceClass(DeviceClass_VideoCapture, operatie.adres())) || !operatie)
    return std::nullopt;
  // GetResults may be called only once the operation has completed, so the wait has to come first.
  if (!wacht_op_async_kort(operatie.get())) return std::nullopt;
  ComPtr<IInspectable> uitkomst;
  if (FAILED(operatie->GetResults(reinterpret_cast<void**>(uitkomst.adres())))) return std::nullopt;
  ComPtr<IVectorView> lijst;
  if (FAILED(vraag(uitkomst.get(), IID_IVectorView_DeviceInformation, lijst))) return std::nullopt;

  std::vector<CameraApparaat> apparaten;
  UINT32 aantal = 0;
  // A list whose size cannot be read counts as a list without devices, not as none.
  if (FAILED(lijst->get_Size(&aantal))) return apparaten;
  for (UINT32 i = 0; i < aantal; ++i) {
    CameraApparaat apparaat;
    ComPtr<IInspectable> element;
    ComPtr<IDeviceInformation> info;
    if (FAILED(lijst->GetAt(i, reinterpret_cast<void**>(element.adres()))) ||
        FAILED(vraag(element.get(), IID_IDeviceInformation, info))) {
      // The entry is kept as a marker that kies_camera passes over; the devices after it are still
      // read.
      apparaat.opgehaald = false;
      apparaten.push_back(apparaat);
      continue;
    }
    HSTRING id = nullptr;
    // When this fails id stays none, and that matters: kies_camera then drops the device it had
    // taken, if it would have taken this one.
    if (SUCCEEDED(info->get_Id(&id))) apparaat.id = neem_hstring(id);
    ComPtr<IInspectable> plaats_object;
    ComPtr<IEnclosureLocation> plaats;
    INT32 paneel = 0;
    // Windows can report success with a null location for a device whose place is unknown. vraag
    // then fails on the null object, paneel stays none and the device counts as a front camera.
    if (SUCCEEDED(info->get_EnclosureLocation(plaats_object.adres())) &&
        SUCCEEDED(vraag(plaats_object.get(), IID_IEnclosureLocation, plaats)) && SUCCEEDED(plaats->get_Panel(&paneel)))
      apparaat.paneel = paneel;
    apparaten.push_back(std::move(apparaat));
  }
  return apparaten;
}

// The text of a failed wait: a time-out says so, anything else is the
// operation's own error.
std::string wachtfout(const AsyncFout& fout) { return winfout(fout.hresult); }

// Holds the initialised capture object for as long as the Camera lives. Each still gets a stream
// of its own, so no bytes of an earlier, longer still can trail behind a shorter one.
class Systeembron : public Beeldbron {
 public:
  explicit Systeembron(ComPtr<IMediaCapture> capture) : capture_(std::move(capture)) {}

  Resultaat<Beeld> neem_beeld() override {
    ComPtr<IInspectable> stroom_object;
    HRESULT hr = maak_object(L"Windows.Storage.Streams.InMemoryRandomAccessStream", stroom_object);
    if (FAILED(hr)) return Fout(winfout(hr));
    ComPtr<IRandomAccessStream> stroom;
    if (FAILED(hr = vraag(stroom_object.get(), IID_IRandomAccessStream, stroom))) return Fout(winfout(hr));
    ComPtr<IImageEncodingPropertiesStatics> soorten;
    hr = activatiefabriek(L"Windows.Media.MediaProperties.ImageEncodingProperties", IID_IImageEncodingPropertiesStatics,
                          reinterpret_cast<void**>(soorten.adres()));
    if (FAILED(hr)) return Fout(winfout(hr));
    ComPtr<IInspectable> jpeg;
    if (FAILED(hr = soorten->CreateJpeg(jpeg.adres()))) return Fout(winfout(hr));

    ComPtr<IInspectable> actie;
    hr = capture_->CapturePhotoToStreamAsync(jpeg.get(), stroom.get(), actie.adres());
    if (FAILED(hr)) return Fout(winfout(hr));
    // The stream holds the whole JPEG only after this wait; its size means nothing before that.
    if (auto wacht = wacht_op_async_kort(actie.get()); !wacht) return Fout(wachtfout(wacht.error()));

    UINT64 grootte = 0;
    if (FAILED(hr = stroom->get_Size(&grootte))) return Fout(winfout(hr));
    // This limit also makes the narrowing to UINT32 below sound: 256 MiB is 268435456, well within
    // 32 bits.
    if (grootte > MAX_STILL) return Fout(winfout(E_OUTOFMEMORY));
    ComPtr<IInspectable> invoer;
    // Reading starts at byte 0, wherever the capture left the stream's own position.
    if (FAILED(hr = stroom->GetInputStreamAt(0, invoer.adres()))) return Fout(winfout(hr));
    ComPtr<IDataReaderFactory> lezers;
    hr = activatiefabriek(L"Windows.Storage.Streams.DataReader", IID_IDataReaderFactory,
                          reinterpret_cast<void**>(lezers.adres()));
    if (FAILED(hr)) return Fout(winfout(hr));
    ComPtr<IDataReader> lezer;
    if (FAILED(hr = lezers->CreateDataReader(invoer.get(), lezer.adres()))) return Fout(winfout(hr));
    ComPtr<IInspectable> laden;
    // A DataReader hands out only bytes that were loaded into its buffer before, so LoadAsync must
    // finish before ReadBytes.
    if (FAILED(hr = lezer->LoadAsync(static_cast<UINT32>(grootte), laden.adres()))) return Fout(winfout(hr));
    if (auto wacht = wacht_op_async_kort(laden.get()); !wacht) return Fout(wachtfout(wacht.error()));
    // Read no more than the stream delivered.
    UINT32 geladen = static_cast<UINT32>(grootte);
    ComPtr<IAsyncOperationUInt32> getypt;
    // The count can only go down: with a size of 500000 and 480000 bytes loaded, 480000 are read.
    // When the count cannot be obtained, the size of the stream stands.
    if (SUCCEEDED(vraag(laden.get(), IID_IAsyncOperation_UInt32, getypt))) {
      UINT32 n = 0;
      if (SUCCEEDED(getypt->GetResults(&n))) geladen = std::min(geladen, n);
    }
    std::vector<std::uint8_t> bytes(geladen, 0);
    // An empty still skips the read and goes on as zero bytes, which leaves the verdict to
    // decodeer_still.
    if (geladen > 0 && FAILED(hr = lezer->ReadBytes(geladen, bytes.data()))) return Fout(winfout(hr));
    return decodeer_still(bytes);
  }

 private:
  ComPtr<IMediaCapture> capture_;
};

}  // namespace

// The settings must be complete before InitializeWithSettingsAsync, because that call is what
// binds the capture object to a device. The ComPtr owners release everything on each early return.
Resultaat<Camera> start_systeemcamera() {
  ComPtr<IInspectable> capture_object, instellingen_object;
  HRESULT hr = maak_object(L"Windows.Media.Capture.MediaCapture", capture_object);
  if (FAILED(hr)) return Fout(winfout(hr));
  ComPtr<IMediaCapture> capture;
  if (FAILED(hr = vraag(capture_object.get(), IID_IMediaCapture, capture))) return Fout(winfout(hr));
  if (FAILED(hr = maak_object(L"Windows.Media.Capture.MediaCaptureInitializationSettings", instellingen_object)))
    return Fout(winfout(hr));
  ComPtr<IMediaCaptureInitializationSettings> instellingen;
  if (FAILED(hr = vraag(instellingen_object.get(), IID_IMediaCaptureInitializationSettings, instellingen)))
    return Fout(winfout(hr));
  // Video only: the default mode also opens the microphone, which stills do not need and for which
  // access could be refused.
  if (FAILED(hr = instellingen->put_StreamingCaptureMode(StreamingCaptureMode_Video))) return Fout(winfout(hr));

  bool voorkant = true;
  // Without a readable list no device id is set, so Windows chooses and voorkant stays true.
  if (auto apparaten = videoapparaten()) {
    auto keuze = kies_camera(*apparaten);
    // The list was read but held nothing to take, so this does not fall back on the default
    // device.
    if (!keuze) return Fout(camerafout_tekst());
    HString id(breed(keuze->id));
    if (FAILED(hr = instellingen->put_VideoDeviceId(id.get()))) return Fout(winfout(hr));
    voorkant = keuze->voorkant;
  }

  ComPtr<IInspectable> actie;
  // Stills can be captured only once initialisation has completed, so the Systeembron is made
  // after the wait.
  hr = capture->InitializeWithSettingsAsync(instellingen.get(), actie.adres());
  if (FAILED(hr)) return Fout(winfout(hr));
  if (auto wacht = wacht_op_async_kort(actie.get()); !wacht) {
    if (wacht.error().hresult == ASYNC_TE_LAAT) return Fout(winfout(ASYNC_TE_LAAT));
    return Fout(camerafout_tekst());
  }
  return Camera{std::make_unique<Systeembron>(std::move(capture)), voorkant};
}
