// What a letter asks: payment codes, bank accounts, amounts, references,
// deadlines and telephone numbers, the details as text and as copy actions.
// Bank account numbers are compared with python3-stdnum.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "brieven/taken.h"
#include "kern/tekens.h"
#include "kern/teksten.h"

namespace {

using V = std::vector<std::string>;

GelezenCode betaalcode(const std::string& iban, const std::string& bedrag, const std::string& kenmerk,
                       const std::string& omschrijving) {
  return {"QR-code", "BCD\n002\n1\nSCT\nRABONL2U\nGemeente Utrecht\n" + iban + "\n" + bedrag + "\n\n" + kenmerk +
                         "\n" + omschrijving,
          1};
}

TaakGegevens zoek(const std::string& tekst, const std::vector<GelezenCode>& codes = {}) {
  return zoek_taakgegevens(tekst, codes);
}

}  // namespace

TEST(Taken, Betaalcodes) {
  struct Geval {
    std::vector<GelezenCode> codes;
    std::string tekst;
    TaakGegevens verwacht;
  } gevallen[] = {
      // The code's amount is the main amount and is kept once.
      {{betaalcode("NL91 ABNA 0417 1643 00", "EUR12.50", "1234567890123456", "")},
       "Te betalen: € 12,50 en eerder € 3,00",
       {{"NL91 ABNA 0417 1643 00"}, {"12,50", "3,00"}, {"1234567890123456"}, {}, {}}},
      // No amount in the code; the free text stands in for the reference;
      // an account with a bad checksum is left out.
      {{betaalcode("NL92ABNA0417164300", "", "", "Factuur 88")}, "", {{}, {}, {"Factuur 88"}, {}, {}}},
      {{betaalcode("NL91ABNA0417164300", "USD12", "", ""), {"barcode", "8710398500403", 1}},
       "",
       {{"NL91 ABNA 0417 1643 00"}, {}, {}, {}, {}}},
  };
  for (const auto& g : gevallen) EXPECT_EQ(zoek(g.tekst, g.codes), g.verwacht) << g.tekst;
}

TEST(Taken, Rekeningnummers) {
  struct Geval {
    const char* tekst;
    V ibans;
  } gevallen[] = {
      {"IBAN: NL91 ABNA 0417 1643 00.", {"NL91 ABNA 0417 1643 00"}},
      {"xNL91ABNA0417164300", {}},
      {"1NL91ABNA0417164300", {}},
      {"éNL91ABNA0417164300", {}},
      {"-NL91ABNA0417164300-", {"NL91 ABNA 0417 1643 00"}},
      {"nl91 abna 0417 1643 00", {}},
      {"NL91 abna 0417 1643 00", {"NL91 ABNA 0417 1643 00"}},
      {"NL91 ABNA 0417 1643 00 en verder", {"NL91 ABNA 0417 1643 00"}},
      {"NL91  ABNA 0417 1643 00", {}},
      {"NL91ABNA0417164300 ", {"NL91 ABNA 0417 1643 00"}},
      {"DE89 3704 0044 0532 0130 00", {"DE89 3704 0044 0532 0130 00"}},
      // The words collected after an account are read again: an account
      // among them is found too.
      {"GB29 NWBK 6016 1331 9268 19 of NL91ABNA0417164300 of GB29NWBK60161331926819",
       {"GB29 NWBK 6016 1331 9268 19", "NL91 ABNA 0417 1643 00"}},
      {"NL91 ABNA 0417 1643 00 NL91 ABNA 0417 1643 00 DE89 3704 0044 0532 0130 00",
       {"NL91 ABNA 0417 1643 00", "DE89 3704 0044 0532 0130 00"}},
      // The longest valid beginning: NL has exactly 18 characters.
      {"NL91ABNA04171643001", {"NL91 ABNA 0417 1643 00"}},
      {"NL91ABNA041716430", {}},
  };
  for (const auto& g : gevallen) EXPECT_EQ(zoek(g.tekst).ibans, g.ibans) << g.tekst;
}

TEST(Taken, IbanToets) {
  struct Geval {
    const char* tekst;
    bool geldig;
  } gevallen[] = {
      {"NL91ABNA0417164300", true},  {"nl91abna0417164300", true}, {" NL91 ABNA\t0417 1643\u00A000 ", true},
      {"NL91ABNA041716430", false},  {"NL9lABNA0417164300", false}, {"9L91ABNA0417164300", false},
      {"NLA1ABNA0417164300", false}, {"NL91ABNA0417-164300", false}, {"", false},
      {"BE68539007547034", true},    {"FR1420041010050500013M02606", true}, {"CH9300762011623852957", true},
      {"AT611904300234573201", true}, {"LU280019400644750000", true}, {"IT60X0542811101000000123456", true},
      {"ES9121000418450200051332", true}, {"XX00", false},
  };
  for (const auto& g : gevallen) EXPECT_EQ(is_geldige_iban(g.tekst), g.geldig) << g.tekst;
  EXPECT_EQ(iban_in_groepen(" nl91abna 0417164300\t"), "NL91 ABNA 0417 1643 00");
  EXPECT_EQ(iban_in_groepen("abcde"), "ABCD E");
  EXPECT_EQ(iban_in_groepen(""), "");
}

// python3-stdnum: the ISO 7064 mod 97-10 checksum for countries without a
// fixed length here, and stdnum.iban for Dutch, German and British numbers.
TEST(Taken, IbanZoalsStdnum) {
  std::ifstream f(VERGELIJKING_MAP "/ibans.txt");
  ASSERT_TRUE(f) << VERGELIJKING_MAP;
  std::string regel;
  std::size_t geldig = 0, ongeldig = 0;
  while (std::getline(f, regel)) {
    std::istringstream s(regel);
    std::string soort, nummer, goed, groep1, groepen;
    std::getline(s, soort, '\t');
    std::getline(s, nummer, '\t');
    std::getline(s, goed, '\t');
    std::getline(s, groepen);
    ASSERT_EQ(is_geldige_iban(nummer), goed == "1") << soort << " " << nummer;
    EXPECT_EQ(iban_in_groepen(nummer), groepen);
    // Written in small letters and groups, the same verdict.
    std::string klein = tekens::naar_utf8(tekens::klein(tekens::uit_utf8(groepen)));
    ASSERT_EQ(is_geldige_iban(klein), goed == "1") << klein;
    (goed == "1" ? geldig : ongeldig)++;
  }
  EXPECT_GT(geldig, 1000u);
  EXPECT_GT(ongeldig, 1000u);
}

TEST(Taken, Bedragen) {
  struct Geval {
    const char* tekst;
    V bedragen;
  } gevallen[] = {
      {"Totaal € 1.234,56", {"1.234,56"}},
      {"Nog te betalen: EUR 45,-", {"45,00"}},
      {"25,00 euro overmaken", {"25,00"}},
      {"25 euro", {}},
      {"EUR25", {}},
      {"eur\u00A012,50", {"12,50"}},
      {"€\u00A0\u00A0 7,5.", {"7,5"}},
      {"€ 10,00 vooraf. Totaal € 10,00", {"10,00"}},
      // Scores 0, 2, 2: the two best in their order, then the other.
      {"Kosten € 5,00 per maand. Te betalen € 7,00. Nog € 9,00", {"7,00", "9,00", "5,00"}},
      // The full stops after a token belong to it: the words after them count.
      {"Kosten € 5,00. Te betalen", {"5,00"}},
      // The earlier amount keeps the higher score of its two places.
      {"€ 3,00 en € 4,00 en totaal € 4,00 en te betalen € 3,00", {"3,00", "4,00"}},
      {"€ 12,--", {"12,00"}},
      {"12,-- euro", {}},
      {"€ 12,-,-", {"12,00"}},
      {"€ .50", {}},
      {"€ 12.50.", {"12.50"}},
      {"1 234 euro", {}},
      {"a12,50 euro x3.12,50 euro", {}},
      {"3.12,50 euro", {"3.12,50"}},
      {"12,50 EURO te betalen", {"12,50"}},
      {"€", {}},
  };
  for (const auto& g : gevallen) EXPECT_EQ(zoek(g.tekst).bedragen, g.bedragen) << g.tekst;

  // The token itself.
  std::u32string t = U"x1.234,56 12,-- 12.50. .5";
  auto b = lees_bedrag(t, 1);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->first, U"1.234,56");
  EXPECT_EQ(b->second, 9u);
  b = lees_bedrag(t, 10);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->first, U"12,-");
  b = lees_bedrag(t, 16);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->first, U"12.50");
  EXPECT_EQ(b->second, 22u);
  EXPECT_FALSE(lees_bedrag(t, 23));
  EXPECT_FALSE(lees_bedrag(t, 0));
  EXPECT_FALSE(lees_bedrag(t, 99));

  EXPECT_TRUE(begint_met_op(U"xEuR 5", 1, U"EUR "));
  EXPECT_FALSE(begint_met_op(U"xEuR", 1, U"EUR "));
  EXPECT_TRUE(begint_met_op(U"\u0130", 0, U"\u0130"));
  EXPECT_FALSE(begint_met_op(U"ab", 3, U""));
}

TEST(Taken, Kenmerken) {
  struct Geval {
    const char* tekst;
    V kenmerken;
  } gevallen[] = {
      {"Betalingskenmerk: 1234 5678 9012 3456", {"1234 5678 9012 3456"}},
      {"Betalingskenmerk | \u00A0\t1234567890123456", {"1234567890123456"}},
      {"Factuurnummer: F2025-0012. Datum: 1 mei", {"F2025-0012"}},
      {"Omschrijving: factuur 2025-001", {}},
      {"Invoice number 123", {}},
      {"Betalingskenmerk (1234567)", {}},
      {"Betaalkenmerk: 1234-5678\nOmschrijving: 1234-5678", {"1234-5678"}},
      {"Betalingskenmerk:\n1234 5678", {}},
      {"PAYMENT REFERENCE: AB12/34;", {"AB12/34"}},
      {"Betalingskenmerk: 12 34 ab", {"12 34"}},
      {"Betalingskenmerk: 1234 x5", {"1234 x5"}},
      // Capitals that lower-case into two characters shift nothing.
      {"\u0130\u0130\u0130\u0130 Betalingskenmerk: AB-1234 rest", {"AB-1234"}},
      // The Kelvin sign lowers to k; a dotted capital I to i and a combining dot.
      {"BETALINGS\u212AENMER\u212A: AB-1234", {"AB-1234"}},
      {"\u0130nvoice number: 12345", {}},
      {"Factuurnummer\u0130 12345", {}},
      {"Betalingskenmerkbetalingskenmerk: 2024-15", {"2024-15"}},
      {"Betalingskenmerk", {}},
  };
  for (const auto& g : gevallen) EXPECT_EQ(zoek(g.tekst).kenmerken, g.kenmerken) << g.tekst;
}

TEST(Taken, Termijnen) {
  const std::string lang = "Betaal uiterlijk 1 mei 2025 " + std::string(220, 'x');
  struct Geval {
    std::string tekst;
    std::vector<TaakDatum> datums;
  } gevallen[] = {
      {"Wij verzoeken u het bedrag vóór 1 april 2025 over te maken.",
       {{"1 april 2025", "Wij verzoeken u het bedrag vóór 1 april 2025 over te maken."}}},
      {"Graag binnen 14 dagen betalen.", {}},
      {"Betaal uiterlijk 14-03-2025 of 21-03-2025. Dank u.",
       {{"14-03-2025", "Betaal uiterlijk 14-03-2025 of 21-03-2025"}, {"21-03-2025", "Betaal uiterlijk 14-03-2025 of 21-03-2025"}}},
      {"Uiterste datum 5 mei.\r\nBetaal voor 5 mei!", {{"5 mei", "Uiterste datum 5 mei."}}},
      {lang, {{"1 mei 2025", lang.substr(0, 200) + "\u2026"}}},
      {"Op 14-03-2025 was het feest.", {}},
      {"Due 31-02-2025", {{"31-02-2025", "Due 31-02-2025"}}},
      {"  Deadline: 1/1/20  ", {{"1/1/20", "Deadline: 1/1/20"}}},
      {"Wij zien u op 3 mei. Betaal voor 4 mei", {{"4 mei", "Betaal voor 4 mei"}}},
      {"Stand by 5 juni", {{"5 juni", "Stand by 5 juni"}}},
      {"Welkom op 5 juni", {}},
      // The words are looked for as the sentence lowered holds them: capitals
      // beyond ASCII lower to their letter, the Kelvin sign to k, a dotted
      // capital I to i and a combining dot, a damaged byte to nothing alike.
      {"BETAAL V\u00D3\u00D3R 1 mei", {{"1 mei", "BETAAL V\u00D3\u00D3R 1 mei"}}},
      {"Graag v\u00D3\u00F3r 2 mei", {{"2 mei", "Graag v\u00D3\u00F3r 2 mei"}}},
      {"Graag vo\u0301o\u0301r 2 mei", {}},
      {"UITERLIJ\u212A 3 mei", {{"3 mei", "UITERLIJ\u212A 3 mei"}}},
      {"B\u0130NNEN 4 mei", {}},
      {"D\xFFue 5 mei", {}},
      {"D\xC3ue 5 mei", {}},
      {"Stand b\u0130y 6 mei", {}},
      {"Vervalt op\r\n7 mei", {}},
  };
  for (const auto& g : gevallen) EXPECT_EQ(zoek(g.tekst).datums, g.datums) << g.tekst;
  // Two hundred characters, not bytes.
  std::string tweebytes = "Betaal 1 mei 2025 ";
  for (int i = 0; i < 200; ++i) tweebytes += "é";
  auto d = zoek(tweebytes).datums;
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(tekens::uit_utf8(d[0].zin).size(), 201u);
}

TEST(Taken, Telefoonnummers) {
  struct Geval {
    std::string tekst;
    V telefoons;
  } gevallen[] = {
      {"Telefoon: 020 - 123 45 67", {"020 - 123 45 67"}},
      {"Bel ons op +31 (0)20 123 4567.", {"+31 (0)20 123 4567"}},
      {"Telefoonnummer: 0201234567", {"0201234567"}},
      {"Tel. 14 020", {}},
      {"Telefoon:\r\n020 123 4567", {"020 123 4567"}},
      {"Tel. 020.123.4567", {}},
      {"Phone: " + std::string(60, '-') + "0201234567", {}},
      {"Call 0201234567 (", {"0201234567"}},
      {"Tel: 06-12345678 of bellen: 06-12345678", {"06-12345678"}},
      {"Telefoon 12345678901234", {}},
      {"\u0130\u0130\u0130\u0130\u0130\u0130 tel. 020 123 4567", {"020 123 4567"}},
      {"TeLeFoOn\u0130 020 123 4567", {"020 123 4567"}},
      {"\u212Aall 0201234567", {}},
      {"bel", {}},
  };
  for (const auto& g : gevallen) EXPECT_EQ(zoek(g.tekst).telefoons, g.telefoons) << g.tekst;
}

// The keywords are looked for in the text as lowered without a lowered copy:
// beyond ASCII only the Kelvin sign and the dotted capital I lower to
// something holding ASCII.
TEST(Taken, AlleenTweeTekensWordenAsciiKlein) {
  std::vector<char32_t> ascii_klein;
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    const std::u32string laag = tekens::klein(std::u32string(1, c));
    for (char32_t l : laag)
      if (l < 0x80) {
        ascii_klein.push_back(c);
        break;
      }
  }
  EXPECT_EQ(ascii_klein, (std::vector<char32_t>{0x130, 0x212A}));
  EXPECT_EQ(tekens::klein(U"\u0130"), U"i\u0307");
  EXPECT_EQ(tekens::klein(U"\u212A"), U"k");
}

TEST(Taken, NietsGevonden) {
  EXPECT_EQ(zoek("Beste lezer, dit is een brief zonder cijfers."), TaakGegevens{});
  EXPECT_EQ(zoek(""), TaakGegevens{});
  V lijst;
  voeg_uniek_toe(lijst, "");
  voeg_uniek_toe(lijst, "a");
  voeg_uniek_toe(lijst, "A");
  voeg_uniek_toe(lijst, "a");
  EXPECT_EQ(lijst, (V{"a", "A"}));
}

TEST(Taken, TekstEnKopieerkeuzes) {
  zet_taal_engels(true);
  TaakGegevens g{{"NL91 ABNA 0417 1643 00"},
                 {"45,00", "12,50", "3,00"},
                 {"1234 5678"},
                 {{"14-03-2025", "Betaal voor 14-03-2025"}},
                 {"020 123 4567"}};
  EXPECT_EQ(taakgegevens_tekst(g),
            "Amount: 45,00 euros\r\nAccount number (IBAN): NL91 ABNA 0417 1643 00\r\n"
            "Payment reference or description: 1234 5678\r\nDate: 14-03-2025. In the text: Betaal voor 14-03-2025\r\n"
            "Phone number: 020 123 4567\r\nOther amounts in the text: 12,50; 3,00");
  std::vector<KopieerKeuze> verwacht = {{"Copy amount: 45,00", "45,00"},
                                        {"Copy amount: 12,50", "12,50"},
                                        {"Copy amount: 3,00", "3,00"},
                                        {"Copy account number: NL91 ABNA 0417 1643 00", "NL91ABNA0417164300"},
                                        {"Copy payment reference: 1234 5678", "1234 5678"},
                                        {"Copy date: 14-03-2025", "14-03-2025"},
                                        {"Copy phone number: 020 123 4567", "020 123 4567"}};
  EXPECT_EQ(kopieer_keuzes(g), verwacht);
  EXPECT_EQ(taakgegevens_tekst({}), tekst("TaakGeenGegevens"));
  EXPECT_TRUE(kopieer_keuzes({}).empty());
  TaakGegevens alleen_telefoon{{}, {}, {}, {}, {"020 123 4567"}};
  EXPECT_EQ(taakgegevens_tekst(alleen_telefoon), "Phone number: 020 123 4567");
  EXPECT_EQ(kopieer_keuzes(alleen_telefoon).size(), 1u);
  zet_taal_engels(false);
}

// The line of the reading self-test, in Dutch.
TEST(Taken, Verslagregel) {
  const std::string brief =
      "Gemeente Utrecht\r\nTe betalen: € 45,00 op NL91 ABNA 0417 1643 00.\r\nBetalingskenmerk: 1234 5678 9012\r\n"
      "Betaal uiterlijk 1 april 2026.\r\nVragen? Bel 030 - 286 00 00.\r\n";
  EXPECT_EQ(taakgegevens_verslagregel(brief, {}),
            "Gegevens: Bedrag: 45,00 euro / Rekeningnummer (IBAN): NL91 ABNA 0417 1643 00 / "
            "Betalingskenmerk of omschrijving: 1234 5678 9012 / Datum: 1 april 2026. In de tekst: Betaal uiterlijk 1 "
            "april 2026. / Telefoonnummer: 030 - 286 00 00\r\n");
  EXPECT_EQ(taakgegevens_verslagregel("Beste lezer, tot ziens.", {}), "");
}

// The text is searched a piece at a time, each piece to the end of a line:
// whatever the size of the pieces, the findings and their order are those of
// one walk over the whole text, also where a keyword's number, an amount's
// words or a damaged character stand on the line before or after a piece's end.
TEST(Taken, InStukkenAlsInHetGeheel) {
  const std::vector<std::string> regels = {
      "Geachte heer,",
      "Telefoon:",
      "020 123 4567",
      "Factuurnummer: F2025-0012. Betalingskenmerk: 1234 5678 9012 3456",
      "Te betalen:",
      "\u20AC 12,50",
      "Totaal EUR 99,95 en 3,50 euro over te maken",
      "NL91 ABNA 0417 1643 00 of NL91ABNA0417164300 en BE71 0961 2345 6769",
      "caf\xFF \xE2\x82\n\xE2\x82 \x80\x80 \xF0\x9F\x98\x80 \u03A3\u03A3 \u0130\u0130 Tel. 06-12345678",
      "Betalingskenmerk:",
      "9999 8888",
      std::string(300, 'x') + " betaal 1.234,56 euro " + std::string(90, 'y') + " bel 0301234567",
      "Omschrijving: 2025-1234 Factuurnummer: AB-77777",
      "Betaal uiterlijk 14-03-2025. Phone +31 (0)20 123 4567",
      "\r",
      "",
      "Invoice number 555-1234 call 0612345678 \u212Aall",
  };
  std::string tekst;
  for (const auto& r : regels) tekst += r + (r.size() % 2 ? "\r\n" : "\n");
  tekst += "Bedrag: \u20AC 7,00";  // no line end at the very end
  const TaakGegevens geheel = zoek_taakgegevens_in_stukken(tekst, {}, SIZE_MAX);
  EXPECT_GE(geheel.ibans.size(), 2u);
  EXPECT_GE(geheel.bedragen.size(), 3u);
  EXPECT_GE(geheel.kenmerken.size(), 3u);
  EXPECT_GE(geheel.telefoons.size(), 3u);
  EXPECT_EQ(geheel, zoek(tekst));
  for (std::size_t stuk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{16},
                           std::size_t{40}, std::size_t{64}, std::size_t{100}, std::size_t{250}, std::size_t{500}})
    EXPECT_EQ(zoek_taakgegevens_in_stukken(tekst, {}, stuk), geheel) << stuk;
}
