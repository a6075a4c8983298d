// The content-stream interpreter: graphics and text state, paths, images,
// form XObjects and text showing. It produces the characters of the text
// layer and the drawing list that the renderer paints.
#include "pdfmotor/inhoud.h"

#include <algorithm>
#include <cmath>

#include "kern/unicode.h"
#include "pdfmotor/document.h"
#include "pdfmotor/filters.h"
#include "pdfmotor/fpdf_api.h"
#include "pdfmotor/lettertypen.h"
#include "pdfmotor/lettervormen.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

Rechthoek pad_doos(const std::vector<PadDeel>& pad) {
  Rechthoek r{1e300, 1e300, -1e300, -1e300};
  for (const auto& d : pad) {
    const int n = d.soort == PadDeel::Bezier ? 3 : (d.soort == PadDeel::Sluit ? 0 : 1);
    for (int i = 0; i < n; ++i) {
      r.links = std::min(r.links, d.x[i]);
      r.rechts = std::max(r.rechts, d.x[i]);
      r.onder = std::min(r.onder, d.y[i]);
      r.boven = std::max(r.boven, d.y[i]);
    }
  }
  return r;
}

namespace {

struct Staat {
  Matrix ctm;
  Kleur vul, lijn;
  double lijndikte = 1;
  double alpha_vul = 1, alpha_lijn = 1;
  // text state
  std::shared_ptr<Lettertype> letter;
  double grootte = 0;
  double tc = 0, tw = 0, th = 1, tl = 0, ts = 0;
  int tr = 0;
  std::optional<Rechthoek> knip;
  int vul_componenten = 1, lijn_componenten = 1;
  bool vul_patroon = false;
};

struct Machine {
  Document& doc;
  Inhoud& uit;
  bool alleen_tekst;
  std::vector<Staat> stapel;
  size_t bodem = 0;  // Q never pops below the level at which the form or glyph began
  Staat st;
  Matrix tm, tlm;
  std::vector<PadDeel> pad;  // in user space of the moment it was built (we store page space)
  double huidig_x = 0, huidig_y = 0;
  bool knip_volgend = false;
  size_t operaties = 0;
  std::set<const Obj*> formen_bezig;
  std::unordered_map<const Obj*, std::shared_ptr<Lettertype>> letters;
  int diepte = 0;
  bool bovenste = true;  // collecting top-level object types
  bool tekst_object_gemeld = false;
  int tekst_objecten = 0;  // text-showing operators so far
  double kerning = 0;      // the last TJ number not yet followed by a glyph
  // Glyphs shown in a clipping render mode since BT; at ET they clip.
  std::optional<Rechthoek> tekst_knip;
  bool tekst_knipt = false;

  void meld_object(int type, const ObjPtr& beeld = nullptr) {
    if (bovenste && diepte == 0) {
      uit.objecten.push_back(type);
      uit.object_beelden.push_back(beeld);
    }
  }

  std::shared_ptr<Lettertype> letter_van(const ObjPtr& d) {
    auto it = letters.find(d.get());
    if (it != letters.end()) return it->second;
    auto l = laad_lettertype(doc, d);
    letters[d.get()] = l;
    return l;
  }

  void punt(double x, double y, double& px, double& py) const { st.ctm.pas_toe(x, y, px, py); }

  // A path in page space drawn with the current colours, line width,
  // transparency and clip.
  void voeg_pad_toe(std::vector<PadDeel> delen, bool vullen, bool strijken, bool evenoneven) {
    Tekening t;
    t.soort = Tekening::Pad;
    t.pad = std::move(delen);
    t.vullen = vullen;
    t.strijken = strijken;
    t.evenoneven = evenoneven;
    t.vulkleur = st.vul;
    t.lijnkleur = st.lijn;
    double sx = std::hypot(st.ctm.a, st.ctm.b), sy = std::hypot(st.ctm.c, st.ctm.d);
    t.lijndikte = st.lijndikte * std::sqrt(std::max(sx * sy, 0.0));
    t.alpha_vul = st.alpha_vul;
    t.alpha_lijn = st.alpha_lijn;
    t.knip = st.knip;
    uit.tekeningen.push_back(std::move(t));
  }

  void teken_pad(bool vullen, bool strijken, bool evenoneven) {
    if (knip_volgend) {
      Rechthoek r = pdfmotor::pad_doos(pad);
      if (r.links <= r.rechts) {
        if (st.knip) {
          r.links = std::max(r.links, st.knip->links);
          r.onder = std::max(r.onder, st.knip->onder);
          r.rechts = std::min(r.rechts, st.knip->rechts);
          r.boven = std::min(r.boven, st.knip->boven);
          if (r.links > r.rechts) r.rechts = r.links;
          if (r.onder > r.boven) r.boven = r.onder;
        }
        st.knip = r;
      }
      knip_volgend = false;
    }
    if ((vullen || strijken) && !pad.empty()) {
      meld_object(FPDF_PAGEOBJ_PATH);
      if (!alleen_tekst && !(vullen && st.vul_patroon && !strijken)) {
        voeg_pad_toe(pad, vullen, strijken, evenoneven);
      }
    }
    pad.clear();
  }

  void beeld(const ObjPtr& stroom) {
    meld_object(FPDF_PAGEOBJ_IMAGE, stroom);
    if (alleen_tekst) return;
    Tekening t;
    t.soort = Tekening::Beeld;
    t.beeld = stroom;
    t.ctm = st.ctm;
    t.knip = st.knip;
    t.vulkleur = st.vul;
    t.alpha_vul = st.alpha_vul;
    uit.tekeningen.push_back(std::move(t));
  }

  static Kleur kleur_uit(const std::vector<double>& v) {
    Kleur k;
    auto c = [](double x) { return std::clamp(std::isfinite(x) ? x : 0.0, 0.0, 1.0); };
    if (v.size() >= 4) {
      k.r = (1 - c(v[0])) * (1 - c(v[3]));
      k.g = (1 - c(v[1])) * (1 - c(v[3]));
      k.b = (1 - c(v[2])) * (1 - c(v[3]));
    } else if (v.size() == 3) {
      k.r = c(v[0]);
      k.g = c(v[1]);
      k.b = c(v[2]);
    } else if (v.size() == 1) {
      k.r = k.g = k.b = c(v[0]);
    }
    return k;
  }

  void toon_tekst(std::string_view s) {
    if (!st.letter) st.letter = standaard_lettertype("Helvetica");
    if (!tekst_object_gemeld) {
      meld_object(FPDF_PAGEOBJ_TEXT);
      tekst_object_gemeld = true;
    }
    auto codes = st.letter->ontleed(s);
    // Render modes: 0 fill, 1 stroke, 2 both, 3 nothing; 4-7 the same and
    // then add to the clip.
    int modus = st.tr >= 0 && st.tr <= 7 ? st.tr : 0;
    bool vullen = modus == 0 || modus == 2 || modus == 4 || modus == 6;
    bool strijken = modus == 1 || modus == 2 || modus == 5 || modus == 6;
    bool knippen = modus >= 4;
    Lettervormen* vormen = nullptr;
    if (!alleen_tekst && !st.letter->type3 && (vullen || strijken || knippen)) {
      if (!st.letter->vormen_gezocht) {
        st.letter->vormen = lettervormen_van(doc, *st.letter);
        st.letter->vormen_gezocht = true;
      }
      vormen = st.letter->vormen.get();
    }
    std::vector<PadDeel> glyphs;
    for (auto& k : codes) {
      double w0 = k.breedte / 1000.0;
      // The text rendering matrix without the font size.
      Matrix schaal{st.th, 0, 0, 1, 0, st.ts};
      Matrix trm = schaal.maal(tm).maal(st.ctm);
      Teken t;
      t.unicode = std::move(k.unicode);
      t.code = k.code;
      t.grootte = st.grootte;
      t.matrix = trm;
      // In vertical writing the glyph's origin lies the position vector
      // away from the pen.
      const bool verticaal = st.letter->samengesteld && st.letter->verticaal;
      const double ox = verticaal ? -k.vx / 1000 * st.grootte : 0, oy = verticaal ? -k.vy / 1000 * st.grootte : 0;
      trm.pas_toe(ox, oy, t.x, t.y);
      trm.pas_toe(0, 0, t.pen_x, t.pen_y);
      t.verticaal = verticaal;
      t.letter = st.letter;
      t.onzichtbaar = st.tr == 3 || st.tr == 7;
      Matrix tm_ctm = tm.maal(st.ctm);
      t.object = tekst_objecten;
      t.kerning = kerning;
      kerning = 0;
      t.tekenafstand = st.tc * std::hypot(tm_ctm.a, tm_ctm.b);
      t.grootte_h = st.grootte * std::hypot(tm_ctm.a, tm_ctm.c);
      double spatie = (k.bytes == 1 && k.code == 32) ? st.tw : 0;
      double tx = (w0 * st.grootte + st.tc + spatie) * st.th;
      double ty = 0;
      if (verticaal) {
        tx = 0;
        ty = k.w1 / 1000 * st.grootte + st.tc + spatie;
        // The glyph's square in the column as PDFium gives it: a font size
        // wide around the pen, the advance high, in page units unturned.
        t.cel.links = t.x + (k.vx - 500) / 1000 * st.grootte;
        t.cel.rechts = t.cel.links + st.grootte;
        t.cel.boven = t.y + k.vy / 1000 * st.grootte;
        t.cel.onder = t.cel.boven + k.w1 / 1000 * st.grootte;
        if (t.cel.onder > t.cel.boven) std::swap(t.cel.onder, t.cel.boven);
        if (t.cel.links > t.cel.rechts) std::swap(t.cel.links, t.cel.rechts);
      }
      t.voortgang = w0 * st.grootte;
      // Box from the font's ascent and descent, at the glyph's origin.
      double x0 = ox, x1 = ox + w0 * st.grootte;
      double y0 = oy + st.letter->daal * st.grootte, y1 = oy + st.letter->stijg * st.grootte;
      if (st.letter->type3) {
        y0 = 0;
        y1 = std::fabs(st.letter->lettermatrix.d) * 1000 * st.grootte * 0.8;
      }
      if (verticaal && t.unicode.size() == 1 && unicode::is_witruimte(t.unicode[0])) {
        // A space has no outline to measure: PDFium's box then runs from
        // the origin across by the vertical advance, a thousandth of the
        // size high.
        x0 = ox + k.w1 / 1000 * st.grootte, x1 = ox;
        y0 = oy, y1 = oy + st.grootte / 1000;
      }
      double xs[4], ys[4];
      trm.pas_toe(x0, y0, xs[0], ys[0]);
      trm.pas_toe(x1, y0, xs[1], ys[1]);
      trm.pas_toe(x0, y1, xs[2], ys[2]);
      trm.pas_toe(x1, y1, xs[3], ys[3]);
      t.doos.links = std::min({xs[0], xs[1], xs[2], xs[3]});
      t.doos.rechts = std::max({xs[0], xs[1], xs[2], xs[3]});
      t.doos.onder = std::min({ys[0], ys[1], ys[2], ys[3]});
      t.doos.boven = std::max({ys[0], ys[1], ys[2], ys[3]});
      if (st.letter->type3 && !alleen_tekst && !t.onzichtbaar) type3_glyph(k.code, schaal.maal(tm).maal(st.ctm));
      if (vormen && glyphs.size() < 4'000'000)
        if (const auto* omtrek = glyph_omtrek(*vormen, *st.letter, k.code, t.unicode)) {
          Matrix g = Matrix{st.grootte, 0, 0, st.grootte, ox, oy}.maal(trm);
          for (PadDeel d : *omtrek) {
            for (int i = 0; i < 3; ++i) g.pas_toe(d.x[i], d.y[i], d.x[i], d.y[i]);
            glyphs.push_back(d);
          }
        }
      if (uit.tekens.size() < 5'000'000) uit.tekens.push_back(std::move(t));
      tm = Matrix{1, 0, 0, 1, tx, ty}.maal(tm);
    }
    if (glyphs.empty()) return;
    if (knippen) {
      tekst_knipt = true;
      Rechthoek r = tekst_knip.value_or(Rechthoek{1e300, 1e300, -1e300, -1e300});
      for (const auto& d : glyphs) {
        int n = d.soort == PadDeel::Bezier ? 3 : (d.soort == PadDeel::Sluit ? 0 : 1);
        for (int i = 0; i < n; ++i) {
          r.links = std::min(r.links, d.x[i]);
          r.rechts = std::max(r.rechts, d.x[i]);
          r.onder = std::min(r.onder, d.y[i]);
          r.boven = std::max(r.boven, d.y[i]);
        }
      }
      tekst_knip = r;
    }
    if (!vullen && !strijken) return;
    voeg_pad_toe(std::move(glyphs), vullen && !st.vul_patroon, strijken, false);
  }

  // At ET, glyphs shown in a clipping mode narrow the clip to their extent
  // (the engine clips to rectangles).
  void tekst_knip_toepassen() {
    if (!tekst_knipt) return;
    Rechthoek r = tekst_knip.value_or(Rechthoek{0, 0, 0, 0});
    if (st.knip) {
      r.links = std::max(r.links, st.knip->links);
      r.onder = std::max(r.onder, st.knip->onder);
      r.rechts = std::min(r.rechts, st.knip->rechts);
      r.boven = std::min(r.boven, st.knip->boven);
    }
    if (r.links > r.rechts) r.rechts = r.links;
    if (r.onder > r.boven) r.boven = r.onder;
    st.knip = r;
    tekst_knip.reset();
    tekst_knipt = false;
  }

  // A Type 3 glyph is a small content stream drawn in glyph space.
  void type3_glyph(uint32_t code, const Matrix& tekst_naar_pagina) {
    auto letter = st.letter;  // the glyph's own Tf may replace st.letter meanwhile
    const auto& l = *letter;
    if (code > 255 || !l.type3_procs || l.glyphnamen[code].empty() || diepte >= 8) return;
    auto proc = doc.in(l.type3_procs, l.glyphnamen[code]);
    if (!proc || proc->soort != Soort::Stroom || formen_bezig.count(proc.get())) return;
    auto data = pak_uit(doc, proc);
    if (!data) return;
    formen_bezig.insert(proc.get());
    size_t niveau = begin_eigen_niveau();
    Matrix grootte{st.grootte, 0, 0, st.grootte, 0, 0};
    st.ctm = l.lettermatrix.maal(grootte).maal(tekst_naar_pagina);
    Matrix tm_oud = tm, tlm_oud = tlm;
    bool bovenste_oud = bovenste;
    bovenste = false;  // the glyph's paths are not page objects of their own
    ++diepte;
    voer_uit(*data, l.type3_hulpbronnen);
    --diepte;
    bovenste = bovenste_oud;
    tm = tm_oud;
    tlm = tlm_oud;
    eind_eigen_niveau(niveau);
    formen_bezig.erase(proc.get());
  }

  void tj_rij(const Obj& rij) {
    for (auto& e : rij.rij) {
      if (!e) continue;
      if (e->soort == Soort::Tekst) toon_tekst(e->tekst);
      else if (e->soort == Soort::Getal) {
        // Down the column in vertical writing, along the line otherwise.
        double verschuiving = -e->getal / 1000.0 * st.grootte;
        if (st.letter && st.letter->samengesteld && st.letter->verticaal)
          tm = Matrix{1, 0, 0, 1, 0, verschuiving}.maal(tm);
        else
          tm = Matrix{1, 0, 0, 1, verschuiving * st.th, 0}.maal(tm);
        if (std::isfinite(e->getal)) kerning = e->getal;
      }
    }
    kerning = 0;
  }

  void volgende_regel() { tlm = Matrix{1, 0, 0, 1, 0, -st.tl}.maal(tlm), tm = tlm; }

  void voer_uit(std::string_view inhoud, const ObjPtr& hulpbronnen);

  // A form or glyph runs on a level of its own: the state is saved, its own
  // Q cannot pop what was saved before it began, and whatever it left saved
  // is dropped when it ends. Returns the floor to give back to eind_eigen_niveau.
  size_t begin_eigen_niveau() {
    stapel.push_back(st);
    size_t oud = bodem;
    bodem = stapel.size();
    return oud;
  }
  void eind_eigen_niveau(size_t oude_bodem) {
    stapel.resize(bodem);
    st = stapel.back();
    stapel.pop_back();
    bodem = oude_bodem;
  }

  void form(const ObjPtr& stroom, const ObjPtr& hulpbronnen_ouder) {
    if (diepte >= 16 || formen_bezig.count(stroom.get())) return;
    meld_object(FPDF_PAGEOBJ_FORM);
    auto data = pak_uit(doc, stroom);
    if (!data) return;
    formen_bezig.insert(stroom.get());
    size_t niveau = begin_eigen_niveau();
    Matrix m = matrix_van(doc, stroom->veld("Matrix"));
    st.ctm = m.maal(st.ctm);
    Rechthoek bb;
    if (rechthoek_van(doc, stroom->veld("BBox"), bb)) {
      double xs[4], ys[4];
      st.ctm.pas_toe(bb.links, bb.onder, xs[0], ys[0]);
      st.ctm.pas_toe(bb.rechts, bb.onder, xs[1], ys[1]);
      st.ctm.pas_toe(bb.links, bb.boven, xs[2], ys[2]);
      st.ctm.pas_toe(bb.rechts, bb.boven, xs[3], ys[3]);
      Rechthoek r{std::min({xs[0], xs[1], xs[2], xs[3]}), std::min({ys[0], ys[1], ys[2], ys[3]}),
                  std::max({xs[0], xs[1], xs[2], xs[3]}), std::max({ys[0], ys[1], ys[2], ys[3]})};
      if (st.knip) {
        r.links = std::max(r.links, st.knip->links);
        r.onder = std::max(r.onder, st.knip->onder);
        r.rechts = std::min(r.rechts, st.knip->rechts);
        r.boven = std::min(r.boven, st.knip->boven);
      }
      st.knip = r;
    }
    auto eigen = doc.in(stroom, "Resources");
    Matrix tm_oud = tm, tlm_oud = tlm;
    bool gemeld = tekst_object_gemeld;
    ++diepte;
    voer_uit(*data, eigen ? eigen : hulpbronnen_ouder);
    --diepte;
    tm = tm_oud;
    tlm = tlm_oud;
    tekst_object_gemeld = gemeld;
    eind_eigen_niveau(niveau);
    formen_bezig.erase(stroom.get());
  }
};

ObjPtr hulpbron(Document& doc, const ObjPtr& hulpbronnen, const char* soort, const std::string& naam) {
  auto groep = doc.in(hulpbronnen, soort);
  if (!groep || !groep->is_woordenboek()) return nullptr;
  return doc.in(groep, naam);
}

// Inline image: "BI <dict pairs> ID <data> EI".
ObjPtr lees_inline_beeld(Document& doc, Lezer& l) {
  auto d = maak_woordenboek();
  static const std::map<std::string, std::string> afkortingen = {
      {"BPC", "BitsPerComponent"}, {"CS", "ColorSpace"}, {"D", "Decode"}, {"DP", "DecodeParms"},
      {"F", "Filter"},             {"H", "Height"},      {"W", "Width"},  {"IM", "ImageMask"},
      {"I", "Interpolate"},        {"L", "Length"}};
  static const std::map<std::string, std::string> namen = {
      {"G", "DeviceGray"}, {"RGB", "DeviceRGB"}, {"CMYK", "DeviceCMYK"}, {"I", "Indexed"},
      {"AHx", "ASCIIHexDecode"}, {"A85", "ASCII85Decode"}, {"LZW", "LZWDecode"}, {"Fl", "FlateDecode"},
      {"RL", "RunLengthDecode"}, {"CCF", "CCITTFaxDecode"}, {"DCT", "DCTDecode"}};
  int n = 0;
  while (!l.einde() && n++ < 100) {
    l.spaties();
    std::string k = l.kijk_woord();
    if (k == "ID" || k.empty()) break;
    if (k[0] != '/') {
      l.woord();
      continue;
    }
    l.woord();
    auto v = l.lees_object(1);
    if (!v) break;
    std::string sleutel = k.substr(1);
    if (auto it = afkortingen.find(sleutel); it != afkortingen.end()) sleutel = it->second;
    if (v->soort == Soort::Naam)
      if (auto it = namen.find(v->tekst); it != namen.end()) v->tekst = it->second;
    d->woorden[sleutel] = v;
  }
  l.woord();  // ID
  if (l.pos < l.s.size() && is_spatie(l.s[l.pos])) ++l.pos;
  // Find EI surrounded by white space.
  size_t begin = l.pos;
  size_t p = begin;
  size_t eind = l.s.size();
  while (p + 1 < l.s.size()) {
    if (l.s[p] == 'E' && l.s[p + 1] == 'I' && (p == 0 || is_spatie(l.s[p - 1])) &&
        (p + 2 >= l.s.size() || is_spatie(l.s[p + 2]) || is_scheiding(l.s[p + 2]))) {
      eind = p;
      break;
    }
    ++p;
  }
  d->soort = Soort::Stroom;
  d->data = std::string(l.s.substr(begin, eind - begin));
  l.pos = std::min(l.s.size(), eind + 2);
  (void)doc;
  return d;
}

void Machine::voer_uit(std::string_view inhoud, const ObjPtr& hulpbronnen) {
  Lezer l{inhoud, 0};
  std::vector<ObjPtr> ops;
  auto getal = [&](size_t i) -> double {
    if (i >= ops.size()) return 0;
    double v = getal_van(ops[i], 0);
    return std::isfinite(v) ? v : 0;
  };
  auto getallen = [&]() {
    std::vector<double> v;
    for (auto& o : ops)
      if (o->soort == Soort::Getal) v.push_back(o->getal);
    return v;
  };
  while (!l.einde()) {
    if (++operaties > max_operaties) return;
    l.spaties();
    if (l.einde()) break;
    char c = inhoud[l.pos];
    size_t voor = l.pos;
    bool is_operand = c == '(' || c == '<' || c == '[' || c == '/' || c == '-' || c == '+' || c == '.' ||
                      (c >= '0' && c <= '9');
    if (c == '<' && l.pos + 1 < inhoud.size() && inhoud[l.pos + 1] == '<') is_operand = true;
    if (is_operand) {
      auto o = l.lees_object(0);
      if (o) {
        if (o->soort == Soort::Verwijzing) o = maak_null();
        ops.push_back(o);
        if (ops.size() > 10000) ops.erase(ops.begin());
      }
      if (l.pos == voor) ++l.pos;
      continue;
    }
    std::string op = l.woord();
    if (l.pos == voor) {
      ++l.pos;
      continue;
    }
    if (op == "BI") {
      auto b = lees_inline_beeld(doc, l);
      beeld(b);
      ops.clear();
      continue;
    }
    switch (op.size()) {
      default: break;
    }
    if (op == "q") {
      if (stapel.size() < 512) stapel.push_back(st);
    } else if (op == "Q") {
      if (stapel.size() > bodem) {
        st = stapel.back();
        stapel.pop_back();
      }
    } else if (op == "cm") {
      Matrix m{getal(0), getal(1), getal(2), getal(3), getal(4), getal(5)};
      if (ops.size() >= 6) st.ctm = m.maal(st.ctm);
    } else if (op == "w") {
      st.lijndikte = getal(0);
    } else if (op == "gs") {
      if (!ops.empty() && ops[0]->soort == Soort::Naam) {
        auto gs = hulpbron(doc, hulpbronnen, "ExtGState", ops[0]->tekst);
        if (gs && gs->is_woordenboek()) {
          if (auto ca = doc.in(gs, "ca"); ca && ca->soort == Soort::Getal) st.alpha_vul = std::clamp(ca->getal, 0.0, 1.0);
          if (auto ca = doc.in(gs, "CA"); ca && ca->soort == Soort::Getal) st.alpha_lijn = std::clamp(ca->getal, 0.0, 1.0);
          if (auto lw = doc.in(gs, "LW"); lw && lw->soort == Soort::Getal) st.lijndikte = lw->getal;
          auto f = doc.in(gs, "Font");
          if (f && f->soort == Soort::Rij && f->rij.size() >= 2) {
            auto fd = doc.los(f->rij[0]);
            if (fd && fd->is_woordenboek()) st.letter = letter_van(fd);
            st.grootte = getal_van(doc.los(f->rij[1]));
          }
        }
      }
    } else if (op == "m") {
      double x, y;
      punt(getal(0), getal(1), x, y);
      pad.push_back({PadDeel::Naar, {x}, {y}});
      huidig_x = getal(0);
      huidig_y = getal(1);
    } else if (op == "l") {
      double x, y;
      punt(getal(0), getal(1), x, y);
      pad.push_back({PadDeel::Lijn, {x}, {y}});
      huidig_x = getal(0);
      huidig_y = getal(1);
    } else if (op == "c" || op == "v" || op == "y") {
      double p[6];
      if (op == "c") {
        for (int i = 0; i < 6; ++i) p[i] = getal(i);
      } else if (op == "v") {
        p[0] = huidig_x; p[1] = huidig_y;
        for (int i = 0; i < 4; ++i) p[2 + i] = getal(i);
      } else {
        p[0] = getal(0); p[1] = getal(1); p[2] = getal(2); p[3] = getal(3); p[4] = getal(2); p[5] = getal(3);
      }
      PadDeel d{PadDeel::Bezier, {}, {}};
      for (int i = 0; i < 3; ++i) punt(p[2 * i], p[2 * i + 1], d.x[i], d.y[i]);
      pad.push_back(d);
      huidig_x = p[4];
      huidig_y = p[5];
    } else if (op == "h") {
      pad.push_back({PadDeel::Sluit, {}, {}});
    } else if (op == "re") {
      double x = getal(0), y = getal(1), w = getal(2), hh = getal(3);
      double px[4], py[4];
      punt(x, y, px[0], py[0]);
      punt(x + w, y, px[1], py[1]);
      punt(x + w, y + hh, px[2], py[2]);
      punt(x, y + hh, px[3], py[3]);
      pad.push_back({PadDeel::Naar, {px[0]}, {py[0]}});
      for (int i = 1; i < 4; ++i) pad.push_back({PadDeel::Lijn, {px[i]}, {py[i]}});
      pad.push_back({PadDeel::Sluit, {}, {}});
      huidig_x = x;
      huidig_y = y;
    } else if (op == "S") {
      teken_pad(false, true, false);
    } else if (op == "s") {
      pad.push_back({PadDeel::Sluit, {}, {}});
      teken_pad(false, true, false);
    } else if (op == "f" || op == "F") {
      teken_pad(true, false, false);
    } else if (op == "f*") {
      teken_pad(true, false, true);
    } else if (op == "B" || op == "b") {
      if (op == "b") pad.push_back({PadDeel::Sluit, {}, {}});
      teken_pad(true, true, false);
    } else if (op == "B*" || op == "b*") {
      if (op == "b*") pad.push_back({PadDeel::Sluit, {}, {}});
      teken_pad(true, true, true);
    } else if (op == "n") {
      teken_pad(false, false, false);
    } else if (op == "W" || op == "W*") {
      knip_volgend = true;
    } else if (op == "g" || op == "rg" || op == "k") {
      st.vul = kleur_uit(getallen());
      st.vul_patroon = false;
    } else if (op == "G" || op == "RG" || op == "K") {
      st.lijn = kleur_uit(getallen());
    } else if (op == "cs" || op == "CS") {
      int n = 1;
      bool patroon = false;
      if (!ops.empty() && ops[0]->soort == Soort::Naam) {
        const std::string& naam = ops[0]->tekst;
        if (naam == "DeviceRGB" || naam == "CalRGB") n = 3;
        else if (naam == "DeviceCMYK") n = 4;
        else if (naam == "Pattern") patroon = true;
        else {
          auto cs = hulpbron(doc, hulpbronnen, "ColorSpace", naam);
          if (cs && cs->soort == Soort::Rij && !cs->rij.empty()) {
            auto soort = doc.los(cs->rij[0]);
            if (soort && soort->is_naam("Pattern")) patroon = true;
            if (soort && (soort->is_naam("DeviceRGB") || soort->is_naam("CalRGB") || soort->is_naam("Lab"))) n = 3;
            if (soort && soort->is_naam("DeviceCMYK")) n = 4;
            if (soort && soort->is_naam("ICCBased") && cs->rij.size() > 1) {
              auto icc = doc.los(cs->rij[1]);
              n = naar_int(getal_van(doc.in(icc, "N"), 3), 3);
            }
          } else if (cs && cs->soort == Soort::Naam) {
            if (cs->is_naam("DeviceRGB")) n = 3;
            if (cs->is_naam("DeviceCMYK")) n = 4;
          }
        }
      }
      if (op == "cs") {
        st.vul_componenten = n;
        st.vul_patroon = patroon;
        st.vul = Kleur{};
      } else {
        st.lijn_componenten = n;
        st.lijn = Kleur{};
      }
    } else if (op == "sc" || op == "scn") {
      auto v = getallen();
      if (v.size() == 1 || v.size() == 3 || v.size() == 4) st.vul = kleur_uit(v);
      if (v.size() == 1 && st.vul_componenten == 1) {
        // Separation and DeviceN tints: a tint of 1 is full ink.
      }
    } else if (op == "SC" || op == "SCN") {
      auto v = getallen();
      if (v.size() == 1 || v.size() == 3 || v.size() == 4) st.lijn = kleur_uit(v);
    } else if (op == "BT") {
      tm = Matrix{};
      tlm = Matrix{};
      tekst_object_gemeld = false;
      tekst_knip.reset();
      tekst_knipt = false;
    } else if (op == "ET") {
      tekst_object_gemeld = false;
      tekst_knip_toepassen();
    } else if (op == "Tf") {
      if (ops.size() >= 2 && ops[0]->soort == Soort::Naam) {
        auto f = hulpbron(doc, hulpbronnen, "Font", ops[0]->tekst);
        st.letter = f && f->is_woordenboek() ? letter_van(f) : standaard_lettertype("Helvetica");
        st.grootte = getal(1);
      }
    } else if (op == "Tc") {
      st.tc = getal(0);
    } else if (op == "Tw") {
      st.tw = getal(0);
    } else if (op == "Tz") {
      st.th = getal(0) / 100.0;
    } else if (op == "TL") {
      st.tl = getal(0);
    } else if (op == "Ts") {
      st.ts = getal(0);
    } else if (op == "Tr") {
      st.tr = naar_int(getal(0));
    } else if (op == "Td") {
      tlm = Matrix{1, 0, 0, 1, getal(0), getal(1)}.maal(tlm);
      tm = tlm;
    } else if (op == "TD") {
      st.tl = -getal(1);
      tlm = Matrix{1, 0, 0, 1, getal(0), getal(1)}.maal(tlm);
      tm = tlm;
    } else if (op == "Tm") {
      if (ops.size() >= 6) {
        tlm = Matrix{getal(0), getal(1), getal(2), getal(3), getal(4), getal(5)};
        tm = tlm;
      }
    } else if (op == "T*") {
      volgende_regel();
    } else if (op == "Tj") {
      ++tekst_objecten;
      if (!ops.empty() && ops.back()->soort == Soort::Tekst) toon_tekst(ops.back()->tekst);
    } else if (op == "'") {
      ++tekst_objecten;
      volgende_regel();
      if (!ops.empty() && ops.back()->soort == Soort::Tekst) toon_tekst(ops.back()->tekst);
    } else if (op == "\"") {
      ++tekst_objecten;
      if (ops.size() >= 3) {
        st.tw = getal(0);
        st.tc = getal(1);
      }
      volgende_regel();
      if (!ops.empty() && ops.back()->soort == Soort::Tekst) toon_tekst(ops.back()->tekst);
    } else if (op == "TJ") {
      ++tekst_objecten;
      if (!ops.empty() && ops.back()->soort == Soort::Rij) tj_rij(*ops.back());
    } else if (op == "Do") {
      if (!ops.empty() && ops[0]->soort == Soort::Naam) {
        auto x = hulpbron(doc, hulpbronnen, "XObject", ops[0]->tekst);
        if (x && x->soort == Soort::Stroom) {
          auto sub = doc.in(x, "Subtype");
          if (sub && sub->is_naam("Image")) beeld(x);
          else if (sub && sub->is_naam("Form")) form(x, hulpbronnen);
        }
      }
    } else if (op == "sh") {
      meld_object(FPDF_PAGEOBJ_SHADING);
    }
    ops.clear();
  }
}

}  // namespace

void interpreteer(Document& doc, std::string_view inhoud, const ObjPtr& hulpbronnen, const Matrix& ctm, Inhoud& uit,
                  bool alleen_tekst) {
  Machine m{doc, uit, alleen_tekst, {}, 0, {}, {}, {}, {}, 0, 0, false, 0, {}, {}, 0, true, false, {}, false};
  m.st.ctm = ctm;
  m.voer_uit(inhoud, hulpbronnen);
}

std::string pagina_inhoud(Document& doc, const PaginaInfo& p) {
  auto c = doc.in(p.dict, "Contents");
  std::string uit;
  if (c && c->soort == Soort::Stroom) {
    auto d = pak_uit(doc, c);
    if (d) uit = std::move(*d);
  } else if (c && c->soort == Soort::Rij) {
    for (auto& e : c->rij) {
      auto s = doc.los(e);
      if (!s || s->soort != Soort::Stroom) continue;
      auto d = pak_uit(doc, s);
      if (d) {
        uit += *d;
        uit += '\n';
      }
      if (uit.size() > max_uitgepakt) break;
    }
  }
  return uit;
}

namespace {

// About as many characters as the content's literal strings hold bytes. The
// text layer gets its room at once instead of growing step by step, which on
// a page of a million characters copies them over and again into fresh memory.
size_t geschat_aantal_tekens(std::string_view data) {
  size_t n = 0;
  int diepte = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (diepte == 0) {
      if (c == '(') diepte = 1;
      continue;
    }
    if (c == '\\') ++i;
    else if (c == '(') ++diepte;
    else if (c == ')' && --diepte == 0) continue;
    ++n;
  }
  return n;
}

}  // namespace

Inhoud lees_pagina(Document& doc, const PaginaInfo& p, bool alleen_tekst) {
  Inhoud uit;
  std::string data = pagina_inhoud(doc, p);
  uit.tekens.reserve(std::min<size_t>(geschat_aantal_tekens(data), 2'000'000));
  interpreteer(doc, data, p.hulpbronnen, Matrix{}, uit, alleen_tekst);
  return uit;
}

}  // namespace pdfmotor
