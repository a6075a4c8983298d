// Fonts: what a simple font's codes stand for.
#include <gtest/gtest.h>

#include <string>

#include "pdfmotor/filters.h"
#include "tests/pdfmotor/hulp.h"

namespace {

// An embedded Type 1 program names its own encoding in the clear text before
// its encrypted part (Length1 bytes long); where the font dictionary gives
// no encoding, that one holds. Code 65 is named /B there.
TEST(PdfmotorLettertypen, EigenCoderingVanHetType1Programma) {
  const std::string kop =
      "%!PS-AdobeFont-1.0: Proef 001\n/FontName /Proef def\n/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n"
      "dup 65 /B put\nreadonly def\ncurrentdict end\ncurrentfile eexec\n";
  const std::string geheim(4000, '\xA7');  // stands for the encrypted glyph programs
  const std::string programma = kop + geheim;
  const std::string l1 = " /Length1 " + std::to_string(kop.size()) + " /Length2 " + std::to_string(geheim.size()) + " /Length3 0";
  struct Geval {
    const char* naam;
    std::string data, extra;
    const char* tekst;
  };
  const Geval gevallen[] = {
      {"ingepakt", pdfmotor::deflate(programma), l1 + " /Filter /FlateDecode", "B"},
      {"niet ingepakt", programma, l1, "B"},
      {"zonder Length1", pdfmotor::deflate(programma), " /Filter /FlateDecode", "B"},
      {"Length1 voorbij het eind", pdfmotor::deflate(kop), " /Length1 100000 /Filter /FlateDecode", "B"},
      {"Length1 voor de codering", pdfmotor::deflate(programma), " /Length1 40 /Filter /FlateDecode", "A"},
      {"afgekapt", pdfmotor::deflate(programma).substr(0, 20), l1 + " /Filter /FlateDecode", "A"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string pdf = maak_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
         stroom("BT /F1 12 Tf 10 100 Td (A) Tj ET"),
         "<< /Type /Font /Subtype /Type1 /BaseFont /Proef /FirstChar 65 /LastChar 65 /Widths [500] /FontDescriptor 6 0 R >>",
         "<< /Type /FontDescriptor /FontName /Proef /Flags 4 /FontBBox [0 0 500 700] /ItalicAngle 0 /Ascent 700 "
         "/Descent 0 /CapHeight 700 /StemV 80 /FontFile 7 0 R >>",
         stroom(g.data, g.extra)});
    FPDF_DOCUMENT d = open_mem(pdf);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(pagina_tekst(d, 0), g.tekst);
    FPDF_CloseDocument(d);
  }
}

}  // namespace
