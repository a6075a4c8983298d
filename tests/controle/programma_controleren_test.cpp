// "--proef-controleren" run by the program itself (natively, and under Wine
// with Quorvel.exe and its engine in onderdelen): the report of every
// fixture byte for byte, and the exit codes.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/hulp/testhulp.h"
#include "tests/hulp/programma.h"

TEST(ProgrammaControleren, VerslagenEnAfloop) {
  TijdelijkeGegevensmap t;
  const fs::path map = bronmap() / "tests" / "controle";
  std::vector<fs::path> lijst;
  for (const auto& e : fs::directory_iterator(map / "fixtures")) lijst.push_back(e.path());
  std::sort(lijst.begin(), lijst.end());
  for (const auto& f : lijst) {
    SCOPED_TRACE(pad_tekst(f.filename()));
    auto code = draai_programma({"--proef-controleren", pad_tekst(f), "r.txt"}, t.map(), 300);
    auto verwacht = lees_bestand(map / "verwacht" / (pad_tekst(f.filename()) + ".txt"));
    ASSERT_TRUE(verwacht);
    EXPECT_EQ(lees_bestand(t.map() / "r.txt").value_or(""), *verwacht);
    EXPECT_EQ(code, verwacht->rfind("FOUT: ", 0) == 0 ? 1 : 0);
  }
  // Without a report argument: "controle.txt" in the working folder; a file
  // kind that no check takes ends with 1.
  ASSERT_TRUE(schrijf_bestand(t.map() / "oud.doc", "x"));
  EXPECT_EQ(draai_programma({"--proef-controleren", "oud.doc"}, t.map(), 120), 1);
  auto verslag = lees_bestand(t.map() / "controle.txt");
  ASSERT_TRUE(verslag);
  EXPECT_EQ(verslag->rfind("FOUT: ", 0), 0u);
  EXPECT_NE(verslag->back(), '\n');
}
