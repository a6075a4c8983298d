// The scheduled task under Wine: the definition the store writes is taken by
// Wine's schtasks, after which Wine's Task Scheduler finds the task, and after
// the last reminder is gone it does not; a tool that hangs is ended together
// with everything it started, and a program in a folder with "&", "'", spaces
// and non-ASCII in its name runs.
#include <windows.h>

#include <gmock/gmock.h>

#include <chrono>

#include "brieven/herinneringen.h"
#include "kern/instellingen.h"
#include "kern/win_eigenaars.h"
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

TEST_F(TaakWine, AfgebrokenDefinitie) {
  // A cut-off definition fails within the time limit, whether the tool
  // refuses it or hangs on it.
  const std::string goed = taakdefinitie("Proef", *programmapad(), {2026, 12, 14});
  const fs::path bestand = map_.map() / "taak.xml";
  ASSERT_TRUE(schrijf_bestand(bestand, goed.substr(0, goed.size() / 2 & ~std::size_t{1})));
  const auto begin = std::chrono::steady_clock::now();
  auto r = draai_hulpprogramma(systeem(L"schtasks.exe"),
                               {"/Create", "/TN", "Quorvel proef", "/XML", pad_tekst(bestand), "/F"}, 5s);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 30s);
  EXPECT_FALSE(r);
  (void)voer_schtasks_uit({"/Delete", "/TN", "Quorvel proef", "/F"});
}

// Started by the test below through cmd.exe: notes its process id and waits.
TEST(HulpprogrammaWine, DISABLED_Slaper) {
  wchar_t buf[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(L"QUORVEL_SLAPER", buf, MAX_PATH);
  ASSERT_GT(n, 0u);
  ASSERT_TRUE(schrijf_bestand(fs::path(std::wstring(buf, n)), std::to_string(GetCurrentProcessId())));
  Sleep(120000);
}

// A tool that hangs while a program it started still runs: the time limit
// ends both, so nothing of the tool keeps running (nor keeps our output open).
TEST(HulpprogrammaWine, EenHangendeBoomWordtGeheelGestopt) {
  TijdelijkeGegevensmap map;
  const fs::path idbestand = map.map() / "slaper.txt";
  ASSERT_TRUE(SetEnvironmentVariableW(L"QUORVEL_SLAPER", idbestand.c_str()));
  const auto zelf = programmapad();
  ASSERT_TRUE(zelf);
  auto r = draai_hulpprogramma(systeem(L"cmd.exe"),
                               {"/c", *zelf, "--gtest_also_run_disabled_tests",
                                "--gtest_filter=HulpprogrammaWine.DISABLED_Slaper"},
                               8s);
  SetEnvironmentVariableW(L"QUORVEL_SLAPER", nullptr);
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error(), HasSubstr("reageerde niet binnen 8 seconden"));
  const auto id = lees_bestand(idbestand);
  ASSERT_TRUE(id) << "the program started by the tool never ran";
  Handle slaper(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(*id))));
  if (slaper) {
    EXPECT_EQ(WaitForSingleObject(slaper.get(), 5000), WAIT_OBJECT_0) << "the grandchild still runs";
  }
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
