// Data Matrix sizes: every size fills its data regions exactly.
#include <gtest/gtest.h>

#include <optional>

#include "codes/datamatrix_symbool.h"

TEST(DmSymbool, ElkeMaatVultZijnGebiedenPrecies) {
  for (const auto& m : dm_maten()) {
    int regio_rijen = m.rijen / (m.gebied_rijen + 2), regio_kolommen = m.kolommen / (m.gebied_kolommen + 2);
    EXPECT_EQ(regio_rijen * (m.gebied_rijen + 2), m.rijen) << m.rijen << "x" << m.kolommen;
    EXPECT_EQ(regio_kolommen * (m.gebied_kolommen + 2), m.kolommen) << m.rijen << "x" << m.kolommen;
    int bits = m.gebied_rijen * regio_rijen * m.gebied_kolommen * regio_kolommen;
    EXPECT_EQ(bits / 8, m.data + m.correctie) << m.rijen << "x" << m.kolommen;
    EXPECT_EQ(m.correctie % m.blokken, 0) << m.rijen << "x" << m.kolommen;
  }
  // A grid of no Data Matrix size reads as nothing.
  EXPECT_EQ(lees_dm_rooster(Modulerooster(11, 11)), std::nullopt);
}
