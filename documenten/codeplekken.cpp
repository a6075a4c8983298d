#include "documenten/codeplekken.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

#include "documenten/vlekken.h"

namespace {

constexpr float LAAGSTE = std::numeric_limits<float>::lowest();
constexpr float HOOGSTE = std::numeric_limits<float>::max();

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

// A rectangle off the page's axes, as the bars and modules of a turned code
// are: its middle, the angle of its sides (radians, from 0 up to a quarter
// turn), its size along that angle and across it.
struct Schuin {
  float hoek = 0, mx = 0, my = 0, breedte = 0, hoogte = 0;
};

struct PadFeit {
  FS_RECTF doos;
  int delen = 0;
  // Whether the path may be anything (many-sided figures whose sides run
  // two ways at right angles, or segments the library does not give);
  // otherwise the boxes of its figures, widened by half the line it is
  // stroked with: in stukken each a rule or a rectangle along the page's
  // axes; in vormen each a figure with curves or slanted lines (a dot, a
  // ring, a hexagon, a rounded mark, a turned rectangle), the box of its
  // points. The turned rectangles are in schuin as well.
  bool vrij = true;
  std::vector<FS_RECTF> stukken;
  std::vector<FS_RECTF> vormen;
  std::vector<Schuin> schuin;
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
// Radians within which the sides of a figure run one way or at right angles
// to it, and points of rounding at either end of a side (some producers
// write a tenth of a point): a short side's angle is known less well.
constexpr float RECHTE_HOEK = 0.01f;
constexpr float HOEK_SPELING = 0.1f;
constexpr float KORTSTE_ZIJDE = 2.0f;
constexpr float KWARTSLAG = 1.57079633f;
// How far (radians) an angle lies from another, as angles a quarter turn
// apart are the same for the sides of a rectangle.
float hoekafstand(float a, float b) {
  const float d = std::fabs(std::fmod(a - b, KWARTSLAG));
  return std::min(d, KWARTSLAG - d);
}

// The turned rectangle of a figure of four corners (p[0] to p[3]) whose
// sides run two ways at right angles; none when its opposite sides differ.
std::optional<Schuin> als_schuin(const float (&px)[4], const float (&py)[4]) {
  const float b = std::hypot(px[1] - px[0], py[1] - py[0]), h = std::hypot(px[2] - px[1], py[2] - py[1]);
  const float b2 = std::hypot(px[3] - px[2], py[3] - py[2]);
  if (!(b > 0 && h > 0) || !std::isfinite(b + h) || std::fabs(b - b2) > 0.01f * b + 2 * HOEK_SPELING)
    return std::nullopt;
  // The angle of the longer side (the better known), within a half turn;
  // from a quarter turn on, the shorter side runs at that angle less a
  // quarter.
  const bool eerste = b >= h;
  float hoek = eerste ? std::atan2(py[1] - py[0], px[1] - px[0]) : std::atan2(py[2] - py[1], px[2] - px[1]);
  hoek = std::fmod(hoek + 4 * KWARTSLAG, 2 * KWARTSLAG);
  const float lang = std::max(b, h), kort = std::min(b, h);
  Schuin s{hoek, (px[0] + px[1] + px[2] + px[3]) / 4, (py[0] + py[1] + py[2] + py[3]) / 4, lang, kort};
  if (s.hoek >= KWARTSLAG) {
    s.hoek -= KWARTSLAG;
    std::swap(s.breedte, s.hoogte);
  }
  if (!(s.hoek >= 0 && s.hoek < KWARTSLAG)) s.hoek = 0;
  return s;
}

// Splits a path into its figures when none is a many-sided figure whose
// sides run two ways at right angles; otherwise leaves it free. Either
// way the path's key is made from all its points.
void deel_in_stukken(const PdfBinding& f, FPDF_PAGEOBJECT o, PadFeit& pad) {
  if (!f.FPDFPath_GetPathSegment || !f.FPDFPathSegment_GetPoint || !f.FPDFPathSegment_GetType) return;
  std::vector<FS_RECTF> stukken, vormen;
  std::vector<Schuin> schuin;
  FS_RECTF punten_doos{HOOGSTE, LAAGSTE, LAAGSTE, HOOGSTE};
  FS_RECTF stuk{};
  int in_stuk = 0;
  bool krom = false, scheef = false, vrij = false;
  // Whether the figure's sides run two ways at right angles, and the angle
  // of its first side; its first corners.
  bool recht = true;
  float richting = -1, richting_lengte = 0;
  float hoek_x[4] = {}, hoek_y[4] = {};
  float vorige_x = 0, vorige_y = 0;
  Vingerafdruk v;
  // A many-sided figure whose sides run two ways at right angles (the
  // outline of several modules, upright or turned) leaves the path free. A
  // line of no length shows, stroked, as a dot or a square of the line's
  // width (its caps): a mark, not a bar.
  auto sluit_af = [&] {
    const bool punt = stuk.left == stuk.right && stuk.bottom == stuk.top;
    if (in_stuk > 1 && !krom && recht && in_stuk > STUK_PUNTEN) {
      vrij = true;
    } else if (in_stuk > 1) {
      (krom || scheef || punt ? vormen : stukken).push_back(stuk);
      // Four corners, and a fifth back at the first when the figure is
      // closed with a line.
      const bool vier = in_stuk == 4 || (in_stuk == 5 && std::fabs(vorige_x - hoek_x[0]) <= LANGS_AS &&
                                          std::fabs(vorige_y - hoek_y[0]) <= LANGS_AS);
      if (scheef && !krom && recht && vier)
        if (auto s = als_schuin(hoek_x, hoek_y)) schuin.push_back(*s);
    }
    in_stuk = 0;
    krom = scheef = false;
    recht = true;
    richting = -1;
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
    } else {
      if (std::fabs(x - vorige_x) > LANGS_AS && std::fabs(y - vorige_y) > LANGS_AS) scheef = true;
      if (std::fabs(x - vorige_x) > LANGS_AS || std::fabs(y - vorige_y) > LANGS_AS) {
        const float r = std::fmod(std::atan2(y - vorige_y, x - vorige_x) + 4 * KWARTSLAG, KWARTSLAG);
        // (A side shorter than KORTSTE_ZIJDE is judged as one that long: the
        // many short sides of a flattened curve stay within no angle.)
        const float lengte = std::max(std::hypot(x - vorige_x, y - vorige_y), KORTSTE_ZIJDE);
        if (richting < 0) {
          richting = r;
          richting_lengte = lengte;
        } else if (hoekafstand(r, richting) >
                   RECHTE_HOEK + HOEK_SPELING / lengte + HOEK_SPELING / richting_lengte) {
          recht = false;
        }
      }
    }
    if (in_stuk < 4) {
      hoek_x[in_stuk] = x;
      hoek_y[in_stuk] = y;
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
  for (auto& s : schuin) {
    s.breedte += 2 * half;
    s.hoogte += 2 * half;
  }
  pad.stukken = std::move(stukken);
  pad.vormen = std::move(vormen);
  pad.schuin = std::move(schuin);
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
  Groepen groepen(dozen.size());
  bool getallen = true, getallen_y = true;
  for (const auto& d : dozen) {
    getallen = getallen && !std::isnan(d.left) && !std::isnan(d.right);
    getallen_y = getallen_y && !std::isnan(d.bottom) && !std::isnan(d.top);
  }
  if (!getallen) {
    for (std::size_t i = 0; i < dozen.size(); ++i)
      for (std::size_t j = i + 1; j < dozen.size(); ++j)
        if (raakt(dozen[i], dozen[j])) groepen.voeg_samen(i, j);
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
        if (raakt(a, b)) groepen.voeg_samen(volgorde[k].second, volgorde[l].second);
      }
    }
  }
  std::vector<std::size_t> eerste(dozen.size());
  for (std::size_t i = 0; i < eerste.size(); ++i) eerste[i] = groepen.wortel(i);
  return eerste;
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

// Whether a cluster's turned rectangles can be the bars or modules of a
// turned code: turned back by the angle most of them share, some of them
// stand side by side as kan_code_zijn asks. A code is turned as a whole, so
// its rectangles share one angle; the pieces of a turned drawing seldom do.
// hoek gets that angle when enough of them share it.
bool kan_gedraaide_code_zijn(const std::vector<const Schuin*>& schuin, float& hoek) {
  if (schuin.size() < CODE_STUKKEN) return false;
  // The angle shared by most: by degrees (a quarter turn of them, the last
  // beside the first), the most in three degrees side by side, their
  // middle angle.
  constexpr int GRADEN = 90;
  std::vector<int> per_graad(GRADEN, 0);
  auto graad = [&](float hoek) { return std::clamp(static_cast<int>(hoek / KWARTSLAG * GRADEN), 0, GRADEN - 1); };
  for (const Schuin* s : schuin) ++per_graad[static_cast<std::size_t>(graad(s->hoek))];
  int beste = 0, meeste = -1;
  for (int g = 0; g < GRADEN; ++g) {
    const int n = per_graad[static_cast<std::size_t>((g + GRADEN - 1) % GRADEN)] + per_graad[static_cast<std::size_t>(g)] +
                  per_graad[static_cast<std::size_t>((g + 1) % GRADEN)];
    if (n > meeste) {
      meeste = n;
      beste = g;
    }
  }
  if (meeste < static_cast<int>(CODE_STUKKEN)) return false;
  // The mean angle of those within the three degrees, each taken on the
  // side of the middle degree.
  const float midden = (static_cast<float>(beste) + 0.5f) * KWARTSLAG / GRADEN;
  const float reik = 1.5f * KWARTSLAG / GRADEN;
  double som = 0;
  int aantal = 0;
  for (const Schuin* s : schuin) {
    float d = s->hoek - midden;
    if (d > KWARTSLAG / 2) d -= KWARTSLAG;
    if (d < -KWARTSLAG / 2) d += KWARTSLAG;
    if (std::fabs(d) > reik) continue;
    som += d;
    ++aantal;
  }
  hoek = midden + static_cast<float>(som / std::max(aantal, 1));
  if (schuin.size() > MEESTE_STUKKEN) return true;
  // Those rectangles turned back about the page's corner, each keeping its
  // size along the shared angle and across it (one whose angle lies across
  // the quarter turn from it has them the other way round).
  const float c = std::cos(hoek), sn = std::sin(hoek);
  std::vector<FS_RECTF> terug;
  for (const Schuin* s : schuin) {
    float d = s->hoek - hoek;
    const bool om = std::fabs(d) > KWARTSLAG / 2;
    if (d > KWARTSLAG / 2) d -= KWARTSLAG;
    if (d < -KWARTSLAG / 2) d += KWARTSLAG;
    if (std::fabs(d) > reik) continue;
    const float x = c * s->mx + sn * s->my, y = -sn * s->mx + c * s->my;
    const float b = om ? s->hoogte : s->breedte, h = om ? s->breedte : s->hoogte;
    terug.push_back({x - b / 2, y + h / 2, x + b / 2, y - h / 2});
  }
  std::vector<const FS_RECTF*> wijzers;
  for (const auto& r : terug) wijzers.push_back(&r);
  return kan_code_zijn(wijzers);
}

// The thickest bar or module a code can have and still be too fine for the
// reader at the code search's first size (points): about four pixels.
constexpr float FIJNE_MODULE = 2.0f;
// The largest cluster (square points) taken for a code of such fine
// modules: a long barcode or a large QR code of them is far smaller than a
// drawing or a screenshot of thin rules that covers half a page.
constexpr float FIJNE_OPPERVLAK = 300.0f * 300.0f;

// Whether a cluster's marks of at most FIJNE_MODULE across can be a code's
// on their own: the thin bars or single modules that every code has, side
// by side. A frame, a chart or a drawing whose code-like marks are all
// thicker (or whose thin rules stand alone) holds no code too fine to read.
bool heeft_fijne_code(const std::vector<const FS_RECTF*>& stukken, const std::vector<const FS_RECTF*>& vormen,
                      const std::vector<const Schuin*>& schuin) {
  auto dun = [](const FS_RECTF* r) { return std::min(r->right - r->left, r->top - r->bottom) <= FIJNE_MODULE; };
  std::vector<const FS_RECTF*> dunne_stukken, dunne_vormen;
  std::copy_if(stukken.begin(), stukken.end(), std::back_inserter(dunne_stukken), dun);
  std::copy_if(vormen.begin(), vormen.end(), std::back_inserter(dunne_vormen), dun);
  std::vector<const Schuin*> dunne_schuine;
  std::copy_if(schuin.begin(), schuin.end(), std::back_inserter(dunne_schuine),
               [](const Schuin* s) { return std::min(s->breedte, s->hoogte) <= FIJNE_MODULE; });
  float hoek = 0;
  return kan_code_zijn(dunne_stukken) || kan_vormcode_zijn(dunne_vormen) ||
         kan_gedraaide_code_zijn(dunne_schuine, hoek);
}

// The paths grouped into clusters of touching boxes; the boxes of those
// dense enough to hold a code, each with the key of its paths' points.
std::vector<Codeplek> dichte_clusters(const std::vector<PadFeit>& paden) {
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
  std::vector<std::vector<const Schuin*>> schuin(paden.size());
  for (std::size_t i = 0; i < paden.size(); ++i) {
    const std::size_t w = wortel(i);
    if (delen[w] < DICHTE_DELEN || vrij[w]) continue;
    if (paden[i].vrij) vrij[w] = true;
    for (const auto& st : paden[i].stukken) stukken[w].push_back(&st);
    for (const auto& st : paden[i].vormen) vormen[w].push_back(&st);
    for (const auto& st : paden[i].schuin) schuin[w].push_back(&st);
  }
  std::vector<std::size_t> plaats(paden.size(), 0);
  std::vector<Codeplek> uit;
  for (std::size_t i = 0; i < paden.size(); ++i) {
    if (!gezien[i] || delen[i] < DICHTE_DELEN) continue;
    float hoek = 0;
    const bool gedraaid = kan_gedraaide_code_zijn(schuin[i], hoek);
    if (vrij[i] || kan_code_zijn(stukken[i]) || kan_vormcode_zijn(vormen[i]) || gedraaid) {
      plaats[i] = uit.size() + 1;
      const float oppervlak = (doos[i].right - doos[i].left) * (doos[i].top - doos[i].bottom);
      uit.push_back({doos[i], 0, false, hoek,
                     oppervlak <= FIJNE_OPPERVLAK && heeft_fijne_code(stukken[i], vormen[i], schuin[i])});
    }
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
void markeer_herhalingen(const PdfBinding& f, std::vector<Codeplek>& beelden, const std::vector<BeeldObject>& objecten,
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

}  // namespace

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

namespace {
// Beyond this many areas on a page they are rendered as one.
constexpr std::size_t MEESTE_GEBIEDEN = 16;
}  // namespace

std::vector<FS_RECTF> zoekgebieden(const Codeplekken& plekken, const std::unordered_set<std::uint64_t>& doorzocht,
                                   bool herhalingen) {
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

std::size_t fijn_te_tekenen(const Codeplekken& plekken, const FS_RECTF& gebied, float dpi, int grootste) {
  const float grens = static_cast<float>(grootste) / dpi * 72.0f;
  if (!(gebied.right - gebied.left <= grens && gebied.top - gebied.bottom <= grens)) return 0;
  std::size_t aantal = 0;
  bool fijn = false;
  for (const auto& c : plekken.clusters)
    if (c.doos.left < gebied.right && gebied.left < c.doos.right && c.doos.bottom < gebied.top &&
        gebied.bottom < c.doos.top) {
      ++aantal;
      fijn = fijn || c.fijn || c.hoek != 0;
    }
  return fijn ? aantal : 0;
}

std::vector<float> draaiingen(const Codeplekken& plekken, const FS_RECTF& gebied) {
  std::vector<float> uit;
  for (const auto& c : plekken.clusters)
    if (c.hoek != 0 && c.doos.left < gebied.right && gebied.left < c.doos.right && c.doos.bottom < gebied.top &&
        gebied.bottom < c.doos.top && std::none_of(uit.begin(), uit.end(), [&](float h) {
          return hoekafstand(h, c.hoek) < KWARTSLAG / 90;
        }))
      uit.push_back(c.hoek);
  return uit;
}

bool zelfde_gebieden(const std::vector<FS_RECTF>& a, const std::vector<FS_RECTF>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FS_RECTF& x, const FS_RECTF& y) {
    return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
  });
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
