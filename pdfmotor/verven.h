// The paints that are not one colour, and the drawings that are put down
// as one: shadings (smooth and mesh), tiling patterns (a cell drawn once and
// repeated), transparency groups and soft masks. Patterns' cells, groups
// and masks draw their own contents through teken_inhoud (tekenen.h).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "pdfmotor/doek.h"
#include "pdfmotor/document.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"
#include "pdfmotor/paden.h"
#include "pdfmotor/schaduw.h"

namespace pdfmotor {

// A smooth shading (function-based, axial, radial) asked per device pixel.
struct SchaduwVerf : Verf {
  const Schaduw& s;
  Matrix terug;  // device to shading space
  bool achtergrond;
  SchaduwVerf(const Schaduw& s, const Matrix& t, bool a) : s(s), terug(t), achtergrond(a) {}
  bool kleur(int x, int y, Kleur& k, double& a) const override;
};

// A mesh shading's picture (made once per page for each shading and place),
// looked up per device pixel.
struct MaasVerf : Verf {
  std::shared_ptr<const MaasBeeld> beeld;
  const Schaduw* s = nullptr;
  Matrix terug;  // device to shading space
  bool achtergrond = false;
  bool kleur(int x, int y, Kleur& k, double& a) const override;
};

// The mesh pictures of one drawing of a page's contents; the work they take
// counts against the page's (Document::maas_werk).
struct Mazen {
  struct Gemaakt {
    const Schaduw* s;
    Matrix m;
    std::shared_ptr<const MaasBeeld> beeld;
  };
  std::vector<Gemaakt> gemaakt;
  size_t bytes = 0;
  // The picture of shading s through m (its space to the device) over the
  // canvas's clip, made when it was not made before; werk as teken_maas.
  std::shared_ptr<const MaasBeeld> beeld(const Doek& basis, const Schaduw& s, const Matrix& m, size_t& werk);
};

// The paint of a tiling pattern over the canvas's area (x0, y0)-(x1, y1):
// its cell drawn once, then every device pixel looked up in it; nullptr
// when it cannot be drawn (too deep within other patterns, a matrix that
// cannot be turned back).
std::unique_ptr<Verf> maak_tegels(Document& doc, const Patroon& p, const Matrix& naar_apparaat, int patroon_diepte, int x0,
                                  int y0, int x1, int y1, GroepBudget* budget);

// A soft mask over the whole canvas: its group drawn over the backdrop, then
// per pixel its luminosity or alpha through the transfer table.
std::shared_ptr<Masker> maak_zacht_masker(Document& doc, const ZachtMasker& z, const Doek& basis, const Matrix& naar_apparaat,
                                          int patroon_diepte);

// A transparency group: its drawings on a canvas of their own the size of
// its box (cleared when isolated, else a copy of what lies under it), then
// put down as one drawing with the group's opacity, blend mode and soft
// mask (in doek). Deeper than allowed, or past the memory for canvases, its
// drawings are drawn straight onto doek.
void teken_groep(Doek& doek, Document& doc, const Tekening& t, const Matrix& naar_apparaat, int patroon_diepte);

}  // namespace pdfmotor
