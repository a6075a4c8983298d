/*
 * Checks the reading of a Word package from its pieces up to the whole. Styles, title and settings
 * language are first read from XML strings passed in directly. Whole packages are then zipped in
 * memory and read, to see which part supplies which fact and when a package is refused. In between
 * come the small readers for quotes, automatic colours and on/off values.
 */
#include <gtest/gtest.h>

#include "controle/word_pakket.h"
#include "tests/controle/woordhulp.h"

TEST(Stijlen, KopniveauUitNaamEnOverzichtsniveau) {
  // The level in a name goes before the outline level: K2 is 2, though its outline level 0 would
  // make it 1. Outline levels count from 0, so 3 makes K0 a level 4, and 9 stands for body text
  // and gives no level.
  auto s = lees_stijlen(stijldeel(
      "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/><w:lang w:val=\"nl-NL\"/></w:rPr></w:rPrDefault>"
      "</w:docDefaults>"
      "<w:style w:styleId=\"K2\"><w:name w:val=\"Heading 2\"/><w:pPr><w:outlineLvl w:val=\"0\"/></w:pPr></w:style>"
      "<w:style w:styleId=\"K7\"><w:name w:val=\"kop 7\"/></w:style>"
      "<w:style w:styleId=\"K0\"><w:name w:val=\"heading 0\"/><w:pPr><w:outlineLvl w:val=\"3\"/></w:pPr></w:style>"
      "<w:style w:styleId=\"KX\"><w:name w:val=\"heading x\"/></w:style>"
      "<w:style w:styleId=\"T1\"><w:name w:val=\"Title\"/></w:style>"
      "<w:style w:styleId=\"T2\"><w:name w:val=\"TITEL\"/></w:style>"
      "<w:style w:styleId=\"O9\"><w:name w:val=\"Gewoon\"/><w:pPr><w:outlineLvl w:val=\"9\"/></w:pPr></w:style>"
      "<w:style w:styleId=\"Leeg\"/>"
      "<w:style w:styleId=\"B\"><w:basedOn w:val=\"A\"/><w:rPr><w:b w:val=\"off\"/><w:color w:val=\"auto\"/>"
      "<w:sz w:val=\"x\"/></w:rPr></w:style>"));
  // A style that is absent and a style without a level both come back as nullopt.
  auto niveau = [&](const char* id) { return s.stijlen.count(id) ? s.stijlen.at(id).kopniveau : std::nullopt; };
  EXPECT_EQ(niveau("K2"), 2);
  EXPECT_EQ(niveau("K7"), 7);
  EXPECT_EQ(niveau("K0"), 4);  // no level from its name, so the outline level
  EXPECT_EQ(niveau("KX"), std::nullopt);
  EXPECT_EQ(niveau("T1"), 1);
  EXPECT_EQ(niveau("T2"), 1);
  EXPECT_EQ(niveau("O9"), std::nullopt);
  // An empty-element style has no end and is not stored; the style after it
  // begins anew.
  EXPECT_EQ(s.stijlen.count("Leeg"), 0u);
  ASSERT_EQ(s.stijlen.count("B"), 1u);
  EXPECT_FALSE(s.stijlen.at("B").vet);  // "off" is off
  EXPECT_EQ(s.stijlen.at("B").kleur, "auto");
  EXPECT_EQ(s.stijlen.at("B").grootte, std::nullopt);
  EXPECT_EQ(s.standaard_grootte, 24u);
  EXPECT_EQ(s.standaard_taal, "nl-NL");
}

TEST(Stijlen, SyntaxfoutHoudtWatErWas) {
  // The wrong closing tag stops the reading inside B, so only A, which was closed before it, is
  // kept.
  auto s = lees_stijlen(stijldeel("<w:style w:styleId=\"A\"><w:b/></w:style><w:style w:styleId=\"B\"></w:fout>"));
  EXPECT_EQ(s.stijlen.size(), 1u);
  EXPECT_TRUE(s.stijlen.at("A").vet);
}

TEST(ZoekStijl, KetenEnLus) {
  Stijlen stijlen;
  // The values go by position: parent, colour, size, heading level, bold.
  stijlen["A"] = StijlInfo{"", std::nullopt, std::nullopt, std::nullopt, true};
  stijlen["B"] = StijlInfo{"A", std::nullopt, 28, std::nullopt, false};
  stijlen["C"] = StijlInfo{"B", "FF0000", std::nullopt, std::nullopt, false};
  // C has its own colour, takes size 28 from B and bold from A. Bold is a plain bool, so false in
  // C and B cannot be told from not set and does not switch off the bold of A.
  StijlInfo c = zoek_stijl(stijlen, "C");
  EXPECT_EQ(c.kleur, "FF0000");
  EXPECT_EQ(c.grootte, 28u);
  EXPECT_TRUE(c.vet);
  EXPECT_EQ(c.gebaseerd_op, "");
  // Two styles that name each other end after ten look-ups.
  stijlen["X"] = StijlInfo{"Y", std::nullopt, std::nullopt, std::nullopt, false};
  stijlen["Y"] = StijlInfo{"X", std::nullopt, std::nullopt, 3, false};
  // X has no level of its own, so the 3 comes from Y, found before the look-ups run out.
  EXPECT_EQ(zoek_stijl(stijlen, "X").kopniveau, 3);
  EXPECT_EQ(zoek_stijl(stijlen, "").kopniveau, std::nullopt);
}

TEST(Kerneigenschappen, Titel) {
  const std::string kop =
      "<cp:coreProperties xmlns:cp=\"c\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">";
  EXPECT_EQ(lees_titel(kop + "<dc:title>  Jan &amp; Piet </dc:title></cp:coreProperties>"), "Jan & Piet");
  EXPECT_EQ(lees_titel(kop + "<dc:title>   </dc:title></cp:coreProperties>"), std::nullopt);
  EXPECT_EQ(lees_titel(kop + "<dc:title/></cp:coreProperties>"), std::nullopt);
}

TEST(Instellingendeel, TaalAlsTekst) {
  EXPECT_EQ(lees_taal_uit_instellingen("<w:themeFontLang w:val=\"nl-NL\"/>"), "nl-NL");
  // The settings are searched as text: the value is the next w:val after themeFontLang, even one
  // on another element, and a quote left open runs to the end.
  EXPECT_EQ(lees_taal_uit_instellingen("<w:themeFontLang w:eastAsia=\"x\"/><w:other w:val=\"de-DE\"/>"), "de-DE");
  EXPECT_EQ(lees_taal_uit_instellingen("<w:zoom w:val=\"100\"/>"), std::nullopt);
  EXPECT_EQ(lees_taal_uit_instellingen("themeFontLang w:val=\"open"), "open");
}

TEST(Kleinigheden, CitaatAutoEnAanUit) {
  const std::string vijftig(50, 'a');
  EXPECT_EQ(kort_citaat(vijftig), "\"" + vijftig + "\"");
  EXPECT_EQ(kort_citaat(vijftig + "b"), "\"" + vijftig + "\xE2\x80\xA6\"");
  EXPECT_EQ(kort_citaat("  hallo "), "\"hallo\"");
  // Characters, not bytes.
  std::string e50;
  // Each of these characters takes two bytes, so the 50 of them are 100 bytes and still fit the
  // limit of 50.
  for (int i = 0; i < 50; ++i) e50 += "\xC3\xA9";
  EXPECT_EQ(kort_citaat(e50), "\"" + e50 + "\"");
  EXPECT_EQ(kort_citaat(e50 + "x"), "\"" + e50 + "\xE2\x80\xA6\"");
  EXPECT_EQ(zonder_auto(std::string("auto")), std::nullopt);
  EXPECT_EQ(zonder_auto(std::string("Auto")), "Auto");
  EXPECT_EQ(zonder_auto(std::nullopt), std::nullopt);
  // Only false, 0 and off, in lower case, mean off. The other values here are on, even the empty
  // one.
  struct Geval {
    const char* waarde;
    bool waar;
  } gevallen[] = {{"false", false}, {"0", false}, {"off", false}, {"true", true}, {"1", true},
                  {"on", true},     {"False", true}, {"", true}};
  for (const auto& g : gevallen) EXPECT_EQ(xml_waar(g.waarde), g.waar) << g.waarde;
}

TEST(Wordpakket, DelenEnHunOntbreken) {
  // No styles, core or settings part: the facts are absent.
  auto p = lees_wordpakket(pakket({{"word/document.xml", documentdeel("")}}));
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->stijlen.empty());
  EXPECT_EQ(p->documenttitel, std::nullopt);
  EXPECT_EQ(p->documenttaal, std::nullopt);
  // The settings part is read only without a default language.
  p = lees_wordpakket(pakket({{"word/document.xml", documentdeel("")},
                              {"word/settings.xml", "<w:themeFontLang w:val=\"fy-NL\"/>"}}));
  EXPECT_EQ(p->documenttaal, "fy-NL");
  p = lees_wordpakket(pakket({{"word/document.xml", documentdeel("")},
                              {"word/styles.xml", stijldeel("<w:docDefaults><w:lang w:val=\"nl-NL\"/></w:docDefaults>")},
                              {"word/settings.xml", "<w:themeFontLang w:val=\"fy-NL\"/>"}}));
  EXPECT_EQ(p->documenttaal, "nl-NL");
  // Without its main part, or not a package at all: damaged.
  EXPECT_FALSE(lees_wordpakket(pakket({{"word/styles.xml", stijldeel("")}})));
  EXPECT_FALSE(lees_wordpakket("geen zip"));
  // The zip itself can be read, but the bytes FF and FE never occur in UTF-8, so the main part is
  // refused.
  EXPECT_FALSE(lees_wordpakket(pakket({{"word/document.xml", "\xFF\xFE niet utf-8"}})));
}
