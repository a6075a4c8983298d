// The reading window's Ctrl+Q without the windows: the line of each code in
// the list, and the actions offered for a chosen code, in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kern/teksten.h"
#include "vensters/leescodes.h"

namespace {

// The interface language is one setting shared by the whole test program. It is English while a
// test runs and Dutch again afterwards, so later tests do not inherit it.
class Engels : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override { zet_taal_engels(false); }
};

const std::string BETAAL = "BCD\n002\n1\nSCT\n\nGemeente Utrecht\nNL44 RABO 0123 4567 89\nEUR12.50\n\n\nAanslag 2026";

}  // namespace

TEST_F(Engels, Keuzeregel) {
  struct Geval {
    GelezenCode code;
    std::string verwacht;
  } gevallen[] = {
      {{"QR code", "https://a.nl", 1}, "QR code (page 1): A link to a website: https://a.nl"},
      {{"barcode", "8710398500403", 12}, "barcode (page 12): Number: 8710398500403"},
      // Several lines read as one.
      {{"QR code", "BCD\n002\n1\nSCT\n\nJan\nNL01\nEUR5", 2},
       "QR code (page 2): This is a payment request (scan to pay).. To: Jan. Amount: 5 euros. "
       "Account number (IBAN): NL01"},
      {{"Aztec", "een\ntwee", 3}, "Aztec (page 3): een. twee"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(code_keuzeregel(g.code), g.verwacht) << g.code.tekst;
}

TEST_F(Engels, Acties) {
  using A = std::vector<CodeActie>;
  struct Geval {
    const char* waarom;
    GelezenCode code;
    A verwacht;
  } gevallen[] = {
      {"payment: account, amount, name, description; no copy of the text",
       {"QR code", BETAAL, 1},
       A{{"Copy account number (NL44RABO0123456789)", "NL44RABO0123456789"},
         {"Copy amount (12,50)", "12,50"},
         {"Copy name (Gemeente Utrecht)", "Gemeente Utrecht"},
         {"Copy payment reference or description (Aanslag 2026)", "Aanslag 2026"}}},
      {"payment with only a structured reference",
       {"QR code", "BCD\n002\n1\nSCT\n\n\nNL01\n\n\n1234 5678", 1},
       A{{"Copy account number (NL01)", "NL01"}, {"Copy payment reference or description (1234 5678)", "1234 5678"}}},
      {"the description wins over the reference",
       {"QR code", "BCD\n002\n1\nSCT\n\n\n\n\n\nREF\nOMS", 1},
       A{{"Copy payment reference or description (OMS)", "OMS"}}},
      {"payment without any detail", {"QR code", "BCD\n\n\nSCT\n\n\n", 1}, A{}},
      {"a link: open first, then copy",
       {"QR code", "https://a.nl/x", 1},
       A{{"Open link in the browser (https://a.nl/x)", std::nullopt}, {"Copy the text of the code", "https://a.nl/x"}}},
      {"www: opens with https, copies as written",
       {"QR code", " www.a.nl\n", 1},
       A{{"Open link in the browser (https://www.a.nl)", std::nullopt}, {"Copy the text of the code", " www.a.nl\n"}}},
      {"barcode digits", {"barcode", "8710398500403", 1}, A{{"Copy the text of the code", "8710398500403"}}},
      {"empty text", {"QR code", "", 1}, A{{"Copy the text of the code", ""}}},
  };
  // Comparing whole lists also checks the order and that no extra action is offered.
  for (const auto& g : gevallen) EXPECT_EQ(code_acties(g.code), g.verwacht) << g.waarom;
}

// This test does not use the Engels fixture, so it sets Dutch itself instead of relying on what
// ran before.
TEST(Acties, InHetNederlands) {
  zet_taal_engels(false);
  auto acties = code_acties({"streepjescode", "0123", 1});
  // Stops here on a wrong count, since acties[0] on an empty list would be undefined.
  ASSERT_EQ(acties.size(), 1u);
  // The bytes C3 AB are ë in UTF-8.
  EXPECT_EQ(acties[0].label, "De tekst van de code kopi\xC3\xAB" "ren");
  // The leading zero stays: the digits are treated as text.
  EXPECT_EQ(code_keuzeregel({"streepjescode", "0123", 4}), "streepjescode (pagina 4): Nummer: 0123");
}
