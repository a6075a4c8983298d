#pragma once
// The few Windows Runtime interfaces the program calls, declared here because
// MinGW ships no C++ headers for them. Slot order and IIDs follow the
// platform's metadata; parameterised IIDs are those the platform derives
// from the type signatures.

#include <windows.h>
#include <inspectable.h>
#include <roapi.h>
#include <winstring.h>

#include <string>
#include <string_view>

#include "kern/win_eigenaars.h"

namespace winrt_abi {

// IAgileObject {94EA2B94-E9CC-49E0-C0FF-EE64CA8F5B90}: an object that any
// thread may call.
inline constexpr GUID IID_AGILE_OBJECT = {0x94ea2b94, 0xe9cc, 0x49e0, {0xc0, 0xff, 0xee, 0x64, 0xca, 0x8f, 0x5b, 0x90}};
// IInspectable {AF86E2E0-B12D-4C6A-9C5A-D7AA65101E90}
inline constexpr GUID IID_INSPECTABLE = {0xaf86e2e0, 0xb12d, 0x4c6a, {0x9c, 0x5a, 0xd7, 0xaa, 0x65, 0x10, 0x1e, 0x90}};

// The base of a Windows Runtime object made here for interface I (its id
// iid): the reference count and QueryInterface of EigenUnknown for
// IInspectable, I and IAgileObject, and IInspectable's methods naming I.
template <class I>
class EigenObject : public EigenUnknown<I> {
 public:
  explicit EigenObject(const GUID& iid) : EigenUnknown<I>({IID_INSPECTABLE, iid, IID_AGILE_OBJECT}), iid_(iid) {}
  HRESULT STDMETHODCALLTYPE GetIids(ULONG* aantal, IID** iids) override {
    if (!aantal || !iids) return E_POINTER;
    *iids = static_cast<IID*>(CoTaskMemAlloc(sizeof(IID)));
    if (!*iids) return E_OUTOFMEMORY;
    **iids = iid_;
    *aantal = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* naam) override {
    if (!naam) return E_POINTER;
    *naam = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* niveau) override {
    if (!niveau) return E_POINTER;
    *niveau = BaseTrust;
    return S_OK;
  }

 private:
  GUID iid_;
};

struct Rect {
  float X, Y, Width, Height;
};

enum class AsyncStatus : int { Started = 0, Completed = 1, Canceled = 2, Error = 3 };

// IAsyncInfo {00000036-0000-0000-C000-000000000046}
struct IAsyncInfo : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Status(AsyncStatus* status) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* code) = 0;
  virtual HRESULT STDMETHODCALLTYPE Cancel() = 0;
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
};
inline constexpr GUID IID_IAsyncInfo = {0x00000036, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// IAsyncOperation<T> with its result as an interface pointer.
struct IAsyncOperation : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE put_Completed(IUnknown* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Completed(IUnknown** handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetResults(void** results) = 0;
};

// IAsyncOperationCompletedHandler<T>: a delegate, IUnknown-based.
struct IAsyncOperationCompletedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(IAsyncOperation* operatie, AsyncStatus status) = 0;
};

// IVectorView<T> with interface-pointer elements.
struct IVectorView : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE GetAt(UINT32 index, void** item) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Size(UINT32* size) = 0;
  virtual HRESULT STDMETHODCALLTYPE IndexOf(void* value, UINT32* index, boolean* found) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetMany(UINT32 start, UINT32 capacity, void** items, UINT32* actual) = 0;
};

// IReference<double> {2F2D6C29-5473-5F3E-92E7-96572BB990E2}
struct IReferenceDouble : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Value(double* value) = 0;
};
inline constexpr GUID IID_IReferenceDouble = {0x2f2d6c29, 0x5473, 0x5f3e, {0x92, 0xe7, 0x96, 0x57, 0x2b, 0xb9, 0x90, 0xe2}};

// Windows.Globalization.ILanguageFactory {9B0252AC-0C27-44F8-B792-9793FB66C63E}
struct ILanguageFactory : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE CreateLanguage(HSTRING tag, IInspectable** taal) = 0;
};
inline constexpr GUID IID_ILanguageFactory = {0x9b0252ac, 0x0c27, 0x44f8, {0xb7, 0x92, 0x97, 0x93, 0xfb, 0x66, 0xc6, 0x3e}};

// Windows.Storage.Streams.IDataWriter {64B89265-D341-4922-B38A-DD4AF8808C4E}
struct IDataWriter : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_UnstoredBufferLength(UINT32*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_UnicodeEncoding(int*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_UnicodeEncoding(int) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ByteOrder(int*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_ByteOrder(int) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteByte(BYTE) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteBytes(UINT32 lengte, const BYTE* bytes) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteBuffer(IInspectable*) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteBufferRange(IInspectable*, UINT32, UINT32) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteBoolean(boolean) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteGuid(GUID) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteInt16(INT16) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteInt32(INT32) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteInt64(INT64) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteUInt16(UINT16) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteUInt32(UINT32) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteUInt64(UINT64) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteSingle(FLOAT) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteDouble(DOUBLE) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteDateTime(INT64) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteTimeSpan(INT64) = 0;
  virtual HRESULT STDMETHODCALLTYPE WriteString(HSTRING, UINT32*) = 0;
  virtual HRESULT STDMETHODCALLTYPE MeasureString(HSTRING, UINT32*) = 0;
  virtual HRESULT STDMETHODCALLTYPE StoreAsync(IInspectable**) = 0;
  virtual HRESULT STDMETHODCALLTYPE FlushAsync(IInspectable**) = 0;
  virtual HRESULT STDMETHODCALLTYPE DetachBuffer(IInspectable** buffer) = 0;
  virtual HRESULT STDMETHODCALLTYPE DetachStream(IInspectable**) = 0;
};
inline constexpr GUID IID_IDataWriter = {0x64b89265, 0xd341, 0x4922, {0xb3, 0x8a, 0xdd, 0x4a, 0xf8, 0x80, 0x8c, 0x4e}};

// Windows.Storage.Streams.IBuffer {905A0FE0-BC53-11DF-8C49-001E4FC686DA}
struct IBuffer : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Capacity(UINT32*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Length(UINT32*) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Length(UINT32) = 0;
};
inline constexpr GUID IID_IBuffer = {0x905a0fe0, 0xbc53, 0x11df, {0x8c, 0x49, 0x00, 0x1e, 0x4f, 0xc6, 0x86, 0xda}};

// Windows.Graphics.Imaging.ISoftwareBitmapStatics {DF0385DB-672F-4A9D-806E-C2442F343E86}
struct ISoftwareBitmapStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE Copy(IInspectable*, IInspectable**) = 0;
  virtual HRESULT STDMETHODCALLTYPE Convert(IInspectable*, int, IInspectable**) = 0;
  virtual HRESULT STDMETHODCALLTYPE ConvertWithAlpha(IInspectable*, int, int, IInspectable**) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateCopyFromBuffer(IInspectable* buffer, int formaat, INT32 breedte, INT32 hoogte,
                                                         IInspectable** bitmap) = 0;
};
inline constexpr GUID IID_ISoftwareBitmapStatics = {0xdf0385db, 0x672f, 0x4a9d, {0x80, 0x6e, 0xc2, 0x44, 0x2f, 0x34, 0x3e, 0x86}};
inline constexpr int BitmapPixelFormat_Bgra8 = 87;

// Windows.Media.Ocr
struct IOcrEngineStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_MaxImageDimension(UINT32* waarde) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AvailableRecognizerLanguages(IVectorView** talen) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsLanguageSupported(IInspectable* taal, boolean* ja) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryCreateFromLanguage(IInspectable* taal, IInspectable** motor) = 0;
  virtual HRESULT STDMETHODCALLTYPE TryCreateFromUserProfileLanguages(IInspectable** motor) = 0;
};
inline constexpr GUID IID_IOcrEngineStatics = {0x5bffa85a, 0x3384, 0x3540, {0x99, 0x40, 0x69, 0x91, 0x20, 0xd4, 0x28, 0xa8}};

struct IOcrEngine : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE RecognizeAsync(IInspectable* bitmap, IAsyncOperation** operatie) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RecognizerLanguage(IInspectable** taal) = 0;
};
inline constexpr GUID IID_IOcrEngine = {0x5a14bc41, 0x5b76, 0x3140, {0xb6, 0x80, 0x88, 0x25, 0x56, 0x26, 0x83, 0xac}};

struct IOcrResult : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Lines(IVectorView** regels) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_TextAngle(IReferenceDouble** hoek) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Text(HSTRING* tekst) = 0;
};
inline constexpr GUID IID_IOcrResult = {0x9bd235b2, 0x175b, 0x3d6a, {0x92, 0xe2, 0x38, 0x8c, 0x20, 0x6e, 0x2f, 0x63}};

struct IOcrLine : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Words(IVectorView** woorden) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Text(HSTRING* tekst) = 0;
};
inline constexpr GUID IID_IOcrLine = {0x0043a16f, 0xe31f, 0x3a24, {0x89, 0x9c, 0xd4, 0x44, 0xbd, 0x08, 0x81, 0x24}};

struct IOcrWord : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_BoundingRect(Rect* rechthoek) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Text(HSTRING* tekst) = 0;
};
inline constexpr GUID IID_IOcrWord = {0x3c2a477a, 0x5cd9, 0x3525, {0xba, 0x2a, 0x23, 0xd1, 0xe0, 0xa6, 0x8a, 0x1d}};

// IAsyncOperation<OcrResult>, its completed handler, IVectorView<OcrLine>, IVectorView<OcrWord>.
inline constexpr GUID IID_IAsyncOperation_OcrResult = {0xc7d7118e, 0xae36, 0x59c0, {0xac, 0x76, 0x7b, 0xad, 0xee, 0x71, 0x1c, 0x8b}};
inline constexpr GUID IID_Handler_OcrResult = {0x989c1371, 0x444a, 0x5e7e, {0xb1, 0x97, 0x9e, 0xaa, 0xf9, 0xd2, 0x82, 0x9a}};
inline constexpr GUID IID_IVectorView_OcrLine = {0x60c76eac, 0x8875, 0x5ddb, {0xa1, 0x9b, 0x65, 0xa3, 0x93, 0x62, 0x79, 0xea}};
inline constexpr GUID IID_IVectorView_OcrWord = {0x805a60c7, 0xdf4f, 0x527c, {0x86, 0xb2, 0xe2, 0x9e, 0x43, 0x9a, 0x83, 0xd2}};

// The UTF-8 text of an HSTRING, which is then deleted.
std::string neem_hstring(HSTRING h);

// The activation factory of a runtime class, asked for one interface.
HRESULT activatiefabriek(std::wstring_view klasse, const GUID& iid, void** fabriek);

// "message (0x8007000E)", or the code alone when the system has no message.
std::string beschrijf_hresult(HRESULT hr);

// IRestrictedErrorInfo {82BA7092-4C88-427D-A7BC-16DD93FEB67E}: the error object
// the Windows Runtime attaches to a failure.
struct IRestrictedErrorInfo : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetErrorDetails(BSTR* beschrijving, HRESULT* fout, BSTR* beperkte_beschrijving,
                                                    BSTR* vermogen) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetReference(BSTR* verwijzing) = 0;
};
inline constexpr GUID IID_IRestrictedErrorInfo = {
    0x82ba7092, 0x4c88, 0x427d, {0xa7, 0xbc, 0x16, 0xdd, 0x93, 0xfe, 0xb6, 0x7e}};

// Forgets this thread's error object, before a call whose own error object
// is wanted.
void wis_foutobject();
// beschrijf_hresult(hr), followed by ": " and the message of this thread's
// error object when it has one for this failure (a call that failed, or the
// results asked of an operation that failed, leave it there); the error
// object is taken.
std::string beschrijf_winrt_fout(HRESULT hr);

}  // namespace winrt_abi
