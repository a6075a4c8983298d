// libFuzzer target for the PDF engine: parsing, the content interpreter, the
// text layer, forms and rendering of the first pages.
#include <cstddef>
#include <cstdint>

#include "pdfmotor/fpdf_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  FPDF_DOCUMENT d = FPDF_LoadMemDocument(data, static_cast<int>(size), nullptr);
  if (!d) return 0;
  FPDF_FORMFILLINFO info{};
  info.version = 1;
  FPDF_FORMHANDLE f = FPDFDOC_InitFormFillEnvironment(d, &info);
  int n = FPDF_GetPageCount(d);
  for (int i = 0; i < n && i < 3; ++i) {
    FPDF_PAGE p = FPDF_LoadPage(d, i);
    if (!p) continue;
    FPDF_TEXTPAGE t = FPDFText_LoadPage(p);
    // The object list the text reading leaves: bounds, path segments,
    // picture sizes and the objects of forms, as the code search walks them.
    for (int o = 0; o < FPDFPage_CountObjects(p) && o < 2000; ++o) {
      FPDF_PAGEOBJECT obj = FPDFPage_GetObject(p, o);
      float l, b, r, tp;
      FPDFPageObj_GetBounds(obj, &l, &b, &r, &tp);
      const int delen = FPDFPath_CountSegments(obj);
      for (int k = -1; k <= delen && k < 5000; ++k) {
        FPDF_PATHSEGMENT seg = FPDFPath_GetPathSegment(obj, k);
        float sx = 0, sy = 0;
        FPDFPathSegment_GetPoint(seg, &sx, &sy);
        FPDFPathSegment_GetType(seg);
        FPDFPathSegment_GetClose(seg);
      }
      unsigned int pb = 0, ph = 0;
      FPDFImageObj_GetImagePixelSize(obj, &pb, &ph);
      unsigned char ruw[64];
      FPDFImageObj_GetImageDataRaw(obj, ruw, FPDFImageObj_GetImageDataRaw(obj, nullptr, 0) <= sizeof ruw ? sizeof ruw : 0);
      // Decoded as the code search judges and tells pictures apart.
      if (o < 20 && FPDFPageObj_GetType(obj) == FPDF_PAGEOBJ_IMAGE) FPDFBitmap_Destroy(FPDFImageObj_GetBitmap(obj));
      for (int k = 0; k < FPDFFormObj_CountObjects(obj) && k < 200; ++k)
        FPDFPageObj_GetBounds(FPDFFormObj_GetObject(obj, static_cast<unsigned long>(k)), &l, &b, &r, &tp);
    }
    int dx = 0, dy = 0;
    FPDF_PageToDevice(p, -3, 5, 64, 64, 1, 100.5, -20.0, &dx, &dy);
    int c = FPDFText_CountChars(t);
    for (int k = 0; k < c && k < 2000; ++k) {
      FS_RECTF r;
      FPDFText_GetUnicode(t, k);
      FPDFText_GetLooseCharBox(t, k, &r);
    }
    unsigned short buf[64];
    FPDFText_GetBoundedText(t, 0, 1000, 1000, 0, buf, 64);
    FPDFText_ClosePage(t);
    for (int a = 0; a < FPDFPage_GetAnnotCount(p) && a < 20; ++a) {
      FPDF_ANNOTATION an = FPDFPage_GetAnnot(p, a);
      unsigned short naam[32];
      FPDFAnnot_GetFormFieldName(f, an, naam, sizeof naam);
      FPDFAnnot_IsChecked(f, an);
      FPDFPage_CloseAnnot(an);
    }
    FPDF_STRUCTTREE boom = FPDF_StructTree_GetForPage(p);
    FPDF_StructTree_Close(boom);
    FPDF_BITMAP bm = FPDFBitmap_Create(64, 64, 1);
    FPDF_RenderPageBitmap(bm, p, 0, 0, 64, 64, 0, FPDF_ANNOT);
    FPDFBitmap_Destroy(bm);
    // In grey over the caller's buffer, part of the page, as the code search draws it.
    unsigned char grijs[48 * 40];
    FPDF_BITMAP gb = FPDFBitmap_CreateEx(48, 40, FPDFBitmap_Gray, grijs, 48);
    FPDFBitmap_FillRect(gb, 0, 0, 48, 40, 0xFFFFFFFF);
    FPDF_RenderPageBitmap(gb, p, -10, -7, 80, 96, 0, FPDF_ANNOT);
    FPDF_FFLDraw(f, gb, p, -10, -7, 80, 96, 0, FPDF_ANNOT);
    FPDFBitmap_Destroy(gb);
    FPDF_ClosePage(p);
  }
  FPDFDOC_ExitFormFillEnvironment(f);
  FPDF_CloseDocument(d);
  return 0;
}
