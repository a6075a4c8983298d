// Waits on asynchronous operations, with a fake IAsyncInfo object; and the
// announcer on a real window (Wine has no UI Automation notifications).

#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "kern/spraak.h"
#include "kern/win_eigenaars.h"

namespace {

// The code under test reads these as plain integers, so the values must stay those of the Windows
// Runtime's AsyncStatus.
enum class Status : int { Started = 0, Completed = 1, Canceled = 2, Error = 3 };

// The interface as the Windows Runtime defines it.
struct IAsyncInfoNep : IUnknown {
  // Calls go through the method table by position. The first three are IInspectable's, the other
  // five IAsyncInfo's; changing the order would send a call to the wrong method.
  virtual HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRuntimeClassName(void**) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTrustLevel(int*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Id(UINT32*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Status(Status*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT*) = 0;
  virtual HRESULT STDMETHODCALLTYPE Cancel() = 0;
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
};
constexpr IID IID_ASYNCINFO = {0x00000036, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// A scripted operation: a test sets the fields, and the wait then sees those answers. It lives on
// the stack and starts with one reference held by the test; Release only counts down and deletes
// nothing, so a count other than 1 afterwards shows a reference leaked or released too often.
struct NepOperatie final : IAsyncInfoNep {
  ULONG tellers = 1;
  HRESULT qi = S_OK;
  // Makes QueryInterface report success and yet hand out a null pointer.
  bool qi_leeg = false;
  // Status answers in order; the last one repeats.
  std::vector<std::pair<HRESULT, Status>> statussen{{S_OK, Status::Started}};
  // Both the index into statussen and the number of times the status was asked for.
  std::size_t status_vragen = 0;
  HRESULT foutcode_hr = S_OK;
  HRESULT foutcode = 0;
  const wchar_t* foutbeschrijving = nullptr;  // set as the thread's error information
  int geannuleerd = 0;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** p) override {
    *p = nullptr;
    if (iid == IID_IUnknown) {
      *p = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    // Order matters: a foreign interface is refused first, then comes the scripted failure, then
    // the empty success. None of these paths calls AddRef, since no pointer is handed out.
    if (iid != IID_ASYNCINFO) return E_NOINTERFACE;
    if (FAILED(qi)) return qi;
    if (qi_leeg) return S_OK;
    *p = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++tellers; }
  ULONG STDMETHODCALLTYPE Release() override { return --tellers; }
  HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTrustLevel(int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) override {
    *id = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Status(Status* s) override {
    // With four answers, the fifth question has index 4 and gets min(4, 3) = 3, the last one
    // again. statussen must hold at least one entry, or size() - 1 would wrap around.
    auto [hr, status] = statussen[std::min(status_vragen++, statussen.size() - 1)];
    // Set before the failure is returned, so that the caller finds the description on its own
    // thread straight afterwards.
    if (FAILED(hr)) zet_foutinformatie();
    *s = status;
    return hr;
  }
  HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* code) override {
    if (FAILED(foutcode_hr)) zet_foutinformatie();
    *code = foutcode;
    return foutcode_hr;
  }
  HRESULT STDMETHODCALLTYPE Cancel() override {
    ++geannuleerd;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }

  // Error information belongs to the calling thread, so this works only because the wait calls the
  // object on the thread that reads it back. SetErrorInfo takes its own reference; the local
  // pointers may go at the end of the function.
  void zet_foutinformatie() {
    if (!foutbeschrijving) return;
    ComPtr<ICreateErrorInfo> maker;
    if (FAILED(CreateErrorInfo(maker.adres()))) return;
    maker->SetDescription(const_cast<wchar_t*>(foutbeschrijving));
    ComPtr<IErrorInfo> info;
    if (SUCCEEDED(maker->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(info.adres()))))
      SetErrorInfo(0, info.get());
  }
};

using Klok = std::chrono::steady_clock;

}  // namespace

TEST(WachtOpAsync, Uitkomsten) {
  struct Geval {
    const char* naam;
    std::function<void(NepOperatie&)> maak;
    std::optional<HRESULT> fout;  // none: success
  };
  const Geval gevallen[] = {
      {"meteen klaar", [](NepOperatie& o) { o.statussen = {{S_OK, Status::Completed}}; }, std::nullopt},
      {"na drie keer", [](NepOperatie& o) {
         // Three times Started and then Completed: the wait has to ask a fourth time before it
         // succeeds.
         o.statussen = {{S_OK, Status::Started}, {S_OK, Status::Started}, {S_OK, Status::Started}, {S_OK, Status::Completed}};
       }, std::nullopt},
      {"geannuleerd", [](NepOperatie& o) { o.statussen = {{S_OK, Status::Canceled}}; }, 0x800704C7},
      {"fout met code", [](NepOperatie& o) {
         o.statussen = {{S_OK, Status::Error}};
         o.foutcode = E_ACCESSDENIED;
       }, E_ACCESSDENIED},
      {"fout zonder code", [](NepOperatie& o) { o.statussen = {{S_OK, Status::Error}}; }, 0x535F4F4B},
      {"foutcode onleesbaar", [](NepOperatie& o) {
         // The operation failed but its code cannot be read: the failure of get_ErrorCode itself
         // becomes the outcome, not the 0 left in foutcode.
         o.statussen = {{S_OK, Status::Error}};
         o.foutcode_hr = RPC_E_DISCONNECTED;
       }, RPC_E_DISCONNECTED},
      {"status onleesbaar", [](NepOperatie& o) { o.statussen = {{E_FAIL, Status::Started}}; }, E_FAIL},
      {"geen IAsyncInfo", [](NepOperatie& o) { o.qi = E_NOINTERFACE; }, E_NOINTERFACE},
      {"lege IAsyncInfo", [](NepOperatie& o) { o.qi_leeg = true; }, E_POINTER},
  };
  for (const auto& g : gevallen) {
    NepOperatie o;
    g.maak(o);
    auto uitkomst = wacht_op_async(&o, 5);
    if (g.fout) {
      ASSERT_FALSE(uitkomst.has_value()) << g.naam;
      // HRESULT is signed while codes such as 0x800704C7 are written as unsigned; casting both
      // sides compares the same 32 bits.
      EXPECT_EQ(static_cast<std::uint32_t>(uitkomst.error().hresult), static_cast<std::uint32_t>(*g.fout)) << g.naam;
    } else {
      EXPECT_TRUE(uitkomst.has_value()) << g.naam;
    }
    // These operations end, or fail to answer, by themselves within the five seconds, so none may
    // be cancelled.
    EXPECT_EQ(o.geannuleerd, 0) << g.naam;
    EXPECT_EQ(o.tellers, 1u) << g.naam << ": IAsyncInfo not released";
  }
}

TEST(WachtOpAsync, KlaarZonderWachten) {
  NepOperatie o;
  o.statussen = {{S_OK, Status::Completed}};
  auto begin = Klok::now();
  EXPECT_TRUE(wacht_op_async(&o, 30).has_value());
  EXPECT_LT(Klok::now() - begin, std::chrono::milliseconds(80));
  // One question is enough: the first answer, Completed, ends the wait at once, far from the limit
  // of 30 seconds.
  EXPECT_EQ(o.status_vragen, 1u);
}

TEST(WachtOpAsync, TeLaatAnnuleert) {
  {
    // The default script answers Started for ever, so only the time limit can end the wait. Even a
    // limit of 0 must cancel the operation, exactly once, and release its interface.
    NepOperatie o;
    auto uitkomst = wacht_op_async(&o, 0);
    ASSERT_FALSE(uitkomst.has_value());
    EXPECT_EQ(static_cast<std::uint32_t>(uitkomst.error().hresult), 0x800705B4u);
    EXPECT_EQ(o.geannuleerd, 1);
    EXPECT_EQ(o.tellers, 1u);
  }
  {
    NepOperatie o;
    auto begin = Klok::now();
    auto uitkomst = wacht_op_async(&o, 1);
    auto duur = Klok::now() - begin;
    ASSERT_FALSE(uitkomst.has_value());
    EXPECT_EQ(uitkomst.error().hresult, ASYNC_TE_LAAT);
    // The wait may not give up before its full second has passed.
    EXPECT_GE(duur, std::chrono::seconds(1));
    EXPECT_EQ(o.geannuleerd, 1);
  }
}

// The failing get_Status leaves a description on the thread; the wait must return it as UTF-8
// beside the code E_FAIL.
TEST(WachtOpAsync, FoutinformatieVanDeDraad) {
  NepOperatie o;
  o.statussen = {{E_FAIL, Status::Started}};
  o.foutbeschrijving = L"De scanner is weg";
  auto uitkomst = wacht_op_async(&o, 5);
  ASSERT_FALSE(uitkomst.has_value());
  EXPECT_EQ(uitkomst.error().hresult, E_FAIL);
  EXPECT_EQ(uitkomst.error().beschrijving, "De scanner is weg");
}

TEST(Spreek, ZonderVensterOfTekstGebeurtNiets) {
  // Wine has no UiaRaiseNotificationEvent: every call must stay harmless.
  spreek(nullptr, "Hallo");
  // Created without WS_VISIBLE, so the window never shows on screen.
  HWND venster = CreateWindowExW(0, L"STATIC", L"Proef", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(venster, nullptr);
  // Blank text first, then text with spaces around it. There is nothing to compare afterwards: the
  // test passes when the calls return.
  spreek(venster, "   ");
  spreek(venster, " Houd de camera stil ");
  DestroyWindow(venster);
}
