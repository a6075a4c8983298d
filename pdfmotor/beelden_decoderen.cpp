// Image XObjects decoded into pixels, and the document's store of them.
#include "pdfmotor/beelden_decoderen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "pdfmotor/beelden.h"
#include "pdfmotor/filters.h"
#include "pdfmotor/functies.h"
#include "pdfmotor/handvatten.h"
#include "pdfmotor/jpx.h"
#include "pdfmotor/kleurruimten.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace pdfmotor {

namespace {

// The bytes of decoded images a document keeps for drawing them again.
constexpr size_t max_beeldpixels = 8u << 20;
// A kept image is let go when this many pages have been drawn since one last used it.
constexpr uint64_t max_paginas_ongebruikt = 2;

struct Pixels {
  int b = 0, h = 0;
  Pixelblok rgba;
};

// The JPEG decoder trusts the Huffman tables' code counts; a table that
// claims more than 256 codes would make it write past its arrays. It also
// reads a scan through whatever lies in a table the file never defined.
// Such files are refused before they reach the decoder.
bool jpeg_tabellen_veilig(std::string_view d) {
  auto b = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(d[i])); };
  if (d.size() < 4 || b(0) != 0xFF || b(1) != 0xD8) return false;
  bool gedefinieerd[2][4] = {};  // DC and AC tables by their number
  bool progressief = false;
  size_t p = 2;
  while (p + 1 < d.size()) {
    if (b(p) != 0xFF) {
      // Entropy-coded data between markers, up to the next 0xFF.
      const void* ff = std::memchr(d.data() + p, 0xFF, d.size() - 1 - p);
      p = ff ? static_cast<size_t>(static_cast<const char*>(ff) - d.data()) : d.size() - 1;
      continue;
    }
    unsigned m = b(p + 1);
    if (m == 0xFF) {
      ++p;
      continue;
    }
    if (m == 0x00 || m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) {
      p += 2;
      continue;
    }
    if (m == 0xD9) break;
    if (p + 4 > d.size()) return false;
    size_t lengte = (b(p + 2) << 8) | b(p + 3);
    if (lengte < 2 || p + 2 + lengte > d.size()) return false;
    if (m == 0xC4) {
      size_t q = p + 4, eind = p + 2 + lengte;
      while (q < eind) {
        if (q + 17 > eind) return false;
        size_t som = 0;
        for (size_t i = 1; i <= 16; ++i) som += b(q + i);
        if (som > 256 || q + 17 + som > eind) return false;
        if ((b(q) >> 4) <= 1 && (b(q) & 15) <= 3) gedefinieerd[b(q) >> 4][b(q) & 15] = true;
        q += 17 + som;
      }
    }
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) progressief = m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
    if (m == 0xDA) {
      // The tables each component of the scan codes with: DC and AC in a
      // sequential scan; in a progressive one DC for the first pass over the
      // first band (its refinements read bare bits), AC for the others.
      const size_t ns = lengte >= 3 ? b(p + 4) : 0;
      if (lengte < 6 + 2 * ns) return false;
      const unsigned ss = b(p + 5 + 2 * ns), ah = b(p + 7 + 2 * ns) >> 4;
      for (size_t k = 0; k < ns; ++k) {
        const unsigned td = b(p + 6 + 2 * k) >> 4, ta = b(p + 6 + 2 * k) & 15;
        const bool dc = !progressief || (ss == 0 && ah == 0), ac = !progressief || ss != 0;
        if ((dc && td <= 3 && !gedefinieerd[0][td]) || (ac && ta <= 3 && !gedefinieerd[1][ta])) return false;
      }
    }
    p += 2 + lengte;
  }
  return true;
}

// The samples of a four-component JPEG as they are stored, interleaved, as
// a JPEG decoder gives CMYK: an Adobe file in YCCK (APP14 transform 2) has its
// first three turned back from YCbCr, and nothing is inverted. The decoder
// converts four components itself, so each is read alone: the copy names
// that component first in its frame header and claims no colour transform,
// and the decoder's grey output is then that component as stored. Nothing
// when the file is not such a JPEG.
std::optional<std::string> jpeg_vier_kanalen(std::string_view d, int& b, int& h) {
  auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(d[i])); };
  size_t sof = 0, transform = 0;
  size_t p = 2;
  while (p + 3 < d.size() && !sof) {
    if (byte(p) != 0xFF) return std::nullopt;
    unsigned m = byte(p + 1);
    if (m == 0xFF) {
      ++p;
      continue;
    }
    if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
      p += 2;
      continue;
    }
    if (m == 0xDA || m == 0xD9) return std::nullopt;  // scan data before any frame header
    size_t lengte = (byte(p + 2) << 8) | byte(p + 3);
    if (lengte < 2 || p + 2 + lengte > d.size()) return std::nullopt;
    if (m == 0xEE && lengte >= 14 && d.substr(p + 4, 6) == std::string_view("Adobe\0", 6)) transform = p + 15;
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) sof = p;
    p += 2 + lengte;
  }
  if (!sof || sof + 10 + 12 > d.size() || byte(sof + 9) != 4) return std::nullopt;
  const bool ycck = transform && byte(transform) == 2;
  std::vector<unsigned char*> vlakken;
  b = h = 0;
  for (int k = 0; k < 4; ++k) {
    std::string kopie(d);
    if (transform) kopie[transform] = 1;
    for (int i = 0; i < 3; ++i) std::swap(kopie[sof + 10 + i], kopie[sof + 10 + 3 * k + i]);
    int w = 0, hh = 0, n = 0;
    unsigned char* v = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(kopie.data()),
                                             static_cast<int>(kopie.size()), &w, &hh, &n, 1);
    if (v && (k == 0 || (w == b && hh == h))) {
      b = w;
      h = hh;
      vlakken.push_back(v);
    } else if (v) {
      stbi_image_free(v);
    }
  }
  std::optional<std::string> uit;
  if (vlakken.size() == 4 && b > 0 && h > 0) {
    const size_t n = static_cast<size_t>(b) * h;
    uit.emplace(n * 4, '\0');
    for (size_t i = 0; i < n; ++i) {
      int c[4] = {vlakken[0][i], vlakken[1][i], vlakken[2][i], vlakken[3][i]};
      if (ycck) {
        const double y = c[0], cb = c[1] - 128.0, cr = c[2] - 128.0;
        const double rgb[3] = {y + 1.402 * cr, y - 0.344136 * cb - 0.714136 * cr, y + 1.772 * cb};
        for (int j = 0; j < 3; ++j) c[j] = 255 - std::clamp(static_cast<int>(std::lround(rgb[j])), 0, 255);
      }
      for (int j = 0; j < 4; ++j) (*uit)[4 * i + static_cast<size_t>(j)] = static_cast<char>(c[j]);
    }
  }
  for (auto* v : vlakken) stbi_image_free(v);
  return uit;
}

// A JPEG's samples, n (1 or 3) a pixel, in memory of the decoder's (free
// with stbi_image_free); null when it cannot be decoded. Colour is asked of
// the decoder four samples a pixel, where it turns YCbCr into RGB eight
// pixels at a time with the same sums as one at a time, and the fourth
// (opacity) then left out.
unsigned char* jpeg_monsters_van(std::string_view data, int n, int& b, int& h, int& kanalen) {
  const int gevraagd = n == 3 ? 4 : n;
  unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(data.data()),
                                            static_cast<int>(data.size()), &b, &h, &kanalen, gevraagd);
  if (!px || gevraagd == n) return px;
  // Moved down in place four bytes at a time (the fourth is the next
  // pixel's place, written after; nothing not yet read is overwritten).
  const size_t aantal = static_cast<size_t>(b) * h;
  for (size_t i = 0; i + 1 < aantal; ++i) {
    uint32_t w;
    std::memcpy(&w, px + 4 * i, 4);
    std::memcpy(px + 3 * i, &w, 4);
  }
  if (aantal) std::memmove(px + 3 * (aantal - 1), px + 4 * (aantal - 1), 3);
  return px;
}

// An image's samples row after row: from the whole unpacked stream, or
// unpacked a row at a time. A row the data runs short of is shorter (its
// missing samples read as 0).
class Monsterrijen {
 public:
  Monsterrijen(std::string_view alles, size_t rij) : alles_(alles), rij_(rij) {}
  Monsterrijen(std::unique_ptr<Uitpakker> uitpakker, size_t rij)
      : uitpakker_(std::move(uitpakker)), rij_(rij), buffer_(rij, '\0') {}
  std::string_view volgende() {
    if (uitpakker_) return std::string_view(buffer_.data(), uitpakker_->lees(buffer_.data(), rij_));
    const size_t begin = std::min(positie_, alles_.size());
    positie_ += rij_;
    return alles_.substr(begin, rij_);
  }

 private:
  std::unique_ptr<Uitpakker> uitpakker_;
  std::string_view alles_;
  size_t rij_ = 0, positie_ = 0;
  std::string buffer_;
};

std::optional<Pixels> decodeer_beeld(Document& doc, const ObjPtr& stroom, Kleur vul, bool als_masker, int diepte,
                                     const ObjPtr& hulpbronnen);

// A JPEG 2000 image: its colour from the dictionary's /ColorSpace when given,
// else from the file; its own opacity channel per /SMaskInData, or /SMask.
std::optional<Pixels> jpx_pixels(Document& doc, const ObjPtr& stroom, std::string_view data, bool als_masker,
                                 int diepte, const ObjPtr& hulpbronnen) {
  auto beeld = jpx::decodeer(data);
  if (!beeld || beeld->b <= 0 || beeld->h <= 0) return std::nullopt;
  jpx::Weergave w;
  KleurRuimte ruimte;
  if (stroom->veld("ColorSpace") && !als_masker) {
    ruimte = lees_kleurruimte(doc, stroom->veld("ColorSpace"), hulpbronnen);
    w.ruimte_n = ruimte.n;
    w.index = ruimte.soort == KleurRuimte::Index;
    w.naar_rgb = [&ruimte](const double* c, double& r, double& g, double& b) {
      Kleur k = naar_rgb(ruimte, c);
      r = k.r;
      g = k.g;
      b = k.b;
    };
  } else if (!als_masker && beeld->kleuren == jpx::Kleuren::Cmyk && beeld->comps.size() >= 4) {
    // CMYK by the file's own header is shown as device CMYK is.
    w.ruimte_n = 4;
    w.naar_rgb = [](const double* c, double& r, double& g, double& b) {
      Kleur k = cmyk_naar_rgb(c[0], c[1], c[2], c[3]);
      r = k.r;
      g = k.g;
      b = k.b;
    };
  }
  w.smask_in_data = naar_int(getal_van(doc.in(stroom, "SMaskInData"), 0));
  auto decode = doc.in(stroom, "Decode");
  if (decode && decode->soort == Soort::Rij)
    for (auto& d : decode->rij) w.decode.push_back(getal_van(doc.los(d)));
  Pixels p;
  p.b = beeld->b;
  p.h = beeld->h;
  p.rgba = jpx::naar_rgba(*beeld, w);
  if (als_masker)
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) p.rgba[i + 3] = p.rgba[i];
  ObjPtr smask = doc.in(stroom, "SMask");
  if (!als_masker && w.smask_in_data == 0 && smask && smask->soort == Soort::Stroom) {
    auto m = decodeer_beeld(doc, smask, Kleur{}, true, diepte + 1, hulpbronnen);
    if (m && m->b > 0 && m->h > 0)
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.b; ++x) {
          int mx = static_cast<int>(static_cast<long long>(x) * m->b / p.b);
          int my = static_cast<int>(static_cast<long long>(y) * m->h / p.h);
          auto& d = p.rgba[(static_cast<size_t>(y) * p.b + x) * 4 + 3];
          d = static_cast<uint8_t>(d * m->rgba[(static_cast<size_t>(my) * m->b + mx) * 4 + 3] / 255);
        }
  }
  return p;
}

// An image's soft mask (/SMask), or a stencil mask given as /Mask, laid
// over its pixels' opacity.
void pas_masker_toe(Document& doc, const ObjPtr& stroom, Pixels& p, int diepte) {
  ObjPtr smask = doc.in(stroom, "SMask");
  const bool zacht = smask && smask->soort == Soort::Stroom;
  auto masker = doc.los(stroom->veld("Mask"));
  if (!zacht && masker && masker->soort == Soort::Stroom) smask = masker;
  if (!smask || smask->soort != Soort::Stroom) return;
  auto m = decodeer_beeld(doc, smask, Kleur{}, zacht, diepte + 1, nullptr);
  if (!m || m->b <= 0 || m->h <= 0) return;
  // The mask's column under each column of the image, worked out once.
  std::vector<size_t> kolom(static_cast<size_t>(p.b));
  for (int x = 0; x < p.b; ++x)
    kolom[x] = static_cast<size_t>(static_cast<long long>(x) * m->b / p.b) * 4 + 3;
  for (int y = 0; y < p.h; ++y) {
    const int my = static_cast<int>(static_cast<long long>(y) * m->h / p.h);
    const uint8_t* bron = &m->rgba[static_cast<size_t>(my) * m->b * 4];
    uint8_t* d = &p.rgba[static_cast<size_t>(y) * p.b * 4 + 3];
    for (int x = 0; x < p.b; ++x, d += 4) *d = static_cast<uint8_t>(*d * bron[kolom[x]] / 255);
  }
}

// An image stream's bytes where they are stored, when no filter has to be
// undone before its samples or its picture's own decoder (as pak_uit would
// leave them): no filter, or only DCT or JPX, named in filter. Nothing
// when they have to be unpacked.
std::optional<std::string_view> beeldbytes_ter_plaatse(Document& doc, const ObjPtr& stroom, std::string& filter) {
  auto f = doc.los(stroom->veld("Filter"));
  if (!f) f = doc.los(stroom->veld("F"));
  if (f && f->soort == Soort::Rij && f->rij.size() == 1) f = doc.los(f->rij[0]);
  if (!f) return stroom->data.view();
  if (f->soort != Soort::Naam || (f->tekst != "DCTDecode" && f->tekst != "DCT" && f->tekst != "JPXDecode"))
    return std::nullopt;
  filter = f->tekst;
  return stroom->data.view();
}

// A row's whole pixels from tables per channel (see pixels_per_kanaal): each
// pixel's samples of its three channels, at o[0..2] within its stap bytes,
// looked up as the pixel's four bytes with that channel's in its place
// (the first with full opacity, the others with nothing besides) and laid
// together; for grey the first table alone gives the whole pixel.
[[gnu::noinline]] void leg_per_kanaal(const unsigned char* q, int aantal, int stap, const int* o, const uint32_t (*tabel)[256],
                                      bool grijs, uint8_t* d) {
  const uint32_t *t0 = tabel[0], *t1 = tabel[1], *t2 = tabel[2];
  const int o0 = o[0], o1 = o[1], o2 = o[2];
  if (grijs) {
    for (int x = 0; x < aantal; ++x, q += stap, d += 4) std::memcpy(d, &t0[q[o0]], 4);
  } else if (stap == 3 && o0 == 0 && o1 == 1 && o2 == 2) {
    for (int x = 0; x < aantal; ++x, q += 3, d += 4) {
      const uint32_t px = t0[q[0]] | t1[q[1]] | t2[q[2]];
      std::memcpy(d, &px, 4);
    }
  } else {
    for (int x = 0; x < aantal; ++x, q += stap, d += 4) {
      const uint32_t px = t0[q[o0]] | t1[q[o1]] | t2[q[o2]];
      std::memcpy(d, &px, 4);
    }
  }
}

// The memo of a picture's colours (see pixels_per_kleur): entries of the
// samples' key over the four bytes of an opaque pixel of the colour (0 for
// an entry not set); and the last colour laid the short way, as the four
// bytes of its pixel.
struct Kleurmemo {
  std::vector<uint64_t> regels;
  int bits = 8;
  uint32_t vorige = 0;
  bool gezet = false;
  uint32_t pixel = 0;
};

uint64_t memoregel(uint32_t sleutel, const uint8_t* rgb) {
  const uint8_t px[4] = {rgb[0], rgb[1], rgb[2], 255};
  uint32_t pixel;
  std::memcpy(&pixel, px, 4);
  return static_cast<uint64_t>(sleutel) << 32 | pixel;
}

// The colour of a set entry, into rgb.
void memokleur(uint64_t regel, uint8_t* rgb) {
  const uint32_t pixel = static_cast<uint32_t>(regel);
  uint8_t px[4];
  std::memcpy(px, &pixel, 4);
  rgb[0] = px[0], rgb[1] = px[1], rgb[2] = px[2];
}

// A row's whole pixels of samples of a byte each (n of them, at most four;
// N is n when known) laid through the memo: a pixel of the last pixel's
// samples takes its colour, another is looked up, and a colour not there is
// made (by maak, into three bytes) and kept. The opacity is full, or as a
// mask the red's. (Kept out of pixels_per_kleur, so that its loop keeps what
// it needs in registers.)
template <int N, class Maak>
[[gnu::noinline]] void leg_via_memo(const unsigned char* q, int aantal, int n, uint8_t* d, bool als_masker, Kleurmemo& memo,
                                    const Maak& maak) {
  const int stap = N ? N : n;
  uint32_t vorige = memo.vorige, pixel = memo.pixel;
  bool gezet = memo.gezet;
  for (int x = 0; x < aantal; ++x, q += stap, d += 4) {
    uint32_t sleutel = 0;
    if constexpr (N == 3)
      sleutel = static_cast<uint32_t>(q[0]) << 16 | static_cast<uint32_t>(q[1]) << 8 | q[2];
    else
      for (int j = 0; j < n; ++j) sleutel = sleutel << 8 | q[j];
    if (sleutel != vorige || !gezet) {
      uint64_t& plek = memo.regels[(sleutel * 2654435761u) >> (32 - memo.bits)];
      if (!plek || static_cast<uint32_t>(plek >> 32) != sleutel) {
        int ruw[max_functie_ingangen] = {};
        uint8_t rgb[3];
        for (int j = 0; j < n; ++j) ruw[j] = q[j];
        maak(ruw, rgb);
        plek = memoregel(sleutel, rgb);
      }
      pixel = static_cast<uint32_t>(plek);
      if (als_masker) {
        uint8_t px[4];
        std::memcpy(px, &pixel, 4);
        px[3] = px[0];
        std::memcpy(&pixel, px, 4);
      }
      vorige = sleutel;
      gezet = true;
    }
    std::memcpy(d, &pixel, 4);
  }
  memo.vorige = vorige, memo.pixel = pixel, memo.gezet = gezet;
}

// What an image's dictionary says of its samples.
struct Beeldkop {
  int b = 0, h = 0;
  bool is_masker = false;  // a stencil mask (/ImageMask)
  int bpc = 0;
  KleurRuimte ruimte;
  ObjPtr decode;
  // The samples' size, so that unpacking them makes room for them at once
  // (0 when it cannot be told).
  size_t verwacht = 0;
};

// The image's size, kind, bits and colour space; false for an image of no
// size or too large to draw.
bool lees_beeldkop(Document& doc, const ObjPtr& stroom, bool als_masker, const ObjPtr& hulpbronnen, Beeldkop& k) {
  k.b = naar_int(getal_van(doc.in(stroom, "Width")));
  k.h = naar_int(getal_van(doc.in(stroom, "Height")));
  // 40 million pixels is a 600 dpi A4 scan with room to spare.
  if (k.b <= 0 || k.h <= 0 || static_cast<long long>(k.b) * k.h > 40'000'000) return false;
  auto im = doc.in(stroom, "ImageMask");
  k.is_masker = im && im->soort == Soort::Bool && im->waarheid;
  k.bpc = k.is_masker ? 1 : naar_int(getal_van(doc.in(stroom, "BitsPerComponent"), 8));
  k.ruimte = lees_kleurruimte(doc, stroom->veld("ColorSpace"), hulpbronnen);
  if (als_masker) k.ruimte = KleurRuimte{};
  k.decode = doc.in(stroom, "Decode");
  k.verwacht = k.bpc >= 1 && k.bpc <= 16 && k.ruimte.n >= 1 && k.ruimte.n <= max_functie_ingangen
                   ? (static_cast<size_t>(k.b) * (k.is_masker ? 1 : k.ruimte.n) * k.bpc + 7) / 8 * k.h
                   : 0;
  return true;
}

// Where an image's samples come from, or its picture for its own decoder
// (named in filter): unpacked a row at a time (uitpakker), unpacked whole
// (data, which bytes then shows), in the stream where they lie (bytes), or
// a JPEG's decoded samples (alle_monsters, held in jpeg_monsters).
struct Beeldbron {
  std::unique_ptr<Uitpakker> uitpakker;
  std::optional<std::string> data;
  std::string_view bytes;
  std::string filter;
  std::shared_ptr<const Document::JpegMonsters> jpeg_monsters;
  std::string_view alle_monsters;
};

// The image's bytes. Samples that inflate alone gives are unpacked a row at
// a time as they are turned into pixels, never held whole beside them; a
// JPEG or JPEG 2000 picture is left for its own decoder; every other filter
// is undone by pak_uit, where fax and JBIG2 pictures (jbig2_decodeer) are
// decoded into one-bit samples. False when they cannot be unpacked.
bool haal_beeldbytes(Document& doc, const ObjPtr& stroom, size_t verwacht, Beeldbron& bron) {
  bron.uitpakker = verwacht > 0 && verwacht <= max_uitgepakt ? Uitpakker::maak(doc, stroom) : nullptr;
  if (bron.uitpakker) {
    bron.data.emplace();
  } else if (auto ter_plaatse = beeldbytes_ter_plaatse(doc, stroom, bron.filter)) {
    bron.bytes = *ter_plaatse;
  } else {
    bron.data = pak_uit(doc, stroom, true, &bron.filter, nullptr, verwacht);
    if (!bron.data) return false;
    bron.bytes = *bron.data;
  }
  return true;
}

// A JPEG's samples, n (1 or 3) a pixel, decoded or as the last JPEG drawn
// left them; nothing when it cannot be decoded.
std::shared_ptr<const Document::JpegMonsters> jpeg_monsters_bewaard(Document& doc, std::string_view bytes, int n) {
  auto jpeg_monsters = doc.laatste_jpeg;
  if (jpeg_monsters && jpeg_monsters->n == n && jpeg_monsters->bytes == bytes) return jpeg_monsters;
  int bw = 0, bh = 0, bn = 0;
  unsigned char* px = jpeg_monsters_van(bytes, n, bw, bh, bn);
  if (!px) return nullptr;
  auto nieuw = std::make_shared<Document::JpegMonsters>();
  nieuw->n = n;
  nieuw->b = bw;
  nieuw->h = bh;
  nieuw->monsters.assign(reinterpret_cast<const char*>(px), static_cast<size_t>(bw) * bh * n);
  stbi_image_free(px);
  // Kept for the next picture up to 16 MB of samples and of bytes (a
  // photograph of five million pixels).
  const size_t grens = size_t{16} << 20;
  const bool bewaren = nieuw->monsters.size() <= grens && bytes.size() <= grens;
  if (bewaren) nieuw->bytes = bytes;
  jpeg_monsters = nieuw;
  doc.laatste_jpeg = bewaren ? jpeg_monsters : nullptr;
  return jpeg_monsters;
}

// A JPEG that takes the ordinary road of samples (its filter then cleared,
// its size and bits in k as decoded): four components in a space of four,
// with the image's /Decode; and one or three components in a space that is
// more than device grey or RGB (a profile, Lab, a tint transform, a
// palette), or with /Decode or a colour key. Any other stays for the
// decoder's own pixels. False when it cannot be decoded.
bool jpeg_als_monsters(Document& doc, const ObjPtr& stroom, bool als_masker, Beeldkop& k, Beeldbron& bron) {
  // Left for a decoder of its own are JPEG and JPEG 2000 pictures alone
  // (JPEG 2000 is done before this).
  if (bron.filter != "DCTDecode" && bron.filter != "DCT") return false;
  int w = 0, hh = 0, n = 0;
  if (bron.bytes.size() > 0x7FFFFFFF || !jpeg_tabellen_veilig(bron.bytes)) return false;
  if (!stbi_info_from_memory(reinterpret_cast<const unsigned char*>(bron.bytes.data()),
                             static_cast<int>(bron.bytes.size()), &w, &hh, &n) ||
      w <= 0 || hh <= 0 || static_cast<long long>(w) * hh > 40'000'000)
    return false;
  if (!als_masker && !k.is_masker && stroom->veld("ColorSpace") && k.ruimte.n == 4)
    if (auto vier = jpeg_vier_kanalen(bron.bytes, w, hh)) {
      bron.data = std::move(vier);
      bron.bytes = *bron.data;
      k.b = w;
      k.h = hh;
      k.bpc = 8;
      bron.filter.clear();
    }
  const bool gewoon = (k.ruimte.soort == KleurRuimte::Grijs || k.ruimte.soort == KleurRuimte::Rgb) && !k.ruimte.icc;
  const auto kleursleutel = doc.los(stroom->veld("Mask"));
  if (!bron.filter.empty() && !als_masker && !k.is_masker && stroom->veld("ColorSpace") && (n == 1 || n == 3) &&
      k.ruimte.n == n &&
      (!gewoon || (k.decode && k.decode->soort == Soort::Rij) || (kleursleutel && kleursleutel->soort == Soort::Rij))) {
    bron.jpeg_monsters = jpeg_monsters_bewaard(doc, bron.bytes, n);
    if (!bron.jpeg_monsters) return false;
    bron.alle_monsters = bron.jpeg_monsters->monsters;
    bron.data.reset();
    bron.bytes = {};
    k.b = bron.jpeg_monsters->b;
    k.h = bron.jpeg_monsters->h;
    k.bpc = 8;
    bron.filter.clear();
  }
  return true;
}

// A JPEG's pixels as its decoder makes them. Asked for four samples a
// pixel, the decoder gives grey spread over red, green and blue, colour as
// it is, and full opacity: the pixels as they are kept.
std::optional<Pixels> jpeg_pixels(Document& doc, const ObjPtr& stroom, Beeldbron& bron, bool als_masker, int diepte) {
  int w = 0, hh = 0, n = 0;
  unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bron.bytes.data()),
                                            static_cast<int>(bron.bytes.size()), &w, &hh, &n, 4);
  if (!px) return std::nullopt;
  bron.data.reset();
  bron.bytes = {};
  Pixels p;
  p.b = w;
  p.h = hh;
  p.rgba = Pixelblok::neem_over(px, static_cast<size_t>(w) * hh * 4);
  if (als_masker)
    for (size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i + 3] = p.rgba[i];
  // A JPEG's mask is a stream of its own, applied as to any image.
  if (!als_masker) pas_masker_toe(doc, stroom, p, diepte);
  return p;
}

// How the samples read: the largest a sample of its bits can be, and each
// component's range from /Decode (or the space's own; 0 to 1 for a stencil
// mask).
struct Decodering {
  int max_waarde = 0;
  double dmin[max_functie_ingangen] = {}, dmax[max_functie_ingangen] = {};
};

void lees_decodering(Document& doc, const Beeldkop& k, int n, Decodering& d) {
  constexpr int max_n = max_functie_ingangen;
  for (int j = 0; j < max_n; ++j) {
    d.dmin[j] = 0;
    d.dmax[j] = 1;
    if (!k.is_masker) standaard_decode(k.ruimte, j, k.bpc, d.dmin[j], d.dmax[j]);
  }
  if (k.decode && k.decode->soort == Soort::Rij)
    for (int j = 0; j < n && j < max_n && 2 * j + 1 < static_cast<int>(k.decode->rij.size()); ++j) {
      d.dmin[j] = getal_van(doc.los(k.decode->rij[2 * j]));
      d.dmax[j] = getal_van(doc.los(k.decode->rij[2 * j + 1]));
    }
}

// A stencil mask (one bit a sample, as a Type 3 bitmap glyph is drawn):
// a sample of 0 paints with the default decode, each sample in the fill
// colour; a row the data runs short of reads as 0.
void stencil_pixels(Pixels& p, Monsterrijen& rijen, const Decodering& d, Kleur vul) {
  const int b = p.b, h = p.h;
  const uint8_t vr = static_cast<uint8_t>(vul.r * 255), vg = static_cast<uint8_t>(vul.g * 255),
                vb = static_cast<uint8_t>(vul.b * 255);
  const uint8_t dekking[2] = {
      static_cast<uint8_t>(d.dmin[0] + 0 * (d.dmax[0] - d.dmin[0]) / d.max_waarde < 0.5 ? 255 : 0),
      static_cast<uint8_t>(d.dmin[0] + 1 * (d.dmax[0] - d.dmin[0]) / d.max_waarde < 0.5 ? 255 : 0)};
  for (int y = 0; y < h; ++y) {
    const std::string_view monsters = rijen.volgende();
    const auto* bron = reinterpret_cast<const unsigned char*>(monsters.data());
    uint8_t* q = &p.rgba[static_cast<size_t>(y) * b * 4];
    for (int x = 0; x < b; ++x, q += 4) {
      const size_t i = static_cast<size_t>(x) / 8;
      const int bit = i < monsters.size() ? (bron[i] >> (7 - x % 8)) & 1 : 0;
      q[0] = vr, q[1] = vg, q[2] = vb, q[3] = dekking[bit];
    }
  }
}

// The pixels of a space where each channel comes from one sample alone
// (grey, RGB, a space of one component, a tint transform that takes its
// outputs each from one input; bron names the sample of each), with samples
// of at most a byte (or of 16 bits, which are read by their high byte):
// every value a channel can take is worked out once and the pixels are
// looked up.
void pixels_per_kanaal(Pixels& p, Monsterrijen& rijen, const Beeldkop& k, int n, const Decodering& dc, const int* bron,
                       bool als_masker) {
  constexpr int max_n = max_functie_ingangen;
  const int b = p.b, h = p.h, bpc = k.bpc, max_waarde = dc.max_waarde;
  const double* dmin = dc.dmin;
  const double* dmax = dc.dmax;
  uint8_t tabel[3][256] = {};
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v <= max_waarde; ++v) {
      double w[max_n] = {};
      std::copy(dmin, dmin + max_n, w);
      w[bron[c]] = dmin[bron[c]] + v * (dmax[bron[c]] - dmin[bron[c]]) / max_waarde;
      const Kleur kl = naar_rgb(k.ruimte, w);
      const double kanaal = c == 0 ? kl.r : c == 1 ? kl.g : kl.b;
      tabel[c][v] = static_cast<uint8_t>(std::clamp(kanaal, 0.0, 1.0) * 255 + 0.5);
    }
  const uint8_t* t0 = tabel[0];
  const uint8_t* t1 = tabel[1];
  const uint8_t* t2 = tabel[2];
  const int b0 = bron[0], b1 = bron[1], b2 = bron[2];
  // Grey: the three tables are one.
  const bool grijs = b0 == b1 && b1 == b2 && std::equal(t0, t0 + 256, t1) && std::equal(t0, t0 + 256, t2);
  // The same as a pixel's four bytes, for the whole pixels of a row.
  uint32_t pixeltabel[3][256];
  for (int v = 0; v < 256; ++v)
    for (int c = 0; c < 3; ++c) {
      uint8_t px[4] = {0, 0, 0, static_cast<uint8_t>(c == 0 ? 255 : 0)};
      px[c] = tabel[c][v];
      if (grijs && c == 0) px[1] = px[2] = tabel[0][v];
      std::memcpy(&pixeltabel[c][v], px, 4);
    }
  const int monstergrootte = bpc == 16 ? 2 : 1;  // of 16 bits the high byte
  const int plaats[3] = {b0 * monstergrootte, b1 * monstergrootte, b2 * monstergrootte};
  for (int y = 0; y < h; ++y) {
    const std::string_view monsters = rijen.volgende();
    const auto* q = reinterpret_cast<const unsigned char*>(monsters.data());
    uint8_t* d = &p.rgba[static_cast<size_t>(y) * b * 4];
    // Whole pixels of whole bytes there are read straight; the rest (less
    // than a byte a sample, or a row the data runs short of) bit by bit,
    // a missing sample reading as 0.
    const int heel = bpc == 8    ? static_cast<int>(std::min<size_t>(b, monsters.size() / n))
                     : bpc == 16 ? static_cast<int>(std::min<size_t>(b, monsters.size() / (2 * n)))
                                 : 0;
    leg_per_kanaal(q, heel, n * monstergrootte, plaats, pixeltabel, grijs, d);
    d += 4 * static_cast<size_t>(heel);
    for (int x = heel; x < b; ++x, d += 4) {
      int v[3] = {};
      for (int c = 0; c < 3; ++c) {
        const size_t bit = (static_cast<size_t>(x) * n + bron[c]) * bpc, i = bit / 8;
        const int byte = i < monsters.size() ? static_cast<unsigned char>(monsters[i]) : 0;
        v[c] = bpc == 16 ? byte : (byte >> (8 - bpc - bit % 8)) & max_waarde;
      }
      d[0] = t0[v[0]], d[1] = t1[v[1]], d[2] = t2[v[2]], d[3] = 255;
    }
  }
  if (als_masker)
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) p.rgba[i + 3] = p.rgba[i];
}

// The pixels of any other space, each colour made from its pixel's samples.
// Spaces whose conversion costs a function, a cube root or a profile's
// curves remember the last sample's colour (neighbouring pixels often
// share one), and the colours of samples of 32 bits or fewer in a table
// of about as many entries as the picture has pixels (at most 65536, as
// a photograph has many colours): a colour is kept as the bytes it is
// painted with, eight bytes an entry. A colour key (masker_kleur, /Mask as
// ranges of samples) leaves the pixels whose samples all lie in it bare.
void pixels_per_kleur(Document& doc, Pixels& p, Monsterrijen& rijen, const Beeldkop& k, int n, const Decodering& dc,
                      const ObjPtr& masker_kleur, bool als_masker) {
  constexpr int max_n = max_functie_ingangen;
  const KleurRuimte& ruimte = k.ruimte;
  const int b = p.b, h = p.h, bpc = k.bpc, max_waarde = dc.max_waarde;
  const double* dmin = dc.dmin;
  const double* dmax = dc.dmax;
  const bool duur = ruimte.soort == KleurRuimte::Tint || ruimte.soort == KleurRuimte::Lab || ruimte.soort == KleurRuimte::Cmyk ||
                    (ruimte.soort == KleurRuimte::Index && ruimte.basis && ruimte.basis->soort != KleurRuimte::Rgb) ||
                    (ruimte.icc && (ruimte.soort == KleurRuimte::Grijs || ruimte.soort == KleurRuimte::Rgb));
  Kleurmemo memo;
  while (memo.bits < 16 && (1ll << memo.bits) < static_cast<long long>(b) * h) ++memo.bits;
  if (duur && n <= 4 && std::min(bpc, 8) * n <= 32) memo.regels.resize(size_t{1} << memo.bits);
  std::vector<uint64_t>& bewaard = memo.regels;
  const int bewaard_bits = memo.bits;
  int vorige[max_n];
  std::fill(vorige, vorige + max_n, -1);
  uint8_t vorige_rgb[3] = {};
  // An RGB profile's curves, read once for every sample value.
  const bool icc_rgb = ruimte.icc && ruimte.soort == KleurRuimte::Rgb && n == 3 && !ruimte.icc->grijs;
  std::vector<double> icc_lin(icc_rgb ? 3 * 256 : 0);
  for (int j = 0; j < 3 && icc_rgb; ++j)
    for (int v = 0; v <= max_waarde; ++v) icc_lin[256 * j + v] = icc_lineair(*ruimte.icc, j, dmin[j] + v * (dmax[j] - dmin[j]) / max_waarde);
  // The bytes a pixel's colour is painted with, from its samples as read.
  auto maak_kleur = [&](const int* ruw, uint8_t* rgb) {
    if (icc_rgb) {
      const double lin[3] = {icc_lin[ruw[0]], icc_lin[256 + ruw[1]], icc_lin[512 + ruw[2]]};
      icc_uit_lineair_bytes(*ruimte.icc, lin, rgb);
      return;
    }
    double c[max_n] = {};
    for (int j = 0; j < n && j < max_n; ++j) c[j] = dmin[j] + ruw[j] * (dmax[j] - dmin[j]) / max_waarde;
    const Kleur kl = naar_rgb(ruimte, c);
    rgb[0] = static_cast<uint8_t>(std::clamp(kl.r, 0.0, 1.0) * 255 + 0.5);
    rgb[1] = static_cast<uint8_t>(std::clamp(kl.g, 0.0, 1.0) * 255 + 0.5);
    rgb[2] = static_cast<uint8_t>(std::clamp(kl.b, 0.0, 1.0) * 255 + 0.5);
  };
  // Samples of a byte each with no colour key, kept in the table: the whole
  // pixels of a row go the short way (leg_via_memo), their samples taken
  // together as the table's key.
  const bool snel = bpc == 8 && !bewaard.empty() && !(masker_kleur && masker_kleur->soort == Soort::Rij);
  for (int y = 0; y < h; ++y) {
    const std::string_view monsters = rijen.volgende();
    int x0 = 0;
    if (snel) {
      x0 = static_cast<int>(std::min<size_t>(b, monsters.size() / n));
      const auto* q = reinterpret_cast<const unsigned char*>(monsters.data());
      uint8_t* d = &p.rgba[static_cast<size_t>(y) * b * 4];
      if (n == 3)
        leg_via_memo<3>(q, x0, n, d, als_masker, memo, maak_kleur);
      else
        leg_via_memo<0>(q, x0, n, d, als_masker, memo, maak_kleur);
    }
    for (int x = x0; x < b; ++x) {
      int ruw[max_n] = {};
      if (bpc == 8 && static_cast<size_t>(x + 1) * n <= monsters.size()) {
        // Whole bytes, all there: the common case read without bit sums.
        const auto* q = reinterpret_cast<const unsigned char*>(monsters.data()) + static_cast<size_t>(x) * n;
        for (int j = 0; j < n; ++j) ruw[j] = q[j];
      } else {
        for (int j = 0; j < n && j < max_n; ++j) {
          size_t bit = static_cast<size_t>(x * n + j) * bpc;
          int v = 0;
          if (bpc == 16) {
            size_t q = bit / 8;
            v = q < monsters.size() ? static_cast<unsigned char>(monsters[q]) : 0;
          } else {
            size_t q = bit / 8;
            int byte = q < monsters.size() ? static_cast<unsigned char>(monsters[q]) : 0;
            v = (byte >> (8 - bpc - bit % 8)) & max_waarde;
          }
          ruw[j] = v;
        }
      }
      uint8_t* d = &p.rgba[(static_cast<size_t>(y) * b + x) * 4];
      d[3] = 255;
      bool als_vorige = duur;
      for (int j = 0; j < n && als_vorige; ++j) als_vorige = ruw[j] == vorige[j];
      if (als_vorige) {
        d[0] = vorige_rgb[0], d[1] = vorige_rgb[1], d[2] = vorige_rgb[2];
      } else {
        uint64_t* plek = nullptr;
        uint32_t sleutel = 0;
        if (!bewaard.empty()) {
          for (int j = 0; j < n; ++j) sleutel = (sleutel << std::min(bpc, 8)) | static_cast<uint32_t>(ruw[j]);
          plek = &bewaard[(sleutel * 2654435761u) >> (32 - bewaard_bits)];
        }
        if (plek && *plek && static_cast<uint32_t>(*plek >> 32) == sleutel) {
          memokleur(*plek, d);
        } else {
          maak_kleur(ruw, d);
          if (plek) *plek = memoregel(sleutel, d);
        }
        if (duur) {
          for (int j = 0; j < n; ++j) vorige[j] = ruw[j];
          vorige_rgb[0] = d[0], vorige_rgb[1] = d[1], vorige_rgb[2] = d[2];
        }
      }
      if (als_masker) d[3] = d[0];
      if (masker_kleur && masker_kleur->soort == Soort::Rij) {
        bool binnen = true;
        for (int j = 0; j < n && 2 * j + 1 < static_cast<int>(masker_kleur->rij.size()); ++j)
          if (ruw[j] < getal_van(doc.los(masker_kleur->rij[2 * j])) ||
              ruw[j] > getal_van(doc.los(masker_kleur->rij[2 * j + 1])))
            binnen = false;
        if (binnen) d[3] = 0;
      }
    }
  }
}

std::optional<Pixels> decodeer_beeld(Document& doc, const ObjPtr& stroom, Kleur vul, bool als_masker, int diepte = 0,
                                     const ObjPtr& hulpbronnen = nullptr) {
  if (!stroom || stroom->soort != Soort::Stroom || diepte > 2) return std::nullopt;
  Beeldkop k;
  if (!lees_beeldkop(doc, stroom, als_masker, hulpbronnen, k)) return std::nullopt;
  Beeldbron bron;
  if (!haal_beeldbytes(doc, stroom, k.verwacht, bron)) return std::nullopt;
  // The pixels are made once the samples are there (not for JPEG 2000,
  // which makes its own).
  if (bron.filter == "JPXDecode") return jpx_pixels(doc, stroom, bron.bytes, als_masker, diepte, hulpbronnen);
  if (!bron.filter.empty() && !jpeg_als_monsters(doc, stroom, als_masker, k, bron)) return std::nullopt;
  if (!bron.filter.empty()) return jpeg_pixels(doc, stroom, bron, als_masker, diepte);
  const int bpc = k.bpc;
  if (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16) return std::nullopt;
  Pixels p;
  p.b = k.b;
  p.h = k.h;
  // Every byte of the pixels is written below.
  p.rgba = Pixelblok(static_cast<size_t>(k.b) * k.h * 4);
  const int n = k.is_masker ? 1 : k.ruimte.n;
  const size_t rij = (static_cast<size_t>(k.b) * n * bpc + 7) / 8;
  Monsterrijen rijen = bron.uitpakker       ? Monsterrijen(std::move(bron.uitpakker), rij)
                       : bron.jpeg_monsters ? Monsterrijen(bron.alle_monsters, rij)
                                            : Monsterrijen(bron.bytes, rij);
  Decodering dc;
  dc.max_waarde = (1 << std::min(bpc, 8)) - 1;
  if (n > max_functie_ingangen) return std::nullopt;
  lees_decodering(doc, k, n, dc);
  if (k.is_masker) {
    stencil_pixels(p, rijen, dc, vul);
  } else {
    auto masker_kleur = doc.los(stroom->veld("Mask"));
    int bron_van[3] = {};
    if ((bpc <= 8 || bpc == 16) && kanaal_bronnen(k.ruimte, bron_van) &&
        !(masker_kleur && masker_kleur->soort == Soort::Rij))
      pixels_per_kanaal(p, rijen, k, n, dc, bron_van, als_masker);
    else
      pixels_per_kleur(doc, p, rijen, k, n, dc, masker_kleur, als_masker);
  }
  if (!als_masker) pas_masker_toe(doc, stroom, p, diepte);
  return p;
}

// Whether a colour space looks up a name in the resources of the drawing
// (as lees_kleurruimte does): a name that is not a device space, at the top
// or within a family's parameters.
bool noemt_hulpbron(Document& doc, const ObjPtr& cs0, int diepte = 0) {
  auto cs = doc.los(cs0);
  if (!cs || diepte > 6) return false;
  if (cs->soort == Soort::Naam) {
    static const char* apparaat[] = {"DeviceGray", "DeviceRGB", "DeviceCMYK", "Pattern", "G", "RGB", "CMYK", "CalRGB", "CalGray"};
    return std::none_of(std::begin(apparaat), std::end(apparaat), [&](const char* a) { return cs->tekst == a; });
  }
  if (cs->soort != Soort::Rij) return false;
  // The colorants of a separation or DeviceN are names of inks, not of
  // resources.
  const auto familie = cs->rij.empty() ? nullptr : doc.los(cs->rij[0]);
  const bool inkten = familie && (familie->is_naam("Separation") || familie->is_naam("DeviceN"));
  for (size_t i = inkten ? 2 : 1; i < cs->rij.size(); ++i)
    if (noemt_hulpbron(doc, cs->rij[i], diepte + 1)) return true;
  return false;
}

// A picture of at most 256 colours (a scan in grey, a page's background)
// kept as one byte a pixel that numbers its colour; others stay as they
// are. Small pictures are left alone, as the palette would cost more than
// it saves.
void naar_palet(Beeldpixels& px) {
  const size_t n = px.pixels.size() / 4;
  if (n < 4096 || px.pixels.size() != static_cast<size_t>(px.b) * px.h * 4) return;
  Pixelblok nummers(n);  // each written below
  std::vector<std::array<uint8_t, 4>> palet;
  palet.reserve(256);
  // The colours found so far by their four bytes, in a table of twice as
  // many places as a palette has, asked once for each run of one colour.
  constexpr size_t plaatsen = 512;
  std::array<uint32_t, plaatsen> kleuren;
  std::array<int16_t, plaatsen> nummer;
  nummer.fill(-1);
  const uint8_t* bron = px.pixels.data();
  auto kleur = [bron](size_t i) {
    uint32_t k;
    std::memcpy(&k, bron + 4 * i, 4);
    return k;
  };
  for (size_t i = 0; i < n;) {
    const uint32_t k = kleur(i);
    size_t plek = (k * 2654435761u) >> 23;
    while (nummer[plek] >= 0 && kleuren[plek] != k) plek = (plek + 1) % plaatsen;
    if (nummer[plek] < 0) {
      if (palet.size() == 256) return;
      kleuren[plek] = k;
      nummer[plek] = static_cast<int16_t>(palet.size());
      const uint8_t* c = bron + 4 * i;
      palet.push_back({c[0], c[1], c[2], c[3]});
    }
    // The run of pixels of this colour.
    const uint8_t nr = static_cast<uint8_t>(nummer[plek]);
    nummers[i] = nr;
    for (++i; i < n && kleur(i) == k; ++i) nummers[i] = nr;
  }
  px.pixels = std::move(nummers);
  px.palet = std::move(palet);
}

// The image of a drawing decoded, from the document's store when it was
// decoded before; a stencil mask (painted in the fill colour) is decoded
// each time. The resources only tell the image apart when its colour space
// names one of them (a page's background drawn on every page is one image).
std::shared_ptr<const Beeldpixels> bewaard_beeld(Document& doc, const ObjPtr& beeld, const ObjPtr& hulpbronnen,
                                                 Kleur vul, bool meteen_bewaren) {
  if (!beeld || beeld->soort != Soort::Stroom) return nullptr;
  const std::string_view data = beeld->data.view();
  const bool met_hulpbronnen = noemt_hulpbron(doc, beeld->veld("ColorSpace"));
  const std::pair<const Obj*, const Obj*> sleutel{beeld.get(), met_hulpbronnen ? hulpbronnen.get() : nullptr};
  if (auto it = doc.beeldpixels.find(sleutel); it != doc.beeldpixels.end()) {
    if (it->second.px->data.data() == data.data() && it->second.px->data.size() == data.size()) {
      auto px = it->second.px;
      it->second.gebruikt = doc.paginawissels;
      // Kept when its page object asked for it, for this page's drawing
      // only: from the next page on it counts as decoded once, and is kept
      // at its next decoding.
      if (!meteen_bewaren && doc.beelden_tot_tekenen.erase(sleutel)) doc.beelden_van_pagina.insert(sleutel);
      return px;
    }
    doc.beeldpixels_bytes -= it->second.px->bytes();
    doc.beelden_tot_tekenen.erase(sleutel);
    doc.beelden_van_pagina.erase(sleutel);
    doc.beeldpixels.erase(it);
  }
  auto px = decodeer_beeld(doc, beeld, vul, false, 0, hulpbronnen);
  if (!px) return nullptr;
  auto uit = std::make_shared<Beeldpixels>();
  uit->stroom = beeld;
  if (met_hulpbronnen) uit->hulpbronnen = hulpbronnen;
  uit->data = data;
  uit->b = px->b;
  uit->h = px->h;
  uit->pixels = std::move(px->rgba);
  auto im = doc.in(beeld, "ImageMask");
  const bool stencil = im && im->soort == Soort::Bool && im->waarheid;
  if (stencil || uit->pixels.size() > max_beeldpixels - std::min(doc.beeldpixels_bytes, max_beeldpixels)) return uit;
  // Kept at its second decoding. (The first is known by address only, so a
  // stream of an inline image, made anew each time its page is read, holds
  // no memory; should a later one take the same address, it is merely kept
  // too soon.)
  if (doc.beelden_eenmaal.size() >= 4096) doc.beelden_eenmaal.clear();
  const bool eerste = doc.beelden_eenmaal.insert(sleutel).second;
  if (eerste && (!meteen_bewaren || met_hulpbronnen)) return uit;
  // One kept for the drawing that follows alone stays as it was decoded:
  // it is let go after that drawing.
  if (eerste)
    doc.beelden_tot_tekenen.insert(sleutel);
  else
    naar_palet(*uit);
  doc.beeldpixels_bytes += uit->bytes();
  doc.beeldpixels[sleutel] = {uit, doc.paginawissels};
  return uit;
}

}  // namespace

// At the drawing of another page than the last: the kept images that the
// last pages drawn did not use are let go (not those kept for a drawing
// still to come).
void wissel_van_pagina(Document& doc, const Obj* pagina) {
  if (pagina == doc.getekende_pagina) return;
  doc.getekende_pagina = pagina;
  ++doc.paginawissels;
  for (const auto& sleutel : doc.beelden_van_pagina) {
    auto it = doc.beeldpixels.find(sleutel);
    if (it == doc.beeldpixels.end()) continue;
    doc.beeldpixels_bytes -= it->second.px->bytes();
    doc.beeldpixels.erase(it);
  }
  doc.beelden_van_pagina.clear();
  for (auto it = doc.beeldpixels.begin(); it != doc.beeldpixels.end();) {
    if (doc.paginawissels - it->second.gebruikt > max_paginas_ongebruikt && !doc.beelden_tot_tekenen.count(it->first)) {
      doc.beeldpixels_bytes -= it->second.px->bytes();
      it = doc.beeldpixels.erase(it);
    } else {
      ++it;
    }
  }
}

std::shared_ptr<const Beeldpixels> beeld_voor_tekenen(Document& doc, const Tekening& t) {
  return bewaard_beeld(doc, t.beeld, t.hulpbronnen, t.vulkleur, false);
}

bool decodeer_beeldobject(Document& doc, const ObjPtr& stroom, BitmapHandvat& uit) {
  // An image asked for by its page object is most often drawn next (its
  // page's pictures looked over before the page is drawn), so its pixels
  // are kept for that at once.
  auto px = bewaard_beeld(doc, stroom, nullptr, Kleur{}, true);
  if (!px || px->b <= 0 || px->h <= 0) return false;
  uit.breedte = px->b;
  uit.hoogte = px->h;
  uit.stride = px->b * 4;
  uit.formaat = 4;  // FPDFBitmap_BGRA
  // Red and blue trade places in one pass over whole pixels (in the
  // palette, for a picture kept by one), written into memory not cleared
  // first: the last bitmap destroyed's when it fits.
  const uint8_t* bron = px->pixels.data();
  const size_t grootte = px->palet.empty() ? px->pixels.size() : 4 * px->pixels.size();
  uit.eigen = herbruikte_buffer(grootte);
  if (uit.eigen.size() < grootte) uit.eigen = Pixelblok(grootte);
  uint8_t* doel = uit.eigen.data();
  if (!px->palet.empty()) {
    uint32_t bgra[256] = {};
    for (size_t i = 0; i < px->palet.size(); ++i) {
      const auto& c = px->palet[i];
      const uint8_t b[4] = {c[2], c[1], c[0], c[3]};
      std::memcpy(&bgra[i], b, 4);
    }
    for (size_t i = 0; i < px->pixels.size(); ++i) std::memcpy(doel + 4 * i, &bgra[bron[i]], 4);
  } else {
    // (The two never overlap, which lets the compiler do many at once.)
    const size_t n = px->pixels.size() / 4 * 4;
    const uint8_t* __restrict q = bron;
    uint8_t* __restrict z = doel;
    for (size_t i = 0; i < n; i += 4) z[i] = q[i + 2], z[i + 1] = q[i + 1], z[i + 2] = q[i], z[i + 3] = q[i + 3];
    std::copy(bron + n, bron + px->pixels.size(), doel + n);
  }
  uit.buffer = uit.eigen.data();
  return true;
}

}  // namespace pdfmotor
