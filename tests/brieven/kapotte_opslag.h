// The check every protected store shares: a file that is not the store's
// list loads as empty and never crashes, and before the next save replaces
// it, it is kept whole beside it with a logbook line, under a name of its own
// each time (".kapot", ".kapot-2", ...), and named once to the user.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kern/bestand.h"
#include "kern/beschermd.h"
#include "kern/opzij.h"

struct KapotteOpslag {
  std::string naam;  // the store's file name in the data folder
  fs::path bestand;
  std::function<bool()> laadt_leeg;
  // Saves one new entry and checks that it is then the only one.
  std::function<void()> bewaar_een;
  std::function<std::string()> logboek;
};

inline void kapotte_bestanden_blijven_bewaard(const KapotteOpslag& o) {
  std::mt19937 r(97);
  std::string willekeurig(4096, '\0');
  for (char& c : willekeurig) c = static_cast<char>(r());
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
  std::vector<std::pair<fs::path, std::uintmax_t>> kopieen;
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.wat);
    fs::path kapot = o.bestand;
    kapot += kopieen.empty() ? std::string(".kapot") : ".kapot-" + std::to_string(kopieen.size() + 1);
    g.maak();
    kopieen.emplace_back(kapot, fs::file_size(o.bestand));
    EXPECT_TRUE(o.laadt_leeg());
    o.bewaar_een();
    // This copy beside every earlier one, each whole.
    for (const auto& [p, grootte] : kopieen) {
      ASSERT_TRUE(fs::exists(p)) << pad_tekst(p);
      EXPECT_EQ(fs::file_size(p), grootte) << pad_tekst(p);
    }
    EXPECT_THAT(o.logboek(),
                ::testing::HasSubstr(o.naam + " kon niet worden gelezen en is bewaard als " +
                                     pad_tekst(kapot.filename()) + "."));
    EXPECT_EQ(neem_opzij_gezet(), std::vector<fs::path>{kapot});
    EXPECT_TRUE(neem_opzij_gezet().empty());
    ASSERT_TRUE(fs::remove(o.bestand));
  }
  // A missing file is no damage: nothing is kept aside.
  o.bewaar_een();
  EXPECT_TRUE(neem_opzij_gezet().empty());
}
