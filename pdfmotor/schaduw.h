// Shadings: smooth colour given by a function over the plane. Function-based
// (type 1), axial (2) and radial (3) shadings, read once and then asked for
// the colour at points of their own space.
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
};

// Reads a shading dictionary or stream; nullptr for a type not drawn or a
// shading that cannot be used.
std::shared_ptr<const Schaduw> lees_schaduw(Document& doc, const ObjPtr& o, const ObjPtr& hulpbronnen);

// The colour at (x, y) in shading space; false where the shading paints
// nothing (outside its extent, its domain or its box).
bool schaduw_kleur(const Schaduw& s, double x, double y, Kleur& k);

}  // namespace pdfmotor
