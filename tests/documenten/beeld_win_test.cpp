// Windows' picture decoder names its failure in the language of the program.
#include <gtest/gtest.h>

#include <string>

#include "documenten/beeld.h"
#include "kern/teksten.h"

TEST(WicFout, InDeTaalVanDeGebruiker) {
  const bool was = taal_engels();
  for (bool engels : {true, false}) {
    zet_taal_engels(engels);
    auto r = decodeer_beelden("Dit is geen afbeelding, maar gewone tekst.");
    ASSERT_FALSE(r.has_value());
    const std::string& m = r.error().melding;
    // Wine and Windows differ in which of the two codes they give.
    EXPECT_TRUE(m == tekst("WicGeenCodec") + " (WIC 0x88982F50)" ||
                m == tekst("WicSoortOnbekend") + " (WIC 0x88982F07)")
        << m;
  }
  zet_taal_engels(was);
}
