#include <gtest/gtest.h>
#include <sys/stat.h>

#include "kern/bestand.h"
#include "kern/vluchtig_schrijven.h"
#include "tests/hulp/testhulp.h"

// A device or pipe under a document's name is turned down before it is
// opened: a pipe without a writer does not hold the reader up, a device
// that never ends does not fill the memory.
TEST(BestandPosix, GeenApparaatOfPijp) {
  TijdelijkeGegevensmap t;
  auto nul = t.map() / "nul.txt";
  fs::create_symlink("/dev/zero", nul);
  auto pijp = t.map() / "pijp.txt";
  ASSERT_EQ(::mkfifo(pijp.c_str(), 0600), 0);
  for (const auto& p : {nul, pijp}) {
    auto r = lees_begrensd(p, 1 << 20);
    ASSERT_FALSE(r) << p;
    EXPECT_TRUE(r.error().geen_gewoon_bestand) << p;
    EXPECT_FALSE(open_leesbestand(p)) << p;
    EXPECT_FALSE(lees_bestand(p)) << p;
  }
}

// A report written without waiting for the disk goes over the old file in
// place (a hard link to it sees the new bytes, cut to their length) and may
// also go to a device, which has no length to cut.
TEST(BestandPosix, InCacheOverHetOudeBestandEnNaarEenApparaat) {
  TijdelijkeGegevensmap t;
  const auto p = t.map() / "verslag.txt";
  ASSERT_TRUE(schrijf_bestand_in_cache(p, std::string(20000, 'x')));
  const auto link = t.map() / "link.txt";
  fs::create_hard_link(p, link);
  ASSERT_TRUE(schrijf_bestand_in_cache(p, "kort"));
  EXPECT_EQ(lees_bestand(link).value_or("FOUT"), "kort");
  EXPECT_TRUE(schrijf_bestand_in_cache("/dev/null", "niets"));
}
