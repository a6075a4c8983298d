// What the parts of the JBIG2 decoder share: the caps on a stream's work
// and pixels, bitmaps, the MQ arithmetic decoder, reading a segment's bytes
// and bits, Huffman tables, and the segments and the decoder that turns them
// into a page. The decoder's parts: the page and its segments (jbig2.cpp),
// the integer and Huffman codes (jbig2_codes.cpp), generic and refinement
// regions (jbig2_regio.cpp), symbol dictionaries and text regions
// (jbig2_symbolen.cpp), pattern dictionaries and halftone regions
// (jbig2_halftoon.cpp).
//
// Everything read from the stream is range-checked; a bitmap is refused
// before allocation when it is larger than max_pixels, and the work of one
// stream is capped, so a hostile stream costs bounded time and memory.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pdfmotor::jbig2 {

// 40 million pixels is a 600 dpi A4 page with room to spare.
constexpr long long max_pixels = 40'000'000;
// Pixel operations per stream: enough for a 600 dpi page, and more as the
// stream is longer (a few thousand pixels per byte is already far beyond
// what real pages need), never more than a few dozen full pages.
constexpr uint64_t werk_basis = 48'000'000ull, werk_per_byte = 4096, max_werk = 1'500'000'000ull;
// Symbols in one dictionary or available to one text region.
constexpr uint32_t max_symbolen = 1u << 20;
// A cell of a halftone's grid, a pattern cut from its dictionary, a symbol
// decoded or placed, each costs as much work as this many pixels however
// few it paints: a million one-pixel cells are no cheaper than their steps.
constexpr uint64_t celwerk = 16;

struct Kapot {};  // thrown on damaged or hostile data, caught at the entry point
[[noreturn]] inline void kapot() { throw Kapot{}; }
struct TeVeelWerk {};  // thrown when the work would pass its cap, caught at the entry point

// Work is counted before it is done, so that a stream is refused before a
// step that would take it past its cap: n never passes grens.
struct Werk {
  uint64_t n = 0, grens = werk_basis;
  void tel(uint64_t k) {
    past(k);
    n += k;
  }
  // Refuses at once work that would pass the cap, to be counted as it is done.
  void past(uint64_t k) const {
    if (k > grens - n) throw TeVeelWerk{};
  }
};

// Packed pixels, eight to a byte with the leftmost in the most significant
// bit, each row starting on a byte; a set bit is black. The bits past a
// row's width are always 0, so the page's storage is handed out as the
// output's rows, without a copy.
struct Bitmap {
  int b = 0, h = 0;
  size_t rb = 0;  // bytes per row
  std::string p;
  Bitmap() = default;
  Bitmap(int breedte, int hoogte, uint8_t waarde = 0) {
    if (breedte < 0 || hoogte < 0 || static_cast<long long>(breedte) * hoogte > max_pixels) kapot();
    b = breedte;
    h = hoogte;
    rb = (static_cast<size_t>(b) + 7) / 8;
    vul(waarde);
  }
  // The last byte of a row keeps only the bits inside the width.
  uint8_t staart() const { return static_cast<uint8_t>(0xFF00u >> (((b - 1) & 7) + 1)); }
  void vul(uint8_t waarde) {
    const size_t n = rb * static_cast<size_t>(h);
    p.assign(n, waarde ? '\xFF' : '\0');
    if (waarde) vul_staarten(0);
  }
  // Clears the bits past the width in the rows from `vanaf` on.
  void vul_staarten(int vanaf) {
    if (rb == 0) return;
    const uint8_t m = staart();
    for (int y = vanaf; y < h; ++y) rij(y)[rb - 1] &= m;
  }
  int get(int x, int y) const {
    return x >= 0 && y >= 0 && x < b && y < h ? (rij(y)[x >> 3] >> (7 - (x & 7))) & 1 : 0;
  }
  uint8_t* rij(int y) { return reinterpret_cast<uint8_t*>(p.data()) + static_cast<size_t>(y) * rb; }
  const uint8_t* rij(int y) const { return reinterpret_cast<const uint8_t*>(p.data()) + static_cast<size_t>(y) * rb; }
};
using BitmapPtr = std::shared_ptr<const Bitmap>;

// Draws `bron` on `doel` with its top left at (x, y) by operator `op` (see
// combineer).
void teken(Bitmap& doel, const Bitmap& bron, long long x, long long y, int op);
// Draws `bron` on `doel` with its top left at (x, y): 0 OR, 1 AND, 2 XOR,
// 3 XNOR, 4 REPLACE; the pixels combined count as work.
void combineer(Bitmap& doel, const Bitmap& bron, long long x, long long y, int op, Werk& werk);

// ---------------------------------------------------------------------------
// The MQ arithmetic decoder.

struct QeRegel {
  uint16_t qe;
  uint8_t nmps, nlps, wissel;
};
inline constexpr QeRegel qe_tabel[47] = {
    {0x5601, 1, 1, 1},   {0x3401, 2, 6, 0},   {0x1801, 3, 9, 0},   {0x0AC1, 4, 12, 0},  {0x0521, 5, 29, 0},
    {0x0221, 38, 33, 0}, {0x5601, 7, 6, 1},   {0x5401, 8, 14, 0},  {0x4801, 9, 14, 0},  {0x3801, 10, 14, 0},
    {0x3001, 11, 17, 0}, {0x2401, 12, 18, 0}, {0x1C01, 13, 20, 0}, {0x1601, 29, 21, 0}, {0x5601, 15, 14, 1},
    {0x5401, 16, 14, 0}, {0x5101, 17, 15, 0}, {0x4801, 18, 16, 0}, {0x3801, 19, 17, 0}, {0x3401, 20, 18, 0},
    {0x3001, 21, 19, 0}, {0x2801, 22, 19, 0}, {0x2401, 23, 20, 0}, {0x2201, 24, 21, 0}, {0x1C01, 25, 22, 0},
    {0x1801, 26, 23, 0}, {0x1601, 27, 24, 0}, {0x1401, 28, 25, 0}, {0x1201, 29, 26, 0}, {0x1101, 30, 27, 0},
    {0x0AC1, 31, 28, 0}, {0x09C1, 32, 29, 0}, {0x08A1, 33, 30, 0}, {0x0521, 34, 31, 0}, {0x0441, 35, 32, 0},
    {0x02A1, 36, 33, 0}, {0x0221, 37, 34, 0}, {0x0141, 38, 35, 0}, {0x0111, 39, 36, 0}, {0x0085, 40, 37, 0},
    {0x0049, 41, 38, 0}, {0x0025, 42, 39, 0}, {0x0015, 43, 40, 0}, {0x0009, 44, 41, 0}, {0x0005, 45, 42, 0},
    {0x0001, 45, 43, 0}, {0x5601, 46, 46, 0}};

// A context's state: index in qe_tabel times two, plus the more probable symbol.
using Contexten = std::vector<uint8_t>;

struct Mq {
  const uint8_t* d = nullptr;
  size_t n = 0, bp = 0;
  uint32_t c = 0, a = 0;
  int ct = 0;
  explicit Mq(std::string_view s) : d(reinterpret_cast<const uint8_t*>(s.data())), n(s.size()) {
    c = static_cast<uint32_t>(byte(0)) << 16;
    byte_in();
    c <<= 7;
    ct -= 7;
    a = 0x8000;
  }
  // Past the end the stream reads as 0xFF bytes, which the decoder takes for a marker.
  uint32_t byte(size_t i) const { return i < n ? d[i] : 0xFFu; }
  void byte_in() {
    if (byte(bp) == 0xFF) {
      uint32_t b1 = byte(bp + 1);
      if (b1 > 0x8F) {
        c += 0xFF00;
        ct = 8;
      } else {
        ++bp;
        c += b1 << 9;
        ct = 7;
      }
    } else {
      ++bp;
      c += byte(bp) << 8;
      ct = 8;
    }
  }
  void renorm() {
    do {
      if (ct == 0) byte_in();
      a <<= 1;
      c <<= 1;
      --ct;
    } while ((a & 0x8000) == 0);
  }
  int bit(uint8_t& cx) {
    const QeRegel& r = qe_tabel[cx >> 1];
    int mps = cx & 1, d;
    uint32_t q = r.qe;
    a -= q;
    if ((c >> 16) < q) {
      if (a < q) {
        d = mps;
        cx = static_cast<uint8_t>(r.nmps << 1 | mps);
      } else {
        d = 1 - mps;
        if (r.wissel) mps = 1 - mps;
        cx = static_cast<uint8_t>(r.nlps << 1 | mps);
      }
      a = q;
      renorm();
    } else {
      c -= q << 16;
      if ((a & 0x8000) == 0) {
        if (a < q) {
          d = 1 - mps;
          if (r.wissel) mps = 1 - mps;
          cx = static_cast<uint8_t>(r.nlps << 1 | mps);
        } else {
          d = mps;
          cx = static_cast<uint8_t>(r.nmps << 1 | mps);
        }
        renorm();
      } else {
        d = mps;
      }
    }
    return d;
  }
};

// Integer decoding with its own 512 contexts; false for out-of-band.
bool lees_int(Mq& mq, Contexten& cx, int32_t& v);
int32_t lees_int_verplicht(Mq& mq, Contexten& cx);
uint32_t lees_id(Mq& mq, Contexten& cx, int lengte);

// ---------------------------------------------------------------------------
// Generic regions.

struct GeneriekParams {
  int sjabloon = 0;
  bool tpgdon = false;
  int8_t at[8] = {3, -1, -3, -1, 2, -2, -2, -2};
};
void generiek_arith(Mq& mq, Contexten& cx, Bitmap& g, const GeneriekParams& gp, const Bitmap* overslaan, Werk& werk);
// MMR (two-dimensional fax coding, black is 1) through the engine's fax
// decoder, whose rows are packed as ours are. gelezen, when given, receives
// the bytes the bitmap took, with its end-of-block code.
Bitmap generiek_mmr(std::string_view data, int b, int h, Werk& werk, size_t* gelezen = nullptr);

// ---------------------------------------------------------------------------
// Generic refinement regions.

struct VerfijnParams {
  int sjabloon = 0;
  bool tpgron = false;
  int8_t at[4] = {-1, -1, -1, -1};
};
void verfijn(Mq& mq, Contexten& cx, Bitmap& g, const VerfijnParams& vp, const Bitmap& ref, int dx, int dy, Werk& werk);

// ---------------------------------------------------------------------------
// Reading bytes and bits of a segment.

struct Bytes {
  std::string_view d;
  size_t pos = 0;
  bool over(size_t n) const { return pos <= d.size() && d.size() - pos >= n; }
  uint32_t u8() {
    if (!over(1)) kapot();
    return static_cast<unsigned char>(d[pos++]);
  }
  uint32_t u16() {
    uint32_t a = u8();
    return a << 8 | u8();
  }
  uint32_t u32() {
    uint32_t a = u16();
    return a << 16 | u16();
  }
  int8_t s8() { return static_cast<int8_t>(u8()); }
  std::string_view rest() const { return pos < d.size() ? d.substr(pos) : std::string_view{}; }
};

struct Bits {
  std::string_view d;
  size_t pos = 0;  // in bits
  uint32_t bit() {
    if (pos >= d.size() * 8) kapot();
    uint32_t b = (static_cast<unsigned char>(d[pos / 8]) >> (7 - pos % 8)) & 1;
    ++pos;
    return b;
  }
  uint32_t lees(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 1 | bit();
    return v;
  }
  void richt_uit() { pos = (pos + 7) / 8 * 8; }
  size_t byte() const { return (pos + 7) / 8; }
};

// ---------------------------------------------------------------------------
// Huffman tables.

struct HuffRegel {
  int preflen, rangelen;
  int32_t rangelow;
  enum Soort : uint8_t { Gewoon, Laag, Hoog, Oob } soort = Gewoon;
};

struct HuffTabel {
  std::vector<HuffRegel> regels;
  // Per prefix length: the first code and the lines that carry it, in order.
  std::array<uint32_t, 33> eerste{};
  std::array<std::vector<uint16_t>, 33> per_lengte;
};
using TabelPtr = std::shared_ptr<const HuffTabel>;

TabelPtr bouw_tabel(std::vector<HuffRegel> regels);
// false for out-of-band.
bool lees_huff(Bits& b, const HuffTabel& t, int32_t& v);
int32_t lees_huff_verplicht(Bits& b, const HuffTabel& t);
// The standard table of that number (B.1 to B.15).
TabelPtr standaard_tabel(int nummer);
// A table segment's own table.
TabelPtr lees_tabelsegment(std::string_view data);

// ---------------------------------------------------------------------------
// Segments.

struct Segment {
  uint32_t nummer = 0;
  int soort = 0;
  std::vector<uint32_t> verwijzingen;
  uint32_t pagina = 0;
  std::string_view data;
  bool open_lengte = false;  // an immediate generic region that ends with its row count
  std::string eigen;         // its data with the region's height from that count
  // What it made.
  std::vector<BitmapPtr> symbolen;  // symbol or pattern dictionary
  std::shared_ptr<Bitmap> regio;    // intermediate region
  int rx = 0, ry = 0;
  TabelPtr tabel;
  // A symbol dictionary's contexts, for a later one that reuses them.
  std::shared_ptr<Contexten> gb_cx, gr_cx;
  bool klaar = false;
};

struct RegioInfo {
  int b = 0, h = 0, x = 0, y = 0, op = 0;
};
RegioInfo lees_regio_info(Bytes& by);

inline int log2_boven(uint64_t n) {  // ceil(log2(n)), 0 for n <= 1
  int l = 0;
  while ((uint64_t{1} << l) < n) ++l;
  return l;
}

struct Decoder {
  Werk werk;
  std::vector<std::unique_ptr<Segment>> segmenten;
  std::map<uint32_t, Segment*> op_nummer;
  std::unique_ptr<Bitmap> pagina;
  bool pagina_open_einde = false;  // height grows with the stripes
  // The page's pixels are made when first needed: a region covering a page
  // nothing was drawn on yet becomes the page itself, without a copy.
  bool pagina_gevuld = false;
  uint64_t paginagrens = 0;        // pixels of the page at most; 0: only the general pixel cap
  int standaard_pixel = 0, standaard_op = 0;
  bool pagina_klaar = false;

  Segment* zoek(uint32_t n);

  // ---- text regions (also the aggregates of symbol dictionaries)
  struct TekstParams {
    bool huff = false, refine = false, transposed = false;
    int strips = 1, refcorner = 1, op = 0, defpixel = 0, dsoffset = 0;
    VerfijnParams vp;
    uint32_t aantal = 0;
    int b = 0, h = 0;
    // Huffman tables
    TabelPtr fs, ds, dt, rdw, rdh, rdx, rdy, rsize, ids;
  };
  struct TekstContexten {
    Contexten iadt, iafs, iads, iait, iari, iardw, iardh, iardx, iardy, iaid;
    Contexten gr;
  };

  Bitmap tekst_regio(const TekstParams& tp, const std::vector<BitmapPtr>& syms, Mq* mq, Bits* bits,
                     TekstContexten& tc, int codelengte);

  // The Huffman table of the symbol IDs, coded at the start of a text region.
  TabelPtr lees_id_tabel(Bits& b, uint32_t aantal);

  // The tables a region names: standard ones by number, custom ones from its referred table segments in order.
  struct TabelKiezer {
    std::vector<TabelPtr> eigen;
    size_t volgende = 0;
    TabelPtr kies(int keuze, std::initializer_list<int> standaard) {
      if (keuze < static_cast<int>(standaard.size())) return standaard_tabel(*(standaard.begin() + keuze));
      if (volgende >= eigen.size()) kapot();
      return eigen[volgende++];
    }
  };
  TabelKiezer tabellen_van(const Segment& s);

  // ---- symbol dictionary
  void symbool_woordenboek(Segment& s);

  // ---- text region segment
  Bitmap tekst_segment(Segment& s, RegioInfo& ri);

  // ---- pattern dictionary and halftone region
  void patroon_woordenboek(Segment& s);

  Bitmap halftoon_segment(Segment& s, RegioInfo& ri);

  // ---- generic region segment
  Bitmap generiek_segment(Segment& s, RegioInfo& ri);

  Bitmap verfijning_segment(Segment& s, RegioInfo& ri);

  // ---- the page
  void pagina_info(Segment& s);

  Bitmap& gevulde_pagina();

  void groei_tot(long long hoogte);

  void plaats(Bitmap&& regio, const RegioInfo& ri);

  void verwerk(Segment& s);

  // Reads the headers of a stream's segments (sequential organisation).
  void lees_koppen(std::string_view data);
};

}  // namespace pdfmotor::jbig2
