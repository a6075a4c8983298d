#include <gtest/gtest.h>

#include "kern/bestand.h"

// A device is no file on a disk: turned down, never read.
TEST(BestandWin, GeenApparaat) {
  for (const wchar_t* naam : {L"NUL", L"\\\\.\\NUL"}) {
    auto r = lees_begrensd(naam, 1 << 20);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().geen_gewoon_bestand) << r.error().tekst;
  }
}
