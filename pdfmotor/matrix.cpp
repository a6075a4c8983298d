// Matrices as PDF writes them, apart from the objects so that the font
// reader can be linked on its own.
#include <cmath>
#include <optional>

#include "pdfmotor/objecten.h"

namespace pdfmotor {

Matrix Matrix::maal(const Matrix& m) const {
  Matrix r;
  r.a = a * m.a + b * m.c;
  r.b = a * m.b + b * m.d;
  r.c = c * m.a + d * m.c;
  r.d = c * m.b + d * m.d;
  r.e = e * m.a + f * m.c + m.e;
  r.f = e * m.b + f * m.d + m.f;
  return r;
}

void Matrix::pas_toe(double x, double y, double& xu, double& yu) const {
  xu = a * x + c * y + e;
  yu = b * x + d * y + f;
}

std::optional<Matrix> Matrix::omgekeerd() const {
  double det = a * d - b * c;
  if (std::fabs(det) < 1e-12 || !std::isfinite(det)) return std::nullopt;
  Matrix r;
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  r.e = (c * f - d * e) / det;
  r.f = (b * e - a * f) / det;
  return r;
}

}  // namespace pdfmotor
