// The background-job self-test with the Linux stand-in for the dialogs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kern/bestand.h"
#include "proef/proef_werk.h"
#include "tests/hulp/testhulp.h"

TEST(ProefWerk, DrieKeerGoed) {
  TijdelijkeGegevensmap tijdelijk;
  fs::path verslag = tijdelijk.map() / "r.txt";
  EXPECT_EQ(proef_werk({pad_tekst(verslag)}), 0);
  std::string tekst = lees_bestand(verslag).value_or("");
  const std::pair<const char*, int> werken[] = {{"snel (0 ms): goed na ", 0},
                                                {"half (300 ms): goed na ", 300},
                                                {"langzaam (2500 ms): goed na ", 2500}};
  std::size_t pos = 0;
  for (const auto& [begin, duur] : werken) {
    ASSERT_EQ(tekst.compare(pos, std::strlen(begin), begin), 0) << tekst;
    pos += std::strlen(begin);
    std::size_t eind = tekst.find(" ms\r\n", pos);
    ASSERT_NE(eind, std::string::npos) << tekst;
    EXPECT_GE(std::stoi(tekst.substr(pos, eind - pos)), duur) << tekst;
    pos = eind + 5;
  }
  EXPECT_EQ(pos, tekst.size());
}
