// A stand-in of Windows' text recognition for the tests: an in-process
// Windows Runtime server with the four classes the recognition road touches
// (Windows.Media.Ocr.OcrEngine, Windows.Globalization.Language,
// Windows.Storage.Streams.DataWriter and Windows.Graphics.Imaging.SoftwareBitmap),
// through the program's own declarations. The tests register it under those
// class names in their own Wine prefix and remove it afterwards.
//
// OCR_NEP in the environment says what it answers, as parts separated by ';':
//   regels=<line>|<line>|...  the lines of every recognition; a line is words
//                             separated by spaces, a word "text@x,y,w,h" or
//                             "text" alone (its rectangle cannot be read)
//   fout=0x80004005,<message> the recognition fails with that code, and its
//                             error object carries the message
//   startfout=0x...,<message> RecognizeAsync itself fails so
//   nooit                     the recognition never completes (until Cancel)
//   direct                    the recognition has completed before
//                             RecognizeAsync returns (otherwise another
//                             thread completes it about 30 ms later)
//   max=<n>                   the engine's largest image dimension
//   hoek=<degrees>            the text angle
//   talen=<tag>,<tag>         the only languages recognised (otherwise all)
// Without OCR_NEP the classes are not there, as in Wine itself, so that
// other processes of the prefix see no recognition. When OCR_NEP_VERSLAG names a file, the language of the engine made, every
// bitmap, Cancel and the completion append a line to it.
#include <windows.h>
#include <oleauto.h>

#include <atomic>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kern/winrt_win.h"

using namespace winrt_abi;

namespace {

// Counts the live objects: Nep's constructor raises it and its destructor lowers it, and
// DllCanUnloadNow reads it. It is atomic because an operation can be released on the thread that
// completes it.
std::atomic<long> objecten{0};

// GetEnvironmentVariableW returns 0 when nothing was copied and the needed size when the buffer is
// too small, so an absent, an empty and a too long value (over 4095 characters) all come back as
// an empty text.
std::wstring omgeving(const wchar_t* naam) {
  std::wstring waarde(4096, L'\0');
  const DWORD n = GetEnvironmentVariableW(naam, waarde.data(), static_cast<DWORD>(waarde.size()));
  if (n == 0 || n >= waarde.size()) return {};
  waarde.resize(n);
  return waarde;
}

// Splits at each teken and keeps empty pieces: "a||b" at '|' gives "a", "" and "b". An empty text
// gives one empty piece, not none, so callers that want nothing from nothing must test for that
// themselves.
std::vector<std::wstring> deel(const std::wstring& tekst, wchar_t teken) {
  std::vector<std::wstring> delen;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t eind = tekst.find(teken, begin);
    delen.push_back(tekst.substr(begin, eind == std::wstring::npos ? std::wstring::npos : eind - begin));
    if (eind == std::wstring::npos) return delen;
    begin = eind + 1;
  }
}

// The value of one part of OCR_NEP ("naam=waarde"), or of a bare "naam" an
// empty text; none when the part is absent.
bool opdracht(const wchar_t* naam, std::wstring* waarde = nullptr) {
  // The variable is read and split anew at each call, so an answer follows the value at the moment
  // of asking. The first part with the name wins.
  for (const auto& deel_ : deel(omgeving(L"OCR_NEP"), L';')) {
    const std::size_t is = deel_.find(L'=');
    // The name must match in full, so "fout" does not find "startfout". Without '=' the position
    // is npos and substr gives the whole part, which is how a bare "nooit" is found.
    if (deel_.substr(0, is) != naam) continue;
    // Only the first '=' divides name from value, so a message may contain '=' itself. It cannot
    // contain ';', which has already split the parts.
    if (waarde) *waarde = is == std::wstring::npos ? std::wstring() : deel_.substr(is + 1);
    return true;
  }
  return false;
}

void meld(const std::string& regel) {
  const std::wstring pad = omgeving(L"OCR_NEP_VERSLAG");
  if (pad.empty()) return;
  // Opened and closed for each line, so that a reader finds every line as soon as meld returns.
  // With FILE_APPEND_DATA alone each write lands at the end of the file, and the sharing flags let
  // another thread or the test have it open meanwhile.
  HANDLE h = CreateFileW(pad.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  const std::string tekst = regel + "\n";
  DWORD geschreven = 0;
  WriteFile(h, tekst.data(), static_cast<DWORD>(tekst.size()), &geschreven, nullptr);
  CloseHandle(h);
}

// Cuts each wide character down to a char, which keeps ASCII intact; it is used for language tags
// in the report.
std::string smal_ascii(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// The caller owns the string returned. An empty text gives a null HSTRING, which is the Windows
// Runtime's valid form of the empty string.
HSTRING maak_hstring(const std::wstring& tekst) {
  HSTRING h = nullptr;
  WindowsCreateString(tekst.c_str(), static_cast<UINT32>(tekst.size()), &h);
  return h;
}

// Codes of the Windows Runtime that MinGW does not define.
constexpr HRESULT E_BOUNDS_ = static_cast<HRESULT>(0x8000000B);
// Given by GetResults while the operation still runs or after it was cancelled.
constexpr HRESULT E_ILLEGAL_METHOD_CALL_ = static_cast<HRESULT>(0x8000000E);
// Given by put_Completed when a handler was set before: an operation takes one handler in its
// life.
constexpr HRESULT E_ILLEGAL_DELEGATE_ASSIGNMENT_ = static_cast<HRESULT>(0x80000018);
// IActivationFactory {00000035-0000-0000-C000-000000000046}
inline constexpr GUID IID_ActivationFactory = {0x00000035, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The objects' own interfaces, for the stand-in's objects among themselves.
inline constexpr GUID IID_NepTaal = {0x4c1f0a51, 0x7d2e, 0x4b8a, {0x9e, 0x11, 0x52, 0x60, 0x0d, 0x3a, 0x7b, 0x01}};
// Asking an object for one of these private identifiers shows that it was made here, which must be
// known before a pointer from the program is cast to the concrete class.
inline constexpr GUID IID_NepBuffer = {0x4c1f0a51, 0x7d2e, 0x4b8a, {0x9e, 0x11, 0x52, 0x60, 0x0d, 0x3a, 0x7b, 0x02}};
inline constexpr GUID IID_NepBitmap = {0x4c1f0a51, 0x7d2e, 0x4b8a, {0x9e, 0x11, 0x52, 0x60, 0x0d, 0x3a, 0x7b, 0x03}};
inline constexpr GUID IID_IRestrictedErrorInfo_ = {
    0x82ba7092, 0x4c88, 0x427d, {0xa7, 0xbc, 0x16, 0xdd, 0x93, 0xfe, 0xb6, 0x7e}};

// A reference-counted object answering for the interfaces it names; the
// first one stands for IUnknown and IInspectable.
template <class Eerste, class... Rest>
class Nep : public Eerste, public Rest... {
 public:
  Nep() { ++objecten; }
  // Virtual because Release deletes through Nep: the derived destructor must run to give back the
  // references that class holds.
  virtual ~Nep() { --objecten; }
  Nep(const Nep&) = delete;
  Nep& operator=(const Nep&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** p) override {
    if (!p) return E_POINTER;
    *p = nullptr;
    // COM demands the same IUnknown pointer at every request, since callers compare it to tell
    // objects apart; with several bases the cast to Eerste fixes which one. Answering for the
    // agile interface declares that the object may be called from any thread.
    if (iid == IID_IUnknown || iid == IID_INSPECTABLE || iid == IID_AGILE_OBJECT) {
      *p = static_cast<Eerste*>(this);
    } else {
      // The stored pointer is handed out as it is. A void* can no longer be adjusted to another
      // base, so biedt must have been given the pointer of exactly the interface that belongs to
      // the identifier.
      for (const auto& [id, wijzer] : biedt_)
        if (id == iid) *p = wijzer;
    }
    if (!*p) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++tel_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local, because after delete the member is gone and the return value
    // must still be known.
    const ULONG n = --tel_;
    if (n == 0) delete this;
    return n;
  }
  // Not marked override, because Nep also wraps interfaces such as IErrorInfo that have no such
  // method. It reports an empty list of interfaces, with success.
  HRESULT STDMETHODCALLTYPE GetIids(ULONG* aantal, IID** iids) {
    if (!aantal || !iids) return E_POINTER;
    *aantal = 0;
    *iids = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* naam) {
    if (!naam) return E_POINTER;
    *naam = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* niveau) {
    if (!niveau) return E_POINTER;
    *niveau = BaseTrust;
    return S_OK;
  }

 protected:
  // Called from the constructors of the derived classes. After construction the list does not
  // change, so QueryInterface can read it from several threads without a lock.
  void biedt(const GUID& iid, void* wijzer) { biedt_.emplace_back(iid, wijzer); }

 private:
  // Plain pointers into this same object, without a reference of their own: counting them would
  // keep the object alive for ever.
  std::vector<std::pair<GUID, void*>> biedt_;
  // Starts at 1: whoever makes the object with new holds that first reference and must pass it on
  // or release it.
  std::atomic<ULONG> tel_{1};
};

// IInspectable's methods of an interface derived from it, given to Nep's.
#define NEP_INSPECTABLE                                                                                   \
  HRESULT STDMETHODCALLTYPE GetIids(ULONG* a, IID** i) override { return Nep::GetIids(a, i); }            \
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* n) override { return Nep::GetRuntimeClassName(n); } \
  HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* t) override { return Nep::GetTrustLevel(t); }

// Passes the maker's own reference on to the caller, so there is no AddRef here.
template <class T>
HRESULT geef(T* object, void** uit) {
  if (!uit) return E_POINTER;
  *uit = object;
  return S_OK;
}

// ---- languages

class Taal final : public Nep<IInspectable> {
 public:
  // Offers just the private identifier; that is enough for als_taal to get back to the tag.
  explicit Taal(std::wstring tag) : tag_(std::move(tag)) { biedt(IID_NepTaal, static_cast<IInspectable*>(this)); }
  NEP_INSPECTABLE
  const std::wstring& tag() const { return tag_; }

 private:
  std::wstring tag_;
};

// Returns null for no object and for an object that is not a Taal. The pointer is borrowed: it is
// valid as long as the caller keeps its own reference to the object.
Taal* als_taal(IInspectable* object) {
  void* p = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_NepTaal, &p))) return nullptr;
  // QueryInterface added a reference that is given back at once. The cast on the next line goes
  // through IInspectable, the type under which the constructor stored the pointer.
  static_cast<IUnknown*>(p)->Release();  // the caller holds the object
  return static_cast<Taal*>(static_cast<IInspectable*>(p));
}

// One object for two interfaces: the program receives it as activation factory and asks it for
// ILanguageFactory. A language needs a tag, hence no ActivateInstance without arguments.
class TaalFabriek final : public Nep<IActivationFactory, ILanguageFactory> {
 public:
  TaalFabriek() {
    biedt(IID_ActivationFactory, static_cast<IActivationFactory*>(this));
    biedt(IID_ILanguageFactory, static_cast<ILanguageFactory*>(this));
  }
  NEP_INSPECTABLE
  HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateLanguage(HSTRING tag, IInspectable** taal) override {
    if (!taal) return E_POINTER;
    UINT32 n = 0;
    const wchar_t* t = WindowsGetStringRawBuffer(tag, &n);
    // A null HSTRING has length 0 too, so an absent and an empty tag are both refused here.
    if (n == 0) return E_INVALIDARG;
    return geef<IInspectable>(new Taal(std::wstring(t, n)), reinterpret_cast<void**>(taal));
  }
};

// ---- buffers and bitmaps

class Buffer final : public Nep<IBuffer> {
 public:
  // Both identifiers lead to the same pointer: IBuffer for the program, and the private one for
  // CreateCopyFromBuffer, which needs lengte.
  explicit Buffer(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {
    biedt(IID_IBuffer, static_cast<IBuffer*>(this));
    biedt(IID_NepBuffer, static_cast<IBuffer*>(this));
  }
  NEP_INSPECTABLE
  HRESULT STDMETHODCALLTYPE get_Capacity(UINT32* n) override { return geef_lengte(n); }
  HRESULT STDMETHODCALLTYPE get_Length(UINT32* n) override { return geef_lengte(n); }
  HRESULT STDMETHODCALLTYPE put_Length(UINT32) override { return E_NOTIMPL; }
  std::size_t lengte() const { return bytes_.size(); }

 private:
  // Capacity and length are the same number, since the bytes are fixed once the buffer exists.
  HRESULT geef_lengte(UINT32* n) {
    if (!n) return E_POINTER;
    *n = static_cast<UINT32>(bytes_.size());
    return S_OK;
  }
  std::vector<BYTE> bytes_;
};

// Collects bytes through WriteBytes and hands them over as a Buffer through DetachBuffer. The
// other methods answer E_NOTIMPL but must be declared, because the interface is called by position
// in its table.
class Schrijver final : public Nep<IDataWriter> {
 public:
  Schrijver() { biedt(IID_IDataWriter, static_cast<IDataWriter*>(this)); }
  NEP_INSPECTABLE
  HRESULT STDMETHODCALLTYPE get_UnstoredBufferLength(UINT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_UnicodeEncoding(int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_UnicodeEncoding(int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ByteOrder(int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ByteOrder(int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteByte(BYTE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteBytes(UINT32 lengte, const BYTE* bytes) override {
    // A null pointer is accepted with length 0, which adds nothing.
    if (lengte && !bytes) return E_POINTER;
    bytes_.insert(bytes_.end(), bytes, bytes + lengte);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE WriteBuffer(IInspectable*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteBufferRange(IInspectable*, UINT32, UINT32) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteBoolean(boolean) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteGuid(GUID) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteInt16(INT16) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteInt32(INT32) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteInt64(INT64) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteUInt16(UINT16) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteUInt32(UINT32) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteUInt64(UINT64) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteSingle(FLOAT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteDouble(DOUBLE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteDateTime(INT64) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteTimeSpan(INT64) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WriteString(HSTRING, UINT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE MeasureString(HSTRING, UINT32*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE StoreAsync(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE FlushAsync(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DetachBuffer(IInspectable** buffer) override {
    if (!buffer) return E_POINTER;
    *buffer = static_cast<IBuffer*>(new Buffer(std::move(bytes_)));
    // A moved-from vector has an unspecified content; clearing it makes sure that a next buffer
    // from this writer starts empty.
    bytes_.clear();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DetachStream(IInspectable**) override { return E_NOTIMPL; }

 private:
  std::vector<BYTE> bytes_;
};

// Keeps no pixels: it proves to RecognizeAsync, by its private identifier, that a bitmap was made
// by CreateCopyFromBuffer. What is recognised comes from OCR_NEP and not from the picture.
class Bitmap final : public Nep<IInspectable> {
 public:
  Bitmap(INT32 breedte, INT32 hoogte) : breedte_(breedte), hoogte_(hoogte) {
    biedt(IID_NepBitmap, static_cast<IInspectable*>(this));
  }
  NEP_INSPECTABLE

 private:
  INT32 breedte_, hoogte_;
};

class SchrijverFabriek final : public Nep<IActivationFactory> {
 public:
  // Here ActivateInstance is the real way in, as the writer is made without arguments; the other
  // factories refuse it.
  SchrijverFabriek() { biedt(IID_ActivationFactory, static_cast<IActivationFactory*>(this)); }
  NEP_INSPECTABLE
  HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable** object) override {
    if (!object) return E_POINTER;
    *object = static_cast<IDataWriter*>(new Schrijver());
    return S_OK;
  }
};

class BitmapFabriek final : public Nep<IActivationFactory, ISoftwareBitmapStatics> {
 public:
  BitmapFabriek() {
    biedt(IID_ActivationFactory, static_cast<IActivationFactory*>(this));
    biedt(IID_ISoftwareBitmapStatics, static_cast<ISoftwareBitmapStatics*>(this));
  }
  NEP_INSPECTABLE
  HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Copy(IInspectable*, IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Convert(IInspectable*, int, IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ConvertWithAlpha(IInspectable*, int, int, IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateCopyFromBuffer(IInspectable* buffer, int formaat, INT32 breedte, INT32 hoogte,
                                                 IInspectable** bitmap) override {
    if (!bitmap) return E_POINTER;
    *bitmap = nullptr;
    void* p = nullptr;
    // Just buffers from Schrijver answer to the private identifier, so the cast below cannot meet
    // a foreign class.
    if (!buffer || FAILED(buffer->QueryInterface(IID_NepBuffer, &p))) return E_INVALIDARG;
    auto* eigen = static_cast<Buffer*>(static_cast<IBuffer*>(p));
    // Read before Release, after which this method holds no reference to the buffer.
    const std::size_t lengte = eigen->lengte();
    eigen->Release();
    // Four bytes a pixel are counted below, which holds for Bgra8. Refusing sizes of 0 or less
    // comes first, because a negative size would turn into a huge number when cast to size_t.
    if (formaat != BitmapPixelFormat_Bgra8 || breedte <= 0 || hoogte <= 0) return E_INVALIDARG;
    // The buffer must hold the whole picture, as Windows demands.
    if (lengte < static_cast<std::size_t>(breedte) * static_cast<std::size_t>(hoogte) * 4) return E_INVALIDARG;
    // Reported after the checks, so a bitmap line in the report means that the picture was
    // accepted. For 40 x 30 that takes a buffer of at least 4800 bytes.
    meld("bitmap " + std::to_string(breedte) + "x" + std::to_string(hoogte));
    *bitmap = new Bitmap(breedte, hoogte);
    return S_OK;
  }
};

// ---- the result

class Vector final : public Nep<IVectorView> {
 public:
  // The identifier is a parameter because a view of lines and a view of words are different
  // interfaces with the same methods. The vector takes over one reference to each element and
  // releases it in its destructor.
  Vector(const GUID& iid, std::vector<IInspectable*> elementen) : elementen_(std::move(elementen)) {
    biedt(iid, static_cast<IVectorView*>(this));
  }
  ~Vector() override {
    for (auto* e : elementen_) e->Release();
  }
  NEP_INSPECTABLE
  HRESULT STDMETHODCALLTYPE GetAt(UINT32 index, void** item) override {
    if (!item) return E_POINTER;
    if (index >= elementen_.size()) return E_BOUNDS_;
    // The caller gets a reference of its own, so an item may outlive the vector it came from.
    elementen_[index]->AddRef();
    *item = elementen_[index];
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Size(UINT32* n) override {
    if (!n) return E_POINTER;
    *n = static_cast<UINT32>(elementen_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IndexOf(void*, UINT32*, boolean*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMany(UINT32, UINT32, void**, UINT32*) override { return E_NOTIMPL; }

 private:
  std::vector<IInspectable*> elementen_;
};

class Woord final : public Nep<IOcrWord> {
 public:
  Woord(std::wstring tekst, bool heeft_rechthoek, Rect rechthoek)
      : tekst_(std::move(tekst)), heeft_rechthoek_(heeft_rechthoek), rechthoek_(rechthoek) {
    biedt(IID_IOcrWord, static_cast<IOcrWord*>(this));
  }
  NEP_INSPECTABLE
  HRESULT STDMETHODCALLTYPE get_BoundingRect(Rect* r) override {
    if (!r) return E_POINTER;
    // A word described without coordinates fails here while get_Text still works, which lets a
    // test see how the program treats a word whose place is unknown.
    if (!heeft_rechthoek_) return E_FAIL;
    *r = rechthoek_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Text(HSTRING* t) override {
    if (!t) return E_POINTER;
    *t = maak_hstring(tekst_);
    return S_OK;
  }

 private:
  std::wstring tekst_;
  bool heeft_rechthoek_;
  Rect rechthoek_;
};

// Holds the one reference to its Vector of words from construction until its destructor; get_Words
// hands out an extra one at each call.
class Regel final : public Nep<IOcrLine> {
 public:
  Regel(std::wstring tekst, std::vector<IInspectable*> woorden)
      : tekst_(std::move(tekst)), woorden_(new Vector(IID_IVectorView_OcrWord, std::move(woorden))) {
    biedt(IID_IOcrLine, static_cast<IOcrLine*>(this));
  }
  ~Regel() override { woorden_->Release(); }
  NEP_INSPECTABLE
  HRESULT STDMETHODCALLTYPE get_Words(IVectorView** w) override {
    if (!w) return E_POINTER;
    woorden_->AddRef();
    *w = woorden_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Text(HSTRING* t) override {
    if (!t) return E_POINTER;
    *t = maak_hstring(tekst_);
    return S_OK;
  }

 private:
  std::wstring tekst_;
  Vector* woorden_;
};

// A number as an object, because the text angle is optional: get_TextAngle gives a Getal when
// there is an angle and null when there is none.
class Getal final : public Nep<IReferenceDouble> {
 public:
  explicit Getal(double waarde) : waarde_(waarde) { biedt(IID_IReferenceDouble, static_cast<IReferenceDouble*>(this)); }
  NEP_INSPECTABLE
  HRESULT STDMETHODCALLTYPE get_Value(double* w) override {
    if (!w) return E_POINTER;
    *w = waarde_;
    return S_OK;
  }

 private:
  double waarde_;
};

// "text@x,y,w,h" or "text".
IInspectable* maak_woord(const std::wstring& beschrijving) {
  // Searched from the end, so that the text may contain an '@' itself: "jan@huis@10,20,30,15"
  // gives the text "jan@huis" with its rectangle.
  const std::size_t at = beschrijving.rfind(L'@');
  Rect r{};
  if (at != std::wstring::npos) {
    const auto getallen = deel(beschrijving.substr(at + 1), L',');
    // Anything but four numbers is taken as text: "jan@huis" splits into the single piece "huis"
    // and becomes a word without a rectangle, with the '@' kept.
    if (getallen.size() == 4) {
      r = {std::wcstof(getallen[0].c_str(), nullptr), std::wcstof(getallen[1].c_str(), nullptr),
           std::wcstof(getallen[2].c_str(), nullptr), std::wcstof(getallen[3].c_str(), nullptr)};
      return new Woord(beschrijving.substr(0, at), true, r);
    }
  }
  return new Woord(beschrijving, false, r);
}

// Builds the whole result in its constructor from OCR_NEP as it stands then, which is at
// completion and not at the call of RecognizeAsync. Afterwards it does not change, so its getters
// need no lock.
class Uitslag final : public Nep<IOcrResult> {
 public:
  Uitslag() : regels_(nullptr) {
    biedt(IID_IOcrResult, static_cast<IOcrResult*>(this));
    std::wstring beschrijving;
    std::vector<IInspectable*> regels;
    // The second test matters: deel would turn an empty value into one empty piece, and "regels="
    // would then give one empty line instead of none.
    if (opdracht(L"regels", &beschrijving) && !beschrijving.empty()) {
      for (const auto& regel : deel(beschrijving, L'|')) {
        std::vector<IInspectable*> woorden;
        std::wstring tekst;
        for (const auto& woord : deel(regel, L' ')) {
          // Two spaces in a row, or one at either end, leave empty pieces that are not words.
          if (woord.empty()) continue;
          IInspectable* w = maak_woord(woord);
          woorden.push_back(w);
          HSTRING t = nullptr;
          // Taken from the finished word, because its text no longer has the coordinates:
          // "de@100,10,50,20 brief@160,12,40,20" becomes the line "de brief". get_Text makes a new
          // string, deleted below.
          static_cast<IOcrWord*>(w)->get_Text(&t);
          UINT32 n = 0;
          const wchar_t* p = WindowsGetStringRawBuffer(t, &n);
          if (!tekst.empty()) tekst += L' ';
          tekst.append(p ? p : L"", n);
          WindowsDeleteString(t);
        }
        // The references to the words move along into the line, whose Vector releases them.
        regels.push_back(new Regel(tekst, std::move(woorden)));
      }
    }
    // Made even when there are no lines, so get_Lines and the destructor can rely on a vector
    // being there.
    regels_ = new Vector(IID_IVectorView_OcrLine, std::move(regels));
    std::wstring hoek;
    if (opdracht(L"hoek", &hoek)) hoek_ = std::wcstod(hoek.c_str(), nullptr), heeft_hoek_ = true;
  }
  ~Uitslag() override { regels_->Release(); }
  NEP_INSPECTABLE
  HRESULT STDMETHODCALLTYPE get_Lines(IVectorView** r) override {
    if (!r) return E_POINTER;
    regels_->AddRef();
    *r = regels_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_TextAngle(IReferenceDouble** h) override {
    if (!h) return E_POINTER;
    *h = heeft_hoek_ ? new Getal(hoek_) : nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Text(HSTRING* t) override {
    if (!t) return E_POINTER;
    *t = nullptr;
    return S_OK;
  }

 private:
  Vector* regels_;
  double hoek_ = 0;
  bool heeft_hoek_ = false;
};

// ---- the error object of a failed recognition

struct IRestrictedErrorInfo_ : IUnknown {
  // The order of these two methods is their order in the interface's table, so they must not
  // change places.
  virtual HRESULT STDMETHODCALLTYPE GetErrorDetails(BSTR* beschrijving, HRESULT* fout, BSTR* beperkt,
                                                    BSTR* vermogen) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetReference(BSTR* verwijzing) = 0;
};

// Carries the message along both roads by which a caller may ask for it: IErrorInfo's description
// and the restricted text of GetErrorDetails. Its bases come straight from IUnknown, hence no
// NEP_INSPECTABLE.
class Foutobject final : public Nep<IErrorInfo, IRestrictedErrorInfo_> {
 public:
  Foutobject(HRESULT code, std::wstring bericht) : code_(code), bericht_(std::move(bericht)) {
    biedt(IID_IErrorInfo, static_cast<IErrorInfo*>(this));
    biedt(IID_IRestrictedErrorInfo_, static_cast<IRestrictedErrorInfo_*>(this));
  }
  HRESULT STDMETHODCALLTYPE GetGUID(GUID* g) override {
    if (!g) return E_POINTER;
    *g = GUID{};
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSource(BSTR* b) override { return geef_bstr(b, L"Windows.Media.Ocr"); }
  HRESULT STDMETHODCALLTYPE GetDescription(BSTR* b) override { return geef_bstr(b, bericht_); }
  HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* b) override { return geef_bstr(b, L""); }
  HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* c) override {
    if (!c) return E_POINTER;
    *c = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetErrorDetails(BSTR* beschrijving, HRESULT* fout, BSTR* beperkt,
                                            BSTR* vermogen) override {
    // All four outputs are checked before one is written. The message goes into beperkt; the
    // description and the capability stay null, which is a valid empty BSTR.
    if (!beschrijving || !fout || !beperkt || !vermogen) return E_POINTER;
    *fout = code_;
    *beschrijving = nullptr;
    *vermogen = nullptr;
    return geef_bstr(beperkt, bericht_);
  }
  HRESULT STDMETHODCALLTYPE GetReference(BSTR* b) override { return geef_bstr(b, L""); }

 private:
  // Allocates a new string at each call, which the caller must free with SysFreeString.
  static HRESULT geef_bstr(BSTR* b, const std::wstring& tekst) {
    if (!b) return E_POINTER;
    *b = SysAllocStringLen(tekst.c_str(), static_cast<UINT>(tekst.size()));
    return S_OK;
  }
  HRESULT code_;
  std::wstring bericht_;
};

// A failure "0x80004005,message" from part naam of OCR_NEP.
bool lees_fout(const wchar_t* naam, HRESULT& code, std::wstring& bericht) {
  std::wstring fout;
  // When the part is absent, code and bericht keep what they had.
  if (!opdracht(naam, &fout)) return false;
  const std::size_t komma = fout.find(L',');
  // Without a comma substr gives the whole value, so a code alone is enough and the message is
  // empty. Base 16 accepts the 0x in front: "0x80004005,a, b" gives that code and the message "a,
  // b", as only the first comma divides.
  code = static_cast<HRESULT>(std::wcstoul(fout.substr(0, komma).c_str(), nullptr, 16));
  bericht = komma == std::wstring::npos ? std::wstring() : fout.substr(komma + 1);
  return true;
}

// Leaves the error object of a failure on this thread, as Windows does.
void laat_foutobject_achter(HRESULT code, const std::wstring& bericht) {
  auto* object = new Foutobject(code, bericht);
  // SetErrorInfo keeps a reference of its own for the current thread, so the one from new is
  // released afterwards. The error object belongs to this thread alone, which is why it must be
  // set on the thread that receives the failure.
  SetErrorInfo(0, static_cast<IErrorInfo*>(object));
  object->Release();
}

// ---- the asynchronous recognition

class Operatie final : public Nep<IAsyncOperation, IAsyncInfo> {
 public:
  // The operation leaves Started once, for Completed, Error or Canceled, and then stays there.
  // voltooi and Cancel compete for that step under slot_, and the one that comes first decides the
  // outcome.
  Operatie() {
    biedt(IID_IAsyncOperation_OcrResult, static_cast<IAsyncOperation*>(this));
    biedt(IID_IAsyncInfo, static_cast<IAsyncInfo*>(this));
    InitializeCriticalSection(&slot_);
  }
  ~Operatie() override {
    // A handler is still here when one was set and the operation was never completed or cancelled,
    // as can happen with "nooit".
    if (melder_) melder_->Release();
    if (uitslag_) uitslag_->Release();
    DeleteCriticalSection(&slot_);
  }
  NEP_INSPECTABLE

  // Completes the operation as OCR_NEP says, unless it was cancelled.
  void voltooi() {
    AsyncStatus status = AsyncStatus::Completed;
    IOcrResult* uitslag = nullptr;
    // Done before taking the lock, so a Cancel need not wait for the result to be built. The code
    // and message can be written here because other methods read them only once status_ is Error,
    // which is set below under the lock.
    if (lees_fout(L"fout", code_, bericht_)) {
      status = AsyncStatus::Error;
    } else {
      uitslag = new Uitslag();
    }
    EnterCriticalSection(&slot_);
    // Cancel was first: its status stands, the handler has been told, and the result made for
    // nothing is released.
    if (status_ != AsyncStatus::Started) {
      LeaveCriticalSection(&slot_);
      if (uitslag) uitslag->Release();
      return;
    }
    status_ = status;
    // The reference from new moves into the member, and the destructor releases it.
    uitslag_ = uitslag;
    // Taken in the same locked stretch as the change of status, so the handler is called once,
    // either from here or from put_Completed.
    IUnknown* melder = neem_melder();
    LeaveCriticalSection(&slot_);
    // Written before the handler is called, so the line is in the report by the time a waiting
    // program wakes.
    meld(status == AsyncStatus::Completed ? "voltooid" : "mislukt");
    roep(melder, status);
  }

  HRESULT STDMETHODCALLTYPE put_Completed(IUnknown* handler) override {
    if (!handler) return E_POINTER;
    EnterCriticalSection(&slot_);
    // melder_ is null again after the handler was called, so the flag is what still refuses a
    // second one.
    if (melder_ || melder_gezet_) {
      LeaveCriticalSection(&slot_);
      return E_ILLEGAL_DELEGATE_ASSIGNMENT_;
    }
    melder_gezet_ = true;
    handler->AddRef();
    melder_ = handler;
    // A handler set after completion is called at once.
    IUnknown* melder = status_ == AsyncStatus::Started ? nullptr : neem_melder();
    // Copied under the lock, since status_ may change as soon as it is released.
    const AsyncStatus status = status_;
    LeaveCriticalSection(&slot_);
    roep(melder, status);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Completed(IUnknown** handler) override {
    if (!handler) return E_POINTER;
    *handler = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetResults(void** results) override {
    if (!results) return E_POINTER;
    *results = nullptr;
    EnterCriticalSection(&slot_);
    const AsyncStatus status = status_;
    if (status == AsyncStatus::Completed && uitslag_) {
      // The caller gets its own reference and the operation keeps its one, so the results can be
      // asked for more than once.
      uitslag_->AddRef();
      *results = uitslag_;
    }
    LeaveCriticalSection(&slot_);
    if (status == AsyncStatus::Completed) return S_OK;
    if (status == AsyncStatus::Error) {
      // As Windows does: the error object travels with the failure to the
      // thread that asks for the results.
      laat_foutobject_achter(code_, bericht_);
      return code_;
    }
    return E_ILLEGAL_METHOD_CALL_;
  }

  HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) override {
    if (!id) return E_POINTER;
    *id = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Status(AsyncStatus* status) override {
    if (!status) return E_POINTER;
    EnterCriticalSection(&slot_);
    *status = status_;
    LeaveCriticalSection(&slot_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* code) override {
    if (!code) return E_POINTER;
    EnterCriticalSection(&slot_);
    *code = status_ == AsyncStatus::Error ? code_ : S_OK;
    LeaveCriticalSection(&slot_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Cancel() override {
    // Reported before the status is looked at, so a Cancel that came too late is in the report as
    // well.
    meld("cancel");
    EnterCriticalSection(&slot_);
    if (status_ != AsyncStatus::Started) {
      LeaveCriticalSection(&slot_);
      return S_OK;
    }
    // A thread in voltooi_later is not stopped: when it wakes, voltooi sees this status and drops
    // its result.
    status_ = AsyncStatus::Canceled;
    IUnknown* melder = neem_melder();
    LeaveCriticalSection(&slot_);
    roep(melder, AsyncStatus::Canceled);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }

 private:
  // To be called with slot_ held. The reference moves to the caller, who passes it to roep, and
  // the emptied member keeps anyone else from calling the same handler.
  IUnknown* neem_melder() {
    IUnknown* m = melder_;
    melder_ = nullptr;
    return m;
  }
  // To be called with slot_ released: the handler is the program's code and may wait for another
  // thread that needs this operation. A null handler means that none was set yet, or that it is
  // not its turn.
  void roep(IUnknown* melder, AsyncStatus status) {
    if (!melder) return;
    // put_Completed stored the pointer without asking for an interface, so this cast relies on the
    // program having passed a handler of exactly this type.
    static_cast<IAsyncOperationCompletedHandler*>(melder)->Invoke(static_cast<IAsyncOperation*>(this), status);
    melder->Release();
  }

  // Guards status_, the handler with its flag, and uitslag_, which the program's threads and the
  // completing thread both touch.
  CRITICAL_SECTION slot_;
  AsyncStatus status_ = AsyncStatus::Started;
  IUnknown* melder_ = nullptr;
  bool melder_gezet_ = false;
  IOcrResult* uitslag_ = nullptr;
  HRESULT code_ = S_OK;
  std::wstring bericht_;
};

DWORD WINAPI voltooi_later(void* p) {
  // This thread owns one reference, taken by RecognizeAsync, so the operation still exists after
  // the wait even if the program has let go of it.
  auto* operatie = static_cast<Operatie*>(p);
  Sleep(30);
  operatie->voltooi();
  operatie->Release();
  return 0;
}

class Motor final : public Nep<IOcrEngine> {
 public:
  Motor() { biedt(IID_IOcrEngine, static_cast<IOcrEngine*>(this)); }
  NEP_INSPECTABLE
  HRESULT STDMETHODCALLTYPE RecognizeAsync(IInspectable* bitmap, IAsyncOperation** uit) override {
    if (!uit) return E_POINTER;
    *uit = nullptr;
    void* p = nullptr;
    if (!bitmap || FAILED(bitmap->QueryInterface(IID_NepBitmap, &p))) return E_INVALIDARG;
    static_cast<IUnknown*>(p)->Release();
    // A failure to start is settled before an operation exists: the program gets the code and no
    // object, with the error object left on its own thread.
    HRESULT code = S_OK;
    std::wstring bericht;
    if (lees_fout(L"startfout", code, bericht)) {
      laat_foutobject_achter(code, bericht);
      return code;
    }
    auto* operatie = new Operatie();
    if (opdracht(L"direct")) {
      // No handler can be set yet, so voltooi calls none; put_Completed then finds the operation
      // finished and calls the handler at once.
      operatie->voltooi();
    } else if (!opdracht(L"nooit")) {
      // Taken before the thread starts, which could otherwise finish and release the operation
      // first. If no thread comes, it is given back below.
      operatie->AddRef();
      HANDLE draad = CreateThread(nullptr, 0, voltooi_later, operatie, 0, nullptr);
      // Closing the handle does not stop the thread; nothing here waits for it.
      if (draad) CloseHandle(draad);
      else operatie->Release();
    }
    *uit = operatie;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_RecognizerLanguage(IInspectable**) override { return E_NOTIMPL; }
};

class MotorFabriek final : public Nep<IActivationFactory, IOcrEngineStatics> {
 public:
  MotorFabriek() {
    biedt(IID_ActivationFactory, static_cast<IActivationFactory*>(this));
    biedt(IID_IOcrEngineStatics, static_cast<IOcrEngineStatics*>(this));
  }
  NEP_INSPECTABLE
  HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_MaxImageDimension(UINT32* waarde) override {
    if (!waarde) return E_POINTER;
    std::wstring max;
    *waarde = opdracht(L"max", &max) ? static_cast<UINT32>(std::wcstoul(max.c_str(), nullptr, 10)) : 10000;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AvailableRecognizerLanguages(IVectorView**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsLanguageSupported(IInspectable* taal, boolean* ja) override {
    if (!ja) return E_POINTER;
    // The borrowed Taal is used just within this call, while the program holds the language.
    Taal* t = als_taal(taal);
    if (!t) return E_INVALIDARG;
    *ja = ondersteund(t->tag());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE TryCreateFromLanguage(IInspectable* taal, IInspectable** motor) override {
    if (!motor) return E_POINTER;
    *motor = nullptr;
    Taal* t = als_taal(taal);
    if (!t) return E_INVALIDARG;
    // An unsupported language is no failure: S_OK with a null engine, so a caller must test the
    // pointer as well as the code.
    if (!ondersteund(t->tag())) return S_OK;
    // Reported after the test, so the report names the language of the engine made and not those
    // tried in vain.
    meld("taal " + smal_ascii(t->tag()));
    *motor = static_cast<IOcrEngine*>(new Motor());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE TryCreateFromUserProfileLanguages(IInspectable** motor) override {
    if (!motor) return E_POINTER;
    meld("taal gebruikersprofiel");
    *motor = static_cast<IOcrEngine*>(new Motor());
    return S_OK;
  }

 private:
  // Without "talen" each tag is accepted. Otherwise the tag must be equal in full and in case:
  // "talen=nl" refuses "nl-NL". An empty "talen=" refuses every language, since CreateLanguage
  // makes none with an empty tag.
  static bool ondersteund(const std::wstring& tag) {
    std::wstring talen;
    if (!opdracht(L"talen", &talen)) return true;
    for (const auto& t : deel(talen, L','))
      if (t == tag) return true;
    return false;
  }
};

}  // namespace

// The entry point through which the Windows Runtime asks a library for the factory of a class by
// its name. Each call makes a new factory, whose first reference goes to the caller.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetActivationFactory(HSTRING klasse,
                                                                                 IActivationFactory** fabriek) {
  if (!fabriek) return E_POINTER;
  *fabriek = nullptr;
  // Only a process that says what to answer finds the classes.
  if (GetEnvironmentVariableW(L"OCR_NEP", nullptr, 0) == 0) return REGDB_E_CLASSNOTREG;
  UINT32 n = 0;
  const wchar_t* k = WindowsGetStringRawBuffer(klasse, &n);
  const std::wstring naam(k ? k : L"", n);
  if (naam == L"Windows.Media.Ocr.OcrEngine") *fabriek = new MotorFabriek();
  else if (naam == L"Windows.Globalization.Language") *fabriek = new TaalFabriek();
  else if (naam == L"Windows.Storage.Streams.DataWriter") *fabriek = new SchrijverFabriek();
  else if (naam == L"Windows.Graphics.Imaging.SoftwareBitmap") *fabriek = new BitmapFabriek();
  // A class name not listed above leaves fabriek null.
  return *fabriek ? S_OK : CLASS_E_CLASSNOTAVAILABLE;
}

// S_FALSE keeps the library loaded while objects made here are alive, as their methods are code in
// it.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() { return objecten == 0 ? S_OK : S_FALSE; }
