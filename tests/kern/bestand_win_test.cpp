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

namespace {

// An old file and its new version side by side in a folder of their own,
// which goes again at the end.
struct Vervanging {
  fs::path map, doel, nieuw;
  explicit Vervanging(const wchar_t* naam)
      : map(tijdelijke_map() / naam), doel(map / L"winkel.json"), nieuw(map / L"winkel.json.nieuw") {
    fs::create_directories(map);
    EXPECT_TRUE(schrijf_bestand(doel, "oud"));
    EXPECT_TRUE(schrijf_bestand(nieuw, "nieuw"));
  }
  ~Vervanging() {
    std::error_code fout;
    fs::remove_all(map, fout);
  }
};

}  // namespace

// A reader holding the old file for a moment (a virus scanner, the indexer)
// does not make the replace fail: it waits until the reader lets go.
TEST(BestandWin, VervangenWachtOpEenLezer) {
  Vervanging v(L"quorvel_vervangen_test");
  const fs::path &doel = v.doel, &nieuw = v.nieuw;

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
}

// A reader that never lets go is reported, and the old file is kept.
TEST(BestandWin, VervangenGeeftNaEenTijdOp) {
  Vervanging v(L"quorvel_vervangen_test2");
  const fs::path &doel = v.doel, &nieuw = v.nieuw;
  HANDLE lezer = CreateFileW(doel.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lezer, INVALID_HANDLE_VALUE);
  auto r = hernoem_bestand(nieuw, doel);
  CloseHandle(lezer);
  EXPECT_FALSE(r);
  auto inhoud = lees_begrensd(doel, 100);
  ASSERT_TRUE(inhoud);
  EXPECT_EQ(*inhoud, "oud");
}
