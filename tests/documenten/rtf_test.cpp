#include <gtest/gtest.h>

#include "documenten/lezers.h"
#include "kern/teksten.h"

namespace {

struct Uitkomst {
  std::string tekst;
  std::vector<std::string> koppen;
};

Uitkomst lees(std::string_view rtf) {
  auto d = rtf_uit_bytes(rtf, "t");
  if (!d) return {"FOUT: " + d.error(), {}};
  Uitkomst u{d->tekst, {}};
  for (const auto& k : d->koppen) u.koppen.push_back(k.titel);
  return u;
}

struct Geval {
  std::string rtf, tekst;
  std::vector<std::string> koppen;
};

std::vector<Geval> gevallen() {
  const std::string kapot = "FOUT: " + tekst("LezenKapot");
  return {
      {"{\\rtf1 Hallo\\par Wereld}", "Hallo\r\n\r\nWereld\r\n"},
      {"{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0 \\snext0 heading 1;}}\\s1 Kop\\par\\pard gewoon\\par}",
       "Kop\r\n\r\ngewoon\r\n", {"Kop"}},
      // The heading flag carries over to the next paragraph until \pard.
      {"{\\rtf1{\\stylesheet{\\s3 Kop 2;}}\\s3 Een\\par Twee\\par\\pard Drie}", "Een\r\n\r\nTwee\r\n\r\nDrie\r\n",
       {"Een", "Twee"}},
      {"{\\rtf1\\outlinelevel2 Overzicht\\par}", "Overzicht\r\n", {"Overzicht"}},
      // As Word writes them: the level in the style's entry, a style of a
      // name of its own that inherits the level of the style it is based on,
      // the paragraph mark in a group of its own. Level 9 is body text, in a
      // style or in the paragraph.
      {"{\\rtf1{\\stylesheet{\\s1\\ql\\keepn\\outlinelevel0\\rtlch\\fcs1 \\ab\\sbasedon0 \\snext0 \\slink15 \\sqformat "
       "\\spriority9 \\styrsid21 heading 1;}{\\s20\\sbasedon1 \\snext0 Mijn hoofdstuk;}{\\s21\\outlinelevel9\\sbasedon1 "
       "Kop zonder niveau;}{\\s22\\sbasedon21 Eronder;}{\\s23\\sbasedon24 A;}{\\s24\\sbasedon23 B;}}"
       "\\pard\\plain \\ltrpar\\s1\\ql\\outlinelevel0\\itap0 {\\rtlch\\fcs1 \\insrsid2 Inleiding}{\\insrsid2 \\par }"
       "\\pard\\plain \\s20 Eigen\\par\\pard\\s21 Vlak\\par\\pard\\s22 Ook vlak\\par\\pard\\s23 Kring\\par"
       "\\pard\\s1\\outlinelevel9 Tekst\\par}",
       "Inleiding\r\n\r\nEigen\r\n\r\nVlak\r\n\r\nOok vlak\r\n\r\nKring\r\n\r\nTekst\r\n", {"Inleiding", "Eigen"}},
      // A numbered heading as LibreOffice writes it: the number's group
      // resets the paragraph inside itself only, and the heading leaves the
      // number out (a list item keeps it). A line break in a heading is a
      // space.
      {"{\\rtf1{\\stylesheet{\\s1 Heading 1;}}\\pard\\plain \\s1{\\listtext\\pard\\plain  1.\\tab}\\ls1 Een\\line kop\\par"
       "\\pard\\plain{\\listtext\\pard\\plain \\'95\\tab}Punt\\par{\\s1 Gewoon}\\par}",
       "Een kop\r\n\r\n\xE2\x80\xA2\tPunt\r\n\r\nGewoon\r\n", {"Een kop"}},
      {"{\\rtf1\\uc1\\u8364? x}", "\xE2\x82\xAC x\r\n"},
      {"{\\rtf1\\uc0\\u8364? x}", "\xE2\x82\xAC? x\r\n"},
      // A \u word drops its fallback from a run of plain text; other bytes
      // of the run are Latin-1, in a skipped group nothing.
      {"{\\rtf1\\uc2\\u8364abc d\xE9" "f}", "\xE2\x82\xAC" "c d\xC3\xA9" "f\r\n"},
      {"{\\rtf1{\\*\\x \xFF\xFE z}o{\\fonttbl a\xE9 b}k}", "ok\r\n"},
      {"{\\rtf1\\u-4064?}", "\xEF\x80\xA0\r\n"},
      {"{\\rtf1\\u8364\\'80}", "\xE2\x82\xAC\r\n"},
      // Beyond U+FFFF: two halves, each with its own fallback; a lone half is
      // no character.
      {"{\\rtf1\\uc1\\u-10179?\\u-8704? x}", "\xF0\x9F\x98\x80 x\r\n"},
      {"{\\rtf1\\uc0\\u55357 a\\u56832 b}", "ab\r\n"},
      // A NUL is no end of the text.
      {"{\\rtf1\\uc0 a\\u0 b}", "a b\r\n"},
      // Binary data is skipped by its length, braces and backslashes included.
      {"{\\rtf1 a{\\pict\\bin6 {}\\x\\'}\\bin3 }x{ b}", "a b\r\n"},
      {"{\\rtf1 a\\bin99 xy}", "a\r\n"},
      {"{\\rtf1 a\\bin-3 b}", "ab\r\n"},
      {"{\\rtf1\\'e9\\'80\\'8a\\'zz}", "\xC3\xA9\xE2\x82\xAC\xC2\x8A?\r\n"},
      {"{\\rtf1{\\*\\generator Onzin;}{\\fonttbl{\\f0 Arial;}}{\\info{\\title T}}zichtbaar}", "zichtbaar\r\n"},
      {"{\\rtf1 A\\cell B\\cell \\row C}", "A | B\r\n\r\nC\r\n"},
      {"{\\rtf1\\ldblquote a\\rdblquote\\line b\\tab c\\~\\{\\}\\\\\\-\\emdash}",
       "\xE2\x80\x9C" "a\xE2\x80\x9D\r\nb\tc\xC2\xA0{}\\\xE2\x80\x94\r\n"},
      {"{\\rtf1 a\r\nb}", "ab\r\n"},
      // Unbalanced braces: the walk ends where the stack runs empty.
      {"{\\rtf1 a}} weg", "a\r\n"},
      {"{\\rtf1 {{{ open", "open\r\n"},
      {"{\\rtf1 eind\\", "eind\r\n"},
      {"{\\rtf1 \\u99999999999 x}", "?\r\n"},
      {"{\\rtf", ""},
      {"{\\rt", kapot},
      {"<html>", kapot},
      {"", kapot},
      // A stylesheet after the text still names the headings before it.
      {"{\\rtf1\\s2 Vroeg\\par{\\stylesheet{\\s2 heading 2;}}}", "Vroeg\r\n", {"Vroeg"}},
      {"{\\rtf1{\\stylesheet{\\s2 heading 2;}", ""},
      {"{\\rtf1\\par-x\\tab-\\line-", "-x\t-\r\n-\r\n"},
      {"{\\rtf1 a\\'4", "a?\r\n"},
      {"{\\rtf1 a\\bin2", "a\r\n"},
      {"{\\rtf1 a\\u0000000000000000000066? b}", "aB b\r\n"},
      {"{\\rtf1 a\\" + std::string(100, 'p') + "ar b}", "ab\r\n"},
  };
}

TEST(Rtf, Gevallen) {
  zet_taal_engels(true);
  for (const auto& g : gevallen()) {
    auto u = lees(g.rtf);
    EXPECT_EQ(u.tekst, g.tekst) << g.rtf;
    EXPECT_EQ(u.koppen, g.koppen) << g.rtf;
  }
}

// Read in pieces of any size, as from a file, every case gives the same
// document: a piece may end inside a control word, its number, a \'hh or
// the word that names the stylesheet.
TEST(Rtf, InStukkenGelijkAanHeel) {
  zet_taal_engels(true);
  for (const auto& g : gevallen()) {
    for (std::uint64_t stuk : {1, 2, 3, 5, 11, 13}) {
      Stuklezer deel = [&](std::uint64_t pos, std::uint64_t n) -> Resultaat<std::string_view> {
        return std::string_view(g.rtf).substr(std::min<std::uint64_t>(pos, g.rtf.size()), n);
      };
      auto d = rtf_uit_stukken(g.rtf.size(), deel, "t", stuk);
      Uitkomst u = d ? Uitkomst{d->tekst, {}} : Uitkomst{"FOUT: " + d.error(), {}};
      if (d)
        for (const auto& k : d->koppen) u.koppen.push_back(k.titel);
      EXPECT_EQ(u.tekst, g.tekst) << g.rtf << " in stukken van " << stuk;
      EXPECT_EQ(u.koppen, g.koppen) << g.rtf << " in stukken van " << stuk;
    }
  }
}

TEST(Rtf, DiepGenesteGroepenZonderCrash) {
  std::string rtf = "{\\rtf1 " + std::string(200000, '{') + "diep" + std::string(200000, '}') + " na}";
  auto u = lees(rtf);
  EXPECT_EQ(u.tekst, "diep na\r\n");
}

}  // namespace

namespace {

TEST(Rtf, StijlbladMetVeleIngangenBlijftLineair) {
  std::string rtf = "{\\rtf1{\\stylesheet";
  for (int i = 0; i < 200000; ++i) rtf += "{\\s1}";
  rtf += " heading" + std::string(200000, 'x') + ";}}\\s1 Kop\\par}";
  auto d = rtf_uit_bytes(rtf, "t");
  ASSERT_TRUE(d);
  ASSERT_EQ(d->koppen.size(), 1u);
  EXPECT_EQ(d->koppen[0].titel, "Kop");
}

}  // namespace
