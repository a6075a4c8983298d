#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "controle/controle_word.h"
#include "kern/teksten.h"
#include "tests/controle/woordhulp.h"

namespace {

const std::string KOPSTIJLEN = stijldeel(
    "<w:style w:styleId=\"K1\"><w:name w:val=\"heading 1\"/></w:style>"
    "<w:style w:styleId=\"K2\"><w:name w:val=\"heading 2\"/></w:style>"
    "<w:style w:styleId=\"K3\"><w:name w:val=\"heading 3\"/></w:style>"
    "<w:style w:styleId=\"K4\"><w:name w:val=\"heading 4\"/></w:style>"
    "<w:style w:styleId=\"Groot\"><w:name w:val=\"Groot\"/><w:rPr><w:sz w:val=\"28\"/></w:rPr></w:style>");

class WordControle : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override { zet_taal_engels(false); }

  // The report of a document body with the heading styles above.
  Verslag controleer(const std::string& lichaam, const std::string& stijlen = KOPSTIJLEN) {
    auto v = controleer_word_bytes(pakket({{"word/document.xml", documentdeel(lichaam)}, {"word/styles.xml", stijlen}}),
                                   "proef.docx");
    EXPECT_TRUE(v) << (v ? "" : v.error());
    return v ? *v : Verslag{};
  }
};

std::string titel(std::string_view sleutel, const std::vector<std::string>& argumenten) {
  return maak_bevinding(tekst(sleutel), argumenten, Niveau::Goed, {}).titel;
}

std::optional<Bevinding> vind(const Verslag& v, std::string_view sleutel, const std::vector<std::string>& argumenten = {}) {
  const std::string t = titel(sleutel, argumenten);
  for (const auto& b : v.bevindingen)
    if (b.titel == t) return b;
  return std::nullopt;
}

std::string kop(const char* stijl, const char* tekst) {
  return alinea(tekst, "", std::string("<w:pStyle w:val=\"") + stijl + "\"/>");
}

std::string herhaal(const std::string& s, int n) {
  std::string uit;
  for (int i = 0; i < n; ++i) uit += s;
  return uit;
}

}  // namespace

TEST_F(WordControle, TitelTaalEnNotitie) {
  Verslag v = controleer("");
  EXPECT_NE(vind(v, "CWordGeenTitel"), std::nullopt);
  EXPECT_NE(vind(v, "CWordGeenTaal"), std::nullopt);
  EXPECT_NE(vind(v, "CWordContrastGoed"), std::nullopt);
  EXPECT_EQ(v.opmerkingen, std::vector<std::string>{tekst("CWordOokWord")});
  EXPECT_EQ(v.naam, "proef.docx");
}

TEST_F(WordControle, KoppenEnNiveaus) {
  // Eight paragraphs without headings: no heading finding at all; nine
  // (empty ones included): no headings.
  EXPECT_EQ(vind(controleer(herhaal(alinea("x."), 8)), "CWordGeenKoppen"), std::nullopt);
  EXPECT_NE(vind(controleer(herhaal(alinea("x."), 7) + "<w:p/><w:p></w:p>"), "CWordGeenKoppen"), std::nullopt);

  Verslag v = controleer(kop("K1", "a") + kop("K3", "c") + kop("K2", "b") + kop("K4", "d"));
  EXPECT_NE(vind(v, "CWordKoppen", {"4"}), std::nullopt);
  auto b = vind(v, "CWordKopNiveaus");
  ASSERT_NE(b, std::nullopt);
  EXPECT_EQ(b->plaatsen, (std::vector<std::string>{"\"c\" (level 3)", "\"d\" (level 4)"}));
  b = vind(controleer(kop("K2", "b") + kop("K4", "d")), "CWordKopNiveaus");
  ASSERT_NE(b, std::nullopt);
  EXPECT_EQ(b->plaatsen, (std::vector<std::string>{"\"d\" (level 4)"}));
  // A heading style inside a table still counts.
  EXPECT_NE(vind(controleer("<w:tbl><w:tr><w:tc>" + kop("K1", "In tabel") + "</w:tc></w:tr></w:tbl>"), "CWordKoppen",
                 {"1"}),
            std::nullopt);
}

TEST_F(WordControle, NepkoppenEnGetypteLijsten) {
  struct Geval {
    std::string lichaam;
    std::vector<std::string> nepkoppen;
    std::vector<std::string> lijsten;
  } gevallen[] = {
      {alinea("Vet", "<w:b/>"), {"\"Vet\""}, {}},
      {alinea("Vet:", "<w:b/>"), {}, {}},
      {alinea("Vet.", "<w:b/>"), {}, {}},
      {alinea(std::string(81, 'v'), "<w:b/>"), {}, {}},
      {alinea("Vet", "<w:b w:val=\"0\"/>"), {}, {}},
      {alinea("Groot", "<w:sz w:val=\"28\"/>"), {"\"Groot\""}, {}},
      {alinea("Groot", "", "<w:pStyle w:val=\"Groot\"/>"), {}, {}},
      {"<w:tbl><w:tr><w:tc>" + alinea("- Vet", "<w:b/>") + "</w:tc></w:tr></w:tbl>", {}, {}},
      {alinea("- boodschappen") + alinea("\xE2\x80\xA2 brood") + alinea("1. een") + alinea("12) twaalf"),
       {},
       {"\"- boodschappen\"", "\"\xE2\x80\xA2 brood\"", "\"1. een\"", "\"12) twaalf\""}},
      {alinea("123. honderd") + alinea("-los") + alinea("1. genummerd", "", "<w:numPr/>"), {}, {}},
  };
  for (const auto& g : gevallen) {
    Verslag v = controleer(g.lichaam);
    for (const auto& [sleutel, plaatsen] :
         {std::pair{"CWordNepKoppen", &g.nepkoppen}, std::pair{"CWordHandLijst", &g.lijsten}}) {
      auto b = vind(v, sleutel, {std::to_string(plaatsen->size())});
      EXPECT_EQ(b.has_value(), !plaatsen->empty()) << sleutel << ": " << g.lichaam;
      if (b) {
        EXPECT_EQ(b->plaatsen, *plaatsen) << sleutel;
      }
    }
  }
}

TEST_F(WordControle, ContrastKleinEnHoofdletters) {
  struct Geval {
    std::string eigenschappen;
    bool contrast, klein, hoofdletters;
    std::string tekst = "Tekst van de brief";
  } gevallen[] = {
      {"<w:color w:val=\"999999\"/>", true, false, false},                          // 2.85 at 11 pt
      {"<w:color w:val=\"999999\"/><w:b/><w:sz w:val=\"28\"/>", true, false, false},  // 14 pt bold
      {"<w:color w:val=\"999999\"/><w:sz w:val=\"36\"/>", true, false, false},        // 18 pt
      {"<w:color w:val=\"767676\"/>", false, false, false},                         // 4.54
      {"<w:color w:val=\"auto\"/>", false, false, false},
      {"<w:color w:val=\"FFFFFF\"/><w:highlight w:val=\"yellow\"/>", true, false, false},
      {"<w:color w:val=\"FFFFFF\"/><w:shd w:fill=\"000000\"/>", false, false, false},
      {"<w:sz w:val=\"17\"/>", false, true, false},
      {"<w:sz w:val=\"18\"/>", false, false, false},
      {"", false, false, true, "DIT IS EEN BELANGRIJKE MEDEDELING"},
      {"", false, false, false, "LET OP"},
      {"<w:caps/>", false, false, true, "let op nu"},
      {"<w:caps/>", false, false, false, "let op"},
      {"<w:caps w:val=\"off\"/>", false, false, false, "let op nu"},
  };
  for (const auto& g : gevallen) {
    Verslag v = controleer(alinea(g.tekst, g.eigenschappen));
    EXPECT_EQ(vind(v, "CWordContrast", {"1"}).has_value(), g.contrast) << g.eigenschappen;
    EXPECT_EQ(vind(v, "CWordContrastGoed").has_value(), !g.contrast) << g.eigenschappen;
    EXPECT_EQ(vind(v, "CWordKlein", {"1"}).has_value(), g.klein) << g.eigenschappen;
    EXPECT_EQ(vind(v, "CWordHoofdletters", {"1"}).has_value(), g.hoofdletters) << g.tekst;
  }
  auto b = vind(controleer(alinea("bleek", "<w:color w:val=\"999999\"/>")), "CWordContrast", {"1"});
  ASSERT_NE(b, std::nullopt);
  EXPECT_EQ(b->plaatsen, std::vector<std::string>{"\"bleek\" (contrast 2.8)"});
  b = vind(controleer(alinea("klein", "<w:sz w:val=\"17\"/>")), "CWordKlein", {"1"});
  ASSERT_NE(b, std::nullopt);
  EXPECT_EQ(b->plaatsen, std::vector<std::string>{"\"klein\" (8 pt)"});
  // At most 40 places, and the count is that of the list.
  EXPECT_NE(vind(controleer(herhaal(alinea("bleek", "<w:color w:val=\"999999\"/>"), 100)), "CWordContrast", {"40"}),
            std::nullopt);
}

TEST_F(WordControle, LinksPlaatjesTabellenEnTekstvakken) {
  auto link = [](const char* t) { return "<w:p><w:hyperlink><w:r><w:t>" + std::string(t) + "</w:t></w:r></w:hyperlink></w:p>"; };
  Verslag v = controleer(link("Klik hier") + link(" HIER ") + link("https://example.org") + link("Aanvraagformulier") +
                         link("pdf"));
  auto b = vind(v, "CWordVageLinks", {"3"});
  ASSERT_NE(b, std::nullopt);
  EXPECT_EQ(b->plaatsen, (std::vector<std::string>{"\"Klik hier\"", "\"HIER\"", "\"https://example.org\""}));
  EXPECT_NE(vind(controleer(link("Aanvraagformulier")), "CWordLinksGoed", {"1"}), std::nullopt);

  auto plaatje = [](const std::string& docpr, const std::string& binnen = "") {
    return "<w:p><w:r><w:drawing><wp:inline>" +
           (binnen.empty() ? "<wp:docPr " + docpr + "/>" : "<wp:docPr " + docpr + ">" + binnen + "</wp:docPr>") +
           "</wp:inline></w:drawing></w:r></w:p>";
  };
  v = controleer(plaatje("id=\"1\" name=\"Logo\" descr=\"\" title=\"Logo\"") +
                 plaatje("id=\"2\" name=\"Lijn\"", "<a:decorative xmlns:a=\"d\" val=\"1\"/>") +
                 plaatje("id=\"3\" descr=\"  \"") + plaatje("id=\"4\" name=\"Foto\""));
  b = vind(v, "CWordPlaatjesZonder", {"2", "4"});
  ASSERT_NE(b, std::nullopt);
  EXPECT_EQ(b->plaatsen, (std::vector<std::string>{tekst("ControleNaamloos"), "Foto"}));
  // Paragraphs holding only a picture are empty paragraphs.
  EXPECT_NE(vind(v, "CWordLegeAlineas", {"1"}), std::nullopt);

  auto tabel = [](const std::string& rij_eigenschappen, const std::string& cel = "<w:p/>") {
    return "<w:tbl><w:tr><w:trPr>" + rij_eigenschappen + "</w:trPr><w:tc>" + cel + "</w:tc></w:tr><w:tr><w:tc><w:p/>"
           "</w:tc></w:tr></w:tbl>";
  };
  // A header mark whose value is off marks no header row.
  v = controleer(tabel("<w:tblHeader/>") + tabel("<w:tblHeader w:val=\"false\"/>") + tabel("<w:tblHeader w:val=\"off\"/>") +
                 tabel(""));
  EXPECT_NE(vind(v, "CWordTabelZonderKop", {"3", "4"}), std::nullopt);
  EXPECT_EQ(vind(v, "CWordTabelIngewikkeld"), std::nullopt);
  v = controleer(tabel("<w:tblHeader/>", tabel("<w:tblHeader/>")));
  EXPECT_NE(vind(v, "CWordTabellenGoed", {"1"}), std::nullopt);
  EXPECT_NE(vind(v, "CWordTabelIngewikkeld"), std::nullopt);
  EXPECT_NE(vind(controleer(tabel("<w:tblHeader/>", "<w:p><w:pPr/></w:p><w:tcPr><w:gridSpan w:val=\"2\"/></w:tcPr>")),
                 "CWordTabelIngewikkeld"),
            std::nullopt);

  // A text box in its two usual forms is one text box, and the copy in the
  // fallback is not judged again.
  const std::string vak =
      "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor><wp:docPr id=\"9\" "
      "name=\"Vak\" descr=\"Vak\"/><w:txbxContent>" + alinea("Vet", "<w:b/>") +
      "</w:txbxContent></wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict><w:textbox><w:txbxContent>" +
      alinea("Vet", "<w:b/>") + "</w:txbxContent></w:textbox></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>";
  v = controleer(vak);
  EXPECT_NE(vind(v, "CWordTekstvakken", {"1"}), std::nullopt);
  EXPECT_NE(vind(v, "CWordNepKoppen", {"1"}), std::nullopt);
  EXPECT_NE(vind(v, "CWordPlaatjesGoed", {"1"}), std::nullopt);
}

TEST_F(WordControle, LegeAlineasOpEenRij) {
  struct Geval {
    std::string lichaam;
    int reeksen;
  } gevallen[] = {
      {herhaal("<w:p/>", 3), 1},
      {herhaal("<w:p></w:p>", 6), 1},
      {"<w:p/><w:p/>" + alinea("tekst") + "<w:p/><w:p/>", 0},
      {herhaal("<w:p/>", 3) + alinea("tekst") + herhaal("<w:p/>", 4), 2},
  };
  for (const auto& g : gevallen) {
    Verslag v = controleer(g.lichaam);
    EXPECT_EQ(vind(v, "CWordLegeAlineas", {std::to_string(g.reeksen)}).has_value(), g.reeksen > 0) << g.lichaam;
  }
}

TEST_F(WordControle, KapotteDocumenten) {
  struct Geval {
    std::string pakket;
    const char* wat;
  } gevallen[] = {
      {pakket({{"word/document.xml", documentdeel("<w:p><w:r></w:p>")}}), "end tag that does not match"},
      {pakket({{"word/styles.xml", KOPSTIJLEN}}), "no main part"},
      {"PK\x03\x04 kapot", "no archive"},
  };
  for (const auto& g : gevallen) {
    auto v = controleer_word_bytes(g.pakket, "x.docx");
    ASSERT_FALSE(v) << g.wat;
    EXPECT_EQ(v.error(), tekst("LezenKapot")) << g.wat;
  }
}

TEST_F(WordControle, HoofddeelBovenDeGrensVanHetArchief) {
  // The central directory says the main part inflates to 512 MiB: the
  // archive's limit for one part turns it down before anything is inflated.
  std::string bytes = pakket({{"word/document.xml", documentdeel(alinea("kort"))}});
  auto centraal = bytes.find("PK\x01\x02");
  ASSERT_NE(centraal, std::string::npos);
  const std::uint32_t groot = 512u << 20;
  for (int i = 0; i < 4; ++i) bytes[centraal + 24 + i] = static_cast<char>((groot >> (8 * i)) & 0xFF);
  auto v = controleer_word_bytes(bytes, "groot.docx");
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error(), tekst("LezenKapot"));
}

TEST_F(WordControle, AlineaInEenTekstvakBinnenEenAlinea) {
  // The box's own paragraph ends inside the outer one, which goes on and is
  // judged whole: its short bold text is a heading in looks only, and with
  // it nine paragraphs are counted, enough to miss real headings.
  Verslag v = controleer("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Buiten</w:t></w:r><w:r><w:txbxContent>" +
                         alinea("binnen") + "</w:txbxContent></w:r></w:p>" + herhaal(alinea("x."), 7));
  auto nep = vind(v, "CWordNepKoppen", {"1"});
  ASSERT_NE(nep, std::nullopt);
  EXPECT_EQ(nep->plaatsen, (std::vector<std::string>{"\"Buiten\""}));
  EXPECT_NE(vind(v, "CWordGeenKoppen"), std::nullopt);
  // Text after the box belongs to the outer paragraph too, and a run
  // interrupted by the box keeps its bold.
  Verslag na = controleer("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Voor</w:t><w:txbxContent>" + alinea("binnen.") +
                          "</w:txbxContent><w:t> en na</w:t></w:r></w:p>");
  auto nep_na = vind(na, "CWordNepKoppen", {"1"});
  ASSERT_NE(nep_na, std::nullopt);
  EXPECT_EQ(nep_na->plaatsen, (std::vector<std::string>{"\"Voor en na\""}));
}

TEST_F(WordControle, LegeTekstEnEigenschappenLatenNietsOpen) {
  // An empty <w:t/> or <w:rPr/> opens nothing: the field code after it is no
  // text of the run, and the paragraph's alignment still counts.
  const std::string leeg_met_veld =
      "<w:p><w:r><w:rPr/><w:t/></w:r><w:r><w:instrText>HYPERLINK \"https://example.org\"</w:instrText></w:r></w:p>";
  EXPECT_TRUE(vind(controleer(leeg_met_veld + leeg_met_veld + leeg_met_veld), "CWordLegeAlineas", {"1"}).has_value());
  const std::string lang(90, 'x');
  EXPECT_TRUE(vind(controleer("<w:p><w:pPr><w:rPr/><w:jc w:val=\"both\"/></w:pPr><w:r><w:t>" + lang + "</w:t></w:r></w:p>"),
                   "CWordUitgevuld", {"1"})
                  .has_value());
}
