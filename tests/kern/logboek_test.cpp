/*
 * Checks the log through the files it leaves in a temporary data folder: how a line is written,
 * when the log moves to ".vorige", and what logboek_tekst shows of both files. Each line starts
 * with a time of 20 characters that differs per run, so the tests check its shape or cut it off
 * before they compare.
 */
#include <gtest/gtest.h>

#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

namespace {

std::string lees(const fs::path& p) { return lees_bestand(p).value_or(""); }

// Holds the first 20 characters against a pattern in which 'd' stands for a digit and the rest for
// itself. Only the shape counts, so month 99 would pass; text after the time is ignored.
bool is_regel_met_tijd(std::string_view regel) {
  // "2026-12-13 14:05:09 "
  if (regel.size() < 20) return false;
  const char* vorm = "dddd-dd-dd dd:dd:dd ";
  for (int i = 0; i < 20; ++i) {
    char c = regel[i];
    if (vorm[i] == 'd' ? (c < '0' || c > '9') : c != vorm[i]) return false;
  }
  return true;
}

}  // namespace

TEST(Logboek, EersteRegelMaaktMapEnBestand) {
  TijdelijkeGegevensmap tijdelijk;
  // The data folder is not made beforehand; writing the line has to do that.
  logboek_regel("Quorvel gestart.");
  std::string inhoud = lees(tijdelijk.gegevens() / "logboek.txt");
  EXPECT_TRUE(is_regel_met_tijd(inhoud)) << inhoud;
  EXPECT_EQ(inhoud.substr(20), "Quorvel gestart.\r\n");
}

TEST(Logboek, RegelMetRegeleindeBeslaatTweeRegels) {
  TijdelijkeGegevensmap tijdelijk;
  // The inner LF stays as it is and gets no time of its own; only the end of the entry is CRLF.
  logboek_regel("FOUT: a.cpp:1:2:\nbericht");
  EXPECT_EQ(lees(tijdelijk.gegevens() / "logboek.txt").substr(20), "FOUT: a.cpp:1:2:\nbericht\r\n");
}

TEST(Logboek, WisseltNaEenMiljoenBytes) {
  TijdelijkeGegevensmap tijdelijk;
  maak_mappen(tijdelijk.gegevens());
  fs::path log = tijdelijk.gegevens() / "logboek.txt";
  fs::path vorige = tijdelijk.gegevens() / "logboek.txt.vorige";
  ASSERT_TRUE(schrijf_bestand(vorige, "oud"));

  // Exactly 1,000,000 bytes: not moved, the line goes to the same file.
  ASSERT_TRUE(schrijf_bestand(log, std::string(1'000'000, 'a')));
  // The size is looked at before the line is added, so the file may end above the limit: 1,000,000
  // + 20 + 3 + 2 = 1,000,025 bytes.
  logboek_regel("een");
  EXPECT_GT(*bestandsgrootte(log), 1'000'000u);
  EXPECT_EQ(lees(vorige), "oud");

  // Past the limit: the next line moves it aside and starts a new file.
  logboek_regel("twee");
  EXPECT_EQ(lees(log).substr(20), "twee\r\n");
  // The old log has taken the place of the "oud" that stood here.
  EXPECT_GT(*bestandsgrootte(vorige), 1'000'000u);
}

TEST(Logboek, WeergaveToontStaartVanOudLogboek) {
  TijdelijkeGegevensmap tijdelijk;
  maak_mappen(tijdelijk.gegevens());
  // 2 MB of two-byte characters, cut at an odd place by the 300,000-byte tail.
  std::string oud;
  while (oud.size() < 2'000'000) oud += "\xC3\xA9";
  oud += "\n";
  ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "logboek.txt.vorige", oud));
  ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "logboek.txt", "nieuw\r\n"));
  std::string tekst = logboek_tekst();
  EXPECT_TRUE(tekst.starts_with("Quorvel " + std::string(VERSIE) + "\r\n"));
  EXPECT_NE(tekst.find("\r\nTaal: "), std::string::npos);
  std::size_t begin = tekst.find("\r\n\r\n") + 4;
  EXPECT_EQ(tekst.substr(begin, 3), "\xEF\xBF\xBD");
  EXPECT_TRUE(tekst.ends_with("\xC3\xA9\nnieuw\r\n"));
  // The old log is 2,000,001 bytes, so its tail starts at offset 1,700,001, on the second byte of
  // a character. That byte becomes the 3 bytes of U+FFFD, the other 299,999 stay, and "nieuw" with
  // its line end adds 7.
  EXPECT_EQ(tekst.size() - begin, 3 + 299'999 + 7);
}

TEST(Logboek, WindowsRegel) {
  struct Geval {
    const char *product, *build, *weergave, *verwacht;
  };
  // The build decides between 10 and 11, whatever the product name says: 22631 becomes Windows 11,
  // 21999 stays 10, and "abc" leaves the name alone. Blanks around a value go, and an empty
  // display version leaves no double space.
  const Geval gevallen[] = {
      {"Windows 10 Pro", "22631", "23H2", "Windows 11 Pro 23H2 (build 22631)"},
      {"Windows 10 Pro", "19045", "22H2", "Windows 10 Pro 22H2 (build 19045)"},
      {"Windows 10 Home", "21999", "", "Windows 10 Home (build 21999)"},
      {" Windows 10 Pro ", "26100", " 24H2 ", "Windows 11 Pro 24H2 (build 26100)"},
      {"", "", "", " (build )"},
      {"Windows 10", "abc", "", "Windows 10 (build abc)"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(windows_regel(g.product, g.build, g.weergave), g.verwacht);
}
