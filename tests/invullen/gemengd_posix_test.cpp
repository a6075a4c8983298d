// A PDF of a text page and a scanned page (the same form, drawn at 300 dpi
// and put in as a picture): its text page is searched through its text
// layer, its scanned page through the recognised lines, and the answers go
// into the PDF itself. Judged by poppler, qpdf and pikepdf.
#include <gmock/gmock.h>

#include "documenten/pdf_schrijver.h"
#include "invullen/opslaan.h"
#include "invullen/plat_invullen.h"
#include "invullen/plat_lezen.h"
#include "tests/hulp/uitvoer_posix.h"
#include "tests/invullen/invul_hulp.h"

using ::testing::HasSubstr;

namespace {

std::vector<std::string> woorden_van(const std::string& tekst) {
  std::vector<std::string> uit;
  std::string w;
  for (char c : tekst + " ") {
    if (c == ' ' || c == '\n' || c == '\f' || c == '\r' || c == '\t') {
      if (!w.empty()) uit.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  return uit;
}

}  // namespace

TEST_F(InvulTest, GemengdePdfHoudtZijnPaginas) {
  if (uitvoer_en_status("qpdf --version >/dev/null 2>&1").second != 0) GTEST_SKIP() << "geen qpdf";
  const fs::path plat = invul_fixture("plat.pdf");
  auto pdf = lees_bestand(plat);
  ASSERT_TRUE(pdf);
  // The scanned page: the form drawn at 300 dpi, a picture without text.
  const Scanpagina scan = scan_van_pdf(*pdf, 300);
  const std::vector<Paginabeeld> beelden = {pak_in(scan.beeld)};
  const fs::path scan_pdf = map_.map() / "scan.pdf";
  auto scan_bytes = pdf_van_beelden(scan_pdf, beelden, {}, {});
  ASSERT_TRUE(scan_bytes) << scan_bytes.error();
  ASSERT_TRUE(schrijf_bestand(scan_pdf, *scan_bytes));
  const fs::path gemengd = map_.map() / "gemengd.pdf";
  ASSERT_EQ(uitvoer_en_status("qpdf --empty --pages " + citeer(plat) + " " + citeer(scan_pdf) + " -- " +
                              citeer(gemengd))
                .second,
            0);

  // The document as the reader leaves it: page 2 recognised.
  const std::vector<std::uint64_t> paginas = {2};
  const std::vector<std::vector<OcrRegel>> regels = {scan.regels};
  ASSERT_TRUE(is_gemengde_pdf(beelden, paginas, 2));
  EXPECT_FALSE(is_gemengde_pdf(beelden, paginas, 1));
  auto plekken = werk_invulplekken(beelden, regels, pad_tekst(gemengd), false, paginas);
  ASSERT_TRUE(plekken) << plekken.error();
  auto alleen_tekst = zoek_plekken_in_pdf(plat);
  ASSERT_TRUE(alleen_tekst);
  const std::size_t n = alleen_tekst->size();
  ASSERT_EQ(plekken->size(), 2 * n);
  for (std::size_t i = 0; i < 2 * n; ++i) {
    const Plek& p = (*plekken)[i];
    const Plek& v = (*alleen_tekst)[i % n];
    EXPECT_EQ(p.pagina, i / n);
    EXPECT_EQ(p.vraagtekst, v.vraagtekst);
    EXPECT_EQ(p.soort, v.soort);
    EXPECT_NEAR(p.x, v.x, 4.0f) << v.vraagtekst;
    EXPECT_NEAR(p.onder, v.onder, 4.0f) << v.vraagtekst;
  }

  // Answers on both pages, written into the PDF itself.
  PlatteVragen vragen = velden_van_plekken(*plekken, {}, false);
  for (std::size_t i = 0; i < vragen.velden.size(); ++i) {
    Veld& v = vragen.velden[i];
    if (v.vraagtekst == "Naam") v.waarde = i < n ? "Jansen" : "Pietersen";
    if (v.vraagtekst == "Woonplaats") v.waarde = i < n ? "Utrecht" : "Zwolle";
  }
  const fs::path doel = map_.map() / "ingevuld.pdf";
  auto bewaard = werk_formulier_opslaan({vragen.velden, doel, InvulBron{InvulBron::PlatPdf{pad_tekst(gemengd), *plekken}}});
  ASSERT_TRUE(bewaard) << bewaard.error();

  // Two pages still; the text page keeps every word of its own, with the
  // answers of page 1 on it and those of page 2 on the scanned page.
  EXPECT_EQ(uitvoer("/usr/bin/python3 -c 'import pikepdf,sys; print(len(pikepdf.open(sys.argv[1]).pages))' " + citeer(doel)),
            "2\n");
  const std::string voor = uitvoer("pdftotext -f 1 -l 1 " + citeer(plat) + " -");
  const std::string een = uitvoer("pdftotext -f 1 -l 1 " + citeer(doel) + " -");
  const std::string twee = uitvoer("pdftotext -f 2 -l 2 " + citeer(doel) + " -");
  auto woorden_een = woorden_van(een);
  for (const std::string& w : woorden_van(voor))  // leader dots may run into an answer written over them
    if (w.find_first_not_of("._") != std::string::npos) EXPECT_THAT(woorden_een, ::testing::Contains(w));
  EXPECT_THAT(een, HasSubstr("Jansen"));
  EXPECT_THAT(een, HasSubstr("Utrecht"));
  EXPECT_THAT(twee, HasSubstr("Pietersen"));
  EXPECT_THAT(twee, HasSubstr("Zwolle"));
  EXPECT_THAT(een, ::testing::Not(HasSubstr("Pietersen")));
  auto qpdf = uitvoer_en_status("qpdf --check " + citeer(doel) + " 2>&1");
  EXPECT_EQ(qpdf.second, 0) << qpdf.first;
  // The pages of text are the source's own: their content stays in them.
  const std::string inhoud = uitvoer(
      "/usr/bin/python3 -c 'import pikepdf,sys; d=pikepdf.open(sys.argv[1]); print(len(d.pages[0].Contents) if "
      "isinstance(d.pages[0].Contents, pikepdf.Array) else 1)' " +
      citeer(doel));
  EXPECT_NE(inhoud, "1\n");  // the source's stream wrapped with the answers, not replaced
}
