#pragma once
// Shared by the form-filling tests: the fixtures, small hand-made forms, the
// engine's own function table (linked in, so that single calls can be counted
// or made to fail) and a throw-away data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "documenten/pdfium_gekoppeld.h"
#include "invullen/formulier_pdf.h"
#include "invullen/pagina_recht.h"
#include "invullen/plat_lezen.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"
#include "tests/pdfmotor/hulp.h"

inline fs::path invul_fixture(const char* naam) { return bronmap() / "tests" / "invullen" / "fixtures" / naam; }

// A form of one or more pages: per page its content stream and its widget
// dictionaries (without /Type and /P; /Subtype is /Widget unless given). Page objects are 3, 4, ...;
// the fonts /F1 (page text) and /Helv (fields) are Helvetica.
inline std::string maak_formulier(const std::vector<std::pair<std::string, std::vector<std::string>>>& paginas,
                                  const std::string& acroform_extra = "") {
  const std::size_t n = paginas.size();
  std::vector<std::string> objecten(2 + 2 * n + 1);
  std::size_t volgende = objecten.size() + 1;  // first widget object
  std::string velden, kinderen;
  std::vector<std::string> widgets_per_pagina(n);
  std::vector<std::string> extra;
  for (std::size_t p = 0; p < n; ++p) {
    const std::size_t pagina_obj = 3 + p;
    kinderen += std::to_string(pagina_obj) + " 0 R ";
    for (const auto& w : paginas[p].second) {
      const std::string ref = std::to_string(volgende++) + " 0 R ";
      widgets_per_pagina[p] += ref;
      velden += ref;
      const std::string soort = w.find("/Subtype") == std::string::npos ? "/Subtype /Widget " : "";
      extra.push_back("<< /Type /Annot " + soort + "/P " + std::to_string(pagina_obj) + " 0 R " + w + " >>");
    }
  }
  const std::size_t helv = 2 + 2 * n + 1;
  objecten[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + velden + "] /DR << /Font << /Helv " +
                std::to_string(helv) + " 0 R >> >> /DA (/Helv 0 Tf 0 g) " + acroform_extra + ">> >>";
  objecten[1] = "<< /Type /Pages /Kids [" + kinderen + "] /Count " + std::to_string(n) + " >>";
  for (std::size_t p = 0; p < n; ++p) {
    objecten[2 + p] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents " + std::to_string(3 + n + p) +
                      " 0 R /Annots [" + widgets_per_pagina[p] + "] /Resources << /Font << /F1 " + std::to_string(helv) +
                      " 0 R >> >> >>";
    objecten[2 + n + p] = pdfmotor_test::stroom(paginas[p].first);
  }
  objecten[helv - 1] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
  for (auto& w : extra) objecten.push_back(w);
  return pdfmotor_test::maak_pdf(objecten);
}

// A line of page text at x, y (baseline) in 10-point Helvetica.
inline std::string tekst_op(double x, double y, const std::string& tekst) {
  return "BT /F1 10 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" + tekst + ") Tj ET\n";
}

// Fields read with the engine's own table.
inline std::vector<Veld> lees_met_eigen_tabel(const std::string& pdf) {
  static const PdfiumTabel t = gekoppelde_pdfium_tabel();
  auto velden = lees_formuliervelden_uit(t, pdf);
  EXPECT_TRUE(velden) << (velden ? "" : velden.error());
  return velden ? *velden : std::vector<Veld>{};
}

// The images on each page of a PDF, through the engine linked in.
inline std::vector<int> beelden_per_pagina(const std::string& pdf) {
  std::vector<int> uit;
  FPDF_DOCUMENT d = pdfmotor_test::open_mem(pdf);
  for (int i = 0; i < FPDF_GetPageCount(d); ++i) {
    FPDF_PAGE p = FPDF_LoadPage(d, i);
    int n = 0;
    for (int k = 0; k < FPDFPage_CountObjects(p); ++k)
      if (FPDFPageObj_GetType(FPDFPage_GetObject(p, k)) == FPDF_PAGEOBJ_IMAGE) ++n;
    uit.push_back(n);
    FPDF_ClosePage(p);
  }
  FPDF_CloseDocument(d);
  return uit;
}

// English texts and a throw-away data folder; the build's own PDF library.
class InvulTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zet_taal_engels(true);
#ifdef PDF_ONDERDELEN
    zet_onderdelen_map(pad(PDF_ONDERDELEN));
#endif
  }
  void TearDown() override { zet_taal_engels(false); }
  TijdelijkeGegevensmap map_;
};

// A page of a PDF (counted from 0) drawn at dpi as a scan would be, with
// its characters as the recognised lines of that image (the engine linked
// into the test).
struct Scanpagina {
  Beeld beeld;
  std::vector<OcrRegel> regels;
};
inline Scanpagina scan_van_pdf(const std::string& pdf, float dpi, int pagina = 0) {
  Scanpagina uit;
  const float s = dpi / 72.0f;
  FPDF_DOCUMENT d = pdfmotor_test::open_mem(pdf);
  FPDF_PAGE p = FPDF_LoadPage(d, pagina);
  const float wp = FPDF_GetPageWidthF(p), hp = FPDF_GetPageHeightF(p);
  const int bw = static_cast<int>(wp * s), bh = static_cast<int>(hp * s);
  FPDF_BITMAP bitmap = FPDFBitmap_Create(bw, bh, 0);
  FPDFBitmap_FillRect(bitmap, 0, 0, bw, bh, 0xFFFFFFFFu);
  FPDF_RenderPageBitmap(bitmap, p, 0, 0, bw, bh, 0, 1);
  const auto* buffer = static_cast<const std::uint8_t*>(FPDFBitmap_GetBuffer(bitmap));
  const int stride = FPDFBitmap_GetStride(bitmap);
  uit.beeld.breedte = static_cast<std::uint32_t>(bw);
  uit.beeld.hoogte = static_cast<std::uint32_t>(bh);
  uit.beeld.pixels.resize(static_cast<std::size_t>(bw) * bh * 4);
  for (int y = 0; y < bh; ++y)
    std::copy_n(buffer + static_cast<std::size_t>(y) * stride, 4 * bw, &uit.beeld.pixels[static_cast<std::size_t>(y) * bw * 4]);
  FPDFBitmap_Destroy(bitmap);
  FPDF_TEXTPAGE t = FPDFText_LoadPage(p);
  std::vector<PdfTeken> regel;
  for (int i = 0; i < FPDFText_CountChars(t); ++i) {
    const unsigned c = FPDFText_GetUnicode(t, i);
    if (c == '\n' || c == '\r') {
      pdf_tekens_naar_regels(uit.regels, regel);
      continue;
    }
    double l = 0, r = 0, b = 0, o = 0;
    FPDFText_GetCharBox(t, i, &l, &r, &b, &o);
    regel.push_back({c, s * static_cast<float>(l), s * static_cast<float>(r), s * (hp - static_cast<float>(o)),
                     s * (hp - static_cast<float>(b))});
  }
  pdf_tekens_naar_regels(uit.regels, regel);
  FPDFText_ClosePage(t);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
  return uit;
}

// Lines of a page moved into a photo of it (naar_foto maps the page's pixels
// to the photo's) as recognition of the photo would give them: each line
// level through its middle, its words along.
inline std::vector<OcrRegel> regels_in_foto(std::vector<OcrRegel> regels, const Homografie& naar_foto) {
  for (OcrRegel& r : regels) {
    const double midden = r.y + r.hoogte / 2;
    const Beeldpunt a = pas_toe(naar_foto, {r.x, midden}), b = pas_toe(naar_foto, {r.x + r.breedte, midden});
    const double k = (b.x - a.x) / r.breedte;
    for (OcrWoord& w : r.woorden) {
      w.x = static_cast<float>(pas_toe(naar_foto, {w.x, midden}).x);
      w.breedte = static_cast<float>(w.breedte * k);
    }
    r.x = static_cast<float>(a.x);
    r.breedte = static_cast<float>(b.x - a.x);
    r.y = static_cast<float>((a.y + b.y) / 2 - r.hoogte * k / 2);
    r.hoogte = static_cast<float>(r.hoogte * k);
  }
  return regels;
}
