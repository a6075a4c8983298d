// The engine's structure trees and the other facts the accessibility check
// reads, beside PDFium's own answers (tests/orakels/pdfium_feiten.mjs, run
// with node) for every PDF fixture of the engine and of the checks.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "tests/hulp/uitvoer_posix.h"
#include "tests/pdfmotor/feiten.h"
#include "tests/pdfmotor/hulp.h"

using namespace pdfmotor_test;
namespace fs = std::filesystem;

namespace {

std::string pdfium_feiten(const fs::path& pdf) {
  return uitvoer("node '" + std::string(ORAKELS) + "/pdfium_feiten.mjs' '" + pdf.string() + "' 2>&1");
}

std::string lees(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<fs::path> pdf_fixtures() {
  std::vector<fs::path> lijst;
  for (const char* map : {PDFMOTOR_FIXTURES, CONTROLE_FIXTURES})
    for (const auto& e : fs::directory_iterator(map))
      if (e.path().extension() == ".pdf") lijst.push_back(e.path());
  std::sort(lijst.begin(), lijst.end());
  return lijst;
}

// Where the engine's text layer still differs from PDFium's, on the
// engine's own text fixtures: the line of ours and the line of PDFium's.
// Each must still be there, so that a fix shows up here.
struct BekendVerschil {
  const char* fixture;
  const char* eigen;
  const char* pdfium;
  const char* reden;
};
constexpr BekendVerschil BEKEND[] = {
    {"letters.pdf", "pagina 1 tekens=22", "pagina 1 tekens=23", "MacRoman code 0xAD: PDFium reads U+2260"},
};

}  // namespace

TEST(PdfmotorStructuur, ZelfdeAntwoordenAlsPdfium) {
  auto lijst = pdf_fixtures();
  ASSERT_FALSE(lijst.empty());
  for (const auto& pdf : lijst) {
    SCOPED_TRACE(pdf.filename().string());
    std::string eigen = feiten_van(lees(pdf));
    for (const auto& b : BEKEND) {
      if (pdf.filename() != b.fixture) continue;
      auto plek = eigen.find(b.eigen);
      ASSERT_NE(plek, std::string::npos) << "no longer differs: " << b.reden;
      eigen.replace(plek, std::string_view(b.eigen).size(), b.pdfium);
    }
    EXPECT_EQ(eigen, pdfium_feiten(pdf));
  }
}
