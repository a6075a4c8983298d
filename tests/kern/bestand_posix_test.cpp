#include <gtest/gtest.h>
#include <sys/stat.h>

#include "kern/bestand.h"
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
