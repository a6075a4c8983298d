// The scheduled task under Wine: the definition the store writes is taken by
// Wine's schtasks, after which Wine's Task Scheduler finds the task, and after
// the last reminder is gone it does not; what Wine refuses (no byte-order
// mark, an unknown element) is reported, a tool that hangs is ended, and a
// program in a folder with "&", "'", spaces and non-ASCII in its name runs.
#include <windows.h>

#include <gmock/gmock.h>

#include <chrono>

#include "brieven/herinneringen.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "tests/brieven/vaste_klok.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;
using namespace std::chrono_literals;

namespace {

fs::path systeem(const wchar_t* naam) {
  wchar_t buf[MAX_PATH];
  UINT n = GetSystemDirectoryW(buf, MAX_PATH);
  return fs::path(std::wstring(buf, n)) / naam;
}

const std::vector<std::string> QUERY = {"/Query", "/TN", "Quorvel herinneringen"};

class TaakWine : public ::testing::Test {
 protected:
  void SetUp() override {
    laad_instellingen();
    ASSERT_TRUE(maak_mappen(map_.gegevens()));
  }
  void TearDown() override { (void)bewaar_herinneringen({}); }
  std::string logboek() const { return lees_bestand(map_.gegevens() / "logboek.txt").value_or(""); }
  TijdelijkeGegevensmap map_;
  VasteDag dag_{2026, 12, 14};
};

}  // namespace

TEST_F(TaakWine, GemaaktEnWeer) {
  ASSERT_TRUE(voeg_herinnering_toe({2026, 12, 20}, "betalen & \"zo\" <nu>", ""));
  EXPECT_THAT(logboek(), HasSubstr("Geplande taak voor herinneringen gemaakt."));
  auto gevonden = voer_schtasks_uit(QUERY);
  EXPECT_TRUE(gevonden) << gevonden.error();
  EXPECT_FALSE(fs::exists(tijdelijke_map() / pad("quorvel-taak-" + std::to_string(proces_id()) + ".xml")));
  ASSERT_TRUE(verwijder_herinnering(laad_herinneringen()[0].id));
  EXPECT_FALSE(voer_schtasks_uit(QUERY));
}

TEST_F(TaakWine, WeigeringenEnEenHangendeTaak) {
  const std::string goed = taakdefinitie("Proef", *programmapad(), {2026, 12, 14});
  const fs::path bestand = map_.map() / "taak.xml";
  const std::pair<const char*, std::string> slecht[] = {
      {"zonder bytevolgordeteken", goed.substr(2)},
      {"onbekend element",
       [&] {
         std::u16string extra = u"<Onbekend/>";
         std::string bytes;
         for (char16_t c : extra) {
           bytes.push_back(static_cast<char>(c & 0xFF));
           bytes.push_back(static_cast<char>(c >> 8));
         }
         std::string s = goed;
         const std::string anker("<\0/\0T\0a\0s\0k\0>\0", 14);
         return s.insert(s.rfind(anker), bytes);
       }()},
  };
  for (const auto& [wat, inhoud] : slecht) {
    SCOPED_TRACE(wat);
    ASSERT_TRUE(schrijf_bestand(bestand, inhoud));
    EXPECT_FALSE(voer_schtasks_uit({"/Create", "/TN", "Quorvel proef", "/XML", pad_tekst(bestand), "/F"}));
    EXPECT_FALSE(voer_schtasks_uit({"/Query", "/TN", "Quorvel proef"}));
  }
  // Wine waits for ever on a cut-off definition: the time limit ends it.
  ASSERT_TRUE(schrijf_bestand(bestand, goed.substr(0, goed.size() / 2 & ~std::size_t{1})));
  const auto begin = std::chrono::steady_clock::now();
  auto r = draai_hulpprogramma(systeem(L"schtasks.exe"),
                               {"/Create", "/TN", "Quorvel proef", "/XML", pad_tekst(bestand), "/F"}, 5s);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 30s);
  EXPECT_FALSE(r);
  (void)voer_schtasks_uit({"/Delete", "/TN", "Quorvel proef", "/F"});
}

TEST(HulpprogrammaWine, VreemdPadEnAfsluitcode) {
  TijdelijkeGegevensmap map;
  const fs::path vreemd = map.map() / pad("a & b 'c' \xC3\xA9");
  ASSERT_TRUE(maak_mappen(vreemd));
  std::error_code ec;
  fs::copy_file(systeem(L"cmd.exe"), vreemd / L"cmd.exe", ec);
  ASSERT_FALSE(ec) << ec.message();
  EXPECT_TRUE(draai_hulpprogramma(vreemd / L"cmd.exe", {"/c", "exit", "0"}, 30s));
  auto r = draai_hulpprogramma(vreemd / L"cmd.exe", {"/c", "exit", "5"}, 30s);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "afsluitcode 5");
  // A program that is not there: the system's text.
  EXPECT_FALSE(draai_hulpprogramma(vreemd / L"ontbreekt.exe", {}, 5s));
}
