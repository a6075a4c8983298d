// The records behind the C handles of the exported layer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pdfmotor/motor.h"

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
  std::vector<uint8_t> eigen;
  uint8_t* buffer = nullptr;
};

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

// Forms (formulieren.cpp).
ObjPtr erf_veld(Document& doc, const ObjPtr& widget, const char* sleutel);
int veld_type(Document& doc, const ObjPtr& widget);
int veld_vlaggen(Document& doc, const ObjPtr& widget);
std::u16string veld_naam(Document& doc, const ObjPtr& widget);
std::u16string veld_waarde(Document& doc, const ObjPtr& widget);
std::optional<std::u16string> veld_exportwaarde(Document& doc, const ObjPtr& widget);
bool veld_aangevinkt(Document& doc, const ObjPtr& widget);
std::vector<std::pair<std::u16string, std::u16string>> veld_opties(Document& doc, const ObjPtr& widget);  // value, label
int veld_optie_aantal(Document& doc, const ObjPtr& widget);
std::pair<std::u16string, std::u16string> veld_optie(Document& doc, const ObjPtr& widget, int index);
bool optie_gekozen(Document& doc, const ObjPtr& widget, int index);
void zet_tekstwaarde(Document& doc, const ObjPtr& widget, const std::u16string& waarde);
bool kies_optie(Document& doc, const ObjPtr& widget, int index, bool gekozen);
void klik_knop(Document& doc, const ObjPtr& widget);
ObjPtr widget_op_punt(Document& doc, const PaginaInfo& p, double x, double y);

// Saving (schrijven.cpp).
std::string schrijf_document(Document& doc);
std::string schrijf_object(const ObjPtr& o);
void genereer_inhoud(PaginaHandvat& p);
ObjPtr beeld_uit_bitmap(Document& doc, const BitmapHandvat& b);

// Rendering (tekenen.cpp).
void teken_pagina(BitmapHandvat& bm, Document& doc, const PaginaInfo& p, int start_x, int start_y, int size_x,
                  int size_y, int draai, int vlaggen, bool alleen_formulieren);

}  // namespace pdfmotor
