// The late-bound calls of WIA on Wine's real Scripting.Dictionary, the VARIANT
// readers, and the WIA list on a system without WIA automation.
#include <windows.h>
#include <objbase.h>

#include <gmock/gmock.h>

#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "kern/win_eigenaars.h"
#include "scannen/wia_win.h"
#include "scannen/winfout_win.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Fixture that gives each test a real Scripting.Dictionary behind lijst_, so the late-bound
// helpers are tried on an automation object that was not written for these tests.
class Wia : public ::testing::Test {
 protected:
  void SetUp() override {
    laad_instellingen();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    CLSID klasse{};
    ASSERT_TRUE(SUCCEEDED(CLSIDFromProgID(L"Scripting.Dictionary", &klasse)));
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(klasse, nullptr, CLSCTX_ALL, IID_IDispatch,
                                           reinterpret_cast<void**>(lijst_.adres()))));
  }
  void TearDown() override {
    // The dictionary has to be released while COM is still up; left to the member's destructor,
    // the release would come after CoUninitialize.
    lijst_.reset();
    CoUninitialize();
  }
  std::string logboek() { return lees_bestand(instellingen_map() / "logboek.txt").value_or(""); }
  TijdelijkeGegevensmap map_;
  ComPtr<IDispatch> lijst_;
};

// Fills the VARIANT by hand, so the readers are tested apart from tekst_variant.
Variant bstr(const wchar_t* w) {
  Variant v;
  v.get()->vt = VT_BSTR;
  v.get()->bstrVal = SysAllocString(w);
  return v;
}

}  // namespace

TEST(IDispatchProef, OpDeEchteDictionary) {
  auto r = idispatch_proef();
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(*r, "IDispatch-hulpjes: goed (Count 2, Item 42, Quorvel, na zetten 7)\r\n");
}

TEST_F(Wia, OnbekendLidGeeftDeNaamEnDeSysteemtekstZonderCode) {
  auto r = idispatch_aanroep(lijst_.get(), "Bestaatniet", AANROEP_LEZEN, {});
  ASSERT_FALSE(r.has_value());
  // The expected text comes from win_fout itself, so no wording of the system is fixed here.
  EXPECT_EQ(r.error(), "Bestaatniet: " + win_fout(DISP_E_UNKNOWNNAME).bericht);
  EXPECT_EQ(r.error().find("0x"), std::string::npos);
}

// A failing Invoke: the member, the code as 0x and eight lower-case digits,
// the message and the exception's description.
TEST_F(Wia, MislukteAanroepGeeftDeCode) {
  Variant sleutel = tekst_variant("brief"), waarde = getal_variant(1);
  ASSERT_TRUE(idispatch_aanroep(lijst_.get(), "Add", AANROEP_METHODE, {sleutel.get(), waarde.get()}).has_value());
  auto r = idispatch_aanroep(lijst_.get(), "Add", AANROEP_METHODE, {sleutel.get(), waarde.get()});
  ASSERT_FALSE(r.has_value());
  // The dictionary refuses a key it holds (0x800a01c9).
  EXPECT_THAT(r.error(), StartsWith("Add: 0x800a01c9 "));
  // A property of a dictionary entry that is a number, not an object.
  auto item = collectie_item(lijst_.get(), tekst_variant("brief"));
  // The entry "brief" holds the number 1 as VT_I4, which is type 3 in the message.
  ASSERT_FALSE(item.has_value());
  EXPECT_EQ(item.error(), "geen object (soort 3)");
}

TEST_F(Wia, EigenschapZettenDieMisluktWordtGelogd) {
  // A dictionary has no Properties member, so the setter fails at its first step. It returns
  // nothing to check, which leaves the logbook as the only trace.
  wia_eigenschap_zetten(lijst_.get(), "3096", 1);
  EXPECT_THAT(logboek(), HasSubstr("WIA eigenschap 3096 = 1: Properties: "));
  EXPECT_FALSE(wia_eigenschap_lezen(lijst_.get(), "3086").has_value());
}

TEST(WiaVariant, GetallenEnTeksten) {
  struct Geval {
    const wchar_t* tekst;
    std::int32_t getal;
  };
  // Spaces around the number are dropped, the no-break space and em space included, and one sign
  // is allowed. Anything else makes the whole text 0: "12a" does not become 12, and 2147483648,
  // one above the largest int32, does not wrap.
  const Geval gevallen[] = {{L" 12 ", 12}, {L"+7", 7},  {L"-3", -3},         {L"12a", 0},
                            {L"-", 0},     {L"", 0},    {L"2147483648", 0}, {L"\u00a012\u2003", 12}};
  for (const auto& g : gevallen) {
    Variant v = bstr(g.tekst);
    EXPECT_EQ(variant_naar_getal(*v), g.getal);
  }
  Variant i2;
  i2.get()->vt = VT_I2;
  i2.get()->iVal = -5;
  EXPECT_EQ(variant_naar_getal(*i2), -5);
  EXPECT_EQ(variant_naar_tekst(*i2), "-5");
  Variant ui4;
  // The value 9 would fit an int32, but this type is not read: the number is 0 and the text empty.
  ui4.get()->vt = VT_UI4;
  ui4.get()->ulVal = 9;
  EXPECT_EQ(variant_naar_getal(*ui4), 0);
  EXPECT_EQ(variant_naar_tekst(*ui4), "");
  Variant waar;
  waar.get()->vt = VT_BOOL;
  // VARIANT_TRUE is -1, so a reader that took the boolean for a number would show here.
  waar.get()->boolVal = VARIANT_TRUE;
  EXPECT_EQ(variant_naar_getal(*waar), 0);
  EXPECT_EQ(variant_naar_tekst(*waar), "");
  Variant leeg_object;
  leeg_object.get()->vt = VT_DISPATCH;
  // The type is right but there is no object behind it; the message then gives VT_DISPATCH, 9. A
  // fresh Variant is VT_EMPTY, 0.
  leeg_object.get()->pdispVal = nullptr;
  auto o = variant_naar_object(*leeg_object);
  ASSERT_FALSE(o.has_value());
  EXPECT_EQ(o.error(), "geen object (soort 9)");
  EXPECT_EQ(variant_naar_object(Variant()).error(), "geen object (soort 0)");
}

TEST(WiaLijst, ZonderWiaAutomatisering) {
  auto r = wia_apparaten();
  ASSERT_FALSE(r.has_value());
  EXPECT_THAT(r.error(), StartsWith("WIA.DeviceManager: 0x80040154"));
}
