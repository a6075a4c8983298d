// Without the components folder every PDF feature reports "LezenGeenPdfium",
// and the logbook has exactly one "PDFium laden lukte niet" line.
#include <gtest/gtest.h>

#include "documenten/lezen.h"
#include "documenten/ocr.h"
#include "documenten/pdfium.h"
#include "documenten/proef_lezen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

namespace {

std::size_t tel(const std::string& tekst, const std::string& wat) {
  std::size_t n = 0;
  for (auto p = tekst.find(wat); p != std::string::npos; p = tekst.find(wat, p + 1)) ++n;
  return n;
}

// Recognition that only keeps the page image.
void bewaar_beeld(DocumentBouwer& b, const Beeld& beeld, std::uint64_t pagina, ScanInhoud) {
  b.beelden.push_back(pak_in(beeld));
  b.beeldpaginas.push_back(pagina);
  b.ocr_regels.emplace_back();
}

void controleer_alle_wegen(const fs::path& map) {
  TijdelijkeGegevensmap gegevens;
  zet_onderdelen_map(map);
  const std::string geen = tekst("LezenGeenPdfium");
  for (int i = 0; i < 2; ++i) {
    auto b = bind_pdfium();
    ASSERT_FALSE(b);
    EXPECT_EQ(b.error(), geen);
    auto t = laad_pdfium_tabel();
    ASSERT_FALSE(t);
    EXPECT_EQ(t.error(), geen);
    auto d = open_document(pad(std::string(PDF_FIXTURES) + "/tekst.pdf"), nullptr, negeer_voortgang);
    ASSERT_FALSE(d);
    EXPECT_EQ(d.error(), geen);
    // The reading self-test writes a picture's PDF and cannot read it back.
    zet_paginaherkenner(bewaar_beeld);
    std::string v = verslag_lezen(bronmap() / "tests" / "documenten" / "fixtures" / "ocr" / "brief.png",
                                  gegevens.map() / "r.txt");
    zet_paginaherkenner(nullptr);
    EXPECT_NE(v.find("\r\nFOUT: PDF teruglezen: " + geen + "\r\n"), std::string::npos) << v;
  }
  EXPECT_EQ(tel(logboek_tekst(), "PDFium laden lukte niet"), 1u) << logboek_tekst();
}

// The loaders run once per process, so each case is an executable of its own.
#if PDF_GEVAL == 1
TEST(PdfZonderOnderdelen, MapOntbreekt) {
  controleer_alle_wegen(tijdelijke_map() / "quorvel-geen-onderdelen-hier");
}
#else
TEST(PdfZonderOnderdelen, ProgrammamapOnbekendLaadtNietsOpNaam) {
  // An empty folder never turns into a search for the bare library name.
  controleer_alle_wegen(fs::path());
}
#endif

}  // namespace
