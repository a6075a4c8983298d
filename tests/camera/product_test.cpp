// Products by their barcode: the check digit, the reply reader, the text the
// user hears, and the look-up against four stand-in databases on loopback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "camera/product.h"
#include "kern/bestand.h"
#include "kern/teksten.h"
#include "tests/hulp/nepserver.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Reads from the source tree, so the tests need the sources at hand and not only the built
// program.
std::string fixture(std::string_view naam) {
  return lees_bestand(bronmap() / "tests" / "camera" / "fixtures" / "product" / pad(naam)).value();
}

// Sets English for texts and allergen names, and puts Dutch back because the setting outlives the
// test.
class ProductEngels : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override { zet_taal_engels(false); }
};

}  // namespace

// From the right, the digits before the check digit weigh 3, 1, 3 and so on, and the check digit
// fills the sum up to a multiple of ten: 8710398527899 gives 141, so 9. Only 8, 12, 13 and 14
// digits appear here as valid lengths. White space around the code is ignored, but any other
// character inside it makes the code invalid, also a digit outside ASCII.
TEST(Streepjescode, Controlecijfer) {
  struct Geval {
    const char* code;
    bool geldig;
  } gevallen[] = {
      {"96385074", true},         {"96385075", false},        // EAN-8
      {"036000291452", true},     {"036000291453", false},    // UPC-A
      {"8710398527899", true},    {"8710398527898", false},   // EAN-13
      {"18710398527896", true},   {"18710398527897", false},  // GTIN-14
      {" 8710398527899", true},   {"8710398527899\r\n", true},
      {"0306406152", false},                                  // ten digits, an old ISBN
      {"871039852789X", false},   {"87103985-7899", false},   {"", false},
      {"８710398527899", false},                              // a full-width digit
  };
  for (const auto& g : gevallen) EXPECT_EQ(geldige_streepjescode(g.code), g.geldig) << g.code;
}

// Letters, digits and ~ _ - . stay as they are; all else becomes a percent code per UTF-8 byte, so
// é gives two. A slash or question mark in a code therefore cannot end the path early, and the
// dots in 12/../34 stay part of one name. The language chooses the suffix of the name, generic
// name and ingredients fields.
TEST(Productpad, CodeWordtGecodeerdEnVeldenInDeTaal) {
  EXPECT_EQ(product_pad("8710398527899", "nl"),
            "/api/v2/product/8710398527899.json?fields=product_name,product_name_nl,generic_name_nl,brands,quantity,"
            "ingredients_text,ingredients_text_nl,allergens_tags,traces_tags,nutriscore_grade");
  EXPECT_THAT(product_pad("12/../34?x#y", "en"), ::testing::StartsWith("/api/v2/product/12%2F..%2F34%3Fx%23y.json?"));
  EXPECT_THAT(product_pad("a b%~_-.é", "en"), ::testing::StartsWith("/api/v2/product/a%20b%25~_-.%C3%A9.json?"));
  EXPECT_THAT(product_pad("1", "en"), HasSubstr("product_name_en,generic_name_en,"));
}

TEST_F(ProductEngels, AntwoordWordtEenProduct) {
  auto p = lees_productantwoord(fixture("gevonden.json"), "nl");
  // Two questions in one: p says whether the reply could be read at all, *p whether it holds a
  // product.
  ASSERT_TRUE(p && *p);
  // The first and last members, code and source, stay empty: the reader sees only the reply, and
  // zoek_product fills them in. The name milk is expected twice, so equal names are not merged
  // here, although a tag that is repeated counts once, as DiepGenestEnVreemdeTags shows.
  Product verwacht{"", "Pindakaas", "Calvé, Unilever", "350 g", "pinda's (58%), melkpoeder, zout",
                   {"milk", "gluten", "milk"}, {"nuts", "celery seeds"}, "C", ""};
  EXPECT_EQ(**p, verwacht);
  // In English the English members are looked for, which this reply lacks.
  auto en = lees_productantwoord(fixture("gevonden.json"), "en");
  EXPECT_EQ((*en)->naam, "Peanut butter");
  EXPECT_EQ((*en)->ingredienten, "peanuts");
}

// For the name, the reader takes the first that is not blank after trimming: product_name in the
// asked language, product_name, then generic_name in the asked language. The Nutri-Score counts
// only as a single letter and is turned into a capital. With status 1 there is always a product,
// even if its members are absent or of the wrong type; they are then empty.
TEST_F(ProductEngels, AntwoordRegels) {
  struct Geval {
    const char* waarom;
    std::string json;
    // Members left off at the end of a row are empty strings, so each row also checks that the
    // other fields stay empty.
    std::string naam, merk, inhoud, ingredienten, nutriscore;
  } gevallen[] = {
      {"empty Dutch name falls back to product_name",
       R"({"status":1,"product":{"product_name_nl":"  ","product_name":" Kaas ","generic_name_nl":"X"}})", "Kaas"},
      {"then the Dutch generic name",
       R"({"status":1,"product":{"product_name_nl":"","product_name":"","generic_name_nl":"Zuivel"}})", "Zuivel"},
      {"no other member is tried", R"({"status":1,"product":{"generic_name":"Zuivel","product_name_en":"Cheese"}})",
       ""},
      {"a name of another type counts as absent", R"({"status":1,"product":{"product_name_nl":5,"product_name":"B"}})",
       "B"},
      {"bare comma in brands", R"({"status":1,"product":{"brands":"Merk A,Merk B"}})", "", "Merk A, Merk B"},
      {"comma and space in brands", R"({"status":1,"product":{"brands":" Merk A, Merk B "}})", "", "Merk A, Merk B"},
      {"underscores leave the ingredients",
       R"({"status":1,"product":{"ingredients_text_nl":"","ingredients_text":"water, _gluten_"}})", "", "", "",
       "water, gluten"},
      {"quantity trimmed", R"({"status":1,"product":{"quantity":"\t1 l "}})", "", "", "1 l"},
      {"nutriscore letter", R"({"status":1,"product":{"nutriscore_grade":"b"}})", "", "", "", "", "B"},
      {"nutriscore word", R"({"status":1,"product":{"nutriscore_grade":"unknown"}})"},
      {"nutriscore of two bytes", R"({"status":1,"product":{"nutriscore_grade":"é"}})"},
      {"nutriscore as number", R"({"status":1,"product":{"nutriscore_grade":1}})"},
      {"product of the wrong type", R"({"status":1,"product":["product_name","X"]})"},
      {"no product", R"({"status":1})"},
      {"invalid UTF-8 becomes U+FFFD", "{\"status\":1,\"product\":{\"product_name\":\"Caf\xE9\"}}",
       "Caf\xEF\xBF\xBD"},
  };
  for (const auto& g : gevallen) {
    auto p = lees_productantwoord(g.json, "nl");
    // ASSERT and not EXPECT, because the lines below look inside the product.
    ASSERT_TRUE(p && *p) << g.waarom;
    EXPECT_EQ((*p)->naam, g.naam) << g.waarom;
    EXPECT_EQ((*p)->merk, g.merk) << g.waarom;
    EXPECT_EQ((*p)->inhoud, g.inhoud) << g.waarom;
    EXPECT_EQ((*p)->ingredienten, g.ingredienten) << g.waarom;
    EXPECT_EQ((*p)->nutriscore, g.nutriscore) << g.waarom;
  }
}

// Keeps three results apart: a product, a proper reply without one, and a reply that cannot be
// read. Only the whole number 1 at the top level means found; 1.0, the text form and a status
// inside an array do not. Anything that is valid JSON but not that gives an empty result, not an
// error.
TEST(Productantwoord, AlleenStatusEenIsGevonden) {
  struct Geval {
    const char* waarom;
    std::string json;
    bool gevonden;
  } gevallen[] = {
      {"status 1", fixture("alleen_naam.json"), true},
      {"status 0", fixture("status0.json"), false},
      {"status as text", fixture("status_tekst.json"), false},
      {"status as 1.0", fixture("status_komma.json"), false},
      {"no status", R"({"product":{"product_name":"X"}})", false},
      {"an array at the top", R"([{"status":1}])", false},
      {"a number at the top", "1", false},
  };
  for (const auto& g : gevallen) {
    auto p = lees_productantwoord(g.json, "nl");
    ASSERT_TRUE(p) << g.waarom;
    EXPECT_EQ(p->has_value(), g.gevonden) << g.waarom;
  }
  // A web page, JSON cut off inside a key and an empty body all fail in the parser; "parse error"
  // is the wording of nlohmann::json, which the reader passes on.
  for (std::string fout : {fixture("geen_json.html"), std::string(R"({"status":1,"product":{"product_na)"),
                           std::string("")}) {
    auto p = lees_productantwoord(fout, "nl");
    ASSERT_FALSE(p) << fout;
    EXPECT_THAT(p.error(), HasSubstr("parse error"));
  }
}

// Builds a reply nested 10,000 deep in two places: arrays among the allergen tags, and objects in
// a member the reader does not need. A reader that called itself for every level could run out of
// stack. Tags that are not strings are passed over, so the en:eggs inside an object does not
// count, and the second en:milk adds nothing.
TEST_F(ProductEngels, DiepGenestEnVreemdeTags) {
  std::string diep = R"({"status":1,"product":{"product_name":"Diep","allergens_tags":["en:milk",)";
  diep += std::string(10'000, '[') + std::string(10'000, ']');
  diep += R"(,7,null,{"a":"en:eggs"},"en:milk","eggs"],"x":)";
  for (int i = 0; i < 10'000; ++i) diep += R"({"a":)";
  // Closes the 10,000 objects opened above, then the product and the reply itself.
  diep += "1" + std::string(10'000, '}') + "}}";
  auto p = lees_productantwoord(diep, "nl");
  ASSERT_TRUE(p && *p) << (p ? "" : p.error());
  EXPECT_EQ((*p)->naam, "Diep");
  EXPECT_EQ((*p)->allergenen, (std::vector<std::string>{"milk", "egg"}));
}

// The name is what follows the first colon, so en:fr:nuts keeps fr:nuts. Known tags are then
// replaced by a word from the text table, matched with case, so Milk is not found there. An
// unknown tag is shown as it is, with its hyphens turned into spaces.
TEST_F(ProductEngels, AllergeenNamen) {
  struct Geval {
    const char* tag;
    const char* naam;
  } gevallen[] = {
      {"en:milk", "milk"},
      {"eggs", "egg"},
      {"fr:sesame-seeds", "sesame"},
      {"en:sulphur-dioxide-and-sulphites", "sulphites"},
      {"en:celery-seeds", "celery seeds"},
      {"en:Milk", "Milk"},  // case counts
      {"en:fr:nuts", "fr:nuts"},
      {"en:", ""},
  };
  for (const auto& g : gevallen) EXPECT_EQ(allergeen_naam(g.tag), g.naam) << g.tag;
  zet_taal_engels(false);
  EXPECT_EQ(allergeen_naam("en:milk"), tekst("AllergeenMelk"));
  // Without this line the test would also pass if the Dutch table held the English word.
  EXPECT_NE(allergeen_naam("en:milk"), "milk");
}

// An empty field loses its whole line, label included, as the first product shows. The name is the
// exception: its line stays, with a question mark. Code and source come in every text, after an
// empty line.
TEST_F(ProductEngels, Producttekst) {
  Product alleen_naam{"8710398527899", "Pindakaas", "", "", "", {}, {}, "", "Open Food Facts"};
  EXPECT_EQ(producttekst(alleen_naam),
            "Product: Pindakaas\r\n\r\nBarcode: 8710398527899\r\nSource: Open Food Facts. This information was "
            "entered by volunteers. If you are unsure, for example because of an allergy, ask someone to read the "
            "package.");
  Product vol{"123", "", "A, B", "1 l", "water", {"milk", "egg"}, {"nuts"}, "B", "Open Beauty Facts"};
  EXPECT_THAT(producttekst(vol),
              ::testing::StartsWith("Product: ?\r\nBrand: A, B\r\nContents: 1 l\r\nAllergens: milk, egg\r\n"
                                    "May contain traces of: nuts\r\nNutri-Score: B\r\n\r\nIngredients: water\r\n\r\n"
                                    "Barcode: 123\r\nSource: Open Beauty Facts."));
}

namespace {

// How one stand-in database answers.
enum class Gedrag { Gevonden, Status0, NietGevonden, Bezet, Dicht, GeenJson, Afgekapt, Traag, Reuze };

// Four stand-in databases on one server, each under its own folder.
class Databanken : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override { zet_taal_engels(false); }

  // Must be called before each look-up: it also stores the behaviours that the server's handler
  // reads when a request comes in. Database i gets the folder /db followed by i, except a closed
  // one, which gets an address where nobody listens, so its requests never reach the server and
  // are not counted.
  ProductZoekplaatsen plaatsen(const std::array<Gedrag, 4>& gedrag) {
    gedrag_ = gedrag;
    ProductZoekplaatsen p;
    // A whole request must end within this limit: shorter than the slow
    // database's wait, and for the huge answer long enough to reach the size
    // cap on a loaded machine.
    const bool reuze = std::find(gedrag.begin(), gedrag.end(), Gedrag::Reuze) != gedrag.end();
    p.tijdslimiet_ms = reuze ? 30'000 : 4'000;
    for (std::size_t i = 0; i < 4; ++i)
      p.basis[i] = gedrag[i] == Gedrag::Dicht ? dicht_ : server_.adres("/db" + std::to_string(i));
    return p;
  }
  // The log may not exist before the first line is written; it then reads as empty.
  std::string logboek() { return lees_bestand(gegevens_.gegevens() / "logboek.txt").value_or(""); }
  std::vector<NepVerzoek> verzoeken() const { return server_.verzoeken(); }

 private:
  // Lets a server pick a free port and notes it. The inner block matters: the server is gone at
  // its end, so a connection to that port is refused.
  static std::string dichte_poort() {
    std::uint16_t poort;
    {
      NepServer weg([](const NepVerzoek&, NepVerbinding&) {});
      poort = weg.poort();
    }
    return "http://127.0.0.1:" + std::to_string(poort);
  }

  // The order of these members counts. The server comes last because its handler uses the
  // behaviours and the stored reply: they must exist before it starts, and it must be gone before
  // they are.
  TijdelijkeGegevensmap gegevens_;
  std::array<Gedrag, 4> gedrag_{};
  std::string dicht_ = dichte_poort();
  std::string gevonden_ = fixture("gevonden.json");
  NepServer server_{[this](const NepVerzoek& r, NepVerbinding& v) {
    // The path starts with /db0 to /db3, so the character at index 3 is the number of the
    // database.
    switch (gedrag_[static_cast<std::size_t>(r.pad[3] - '0')]) {
      case Gedrag::Gevonden: v.stuur(nep_antwoord(200, gevonden_, "Content-Type: application/json\r\n")); break;
      case Gedrag::Status0: v.stuur(nep_antwoord(200, fixture("status0.json"))); break;
      case Gedrag::NietGevonden: v.stuur(nep_antwoord(404, fixture("status0.json"))); break;
      case Gedrag::Bezet: v.stuur(nep_antwoord(503, "Service Unavailable")); break;
      case Gedrag::GeenJson: v.stuur(nep_antwoord(200, fixture("geen_json.html"))); break;
      case Gedrag::Afgekapt:
        // Promises 500 bytes, sends 60 and closes, so the client can tell that the body is
        // incomplete.
        v.stuur("HTTP/1.1 200 OK\r\nContent-Length: 500\r\nConnection: close\r\n\r\n" + gevonden_.substr(0, 60));
        break;
      case Gedrag::Traag:
        // Longer than the 4 s limit that plaatsen sets, so the client has given up before the
        // answer comes.
        v.wacht(6'000);
        v.stuur(nep_antwoord(200, gevonden_));
        break;
      case Gedrag::Reuze:
        v.stuur(nep_chunked_kop(200));
        v.stuur(nep_chunk(R"({"status":1,"product":{"product_name":")"));
        // Up to 80 x 65,536 bytes, or 5 MiB, all within one product name. No length is announced,
        // so the client can only find out while reading. The loop also ends as soon as a piece can
        // no longer be sent, which is expected once the client stops reading.
        for (int i = 0; i < 80 && v.stuur(nep_chunk(std::string(65'536, 'x'))); ++i) {
        }
        v.stuur(nep_chunk(R"("}})") + nep_chunk(""));
        break;
      // Never reached through plaatsen, which gives a closed database another address; it is here
      // to keep the switch complete.
      case Gedrag::Dicht: break;
    }
  }};
};

}  // namespace

// The databases are asked in order and the first product found ends the search, so in the second
// case the fourth gets no request. "No internet" is the outcome only if none of the four gave an
// answer. A 404, a status 0 and a page that is not JSON count as answers; a 503, a refused
// connection and a timeout do not. One answer is enough to turn the result into "not found".
TEST_F(Databanken, Uitkomsten) {
  using enum Gedrag;
  const std::string geen_internet = tekst("ProductGeenInternet");
  struct Geval {
    const char* waarom;
    std::array<Gedrag, 4> gedrag;
    const char* bron;        // found at this database; nullptr: not found
    bool fout;               // the "no internet" outcome
    std::size_t verzoeken;   // requests that reached the stand-in
    const char* logregel;    // nullptr: no line about this code
  } gevallen[] = {
      {"first database knows it", {Gevonden, Bezet, Bezet, Bezet}, "Open Food Facts", false, 1, nullptr},
      {"only the third knows it", {NietGevonden, Status0, Gevonden, Gevonden}, "Open Pet Food Facts", false, 3,
       nullptr},
      {"every database closed", {Dicht, Dicht, Dicht, Dicht}, nullptr, true, 0, "Product 8710398527899: "},
      {"404 and the rest closed", {NietGevonden, Dicht, Dicht, Dicht}, nullptr, false, 1, "Product 8710398527899: "},
      {"503 and the rest closed", {Bezet, Dicht, Dicht, Dicht}, nullptr, true, 1, "Product 8710398527899: "},
      {"503 last", {Dicht, NietGevonden, Status0, Bezet}, nullptr, false, 3,
       "Product 8710398527899: Open Products Facts: 503"},
      {"no JSON counts as an answer", {GeenJson, Dicht, Dicht, Dicht}, nullptr, false, 1, "Product 8710398527899: "},
      {"a body cut short is no product", {Afgekapt, Gevonden, Dicht, Dicht}, "Open Beauty Facts", false, 2, nullptr},
      {"a slow answer runs out of time", {Traag, Dicht, Dicht, Dicht}, nullptr, true, 1, "Product 8710398527899: "},
      {"a huge answer is cut off", {Status0, Dicht, Dicht, Reuze}, nullptr, false, 2, "antwoord te groot"},
  };
  for (const auto& g : gevallen) {
    // Server and log serve all cases, so both are measured before the look-up and only what was
    // added is judged.
    std::size_t voor = verzoeken().size();
    std::string log_voor = logboek();
    auto u = zoek_product(" 8710398527899 ", plaatsen(g.gedrag));
    ASSERT_EQ(!u, g.fout) << g.waarom;
    if (g.fout) {
      EXPECT_EQ(u.error(), geen_internet) << g.waarom;
    } else if (g.bron) {
      ASSERT_TRUE(u->has_value()) << g.waarom;
      EXPECT_EQ((*u)->bron, g.bron) << g.waarom;
      // The code went in with spaces around it and must come back without them.
      EXPECT_EQ((*u)->code, "8710398527899") << g.waarom;
      EXPECT_EQ((*u)->naam, "Peanut butter") << g.waarom;
    } else {
      EXPECT_FALSE(u->has_value()) << g.waarom;
    }
    EXPECT_EQ(verzoeken().size() - voor, g.verzoeken) << g.waarom;
    std::string nieuw = logboek().substr(log_voor.size());
    if (g.logregel) {
      EXPECT_THAT(nieuw, HasSubstr(g.logregel)) << g.waarom;
      // First and last place are the same, so the look-up wrote a single line about this code,
      // however many databases failed.
      EXPECT_EQ(nieuw.find("Product 8710398527899"), nieuw.rfind("Product 8710398527899")) << g.waarom;
    } else {
      // Once a product is found, failures at earlier databases leave no line, as with the body
      // that was cut short.
      EXPECT_THAT(nieuw, Not(HasSubstr("Product 8710398527899"))) << g.waarom;
    }
  }
}

TEST_F(Databanken, AlleenDeLaatsteFoutInHetLogboek) {
  using enum Gedrag;
  // 503 at the first database, the others closed: the line names only the
  // connection failure of the fourth.
  auto u = zoek_product("8710398527899", plaatsen({Bezet, Dicht, Dicht, Dicht}));
  ASSERT_FALSE(u);
  EXPECT_THAT(logboek(), HasSubstr("Product 8710398527899: versturen mislukt"));
  EXPECT_THAT(logboek(), Not(HasSubstr("503")));
}

TEST_F(Databanken, VerzoekVraagtDeTienVeldenMetGecodeerdeCode) {
  using enum Gedrag;
  auto u = zoek_product("12/../34?x#y", plaatsen({Status0, Dicht, Dicht, Dicht}));
  // True although no product was found: the status 0 of the first database is an answer, and the
  // closed ones after it do not change that.
  ASSERT_TRUE(u);
  auto v = verzoeken();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].methode, "GET");
  // The path arrives still encoded. The language was not passed to zoek_product, so the en comes
  // from the language setting of the fixture.
  EXPECT_EQ(v[0].pad, "/db0" + product_pad("12/../34?x#y", "en"));
  EXPECT_THAT(v[0].pad, HasSubstr("/api/v2/product/12%2F..%2F34%3Fx%23y.json?fields="));
}

// A test list replaces the public addresses only as a whole: exactly four, with http or https,
// each on this computer. One wrong entry drops the full list and is noted in the log. The host is
// compared in full, so localhost.example.org is refused. A slash at the end is dropped, as with
// port 8002, but a folder such as /x stays.
TEST(Productplaatsen, TestadressenAlleenOpDezeComputer) {
  TijdelijkeGegevensmap gegevens;
  const std::string vier = "http://127.0.0.1:8001;https://localhost:8002/;http://[::1]:8003;http://127.0.0.1:8004/x";
  auto p = product_zoekplaatsen_uit(vier);
  EXPECT_EQ(p.basis, (std::array<std::string, 4>{"http://127.0.0.1:8001", "https://localhost:8002",
                                                  "http://[::1]:8003", "http://127.0.0.1:8004/x"}));
  EXPECT_EQ(p.tijdslimiet_ms, 20'000);
  auto openbaar = product_zoekplaatsen_uit(std::nullopt);
  EXPECT_EQ(openbaar.basis[0], "https://world.openfoodfacts.org");
  EXPECT_EQ(openbaar.basis[3], "https://world.openproductsfacts.org");
  std::string log_zonder = lees_bestand(gegevens.gegevens() / "logboek.txt").value_or("");
  // Checked before the refused lists below, which do write this name to the log: neither a good
  // list nor an absent one may leave a line.
  EXPECT_THAT(log_zonder, Not(HasSubstr("QUORVEL_PROEF_PRODUCTEN")));

  for (std::string fout : {std::string("http://127.0.0.1:1;http://127.0.0.1:2;http://127.0.0.1:3"),
                           vier + ";http://127.0.0.1:5", std::string("http://127.0.0.1:1;http://127.0.0.1:2;"
                                                                     "http://127.0.0.1:3;https://example.org"),
                           std::string("http://127.0.0.1:1;http://10.0.0.1:2;http://127.0.0.1:3;http://127.0.0.1:4"),
                           std::string("ftp://127.0.0.1;http://127.0.0.1:2;http://127.0.0.1:3;http://127.0.0.1:4"),
                           std::string("http://localhost.example.org;http://127.0.0.1:2;http://127.0.0.1:3;"
                                       "http://127.0.0.1:4")}) {
    EXPECT_EQ(product_zoekplaatsen_uit(fout).basis, openbaar.basis) << fout;
    EXPECT_THAT(lees_bestand(gegevens.gegevens() / "logboek.txt").value_or(""),
                HasSubstr("QUORVEL_PROEF_PRODUCTEN genegeerd"))
        << fout;
  }
  // The variable is read on every call, so a change works at once. An empty value counts as not
  // set, and that is how the test leaves it.
  zet_omgeving("QUORVEL_PROEF_PRODUCTEN", vier);
  EXPECT_EQ(product_zoekplaatsen().basis, p.basis);
  zet_omgeving("QUORVEL_PROEF_PRODUCTEN", "");
  EXPECT_EQ(product_zoekplaatsen().basis, openbaar.basis);
}

// The user is told in these texts where a code is sent, so a database that is added or renamed in
// PRODUCT_DATABANKEN needs all three changed, in both languages.
TEST(Productteksten, NoemenAlleVierDatabanken) {
  for (const Teksttabel* tabel : {&nederlandse_teksten(), &engelse_teksten()})
    for (const char* sleutel : {"ProductInternetTekst", "ProductZoekenTekst", "ProductOnbekendTekst"})
      for (const ProductDatabank& db : PRODUCT_DATABANKEN)
        EXPECT_NE(tabel->at(sleutel).find(db.naam), std::string::npos) << sleutel << ": " << db.naam;
}
