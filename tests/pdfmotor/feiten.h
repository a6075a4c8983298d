// What the accessibility check reads of a PDF through the engine, printed in
// the lines of tests/orakels/pdfium_feiten.mjs, which prints the same from
// PDFium itself.
#pragma once

#include <string>
#include <vector>

namespace pdfmotor_test {

std::string feiten_van(const std::string& bytes);

// The text layer in the lines of tests/orakels/pdfium_tekst.mjs: the page
// count, then per page its characters (Unicode value, generated or not, box)
// and the bounded text over the whole page. No pages: every page.
std::string tekst_feiten_van(const std::string& bytes, const std::vector<int>& paginas = {});

}  // namespace pdfmotor_test
