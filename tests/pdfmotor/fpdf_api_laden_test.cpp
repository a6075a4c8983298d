// The shared library in the components folder, loaded at run time and used
// through a few of its exports, as the program does.
#include <gtest/gtest.h>

#include "tests/pdfmotor/hulp.h"
#include "tests/pdfmotor/laden.h"

using namespace pdfmotor_test;

namespace {

// Opens the PDF library at run time, checks that each listed export resolves by name, then drives
// a few of them through pointers obtained from that same lookup. The calls follow the library's
// life cycle: initialise, load a document from memory, count its pages, close it. A second load,
// of a protected file without a password, checks the failure path and the error code it leaves
// behind.
TEST(PdfmotorLaden, ExportsWerken) {
  auto bib = laad_bibliotheek(std::string(PDFMOTOR_ONDERDELEN));
  // Fatal, because every later step goes through bib.
  ASSERT_TRUE(bib) << "bibliotheek niet gevonden in " << PDFMOTOR_ONDERDELEN;
  // Every entry point of the program's table is present.
  const char* namen[] = {
      "FPDF_LoadMemDocument", "FPDF_CloseDocument", "FPDF_GetPageCount", "FPDF_LoadPage", "FPDF_ClosePage",
      "FPDFDOC_InitFormFillEnvironment", "FPDFDOC_ExitFormFillEnvironment", "FORM_OnAfterLoadPage",
      "FORM_OnBeforeClosePage", "FPDFPage_GetAnnotCount", "FPDFPage_GetAnnot", "FPDFPage_CloseAnnot",
      "FPDFAnnot_GetSubtype", "FPDFAnnot_GetRect", "FPDFAnnot_GetFormFieldType", "FPDFAnnot_GetFormFieldFlags",
      "FPDFAnnot_GetFormFieldName", "FPDFAnnot_GetFormFieldAlternateName", "FPDFAnnot_GetFormFieldValue",
      "FPDFAnnot_GetFormFieldExportValue", "FPDFAnnot_IsChecked", "FPDFAnnot_GetOptionCount",
      "FPDFAnnot_GetOptionLabel", "FPDFAnnot_IsOptionSelected", "FORM_SetFocusedAnnot", "FORM_SelectAllText",
      "FORM_ReplaceSelection", "FORM_SetIndexSelected", "FORM_ForceToKillFocus", "FORM_OnLButtonDown",
      "FORM_OnLButtonUp", "FPDF_SaveAsCopy", "FPDFText_LoadPage", "FPDFText_ClosePage", "FPDFText_GetBoundedText",
      "FPDF_GetPageWidthF", "FPDF_GetPageHeightF", "FPDFText_CountChars", "FPDFText_GetUnicode",
      "FPDFText_GetCharBox", "FPDFBitmap_Create", "FPDFBitmap_FillRect", "FPDFBitmap_GetBuffer",
      "FPDFBitmap_GetStride", "FPDFBitmap_Destroy", "FPDF_RenderPageBitmap", "FPDFPageObj_NewTextObj",
      "FPDFText_SetText", "FPDFPageObj_Transform", "FPDFPage_InsertObject", "FPDFPage_GenerateContent",
      "FPDFPageObj_NewImageObj", "FPDFImageObj_SetBitmap", "FPDFImageObj_SetMatrix", "FPDFAnnot_GetFlags",
      "FPDFAnnot_SetFlags", "FPDF_GetMetaText", "FPDFCatalog_IsTagged", "FPDFCatalog_GetLanguage",
      "FPDFBookmark_GetFirstChild", "FPDF_GetDocPermissions", "FPDF_StructTree_GetForPage", "FPDF_StructTree_Close",
      "FPDF_StructTree_CountChildren", "FPDF_StructTree_GetChildAtIndex", "FPDF_StructElement_GetType",
      "FPDF_StructElement_GetAltText", "FPDF_StructElement_GetActualText", "FPDF_StructElement_CountChildren",
      "FPDF_StructElement_GetChildAtIndex", "FPDFPage_CountObjects", "FPDFPage_GetObject", "FPDFPageObj_GetType",
      // the binding layer's
      "FPDF_InitLibrary", "FPDF_LoadCustomDocument", "FPDF_GetLastError", "FPDFText_GetFontSize",
      "FPDFText_GetMatrix", "FPDFText_GetFontWeight", "FPDFText_GetFontInfo", "FPDFText_GetLooseCharBox",
      "FPDFBitmap_CreateEx", "FPDFBitmap_GetWidth", "FPDFBitmap_GetHeight", "FPDF_FFLDraw",
      "FPDFImageObj_GetBitmap"};
  // Guards the list itself: 73 names for the program's table plus 13 for the binding layer makes
  // 86, so adding or dropping a name means changing the matching term here.
  EXPECT_EQ(std::size(namen), 73u + 13u);
  // Non-fatal, so one run reports every missing export by name instead of stopping at the first.
  for (const char* n : namen) EXPECT_NE(bib->zoek(n), nullptr) << n;

  auto init = reinterpret_cast<void (*)()>(bib->zoek("FPDF_InitLibrary"));
  // decltype only reads the signature from the header and does not evaluate the function, so the
  // call itself goes to the address found in the loaded library.
  auto laad = reinterpret_cast<decltype(&FPDF_LoadMemDocument)>(bib->zoek("FPDF_LoadMemDocument"));
  auto aantal = reinterpret_cast<decltype(&FPDF_GetPageCount)>(bib->zoek("FPDF_GetPageCount"));
  auto sluit = reinterpret_cast<decltype(&FPDF_CloseDocument)>(bib->zoek("FPDF_CloseDocument"));
  auto fout = reinterpret_cast<decltype(&FPDF_GetLastError)>(bib->zoek("FPDF_GetLastError"));
  init();
  // The document reads from this buffer while it is open, so bytes has to outlive the sluit call
  // below.
  std::string bytes = lees_fixture("tekst.pdf");
  FPDF_DOCUMENT d = laad(bytes.data(), static_cast<int>(bytes.size()), nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(aantal(d), 2);
  sluit(d);
  std::string beveiligd = lees_fixture("wachtwoord.pdf");
  // A refused load gives a null handle, so there is no document to close here.
  EXPECT_EQ(laad(beveiligd.data(), static_cast<int>(beveiligd.size()), nullptr), nullptr);
  // Read straight after the failed load, before another call can replace the code; 4 is PDFium's
  // FPDF_ERR_PASSWORD.
  EXPECT_EQ(fout(), 4u);
}

}  // namespace
