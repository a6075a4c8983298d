// The records behind the C handles of the exported layer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pdfmotor/document.h"
#include "pdfmotor/geheugen.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"
#include "pdfmotor/tekstpagina.h"

namespace pdfmotor {

struct DocHandvat;

struct PaginaObject {
  int type = 0;  // FPDF_PAGEOBJ_*
  bool nieuw = false;
  bool geschreven = false;  // already part of the page's content
  DocHandvat* doc = nullptr;
  // new text objects
  std::string letternaam;
  float grootte = 0;
  std::u16string tekst;
  // new image objects
  ObjPtr beeld;  // image XObject stream
  Matrix matrix;
  // objects read from the page
  ObjectFeit feit;
  bool heeft_feit = false;
  std::vector<std::unique_ptr<PaginaObject>> kinderen;  // a form's objects
};

struct PaginaHandvat {
  DocHandvat* doc = nullptr;
  int index = 0;
  std::optional<Inhoud> inhoud;                           // read on demand
  std::vector<std::unique_ptr<PaginaObject>> objecten;    // existing objects (for GetObject)
  bool objecten_gelezen = false;
  std::vector<std::unique_ptr<PaginaObject>> ingevoegd;   // waiting for GenerateContent
  PaginaInfo& info() const;
};

struct TekstHandvat {
  TekstPagina tp;
};

struct AnnotHandvat {
  PaginaHandvat* pagina = nullptr;
  ObjPtr dict;
};

struct BitmapHandvat {
  int breedte = 0, hoogte = 0, stride = 0, formaat = 4;
  Pixelblok eigen;  // the pixels' memory when the bitmap has its own
  uint8_t* buffer = nullptr;
};

// The memory of the bitmap destroyed last (fpdf_api.cpp), for a bitmap of
// grootte bytes, when it is that large and not much larger; otherwise an
// empty block. Bitmaps made one after another then share the same memory
// rather than each taking fresh pages from the system.
Pixelblok herbruikte_buffer(size_t grootte);

struct FormHandvat {
  DocHandvat* doc = nullptr;
  ObjPtr focus;  // focused widget
  bool alles_geselecteerd = false;
};

struct DocHandvat {
  std::unique_ptr<Document> doc;
  std::vector<std::unique_ptr<PaginaObject>> los;  // new objects not inserted yet
};

// PDFium's string rule (fpdf_api.cpp): the size in bytes of the UTF-16 text
// with its terminator; the buffer is written only when it is large enough.
unsigned long geef_utf16(const std::u16string& s, void* buffer, unsigned long buflen);

}  // namespace pdfmotor
