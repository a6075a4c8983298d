// Annotations drawn on a page.
#include "pdfmotor/annotaties.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pdfmotor/doek.h"
#include "pdfmotor/filters.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/kleurruimten.h"
#include "pdfmotor/paden.h"
#include "pdfmotor/tekenen.h"

namespace pdfmotor {

namespace {

// A link without an appearance stream shows its border, as PDFium draws it:
// inside /Rect, as wide as /BS /W or /Border's third number (1 when neither
// is there), in the colour of /C (blue when there is none), solid, dashed
// (/BS /S /D with /D, or /Border's fourth element) or only underlined
// (/BS /S /U).
void teken_linkrand(Doek& doek, Document& doc, const ObjPtr& a, const Matrix& naar_apparaat) {
  Rechthoek r;
  if (!rechthoek_van(doc, a->veld("Rect"), r)) return;
  double w = 1;
  char stijl = 'S';
  std::vector<double> streep;
  // Replaces the pattern only when d is an array, so a default set beforehand survives a missing
  // /D. At most 16 elements are kept.
  auto lees_streep = [&](const ObjPtr& d) {
    if (!d || d->soort != Soort::Rij) return;
    streep.clear();
    for (const auto& x : d->rij)
      if (streep.size() < 16) streep.push_back(getal_van(doc.los(x), 0));
  };
  // A /BS dictionary wins outright: /Border is then not read, even for a width that /BS lacks.
  if (auto bs = doc.in(a, "BS"); bs && bs->is_woordenboek()) {
    w = getal_van(doc.in(bs, "W"), 1);
    if (auto s = doc.in(bs, "S"); s && s->soort == Soort::Naam && !s->tekst.empty()) stijl = s->tekst[0];
    if (stijl == 'D') {
      streep = {3};
      lees_streep(doc.in(bs, "D"));
    }
  } else if (auto rand = doc.in(a, "Border"); rand && rand->soort == Soort::Rij) {
    // A /Border array with fewer than three elements gives width 0 and so no border, unlike a
    // missing /Border, which keeps the width of 1.
    w = rand->rij.size() > 2 ? getal_van(doc.los(rand->rij[2]), 0) : 0;
    if (rand->rij.size() > 3) {
      lees_streep(doc.los(rand->rij[3]));
      if (!streep.empty()) stijl = 'D';
    }
  }
  // At most half the shorter side, so the inner rectangle of the ring can't turn inside out: a 100
  // by 10 box with width 8 gets 5.
  w = std::min(w, std::min(r.rechts - r.links, r.boven - r.onder) / 2);
  if (!(w > 0)) return;
  Kleur k{0, 0, 1};
  if (auto c = doc.in(a, "C"); c && c->soort == Soort::Rij) {
    std::vector<double> v;
    for (const auto& x : c->rij) v.push_back(std::clamp(getal_van(doc.los(x), 0), 0.0, 1.0));
    if (v.size() == 1) k = {v[0], v[0], v[0]};
    else if (v.size() == 3) k = {v[0], v[1], v[2]};
    else if (v.size() == 4) k = cmyk_naar_rgb(v[0], v[1], v[2], v[3]);
    else k = {0, 0, 0};
  }
  // Points are worked out in page space and mapped one by one, so the border stays right on a
  // turned page.
  auto apparaat = [&](double x, double y) {
    std::pair<double, double> p;
    naar_apparaat.pas_toe(x, y, p.first, p.second);
    return p;
  };
  auto rechthoek = [&](double l, double o, double rr, double b) {
    return std::vector<std::pair<double, double>>{apparaat(l, o), apparaat(rr, o), apparaat(rr, b), apparaat(l, b)};
  };
  if (stijl == 'U') {
    vul(doek, {rechthoek(r.links, r.onder, r.rechts, r.onder + w)}, false, k, 1);
    return;
  }
  double totaal = 0;
  for (double d : streep) totaal += std::max(d, 0.0);
  // A pattern adding up to 0, or an empty one, is drawn solid. The dash loop below relies on this:
  // it reads streep[0] and would never advance if every length were 0.
  if (stijl != 'D' || !(totaal > 0)) {
    // The ring between Rect and Rect made smaller by the width.
    vul(doek, {rechthoek(r.links, r.onder, r.rechts, r.boven), rechthoek(r.links + w, r.onder + w, r.rechts - w, r.boven - w)},
        true, k, 1);
    return;
  }
  // Dashes along the middle of the border, the pattern running on around the corners.
  double h = w / 2;
  std::pair<double, double> hoeken[5] = {{r.links + h, r.onder + h}, {r.rechts - h, r.onder + h}, {r.rechts - h, r.boven - h},
                                         {r.links + h, r.boven - h}, {r.links + h, r.onder + h}};
  std::vector<std::vector<std::pair<double, double>>> lijnen;
  size_t i = 0;
  // The pattern's place (i, over, aan) is kept outside the loop over the sides. With pattern {3},
  // a side of 10 gets dashes at 0-3 and 6-9, and the 2 left of the last gap open the next side.
  double over = std::max(streep[0], 0.0);
  bool aan = true;
  for (int z = 0; z < 4; ++z) {
    auto [ax, ay] = hoeken[z];
    auto [bx, by] = hoeken[z + 1];
    double lengte = std::hypot(bx - ax, by - ay), pos = 0;
    while (pos < lengte && lijnen.size() < 10000) {
      double stap = std::min(over, lengte - pos);
      if (aan && stap > 0) {
        double t0 = pos / lengte, t1 = (pos + stap) / lengte;
        lijnen.push_back({apparaat(ax + (bx - ax) * t0, ay + (by - ay) * t0), apparaat(ax + (bx - ax) * t1, ay + (by - ay) * t1)});
      }
      pos += stap;
      over -= stap;
      // The small margin absorbs rounding left by the repeated subtraction.
      if (over <= 1e-9) {
        // aan flips apart from the index, so a pattern of odd length swaps dashes and gaps on each
        // pass: {3} gives 3 on, 3 off.
        i = (i + 1) % streep.size();
        over = std::max(streep[i], 0.0);
        aan = !aan;
      }
    }
  }
  // The points are already in device space, so the width is scaled too, by the root of the
  // determinant: a scale of 2 on both axes gives 2.
  double schaal = std::sqrt(std::fabs(naar_apparaat.a * naar_apparaat.d - naar_apparaat.b * naar_apparaat.c));
  strijk(doek, lijnen, w * schaal, k, 1);
}

}  // namespace

// Goes through /Annots in order, so later annotations are drawn over earlier ones. One that can't
// be drawn is skipped without stopping the rest.
void teken_annotaties(Doek& doek, Document& doc, const PaginaInfo& p, const Matrix& naar_apparaat, bool widgets,
                      bool anderen) {
  auto annots = doc.in(p.dict, "Annots");
  if (!annots || annots->soort != Soort::Rij) return;
  for (auto& a0 : annots->rij) {
    auto a = doc.los(a0);
    if (!a || !a->is_woordenboek()) continue;
    auto sub = doc.in(a, "Subtype");
    bool is_widget = sub && sub->is_naam("Widget");
    if ((is_widget && !widgets) || (!is_widget && !anderen)) continue;
    if (sub && sub->is_naam("Popup")) continue;
    int f = naar_int(getal_van(doc.in(a, "F"), 0));
    if (f & (1 | 2 | 32)) continue;  // invisible, hidden, no view
    auto ap = doc.in(a, "AP");
    auto n = doc.in(ap, "N");
    ObjPtr stroom;
    if (n && n->soort == Soort::Stroom) stroom = n;
    else if (n && n->is_woordenboek()) {
      // /N may hold one stream per state, as for a checkbox; /AS names the one to draw, and
      // without it there is none.
      auto as = doc.in(a, "AS");
      if (as && as->soort == Soort::Naam) stroom = doc.in(n, as->tekst);
    }
    if (!stroom && sub && sub->is_naam("Link")) {
      teken_linkrand(doek, doc, a, naar_apparaat);
      continue;
    }
    if (!stroom || stroom->soort != Soort::Stroom) continue;
    Rechthoek rect, bbox;
    if (!rechthoek_van(doc, a->veld("Rect"), rect) || !rechthoek_van(doc, stroom->veld("BBox"), bbox)) continue;
    Matrix fm = matrix_van(doc, stroom->veld("Matrix"));
    // Map the transformed BBox onto Rect.
    double xs[4], ys[4];
    // All four corners are needed, as /Matrix may turn or slant the box.
    fm.pas_toe(bbox.links, bbox.onder, xs[0], ys[0]);
    fm.pas_toe(bbox.rechts, bbox.onder, xs[1], ys[1]);
    fm.pas_toe(bbox.links, bbox.boven, xs[2], ys[2]);
    fm.pas_toe(bbox.rechts, bbox.boven, xs[3], ys[3]);
    double bx0 = std::min({xs[0], xs[1], xs[2], xs[3]}), bx1 = std::max({xs[0], xs[1], xs[2], xs[3]});
    double by0 = std::min({ys[0], ys[1], ys[2], ys[3]}), by1 = std::max({ys[0], ys[1], ys[2], ys[3]});
    if (bx1 - bx0 <= 0 || by1 - by0 <= 0) continue;
    double sx = (rect.rechts - rect.links) / (bx1 - bx0), sy = (rect.boven - rect.onder) / (by1 - by0);
    // Scales, then shifts: a box from 10 to 60 onto a Rect from 100 to 200 gives sx 2 and shift
    // 80, so 10 lands on 100 and 60 on 200.
    Matrix a_m{sx, 0, 0, sy, rect.links - bx0 * sx, rect.onder - by0 * sy};
    // The form's own matrix comes first, then the fit onto Rect. naar_apparaat is left out here
    // because teken_inhoud receives it separately.
    Matrix ctm = fm.maal(a_m);
    auto data = pak_uit(doc, stroom);
    if (!data) continue;
    Inhoud inhoud;
    interpreteer(doc, *data, doc.in(stroom, "Resources"), ctm, inhoud, false, false);
    teken_inhoud(doek, doc, inhoud.tekeningen, naar_apparaat);
  }
}

}  // namespace pdfmotor
