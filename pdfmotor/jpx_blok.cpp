#include "pdfmotor/jpx_blok.h"

#include <array>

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

enum : uint8_t { SIG = 1, VIS = 2, REF = 4, NEG = 8 };
enum { CX_RL = 17, CX_UNI = 18 };

// Zero-coding context by band kind (0: LL and LH, 1: HL, 2: HH) and the
// counts of significant horizontal, vertical and diagonal neighbours.
struct ZcTabel {
  uint8_t t[3][3][3][5];
  ZcTabel() {
    for (int h = 0; h < 3; ++h)
      for (int v = 0; v < 3; ++v)
        for (int d = 0; d < 5; ++d) {
          auto ll = [&](int hh, int vv) {
            if (hh == 2) return 8;
            if (hh == 1) return vv >= 1 ? 7 : (d >= 1 ? 6 : 5);
            if (vv == 2) return 4;
            if (vv == 1) return 3;
            return d >= 2 ? 2 : d;
          };
          t[0][h][v][d] = static_cast<uint8_t>(ll(h, v));
          t[1][h][v][d] = static_cast<uint8_t>(ll(v, h));
          int hv = h + v, r;
          if (d >= 3) r = 8;
          else if (d == 2) r = hv >= 1 ? 7 : 6;
          else if (d == 1) r = hv >= 2 ? 5 : (hv == 1 ? 4 : 3);
          else r = hv >= 2 ? 2 : hv;
          t[2][h][v][d] = static_cast<uint8_t>(r);
        }
  }
};

const ZcTabel& zc_tabel() {
  static const ZcTabel t;
  return t;
}

struct Blok {
  int b, h, s;  // s: stride of the flag grid (b + 2)
  uint8_t* f;   // flags with a border of one
  uint32_t* mag;
  int soort;
  bool causaal;
  std::array<uint8_t, 19> cx;
  const ZcTabel* zc;

  void reset() {
    cx.fill(0);
    cx[0] = 4 << 1;
    cx[CX_RL] = 3 << 1;
    cx[CX_UNI] = 46 << 1;
  }
  // Neighbour flags, with the row below a stripe hidden in causal mode.
  bool onder_zichtbaar(int y) const { return !(causaal && (y & 3) == 3); }
  int zc_context(int x, int y) const {
    const uint8_t* p = f + (y + 1) * s + (x + 1);
    int hh = (p[-1] & SIG) + (p[1] & SIG);
    int v = p[-s] & SIG;
    int d = (p[-s - 1] & SIG) + (p[-s + 1] & SIG);
    if (onder_zichtbaar(y)) {
      v += p[s] & SIG;
      d += (p[s - 1] & SIG) + (p[s + 1] & SIG);
    }
    return zc->t[soort][hh][v][d];
  }
  bool buren(int x, int y) const { return zc_context(x, y) != 0 || heeft_buren_ruw(x, y); }
  bool heeft_buren_ruw(int x, int y) const {
    const uint8_t* p = f + (y + 1) * s + (x + 1);
    int som = (p[-1] | p[1] | p[-s] | p[-s - 1] | p[-s + 1]) & SIG;
    if (onder_zichtbaar(y)) som |= (p[s] | p[s - 1] | p[s + 1]) & SIG;
    return som != 0;
  }
  void teken_context(int x, int y, int& ctx, int& xr) const {
    const uint8_t* p = f + (y + 1) * s + (x + 1);
    auto bij = [](uint8_t q) { return (q & SIG) ? ((q & NEG) ? -1 : 1) : 0; };
    int hh = bij(p[-1]) + bij(p[1]);
    int v = bij(p[-s]) + (onder_zichtbaar(y) ? bij(p[s]) : 0);
    hh = hh < -1 ? -1 : (hh > 1 ? 1 : hh);
    v = v < -1 ? -1 : (v > 1 ? 1 : v);
    static constexpr int CTX[3][3] = {{13, 12, 11}, {10, 9, 10}, {11, 12, 13}};  // [h+1][v+1]
    static constexpr int XR[3][3] = {{1, 1, 1}, {1, 0, 0}, {0, 0, 0}};
    ctx = CTX[hh + 1][v + 1];
    xr = XR[hh + 1][v + 1];
  }
};

}  // namespace

bool decodeer_blok(const BlokIn& in, BlokWerk& w) {
  size_t n = static_cast<size_t>(in.b) * in.h;
  w.mag.assign(n, 0);
  w.neg.assign(n, 0);
  if (in.b <= 0 || in.h <= 0) return true;
  // Bit-planes beyond what a 32-bit magnitude can hold are not decoded.
  if (in.vlak < 0 || in.vlak > 30) return in.passes == 0;
  int s = in.b + 2;
  w.vlag.assign(static_cast<size_t>(s) * (in.h + 2), 0);
  Blok k{in.b, in.h, s, w.vlag.data(), w.mag.data(), in.band == 1 ? 1 : (in.band == 3 ? 2 : 0),
         (in.stijl & 8) != 0, {}, &zc_tabel()};
  k.reset();
  Mq mq;
  Raw raw;
  bool ruw = false;
  size_t seg = 0, seg_data = 0;
  int in_seg = 0;
  bool heel = true;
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
    int p = in.vlak - (pi + 2) / 3;
    if (p < 0) break;
    uint32_t een = 1u << p, half = een >> 1;
    (void)half;
    auto maak_sig = [&](int x, int y, int neg) {
      uint8_t& fl = k.f[(y + 1) * s + x + 1];
      fl |= SIG;
      if (neg) fl |= NEG;
      size_t i = static_cast<size_t>(y) * in.b + x;
      w.mag[i] = 3u << p;
      w.neg[i] = static_cast<uint8_t>(neg);
    };
    auto teken = [&](int x, int y) {
      if (ruw) return raw.bit();
      int ctx, xr;
      k.teken_context(x, y, ctx, xr);
      return mq.dec(k.cx[static_cast<size_t>(ctx)]) ^ xr;
    };
    if (soort == 0) {
      for (int y0 = 0; y0 < in.h; y0 += 4)
        for (int x = 0; x < in.b; ++x)
          for (int y = y0; y < y0 + 4 && y < in.h; ++y) {
            uint8_t& fl = k.f[(y + 1) * s + x + 1];
            if (fl & SIG) continue;
            int ctx = k.zc_context(x, y);
            if (ctx == 0) continue;
            int bit = ruw ? raw.bit() : mq.dec(k.cx[static_cast<size_t>(ctx)]);
            if (bit) maak_sig(x, y, teken(x, y));
            fl |= VIS;
          }
    } else if (soort == 1) {
      for (int y0 = 0; y0 < in.h; y0 += 4)
        for (int x = 0; x < in.b; ++x)
          for (int y = y0; y < y0 + 4 && y < in.h; ++y) {
            uint8_t& fl = k.f[(y + 1) * s + x + 1];
            if ((fl & (SIG | VIS)) != SIG) continue;
            int bit;
            if (ruw) bit = raw.bit();
            else {
              int ctx = (fl & REF) ? 16 : (k.heeft_buren_ruw(x, y) ? 15 : 14);
              bit = mq.dec(k.cx[static_cast<size_t>(ctx)]);
            }
            size_t i = static_cast<size_t>(y) * in.b + x;
            if (bit) w.mag[i] += een;
            else w.mag[i] -= een;
            fl |= REF;
          }
    } else {
      for (int y0 = 0; y0 < in.h; y0 += 4)
        for (int x = 0; x < in.b; ++x) {
          int y = y0;
          if (y0 + 4 <= in.h) {
            bool leeg = true;
            for (int j = 0; j < 4 && leeg; ++j) {
              uint8_t fl = k.f[(y0 + j + 1) * s + x + 1];
              if ((fl & (SIG | VIS)) || k.heeft_buren_ruw(x, y0 + j)) leeg = false;
            }
            if (leeg) {
              if (!mq.dec(k.cx[CX_RL])) continue;
              int r = mq.dec(k.cx[CX_UNI]) << 1;
              r |= mq.dec(k.cx[CX_UNI]);
              y = y0 + r;
              maak_sig(x, y, teken(x, y));
              ++y;
            }
          }
          for (; y < y0 + 4 && y < in.h; ++y) {
            uint8_t& fl = k.f[(y + 1) * s + x + 1];
            if (fl & (SIG | VIS)) continue;
            int ctx = k.zc_context(x, y);
            if (mq.dec(k.cx[static_cast<size_t>(ctx)])) maak_sig(x, y, teken(x, y));
          }
        }
      for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.b; ++x) k.f[(y + 1) * s + x + 1] &= static_cast<uint8_t>(~VIS);
      if (in.stijl & 0x20) {
        int v = 0;
        for (int j = 0; j < 4; ++j) v = (v << 1) | mq.dec(k.cx[CX_UNI]);
        if (v != 0xA) heel = false;
      }
    }
    if (in.stijl & 2) k.reset();
    ++in_seg;
    if (seg < in.nsegs && in_seg >= in.segs[seg].passes) {
      ++seg;
      in_seg = 0;
    }
  }
  return heel;
}

}  // namespace pdfmotor::jpx
