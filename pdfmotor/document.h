// A loaded document: the cross-reference, the object cache, the security
// handler and the page list.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "pdfmotor/objecten.h"
#include "pdfmotor/versleuteling.h"

namespace pdfmotor {

// A page tree holds at most this many pages, so a hostile file cannot
// exhaust memory or time.
inline constexpr int max_paginas = 1'000'000;

enum class LaadFout { Geen = 0, Onbekend = 1, Bestand = 2, Formaat = 3, Wachtwoord = 4, Beveiliging = 5 };

struct XrefRegel {
  uint8_t type = 0;  // 1: at an offset, 2: in an object stream
  uint64_t offset = 0;
  uint32_t stroom = 0;
  uint32_t index = 0;
  uint16_t gen = 0;
};

struct PaginaInfo {
  ObjPtr dict;       // the page dictionary itself
  uint32_t num = 0;  // its object number (0 when direct)
  ObjPtr hulpbronnen;
  Rechthoek mediabox, cropbox;
  int draaiing = 0;  // 0, 90, 180, 270
};

struct Lettervormen;
struct IccOmzetting;
struct Beeldpixels;

// An object stream: its objects' numbers and places, each object read the
// first time it is asked for (a page tree in object streams would otherwise
// read every object beside the pages).
struct ObjectStroom {
  std::shared_ptr<const std::string> data;
  GedeeldeWaarden* gedeeld = nullptr;               // the document's, for reading the objects
  size_t begin = 0;                                 // where the objects start (First)
  std::vector<std::pair<uint32_t, size_t>> kop;     // number and offset from begin
  std::vector<ObjPtr> gelezen;                      // by place in kop, once read
  ObjPtr object(size_t i);
};

struct Document {
  std::shared_ptr<const Bestandsbytes> bestand;  // the loaded file, shared with the streams read from it
  std::string_view bytes;                        // its bytes
  size_t basis = 0;  // offset of "%PDF-"
  std::map<uint32_t, XrefRegel> xref;
  ObjPtr trailer;
  std::unordered_map<uint32_t, ObjPtr> cache;
  GedeeldeWaarden gedeeld;  // the numbers, names and references its objects share
  std::set<uint32_t> bezig;
  std::unordered_map<uint32_t, std::shared_ptr<ObjectStroom>> objectstromen;
  std::optional<Beveiliging> beveiliging;
  uint32_t encrypt_num = 0;
  std::vector<PaginaInfo> paginas;
  uint32_t volgende = 1;
  bool cache_geteld = false;  // nieuw_object has looked at the cache's numbers
  bool hersteld = false;
  // The glyph programs read for drawing, by font dictionary, so that every
  // page drawn after the first finds its fonts read and their outlines made.
  std::unordered_map<const Obj*, std::pair<ObjPtr, std::shared_ptr<Lettervormen>>> lettervormen;
  // The ICC profiles converted so far, by stream (the stream kept alive
  // beside its conversion, which may be null).
  std::unordered_map<const Obj*, std::pair<ObjPtr, std::shared_ptr<const IccOmzetting>>> icc_profielen;
  // The same conversions by the profile's bytes.
  std::map<std::string, std::shared_ptr<const IccOmzetting>, std::less<>> icc_per_profiel;
  // The images decoded for drawing, by stream and the resources that name
  // its colour space (the entry keeps both alive): one decoded a second time
  // (a page's background or logo on every page, a page drawn twice) is kept
  // so that it is not decoded again. Their bytes together stay within
  // max_beeldpixels; the images decoded once are only counted.
  // Each with the page change (below) at which it was last used.
  struct BewaardBeeld {
    std::shared_ptr<const Beeldpixels> px;
    uint64_t gebruikt = 0;
  };
  std::map<std::pair<const Obj*, const Obj*>, BewaardBeeld> beeldpixels;
  std::set<std::pair<const Obj*, const Obj*>> beelden_eenmaal;
  // Those kept at their first decoding because their page object asked
  // for them (the drawing of the page follows), until that drawing; from
  // there on, until another page is drawn (a page is drawn in parts, and
  // may show one picture twice).
  std::set<std::pair<const Obj*, const Obj*>> beelden_tot_tekenen;
  std::set<std::pair<const Obj*, const Obj*>> beelden_van_pagina;
  // The page drawn last (its dictionary) and how often the page drawn has
  // changed: a kept image that the last pages drawn did not use is let go,
  // so the images of pages left behind do not pile up.
  const Obj* getekende_pagina = nullptr;
  uint64_t paginawissels = 0;
  size_t beeldpixels_bytes = 0;
  // The samples of the JPEG decoded last for its picture's colour space to
  // convert (n a pixel, as the decoder gives them), with the bytes they
  // came from: the same photograph under another colour space (as a
  // profile, then as inks) is not decoded again.
  struct JpegMonsters {
    std::string bytes;
    int n = 0, b = 0, h = 0;
    std::string monsters;
  };
  std::shared_ptr<const JpegMonsters> laatste_jpeg;
  // What drawing the mesh shadings of the page being drawn has cost so far,
  // inside its patterns and masks too (bounded by max_maas_werk).
  size_t maas_werk = 0;
  // What decoding the JBIG2 pictures of one page (its dictionary) has cost,
  // bounded by max_jbig2_werk_pagina, and the pictures refused for passing
  // their own budget, by their bytes: one refused is not decoded again.
  const Obj* jbig2_pagina = nullptr;
  uint64_t jbig2_werk = 0;
  std::unordered_set<uint64_t> jbig2_geweigerd;

  ObjPtr haal(uint32_t num);
  ObjPtr los(const ObjPtr& o);  // resolves a reference, nullptr for null or missing
  ObjPtr in(const ObjPtr& dict, const std::string& sleutel);  // resolved entry
  ObjPtr root();
  uint32_t nieuw_object(ObjPtr o);
};

// Loading. The password may be empty; a wrong password gives LaadFout::Wachtwoord.
std::unique_ptr<Document> laad_document(std::shared_ptr<const Bestandsbytes> bestand, std::string_view wachtwoord,
                                        LaadFout& fout);
// The file's bytes as the document's own copy.
inline std::unique_ptr<Document> laad_document(std::string bytes, std::string_view wachtwoord, LaadFout& fout) {
  return laad_document(std::make_shared<const Bestandsbytes>(std::move(bytes)), wachtwoord, fout);
}

}  // namespace pdfmotor
