// The content-stream interpreter: graphics and text state, paths, images,
// form XObjects and text showing. It produces the characters of the text
// layer and the drawing list that the renderer paints.
#include "pdfmotor/inhoud.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kern/unicode.h"
#include "pdfmotor/document.h"
#include "pdfmotor/filters.h"
#include "pdfmotor/fpdf_api.h"
#include "pdfmotor/kleurruimten.h"
#include "pdfmotor/lettertypen.h"
#include "pdfmotor/lettervormen.h"
#include "pdfmotor/mengen.h"
#include "pdfmotor/objecten.h"
#include "pdfmotor/schaduw.h"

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

void glyph_pad(const Tekening::GlyphPlek& g, std::vector<PadDeel>& uit) {
  if (!g.omtrek) return;
  for (PadDeel d : *g.omtrek) {
    for (int i = 0; i < 3; ++i) g.plaats.pas_toe(d.x[i], d.y[i], d.x[i], d.y[i]);
    uit.push_back(d);
  }
}

const std::vector<PadDeel>& pad_van(const Tekening& t, std::vector<PadDeel>& hulp) {
  if (t.glyphs.empty()) return t.pad;
  hulp.clear();
  for (const auto& g : t.glyphs) glyph_pad(g, hulp);
  return hulp;
}

bool mengt_met_onderlaag(const std::vector<Tekening>& tekeningen) {
  for (const auto& t : tekeningen) {
    if (t.mengwijze != 0) return true;
    if (t.soort == Tekening::Groep && t.groep && !t.groep->geisoleerd && mengt_met_onderlaag(t.groep->tekeningen))
      return true;
  }
  return false;
}

namespace {

// A page-space coordinate as the object list gives it: within float's range,
// not a number as 0.
float naar_float(double v) {
  if (!std::isfinite(v)) return 0.0f;
  const double grens = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(v, -grens, grens));
}

struct Staat {
  Matrix ctm;
  Kleur vul, lijn;
  double lijndikte = 1;
  uint8_t lijnkap = 0, lijnhoek = 0;
  double verstek = 10;
  std::vector<double> streep;  // empty: solid
  double streep_fase = 0;
  double alpha_vul = 1, alpha_lijn = 1;
  // text state
  std::shared_ptr<Lettertype> letter;
  double grootte = 0;
  double tc = 0, tw = 0, th = 1, tl = 0, ts = 0;
  int tr = 0;
  std::optional<Rechthoek> knip;
  std::shared_ptr<const KnipPad> knippad;
  std::shared_ptr<const KleurRuimte> vul_ruimte, lijn_ruimte;  // null: DeviceGray
  bool vul_patroon = false, lijn_patroon = false;
  bool vul_geen = false, lijn_geen = false;  // a Separation /None paints nothing
  // The pattern of the fill or stroke colour (a shading pattern, or a
  // tiling pattern's cell)
  std::shared_ptr<const Schaduw> vul_schaduw, lijn_schaduw;
  std::shared_ptr<const Patroon> vul_tegels, lijn_tegels;
  Matrix vul_patroon_matrix, lijn_patroon_matrix;
  // The space patterns are placed in: the page's, or the form's that draws
  Matrix patroon_basis;
  std::shared_ptr<const ZachtMasker> zacht;
  uint8_t mengwijze = 0;  // a Mengwijze
};

// Clips nest at most this deep as paths; deeper ones narrow only the box.
constexpr int max_knip_diepte = 32;
// Patterns' cells inside patterns at most this deep.
constexpr int max_patroon_diepte = 3;

// An operand on the interpreter's stack. Numbers, names and strings live in
// the operand itself; an array of only numbers and strings is a range of
// the stack's list of elements; other operands are objects.
struct Operand {
  Soort soort = Soort::Null;
  double getal = 0;
  std::string tekst;  // a string's bytes, or a name without its slash
  ObjPtr obj;
  uint32_t rij_begin = 0, rij_eind = 0;
};

// The operands read since the last operator: ops[b] to ops[b + n - 1].
// Slots are used again, so that the strings in them keep their room and
// reading allocates nothing once the stack has grown.
struct Operanden {
  std::vector<Operand> ops, delen;
  size_t b = 0, n = 0, nd = 0;
  static Operand& schoon(std::vector<Operand>& v, size_t plek) {
    if (plek == v.size()) v.emplace_back();
    Operand& o = v[plek];
    o.soort = Soort::Null;
    o.obj.reset();
    return o;
  }
  Operand& nieuw() { return schoon(ops, b + n++); }
  Operand& deel() { return schoon(delen, nd++); }
  const Operand& operator[](size_t i) const { return ops[b + i]; }
  void leeg() {
    for (size_t i = b; i < b + n; ++i) ops[i].obj.reset();
    b = n = nd = 0;
  }
  // The oldest operand dropped (the stack holds at most so many); now and
  // then the ones left move to the front.
  void vergeet_oudste() {
    ops[b].obj.reset();
    ++b, --n;
    if (b >= 4096) {
      std::rotate(ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(b), ops.begin() + static_cast<std::ptrdiff_t>(b + n));
      b = 0;
    }
  }
};

void lees_operand(Lezer& l, Operanden& st, Operand& o);
ObjPtr lees_inline_beeld(Document& doc, Lezer& l);

ObjPtr hulpbron(Document& doc, const ObjPtr& hulpbronnen, const char* soort, const std::string& naam);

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
  bool knip_evenoneven = false;
  size_t operaties = 0;
  int patroon_diepte = 0;
  // Whether the shown characters are kept in uit.tekens: drawing has no
  // use for them, and a page full of text holds thousands.
  bool met_tekens = true;
  std::set<const Obj*> formen_bezig;
  std::unordered_map<const Obj*, std::shared_ptr<Lettertype>> letters;
  // The outlines of the glyphs shown so far, by font, code and first Unicode
  // value (what picks a glyph's outline), shared by the drawings that show
  // them, with the fonts, so that no other font takes a font's address; the
  // font's own store of outlines may start afresh meanwhile.
  struct OmtrekSleutel {
    const Lettertype* letter;
    uint32_t code;
    char32_t teken;
    bool operator==(const OmtrekSleutel&) const = default;
  };
  struct OmtrekHash {
    size_t operator()(const OmtrekSleutel& k) const {
      return std::hash<const void*>()(k.letter) ^ (std::hash<uint64_t>()((uint64_t{k.code} << 32) | k.teken) * 31);
    }
  };
  struct Omtrek {
    std::shared_ptr<const Lettertype> letter;
    std::shared_ptr<const std::vector<PadDeel>> pad;
  };
  std::unordered_map<OmtrekSleutel, Omtrek, OmtrekHash> omtrekken;
  int diepte = 0;
  bool bovenste = true;  // collecting top-level object types
  std::optional<std::pair<double, double>> type3_oorsprong;  // within a Type 3 glyph: its origin in page space
  bool tekst_object_gemeld = false;
  int tekst_objecten = 0;  // text-showing operators so far
  bool kleur_vast = false;  // an uncoloured pattern's cell: its colour operators are ignored
  // Patterns and soft masks already made, by their object and the space and
  // colour they were made in: a page that sets the same one over and again
  // has it interpreted (and later drawn) once.
  struct Gemaakt {
    const Obj* obj;
    Matrix m;
    Kleur k;
    std::shared_ptr<const Patroon> tegels;
    std::shared_ptr<const ZachtMasker> zacht;
    std::shared_ptr<const Schaduw> schaduw;
  };
  std::vector<Gemaakt> gemaakt;
  // A shading read once per object (its colour table costs a thousand
  // function evaluations).
  std::shared_ptr<const Schaduw> schaduw_van(const ObjPtr& o, const ObjPtr& hulpbronnen) {
    auto sh = doc.los(o);
    if (!sh) return nullptr;
    if (const auto* g = al_gemaakt(sh.get(), Matrix{}, Kleur{}); g && g->schaduw) return g->schaduw;
    auto s = lees_schaduw(doc, sh, hulpbronnen);
    onthoud({sh.get(), Matrix{}, Kleur{}, nullptr, nullptr, s});
    return s;
  }
  static bool zelfde(const Matrix& a, const Matrix& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.e == b.e && a.f == b.f;
  }
  const Gemaakt* al_gemaakt(const Obj* o, const Matrix& m, const Kleur& k) const {
    for (const auto& g : gemaakt)
      if (g.obj == o && zelfde(g.m, m) && g.k.r == k.r && g.k.g == k.g && g.k.b == k.b) return &g;
    return nullptr;
  }
  void onthoud(Gemaakt g) {
    if (gemaakt.size() >= 64) gemaakt.erase(gemaakt.begin());
    gemaakt.push_back(std::move(g));
  }
  ObjPtr huidige_hulpbronnen;
  double kerning = 0;      // the last TJ number not yet followed by a glyph
  // Glyphs shown in a clipping render mode since BT; at ET they clip.
  std::vector<PadDeel> tekst_knip;
  bool tekst_knipt = false;
  // Operand stacks of runs that have ended, for the next run to use.
  std::vector<std::unique_ptr<Operanden>> vrije_operanden;

  // The facts of an object, or -1 when it is not on the object list (inside
  // a glyph, a pattern or a mask). Forms nest: what a listed form draws is
  // listed as its children.
  std::vector<int> vormen;
  int meld_object(int type, const ObjPtr& beeld = nullptr) {
    if (!bovenste || diepte != static_cast<int>(vormen.size())) return -1;
    if (diepte == 0) {
      uit.objecten.push_back(type);
      uit.object_beelden.push_back(beeld);
    }
    ObjectFeit f;
    f.type = type;
    f.ouder = vormen.empty() ? -1 : vormen.back();
    f.beeld = beeld;
    uit.feiten.push_back(f);
    return static_cast<int>(uit.feiten.size()) - 1;
  }
  // Widens the object's box and those of the forms around it.
  void breid_doos_uit(int feit, const Rechthoek& r) {
    if (!(r.links <= r.rechts && r.onder <= r.boven)) return;
    for (int i = feit; i >= 0 && i < static_cast<int>(uit.feiten.size()); i = uit.feiten[i].ouder) {
      Rechthoek& d = uit.feiten[i].doos;
      d.links = std::min(d.links, r.links);
      d.onder = std::min(d.onder, r.onder);
      d.rechts = std::max(d.rechts, r.rechts);
      d.boven = std::max(d.boven, r.boven);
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

  // A drawing of the given kind under the current clip, soft mask and fill
  // transparency.
  Tekening nieuwe_tekening(Tekening::Soort soort) const {
    Tekening t;
    t.soort = soort;
    t.knip = st.knip;
    t.knippad = st.knippad;
    t.zacht = st.zacht;
    t.alpha_vul = st.alpha_vul;
    t.mengwijze = st.mengwijze;
    t.glyph_oorsprong = type3_oorsprong;
    return t;
  }

  // A path in page space drawn with the current colours, line width,
  // transparency and clip.
  void voeg_pad_toe(std::vector<PadDeel> delen, bool vullen, bool strijken, bool evenoneven) {
    Tekening t = nieuwe_tekening(Tekening::Pad);
    t.pad = std::move(delen);
    t.vullen = vullen;
    t.strijken = strijken;
    t.evenoneven = evenoneven;
    t.vulkleur = st.vul;
    t.lijnkleur = st.lijn;
    double sx = std::hypot(st.ctm.a, st.ctm.b), sy = std::hypot(st.ctm.c, st.ctm.d);
    const double schaal = std::sqrt(std::max(sx * sy, 0.0));
    t.lijndikte = st.lijndikte * schaal;
    if (strijken) t.ctm = st.ctm;  // how the pen is shaped on the page
    t.lijnkap = st.lijnkap;
    t.lijnhoek = st.lijnhoek;
    t.verstek = st.verstek;
    if (strijken && !st.streep.empty() && std::isfinite(schaal) && schaal > 0) {
      t.streep = st.streep;
      for (double& d : t.streep) d *= schaal;
      t.streep_fase = st.streep_fase * schaal;
    }
    t.alpha_lijn = st.alpha_lijn;
    if (t.vullen && (st.vul_geen || (st.vul_patroon && !st.vul_schaduw && !st.vul_tegels))) t.vullen = false;
    if (t.strijken && (st.lijn_geen || (st.lijn_patroon && !st.lijn_schaduw && !st.lijn_tegels))) t.strijken = false;
    if (t.vullen && st.vul_patroon) {
      t.schaduw = st.vul_schaduw;
      t.patroon = st.vul_tegels;
      t.schaduw_matrix = st.vul_patroon_matrix;
      t.schaduw_achtergrond = true;
    }
    if (t.strijken && st.lijn_patroon) {
      // A stroke in a pattern: the outline drawn as its own filled path below.
      Tekening lijn = t;
      lijn.vullen = false;
      lijn.schaduw = st.lijn_schaduw;
      lijn.patroon = st.lijn_tegels;
      lijn.schaduw_matrix = st.lijn_patroon_matrix;
      lijn.schaduw_achtergrond = true;
      t.strijken = false;
      if (t.vullen) uit.tekeningen.push_back(std::move(t));
      uit.tekeningen.push_back(std::move(lijn));
      return;
    }
    if (!t.vullen && !t.strijken) return;
    uit.tekeningen.push_back(std::move(t));
  }

  // Line cap (LC), line join (LJ) or mitre limit (ML) from an operand or a
  // graphics state's entry; what is not a number leaves it as it was.
  void zet_lijnstijl(std::string_view sleutel, const ObjPtr& w) {
    if (w && w->soort == Soort::Getal) zet_lijnstijl(sleutel, w->getal);
  }
  void zet_lijnstijl(std::string_view sleutel, double v) {
    if (!std::isfinite(v)) return;
    if (sleutel == "ML") {
      st.verstek = std::max(v, 1.0);
    } else {
      if (v < 0 || v > 2) return;
      (sleutel == "LC" ? st.lijnkap : st.lijnhoek) = static_cast<uint8_t>(v);
    }
  }

  // A dash array and its phase. An array without a positive length, with a
  // negative or unreadable one, or longer than is sensible, gives a solid line.
  void zet_streep(const ObjPtr& rij, double fase) {
    std::vector<double> v;
    const bool rij_ok = rij && rij->soort == Soort::Rij && rij->rij.size() <= 64;
    if (rij_ok)
      for (const auto& e : rij->rij) v.push_back(getal_van(doc.los(e), -1));
    zet_streep(rij_ok, std::move(v), fase);
  }
  // The lengths as read (what is not a number as -1); rij_ok false: no array.
  void zet_streep(bool rij_ok, std::vector<double> v, double fase) {
    st.streep.clear();
    st.streep_fase = 0;
    if (!rij_ok || v.size() > 64) return;
    double som = 0;
    for (const double d : v) {
      if (!std::isfinite(d) || d < 0) return;
      som += d;
    }
    if (!(som > 0) || !std::isfinite(som)) return;
    if (v.size() % 2) v.insert(v.end(), v.begin(), v.end());
    st.streep = std::move(v);
    st.streep_fase = std::isfinite(fase) ? fase : 0;
  }

  // Whether the path is one rectangle with sides along the page's axes.
  static bool is_rechthoek(const std::vector<PadDeel>& p) {
    std::vector<std::pair<double, double>> punten;
    for (const auto& d : p) {
      if (d.soort == PadDeel::Bezier) return false;
      if (d.soort == PadDeel::Naar && !punten.empty()) return false;
      if (d.soort != PadDeel::Sluit) punten.emplace_back(d.x[0], d.y[0]);
    }
    if (punten.size() == 5 && punten[4] == punten[0]) punten.pop_back();
    if (punten.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
      auto a = punten[i], b = punten[(i + 1) % 4];
      if (a.first != b.first && a.second != b.second) return false;
    }
    return true;
  }

  // Narrows the clip to the inside of a path in page space.
  void knip_naar(const std::vector<PadDeel>& p, bool evenoneven) {
    Rechthoek r = pdfmotor::pad_doos(p);
    if (r.links > r.rechts) r = Rechthoek{0, 0, 0, 0};  // an empty path leaves nothing
    if (st.knip) {
      r.links = std::max(r.links, st.knip->links);
      r.onder = std::max(r.onder, st.knip->onder);
      r.rechts = std::min(r.rechts, st.knip->rechts);
      r.boven = std::min(r.boven, st.knip->boven);
    }
    if (r.links > r.rechts) r.rechts = r.links;
    if (r.onder > r.boven) r.boven = r.onder;
    st.knip = r;
    if (is_rechthoek(p)) return;
    int diepte_nu = st.knippad ? st.knippad->diepte : 0;
    if (diepte_nu >= max_knip_diepte) return;
    auto k = std::make_shared<KnipPad>();
    k->pad = p;
    k->evenoneven = evenoneven;
    k->doos = r;
    k->binnen = st.knippad;
    k->diepte = diepte_nu + 1;
    st.knippad = std::move(k);
  }

  void teken_pad(bool vullen, bool strijken, bool evenoneven) {
    if (knip_volgend) {
      if (!alleen_tekst) knip_naar(pad, knip_evenoneven);
      knip_volgend = false;
    }
    if ((vullen || strijken) && !pad.empty()) {
      if (int f = meld_object(FPDF_PAGEOBJ_PATH); f >= 0) {
        Rechthoek r = pad_doos(pad);
        if (strijken) {
          double sx = std::hypot(st.ctm.a, st.ctm.b), sy = std::hypot(st.ctm.c, st.ctm.d);
          double half = st.lijndikte * std::sqrt(std::max(sx * sy, 0.0)) / 2;
          if (std::isfinite(half) && half > 0) {
            r.links -= half;
            r.onder -= half;
            r.rechts += half;
            r.boven += half;
          }
        }
        breid_doos_uit(f, r);
        auto& punten = uit.feiten[f].punten;
        punten.reserve(pad.size());
        for (const auto& d : pad) {
          if (d.soort == PadDeel::Sluit) {
            if (!punten.empty()) punten.back().sluit = true;
            continue;
          }
          const int eind = d.soort == PadDeel::Bezier ? 2 : 0;
          punten.push_back({naar_float(d.x[eind]), naar_float(d.y[eind]), d.soort, false});
        }
        uit.feiten[f].delen = static_cast<int>(punten.size());
      }
      if (!alleen_tekst) voeg_pad_toe(pad, vullen, strijken, evenoneven);
    }
    pad.clear();
  }

  void beeld(const ObjPtr& stroom) {
    if (int f = meld_object(FPDF_PAGEOBJ_IMAGE, stroom); f >= 0) {
      // The unit square through the matrix.
      std::vector<PadDeel> hoeken;
      const double us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
      for (int i = 0; i < 4; ++i) {
        PadDeel d{PadDeel::Lijn, {}, {}};
        st.ctm.pas_toe(us[i], vs[i], d.x[0], d.y[0]);
        hoeken.push_back(d);
      }
      breid_doos_uit(f, pad_doos(hoeken));
    }
    if (alleen_tekst) return;
    Tekening t = nieuwe_tekening(Tekening::Beeld);
    t.beeld = stroom;
    t.ctm = st.ctm;
    t.vulkleur = st.vul;
    t.hulpbronnen = huidige_hulpbronnen;
    uit.tekeningen.push_back(std::move(t));
  }

  // sh: the shading over the whole of the clip.
  void schaduw_vlak(const ObjPtr& sh, const ObjPtr& hulpbronnen) {
    meld_object(FPDF_PAGEOBJ_SHADING);
    if (alleen_tekst) return;
    auto s = schaduw_van(sh, hulpbronnen);
    if (!s) return;
    Tekening t = nieuwe_tekening(Tekening::SchaduwVlak);
    t.schaduw = s;
    t.schaduw_matrix = st.ctm;
    uit.tekeningen.push_back(std::move(t));
  }

  // A soft mask of the graphics state: its group interpreted now, in the
  // space of the moment the state is set.
  void zet_zacht_masker(const ObjPtr& sm, const ObjPtr& hulpbronnen) {
    st.zacht.reset();
    if (!sm || !sm->is_woordenboek() || alleen_tekst || patroon_diepte >= max_patroon_diepte || diepte >= 16) return;
    auto groep = doc.in(sm, "G");
    if (!groep || groep->soort != Soort::Stroom || formen_bezig.count(groep.get())) return;
    if (const auto* g = al_gemaakt(sm.get(), st.ctm, Kleur{}); g && g->zacht) {
      st.zacht = g->zacht;
      return;
    }
    auto z = std::make_shared<ZachtMasker>();
    auto s_naam = doc.in(sm, "S");
    z->luminantie = !(s_naam && s_naam->is_naam("Alpha"));
    if (auto bc = doc.in(sm, "BC"); bc && bc->soort == Soort::Rij && z->luminantie) {
      std::vector<double> v;
      for (const auto& e : bc->rij) v.push_back(getal_van(doc.los(e), 0));
      // In the group's colour space; by their count otherwise.
      auto groep_d = doc.in(groep, "Group");
      KleurRuimte ruimte = lees_kleurruimte(doc, groep_d ? groep_d->veld("CS") : nullptr, hulpbronnen);
      if (groep_d && groep_d->veld("CS") && static_cast<int>(v.size()) >= ruimte.n && ruimte.n > 0)
        z->achtergrond = naar_rgb(ruimte, v.data());
      else
        z->achtergrond = kleur_uit(v);
    }
    if (auto tr = doc.in(sm, "TR"); tr && !tr->is_naam("Identity")) {
      auto f = lees_functie(doc, tr);
      if (f && f->n_in == 1 && f->n_uit >= 1) {
        z->overdracht.resize(256);
        for (int i = 0; i < 256; ++i) {
          double in = i / 255.0, uit_[max_functie_uitgangen] = {};
          bereken(*f, &in, uit_);
          z->overdracht[i] = static_cast<uint8_t>(std::clamp(uit_[0], 0.0, 1.0) * 255 + 0.5);
        }
      }
    }
    Inhoud groep_inhoud;
    Machine m{doc, groep_inhoud, false, {}, 0, {}, {}, {}, {}, 0, 0, false, false, operaties, patroon_diepte + 1};
    m.met_tekens = met_tekens;
    m.formen_bezig = formen_bezig;
    m.diepte = diepte + 1;
    m.bovenste = false;
    m.st.ctm = st.ctm;
    m.st.patroon_basis = st.ctm;
    m.form(groep, hulpbronnen);
    operaties = m.operaties;
    z->tekeningen = std::move(groep_inhoud.tekeningen);
    st.zacht = std::move(z);
    onthoud({sm.get(), st.ctm, Kleur{}, nullptr, st.zacht, nullptr});
  }

  // /BM: a name, or an array whose first name this renderer knows; an
  // unknown one leaves Normal.
  void zet_mengwijze(const ObjPtr& bm) {
    Mengwijze w = Mengwijze::Normaal;
    if (bm->soort == Soort::Naam) {
      mengwijze_van_naam(bm->tekst, w);
    } else if (bm->soort == Soort::Rij) {
      for (const auto& e : bm->rij) {
        auto n = doc.los(e);
        if (n && n->soort == Soort::Naam && mengwijze_van_naam(n->tekst, w)) break;
      }
    }
    st.mengwijze = static_cast<uint8_t>(w);
  }

  // The parameters an ExtGState dictionary (gs) sets: opacities, line
  // style, dashes, soft mask, blend mode and font.
  void zet_grafische_staat(const ObjPtr& gs, const ObjPtr& hulpbronnen) {
    if (!gs || !gs->is_woordenboek()) return;
    if (auto ca = doc.in(gs, "ca"); ca && ca->soort == Soort::Getal) st.alpha_vul = std::clamp(ca->getal, 0.0, 1.0);
    if (auto ca = doc.in(gs, "CA"); ca && ca->soort == Soort::Getal) st.alpha_lijn = std::clamp(ca->getal, 0.0, 1.0);
    if (auto lw = doc.in(gs, "LW"); lw && lw->soort == Soort::Getal) st.lijndikte = lw->getal;
    for (const char* sleutel : {"LC", "LJ", "ML"})
      if (auto w = doc.in(gs, sleutel)) zet_lijnstijl(sleutel, w);
    if (auto d = doc.in(gs, "D"); d && d->soort == Soort::Rij && d->rij.size() == 2)
      zet_streep(doc.los(d->rij[0]), getal_van(doc.los(d->rij[1]), 0));
    if (auto sm = doc.in(gs, "SMask")) zet_zacht_masker(sm->is_woordenboek() ? sm : nullptr, hulpbronnen);
    if (auto bm = doc.in(gs, "BM")) zet_mengwijze(bm);
    auto f = doc.in(gs, "Font");
    if (f && f->soort == Soort::Rij && f->rij.size() >= 2) {
      auto fd = doc.los(f->rij[0]);
      if (fd && fd->is_woordenboek()) st.letter = letter_van(fd);
      st.grootte = getal_van(doc.los(f->rij[1]));
    }
  }

  // A pattern as fill (or stroke) colour: a shading pattern, or a tiling
  // pattern whose cell is interpreted now; comps are an uncoloured
  // pattern's colour.
  void kies_patroon(bool vul, const std::string* naam, const std::vector<double>& comps, const ObjPtr& hulpbronnen) {
    auto& schaduw = vul ? st.vul_schaduw : st.lijn_schaduw;
    auto& tegels = vul ? st.vul_tegels : st.lijn_tegels;
    auto& matrix = vul ? st.vul_patroon_matrix : st.lijn_patroon_matrix;
    schaduw.reset();
    tegels.reset();
    if (!naam || alleen_tekst) return;
    auto p = hulpbron(doc, hulpbronnen, "Pattern", *naam);
    if (!p || !p->is_woordenboek()) return;
    matrix = matrix_van(doc, p->veld("Matrix")).maal(st.patroon_basis);
    int soort = naar_int(getal_van(doc.in(p, "PatternType"), 0));
    if (soort == 2) {
      schaduw = schaduw_van(p->veld("Shading"), hulpbronnen);
      return;
    }
    if (soort != 1 || p->soort != Soort::Stroom || patroon_diepte >= max_patroon_diepte || diepte >= 16) return;
    auto pt = std::make_shared<Patroon>();
    if (!rechthoek_van(doc, p->veld("BBox"), pt->cel)) return;
    pt->xstap = getal_van(doc.in(p, "XStep"), 0);
    pt->ystap = getal_van(doc.in(p, "YStep"), 0);
    if (!std::isfinite(pt->xstap) || !std::isfinite(pt->ystap) || pt->xstap == 0 || pt->ystap == 0) return;
    pt->matrix = matrix;
    bool ongekleurd = naar_int(getal_van(doc.in(p, "PaintType"), 1)) == 2;
    Kleur kleur;
    if (ongekleurd) {
      const KleurRuimte* onder = vul && st.vul_ruimte ? st.vul_ruimte->basis.get()
                                 : !vul && st.lijn_ruimte ? st.lijn_ruimte->basis.get() : nullptr;
      kleur = onder && static_cast<int>(comps.size()) >= onder->n ? naar_rgb(*onder, comps.data()) : kleur_uit(comps);
    }
    if (const auto* g = al_gemaakt(p.get(), matrix, kleur); g && g->tegels) {
      tegels = g->tegels;
      return;
    }
    auto data = pak_uit(doc, p);
    if (!data || formen_bezig.count(p.get())) return;
    // The cell's contents, in pattern space, by a machine of their own that
    // shares this one's work count.
    Inhoud cel;
    Machine m{doc, cel, false, {}, 0, {}, {}, {}, {}, 0, 0, false, false, operaties, patroon_diepte + 1};
    m.met_tekens = met_tekens;
    m.formen_bezig = formen_bezig;
    m.formen_bezig.insert(p.get());
    m.diepte = diepte + 1;
    m.bovenste = false;
    if (ongekleurd) {
      m.st.vul = m.st.lijn = kleur;
      m.kleur_vast = true;
    }
    auto eigen = doc.in(p, "Resources");
    m.voer_uit(*data, eigen ? eigen : hulpbronnen);
    operaties = m.operaties;
    pt->tekeningen = std::move(cel.tekeningen);
    tegels = std::move(pt);
    onthoud({p.get(), matrix, kleur, tegels, nullptr, nullptr});
  }

  static Kleur kleur_uit(const std::vector<double>& v) {
    Kleur k;
    auto c = [](double x) { return std::clamp(std::isfinite(x) ? x : 0.0, 0.0, 1.0); };
    if (v.size() >= 4) {
      k = cmyk_naar_rgb(v[0], v[1], v[2], v[3]);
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
    if (knippen) tekst_knipt = true;
    Lettervormen* vormen = nullptr;
    if (!alleen_tekst && !st.letter->type3 && (vullen || strijken || knippen)) {
      if (!st.letter->vormen_gezocht) {
        st.letter->vormen = lettervormen_van(doc, *st.letter);
        st.letter->vormen_gezocht = true;
      }
      vormen = st.letter->vormen.get();
    }
    // The glyphs with outlines, each placed on the page, and their outlines'
    // pieces counted.
    std::vector<Tekening::GlyphPlek> plekken;
    size_t delen = 0;
    Matrix glyph_matrix;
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
      if (vormen && delen < 4'000'000) {
        const char32_t teken = t.unicode.empty() ? U'\0' : t.unicode[0];
        const OmtrekSleutel sleutel{st.letter.get(), k.code, teken};
        auto it = omtrekken.find(sleutel);
        if (it == omtrekken.end()) {
          std::shared_ptr<const std::vector<PadDeel>> gedeeld;
          if (const auto* omtrek = glyph_omtrek(*vormen, *st.letter, k.code, t.unicode))
            gedeeld = std::make_shared<const std::vector<PadDeel>>(*omtrek);
          it = omtrekken.emplace(sleutel, Omtrek{st.letter, std::move(gedeeld)}).first;
        }
        if (const auto& omtrek = it->second.pad) {
          Matrix g = Matrix{st.grootte, 0, 0, st.grootte, ox, oy}.maal(trm);
          if (!omtrek->empty()) plekken.push_back({omtrek, g, k.code, teken});
          glyph_matrix = {g.a, g.b, g.c, g.d, 0, 0};
          delen += omtrek->size();
        }
      }
      if (met_tekens && uit.tekens.size() < 5'000'000) uit.tekens.push_back(std::move(t));
      tm = Matrix{1, 0, 0, 1, tx, ty}.maal(tm);
    }
    if (delen == 0) return;
    // The outlines in page space, for a clip and for drawings other than
    // text filled in one plain colour.
    auto op_pagina = [&plekken] {
      std::vector<PadDeel> pad;
      for (const auto& g : plekken) glyph_pad(g, pad);
      return pad;
    };
    if (knippen && tekst_knip.size() < 4'000'000) {
      auto pad = op_pagina();
      tekst_knip.insert(tekst_knip.end(), pad.begin(), pad.end());
    }
    if (!vullen && !strijken) return;
    // Filled only, in one colour: the glyphs keep their outlines in text
    // space and may be drawn one by one.
    if (vullen && !strijken && !st.vul_geen && !st.vul_patroon) {
      const size_t voor = uit.tekeningen.size();
      voeg_pad_toe({}, vullen, strijken, false);
      if (uit.tekeningen.size() != voor + 1) return;
      Tekening& t = uit.tekeningen.back();
      plekken.shrink_to_fit();
      t.glyphs = std::move(plekken);
      t.glyph_matrix = glyph_matrix;
      t.glyph_letter = st.letter;
      return;
    }
    voeg_pad_toe(op_pagina(), vullen, strijken, false);
  }

  // At ET, the glyphs shown in a clipping render mode together narrow the
  // clip (none shown: nothing is left).
  void tekst_knip_toepassen() {
    if (!tekst_knipt) return;
    if (!alleen_tekst) knip_naar(tekst_knip, false);
    tekst_knip.clear();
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
    auto oorsprong_oud = type3_oorsprong;
    type3_oorsprong.emplace();
    tekst_naar_pagina.pas_toe(0, 0, type3_oorsprong->first, type3_oorsprong->second);
    ++diepte;
    voer_uit(*data, l.type3_hulpbronnen);
    --diepte;
    type3_oorsprong = oorsprong_oud;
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
      else if (e->soort == Soort::Getal) tj_verschuif(e->getal);
    }
    kerning = 0;
  }
  void tj_verschuif(double getal) {
    // Down the column in vertical writing, along the line otherwise.
    double verschuiving = -getal / 1000.0 * st.grootte;
    if (st.letter && st.letter->samengesteld && st.letter->verticaal)
      tm = Matrix{1, 0, 0, 1, 0, verschuiving}.maal(tm);
    else
      tm = Matrix{1, 0, 0, 1, verschuiving * st.th, 0}.maal(tm);
    if (std::isfinite(getal)) kerning = getal;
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
    const int feit = meld_object(FPDF_PAGEOBJ_FORM);
    auto data = pak_uit(doc, stroom);
    if (!data) return;
    formen_bezig.insert(stroom.get());
    size_t niveau = begin_eigen_niveau();
    Matrix m = matrix_van(doc, stroom->veld("Matrix"));
    st.ctm = m.maal(st.ctm);
    st.patroon_basis = st.ctm;
    Rechthoek bb;
    if (rechthoek_van(doc, stroom->veld("BBox"), bb)) {
      std::vector<PadDeel> doos;
      double xs[4] = {bb.links, bb.rechts, bb.rechts, bb.links}, ys[4] = {bb.onder, bb.onder, bb.boven, bb.boven};
      for (int i = 0; i < 4; ++i) {
        PadDeel d{i == 0 ? PadDeel::Naar : PadDeel::Lijn, {}, {}};
        st.ctm.pas_toe(xs[i], ys[i], d.x[0], d.y[0]);
        doos.push_back(d);
      }
      doos.push_back({PadDeel::Sluit, {}, {}});
      knip_naar(doos, false);
    }
    auto eigen = doc.in(stroom, "Resources");
    Matrix tm_oud = tm, tlm_oud = tlm;
    bool gemeld = tekst_object_gemeld;
    if (feit >= 0) vormen.push_back(feit);
    // A transparency group: its drawings are gathered apart, and begin with
    // no soft mask, full opacity and the Normal blend mode; the state's ones
    // apply to the group as a whole.
    auto groep_d = doc.in(stroom, "Group");
    auto groep_s = doc.in(groep_d, "S");
    const bool groep = !alleen_tekst && groep_s && groep_s->is_naam("Transparency");
    std::vector<Tekening> buiten;
    Tekening als_geheel;
    if (groep) {
      als_geheel = nieuwe_tekening(Tekening::Groep);
      st.zacht.reset();
      st.alpha_vul = st.alpha_lijn = 1;
      st.mengwijze = 0;
      std::swap(buiten, uit.tekeningen);
    }
    ++diepte;
    voer_uit(*data, eigen ? eigen : hulpbronnen_ouder);
    --diepte;
    if (groep) {
      std::swap(buiten, uit.tekeningen);
      auto g = std::make_shared<Groep>();
      auto vlag = [&](const char* naam) {
        auto v = doc.in(groep_d, naam);
        return v && v->soort == Soort::Bool && v->waarheid;
      };
      g->geisoleerd = vlag("I");
      g->uitsparend = vlag("K") && buiten.size() > 1;
      g->tekeningen = std::move(buiten);
      // A group put down whole, Normal and opaque, over what it would have
      // been drawn on anyway looks the same as its drawings drawn one by one.
      const bool gewoon = !als_geheel.zacht && als_geheel.alpha_vul >= 1 && als_geheel.mengwijze == 0 && !g->uitsparend &&
                          (!g->geisoleerd || !mengt_met_onderlaag(g->tekeningen));
      if (gewoon) {
        for (auto& t : g->tekeningen) uit.tekeningen.push_back(std::move(t));
      } else if (!g->tekeningen.empty()) {
        als_geheel.knippad.reset();  // its drawings are clipped already; its box is within its BBox
        als_geheel.groep = std::move(g);
        uit.tekeningen.push_back(std::move(als_geheel));
      }
    }
    if (feit >= 0) vormen.pop_back();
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

// An operator's name as a number to switch on: its length and up to three
// bytes (every operator this interpreter knows is that short); 0 for a
// longer word.
constexpr uint32_t opcode(std::string_view w) {
  if (w.empty() || w.size() > 3) return 0;
  uint32_t k = static_cast<uint32_t>(w.size());
  for (char c : w) k = k << 8 | static_cast<uint8_t>(c);
  return k;
}

// Reads one operand at l.pos into o (at the operand's first byte). Numbers,
// names and strings, and arrays of only numbers and strings (a TJ's, a dash
// pattern), are read into the operand's own fields and the stack's list of
// array elements, whose strings keep their room from operator to operator;
// anything else is read as an object.
void lees_operand(Lezer& l, Operanden& st, Operand& o) {
  const std::string_view s = l.s;
  const char c = s[l.pos];
  if (c == '(') {
    ++l.pos;
    o.soort = Soort::Tekst;
    l.lees_letterlijk(o.tekst);
    return;
  }
  if (c == '<' && !(l.pos + 1 < s.size() && s[l.pos + 1] == '<')) {
    ++l.pos;
    o.soort = Soort::Tekst;
    l.lees_hex(o.tekst);
    return;
  }
  if (c == '/') {
    o.soort = Soort::Naam;
    naam_uit(l.woord_zicht(), o.tekst);
    return;
  }
  if (c != '[' && c != '<') {
    double v = 0;
    if (l.lees_als_getal(v)) {
      o.soort = Soort::Getal;
      o.getal = v;
    }
    return;  // a reference stands for nothing here
  }
  if (c == '[' && st.nd < 100'000) {
    const size_t begin = l.pos, nd_begin = st.nd;
    ++l.pos;
    bool plat = true;
    while (plat) {
      l.spaties();
      if (l.pos >= s.size()) break;
      const char e = s[l.pos];
      if (e == ']') {
        ++l.pos;
        break;
      }
      if (e == '(' || (e == '<' && !(l.pos + 1 < s.size() && s[l.pos + 1] == '<'))) {
        ++l.pos;
        Operand& d = st.deel();
        d.soort = Soort::Tekst;
        if (e == '(') l.lees_letterlijk(d.tekst);
        else l.lees_hex(d.tekst);
      } else if ((e >= '0' && e <= '9') || e == '-' || e == '+' || e == '.') {
        Operand& d = st.deel();
        d.soort = Soort::Getal;
        plat = l.lees_als_getal(d.getal);
      } else {
        plat = false;
      }
    }
    if (plat) {
      o.soort = Soort::Rij;
      o.rij_begin = static_cast<uint32_t>(nd_begin);
      o.rij_eind = static_cast<uint32_t>(st.nd);
      return;
    }
    l.pos = begin;
    st.nd = nd_begin;
  }
  if (auto obj = l.lees_object(0)) {
    o.soort = obj->soort == Soort::Verwijzing ? Soort::Null : obj->soort;
    if (o.soort == Soort::Getal) o.getal = obj->getal;
    if (o.soort == Soort::Tekst || o.soort == Soort::Naam) o.tekst = obj->tekst;
    o.obj = std::move(obj);
    o.rij_begin = o.rij_eind = 0;
  }
}

// An operand as an object, for the few operators that take one whole.
ObjPtr als_obj(const Operanden& st, const Operand& o) {
  if (o.obj) return o.obj;
  switch (o.soort) {
    case Soort::Getal: return maak_getal(o.getal);
    case Soort::Tekst: return maak_tekst(o.tekst);
    case Soort::Naam: return maak_naam(o.tekst);
    case Soort::Rij: {
      auto r = maak_rij();
      for (uint32_t i = o.rij_begin; i < o.rij_eind; ++i) r->rij.push_back(als_obj(st, st.delen[i]));
      return r;
    }
    default: return maak_null();
  }
}

void Machine::voer_uit(std::string_view inhoud, const ObjPtr& hulpbronnen) {
  struct Herstel {
    ObjPtr& plek;
    ObjPtr oud;
    ~Herstel() { plek = oud; }
  } herstel{huidige_hulpbronnen, huidige_hulpbronnen};
  huidige_hulpbronnen = hulpbronnen;
  Lezer l{inhoud, 0};
  // This run's operand stack, from the machine's spare ones (a form run
  // from an operator has one of its own).
  std::unique_ptr<Operanden> eigen;
  if (!vrije_operanden.empty()) {
    eigen = std::move(vrije_operanden.back());
    vrije_operanden.pop_back();
  } else {
    eigen = std::make_unique<Operanden>();
  }
  struct Terug {
    std::vector<std::unique_ptr<Operanden>>& vrij;
    std::unique_ptr<Operanden>& eigen;
    ~Terug() {
      eigen->leeg();
      vrij.push_back(std::move(eigen));
    }
  } terug{vrije_operanden, eigen};
  Operanden& ops = *eigen;
  auto getal = [&](size_t i) -> double {
    if (i >= ops.n || ops[i].soort != Soort::Getal) return 0;
    const double v = ops[i].getal;
    return std::isfinite(v) ? v : 0;
  };
  auto getallen = [&]() {
    std::vector<double> v;
    for (size_t i = 0; i < ops.n; ++i)
      if (ops[i].soort == Soort::Getal) v.push_back(ops[i].getal);
    return v;
  };
  // The first operand's name, or null.
  auto naam = [&]() -> const std::string* { return ops.n && ops[0].soort == Soort::Naam ? &ops[0].tekst : nullptr; };
  while (!l.einde()) {
    if (++operaties > max_operaties) return;
    l.spaties();
    if (l.einde()) break;
    char c = inhoud[l.pos];
    size_t voor = l.pos;
    bool is_operand = c == '(' || c == '<' || c == '[' || c == '/' || c == '-' || c == '+' || c == '.' ||
                      (c >= '0' && c <= '9');
    if (is_operand) {
      lees_operand(l, ops, ops.nieuw());
      if (ops.n > 10000) ops.vergeet_oudste();
      if (l.pos == voor) ++l.pos;
      continue;
    }
    const std::string_view op = l.woord_zicht();
    if (l.pos == voor) {
      ++l.pos;
      continue;
    }
    const uint32_t code = opcode(op);
    if (code == opcode("BI")) {
      auto b = lees_inline_beeld(doc, l);
      beeld(b);
      ops.leeg();
      continue;
    }
    if (kleur_vast) {
      switch (code) {
        case opcode("g"): case opcode("rg"): case opcode("k"): case opcode("G"): case opcode("RG"): case opcode("K"):
        case opcode("cs"): case opcode("CS"): case opcode("sc"): case opcode("scn"): case opcode("SC"): case opcode("SCN"):
          // an uncoloured pattern's cell paints in the colour it was given
          ops.leeg();
          continue;
        default: break;
      }
    }
    switch (code) {
      case opcode("q"):
        if (stapel.size() < 512) stapel.push_back(st);
        break;
      case opcode("Q"):
        if (stapel.size() > bodem) {
          st = stapel.back();
          stapel.pop_back();
        }
        break;
      case opcode("cm"): {
        Matrix m{getal(0), getal(1), getal(2), getal(3), getal(4), getal(5)};
        if (ops.n >= 6) st.ctm = m.maal(st.ctm);
        break;
      }
      case opcode("w"): st.lijndikte = getal(0); break;
      case opcode("J"): case opcode("j"): case opcode("M"):
        if (ops.n && ops[0].soort == Soort::Getal)
          zet_lijnstijl(code == opcode("J") ? "LC" : code == opcode("j") ? "LJ" : "ML", ops[0].getal);
        break;
      case opcode("d"):
        if (ops.n >= 2) {
          const Operand& rij = ops[ops.n - 2];
          const double fase = ops[ops.n - 1].soort == Soort::Getal ? ops[ops.n - 1].getal : 0;
          if (rij.obj || rij.soort != Soort::Rij) {
            zet_streep(rij.obj, fase);
          } else {
            std::vector<double> v;
            for (uint32_t i = rij.rij_begin; i < rij.rij_eind; ++i)
              v.push_back(ops.delen[i].soort == Soort::Getal ? ops.delen[i].getal : -1);
            zet_streep(true, std::move(v), fase);
          }
        }
        break;
      case opcode("gs"):
        if (const std::string* n = naam()) zet_grafische_staat(hulpbron(doc, hulpbronnen, "ExtGState", *n), hulpbronnen);
        break;
      case opcode("m"): case opcode("l"): {
        double x, y;
        punt(getal(0), getal(1), x, y);
        pad.push_back({code == opcode("m") ? PadDeel::Naar : PadDeel::Lijn, {x}, {y}});
        huidig_x = getal(0);
        huidig_y = getal(1);
        break;
      }
      case opcode("c"): case opcode("v"): case opcode("y"): {
        double p[6];
        if (code == opcode("c")) {
          for (int i = 0; i < 6; ++i) p[i] = getal(i);
        } else if (code == opcode("v")) {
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
        break;
      }
      case opcode("h"): pad.push_back({PadDeel::Sluit, {}, {}}); break;
      case opcode("re"): {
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
        break;
      }
      case opcode("S"): teken_pad(false, true, false); break;
      case opcode("s"):
        pad.push_back({PadDeel::Sluit, {}, {}});
        teken_pad(false, true, false);
        break;
      case opcode("f"): case opcode("F"): teken_pad(true, false, false); break;
      case opcode("f*"): teken_pad(true, false, true); break;
      case opcode("B"): case opcode("b"):
        if (code == opcode("b")) pad.push_back({PadDeel::Sluit, {}, {}});
        teken_pad(true, true, false);
        break;
      case opcode("B*"): case opcode("b*"):
        if (code == opcode("b*")) pad.push_back({PadDeel::Sluit, {}, {}});
        teken_pad(true, true, true);
        break;
      case opcode("n"): teken_pad(false, false, false); break;
      case opcode("W"): case opcode("W*"):
        knip_volgend = true;
        knip_evenoneven = code == opcode("W*");
        break;
      case opcode("g"): case opcode("rg"): case opcode("k"):
        st.vul = kleur_uit(getallen());
        st.vul_patroon = st.vul_geen = false;
        st.vul_ruimte.reset();
        break;
      case opcode("G"): case opcode("RG"): case opcode("K"):
        st.lijn = kleur_uit(getallen());
        st.lijn_patroon = st.lijn_geen = false;
        st.lijn_ruimte.reset();
        break;
      case opcode("cs"): case opcode("CS"):
        if (ops.n) {
          bool vul = code == opcode("cs");
          auto ruimte = std::make_shared<const KleurRuimte>(lees_kleurruimte(doc, als_obj(ops, ops[0]), hulpbronnen));
          auto begin = begin_kleur(*ruimte);
          (vul ? st.vul : st.lijn) = ruimte->soort == KleurRuimte::Patroon ? Kleur{} : naar_rgb(*ruimte, begin.data());
          (vul ? st.vul_patroon : st.lijn_patroon) = ruimte->soort == KleurRuimte::Patroon;
          (vul ? st.vul_geen : st.lijn_geen) = ruimte->soort == KleurRuimte::Tint && ruimte->geen;
          (vul ? st.vul_schaduw : st.lijn_schaduw).reset();
          (vul ? st.vul_tegels : st.lijn_tegels).reset();
          (vul ? st.vul_ruimte : st.lijn_ruimte) = std::move(ruimte);
        }
        break;
      case opcode("sc"): case opcode("scn"): case opcode("SC"): case opcode("SCN"): {
        bool vul = code == opcode("sc") || code == opcode("scn");
        auto v = getallen();
        const auto& ruimte = vul ? st.vul_ruimte : st.lijn_ruimte;
        if (vul ? st.vul_patroon : st.lijn_patroon) {
          if (ops.n) {
            const Operand& laatste = ops[ops.n - 1];
            kies_patroon(vul, laatste.soort == Soort::Naam ? &laatste.tekst : nullptr, v, hulpbronnen);
          }
        } else if (ruimte) {
          if (static_cast<int>(v.size()) >= ruimte->n) (vul ? st.vul : st.lijn) = naar_rgb(*ruimte, v.data());
        } else if (!v.empty()) {
          (vul ? st.vul : st.lijn) = kleur_uit({v[0]});
        }
        break;
      }
      case opcode("BT"):
        tm = Matrix{};
        tlm = Matrix{};
        tekst_object_gemeld = false;
        tekst_knip.clear();
        tekst_knipt = false;
        break;
      case opcode("ET"):
        tekst_object_gemeld = false;
        tekst_knip_toepassen();
        break;
      case opcode("Tf"):
        if (ops.n >= 2 && ops[0].soort == Soort::Naam) {
          auto f = hulpbron(doc, hulpbronnen, "Font", ops[0].tekst);
          st.letter = f && f->is_woordenboek() ? letter_van(f) : standaard_lettertype("Helvetica");
          st.grootte = getal(1);
        }
        break;
      case opcode("Tc"): st.tc = getal(0); break;
      case opcode("Tw"): st.tw = getal(0); break;
      case opcode("Tz"): st.th = getal(0) / 100.0; break;
      case opcode("TL"): st.tl = getal(0); break;
      case opcode("Ts"): st.ts = getal(0); break;
      case opcode("Tr"): st.tr = naar_int(getal(0)); break;
      case opcode("Td"): case opcode("TD"):
        if (code == opcode("TD")) st.tl = -getal(1);
        tlm = Matrix{1, 0, 0, 1, getal(0), getal(1)}.maal(tlm);
        tm = tlm;
        break;
      case opcode("Tm"):
        if (ops.n >= 6) {
          tlm = Matrix{getal(0), getal(1), getal(2), getal(3), getal(4), getal(5)};
          tm = tlm;
        }
        break;
      case opcode("T*"): volgende_regel(); break;
      case opcode("Tj"): case opcode("'"): case opcode("\""):
        ++tekst_objecten;
        if (code == opcode("\"") && ops.n >= 3) {
          st.tw = getal(0);
          st.tc = getal(1);
        }
        if (code != opcode("Tj")) volgende_regel();
        if (ops.n && ops[ops.n - 1].soort == Soort::Tekst) toon_tekst(ops[ops.n - 1].tekst);
        break;
      case opcode("TJ"):
        ++tekst_objecten;
        if (ops.n && ops[ops.n - 1].soort == Soort::Rij) {
          const Operand& rij = ops[ops.n - 1];
          if (rij.obj) {
            tj_rij(*rij.obj);
          } else {
            for (uint32_t i = rij.rij_begin; i < rij.rij_eind; ++i) {
              const Operand& e = ops.delen[i];
              if (e.soort == Soort::Tekst) toon_tekst(e.tekst);
              else tj_verschuif(e.getal);
            }
            kerning = 0;
          }
        }
        break;
      case opcode("Do"):
        if (const std::string* n = naam()) {
          auto x = hulpbron(doc, hulpbronnen, "XObject", *n);
          if (x && x->soort == Soort::Stroom) {
            auto sub = doc.in(x, "Subtype");
            if (sub && sub->is_naam("Image")) beeld(x);
            else if (sub && sub->is_naam("Form")) form(x, hulpbronnen);
          }
        }
        break;
      case opcode("sh"):
        if (const std::string* n = naam()) schaduw_vlak(hulpbron(doc, hulpbronnen, "Shading", *n), hulpbronnen);
        else meld_object(FPDF_PAGEOBJ_SHADING);
        break;
      default: break;
    }
    ops.leeg();
  }
}

}  // namespace

void interpreteer(Document& doc, std::string_view inhoud, const ObjPtr& hulpbronnen, const Matrix& ctm, Inhoud& uit,
                  bool alleen_tekst, bool met_tekens) {
  Machine m{doc, uit, alleen_tekst};
  m.met_tekens = met_tekens;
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

Inhoud lees_pagina(Document& doc, const PaginaInfo& p, bool alleen_tekst, bool met_tekens) {
  Inhoud uit;
  std::string data = pagina_inhoud(doc, p);
  if (met_tekens) uit.tekens.reserve(std::min<size_t>(geschat_aantal_tekens(data), 2'000'000));
  interpreteer(doc, data, p.hulpbronnen, Matrix{}, uit, alleen_tekst, met_tekens);
  return uit;
}

}  // namespace pdfmotor
