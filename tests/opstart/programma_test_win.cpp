/*
 * Runs the built program as a real process and checks that a second start passes its document to
 * the first. A start builds a command line, creates the process in a chosen folder and keeps its
 * handle; the wait turns that into an exit code. The first instance must show its main window
 * before the second one starts. What the first instance did is read back from its log and
 * settings, since it shares no memory with the test.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "kern/win_eigenaars.h"
#include "tests/hulp/testhulp.h"
#include "tests/opstart/programma.h"

namespace {

std::wstring opdrachtregel(const std::vector<std::string>& argumenten) {
  std::wstring regel = L"\"" + breed(QUORVEL_PROGRAMMA) + L"\"";
  for (const auto& a : argumenten) regel += L" \"" + breed(a) + L"\"";
  return regel;
}

Handle start(const std::vector<std::string>& argumenten, const fs::path& map) {
  // CreateProcessW may write in the command line, so it needs this buffer of its own. Without an
  // application name it takes the program from the first quoted part.
  std::wstring regel = opdrachtregel(argumenten);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, regel.data(), nullptr, nullptr, FALSE, 0, nullptr, map.c_str(), &si, &pi))
    return Handle();
  Handle draad(pi.hThread);
  return Handle(pi.hProcess);
}

std::optional<int> wacht(const Handle& proces, int seconden) {
  if (WaitForSingleObject(proces.get(), static_cast<DWORD>(seconden) * 1000) != WAIT_OBJECT_0) {
    // A program that hangs is ended here, so it cannot hold up the test run; the caller sees no
    // value instead of the code 99.
    TerminateProcess(proces.get(), 99);
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(proces.get(), &code);
  return static_cast<int>(code);
}

HWND wacht_op_hoofdvenster(int seconden) {
  // Twenty looks of 50 ms make a second, so 30 seconds is 600 looks.
  for (int i = 0; i < seconden * 20; ++i) {
    if (HWND v = FindWindowW(L"QuorvelHoofdvenster", nullptr)) return v;
    Sleep(50);
  }
  return nullptr;
}

}  // namespace

// No value means either that the process did not start or that it ran out of time.
std::optional<int> draai_programma(const std::vector<std::string>& argumenten, const fs::path& map,
                                   int wacht_seconden) {
  Handle proces = start(argumenten, map);
  if (!proces) return std::nullopt;
  return wacht(proces, wacht_seconden);
}

TEST(Programma, TweedeStartGeeftDocumentAanEerste) {
  TijdelijkeGegevensmap tijdelijk;
  fs::create_directories(tijdelijk.gegevens());
  // Seed the settings so that the first start shows no dialogs.
  ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "instellingen.txt",
                              "apparaten_gezocht = ja\r\nlaatste_versie = 0.0.0.17\r\nrondleiding_gehad = ja\r\n"
                              "taal = nl\r\nupdates_bij_start = nee\r\n"));
  // The second start runs here and the first one a folder higher, so "brief.txt" taken relative to
  // the first would not be found.
  fs::path werkmap = tijdelijk.map() / "werk";
  fs::create_directories(werkmap);
  ASSERT_TRUE(schrijf_bestand(werkmap / "brief.txt", "Beste lezer"));

  Handle eerste = start({}, tijdelijk.map());
  ASSERT_TRUE(eerste);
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
  // The second start can be gone before the first has opened the document, so the log is read
  // again for up to 200 * 50 ms = 10 seconds. A log that cannot be read yet counts as empty.
  for (int i = 0; i < 200 && log.find("Document openen: brief.txt") == std::string::npos; ++i) {
    Sleep(50);
    log = lees_bestand(tijdelijk.gegevens() / "logboek.txt").value_or("");
  }
  EXPECT_NE(log.find("Document openen: brief.txt"), std::string::npos) << log;
  for (int i = 0; i < 100 && instellingen.find("laatste_map = " + map) == std::string::npos; ++i) {
    Sleep(50);
    instellingen = lees_bestand(tijdelijk.gegevens() / "instellingen.txt").value_or("");
  }
  // The line end in the search makes sure that the path stops there and is not the start of a
  // longer one.
  EXPECT_NE(instellingen.find("laatste_map = " + map + "\r\n"), std::string::npos) << instellingen;

  TerminateProcess(eerste.get(), 0);
  // TerminateProcess does not wait for the end; this does, so the program's files are closed
  // before the temporary folder goes out of scope.
  WaitForSingleObject(eerste.get(), 10000);
}
