// Replacing a file whole: the earlier contents stay until the new ones are
// written, and saves of the same target at the same time never share a file.
#include <gmock/gmock.h>

#include <string>
#include <thread>
#include <vector>

#include "kern/heel_schrijven.h"
#include "tests/hulp/half_geschreven.h"
#include "tests/hulp/testhulp.h"

using ::testing::AnyOf;
using ::testing::IsEmpty;

TEST(HeelSchrijven, VervangtOfLaatStaan) {
  TijdelijkeGegevensmap map;
  const fs::path p = map.map() / "brief.txt";
  ASSERT_TRUE(schrijf_bestand(p, std::string(5000, 'o')));
  ASSERT_TRUE(schrijf_heel(p, "kort"));
  EXPECT_EQ(lees_bestand(p).value_or(""), "kort");

  const Bestandsschrijver vorige = zet_bestandsschrijver(&half_en_dan_vol);
  auto r = schrijf_heel(p, "een langere nieuwe inhoud");
  zet_bestandsschrijver(vorige);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Er is onvoldoende ruimte op de schijf. (os error 112)");
  EXPECT_EQ(lees_bestand(p).value_or(""), "kort");
  EXPECT_THAT(half_geschreven_in(map.map()), IsEmpty());
}

// Two saves of one target at once: each writes its own file, so the target
// ends as one of the two, never a mix, and nothing is left beside it.
TEST(HeelSchrijven, TweeTegelijk) {
  TijdelijkeGegevensmap map;
  const fs::path p = map.map() / "formulier.pdf";
  const std::string a(200000, 'a'), b(300000, 'b');
  for (int ronde = 0; ronde < 20; ++ronde) {
    std::vector<std::thread> draden;
    for (const std::string* inhoud : {&a, &b})
      draden.emplace_back([&, inhoud] { (void)schrijf_heel(p, *inhoud); });
    for (auto& d : draden) d.join();
    EXPECT_THAT(lees_bestand(p).value_or(""), AnyOf(a, b));
  }
  EXPECT_THAT(half_geschreven_in(map.map()), IsEmpty());
}
