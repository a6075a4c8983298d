// "Quorvel.exe --proef-werk" as a user would run it: the real program with
// its progress dialogs, watched (and once cancelled) from this process.

#include <windows.h>
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/programma_win.h"
#include "tests/hulp/testhulp.h"

using namespace bestuurder;
using ::testing::HasSubstr;

namespace {

struct Regel {
  std::string naam;
  int duur;
  std::string uitkomst;
  int na;
};

std::vector<Regel> lees_verslag(const fs::path& p) {
  std::string tekst = lees_bestand(p).value_or("");
  std::vector<Regel> regels;
  std::regex vorm(R"((\w+) \((\d+) ms\): (goed|FOUT, geen uitkomst) na (\d+) ms\r\n)");
  for (std::sregex_iterator i(tekst.begin(), tekst.end(), vorm), eind; i != eind; ++i)
    regels.push_back({(*i)[1], std::stoi((*i)[2]), (*i)[3], std::stoi((*i)[4])});
  return regels;
}

}  // namespace

TEST(ProefWerk, DrieKeerGoed) {
  TijdelijkeGegevensmap tijdelijk;
  fs::path verslag = tijdelijk.map() / "r.txt";
  Programma p = start_programma({"--proef-werk", pad_tekst(verslag)}, tijdelijk.map());
  ASSERT_TRUE(p.proces);
  // Each job shows its own progress dialog with its job text.
  bool langzaam_gezien = wacht_op_dialoog(p.id, [](HWND d) { return heeft_kind_met_tekst(d, "Proef langzaam"); }) != nullptr;
  EXPECT_EQ(wacht_op_programma(p, 60), 0);
  EXPECT_TRUE(langzaam_gezien);
  auto regels = lees_verslag(verslag);
  ASSERT_EQ(regels.size(), 3u) << lees_bestand(verslag).value_or("");
  const std::pair<const char*, int> verwacht[] = {{"snel", 0}, {"half", 300}, {"langzaam", 2500}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(regels[i].naam, verwacht[i].first);
    EXPECT_EQ(regels[i].duur, verwacht[i].second);
    EXPECT_EQ(regels[i].uitkomst, "goed");
    EXPECT_GE(regels[i].na, verwacht[i].second);
  }
  // Nothing else in the report: no byte-order mark, no other lines.
  std::string herbouwd;
  for (const auto& r : regels)
    herbouwd += r.naam + " (" + std::to_string(r.duur) + " ms): " + r.uitkomst + " na " + std::to_string(r.na) + " ms\r\n";
  EXPECT_EQ(lees_bestand(verslag).value_or(""), herbouwd);
}

TEST(ProefWerk, AnnulerenTijdensLangzaam) {
  TijdelijkeGegevensmap tijdelijk;
  fs::path verslag = tijdelijk.map() / "r.txt";
  Programma p = start_programma({"--proef-werk", pad_tekst(verslag)}, tijdelijk.map());
  ASSERT_TRUE(p.proces);
  HWND h = wacht_op_dialoog(p.id, [](HWND d) { return heeft_kind_met_tekst(d, "Proef langzaam"); });
  ASSERT_NE(h, nullptr);
  klik(h, IDCANCEL);
  EXPECT_EQ(wacht_op_programma(p, 60), 1);
  auto regels = lees_verslag(verslag);
  ASSERT_EQ(regels.size(), 3u) << lees_bestand(verslag).value_or("");
  EXPECT_EQ(regels[0].uitkomst, "goed");
  EXPECT_EQ(regels[1].uitkomst, "goed");
  EXPECT_EQ(regels[2].uitkomst, "FOUT, geen uitkomst");
  EXPECT_LT(regels[2].na, 2500);
  std::string log = lees_bestand(tijdelijk.gegevens() / "logboek.txt").value_or("");
  EXPECT_THAT(log, HasSubstr(" Geannuleerd: Proef\r\n"));
}
