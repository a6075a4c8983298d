// The letter window's parts that show nothing: the model's draft or the
// skeleton, the letter's name and safe file name, the choice between a text
// file and a Word document, the text file's bytes, a failing write, the
// mailed copy and the clean-up of old ones.
#include <gmock/gmock.h>

#include "brieven/brief_venster.h"
#include "kern/achtergrondwerk.h"
#include "kern/heel_schrijven.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "tests/brieven/docx_lezen.h"
#include "tests/hulp/half_geschreven.h"
#include "tests/hulp/testhulp.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

class BriefVenster : public ::testing::Test {
 protected:
  void SetUp() override {
    laad_instellingen();
    ASSERT_TRUE(maak_mappen(map_.gegevens()));
    zet_taal_engels(true);
  }
  void TearDown() override { zet_taal_engels(false); }
  std::string logboek() { return lees_bestand(map_.gegevens() / "logboek.txt").value_or(""); }
  TijdelijkeGegevensmap map_;
};

}  // namespace

TEST_F(BriefVenster, ModelOfOpzet) {
  const std::string opzet = "OPZET";
  const std::string tachtig(80, 'a');
  using U = std::optional<Resultaat<std::string>>;
  const std::pair<U, std::string> gevallen[] = {
      {std::nullopt, opzet},                          // cancelled or broken down
      {U(Fout("het model liep vast")), opzet},        // a failure text
      {U(tachtig), opzet},                            // 80 bytes: too short
      {U("  \r\n" + tachtig + " \n"), opzet},         // 80 once trimmed
      {U(tachtig + "b"), tachtig + "b"},              // 81 bytes: used
      {U(std::string(40, '\xC3') + std::string(1, 'x')), opzet},
      {U("  **Beste** meneer,\nDank voor uw brief over ***de nota*** van " + tachtig + ".\n"),
       "  Beste meneer,\nDank voor uw brief over *de nota* van " + tachtig + ".\n"},
  };
  for (const auto& [uitkomst, verwacht] : gevallen) EXPECT_EQ(brief_na_model(opzet, uitkomst), verwacht);
  EXPECT_THAT(logboek(), HasSubstr("Brief schrijven met het taalmodel: het model liep vast"));
}

TEST_F(BriefVenster, TaakVraagtHetModel) {
  static std::string gevraagd;
  static int tokens = 0;
  static const std::atomic<bool>* vlag = nullptr;
  zet_briefmodel({[] { return true; },
                  [](const std::string& opdracht, const std::string& brief, int max,
                     const std::atomic<bool>* afbreken) -> Resultaat<std::string> {
                    gevraagd = opdracht + "|" + brief;
                    tokens = max;
                    vlag = afbreken;
                    return std::string("antwoord");
                  }});
  Voortgang v;
  auto r = werk_brief_vragen(v, "opdracht", "brief");
  zet_briefmodel({});
  EXPECT_EQ(vlag, &v.afbreken);  // Cancel reaches the question
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, "antwoord");
  EXPECT_EQ(gevraagd, "opdracht|brief");
  EXPECT_EQ(tokens, 1200);
  EXPECT_EQ(v.staat.met([](const Voortgangsstaat& s) { return s.tekst; }), tekst("KijkDuurt"));
}

TEST(BriefTekens, EersteTekens) {
  EXPECT_EQ(eerste_tekens("ab\xE2\x82\xAC\xF0\x9F\x98\x80z", 4), "ab\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(eerste_tekens("abc", 6000), "abc");
  EXPECT_EQ(eerste_tekens("", 3), "");
}

TEST_F(BriefVenster, NamenVanDeBrief) {
  const std::pair<std::string, std::string> namen[] = {
      {"Scan brief.pdf", "Make an objection - Scan brief"},
      {"C:\\Post\\nota.2025.pdf", "Make an objection - nota.2025"},
      {"Nota", "Make an objection - Nota"},
      {".bashrc", "Make an objection - .bashrc"},
      {"", "Make an objection - "},
      {"map/..", "Make an objection - "},
  };
  for (const auto& [titel, naam] : namen) EXPECT_EQ(brief_naam("bezwaar", titel), naam) << titel;
  EXPECT_EQ(veilige_briefnaam("Bezwaar - Nota 2025/07: rente?"), "Bezwaar - Nota 2025-07- rente-.docx");
  EXPECT_EQ(veilige_briefnaam("a\\b*c\"d<e>f|g"), "a-b-c-d-e-f-g.docx");
}

TEST(BriefBestand, TekstOfWord) {
  const std::pair<const char*, bool> gevallen[] = {
      {"brief.txt", true}, {"brief.TXT", true},  {"C:\\map.docx\\b.TxT", true}, {".txt", false},
      {"brief.text", false}, {"brief.tx", false}, {"brief.docx", false},      {"brief", false},
      {"brief.txt.docx", false},
  };
  for (const auto& [naam, tekst] : gevallen) EXPECT_EQ(is_tekstbestandsnaam(pad(naam)), tekst) << naam;
}

TEST_F(BriefVenster, BewaardeBytes) {
  const std::string brief = "Geachte heer,\r\n\nregel \xC3\xAB\rnog\n";
  const fs::path tekstbestand = map_.map() / "brief \xC3\xAB.TXT";
  ASSERT_TRUE(schrijf_briefbestand(tekstbestand, "Naam", brief));
  EXPECT_EQ(lees_bestand(tekstbestand).value_or(""), "\xEF\xBB\xBFGeachte heer,\r\n\r\nregel \xC3\xAB\rnog\r\n");
  for (const char* naam : {"brief.text", "brief.tx", "brief"}) {
    const fs::path p = map_.map() / naam;
    ASSERT_TRUE(schrijf_briefbestand(p, "Naam & co", "a\r\nb"));
    auto terug = lees_docx_terug(lees_bestand(p).value_or(""));
    ASSERT_TRUE(terug) << naam;
    EXPECT_EQ(terug->titel, "Naam & co");
    EXPECT_THAT(terug->alineas, ElementsAre("a", "b"));
  }
}

TEST_F(BriefVenster, MisluktSchrijvenLaatEerdereBriefHeel) {
  for (const char* naam : {"brief.txt", "brief.docx"}) {
    SCOPED_TRACE(naam);
    const fs::path p = map_.map() / naam;
    ASSERT_TRUE(schrijf_briefbestand(p, "Oud", "de eerdere brief"));
    const std::string oud = lees_bestand(p).value_or("");
    const Bestandsschrijver vorige = zet_bestandsschrijver(&half_en_dan_vol);
    auto r = schrijf_briefbestand(p, "Nieuw", std::string(100000, 'n'));
    zet_bestandsschrijver(vorige);
    ASSERT_FALSE(r);
    EXPECT_THAT(r.error(), HasSubstr("os error 112"));
    EXPECT_EQ(lees_bestand(p).value_or(""), oud);
    EXPECT_THAT(half_geschreven_in(p.parent_path()), IsEmpty());
  }
}

TEST_F(BriefVenster, MailkopieInDeTijdelijkeMap) {
  // The temporary folder of both builds.
  std::vector<std::string> oud;
  for (const char* naam : {"TMPDIR", "TMP", "TEMP"}) {
    oud.push_back(omgevingsvariabele(naam).value_or(""));
    zet_omgeving(naam, pad_tekst(map_.map() / "tmp"));
  }
  auto eerste = schrijf_mailbrief("Vraag - nota 1/2", "eerste");
  auto tweede = schrijf_mailbrief("Vraag - nota 1/2", "tweede");
  zet_omgeving("TMPDIR", oud[0]);
  zet_omgeving("TMP", oud[1]);
  zet_omgeving("TEMP", oud[2]);
  ASSERT_TRUE(eerste) << eerste.error();
  ASSERT_TRUE(tweede) << tweede.error();
  EXPECT_EQ(*eerste, map_.map() / "tmp" / "Quorvel" / "mail" / "Vraag - nota 1-2.docx");
  EXPECT_EQ(*tweede, *eerste);
  auto terug = lees_docx_terug(lees_bestand(*tweede).value_or(""));
  ASSERT_TRUE(terug);
  EXPECT_THAT(terug->alineas, ElementsAre("tweede"));
}

// The layout at the scale of the display: the buttons take as many rows as
// the width needs, an explanation of several lines gets their height, and the
// edit box starts below whatever is above it.
TEST(BriefIndeling, RijenEnUitleg) {
  const std::vector<int> knoppen{100, 100, 150, 100, 100};
  struct Geval {
    const char* naam;
    int breedte, dpi, uitleghoogte;
    std::vector<int> rij_y;  // each button's top
    int tekstvak_y;
  };
  const Geval gevallen[] = {
      // 96 dpi, one row: heading 34, explanation 24, buttons 40.
      {"een rij", 1000, 96, 20, {82, 82, 82, 82, 82}, 134},
      // Too narrow for the fourth: it and the fifth go to a second row.
      {"twee rijen", 560, 96, 20, {82, 82, 82, 130, 130}, 182},
      // An explanation of three lines pushes everything down.
      {"hoge uitleg", 1000, 96, 60, {118, 118, 118, 118, 118}, 170},
      // 200 %: every measure doubled, the captions as measured.
      {"200 procent", 2000, 192, 40, {164, 164, 164, 164, 164}, 268},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const Schrijfindeling d = schrijf_indeling(g.breedte, 900, g.dpi, knoppen, g.uitleghoogte);
    const int m = g.dpi / 6;
    ASSERT_EQ(d.knoppen.size(), knoppen.size());
    std::vector<int> y;
    for (const Rechthoek& k : d.knoppen) {
      y.push_back(k.y);
      EXPECT_GE(k.x, m);
      EXPECT_LE(k.x + k.breedte, g.breedte - m);
    }
    EXPECT_EQ(y, g.rij_y);
    EXPECT_GE(d.uitleg.hoogte, g.uitleghoogte);
    EXPECT_GE(d.knoppen.front().y, d.uitleg.y + d.uitleg.hoogte);
    EXPECT_EQ(d.tekstvak.y, g.tekstvak_y);
    EXPECT_EQ(d.tekstvak.y + d.tekstvak.hoogte, 900 - m);
  }
  // A caption wider than the window gets the whole row.
  const Schrijfindeling smal = schrijf_indeling(300, 600, 96, {400, 50}, 0);
  EXPECT_EQ(smal.knoppen[0], (Rechthoek{16, 82, 268, 40}));
  EXPECT_EQ(smal.knoppen[1].y, 130);
}
