// What the program makes of a picture's codes: the candidate pictures
// (full size, and 1600 pixels for large ones that gave nothing), trimming,
// empty and repeated texts, the kind names, and a page's headings,
// descriptions, notices and codes in the document.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "documenten/codes_lezen.h"
#include "documenten/document.h"
#include "documenten/pagina_herkenning.h"
#include "kern/teksten.h"
#include "tests/codes/codebeelden.h"

namespace {

// The language is a program-wide setting, and the kind names and notices follow it. It is set
// before each test because the expected texts are English, and put back afterwards so that tests
// running later in the same program do not inherit it.
class CodesLezen : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override { zet_taal_engels(false); }
};

// A white, opaque picture with four bytes of 255 per pixel. The cast comes before the
// multiplication, so the product is worked out in size_t and not in 32 bits.
Beeld leeg(std::uint32_t b, std::uint32_t h) {
  Beeld beeld;
  beeld.breedte = b;
  beeld.hoogte = h;
  beeld.pixels.assign(std::size_t(b) * h * 4, 255);
  return beeld;
}

// A reader that gives the scripted answers in turn and notes the sizes it saw.
struct Nepleser {
  // Answer number n belongs to call number n. A call beyond the last answer gets an empty list,
  // which stands for a picture without codes.
  std::vector<std::vector<Codevondst>> antwoorden;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> gezien;
  // The returned function keeps a pointer to this object, so the object must outlive it and must
  // not be moved in between.
  Grijslezer lezer() {
    return [this](const Grijsbeeld& g) {
      // Noting the size comes first, so the count is already 1 during the first call and the index
      // below, count minus one, starts at 0.
      gezien.push_back({g.breedte, g.hoogte});
      return gezien.size() <= antwoorden.size() ? antwoorden[gezien.size() - 1] : std::vector<Codevondst>{};
    };
  }
};

using Maten = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

}  // namespace

// Each case checks the sizes offered as well as the number of codes, so an extra or missing
// attempt fails even when the result is right. The reduced copy has 1600 as its long side and the
// other side scaled along: 20 * 1600 / 2601 = 12.3 becomes 12, and 30 * 1600 / 2601 = 18.5 becomes
// 18.
TEST_F(CodesLezen, KandidaatbeeldenEnHunVolgorde) {
  const std::vector<Codevondst> code = {{Codeformaat::Qr, "x"}};
  // A finding of only white space counts as no finding, so the reduced copy still gets its turn.
  const std::vector<Codevondst> leeg_wit = {{Codeformaat::Qr, " \r\n\t"}};
  struct Geval {
    const char* waarom;
    std::uint32_t b, h;
    std::vector<std::vector<Codevondst>> antwoorden;
    Maten gezien;
    std::size_t codes;
  } gevallen[] = {
      {"19 wide: not read", 19, 40, {code}, {}, 0},
      {"19 high: not read", 40, 19, {code}, {}, 0},
      {"20 by 20 is read", 20, 20, {code}, {{20, 20}}, 1},
      {"2600: full size only", 2600, 20, {}, {{2600, 20}}, 0},
      {"2601 with nothing: the reduced copy too", 2601, 20, {{}, code}, {{2601, 20}, {1600, 12}}, 1},
      {"2601 with a code: full size only", 20, 2601, {code, code}, {{20, 2601}}, 1},
      {"only blanks at full size: the reduced copy too", 2601, 30, {leeg_wit, code}, {{2601, 30}, {1600, 18}}, 1},
  };
  for (const auto& g : gevallen) {
    // A fresh reader per case, since the position in the script follows from the sizes noted so
    // far.
    Nepleser nep{g.antwoorden, {}};
    auto codes = lees_codes_met(leeg(g.b, g.h), 1, nep.lezer());
    EXPECT_EQ(nep.gezien, g.gezien) << g.waarom;
    EXPECT_EQ(codes.size(), g.codes) << g.waarom;
  }
}

// Texts are trimmed before they are compared, and a repeat is dropped whatever its kind: the Code
// 128 equals the trimmed first QR code, and the later QR code equals the EAN-13. The first one
// found keeps its place and kind. The MaxiCode literal is split after \x1D because a hex escape
// would otherwise swallow the digits that follow.
TEST_F(CodesLezen, TekstenSoortenEnHerhalingen) {
  Nepleser nep{{{{Codeformaat::Qr, "  https://a.nl\r\n"},
                 {Codeformaat::Code128, "https://a.nl"},
                 {Codeformaat::Ean13, "8710398500403"},
                 {Codeformaat::DataMatrix, "DM"},
                 {Codeformaat::Qr, ""},
                 {Codeformaat::Qr, "8710398500403"},
                 {Codeformaat::Codabar, "A40156B"},
                 {Codeformaat::Code93, "CODE 93"},
                 {Codeformaat::Pdf417, "M1JANSEN/PIETER"},
                 {Codeformaat::MaxiCode, "12345\x1D" "528\x1D" "001\x1DPakket"}}},
               {}};
  auto codes = lees_codes_met(leeg(50, 50), 7, nep.lezer());
  // Tuples let one comparison cover order, number, kind, text and page; the page is the 7 passed
  // in.
  std::vector<std::tuple<std::string, std::string, std::uint64_t>> gelezen;
  for (const auto& c : codes) gelezen.push_back({c.soort, c.tekst, c.pagina});
  EXPECT_EQ(gelezen, (std::vector<std::tuple<std::string, std::string, std::uint64_t>>{
                         {"QR code", "https://a.nl", 7},
                         {"barcode", "8710398500403", 7},
                         {"Data Matrix", "DM", 7},
                         {"barcode", "A40156B", 7},
                         {"barcode", "CODE 93", 7},
                         {"PDF417", "M1JANSEN/PIETER", 7},
                         {"barcode", "12345\x1D" "528\x1D" "001\x1DPakket", 7}}));

  // The kind name is stored as text when the picture is read, so the language has to change before
  // the next call.
  zet_taal_engels(false);
  Nepleser nl{{{{Codeformaat::Qr, "a"}, {Codeformaat::UpcE, "01234565"}, {Codeformaat::Pdf417, "b"}}}, {}};
  codes = lees_codes_met(leeg(50, 50), 1, nl.lezer());
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes[0].soort, "QR-code");
  EXPECT_EQ(codes[1].soort, "streepjescode");
  EXPECT_EQ(codes[2].soort, "PDF417");
}

// Follows one picture with two codes into all four places of the document: codes, notices, text
// and headings.
TEST_F(CodesLezen, EenPaginaMetBetaalcodeEnStreepjescode) {
  DocumentBouwer b = nieuw_document("Scan");
  voeg_regel_toe(b, "Brief");
  voeg_codes_van_pagina_toe(b, codebeeld("betaal_en_ean.png"), 3);
  ASSERT_EQ(b.codes.size(), 2u);
  EXPECT_EQ(b.codes[0].soort, "QR code");
  EXPECT_EQ(b.codes[1].tekst, "8710398500403");
  EXPECT_EQ(b.codes[1].pagina, 3u);
  // One notice per code, in the order found. The payment code's notice names amount and payee, the
  // barcode gets the general wording.
  EXPECT_EQ(b.meldingen, (std::vector<std::string>{
                             "There is a payment QR code on page 3: 12,50 euros to Gemeente Utrecht. Press Ctrl+Q to "
                             "copy the details.",
                             "There is a barcode on page 3. Press Ctrl+Q to use it."}));
  EXPECT_EQ(b.tekst,
            "Brief\r\n\r\nFound: QR code\r\n\r\n"
            "This is a payment request (scan to pay).\r\nTo: Gemeente Utrecht\r\nAmount: 12,50 euros\r\n"
            "Account number (IBAN): NL44RABO0123456789\r\nDescription: Aanslag 2026\r\n\r\n"
            "Found: barcode\r\n\r\nNumber: 8710398500403\r\n\r\n");
  // "Brief" was added as a plain line, so the two headings belong to the two codes.
  ASSERT_EQ(b.koppen.size(), 2u);
  EXPECT_EQ(b.koppen[1].titel, "Found: barcode");
}

// The payment notice quotes an amount; without one the code is announced like an ordinary QR code.
TEST_F(CodesLezen, BetaalcodeZonderBedragKrijgtDeGewoneMelding) {
  DocumentBouwer b = nieuw_document("Scan");
  voeg_codes_van_pagina_toe(b, codebeeld("betaal_zonder_bedrag.png"), 1);
  EXPECT_EQ(b.meldingen, std::vector<std::string>{"There is a QR code on page 1. Press Ctrl+Q to use it."});
}

// The page recognition searches every page for codes, also one whose text
// could not be recognised.
TEST_F(CodesLezen, DePaginaherkenningVindtDeCodes) {
  DocumentBouwer met = nieuw_document("Scan");
  // The engine factory fails on purpose, so the two codes cannot depend on text recognition having
  // worked.
  herken_pagina_met(met, codebeeld("betaal_en_ean.png"), 1, ScanInhoud::Brief,
                    []() -> Resultaat<OcrMotor> { return Fout("geen motor"); });
  EXPECT_EQ(met.codes.size(), 2u);
  // A page without codes leaves the document as it was.
  DocumentBouwer zonder = nieuw_document("Scan");
  voeg_regel_toe(zonder, "Tekst");
  // At 300 by 200 the picture is above the 20 pixel minimum, so it is really searched and not
  // skipped for its size.
  voeg_codes_van_pagina_toe(zonder, leeg(300, 200), 1);
  EXPECT_EQ(zonder.tekst, "Tekst\r\n");
  EXPECT_TRUE(zonder.meldingen.empty());
  EXPECT_TRUE(zonder.codes.empty());
}
