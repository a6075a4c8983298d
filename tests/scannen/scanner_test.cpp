// The chosen scanner: its stored JSON, written byte for byte and read
// leniently, and the two settings it is kept in.
#include "scannen/scanner.h"

#include <gtest/gtest.h>

#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "tests/hulp/testhulp.h"

// Whole strings are compared, so a change in key order, spacing or escaping fails here. An absent
// optional is still written, as null, which keeps all seven keys in every record.
TEST(ScannerJson, SchrijftDeZevenLedenCompactInAlfabetischeVolgorde) {
  // The initialisers follow the struct's order (kind, id, name, reserve, wia, glass plate,
  // feeder), not the alphabetical order of the JSON.
  Scanner escl{ScannerSoort::Escl, "http://192.168.1.20:80/eSCL", "Alpha (netwerk)", std::nullopt, std::nullopt,
               true, false};
  EXPECT_EQ(scanner_naar_json(escl),
            R"j({"glasplaat":true,"id":"http://192.168.1.20:80/eSCL","invoer":false,"naam":"Alpha (netwerk)",)j"
            R"j("reserve":null,"soort":"escl","wia":null})j");
  Scanner windows{ScannerSoort::Windows, "\\\\?\\SWD#1", "Bèta \"X\"\n\x01", "https://10.0.0.2:443/eSCL", "{6BDD}",
                  false, true};
  EXPECT_EQ(scanner_naar_json(windows),
            R"j({"glasplaat":false,"id":"\\\\?\\SWD#1","invoer":true,"naam":"Bèta \"X\"\n\u0001",)j"
            R"j("reserve":"https://10.0.0.2:443/eSCL","soort":"windows","wia":"{6BDD}"})j");
}

TEST(ScannerJson, HeenEnTerugGeeftHetzelfdeRecord) {
  // The second record holds empty strings in both optionals: they must come back as present but
  // empty, not as nullopt. The third shows that an empty id and name are still accepted.
  for (const Scanner& s : {Scanner{ScannerSoort::Wia, "{id}\\0001", "Gamma", std::nullopt, std::nullopt, true, true},
                           Scanner{ScannerSoort::Windows, "w", "Delta \\ \t", "", "", false, false},
                           Scanner{ScannerSoort::Escl, "", "", std::nullopt, std::nullopt, true, false}}) {
    auto terug = scanner_uit_json(scanner_naar_json(s));
    ASSERT_TRUE(terug.has_value()) << scanner_naar_json(s);
    EXPECT_EQ(*terug, s);
  }
}

TEST(ScannerJson, LeestLeden) {
  struct Geval {
    const char* json;
    // When this is false the row leaves out the remaining fields; they become false and the loop
    // never compares them.
    bool gelezen;
    bool glasplaat, invoer;
    bool reserve, wia;
  };
  // The id, soort and naam must all be strings, and soort must match in exact lower case.
  // Everything else is lenient: a flag that is missing or no boolean falls back to glass plate
  // true and feeder false, so "ja" and 1 give true and false. For reserve and wia an empty string
  // counts as present, null or a number as absent.
  const Geval gevallen[] = {
      {R"j({"id":"x","soort":"wia","naam":"Scanner"})j", true, true, false, false, false},
      {R"j({"naam":"S","soort":"escl","id":"x","extra":[1,{"id":2}]})j", true, true, false, false, false},
      {R"j({"id":"x","soort":"wia","naam":"S","glasplaat":"ja","invoer":1})j", true, true, false, false, false},
      {R"j({"id":"x","soort":"wia","naam":"S","glasplaat":false,"invoer":true})j", true, false, true, false, false},
      {R"j({"id":"x","soort":"windows","naam":"S","reserve":"","wia":7})j", true, true, false, true, false},
      {R"j({"id":"x","soort":"windows","naam":"S","reserve":null,"wia":"w"})j", true, true, false, false, true},
      {R"j({"id":"x","soort":"WIA","naam":"S"})j", false},
      {R"j({"id":"x","soort":"Escl","naam":"S"})j", false},
      {R"j({"id":1,"soort":"wia","naam":"S"})j", false},
      {R"j({"id":"x","soort":"wia"})j", false},
      {R"j(["id","x"])j", false},
      {R"j({"id":"x","soort":"wia","naam":"S")j", false},
      {"", false},
      {"null", false},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.json);
    auto s = scanner_uit_json(g.json);
    // A mismatch ends the whole test, so later rows do not run; the trace names the row that
    // failed.
    ASSERT_EQ(s.has_value(), g.gelezen);
    if (!s) continue;
    EXPECT_EQ(s->glasplaat, g.glasplaat);
    EXPECT_EQ(s->invoer, g.invoer);
    EXPECT_EQ(s->reserve.has_value(), g.reserve);
    EXPECT_EQ(s->wia.has_value(), g.wia);
  }
}

TEST(StandaardScanner, BewaartJsonDanNaamDanLogregel) {
  TijdelijkeGegevensmap map;
  laad_instellingen();
  EXPECT_FALSE(laad_standaard_scanner().has_value());
  Scanner s{ScannerSoort::Escl, "http://127.0.0.2:80/eSCL", "Epsilon (netwerk)j", std::nullopt, std::nullopt, true,
            true};
  bewaar_standaard_scanner(s);
  EXPECT_EQ(lees_instelling("standaard_scanner"), scanner_naar_json(s));
  EXPECT_EQ(lees_instelling("scanner"), "Epsilon (netwerk)j");
  // An empty optional compares unequal to a Scanner, so this also fails cleanly when nothing is
  // loaded.
  EXPECT_EQ(laad_standaard_scanner(), s);
  auto logboek = lees_bestand(instellingen_map() / "logboek.txt");
  ASSERT_TRUE(logboek.has_value());
  EXPECT_NE(logboek->find("Standaardscanner: Epsilon (netwerk)j"), std::string::npos);
  // Written by an older or foreign hand: read, not trusted.
  zet_instelling("standaard_scanner", "{kapot");
  // The name is still in the "scanner" setting, but unreadable JSON yields no scanner at all, not
  // one with only a name.
  EXPECT_FALSE(laad_standaard_scanner().has_value());
}
