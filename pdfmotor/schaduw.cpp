#include "pdfmotor/schaduw.h"

#include <algorithm>
#include <cmath>

#include "pdfmotor/document.h"

namespace pdfmotor {

namespace {

constexpr int tabel_stappen = 1024;

bool getallen(Document& doc, const ObjPtr& o, double* uit, size_t n) {
  auto r = doc.los(o);
  if (!r || r->soort != Soort::Rij || r->rij.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    uit[i] = getal_van(doc.los(r->rij[i]), 0);
    if (!std::isfinite(uit[i])) return false;
  }
  return true;
}

Kleur kleur_bij(const Schaduw& s, const double* in) {
  double uit[max_functie_uitgangen] = {};
  s.functie.bereken(in, uit);
  return naar_rgb(s.ruimte, uit);
}

}  // namespace

std::shared_ptr<const Schaduw> lees_schaduw(Document& doc, const ObjPtr& o0, const ObjPtr& hulpbronnen) {
  auto o = doc.los(o0);
  if (!o || !o->is_woordenboek()) return nullptr;
  auto s = std::make_shared<Schaduw>();
  s->type = naar_int(getal_van(doc.in(o, "ShadingType"), 0));
  if (s->type < 1 || s->type > 3) return nullptr;
  s->ruimte = lees_kleurruimte(doc, o->veld("ColorSpace"), hulpbronnen);
  if (s->ruimte.soort == KleurRuimte::Patroon || s->ruimte.n < 1) return nullptr;
  s->functie = lees_functies(doc, o->veld("Function"));
  if (s->functie.leeg() || s->functie.n_uit < s->ruimte.n) return nullptr;
  int n_in = s->type == 1 ? 2 : 1;
  for (const auto& f : s->functie.lijst)
    if (f->n_in != n_in) return nullptr;
  Rechthoek bb;
  if (rechthoek_van(doc, o->veld("BBox"), bb)) s->bbox = bb;
  double ach[max_functie_uitgangen] = {};
  if (s->ruimte.n <= max_functie_uitgangen && getallen(doc, doc.in(o, "Background"), ach, static_cast<size_t>(s->ruimte.n)))
    s->achtergrond = naar_rgb(s->ruimte, ach);
  if (s->type == 1) {
    getallen(doc, doc.in(o, "Domain"), s->domein, 4);
    s->matrix = matrix_van(doc, o->veld("Matrix"));
    s->terug = s->matrix.omgekeerd();
    if (!s->terug) return nullptr;
    return s;
  }
  if (!getallen(doc, doc.in(o, "Coords"), s->coords, s->type == 2 ? 4 : 6)) return nullptr;
  getallen(doc, doc.in(o, "Domain"), s->domein, 2);
  if (auto e = doc.in(o, "Extend"); e && e->soort == Soort::Rij && e->rij.size() >= 2) {
    for (int i = 0; i < 2; ++i) {
      auto b = doc.los(e->rij[i]);
      s->verleng[i] = b && b->soort == Soort::Bool && b->waarheid;
    }
  }
  if (s->type == 3 && (s->coords[2] < 0 || s->coords[5] < 0)) return nullptr;
  s->tabel.resize(tabel_stappen);
  for (int i = 0; i < tabel_stappen; ++i) {
    double t = s->domein[0] + (s->domein[1] - s->domein[0]) * i / (tabel_stappen - 1);
    s->tabel[i] = kleur_bij(*s, &t);
  }
  return s;
}

bool schaduw_kleur(const Schaduw& s, double x, double y, Kleur& k) {
  if (s.bbox && (x < s.bbox->links || x > s.bbox->rechts || y < s.bbox->onder || y > s.bbox->boven)) return false;
  double par = 0;  // along the parameter, 0..1
  if (s.type == 1) {
    double u, v;
    s.terug->pas_toe(x, y, u, v);
    if (u < std::min(s.domein[0], s.domein[1]) || u > std::max(s.domein[0], s.domein[1]) ||
        v < std::min(s.domein[2], s.domein[3]) || v > std::max(s.domein[2], s.domein[3]))
      return false;
    double in[2] = {u, v};
    k = kleur_bij(s, in);
    return true;
  }
  if (s.type == 2) {
    double dx = s.coords[2] - s.coords[0], dy = s.coords[3] - s.coords[1];
    double l2 = dx * dx + dy * dy;
    par = l2 > 0 ? ((x - s.coords[0]) * dx + (y - s.coords[1]) * dy) / l2 : 0;
    if (par < 0) {
      if (!s.verleng[0]) return false;
      par = 0;
    } else if (par > 1) {
      if (!s.verleng[1]) return false;
      par = 1;
    }
  } else {
    // The largest s whose circle, centre and radius interpolated between
    // the two, passes through the point with a radius of at least 0.
    const double x0 = s.coords[0], y0 = s.coords[1], r0 = s.coords[2];
    const double cdx = s.coords[3] - x0, cdy = s.coords[4] - y0, dr = s.coords[5] - r0;
    const double pdx = x - x0, pdy = y - y0;
    const double a = cdx * cdx + cdy * cdy - dr * dr;
    const double b = pdx * cdx + pdy * cdy + r0 * dr;
    const double c = pdx * pdx + pdy * pdy - r0 * r0;
    double kandidaten[2];
    int n = 0;
    if (std::fabs(a) < 1e-12) {
      if (b == 0) return false;
      kandidaten[n++] = c / (2 * b);
    } else {
      double d = b * b - a * c;
      if (d < 0) return false;
      double w = std::sqrt(d);
      double s1 = (b + w) / a, s2 = (b - w) / a;
      kandidaten[n++] = std::max(s1, s2);
      kandidaten[n++] = std::min(s1, s2);
    }
    bool gevonden = false;
    for (int i = 0; i < n && !gevonden; ++i) {
      double t = kandidaten[i];
      if (!std::isfinite(t) || r0 + t * dr < 0) continue;
      if (t > 1) {
        if (!s.verleng[1]) continue;
        par = 1;
      } else if (t < 0) {
        if (!s.verleng[0]) continue;
        par = 0;
      } else {
        par = t;
      }
      gevonden = true;
    }
    if (!gevonden) return false;
  }
  int i = static_cast<int>(par * (tabel_stappen - 1) + 0.5);
  k = s.tabel[std::clamp(i, 0, tabel_stappen - 1)];
  return true;
}

}  // namespace pdfmotor
