// The exported C layer: PDFium's entry points over the engine's records.
#include "pdfmotor/fpdf_api.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <new>

#include "pdfmotor/beelden_decoderen.h"
#include "pdfmotor/document.h"
#include "pdfmotor/formulieren.h"
#include "pdfmotor/geheugen.h"
#include "pdfmotor/handvatten.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/lettertypen.h"
#include "pdfmotor/objecten.h"
#include "pdfmotor/schrijven.h"
#include "pdfmotor/tekenen.h"
#include "pdfmotor/tekstpagina.h"

using namespace pdfmotor;

namespace {

thread_local unsigned long laatste_fout = FPDF_ERR_SUCCESS;

DocHandvat* D(FPDF_DOCUMENT d) { return reinterpret_cast<DocHandvat*>(d); }
PaginaHandvat* P(FPDF_PAGE p) { return reinterpret_cast<PaginaHandvat*>(p); }
TekstHandvat* T(FPDF_TEXTPAGE t) { return reinterpret_cast<TekstHandvat*>(t); }
AnnotHandvat* A(FPDF_ANNOTATION a) { return reinterpret_cast<AnnotHandvat*>(a); }
BitmapHandvat* B(FPDF_BITMAP b) { return reinterpret_cast<BitmapHandvat*>(b); }
FormHandvat* F(FPDF_FORMHANDLE f) { return reinterpret_cast<FormHandvat*>(f); }
PaginaObject* O(FPDF_PAGEOBJECT o) { return reinterpret_cast<PaginaObject*>(o); }

std::u16string lees_breed(FPDF_WIDESTRING s) {
  std::u16string uit;
  if (!s) return uit;
  for (size_t i = 0; s[i] && i < 1'000'000; ++i) uit += static_cast<char16_t>(s[i]);
  return uit;
}

FPDF_DOCUMENT open(std::shared_ptr<const Bestandsbytes> bestand, FPDF_BYTESTRING wachtwoord) {
  LaadFout f;
  auto doc = laad_document(std::move(bestand), wachtwoord ? std::string_view(wachtwoord) : std::string_view(), f);
  if (!doc) {
    laatste_fout = static_cast<unsigned long>(f == LaadFout::Geen ? LaadFout::Formaat : f);
    return nullptr;
  }
  laatste_fout = FPDF_ERR_SUCCESS;
  auto h = new DocHandvat;
  h->doc = std::move(doc);
  return reinterpret_cast<FPDF_DOCUMENT>(h);
}

const TekstTeken* teken(FPDF_TEXTPAGE t, int index) {
  if (!t || index < 0 || index >= static_cast<int>(T(t)->tp.tekens.size())) return nullptr;
  return &T(t)->tp.tekens[index];
}

const Teken* bron(FPDF_TEXTPAGE t, int index) {
  auto tt = teken(t, index);
  if (!tt || tt->bron < 0) return nullptr;
  return &T(t)->tp.inhoud.tekens[tt->bron];
}

void lees_objecten(PaginaHandvat& p) {
  if (p.objecten_gelezen) return;
  p.objecten_gelezen = true;
  // The page's pictures may be decoded from here on (FPDFImageObj_GetBitmap).
  jbig2_budget_voor(*p.doc->doc, p.info().dict.get());
  if (!p.inhoud) p.inhoud = lees_pagina(*p.doc->doc, p.info(), true);
  const auto& feiten = p.inhoud->feiten;
  // Objects within forms go to their form; the others are the page's list,
  // in the order of objecten.
  std::vector<PaginaObject*> gemaakt(feiten.size(), nullptr);
  size_t bovenaan = 0;
  for (size_t i = 0; i < feiten.size(); ++i) {
    auto o = std::make_unique<PaginaObject>();
    o->type = feiten[i].type;
    o->feit = feiten[i];
    o->heeft_feit = true;
    o->doc = p.doc;
    gemaakt[i] = o.get();
    const int ouder = feiten[i].ouder;
    if (ouder >= 0 && static_cast<size_t>(ouder) < i) {
      o->beeld = feiten[i].beeld;
      gemaakt[ouder]->kinderen.push_back(std::move(o));
    } else {
      if (bovenaan < p.inhoud->object_beelden.size()) o->beeld = p.inhoud->object_beelden[bovenaan];
      ++bovenaan;
      p.objecten.push_back(std::move(o));
    }
  }
}

const PaginaObject* met_feit(FPDF_PAGEOBJECT o) {
  return o && O(o)->heeft_feit ? O(o) : nullptr;
}

}  // namespace

namespace pdfmotor {
PaginaInfo& PaginaHandvat::info() const { return doc->doc->paginas[index]; }

// PDFium's string rule: the size in bytes including the terminator; the
// buffer is written only when it is large enough.
unsigned long geef_utf16(const std::u16string& s, void* buffer, unsigned long buflen) {
  unsigned long nodig = static_cast<unsigned long>((s.size() + 1) * 2);
  if (buffer && buflen >= nodig) {
    auto* p = static_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < s.size(); ++i) {
      p[2 * i] = static_cast<unsigned char>(s[i] & 0xFF);
      p[2 * i + 1] = static_cast<unsigned char>(s[i] >> 8);
    }
    p[2 * s.size()] = p[2 * s.size() + 1] = 0;
  }
  return nodig;
}
}  // namespace pdfmotor

// Pages are drawn one after another into bitmaps of the same size, and a
// page's pictures asked for one after another: the memory of the last
// bitmap destroyed is kept for the next one, which spares the system
// handing out (and clearing) fresh pages of memory each time.
namespace {
std::mutex buffer_slot;
Pixelblok& bewaarde_buffer() {
  static Pixelblok b;
  return b;
}
constexpr size_t max_bewaard = size_t{40} << 20;  // an A4 page at 300 dpi

void bewaar_buffer(Pixelblok buffer) {
  if (buffer.empty() || buffer.size() > max_bewaard) return;
  std::lock_guard<std::mutex> grendel(buffer_slot);
  bewaarde_buffer() = std::move(buffer);
}
}  // namespace

namespace pdfmotor {
Pixelblok herbruikte_buffer(size_t grootte) {
  std::lock_guard<std::mutex> grendel(buffer_slot);
  auto& b = bewaarde_buffer();
  if (b.size() < grootte || b.size() > 2 * grootte + (size_t{1} << 20)) return {};
  return std::move(b);
}
}  // namespace pdfmotor

extern "C" {

// ---- Library -------------------------------------------------------------------

FPDF_EXPORT void FPDF_CALLCONV FPDF_InitLibrary(void) { richt_heap_in(); }
FPDF_EXPORT void FPDF_CALLCONV FPDF_InitLibraryWithConfig(const FPDF_LIBRARY_CONFIG*) { richt_heap_in(); }
FPDF_EXPORT void FPDF_CALLCONV FPDF_DestroyLibrary(void) {}
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_GetLastError(void) { return laatste_fout; }

// ---- Documents -----------------------------------------------------------------

FPDF_EXPORT FPDF_DOCUMENT FPDF_CALLCONV FPDF_LoadDocument(FPDF_STRING file_path, FPDF_BYTESTRING password) {
  if (!file_path) {
    laatste_fout = FPDF_ERR_FILE;
    return nullptr;
  }
  // Read at its size in one piece: a string grown while reading would hold
  // up to twice the file, and for a moment three times.
  std::ifstream in(file_path, std::ios::binary | std::ios::ate);
  const std::streamoff grootte = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (grootte < 0) {
    laatste_fout = FPDF_ERR_FILE;
    return nullptr;
  }
  std::string bytes;
  try {
    bytes.resize(static_cast<size_t>(grootte));
  } catch (const std::exception&) {
    laatste_fout = FPDF_ERR_UNKNOWN;
    return nullptr;
  }
  in.seekg(0);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    laatste_fout = FPDF_ERR_FILE;
    return nullptr;
  }
  return open(std::make_shared<const Bestandsbytes>(std::move(bytes)), password);
}

// The caller keeps the buffer alive until the document is closed, as with
// PDFium, so the document reads from it in place.
FPDF_EXPORT FPDF_DOCUMENT FPDF_CALLCONV FPDF_LoadMemDocument64(const void* data_buf, size_t size,
                                                              FPDF_BYTESTRING password) {
  if (!data_buf && size) {
    laatste_fout = FPDF_ERR_FILE;
    return nullptr;
  }
  return open(std::make_shared<const Bestandsbytes>(std::string_view(static_cast<const char*>(data_buf), size)),
              password);
}

FPDF_EXPORT FPDF_DOCUMENT FPDF_CALLCONV FPDF_LoadMemDocument(const void* data_buf, int size,
                                                            FPDF_BYTESTRING password) {
  if (size < 0) {
    laatste_fout = FPDF_ERR_FILE;
    return nullptr;
  }
  return FPDF_LoadMemDocument64(data_buf, static_cast<size_t>(size), password);
}

FPDF_EXPORT FPDF_DOCUMENT FPDF_CALLCONV FPDF_LoadCustomDocument(FPDF_FILEACCESS* toegang, FPDF_BYTESTRING password) {
  if (!toegang || !toegang->m_GetBlock) {
    laatste_fout = FPDF_ERR_FILE;
    return nullptr;
  }
  // The length comes from the caller. Its last byte is asked for first: a
  // length the source cannot give fails before any memory is taken for it,
  // and a real one is read into a buffer of exactly its size (grown block by
  // block, the buffer would hold up to twice the file). Running out of
  // memory is a failed load, never an exception through the C calls.
  // The blocks are read straight into the buffer, which is not cleared
  // first.
  std::string bytes;
  const unsigned long lengte = toegang->m_FileLen;
  const unsigned long blok = 1 << 20;
  unsigned char laatste = 0;
  if (lengte > 0 && !toegang->m_GetBlock(toegang->m_Param, lengte - 1, &laatste, 1)) {
    laatste_fout = FPDF_ERR_FILE;
    return nullptr;
  }
  bool gelezen = true;
  try {
    bytes.resize_and_overwrite(lengte, [&](char* p, std::size_t) -> std::size_t {
      for (unsigned long pos = 0; pos < lengte;) {
        const unsigned long n = std::min(blok, lengte - pos);
        if (!toegang->m_GetBlock(toegang->m_Param, pos, reinterpret_cast<unsigned char*>(p + pos), n)) {
          gelezen = false;
          return 0;
        }
        pos += n;
      }
      return lengte;
    });
  } catch (const std::exception&) {
    laatste_fout = FPDF_ERR_UNKNOWN;
    return nullptr;
  }
  if (!gelezen) {
    laatste_fout = FPDF_ERR_FILE;
    return nullptr;
  }
  return open(std::make_shared<const Bestandsbytes>(std::move(bytes)), password);
}

FPDF_EXPORT void FPDF_CALLCONV FPDF_CloseDocument(FPDF_DOCUMENT document) { delete D(document); }

FPDF_EXPORT int FPDF_CALLCONV FPDF_GetPageCount(FPDF_DOCUMENT document) {
  return document ? static_cast<int>(D(document)->doc->paginas.size()) : 0;
}

FPDF_EXPORT FPDF_PAGE FPDF_CALLCONV FPDF_LoadPage(FPDF_DOCUMENT document, int page_index) {
  if (!document || page_index < 0 || page_index >= FPDF_GetPageCount(document)) return nullptr;
  auto p = new PaginaHandvat;
  p->doc = D(document);
  p->index = page_index;
  return reinterpret_cast<FPDF_PAGE>(p);
}

FPDF_EXPORT void FPDF_CALLCONV FPDF_ClosePage(FPDF_PAGE page) { delete P(page); }

FPDF_EXPORT double FPDF_CALLCONV FPDF_GetPageWidth(FPDF_PAGE page) {
  if (!page) return 0;
  const auto& i = P(page)->info();
  bool gedraaid = i.draaiing == 90 || i.draaiing == 270;
  return gedraaid ? i.cropbox.boven - i.cropbox.onder : i.cropbox.rechts - i.cropbox.links;
}

FPDF_EXPORT double FPDF_CALLCONV FPDF_GetPageHeight(FPDF_PAGE page) {
  if (!page) return 0;
  const auto& i = P(page)->info();
  bool gedraaid = i.draaiing == 90 || i.draaiing == 270;
  return gedraaid ? i.cropbox.rechts - i.cropbox.links : i.cropbox.boven - i.cropbox.onder;
}

FPDF_EXPORT float FPDF_CALLCONV FPDF_GetPageWidthF(FPDF_PAGE page) { return static_cast<float>(FPDF_GetPageWidth(page)); }
FPDF_EXPORT float FPDF_CALLCONV FPDF_GetPageHeightF(FPDF_PAGE page) {
  return static_cast<float>(FPDF_GetPageHeight(page));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_SaveAsCopy(FPDF_DOCUMENT document, FPDF_FILEWRITE* schrijver, FPDF_DWORD) {
  if (!document || !schrijver || !schrijver->WriteBlock) return 0;
  std::string bytes = schrijf_document(*D(document)->doc);
  if (bytes.empty()) return 0;
  const size_t blok = 1 << 16;
  for (size_t pos = 0; pos < bytes.size(); pos += blok) {
    unsigned long n = static_cast<unsigned long>(std::min(blok, bytes.size() - pos));
    if (!schrijver->WriteBlock(schrijver, bytes.data() + pos, n)) return 0;
  }
  return 1;
}

// ---- Document facts ------------------------------------------------------------

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_GetMetaText(FPDF_DOCUMENT document, FPDF_BYTESTRING tag, void* buffer,
                                                        unsigned long buflen) {
  if (!document || !tag) return 0;
  auto& doc = *D(document)->doc;
  auto info = doc.in(doc.trailer, "Info");
  if (!info || !info->is_woordenboek()) return 0;  // as PDFium: no information dictionary, no text
  std::u16string s;
  auto v = doc.in(info, tag);
  if (v && v->soort == Soort::Tekst) s = tekst_naar_utf16(v->tekst);
  return geef_utf16(s, buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFCatalog_IsTagged(FPDF_DOCUMENT document) {
  if (!document) return 0;
  auto& doc = *D(document)->doc;
  auto mi = doc.in(doc.root(), "MarkInfo");
  if (!mi || !mi->is_woordenboek()) return 0;
  auto m = doc.in(mi, "Marked");
  if (!m) return 0;
  if (m->soort == Soort::Bool) return m->waarheid;
  return m->soort == Soort::Getal && m->getal != 0;
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFCatalog_GetLanguage(FPDF_DOCUMENT document, FPDF_WCHAR* buffer,
                                                               unsigned long buflen) {
  if (!document) return 0;
  auto& doc = *D(document)->doc;
  auto lang = doc.in(doc.root(), "Lang");
  std::u16string s;
  if (lang && lang->soort == Soort::Tekst) s = tekst_naar_utf16(lang->tekst);
  return geef_utf16(s, buffer, buflen);
}

FPDF_EXPORT FPDF_BOOKMARK FPDF_CALLCONV FPDFBookmark_GetFirstChild(FPDF_DOCUMENT document, FPDF_BOOKMARK bookmark) {
  if (!document) return nullptr;
  auto& doc = *D(document)->doc;
  ObjPtr ouder;
  if (bookmark) {
    auto* o = reinterpret_cast<Obj*>(bookmark);
    ouder = std::shared_ptr<Obj>(std::shared_ptr<Obj>{}, o);
  } else {
    ouder = doc.in(doc.root(), "Outlines");
  }
  auto eerste = doc.in(ouder, "First");
  if (!eerste || !eerste->is_woordenboek()) return nullptr;
  return reinterpret_cast<FPDF_BOOKMARK>(eerste.get());
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_GetDocPermissions(FPDF_DOCUMENT document) {
  if (!document) return 0;
  auto& doc = *D(document)->doc;
  return doc.beveiliging ? static_cast<unsigned long>(doc.beveiliging->p) : 0xFFFFFFFFul;
}

// The structure tree is in structuur.cpp.

// ---- Text ----------------------------------------------------------------------

FPDF_EXPORT FPDF_TEXTPAGE FPDF_CALLCONV FPDFText_LoadPage(FPDF_PAGE page) {
  if (!page) return nullptr;
  auto t = new TekstHandvat;
  t->tp.inhoud = lees_pagina(*P(page)->doc->doc, P(page)->info(), true);
  // The same reading gives the page's object list, so a caller that walks
  // the objects after the text does not interpret the page again.
  if (!P(page)->inhoud && !P(page)->objecten_gelezen) {
    Inhoud lijst;
    lijst.objecten = t->tp.inhoud.objecten;
    lijst.object_beelden = t->tp.inhoud.object_beelden;
    lijst.feiten = t->tp.inhoud.feiten;
    P(page)->inhoud = std::move(lijst);
  }
  t->tp.draaiing = P(page)->info().draaiing;
  t->tp.breedte = FPDF_GetPageWidth(page);
  t->tp.hoogte = FPDF_GetPageHeight(page);
  bouw_tekstpagina(t->tp);
  return reinterpret_cast<FPDF_TEXTPAGE>(t);
}

FPDF_EXPORT void FPDF_CALLCONV FPDFText_ClosePage(FPDF_TEXTPAGE text_page) { delete T(text_page); }

FPDF_EXPORT int FPDF_CALLCONV FPDFText_CountChars(FPDF_TEXTPAGE text_page) {
  return text_page ? static_cast<int>(T(text_page)->tp.tekens.size()) : -1;
}

FPDF_EXPORT unsigned int FPDF_CALLCONV FPDFText_GetUnicode(FPDF_TEXTPAGE text_page, int index) {
  auto t = teken(text_page, index);
  return t ? static_cast<unsigned int>(t->unicode) : 0;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFText_IsGenerated(FPDF_TEXTPAGE text_page, int index) {
  auto t = teken(text_page, index);
  return t ? (t->gemaakt ? 1 : 0) : -1;
}

FPDF_EXPORT double FPDF_CALLCONV FPDFText_GetFontSize(FPDF_TEXTPAGE text_page, int index) {
  auto b = bron(text_page, index);
  return b ? b->grootte : 0;
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFText_GetFontInfo(FPDF_TEXTPAGE text_page, int index, void* buffer,
                                                            unsigned long buflen, int* flags) {
  auto b = bron(text_page, index);
  if (!b || !b->letter) return 0;
  const std::string& naam = b->letter->basisnaam;
  unsigned long nodig = static_cast<unsigned long>(naam.size() + 1);
  if (buffer && buflen >= nodig) std::memcpy(buffer, naam.c_str(), nodig);
  if (flags) *flags = b->letter->vlaggen;
  return nodig;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFText_GetFontWeight(FPDF_TEXTPAGE text_page, int index) {
  auto b = bron(text_page, index);
  return b && b->letter ? b->letter->gewicht() : -1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFText_GetCharBox(FPDF_TEXTPAGE text_page, int index, double* left,
                                                       double* right, double* bottom, double* top) {
  auto t = teken(text_page, index);
  if (!t || !left || !right || !bottom || !top) return 0;
  *left = t->strak.links;
  *right = t->strak.rechts;
  *bottom = t->strak.onder;
  *top = t->strak.boven;
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFText_GetLooseCharBox(FPDF_TEXTPAGE text_page, int index, FS_RECTF* rect) {
  auto t = teken(text_page, index);
  if (!t || !rect) return 0;
  rect->left = static_cast<float>(t->doos.links);
  rect->right = static_cast<float>(t->doos.rechts);
  rect->bottom = static_cast<float>(t->doos.onder);
  rect->top = static_cast<float>(t->doos.boven);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFText_GetMatrix(FPDF_TEXTPAGE text_page, int index, FS_MATRIX* matrix) {
  auto b = bron(text_page, index);
  if (!matrix || !teken(text_page, index)) return 0;
  Matrix m = b ? b->matrix : Matrix{};
  matrix->a = static_cast<float>(m.a);
  matrix->b = static_cast<float>(m.b);
  matrix->c = static_cast<float>(m.c);
  matrix->d = static_cast<float>(m.d);
  matrix->e = static_cast<float>(m.e);
  matrix->f = static_cast<float>(m.f);
  return 1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFText_GetText(FPDF_TEXTPAGE text_page, int start_index, int count,
                                              unsigned short* result) {
  if (!text_page || start_index < 0 || count < 0 || !result) return 0;
  const auto& tekens = T(text_page)->tp.tekens;
  std::u16string s;
  for (int i = start_index; i < static_cast<int>(tekens.size()) && i < start_index + count; ++i) {
    char32_t c = tekens[i].unicode;
    s += c > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(c);
  }
  for (size_t i = 0; i < s.size(); ++i) result[i] = s[i];
  result[s.size()] = 0;
  return static_cast<int>(s.size() + 1);
}

FPDF_EXPORT int FPDF_CALLCONV FPDFText_GetBoundedText(FPDF_TEXTPAGE text_page, double left, double top, double right,
                                                     double bottom, unsigned short* buffer, int buflen) {
  if (!text_page) return 0;
  auto s = begrensde_tekst(T(text_page)->tp, left, top, right, bottom);
  if (!buffer || buflen <= 0) return static_cast<int>(s.size());
  int n = std::min(buflen, static_cast<int>(s.size()));
  for (int i = 0; i < n; ++i) buffer[i] = s[i];
  return n;
}

// ---- Bitmaps and rendering -----------------------------------------------------

FPDF_EXPORT FPDF_BITMAP FPDF_CALLCONV FPDFBitmap_CreateEx(int width, int height, int format, void* first_scan,
                                                         int stride) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return nullptr;
  int bpp;
  switch (format) {
    case FPDFBitmap_Gray: bpp = 1; break;
    case FPDFBitmap_BGR: bpp = 3; break;
    case FPDFBitmap_BGRx:
    case FPDFBitmap_BGRA: bpp = 4; break;
    default: return nullptr;
  }
  auto b = new BitmapHandvat;
  b->breedte = width;
  b->hoogte = height;
  b->formaat = format;
  int min_stride = width * bpp;
  if (first_scan) {
    b->stride = stride >= min_stride ? stride : min_stride;
    b->buffer = static_cast<uint8_t*>(first_scan);
  } else {
    b->stride = (min_stride + 3) / 4 * 4;
    size_t grootte = static_cast<size_t>(b->stride) * static_cast<size_t>(height);
    if (grootte > (size_t{1} << 31)) {
      delete b;
      return nullptr;
    }
    try {
      b->eigen = herbruikte_buffer(grootte);
      if (b->eigen.size() < grootte) {
        b->eigen = Pixelblok(grootte);
        vraag_grote_paginas(b->eigen.data(), grootte);
      }
      std::memset(b->eigen.data(), 0, grootte);
    } catch (...) {
      delete b;
      return nullptr;
    }
    b->buffer = b->eigen.data();
  }
  return reinterpret_cast<FPDF_BITMAP>(b);
}

FPDF_EXPORT FPDF_BITMAP FPDF_CALLCONV FPDFBitmap_Create(int width, int height, int alpha) {
  return FPDFBitmap_CreateEx(width, height, alpha ? FPDFBitmap_BGRA : FPDFBitmap_BGRx, nullptr, 0);
}

FPDF_EXPORT int FPDF_CALLCONV FPDFBitmap_GetFormat(FPDF_BITMAP bitmap) { return bitmap ? B(bitmap)->formaat : 0; }

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBitmap_FillRect(FPDF_BITMAP bitmap, int left, int top, int width, int height,
                                                       FPDF_DWORD color) {
  if (!bitmap) return 0;
  auto& b = *B(bitmap);
  long long x0 = std::max(0, left), y0 = std::max(0, top);
  long long x1 = std::min<long long>(b.breedte, static_cast<long long>(left) + width);
  long long y1 = std::min<long long>(b.hoogte, static_cast<long long>(top) + height);
  uint8_t px[4] = {static_cast<uint8_t>(color & 0xFF), static_cast<uint8_t>((color >> 8) & 0xFF),
                   static_cast<uint8_t>((color >> 16) & 0xFF), static_cast<uint8_t>((color >> 24) & 0xFF)};
  if (b.formaat == FPDFBitmap_BGRx) px[3] = 255;
  int bpp = b.formaat == FPDFBitmap_Gray ? 1 : b.formaat == FPDFBitmap_BGR ? 3 : 4;
  if (bpp == 1) px[0] = static_cast<uint8_t>((px[2] * 299 + px[1] * 587 + px[0] * 114) / 1000);
  if (x0 >= x1 || y0 >= y1) return 1;
  // The first row pixel by pixel, the others copied from it: a page at
  // 300 dpi is millions of pixels.
  const size_t lengte = static_cast<size_t>(x1 - x0) * bpp;
  uint8_t* eerste = b.buffer + y0 * b.stride + bpp * x0;
  if (std::all_of(px + 1, px + bpp, [&](uint8_t c) { return c == px[0]; })) {
    std::memset(eerste, px[0], lengte);
  } else {
    for (size_t i = 0; i < lengte; i += bpp) std::memcpy(eerste + i, px, bpp);
  }
  for (long long y = y0 + 1; y < y1; ++y) std::memcpy(b.buffer + y * b.stride + bpp * x0, eerste, lengte);
  return 1;
}

FPDF_EXPORT void* FPDF_CALLCONV FPDFBitmap_GetBuffer(FPDF_BITMAP bitmap) { return bitmap ? B(bitmap)->buffer : nullptr; }
FPDF_EXPORT int FPDF_CALLCONV FPDFBitmap_GetWidth(FPDF_BITMAP bitmap) { return bitmap ? B(bitmap)->breedte : 0; }
FPDF_EXPORT int FPDF_CALLCONV FPDFBitmap_GetHeight(FPDF_BITMAP bitmap) { return bitmap ? B(bitmap)->hoogte : 0; }
FPDF_EXPORT int FPDF_CALLCONV FPDFBitmap_GetStride(FPDF_BITMAP bitmap) { return bitmap ? B(bitmap)->stride : 0; }
FPDF_EXPORT void FPDF_CALLCONV FPDFBitmap_Destroy(FPDF_BITMAP bitmap) {
  if (!bitmap) return;
  bewaar_buffer(std::move(B(bitmap)->eigen));
  delete B(bitmap);
}

FPDF_EXPORT void FPDF_CALLCONV FPDF_RenderPageBitmap(FPDF_BITMAP bitmap, FPDF_PAGE page, int start_x, int start_y,
                                                    int size_x, int size_y, int rotate, int flags) {
  if (!bitmap || !page) return;
  teken_pagina(*B(bitmap), *P(page)->doc->doc, P(page)->info(), start_x, start_y, size_x, size_y, rotate, flags, false);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_PageToDevice(FPDF_PAGE page, int start_x, int start_y, int size_x,
                                                     int size_y, int rotate, double page_x, double page_y,
                                                     int* device_x, int* device_y) {
  if (!page || !device_x || !device_y) return 0;
  auto m = pagina_naar_apparaat(P(page)->info(), start_x, start_y, size_x, size_y, rotate);
  if (!m) return 0;
  double x = 0, y = 0;
  m->pas_toe(page_x, page_y, x, y);
  if (!std::isfinite(x) || !std::isfinite(y)) return 0;
  constexpr double grens = std::numeric_limits<int>::max();
  *device_x = static_cast<int>(std::lround(std::clamp(x, -grens, grens)));
  *device_y = static_cast<int>(std::lround(std::clamp(y, -grens, grens)));
  return 1;
}

FPDF_EXPORT void FPDF_CALLCONV FPDF_FFLDraw(FPDF_FORMHANDLE hHandle, FPDF_BITMAP bitmap, FPDF_PAGE page, int start_x,
                                           int start_y, int size_x, int size_y, int rotate, int flags) {
  if (!hHandle || !bitmap || !page) return;
  teken_pagina(*B(bitmap), *P(page)->doc->doc, P(page)->info(), start_x, start_y, size_x, size_y, rotate, flags, true);
}

// ---- Forms ---------------------------------------------------------------------

FPDF_EXPORT FPDF_FORMHANDLE FPDF_CALLCONV FPDFDOC_InitFormFillEnvironment(FPDF_DOCUMENT document,
                                                                         FPDF_FORMFILLINFO* formInfo) {
  if (!document || !formInfo) return nullptr;
  auto f = new FormHandvat;
  f->doc = D(document);
  return reinterpret_cast<FPDF_FORMHANDLE>(f);
}

FPDF_EXPORT void FPDF_CALLCONV FPDFDOC_ExitFormFillEnvironment(FPDF_FORMHANDLE hHandle) { delete F(hHandle); }
FPDF_EXPORT void FPDF_CALLCONV FORM_OnAfterLoadPage(FPDF_PAGE, FPDF_FORMHANDLE) {}
FPDF_EXPORT void FPDF_CALLCONV FORM_OnBeforeClosePage(FPDF_PAGE page, FPDF_FORMHANDLE hHandle) {
  if (page && hHandle && F(hHandle)->focus) {
    // Focus does not survive the page.
    F(hHandle)->focus = nullptr;
    F(hHandle)->alles_geselecteerd = false;
  }
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_SetFocusedAnnot(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot) {
  if (!hHandle || !annot) return 0;
  auto& doc = *F(hHandle)->doc->doc;
  if (veld_type(doc, A(annot)->dict) <= 0) return 0;
  F(hHandle)->focus = A(annot)->dict;
  F(hHandle)->alles_geselecteerd = false;
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_SelectAllText(FPDF_FORMHANDLE hHandle, FPDF_PAGE page) {
  if (!hHandle || !page || !F(hHandle)->focus) return 0;
  F(hHandle)->alles_geselecteerd = true;
  return 1;
}

FPDF_EXPORT void FPDF_CALLCONV FORM_ReplaceSelection(FPDF_FORMHANDLE hHandle, FPDF_PAGE page, FPDF_WIDESTRING wsText) {
  if (!hHandle || !page || !F(hHandle)->focus) return;
  auto& f = *F(hHandle);
  auto& doc = *f.doc->doc;
  int type = veld_type(doc, f.focus);
  if (type != FPDF_FORMFIELD_TEXTFIELD && type != FPDF_FORMFIELD_COMBOBOX) return;
  std::u16string nieuw = lees_breed(wsText);
  if (!f.alles_geselecteerd) nieuw = veld_waarde(doc, f.focus) + nieuw;
  zet_tekstwaarde(doc, f.focus, nieuw);
  f.alles_geselecteerd = false;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_SetIndexSelected(FPDF_FORMHANDLE hHandle, FPDF_PAGE page, int index,
                                                         FPDF_BOOL selected) {
  if (!hHandle || !page || !F(hHandle)->focus) return 0;
  auto& doc = *F(hHandle)->doc->doc;
  int type = veld_type(doc, F(hHandle)->focus);
  if (type != FPDF_FORMFIELD_COMBOBOX && type != FPDF_FORMFIELD_LISTBOX) return 0;
  return kies_optie(doc, F(hHandle)->focus, index, selected != 0) ? 1 : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_ForceToKillFocus(FPDF_FORMHANDLE hHandle) {
  if (!hHandle) return 0;
  bool had = F(hHandle)->focus != nullptr;
  F(hHandle)->focus = nullptr;
  F(hHandle)->alles_geselecteerd = false;
  return had ? 1 : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_OnLButtonDown(FPDF_FORMHANDLE hHandle, FPDF_PAGE page, int, double page_x,
                                                      double page_y) {
  if (!hHandle || !page) return 0;
  auto& doc = *F(hHandle)->doc->doc;
  auto w = widget_op_punt(doc, P(page)->info(), page_x, page_y);
  if (!w) {
    F(hHandle)->focus = nullptr;
    return 0;
  }
  F(hHandle)->focus = w;
  F(hHandle)->alles_geselecteerd = false;
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_OnLButtonUp(FPDF_FORMHANDLE hHandle, FPDF_PAGE page, int, double page_x,
                                                    double page_y) {
  if (!hHandle || !page) return 0;
  auto& doc = *F(hHandle)->doc->doc;
  auto w = widget_op_punt(doc, P(page)->info(), page_x, page_y);
  if (!w || w != F(hHandle)->focus) return 0;
  int type = veld_type(doc, w);
  if (type == FPDF_FORMFIELD_CHECKBOX || type == FPDF_FORMFIELD_RADIOBUTTON) {
    if (veld_vlaggen(doc, w) & 1) return 1;  // read-only
    klik_knop(doc, w);
  }
  return 1;
}

// ---- Annotations ---------------------------------------------------------------

FPDF_EXPORT int FPDF_CALLCONV FPDFPage_GetAnnotCount(FPDF_PAGE page) {
  if (!page) return -1;
  auto& doc = *P(page)->doc->doc;
  auto annots = doc.in(P(page)->info().dict, "Annots");
  return annots && annots->soort == Soort::Rij ? static_cast<int>(annots->rij.size()) : 0;
}

FPDF_EXPORT FPDF_ANNOTATION FPDF_CALLCONV FPDFPage_GetAnnot(FPDF_PAGE page, int index) {
  if (!page || index < 0) return nullptr;
  auto& doc = *P(page)->doc->doc;
  auto annots = doc.in(P(page)->info().dict, "Annots");
  if (!annots || annots->soort != Soort::Rij || index >= static_cast<int>(annots->rij.size())) return nullptr;
  auto d = doc.los(annots->rij[index]);
  if (!d || !d->is_woordenboek()) return nullptr;
  auto a = new AnnotHandvat;
  a->pagina = P(page);
  a->dict = d;
  return reinterpret_cast<FPDF_ANNOTATION>(a);
}

FPDF_EXPORT void FPDF_CALLCONV FPDFPage_CloseAnnot(FPDF_ANNOTATION annot) { delete A(annot); }

FPDF_EXPORT FPDF_ANNOTATION_SUBTYPE FPDF_CALLCONV FPDFAnnot_GetSubtype(FPDF_ANNOTATION annot) {
  if (!annot) return FPDF_ANNOT_UNKNOWN;
  static const char* const namen[] = {"",          "Text",      "Link",     "FreeText",     "Line",      "Square",
                                      "Circle",    "Polygon",   "PolyLine", "Highlight",    "Underline", "Squiggly",
                                      "StrikeOut", "Stamp",     "Caret",    "Ink",          "Popup",     "FileAttachment",
                                      "Sound",     "Movie",     "Widget",   "Screen",       "PrinterMark", "TrapNet",
                                      "Watermark", "3D",        "RichMedia", "XFAWidget",   "Redact"};
  auto& doc = *A(annot)->pagina->doc->doc;
  auto s = doc.in(A(annot)->dict, "Subtype");
  if (!s || s->soort != Soort::Naam) return FPDF_ANNOT_UNKNOWN;
  for (int i = 1; i < static_cast<int>(std::size(namen)); ++i)
    if (s->tekst == namen[i]) return i;
  return FPDF_ANNOT_UNKNOWN;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_GetRect(FPDF_ANNOTATION annot, FS_RECTF* rect) {
  if (!annot || !rect) return 0;
  auto& doc = *A(annot)->pagina->doc->doc;
  auto r = doc.in(A(annot)->dict, "Rect");
  if (!r || r->soort != Soort::Rij || r->rij.size() < 4) return 0;
  // PDFium normalises the rectangle.
  Rechthoek rh;
  if (!rechthoek_van(doc, r, rh)) return 0;
  rect->left = static_cast<float>(rh.links);
  rect->bottom = static_cast<float>(rh.onder);
  rect->right = static_cast<float>(rh.rechts);
  rect->top = static_cast<float>(rh.boven);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_HasKey(FPDF_ANNOTATION annot, FPDF_BYTESTRING key) {
  if (!annot || !key) return 0;
  return A(annot)->dict->woorden.count(key) ? 1 : 0;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAnnot_GetFlags(FPDF_ANNOTATION annot) {
  if (!annot) return FPDF_ANNOT_FLAG_NONE;
  auto& doc = *A(annot)->pagina->doc->doc;
  return naar_int(getal_van(doc.in(A(annot)->dict, "F"), 0));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetFlags(FPDF_ANNOTATION annot, int flags) {
  if (!annot) return 0;
  A(annot)->dict->woorden["F"] = maak_getal(flags);
  return 1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAnnot_GetFormFieldType(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot) {
  if (!hHandle || !annot) return -1;
  return veld_type(*A(annot)->pagina->doc->doc, A(annot)->dict);
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAnnot_GetFormFieldFlags(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot) {
  if (!hHandle || !annot) return -1;
  return veld_vlaggen(*A(annot)->pagina->doc->doc, A(annot)->dict);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnot_GetFormFieldName(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot,
                                                                  FPDF_WCHAR* buffer, unsigned long buflen) {
  if (!hHandle || !annot) return 0;
  auto& doc = *A(annot)->pagina->doc->doc;
  if (veld_type(doc, A(annot)->dict) <= 0) return 0;
  return geef_utf16(veld_naam(doc, A(annot)->dict), buffer, buflen);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnot_GetFormFieldAlternateName(FPDF_FORMHANDLE hHandle,
                                                                           FPDF_ANNOTATION annot, FPDF_WCHAR* buffer,
                                                                           unsigned long buflen) {
  if (!hHandle || !annot) return 0;
  auto& doc = *A(annot)->pagina->doc->doc;
  if (veld_type(doc, A(annot)->dict) <= 0) return 0;
  auto tu = erf_veld(doc, A(annot)->dict, "TU");
  std::u16string s;
  if (tu && tu->soort == Soort::Tekst) s = tekst_naar_utf16(tu->tekst);
  return geef_utf16(s, buffer, buflen);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnot_GetFormFieldValue(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot,
                                                                   FPDF_WCHAR* buffer, unsigned long buflen) {
  if (!hHandle || !annot) return 0;
  auto& doc = *A(annot)->pagina->doc->doc;
  if (veld_type(doc, A(annot)->dict) <= 0) return 0;
  return geef_utf16(veld_waarde(doc, A(annot)->dict), buffer, buflen);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnot_GetFormFieldExportValue(FPDF_FORMHANDLE hHandle,
                                                                         FPDF_ANNOTATION annot, FPDF_WCHAR* buffer,
                                                                         unsigned long buflen) {
  if (!hHandle || !annot) return 0;
  auto w = veld_exportwaarde(*A(annot)->pagina->doc->doc, A(annot)->dict);
  if (!w) return 0;
  return geef_utf16(*w, buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_IsChecked(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot) {
  if (!hHandle || !annot) return 0;
  return veld_aangevinkt(*A(annot)->pagina->doc->doc, A(annot)->dict) ? 1 : 0;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAnnot_GetOptionCount(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot) {
  if (!hHandle || !annot) return -1;
  auto& doc = *A(annot)->pagina->doc->doc;
  int type = veld_type(doc, A(annot)->dict);
  if (type != FPDF_FORMFIELD_COMBOBOX && type != FPDF_FORMFIELD_LISTBOX) return -1;
  return veld_optie_aantal(doc, A(annot)->dict);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnot_GetOptionLabel(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot,
                                                                int index, FPDF_WCHAR* buffer, unsigned long buflen) {
  if (!hHandle || !annot || index < 0) return 0;
  auto& doc = *A(annot)->pagina->doc->doc;
  int type = veld_type(doc, A(annot)->dict);
  if (type != FPDF_FORMFIELD_COMBOBOX && type != FPDF_FORMFIELD_LISTBOX) return 0;
  if (index >= veld_optie_aantal(doc, A(annot)->dict)) return 0;
  return geef_utf16(veld_optie(doc, A(annot)->dict, index).second, buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_IsOptionSelected(FPDF_FORMHANDLE hHandle, FPDF_ANNOTATION annot,
                                                              int index) {
  if (!hHandle || !annot || index < 0) return 0;
  auto& doc = *A(annot)->pagina->doc->doc;
  int type = veld_type(doc, A(annot)->dict);
  if (type != FPDF_FORMFIELD_COMBOBOX && type != FPDF_FORMFIELD_LISTBOX) return 0;
  return optie_gekozen(doc, A(annot)->dict, index) ? 1 : 0;
}

// ---- Page objects --------------------------------------------------------------

FPDF_EXPORT int FPDF_CALLCONV FPDFPage_CountObjects(FPDF_PAGE page) {
  if (!page) return -1;
  lees_objecten(*P(page));
  return static_cast<int>(P(page)->objecten.size() + P(page)->ingevoegd.size());
}

FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFPage_GetObject(FPDF_PAGE page, int index) {
  if (!page || index < 0) return nullptr;
  auto& p = *P(page);
  lees_objecten(p);
  if (index < static_cast<int>(p.objecten.size())) return reinterpret_cast<FPDF_PAGEOBJECT>(p.objecten[index].get());
  index -= static_cast<int>(p.objecten.size());
  if (index < static_cast<int>(p.ingevoegd.size())) return reinterpret_cast<FPDF_PAGEOBJECT>(p.ingevoegd[index].get());
  return nullptr;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFPageObj_GetType(FPDF_PAGEOBJECT page_object) {
  return page_object ? O(page_object)->type : FPDF_PAGEOBJ_UNKNOWN;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPageObj_GetBounds(FPDF_PAGEOBJECT page_object, float* left, float* bottom,
                                                         float* right, float* top) {
  const PaginaObject* o = met_feit(page_object);
  if (!o || !left || !bottom || !right || !top) return 0;
  const Rechthoek& r = o->feit.doos;
  if (!(r.links <= r.rechts && r.onder <= r.boven)) return 0;
  auto f = [](double v) {
    return static_cast<float>(std::clamp(v, -static_cast<double>(std::numeric_limits<float>::max()),
                                         static_cast<double>(std::numeric_limits<float>::max())));
  };
  *left = f(r.links);
  *bottom = f(r.onder);
  *right = f(r.rechts);
  *top = f(r.boven);
  return 1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFPath_CountSegments(FPDF_PAGEOBJECT path) {
  const PaginaObject* o = met_feit(path);
  return o && o->type == FPDF_PAGEOBJ_PATH ? o->feit.delen : -1;
}

// A segment handle is the address of the segment's point in the object's
// facts; it lives as long as the page.
FPDF_EXPORT FPDF_PATHSEGMENT FPDF_CALLCONV FPDFPath_GetPathSegment(FPDF_PAGEOBJECT path, int index) {
  const PaginaObject* o = met_feit(path);
  if (!o || o->type != FPDF_PAGEOBJ_PATH || index < 0 || static_cast<std::size_t>(index) >= o->feit.punten.size())
    return nullptr;
  return reinterpret_cast<FPDF_PATHSEGMENT>(const_cast<ObjectFeit::Punt*>(&o->feit.punten[index]));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPathSegment_GetPoint(FPDF_PATHSEGMENT segment, float* x, float* y) {
  if (!segment || !x || !y) return 0;
  const auto* p = reinterpret_cast<const ObjectFeit::Punt*>(segment);
  *x = p->x;
  *y = p->y;
  return 1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFPathSegment_GetType(FPDF_PATHSEGMENT segment) {
  if (!segment) return FPDF_SEGMENT_UNKNOWN;
  switch (reinterpret_cast<const ObjectFeit::Punt*>(segment)->soort) {
    case PadDeel::Naar: return FPDF_SEGMENT_MOVETO;
    case PadDeel::Lijn: return FPDF_SEGMENT_LINETO;
    case PadDeel::Bezier: return FPDF_SEGMENT_BEZIERTO;
    default: return FPDF_SEGMENT_UNKNOWN;
  }
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPathSegment_GetClose(FPDF_PATHSEGMENT segment) {
  return segment && reinterpret_cast<const ObjectFeit::Punt*>(segment)->sluit ? 1 : 0;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFFormObj_CountObjects(FPDF_PAGEOBJECT form_object) {
  const PaginaObject* o = met_feit(form_object);
  return o && o->type == FPDF_PAGEOBJ_FORM ? static_cast<int>(o->kinderen.size()) : -1;
}

FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFFormObj_GetObject(FPDF_PAGEOBJECT form_object, unsigned long index) {
  const PaginaObject* o = met_feit(form_object);
  if (!o || o->type != FPDF_PAGEOBJ_FORM || index >= o->kinderen.size()) return nullptr;
  return reinterpret_cast<FPDF_PAGEOBJECT>(o->kinderen[index].get());
}

FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFPageObj_NewTextObj(FPDF_DOCUMENT document, FPDF_BYTESTRING font,
                                                                float font_size) {
  if (!document || !font) return nullptr;
  auto o = std::make_unique<PaginaObject>();
  o->type = FPDF_PAGEOBJ_TEXT;
  o->nieuw = true;
  int index = standaard_letter_index(font);
  if (index < 0) return nullptr;  // only the standard fonts can be made by name
  o->letternaam = standaard_letter_naam(index);
  o->grootte = font_size;
  auto* p = o.get();
  D(document)->los.push_back(std::move(o));
  return reinterpret_cast<FPDF_PAGEOBJECT>(p);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFText_SetText(FPDF_PAGEOBJECT text_object, FPDF_WIDESTRING text) {
  if (!text_object || O(text_object)->type != FPDF_PAGEOBJ_TEXT || !O(text_object)->nieuw) return 0;
  O(text_object)->tekst = lees_breed(text);
  return 1;
}

FPDF_EXPORT void FPDF_CALLCONV FPDFPageObj_Transform(FPDF_PAGEOBJECT page_object, double a, double b, double c,
                                                    double d, double e, double f) {
  if (!page_object) return;
  O(page_object)->matrix = O(page_object)->matrix.maal(Matrix{a, b, c, d, e, f});
}

FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFPageObj_NewImageObj(FPDF_DOCUMENT document) {
  if (!document) return nullptr;
  auto o = std::make_unique<PaginaObject>();
  o->type = FPDF_PAGEOBJ_IMAGE;
  o->nieuw = true;
  o->doc = D(document);
  auto* p = o.get();
  D(document)->los.push_back(std::move(o));
  return reinterpret_cast<FPDF_PAGEOBJECT>(p);
}

FPDF_EXPORT FPDF_BITMAP FPDF_CALLCONV FPDFImageObj_GetBitmap(FPDF_PAGEOBJECT image_object) {
  if (!image_object || O(image_object)->type != FPDF_PAGEOBJ_IMAGE || !O(image_object)->beeld ||
      !O(image_object)->doc)
    return nullptr;
  auto bm = std::make_unique<BitmapHandvat>();
  if (!decodeer_beeldobject(*O(image_object)->doc->doc, O(image_object)->beeld, *bm)) return nullptr;
  return reinterpret_cast<FPDF_BITMAP>(bm.release());
}

// The pixels of the image's stream as its dictionary gives them, without
// decoding it.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_GetImagePixelSize(FPDF_PAGEOBJECT image_object, unsigned int* width,
                                                                  unsigned int* height) {
  if (!image_object || !width || !height || O(image_object)->type != FPDF_PAGEOBJ_IMAGE || !O(image_object)->beeld ||
      !O(image_object)->doc)
    return 0;
  auto& doc = *O(image_object)->doc->doc;
  const double b = getal_van(doc.in(O(image_object)->beeld, "Width"), -1);
  const double h = getal_van(doc.in(O(image_object)->beeld, "Height"), -1);
  if (!(b >= 1 && b <= 4294967295.0 && h >= 1 && h <= 4294967295.0)) return 0;
  *width = static_cast<unsigned int>(b);
  *height = static_cast<unsigned int>(h);
  return 1;
}

// The bytes of the image's stream as stored, still filtered; the size is
// returned, and the buffer written only when it is large enough.
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFImageObj_GetImageDataRaw(FPDF_PAGEOBJECT image_object, void* buffer,
                                                                     unsigned long buflen) {
  if (!image_object || O(image_object)->type != FPDF_PAGEOBJ_IMAGE || !O(image_object)->beeld) return 0;
  const std::string_view data = O(image_object)->beeld->data.view();
  if (data.size() > std::numeric_limits<unsigned long>::max()) return 0;
  const auto lengte = static_cast<unsigned long>(data.size());
  if (buffer && buflen >= lengte && lengte > 0) std::memcpy(buffer, data.data(), lengte);
  return lengte;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_SetBitmap(FPDF_PAGE* pages, int count, FPDF_PAGEOBJECT image_object,
                                                          FPDF_BITMAP bitmap) {
  (void)pages;
  (void)count;  // the pages only matter to PDFium's image cache
  if (!image_object || !bitmap || O(image_object)->type != FPDF_PAGEOBJ_IMAGE || !O(image_object)->nieuw ||
      !O(image_object)->doc)
    return 0;
  O(image_object)->beeld = beeld_uit_bitmap(*O(image_object)->doc->doc, *B(bitmap));
  return O(image_object)->beeld ? 1 : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFImageObj_SetMatrix(FPDF_PAGEOBJECT image_object, double a, double b, double c,
                                                          double d, double e, double f) {
  if (!image_object || O(image_object)->type != FPDF_PAGEOBJ_IMAGE) return 0;
  O(image_object)->matrix = Matrix{a, b, c, d, e, f};
  return 1;
}

FPDF_EXPORT void FPDF_CALLCONV FPDFPageObj_Destroy(FPDF_PAGEOBJECT page_object) {
  if (!page_object) return;
  // Only objects that were never inserted belong to the caller; they stay
  // owned by their document until it closes.
}

FPDF_EXPORT void FPDF_CALLCONV FPDFPage_InsertObject(FPDF_PAGE page, FPDF_PAGEOBJECT page_object) {
  if (!page || !page_object || !O(page_object)->nieuw) return;
  auto& los = P(page)->doc->los;
  for (auto it = los.begin(); it != los.end(); ++it) {
    if (it->get() == O(page_object)) {
      P(page)->ingevoegd.push_back(std::move(*it));
      los.erase(it);
      return;
    }
  }
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_GenerateContent(FPDF_PAGE page) {
  if (!page) return 0;
  genereer_inhoud(*P(page));
  return 1;
}

}  // extern "C"
