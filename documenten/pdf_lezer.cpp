#include "documenten/pdf_lezer.h"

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
#include "documenten/codeplekken.h"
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
// The code search draws at CODE_DPI, the page at most CODE_BREEDSTE pixels
// wide; an area of paths that look like a code but read as none again at
// FIJNE_DPI, the page at most FIJNE_BREEDSTE pixels wide.
constexpr float CODE_DPI = 150.0f;
constexpr int CODE_BREEDSTE = 1800;
constexpr float FIJNE_DPI = 300.0f;
constexpr int FIJNE_BREEDSTE = 3600;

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

// A grey drawing turned by hoek radians (anticlockwise as the page is seen)
// the other way about its middle, onto a canvas that holds all of it, white
// around it: a code turned that far on the page stands upright in it.
// Bilinear. Empty when the canvas would pass GRIJS_GROOTSTE.
Grijsbeeld draai_grijs(const Grijsbeeld& g, float hoek) {
  Grijsbeeld uit;
  const double c = std::cos(hoek), s = std::sin(hoek);
  const double w = g.breedte, h = g.hoogte;
  const double bw = std::ceil(w * std::fabs(c) + h * std::fabs(s)), bh = std::ceil(w * std::fabs(s) + h * std::fabs(c));
  if (g.breedte < 2 || g.hoogte < 2 || !(bw <= GRIJS_GROOTSTE && bh <= GRIJS_GROOTSTE)) return uit;
  uit.breedte = static_cast<std::uint32_t>(bw);
  uit.hoogte = static_cast<std::uint32_t>(bh);
  uit.pixels.assign(std::size_t{uit.breedte} * uit.hoogte, 255);
  const double cx = w / 2, cy = h / 2, dcx = bw / 2, dcy = bh / 2;
  for (std::uint32_t y = 0; y < uit.hoogte; ++y) {
    const double dy = y + 0.5 - dcy;
    for (std::uint32_t x = 0; x < uit.breedte; ++x) {
      const double dx = x + 0.5 - dcx;
      // The source point: the target's place turned back the page's way
      // (rows run down, so anticlockwise on the page is this sign).
      const double sx = cx + dx * c + dy * s - 0.5, sy = cy - dx * s + dy * c - 0.5;
      if (!(sx >= 0 && sy >= 0 && sx < w - 1 && sy < h - 1)) continue;
      const std::uint32_t ix = static_cast<std::uint32_t>(sx), iy = static_cast<std::uint32_t>(sy);
      const double fx = sx - ix, fy = sy - iy;
      const std::uint8_t* p = g.pixels.data() + std::size_t{iy} * g.breedte + ix;
      const double v = p[0] * (1 - fx) * (1 - fy) + p[1] * fx * (1 - fy) + p[g.breedte] * (1 - fx) * fy +
                       p[g.breedte + 1] * fx * fy;
      uit.pixels[std::size_t{y} * uit.breedte + x] = static_cast<std::uint8_t>(v + 0.5);
    }
  }
  return uit;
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

// The pictures of the page that the library cannot decode (an unknown
// filter, a damaged stream, one that would cost more work than a picture or
// its page may), numbered from 1 among the page's pictures: drawn, they
// leave white paper. Looked over before the page is drawn, the pictures
// that do decode are kept by the library for that drawing.
std::vector<int> onleesbare_beelden(const PdfBinding& f, FPDF_DOCUMENT doc, int index) {
  std::vector<int> onleesbaar;
  FPDF_PAGE pagina = f.FPDF_LoadPage(doc, index);
  if (!pagina) return onleesbaar;
  const int aantal = std::min(f.FPDFPage_CountObjects(pagina), 100000);
  int nummer = 0;
  for (int i = 0; i < aantal; ++i) {
    FPDF_PAGEOBJECT o = f.FPDFPage_GetObject(pagina, i);
    if (!o || f.FPDFPageObj_GetType(o) != FPDF_PAGEOBJ_IMAGE) continue;
    ++nummer;
    FPDF_BITMAP bm = f.FPDFImageObj_GetBitmap(o);
    if (bm) f.FPDFBitmap_Destroy(bm);
    else onleesbaar.push_back(nummer);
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

namespace {

// The code search of a PDF's first pages of text, and what it keeps from
// page to page.
struct PdfCodezoektocht {
  const PdfBinding& f;
  FPDF_DOCUMENT doc = nullptr;
  FPDF_FORMHANDLE formulier = nullptr;
  const PdfCodezoeker& codes;
  // Per picture: whether its samples can hold a code, and the key of its decoded pixels.
  Beeldoordelen glad;
  std::unordered_map<std::uint64_t, std::uint64_t> verschijningen;
  // Pictures and clusters of paths searched for codes on a page where none was found.
  std::unordered_set<std::uint64_t> doorzocht;
  // The grey drawing of the code search, its buffer kept from page to page.
  Grijsbeeld grijs;
  // A page is searched for codes as soon as its places are known, so the
  // pictures decoded to judge them are drawn and let go before the next
  // page's are decoded. What the search writes waits here beside the page
  // until the page's text is written, which needs every page's text first
  // (the size of a heading).
  std::vector<DocumentBouwer> per_pagina;
};

// One area of a page (or the whole page) drawn at dpi, the page at most
// maximum pixels wide, and searched into doel; whether it could be drawn.
// In grey where the reader takes it and the drawing is not too large for
// it; otherwise in colour.
bool zoek_gebied(PdfCodezoektocht& z, int index, std::uint64_t pagina, const std::optional<FS_RECTF>& gebied,
                 float dpi, int maximum, DocumentBouwer& doel) {
  bool grijs_getekend = false;
  std::optional<Beeld> beeld;
  {
    std::lock_guard slot(pdfium_slot());
    if (z.codes.grijs) grijs_getekend = render_grijs(z.f, z.doc, z.formulier, index, dpi, 600, maximum, gebied, z.grijs);
    if (!grijs_getekend) beeld = render(z.f, z.doc, z.formulier, index, dpi, 600, maximum, gebied);
  }
  if (grijs_getekend) z.codes.grijs(doel, z.grijs, pagina);
  else if (beeld) z.codes.kleur(doel, *beeld, pagina);
  return grijs_getekend || beeld;
}

// The areas of a page (or the whole page) drawn and searched into doel;
// whether every one could be drawn. An area with fewer codes read than it
// holds clusters of paths that look like one is drawn again at FIJNE_DPI
// (bars and modules of a point or two are too fine for the reader at the
// first size), and what reads more codes is kept.
bool zoek_gebieden(PdfCodezoektocht& z, int index, std::uint64_t pagina, bool hele_pagina,
                   const std::vector<FS_RECTF>& delen, const Codeplekken& plek, DocumentBouwer& doel) {
  bool alle_getekend = true;
  for (std::size_t g = 0; g < (hele_pagina ? 1 : delen.size()); ++g) {
    const auto gebied = hele_pagina ? std::nullopt : std::optional<FS_RECTF>(delen[g]);
    DocumentBouwer gelezen = nieuw_document("");
    if (!zoek_gebied(z, index, pagina, gebied, CODE_DPI, CODE_BREEDSTE, gelezen)) {
      alle_getekend = false;
      continue;
    }
    const std::size_t verwacht = gebied ? fijn_te_tekenen(plek, *gebied, FIJNE_DPI, GRIJS_GROOTSTE) : 0;
    if (gelezen.codes.size() < verwacht) {
      DocumentBouwer fijn = nieuw_document("");
      const bool fijn_getekend = zoek_gebied(z, index, pagina, gebied, FIJNE_DPI, FIJNE_BREEDSTE, fijn);
      if (fijn_getekend && fijn.codes.size() > gelezen.codes.size()) gelezen = std::move(fijn);
      // Codes still missing may be turned too far for the reader: the fine
      // grey drawing is turned back by the angle of each turned cluster.
      if (fijn_getekend && z.grijs.breedte > 0)
        for (float hoek : draaiingen(plek, *gebied)) {
          if (gelezen.codes.size() >= verwacht) break;
          const Grijsbeeld recht = draai_grijs(z.grijs, hoek);
          if (recht.breedte == 0) continue;
          DocumentBouwer teruggedraaid = nieuw_document("");
          z.codes.grijs(teruggedraaid, recht, pagina);
          if (teruggedraaid.codes.size() > gelezen.codes.size()) gelezen = std::move(teruggedraaid);
        }
    }
    voeg_document_toe(doel, std::move(gelezen));
  }
  return alle_getekend;
}

// The codes of page index (0 on) at the places plek, into z.per_pagina.
void zoek_codes_op_pagina(PdfCodezoektocht& z, int index, const Codeplekken& plek) {
  const std::uint64_t pagina = static_cast<std::uint64_t>(index) + 1;
  const std::vector<FS_RECTF> gebieden = !plek.hele_pagina ? zoekgebieden(plek, z.doorzocht) : std::vector<FS_RECTF>{};
  if (!plek.hele_pagina && gebieden.empty()) return;
  // A picture drawn again on the page, no larger, is searched once: the
  // page is first searched without its other drawings. Only when that finds
  // no code at all does it stand for the whole page; otherwise the page is
  // searched as a whole after all, so its codes are told as they are
  // without this shortcut.
  bool klaar = false, alle_getekend = true;
  DocumentBouwer& gevonden = z.per_pagina[static_cast<std::size_t>(index)];
  if (!plek.hele_pagina) {
    const std::vector<FS_RECTF> zonder = zoekgebieden(plek, z.doorzocht, false);
    if (!zelfde_gebieden(zonder, gebieden)) {
      DocumentBouwer proef = nieuw_document("");
      klaar = zoek_gebieden(z, index, pagina, false, zonder, plek, proef) && proef.codes.empty();
    }
  }
  if (!klaar) alle_getekend = zoek_gebieden(z, index, pagina, plek.hele_pagina, gebieden, plek, gevonden);
  // A page where a code was found keeps every place searched again on
  // later pages: the code may be in any of them.
  if (alle_getekend && gevonden.codes.empty())
    for (const auto* lijst : {&plek.beelden, &plek.clusters})
      for (const auto& p : *lijst)
        if (p.sleutel != 0) z.doorzocht.insert(p.sleutel);
}

// A page without a text layer (index from 0, pagina from 1 of paginatal) into
// the document: recognised from its rendering, or told blank or unreadable.
// In a scan (no page has text) a page not recognised keeps its small
// rendering, or else a white sheet of its size, so that saving it keeps
// every page.
void lees_pagina_zonder_tekst(const PdfBinding& f, FPDF_DOCUMENT doc, FPDF_FORMHANDLE formulier, int index,
                              std::uint64_t pagina, bool scan, DocumentBouwer& bouwer) {
  std::optional<Beeld> beeld, klein;
  bool leeg = false;
  std::vector<int> onleesbaar;
  {
    std::lock_guard slot(pdfium_slot());
    onleesbaar = onleesbare_beelden(f, doc, index);
    // A small rendering shows whether there is ink at all, before the
    // large one for the recognition is made.
    klein = render(f, doc, formulier, index, 50.0f, 200, 600);
    leeg = klein && !heeft_inkt(*klein);
    if (!leeg) beeld = render(f, doc, formulier, index, 300.0f, 800, 3600);
  }
  if (scan && (leeg || !beeld)) {
    if (klein) {
      voeg_paginabeeld_toe(bouwer, *klein, pagina);
    } else {
      std::lock_guard slot(pdfium_slot());
      FPDF_PAGE p = f.FPDF_LoadPage(doc, index);
      voeg_wit_paginabeeld_toe(bouwer, p ? f.FPDF_GetPageWidthF(p) : 0, p ? f.FPDF_GetPageHeightF(p) : 0, pagina);
      if (p) f.FPDF_ClosePage(p);
    }
  }
  // The page is read without them; the logbook names each.
  for (int nummer : onleesbaar)
    logboek_regel("PDF-pagina " + std::to_string(pagina) + ": afbeelding " + std::to_string(nummer) +
                  " niet te decoderen (beschadigd, of meer werk dan een afbeelding mag kosten)");
  if (leeg && !onleesbaar.empty()) {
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
}

}  // namespace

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
  PdfCodezoektocht zoektocht{f, doc, formulier, codes};
  zoektocht.per_pagina.resize(static_cast<std::size_t>(std::min(aantal, CODEPAGINAS)));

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
          plek = codeplekken(f, pagina, streepcode || annotaties.heel, zoektocht.glad, zoektocht.verschijningen);
          for (const auto& r : annotaties.getekend) plek->annotaties.push_back({r, 0});
        }
      } else {
        paginas.push_back(lees_tekstlaag(f, pagina, nullptr));
      }
      f.FPDF_ClosePage(pagina);
    }
    if (plek) zoek_codes_op_pagina(zoektocht, i, *plek);
  }

  const float drempel = kopdrempel(paginas);
  const std::uint64_t paginatal = paginas.size();
  // A PDF without a text layer on any page is a scan: each of its pages keeps
  // a picture, also one with nothing to recognise, so that saving it keeps
  // every page. (Of a PDF with text only the recognised pages are pictures.)
  const bool scan = std::ranges::all_of(paginas, [](const auto& r) { return r.empty(); });
  DocumentBouwer bouwer = nieuw_document(titel);
  for (std::uint64_t pagina = 1; pagina <= paginatal; ++pagina) {
    voeg_paginakop_toe(bouwer, pagina, paginatal);
    const auto& regels = paginas[pagina - 1];
    if (regels.empty()) {
      if (melder) melder(context, tekst_met("OcrBezig", {std::to_string(pagina), std::to_string(paginatal)}));
      lees_pagina_zonder_tekst(f, doc, formulier, static_cast<int>(pagina - 1), pagina, scan, bouwer);
    } else {
      schrijf_pdf_pagina(bouwer, regels, drempel);
      if (pagina <= zoektocht.per_pagina.size()) voeg_document_toe(bouwer, std::move(zoektocht.per_pagina[pagina - 1]));
    }
  }
  Document d = document_klaar(std::move(bouwer));
  d.invulvelden = widgets;
  return d;
}
