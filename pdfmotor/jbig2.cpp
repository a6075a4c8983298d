// JBIG2 decoding: segments, the arithmetic (MQ) decoder, generic and
// refinement regions, symbol dictionaries and text regions, pattern
// dictionaries and halftone regions, Huffman tables, and the page they make.
//
// Everything read from the stream is range-checked; a bitmap is refused
// before allocation when it is larger than max_pixels, and the work of one
// stream is capped, so a hostile stream costs bounded time and memory.
#include "pdfmotor/jbig2.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "pdfmotor/ccitt.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

namespace {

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
[[noreturn]] void kapot() { throw Kapot{}; }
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
// combineer), a byte of the target at a time: the source's bits are shifted
// to the target's byte grid, and a mask keeps the target's bits outside the
// source.
template <int Op>
uint32_t pas_toe(uint32_t o, uint32_t w) {
  if constexpr (Op == 0) return o | w;
  else if constexpr (Op == 1) return o & w;
  else if constexpr (Op == 2) return o ^ w;
  else if constexpr (Op == 3) return ~(o ^ w);
  else return w;
}

template <int Op>
void teken_met(Bitmap& doel, const Bitmap& bron, long long x, long long y, long long x0, long long y0, long long x1,
               long long y1) {
  const long long i0 = x0 >> 3, i1 = (x1 - 1) >> 3;  // the target's bytes
  const uint32_t m_eerst = 0xFFu >> (x0 & 7);
  const uint32_t m_laatst = (0xFF00u >> (((x1 - 1) & 7) + 1)) & 0xFFu;
  // Target bit 8i is source bit 8i - x: source byte (8i - x) >> 3, shifted left by k.
  const long long verschuiving = -x;  // source bit of target bit 0
  const int k = static_cast<int>(verschuiving & 7);
  const long long q0 = (8 * i0 + verschuiving) >> 3;  // floor division: verschuiving may be negative
  const long long rb = static_cast<long long>(bron.rb);
  for (long long yy = y0; yy < y1; ++yy) {
    uint8_t* d = doel.rij(static_cast<int>(yy));
    const uint8_t* s = bron.rij(static_cast<int>(yy - y));
    // The first and last target bytes may take source bytes outside the
    // row (white); the bits of the bytes between all lie inside it.
    auto sb = [&](long long j) -> uint32_t { return j >= 0 && j < rb ? s[j] : 0u; };
    auto rand = [&](long long i, uint32_t m) {
      const long long q = q0 + (i - i0);
      const uint32_t w = k == 0 ? sb(q) : ((sb(q) << k) | (sb(q + 1) >> (8 - k))) & 0xFFu;
      const uint32_t o = d[i];
      d[i] = static_cast<uint8_t>((o & ~m) | (pas_toe<Op>(o, w) & m));
    };
    if (i0 == i1) {
      rand(i0, m_eerst & m_laatst);
      continue;
    }
    rand(i0, m_eerst);
    const uint8_t* q = s + (q0 + 1);
    if (k == 0) {
      for (long long i = i0 + 1; i < i1; ++i, ++q) d[i] = static_cast<uint8_t>(pas_toe<Op>(d[i], q[0]));
    } else {
      for (long long i = i0 + 1; i < i1; ++i, ++q)
        d[i] = static_cast<uint8_t>(pas_toe<Op>(d[i], ((static_cast<uint32_t>(q[0]) << k) | (q[1] >> (8 - k))) & 0xFFu));
    }
    rand(i1, m_laatst);
  }
}

void teken(Bitmap& doel, const Bitmap& bron, long long x, long long y, int op) {
  long long x0 = std::max(0LL, x), y0 = std::max(0LL, y);
  long long x1 = std::min<long long>(doel.b, x + bron.b), y1 = std::min<long long>(doel.h, y + bron.h);
  if (x0 >= x1 || y0 >= y1) return;
  switch (op) {
    case 0: teken_met<0>(doel, bron, x, y, x0, y0, x1, y1); break;
    case 1: teken_met<1>(doel, bron, x, y, x0, y0, x1, y1); break;
    case 2: teken_met<2>(doel, bron, x, y, x0, y0, x1, y1); break;
    case 3: teken_met<3>(doel, bron, x, y, x0, y0, x1, y1); break;
    default: teken_met<4>(doel, bron, x, y, x0, y0, x1, y1); break;
  }
}

// Draws `bron` on `doel` with its top left at (x, y): 0 OR, 1 AND, 2 XOR,
// 3 XNOR, 4 REPLACE; the pixels combined count as work.
void combineer(Bitmap& doel, const Bitmap& bron, long long x, long long y, int op, Werk& werk) {
  long long x0 = std::max(0LL, x), y0 = std::max(0LL, y);
  long long x1 = std::min<long long>(doel.b, x + bron.b), y1 = std::min<long long>(doel.h, y + bron.h);
  if (x0 >= x1 || y0 >= y1) return;
  werk.tel(static_cast<uint64_t>((x1 - x0) * (y1 - y0)));
  teken(doel, bron, x, y, op);
}

// ---------------------------------------------------------------------------
// The MQ arithmetic decoder.

struct QeRegel {
  uint16_t qe;
  uint8_t nmps, nlps, wissel;
};
constexpr QeRegel qe_tabel[47] = {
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
bool lees_int(Mq& mq, Contexten& cx, int32_t& v) {
  if (cx.size() < 512) cx.assign(512, 0);
  uint32_t prev = 1;
  auto bit = [&] {
    int d = mq.bit(cx[prev]);
    prev = prev < 256 ? (prev << 1 | d) : (((prev << 1 | d) & 511) | 256);
    return d;
  };
  int s = bit();
  int n;
  uint64_t off;
  if (!bit()) n = 2, off = 0;
  else if (!bit()) n = 4, off = 4;
  else if (!bit()) n = 6, off = 20;
  else if (!bit()) n = 8, off = 84;
  else if (!bit()) n = 12, off = 340;
  else n = 32, off = 4436;
  uint64_t w = 0;
  for (int i = 0; i < n; ++i) w = w << 1 | static_cast<uint64_t>(bit());
  w += off;
  if (s && w == 0) return false;
  if (w > 0x7FFFFFFF) kapot();
  v = s ? -static_cast<int32_t>(w) : static_cast<int32_t>(w);
  return true;
}
int32_t lees_int_verplicht(Mq& mq, Contexten& cx) {
  int32_t v;
  if (!lees_int(mq, cx, v)) kapot();
  return v;
}

uint32_t lees_id(Mq& mq, Contexten& cx, int lengte) {
  if (cx.size() < (size_t{1} << lengte)) cx.assign(size_t{1} << lengte, 0);
  uint32_t prev = 1;
  for (int i = 0; i < lengte; ++i) prev = prev << 1 | static_cast<uint32_t>(mq.bit(cx[prev]));
  return prev - (1u << lengte);
}

// ---------------------------------------------------------------------------
// Generic regions.

struct GeneriekParams {
  int sjabloon = 0;
  bool tpgdon = false;
  int8_t at[8] = {3, -1, -3, -1, 2, -2, -2, -2};
};

// The shape of a generic template's context: n0 pixels left of the current
// one on its row (bit 0 nearest), n1 pixels of the row above ending at
// x + voor1 (nearest to the right in the lowest bit, from bit plek1), n2 of
// the row above that ending at x + voor2 (from bit plek2), and the adaptive
// pixels at their bits.
struct Vorm {
  int n0, voor1, n1, plek1, voor2, n2, plek2, n_at;
  int plek_at[4];
};
constexpr Vorm vormen[4] = {
    {4, 2, 5, 5, 1, 3, 12, 4, {4, 10, 11, 15}},
    {3, 2, 5, 4, 2, 4, 9, 1, {3, 0, 0, 0}},
    {2, 1, 4, 3, 1, 3, 7, 1, {2, 0, 0, 0}},
    {4, 1, 5, 5, 0, 0, 0, 1, {4, 0, 0, 0}},
};

// The adaptive pixels every encoder writes: each template's nominal ones.
constexpr int8_t nominale_at[4][8] = {
    {3, -1, -3, -1, 2, -2, -2, -2}, {3, -1, 0, 0, 0, 0, 0, 0}, {2, -1, 0, 0, 0, 0, 0, 0}, {2, -1, 0, 0, 0, 0, 0, 0}};

// One generic region of template T; Nominaal when its adaptive pixels are
// the template's nominal ones, so that their places are constants.
template <int T, bool Nominaal>
void generiek_rijen(Mq& mq, Contexten& cx, Bitmap& g, const GeneriekParams& gp, const Bitmap* overslaan) {
  static constexpr uint32_t tp_context[4] = {0x9B25, 0x0795, 0x00E5, 0x0195};
  constexpr Vorm v = vormen[T];
  // The two rows above slide through 64-bit windows, a byte at a time:
  // at x the window holds the row up to the end of the byte after x's, and
  // the pixel at x + d is its bit t - d with t = 15 - (x & 7). This row's
  // decoded pixels slide through w0: bit j is the pixel at x - 1 - j. An
  // adaptive pixel inside a window is shifted out of it; one farther away
  // (allowed, but no encoder writes it) is looked up.
  struct AtPixel {
    int bron;  // 0 this row, 1 the row above, 2 the one above that, 3 looked up
    int dx, dy;
  };
  AtPixel atp[4];
  for (int a = 0; a < v.n_at; ++a) {
    const int dx = gp.at[2 * a], dy = gp.at[2 * a + 1];
    AtPixel& t = atp[a];
    t.dx = dx;
    t.dy = dy;
    if (dy == 0 && dx < 0 && dx >= -64) t.bron = 0;
    else if ((dy == -1 || dy == -2) && dx <= 8 && dx >= -48) t.bron = -dy;
    else t.bron = 3;
  }
  constexpr uint32_t m0 = (1u << v.n0) - 1, m1 = (1u << v.n1) - 1, m2 = (1u << v.n2) - 1;
  const int b = g.b;
  const size_t rb = g.rb;
  auto byte_van = [rb](const uint8_t* rij, size_t j) -> uint64_t { return rij && j < rb ? rij[j] : 0u; };
  int ltp = 0;
  for (int y = 0; y < g.h; ++y) {
    if (gp.tpgdon) {
      ltp ^= mq.bit(cx[tp_context[T]]);
      if (ltp) {
        if (y > 0 && rb > 0) std::memcpy(g.rij(y), g.rij(y - 1), rb);
        continue;
      }
    }
    const uint8_t* boven1 = y >= 1 ? g.rij(y - 1) : nullptr;
    const uint8_t* boven2 = y >= 2 ? g.rij(y - 2) : nullptr;
    uint64_t w0 = 0, w1 = byte_van(boven1, 0), w2 = byte_van(boven2, 0);
    uint8_t* r = g.rij(y);
    uint32_t acc = 0;
    for (int x = 0; x < b; ++x) {
      if ((x & 7) == 0) {
        const size_t j = static_cast<size_t>(x >> 3) + 1;
        w1 = (w1 << 8) | byte_van(boven1, j);
        w2 = (w2 << 8) | byte_van(boven2, j);
      }
      const int t = 15 - (x & 7);
      int bit = 0;
      if (!overslaan || !overslaan->get(x, y)) {
        uint32_t c = (static_cast<uint32_t>(w0) & m0) | (static_cast<uint32_t>(w1 >> (t - v.voor1)) & m1) << v.plek1;
        if constexpr (v.n2 > 0) c |= (static_cast<uint32_t>(w2 >> (t - v.voor2)) & m2) << v.plek2;
        if constexpr (Nominaal) {
          constexpr const int8_t* n = nominale_at[T];
          c |= (static_cast<uint32_t>(w1 >> (t - n[0])) & 1) << v.plek_at[0];
          if constexpr (T == 0) {
            c |= (static_cast<uint32_t>(w1 >> (t - n[2])) & 1) << v.plek_at[1];
            c |= (static_cast<uint32_t>(w2 >> (t - n[4])) & 1) << v.plek_at[2];
            c |= (static_cast<uint32_t>(w2 >> (t - n[6])) & 1) << v.plek_at[3];
          }
        } else {
          for (int a = 0; a < v.n_at; ++a) {
            const AtPixel& at = atp[a];
            uint32_t p;
            switch (at.bron) {
              case 0: p = static_cast<uint32_t>(w0 >> (-at.dx - 1)) & 1; break;
              case 1: p = static_cast<uint32_t>(w1 >> (t - at.dx)) & 1; break;
              case 2: p = static_cast<uint32_t>(w2 >> (t - at.dx)) & 1; break;
              default: p = static_cast<uint32_t>(g.get(x + at.dx, y + at.dy)); break;
            }
            c |= p << v.plek_at[a];
          }
        }
        bit = mq.bit(cx[c]);
      }
      w0 = (w0 << 1) | static_cast<uint64_t>(bit);
      acc = (acc << 1) | static_cast<uint32_t>(bit);
      if ((x & 7) == 7) {
        r[x >> 3] = static_cast<uint8_t>(acc);
        acc = 0;
      }
    }
    if (b & 7) r[b >> 3] = static_cast<uint8_t>(acc << (8 - (b & 7)));
  }
}

void generiek_arith(Mq& mq, Contexten& cx, Bitmap& g, const GeneriekParams& gp, const Bitmap* overslaan, Werk& werk) {
  size_t nodig = gp.sjabloon == 0 ? 1u << 16 : gp.sjabloon == 1 ? 1u << 13 : 1u << 10;
  if (cx.size() < nodig) cx.assign(nodig, 0);
  const int n_at = vormen[gp.sjabloon].n_at;
  const bool nominaal = std::equal(gp.at, gp.at + 2 * n_at, nominale_at[gp.sjabloon]);
  // Adaptive pixels of their own (no encoder writes them) are found pixel by
  // pixel, at about twice the cost.
  werk.tel((static_cast<uint64_t>(g.b) * g.h + g.h) * (nominaal ? 1 : 2));
  switch (gp.sjabloon * 2 + (nominaal ? 1 : 0)) {
    case 0: generiek_rijen<0, false>(mq, cx, g, gp, overslaan); break;
    case 1: generiek_rijen<0, true>(mq, cx, g, gp, overslaan); break;
    case 2: generiek_rijen<1, false>(mq, cx, g, gp, overslaan); break;
    case 3: generiek_rijen<1, true>(mq, cx, g, gp, overslaan); break;
    case 4: generiek_rijen<2, false>(mq, cx, g, gp, overslaan); break;
    case 5: generiek_rijen<2, true>(mq, cx, g, gp, overslaan); break;
    case 6: generiek_rijen<3, false>(mq, cx, g, gp, overslaan); break;
    default: generiek_rijen<3, true>(mq, cx, g, gp, overslaan); break;
  }
}

// MMR (two-dimensional fax coding, black is 1) through the engine's fax
// decoder, whose rows are packed as ours are. gelezen, when given, receives
// the bytes the bitmap took, with its end-of-block code.
Bitmap generiek_mmr(std::string_view data, int b, int h, Werk& werk, size_t* gelezen = nullptr) {
  Bitmap g(b, h);
  if (gelezen) *gelezen = 0;
  werk.tel(static_cast<uint64_t>(b) * h + h);
  if (b == 0 || h == 0) return g;
  auto parms = maak_woordenboek();
  parms->woorden["K"] = maak_getal(-1);
  parms->woorden["Columns"] = maak_getal(b);
  parms->woorden["Rows"] = maak_getal(h);
  parms->woorden["BlackIs1"] = maak_bool(true);
  size_t bits = 0;
  auto rijen = ccitt_decodeer(data, parms, nullptr, &bits);
  if (!rijen) kapot();
  if (gelezen) *gelezen = (bits + 7) / 8;
  const size_t rb = g.rb;
  for (int y = 0; y < h; ++y) {
    if ((static_cast<size_t>(y) + 1) * rb > rijen->size()) break;
    std::memcpy(g.rij(y), rijen->data() + y * rb, rb);
  }
  g.vul_staarten(0);
  return g;
}

// ---------------------------------------------------------------------------
// Generic refinement regions.

struct VerfijnParams {
  int sjabloon = 0;
  bool tpgron = false;
  int8_t at[4] = {-1, -1, -1, -1};
};

void verfijn(Mq& mq, Contexten& cx, Bitmap& g, const VerfijnParams& vp, const Bitmap& ref, int dx, int dy, Werk& werk) {
  if (cx.size() < (1u << 13)) cx.assign(1u << 13, 0);
  werk.tel(static_cast<uint64_t>(g.b) * g.h + g.h);
  const int8_t* at = vp.at;
  auto ctx = [&](int x, int y) -> uint32_t {
    int rx = x - dx, ry = y - dy;
    if (vp.sjabloon == 0)
      return g.get(x - 1, y) | g.get(x + 1, y - 1) << 1 | g.get(x, y - 1) << 2 | g.get(x + at[0], y + at[1]) << 3 |
             ref.get(rx + 1, ry + 1) << 4 | ref.get(rx, ry + 1) << 5 | ref.get(rx - 1, ry + 1) << 6 |
             ref.get(rx + 1, ry) << 7 | ref.get(rx, ry) << 8 | ref.get(rx - 1, ry) << 9 |
             ref.get(rx + 1, ry - 1) << 10 | ref.get(rx, ry - 1) << 11 | ref.get(rx + at[2], ry + at[3]) << 12;
    return g.get(x - 1, y) | g.get(x + 1, y - 1) << 1 | g.get(x, y - 1) << 2 | g.get(x - 1, y - 1) << 3 |
           ref.get(rx + 1, ry + 1) << 4 | ref.get(rx, ry + 1) << 5 | ref.get(rx + 1, ry) << 6 | ref.get(rx, ry) << 7 |
           ref.get(rx - 1, ry) << 8 | ref.get(rx, ry - 1) << 9;
  };
  int ltp = 0;
  for (int y = 0; y < g.h; ++y) {
    if (vp.tpgron) ltp ^= mq.bit(cx[vp.sjabloon == 0 ? 0x100 : 0x40]);
    uint8_t* r = g.rij(y);
    for (int x = 0; x < g.b; ++x) {
      if (ltp) {
        // Where the reference's neighbourhood is uniform the pixel copies it.
        int rx = x - dx, ry = y - dy, v = ref.get(rx, ry);
        bool gelijk = true;
        for (int j = -1; j <= 1 && gelijk; ++j)
          for (int i = -1; i <= 1; ++i)
            if (ref.get(rx + i, ry + j) != v) {
              gelijk = false;
              break;
            }
        if (gelijk) {
          if (v) r[x >> 3] = static_cast<uint8_t>(r[x >> 3] | (0x80u >> (x & 7)));
          continue;
        }
      }
      if (mq.bit(cx[ctx(x, y)])) r[x >> 3] = static_cast<uint8_t>(r[x >> 3] | (0x80u >> (x & 7)));
    }
  }
}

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

TabelPtr bouw_tabel(std::vector<HuffRegel> regels) {
  auto t = std::make_shared<HuffTabel>();
  std::array<uint32_t, 34> aantal{};
  for (auto& r : regels) {
    if (r.preflen < 0 || r.preflen > 32 || r.rangelen < 0 || r.rangelen > 32) kapot();
    if (r.preflen) ++aantal[r.preflen];
  }
  uint64_t eerste = 0;
  for (int l = 1; l <= 32; ++l) {
    eerste = (eerste + aantal[l - 1]) << 1;
    if (l == 1) eerste = 0;
    if (eerste + aantal[l] > (uint64_t{1} << l)) kapot();  // not a prefix code
    t->eerste[l] = static_cast<uint32_t>(eerste);
  }
  for (size_t i = 0; i < regels.size() && i < 65535; ++i)
    if (regels[i].preflen) t->per_lengte[regels[i].preflen].push_back(static_cast<uint16_t>(i));
  t->regels = std::move(regels);
  return t;
}

// false for out-of-band.
bool lees_huff(Bits& b, const HuffTabel& t, int32_t& v) {
  uint32_t code = 0;
  for (int l = 1; l <= 32; ++l) {
    code = code << 1 | b.bit();
    const auto& lijst = t.per_lengte[l];
    if (!lijst.empty() && code >= t.eerste[l] && code - t.eerste[l] < lijst.size()) {
      const HuffRegel& r = t.regels[lijst[code - t.eerste[l]]];
      if (r.soort == HuffRegel::Oob) return false;
      int64_t w;
      if (r.soort == HuffRegel::Laag) w = static_cast<int64_t>(r.rangelow) - b.lees(32);
      else if (r.soort == HuffRegel::Hoog) w = static_cast<int64_t>(r.rangelow) + b.lees(32);
      else w = static_cast<int64_t>(r.rangelow) + b.lees(r.rangelen);
      if (w < INT32_MIN || w > INT32_MAX) kapot();
      v = static_cast<int32_t>(w);
      return true;
    }
  }
  kapot();
}
int32_t lees_huff_verplicht(Bits& b, const HuffTabel& t) {
  int32_t v;
  if (!lees_huff(b, t, v)) kapot();
  return v;
}

// The standard tables, as (prefix length, range length, range low) lines;
// the last lines name the lower range, the upper range and out-of-band.
struct Standaard {
  std::vector<std::array<int32_t, 3>> gewoon;
  std::array<int32_t, 3> laag{0, 0, 0}, hoog{0, 0, 0};
  int oob = 0;
  bool heeft_laag = false;
};

TabelPtr standaard_tabel(int nummer) {
  static std::map<int, TabelPtr> klaar;
  static const std::map<int, Standaard> def = {
      {1, {{{1, 4, 0}, {2, 8, 16}, {3, 16, 272}}, {0, 0, 0}, {3, 32, 65808}, 0, false}},
      {2, {{{1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 3, 3}, {5, 6, 11}}, {0, 0, 0}, {6, 32, 75}, 6, false}},
      {3, {{{8, 8, -256}, {1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 3, 3}, {5, 6, 11}}, {8, 32, -257}, {7, 32, 75}, 6, true}},
      {4, {{{1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 3, 4}, {5, 6, 12}}, {0, 0, 0}, {5, 32, 76}, 0, false}},
      {5, {{{7, 8, -255}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 3, 4}, {5, 6, 12}}, {7, 32, -256}, {6, 32, 76}, 0, true}},
      {6, {{{5, 10, -2048}, {4, 9, -1024}, {4, 8, -512}, {4, 7, -256}, {5, 6, -128}, {5, 5, -64}, {4, 5, -32},
            {2, 7, 0}, {3, 7, 128}, {3, 8, 256}, {4, 9, 512}, {4, 10, 1024}},
           {6, 32, -2049}, {6, 32, 2048}, 0, true}},
      {7, {{{4, 9, -1024}, {3, 8, -512}, {4, 7, -256}, {5, 6, -128}, {5, 5, -64}, {4, 5, -32}, {4, 5, 0},
            {5, 5, 32}, {5, 6, 64}, {4, 7, 128}, {3, 8, 256}, {3, 9, 512}, {3, 10, 1024}},
           {5, 32, -1025}, {5, 32, 2048}, 0, true}},
      {8, {{{8, 3, -15}, {9, 1, -7}, {8, 1, -5}, {9, 0, -3}, {7, 0, -2}, {4, 0, -1}, {2, 1, 0}, {5, 0, 2},
            {6, 0, 3}, {3, 4, 4}, {6, 1, 20}, {4, 4, 22}, {4, 5, 38}, {5, 6, 70}, {5, 7, 134}, {6, 7, 262},
            {7, 8, 390}, {6, 10, 646}},
           {9, 32, -16}, {9, 32, 1670}, 2, true}},
      {9, {{{8, 4, -31}, {9, 2, -15}, {8, 2, -11}, {9, 1, -7}, {7, 1, -5}, {4, 1, -3}, {3, 1, -1}, {3, 1, 1},
            {5, 1, 3}, {6, 1, 5}, {3, 5, 7}, {6, 2, 39}, {4, 5, 43}, {4, 6, 75}, {5, 7, 139}, {5, 8, 267},
            {6, 8, 523}, {7, 9, 779}, {6, 11, 1291}},
           {9, 32, -32}, {9, 32, 3339}, 2, true}},
      {10, {{{7, 4, -21}, {8, 0, -5}, {7, 0, -4}, {5, 0, -3}, {2, 2, -2}, {5, 0, 2}, {6, 0, 3}, {7, 0, 4},
             {8, 0, 5}, {2, 6, 6}, {5, 5, 70}, {6, 5, 102}, {6, 6, 134}, {6, 7, 198}, {6, 8, 326}, {6, 9, 582},
             {6, 10, 1094}, {7, 11, 2118}},
            {8, 32, -22}, {8, 32, 4166}, 2, true}},
      {11, {{{1, 0, 1}, {2, 1, 2}, {4, 0, 4}, {4, 1, 5}, {5, 1, 7}, {5, 2, 9}, {6, 2, 13}, {7, 2, 17},
             {7, 3, 21}, {7, 4, 29}, {7, 5, 45}, {7, 6, 77}},
            {0, 0, 0}, {7, 32, 141}, 0, false}},
      {12, {{{1, 0, 1}, {2, 0, 2}, {3, 1, 3}, {5, 0, 5}, {5, 1, 6}, {6, 1, 8}, {7, 0, 10}, {7, 1, 11},
             {7, 2, 13}, {7, 3, 17}, {7, 4, 25}, {8, 5, 41}},
            {0, 0, 0}, {8, 32, 73}, 0, false}},
      {13, {{{1, 0, 1}, {3, 0, 2}, {4, 0, 3}, {5, 0, 4}, {4, 1, 5}, {3, 3, 7}, {6, 1, 15}, {6, 2, 17},
             {6, 3, 21}, {6, 4, 29}, {6, 5, 45}, {7, 6, 77}},
            {0, 0, 0}, {7, 32, 141}, 0, false}},
      {14, {{{3, 0, -2}, {3, 0, -1}, {1, 0, 0}, {3, 0, 1}, {3, 0, 2}}, {0, 0, 0}, {0, 0, 0}, 0, false}},
      {15, {{{7, 4, -24}, {6, 2, -8}, {5, 1, -4}, {4, 0, -2}, {3, 0, -1}, {1, 0, 0}, {3, 0, 1}, {4, 0, 2},
             {5, 1, 3}, {6, 2, 5}, {7, 4, 9}},
            {7, 32, -25}, {7, 32, 25}, 0, true}},
  };
  auto it = klaar.find(nummer);
  if (it != klaar.end()) return it->second;
  auto d = def.find(nummer);
  if (d == def.end()) kapot();
  std::vector<HuffRegel> regels;
  for (auto& r : d->second.gewoon) regels.push_back({r[0], r[1], r[2], HuffRegel::Gewoon});
  if (d->second.heeft_laag)
    regels.push_back({d->second.laag[0], 32, d->second.laag[2], HuffRegel::Laag});
  if (d->second.hoog[0]) regels.push_back({d->second.hoog[0], 32, d->second.hoog[2], HuffRegel::Hoog});
  if (d->second.oob) regels.push_back({d->second.oob, 0, 0, HuffRegel::Oob});
  auto t = bouw_tabel(std::move(regels));
  klaar[nummer] = t;
  return t;
}

// A table segment's own table.
TabelPtr lees_tabelsegment(std::string_view data) {
  Bytes by{data};
  uint32_t vlaggen = by.u8();
  bool htoob = vlaggen & 1;
  int hts_pref = static_cast<int>((vlaggen >> 1) & 7) + 1;
  int hts_range = static_cast<int>((vlaggen >> 4) & 7) + 1;
  int32_t laag = static_cast<int32_t>(by.u32()), hoog = static_cast<int32_t>(by.u32());
  Bits b{by.rest()};
  std::vector<HuffRegel> regels;
  int64_t cur = laag;
  while (cur < hoog) {
    if (regels.size() > 4096) kapot();
    int pl = static_cast<int>(b.lees(hts_pref));
    int rl = static_cast<int>(b.lees(hts_range));
    if (rl > 31) kapot();
    regels.push_back({pl, rl, static_cast<int32_t>(cur), HuffRegel::Gewoon});
    cur += int64_t{1} << rl;
  }
  int pl = static_cast<int>(b.lees(hts_pref));
  regels.push_back({pl, 32, laag - 1, HuffRegel::Laag});
  pl = static_cast<int>(b.lees(hts_pref));
  regels.push_back({pl, 32, hoog, HuffRegel::Hoog});
  if (htoob) regels.push_back({static_cast<int>(b.lees(hts_pref)), 0, 0, HuffRegel::Oob});
  return bouw_tabel(std::move(regels));
}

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
RegioInfo lees_regio_info(Bytes& by) {
  RegioInfo r;
  uint32_t b = by.u32(), h = by.u32(), x = by.u32(), y = by.u32();
  r.op = static_cast<int>(by.u8() & 7);
  if (b > 0x7FFFFFFF || h > 0x7FFFFFFF || x > 0x7FFFFFFF || y > 0x7FFFFFFF) kapot();
  if (static_cast<long long>(b) * h > max_pixels) kapot();
  r.b = static_cast<int>(b);
  r.h = static_cast<int>(h);
  r.x = static_cast<int>(x);
  r.y = static_cast<int>(y);
  return r;
}

int log2_boven(uint64_t n) {  // ceil(log2(n)), 0 for n <= 1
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

  Segment* zoek(uint32_t n) {
    auto it = op_nummer.find(n);
    return it == op_nummer.end() ? nullptr : it->second;
  }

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
                     TekstContexten& tc, int codelengte) {
    Bitmap uit(tp.b, tp.h, static_cast<uint8_t>(tp.defpixel));
    auto lees = [&](Contexten& cx, const TabelPtr& t, int32_t& v) -> bool {
      if (tp.huff) return lees_huff(*bits, *t, v);
      return lees_int(*mq, cx, v);
    };
    auto moet = [&](Contexten& cx, const TabelPtr& t) {
      int32_t v;
      if (!lees(cx, t, v)) kapot();
      return v;
    };
    int64_t stript = -static_cast<int64_t>(moet(tc.iadt, tp.dt)) * tp.strips;
    int64_t firsts = 0;
    uint32_t n = 0;
    while (n < tp.aantal) {
      stript += static_cast<int64_t>(moet(tc.iadt, tp.dt)) * tp.strips;
      bool eerste = true;
      int64_t curs = 0;
      for (;;) {
        werk.tel(celwerk);
        if (eerste) {
          firsts += moet(tc.iafs, tp.fs);
          curs = firsts;
          eerste = false;
        } else {
          int32_t ids;
          if (!lees(tc.iads, tp.ds, ids)) break;
          curs += static_cast<int64_t>(ids) + tp.dsoffset;
        }
        if (n >= tp.aantal) break;
        int64_t curt = 0;
        if (tp.strips > 1) {
          if (tp.huff) curt = bits->lees(log2_boven(static_cast<uint64_t>(tp.strips)));
          else curt = moet(tc.iait, nullptr);
        }
        int64_t t = stript + curt;
        uint32_t id;
        if (tp.huff) id = static_cast<uint32_t>(lees_huff_verplicht(*bits, *tp.ids));
        else id = lees_id(*mq, tc.iaid, codelengte);
        if (id >= syms.size() || !syms[id]) kapot();
        int32_t ri = 0;
        if (tp.refine) {
          if (tp.huff) ri = static_cast<int32_t>(bits->bit());
          else ri = moet(tc.iari, nullptr);
        }
        BitmapPtr ib = syms[id];
        if (ri) {
          int32_t rdw = moet(tc.iardw, tp.rdw), rdh = moet(tc.iardh, tp.rdh);
          int32_t rdx = moet(tc.iardx, tp.rdx), rdy = moet(tc.iardy, tp.rdy);
          int64_t gw = static_cast<int64_t>(ib->b) + rdw, gh = static_cast<int64_t>(ib->h) + rdh;
          if (gw < 0 || gh < 0 || gw > 0xFFFFFF || gh > 0xFFFFFF) kapot();
          int dx = (rdw >> 1) + rdx, dy = (rdh >> 1) + rdy;
          auto verfijnd = std::make_shared<Bitmap>(static_cast<int>(gw), static_cast<int>(gh));
          if (tp.huff) {
            int32_t grootte = lees_huff_verplicht(*bits, *tp.rsize);
            bits->richt_uit();
            size_t begin = bits->byte();
            if (grootte < 0 || begin > bits->d.size() || bits->d.size() - begin < static_cast<size_t>(grootte)) kapot();
            Mq eigen(bits->d.substr(begin, static_cast<size_t>(grootte)));
            verfijn(eigen, tc.gr, *verfijnd, tp.vp, *ib, dx, dy, werk);
            bits->pos = (begin + static_cast<size_t>(grootte)) * 8;
          } else {
            verfijn(*mq, tc.gr, *verfijnd, tp.vp, *ib, dx, dy, werk);
          }
          ib = verfijnd;
        }
        int64_t wi = ib->b, hi = ib->h;
        bool rechts = tp.refcorner == 2 || tp.refcorner == 3;
        bool onder = tp.refcorner == 0 || tp.refcorner == 2;
        if (!tp.transposed && rechts) curs += wi - 1;
        else if (tp.transposed && onder) curs += hi - 1;
        int64_t s = curs, x, y;
        if (!tp.transposed) {
          x = rechts ? s - wi + 1 : s;
          y = onder ? t - hi + 1 : t;
        } else {
          x = rechts ? t - wi + 1 : t;
          y = onder ? s - hi + 1 : s;
        }
        if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) kapot();
        combineer(uit, *ib, x, y, tp.op, werk);
        if (!tp.transposed && !rechts) curs += wi - 1;
        else if (tp.transposed && !onder) curs += hi - 1;
        ++n;
      }
    }
    return uit;
  }

  // The Huffman table of the symbol IDs, coded at the start of a text region.
  TabelPtr lees_id_tabel(Bits& b, uint32_t aantal) {
    std::vector<HuffRegel> loop;
    for (int i = 0; i < 35; ++i) loop.push_back({static_cast<int>(b.lees(4)), 0, i, HuffRegel::Gewoon});
    auto looptabel = bouw_tabel(std::move(loop));
    std::vector<HuffRegel> regels;
    while (regels.size() < aantal) {
      int32_t c = lees_huff_verplicht(b, *looptabel);
      werk.tel(1);
      if (c < 32) {
        regels.push_back({c, 0, static_cast<int32_t>(regels.size()), HuffRegel::Gewoon});
      } else {
        int herhaal, waarde = 0;
        if (c == 32) {
          if (regels.empty()) kapot();
          waarde = regels.back().preflen;
          herhaal = 3 + static_cast<int>(b.lees(2));
        } else if (c == 33) {
          herhaal = 3 + static_cast<int>(b.lees(3));
        } else {
          herhaal = 11 + static_cast<int>(b.lees(7));
        }
        for (int i = 0; i < herhaal && regels.size() < aantal; ++i)
          regels.push_back({waarde, 0, static_cast<int32_t>(regels.size()), HuffRegel::Gewoon});
      }
    }
    b.richt_uit();
    return bouw_tabel(std::move(regels));
  }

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
  TabelKiezer tabellen_van(const Segment& s) {
    TabelKiezer k;
    for (uint32_t v : s.verwijzingen)
      if (Segment* r = zoek(v); r && r->soort == 53 && r->tabel) k.eigen.push_back(r->tabel);
    return k;
  }

  // ---- symbol dictionary
  void symbool_woordenboek(Segment& s) {
    Bytes by{s.data};
    uint32_t vl = by.u16();
    bool huff = vl & 1, refagg = vl & 2;
    int huff_dh = (vl >> 2) & 3, huff_dw = (vl >> 4) & 3, huff_bmsize = (vl >> 6) & 1, huff_agginst = (vl >> 7) & 1;
    bool cx_gebruikt = vl & 0x100, cx_bewaard = vl & 0x200;
    GeneriekParams gp;
    gp.sjabloon = (vl >> 10) & 3;
    VerfijnParams vp;
    vp.sjabloon = (vl >> 12) & 1;
    if (!huff) {
      int n = gp.sjabloon == 0 ? 8 : 2;
      for (int i = 0; i < n; ++i) gp.at[i] = by.s8();
    }
    if (refagg && vp.sjabloon == 0)
      for (int i = 0; i < 4; ++i) vp.at[i] = by.s8();
    uint32_t num_ex = by.u32(), num_nieuw = by.u32();
    if (num_ex > max_symbolen || num_nieuw > max_symbolen) kapot();
    // The input symbols: those of the referred dictionaries, in order.
    std::vector<BitmapPtr> in;
    Segment* laatste_wb = nullptr;
    for (uint32_t v : s.verwijzingen)
      if (Segment* r = zoek(v); r && r->soort == 0) {
        werk.tel(r->symbolen.size());
        in.insert(in.end(), r->symbolen.begin(), r->symbolen.end());
        laatste_wb = r;
        if (in.size() > max_symbolen) kapot();
      }
    TabelKiezer k = tabellen_van(s);
    TabelPtr t_dh, t_dw, t_bmsize, t_agginst;
    if (huff) {
      t_dh = huff_dh == 3 ? k.kies(3, {4, 5}) : standaard_tabel(huff_dh == 0 ? 4 : 5);
      if (huff_dh == 2) kapot();
      t_dw = huff_dw == 3 ? k.kies(3, {2, 3}) : standaard_tabel(huff_dw == 0 ? 2 : 3);
      if (huff_dw == 2) kapot();
      t_bmsize = huff_bmsize ? k.kies(1, {1}) : standaard_tabel(1);
      t_agginst = huff_agginst ? k.kies(1, {1}) : standaard_tabel(1);
    }
    auto gb_cx = std::make_shared<Contexten>(), gr_cx = std::make_shared<Contexten>();
    if (cx_gebruikt && laatste_wb) {
      if (laatste_wb->gb_cx) *gb_cx = *laatste_wb->gb_cx;
      if (laatste_wb->gr_cx) *gr_cx = *laatste_wb->gr_cx;
    }
    std::string_view rest = by.rest();
    std::unique_ptr<Mq> mq;
    if (!huff || refagg) mq = std::make_unique<Mq>(rest);
    Bits bits{rest};
    Contexten iadh, iadw, iaex, iaai;
    TekstContexten tc;
    tc.gr.swap(*gr_cx);
    uint64_t totaal = in.size() + static_cast<uint64_t>(num_nieuw);
    int codelengte = log2_boven(totaal);
    if (huff && codelengte == 0) codelengte = 1;
    std::vector<BitmapPtr> nieuw;
    std::vector<int> breedtes;
    int64_t hoogte = 0;
    auto lees = [&](Contexten& cx, const TabelPtr& t, int32_t& v) -> bool {
      if (huff) return lees_huff(bits, *t, v);
      return lees_int(*mq, cx, v);
    };
    while (nieuw.size() < num_nieuw) {
      int32_t dh;
      if (!lees(iadh, t_dh, dh)) kapot();
      hoogte += dh;
      if (hoogte < 0 || hoogte > 0xFFFFFF) kapot();
      int64_t breedte = 0, totbreedte = 0;
      size_t eerste_in_klasse = nieuw.size();
      for (;;) {
        int32_t dw;
        if (!lees(iadw, t_dw, dw)) break;
        if (nieuw.size() >= num_nieuw) kapot();
        breedte += dw;
        totbreedte += breedte;
        if (breedte < 0 || breedte > 0xFFFFFF || totbreedte > max_pixels) kapot();
        werk.tel(celwerk);
        if (!huff || refagg) {
          auto bm = std::make_shared<Bitmap>(static_cast<int>(breedte), static_cast<int>(hoogte));
          if (!refagg) {
            generiek_arith(*mq, *gb_cx, *bm, gp, nullptr, werk);
          } else {
            int32_t aantal;
            if (huff) aantal = lees_huff_verplicht(bits, *t_agginst);
            else aantal = lees_int_verplicht(*mq, iaai);
            if (aantal <= 0) kapot();
            std::vector<BitmapPtr> alle = in;
            alle.insert(alle.end(), nieuw.begin(), nieuw.end());
            if (aantal == 1) {
              uint32_t id;
              int32_t rdx, rdy;
              if (huff) {
                id = bits.lees(codelengte);
                rdx = lees_huff_verplicht(bits, *standaard_tabel(15));
                rdy = lees_huff_verplicht(bits, *standaard_tabel(15));
                int32_t grootte = lees_huff_verplicht(bits, *standaard_tabel(1));
                bits.richt_uit();
                size_t begin = bits.byte();
                if (grootte < 0 || begin > rest.size() || rest.size() - begin < static_cast<size_t>(grootte)) kapot();
                if (id >= alle.size()) kapot();
                Mq eigen(rest.substr(begin, static_cast<size_t>(grootte)));
                verfijn(eigen, tc.gr, *bm, vp, *alle[id], rdx, rdy, werk);
                bits.pos = (begin + static_cast<size_t>(grootte)) * 8;
              } else {
                id = lees_id(*mq, tc.iaid, codelengte);
                rdx = lees_int_verplicht(*mq, tc.iardx);
                rdy = lees_int_verplicht(*mq, tc.iardy);
                if (id >= alle.size()) kapot();
                verfijn(*mq, tc.gr, *bm, vp, *alle[id], rdx, rdy, werk);
              }
            } else {
              TekstParams tp;
              tp.huff = huff;
              tp.refine = true;
              tp.strips = 1;
              tp.refcorner = 1;
              tp.op = 0;
              tp.vp = vp;
              tp.aantal = static_cast<uint32_t>(aantal);
              tp.b = bm->b;
              tp.h = bm->h;
              if (huff) {
                tp.fs = standaard_tabel(6);
                tp.ds = standaard_tabel(8);
                tp.dt = standaard_tabel(11);
                tp.rdw = tp.rdh = tp.rdx = tp.rdy = standaard_tabel(15);
                tp.rsize = standaard_tabel(1);
                std::vector<HuffRegel> ids;
                for (size_t i = 0; i < alle.size(); ++i)
                  ids.push_back({codelengte, 0, static_cast<int32_t>(i), HuffRegel::Gewoon});
                tp.ids = bouw_tabel(std::move(ids));
              }
              *bm = tekst_regio(tp, alle, mq.get(), &bits, tc, codelengte);
            }
          }
          nieuw.push_back(bm);
        } else {
          breedtes.push_back(static_cast<int>(breedte));
          nieuw.push_back(nullptr);
        }
      }
      if (huff && !refagg) {
        // The height class as one collective bitmap, cut into its symbols.
        int32_t grootte = lees_huff_verplicht(bits, *t_bmsize);
        bits.richt_uit();
        size_t begin = bits.byte();
        Bitmap collectief;
        if (grootte < 0 || begin > rest.size()) kapot();
        if (grootte == 0) {
          collectief = Bitmap(static_cast<int>(totbreedte), static_cast<int>(hoogte));
          size_t rb = (static_cast<size_t>(totbreedte) + 7) / 8;
          if (rb > 0 && (rest.size() - begin) / rb < static_cast<size_t>(hoogte)) kapot();
          for (int y = 0; y < collectief.h; ++y)
            std::memcpy(collectief.rij(y), rest.data() + begin + y * rb, rb);
          collectief.vul_staarten(0);
          bits.pos = (begin + rb * static_cast<size_t>(hoogte)) * 8;
        } else {
          if (rest.size() - begin < static_cast<size_t>(grootte)) kapot();
          collectief = generiek_mmr(rest.substr(begin, static_cast<size_t>(grootte)), static_cast<int>(totbreedte),
                                    static_cast<int>(hoogte), werk);
          bits.pos = (begin + static_cast<size_t>(grootte)) * 8;
        }
        int x = 0;
        for (size_t i = eerste_in_klasse; i < nieuw.size(); ++i) {
          int w = breedtes[i - eerste_in_klasse];
          auto bm = std::make_shared<Bitmap>(w, static_cast<int>(hoogte));
          if (w > 0) teken(*bm, collectief, -static_cast<long long>(x), 0, 4);
          x += w;
          nieuw[i] = bm;
        }
        breedtes.clear();
      }
    }
    // Which of the input and new symbols are exported: alternating runs.
    std::vector<BitmapPtr> alle = in;
    alle.insert(alle.end(), nieuw.begin(), nieuw.end());
    bool exporteer = false;
    size_t i = 0;
    while (i < alle.size()) {
      int32_t loop;
      if (huff) loop = lees_huff_verplicht(bits, *standaard_tabel(1));
      else loop = lees_int_verplicht(*mq, iaex);
      if (loop < 0 || static_cast<size_t>(loop) > alle.size() - i) kapot();
      if (exporteer)
        for (int32_t j = 0; j < loop; ++j) s.symbolen.push_back(alle[i + j]);
      i += static_cast<size_t>(loop);
      exporteer = !exporteer;
      werk.tel(1);
    }
    if (s.symbolen.size() != num_ex) kapot();
    if (cx_bewaard) {
      s.gb_cx = gb_cx;
      s.gr_cx = std::make_shared<Contexten>(std::move(tc.gr));
    }
  }

  // ---- text region segment
  Bitmap tekst_segment(Segment& s, RegioInfo& ri) {
    Bytes by{s.data};
    ri = lees_regio_info(by);
    uint32_t vl = by.u16();
    TekstParams tp;
    tp.huff = vl & 1;
    tp.refine = vl & 2;
    tp.strips = 1 << ((vl >> 2) & 3);
    tp.refcorner = (vl >> 4) & 3;
    tp.transposed = vl & 0x40;
    tp.op = (vl >> 7) & 3;
    tp.defpixel = (vl >> 9) & 1;
    int dso = (vl >> 10) & 0x1F;
    tp.dsoffset = dso >= 16 ? dso - 32 : dso;
    tp.vp.sjabloon = (vl >> 15) & 1;
    uint32_t hvl = 0;
    if (tp.huff) hvl = by.u16();
    if (tp.refine && tp.vp.sjabloon == 0)
      for (int i = 0; i < 4; ++i) tp.vp.at[i] = by.s8();
    tp.aantal = by.u32();
    tp.b = ri.b;
    tp.h = ri.h;
    std::vector<BitmapPtr> syms;
    for (uint32_t v : s.verwijzingen)
      if (Segment* r = zoek(v); r && r->soort == 0) {
        werk.tel(r->symbolen.size());
        syms.insert(syms.end(), r->symbolen.begin(), r->symbolen.end());
        if (syms.size() > max_symbolen) kapot();
      }
    TekstContexten tc;
    int codelengte = log2_boven(syms.size());
    if (tp.huff) {
      TabelKiezer k = tabellen_van(s);
      tp.fs = k.kies((hvl >> 0) & 3, {6, 7});
      tp.ds = k.kies((hvl >> 2) & 3, {8, 9, 10});
      tp.dt = k.kies((hvl >> 4) & 3, {11, 12, 13});
      tp.rdw = k.kies((hvl >> 6) & 3, {14, 15});
      tp.rdh = k.kies((hvl >> 8) & 3, {14, 15});
      tp.rdx = k.kies((hvl >> 10) & 3, {14, 15});
      tp.rdy = k.kies((hvl >> 12) & 3, {14, 15});
      tp.rsize = k.kies((hvl >> 14) & 1, {1});
      Bits bits{by.rest()};
      tp.ids = lees_id_tabel(bits, static_cast<uint32_t>(syms.size()));
      return tekst_regio(tp, syms, nullptr, &bits, tc, codelengte);
    }
    Mq mq(by.rest());
    return tekst_regio(tp, syms, &mq, nullptr, tc, codelengte);
  }

  // ---- pattern dictionary and halftone region
  void patroon_woordenboek(Segment& s) {
    Bytes by{s.data};
    uint32_t vl = by.u8();
    int pw = static_cast<int>(by.u8()), ph = static_cast<int>(by.u8());
    uint32_t graymax = by.u32();
    if (pw == 0 || ph == 0 || graymax >= 1u << 16) kapot();
    long long breedte = static_cast<long long>(graymax + 1) * pw;
    if (breedte > 0x7FFFFFFF) kapot();
    Bitmap coll;
    if (vl & 1) {
      coll = generiek_mmr(by.rest(), static_cast<int>(breedte), ph, werk);
    } else {
      coll = Bitmap(static_cast<int>(breedte), ph);
      GeneriekParams gp;
      gp.sjabloon = static_cast<int>((vl >> 1) & 3);
      gp.at[0] = static_cast<int8_t>(-pw);
      gp.at[1] = 0;
      Mq mq(by.rest());
      Contexten cx;
      generiek_arith(mq, cx, coll, gp, nullptr, werk);
    }
    werk.tel((static_cast<uint64_t>(graymax) + 1) * celwerk);
    for (uint32_t g = 0; g <= graymax; ++g) {
      auto p = std::make_shared<Bitmap>(pw, ph);
      teken(*p, coll, -static_cast<long long>(g) * pw, 0, 4);
      s.symbolen.push_back(p);
    }
  }

  Bitmap halftoon_segment(Segment& s, RegioInfo& ri) {
    Bytes by{s.data};
    ri = lees_regio_info(by);
    uint32_t vl = by.u8();
    bool mmr = vl & 1, skip = vl & 8;
    int sjabloon = static_cast<int>((vl >> 1) & 3), op = static_cast<int>((vl >> 4) & 7), def = (vl >> 7) & 1;
    uint32_t gw = by.u32(), gh = by.u32();
    int32_t gx = static_cast<int32_t>(by.u32()), gy = static_cast<int32_t>(by.u32());
    int32_t rx = static_cast<int32_t>(by.u16()), ry = static_cast<int32_t>(by.u16());
    std::vector<BitmapPtr> pats;
    for (uint32_t v : s.verwijzingen)
      if (Segment* r = zoek(v); r && r->soort == 16) {
        werk.tel(r->symbolen.size());
        pats = r->symbolen;
      }
    if (pats.empty()) kapot();
    // A grid with more cells than the region has pixels (and than a small page has) is no picture.
    if (gw > 0x7FFFFFFF || gh > 0x7FFFFFFF) kapot();
    long long cellen = static_cast<long long>(gw) * gh;
    if (cellen > std::max(static_cast<long long>(ri.b) * ri.h, 1LL << 20)) kapot();
    // One walk over the grid: its cells and its rows (a grid of no columns
    // still has its rows walked).
    const uint64_t rooster = static_cast<uint64_t>(cellen) + gh;
    int bpp = log2_boven(pats.size());
    // The grid's walks before any of them is made: the mask of the cells to
    // skip, each grey-scale plane gathered (its decoding counts as a region's)
    // and the patterns placed; a grid too large for the budget is refused
    // before it is walked.
    werk.tel((skip ? rooster : 0) + rooster * static_cast<uint64_t>(bpp) + rooster * celwerk);
    werk.past(rooster * static_cast<uint64_t>(bpp));  // the planes' decoding, counted plane by plane
    Bitmap uit(ri.b, ri.h, static_cast<uint8_t>(def));
    int pw = pats[0]->b, ph = pats[0]->h;
    auto plek = [&](int64_t m, int64_t n, int64_t& x, int64_t& y) {
      x = (static_cast<int64_t>(gx) + m * ry + n * rx) >> 8;
      y = (static_cast<int64_t>(gy) + m * rx - n * ry) >> 8;
    };
    Bitmap overslaan;
    if (skip) {
      overslaan = Bitmap(static_cast<int>(gw), static_cast<int>(gh));
      for (uint32_t m = 0; m < gh; ++m)
        for (uint32_t n = 0; n < gw; ++n) {
          int64_t x, y;
          plek(m, n, x, y);
          if (x + pw <= 0 || x >= ri.b || y + ph <= 0 || y >= ri.h)
            overslaan.rij(static_cast<int>(m))[n >> 3] |= static_cast<uint8_t>(0x80u >> (n & 7));
        }
    }
    std::vector<uint32_t> grijs(static_cast<size_t>(gw) * gh, 0);
    if (bpp > 0) {
      // Gray-coded bit planes from the most significant down: in MMR one
      // after the other, each from the byte after the previous one's end.
      std::string_view rest = by.rest();
      Mq mq(mmr ? std::string_view{} : rest);
      Contexten cx;
      GeneriekParams gp;
      gp.sjabloon = sjabloon;
      gp.at[0] = static_cast<int8_t>(sjabloon <= 1 ? 3 : 2);
      gp.at[1] = -1;
      Bitmap vorig;
      for (int j = bpp - 1; j >= 0; --j) {
        Bitmap vlak;
        if (mmr) {
          size_t gelezen = 0;
          vlak = generiek_mmr(rest, static_cast<int>(gw), static_cast<int>(gh), werk, &gelezen);
          rest = rest.substr(std::min(gelezen, rest.size()));
        } else {
          vlak = Bitmap(static_cast<int>(gw), static_cast<int>(gh));
          generiek_arith(mq, cx, vlak, gp, skip ? &overslaan : nullptr, werk);
        }
        if (j < bpp - 1)
          for (size_t i = 0; i < vlak.p.size(); ++i) vlak.p[i] = static_cast<char>(vlak.p[i] ^ vorig.p[i]);
        for (uint32_t m = 0; m < gh; ++m)
          for (uint32_t n = 0; n < gw; ++n)
            grijs[static_cast<size_t>(m) * gw + n] |= static_cast<uint32_t>(vlak.get(static_cast<int>(n), static_cast<int>(m))) << j;
        vorig = std::move(vlak);
      }
    }
    for (uint32_t m = 0; m < gh; ++m)
      for (uint32_t n = 0; n < gw; ++n) {
        int64_t x, y;
        plek(m, n, x, y);
        if (x + pw <= 0 || x >= ri.b || y + ph <= 0 || y >= ri.h) continue;
        uint32_t g = std::min<uint32_t>(grijs[static_cast<size_t>(m) * gw + n], static_cast<uint32_t>(pats.size() - 1));
        combineer(uit, *pats[g], x, y, op, werk);
      }
    return uit;
  }

  // ---- generic region segment
  Bitmap generiek_segment(Segment& s, RegioInfo& ri) {
    if (s.open_lengte && s.data.size() >= 22) {
      s.eigen = std::string(s.data);
      std::string_view rijen = s.data.substr(s.data.size() - 4);
      uint32_t hoogte = Bytes{rijen}.u32();
      Bytes kop{s.data.substr(4, 4)};
      if (hoogte < kop.u32()) s.eigen.replace(4, 4, rijen);
      s.data = s.eigen;
    }
    Bytes by{s.data};
    ri = lees_regio_info(by);
    uint32_t vl = by.u8();
    bool mmr = vl & 1;
    GeneriekParams gp;
    gp.sjabloon = static_cast<int>((vl >> 1) & 3);
    gp.tpgdon = vl & 8;
    if (!mmr) {
      int n = gp.sjabloon == 0 ? 8 : 2;
      for (int i = 0; i < n; ++i) gp.at[i] = by.s8();
    }
    if (mmr) return generiek_mmr(by.rest(), ri.b, ri.h, werk);
    Bitmap g(ri.b, ri.h);
    Mq mq(by.rest());
    Contexten cx;
    generiek_arith(mq, cx, g, gp, nullptr, werk);
    return g;
  }

  Bitmap verfijning_segment(Segment& s, RegioInfo& ri) {
    Bytes by{s.data};
    ri = lees_regio_info(by);
    uint32_t vl = by.u8();
    VerfijnParams vp;
    vp.sjabloon = vl & 1;
    vp.tpgron = vl & 2;
    if (vp.sjabloon == 0)
      for (int i = 0; i < 4; ++i) vp.at[i] = by.s8();
    // The reference: a referred intermediate region, else the page under the region.
    Bitmap ref;
    bool gevonden = false;
    for (uint32_t v : s.verwijzingen)
      if (Segment* r = zoek(v); r && r->regio) {
        ref = *r->regio;
        r->regio.reset();
        gevonden = true;
        break;
      }
    if (!gevonden) {
      if (!pagina) kapot();
      // The work is counted before the copy, so that a huge region is
      // refused before it is walked.
      werk.tel(static_cast<uint64_t>(ri.b) * ri.h);
      const Bitmap& pg = gevulde_pagina();
      ref = Bitmap(ri.b, ri.h);
      // The part of the region on the page; the rest stays white.
      teken(ref, pg, -static_cast<long long>(ri.x), -static_cast<long long>(ri.y), 4);
    }
    Bitmap g(ri.b, ri.h);
    Mq mq(by.rest());
    Contexten cx;
    verfijn(mq, cx, g, vp, ref, 0, 0, werk);
    return g;
  }

  // ---- the page
  void pagina_info(Segment& s) {
    if (pagina) return;  // only the first page
    Bytes by{s.data};
    uint32_t b = by.u32(), h = by.u32();
    by.u32();
    by.u32();
    uint32_t vl = by.u8();
    uint32_t strepen = by.u16();
    standaard_pixel = (vl >> 2) & 1;
    standaard_op = static_cast<int>((vl >> 3) & 3);
    // A page without width holds no picture, however many rows it claims.
    if (b == 0 || b > 0x7FFFFFFF) kapot();
    if (h == 0xFFFFFFFF) {
      if (!(strepen & 0x8000)) kapot();
      pagina_open_einde = true;
      h = 0;
    }
    if (h > 0x7FFFFFFF) kapot();
    if (paginagrens != 0 && static_cast<uint64_t>(b) * h > paginagrens) throw TeVeelWerk{};
    if (static_cast<long long>(b) * h > max_pixels) kapot();
    pagina = std::make_unique<Bitmap>();
    pagina->b = static_cast<int>(b);
    pagina->h = static_cast<int>(h);
    pagina->rb = (static_cast<size_t>(b) + 7) / 8;
  }

  Bitmap& gevulde_pagina() {
    if (!pagina_gevuld) {
      pagina->vul(static_cast<uint8_t>(standaard_pixel));
      pagina_gevuld = true;
    }
    return *pagina;
  }

  void groei_tot(long long hoogte) {
    if (!pagina || !pagina_open_einde || hoogte <= pagina->h) return;
    if (static_cast<long long>(pagina->b) * hoogte > max_pixels) kapot();
    werk.tel(static_cast<uint64_t>(pagina->b) * static_cast<uint64_t>(hoogte - pagina->h));
    const int oud = pagina->h;
    pagina->h = static_cast<int>(hoogte);
    if (pagina_gevuld) {
      pagina->p.resize(pagina->rb * static_cast<size_t>(hoogte), standaard_pixel ? '\xFF' : '\0');
      pagina->vul_staarten(oud);
    }
  }

  void plaats(Bitmap&& regio, const RegioInfo& ri) {
    if (!pagina) kapot();
    groei_tot(static_cast<long long>(ri.y) + regio.h);
    // On a page still all default pixels, OR and XOR over white, AND and
    // XNOR over black, and REPLACE all leave exactly the region.
    const bool blijft_regio = ri.op == 4 || (standaard_pixel == 0 ? ri.op == 0 || ri.op == 2 : ri.op == 1 || ri.op == 3);
    if (!pagina_gevuld && blijft_regio && ri.x == 0 && ri.y == 0 && regio.b == pagina->b && regio.h == pagina->h) {
      pagina->p = std::move(regio.p);
      pagina_gevuld = true;
      return;
    }
    combineer(gevulde_pagina(), regio, ri.x, ri.y, ri.op, werk);
  }

  void verwerk(Segment& s) {
    RegioInfo ri;
    switch (s.soort) {
      case 0: symbool_woordenboek(s); break;
      case 16: patroon_woordenboek(s); break;
      case 53: s.tabel = lees_tabelsegment(s.data); break;
      case 48: pagina_info(s); break;
      case 49: pagina_klaar = true; break;
      case 50: {
        Bytes by{s.data};
        groei_tot(static_cast<long long>(by.u32()) + 1);
        break;
      }
      case 4: case 6: case 7:
      case 20: case 22: case 23:
      case 36: case 38: case 39:
      case 40: case 42: case 43: {
        Bitmap g = s.soort <= 7    ? tekst_segment(s, ri)
                   : s.soort <= 23 ? halftoon_segment(s, ri)
                   : s.soort <= 39 ? generiek_segment(s, ri)
                                   : verfijning_segment(s, ri);
        if (s.soort == 4 || s.soort == 20 || s.soort == 36 || s.soort == 40) {
          s.regio = std::make_shared<Bitmap>(std::move(g));
          s.rx = ri.x;
          s.ry = ri.y;
        } else {
          plaats(std::move(g), ri);
        }
        break;
      }
      default: break;  // profiles, extensions, colour palettes: nothing to draw
    }
  }

  // Reads the headers of a stream's segments (sequential organisation).
  void lees_koppen(std::string_view data) {
    Bytes by{data};
    while (by.over(11)) {
      auto seg = std::make_unique<Segment>();
      seg->nummer = by.u32();
      uint32_t vl = by.u8();
      seg->soort = static_cast<int>(vl & 0x3F);
      bool groot_pagina = vl & 0x40;
      uint32_t eerste = by.u8();
      uint32_t aantal = eerste >> 5;
      if (aantal == 7) {
        --by.pos;
        aantal = by.u32() & 0x1FFFFFFF;
        if (aantal > 4096) kapot();
        by.pos += (aantal + 8) / 8;
      } else if (aantal > 4) {
        kapot();
      }
      int grootte = seg->nummer <= 256 ? 1 : seg->nummer <= 65536 ? 2 : 4;
      for (uint32_t i = 0; i < aantal; ++i)
        seg->verwijzingen.push_back(grootte == 1 ? by.u8() : grootte == 2 ? by.u16() : by.u32());
      seg->pagina = groot_pagina ? by.u32() : by.u8();
      uint32_t lengte = by.u32();
      if (lengte == 0xFFFFFFFF) {
        // Only an immediate generic region may leave its length open: it ends
        // at its end marker and a row count.
        if (seg->soort != 38 && seg->soort != 39) kapot();
        std::string_view rest = by.rest();
        if (rest.size() < 18) kapot();
        bool mmr = rest[17] & 1;
        size_t p = 18;
        size_t eind = std::string_view::npos;
        for (; p + 1 < rest.size(); ++p) {
          if (mmr ? (rest[p] == 0 && rest[p + 1] == 0) : (rest[p] == '\xFF' && rest[p + 1] == '\xAC')) {
            eind = p + 2 + 4;
            break;
          }
        }
        if (eind == std::string_view::npos || eind > rest.size()) kapot();
        lengte = static_cast<uint32_t>(eind);
        seg->open_lengte = true;
      }
      if (!by.over(lengte)) {
        // A truncated last segment is still read as far as it goes.
        seg->data = by.rest();
        by.pos = data.size();
      } else {
        seg->data = data.substr(by.pos, lengte);
        by.pos += lengte;
      }
      op_nummer[seg->nummer] = seg.get();
      segmenten.push_back(std::move(seg));
      if (segmenten.size() > 1'000'000) kapot();
      if (segmenten.back()->soort == 51) break;
    }
  }
};

}  // namespace

std::expected<Jbig2Pagina, Jbig2Fout> jbig2_decodeer(std::string_view data, std::string_view globalen,
                                                     uint64_t werkgrens, uint64_t* werk) {
  Decoder d;
  d.werk.grens = std::min(max_werk, werk_basis + werk_per_byte * (static_cast<uint64_t>(data.size()) + globalen.size()));
  if (werkgrens != 0) {
    d.werk.grens = std::min(d.werk.grens, werkgrens);
    d.paginagrens = werkgrens;
  }
  struct Verslag {  // the work done, however the decoding ends
    const Decoder& d;
    uint64_t* werk;
    ~Verslag() {
      if (werk) *werk = d.werk.n;
    }
  } verslag{d, werk};
  try {
    size_t eerste_eigen = 0;
    try {
      d.lees_koppen(globalen);
    } catch (const Kapot&) {
    }
    eerste_eigen = d.segmenten.size();
    try {
      d.lees_koppen(data);
    } catch (const Kapot&) {
    }
    for (size_t i = 0; i < d.segmenten.size(); ++i) {
      Segment& s = *d.segmenten[i];
      if (i >= eerste_eigen && s.pagina > 1) continue;  // only the first page
      if (d.pagina_klaar) break;
      try {
        d.verwerk(s);
      } catch (const Kapot&) {
        if (!d.pagina) return std::unexpected(Jbig2Fout::onleesbaar);
        break;
      }
    }
    if (!d.pagina) return std::unexpected(Jbig2Fout::onleesbaar);
    d.gevulde_pagina();
  } catch (const TeVeelWerk&) {
    return std::unexpected(Jbig2Fout::te_veel_werk);
  } catch (const std::bad_alloc&) {
    return std::unexpected(Jbig2Fout::onleesbaar);
  }
  Jbig2Pagina uit;
  uit.breedte = d.pagina->b;
  uit.hoogte = d.pagina->h;
  // The page's rows are the output's rows.
  uit.rijen = std::move(d.pagina->p);
  uit.rijen.resize(d.pagina->rb * static_cast<size_t>(uit.hoogte));
  return uit;
}

}  // namespace pdfmotor
