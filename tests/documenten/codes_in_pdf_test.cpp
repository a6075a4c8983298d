// Codes on PDF pages of text: a page is rendered for the code search only
// where its content can hold a code (pictures, dense paths), and every code
// found by searching the whole page is found the same way.
#include <gmock/gmock.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "documenten/codes_lezen.h"
#include "documenten/pdf_lezer.h"
#include "documenten/pdfium.h"
#include "tests/hulp/testhulp.h"

namespace {

fs::path code_pdf(const std::string& naam) { return bronmap() / "tests" / "documenten" / "fixtures" / "codepdf" / naam; }

// The renderings asked of the library, by the size of their bitmaps.
std::vector<std::pair<int, int>> bitmaps;
int getekend = 0;
decltype(&FPDFBitmap_CreateEx) echte_bitmap = nullptr;
decltype(&FPDF_RenderPageBitmap) echt_tekenen = nullptr;

FPDF_BITMAP tel_bitmap(int breedte, int hoogte, int formaat, void* buffer, int stride) {
  bitmaps.emplace_back(breedte, hoogte);
  return echte_bitmap(breedte, hoogte, formaat, buffer, stride);
}
void tel_tekenen(FPDF_BITMAP bm, FPDF_PAGE pagina, int x, int y, int b, int h, int draai, int vlaggen) {
  ++getekend;
  echt_tekenen(bm, pagina, x, y, b, h, draai, vlaggen);
}

// The library with its bitmaps and renderings counted.
PdfBinding geteld(const PdfBinding& echt) {
  echte_bitmap = echt.FPDFBitmap_CreateEx;
  echt_tekenen = echt.FPDF_RenderPageBitmap;
  PdfBinding b = echt;
  b.FPDFBitmap_CreateEx = tel_bitmap;
  b.FPDF_RenderPageBitmap = tel_tekenen;
  return b;
}

class CodesInPdf : public ::testing::Test {
 protected:
  void SetUp() override { zet_onderdelen_map(pad(PDF_ONDERDELEN)); }
  TijdelijkeGegevensmap gegevens_;
};

std::vector<std::string> codeteksten(const Document& d) {
  std::vector<std::string> uit;
  for (const auto& c : d.codes) uit.push_back(c.tekst);
  return uit;
}

TEST_F(CodesInPdf, AlleenWatEenCodeKanDragenWordtGetekend) {
  auto binding = pdf_binding();
  ASSERT_TRUE(binding) << binding.error();
  ASSERT_NE((*binding)->FPDF_PageToDevice, nullptr);
  PdfBinding tellend = geteld(**binding);
  // The same library without the object facts: every page of text is
  // rendered whole, as it always was.
  PdfBinding heel = tellend;
  heel.FPDFPageObj_GetBounds = nullptr;
  heel.FPDF_PageToDevice = nullptr;

  struct Geval {
    const char* bestand;
    std::vector<std::string> codes;
    int tekeningen;  // renderings for the code search
    int paginas = 1;
  };
  const Geval gevallen[] = {
      {"code128_beeld.pdf", {"QUORVEL-42"}, 1},
      {"qr_beeld.pdf", {"https://example.org/quorvel"}, 1},
      {"code128_paden.pdf", {"QUORVEL-42"}, 1},
      {"ean13_paden.pdf", {"8710398500403"}, 1},
      {"qr_paden.pdf", {"https://example.org/quorvel"}, 1},
      {"databar_beeld.pdf", {"0109501101530003"}, 1},
      {"alleen_tekst.pdf", {}, 0},
      {"microqr_beeld.pdf", {"R-4711 10uF"}, 1},
      // A tinted page with tinted table rows and rules drawn as one-pixel
      // pictures: no cluster of paths nor picture that can hold a code.
      {"achtergrond_tekst.pdf", {}, 0},
      {"achtergrond_qr_paden.pdf", {"https://example.org/quorvel"}, 1},
      // A column drawn as one rectangle pages high, with rules far apart
      // across it: it joins no cluster, and a barcode on it is still found.
      {"band_tekst.pdf", {}, 0},
      {"band_code128_paden.pdf", {"QUORVEL-42"}, 1},
      // A table of shaded cells stacked a row apart and thin rules: no
      // figures in it stand side by side as bars or modules do. A barcode
      // drawn as paths against it, upright or turned a quarter, is still
      // found.
      {"tabel_tekst.pdf", {}, 0},
      {"tabel_code128_paden.pdf", {"QUORVEL-42"}, 1},
      {"tabel_code128_gedraaid.pdf", {"QUORVEL-42"}, 1},
      // A logo on three pages, searched on the first only; the code beside it
      // on the last page is still found, only its own area drawn.
      {"logo_drie_paginas_qr.pdf", {"https://example.org/quorvel"}, 2, 3},
      // Codes whose marks are curves or slanted lines: round dots, and
      // hexagons round a bull's eye.
      {"qr_stippen.pdf", {"https://example.org/quorvel"}, 1},
      {"maxicode_paden.pdf", {"QUORVEL MAXICODE 12345"}, 1},
      // Clip art of many small curved pieces of every size, overlapping: no
      // marks on a grid. A code of dots beside it is found, only its own
      // area drawn.
      {"knipsel_tekst.pdf", {}, 0},
      {"knipsel_qr_stippen.pdf", {"https://example.org/quorvel"}, 1},
      // Dots on a grid holding no code, on three pages: searched on the
      // first only, as the same paths stand in the same place on the others;
      // the dots are too large to be drawn again finer.
      {"stippenraster_drie_paginas.pdf", {}, 1, 3},
      // Two codes far apart on one page: two small areas, not the page
      // between them, told from the top down as on the whole page.
      {"twee_codes_paden.pdf", {"https://example.org/quorvel", "QUORVEL-42"}, 2},
      // Pictures too smooth to hold a code, a band and a box fading from one
      // tint to another, are not drawn; a code drawn into such a gradient,
      // and a soft code of low contrast beside them, are still found.
      {"verloop_tekst.pdf", {}, 0},
      {"qr_in_verloop.pdf", {"https://example.org/quorvel"}, 1},
      {"verloop_zachte_qr.pdf", {"https://example.org/quorvel"}, 1},
      // Marks drawn as lines of no length, which the stroke's caps show as
      // dots or squares: a code of either is found; the points of a glyph
      // proof (each drawn twice, some overlapping in a row, some on or just
      // beside a rule of its grid) are marks, not bars, and off any grid.
      {"qr_puntstreken.pdf", {"https://example.org/quorvel"}, 1},
      {"qr_vierkante_puntstreken.pdf", {"https://example.org/quorvel"}, 1},
      {"glyphproef_tekst.pdf", {}, 0},
      // A stamp showing a code and a note's icon: only each annotation's own
      // rectangle is drawn, not the page.
      {"stempel_qr.pdf", {"https://example.org/quorvel"}, 1},
      {"notitie_tekst.pdf", {}, 1},
      // A note, a square and a highlight without an appearance of their own
      // show nothing that can be a code: none is drawn. A code under the
      // note is still found, only its own area drawn.
      {"markeringen_tekst.pdf", {}, 0},
      {"markeringen_qr.pdf", {"https://example.org/quorvel"}, 1},
      // A picture in which a code was found is searched again on every page.
      {"qr_drie_paginas.pdf",
       {"https://example.org/quorvel", "https://example.org/quorvel", "https://example.org/quorvel"},
       3,
       3},
  };
  // A4 at 150 dpi.
  const std::pair<int, int> hele_pagina{1239, 1753};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.bestand);
    bitmaps.clear();
    getekend = 0;
    auto d = lees_pdf_met(tellend, code_pdf(g.bestand), g.bestand, nullptr, nullptr);
    ASSERT_TRUE(d) << d.error();
    EXPECT_EQ(codeteksten(*d), g.codes);
    EXPECT_EQ(getekend, g.tekeningen);
    // Only the part around the code, not the whole page.
    for (const auto& maat : bitmaps) {
      EXPECT_LT(maat.first * maat.second, hele_pagina.first * hele_pagina.second / 2);
      EXPECT_GE(std::min(maat.first, maat.second), 20);
    }

    bitmaps.clear();
    getekend = 0;
    auto vroeger = lees_pdf_met(heel, code_pdf(g.bestand), g.bestand, nullptr, nullptr);
    ASSERT_TRUE(vroeger) << vroeger.error();
    EXPECT_EQ(getekend, g.paginas);
    EXPECT_EQ(bitmaps, (std::vector<std::pair<int, int>>(static_cast<std::size_t>(g.paginas), hele_pagina)));
    EXPECT_EQ(d->tekst, vroeger->tekst);
    EXPECT_EQ(d->meldingen, vroeger->meldingen);
    EXPECT_EQ(codeteksten(*d), codeteksten(*vroeger));
  }
}

// A picture drawn again on a page, no larger and of the same shape, is
// searched once: the page is first drawn without its other drawings, and
// only when that finds a code is it searched whole after all. Either way it
// reads as a library that cannot tell pictures apart (no stored bytes), which
// searches every drawing.
TEST_F(CodesInPdf, HerhaaldBeeldEenKeerGezocht) {
  auto binding = pdf_binding();
  ASSERT_TRUE(binding) << binding.error();
  PdfBinding tellend = geteld(**binding);
  PdfBinding blind = tellend;
  blind.FPDFImageObj_GetImageDataRaw = nullptr;
  struct Geval {
    const char* bestand;
    std::vector<std::string> codes;
    int tekeningen;        // renderings for the code search
    int blind_tekeningen;  // the same without telling pictures apart
  };
  const Geval gevallen[] = {
      // Speckles drawn large, again as large elsewhere and smaller: the
      // first large one alone is drawn.
      {"spikkels_herhaald_tekst.pdf", {}, 1, 2},
      // A QR code drawn large and small far apart: the first search finds
      // it, so both are searched as before and each tells it.
      {"qr_herhaald.pdf", {"https://example.org/quorvel", "https://example.org/quorvel"}, 3, 2},
      // The same stored bytes under two soft masks are two pictures: the
      // smaller one's code is found.
      {"maskers_herhaald_qr.pdf", {"https://example.org/quorvel"}, 2, 2},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.bestand);
    getekend = 0;
    auto d = lees_pdf_met(tellend, code_pdf(g.bestand), g.bestand, nullptr, nullptr);
    ASSERT_TRUE(d) << d.error();
    EXPECT_EQ(codeteksten(*d), g.codes);
    EXPECT_EQ(getekend, g.tekeningen);
    getekend = 0;
    auto elk = lees_pdf_met(blind, code_pdf(g.bestand), g.bestand, nullptr, nullptr);
    ASSERT_TRUE(elk) << elk.error();
    EXPECT_EQ(getekend, g.blind_tekeningen);
    EXPECT_EQ(d->tekst, elk->tekst);
    EXPECT_EQ(d->meldingen, elk->meldingen);
    EXPECT_EQ(codeteksten(*d), codeteksten(*elk));
  }
}

// Codes drawn as one path a module or bar: a QR code turned by a matrix and
// an Aztec code turned corner by corner (their modules slanted figures of
// every size), and a Code 128 and a PDF417 of modules of a point, too fine
// for the search's first size. Each is found from the area around it; an
// area whose code does not read is drawn once more at twice the size, one
// that reads (the QR code) is not.
TEST_F(CodesInPdf, GedraaideEnFijneCodesVanPaden) {
  auto binding = pdf_binding();
  ASSERT_TRUE(binding) << binding.error();
  PdfBinding tellend = geteld(**binding);
  bitmaps.clear();
  getekend = 0;
  auto d = lees_pdf_met(tellend, code_pdf("gedraaid_fijn_paden.pdf"), "x", nullptr, nullptr);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(codeteksten(*d), (std::vector<std::string>{"https://example.org/quorvel", "QUORVEL AZTEC 30",
                                                         "QUORVEL-42", "Quorvel PDF417 fijn"}));
  EXPECT_EQ(getekend, 4 + 3);
  // Areas, even drawn finer: each smaller than half the page at the first size.
  for (const auto& maat : bitmaps) EXPECT_LT(maat.first * maat.second, 1239 * 1753 / 2);
}

// Pages are drawn in grey for the code search: every fixture reads the same
// (text, notices, codes) as when drawn in colour, and the grey drawings take
// a byte a pixel.
TEST_F(CodesInPdf, GrijsLeestAlsKleur) {
  auto binding = pdf_binding();
  ASSERT_TRUE(binding) << binding.error();
  PdfBinding tellend = **binding;
  echte_bitmap = tellend.FPDFBitmap_CreateEx;
  echt_tekenen = tellend.FPDF_RenderPageBitmap;
  std::vector<int> formaten;
  static std::vector<int>* gezien = nullptr;
  gezien = &formaten;
  tellend.FPDFBitmap_CreateEx = [](int b, int h, int formaat, void* buffer, int stride) {
    gezien->push_back(formaat);
    EXPECT_EQ(stride, formaat == FPDFBitmap_Gray ? b : 4 * b);
    return echte_bitmap(b, h, formaat, buffer, stride);
  };
  std::vector<fs::path> bestanden;
  for (const auto& e : fs::directory_iterator(code_pdf("")))
    if (e.path().extension() == ".pdf") bestanden.push_back(e.path());
  std::sort(bestanden.begin(), bestanden.end());
  ASSERT_GE(bestanden.size(), 20u);
  std::size_t met_codes = 0;
  for (const auto& pdf : bestanden) {
    SCOPED_TRACE(pdf.filename().string());
    formaten.clear();
    auto grijs = lees_pdf_met(tellend, pdf, "x", nullptr, nullptr);
    ASSERT_TRUE(grijs) << grijs.error();
    for (int f : formaten) EXPECT_EQ(f, FPDFBitmap_Gray);
    formaten.clear();
    auto kleur = lees_pdf_met(tellend, pdf, "x", nullptr, nullptr, PdfCodezoeker{.grijs = nullptr});
    ASSERT_TRUE(kleur) << kleur.error();
    for (int f : formaten) EXPECT_EQ(f, FPDFBitmap_BGRA);
    EXPECT_EQ(grijs->tekst, kleur->tekst);
    EXPECT_EQ(grijs->meldingen, kleur->meldingen);
    EXPECT_EQ(codeteksten(*grijs), codeteksten(*kleur));
    if (!kleur->codes.empty()) ++met_codes;
  }
  // The fixtures hold codes of every kind of drawing.
  EXPECT_GE(met_codes, 15u);
}

int lees_blok(void* param, unsigned long positie, unsigned char* buf, unsigned long grootte) {
  const auto& bytes = *static_cast<const std::string*>(param);
  if (positie > bytes.size() || grootte > bytes.size() - positie) return 0;
  std::copy_n(bytes.data() + positie, grootte, buf);
  return 1;
}

// The pixels of a picture come from its dictionary; a path has none.
TEST_F(CodesInPdf, BeeldpixelsUitHetWoordenboek) {
  auto binding = pdf_binding();
  ASSERT_TRUE(binding) << binding.error();
  const PdfBinding& f = **binding;
  ASSERT_NE(f.FPDFImageObj_GetImagePixelSize, nullptr);
  ASSERT_NE(f.FPDFImageObj_GetImageDataRaw, nullptr);
  struct Geval {
    const char* bestand;
    std::vector<std::pair<unsigned int, unsigned int>> beelden;  // in page order, as pdfimages -list gives them
  };
  const Geval gevallen[] = {
      {"achtergrond_tekst.pdf", {{1, 1}, {1, 1}, {1, 1}}},
      {"qr_beeld.pdf", {{36, 33}}},
      {"alleen_tekst.pdf", {}},
  };
  std::lock_guard slot(pdfium_slot());
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.bestand);
    auto bytes = lees_bestand(code_pdf(g.bestand));
    ASSERT_TRUE(bytes);
    FPDF_FILEACCESS toegang{};
    toegang.m_FileLen = static_cast<unsigned long>(bytes->size());
    toegang.m_GetBlock = lees_blok;
    toegang.m_Param = &*bytes;
    FPDF_DOCUMENT doc = f.FPDF_LoadCustomDocument(&toegang, nullptr);
    ASSERT_NE(doc, nullptr);
    FPDF_PAGE pagina = f.FPDF_LoadPage(doc, 0);
    ASSERT_NE(pagina, nullptr);
    std::vector<std::pair<unsigned int, unsigned int>> beelden;
    for (int i = 0; i < f.FPDFPage_CountObjects(pagina); ++i) {
      FPDF_PAGEOBJECT o = f.FPDFPage_GetObject(pagina, i);
      unsigned int b = 0, h = 0;
      const bool heeft = f.FPDFImageObj_GetImagePixelSize(o, &b, &h);
      EXPECT_EQ(heeft, f.FPDFPageObj_GetType(o) == FPDF_PAGEOBJ_IMAGE);
      if (heeft) beelden.emplace_back(b, h);
      // The stored bytes of a picture, by which it is known again on a later
      // page; a buffer too small is left alone.
      const unsigned long lengte = f.FPDFImageObj_GetImageDataRaw(o, nullptr, 0);
      EXPECT_EQ(lengte > 0, heeft);
      if (lengte > 1) {
        std::string ruw(lengte, '\0');
        EXPECT_EQ(f.FPDFImageObj_GetImageDataRaw(o, ruw.data(), lengte - 1), lengte);
        EXPECT_EQ(ruw, std::string(lengte, '\0'));
        EXPECT_EQ(f.FPDFImageObj_GetImageDataRaw(o, ruw.data(), lengte), lengte);
        EXPECT_NE(ruw, std::string(lengte, '\0'));
      }
    }
    EXPECT_EQ(beelden, g.beelden);
    f.FPDF_ClosePage(pagina);
    f.FPDF_CloseDocument(doc);
  }
}

}  // namespace
