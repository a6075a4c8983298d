// The check every protected store shares: a file that is not the store's
// list loads as empty and never crashes, and before the next save replaces
// it, it is kept whole beside it as "<name>.kapot" with a logbook line.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <random>
#include <string>

#include "kern/bestand.h"
#include "kern/beschermd.h"

struct KapotteOpslag {
  std::string naam;  // the store's file name in the data folder
  fs::path bestand;
  std::string logregel;
  std::function<bool()> laadt_leeg;
  // Saves one new entry and checks that it is then the only one.
  std::function<void()> bewaar_een;
  std::function<std::string()> logboek;
};

inline void kapotte_bestanden_blijven_bewaard(const KapotteOpslag& o) {
  std::mt19937 r(97);
  std::string willekeurig(4096, '\0');
  for (char& c : willekeurig) c = static_cast<char>(r());
  const fs::path kapot = fs::path(o.bestand) += ".kapot";
  struct Geval {
    const char* wat;
    std::function<void()> maak;
  } gevallen[] = {
      {"willekeurige bytes", [&] { ASSERT_TRUE(schrijf_bestand(o.bestand, willekeurig)); }},
      {"leeg bestand", [&] { ASSERT_TRUE(schrijf_bestand(o.bestand, "")); }},
      {"geen JSON", [&] { ASSERT_TRUE(bewaar_beschermd(o.naam, "dit is geen json")); }},
      {"een object", [&] { ASSERT_TRUE(bewaar_beschermd(o.naam, "{\"tekst\":\"x\",\"wat\":\"x\"}")); }},
      {"diep genest", [&] { ASSERT_TRUE(bewaar_beschermd(o.naam, std::string(100000, '['))); }},
      {"ongeldige UTF-8", [&] { ASSERT_TRUE(bewaar_beschermd(o.naam, "[{\"tekst\":\"\xC3\x28\",\"wat\":\"\xC3\x28\"}]")); }},
      {"1 GB", [&] {
         ASSERT_TRUE(schrijf_bestand(o.bestand, "x"));
         fs::resize_file(o.bestand, 1ull << 30);
       }},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.wat);
    std::error_code ec;
    fs::remove(kapot, ec);
    g.maak();
    const auto grootte = fs::file_size(o.bestand);
    EXPECT_TRUE(o.laadt_leeg());
    o.bewaar_een();
    ASSERT_TRUE(fs::exists(kapot));
    EXPECT_EQ(fs::file_size(kapot), grootte);
    EXPECT_THAT(o.logboek(), ::testing::HasSubstr(o.logregel));
    ASSERT_TRUE(fs::remove(o.bestand));
  }
  fs::remove(kapot);
  // A missing file is no damage: nothing is kept aside.
  o.bewaar_een();
  EXPECT_FALSE(fs::exists(kapot));
}
