// A PDF of a text page and a scanned page (the same form, drawn at 300 dpi
// and put in as a picture): its text page is searched through its text
// layer, its scanned page through the recognised lines, and the answers go
// into the PDF itself. Judged by poppler, qpdf and pikepdf. The scanned
// page's check-box options are read again as a scan's are (with Tesseract).
#include <gmock/gmock.h>

#include <regex>
#include <sstream>

#include "documenten/pdf_schrijver.h"
#include "invullen/opslaan.h"
#include "invullen/pagina_recht.h"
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
  // Every page is the source's own but for the answers: its content streams
  // in order and unchanged, its resources and pictures kept, its size the
  // same; what was added only writes text.
  const fs::path oordeel = map_.map() / "oordeel.py";
  ASSERT_TRUE(schrijf_bestand(oordeel, R"py(import sys, pikepdf
bron, uit = pikepdf.open(sys.argv[1]), pikepdf.open(sys.argv[2])
print(len(bron.pages), len(uit.pages))
def stromen(p):
    c = p.obj.get("/Contents")
    return [s.read_bytes() for s in (c if isinstance(c, pikepdf.Array) else [c])]
def bronnen(p, soort):
    d = p.obj.get("/Resources", {}).get(soort, {})
    return {k: (d[k].read_raw_bytes() if isinstance(d[k], pikepdf.Stream) else None) for k in d.keys()}
for p, q in zip(bron.pages, uit.pages):
    a, b = stromen(p), stromen(q)
    i = next((i for i in range(len(b) - len(a) + 1) if b[i:i + len(a)] == a), None)
    erbij = b if i is None else b[:i] + b[i + len(a):]
    ops = {str(o) for s in erbij for _, o in pikepdf.parse_content_stream(pikepdf.Stream(uit, s))}
    beelden = bronnen(p, "/XObject")
    print(i is not None, sorted(ops - {"q", "Q", "BT", "ET", "Tf", "Tm", "Td", "Tj", "TJ", "g", "rg"}),
          list(p.MediaBox) == list(q.MediaBox), all(bronnen(q, "/XObject").get(k) == v for k, v in beelden.items()),
          set(bronnen(p, "/Font")) <= set(bronnen(q, "/Font")), len(erbij) > 0)
)py"));
  EXPECT_EQ(uitvoer("/usr/bin/python3 " + citeer(oordeel) + " " + citeer(gemengd) + " " + citeer(doel) + " 2>&1"),
            "2 2\nTrue [] True True True True\nTrue [] True True True True\n");
}

// tests/invullen/fixtures/gemengd.pdf (maak_gemengd.py): page 1 text, page 2
// the same form as a 300-dpi picture. Recognition of page 2 read each drawn
// square together with its option and spoilt some of them; the fill-in job
// reads those options again from page 2's picture, without the square, as
// it does on a scan. The text page has nothing to read again.
TEST_F(InvulTest, GemengdePdfLeestOptiesNaVakjesOpnieuw) {
  const fs::path gemengd = invul_fixture("gemengd.pdf");
  auto pdf = lees_bestand(gemengd);
  ASSERT_TRUE(pdf);
  // Page 2 as the reader draws it for recognition; it has no text.
  const Scanpagina scan = scan_van_pdf(*pdf, 300, 1);
  ASSERT_TRUE(scan.regels.empty());
  // Its lines as recognition gave them: page 1's at 300 dpi, each option
  // read from its square's left side (15 points before the word) on.
  std::vector<OcrRegel> regels = scan_van_pdf(*pdf, 300, 0).regels;
  const struct {
    const char* optie;
    const char* gelezen;
  } misgelezen[] = {{"Ja", "Ta"}, {"Nee", "ONee"}, {"Auto", "dAuto"}, {"Fiets", "Fiets"}};
  std::size_t samengelezen = 0;
  for (OcrRegel& r : regels) {
    for (OcrWoord& w : r.woorden)
      for (const auto& m : misgelezen)
        if (w.tekst == m.optie) {
          const float vak = 15 * 300 / 72.0f;
          w.x -= vak, w.breedte += vak, w.tekst = m.gelezen;
          ++samengelezen;
        }
    r.tekst.clear();
    for (const OcrWoord& w : r.woorden) r.tekst += (r.tekst.empty() ? "" : " ") + w.tekst;
  }
  ASSERT_EQ(samengelezen, 4u);
  const std::vector<Paginabeeld> beelden = {pak_in(scan.beeld)};
  const std::vector<std::uint64_t> paginas = {2};
  const std::vector<std::vector<OcrRegel>> herkend = {regels};
  ASSERT_TRUE(is_gemengde_pdf(beelden, paginas, 2));

  auto tekstpagina = zoek_plekken_in_pdf(gemengd);  // page 1 through its text layer only
  ASSERT_TRUE(tekstpagina) << tekstpagina.error();
  std::vector<std::string> verwacht;
  for (const Plek& p : *tekstpagina)
    if (p.pagina == 0) verwacht.push_back(p.vraagtekst);
  ASSERT_THAT(verwacht, ::testing::Contains(::testing::EndsWith("Ja")));
  ASSERT_THAT(verwacht, ::testing::Contains(::testing::EndsWith("Fiets")));

  // The first reading alone keeps the spoilt options on page 2.
  auto eerste = werk_invulplekken(beelden, herkend, pad_tekst(gemengd), false, paginas);
  ASSERT_TRUE(eerste) << eerste.error();
  std::vector<std::string> eerste_twee;
  for (const Plek& p : *eerste)
    if (p.pagina == 1) eerste_twee.push_back(p.vraagtekst);
  EXPECT_NE(eerste_twee, verwacht);

  // With the engine every option of page 2 reads as on page 1, and only
  // page 2's pixels were read again, once for each square.
  const FotoDiensten echt = echte_fotodiensten();
  std::size_t keer = 0;
  const HerkenBeeld herken = [&](const Beeld& b) {
    ++keer;
    EXPECT_LT(b.breedte, scan.beeld.breedte / 4);
    return echt.herken(b);
  };
  auto plekken = werk_invulplekken(beelden, herkend, pad_tekst(gemengd), false, paginas, herken);
  ASSERT_TRUE(plekken) << plekken.error();
  std::vector<std::string> een, twee;
  for (const Plek& p : *plekken) (p.pagina == 0 ? een : twee).push_back(p.vraagtekst);
  EXPECT_EQ(een, verwacht);
  EXPECT_EQ(twee, verwacht);
  EXPECT_EQ(keer, 4u);
}

namespace {

// A PDF of a text page and a page photographed with a phone (foto_0.jpg:
// plat.pdf photographed by maak_foto.py, corners as in foto.json), with the
// photo's lines as recognition gives them.
struct GemengdMetFoto {
  fs::path pdf;
  std::vector<Paginabeeld> beelden;
  std::vector<std::vector<OcrRegel>> regels;
  std::vector<std::uint64_t> paginas = {2};
  Homografie naar_foto{};  // the form drawn at 150 dpi to the photo
  double s = 0;            // plat.pdf's pixels at 2 per point to the 150-dpi page's
  double k = 0;            // page 2's pixels at 2 per point per pixel of the photo
  // A point of plat.pdf's page (pixels at 2 per point) on page 2, in its
  // pixels at 2 per point.
  Beeldpunt op_twee(double x, double y) const {
    const Beeldpunt m = pas_toe(naar_foto, {x * s, y * s});
    return {m.x * k, m.y * k};
  }
};

void maak_gemengd_met_foto(const fs::path& map, GemengdMetFoto& g) {
  if (uitvoer_en_status("qpdf --version >/dev/null 2>&1").second != 0) GTEST_SKIP() << "geen qpdf";
  const fs::path plat = invul_fixture("plat.pdf");
  auto pdf = lees_bestand(plat);
  ASSERT_TRUE(pdf);
  auto foto = laad_beeld(invul_fixture("foto_0.jpg"));
  ASSERT_TRUE(foto && foto->size() == 1);
  g.beelden = {pak_in(foto->front())};
  const fs::path foto_pdf = map / "foto.pdf";
  auto foto_bytes = pdf_van_beelden(foto_pdf, g.beelden, {}, {});
  ASSERT_TRUE(foto_bytes) << foto_bytes.error();
  ASSERT_TRUE(schrijf_bestand(foto_pdf, *foto_bytes));
  g.pdf = map / "gemengd.pdf";
  ASSERT_EQ(uitvoer_en_status("qpdf --empty --pages " + citeer(plat) + " " + citeer(foto_pdf) + " -- " + citeer(g.pdf))
                .second,
            0);
  // The photo's lines: the form's, moved to where its page lies in the photo.
  const Scanpagina scan = scan_van_pdf(*pdf, 150);
  const double sw = scan.beeld.breedte, sh = scan.beeld.hoogte;
  auto naar_foto = homografie_van({Beeldpunt{0, 0}, Beeldpunt{sw, 0}, Beeldpunt{sw, sh}, Beeldpunt{0, sh}},
                                  {Beeldpunt{37.2, 35.1}, Beeldpunt{1166.5, 61.4}, Beeldpunt{1216.2, 1736.5}, Beeldpunt{62.1, 1701.4}});
  ASSERT_TRUE(naar_foto);
  g.naar_foto = *naar_foto;
  g.regels = {regels_in_foto(scan.regels, *naar_foto)};
  g.s = sw / (2 * 595.0);
  FPDF_DOCUMENT d = pdfmotor_test::open_mem(*foto_bytes);
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  g.k = 2 * FPDF_GetPageWidthF(p) / foto->front().breedte;
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

// The characters PDFium reads on a page (from 1) with their boxes in points
// (y up), from tests/orakels/pdfium_tekst.mjs.
struct PdfiumTeken {
  char32_t c;
  double links, onder, rechts, boven;
};
std::vector<PdfiumTeken> pdfium_tekens(const fs::path& pdf, int pagina) {
  std::istringstream in(
      uitvoer("node '" + std::string(ORAKELS) + "/pdfium_tekst.mjs' " + citeer(pdf) + " " + std::to_string(pagina)));
  std::vector<PdfiumTeken> uit;
  for (std::string regel; std::getline(in, regel);) {
    if (regel.rfind(" U+", 0) != 0) continue;
    std::istringstream r(regel.substr(3));
    std::string code, gemaakt;
    PdfiumTeken t{};
    r >> code >> gemaakt >> t.links >> t.onder >> t.rechts >> t.boven;
    t.c = static_cast<char32_t>(std::stoul(code, nullptr, 16));
    if (r) uit.push_back(t);
  }
  return uit;
}

// The words of pdftotext -bbox on a page (from 1), in points, y down.
struct PopplerWoord {
  double links, boven, rechts, onder;
  std::string tekst;
};
std::vector<PopplerWoord> poppler_woorden(const fs::path& pdf, int pagina) {
  const std::string p = std::to_string(pagina);
  const std::string html = uitvoer("pdftotext -bbox -f " + p + " -l " + p + " " + citeer(pdf) + " -");
  const std::regex woord(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<PopplerWoord> uit;
  for (std::sregex_iterator i(html.begin(), html.end(), woord), eind; i != eind; ++i)
    uit.push_back({std::stod((*i)[1]), std::stod((*i)[2]), std::stod((*i)[3]), std::stod((*i)[4]), (*i)[5]});
  return uit;
}

}  // namespace

// The photo is put upright before it is searched, as a photographed scan
// is, and its places come back where the form's blanks lie in the photo.
TEST_F(InvulTest, GemengdePdfMetFotoWordtRechtgezet) {
  GemengdMetFoto g;
  ASSERT_NO_FATAL_FAILURE(maak_gemengd_met_foto(map_.map(), g));
  if (g.pdf.empty()) return;  // skipped
  auto plekken = werk_invulplekken(g.beelden, g.regels, pad_tekst(g.pdf), false, g.paginas);
  ASSERT_TRUE(plekken) << plekken.error();
  auto verwacht = zoek_plekken_in_pdf(invul_fixture("plat.pdf"));
  ASSERT_TRUE(verwacht);
  // Every blank of the form is a place of its kind and question on page 2
  // that holds the blank's middle, moved into the photo (5 pixels slack).
  std::vector<bool> gebruikt(plekken->size(), false);
  std::size_t op_twee = 0;
  for (const Plek& q : *plekken) op_twee += q.pagina == 1;
  for (const Plek& v : *verwacht) {
    const Beeldpunt m = g.op_twee(v.x + v.breedte / 2, v.onder - v.hoogte / 2);
    bool gevonden = false;
    for (std::size_t i = 0; i < plekken->size() && !gevonden; ++i) {
      const Plek& q = (*plekken)[i];
      if (gebruikt[i] || q.pagina != 1 || q.vraagtekst != v.vraagtekst || q.soort != v.soort) continue;
      gevonden = q.x - 5 <= m.x && m.x <= q.x + q.breedte + 5 && q.onder - q.hoogte - 5 <= m.y && m.y <= q.onder + 5;
      gebruikt[i] = gevonden;
    }
    EXPECT_TRUE(gevonden) << v.vraagtekst << " near " << m.x << "," << m.y;
  }
  // A long drawn line may come apart into two places of its question.
  EXPECT_LE(op_twee, verwacht->size() + 1);
}

// The answers on the photographed page are written along their places'
// baselines, tilted as the page lies in the photo, so that poppler and
// PDFium read each back where its blank is in the photo, on a line that
// runs as the blank does. The text page keeps its level answers.
TEST_F(InvulTest, GemengdePdfMetFotoSchrijftLangsDePlek) {
  GemengdMetFoto g;
  ASSERT_NO_FATAL_FAILURE(maak_gemengd_met_foto(map_.map(), g));
  if (g.pdf.empty()) return;  // skipped
  auto plekken = werk_invulplekken(g.beelden, g.regels, pad_tekst(g.pdf), false, g.paginas);
  ASSERT_TRUE(plekken) << plekken.error();
  auto vormen = zoek_plekken_in_pdf(invul_fixture("plat.pdf"));
  ASSERT_TRUE(vormen);
  const struct {
    const char* vraag;
    const char* pagina1;
    const char* pagina2;
  } antwoorden[] = {{"Naam", "Jansen", "Pietersen"}, {"Woonplaats", "Utrecht", "Zwolle"}};
  PlatteVragen vragen = velden_van_plekken(*plekken, {}, false);
  for (std::size_t i = 0; i < vragen.velden.size(); ++i)
    for (const auto& a : antwoorden)
      if (vragen.velden[i].vraagtekst == a.vraag) vragen.velden[i].waarde = (*plekken)[i].pagina == 0 ? a.pagina1 : a.pagina2;
  const fs::path doel = map_.map() / "ingevuld.pdf";
  auto bewaard = werk_formulier_opslaan({vragen.velden, doel, InvulBron{InvulBron::PlatPdf{pad_tekst(g.pdf), *plekken}}});
  ASSERT_TRUE(bewaard) << bewaard.error();
  auto qpdf = uitvoer_en_status("qpdf --check " + citeer(doel) + " 2>&1");
  EXPECT_EQ(qpdf.second, 0) << qpdf.first;

  const double hoogte = 842;  // A4, as both pages are
  const auto woorden = poppler_woorden(doel, 2);
  const auto tekens = pdfium_tekens(doel, 2);
  for (const auto& a : antwoorden) {
    SCOPED_TRACE(a.pagina2);
    const auto v = std::find_if(vormen->begin(), vormen->end(), [&](const Plek& p) { return p.vraagtekst == a.vraag; });
    ASSERT_NE(v, vormen->end());
    // The blank's bottom on page 2, in points (y down): its left end and
    // how steeply it runs there.
    const Beeldpunt l = g.op_twee(v->x, v->onder), r = g.op_twee(v->x + v->breedte, v->onder);
    const double lx = l.x / 2, ly = l.y / 2, helling = (r.y - l.y) / (r.x - l.x);
    ASSERT_GT(std::abs(helling), 0.015) << "the photo must lie tilted enough to tell";

    // poppler: the word starts at the blank's left end, on its line.
    const auto w = std::find_if(woorden.begin(), woorden.end(), [&](const PopplerWoord& w) { return w.tekst == a.pagina2; });
    ASSERT_NE(w, woorden.end());
    EXPECT_NEAR(w->links, lx, 3.0);
    EXPECT_LT(w->boven, ly);
    EXPECT_GT(w->onder + 2, ly);

    // PDFium: the answer's letters in a row, their feet on a line as steep
    // as the blank (y up in PDFium's boxes, so the sign turns).
    const std::string_view gezocht = a.pagina2;  // plain ASCII
    std::size_t begin = 0;
    while (begin + gezocht.size() <= tekens.size() &&
           !std::equal(gezocht.begin(), gezocht.end(), tekens.begin() + static_cast<std::ptrdiff_t>(begin),
                       [](char c, const PdfiumTeken& t) { return static_cast<char32_t>(c) == t.c; }))
      ++begin;
    ASSERT_LE(begin + gezocht.size(), tekens.size()) << "PDFium does not read it";
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = static_cast<double>(gezocht.size());
    for (std::size_t i = begin; i < begin + gezocht.size(); ++i) {
      const double x = (tekens[i].links + tekens[i].rechts) / 2, y = hoogte - tekens[i].onder;
      sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    const double gemeten = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    EXPECT_NEAR(gemeten, helling, 0.006);
    EXPECT_NEAR(tekens[begin].links, lx, 3.0);
  }
  // On the text page the answers stand level, as they always have.
  const auto een = poppler_woorden(doel, 1);
  for (const auto& a : antwoorden)
    EXPECT_TRUE(std::any_of(een.begin(), een.end(), [&](const PopplerWoord& w) { return w.tekst == a.pagina1; }))
        << a.pagina1;
}
