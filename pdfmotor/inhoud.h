// Page contents: the content-stream interpreter's characters and drawings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdfmotor/objecten.h"

namespace pdfmotor {

// Content operators per page at most, so a hostile file cannot exhaust
// time.
inline constexpr size_t max_operaties = 20'000'000;

struct Document;
struct PaginaInfo;
struct Lettertype;

struct Teken {
  std::u32string unicode;
  uint32_t code = 0;
  double x = 0, y = 0;  // the glyph's origin in page space
  // Where the text position stood when the glyph was shown: the origin
  // itself, except in vertical writing, where the glyph hangs from it by
  // its position vector and the pen moves down the column.
  double pen_x = 0, pen_y = 0;
  bool verticaal = false;
  Rechthoek cel;  // vertical writing: the glyph's square in the column
  Matrix matrix;        // text rendering matrix without the font size (Tm x CTM, with Th and Ts)
  double grootte = 0;   // Tf size
  double voortgang = 0; // advance times size; the matrix adds Th
  std::shared_ptr<Lettertype> letter;
  Rechthoek doos;       // box from the font's ascent and descent in page space
  bool onzichtbaar = false;
  // What the text layer needs to place generated spaces: the text-showing
  // operator the character came from (counted per page), the TJ number just
  // before it in that operator (thousandths; 0 when none), the character
  // spacing in page space and the horizontal font size in page space.
  int object = 0;
  double kerning = 0;
  double tekenafstand = 0;
  double grootte_h = 0;
};

struct PadDeel {
  enum Soort : uint8_t { Naar, Lijn, Bezier, Sluit } soort;
  double x[3], y[3];
};

// The box around every point of a path (Bezier control points included);
// an empty path gives a box whose left lies right of its right.
Rechthoek pad_doos(const std::vector<PadDeel>& pad);

struct Kleur {
  double r = 0, g = 0, b = 0;
};

struct Schaduw;
struct Patroon;
struct ZachtMasker;
struct Groep;

// A clipping path in page space: the area inside it by its rule, within
// the clip it narrows (binnen). Rectangular clips need no path: the
// drawing's box (Tekening::knip) holds them.
struct KnipPad {
  std::vector<PadDeel> pad;
  bool evenoneven = false;
  Rechthoek doos;  // the clip's box when it was made (this path within the earlier clip)
  std::shared_ptr<const KnipPad> binnen;
  int diepte = 1;  // paths in the chain
};

struct Tekening {
  // Groep: a transparency group, drawn apart and then put down as one.
  enum Soort : uint8_t { Pad, Beeld, SchaduwVlak, Groep } soort = Pad;
  // path
  std::vector<PadDeel> pad;  // in page space
  bool vullen = false, strijken = false, evenoneven = false;
  Kleur vulkleur, lijnkleur;
  double lijndikte = 1;  // in page space
  // How a stroke ends (0 butt, 1 round, 2 square), how its pieces meet
  // (0 mitre, 1 round, 2 bevel), the mitre limit, and its dashes and their
  // phase in page space (none: solid).
  uint8_t lijnkap = 0, lijnhoek = 0;
  double verstek = 10;
  std::vector<double> streep;
  double streep_fase = 0;
  double alpha_vul = 1, alpha_lijn = 1;
  // image
  ObjPtr beeld;  // the image stream (or an inline image made into a stream)
  Matrix ctm;  // of an image; of a stroked path, the matrix its line width is in
  ObjPtr hulpbronnen;  // the image's resources, for a colour space it names
  // A path filled with a shading pattern, or a shading painted by sh
  // (SchaduwVlak, over the whole clip): the shading, and the matrix from its
  // space to page space.
  std::shared_ptr<const Schaduw> schaduw;
  Matrix schaduw_matrix;
  bool schaduw_achtergrond = false;  // patterns paint the Background where the shading does not
  // A path filled with a tiling pattern (cell contents and placement).
  std::shared_ptr<const Patroon> patroon;
  // clip as a bounding box in page space, and the clipping path within it
  std::optional<Rechthoek> knip;
  std::shared_ptr<const KnipPad> knippad;
  // The graphics state's soft mask, when it has one.
  std::shared_ptr<const ZachtMasker> zacht;
  // How the drawing mixes with what lies under it (a Mengwijze, mengen.h).
  uint8_t mengwijze = 0;
  // Drawn by a Type 3 glyph: the glyph's origin in page space. An image in
  // the glyph goes down whole at the device pixel nearest that origin; its
  // rectangles are filled as any other path (not to whole pixels).
  std::optional<std::pair<double, double>> glyph_oorsprong;
  // Groep: its drawings, in page space.
  std::shared_ptr<const pdfmotor::Groep> groep;
  // Filled text in one plain colour: pad stays empty and each glyph keeps
  // its outline in text space (per unit of size, shared by every showing of
  // that glyph on the page) with the matrix that places it on the page, its
  // origin at (plaats.e, plaats.f); glyph_pad gives the outlines in page
  // space when they are needed whole. glyph_matrix holds the glyphs' size
  // (font size times the text matrix, its four scaling numbers only). Small
  // glyphs are then drawn each on its own, placed on the device's grid as
  // screen text is.
  // A glyph's character code and first Unicode value pick its outline in
  // glyph_letter, so drawings of the same glyph at the same size can share
  // one rasterised picture of it.
  struct GlyphPlek {
    std::shared_ptr<const std::vector<PadDeel>> omtrek;
    Matrix plaats;
    uint32_t code = 0;
    char32_t teken = 0;
  };
  std::vector<GlyphPlek> glyphs;
  Matrix glyph_matrix;
  std::shared_ptr<const Lettertype> glyph_letter;
};

// One glyph's outline in page space, added to uit.
void glyph_pad(const Tekening::GlyphPlek& g, std::vector<PadDeel>& uit);
// The drawing's path in page space: pad, or its glyphs' outlines one after
// another (in hulp) when it keeps them in text space.
const std::vector<PadDeel>& pad_van(const Tekening& t, std::vector<PadDeel>& hulp);

// A transparency group's drawings. Isolated, they are drawn over nothing;
// otherwise over what lies under the group. In a knockout group each drawing
// is put over the group's beginning rather than over the drawings before it.
struct Groep {
  std::vector<Tekening> tekeningen;
  bool geisoleerd = false, uitsparend = false;
};

// Whether drawings mix with what lies under them other than by covering it
// (a blend mode, also within groups that are not isolated): then a group
// around them changes what they look like.
bool mengt_met_onderlaag(const std::vector<Tekening>& tekeningen);

// A soft mask: its group's drawings in page space, whose luminosity (over
// the backdrop colour) or alpha gives every pixel drawn under it its share,
// through the transfer table (empty: unchanged).
struct ZachtMasker {
  std::vector<Tekening> tekeningen;
  bool luminantie = true;
  Kleur achtergrond;
  std::vector<uint8_t> overdracht;
};

// A tiling pattern's cell, ready to be painted: its drawings in pattern
// space, the cell's box there, the steps between cells, and the matrix from
// pattern space to page space.
struct Patroon {
  std::vector<Tekening> tekeningen;
  Rechthoek cel;
  double xstap = 0, ystap = 0;
  Matrix matrix;
};

// What the object list tells of one page object: its type, the form object
// it sits in (-1 on the page itself), the box it covers in page space (images
// and paths; a form the union of what it holds; empty when left right of
// right) and, for a path, its segments (close marks not counted).
struct ObjectFeit {
  // One segment of a path in page space: its end point, and whether the
  // figure is closed after it.
  struct Punt {
    float x = 0, y = 0;
    PadDeel::Soort soort = PadDeel::Naar;
    bool sluit = false;
  };
  int type = 0;
  int ouder = -1;
  Rechthoek doos{1e300, 1e300, -1e300, -1e300};
  int delen = 0;
  std::vector<Punt> punten;  // a path's segments, delen of them
  ObjPtr beeld;  // an image object's stream, also within a form
};

struct Inhoud {
  std::vector<Teken> tekens;
  std::vector<Tekening> tekeningen;
  std::vector<int> objecten;  // top-level object types in order
  std::vector<ObjPtr> object_beelden;  // beside objecten: an image object's stream, else null
  // Every object on the page and within its forms, in drawing order; those
  // with ouder -1 are the ones of objecten, in the same order.
  std::vector<ObjectFeit> feiten;
};

// Interprets a content stream (the page's, or an appearance stream's) with the
// given resources and starting matrix. Without met_tekens the characters
// are not kept in tekens (drawing only needs the drawings).
void interpreteer(Document& doc, std::string_view inhoud, const ObjPtr& hulpbronnen, const Matrix& ctm,
                  Inhoud& uit, bool alleen_tekst = false, bool met_tekens = true);
std::string pagina_inhoud(Document& doc, const PaginaInfo& p);
Inhoud lees_pagina(Document& doc, const PaginaInfo& p, bool alleen_tekst = false, bool met_tekens = true);

}  // namespace pdfmotor
