// My post: the protected file written byte for byte as Python's json.dumps
// writes the same entries, recording a shown document, the 300 limit,
// removing and changing the entry that is still the chosen one, clearing,
// hostile files that load as empty and are kept aside before a save, the
// line of an entry and the search.
#include <gmock/gmock.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "brieven/post.h"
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
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) uit.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return uit;
}

std::string lees_alles(const fs::path& p) { return lees_bestand(p).value_or("(ontbreekt)"); }

Document brief(const std::string& titel, const std::string& tekst) { return document_uit_tekst(titel, tekst); }

Poststuk stuk(const std::string& naam, const std::string& tekst, const std::string& pad = "") {
  return {"2026-01-01 09:00", naam, "", pad, tekst, "overig"};
}

class Post : public ::testing::Test {
 protected:
  void SetUp() override {
    laad_instellingen();
    ASSERT_TRUE(maak_mappen(map_.gegevens()));
  }
  void TearDown() override { zet_taal_engels(false); }
  fs::path bestand() const { return map_.gegevens() / "mijn-post.dat"; }
  std::string logboek() const { return lees_bestand(map_.gegevens() / "logboek.txt").value_or(""); }
  TijdelijkeGegevensmap map_;
  VasteDag dag_{2026, 5, 10, 14, 5};
};

}  // namespace

// The file is exactly what json.dumps(entries, sort_keys=True,
// separators=(',', ':'), ensure_ascii=False) gives, and reads back the same.
TEST_F(Post, BestandZoalsPythonJson) {
  std::ifstream f(VERGELIJKING_MAP "/post_invoer.txt");
  ASSERT_TRUE(f) << VERGELIJKING_MAP;
  std::vector<Poststuk> stukken;
  std::string regel;
  while (std::getline(f, regel)) {
    std::istringstream s(regel);
    std::string v[6];
    for (auto& x : v) s >> x;
    stukken.push_back({uit_hex(v[0]), uit_hex(v[1]), uit_hex(v[2]), uit_hex(v[3]), uit_hex(v[4]), uit_hex(v[5])});
  }
  ASSERT_EQ(stukken.size(), 3u);
  std::string verwacht = lees_alles(VERGELIJKING_MAP "/post.json");
  ASSERT_TRUE(bewaar_mijn_post(stukken));
  EXPECT_EQ(lees_beschermd("mijn-post.dat"), verwacht);
  EXPECT_EQ(post_naar_json(stukken), verwacht);
  EXPECT_EQ(laad_mijn_post(), stukken);
  // The payload is really protected: the bytes on disk are not the JSON.
  EXPECT_THAT(lees_alles(bestand()), ::testing::Not(HasSubstr("Belastingdienst")));
  ASSERT_TRUE(bewaar_mijn_post({}));
  EXPECT_EQ(lees_beschermd("mijn-post.dat"), "[]");
}

TEST_F(Post, ElementenLezen) {
  struct Geval {
    std::string json;
    std::optional<std::vector<Poststuk>> verwacht;
  } gevallen[] = {
      {"[]", std::vector<Poststuk>{}},
      {" [ { \"tekst\" : \"Belastingdienst\" , \"naam\":\"a\" } ] ",
       std::vector<Poststuk>{{"", "a", "", "", "Belastingdienst", "belasting"}}},
      {"[{\"soort\":\"\",\"tekst\":\"Belastingdienst\"}]", std::vector<Poststuk>{{"", "", "", "", "Belastingdienst", ""}}},
      {"[{\"soort\":\"brieven\"}]", std::vector<Poststuk>{{"", "", "", "", "", "brieven"}}},
      {"[1,\"x\",null,[{\"naam\":\"n\"}],true]", std::vector<Poststuk>(5, Poststuk{"", "", "", "", "", "overig"})},
      {"[{\"datum\":5,\"naam\":null,\"afzender\":[\"a\"],\"pad\":{\"pad\":\"p\"},\"tekst\":false,\"soort\":1.5e999}]",
       std::nullopt},
      {"[{\"datum\":5,\"naam\":null,\"afzender\":[\"a\"],\"pad\":{\"pad\":\"p\"},\"tekst\":false,\"soort\":1}]",
       std::vector<Poststuk>{{"", "", "", "", "", "overig"}}},
      {"[{\"extra\":{\"tekst\":\"x\"},\"naam\":\"n\",\"naam\":\"m\",\"soort\":\"zorg\",\"soort\":7}]",
       std::vector<Poststuk>{{"", "m", "", "", "", "overig"}}},
      {"[{\"naam\":\"\\u00e9\\ud83d\\ude00\\\"\\/\"}]", std::vector<Poststuk>{{"", "é😀\"/", "", "", "", "overig"}}},
      {"{\"tekst\":\"x\"}", std::nullopt},
      {"\"[]\"", std::nullopt},
      {"", std::nullopt},
      {"[] []", std::nullopt},
      {"[{\"naam\":\"a\"},", std::nullopt},
      {"[{\"naam\":\"\xff\"}]", std::nullopt},
      {"[{\"naam\":\"\\ud800\"}]", std::nullopt},
      {std::string("[\0]", 3), std::nullopt},
      {std::string(100000, '[') + std::string(100000, ']'), std::vector<Poststuk>{{"", "", "", "", "", "overig"}}},
      {"[{\"tekst\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"naam\":\"n\"}]",
       std::vector<Poststuk>{{"", "n", "", "", "", "overig"}}},
      {std::string(100000, '['), std::nullopt},
      {std::string(100000, '{'), std::nullopt},
  };
  for (const auto& g : gevallen) EXPECT_EQ(post_uit_json(g.json), g.verwacht) << g.json.substr(0, 80);
}

// Files that are not a list of entries load as empty, never crash; before a
// save replaces one it is kept aside under a name of its own and logged.
TEST_F(Post, VijandigeBestandenLadenLeegEnBlijvenBewaard) {
  kapotte_bestanden_blijven_bewaard({"mijn-post.dat", bestand(),
                                     [] { return laad_mijn_post().empty(); },
                                     [this] {
                                       voeg_toe_aan_post(brief("nieuw.txt", "Nieuwe brief"), "");
                                       auto stukken = laad_mijn_post();
                                       ASSERT_EQ(stukken.size(), 1u);
                                       EXPECT_EQ(stukken[0].tekst, "Nieuwe brief\r\n");
                                     },
                                     [this] { return logboek(); }});
}

TEST_F(Post, OpnemenVolgensDeInstelling) {
  struct Geval {
    std::optional<std::string> instelling;
    bool opgenomen;
  } gevallen[] = {{std::nullopt, true}, {"ja", true}, {"nee", false}, {"Ja", false}, {"", false}};
  for (const auto& g : gevallen) {
    std::error_code ec;
    fs::remove(bestand(), ec);
    Instellingen waarden;
    if (g.instelling) waarden["mijn_post"] = *g.instelling;
    ASSERT_TRUE(maak_mappen(map_.gegevens()));
    ASSERT_TRUE(schrijf_bestand(map_.gegevens() / "instellingen.txt", maak_instellingentekst(waarden)));
    laad_instellingen();
    ASSERT_EQ(lees_instelling("mijn_post"), g.instelling);
    voeg_toe_aan_post(brief("brief.pdf", "Belastingdienst\nUw aanslag"), "C:\\brief.pdf");
    EXPECT_EQ(fs::exists(bestand()), g.opgenomen) << g.instelling.value_or("(geen)");
    if (!g.opgenomen) continue;
    auto stukken = laad_mijn_post();
    ASSERT_EQ(stukken.size(), 1u);
    EXPECT_EQ(stukken[0], (Poststuk{"2026-05-10 14:05", "brief.pdf", "Belastingdienst", "C:\\brief.pdf",
                                    "Belastingdienst\r\nUw aanslag\r\n", "belasting"}));
  }
}


TEST_F(Post, OpnemenVervangtEnBegrenst) {
  voeg_toe_aan_post(brief("a.txt", "Tekst A"), "/map/a.txt");
  voeg_toe_aan_post(brief("scan", "Tekst B"), "");
  voeg_toe_aan_post(brief("scan", "Tekst C"), "");
  const std::string voor = lees_alles(bestand());
  // Empty text, or white space only: nothing is written.
  voeg_toe_aan_post(brief("leeg", ""), "");
  voeg_toe_aan_post(brief("leeg", " \u00A0\n\t"), "/map/leeg.txt");
  EXPECT_EQ(lees_alles(bestand()), voor);

  // The same path replaces its entry although the text changed; the same
  // text replaces an entry without a path; an empty path matches no path.
  voeg_toe_aan_post(brief("a.txt", "Tekst A, gewijzigd"), "/map/a.txt");
  voeg_toe_aan_post(brief("scan 2", "Tekst B"), "");
  voeg_toe_aan_post(brief("d", "Tekst D"), "");
  std::vector<std::string> namen;
  for (const auto& s : laad_mijn_post()) namen.push_back(s.naam + "|" + s.pad);
  EXPECT_EQ(namen, (std::vector<std::string>{"d|", "scan 2|", "a.txt|/map/a.txt", "scan|"}));

  // A full My post stays at 300: the new one first, the oldest gone.
  std::vector<Poststuk> vol;
  for (int i = 0; i < 300; ++i) vol.push_back(stuk("brief " + std::to_string(i), "Tekst " + std::to_string(i)));
  ASSERT_TRUE(bewaar_mijn_post(vol));
  voeg_toe_aan_post(brief("nieuw", "Nieuwe tekst"), "");
  auto stukken = laad_mijn_post();
  ASSERT_EQ(stukken.size(), 300u);
  EXPECT_EQ(stukken.front().naam, "nieuw");
  EXPECT_EQ(stukken[1].naam, "brief 0");
  EXPECT_EQ(stukken.back().naam, "brief 298");
}

TEST_F(Post, VerwijderenOpPlaats) {
  ASSERT_TRUE(bewaar_mijn_post({stuk("a", "A"), stuk("b", "B")}));
  ASSERT_TRUE(verwijder_uit_post(5));
  EXPECT_EQ(laad_mijn_post().size(), 2u);
  ASSERT_TRUE(verwijder_uit_post(0));
  ASSERT_EQ(laad_mijn_post().size(), 1u);
  EXPECT_EQ(laad_mijn_post()[0].naam, "b");
  // Without a file the empty list is written.
  ASSERT_TRUE(fs::remove(bestand()));
  ASSERT_TRUE(verwijder_uit_post(0));
  EXPECT_EQ(lees_beschermd("mijn-post.dat"), "[]");
}

// Reading a letter again keeps the kind the user gave it by hand, whether it
// is found by its text or by its file; a kind the text itself gives follows
// the new text.
TEST_F(Post, HandGekozenSoortBlijft) {
  struct Geval {
    std::string pad, tekst_na;
    std::optional<std::string> hand;  // the kind set in between, if any
    std::string verwacht;
  };
  const Geval gevallen[] = {
      {"", "Belastingdienst\nUw aanslag", "zorg", "zorg"},
      {"/map/a.pdf", "Belastingdienst\nUw aanslag, gewijzigd", "bank", "bank"},
      {"/map/a.pdf", "Zorgverzekeraar\nUw premie zorgverzekering", std::nullopt, "zorg"},
  };
  for (const auto& g : gevallen) {
    std::error_code ec;
    fs::remove(bestand(), ec);
    voeg_toe_aan_post(brief("a.pdf", "Belastingdienst\nUw aanslag"), g.pad);
    ASSERT_EQ(laad_mijn_post().at(0).soort, "belasting");
    if (g.hand) {
      ASSERT_TRUE(zet_postsoort(laad_mijn_post().at(0), *g.hand));
    }
    voeg_toe_aan_post(brief("a.pdf", g.tekst_na), g.pad);
    const auto stukken = laad_mijn_post();
    ASSERT_EQ(stukken.size(), 1u) << g.verwacht;
    EXPECT_EQ(stukken[0].soort, g.verwacht) << g.pad;
  }
}

// A letter recorded while the window's lists were open moves the chosen
// entry down: removing or changing it still hits that entry, and an entry
// that is gone changes nothing.
TEST_F(Post, WijzigtHetGekozenStukWaarHetNuStaat) {
  ASSERT_TRUE(bewaar_mijn_post({stuk("a", "A"), stuk("b", "B"), stuk("c", "C")}));
  const Poststuk gekozen = laad_mijn_post()[1];
  voeg_toe_aan_post(brief("nieuw", "Nieuw"), "");
  ASSERT_TRUE(zet_postsoort(gekozen, "zorg"));
  auto stukken = laad_mijn_post();
  ASSERT_EQ(stukken.size(), 4u);
  EXPECT_EQ(stukken[1].naam, "a");
  EXPECT_EQ(stukken[1].soort, "overig");
  EXPECT_EQ(stukken[2].naam, "b");
  EXPECT_EQ(stukken[2].soort, "zorg");

  Poststuk nu = stukken[2];
  voeg_toe_aan_post(brief("nog een", "Nog een"), "");
  ASSERT_TRUE(verwijder_poststuk(nu));
  std::vector<std::string> namen;
  for (const auto& s : laad_mijn_post()) namen.push_back(s.naam);
  EXPECT_EQ(namen, (std::vector<std::string>{"nog een", "nieuw", "a", "c"}));

  const std::string voor = lees_alles(bestand());
  ASSERT_TRUE(verwijder_poststuk(nu));
  ASSERT_TRUE(zet_postsoort(nu, "bank"));
  EXPECT_EQ(lees_alles(bestand()), voor);
  // Same name and text but another date is another entry.
  Poststuk ander = laad_mijn_post()[2];
  ander.datum = "2025-01-01 09:00";
  ASSERT_TRUE(verwijder_poststuk(ander));
  EXPECT_EQ(laad_mijn_post().size(), 4u);
}

TEST_F(Post, Wissen) {
  ASSERT_TRUE(bewaar_mijn_post({stuk("a", "A", pad_tekst(map_.map() / "brief.txt"))}));
  ASSERT_TRUE(schrijf_bestand(map_.map() / "brief.txt", "A"));
  EXPECT_TRUE(wis_mijn_post());
  EXPECT_FALSE(fs::exists(bestand()));
  EXPECT_TRUE(fs::exists(map_.map() / "brief.txt"));
  EXPECT_TRUE(wis_mijn_post());  // nothing to clear is no failure
  // A file that cannot be deleted is reported with the system's text.
  ASSERT_TRUE(maak_mappen(bestand() / "bezet"));
  auto r = wis_mijn_post();
  ASSERT_FALSE(r);
  EXPECT_FALSE(r.error().empty());
  EXPECT_TRUE(fs::exists(bestand()));
}

TEST_F(Post, Regel) {
  struct Geval {
    Poststuk stuk;
    const char* nl;
    const char* en;
  } gevallen[] = {
      {{"2026-03-02 14:05", "brief.pdf", "Belastingdienst", "", "", ""},
       "2 maart 2026, 14.05 - Belastingdienst - brief.pdf",
       "2 March 2026, 14.05 - Belastingdienst - brief.pdf"},
      {{"2026-03-02 14:05", "Gemeente", "Gemeente", "", "", ""}, "2 maart 2026, 14.05 - Gemeente", "2 March 2026, 14.05 - Gemeente"},
      {{"gisteren", "", "", "", "", ""}, "gisteren,  - ", "gisteren,  - "},
      {{"2026-03-02", "a", "", "", "", ""}, "2 maart 2026,  - a", "2 March 2026,  - a"},
      {{"2026-02-30 08:00", "a", "", "", "", ""}, "2026-02-30 08:00, 08.00 - a", "2026-02-30 08:00, 08.00 - a"},
      {{"éééééééééé 12:34", "a", "", "", "", ""}, "éééééééééé 12:34, 12.34 - a", "éééééééééé 12:34, 12.34 - a"},
  };
  for (bool engels : {false, true}) {
    zet_taal_engels(engels);
    for (const auto& g : gevallen) EXPECT_EQ(post_regel(g.stuk), engels ? g.en : g.nl);
  }
}

TEST_F(Post, Zoeken) {
  std::vector<Poststuk> stukken = {
      {"2026-03-02 14:05", "aanslag.pdf", "Belastingdienst", "", "Uw zorgtoeslag 2026", "belasting"},
      {"2026-03-01 09:00", "menu", "Café De Hoek", "", "Koffie en thee", "overig"},
      {"2025-12-24 10:00", "KERST.TXT", "", "", "Fijne feestdagen", "overig"},
  };
  using P = std::vector<std::size_t>;
  struct Geval {
    const char* zoek;
    P gevonden;
  } gevallen[] = {
      {"belastingdienst", {0}}, {"cafe", {1}},         {"CAFÉ hoek", {1}}, {"koffie thee", {1}},
      {"koffie feest", {}},     {"toeslag", {0}},      {"", {0, 1, 2}},    {" \t ", {0, 1, 2}},
      {"2026-03", {0, 1}},      {"kerst.txt", {2}},    {"ËËN", {}},        {"zorgtoeslag 2026 aanslag", {0}},
  };
  for (const auto& g : gevallen) EXPECT_EQ(zoek_in_post(stukken, g.zoek), g.gevonden) << g.zoek;
  EXPECT_EQ(zonder_accenten("ÀÁÂÄ èéêë ìíîï ÒÓÔÖ ùúûü ãåçñõøýÿæß"), "aaaa eeee iiii oooo uuuu ãåçñõøýÿæß");
}

// The child of the test below: records 100 letters of its own, one by one.
TEST(PostKind, NeemtBrievenOp) {
  const auto wie = omgevingsvariabele("QUORVEL_KIND_POST");
  if (!wie || wie->empty()) GTEST_SKIP() << "alleen als kindproces";
  laad_instellingen();
  for (int i = 0; i < 100; ++i) {
    const std::string naam = *wie + std::to_string(i);
    auto r = voeg_toe_aan_post(brief(naam, "Brief " + naam), "");
    ASSERT_TRUE(r) << r.error();
  }
}

// Two processes that record letters at the same time lose none of each
// other's, and leave no new file behind.
TEST(PostTweeProcessen, VerliezenNiets) {
  TijdelijkeGegevensmap map;
  ASSERT_TRUE(maak_mappen(map.gegevens()));
  draai_twee_schrijvers("QUORVEL_KIND_POST", "PostKind.NeemtBrievenOp");
  std::set<std::string> namen;
  for (const auto& s : laad_mijn_post()) namen.insert(s.naam);
  EXPECT_EQ(namen.size(), 200u);
  for (const char* wie : {"a", "b"})
    for (int i = 0; i < 100; ++i) EXPECT_EQ(namen.count(wie + std::to_string(i)), 1u) << wie << i;
  EXPECT_TRUE(half_geschreven_in(map.gegevens()).empty());
  EXPECT_FALSE(fs::exists(map.gegevens() / "mijn-post.dat.kapot"));
}
