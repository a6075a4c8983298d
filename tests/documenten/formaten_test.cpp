#include <gtest/gtest.h>

#include <vector>

#include "documenten/formaten.h"
#include "kern/teksten.h"

namespace {

TEST(Formaten, DecodeerTekst) {
  struct Geval {
    std::string in, uit;
  };
  const Geval gevallen[] = {
      {"", ""},
      {"\xEF\xBB\xBF" "caf\xC3\xA9", "caf\xC3\xA9"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      // Windows-1252: curly quotes become straight ones; 138 stays U+008A.
      {"\x93hi\x94 \xE9 \x8A \x80 \x85 \x96", "\"hi\" \xC3\xA9 \xC2\x8A \xE2\x82\xAC \xE2\x80\xA6 -"},
      // One bad byte: the whole file byte by byte, its UTF-8 too.
      {"\xC3\xA9\xFF", "\xC3\x83\xC2\xA9\xC3\xBF"},
      // UTF-16 with a byte-order mark, both byte orders.
      {std::string("\xFF\xFE" "h\0i\0\xAC\x20", 8), "hi\xE2\x82\xAC"},
      {std::string("\xFE\xFF\0h\0i\x20\xAC", 8), "hi\xE2\x82\xAC"},
      {std::string("\xFF\xFE" "=\xD8\0\xDE", 6), "\xF0\x9F\x98\x80"},
      // An unpaired surrogate and a lone last byte become U+FFFD.
      {std::string("\xFF\xFE" "\x00\xD8" "a\0" "b", 7), "\xEF\xBF\xBD" "a\xEF\xBF\xBD"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(decodeer_tekst(g.in), g.uit) << g.in;
}

TEST(Formaten, LeesTekstbestandFoutIsSysteemtekst) {
  zet_taal_engels(true);
  auto r = lees_tekstbestand(pad("/bestaat/niet/echt.txt"));
  ASSERT_FALSE(r);
  EXPECT_NE(r.error(), tekst("LezenKapot"));
  EXPECT_NE(r.error().find("os error"), std::string::npos);
}

TEST(Formaten, LokaleNaam) {
  EXPECT_EQ(lokale_naam("w:p"), "p");
  EXPECT_EQ(lokale_naam("xml:space"), "space");
  EXPECT_EQ(lokale_naam("p"), "p");
  EXPECT_EQ(lokale_naam("a:b:c"), "c");
}

TEST(Formaten, BladEnDiaNummer) {
  struct Geval {
    std::string naam;
    std::uint32_t blad, dia;
  };
  const Geval gevallen[] = {
      {"xl/worksheets/sheet12.xml", 12, 0},
      {"xl/worksheets/sheet+7.xml", 7, 0},
      {"xl/worksheets/sheet.xml", 0, 0},
      {"xl/worksheets/sheet4294967295.xml", 4294967295u, 0},
      {"xl/worksheets/sheet4294967296.xml", 0, 0},
      {"xl/worksheets/sheet-1.xml", 0, 0},
      {"xl/worksheets/sheetxl/worksheets/sheet3.xml.xml", 3, 0},
      {"ppt/slides/slide3.xml", 0, 3},
      {"ppt/slides/_rels/slide3.xml.rels", 0, 0},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(blad_nummer(g.naam), g.blad) << g.naam;
    EXPECT_EQ(dia_nummer(g.naam), g.dia) << g.naam;
  }
}

TEST(Formaten, AlsKapot) {
  zet_taal_engels(true);
  EXPECT_EQ(als_kapot(std::string("iets")), tekst("LezenKapot"));
  EXPECT_EQ(als_kapot(42), "Quorvel cannot read this file. It may be damaged, or it is not a real document.");
}

TEST(Formaten, SchoonTekstOp) {
  EXPECT_EQ(schoon_tekst_op("  a   b\n\n c"), "a b\r\nc");
  EXPECT_EQ(schoon_tekst_op(" \n\t\r\n \xC2\xA0 "), "");
  EXPECT_EQ(schoon_tekst_op("x\r\ny"), "x\r\ny");
  EXPECT_EQ(schoon_tekst_op("een\xE3\x80\x80twee"), "een twee");
}

TEST(Formaten, Kopstijl) {
  for (auto naam : {"heading 1", "heading1", "kop 2", "kop2", "title", "titel"}) EXPECT_TRUE(kopstijl(naam)) << naam;
  for (auto naam : {"subtitle", "normal", "titels", "my heading"}) EXPECT_FALSE(kopstijl(naam)) << naam;
}

}  // namespace

namespace {

TEST(Formaten, XmlAttribuut) {
  auto lezer = xml::maak_lezer("<w:pStyle w:val=\"Heading1\" r:id=\"a&amp;b\" x=\"&onbekend;\" val=\"tweede\"/>");
  auto tag = xml::volgende(lezer);
  ASSERT_TRUE(tag);
  EXPECT_EQ(xml_attribuut(*tag, "val"), "Heading1");
  EXPECT_EQ(xml_attribuut(*tag, "id"), "a&b");
  EXPECT_EQ(xml_attribuut(*tag, "x"), "");
  EXPECT_EQ(xml_attribuut(*tag, "ontbreekt"), std::nullopt);
  EXPECT_EQ(xml_attribuut_volledig(*tag, "r:id"), "a&b");
  EXPECT_EQ(xml_attribuut_volledig(*tag, "id"), std::nullopt);
  EXPECT_EQ(xml_attribuut_volledig(*tag, "val"), "tweede");
}

}  // namespace
