// What a code says: payment requests, links, Wi-Fi details, vCard names, and
// the description a listener hears for every kind of code.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "documenten/code_uitleg.h"
#include "kern/teksten.h"

namespace {

// The display language is state shared by the whole process, so tests that expect English wording
// derive from this fixture. Plain TESTs do not go through it.
class Engels : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  // Puts Dutch back after each test, also after a failed one, so that English wording does not
  // leak into a later test in the same process.
  void TearDown() override { zet_taal_engels(false); }
};

// The first field is the name of the kind of code, in English here. beschrijf_code gets it along
// with the text, and the wording can depend on it.
GelezenCode qr(std::string tekst) { return {"QR code", std::move(tekst), 1}; }
// "barcode" is the English name of the kind, so the "Number: " cases only hold while the language
// is English; the last test shows the same digits under Dutch.
GelezenCode streep(std::string tekst) { return {"barcode", std::move(tekst), 1}; }

// A payment code of 11 lines: line 9 (purpose) and line 10 (reference) empty.
const std::string BETAAL =
    "BCD\n002\n1\nSCT\nRABONL2U\nGemeente Utrecht\nNL44 RABO 0123 4567 89\nEUR12.50\n\n\nAanslag 2026";

}  // namespace

TEST(Betaalcode, Velden) {
  struct Geval {
    const char* waarom;
    std::string tekst;
    // nullopt means the text is no payment code at all. A Betaalcode with empty fields is one that
    // was recognised but says little, and the two must stay distinct. The initialisers run name,
    // account number, amount, description, reference, so the last two stand in the opposite order
    // to the lines of the code.
    std::optional<Betaalcode> verwacht;
  } gevallen[] = {
      {"eleven lines, empty reference", BETAAL,
       Betaalcode{"Gemeente Utrecht", "NL44RABO0123456789", "12,50", "Aanslag 2026", ""}},
      {"CR LF line ends", "BCD\r\n002\r\n1\r\nSCT\r\nRABONL2U\r\nGemeente Utrecht\r\nNL44 RABO 0123 4567 89\r\n"
                          "EUR12.50\r\n\r\n\r\nAanslag 2026\r\n",
       Betaalcode{"Gemeente Utrecht", "NL44RABO0123456789", "12,50", "Aanslag 2026", ""}},
      {"blanks around lines", "  BCD \n002\n1\n SCT\t\nX\n Jan \nNL01\nEUR5\n",
       Betaalcode{"Jan", "NL01", "5", "", ""}},
      {"reference without description", "BCD\n002\n1\nSCT\n\nBelasting\nNL01\nEUR1.00\n\n1234 5678 9012 3456",
       Betaalcode{"Belasting", "NL01", "1,00", "", "1234 5678 9012 3456"}},
      {"reference and description", "BCD\n002\n1\nSCT\n\nA\nNL01\nEUR1\n\nREF\nOMS\nextra",
       Betaalcode{"A", "NL01", "1", "OMS", "REF"}},
      {"exactly seven lines: no amount", "BCD\n002\n1\nSCT\n\nA\nNL01", Betaalcode{"A", "NL01", "", "", ""}},
      {"seven lines and a trailing LF", "BCD\n002\n1\nSCT\n\nA\nNL01\n", Betaalcode{"A", "NL01", "", "", ""}},
      {"EUR alone", "BCD\n002\n1\nSCT\n\nA\nNL01\nEUR", Betaalcode{"A", "NL01", "", "", ""}},
      {"space after EUR stays", "BCD\n002\n1\nSCT\n\nA\nNL01\nEUR 7.5", Betaalcode{"A", "NL01", " 7,5", "", ""}},
      {"other currency", "BCD\n002\n1\nSCT\n\nA\nNL01\nUSD7.50", Betaalcode{"A", "NL01", "", "", ""}},
      {"lower-case eur", "BCD\n002\n1\nSCT\n\nA\nNL01\neur7.50", Betaalcode{"A", "NL01", "", "", ""}},
      {"every field empty", "BCD\n\n\nSCT\n\n\n", Betaalcode{}},
      {"bcd in lower case", "bcd\n002\n1\nSCT\n\nA\nNL01\nEUR1", std::nullopt},
      {"SCT on the fifth line", "BCD\n002\n1\n\nSCT\nA\nNL01\nEUR1", std::nullopt},
      {"six lines", "BCD\n002\n1\nSCT\n\nA", std::nullopt},
      {"instant transfer", "BCD\n002\n1\nINST\n\nA\nNL01\nEUR1", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& g : gevallen) EXPECT_EQ(lees_betaalcode(g.tekst), g.verwacht) << g.waarom;
}

TEST(Webadres, AlleenAlsDeHeleTekstEenAdresIs) {
  struct Geval {
    // A std::string and not a const char*, because one case holds a NUL: 13 characters of address,
    // the NUL and "evil" make the 18 passed. A C string would end after the 13 and look like a
    // valid address.
    std::string tekst;
    std::optional<std::string> verwacht;
  } gevallen[] = {
      {"www.gemeente.nl", "https://www.gemeente.nl"},
      {"WWW.Gemeente.nl/Pad", "https://WWW.Gemeente.nl/Pad"},
      {"HTTPS://Example.NL/Pad?a=1", "HTTPS://Example.NL/Pad?a=1"},  // as written
      {"  http://a.nl/x \r\n", "http://a.nl/x"},
      {"https://a.nl/caf\xC3\xA9", "https://a.nl/caf\xC3\xA9"},
      {"https://a.nl/met spatie", std::nullopt},
      {"https://a.nl/\xC2\xA0x", std::nullopt},  // no-break space is white space
      {"Kijk op https://a.nl", std::nullopt},
      {"ftp://a.nl", std::nullopt},
      {"mailto:jan@a.nl", std::nullopt},
      {"gemeente.nl", std::nullopt},
      {"", std::nullopt},
      // Nothing that reads differently from what would open.
      {std::string("https://a.nl/\0evil", 18), std::nullopt},
      {"https://a.nl/\x07", std::nullopt},
      {"https://a.nl/\xE2\x80\xAEgnp.exe", std::nullopt},  // right-to-left override
      {"https://a.nl/\xFF", std::nullopt},
  };
  for (const auto& g : gevallen) EXPECT_EQ(vind_webadres(g.tekst), g.verwacht) << g.tekst;
}

// The lookup returns a plain string, so a field that is absent and one that is empty both give "".
// Fields end at a ";" without a backslash before it, and the first one with the key decides.
TEST(Wifi, Velden) {
  struct Geval {
    // The key includes its colon. In the case with the accented I, the prefix is five characters
    // but six bytes: skipping five bytes would leave ":S:net;" and the key would not be found.
    // That literal is split in two because the F after \x8F would otherwise be read as another hex
    // digit.
    std::string wifi, sleutel, verwacht;
  } gevallen[] = {
      {"WIFI:T:WPA;S:Thuisnet;P:geheim123;;", "S:", "Thuisnet"},
      {"WIFI:T:WPA;S:Thuisnet;P:geheim123;;", "P:", "geheim123"},
      {"wifi:S:Thuisnet;P:geheim", "P:", "geheim"},  // the last field needs no ";"
      {"WIFI:T:nopass;S:Open;;", "P:", ""},
      {"WIFI:T:WPA;s:Thuisnet;P:x;;", "S:", ""},  // field keys are exact
      {"WIFI:S:;S:tweede;;", "S:", ""},         // an empty first field ends the search
      {"WIFI:P:a b ;", "P:", "a b "},            // not trimmed
      // A backslash escapes ";", ":", "," and itself.
      {"WIFI:S:Mijn\\;net;P:a\\\\b\\:c\\,d;;", "S:", "Mijn;net"},
      {"WIFI:S:Mijn\\;net;P:a\\\\b\\:c\\,d;;", "P:", "a\\b:c,d"},
      {"WIFI:S:x;P:eind\\", "P:", "eind\\"},  // a backslash at the very end stays
      {"WIFI:", "S:", ""},
      {"WIF", "S:", ""},
      {"", "S:", ""},
      {"W\xC3\x8F" "FI:S:net;", "S:", "net"},  // the prefix counts characters, not bytes
  };
  for (const auto& g : gevallen) EXPECT_EQ(lees_wifi_velden(g.wifi, g.sleutel), g.verwacht) << g.wifi;
}

// Only a line starting exactly with "FN:" or "FN;CHARSET=UTF-8:" counts: lower case, another
// parameter or a leading space rules it out, and the N line is no substitute. The first match wins
// and its value is trimmed.
TEST(Vcard, Naamregel) {
  struct Geval {
    std::string vcard;
    // An FN line without a value gives "", a card without such a line gives nullopt.
    std::optional<std::string> verwacht;
  } gevallen[] = {
      {"BEGIN:VCARD\nVERSION:3.0\nFN:  Jan Jansen \nEND:VCARD", "Jan Jansen"},
      {"BEGIN:VCARD\r\nFN;CHARSET=UTF-8:\xC3\x89va Smit\r\nEND:VCARD\r\n", "\xC3\x89va Smit"},
      {"BEGIN:VCARD\nFN:Eerste\nFN:Tweede\n", "Eerste"},
      {"BEGIN:VCARD\nFN:\nEND:VCARD", ""},
      {"BEGIN:VCARD\nfn:jan\nN:Jansen;Jan\nEND:VCARD", std::nullopt},
      {"BEGIN:VCARD\nFN;TYPE=x:Jan\nEND:VCARD", std::nullopt},
      {"BEGIN:VCARD\n FN:Jan\nEND:VCARD", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& g : gevallen) {
    auto naam = vcard_naamregel(g.vcard);
    // The result is rebuilt as an optional of std::string so that both sides have one type, and it
    // is only dereferenced when a name was found.
    EXPECT_EQ(naam ? std::optional<std::string>(*naam) : std::nullopt, g.verwacht) << g.vcard;
  }
}

// Covers the choice between the kinds and the wording of each. Empty payment fields lose their
// line, while an empty Wi-Fi password keeps its label. Card lines follow the order in the card,
// and ORG and URL are not told. A mail address stops at the "?". Text that fits no kind comes back
// trimmed.
TEST_F(Engels, Beschrijving) {
  struct Geval {
    GelezenCode code;
    // Lines are joined with CR LF whatever the code itself used, so a lone LF in the input becomes
    // CR LF here.
    std::string verwacht;
  } gevallen[] = {
      {qr(BETAAL),
       "This is a payment request (scan to pay).\r\nTo: Gemeente Utrecht\r\nAmount: 12,50 euros\r\n"
       "Account number (IBAN): NL44RABO0123456789\r\nDescription: Aanslag 2026"},
      {qr("BCD\n002\n1\nSCT\n\nBelasting\nNL01\n\n\n1234"),
       "This is a payment request (scan to pay).\r\nTo: Belasting\r\nAccount number (IBAN): NL01\r\n"
       "Payment reference: 1234"},
      {qr("BCD\n\n\nSCT\n\n\n\nGBP1"), "This is a payment request (scan to pay)."},
      {qr(" www.gemeente.nl\n"), "A link to a website: https://www.gemeente.nl"},
      {qr("https://a.nl/met spatie"), "https://a.nl/met spatie"},
      {qr("WIFI:T:WPA;S:Thuisnet;P:geheim123;;"), "Wi-Fi details. Network: Thuisnet. Password: geheim123"},
      {qr("wifi:S:Thuisnet;;"), "Wi-Fi details. Network: Thuisnet. Password: "},
      {qr("TEL:+31 20 123 4567"), "Phone number: +31 20 123 4567"},
      {qr("MAILTO:Jan@Voorbeeld.nl?subject=Hallo&body=x"), "Email address: Jan@Voorbeeld.nl"},
      {qr("mailto:jan@voorbeeld.nl"), "Email address: jan@voorbeeld.nl"},
      {qr("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jan Jansen\r\nN:Jansen;Jan\r\nORG:Gemeente\r\n"
          "TEL;TYPE=cell:06 1234 5678\r\nemail:jan@voorbeeld.nl\r\n"
          "ADR;TYPE=home:;;Dorpsstraat 1;;Utrecht;3511 AB;Nederland\r\nURL:https://a.nl\r\nEND:VCARD"),
       "Business card of Jan Jansen\r\nPhone number: 06 1234 5678\r\nEmail address: jan@voorbeeld.nl\r\n"
       "Address: Dorpsstraat 1, Utrecht, 3511 AB, Nederland"},
      // No name; empty values and lines without a colon are skipped; an
      // address of empty parts still gives its line; a dotless i upper-cases
      // to I.
      {qr("begin:vcard\nTEL:\nzomaar een regel\nADR:;;;\nema\xC4\xB1l:x@y.nl\nEND:VCARD"),
       "Business card of \r\nAddress: \r\nEmail address: x@y.nl"},
      {streep("8710398500403"), "Number: 8710398500403"},
      {qr("8710398500403"), "8710398500403"},
      {streep(" \n"), "Number: "},  // blanks only: nothing that is not a digit
      {streep("ABC-123"), "ABC-123"},
      {{"Data Matrix", "0123", 1}, "0123"},
      {qr("Regel een\nRegel twee"), "Regel een\r\nRegel twee"},
      // Line ends that are CR LF already stay so.
      {qr("Regel een\r\nRegel twee\n\nvier"), "Regel een\r\nRegel twee\r\n\r\nvier"},
      {qr("  hallo \n"), "hallo"},
      // The dotted capital I lower-cases to two characters: no Wi-Fi prefix.
      {qr("W\xC4\xB0" "FI:S:x;"), "W\xC4\xB0" "FI:S:x;"},
      {qr(""), ""},
  };
  for (const auto& g : gevallen) EXPECT_EQ(beschrijf_code(g.code), g.verwacht) << g.code.tekst;
}

TEST(Beschrijving, NummerAlleenBijStreepjescodeInDeHuidigeTaal) {
  // Set explicitly, so the result does not depend on which test ran before. Dutch is also what the
  // Engels fixture leaves behind.
  zet_taal_engels(false);
  EXPECT_EQ(beschrijf_code({"streepjescode", "0123", 2}), "Nummer: 0123");
  // The kind is compared with the word for barcode in the current language, so under Dutch the
  // English name gets no label and the digits come back bare.
  EXPECT_EQ(beschrijf_code({"barcode", "0123", 2}), "0123");
  // The telephone prefix is recognised from the text, in lower case as well; only its label
  // follows the language.
  EXPECT_EQ(beschrijf_code({"QR-code", "tel:112", 1}), "Telefoonnummer: 112");
}
