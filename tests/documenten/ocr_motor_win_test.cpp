#include <gtest/gtest.h>

#include "documenten/pagina_herkenning.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

// Where Windows has no recognition language (or, as under Wine, no Windows
// Runtime classes at all), every page reads the text that says so.
TEST(WindowsOcr, ZonderTaalDeUitlegOpDePagina) {
  TijdelijkeGegevensmap map;
  auto motor = maak_ocr_motor();
  if (motor) GTEST_SKIP() << "Deze Windows heeft tekstherkenning.";
  EXPECT_EQ(motor.error(), tekst("OcrGeenTaal"));
  DocumentBouwer b = nieuw_document("scan");
  Beeld wit{std::vector<std::uint8_t>(40 * 30 * 4, 255), 40, 30};
  herken_paginatekst(b, wit, 1, ScanInhoud::Brief);
  auto d = document_klaar(std::move(b));
  EXPECT_EQ(d.tekst, tekst("OcrGeenTaal") + "\r\n");
  EXPECT_EQ(d.paginas_zonder_tekst, std::vector<std::uint64_t>{1});
  // The reading window names this cause before anything else.
  EXPECT_EQ(d.herkenning_fout, tekst("OcrGeenTaal"));
}
