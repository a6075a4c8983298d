#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "kern/teksten.h"
#include "kern/win_eigenaars.h"
#include "tests/hulp/programma.h"
#include "tests/hulp/programma_win.h"
#include "tests/hulp/testhulp.h"

namespace {

HWND wacht_op_hoofdvenster(int seconden) {
  for (int i = 0; i < seconden * 20; ++i) {
    if (HWND v = FindWindowW(L"QuorvelHoofdvenster", nullptr)) return v;
    Sleep(50);
  }
  return nullptr;
}

}  // namespace

TEST(Programma, TweedeStartGeeftDocumentAanEerste) {
  TijdelijkeGegevensmap tijdelijk;
  fs::create_directories(tijdelijk.gegevens());
  // Seed the settings so that the first start shows no dialogs.
  ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "instellingen.txt",
                              "apparaten_gezocht = ja\r\nlaatste_versie = " + std::string(VERSIE) +
                                  "\r\nrondleiding_gehad = ja\r\n"
                              "taal = nl\r\nupdates_bij_start = nee\r\n"));
  fs::path werkmap = tijdelijk.map() / "werk";
  fs::create_directories(werkmap);
  ASSERT_TRUE(schrijf_bestand(werkmap / "brief.txt", "Beste lezer"));

  Programma eerste = start_programma({}, tijdelijk.map());
  ASSERT_TRUE(eerste.proces);
  HWND venster = wacht_op_hoofdvenster(30);
  ASSERT_NE(venster, nullptr);

  // A relative path from another folder reaches the first instance whole.
  EXPECT_EQ(draai_programma({"brief.txt"}, werkmap), 0);
  // The reading window opens it and remembers its folder, which the first
  // instance can only know from the absolute path.
  std::string map = pad_tekst(werkmap);
  for (auto& c : map)
    if (c == '/') c = '\\';
  std::string log, instellingen;
  for (int i = 0; i < 200 && log.find("Document openen: brief.txt") == std::string::npos; ++i) {
    Sleep(50);
    log = lees_bestand(tijdelijk.gegevens() / "logboek.txt").value_or("");
  }
  EXPECT_NE(log.find("Document openen: brief.txt"), std::string::npos) << log;
  for (int i = 0; i < 100 && instellingen.find("laatste_map = " + map) == std::string::npos; ++i) {
    Sleep(50);
    instellingen = lees_bestand(tijdelijk.gegevens() / "instellingen.txt").value_or("");
  }
  EXPECT_NE(instellingen.find("laatste_map = " + map + "\r\n"), std::string::npos) << instellingen;

  TerminateProcess(eerste.proces.get(), 0);
  WaitForSingleObject(eerste.proces.get(), 10000);
}
