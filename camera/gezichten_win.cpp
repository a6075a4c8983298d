// Faces through Windows.Media.FaceAnalysis: the picture reduced to at most
// 1280 pixels, as one grey byte per pixel, and the boxes scaled back. Every
// wait is bounded at 30 s.
#include <windows.h>

#include "camera/gezichten.h"
#include "camera/winrt_camera_win.h"
#include "documenten/beeld.h"
#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/spraak.h"
#include "kern/teksten.h"
#include "kern/win_eigenaars.h"

using namespace winrt_abi;

namespace {

template <class T>
HRESULT vraag(IUnknown* object, const GUID& iid, ComPtr<T>& uit) {
  if (!object) return E_POINTER;
  return object->QueryInterface(iid, reinterpret_cast<void**>(uit.adres()));
}

// A failure of face detection, whatever its code, is told in plain words;
// the code and the system's words go to the logbook.
std::string winfout(HRESULT hr) {
  logboek_regel("Gezichtsherkenning mislukt: " + beschrijf_hresult(hr));
  return tekst("GezichtNietMogelijk");
}

}  // namespace

Resultaat<std::vector<Gezicht>> zoek_gezichten_systeem(const Beeld& beeld) {
  ComPtr<IFaceDetectorStatics> statisch;
  boolean kan = false;
  if (FAILED(activatiefabriek(L"Windows.Media.FaceAnalysis.FaceDetector", IID_IFaceDetectorStatics,
                              reinterpret_cast<void**>(statisch.adres()))) ||
      !statisch || FAILED(statisch->get_IsSupported(&kan)) || !kan)
    return Fout(tekst("GezichtNietMogelijk"));

  const Beeld klein = verklein_beeld(beeld, GEZICHT_MAX_ZIJDE);
  if (klein.breedte == 0 || klein.hoogte == 0) return Fout(winfout(E_INVALIDARG));
  const Grijsbeeld grijs = grijs_van(klein);

  HString klasse(L"Windows.Storage.Streams.DataWriter");
  ComPtr<IInspectable> schrijver_object;
  HRESULT hr = RoActivateInstance(klasse.get(), schrijver_object.adres());
  if (FAILED(hr)) return Fout(winfout(hr));
  ComPtr<IDataWriter> schrijver;
  if (FAILED(hr = vraag(schrijver_object.get(), IID_IDataWriter, schrijver))) return Fout(winfout(hr));
  hr = schrijver->WriteBytes(static_cast<UINT32>(grijs.pixels.size()), grijs.pixels.data());
  if (FAILED(hr)) return Fout(winfout(hr));
  ComPtr<IInspectable> buffer;
  if (FAILED(hr = schrijver->DetachBuffer(buffer.adres()))) return Fout(winfout(hr));
  ComPtr<ISoftwareBitmapStatics> bitmaps;
  hr = activatiefabriek(L"Windows.Graphics.Imaging.SoftwareBitmap", IID_ISoftwareBitmapStatics,
                        reinterpret_cast<void**>(bitmaps.adres()));
  if (FAILED(hr)) return Fout(winfout(hr));
  ComPtr<IInspectable> bitmap;
  hr = bitmaps->CreateCopyFromBuffer(buffer.get(), BitmapPixelFormat_Gray8, static_cast<INT32>(klein.breedte),
                                     static_cast<INT32>(klein.hoogte), bitmap.adres());
  if (FAILED(hr)) return Fout(winfout(hr));

  ComPtr<IAsyncOperation> maken;
  if (FAILED(hr = statisch->CreateAsync(maken.adres()))) return Fout(winfout(hr));
  if (auto wacht = wacht_op_async_kort(maken.get()); !wacht) return Fout(winfout(wacht.error().hresult));
  ComPtr<IInspectable> detector_object;
  if (FAILED(hr = maken->GetResults(reinterpret_cast<void**>(detector_object.adres())))) return Fout(winfout(hr));
  ComPtr<IFaceDetector> detector;
  if (FAILED(hr = vraag(detector_object.get(), IID_IFaceDetector, detector))) return Fout(winfout(hr));
  ComPtr<IAsyncOperation> zoeken;
  if (FAILED(hr = detector->DetectFacesAsync(bitmap.get(), zoeken.adres()))) return Fout(winfout(hr));
  if (auto wacht = wacht_op_async_kort(zoeken.get()); !wacht) return Fout(winfout(wacht.error().hresult));
  ComPtr<IInspectable> lijst_object;
  if (FAILED(hr = zoeken->GetResults(reinterpret_cast<void**>(lijst_object.adres())))) return Fout(winfout(hr));

  std::vector<Gezicht> gezichten;
  ComPtr<IVectorView> lijst;
  UINT32 aantal = 0;
  if (FAILED(vraag(lijst_object.get(), IID_IVector_DetectedFace, lijst)) || FAILED(lijst->get_Size(&aantal)))
    return gezichten;
  const double factor = static_cast<double>(beeld.breedte) / std::max<std::uint32_t>(klein.breedte, 1);
  for (UINT32 i = 0; i < aantal; ++i) {
    ComPtr<IInspectable> element;
    ComPtr<IDetectedFace> gezicht;
    BitmapBounds vak{};
    if (FAILED(lijst->GetAt(i, reinterpret_cast<void**>(element.adres()))) ||
        FAILED(vraag(element.get(), IID_IDetectedFace, gezicht)) || FAILED(gezicht->get_FaceBox(&vak)))
      continue;
    gezichten.push_back(schaal_gezicht(vak.X, vak.Y, vak.Width, vak.Height, factor));
  }
  return gezichten;
}
