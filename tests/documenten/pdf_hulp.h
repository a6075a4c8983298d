#pragma once
// Shared set-up of the PDF tests: the build's components folder and a
// throw-away data folder for the logbook.
#include <gtest/gtest.h>

#include <memory>

#include "documenten/pdfium.h"
#include "tests/hulp/testhulp.h"

inline fs::path pdf_fixture(const char* naam) { return pad(std::string(PDF_FIXTURES) + "/" + naam); }

class PdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef PDF_ONDERDELEN
    zet_onderdelen_map(pad(PDF_ONDERDELEN));
#endif
  }
  TijdelijkeGegevensmap gegevens_;
};
