#include "codes/perspectief.h"

#include <array>
#include <cmath>
#include <vector>

Punt Perspectief::naar(double x, double y) const {
  double w = a31 * x + a32 * y + a33;
  if (w == 0) return {-1e9, -1e9};
  return {(a11 * x + a12 * y + a13) / w, (a21 * x + a22 * y + a23) / w};
}

namespace {

// Solves the 8x8 system of normal equations in place (partial pivoting).
std::optional<std::array<double, 8>> los_op(std::array<std::array<double, 9>, 8> m) {
  for (int k = 0; k < 8; ++k) {
    int beste = k;
    for (int i = k + 1; i < 8; ++i)
      if (std::fabs(m[i][k]) > std::fabs(m[beste][k])) beste = i;
    if (std::fabs(m[beste][k]) < 1e-12) return std::nullopt;
    std::swap(m[k], m[beste]);
    for (int i = 0; i < 8; ++i) {
      if (i == k) continue;
      double f = m[i][k] / m[k][k];
      for (int j = k; j < 9; ++j) m[i][j] -= f * m[k][j];
    }
  }
  std::array<double, 8> x;
  for (int k = 0; k < 8; ++k) x[k] = m[k][8] / m[k][k];
  return x;
}

}  // namespace

std::optional<Perspectief> perspectief_passend(std::span<const Punt> van, std::span<const Punt> naar) {
  if (van.size() < 4 || van.size() != naar.size()) return std::nullopt;
  // Normalise both point sets for a well-conditioned system.
  auto schaal = [](std::span<const Punt> p, double& mx, double& my, double& s) {
    mx = my = 0;
    for (auto q : p) mx += q.x, my += q.y;
    mx /= double(p.size());
    my /= double(p.size());
    double d = 0;
    for (auto q : p) d += std::hypot(q.x - mx, q.y - my);
    d /= double(p.size());
    s = d > 0 ? 1 / d : 1;
  };
  double vx, vy, vs, nx, ny, ns;
  schaal(van, vx, vy, vs);
  schaal(naar, nx, ny, ns);
  std::array<std::array<double, 9>, 8> m{};
  for (std::size_t i = 0; i < van.size(); ++i) {
    double x = (van[i].x - vx) * vs, y = (van[i].y - vy) * vs;
    double u = (naar[i].x - nx) * ns, w = (naar[i].y - ny) * ns;
    double r1[9] = {x, y, 1, 0, 0, 0, -x * u, -y * u, u};
    double r2[9] = {0, 0, 0, x, y, 1, -x * w, -y * w, w};
    for (auto* r : {r1, r2})
      for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 9; ++b) m[a][b] += r[a] * r[b];
  }
  auto h = los_op(m);
  if (!h) return std::nullopt;
  // Undo the normalisation: H = N_naar^-1 * Hn * N_van.
  double hn[3][3] = {{(*h)[0], (*h)[1], (*h)[2]}, {(*h)[3], (*h)[4], (*h)[5]}, {(*h)[6], (*h)[7], 1}};
  double nv[3][3] = {{vs, 0, -vs * vx}, {0, vs, -vs * vy}, {0, 0, 1}};
  double nn_inv[3][3] = {{1 / ns, 0, nx}, {0, 1 / ns, ny}, {0, 0, 1}};
  double t[3][3] = {}, r[3][3] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) t[i][j] += hn[i][k] * nv[k][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += nn_inv[i][k] * t[k][j];
  if (!std::isfinite(r[2][2]) || std::fabs(r[2][2]) < 1e-15) return std::nullopt;
  Perspectief p;
  p.a11 = r[0][0], p.a12 = r[0][1], p.a13 = r[0][2];
  p.a21 = r[1][0], p.a22 = r[1][1], p.a23 = r[1][2];
  p.a31 = r[2][0], p.a32 = r[2][1], p.a33 = r[2][2];
  return p;
}

std::optional<Perspectief> perspectief_tussen(std::span<const Punt, 4> van, std::span<const Punt, 4> naar) {
  // Three collinear points give no map.
  auto kruis = [](Punt a, Punt b, Punt c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  for (auto pts : {van, naar})
    for (int i = 0; i < 4; ++i)
      if (std::fabs(kruis(pts[i], pts[(i + 1) % 4], pts[(i + 2) % 4])) < 1e-9) return std::nullopt;
  return perspectief_passend(std::span<const Punt>(van.data(), 4), std::span<const Punt>(naar.data(), 4));
}

std::optional<Perspectief> affien_passend(std::span<const Punt> van, std::span<const Punt> naar) {
  if (van.size() != naar.size() || van.size() < 3) return std::nullopt;
  double m[3][3] = {}, bx[3] = {}, by[3] = {};
  for (std::size_t i = 0; i < van.size(); ++i) {
    const double v[3] = {van[i].x, van[i].y, 1};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) m[r][c] += v[r] * v[c];
      bx[r] += v[r] * naar[i].x;
      by[r] += v[r] * naar[i].y;
    }
  }
  auto det = [](const double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double d = det(m);
  if (std::fabs(d) < 1e-9) return std::nullopt;
  auto los_op = [&](const double b[3], double uit[3]) {
    for (int k = 0; k < 3; ++k) {
      double a[3][3];
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) a[r][c] = c == k ? b[r] : m[r][c];
      uit[k] = det(a) / d;
    }
  };
  double x[3], y[3];
  los_op(bx, x);
  los_op(by, y);
  Perspectief h;
  h.a11 = x[0], h.a12 = x[1], h.a13 = x[2];
  h.a21 = y[0], h.a22 = y[1], h.a23 = y[2];
  return h;
}

bool binnen_vierhoek(const Vierhoek& h, Punt p, double marge) {
  double oppervlak = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const Punt &a = h[i], &b = h[(i + 1) % 4];
    oppervlak += a.x * b.y - b.x * a.y;
  }
  if (!(std::fabs(oppervlak) > 0)) return false;
  const double kant = oppervlak > 0 ? 1 : -1;
  for (std::size_t i = 0; i < 4; ++i) {
    const Punt &a = h[i], &b = h[(i + 1) % 4];
    const double lengte = std::hypot(b.x - a.x, b.y - a.y);
    if (!(lengte > 0)) return false;
    // The distance of p from the side, positive on the inside.
    const double afstand = kant * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / lengte;
    if (afstand < -marge) return false;
  }
  return true;
}
