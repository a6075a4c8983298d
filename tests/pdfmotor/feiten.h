// What the accessibility check reads of a PDF through the engine, printed in
// the lines of tests/orakels/pdfium_feiten.mjs, which prints the same from
// PDFium itself.
#pragma once

#include <string>

namespace pdfmotor_test {

std::string feiten_van(const std::string& bytes);

}  // namespace pdfmotor_test
