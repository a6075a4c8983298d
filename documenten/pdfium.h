#pragma once
// Access to the PDF library, which the program does not link but loads at run
// time from the components folder "onderdelen" beside the executable
// (pdfium.dll on Windows, libpdfium.so on Linux). Two ways in, over the same
// library: the function table PdfiumTabel (forms, flat forms, signatures, the
// PDF check) and the binding layer PdfBinding (the PDF reader). Both only
// enter the library while the caller holds the one lock pdfium_slot().

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "kern/bestand.h"
#include "kern/resultaat.h"
#include "pdfmotor/fpdf_api.h"

#define PDFIUM_TABEL_SLOTS(X)                                                                          \
  X(FPDF_LoadMemDocument) X(FPDF_CloseDocument) X(FPDF_GetPageCount) X(FPDF_LoadPage) X(FPDF_ClosePage) \
  X(FPDFDOC_InitFormFillEnvironment) X(FPDFDOC_ExitFormFillEnvironment) X(FORM_OnAfterLoadPage)         \
  X(FORM_OnBeforeClosePage) X(FPDFPage_GetAnnotCount) X(FPDFPage_GetAnnot) X(FPDFPage_CloseAnnot)       \
  X(FPDFAnnot_GetSubtype) X(FPDFAnnot_GetRect) X(FPDFAnnot_GetFormFieldType)                            \
  X(FPDFAnnot_GetFormFieldFlags) X(FPDFAnnot_GetFormFieldName) X(FPDFAnnot_GetFormFieldAlternateName)   \
  X(FPDFAnnot_GetFormFieldValue) X(FPDFAnnot_GetFormFieldExportValue) X(FPDFAnnot_IsChecked)            \
  X(FPDFAnnot_GetOptionCount) X(FPDFAnnot_GetOptionLabel) X(FPDFAnnot_IsOptionSelected)                 \
  X(FORM_SetFocusedAnnot) X(FORM_SelectAllText) X(FORM_ReplaceSelection) X(FORM_SetIndexSelected)       \
  X(FORM_ForceToKillFocus) X(FORM_OnLButtonDown) X(FORM_OnLButtonUp) X(FPDF_SaveAsCopy)                 \
  X(FPDFText_LoadPage) X(FPDFText_ClosePage) X(FPDFText_GetBoundedText) X(FPDF_GetPageWidthF)           \
  X(FPDF_GetPageHeightF) X(FPDFText_CountChars) X(FPDFText_GetUnicode) X(FPDFText_GetCharBox)           \
  X(FPDFBitmap_Create) X(FPDFBitmap_FillRect) X(FPDFBitmap_GetBuffer) X(FPDFBitmap_GetStride)           \
  X(FPDFBitmap_Destroy) X(FPDF_RenderPageBitmap) X(FPDFPageObj_NewTextObj) X(FPDFText_SetText)          \
  X(FPDFPageObj_Transform) X(FPDFPage_InsertObject) X(FPDFPage_GenerateContent)                         \
  X(FPDFPageObj_NewImageObj) X(FPDFImageObj_SetBitmap) X(FPDFImageObj_SetMatrix) X(FPDFAnnot_GetFlags)  \
  X(FPDFAnnot_SetFlags) X(FPDF_GetMetaText) X(FPDFCatalog_IsTagged) X(FPDFCatalog_GetLanguage)          \
  X(FPDFBookmark_GetFirstChild) X(FPDF_GetDocPermissions) X(FPDF_StructTree_GetForPage)                 \
  X(FPDF_StructTree_Close) X(FPDF_StructTree_CountChildren) X(FPDF_StructTree_GetChildAtIndex)          \
  X(FPDF_StructElement_GetType) X(FPDF_StructElement_GetAltText) X(FPDF_StructElement_GetActualText)    \
  X(FPDF_StructElement_CountChildren) X(FPDF_StructElement_GetChildAtIndex) X(FPDFPage_CountObjects)    \
  X(FPDFPage_GetObject) X(FPDFPageObj_GetType)

// The 73 entry points of the table, in slot order, each with its published
// signature. Only complete tables exist.
struct PdfiumTabel {
#define PDFIUM_SLOT_VELD(naam) decltype(&::naam) naam = nullptr;
  PDFIUM_TABEL_SLOTS(PDFIUM_SLOT_VELD)
#undef PDFIUM_SLOT_VELD
};

// What the PDF reader uses of the library, bound once by bind_pdfium.
#define PDF_BINDING_SLOTS(X)                                                                          \
  X(FPDF_InitLibrary) X(FPDF_GetLastError) X(FPDF_LoadCustomDocument) X(FPDF_CloseDocument)            \
  X(FPDF_GetPageCount) X(FPDF_LoadPage) X(FPDF_ClosePage) X(FPDF_GetPageWidthF) X(FPDF_GetPageHeightF) \
  X(FPDFPage_GetAnnotCount) X(FPDFPage_GetAnnot) X(FPDFAnnot_GetSubtype) X(FPDFPage_CloseAnnot)        \
  X(FPDFText_LoadPage) X(FPDFText_ClosePage) X(FPDFText_CountChars) X(FPDFText_GetUnicode)             \
  X(FPDFText_GetFontSize) X(FPDFText_GetMatrix) X(FPDFText_GetFontWeight) X(FPDFText_GetFontInfo)      \
  X(FPDFText_GetLooseCharBox) X(FPDFBitmap_CreateEx) X(FPDFBitmap_FillRect) X(FPDF_RenderPageBitmap)   \
  X(FPDF_FFLDraw) X(FPDFBitmap_GetWidth) X(FPDFBitmap_GetHeight) X(FPDFBitmap_GetStride)               \
  X(FPDFBitmap_GetBuffer) X(FPDFBitmap_Destroy) X(FPDFDOC_InitFormFillEnvironment)                     \
  X(FPDFDOC_ExitFormFillEnvironment) X(FPDFPage_CountObjects) X(FPDFPage_GetObject)                     \
  X(FPDFPageObj_GetType) X(FPDFImageObj_GetBitmap)

// Entry points the reader uses when the library has them: where on a page
// its objects lie, so the code search renders only what can hold a code.
// Without them whole pages are searched.
#define PDF_BINDING_KEUZE_SLOTS(X) \
  X(FPDFPageObj_GetBounds) X(FPDFPath_CountSegments) X(FPDFFormObj_CountObjects) X(FPDFFormObj_GetObject) \
  X(FPDF_PageToDevice) X(FPDFImageObj_GetImagePixelSize) X(FPDFImageObj_GetImageDataRaw)              \
  X(FPDFPath_GetPathSegment) X(FPDFPathSegment_GetPoint) X(FPDFPathSegment_GetType)                     \
  X(FPDFPathSegment_GetClose) X(FPDFBitmap_GetFormat) X(FPDFAnnot_GetRect) X(FPDFAnnot_HasKey)

struct PdfBinding {
#define PDF_BINDING_VELD(naam) decltype(&::naam) naam = nullptr;
  PDF_BINDING_SLOTS(PDF_BINDING_VELD)
  PDF_BINDING_KEUZE_SLOTS(PDF_BINDING_VELD)
#undef PDF_BINDING_VELD
};

// The components folder: the executable's folder joined with "onderdelen";
// empty when the executable's folder is unknown (the library is then not
// loaded at all, never searched for by name alone).
fs::path onderdelen_map();
// For tests: the folder used in place of onderdelen_map(); call before the
// first use of the library. Global, as the library is loaded once for the
// whole process.
void zet_onderdelen_map(fs::path map);
// The library's file name: "pdfium.dll" on Windows, "libpdfium.so" on Linux.
std::string_view pdfium_bestandsnaam();

// Loads and binds the library once per process; every later call gets the
// first outcome. A failure writes the logbook line "PDFium laden lukte niet
// (path): reason" once and gives the text of "LezenGeenPdfium".
Resultaat<void> bind_pdfium();
// The binding layer after a successful bind_pdfium, else its failure text.
Resultaat<const PdfBinding*> pdf_binding();
// The table, loaded once per process after bind_pdfium. A failed bind or an
// incomplete table gives the text of "LezenGeenPdfium".
Resultaat<const PdfiumTabel*> laad_pdfium_tabel();

// The one lock for every call into the library, by both ways in.
std::mutex& pdfium_slot();

// A PDF opened through the table; used and closed only under pdfium_slot().
struct OpenPdf {
  std::string bytes;  // the library reads from these while the document is open
  const PdfiumTabel* tabel = nullptr;
  FPDF_FORMFILLINFO vorminfo{};
  FPDF_DOCUMENT document = nullptr;
  FPDF_FORMHANDLE formulier = nullptr;  // may be absent

  OpenPdf() = default;
  OpenPdf(const OpenPdf&) = delete;
  OpenPdf& operator=(const OpenPdf&) = delete;
  ~OpenPdf();  // closes the form environment, then the document
};

// Opens a PDF through the table; the caller holds pdfium_slot(). A file that
// cannot be read gives the system's description; a damaged, foreign or
// password-protected file gives the text of "LezenKapot".
Resultaat<std::unique_ptr<OpenPdf>> open_pdf_bestand(const PdfiumTabel& tabel, const fs::path& pad);
// The same over a file's bytes already in memory.
Resultaat<std::unique_ptr<OpenPdf>> open_pdf_bytes(const PdfiumTabel& tabel, std::string bytes);

// Platform parts (pdfium_win.cpp, pdfium_posix.cpp).
namespace pdfium_platform {
// Loads the library at this full path for the life of the process (never
// freed); failure gives the system's description.
Resultaat<void*> laad(const fs::path& pad);
void* zoek(void* bibliotheek, const char* naam);
}  // namespace pdfium_platform
