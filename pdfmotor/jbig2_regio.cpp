// JBIG2 generic regions (arithmetic or MMR) and generic refinement regions,
// and their segments.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pdfmotor/ccitt.h"
#include "pdfmotor/jbig2_delen.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor::jbig2 {

namespace {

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

}  // namespace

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

Bitmap generiek_mmr(std::string_view data, int b, int h, Werk& werk, size_t* gelezen) {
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

Bitmap Decoder::generiek_segment(Segment& s, RegioInfo& ri) {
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

Bitmap Decoder::verfijning_segment(Segment& s, RegioInfo& ri) {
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

}  // namespace pdfmotor::jbig2
