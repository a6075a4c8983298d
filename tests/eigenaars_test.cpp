// Every Win32 and COM handle of the program has its owner in
// kern/win_eigenaars.h: nowhere else do the program's sources let one go by
// hand. A call written by hand fails here, with the file and the line.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kern/bestand.h"
#include "tests/hulp/testhulp.h"

namespace {

// The calls that let a handle go; the owners make them.
constexpr std::array<std::string_view, 12> LOSLATEN{
    "->Release()", ".Release()", "CloseHandle(", "DeleteObject(", "DestroyIcon(", "DestroyCursor(",
    "DestroyAcceleratorTable(", "RegCloseKey(", "DeleteDC(", "ReleaseDC(", "SysFreeString(", "CoTaskMemFree(",
};

// The places in one source that let a handle go by hand, as "file:line: call".
std::vector<std::string> met_de_hand(std::string_view naam, std::string_view bron) {
  std::vector<std::string> uit;
  std::size_t nummer = 0;
  while (!bron.empty()) {
    const std::size_t eind = bron.find('\n');
    std::string_view regel = bron.substr(0, eind);
    bron.remove_prefix(eind == std::string_view::npos ? bron.size() : eind + 1);
    ++nummer;
    // What a comment says is no call.
    if (const std::size_t opmerking = regel.find("//"); opmerking != std::string_view::npos)
      regel = regel.substr(0, opmerking);
    for (std::string_view aanroep : LOSLATEN) {
      const std::size_t plek = regel.find(aanroep);
      if (plek == std::string_view::npos) continue;
      // "::CloseHandle(" is the same call; "MyCloseHandle(" is another.
      const char ervoor = plek > 0 ? regel[plek - 1] : ' ';
      const bool deel_van_naam = aanroep.front() != '-' && aanroep.front() != '.' &&
                                 (std::isalnum(static_cast<unsigned char>(ervoor)) || ervoor == '_');
      if (!deel_van_naam) uit.push_back(std::string(naam) + ":" + std::to_string(nummer) + ": " + std::string(aanroep));
    }
  }
  return uit;
}

}  // namespace

TEST(Eigenaars, NiemandLaatEenHandvatMetDeHandLos) {
  std::set<std::string> paden;
  std::size_t gelezen = 0;
  for (const std::string_view map : {"kern", "pdfmotor", "documenten", "vensters", "taalmodel", "camera", "codes",
                                     "scannen", "invullen", "controle", "brieven", "proef"}) {
    const fs::path wortel = bronmap() / pad(map);
    if (!fs::is_directory(wortel)) continue;
    for (const auto& item : fs::recursive_directory_iterator(wortel)) {
      const std::string naam = pad_tekst(item.path().filename());
      if (!item.is_regular_file() || !(naam.ends_with(".cpp") || naam.ends_with(".h"))) continue;
      std::string relatief = pad_tekst(fs::relative(item.path(), bronmap()));
      std::replace(relatief.begin(), relatief.end(), '\\', '/');
      if (relatief == "kern/win_eigenaars.h" || !paden.insert(relatief).second) continue;
      auto bron = lees_bestand(item.path());
      ASSERT_TRUE(bron) << relatief;
      ++gelezen;
      for (const auto& plek : met_de_hand(relatief, *bron)) ADD_FAILURE() << plek << " (use an owner of kern/win_eigenaars.h)";
    }
  }
  EXPECT_GT(gelezen, 400u);
}

// The check itself, on small sources of its own.
TEST(Eigenaars, HerkentAanroepenMetDeHand) {
  EXPECT_EQ(met_de_hand("a.cpp", "  if (p) p->Release();\n"), (std::vector<std::string>{"a.cpp:1: ->Release()"}));
  EXPECT_EQ(met_de_hand("b.cpp", "x;\n::CloseHandle(h);\n"), (std::vector<std::string>{"b.cpp:2: CloseHandle("}));
  EXPECT_TRUE(met_de_hand("c.cpp", "// CloseHandle(h) happens in the owner\nMijnCloseHandle(h);\n").empty());
}
