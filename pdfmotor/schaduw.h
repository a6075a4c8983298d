// Shadings: smooth colour given by a function over the plane. Function-based
// (type 1), axial (2) and radial (3) shadings, read once and then asked for
// the colour at points of their own space; triangle meshes (4 and 5) and
// patch meshes (6 and 7), read once into triangles and patches and drawn
// into a picture of their own in device pixels.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "pdfmotor/functies.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/kleurruimten.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

struct Document;

// Bounds on what one mesh shading may hold, and on the drawing work of the
// mesh shadings of one page (pixels painted plus points evaluated).
inline constexpr size_t max_maas_punten = 1'000'000;
inline constexpr size_t max_maas_lappen = 100'000;
inline constexpr int max_lap_delen = 64;  // a patch's pieces along each side
inline constexpr size_t max_maas_werk = 400'000'000;

struct MaasPunt {
  double x = 0, y = 0;  // shading space
  Kleur k;
};

// A patch as its sixteen control points p[i][j] (i and j 0..3; a Coons
// patch's inner four are made from its sides) and the colours of its corners
// p00, p03, p33 and p30.
struct MaasLap {
  double x[4][4] = {}, y[4][4] = {};
  Kleur k[4];
};

struct Schaduw {
  int type = 0;
  KleurRuimte ruimte;
  Functies functie;
  double coords[6] = {};
  double domein[4] = {0, 1, 0, 1};
  bool verleng[2] = {false, false};
  Matrix matrix;                         // type 1: domain to shading space
  std::optional<Matrix> terug;           // its inverse
  std::optional<Rechthoek> bbox;         // in shading space
  std::optional<Kleur> achtergrond;      // used by shading patterns only
  std::vector<Kleur> tabel;              // types 2 and 3: colours along the parameter
  // types 4 and 5: points and triangles (three indices each, in the order
  // they paint); types 6 and 7: patches in the order they paint
  std::vector<MaasPunt> punten;
  std::vector<uint32_t> driehoeken;
  std::vector<MaasLap> lappen;
  bool is_maas() const { return type >= 4 && type <= 7; }
};

// A mesh shading drawn into device pixels [x0, x1) x [y0, y1): per pixel
// RGBA (alpha 255 where a triangle or patch covers the pixel's centre, 0
// elsewhere); later pieces paint over earlier ones. werk counts what the
// page has spent (see max_maas_werk); past it drawing stops.
struct MaasBeeld {
  int x0 = 0, y0 = 0, b = 0, h = 0;
  std::vector<uint8_t> rgba;
};
MaasBeeld teken_maas(const Schaduw& s, const Matrix& naar_apparaat, int x0, int y0, int x1, int y1, size_t& werk);

// Reads a shading dictionary or stream; nullptr for a type not drawn or a
// shading that cannot be used.
std::shared_ptr<const Schaduw> lees_schaduw(Document& doc, const ObjPtr& o, const ObjPtr& hulpbronnen);

// The colour at (x, y) in shading space; false where the shading paints
// nothing (outside its extent, its domain or its box).
bool schaduw_kleur(const Schaduw& s, double x, double y, Kleur& k);

}  // namespace pdfmotor
