// A small page in vertical writing for the engine's tests.
#pragma once

#include <string>

#include "tests/pdfmotor/hulp.h"
#include "tests/pdfmotor/ttf_bouwer.h"

namespace pdfmotor_test {

// A page with an embedded TrueType program of two square glyphs (CIDs 1 and
// 2, read as "A" and "B", and CID 3, a space) in two composite fonts: /V
// writes down the column (Identity-V, with the CID font's extra entries
// given), /H along the line.
inline std::string verticaal_pdf(const std::string& inhoud, const std::string& cid_extra) {
  std::string programma =
      maak_ttf({"", vierkant_glyph(100, -100, 700, 800), vierkant_glyph(200, 0, 600, 500), ""}, {}, true);
  const std::string naar_unicode =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap 1 begincodespacerange <0000> <FFFF> "
      "endcodespacerange 1 beginbfrange <0001> <0003> [<0041> <0042> <0020>] endbfrange endcmap end end";
  auto type0 = [](const char* codering) {
    return std::string("<< /Type /Font /Subtype /Type0 /BaseFont /Vierkant /Encoding /") + codering +
           " /DescendantFonts [6 0 R] /ToUnicode 8 0 R >>";
  };
  return maak_pdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << /Font << /V 5 0 R "
       "/H 10 0 R >> >> >>",
       stroom(inhoud), type0("Identity-V"),
       "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Vierkant /CIDSystemInfo << /Registry (Adobe) /Ordering "
       "(Identity) /Supplement 0 >> /FontDescriptor 7 0 R /CIDToGIDMap /Identity /DW 1000 " + cid_extra + " >>",
       "<< /Type /FontDescriptor /FontName /Vierkant /Flags 4 /FontBBox [0 -200 1000 900] /ItalicAngle 0 /Ascent "
       "800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 9 0 R >>",
       stroom(naar_unicode), stroom(programma, " /Length1 " + std::to_string(programma.size())),
       type0("Identity-H")});
}

}  // namespace pdfmotor_test
