#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "kern/bestand.h"

// A device is no file on a disk: turned down, never read.
TEST(BestandWin, GeenApparaat) {
  for (const wchar_t* naam : {L"NUL", L"\\\\.\\NUL"}) {
    auto r = lees_begrensd(naam, 1 << 20);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().geen_gewoon_bestand) << r.error().tekst;
  }
}

// A reader holding the old file for a moment (a virus scanner, the indexer)
// does not make the replace fail: it waits until the reader lets go.
TEST(BestandWin, VervangenWachtOpEenLezer) {
  fs::path map = tijdelijke_map() / L"quorvel_vervangen_test";
  fs::create_directories(map);
  fs::path doel = map / L"winkel.json";
  fs::path nieuw = map / L"winkel.json.nieuw";
  ASSERT_TRUE(schrijf_bestand(doel, "oud"));
  ASSERT_TRUE(schrijf_bestand(nieuw, "nieuw"));

  HANDLE lezer = CreateFileW(doel.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lezer, INVALID_HANDLE_VALUE);
  std::thread loslaten([lezer] {
    Sleep(250);
    CloseHandle(lezer);
  });
  auto r = hernoem_bestand(nieuw, doel);
  loslaten.join();
  ASSERT_TRUE(r) << r.error();
  auto inhoud = lees_begrensd(doel, 100);
  ASSERT_TRUE(inhoud);
  EXPECT_EQ(*inhoud, "nieuw");
  fs::remove_all(map);
}

// A reader that never lets go is reported, and the old file is kept.
TEST(BestandWin, VervangenGeeftNaEenTijdOp) {
  fs::path map = tijdelijke_map() / L"quorvel_vervangen_test2";
  fs::create_directories(map);
  fs::path doel = map / L"winkel.json";
  fs::path nieuw = map / L"winkel.json.nieuw";
  ASSERT_TRUE(schrijf_bestand(doel, "oud"));
  ASSERT_TRUE(schrijf_bestand(nieuw, "nieuw"));
  HANDLE lezer = CreateFileW(doel.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lezer, INVALID_HANDLE_VALUE);
  auto r = hernoem_bestand(nieuw, doel);
  CloseHandle(lezer);
  EXPECT_FALSE(r);
  auto inhoud = lees_begrensd(doel, 100);
  ASSERT_TRUE(inhoud);
  EXPECT_EQ(*inhoud, "oud");
  fs::remove_all(map);
}
