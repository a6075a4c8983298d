// The text of a Windows Runtime failure with the message of the thread's
// error object.
#include <gtest/gtest.h>

#include <string>

#include "kern/winrt_win.h"

using namespace winrt_abi;

namespace {

// An error object as the Windows Runtime leaves one (with its code and
// messages) or as plain COM does (a description only).
class Foutobject final : public EigenUnknown<IErrorInfo> {
 public:
  Foutobject(bool beperkt, HRESULT code, std::wstring algemeen, std::wstring detail)
      : EigenUnknown({IID_IErrorInfo}), code_(code), algemeen_(std::move(algemeen)), detail_(std::move(detail)) {
    // A null back pointer is the switch that keeps the restricted interface from being offered.
    beperkt_.object = beperkt ? this : nullptr;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** p) override {
    if (p && iid == IID_IRestrictedErrorInfo && beperkt_.object) {
      // The reference is counted on the outer object, since beperkt_ has no count of its own and
      // forwards its AddRef and Release to here.
      AddRef();
      *p = &beperkt_;
      return S_OK;
    }
    return EigenUnknown::QueryInterface(iid, p);
  }
  HRESULT STDMETHODCALLTYPE GetGUID(GUID* g) override { return *g = GUID{}, S_OK; }
  HRESULT STDMETHODCALLTYPE GetSource(BSTR* b) override { return *b = nullptr, S_OK; }
  HRESULT STDMETHODCALLTYPE GetDescription(BSTR* b) override { return *b = SysAllocString(algemeen_.c_str()), S_OK; }
  HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* b) override { return *b = nullptr, S_OK; }
  HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* c) override { return *c = 0, S_OK; }

 private:
  // The second interface of the same object. Both interface pointers share one lifetime, and the
  // back pointer holds no reference, because one would keep the object alive forever.
  struct Beperkt final : IRestrictedErrorInfo {
    Foutobject* object = nullptr;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** p) override { return object->QueryInterface(iid, p); }
    ULONG STDMETHODCALLTYPE AddRef() override { return object->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return object->Release(); }
    // The strings are new allocations for the caller to free. An empty detail goes out as null,
    // not as an empty BSTR.
    HRESULT STDMETHODCALLTYPE GetErrorDetails(BSTR* beschrijving, HRESULT* fout, BSTR* detail, BSTR* vermogen) override {
      *beschrijving = SysAllocString(object->algemeen_.c_str());
      *fout = object->code_;
      *detail = object->detail_.empty() ? nullptr : SysAllocString(object->detail_.c_str());
      *vermogen = nullptr;
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetReference(BSTR* b) override { return *b = nullptr, S_OK; }
  };
  Beperkt beperkt_;
  HRESULT code_;
  std::wstring algemeen_, detail_;
};

// SetErrorInfo takes its own reference, so the creator's reference can be given up here and the
// thread's error slot keeps the object alive.
void laat_achter(Foutobject* object) {
  SetErrorInfo(0, object);
  object->Release();
}

}  // namespace

TEST(WinrtFout, NoemtHetBerichtVanHetFoutobject) {
  const HRESULT code = static_cast<HRESULT>(0x80070490);
  const std::string kaal = beschrijf_hresult(code);
  struct Geval {
    const char* naam;
    bool beperkt;
    HRESULT code_van_object;
    const wchar_t* algemeen;
    const wchar_t* detail;
    std::string verwacht;
  };
  // A detail goes before the general message, and a trailing line break is trimmed. An object with
  // another code, here E_FAIL, adds nothing. The S_OK of the plain COM case is never seen, because
  // that object does not offer the interface that reports it.
  const Geval gevallen[] = {
      {"detail", true, code, L"Algemeen", L"Het taalpakket ontbreekt", kaal + ": Het taalpakket ontbreekt"},
      {"zonder detail", true, code, L"Algemeen\r\n", L"", kaal + ": Algemeen"},
      {"over een andere fout", true, E_FAIL, L"Algemeen", L"Iets anders", kaal},
      {"gewone COM-fout", false, S_OK, L"Beschrijving", L"", kaal + ": Beschrijving"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    laat_achter(new Foutobject(g.beperkt, g.code_van_object, g.algemeen, g.detail));
    EXPECT_EQ(beschrijf_winrt_fout(code), g.verwacht);
    // The object is taken: the next failure does not repeat its message.
    EXPECT_EQ(beschrijf_winrt_fout(code), kaal);
  }
  laat_achter(new Foutobject(false, S_OK, L"Oud", L""));
  // Without this call "Oud" would be added to the next text, as a description without a code is
  // accepted.
  wis_foutobject();
  EXPECT_EQ(beschrijf_winrt_fout(code), kaal);
}
