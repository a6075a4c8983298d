// The C interface of our own PDF engine, with the names and signatures that
// PDFium publishes. The program loads the engine at run time from the
// components folder ("onderdelen/pdfium.dll" on Windows, "libpdfium.so" on
// Linux) and looks these functions up by name.
//
// Exported entry points and their users:
//
// | entry point                           | used by                                      |
// |---------------------------------------|----------------------------------------------|
// | FPDF_InitLibrary(WithConfig)          | binding layer (once per process)             |
// | FPDF_DestroyLibrary                   | binding layer                                |
// | FPDF_LoadCustomDocument               | PDF reader (through the binding layer)       |
// | FPDF_LoadMemDocument(64)              | form fields, form writer, flat forms,        |
// |                                       | signature, PDF check                         |
// | FPDF_LoadDocument                     | self-tests                                   |
// | FPDF_GetLastError                     | PDF reader (password error 4)                |
// | FPDF_CloseDocument, FPDF_GetPageCount | every user                                   |
// | FPDF_LoadPage, FPDF_ClosePage         | every user                                   |
// | FPDF_GetPageWidthF/HeightF            | reader, flat forms, signature, form fields   |
// | FPDFDOC_Init/ExitFormFillEnvironment  | form fields, form writer, PDF check          |
// | FORM_OnAfterLoadPage/OnBeforeClosePage| form fields, form writer, PDF check          |
// | FPDFPage_GetAnnotCount/GetAnnot/Close | reader (widget count), forms, signature,     |
// |   Annot, FPDFAnnot_GetSubtype         | PDF check                                    |
// | FPDFAnnot_GetRect                     | form fields, form writer                     |
// | FPDFAnnot_HasKey                      | reader (a markup without an appearance of    |
// |                                       |   its own is not searched for codes)         |
// | FPDFAnnot_GetFormField{Type,Flags,    | form fields, form writer, PDF check          |
// |   Name,AlternateName,Value,           |                                              |
// |   ExportValue}, FPDFAnnot_IsChecked   |                                              |
// | FPDFAnnot_GetOptionCount/OptionLabel/ | form fields                                  |
// |   IsOptionSelected                    |                                              |
// | FORM_SetFocusedAnnot, FORM_SelectAll- | form writer                                  |
// |   Text, FORM_ReplaceSelection,        |                                              |
// |   FORM_SetIndexSelected, FORM_Force-  |                                              |
// |   ToKillFocus, FORM_OnLButtonDown/Up  |                                              |
// | FPDF_SaveAsCopy                       | form writer, flat forms, signature           |
// | FPDFText_LoadPage/ClosePage/CountChars| reader, form fields, flat forms, PDF check   |
// |   /GetUnicode                         |                                              |
// | FPDFText_GetBoundedText               | form fields (labels)                         |
// | FPDFText_IsGenerated                  | engine tests beside PDFium (generated spaces |
// |                                       | and line breaks)                             |
// | FPDFText_GetCharBox                   | flat-form place search                       |
// | FPDFText_GetFontSize/GetMatrix/       | PDF reader (headings)                        |
// |   GetFontWeight/GetFontInfo/          |                                              |
// |   GetLooseCharBox                     |                                              |
// | FPDFBitmap_Create/CreateEx/FillRect/  | reader (page images), flat forms, signature  |
// |   GetBuffer/GetStride/GetWidth/       |                                              |
// |   GetHeight/GetFormat/Destroy         |                                              |
// | FPDF_RenderPageBitmap, FPDF_FFLDraw   | reader, flat forms                           |
// | FPDFPageObj_NewTextObj, FPDFText_Set- | flat-form writer                             |
// |   Text, FPDFPageObj_Transform         |                                              |
// | FPDFPage_InsertObject, FPDFPage_      | flat-form writer, signature                  |
// |   GenerateContent                     |                                              |
// | FPDFPageObj_NewImageObj, FPDFImageObj_| signature                                    |
// |   SetBitmap, FPDFImageObj_SetMatrix   |                                              |
// | FPDFAnnot_GetFlags/SetFlags           | signature (hides the signature widget)       |
// | FPDF_GetMetaText, FPDFCatalog_IsTagged| PDF check                                    |
// |   /GetLanguage, FPDFBookmark_GetFirst-|                                              |
// |   Child, FPDF_GetDocPermissions       |                                              |
// | FPDF_StructTree_*, FPDF_StructElement_| PDF check (structure walk)                   |
// |   GetType/GetAltText/GetActualText/   |                                              |
// |   CountChildren/GetChildAtIndex       |                                              |
// | FPDFPage_CountObjects/GetObject,      | PDF check (images on a page); reader (a page |
// |   FPDFPageObj_GetType, FPDFImageObj_  |   whose picture cannot be decoded)           |
// |   GetBitmap                           |                                              |
// | FPDF_PageToDevice                     | reader (the pixels of a region to render)    |
// | FPDFPageObj_GetBounds, FPDFPath_Count-| reader (where a page can hold a code: images, |
// |   Segments, FPDFFormObj_CountObjects/ |   dense paths; the bounds of a path or form  |
// |   GetObject                           |   are those of its points, images' corners)  |
// | FPDFPath_GetPathSegment, FPDFPath-    | reader (a table's rules and cells are not    |
// |   Segment_GetPoint/GetType/GetClose   |   searched for codes)                        |
// | FPDF_GetPageWidth/Height (double),    | not used by the program; PDFium has them and |
// |   FPDFText_GetText, FPDFPageObj_      | they cost nothing                            |
// |   Destroy, FPDFBitmap_GetFormat       |                                              |
//
// Behaviour where this engine differs from PDFium: only embedded TrueType,
// Type 1 and Type 3 glyphs are drawn as the font has them; other fonts (not
// embedded, or embedded CFF and OpenType programs) are drawn in a
// substitute (TeX Gyre for the standard fonts, else Liberation); text clip modes
// clip to the glyphs' bounding box; non-rectangular clipping paths clip to their bounding box;
// a path's segments are given in page space (PDFium: in the path's own
// space, before its matrix) and a Bezier curve is one segment, its point the
// curve's end (PDFium: three, one per point);
// predefined CJK CMaps other than Identity and the UCS-2/UTF-16 ones are not
// carried (codes of two bytes, CIDs unknown); right-to-left text keeps the
// order it is drawn in (PDFium reorders it); FPDF_SaveAsCopy always writes a
// complete new file (the incremental flag is not honoured).
//
// Strings returned through a buffer follow PDFium's rule: the result is the
// size needed (bytes including the terminator, UTF-16LE unless stated), and
// the buffer is only written when it is large enough.
#pragma once

#include <stddef.h>

#if defined(_WIN32)
#if defined(PDFMOTOR_BOUWT_DLL)
#define FPDF_EXPORT __declspec(dllexport)
#else
#define FPDF_EXPORT
#endif
#if defined(_M_IX86) || defined(__i386__)
#define FPDF_CALLCONV __stdcall
#else
#define FPDF_CALLCONV
#endif
#else
#define FPDF_EXPORT __attribute__((visibility("default")))
#define FPDF_CALLCONV
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct fpdf_annotation_t__* FPDF_ANNOTATION;
typedef struct fpdf_bitmap_t__* FPDF_BITMAP;
typedef struct fpdf_bookmark_t__* FPDF_BOOKMARK;
typedef struct fpdf_document_t__* FPDF_DOCUMENT;
typedef struct fpdf_form_handle_t__* FPDF_FORMHANDLE;
typedef struct fpdf_page_t__* FPDF_PAGE;
typedef struct fpdf_pageobject_t__* FPDF_PAGEOBJECT;
typedef struct fpdf_pathsegment_t* FPDF_PATHSEGMENT;
typedef struct fpdf_structelement_t__* FPDF_STRUCTELEMENT;
typedef struct fpdf_structtree_t__* FPDF_STRUCTTREE;
typedef struct fpdf_textpage_t__* FPDF_TEXTPAGE;

typedef int FPDF_BOOL;
typedef int FPDF_RESULT;
typedef unsigned long FPDF_DWORD;
typedef const char* FPDF_BYTESTRING;
typedef const char* FPDF_STRING;
typedef unsigned short FPDF_WCHAR;
typedef const FPDF_WCHAR* FPDF_WIDESTRING;
typedef int FPDF_ANNOTATION_SUBTYPE;

typedef struct _FS_MATRIX_ {
  float a, b, c, d, e, f;
} FS_MATRIX;

typedef struct _FS_RECTF_ {
  float left, top, right, bottom;
} FS_RECTF;

typedef struct FPDF_LIBRARY_CONFIG_ {
  int version;
  const char** m_pUserFontPaths;
  void* m_pIsolate;
  unsigned int m_v8EmbedderSlot;
  void* m_pPlatform;
  int m_RendererType;
} FPDF_LIBRARY_CONFIG;

typedef struct {
  unsigned long m_FileLen;
  int (*m_GetBlock)(void* param, unsigned long position, unsigned char* pBuf, unsigned long size);
  void* m_Param;
} FPDF_FILEACCESS;

typedef struct FPDF_FILEWRITE_ {
  int version;
  int (*WriteBlock)(struct FPDF_FILEWRITE_* pThis, const void* pData, unsigned long size);
} FPDF_FILEWRITE;

typedef struct _FPDF_SYSTEMTIME {
  unsigned short wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
} FPDF_SYSTEMTIME;

// The form-fill information block (version 1 members). The engine reads only
// `version` and never calls back.
typedef struct _FPDF_FORMFILLINFO {
  int version;
  void (*Release)(struct _FPDF_FORMFILLINFO* pThis);
  void (*FFI_Invalidate)(struct _FPDF_FORMFILLINFO* pThis, FPDF_PAGE page, double left, double top,
                         double right, double bottom);
  void (*FFI_OutputSelectedRect)(struct _FPDF_FORMFILLINFO* pThis, FPDF_PAGE page, double left,
                                 double top, double right, double bottom);
  void (*FFI_SetCursor)(struct _FPDF_FORMFILLINFO* pThis, int nCursorType);
  int (*FFI_SetTimer)(struct _FPDF_FORMFILLINFO* pThis, int uElapse, void (*lpTimerFunc)(int));
  void (*FFI_KillTimer)(struct _FPDF_FORMFILLINFO* pThis, int nTimerID);
  FPDF_SYSTEMTIME (*FFI_GetLocalTime)(struct _FPDF_FORMFILLINFO* pThis);
  void (*FFI_OnChange)(struct _FPDF_FORMFILLINFO* pThis);
  FPDF_PAGE (*FFI_GetPage)(struct _FPDF_FORMFILLINFO* pThis, FPDF_DOCUMENT document, int nPageIndex);
  FPDF_PAGE (*FFI_GetCurrentPage)(struct _FPDF_FORMFILLINFO* pThis, FPDF_DOCUMENT document);
  int (*FFI_GetRotation)(struct _FPDF_FORMFILLINFO* pThis, FPDF_PAGE page);
  void (*FFI_ExecuteNamedAction)(struct _FPDF_FORMFILLINFO* pThis, FPDF_BYTESTRING namedAction);
  void (*FFI_SetTextFieldFocus)(struct _FPDF_FORMFILLINFO* pThis, FPDF_WIDESTRING value,
                                FPDF_DWORD valueLen, FPDF_BOOL is_focus);
  void (*FFI_DoURIAction)(struct _FPDF_FORMFILLINFO* pThis, FPDF_BYTESTRING bsURI);
  void (*FFI_DoGoToAction)(struct _FPDF_FORMFILLINFO* pThis, int nPageIndex, int zoomMode,
                           float* fPosArray, int sizeofArray);
  void* m_pJsPlatform;
} FPDF_FORMFILLINFO;

// Last errors (FPDF_GetLastError).
#define FPDF_ERR_SUCCESS 0
#define FPDF_ERR_UNKNOWN 1
#define FPDF_ERR_FILE 2
#define FPDF_ERR_FORMAT 3
#define FPDF_ERR_PASSWORD 4
#define FPDF_ERR_SECURITY 5
#define FPDF_ERR_PAGE 6

// Render flags.
#define FPDF_ANNOT 0x01
#define FPDF_LCD_TEXT 0x02
#define FPDF_NO_NATIVETEXT 0x04
#define FPDF_GRAYSCALE 0x08
#define FPDF_REVERSE_BYTE_ORDER 0x10
#define FPDF_PRINTING 0x800

// Bitmap formats.
#include "pdfmotor/bitmapsoorten.h"

// Page object types.
#define FPDF_PAGEOBJ_UNKNOWN 0
#define FPDF_PAGEOBJ_TEXT 1
#define FPDF_PAGEOBJ_PATH 2
#define FPDF_PAGEOBJ_IMAGE 3
#define FPDF_PAGEOBJ_SHADING 4
#define FPDF_PAGEOBJ_FORM 5

#define FPDF_SEGMENT_UNKNOWN -1
#define FPDF_SEGMENT_LINETO 0
#define FPDF_SEGMENT_BEZIERTO 1
#define FPDF_SEGMENT_MOVETO 2

// Annotation subtypes.
#define FPDF_ANNOT_UNKNOWN 0
#define FPDF_ANNOT_TEXT 1
#define FPDF_ANNOT_LINK 2
#define FPDF_ANNOT_FREETEXT 3
#define FPDF_ANNOT_LINE 4
#define FPDF_ANNOT_SQUARE 5
#define FPDF_ANNOT_CIRCLE 6
#define FPDF_ANNOT_POLYGON 7
#define FPDF_ANNOT_POLYLINE 8
#define FPDF_ANNOT_HIGHLIGHT 9
#define FPDF_ANNOT_UNDERLINE 10
#define FPDF_ANNOT_SQUIGGLY 11
#define FPDF_ANNOT_STRIKEOUT 12
#define FPDF_ANNOT_STAMP 13
#define FPDF_ANNOT_CARET 14
#define FPDF_ANNOT_INK 15
#define FPDF_ANNOT_POPUP 16
#define FPDF_ANNOT_FILEATTACHMENT 17
#define FPDF_ANNOT_SOUND 18
#define FPDF_ANNOT_MOVIE 19
#define FPDF_ANNOT_WIDGET 20
#define FPDF_ANNOT_SCREEN 21
#define FPDF_ANNOT_PRINTERMARK 22
#define FPDF_ANNOT_TRAPNET 23
#define FPDF_ANNOT_WATERMARK 24
#define FPDF_ANNOT_THREED 25
#define FPDF_ANNOT_RICHMEDIA 26
#define FPDF_ANNOT_XFAWIDGET 27
#define FPDF_ANNOT_REDACT 28

// Annotation flags.
#define FPDF_ANNOT_FLAG_NONE 0
#define FPDF_ANNOT_FLAG_INVISIBLE (1 << 0)
#define FPDF_ANNOT_FLAG_HIDDEN (1 << 1)
#define FPDF_ANNOT_FLAG_PRINT (1 << 2)
#define FPDF_ANNOT_FLAG_NOZOOM (1 << 3)
#define FPDF_ANNOT_FLAG_NOROTATE (1 << 4)
#define FPDF_ANNOT_FLAG_NOVIEW (1 << 5)
#define FPDF_ANNOT_FLAG_READONLY (1 << 6)
#define FPDF_ANNOT_FLAG_LOCKED (1 << 7)
#define FPDF_ANNOT_FLAG_TOGGLENOVIEW (1 << 8)

// Form field types.
#define FPDF_FORMFIELD_UNKNOWN 0
#define FPDF_FORMFIELD_PUSHBUTTON 1
#define FPDF_FORMFIELD_CHECKBOX 2
#define FPDF_FORMFIELD_RADIOBUTTON 3
#define FPDF_FORMFIELD_COMBOBOX 4
#define FPDF_FORMFIELD_LISTBOX 5
#define FPDF_FORMFIELD_TEXTFIELD 6
#define FPDF_FORMFIELD_SIGNATURE 7

// Save flags.
#define FPDF_INCREMENTAL 1
#define FPDF_NO_INCREMENTAL 2
#define FPDF_REMOVE_SECURITY 3

// Library.
FPDF_EXPORT void FPDF_CALLCONV FPDF_InitLibrary(void);
FPDF_EXPORT void FPDF_CALLCONV FPDF_InitLibraryWithConfig(const FPDF_LIBRARY_CONFIG* config);
FPDF_EXPORT void FPDF_CALLCONV FPDF_DestroyLibrary(void);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_GetLastError(void);

// Documents and pages.
FPDF_EXPORT FPDF_DOCUMENT FPDF_CALLCONV FPDF_LoadDocument(FPDF_STRING file_path,
                                                         FPDF_BYTESTRING password);
FPDF_EXPORT FPDF_DOCUMENT FPDF_CALLCONV FPDF_LoadMemDocument(const void* data_buf, int size,
                                                            FPDF_BYTESTRING password);
FPDF_EXPORT FPDF_DOCUMENT FPDF_CALLCONV FPDF_LoadMemDocument64(const void* data_buf, size_t size,
                                                              FPDF_BYTESTRING password);
FPDF_EXPORT FPDF_DOCUMENT FPDF_CALLCONV FPDF_LoadCustomDocument(FPDF_FILEACCESS* pFileAccess,
                                                               FPDF_BYTESTRING password);
FPDF_EXPORT void FPDF_CALLCONV FPDF_CloseDocument(FPDF_DOCUMENT document);
FPDF_EXPORT int FPDF_CALLCONV FPDF_GetPageCount(FPDF_DOCUMENT document);
FPDF_EXPORT FPDF_PAGE FPDF_CALLCONV FPDF_LoadPage(FPDF_DOCUMENT document, int page_index);
FPDF_EXPORT void FPDF_CALLCONV FPDF_ClosePage(FPDF_PAGE page);
FPDF_EXPORT float FPDF_CALLCONV FPDF_GetPageWidthF(FPDF_PAGE page);
FPDF_EXPORT float FPDF_CALLCONV FPDF_GetPageHeightF(FPDF_PAGE page);
FPDF_EXPORT double FPDF_CALLCONV FPDF_GetPageWidth(FPDF_PAGE page);
FPDF_EXPORT double FPDF_CALLCONV FPDF_GetPageHeight(FPDF_PAGE page);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_SaveAsCopy(FPDF_DOCUMENT document, FPDF_FILEWRITE* pFileWrite,
                                                   FPDF_DWORD flags);

// Document facts.
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_GetMetaText(FPDF_DOCUMENT document, FPDF_BYTESTRING tag,
                                                        void* buffer, unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFCatalog_IsTagged(FPDF_DOCUMENT document);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFCatalog_GetLanguage(FPDF_DOCUMENT document,
                                                               FPDF_WCHAR* buffer,
                                                               unsigned long buflen);
FPDF_EXPORT FPDF_BOOKMARK FPDF_CALLCONV FPDFBookmark_GetFirstChild(FPDF_DOCUMENT document,
                                                                  FPDF_BOOKMARK bookmark);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_GetDocPermissions(FPDF_DOCUMENT document);

// Structure tree.
FPDF_EXPORT FPDF_STRUCTTREE FPDF_CALLCONV FPDF_StructTree_GetForPage(FPDF_PAGE page);
FPDF_EXPORT void FPDF_CALLCONV FPDF_StructTree_Close(FPDF_STRUCTTREE struct_tree);
FPDF_EXPORT int FPDF_CALLCONV FPDF_StructTree_CountChildren(FPDF_STRUCTTREE struct_tree);
FPDF_EXPORT FPDF_STRUCTELEMENT FPDF_CALLCONV FPDF_StructTree_GetChildAtIndex(FPDF_STRUCTTREE struct_tree,
                                                                            int index);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_StructElement_GetType(FPDF_STRUCTELEMENT struct_element,
                                                                  void* buffer, unsigned long buflen);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_StructElement_GetAltText(FPDF_STRUCTELEMENT struct_element,
                                                                     void* buffer, unsigned long buflen);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_StructElement_GetActualText(FPDF_STRUCTELEMENT struct_element,
                                                                        void* buffer,
                                                                        unsigned long buflen);
FPDF_EXPORT int FPDF_CALLCONV FPDF_StructElement_CountChildren(FPDF_STRUCTELEMENT struct_element);
FPDF_EXPORT FPDF_STRUCTELEMENT FPDF_CALLCONV
FPDF_StructElement_GetChildAtIndex(FPDF_STRUCTELEMENT struct_element, int index);

// Text.
FPDF_EXPORT FPDF_TEXTPAGE FPDF_CALLCONV FPDFText_LoadPage(FPDF_PAGE page);
FPDF_EXPORT void FPDF_CALLCONV FPDFText_ClosePage(FPDF_TEXTPAGE text_page);
FPDF_EXPORT int FPDF_CALLCONV FPDFText_CountChars(FPDF_TEXTPAGE text_page);
FPDF_EXPORT unsigned int FPDF_CALLCONV FPDFText_GetUnicode(FPDF_TEXTPAGE text_page, int index);
// 1 for a space or line break the text layer made itself, 0 for a character of
// the page, -1 for a bad index.
FPDF_EXPORT int FPDF_CALLCONV FPDFText_IsGenerated(FPDF_TEXTPAGE text_page, int index);
FPDF_EXPORT double FPDF_CALLCONV FPDFText_GetFontSize(FPDF_TEXTPAGE text_page, int index);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFText_GetFontInfo(FPDF_TEXTPAGE text_page, int index,
                                                            void* buffer, unsigned long buflen,
                                                            int* flags);
FPDF_EXPORT int FPDF_CALLCONV FPDFText_GetFontWeight(FPDF_TEXTPAGE text_page, int index);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFText_GetCharBox(FPDF_TEXTPAGE text_page, int index,
                                                       double* left, double* right, double* bottom,
                                                       double* top);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFText_GetLooseCharBox(FPDF_TEXTPAGE text_page, int index,
                                                            FS_RECTF* rect);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFText_GetMatrix(FPDF_TEXTPAGE text_page, int index,
                                                      FS_MATRIX* matrix);
FPDF_EXPORT int FPDF_CALLCONV FPDFText_GetText(FPDF_TEXTPAGE text_page, int start_index, int count,
                                              unsigned short* result);
FPDF_EXPORT int FPDF_CALLCONV FPDFText_GetBoundedText(FPDF_TEXTPAGE text_page, double left, double top,
                                                     double right, double bottom,
                                                     unsigned short* buffer, int buflen);

// Bitmaps and rendering.
FPDF_EXPORT FPDF_BITMAP FPDF_CALLCONV FPDFBitmap_Create(int width, int height, int alpha);
FPDF_EXPORT FPDF_BITMAP FPDF_CALLCONV FPDFBitmap_CreateEx(int width, int height, int format,
                                                         void* first_scan, int stride);
FPDF_EXPORT int FPDF_CALLCONV FPDFBitmap_GetFormat(FPDF_BITMAP bitmap);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBitmap_FillRect(FPDF_BITMAP bitmap, int left, int top, int width,
                                                       int height, FPDF_DWORD color);
FPDF_EXPORT void* FPDF_CALLCONV FPDFBitmap_GetBuffer(FPDF_BITMAP bitmap);
FPDF_EXPORT int FPDF_CALLCONV FPDFBitmap_GetWidth(FPDF_BITMAP bitmap);
FPDF_EXPORT int FPDF_CALLCONV FPDFBitmap_GetHeight(FPDF_BITMAP bitmap);
FPDF_EXPORT int FPDF_CALLCONV FPDFBitmap_GetStride(FPDF_BITMAP bitmap);
FPDF_EXPORT void FPDF_CALLCONV FPDFBitmap_Destroy(FPDF_BITMAP bitmap);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_PageToDevice(FPDF_PAGE page, int start_x, int start_y,
                                                     int size_x, int size_y, int rotate, double page_x,
                                                     double page_y, int* device_x, int* device_y);
FPDF_EXPORT void FPDF_CALLCONV FPDF_RenderPageBitmap(FPDF_BITMAP bitmap, FPDF_PAGE page, int start_x,
                                                    int start_y, int size_x, int size_y, int rotate,
                                                    int flags);
FPDF_EXPORT void FPDF_CALLCONV FPDF_FFLDraw(FPDF_FORMHANDLE hHandle, FPDF_BITMAP bitmap, FPDF_PAGE page,
                                           int start_x, int start_y, int size_x, int size_y, int rotate,
                                           int flags);

// Forms.
FPDF_EXPORT FPDF_FORMHANDLE FPDF_CALLCONV FPDFDOC_InitFormFillEnvironment(FPDF_DOCUMENT document,
                                                                         FPDF_FORMFILLINFO* formInfo);
FPDF_EXPORT void FPDF_CALLCONV FPDFDOC_ExitFormFillEnvironment(FPDF_FORMHANDLE hHandle);
FPDF_EXPORT void FPDF_CALLCONV FORM_OnAfterLoadPage(FPDF_PAGE page, FPDF_FORMHANDLE hHandle);
FPDF_EXPORT void FPDF_CALLCONV FORM_OnBeforeClosePage(FPDF_PAGE page, FPDF_FORMHANDLE hHandle);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_SetFocusedAnnot(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_SelectAllText(FPDF_FORMHANDLE hHandle, FPDF_PAGE page);
FPDF_EXPORT void FPDF_CALLCONV FORM_ReplaceSelection(FPDF_FORMHANDLE hHandle, FPDF_PAGE page,
                                                    FPDF_WIDESTRING wsText);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_SetIndexSelected(FPDF_FORMHANDLE hHandle, FPDF_PAGE page,
                                                         int index, FPDF_BOOL selected);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_ForceToKillFocus(FPDF_FORMHANDLE hHandle);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_OnLButtonDown(FPDF_FORMHANDLE hHandle, FPDF_PAGE page,
                                                      int modifier, double page_x, double page_y);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_OnLButtonUp(FPDF_FORMHANDLE hHandle, FPDF_PAGE page,
                                                    int modifier, double page_x, double page_y);

// Annotations.
FPDF_EXPORT int FPDF_CALLCONV FPDFPage_GetAnnotCount(FPDF_PAGE page);
FPDF_EXPORT FPDF_ANNOTATION FPDF_CALLCONV FPDFPage_GetAnnot(FPDF_PAGE page, int index);
FPDF_EXPORT void FPDF_CALLCONV FPDFPage_CloseAnnot(FPDF_ANNOTATION annot);
FPDF_EXPORT FPDF_ANNOTATION_SUBTYPE FPDF_CALLCONV FPDFAnnot_GetSubtype(FPDF_ANNOTATION annot);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_GetRect(FPDF_ANNOTATION annot, FS_RECTF* rect);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_HasKey(FPDF_ANNOTATION annot, FPDF_BYTESTRING key);
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnot_GetFlags(FPDF_ANNOTATION annot);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetFlags(FPDF_ANNOTATION annot, int flags);
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnot_GetFormFieldType(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot);
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnot_GetFormFieldFlags(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnot_GetFormFieldName(FPDF_FORMHANDLE hHandle,
                                                                  FPDF_ANNOTATION annot,
                                                                  FPDF_WCHAR* buffer,
                                                                  unsigned long buflen);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnot_GetFormFieldAlternateName(FPDF_FORMHANDLE hHandle,
                                                                           FPDF_ANNOTATION annot,
                                                                           FPDF_WCHAR* buffer,
                                                                           unsigned long buflen);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnot_GetFormFieldValue(FPDF_FORMHANDLE hHandle,
                                                                   FPDF_ANNOTATION annot,
                                                                   FPDF_WCHAR* buffer,
                                                                   unsigned long buflen);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnot_GetFormFieldExportValue(FPDF_FORMHANDLE hHandle,
                                                                         FPDF_ANNOTATION annot,
                                                                         FPDF_WCHAR* buffer,
                                                                         unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_IsChecked(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot);
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnot_GetOptionCount(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnot_GetOptionLabel(FPDF_FORMHANDLE hHandle,
                                                                FPDF_ANNOTATION annot, int index,
                                                                FPDF_WCHAR* buffer,
                                                                unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_IsOptionSelected(FPDF_FORMHANDLE handle,
                                                              FPDF_ANNOTATION annot, int index);

// Page objects.
FPDF_EXPORT int FPDF_CALLCONV FPDFPage_CountObjects(FPDF_PAGE page);
FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFPage_GetObject(FPDF_PAGE page, int index);
FPDF_EXPORT int FPDF_CALLCONV FPDFPageObj_GetType(FPDF_PAGEOBJECT page_object);
FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFPageObj_NewTextObj(FPDF_DOCUMENT document,
                                                                FPDF_BYTESTRING font, float font_size);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFText_SetText(FPDF_PAGEOBJECT text_object, FPDF_WIDESTRING text);
FPDF_EXPORT void FPDF_CALLCONV FPDFPageObj_Transform(FPDF_PAGEOBJECT page_object, double a, double b,
                                                    double c, double d, double e, double f);
FPDF_EXPORT void FPDF_CALLCONV FPDFPageObj_Destroy(FPDF_PAGEOBJECT page_object);
FPDF_EXPORT void FPDF_CALLCONV FPDFPage_InsertObject(FPDF_PAGE page, FPDF_PAGEOBJECT page_object);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_GenerateContent(FPDF_PAGE page);
FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFPageObj_NewImageObj(FPDF_DOCUMENT document);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_SetBitmap(FPDF_PAGE* pages, int count,
                                                          FPDF_PAGEOBJECT image_object,
                                                          FPDF_BITMAP bitmap);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_SetMatrix(FPDF_PAGEOBJECT image_object, double a,
                                                          double b, double c, double d, double e,
                                                          double f);
FPDF_EXPORT FPDF_BITMAP FPDF_CALLCONV FPDFImageObj_GetBitmap(FPDF_PAGEOBJECT image_object);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_GetImagePixelSize(FPDF_PAGEOBJECT image_object,
                                                                  unsigned int* width,
                                                                  unsigned int* height);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFImageObj_GetImageDataRaw(FPDF_PAGEOBJECT image_object,
                                                                     void* buffer, unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPageObj_GetBounds(FPDF_PAGEOBJECT page_object, float* left,
                                                         float* bottom, float* right, float* top);
FPDF_EXPORT int FPDF_CALLCONV FPDFPath_CountSegments(FPDF_PAGEOBJECT path);
FPDF_EXPORT FPDF_PATHSEGMENT FPDF_CALLCONV FPDFPath_GetPathSegment(FPDF_PAGEOBJECT path, int index);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPathSegment_GetPoint(FPDF_PATHSEGMENT segment, float* x, float* y);
FPDF_EXPORT int FPDF_CALLCONV FPDFPathSegment_GetType(FPDF_PATHSEGMENT segment);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPathSegment_GetClose(FPDF_PATHSEGMENT segment);
FPDF_EXPORT int FPDF_CALLCONV FPDFFormObj_CountObjects(FPDF_PAGEOBJECT form_object);
FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFFormObj_GetObject(FPDF_PAGEOBJECT form_object,
                                                               unsigned long index);

#ifdef __cplusplus
}
#endif
