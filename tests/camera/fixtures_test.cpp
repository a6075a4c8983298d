// Every committed code picture (made by maak_fixtures.py with zint, qrencode
// and ImageMagick) reads to exactly the codes it holds: the same texts under
// Wine as natively.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "camera/codelezer.h"
#include "tests/camera/codebeelden.h"

TEST(Codefixtures, ElkBeeldGeeftPreciesZijnCodes) {
  auto lijst = lees_bestand(codebeeld_pad("codes.jsonl"));
  ASSERT_TRUE(lijst);
  std::map<std::string, std::set<std::pair<std::string, std::string>>> verwacht;
  std::size_t begin = 0;
  while (begin < lijst->size()) {
    std::size_t eind = lijst->find('\n', begin);
    if (eind == std::string::npos) eind = lijst->size();
    auto j = nlohmann::json::parse(lijst->substr(begin, eind - begin));
    verwacht[j["bestand"].get<std::string>()].insert({j["formaat"].get<std::string>(), j["tekst"].get<std::string>()});
    begin = eind + 1;
  }
  ASSERT_GT(verwacht.size(), 20u);
  for (const auto& [bestand, codes] : verwacht) {
    std::set<std::pair<std::string, std::string>> gelezen;
    for (const auto& c : lees_codes_uit(grijs_codebeeld(bestand))) gelezen.insert({formaatnaam(c.formaat), c.tekst});
    EXPECT_EQ(gelezen, codes) << bestand;
  }
}
