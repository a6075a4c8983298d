// My details: the file's payload, the stored file, composed values and the
// detail a question asks for.
#include <gtest/gtest.h>

#include "invullen/gegevens.h"
#include "kern/beschermd.h"
#include "kern/instellingen.h"
#include "tests/hulp/testhulp.h"

namespace {

// A stored detail is one line ending in LF, so a break inside a value has to become a space or the
// rest would read as a new line. CR LF counts as one break: "a\r\nb" gives "a b", with a single
// space. An "=" in the value may stay.
TEST(Gegevens, RegelsVanHetBestand) {
  struct Geval {
    const char* sleutel;
    const char* waarde;
    const char* regel;
  } gevallen[] = {
      {"straat", "Dorpsstraat 1", "straat=Dorpsstraat 1\n"},
      {"straat", "a\nb", "straat=a b\n"},
      {"straat", "a\r\nb", "straat=a b\n"},
      {"straat", "a\rb", "straat=a b\n"},
      {"straat", "a=b", "straat=a=b\n"},
      {"naam", " ruim ", "naam= ruim \n"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(gegeven_regel(g.sleutel, g.waarde), g.regel) << g.waarde;
}

TEST(Gegevens, TekstHeenEnTerug) {
  // Key order, blank values left out, spaces kept, breaks as spaces.
  MijnGegevens g{{"voornaam", " Jan "}, {"achternaam", "Jansen"}, {"telefoon", "  "}, {"straat", "Laan 1\r\nbis"}};
  EXPECT_EQ(gegevens_tekst(g), "achternaam=Jansen\nstraat=Laan 1 bis\nvoornaam= Jan \n");
  // The round trip does not give g back: telefoon, only spaces, got no line, and the CR LF in
  // straat is now a space. That is why the expected map is written out instead of compared with g.
  EXPECT_EQ(lees_gegevens_tekst(gegevens_tekst(g)),
            (MijnGegevens{{"achternaam", "Jansen"}, {"straat", "Laan 1 bis"}, {"voornaam", " Jan "}}));
  // Split at the first "="; lines without one are ignored; the last of two
  // lines wins; a CR before the LF goes; bad bytes become U+FFFD.
  EXPECT_EQ(lees_gegevens_tekst("straat=a=b\r\nzonder\n\nbsn=1\nbsn=2\nleeg=\nx=\xff"),
            (MijnGegevens{{"bsn", "2"}, {"leeg", ""}, {"straat", "a=b"}, {"x", "\uFFFD"}}));
}

TEST(Gegevens, SamengesteldeWaarden) {
  // Day and month are single digits on purpose, so the expected "05-03-2026" also checks the
  // leading zeros. The time of day has no part in it.
  const LokaleTijd vijf_maart{2026, 3, 5, 9, 7, 0};
  // The stored "naam" is there to lose: the first case expects "J. Jansen", built from voorletters
  // and achternaam, not "opgeslagen".
  MijnGegevens g{{"voorletters", "J."}, {"achternaam", "Jansen"}, {"woonplaats", "Zwolle"}, {"naam", "opgeslagen"}};
  struct Geval {
    MijnGegevens gegevens;
    const char* sleutel;
    // nullopt means there is nothing to fill in, which is not the same as an empty string. A
    // voornaam of only spaces gives nullopt for "naam", while a straat with text keeps its outer
    // spaces.
    std::optional<std::string> waarde;
  } gevallen[] = {
      {g, "naam", "J. Jansen"},
      {{{"voornaam", "Jan"}, {"voorletters", "J."}}, "naam", "Jan"},
      {{{"voornaam", "  "}}, "naam", std::nullopt},
      {g, "postcode_plaats", "Zwolle"},
      {{{"postcode", "1234 AB"}, {"woonplaats", "Zwolle"}}, "postcode_plaats", "1234 AB Zwolle"},
      {{}, "postcode_plaats", std::nullopt},
      {{}, "datum", "05-03-2026"},
      {{{"straat", " Laan 1 "}}, "straat", " Laan 1 "},
      {{}, "straat", std::nullopt},
  };
  for (const auto& c : gevallen) EXPECT_EQ(mijn_gegeven_op(c.gegevens, c.sleutel, vijf_maart), c.waarde) << c.sleutel;
}

TEST(Gegevens, WatDeVraagVraagt) {
  // Several rows pull against each other: "Plaats" asks for woonplaats, but "Plaats en datum" for
  // datum, and "Naam kind" gets nothing although "Uw naam" gets naam. Capitals and outer spaces
  // make no difference.
  std::pair<const char*, std::optional<std::string_view>> gevallen[] = {
      {"Geboortedatum partner", std::nullopt}, {"Naam kind", std::nullopt},
      {"E-mailadres", "email"},                {"Postcode en woonplaats", "postcode_plaats"},
      {"Plaats", "woonplaats"},                {" plaats ", "woonplaats"},
      {"Plaats en datum", "datum"},            {"Uw naam", "naam"},
      {"Handtekening", std::nullopt},          {"Opmerkingen", std::nullopt},
      {"GEBOREN OP", "geboortedatum"},         {"Telefoonnummer", "telefoon"},
      {"IBAN", "iban"},                        {"Burgerservicenummer (BSN)", "bsn"},
      {"Adres", "straat"},                     {"Voorletters", "voorletters"},
      {"Achternaam", "achternaam"},            {"Naam contactpersoon", std::nullopt},
      {"Zip code", "postcode"},                {"Datum", "datum"},
  };
  for (const auto& [vraag, sleutel] : gevallen) EXPECT_EQ(gegeven_voor_vraag(vraag), sleutel) << vraag;
}

// Questions about another party get none of the user's details, and only the
// date of signing is today's date.
TEST(Gegevens, AnderenEnAndereDatums) {
  // Matching on a part of a word would fail here: "Ingangsdatum" contains "datum" yet gets
  // nothing, while "Datum ondertekening" gets datum. "Naam rekeninghouder" is the one role in the
  // table that still counts as the user.
  std::pair<const char*, std::optional<std::string_view>> gevallen[] = {
      {"Naam werkgever", std::nullopt},
      {"Adres werkgever", std::nullopt},
      {"Naam huisarts", std::nullopt},
      {"Telefoonnummer tandarts", std::nullopt},
      {"Naam arts", std::nullopt},
      {"Naam bewindvoerder", std::nullopt},
      {"Naam gemachtigde", std::nullopt},
      {"Adres curator", std::nullopt},
      {"Naam mentor", std::nullopt},
      {"Naam echtgenoot", std::nullopt},
      {"Geboortedatum echtgenote", std::nullopt},
      {"Naam ouder/verzorger", std::nullopt},
      {"E-mail ouders", std::nullopt},
      {"Naam vader", std::nullopt},
      {"Naam moeder", std::nullopt},
      {"Naam school", std::nullopt},
      {"Adres bedrijf", std::nullopt},
      {"Employer's address", std::nullopt},
      {"Spouse's name", std::nullopt},
      {"Parent name", std::nullopt},
      {"Doctor's phone", std::nullopt},
      {"Naam partner", std::nullopt},
      {"Geboortedatum kind", std::nullopt},
      {"Telefoon contactpersoon", std::nullopt},
      {"Adres zorgverlener", std::nullopt},
      {"Naam rekeninghouder", "naam"},
      {"Ingangsdatum", std::nullopt},
      {"Einddatum", std::nullopt},
      {"Begindatum", std::nullopt},
      {"Datum van overlijden", std::nullopt},
      {"Datum in dienst", std::nullopt},
      {"Start date", std::nullopt},
      {"Date the contract starts", std::nullopt},
      {"Datum", "datum"},
      {"Datum ondertekening", "datum"},
      {"Date", "datum"},
      {"Plaats en datum", "datum"},
      {"Plaats, datum", "datum"},
      {"Date of signing", "datum"},
      {"Datum (dd-mm-jjjj)", "datum"},
  };
  for (const auto& [vraag, sleutel] : gevallen) EXPECT_EQ(gegeven_voor_vraag(vraag), sleutel) << vraag;
}

class OpgeslagenGegevens : public ::testing::Test {
 protected:
  // googletest builds a new fixture object for each test, so this member is constructed before the
  // test body and destroyed after it.
  TijdelijkeGegevensmap map_;
};

TEST_F(OpgeslagenGegevens, BewarenEnLaden) {
  // Before the first save, loading gives an empty map and not an error, and the lookup below must
  // cope with that map.
  EXPECT_TRUE(laad_mijn_gegevens().empty());
  EXPECT_EQ(mijn_gegeven(laad_mijn_gegevens(), "naam"), std::nullopt);
  ASSERT_TRUE(bewaar_mijn_gegevens({{"voornaam", "Jan"}, {"telefoon", ""}, {"straat", "a\nb"}}));
  EXPECT_EQ(laad_mijn_gegevens(), (MijnGegevens{{"straat", "a b"}, {"voornaam", "Jan"}}));
  // Reads the decrypted text itself, since a load alone would not show the key order or that the
  // empty telefoon got no line.
  EXPECT_EQ(lees_beschermd(GEGEVENS_BESTAND), "straat=a b\nvoornaam=Jan\n");
}

// A file that does not decrypt (another user's) reads as empty.
TEST_F(OpgeslagenGegevens, OnleesbaarIsLeeg) {
  // Nothing has been saved in this test, so the folder is made here before the raw write.
  ASSERT_TRUE(maak_mappen(instellingen_map()));
  // Written as plain bytes, past the encryption. The name must be the one the loader reads: a
  // missing file loads as empty too, so under another name the check below would prove nothing.
  ASSERT_TRUE(schrijf_bestand(instellingen_map() / "mijn-gegevens.dat", "geen versleutelde gegevens"));
  EXPECT_TRUE(laad_mijn_gegevens().empty());
}

// Damaged details (one flipped byte, or cut in half) read as none, and the
// next save keeps the damaged file whole beside the new one, each time under
// a name of its own.
TEST_F(OpgeslagenGegevens, BeschadigdBestandBlijftBewaard) {
  const fs::path bestand = instellingen_map() / "mijn-gegevens.dat";
  ASSERT_TRUE(bewaar_mijn_gegevens({{"achternaam", "de Vries"}, {"iban", "NL91ABNA0417164300"}}));
  // The stored bytes as they are on disk, still encrypted; both kinds of damage are made from this
  // one good copy.
  const std::string heel = lees_bestand(bestand).value_or("");
  std::string omgedraaid = heel;
  // XOR with 0x20 flips one bit, so the byte is sure to differ while the length stays the same.
  omgedraaid.back() ^= 0x20;  // in the seal that guards the rest
  // The order matters: both rounds use the same folder, so the first copy takes ".kapot" and is
  // still there when the second needs a name, which becomes ".kapot-2".
  const std::pair<std::string, const char*> schade[] = {{omgedraaid, ".kapot"},
                                                        {heel.substr(0, heel.size() / 2), ".kapot-2"}};
  for (const auto& [inhoud, achtervoegsel] : schade) {
    SCOPED_TRACE(achtervoegsel);
    // Replaces the good file that the previous save left with the damaged bytes.
    ASSERT_TRUE(schrijf_bestand(bestand, inhoud));
    EXPECT_TRUE(laad_mijn_gegevens().empty());
    // Saving must succeed over a damaged file, and the new details stand alone: nothing of the
    // earlier achternaam or iban comes back.
    ASSERT_TRUE(bewaar_mijn_gegevens({{"voornaam", "Anna"}}));
    EXPECT_EQ(laad_mijn_gegevens(), (MijnGegevens{{"voornaam", "Anna"}}));
    fs::path kopie = bestand;
    // += appends to the file name without a separator, giving "mijn-gegevens.dat.kapot" beside the
    // original; / would make it a path below the file.
    kopie += achtervoegsel;
    EXPECT_EQ(lees_bestand(kopie).value_or("<ontbreekt>"), inhoud);
  }
}

}  // namespace
