#include <gtest/gtest.h>

#include "controle/verslagdocument.h"
#include "kern/teksten.h"

namespace {

class Verslagdocument : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override { zet_taal_engels(false); }
};

Bevinding bevinding(Niveau niveau, std::string titel, std::string uitleg, std::string oplossing,
                    std::vector<std::string> plaatsen = {}) {
  return Bevinding{std::move(titel), std::move(uitleg), std::move(oplossing), std::move(plaatsen), niveau};
}

std::vector<std::string> koppen(const Document& d) {
  std::vector<std::string> k;
  for (const auto& kop : d.koppen) k.push_back(kop.titel);
  return k;
}

const std::string SLOT =
    "Finally\r\n\r\n"
    "Quorvel looks at a lot, but not at everything. Also ask someone who uses a screen reader to try the document or "
    "website.\r\n";

}  // namespace

TEST_F(Verslagdocument, LeegVerslag) {
  Verslag v;
  v.naam = "brief.pdf";
  Document d = maak_verslagdocument(v);
  EXPECT_EQ(d.titel, "Check of brief.pdf");
  EXPECT_EQ(d.tekst,
            "Check of brief.pdf\r\n\r\n"
            "Quorvel found 0 problems and 0 points to watch. 0 things are good. Use Ctrl+K to jump from point to point; "
            "use Ctrl+S to save this report.\r\n\r\n"
            "Well done: Quorvel found no problems.\r\n\r\n" +
                SLOT);
  EXPECT_EQ(koppen(d), (std::vector<std::string>{"Check of brief.pdf", "Finally"}));
  // Every heading's offsets select exactly its line.
  EXPECT_EQ(d.koppen[1].begin, std::string_view(d.tekst).find("Finally"));
}

TEST_F(Verslagdocument, SectiesKoppenPlaatsenEnNotities) {
  Verslag v;
  v.naam = "a.docx";
  std::vector<std::string> dertien;
  for (int i = 1; i <= 13; ++i) dertien.push_back("p" + std::to_string(i));
  v.bevindingen = {
      bevinding(Niveau::Goed, "Good one", "ignored", "ignored", {"ignored"}),
      bevinding(Niveau::Probleem, "First", "Why.", "How.", dertien),
      bevinding(Niveau::LetOp, "Watch one", "", ""),
      bevinding(Niveau::Probleem, "Second", "", "Fix."),
      bevinding(Niveau::LetOp, "Watch two", "Because.", "", {"x"}),
  };
  v.opmerkingen = {"A closing note."};
  Document d = maak_verslagdocument(v);
  EXPECT_EQ(d.tekst,
            "Check of a.docx\r\n\r\n"
            "Quorvel found 2 problems and 2 points to watch. 1 thing is good. Use Ctrl+K to jump from point to point; "
            "use Ctrl+S to save this report.\r\n\r\n"
            "A closing note.\r\n\r\n"
            "Problems (2)\r\n\r\n"
            "Problem 1: First\r\n\r\n"
            "Why.\r\n\r\n"
            "Where: p1; p2; p3; p4; p5; p6; p7; p8; p9; p10; p11; p12; and 1 more\r\n\r\n"
            "How to fix it: How.\r\n\r\n"
            "Problem 2: Second\r\n\r\n"
            "How to fix it: Fix.\r\n\r\n"
            "Points to watch (2)\r\n\r\n"
            "Watch 1: Watch one\r\n\r\n"
            "Watch 2: Watch two\r\n\r\n"
            "Because.\r\n\r\n"
            "Where: x\r\n\r\n"
            "What is good (1)\r\n\r\n"
            "Good one\r\n\r\n" +
                SLOT);
  EXPECT_EQ(koppen(d), (std::vector<std::string>{"Check of a.docx", "Problems (2)", "Problem 1: First",
                                                  "Problem 2: Second", "Points to watch (2)", "Watch 1: Watch one",
                                                  "Watch 2: Watch two", "What is good (1)", "Finally"}));
}

TEST_F(Verslagdocument, PlaatsenTotTwaalfEnDaarna) {
  struct Geval {
    std::size_t aantal;
    std::string staart;
  } gevallen[] = {{12, "p12\r\n"}, {13, "p12; and 1 more\r\n"}, {40, "p12; and 28 more\r\n"}};
  for (const auto& g : gevallen) {
    Verslag v;
    std::vector<std::string> plaatsen;
    for (std::size_t i = 1; i <= g.aantal; ++i) plaatsen.push_back("p" + std::to_string(i));
    v.bevindingen = {bevinding(Niveau::Probleem, "T", "", "", plaatsen)};
    Document d = maak_verslagdocument(v);
    auto waar = d.tekst.find("Where: ");
    ASSERT_NE(waar, std::string::npos);
    EXPECT_EQ(d.tekst.substr(d.tekst.find("p11; ", waar) + 5, g.staart.size()), g.staart) << g.aantal;
    // One problem: the summary's singular and the section of one.
    EXPECT_NE(d.tekst.find("found 1 problem and"), std::string::npos);
    EXPECT_NE(d.tekst.find("Problems (1)"), std::string::npos);
  }
}
