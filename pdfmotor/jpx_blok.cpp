#include "pdfmotor/jpx_blok.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace pdfmotor::jpx {

namespace {

// The arithmetic decoder's probability states: Qe, next state after a more
// probable and after a less probable symbol, and whether the latter swaps the
// more probable symbol.
constexpr uint16_t QE[47] = {0x5601, 0x3401, 0x1801, 0x0AC1, 0x0521, 0x0221, 0x5601, 0x5401, 0x4801, 0x3801,
                             0x3001, 0x2401, 0x1C01, 0x1601, 0x5601, 0x5401, 0x5101, 0x4801, 0x3801, 0x3401,
                             0x3001, 0x2801, 0x2401, 0x2201, 0x1C01, 0x1801, 0x1601, 0x1401, 0x1201, 0x1101,
                             0x0AC1, 0x09C1, 0x08A1, 0x0521, 0x0441, 0x02A1, 0x0221, 0x0141, 0x0111, 0x0085,
                             0x0049, 0x0025, 0x0015, 0x0009, 0x0005, 0x0001, 0x5601};
constexpr uint8_t NMPS[47] = {1,  2,  3,  4,  5,  38, 7,  8,  9,  10, 11, 12, 13, 29, 15, 16,
                              17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                              33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 45, 46};
constexpr uint8_t NLPS[47] = {1,  6,  9,  12, 29, 33, 6,  14, 14, 14, 17, 18, 20, 21, 14, 14,
                              15, 16, 17, 18, 19, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                              30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 46};
constexpr uint8_t WISSEL[47] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

struct Mq {
  const uint8_t* d = nullptr;
  size_t n = 0, bp = 0;
  uint32_t a = 0, c = 0;
  int ct = 0;
  uint32_t b(size_t i) const { return i < n ? d[i] : 0xFFu; }
  void bytein() {
    if (b(bp) == 0xFF) {
      if (b(bp + 1) > 0x8F) {
        c += 0xFF00;
        ct = 8;
      } else {
        ++bp;
        c += b(bp) << 9;
        ct = 7;
      }
    } else {
      ++bp;
      c += b(bp) << 8;
      ct = 8;
    }
  }
  void begin(const uint8_t* data, size_t lengte) {
    d = data;
    n = lengte;
    bp = 0;
    c = b(0) << 16;
    bytein();
    c <<= 7;
    ct -= 7;
    a = 0x8000;
  }
  // cx holds the state index times two plus the more probable symbol.
  int dec(uint8_t& cx) {
    int i = cx >> 1, mps = cx & 1, dd;
    uint32_t qe = QE[i];
    a -= qe;
    if ((c >> 16) < qe) {
      // The lower sub-interval: the less probable symbol, unless exchanged.
      if (a < qe) {
        dd = mps;
        i = NMPS[i];
      } else {
        dd = 1 - mps;
        if (WISSEL[i]) mps = 1 - mps;
        i = NLPS[i];
      }
      a = qe;
    } else {
      c -= qe << 16;
      if (a & 0x8000) return mps;
      if (a < qe) {
        dd = 1 - mps;
        if (WISSEL[i]) mps = 1 - mps;
        i = NLPS[i];
      } else {
        dd = mps;
        i = NMPS[i];
      }
    }
    cx = static_cast<uint8_t>((i << 1) | mps);
    do {
      if (ct == 0) bytein();
      a <<= 1;
      c <<= 1;
      --ct;
    } while (!(a & 0x8000));
    return dd;
  }
};

struct Raw {
  const uint8_t* d = nullptr;
  size_t n = 0, pos = 0;
  uint32_t c = 0;
  int ct = 0;
  void begin(const uint8_t* data, size_t lengte) {
    d = data;
    n = lengte;
    pos = 0;
    c = 0;
    ct = 0;
  }
  int bit() {
    if (ct == 0) {
      bool ff = c == 0xFF;
      c = pos < n ? d[pos++] : 0xFFu;
      ct = ff ? 7 : 8;
    }
    --ct;
    return static_cast<int>((c >> ct) & 1);
  }
};

// Per sample, one word of flags: which of its eight neighbours are
// significant (as this sample may see them: in causal mode a stripe's last
// row does not see the next stripe), the signs of the four beside it, and
// its own state. Contexts then come from tables instead of from the
// neighbours themselves.
constexpr uint32_t N_ = 1u << 0, Z_ = 1u << 1, W_ = 1u << 2, O_ = 1u << 3;            // north, south, west, east
constexpr uint32_t N_NEG = 1u << 4, Z_NEG = 1u << 5, W_NEG = 1u << 6, O_NEG = 1u << 7;  // their signs
constexpr uint32_t NW_ = 1u << 8, NO_ = 1u << 9, ZW_ = 1u << 10, ZO_ = 1u << 11;       // the diagonals
constexpr uint32_t BUREN = N_ | Z_ | W_ | O_ | NW_ | NO_ | ZW_ | ZO_;
constexpr uint32_t SIG = 1u << 12, VIS = 1u << 13, REF = 1u << 14;
enum { CX_RL = 17, CX_UNI = 18 };

// The eight neighbour bits side by side, as the tables take them.
inline uint32_t buur_index(uint32_t f) { return (f & 0x0F) | ((f >> 4) & 0xF0); }

// Zero-coding contexts by band kind (0: LL and LH, 1: HL, 2: HH) and
// neighbour bits; sign contexts (and whether the decoded bit is flipped) by
// the four neighbours beside and their signs.
struct Tabellen {
  uint8_t zc[3][256];
  uint8_t teken_cx[256], teken_xor[256];
  Tabellen() {
    for (uint32_t i = 0; i < 256; ++i) {
      int h = ((i >> 2) & 1) + ((i >> 3) & 1), v = (i & 1) + ((i >> 1) & 1);
      int d = ((i >> 4) & 1) + ((i >> 5) & 1) + ((i >> 6) & 1) + ((i >> 7) & 1);
      auto ll = [&](int hh, int vv) {
        if (hh == 2) return 8;
        if (hh == 1) return vv >= 1 ? 7 : (d >= 1 ? 6 : 5);
        if (vv == 2) return 4;
        if (vv == 1) return 3;
        return d >= 2 ? 2 : d;
      };
      zc[0][i] = static_cast<uint8_t>(ll(h, v));
      zc[1][i] = static_cast<uint8_t>(ll(v, h));
      int hv = h + v, r;
      if (d >= 3) r = 8;
      else if (d == 2) r = hv >= 1 ? 7 : 6;
      else if (d == 1) r = hv >= 2 ? 5 : (hv == 1 ? 4 : 3);
      else r = hv >= 2 ? 2 : hv;
      zc[2][i] = static_cast<uint8_t>(r);
      // Here i holds the flags' low byte: significance and signs.
      auto bij = [&](uint32_t sig, uint32_t neg) { return (i & sig) ? ((i & neg) ? -1 : 1) : 0; };
      int th = bij(W_, W_NEG) + bij(O_, O_NEG), tv = bij(N_, N_NEG) + bij(Z_, Z_NEG);
      th = std::clamp(th, -1, 1);
      tv = std::clamp(tv, -1, 1);
      static constexpr int CTX[3][3] = {{13, 12, 11}, {10, 9, 10}, {11, 12, 13}};  // [h+1][v+1]
      static constexpr int XR[3][3] = {{1, 1, 1}, {1, 0, 0}, {0, 0, 0}};
      teken_cx[i] = static_cast<uint8_t>(CTX[th + 1][tv + 1]);
      teken_xor[i] = static_cast<uint8_t>(XR[th + 1][tv + 1]);
    }
  }
};

const Tabellen& tabellen() {
  static const Tabellen t;
  return t;
}

}  // namespace

bool decodeer_blok(const BlokIn& in, BlokWerk& w) {
  size_t n = static_cast<size_t>(in.b) * in.h;
  w.mag.assign(n, 0);
  w.neg.assign(n, 0);
  if (in.b <= 0 || in.h <= 0) return true;
  // Bit-planes beyond what a 32-bit magnitude can hold are not decoded.
  if (in.vlak < 0 || in.vlak > 30) return in.passes == 0;
  const int s = in.b + 2, b = in.b, h = in.h;
  w.vlag.assign(static_cast<size_t>(s) * (h + 2), 0);
  uint32_t* const f = w.vlag.data() + s + 1;  // f[y * s + x] is sample (x, y)
  // Per column of a stripe: whether any of its samples is significant or has
  // a significant neighbour. The passes skip the columns without.
  w.strook.assign(static_cast<size_t>((h + 3) / 4) * b, 0);
  uint8_t* const strook = w.strook.data();
  uint32_t* const mag = w.mag.data();
  uint8_t* const negs = w.neg.data();
  const Tabellen& tab = tabellen();
  const uint8_t* zc = tab.zc[in.band == 1 ? 1 : (in.band == 3 ? 2 : 0)];
  const bool causaal = (in.stijl & 8) != 0;
  std::array<uint8_t, 19> cx;
  auto reset = [&] {
    cx.fill(0);
    cx[0] = 4 << 1;
    cx[CX_RL] = 3 << 1;
    cx[CX_UNI] = 46 << 1;
  };
  reset();
  Mq mq;
  Raw raw;
  bool ruw = false;
  size_t seg = 0, seg_data = 0;
  int in_seg = 0;
  bool heel = true;
  int p = 0;
  // Sample (x, y) becomes significant: its neighbours learn it.
  auto maak_sig = [&](int x, int y, uint32_t neg) {
    uint32_t* q = f + static_cast<ptrdiff_t>(y) * s + x;
    q[0] |= SIG;
    // In causal mode the last row of the stripe above does not see this row.
    if (!(causaal && (y & 3) == 0)) {
      q[-s - 1] |= ZO_;
      q[-s] |= Z_ | (neg ? Z_NEG : 0);
      q[-s + 1] |= ZW_;
    }
    q[-1] |= O_ | (neg ? O_NEG : 0);
    q[1] |= W_ | (neg ? W_NEG : 0);
    q[s - 1] |= NO_;
    q[s] |= N_ | (neg ? N_NEG : 0);
    q[s + 1] |= NW_;
    int xa = std::max(x - 1, 0), xb = std::min(x + 1, b - 1);
    auto merk = [&](int yy) {
      for (int xx = xa; xx <= xb; ++xx) strook[static_cast<size_t>(yy >> 2) * b + xx] = 1;
    };
    merk(y);
    if ((y & 3) == 3 && y + 1 < h) merk(y + 1);
    if ((y & 3) == 0 && y > 0 && !causaal) merk(y - 1);
    size_t i = static_cast<size_t>(y) * b + x;
    mag[i] = 3u << p;
    negs[i] = static_cast<uint8_t>(neg);
  };
  auto teken = [&](uint32_t fl) -> uint32_t {
    if (ruw) return static_cast<uint32_t>(raw.bit());
    uint32_t i = fl & 0xFF;
    return static_cast<uint32_t>(mq.dec(cx[tab.teken_cx[i]]) ^ tab.teken_xor[i]);
  };
  // The samples of the marked columns of each stripe, in coding order.
  auto langs_strepen = [&](auto&& doe) {
    for (int y0 = 0; y0 < h; y0 += 4) {
      const int y1 = std::min(y0 + 4, h);
      const uint8_t* sk = strook + static_cast<size_t>(y0 >> 2) * b;
      for (int x = 0; x < b; ++x)
        for (int y = y0; y < y1 && sk[x]; ++y) doe(x, y, f[static_cast<ptrdiff_t>(y) * s + x]);
    }
  };
  for (int pi = 0; pi < in.passes; ++pi) {
    // Start of a segment.
    if (seg < in.nsegs && in_seg == 0) {
      const Segment& sg = in.segs[seg];
      size_t len = sg.lengte;
      if (seg_data > in.lengte || len > in.lengte - seg_data) {
        len = seg_data > in.lengte ? 0 : in.lengte - seg_data;
        heel = false;
      }
      ruw = sg.raw;
      if (ruw) raw.begin(in.data + seg_data, len);
      else mq.begin(in.data + seg_data, len);
      seg_data += sg.lengte;
    } else if (seg >= in.nsegs) {
      return false;
    }
    int soort = pi == 0 ? 2 : (pi - 1) % 3;  // 0 significance, 1 refinement, 2 cleanup
    p = in.vlak - (pi + 2) / 3;
    if (p < 0) break;
    const uint32_t een = 1u << p;
    if (soort == 0) {
      langs_strepen([&](int x, int y, uint32_t& fl) {
        if (!(fl & SIG) && (fl & BUREN)) {
          int bit = ruw ? raw.bit() : mq.dec(cx[zc[buur_index(fl)]]);
          if (bit) maak_sig(x, y, teken(fl));
          fl |= VIS;
        }
      });
    } else if (soort == 1) {
      langs_strepen([&](int x, int y, uint32_t& fl) {
        if ((fl & (SIG | VIS)) != SIG) return;
        int bit;
        if (ruw) bit = raw.bit();
        else bit = mq.dec(cx[(fl & REF) ? 16 : ((fl & BUREN) ? 15 : 14)]);
        size_t i = static_cast<size_t>(y) * b + x;
        if (bit) mag[i] += een;
        else mag[i] -= een;
        fl |= REF;
      });
    } else {
      for (int y0 = 0; y0 < h; y0 += 4) {
        const int y1 = std::min(y0 + 4, h);
        const uint8_t* sk = strook + static_cast<size_t>(y0 >> 2) * b;
        for (int x = 0; x < b; ++x) {
          uint32_t* kol = f + static_cast<ptrdiff_t>(y0) * s + x;
          int y = y0;
          // VIS is only ever set beside a significant neighbour, so an
          // unmarked column is empty.
          if (y1 - y0 == 4 &&
              (!sk[x] || ((kol[0] | kol[s] | kol[2 * s] | kol[3 * s]) & (SIG | VIS | BUREN)) == 0)) {
            if (!mq.dec(cx[CX_RL])) continue;
            int r = mq.dec(cx[CX_UNI]) << 1;
            r |= mq.dec(cx[CX_UNI]);
            y = y0 + r;
            maak_sig(x, y, teken(f[static_cast<ptrdiff_t>(y) * s + x]));
            ++y;
          }
          for (; y < y1; ++y) {
            uint32_t& fl = f[static_cast<ptrdiff_t>(y) * s + x];
            if (fl & (SIG | VIS)) {
              // The next pass starts afresh.
              fl &= ~VIS;
              continue;
            }
            if (mq.dec(cx[zc[buur_index(fl)]])) maak_sig(x, y, teken(fl));
          }
        }
      }
      if (in.stijl & 0x20) {
        int v = 0;
        for (int j = 0; j < 4; ++j) v = (v << 1) | mq.dec(cx[CX_UNI]);
        if (v != 0xA) heel = false;
      }
    }
    if (in.stijl & 2) reset();
    ++in_seg;
    if (seg < in.nsegs && in_seg >= in.segs[seg].passes) {
      ++seg;
      in_seg = 0;
    }
  }
  return heel;
}

}  // namespace pdfmotor::jpx
