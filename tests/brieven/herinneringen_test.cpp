// The reminder store: the protected file byte for byte as Python's json.dumps
// writes the same reminders, reading hostile payloads, numbering (fresh ids
// for shared ones), which reminders are due, a damaged file kept aside, the
// scheduled task's definition against a fixture, and the command-line quoting
// of the tool's arguments.
#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "brieven/herinneringen.h"
#include "kern/beschermd.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "tests/brieven/vaste_klok.h"
#include "tests/brieven/kapotte_opslag.h"
#include "tests/brieven/twee_schrijvers.h"
#include "tests/hulp/half_geschreven.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;

namespace {

std::string uit_hex(const std::string& hex) {
  std::string uit;
  if (hex == "-") return uit;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    uit.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return uit;
}

std::string lees_alles(const fs::path& p) { return lees_bestand(p).value_or("(ontbreekt)"); }

std::vector<std::uint64_t> ids(const std::vector<Herinnering>& lijst) {
  std::vector<std::uint64_t> uit;
  for (const auto& h : lijst) uit.push_back(h.id);
  return uit;
}

std::vector<std::string> watten(const std::vector<Herinnering>& lijst) {
  std::vector<std::string> uit;
  for (const auto& h : lijst) uit.push_back(h.wat);
  return uit;
}

class Herinneringen : public ::testing::Test {
 protected:
  void SetUp() override {
    laad_instellingen();
    ASSERT_TRUE(maak_mappen(map_.gegevens()));
  }
  void TearDown() override {
    (void)bewaar_herinneringen({});
    zet_taal_engels(false);
  }
  fs::path bestand() const { return map_.gegevens() / "herinneringen.dat"; }
  std::string logboek() const { return lees_bestand(map_.gegevens() / "logboek.txt").value_or(""); }
  TijdelijkeGegevensmap map_;
  VasteDag dag_{2026, 3, 1};
};

}  // namespace

TEST_F(Herinneringen, BestandZoalsPythonJson) {
  std::ifstream f(VERGELIJKING_MAP "/herinneringen_invoer.txt");
  ASSERT_TRUE(f) << VERGELIJKING_MAP;
  std::vector<Herinnering> lijst;
  std::string regel;
  while (std::getline(f, regel)) {
    std::istringstream s(regel);
    std::string v[4];
    std::uint64_t id = 0;
    for (auto& x : v) s >> x;
    s >> id;
    lijst.push_back({uit_hex(v[0]), uit_hex(v[1]), uit_hex(v[2]), uit_hex(v[3]), id});
  }
  ASSERT_EQ(lijst.size(), 3u);
  const std::string verwacht = lees_alles(VERGELIJKING_MAP "/herinneringen.json");
  EXPECT_EQ(herinneringen_naar_json(lijst), verwacht);
  ASSERT_TRUE(bewaar_herinneringen(lijst));
  EXPECT_EQ(lees_beschermd("herinneringen.dat"), verwacht);
  EXPECT_EQ(laad_herinneringen(), lijst);
  EXPECT_THAT(lees_alles(bestand()), ::testing::Not(HasSubstr("brief.pdf")));
  ASSERT_TRUE(bewaar_herinneringen({}));
  EXPECT_EQ(lees_beschermd("herinneringen.dat"), "[]");
}

// Each element gives a reminder or is skipped; ids that are missing, bad or
// already taken become fresh numbers above the highest, in file order.
TEST(HerinneringenLezen, Elementen) {
  struct Geval {
    std::string json;
    std::vector<std::string> wat;
    std::vector<std::uint64_t> id;
  };
  const Geval gevallen[] = {
      {"[]", {}, {}},
      {R"([{"datum":"2026-02-30","wat":"a","id":1},{"datum":"1899-12-31","wat":"b","id":2},)"
       R"({"datum":"2026-2-3","wat":"c","id":3}])",
       {"c"}, {3}},
      {R"([1,"x",null,[],{"datum":5,"wat":"a"},{"datum":"2026-01-01","wat":7,"id":4}])", {""}, {4}},
      // 2.0, -1, text, an exponent and a missing id read as 0: fresh numbers.
      {R"([{"datum":"2026-01-01","wat":"a","id":2.0},{"datum":"2026-01-01","wat":"b","id":-1},)"
       R"({"datum":"2026-01-01","wat":"c","id":"9"},{"datum":"2026-01-01","wat":"d","id":1e1},)"
       R"({"datum":"2026-01-01","wat":"e"},{"datum":"2026-01-01","wat":"f","id":5}])",
       {"a", "b", "c", "d", "e", "f"}, {6, 7, 8, 9, 10, 5}},
      // A repeated id: the first keeps it, the later one gets a fresh number.
      {R"([{"datum":"2026-05-01","wat":"a","id":4},{"datum":"2026-04-01","wat":"b","id":4},)"
       R"({"datum":"2026-04-01","wat":"c","id":2}])",
       {"b", "c", "a"}, {5, 2, 4}},
      // Sorted by date, the same dates in file order; other members ignored.
      {R"([{"datum":"2026-05-01","wat":"a","id":1,"x":[1]},{"datum":"2026-01-01","wat":"b","id":2},)"
       R"({"datum":"2026-05-01","wat":"c","id":3}])",
       {"b", "a", "c"}, {2, 1, 3}},
      // Past the highest number there is no number above: the lowest free one.
      {R"([{"datum":"2026-01-01","wat":"a","id":18446744073709551615},{"datum":"2026-01-01","wat":"b","id":1},)"
       R"({"datum":"2026-01-01","wat":"c","id":1}])",
       {"a", "b", "c"}, {18446744073709551615ull, 1, 2}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.json);
    auto lijst = herinneringen_uit_json(g.json);
    ASSERT_TRUE(lijst);
    EXPECT_EQ(watten(*lijst), g.wat);
    EXPECT_EQ(ids(*lijst), g.id);
  }
  for (const char* geen : {"", "{}", "\"[]\"", "[", "[1,]", "[{\"wat\":\"\xC3\x28\"}]"})
    EXPECT_EQ(herinneringen_uit_json(geen), std::nullopt) << geen;
}

TEST_F(Herinneringen, NummersEnVolgorde) {
  ASSERT_TRUE(voeg_herinnering_toe({2026, 3, 5}, "  eerste \r\n", "brief.pdf"));
  ASSERT_TRUE(voeg_herinnering_toe({2026, 3, 4}, "tweede", ""));
  ASSERT_TRUE(voeg_herinnering_toe({2026, 3, 5}, "derde", ""));
  auto lijst = laad_herinneringen();
  EXPECT_EQ(watten(lijst), (std::vector<std::string>{"tweede", "eerste", "derde"}));
  EXPECT_EQ(ids(lijst), (std::vector<std::uint64_t>{2, 1, 3}));
  EXPECT_EQ(lijst[1].datum, "2026-03-05");
  EXPECT_EQ(lijst[1].document, "brief.pdf");
  // Removing the highest number and adding gives that number again.
  ASSERT_TRUE(verwijder_herinnering(3));
  ASSERT_TRUE(voeg_herinnering_toe({2026, 3, 5}, "vierde", ""));
  EXPECT_EQ(ids(laad_herinneringen()), (std::vector<std::uint64_t>{2, 1, 3}));
  // An unknown id still saves.
  ASSERT_TRUE(verwijder_herinnering(99));
  EXPECT_EQ(laad_herinneringen().size(), 3u);
}

// Two reminders with one id in a damaged file: one Done removes only one.
TEST_F(Herinneringen, GedeeldNummerVerwijdertEr1) {
  ASSERT_TRUE(bewaar_beschermd("herinneringen.dat", R"([{"datum":"2026-03-02","wat":"a","id":0},)"
                                                    R"({"datum":"2026-03-02","wat":"b","id":0}])"));
  auto lijst = laad_herinneringen();
  ASSERT_EQ(ids(lijst), (std::vector<std::uint64_t>{1, 2}));
  ASSERT_TRUE(verwijder_herinnering(lijst[0].id));
  EXPECT_EQ(watten(laad_herinneringen()), (std::vector<std::string>{"b"}));
}

TEST_F(Herinneringen, TeMelden) {
  // Today is 1 March 2026.
  const std::vector<Herinnering> lijst = {
      {"2025-03-01", "een jaar geleden", "", "", 1}, {"2026-03-04", "over drie dagen", "", "", 2},
      {"2026-03-05", "over vier dagen", "", "", 3},  {"2026-03-01", "vandaag gemeld", "", "2026-03-01", 4},
      {"2026-03-01", "gisteren gemeld", "", "2026-02-28", 5}, {"+2026-3-2", "vrije vorm", "", "", 6},
  };
  ASSERT_TRUE(bewaar_herinneringen(lijst));
  EXPECT_EQ(watten(herinneringen_te_melden()),
            (std::vector<std::string>{"vrije vorm", "een jaar geleden", "gisteren gemeld", "over drie dagen"}));
  // The date stays as the file had it.
  EXPECT_EQ(laad_herinneringen()[0].datum, "+2026-3-2");
  {
    VasteDag morgen(2026, 3, 2);
    EXPECT_THAT(watten(herinneringen_te_melden()), ::testing::Contains("vandaag gemeld"));
    EXPECT_THAT(watten(herinneringen_te_melden()), ::testing::Contains("over vier dagen"));
  }
}

// Files that are not a list of reminders load as empty; before a save
// replaces one it is kept aside under a name of its own and logged.
TEST_F(Herinneringen, OnleesbaarBestandBlijftBewaard) {
  kapotte_bestanden_blijven_bewaard(
      {"herinneringen.dat", bestand(),
       [] { return laad_herinneringen().empty(); },
       [] {
         ASSERT_TRUE(voeg_herinnering_toe({2026, 4, 1}, "nieuw", ""));
         EXPECT_EQ(watten(laad_herinneringen()), (std::vector<std::string>{"nieuw"}));
       },
       [this] { return logboek(); }});
}

// The child of the test below: adds 60 reminders of its own, one by one,
// with a breath between them as any real writer has (a loop that takes the
// lock again the moment it lets go can keep the other process waiting past
// its bound on a busy machine).
TEST(HerinneringenKind, VoegtToe) {
  const auto wie = omgevingsvariabele("QUORVEL_KIND_HERINNERINGEN");
  if (!wie || wie->empty()) GTEST_SKIP() << "alleen als kindproces";
  laad_instellingen();
  for (int i = 0; i < 60; ++i) {
    const auto n = static_cast<std::uint32_t>(i);
    auto r = voeg_herinnering_toe({2027, 1 + n % 12, 1 + n % 28}, *wie + std::to_string(i), "");
    ASSERT_TRUE(r) << r.error();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Two processes that add reminders at the same time lose none of each
// other's, and every reminder has a number of its own.
TEST_F(Herinneringen, TweeProcessenVerliezenNiets) {
  draai_twee_schrijvers("QUORVEL_KIND_HERINNERINGEN", "HerinneringenKind.VoegtToe");
  const auto lijst = laad_herinneringen();
  const auto w = watten(lijst);
  const std::set<std::string> alle(w.begin(), w.end());
  EXPECT_EQ(lijst.size(), 120u);
  for (const char* wie : {"a", "b"})
    for (int i = 0; i < 60; ++i) EXPECT_EQ(alle.count(wie + std::to_string(i)), 1u) << wie << i;
  const auto nummers = ids(lijst);
  EXPECT_EQ(std::set<std::uint64_t>(nummers.begin(), nummers.end()).size(), lijst.size());
  EXPECT_TRUE(half_geschreven_in(map_.gegevens()).empty());
  EXPECT_TRUE(voer_schtasks_uit({"/Query", "/TN", std::string(TAAKNAAM)}));
}

TEST(Taakdefinitie, ZoalsHetVoorbeeld) {
  const std::string verwacht = lees_alles(bronmap() / "tests/brieven/fixtures/taak.xml");
  EXPECT_EQ(taakdefinitie("Quorvel: \"herinneringen\" & <post> 'x' \xC3\xA9",
                          "C:\\Program Files\\Q & Co\\quorvel \xC3\xAB.exe", {2026, 12, 14}),
            verwacht);
}

// As CommandLineToArgvW reads the line back.
TEST(WindowsArgument, Aanhalen) {
  const std::pair<std::string, std::string> gevallen[] = {
      {"/Create", "/Create"},
      {"", "\"\""},
      {"Quorvel herinneringen", "\"Quorvel herinneringen\""},
      {"C:\\a b\\", "\"C:\\a b\\\\\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"C:\\Q&Co\\'x'\\\xC3\xA9.xml", "C:\\Q&Co\\'x'\\\xC3\xA9.xml"},
  };
  for (const auto& [in, uit] : gevallen) EXPECT_EQ(windows_argument(in), uit) << in;
}
