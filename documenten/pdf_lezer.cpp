#include "documenten/pdf_lezer.h"

#include "documenten/pdf_plekken.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <cstring>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "documenten/formaten.h"
#include "documenten/ocr.h"
#include "documenten/pdfium.h"
#include "kern/logboek.h"
#include "kern/tekens.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

constexpr float LAAGSTE = std::numeric_limits<float>::lowest();
constexpr float HOOGSTE = std::numeric_limits<float>::max();

// The pages of text searched for codes.
constexpr int CODEPAGINAS = 20;

// A rectangle of pixels, x0 and y0 inside, x1 and y1 just outside.
struct Pixelvlak {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

bool is_scalair(unsigned int c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// The line being collected.
struct Verzamelaar {
  std::string buffer;
  float grootte_som = 0, zichtbaar = 0, vet = 0;
  float boven = LAAGSTE, onder = HOOGSTE, rechts = LAAGSTE;
};

void sluit_pdf_regel(Verzamelaar& v, std::vector<PdfRegel>& regels) {
  std::string t = tekens::woorden_samen(v.buffer);
  if (!t.empty() && v.zichtbaar > 0)
    regels.push_back({std::move(t), v.grootte_som / v.zichtbaar, v.vet / v.zichtbaar, v.boven, v.onder, v.rechts});
  v = Verzamelaar{};
}

void verhoog(float& acc, float waarde) {
  if (!std::isnan(waarde) && waarde > acc) acc = waarde;
}
void verlaag(float& acc, float waarde) {
  if (!std::isnan(waarde) && waarde < acc) acc = waarde;
}

// The library asks for the file block by block.
int lees_blok(void* param, unsigned long positie, unsigned char* buf, unsigned long grootte) {
  auto gelezen = lees_in(*static_cast<const Leesbestand*>(param), positie, reinterpret_cast<char*>(buf), grootte);
  return gelezen && *gelezen == grootte ? 1 : 0;
}

// Whether a lower-case font name names a barcode font (a subset prefix such
// as "ABCDEF+" and spaces, hyphens and underscores aside).
bool is_streepcodeletter(std::string_view naam) {
  std::string kern;
  for (char c : naam)
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) kern += c;
  static constexpr std::string_view soorten[] = {
      "barcode", "code39",  "code93", "code128", "3of9",    "2of5",   "ean13",     "ean8",
      "upca",    "upce",    "qrcode", "datamatrix", "pdf417", "codabar", "postnet", "idautomation",
      "aztec",   "gs1128",  "itf14",  "maxicode", "intelligentmail", "usps4cb"};
  for (auto s : soorten)
    if (kern.find(s) != std::string::npos) return true;
  return false;
}

// The last font name met on a text page and whether it names a bold font:
// a page's characters mostly share a few fonts, and the name test
// (lower-cased by full case mapping) need not run for every character.
// Where codes are searched, every name is looked at (bold ones too) for a
// barcode font.
struct LaatsteLettertype {
  std::string naam;
  bool vet = false;
  bool alle_namen = false;
  bool streepcode = false;  // a barcode font was met on the page
};

bool is_vet(const PdfBinding& f, FPDF_TEXTPAGE tp, int i, LaatsteLettertype& laatste) {
  int gewicht = f.FPDFText_GetFontWeight(tp, i);
  const bool vet_gewicht = gewicht == 600 || gewicht == 700 || gewicht == 800 || gewicht == 900;
  if (vet_gewicht && !laatste.alle_namen) return true;
  char naam[256] = {};
  int vlag = 0;
  unsigned long nodig = f.FPDFText_GetFontInfo(tp, i, naam, sizeof naam, &vlag);
  std::string groot;
  std::string_view lettertype;
  if (nodig > 0 && nodig <= sizeof naam) {
    lettertype = std::string_view(naam, strnlen(naam, sizeof naam));
  } else if (nodig > sizeof naam) {
    groot.assign(nodig, '\0');
    if (f.FPDFText_GetFontInfo(tp, i, groot.data(), nodig, &vlag) == nodig) lettertype = groot.c_str();
  }
  if (lettertype != laatste.naam) {
    laatste.naam = lettertype;
    const std::string klein = unicode::kleine_letters(utf8::herstel(lettertype));
    laatste.vet = klein.find("bold") != std::string::npos;
    if (laatste.alle_namen && is_streepcodeletter(klein)) laatste.streepcode = true;
  }
  return vet_gewicht || laatste.vet;
}

// The text layer's lines; *streepcode (when given) tells whether a barcode
// font draws any of the page's characters.
std::vector<PdfRegel> lees_tekstlaag(const PdfBinding& f, FPDF_PAGE pagina, bool* streepcode) {
  std::vector<PdfRegel> regels;
  FPDF_TEXTPAGE tp = f.FPDFText_LoadPage(pagina);
  if (!tp) return regels;
  Verzamelaar v;
  LaatsteLettertype lettertype;
  lettertype.alle_namen = streepcode != nullptr;
  int aantal = f.FPDFText_CountChars(tp);
  for (int i = 0; i < aantal; ++i) {
    unsigned int c = f.FPDFText_GetUnicode(tp, i);
    if (!is_scalair(c) || c == 0x02) continue;
    if (c == 0x0A || c == 0x0D) {
      sluit_pdf_regel(v, regels);
      continue;
    }
    utf8::voeg_toe(v.buffer, static_cast<char32_t>(c));
    if (unicode::is_witruimte(static_cast<char32_t>(c))) continue;
    FS_MATRIX m{};
    float schaal = f.FPDFText_GetMatrix(tp, i, &m) ? m.d : 0.0f;
    v.grootte_som += static_cast<float>(f.FPDFText_GetFontSize(tp, i)) * schaal;
    v.zichtbaar += 1;
    if (is_vet(f, tp, i, lettertype)) v.vet += 1;
    FS_RECTF doos{};
    if (f.FPDFText_GetLooseCharBox(tp, i, &doos)) {
      verhoog(v.boven, std::max(doos.top, doos.bottom));
      verlaag(v.onder, std::min(doos.top, doos.bottom));
      verhoog(v.rechts, std::max(doos.left, doos.right));
    }
  }
  sluit_pdf_regel(v, regels);
  f.FPDFText_ClosePage(tp);
  if (streepcode) *streepcode = lettertype.streepcode;
  return regels;
}

struct Annotaties {
  std::uint64_t widgets = 0;
  // The rectangles of those drawn besides links (a stamp or a field may
  // show a code; each is drawn within its rectangle); heel when one has no
  // rectangle to tell.
  std::vector<FS_RECTF> getekend;
  bool heel = false;
};

// Whether an annotation of this kind, without an appearance of its own,
// shows nothing that can be a code: a note shows at most the viewer's small
// icon, the other markups a rectangle, an ellipse or lines over the text.
// (A free text, a stamp, ink and a field may show anything.)
bool tekent_geen_code_zonder_uiterlijk(int soort) {
  switch (soort) {
    case FPDF_ANNOT_TEXT:
    case FPDF_ANNOT_SQUARE:
    case FPDF_ANNOT_CIRCLE:
    case FPDF_ANNOT_HIGHLIGHT:
    case FPDF_ANNOT_UNDERLINE:
    case FPDF_ANNOT_SQUIGGLY:
    case FPDF_ANNOT_STRIKEOUT:
      return true;
    default:
      return false;
  }
}

Annotaties tel_annotaties(const PdfBinding& f, FPDF_PAGE pagina) {
  Annotaties n;
  int aantal = f.FPDFPage_GetAnnotCount(pagina);
  for (int i = 0; i < aantal; ++i) {
    FPDF_ANNOTATION a = f.FPDFPage_GetAnnot(pagina, i);
    if (!a) break;
    const int soort = f.FPDFAnnot_GetSubtype(a);
    if (soort == FPDF_ANNOT_WIDGET) ++n.widgets;
    FS_RECTF r{};
    // Such a markup's rectangle holds only the page below it, whose own
    // places are searched already.
    const bool toont_niets = tekent_geen_code_zonder_uiterlijk(soort) && f.FPDFAnnot_HasKey && !f.FPDFAnnot_HasKey(a, "AP");
    if (soort != FPDF_ANNOT_LINK && soort != FPDF_ANNOT_POPUP && !toont_niets) {
      if (f.FPDFAnnot_GetRect && f.FPDFAnnot_GetRect(a, &r)) n.getekend.push_back(r);
      else n.heel = true;
    }
    f.FPDFPage_CloseAnnot(a);
  }
  return n;
}

// The pixels of a page-space area on a page drawn in breedte x hoogte
// pixels, kept within the page; absent when the area cannot be placed.
std::optional<Pixelvlak> pixels_van(const PdfBinding& f, FPDF_PAGE pagina, int breedte, int hoogte,
                                    const FS_RECTF& gebied) {
  int xs[4], ys[4];
  const double px[4] = {gebied.left, gebied.right, gebied.right, gebied.left};
  const double py[4] = {gebied.bottom, gebied.bottom, gebied.top, gebied.top};
  for (int i = 0; i < 4; ++i)
    if (!f.FPDF_PageToDevice(pagina, 0, 0, breedte, hoogte, 0, px[i], py[i], &xs[i], &ys[i])) return std::nullopt;
  Pixelvlak v;
  v.x0 = std::clamp(*std::min_element(xs, xs + 4), 0, breedte);
  v.x1 = std::clamp(*std::max_element(xs, xs + 4), 0, breedte);
  v.y0 = std::clamp(*std::min_element(ys, ys + 4), 0, hoogte);
  v.y1 = std::clamp(*std::max_element(ys, ys + 4), 0, hoogte);
  if (v.x1 <= v.x0 || v.y1 <= v.y0) return std::nullopt;
  return v;
}

// The largest side of a grey drawing for the code search: the reader reads
// a larger colour picture a second time made smaller, which a grey one is
// not.
constexpr int GRIJS_GROOTSTE = 2600;

// Draws the page at a width of (points / 72 x dpi) pixels, kept within
// [minimum, maximum], into the buffer that maak(b, h) hands over for a
// bitmap of b x h pixels (white already, rows of b x bytes per pixel of
// formaat, no gap; null when it cannot be made). Whether it was drawn. Caller
// holds the lock. The library draws straight into that buffer, so the page
// is neither cleared nor copied again. With a page-space area, only that part
// of the same rendering is drawn (the whole page when the area cannot be
// placed).
template <class Maak>
bool teken(const PdfBinding& f, FPDF_DOCUMENT doc, FPDF_FORMHANDLE formulier, int index, float dpi, int minimum,
           int maximum, const std::optional<FS_RECTF>& gebied, int formaat, Maak&& maak) {
  FPDF_PAGE pagina = f.FPDF_LoadPage(doc, index);
  if (!pagina) return false;
  bool getekend = false;
  float breedte_pt = f.FPDF_GetPageWidthF(pagina);
  float hoogte_pt = f.FPDF_GetPageHeightF(pagina);
  float w = breedte_pt / 72.0f * dpi;
  long breedte = std::isnan(w) ? minimum : static_cast<long>(std::clamp(w, -1e9f, 1e9f));
  breedte = std::clamp<long>(breedte, minimum, maximum);
  double verhouding = (breedte_pt > 0 && hoogte_pt > 0) ? static_cast<double>(hoogte_pt) / breedte_pt : 0.0;
  long hoogte = static_cast<long>(std::llround(breedte * verhouding));
  const bool past = hoogte >= 1 && hoogte <= std::numeric_limits<int>::max() / (4 * breedte);
  Pixelvlak vlak{0, 0, static_cast<int>(breedte), past ? static_cast<int>(hoogte) : 0};
  if (past && gebied && f.FPDF_PageToDevice) {
    if (auto deel = pixels_van(f, pagina, vlak.x1, vlak.y1, *gebied)) vlak = *deel;
  }
  const int bw = vlak.x1 - vlak.x0, bh = vlak.y1 - vlak.y0;
  const int bpp = formaat == FPDFBitmap_Gray ? 1 : 4;
  std::uint8_t* buffer = past ? maak(static_cast<std::uint32_t>(bw), static_cast<std::uint32_t>(bh)) : nullptr;
  if (buffer) {
    const int pw = static_cast<int>(breedte), ph = static_cast<int>(hoogte);
    FPDF_BITMAP bm = f.FPDFBitmap_CreateEx(bw, bh, formaat, buffer, bw * bpp);
    if (bm) {
      // The white background is already in the pixels; the page is placed so
      // that the area's corner falls on the bitmap's.
      f.FPDF_RenderPageBitmap(bm, pagina, -vlak.x0, -vlak.y0, pw, ph, 0, FPDF_ANNOT);
      if (formulier) f.FPDF_FFLDraw(formulier, bm, pagina, -vlak.x0, -vlak.y0, pw, ph, 0, FPDF_ANNOT);
      // A library that does not draw into the given buffer yields no image.
      getekend = f.FPDFBitmap_GetBuffer(bm) == buffer && f.FPDFBitmap_GetWidth(bm) == bw &&
                 f.FPDFBitmap_GetHeight(bm) == bh && f.FPDFBitmap_GetStride(bm) == bw * bpp;
      f.FPDFBitmap_Destroy(bm);
    }
  }
  f.FPDF_ClosePage(pagina);
  return getekend;
}

// The page rendered in colour (see teken); absent when it cannot be.
std::optional<Beeld> render(const PdfBinding& f, FPDF_DOCUMENT doc, FPDF_FORMHANDLE formulier, int index, float dpi,
                            int minimum, int maximum, const std::optional<FS_RECTF>& gebied = std::nullopt) {
  std::optional<Beeld> wit;
  const bool getekend = teken(f, doc, formulier, index, dpi, minimum, maximum, gebied, FPDFBitmap_BGRA,
                              [&](std::uint32_t b, std::uint32_t h) -> std::uint8_t* {
                                wit = wit_beeld(b, h);
                                return wit ? wit->pixels.data() : nullptr;
                              });
  if (!getekend) return std::nullopt;
  return wit;
}

// The page rendered in grey (see teken) into grijs, whose buffer is kept
// from one drawing to the next as long as it is no larger than needed:
// areas of one size drawn one after another take no fresh memory. False when
// it cannot be, or has a side over GRIJS_GROOTSTE.
bool render_grijs(const PdfBinding& f, FPDF_DOCUMENT doc, FPDF_FORMHANDLE formulier, int index, float dpi,
                  int minimum, int maximum, const std::optional<FS_RECTF>& gebied, Grijsbeeld& grijs) {
  grijs.breedte = grijs.hoogte = 0;
  const bool getekend = teken(f, doc, formulier, index, dpi, minimum, maximum, gebied, FPDFBitmap_Gray,
                              [&](std::uint32_t b, std::uint32_t h) -> std::uint8_t* {
                                if (b > GRIJS_GROOTSTE || h > GRIJS_GROOTSTE || !beeldmaat_toegestaan(b, h))
                                  return nullptr;
                                // A buffer larger than this drawing (a whole page
                                // drawn before a small area) is let go, so the
                                // larger drawing's memory is not held through the
                                // pages that follow.
                                const std::size_t n = std::size_t{b} * h;
                                if (grijs.pixels.capacity() > n) std::vector<std::uint8_t>().swap(grijs.pixels);
                                grijs.pixels.assign(n, 255);
                                grijs.breedte = b;
                                grijs.hoogte = h;
                                return grijs.pixels.data();
                              });
  if (!getekend) grijs.breedte = grijs.hoogte = 0;
  return getekend;
}

// A place searched for codes, known again on a later page by its key: a
// picture by its stored bytes, its size in pixels and its place on the page
// (a logo or a slide's background drawn on every page), a cluster of paths by
// the points of its paths (the same drawing on every slide).
struct Zoekplek {
  FS_RECTF doos{};
  std::uint64_t sleutel = 0;  // 0: not known again
  // A picture drawn again on its page, at the same or a smaller size and the
  // same shape, as a larger or earlier drawing of it there: the page is first
  // searched without it.
  bool herhaling = false;
};

// FNV-1a over eight bytes at a time (a picture's stored bytes are tens of
// kilobytes, a path's points are many), for the keys of places: they are
// only compared within one reading.
struct Vingerafdruk {
  std::uint64_t waarde = 1469598103934665603ull;
  void voeg_woord_toe(std::uint64_t w) { waarde = (waarde ^ w) * 1099511628211ull; }
  void voeg_toe(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t w = 0;
      std::memcpy(&w, p + i, 8);
      voeg_woord_toe(w);
    }
    for (; i < n; ++i) voeg_woord_toe(p[i]);
  }
  void voeg_toe(long long m) { voeg_woord_toe(static_cast<std::uint64_t>(m)); }
  // A coordinate in quarter points: the same drawing on two pages gives the same number.
  void voeg_punt_toe(float v) { voeg_toe(std::llround(std::clamp(v, -1e9f, 1e9f) * 4.0f)); }
  std::uint64_t sleutel() const { return waarde == 0 ? 1 : waarde; }
};

// Where on a page of text a code can stand. A code is drawn as a picture, as
// paths close enough together to form bars or modules, or as the glyphs of
// a barcode font; a page with none of these is not rendered to be searched.
struct Codeplekken {
  bool hele_pagina = false;
  std::vector<Zoekplek> beelden;    // page space
  std::vector<Zoekplek> clusters;  // paths dense enough to hold a code
  std::vector<Zoekplek> annotaties;  // drawn annotations, searched on every page
};

// Path segments in one cluster from which a code can be built: the fewest
// bars a reader decodes, drawn as lines of two segments.
constexpr int DICHTE_DELEN = 24;
// Points between two paths of one cluster (bars stand closer).
constexpr float NABIJ = 4.0f;
// Room around an area so a code keeps its quiet zone: a quarter inch.
constexpr float STILTE = 18.0f;
// Beyond this many paths on a page the clusters are not worked out.
constexpr std::size_t MEESTE_PADEN = 10000;
// A path of at most this many segments (a rectangle, a frame) that is wider
// and taller than nine tenths of the page's shorter side is the page's
// background or frame: it joins no cluster, so it does not merge everything
// on the page into one area. (A code's own background, which joins its bars,
// leaves room for the text of the page.)
constexpr int VLAK_DELEN = 5;
constexpr float VLAK_DEEL = 0.9f;
// So is such a path that runs past two opposite edges of the page and covers
// at least half of the page the other way: a band or a column behind the
// page's text (some producers draw the whole document's column as one
// rectangle, pages high). Half the page is too wide for one bar or module of
// a code on it, and a code's own background ends with its quiet zone.
constexpr float BAND_DEEL = 0.5f;
// Points past the edge that count as running past it.
constexpr float BUITEN_RAND = 1.0f;

struct PadFeit {
  FS_RECTF doos;
  int delen = 0;
  // Whether the path may be anything (many-sided figures along the axes, or
  // segments the library does not give); otherwise the boxes of its figures,
  // widened by half the line it is stroked with: in stukken each a rule or a
  // rectangle along the page's axes; in vormen each a figure with curves or
  // slanted lines (a dot, a ring, a hexagon, a rounded mark), the box of its
  // points.
  bool vrij = true;
  std::vector<FS_RECTF> stukken;
  std::vector<FS_RECTF> vormen;
  // The path's points and their kinds, to know its cluster again; 0 when
  // the library does not give them.
  std::uint64_t sleutel = 0;
};

FS_RECTF samen(const FS_RECTF& a, const FS_RECTF& b) {
  return {std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool doos_van(const PdfBinding& f, FPDF_PAGEOBJECT o, FS_RECTF& doos) {
  float l = 0, b = 0, r = 0, t = 0;
  if (!f.FPDFPageObj_GetBounds(o, &l, &b, &r, &t)) return false;
  if (!(l <= r && b <= t)) return false;
  doos = {l, t, r, b};
  return true;
}

// A figure of at most this many points (a rectangle and its return to the
// start) along the axes is a rule or a rectangle; one of more is a shape
// that may be a code's outline.
constexpr int STUK_PUNTEN = 5;
// Points within which a segment counts as running along an axis.
constexpr float LANGS_AS = 0.01f;

// Splits a path into its figures when none is a many-sided figure of lines
// along the axes; otherwise leaves it free. Either
// way the path's key is made from all its points.
void deel_in_stukken(const PdfBinding& f, FPDF_PAGEOBJECT o, PadFeit& pad) {
  if (!f.FPDFPath_GetPathSegment || !f.FPDFPathSegment_GetPoint || !f.FPDFPathSegment_GetType) return;
  std::vector<FS_RECTF> stukken, vormen;
  FS_RECTF punten_doos{HOOGSTE, LAAGSTE, LAAGSTE, HOOGSTE};
  FS_RECTF stuk{};
  int in_stuk = 0;
  bool krom = false, scheef = false, vrij = false;
  float vorige_x = 0, vorige_y = 0;
  Vingerafdruk v;
  // A many-sided figure along the axes (the outline of several modules)
  // leaves the path free. A line of no length shows, stroked, as a dot or a
  // square of the line's width (its caps): a mark, not a bar.
  auto sluit_af = [&] {
    const bool punt = stuk.left == stuk.right && stuk.bottom == stuk.top;
    if (in_stuk > 1 && !krom && !scheef && in_stuk > STUK_PUNTEN) vrij = true;
    else if (in_stuk > 1) (krom || scheef || punt ? vormen : stukken).push_back(stuk);
    in_stuk = 0;
    krom = scheef = false;
  };
  for (int i = 0; i < pad.delen; ++i) {
    FPDF_PATHSEGMENT s = f.FPDFPath_GetPathSegment(o, i);
    float x = 0, y = 0;
    if (!s || !f.FPDFPathSegment_GetPoint(s, &x, &y) || !std::isfinite(x) || !std::isfinite(y)) return;
    const int soort = f.FPDFPathSegment_GetType(s);
    v.voeg_toe(soort);
    v.voeg_punt_toe(x);
    v.voeg_punt_toe(y);
    if (vrij) continue;
    if (soort == FPDF_SEGMENT_MOVETO) {
      sluit_af();
    } else if (in_stuk == 0 || (soort != FPDF_SEGMENT_LINETO && soort != FPDF_SEGMENT_BEZIERTO)) {
      vrij = true;  // a line from nowhere, or a segment not known
      continue;
    } else if (soort == FPDF_SEGMENT_BEZIERTO) {
      krom = true;
    } else if (std::fabs(x - vorige_x) > LANGS_AS && std::fabs(y - vorige_y) > LANGS_AS) {
      scheef = true;
    }
    if (in_stuk == 0) stuk = {x, y, x, y};
    stuk = samen(stuk, FS_RECTF{x, y, x, y});
    punten_doos = samen(punten_doos, FS_RECTF{x, y, x, y});
    ++in_stuk;
    vorige_x = x;
    vorige_y = y;
  }
  if (!vrij) sluit_af();
  pad.sleutel = v.sleutel();
  if (vrij) return;
  // Half the width of the line, from how far the path's bounds reach past its points.
  float half = 0;
  if (!stukken.empty() || !vormen.empty())
    half = std::max({0.0f, punten_doos.left - pad.doos.left, pad.doos.right - punten_doos.right,
                     punten_doos.bottom - pad.doos.bottom, pad.doos.top - punten_doos.top});
  for (auto* lijst : {&stukken, &vormen})
    for (auto& st : *lijst) {
      st.left -= half;
      st.bottom -= half;
      st.right += half;
      st.top += half;
    }
  pad.stukken = std::move(stukken);
  pad.vormen = std::move(vormen);
  pad.vrij = false;
}

// The least width and height of the page's background (points), and the
// page, to place a path's box on it.
struct Vlakmaat {
  float breedte = HOOGSTE, hoogte = HOOGSTE;
  FPDF_PAGE pagina = nullptr;
  int pagina_breedte = 0, pagina_hoogte = 0;  // points, as the page is shown
};

// Whether a picture has too few pixels both ways to hold a code: every module
// or bar takes a pixel at least, a code has at least eleven a side (the
// smallest Micro QR; a barcode has more along its length), so a table rule or
// a dot drawn as a picture of a few pixels holds none.
constexpr unsigned int CODE_PIXELS = 11;

// The key by which a picture is known again on a later page; 0 when it
// cannot be told (no stored bytes to compare). ruw (when given) gets the key
// of its stored bytes and size in pixels alone, wherever it stands.
std::uint64_t beeldsleutel(const PdfBinding& f, FPDF_PAGEOBJECT o, const FS_RECTF& doos,
                           std::vector<unsigned char>& buffer, std::uint64_t* ruw = nullptr) {
  unsigned int b = 0, h = 0;
  if (!f.FPDFImageObj_GetImageDataRaw || !f.FPDFImageObj_GetImagePixelSize ||
      !f.FPDFImageObj_GetImagePixelSize(o, &b, &h))
    return 0;
  const unsigned long lengte = f.FPDFImageObj_GetImageDataRaw(o, nullptr, 0);
  if (lengte == 0) return 0;
  buffer.resize(lengte);
  if (f.FPDFImageObj_GetImageDataRaw(o, buffer.data(), lengte) != lengte) return 0;
  Vingerafdruk v;
  v.voeg_toe(buffer.data(), buffer.size());
  v.voeg_toe(b);
  v.voeg_toe(h);
  if (ruw) *ruw = v.sleutel();
  for (float m : {doos.left, doos.bottom, doos.right, doos.top}) v.voeg_punt_toe(m);
  return v.sleutel();
}

bool te_klein_voor_code(const PdfBinding& f, FPDF_PAGEOBJECT o) {
  unsigned int b = 0, h = 0;
  if (!f.FPDFImageObj_GetImagePixelSize || !f.FPDFImageObj_GetImagePixelSize(o, &b, &h)) return false;
  return b < CODE_PIXELS && h < CODE_PIXELS;
}

// A picture whose rows and columns all swing between dark and light too few
// times cannot hold a code: a line through any code crosses at least two
// dark bars or modules with light between them and around them (the quiet
// zone), four swings, so a gradient, a soft photo or a shape's outline,
// which rise and fall once or twice, holds none. A swing is a change in
// brightness (or in opacity, which shows what lies below) of at least
// BEELD_ZWAAI levels from the last turn the other way, however slowly it
// comes, so a blurred code still counts its edges.
constexpr int BEELD_ZWAAIEN = 4;
constexpr int BEELD_ZWAAI = 8;
// Pictures of more pixels are searched without judging them: decoding them
// once more costs about as much as drawing them (a photo, which this rule
// would keep anyway, is seldom smaller).
constexpr std::uint64_t BEELD_GLAD_PIXELS = 150'000;

// Swings of one line of samples (every `stap`-th byte from p, n of them).
int zwaaien(const std::uint8_t* p, std::size_t stap, std::uint32_t n, int kanaal) {
  auto waarde = [&](std::uint32_t i) {
    const std::uint8_t* q = p + i * stap;
    return kanaal == 3 ? int(q[3]) : (q[0] + 2 * q[1] + q[2]) / 4;
  };
  int aantal = 0, richting = 0;
  int laag = n ? waarde(0) : 0, hoog = laag;
  for (std::uint32_t i = 1; i < n; ++i) {
    const int v = waarde(i);
    if (richting >= 0) {
      hoog = std::max(hoog, v);
      if (v <= hoog - BEELD_ZWAAI) {
        ++aantal;
        richting = -1;
        laag = v;
      }
    }
    if (richting <= 0) {
      laag = std::min(laag, v);
      if (v >= laag + BEELD_ZWAAI) {
        ++aantal;
        richting = 1;
        hoog = v;
      }
    }
  }
  return aantal;
}

// Whether decoded BGRA samples swing often enough along some row or column to hold a code.
bool swingt_genoeg(const std::uint8_t* px, std::uint32_t b, std::uint32_t h, std::size_t stride) {
  for (int kanaal : {0, 3}) {
    for (std::uint32_t y = 0; y < h; ++y)
      if (zwaaien(px + y * stride, 4, b, kanaal) >= BEELD_ZWAAIEN) return true;
    for (std::uint32_t x = 0; x < b; ++x)
      if (zwaaien(px + x * 4, stride, h, kanaal) >= BEELD_ZWAAIEN) return true;
  }
  return false;
}

// The key of how a decoded picture looks (see verschijningssleutel): its
// pixels and their size; 0 when they cannot be read.
std::uint64_t pixelsleutel(const PdfBinding& f, FPDF_BITMAP bm) {
  std::uint64_t uit = 0;
  const int b = f.FPDFBitmap_GetWidth(bm), h = f.FPDFBitmap_GetHeight(bm), stride = f.FPDFBitmap_GetStride(bm);
  const int bpp = f.FPDFBitmap_GetFormat && f.FPDFBitmap_GetFormat(bm) == FPDFBitmap_Gray ? 1
                  : f.FPDFBitmap_GetFormat && f.FPDFBitmap_GetFormat(bm) == FPDFBitmap_BGR ? 3
                                                                                            : 4;
  const auto* px = static_cast<const unsigned char*>(f.FPDFBitmap_GetBuffer(bm));
  if (px && b > 0 && h > 0 && stride >= b * bpp) {
    Vingerafdruk v;
    v.voeg_toe(b);
    v.voeg_toe(h);
    v.voeg_toe(bpp);
    const std::size_t rij = static_cast<std::size_t>(b) * bpp;
    for (int y = 0; y < h; ++y) v.voeg_toe(px + static_cast<std::size_t>(y) * stride, rij);
    uit = v.sleutel();
  }
  return uit;
}

// Per picture, whether its samples can hold a code: by its key (see
// beeldsleutel), and by the key of how it looks (see pixelsleutel), so that
// one picture drawn in many places has its samples judged once.
struct Beeldoordelen {
  std::unordered_map<std::uint64_t, bool> per_plek;
  std::unordered_map<std::uint64_t, bool> per_verschijning;
};

// Whether a picture can hold a code by its decoded samples; a picture that
// cannot be decoded here, or is too large to judge, can. When it is decoded,
// verschijning gets the key of how it looks (see verschijningssleutel), so
// that it is not decoded again to tell whether it is drawn twice; pixels
// judged before (per_verschijning) are not judged again.
bool beeld_kan_code_houden(const PdfBinding& f, FPDF_PAGEOBJECT o, std::optional<std::uint64_t>& verschijning,
                           std::unordered_map<std::uint64_t, bool>& per_verschijning) {
  unsigned int b = 0, h = 0;
  if (!f.FPDFBitmap_GetFormat || !f.FPDFImageObj_GetImagePixelSize || !f.FPDFImageObj_GetImagePixelSize(o, &b, &h) ||
      std::uint64_t{b} * h > BEELD_GLAD_PIXELS)
    return true;
  FPDF_BITMAP bm = f.FPDFImageObj_GetBitmap(o);
  if (!bm) {
    verschijning = 0;
    return true;
  }
  verschijning = pixelsleutel(f, bm);
  const auto eerder = *verschijning ? per_verschijning.find(*verschijning) : per_verschijning.end();
  bool kan = true;
  if (eerder != per_verschijning.end()) {
    kan = eerder->second;
  } else {
    const int bb = f.FPDFBitmap_GetWidth(bm), bh = f.FPDFBitmap_GetHeight(bm), stride = f.FPDFBitmap_GetStride(bm);
    const auto* px = static_cast<const std::uint8_t*>(f.FPDFBitmap_GetBuffer(bm));
    if (px && bb > 0 && bh > 0 && stride >= 4 * bb && f.FPDFBitmap_GetFormat(bm) == FPDFBitmap_BGRA)
      kan = swingt_genoeg(px, static_cast<std::uint32_t>(bb), static_cast<std::uint32_t>(bh),
                          static_cast<std::size_t>(stride));
    if (*verschijning) per_verschijning.emplace(*verschijning, kan);
  }
  f.FPDFBitmap_Destroy(bm);
  return kan;
}

// Whether a box runs past two opposite edges of the page as it is shown
// (turned, its box moved) while covering half of it the other way.
bool is_band(const PdfBinding& f, const FS_RECTF& doos, const Vlakmaat& vlak) {
  const int b = vlak.pagina_breedte, h = vlak.pagina_hoogte;
  if (!vlak.pagina || b <= 0 || h <= 0) return false;
  const double px[4] = {doos.left, doos.right, doos.right, doos.left};
  const double py[4] = {doos.bottom, doos.bottom, doos.top, doos.top};
  double x0 = HOOGSTE, y0 = HOOGSTE, x1 = LAAGSTE, y1 = LAAGSTE;
  for (int i = 0; i < 4; ++i) {
    int x = 0, y = 0;
    if (!f.FPDF_PageToDevice(vlak.pagina, 0, 0, b, h, 0, px[i], py[i], &x, &y)) return false;
    x0 = std::min<double>(x0, x);
    x1 = std::max<double>(x1, x);
    y0 = std::min<double>(y0, y);
    y1 = std::max<double>(y1, y);
  }
  const double binnen_b = std::min<double>(x1, b) - std::max<double>(x0, 0);
  const double binnen_h = std::min<double>(y1, h) - std::max<double>(y0, 0);
  const bool over_breedte = x0 < -BUITEN_RAND && x1 > b + BUITEN_RAND && binnen_h >= h * BAND_DEEL;
  const bool over_hoogte = y0 < -BUITEN_RAND && y1 > h + BUITEN_RAND && binnen_b >= b * BAND_DEEL;
  return over_breedte || over_hoogte;
}

bool is_vlak(const PdfBinding& f, int delen, const FS_RECTF& doos, const Vlakmaat& vlak) {
  if (delen > VLAK_DELEN) return false;
  return (doos.right - doos.left > vlak.breedte && doos.top - doos.bottom > vlak.hoogte) || is_band(f, doos, vlak);
}

// A picture among a page's places: its object (while the page is open) and
// the key of its stored bytes and size in pixels.
struct BeeldObject {
  FPDF_PAGEOBJECT object = nullptr;
  std::uint64_t ruw = 0;
};

void verzamel_plekken(const PdfBinding& f, FPDF_PAGEOBJECT o, int diepte, const Vlakmaat& vlak, Codeplekken& uit,
                      std::vector<PadFeit>& paden, std::vector<unsigned char>& buffer,
                      Beeldoordelen& glad, std::vector<BeeldObject>& beeldobjecten,
                      std::unordered_map<std::uint64_t, std::uint64_t>& verschijningen) {
  if (!o || uit.hele_pagina) return;
  FS_RECTF doos{};
  switch (f.FPDFPageObj_GetType(o)) {
    case FPDF_PAGEOBJ_TEXT:
    case FPDF_PAGEOBJ_SHADING:
      return;
    case FPDF_PAGEOBJ_IMAGE:
      if (te_klein_voor_code(f, o)) return;
      if (doos_van(f, o, doos)) {
        // The judgement holds wherever the picture is known again.
        std::uint64_t ruw = 0;
        const std::uint64_t sleutel = beeldsleutel(f, o, doos, buffer, &ruw);
        const auto oordeel = sleutel ? glad.per_plek.find(sleutel) : glad.per_plek.end();
        std::optional<std::uint64_t> verschijning;
        const bool kan = oordeel != glad.per_plek.end()
                             ? oordeel->second
                             : beeld_kan_code_houden(f, o, verschijning, glad.per_verschijning);
        if (sleutel) glad.per_plek.emplace(sleutel, kan);
        if (sleutel && verschijning) verschijningen.emplace(sleutel, *verschijning);
        if (kan) {
          uit.beelden.push_back({doos, sleutel});
          beeldobjecten.push_back({o, sleutel ? ruw : 0});
        }
      } else {
        uit.hele_pagina = true;
      }
      return;
    case FPDF_PAGEOBJ_PATH: {
      const int delen = f.FPDFPath_CountSegments(o);
      if (delen > 0 && doos_van(f, o, doos)) {
        if (!is_vlak(f, delen, doos, vlak)) {
          paden.push_back({doos, delen});
          deel_in_stukken(f, o, paden.back());
        }
      } else if (delen != 0) {
        uit.hele_pagina = true;
      }
      return;
    }
    case FPDF_PAGEOBJ_FORM: {
      const int aantal = f.FPDFFormObj_CountObjects(o);
      if (aantal < 0 || diepte >= 16) {
        uit.hele_pagina = true;
        return;
      }
      for (int i = 0; i < aantal && !uit.hele_pagina; ++i)
        verzamel_plekken(f, f.FPDFFormObj_GetObject(o, static_cast<unsigned long>(i)), diepte + 1, vlak, uit, paden,
                         buffer, glad, beeldobjecten, verschijningen);
      return;
    }
    default:
      uit.hele_pagina = true;
      return;
  }
}

bool raakt(const FS_RECTF& a, const FS_RECTF& b) {
  return a.left - NABIJ <= b.right && b.left - NABIJ <= a.right && a.bottom - NABIJ <= b.top &&
         b.bottom - NABIJ <= a.top;
}

// For every box, the first box of its group of touching boxes. Boxes are
// taken in the order of their left edges: one further right than NABIJ
// past a box's right edge touches neither it nor any after it. (Boxes are
// numbers, so the order is a strict weak one.) A page whose boxes stand
// over each other more than beside each other (a column of marks, a stack
// of rules) takes them the same way up the page instead, by their lower
// edges, when that compares fewer pairs. The groups come out the same
// whichever touching pairs are joined first.
std::vector<std::size_t> groepen_die_raken(const std::vector<FS_RECTF>& dozen) {
  std::vector<std::size_t> ouder(dozen.size());
  for (std::size_t i = 0; i < ouder.size(); ++i) ouder[i] = i;
  auto wortel = [&](std::size_t i) {
    while (ouder[i] != i) i = ouder[i] = ouder[ouder[i]];
    return i;
  };
  bool getallen = true, getallen_y = true;
  for (const auto& d : dozen) {
    getallen = getallen && !std::isnan(d.left) && !std::isnan(d.right);
    getallen_y = getallen_y && !std::isnan(d.bottom) && !std::isnan(d.top);
  }
  auto voeg_samen = [&](std::size_t a, std::size_t b) {
    const std::size_t x = wortel(a), y = wortel(b);
    // The first box of a group is its root.
    ouder[std::max(x, y)] = std::min(x, y);
  };
  if (!getallen) {
    for (std::size_t i = 0; i < dozen.size(); ++i)
      for (std::size_t j = i + 1; j < dozen.size(); ++j)
        if (raakt(dozen[i], dozen[j])) voeg_samen(i, j);
  } else {
    // The boxes by their lower edge along an axis (left edges, or lower
    // ones up the page), and how many pairs the sweep below compares.
    auto op_volgorde = [&](bool langs_y) {
      std::vector<std::pair<float, std::size_t>> v;
      v.reserve(dozen.size());
      for (std::size_t i = 0; i < dozen.size(); ++i) v.emplace_back(langs_y ? dozen[i].bottom : dozen[i].left, i);
      std::sort(v.begin(), v.end());
      return v;
    };
    auto paren = [&](const std::vector<std::pair<float, std::size_t>>& v, bool langs_y) {
      std::size_t n = 0;
      for (std::size_t k = 0; k < v.size(); ++k) {
        const FS_RECTF& a = dozen[v[k].second];
        const float tot = langs_y ? a.top : a.right;
        // The first box further on than NABIJ past a's far edge, as the sweep stops there.
        const auto eind = std::upper_bound(v.begin() + static_cast<std::ptrdiff_t>(k) + 1, v.end(), tot,
                                           [](float t, const auto& b) { return b.first - NABIJ > t; });
        n += static_cast<std::size_t>(eind - v.begin()) - k - 1;
      }
      return n;
    };
    std::vector<std::pair<float, std::size_t>> volgorde = op_volgorde(false);
    bool langs_y = false;
    if (getallen_y && dozen.size() > 64) {
      std::vector<std::pair<float, std::size_t>> omhoog = op_volgorde(true);
      if (paren(omhoog, true) < paren(volgorde, false)) {
        volgorde = std::move(omhoog);
        langs_y = true;
      }
    }
    for (std::size_t k = 0; k < volgorde.size(); ++k) {
      const FS_RECTF& a = dozen[volgorde[k].second];
      for (std::size_t l = k + 1; l < volgorde.size(); ++l) {
        const FS_RECTF& b = dozen[volgorde[l].second];
        if (langs_y ? b.bottom - NABIJ > a.top : b.left - NABIJ > a.right) break;
        if (raakt(a, b)) voeg_samen(volgorde[k].second, volgorde[l].second);
      }
    }
  }
  for (std::size_t i = 0; i < ouder.size(); ++i) ouder[i] = wortel(i);
  return ouder;
}

// Whether two figures lie side by side as a code's bars or modules do:
// beside each other across their thickness (along x, or along y), sharing
// at least half of the shorter one's length, the gap between them at most
// a few times the thicker one, and neither thicker than a large module. A
// table's rules stand a row or a column apart, far more than their width;
// its cells are thicker than any module.
constexpr float STUK_TUSSEN = 5.0f;    // the widest space of a barcode, in bar widths, with room
constexpr float STUK_SPELING = 0.5f;   // points, for rounding in the drawing
constexpr float STUK_DIKSTE = 10.0f;   // points: a module of 3.5 mm, several times a printed one
bool naast_elkaar(const FS_RECTF& a, const FS_RECTF& b) {
  auto paar = [](float a0, float a1, float b0, float b1, float c0, float c1, float d0, float d1) {
    // a0..a1 and b0..b1 across (thickness), c0..c1 and d0..d1 along.
    const float dikte = std::max(a1 - a0, b1 - b0);
    if (dikte > STUK_DIKSTE) return false;
    const float gat = std::max(b0 - a1, a0 - b1);
    if (gat > STUK_TUSSEN * dikte + STUK_SPELING) return false;
    const float gedeeld = std::min(c1, d1) - std::max(c0, d0);
    return gedeeld > 0 && gedeeld >= 0.5f * std::min(c1 - c0, d1 - d0);
  };
  return paar(a.left, a.right, b.left, b.right, a.bottom, a.top, b.bottom, b.top) ||
         paar(a.bottom, a.top, b.bottom, b.top, a.left, a.right, b.left, b.right);
}

// The fewest figures standing side by side that can make a code: a barcode
// has more bars, a two-dimensional code more runs of modules.
constexpr std::size_t CODE_STUKKEN = 8;
// Beyond this many figures in one cluster it is not judged (kept).
constexpr std::size_t MEESTE_STUKKEN = 4000;

// The marks of a code drawn with curves or slanted lines (dots, round
// modules, hexagons, rounded bars) are of one size and stand on a grid: in
// rows and columns, the steps between the middles of marks in one row whole
// multiples of one pitch. Clip art's pieces differ in size, overlap, and
// seldom line up; letters drawn as outlines line up in rows, but at steps of
// every width.
constexpr float VORM_MAAT = 0.1f;     // how far the sizes of two marks may differ, as a part of the larger
constexpr float VORM_OVERLAP = 0.25f;  // how far two marks may cover each other, as a part of their thickness
constexpr float VORM_RIJ = 0.1f;      // how far the middles of two marks in a row may lie apart across it, as a part of their size
constexpr float VORM_STAP = 0.1f;     // how far a step may lie from a whole number of pitches, as a part of the pitch
// Nearly every mark of a code has a neighbour on the grid; of clip art's
// many small pieces, or of letters, only some have.
constexpr float VORM_DEEL = 0.5f;

// The step between the middles of two marks of nearly the same size that
// stand in a row (along x when langs_x, else in a column), apart by at most
// a few times their thickness without covering each other; 0 when they do not.
float stap_op_rij(const FS_RECTF& a, const FS_RECTF& b, bool langs_x) {
  const float a0 = langs_x ? a.left : a.bottom, a1 = langs_x ? a.right : a.top;
  const float b0 = langs_x ? b.left : b.bottom, b1 = langs_x ? b.right : b.top;
  const float c0 = langs_x ? a.bottom : a.left, c1 = langs_x ? a.top : a.right;
  const float d0 = langs_x ? b.bottom : b.left, d1 = langs_x ? b.top : b.right;
  auto gelijk = [](float p, float q) { return std::fabs(p - q) <= VORM_MAAT * std::max(p, q) + 0.1f; };
  if (!gelijk(a1 - a0, b1 - b0) || !gelijk(c1 - c0, d1 - d0)) return 0;
  const float dikte = std::max(a1 - a0, b1 - b0);
  if (dikte > STUK_DIKSTE) return 0;
  const float gat = std::max(b0 - a1, a0 - b1);
  if (gat > STUK_TUSSEN * dikte + STUK_SPELING || gat < -VORM_OVERLAP * dikte) return 0;
  if (std::fabs((c0 + c1) - (d0 + d1)) * 0.5f > VORM_RIJ * std::max(c1 - c0, d1 - d0) + 0.1f) return 0;
  return std::fabs((a0 + a1) - (b0 + b1)) * 0.5f;
}

// The step met most often (within a small part of it), the grid's pitch.
float meeste_stap(std::vector<float>& stappen) {
  // Steps are positive numbers: a strict weak order.
  std::sort(stappen.begin(), stappen.end());
  float beste = 0;
  std::size_t meeste = 0, j = 0;
  for (std::size_t i = 0; i < stappen.size(); ++i) {
    while (stappen[i] - stappen[j] > 0.02f * stappen[i] + 0.05f) ++j;
    if (i - j + 1 > meeste) {
      meeste = i - j + 1;
      beste = stappen[i];
    }
  }
  return beste;
}

// How far apart (points) the lower edges of two marks can lie along a row
// and still pass stap_op_rij: neither thicker than STUK_DIKSTE, the gap at
// most STUK_TUSSEN of that plus STUK_SPELING, and a point to spare for the
// rounding of those sums.
constexpr double RIJ_REIKWIJDTE = STUK_DIKSTE + STUK_TUSSEN * STUK_DIKSTE + STUK_SPELING + 1.0;

// Hands every pair of marks (i < j) that stand in a row along x (langs_x)
// or in a column, with their step (see stap_op_rij), to neem(stap, i, j):
// the same pairs as comparing every two, without the square of their
// number. Marks are taken in the order of their middles across the row; two
// in a row have middles closer than a tenth of the taller one's size (and
// the taller is at most a ninth taller than the other), so each mark is
// compared only with those after it whose middle lies within about a
// quarter of its own size, with room for rounding.
template <class Neem>
void paren_op_rij(const std::vector<const FS_RECTF*>& vormen, bool langs_x, Neem&& neem) {
  struct Plek {
    double midden2;  // twice the middle across the row
    double maat;     // the size across the row
    double rand;     // the lower edge along the row
    std::size_t i;
  };
  std::vector<Plek> plekken;
  plekken.reserve(vormen.size());
  bool eindig = true;
  for (std::size_t i = 0; i < vormen.size() && eindig; ++i) {
    const FS_RECTF& v = *vormen[i];
    const double c0 = langs_x ? v.bottom : v.left, c1 = langs_x ? v.top : v.right;
    const Plek p{c0 + c1, c1 - c0, langs_x ? v.left : v.bottom, i};
    eindig = std::isfinite(p.midden2) && std::isfinite(p.maat) && std::isfinite(p.rand);
    plekken.push_back(p);
  }
  if (!eindig) {
    // Boxes beyond numbers have no place in an order: every two are compared.
    for (std::size_t a = 0; a < vormen.size(); ++a)
      for (std::size_t b = a + 1; b < vormen.size(); ++b)
        if (const float stap = stap_op_rij(*vormen[a], *vormen[b], langs_x); stap > 0) neem(stap, a, b);
    return;
  }
  // Finite numbers and distinct indices: a strict weak order.
  std::sort(plekken.begin(), plekken.end(),
            [](const Plek& a, const Plek& b) { return std::pair(a.midden2, a.i) < std::pair(b.midden2, b.i); });
  for (std::size_t k = 0; k < plekken.size(); ++k) {
    const Plek& p = plekken[k];
    const double reik = 0.25 * std::max(p.maat, 0.0) + 0.5;
    for (std::size_t l = k + 1; l < plekken.size(); ++l) {
      const Plek& q = plekken[l];
      if (q.midden2 - p.midden2 > reik + 1e-5 * (std::fabs(p.midden2) + std::fabs(q.midden2))) break;
      if (std::fabs(q.rand - p.rand) > RIJ_REIKWIJDTE) continue;
      const std::size_t i = std::min(p.i, q.i), j = std::max(p.i, q.i);
      if (const float stap = stap_op_rij(*vormen[i], *vormen[j], langs_x); stap > 0) neem(stap, i, j);
    }
  }
}

// Whether the figures with curves or slanted lines of a cluster can be the
// marks of a code: at least the fewest a code has, and half of them, stand
// on a grid with a neighbour (a cluster of too many to judge is kept).
bool kan_vormcode_zijn(const std::vector<const FS_RECTF*>& vormen) {
  if (vormen.size() > MEESTE_STUKKEN) return true;
  if (vormen.size() < CODE_STUKKEN) return false;
  struct Paar {
    float stap;
    std::size_t i, j;
  };
  std::vector<bool> geteld(vormen.size(), false);
  std::size_t aantal = 0;
  std::vector<Paar> paren;
  std::vector<float> stappen;
  for (const bool langs_x : {true, false}) {
    paren.clear();
    paren_op_rij(vormen, langs_x, [&](float stap, std::size_t i, std::size_t j) { paren.push_back({stap, i, j}); });
    if (paren.empty()) continue;
    stappen.clear();
    for (const auto& p : paren) stappen.push_back(p.stap);
    const float maat = meeste_stap(stappen);
    for (const auto& p : paren) {
      const float veelvoud = std::round(p.stap / maat);
      if (veelvoud < 1 || std::fabs(p.stap - veelvoud * maat) > VORM_STAP * maat) continue;
      for (std::size_t k : {p.i, p.j})
        if (!geteld[k]) {
          geteld[k] = true;
          ++aantal;
        }
    }
  }
  return aantal >= CODE_STUKKEN && aantal >= VORM_DEEL * vormen.size();
}

// Whether a cluster made of rules and rectangles can hold a code: some of
// its figures stand side by side as bars or modules do. A table's grid (long
// rules crossing, cells far larger than a module) cannot.
bool kan_code_zijn(const std::vector<const FS_RECTF*>& stukken) {
  if (stukken.size() > MEESTE_STUKKEN) return true;
  std::vector<bool> geteld(stukken.size(), false);
  std::size_t aantal = 0;
  for (std::size_t i = 0; i < stukken.size(); ++i)
    for (std::size_t j = i + 1; j < stukken.size(); ++j) {
      if (geteld[i] && geteld[j]) continue;
      if (!naast_elkaar(*stukken[i], *stukken[j])) continue;
      for (std::size_t k : {i, j})
        if (!geteld[k]) {
          geteld[k] = true;
          if (++aantal >= CODE_STUKKEN) return true;
        }
    }
  return false;
}

// The paths grouped into clusters of touching boxes; the boxes of those
// dense enough to hold a code, each with the key of its paths' points.
std::vector<Zoekplek> dichte_clusters(const std::vector<PadFeit>& paden) {
  std::vector<FS_RECTF> dozen(paden.size());
  for (std::size_t i = 0; i < paden.size(); ++i) dozen[i] = paden[i].doos;
  const std::vector<std::size_t> groep = groepen_die_raken(dozen);
  auto wortel = [&](std::size_t i) { return groep[i]; };
  std::vector<FS_RECTF> doos(paden.size());
  std::vector<long long> delen(paden.size(), 0);
  std::vector<bool> gezien(paden.size(), false);
  for (std::size_t i = 0; i < paden.size(); ++i) {
    const std::size_t w = wortel(i);
    doos[w] = gezien[w] ? samen(doos[w], paden[i].doos) : paden[i].doos;
    gezien[w] = true;
    delen[w] += paden[i].delen;
  }
  // A cluster with any free path is kept; one of rules, rectangles and
  // other figures only, when some of its rules and rectangles can be bars or
  // modules, or its other figures the marks of a code on a grid.
  std::vector<bool> vrij(paden.size(), false);
  std::vector<std::vector<const FS_RECTF*>> stukken(paden.size()), vormen(paden.size());
  for (std::size_t i = 0; i < paden.size(); ++i) {
    const std::size_t w = wortel(i);
    if (delen[w] < DICHTE_DELEN || vrij[w]) continue;
    if (paden[i].vrij) vrij[w] = true;
    for (const auto& st : paden[i].stukken) stukken[w].push_back(&st);
    for (const auto& st : paden[i].vormen) vormen[w].push_back(&st);
  }
  std::vector<std::size_t> plaats(paden.size(), 0);
  std::vector<Zoekplek> uit;
  for (std::size_t i = 0; i < paden.size(); ++i)
    if (gezien[i] && delen[i] >= DICHTE_DELEN &&
        (vrij[i] || kan_code_zijn(stukken[i]) || kan_vormcode_zijn(vormen[i]))) {
      plaats[i] = uit.size() + 1;
      uit.push_back({doos[i], 0});
    }
  // The key of a cluster: its paths' keys in the order the page draws them.
  std::vector<Vingerafdruk> sleutels(uit.size());
  std::vector<bool> onbekend(uit.size(), false);
  for (std::size_t i = 0; i < paden.size(); ++i) {
    const std::size_t p = plaats[wortel(i)];
    if (p == 0) continue;
    if (paden[i].sleutel == 0) onbekend[p - 1] = true;
    sleutels[p - 1].voeg_toe(static_cast<long long>(paden[i].sleutel));
  }
  for (std::size_t k = 0; k < uit.size(); ++k)
    if (!onbekend[k]) uit[k].sleutel = sleutels[k].sleutel();
  return uit;
}

// The key of how a picture looks: its decoded pixels (its soft mask and
// colours applied) and their size; 0 when it cannot be decoded.
std::uint64_t verschijningssleutel(const PdfBinding& f, FPDF_PAGEOBJECT o) {
  FPDF_BITMAP bm = f.FPDFImageObj_GetBitmap ? f.FPDFImageObj_GetBitmap(o) : nullptr;
  if (!bm) return 0;
  const std::uint64_t uit = pixelsleutel(f, bm);
  f.FPDFBitmap_Destroy(bm);
  return uit;
}

// Points of rounding in a drawn picture's width and height.
constexpr float MAAT_SPELING = 0.5f;

// Marks each picture drawn again on the page: the same stored bytes and the
// same decoded pixels, its box the same shape (width to height within a
// hundredth) and no larger either way than that of another drawing of it
// that is kept. Pictures are decoded only when their
// stored bytes come twice on the page, and once per key of their place
// (verschijningen).
void markeer_herhalingen(const PdfBinding& f, std::vector<Zoekplek>& beelden, const std::vector<BeeldObject>& objecten,
                         std::unordered_map<std::uint64_t, std::uint64_t>& verschijningen) {
  if (!f.FPDFBitmap_GetWidth || !f.FPDFBitmap_GetBuffer) return;
  std::unordered_map<std::uint64_t, int> keer;
  for (const auto& o : objecten)
    if (o.ruw) ++keer[o.ruw];
  std::vector<std::uint64_t> verschijning(beelden.size(), 0);
  for (std::size_t i = 0; i < beelden.size(); ++i) {
    if (objecten[i].ruw == 0 || keer[objecten[i].ruw] < 2) continue;
    const auto eerder = verschijningen.find(beelden[i].sleutel);
    verschijning[i] =
        eerder != verschijningen.end() ? eerder->second : verschijningssleutel(f, objecten[i].object);
    verschijningen.emplace(beelden[i].sleutel, verschijning[i]);
  }
  // From the largest drawing down (the first of equal ones first), each
  // kept unless one kept before covers it.
  auto breedte = [](const FS_RECTF& d) { return d.right - d.left; };
  auto hoogte = [](const FS_RECTF& d) { return d.top - d.bottom; };
  std::vector<std::pair<float, std::size_t>> volgorde;  // minus the area, the place on the page
  for (std::size_t i = 0; i < beelden.size(); ++i)
    if (verschijning[i] != 0 && breedte(beelden[i].doos) > 0 && hoogte(beelden[i].doos) > 0)
      volgorde.emplace_back(-breedte(beelden[i].doos) * hoogte(beelden[i].doos), i);
  // Areas are positive numbers, so the pairs sort in a strict weak order.
  std::sort(volgorde.begin(), volgorde.end());
  std::vector<std::size_t> gehouden;
  for (const auto& [min_oppervlak, i] : volgorde) {
    const FS_RECTF& a = beelden[i].doos;
    const float ab = breedte(a), ah = hoogte(a);
    for (std::size_t j : gehouden) {
      if (verschijning[j] != verschijning[i] || objecten[j].ruw != objecten[i].ruw) continue;
      const float bb = breedte(beelden[j].doos), bh = hoogte(beelden[j].doos);
      const float vorm_a = ab / ah, vorm_b = bb / bh;
      if (std::fabs(vorm_a - vorm_b) > 0.01f * std::max(vorm_a, vorm_b)) continue;
      if (ab <= bb + MAAT_SPELING && ah <= bh + MAAT_SPELING) {
        beelden[i].herhaling = true;
        break;
      }
    }
    if (!beelden[i].herhaling) gehouden.push_back(i);
  }
}

// What of the page is rendered for the code search; caller holds the lock
// and has the page loaded (its text read). A page whose barcode font may
// show a code, or whose drawn annotation has no rectangle to tell, is
// rendered whole.
Codeplekken codeplekken(const PdfBinding& f, FPDF_PAGE pagina, bool heel, Beeldoordelen& glad,
                        std::unordered_map<std::uint64_t, std::uint64_t>& verschijningen) {
  Codeplekken uit;
  const bool kan_kijken = f.FPDFPageObj_GetBounds && f.FPDFPath_CountSegments && f.FPDFFormObj_CountObjects &&
                          f.FPDFFormObj_GetObject && f.FPDF_PageToDevice;
  if (!kan_kijken || heel) {
    uit.hele_pagina = true;
    return uit;
  }
  std::vector<PadFeit> paden;
  std::vector<unsigned char> buffer;
  std::vector<BeeldObject> beeldobjecten;
  Vlakmaat vlak;
  const float breedte = f.FPDF_GetPageWidthF(pagina), hoogte = f.FPDF_GetPageHeightF(pagina);
  // The shorter side both ways, as a turned page swaps them.
  if (breedte > 0 && hoogte > 0) vlak.breedte = vlak.hoogte = std::min(breedte, hoogte) * VLAK_DEEL;
  if (breedte >= 1 && hoogte >= 1 && breedte < 1e6f && hoogte < 1e6f) {
    vlak.pagina = pagina;
    vlak.pagina_breedte = static_cast<int>(breedte);
    vlak.pagina_hoogte = static_cast<int>(hoogte);
  }
  const int aantal = f.FPDFPage_CountObjects(pagina);
  if (aantal < 0) uit.hele_pagina = true;
  for (int i = 0; i < aantal && !uit.hele_pagina; ++i) {
    verzamel_plekken(f, f.FPDFPage_GetObject(pagina, i), 0, vlak, uit, paden, buffer, glad, beeldobjecten,
                     verschijningen);
    if (paden.size() > MEESTE_PADEN) uit.hele_pagina = true;
  }
  if (uit.hele_pagina) return uit;
  uit.clusters = dichte_clusters(paden);
  markeer_herhalingen(f, uit.beelden, beeldobjecten, verschijningen);
  return uit;
}

// Beyond this many areas on a page they are rendered as one.
constexpr std::size_t MEESTE_GEBIEDEN = 16;

// The page-space areas to render for the code search: every place that can
// hold a code with room for its quiet zone, leaving out the pictures and
// clusters of paths already searched on an earlier page, unchanged and in
// the same place, where no code was found. Areas that overlap are joined, so
// no code is cut in two and none is read twice; a page of many places is
// rendered as the one area around them all. Empty: nothing to search.
// Without herhalingen, the pictures drawn again on the page are left out too.
std::vector<FS_RECTF> zoekgebieden(const Codeplekken& plekken, const std::unordered_set<std::uint64_t>& doorzocht,
                                   bool herhalingen = true) {
  std::vector<FS_RECTF> gebieden;
  for (const auto* lijst : {&plekken.beelden, &plekken.clusters, &plekken.annotaties})
    for (const auto& p : *lijst)
      if ((p.sleutel == 0 || !doorzocht.count(p.sleutel)) && (herhalingen || !p.herhaling))
        gebieden.push_back({p.doos.left - STILTE, p.doos.top + STILTE, p.doos.right + STILTE, p.doos.bottom - STILTE});
  auto overlapt = [](const FS_RECTF& a, const FS_RECTF& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
  };
  for (bool samengevoegd = true; samengevoegd && gebieden.size() <= MEESTE_GEBIEDEN;) {
    samengevoegd = false;
    for (std::size_t i = 0; i < gebieden.size() && !samengevoegd; ++i)
      for (std::size_t j = i + 1; j < gebieden.size() && !samengevoegd; ++j)
        if (overlapt(gebieden[i], gebieden[j])) {
          gebieden[i] = samen(gebieden[i], gebieden[j]);
          gebieden.erase(gebieden.begin() + static_cast<std::ptrdiff_t>(j));
          samengevoegd = true;
        }
  }
  if (gebieden.size() <= MEESTE_GEBIEDEN) {
    // From the top of the page down, as the codes of a whole page are told.
    // The boxes are numbers (their sides were checked in order).
    std::sort(gebieden.begin(), gebieden.end(), [](const FS_RECTF& a, const FS_RECTF& b) {
      return std::pair(-a.top, a.left) < std::pair(-b.top, b.left);
    });
    return gebieden;
  }
  FS_RECTF alles = gebieden.front();
  for (const auto& g : gebieden) alles = samen(alles, g);
  return {alles};
}

bool zelfde_gebieden(const std::vector<FS_RECTF>& a, const std::vector<FS_RECTF>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FS_RECTF& x, const FS_RECTF& y) {
    return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
  });
}

// Whether a rendered page holds any ink: a page whose pixels all lie within a
// few steps of one brightness (white paper, or one flat colour) has nothing
// on it to recognise.
bool heeft_inkt(const Beeld& beeld) {
  constexpr int DREMPEL = 24;
  int laagste = 255 * 4, hoogste = 0;
  const std::uint8_t* p = beeld.pixels.data();
  for (std::size_t i = 0; i + 3 < beeld.pixels.size(); i += 4) {
    int helderheid = p[i] + 2 * p[i + 1] + p[i + 2];  // blue, green, red: four times the brightness
    laagste = std::min(laagste, helderheid);
    hoogste = std::max(hoogste, helderheid);
    if (hoogste - laagste > 4 * DREMPEL) return true;
  }
  return false;
}

// Whether the page holds a picture the library cannot decode (an unknown
// filter, a damaged stream): drawn, it leaves white paper, yet the page is
// not blank.
bool heeft_onleesbaar_beeld(const PdfBinding& f, FPDF_DOCUMENT doc, int index) {
  FPDF_PAGE pagina = f.FPDF_LoadPage(doc, index);
  if (!pagina) return false;
  bool onleesbaar = false;
  const int aantal = std::min(f.FPDFPage_CountObjects(pagina), 100000);
  for (int i = 0; i < aantal && !onleesbaar; ++i) {
    FPDF_PAGEOBJECT o = f.FPDFPage_GetObject(pagina, i);
    if (!o || f.FPDFPageObj_GetType(o) != FPDF_PAGEOBJ_IMAGE) continue;
    FPDF_BITMAP bm = f.FPDFImageObj_GetBitmap(o);
    if (bm) f.FPDFBitmap_Destroy(bm);
    else onleesbaar = true;
  }
  f.FPDF_ClosePage(pagina);
  return onleesbaar;
}

// The library's reason why a document could not be loaded, for the logbook.
std::string laadfout_tekst(unsigned long code) {
  const char* wat = "onbekende fout";
  switch (code) {
    case FPDF_ERR_FILE: wat = "bestand niet gevonden of niet te openen"; break;
    case FPDF_ERR_FORMAT: wat = "geen PDF of beschadigd"; break;
    case FPDF_ERR_SECURITY: wat = "niet ondersteunde beveiliging"; break;
    case FPDF_ERR_PAGE: wat = "pagina niet gevonden of beschadigd"; break;
    default: break;
  }
  return std::string(wat) + " (PDFium-fout " + std::to_string(code) + ")";
}

float halve_punt(float grootte) { return std::round(grootte * 2.0f) / 2.0f; }

}  // namespace

float kopdrempel(const std::vector<std::vector<PdfRegel>>& paginas) {
  std::vector<std::pair<float, std::uint64_t>> histogram;
  for (const auto& pagina : paginas)
    for (const auto& r : pagina) {
      float g = halve_punt(r.grootte);
      auto it = std::find_if(histogram.begin(), histogram.end(), [&](const auto& p) { return p.first == g; });
      if (it == histogram.end())
        histogram.emplace_back(g, r.tekst.size());
      else
        it->second += r.tekst.size();
    }
  if (histogram.empty()) return 12.98f;
  // Between equal weights the size met later wins.
  std::size_t beste = 0;
  for (std::size_t i = 1; i < histogram.size(); ++i)
    if (histogram[i].second >= histogram[beste].second) beste = i;
  return histogram[beste].first * 1.18f;
}

void schrijf_pdf_pagina(DocumentBouwer& bouwer, const std::vector<PdfRegel>& regels, float drempel) {
  float rechts_max = LAAGSTE;
  for (const auto& r : regels) verhoog(rechts_max, r.rechts);
  const float korte_regel = rechts_max - 90.0f;
  std::string buffer;
  for (std::size_t i = 0; i < regels.size(); ++i) {
    const PdfRegel& l = regels[i];
    const PdfRegel* p = i > 0 ? &regels[i - 1] : nullptr;
    const PdfRegel* n = i + 1 < regels.size() ? &regels[i + 1] : nullptr;
    float h = std::max(l.boven - l.onder, 1.0f);
    std::size_t tekens = utf8::aantal_tekens(l.tekst);
    bool groot = l.grootte >= drempel && tekens < 151;
    bool ruimte_voor = !p || (p->onder - l.boven) > 0.6f * h;
    bool ruimte_na = !n || (l.onder - n->boven) > 0.6f * h;
    bool vette_kop = l.vet > 0.8f && tekens < 81 && ruimte_voor && ruimte_na && regels.size() >= 2 &&
                     !utf8::eindigt_op(l.tekst, ":");
    if (groot || vette_kop) {
      voeg_alinea_toe(bouwer, buffer);
      buffer.clear();
      voeg_kop_toe(bouwer, l.tekst);
    } else if (ruimte_voor) {
      voeg_alinea_toe(bouwer, buffer);
      buffer = l.tekst;
    } else if (buffer.empty()) {
      buffer = l.tekst;
    } else {
      bool afgebroken = false;
      if (buffer.back() == '-' && buffer.size() >= 2) {
        // The character before the hyphen, read back from its lead byte.
        std::size_t begin = buffer.size() - 2;
        while (begin > 0 && (static_cast<unsigned char>(buffer[begin]) & 0xC0) == 0x80) --begin;
        std::size_t pos = begin;
        char32_t voor = utf8::volgende(std::string_view(buffer).substr(0, buffer.size() - 1), pos);
        std::size_t lpos = 0;
        char32_t eerste = utf8::volgende(l.tekst, lpos);
        afgebroken = unicode::is_alfabetisch(voor) && unicode::is_kleine_letter(eerste);
      }
      if (afgebroken) {
        buffer.pop_back();
        buffer += l.tekst;
      } else if (p->rechts < korte_regel) {
        buffer += "\r\n";
        buffer += l.tekst;
      } else {
        buffer += ' ';
        buffer += l.tekst;
      }
    }
  }
  voeg_alinea_toe(bouwer, buffer);
}

namespace {

int lees_geheugenblok(void* param, unsigned long positie, unsigned char* buf, unsigned long grootte) {
  const auto& bytes = *static_cast<const std::string*>(param);
  if (positie > bytes.size() || grootte > bytes.size() - positie) return 0;
  std::copy_n(bytes.data() + positie, grootte, buf);
  return 1;
}

// An open document (and its form environment, when one was made), closed
// under the lock on every way out.
struct GeopendePdf {
  const PdfBinding& f;
  FPDF_DOCUMENT doc = nullptr;
  FPDF_FORMHANDLE formulier = nullptr;
  ~GeopendePdf() {
    if (!doc) return;
    std::lock_guard slot(pdfium_slot());
    if (formulier) f.FPDFDOC_ExitFormFillEnvironment(formulier);
    f.FPDF_CloseDocument(doc);
  }
};

// Opens the document into geopend; the caller holds the lock. A password
// or a damaged file is the user's text, the library's reason goes to the
// logbook.
Resultaat<void> open_pdf(const PdfBinding& f, FPDF_FILEACCESS& toegang, GeopendePdf& geopend) {
  geopend.doc = f.FPDF_LoadCustomDocument(&toegang, nullptr);
  if (geopend.doc) return {};
  unsigned long fout = f.FPDF_GetLastError();
  if (fout == FPDF_ERR_PASSWORD) return Fout(tekst("LezenWachtwoord"));
  logboek_regel("PDF openen: " + laadfout_tekst(fout));
  return Fout(tekst("LezenKapot"));
}

}  // namespace

Resultaat<std::size_t> pdf_paginabeelden(std::string bytes, float dpi,
                                         const std::function<void(std::size_t, std::optional<Beeld>)>& per_pagina) {
  auto binding = pdf_binding();
  if (!binding) return Fout(binding.error());
  const PdfBinding& f = **binding;
  if (bytes.size() > std::numeric_limits<unsigned long>::max()) return Fout(tekst("LezenKapot"));
  FPDF_FILEACCESS toegang{};
  toegang.m_FileLen = static_cast<unsigned long>(bytes.size());
  toegang.m_GetBlock = lees_geheugenblok;
  toegang.m_Param = &bytes;
  GeopendePdf geopend{f};
  std::size_t aantal = 0;
  {
    std::lock_guard slot(pdfium_slot());
    if (auto open = open_pdf(f, toegang, geopend); !open) return Fout(open.error());
    aantal = static_cast<std::size_t>(std::max(f.FPDF_GetPageCount(geopend.doc), 0));
  }
  // Page by page, the lock let go in between: each page is handed on (and
  // packed by the caller) before the next one is drawn.
  for (std::size_t i = 0; i < aantal; ++i) {
    std::optional<Beeld> beeld;
    {
      std::lock_guard slot(pdfium_slot());
      beeld = render(f, geopend.doc, nullptr, static_cast<int>(i), dpi, 1, PDF_BEELD_MAX_BREEDTE);
    }
    per_pagina(i, std::move(beeld));
  }
  return aantal;
}

Resultaat<Document> lees_pdf(const fs::path& pad, std::string_view titel, void* context, VoortgangMelder melder) {
  auto binding = pdf_binding();
  if (!binding) return Fout(binding.error());
  return lees_pdf_met(**binding, pad, titel, context, melder);
}

Resultaat<Document> lees_pdf_met(const PdfBinding& f, const fs::path& pad, std::string_view titel, void* context,
                                 VoortgangMelder melder, const PdfCodezoeker& codes) {
  // The library takes the file from the open file block by block, so it is
  // held in memory once; a file over the limit is turned down unread.
  auto bestand = open_documentbestand(pad, GRENS_PDF);
  if (!bestand) {
    logboek_regel("PDF openen: " + bestand.error());
    return Fout(bestand.error());
  }
  FPDF_FILEACCESS toegang{};
  toegang.m_FileLen = static_cast<unsigned long>(bestand->grootte);
  toegang.m_GetBlock = lees_blok;
  toegang.m_Param = &*bestand;
  FPDF_FORMFILLINFO vorminfo{};
  vorminfo.version = 1;

  // Declared outside the locks, so it closes after they are let go.
  GeopendePdf geopend{f};

  std::vector<std::vector<PdfRegel>> paginas;
  const bool codes_zoeken = codes.kleur != nullptr;
  // Per picture: whether its samples can hold a code, and the key of its decoded pixels.
  Beeldoordelen glad;
  std::unordered_map<std::uint64_t, std::uint64_t> verschijningen;
  std::uint64_t widgets = 0;
  int aantal = 0;
  {
    std::lock_guard slot(pdfium_slot());
    if (auto open = open_pdf(f, toegang, geopend); !open) return Fout(open.error());
    geopend.formulier = f.FPDFDOC_InitFormFillEnvironment(geopend.doc, &vorminfo);
    aantal = std::max(f.FPDF_GetPageCount(geopend.doc), 0);
  }
  FPDF_DOCUMENT doc = geopend.doc;
  FPDF_FORMHANDLE formulier = geopend.formulier;

  // Pictures and clusters of paths searched for codes on a page where none was found.
  std::unordered_set<std::uint64_t> doorzocht;
  // The grey drawing of the code search, its buffer kept from page to page.
  const bool grijs_zoeken = codes.grijs != nullptr;
  Grijsbeeld grijs;
  // The areas of a page (or the whole page) drawn and searched into doel;
  // whether every one could be drawn.
  auto zoek = [&](int index, std::uint64_t pagina, bool hele_pagina, const std::vector<FS_RECTF>& delen,
                  DocumentBouwer& doel) {
    bool alle_getekend = true;
    for (std::size_t g = 0; g < (hele_pagina ? 1 : delen.size()); ++g) {
      const auto gebied = hele_pagina ? std::nullopt : std::optional<FS_RECTF>(delen[g]);
      // In grey where the reader takes it and the drawing is not too
      // large for it; otherwise in colour.
      bool grijs_getekend = false;
      std::optional<Beeld> beeld;
      {
        std::lock_guard slot(pdfium_slot());
        if (grijs_zoeken) grijs_getekend = render_grijs(f, doc, formulier, index, 150.0f, 600, 1800, gebied, grijs);
        if (!grijs_getekend) beeld = render(f, doc, formulier, index, 150.0f, 600, 1800, gebied);
      }
      if (grijs_getekend) codes.grijs(doel, grijs, pagina);
      else if (beeld) codes.kleur(doel, *beeld, pagina);
      else alle_getekend = false;
    }
    return alle_getekend;
  };
  // A page is searched for codes as soon as its places are known, so the
  // pictures decoded to judge them are drawn and let go before the next
  // page's are decoded. What the search writes waits beside the page until
  // the page's text is written, which needs every page's text first (the
  // size of a heading).
  std::vector<DocumentBouwer> codes_van_pagina(static_cast<std::size_t>(std::min(aantal, CODEPAGINAS)));
  auto zoek_op_pagina = [&](int index, const Codeplekken& plek) {
    const std::uint64_t pagina = static_cast<std::uint64_t>(index) + 1;
    const std::vector<FS_RECTF> gebieden = !plek.hele_pagina ? zoekgebieden(plek, doorzocht) : std::vector<FS_RECTF>{};
    if (!plek.hele_pagina && gebieden.empty()) return;
    // A picture drawn again on the page, no larger, is searched once:
    // the page is first searched without its other drawings. Only when
    // that finds no code at all does it stand for the whole page;
    // otherwise the page is searched as a whole after all, so its codes
    // are told as they are without this shortcut.
    bool klaar = false, alle_getekend = true;
    DocumentBouwer& gevonden = codes_van_pagina[static_cast<std::size_t>(index)];
    if (!plek.hele_pagina) {
      const std::vector<FS_RECTF> zonder = zoekgebieden(plek, doorzocht, false);
      if (!zelfde_gebieden(zonder, gebieden)) {
        DocumentBouwer proef = nieuw_document("");
        klaar = zoek(index, pagina, false, zonder, proef) && proef.codes.empty();
      }
    }
    if (!klaar) alle_getekend = zoek(index, pagina, plek.hele_pagina, gebieden, gevonden);
    // A page where a code was found keeps every place searched again on
    // later pages: the code may be in any of them.
    if (alle_getekend && gevonden.codes.empty())
      for (const auto* lijst : {&plek.beelden, &plek.clusters})
        for (const auto& p : *lijst)
          if (p.sleutel != 0) doorzocht.insert(p.sleutel);
  };

  paginas.reserve(static_cast<std::size_t>(aantal));
  for (int i = 0; i < aantal; ++i) {
    std::optional<Codeplekken> plek;
    {
      std::lock_guard slot(pdfium_slot());
      // A page that cannot be loaded counts as a page without text; the
      // pages after it are still read.
      FPDF_PAGE pagina = f.FPDF_LoadPage(doc, i);
      if (!pagina) {
        paginas.emplace_back();
        continue;
      }
      const Annotaties annotaties = tel_annotaties(f, pagina);
      widgets += annotaties.widgets;
      if (codes_zoeken && i < CODEPAGINAS) {
        bool streepcode = false;
        paginas.push_back(lees_tekstlaag(f, pagina, &streepcode));
        if (!paginas.back().empty()) {
          plek = codeplekken(f, pagina, streepcode || annotaties.heel, glad, verschijningen);
          for (const auto& r : annotaties.getekend) plek->annotaties.push_back({r, 0});
        }
      } else {
        paginas.push_back(lees_tekstlaag(f, pagina, nullptr));
      }
      f.FPDF_ClosePage(pagina);
    }
    if (plek) zoek_op_pagina(i, *plek);
  }

  const float drempel = kopdrempel(paginas);
  const std::uint64_t paginatal = paginas.size();
  DocumentBouwer bouwer = nieuw_document(titel);
  for (std::uint64_t pagina = 1; pagina <= paginatal; ++pagina) {
    voeg_paginakop_toe(bouwer, pagina, paginatal);
    const int index = static_cast<int>(pagina - 1);
    const auto& regels = paginas[pagina - 1];
    if (regels.empty()) {
      if (melder) melder(context, tekst_met("OcrBezig", {std::to_string(pagina), std::to_string(paginatal)}));
      std::optional<Beeld> beeld;
      bool leeg = false, onleesbaar = false;
      {
        std::lock_guard slot(pdfium_slot());
        // A small rendering shows whether there is ink at all, before the
        // large one for the recognition is made.
        auto klein = render(f, doc, formulier, index, 50.0f, 200, 600);
        leeg = klein && !heeft_inkt(*klein);
        if (!leeg) beeld = render(f, doc, formulier, index, 300.0f, 800, 3600);
        else onleesbaar = heeft_onleesbaar_beeld(f, doc, index);
      }
      if (onleesbaar) {
        // Not blank: the page holds a picture that could not be decoded.
        bouwer.paginas_zonder_tekst.push_back(pagina);
        voeg_alinea_toe(bouwer, tekst("LezenBeeldOnleesbaar"));
      } else if (leeg) {
        // A blank page (the back of a printed sheet) is a page without text
        // at once: recognition would only spend its passes on white paper.
        bouwer.paginas_zonder_tekst.push_back(pagina);
        voeg_alinea_toe(bouwer, tekst("OcrNiets"));
      } else if (beeld) {
        herken_pagina(bouwer, *beeld, pagina, ScanInhoud::Brief);
      } else {
        bouwer.paginas_zonder_tekst.push_back(pagina);
        voeg_alinea_toe(bouwer, tekst("LezenPaginaZonderTekst"));
      }
    } else {
      schrijf_pdf_pagina(bouwer, regels, drempel);
      if (pagina <= codes_van_pagina.size()) voeg_document_toe(bouwer, std::move(codes_van_pagina[pagina - 1]));
    }
  }
  Document d = document_klaar(std::move(bouwer));
  d.invulvelden = widgets;
  return d;
}

namespace {
FS_RECTF als_rect(const Plekdoos& d) { return {d.links, d.boven, d.rechts, d.onder}; }
}  // namespace

float plek_stap_op_rij(const Plekdoos& a, const Plekdoos& b, bool langs_x) {
  return stap_op_rij(als_rect(a), als_rect(b), langs_x);
}

std::vector<Rijpaar> plek_rijparen(const std::vector<Plekdoos>& vormen, bool langs_x) {
  std::vector<FS_RECTF> dozen;
  for (const auto& v : vormen) dozen.push_back(als_rect(v));
  std::vector<const FS_RECTF*> wijzers;
  for (const auto& d : dozen) wijzers.push_back(&d);
  std::vector<Rijpaar> uit;
  paren_op_rij(wijzers, langs_x, [&](float stap, std::size_t i, std::size_t j) { uit.push_back({stap, i, j}); });
  return uit;
}

bool plekken_raken(const Plekdoos& a, const Plekdoos& b) { return raakt(als_rect(a), als_rect(b)); }

std::vector<std::size_t> raakgroepen(const std::vector<Plekdoos>& dozen) {
  std::vector<FS_RECTF> r;
  for (const auto& d : dozen) r.push_back(als_rect(d));
  return groepen_die_raken(r);
}
