// JPEG 2000 decoding: the JP2 boxes, the codestream's markers, packets
// (tier 2), code-blocks (tier 1, in jpx_blok.cpp), the inverse wavelet
// transforms and the component transforms.
#include "pdfmotor/jpx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <climits>
#include <cstring>
#include <tuple>

#include "pdfmotor/jpx_blok.h"

namespace pdfmotor::jpx {

namespace {

// ---------------------------------------------------------------- reading

struct Lezer {
  const uint8_t* d = nullptr;
  size_t n = 0, pos = 0;
  bool fout = false;
  bool over(size_t k) const { return pos <= n && n - pos >= k; }
  uint32_t u8() {
    if (!over(1)) {
      fout = true;
      pos = n;
      return 0;
    }
    return d[pos++];
  }
  uint32_t u16() {
    uint32_t a = u8();
    return (a << 8) | u8();
  }
  uint32_t u32() {
    uint32_t a = u16();
    return (a << 16) | u16();
  }
};

uint32_t be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t be32(const uint8_t* p) { return (be16(p) << 16) | be16(p + 2); }

int64_t plafond_deling(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }
int64_t vloer_deling(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// ---------------------------------------------------------------- headers

struct CodStijl {
  int niveaus = 5;
  int xcb = 6, ycb = 6;  // code-block size exponents
  int blokstijl = 0;
  bool omkeerbaar = false;  // 5/3 (true) or 9/7
  std::array<uint8_t, 33> ppx{}, ppy{};
  CodStijl() {
    ppx.fill(15);
    ppy.fill(15);
  }
};

struct Quant {
  int stijl = 0;  // 0 none, 1 derived, 2 expounded
  int wacht = 2;  // guard bits
  std::vector<uint16_t> waarden;
};

struct Poc {
  int rs = 0, cs = 0, lye = 0, re = 0, ce = 0, volgorde = 0;
};

struct Params {
  int volgorde = 0, lagen = 1, mct = 0;
  bool sop = false, eph = false;
  std::vector<CodStijl> cs;
  std::vector<Quant> q;
  std::vector<int> roi;
  std::vector<Poc> pocs;
};

struct Siz {
  uint32_t x1 = 0, y1 = 0, x0 = 0, y0 = 0, tw = 0, th = 0, tx0 = 0, ty0 = 0;
  int n = 0;
  std::vector<int> diepte, dx, dy;
  std::vector<bool> teken;
  int ntx = 0, nty = 0;
};

bool lees_spcod(Lezer& l, CodStijl& c, bool eigen_precincten) {
  c.niveaus = static_cast<int>(l.u8());
  c.xcb = static_cast<int>(l.u8()) + 2;
  c.ycb = static_cast<int>(l.u8()) + 2;
  c.blokstijl = static_cast<int>(l.u8());
  c.omkeerbaar = l.u8() == 1;
  if (c.niveaus > 32 || c.xcb > 10 || c.ycb > 10 || c.xcb + c.ycb > 12) return false;
  c.ppx.fill(15);
  c.ppy.fill(15);
  if (eigen_precincten)
    for (int r = 0; r <= c.niveaus; ++r) {
      uint32_t v = l.u8();
      c.ppx[r] = v & 15;
      c.ppy[r] = v >> 4;
      if (r > 0 && (c.ppx[r] == 0 || c.ppy[r] == 0)) return false;
    }
  return !l.fout;
}

bool lees_quant(Lezer& l, size_t eind, Quant& q) {
  uint32_t s = l.u8();
  q.stijl = s & 31;
  q.wacht = static_cast<int>(s >> 5);
  q.waarden.clear();
  if (q.stijl == 0) {
    while (l.pos < eind && !l.fout) q.waarden.push_back(static_cast<uint16_t>(l.u8() >> 3));
  } else if (q.stijl == 1 || q.stijl == 2) {
    while (l.pos + 1 < eind && !l.fout) q.waarden.push_back(static_cast<uint16_t>(l.u16()));
  } else {
    return false;
  }
  return !q.waarden.empty() && !l.fout;
}

int lees_comp_index(Lezer& l, int n) { return static_cast<int>(n < 257 ? l.u8() : l.u16()); }

// One marker segment of a main or tile-part header that sets coding
// parameters. `eigen` marks which components got their own COC/QCC at this
// level (so a later COD/QCD at the same level does not overwrite them).
bool lees_parameter(uint32_t m, Lezer& l, size_t eind, int n, Params& p, std::vector<uint8_t>& eigen_coc,
                    std::vector<uint8_t>& eigen_qcc) {
  switch (m) {
    case 0xFF52: {  // COD
      uint32_t s = l.u8();
      p.volgorde = static_cast<int>(l.u8());
      p.lagen = static_cast<int>(l.u16());
      p.mct = static_cast<int>(l.u8());
      p.sop = s & 2;
      p.eph = s & 4;
      CodStijl c;
      if (!lees_spcod(l, c, s & 1) || p.lagen < 1 || p.volgorde > 4) return false;
      for (int i = 0; i < n; ++i)
        if (!eigen_coc[i]) p.cs[i] = c;
      return true;
    }
    case 0xFF53: {  // COC
      int c = lees_comp_index(l, n);
      uint32_t s = l.u8();
      if (c >= n) return false;
      CodStijl st;
      if (!lees_spcod(l, st, s & 1)) return false;
      p.cs[c] = st;
      eigen_coc[c] = 1;
      return true;
    }
    case 0xFF5C: {  // QCD
      Quant q;
      if (!lees_quant(l, eind, q)) return false;
      for (int i = 0; i < n; ++i)
        if (!eigen_qcc[i]) p.q[i] = q;
      return true;
    }
    case 0xFF5D: {  // QCC
      int c = lees_comp_index(l, n);
      if (c >= n) return false;
      Quant q;
      if (!lees_quant(l, eind, q)) return false;
      p.q[c] = q;
      eigen_qcc[c] = 1;
      return true;
    }
    case 0xFF5E: {  // RGN
      int c = lees_comp_index(l, n);
      uint32_t stijl = l.u8();
      uint32_t s = l.u8();
      if (c >= n || stijl != 0 || l.fout) return false;
      p.roi[c] = static_cast<int>(s);
      return true;
    }
    case 0xFF5F: {  // POC
      std::vector<Poc> nieuw;
      size_t stap = n < 257 ? 7 : 9;
      while (l.pos + stap <= eind) {
        Poc q;
        q.rs = static_cast<int>(l.u8());
        q.cs = lees_comp_index(l, n);
        q.lye = static_cast<int>(l.u16());
        q.re = static_cast<int>(l.u8());
        q.ce = lees_comp_index(l, n);
        if (q.ce == 0) q.ce = n < 257 ? 256 : 16384;
        q.volgorde = static_cast<int>(l.u8());
        if (q.volgorde > 4) return false;
        nieuw.push_back(q);
      }
      p.pocs = std::move(nieuw);
      return !l.fout;
    }
    default: return true;  // COM, TLM, PLM, PLT, CRG and others: nothing needed
  }
}

// ---------------------------------------------------------------- tile structures

struct Codeblok {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool opgenomen = false;
  int nul_vlakken = 0;
  int lblock = 3;
  int passes = 0;
  std::vector<uint8_t> data;
  std::vector<Segment> segs;
};

struct TagBoom {
  struct Knoop {
    int waarde = 0x7FFF, laag = 0, ouder = -1;
  };
  std::vector<Knoop> k;
  void maak(int b, int h) {
    k.clear();
    std::vector<std::pair<int, int>> niveaus;
    int w = b, hh = h;
    size_t totaal = 0;
    while (true) {
      niveaus.push_back({w, hh});
      totaal += static_cast<size_t>(w) * hh;
      if (w <= 1 && hh <= 1) break;
      w = (w + 1) / 2;
      hh = (hh + 1) / 2;
    }
    k.resize(totaal);
    size_t begin = 0;
    for (size_t n = 0; n + 1 < niveaus.size(); ++n) {
      auto [nw, nh] = niveaus[n];
      size_t volgende = begin + static_cast<size_t>(nw) * nh;
      int pw = niveaus[n + 1].first;
      for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
          k[begin + static_cast<size_t>(y) * nw + x].ouder = static_cast<int>(volgende + (y / 2) * pw + x / 2);
      begin = volgende;
    }
  }
};

struct Bits;

struct PrecBand {
  int cx0 = 0, cy0 = 0, ncx = 0, ncy = 0;
  TagBoom incl, nul;
  std::vector<Codeblok> blokken;
};

struct Precinct {
  std::vector<PrecBand> banden;
  int volgende_laag = 0;
  int64_t kx = 0, ky = 0;  // where it starts on the reference grid
};

struct Band {
  int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int soort = 0;  // 0 LL, 1 HL, 2 LH, 3 HH
  int mb = 0;
  float stap = 1;
  int64_t ox = 0, oy = 0;  // where its samples sit in the tile-component's buffer
};

struct Resolutie {
  int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int ppx = 15, ppy = 15;
  int64_t px0 = 0, py0 = 0;  // index of the first precinct
  int npx = 0, npy = 0;
  int xcb = 6, ycb = 6;
  std::vector<Band> banden;
  std::vector<Precinct> prec;
};

struct TegelComp {
  int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  CodStijl cs;
  Quant q;
  int roi = 0;
  std::vector<Resolutie> res;
  // The tile-component: first its sub-bands, each resolution's low bands
  // left of and above its high bands, then the inverse wavelet's result.
  std::vector<int32_t> iw;
  std::vector<float> fw;
};

struct TegelDeel {
  size_t begin = 0, lengte = 0;
  std::string koppen;  // packet headers from PPM for this tile-part
};

struct Tegel {
  Params p;
  std::vector<uint8_t> eigen_coc, eigen_qcc;
  bool params_gezet = false;
  std::vector<TegelDeel> delen;
  std::string ppt;
};

// ---------------------------------------------------------------- packet headers

struct Bits {
  const uint8_t* d = nullptr;
  size_t n = 0, pos = 0;
  uint32_t byte = 0;
  int over = 0;
  bool op = false;  // read past the end
  int bit() {
    if (over == 0) {
      bool vorig_ff = byte == 0xFF;
      if (pos >= n) {
        op = true;
        byte = 0;
      } else {
        byte = d[pos++];
      }
      over = vorig_ff ? 7 : 8;
    }
    --over;
    return static_cast<int>((byte >> over) & 1);
  }
  uint32_t bits(int k) {
    uint32_t v = 0;
    for (int i = 0; i < k; ++i) v = (v << 1) | static_cast<uint32_t>(bit());
    return v;
  }
  void uitlijnen() {
    over = 0;
    if (byte == 0xFF) {
      if (pos < n) ++pos;
      byte = 0;
    }
  }
};

// Decodes the tag tree value at `blad` up to `drempel`; true when it is below.
bool tag_lees(TagBoom& t, int blad, int drempel, Bits& b) {
  int pad[40];
  int d = 0;
  for (int i = blad; i >= 0 && d < 40; i = t.k[static_cast<size_t>(i)].ouder) pad[d++] = i;
  int laag = 0;
  for (int j = d - 1; j >= 0; --j) {
    auto& kn = t.k[static_cast<size_t>(pad[j])];
    if (laag > kn.laag) kn.laag = laag;
    else laag = kn.laag;
    while (laag < drempel && laag < kn.waarde) {
      if (b.bit()) {
        kn.waarde = laag;
        break;
      }
      ++laag;
      if (b.op) break;
    }
    kn.laag = laag;
  }
  return t.k[static_cast<size_t>(blad)].waarde < drempel;
}

int floor_log2(int v) {
  int r = 0;
  while (v > 1) {
    v >>= 1;
    ++r;
  }
  return r;
}

// How many passes the segment that starts at pass `k` may hold.
int segment_ruimte(int k, int stijl) {
  if (stijl & 4) return 1;  // terminated after every pass
  if (stijl & 1) {          // arithmetic coding bypass
    if (k < 10) return 10 - k;
    return ((k - 10) % 3 == 0) ? 2 : 1;
  }
  return 1 << 20;
}

struct Bron {
  const uint8_t* d = nullptr;
  size_t n = 0, pos = 0;
};

struct Bijdrage {
  Codeblok* blok;
  size_t lengte;
  int seg;  // index of the first segment this data goes to
  std::vector<std::pair<int, size_t>> delen;  // (segment, bytes)
};

// Reads one packet. Returns false when the header stream has run out.
bool lees_pakket(Resolutie& r, Precinct& pr, int laag, int stijl, Bron& kop, Bron& lijf, bool zelfde, bool sop,
                 bool eph, bool& beschadigd) {
  if (sop && lijf.pos + 6 <= lijf.n && lijf.d[lijf.pos] == 0xFF && lijf.d[lijf.pos + 1] == 0x91) lijf.pos += 6;
  if (zelfde) kop.pos = lijf.pos;
  if (kop.pos >= kop.n) return false;
  Bits b;
  b.d = kop.d;
  b.n = kop.n;
  b.pos = kop.pos;
  std::vector<std::pair<Codeblok*, std::vector<std::pair<int, size_t>>>> bijdragen;
  if (b.bit()) {
    for (size_t bi = 0; bi < pr.banden.size(); ++bi) {
      auto& pb = pr.banden[bi];
      for (int i = 0; i < pb.ncx * pb.ncy; ++i) {
        auto& cb = pb.blokken[static_cast<size_t>(i)];
        bool erin;
        if (!cb.opgenomen) {
          erin = tag_lees(pb.incl, i, laag + 1, b);
        } else {
          erin = b.bit();
        }
        if (b.op) break;
        if (!erin) continue;
        if (!cb.opgenomen) {
          int t = 1;
          while (!tag_lees(pb.nul, i, t, b) && t < 74 && !b.op) ++t;
          cb.nul_vlakken = pb.nul.k[static_cast<size_t>(i)].waarde;
          if (cb.nul_vlakken > 74) cb.nul_vlakken = 74;
          cb.opgenomen = true;
        }
        int np;
        if (!b.bit()) np = 1;
        else if (!b.bit()) np = 2;
        else {
          uint32_t v = b.bits(2);
          if (v < 3) np = 3 + static_cast<int>(v);
          else {
            v = b.bits(5);
            if (v < 31) np = 6 + static_cast<int>(v);
            else np = 37 + static_cast<int>(b.bits(7));
          }
        }
        while (b.bit() && !b.op) ++cb.lblock;
        if (cb.lblock > 32) cb.lblock = 32;
        std::vector<std::pair<int, size_t>> delen;
        int rest = np;
        while (rest > 0 && !b.op) {
          int k = cb.passes;
          int seg;
          if (!cb.segs.empty() && cb.segs.back().passes < segment_ruimte(cb.segs.back().begin_pass, stijl)) {
            seg = static_cast<int>(cb.segs.size()) - 1;
          } else {
            Segment s;
            s.begin_pass = k;
            s.raw = (stijl & 1) && k >= 10 && ((k - 10) % 3) != 2;
            cb.segs.push_back(s);
            seg = static_cast<int>(cb.segs.size()) - 1;
          }
          auto& s = cb.segs[static_cast<size_t>(seg)];
          int ruimte = segment_ruimte(s.begin_pass, stijl) - s.passes;
          int neem = std::min(rest, ruimte);
          int nbits = cb.lblock + floor_log2(neem);
          size_t lengte = nbits > 31 ? 0 : b.bits(nbits);
          s.passes += neem;
          cb.passes += neem;
          rest -= neem;
          delen.push_back({seg, lengte});
        }
        bijdragen.push_back({&cb, std::move(delen)});
      }
      if (b.op) break;
    }
  }
  b.uitlijnen();
  if (b.op) {
    beschadigd = true;
    kop.pos = kop.n;
    if (zelfde) lijf.pos = lijf.n;
    return false;
  }
  kop.pos = b.pos;
  if (eph && kop.pos + 2 <= kop.n && kop.d[kop.pos] == 0xFF && kop.d[kop.pos + 1] == 0x92) kop.pos += 2;
  if (zelfde) lijf.pos = kop.pos;
  for (auto& [cb, delen] : bijdragen)
    for (auto& [seg, lengte] : delen) {
      size_t neem = std::min(lengte, lijf.n - std::min(lijf.pos, lijf.n));
      if (neem < lengte) beschadigd = true;
      auto& s = cb->segs[static_cast<size_t>(seg)];
      // A code-block's bytes are capped well above anything an encoder writes.
      if (cb->data.size() + neem > (1u << 26)) {
        beschadigd = true;
        neem = 0;
      }
      s.lengte += neem;
      cb->data.insert(cb->data.end(), lijf.d + lijf.pos, lijf.d + lijf.pos + neem);
      lijf.pos += neem;
    }
  // The segments' data sit in the order they were added; with several
  // segments per layer that order is the segments' own order.
  (void)r;
  return true;
}

// ---------------------------------------------------------------- wavelets

// Damaged data can make coefficients of any size; they stay within 32 bits.
int32_t verzadig(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

// The lifting steps run on L columns side by side: sample k of lane j is
// e[k * L + j], with E mirrored samples before and after the n real ones;
// p0 is the parity of e[0] on the grid.
struct Lift53 {
  using T = int32_t;
  static constexpr int E = 2;
  template <int L>
  static void lift(T* e, int len, int p0) {
    int eerste = (p0 & 1) ? 1 : 2;  // the first k >= 1 with (k + p0) even
    for (int k = eerste; k < len - 1; k += 2) {
      T* x = e + static_cast<size_t>(k) * L;
      const T *a = x - L, *b = x + L;
      for (int j = 0; j < L; ++j) x[j] = verzadig(x[j] - ((int64_t(a[j]) + b[j] + 2) >> 2));
    }
    for (int k = 3 - eerste; k < len - 1; k += 2) {
      T* x = e + static_cast<size_t>(k) * L;
      const T *a = x - L, *b = x + L;
      for (int j = 0; j < L; ++j) x[j] = verzadig(x[j] + ((int64_t(a[j]) + b[j]) >> 1));
    }
  }
};

// Four floats at once (GCC and clang vectors): the same arithmetic lane by
// lane, with a quarter of the loads, stores and checks.
typedef float Vier __attribute__((vector_size(16)));

inline Vier laad(const float* p) {
  Vier v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void bewaar(float* p, Vier v) { std::memcpy(p, &v, sizeof v); }

struct Lift97 {
  using T = float;
  static constexpr int E = 4;
  template <int L>
  static void lift(T* e, int len, int p0) {
    constexpr float a = -1.586134342059924f, bb = -0.052980118572961f, g = 0.882911075530934f,
                    dd = 0.443506852043971f, K = 1.230174104914001f;
    const float schaal[2] = {K, 1.0f / K};
    for (int k = 0; k < len; ++k) {
      float f = schaal[(k + p0) & 1];
      T* x = e + static_cast<size_t>(k) * L;
      if constexpr (L % 4 == 0) {
        const Vier fv = {f, f, f, f};
        for (int j = 0; j < L; j += 4) bewaar(x + j, laad(x + j) * fv);
      } else {
        for (int j = 0; j < L; ++j) x[j] *= f;
      }
    }
    int eerste = (p0 & 1) ? 1 : 2;
    auto stap = [&](int begin, float c) {
      const Vier cv = {c, c, c, c};
      for (int k = begin; k < len - 1; k += 2) {
        T* x = e + static_cast<size_t>(k) * L;
        const T *p = x - L, *q = x + L;
        if constexpr (L % 4 == 0) {
          for (int j = 0; j < L; j += 4) bewaar(x + j, laad(x + j) - cv * (laad(p + j) + laad(q + j)));
        } else {
          for (int j = 0; j < L; ++j) x[j] -= c * (p[j] + q[j]);
        }
      }
    };
    stap(eerste, dd);
    stap(3 - eerste, g);
    stap(eerste, bb);
    stap(3 - eerste, a);
  }
};

// Where sample k (-E <= k < n + E) of a mirrored run of n >= 2 comes from.
int spiegel(int k, int n) {
  if (k >= 0 && k < n) return k;
  int per = 2 * (n - 1);
  int i = ((k % per) + per) % per;
  return i >= n ? per - i : i;
}

// The inverse wavelet of one tile-component, resolution by resolution, in
// place: the low rows of a resolution sit above its high rows until the
// vertical pass interleaves them.
template <class Lift>
void idwt(TegelComp& tc, std::vector<typename Lift::T>& buf) {
  using T = typename Lift::T;
  constexpr int E = Lift::E;
  int W = static_cast<int>(tc.x1 - tc.x0), H = static_cast<int>(tc.y1 - tc.y0);
  if (W <= 0 || H <= 0 || buf.size() != static_cast<size_t>(W) * H) return;
  constexpr int L = 16;
  std::vector<T> e;
  std::vector<int> plek;
  for (size_t ri = 1; ri < tc.res.size(); ++ri) {
    auto& r = tc.res[ri];
    auto& vorig = tc.res[ri - 1];
    int w = static_cast<int>(r.x1 - r.x0), h = static_cast<int>(r.y1 - r.y0);
    int lw = static_cast<int>(vorig.x1 - vorig.x0), lh = static_cast<int>(vorig.y1 - vorig.y0);
    if (w <= 0 || h <= 0) continue;
    e.assign(static_cast<size_t>(std::max(w, h) + 2 * E) * L, T{});
    // A row's samples of one parity: where they come from (nullptr: none)
    // and how many the band holds.
    struct Bron {
      const T* d;
      int64_t x0;
      int64_t bw;
    };
    auto band_bron = [&](const Band& b, const T* rij) -> Bron { return {rij + b.ox, b.x0, b.x1 - b.x0}; };
    // Samples k = eerste, eerste + 2, ... of the row from b into lane x
    // (sample k at x[k * L]): the one at grid column u is b's sample u / 2;
    // outside the band they are zero.
    auto vul = [&](T* x, int eerste, const Bron& b) {
      int n = eerste < w ? (w - eerste + 1) / 2 : 0;
      int64_t bx0 = vloer_deling(r.x0 + eerste, 2) - b.x0;
      int van = b.d ? static_cast<int>(std::clamp<int64_t>(-bx0, 0, n)) : n;
      int tot = b.d ? static_cast<int>(std::clamp<int64_t>(b.bw - bx0, van, n)) : n;
      T* d = x + static_cast<size_t>(eerste) * L;
      const T* bron = b.d ? b.d + bx0 : nullptr;
      for (int i = 0; i < van; ++i) d[static_cast<size_t>(i) * 2 * L] = T{};
      for (int i = van; i < tot; ++i) d[static_cast<size_t>(i) * 2 * L] = bron[i];
      for (int i = tot; i < n; ++i) d[static_cast<size_t>(i) * 2 * L] = T{};
    };
    // Horizontal pass: each row into its slot (low rows first), L rows at
    // a time side by side.
    struct Rij {
      int slot;
      Bron even, oneven;
    };
    std::vector<Rij> rijen;
    int n_laag = 0, n_hoog = 0;
    plek.assign(static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
      int64_t v = r.y0 + y;
      Rij rij;
      if ((v & 1) == 0) {
        rij.slot = n_laag++;
        if (rij.slot >= lh) continue;
        const T* d = &buf[static_cast<size_t>(rij.slot) * W];
        rij.even = Bron{d, vorig.x0, lw};
        rij.oneven = band_bron(r.banden[0], d);
      } else {
        rij.slot = lh + n_hoog++;
        if (rij.slot >= h) continue;
        const T* d = &buf[static_cast<size_t>(rij.slot) * W];
        rij.even = band_bron(r.banden[1], d);
        rij.oneven = band_bron(r.banden[2], d);
      }
      plek[static_cast<size_t>(y)] = rij.slot;
      rijen.push_back(rij);
    }
    int k_even = static_cast<int>(r.x0 & 1);  // the first column at an even grid place
    for (size_t g = 0; g < rijen.size(); g += L) {
      int m = static_cast<int>(std::min<size_t>(L, rijen.size() - g));
      for (int j = 0; j < m; ++j) {
        T* x = e.data() + static_cast<size_t>(E) * L + j;
        vul(x, k_even, rijen[g + j].even);
        vul(x, 1 - k_even, rijen[g + j].oneven);
      }
      if (w == 1) {
        if (r.x0 & 1)
          for (int j = 0; j < m; ++j) e[static_cast<size_t>(E) * L + j] /= 2;
      } else {
        for (int k = -E; k < 0; ++k)
          std::copy_n(&e[static_cast<size_t>(spiegel(k, w) + E) * L], L, &e[static_cast<size_t>(k + E) * L]);
        for (int k = w; k < w + E; ++k)
          std::copy_n(&e[static_cast<size_t>(spiegel(k, w) + E) * L], L, &e[static_cast<size_t>(k + E) * L]);
        Lift::template lift<L>(e.data(), w + 2 * E, static_cast<int>((r.x0 - E) & 1));
      }
      for (int j = 0; j < m; ++j) {
        T* d = &buf[static_cast<size_t>(rijen[g + j].slot) * W];
        const T* x = e.data() + static_cast<size_t>(E) * L + j;
        for (int k = 0; k < w; ++k) d[k] = x[static_cast<size_t>(k) * L];
      }
    }
    // Vertical pass, L columns at a time, interleaving the slots.
    for (int x0 = 0; x0 < w; x0 += L) {
      int n = std::min(L, w - x0);
      for (int k = 0; k < h; ++k)
        std::memcpy(&e[static_cast<size_t>(k + E) * L], &buf[static_cast<size_t>(plek[static_cast<size_t>(k)]) * W + x0],
                    sizeof(T) * n);
      if (h == 1) {
        if (r.y0 & 1)
          for (int j = 0; j < n; ++j) e[static_cast<size_t>(E) * L + j] /= 2;
      } else {
        for (int k = -E; k < 0; ++k)
          std::copy_n(&e[static_cast<size_t>(spiegel(k, h) + E) * L], L, &e[static_cast<size_t>(k + E) * L]);
        for (int k = h; k < h + E; ++k)
          std::copy_n(&e[static_cast<size_t>(spiegel(k, h) + E) * L], L, &e[static_cast<size_t>(k + E) * L]);
        Lift::template lift<L>(e.data(), h + 2 * E, static_cast<int>((r.y0 - E) & 1));
      }
      for (int k = 0; k < h; ++k)
        std::memcpy(&buf[static_cast<size_t>(k) * W + x0], &e[static_cast<size_t>(k + E) * L], sizeof(T) * n);
    }
  }
}

// ---------------------------------------------------------------- the decoder

struct Decoder {
  const Grenzen& g;
  Siz siz;
  Params hoofd;
  std::vector<Tegel> tegels;
  std::string ppm;
  bool beschadigd = false;
  long long werk = 0, max_werk = 0;
  // Steps of the packet walks and precincts plus code-blocks made, over all
  // tiles: bounded by the data, so that a few bytes declaring many layers,
  // levels, tiles or tiny code-blocks cannot keep the decoder busy. Past a
  // bound the image is refused with `weigering`.
  long long stappen = 0, max_stappen = 0;
  long long structuren = 0, max_structuren = 0;
  std::string weigering;
  std::vector<Component> uit;

  explicit Decoder(const Grenzen& gr) : g(gr) {}

  bool lees_siz(Lezer& l, std::string& fout, size_t data_lengte) {
    l.u16();  // capabilities
    siz.x1 = l.u32();
    siz.y1 = l.u32();
    siz.x0 = l.u32();
    siz.y0 = l.u32();
    siz.tw = l.u32();
    siz.th = l.u32();
    siz.tx0 = l.u32();
    siz.ty0 = l.u32();
    siz.n = static_cast<int>(l.u16());
    if (l.fout || siz.x1 <= siz.x0 || siz.y1 <= siz.y0 || siz.tw == 0 || siz.th == 0 || siz.tx0 > siz.x0 ||
        siz.ty0 > siz.y0 || uint64_t(siz.tx0) + siz.tw <= siz.x0 || uint64_t(siz.ty0) + siz.th <= siz.y0) {
      fout = "invalid image or tile size";
      return false;
    }
    if (siz.n < 1 || siz.n > g.max_componenten) {
      fout = "unsupported number of components";
      return false;
    }
    long long totaal = 0;
    for (int i = 0; i < siz.n; ++i) {
      uint32_t s = l.u8(), dx = l.u8(), dy = l.u8();
      int d = static_cast<int>(s & 0x7F) + 1;
      if (l.fout || dx == 0 || dy == 0 || d > 16) {
        fout = "unsupported component";
        return false;
      }
      siz.diepte.push_back(d);
      siz.teken.push_back(s & 0x80);
      siz.dx.push_back(static_cast<int>(dx));
      siz.dy.push_back(static_cast<int>(dy));
      long long b = plafond_deling(siz.x1, dx) - plafond_deling(siz.x0, dx);
      long long h = plafond_deling(siz.y1, dy) - plafond_deling(siz.y0, dy);
      if (b <= 0 || h <= 0 || b > g.max_pixels || h > g.max_pixels || b * h > g.max_pixels) {
        fout = "image too large";
        return false;
      }
      totaal += b * h;
    }
    // Beyond any plausible compression ratio, the image is refused before allocating.
    if (totaal > 4 * g.max_pixels || totaal / 65536 > static_cast<long long>(data_lengte)) {
      fout = "image too large for its data";
      return false;
    }
    uint64_t ntx = (uint64_t(siz.x1) - siz.tx0 + siz.tw - 1) / siz.tw;
    uint64_t nty = (uint64_t(siz.y1) - siz.ty0 + siz.th - 1) / siz.th;
    if (ntx * nty > 65535) {
      fout = "too many tiles";
      return false;
    }
    siz.ntx = static_cast<int>(ntx);
    siz.nty = static_cast<int>(nty);
    hoofd.cs.assign(static_cast<size_t>(siz.n), CodStijl{});
    hoofd.q.assign(static_cast<size_t>(siz.n), Quant{});
    hoofd.roi.assign(static_cast<size_t>(siz.n), 0);
    max_werk = std::max<long long>(totaal, 1 << 20) * g.werk_per_pixel;
    max_stappen = (1 << 20) + 16 * static_cast<long long>(data_lengte);
    max_structuren = (1 << 18) + 4 * static_cast<long long>(data_lengte);
    return true;
  }

  bool codestroom(const uint8_t* d, size_t n, std::string& fout) {
    Lezer l{d, n, 0, false};
    if (l.u16() != 0xFF4F) {
      fout = "no codestream";
      return false;
    }
    bool siz_gezien = false, cod_gezien = false;
    std::vector<uint8_t> coc, qcc;
    // Main header.
    while (true) {
      if (!l.over(4)) {
        fout = "codestream ends in its header";
        return false;
      }
      uint32_t m = l.u16();
      if (m == 0xFF90) break;
      uint32_t len = l.u16();
      if (len < 2 || !l.over(len - 2)) {
        fout = "damaged marker segment";
        return false;
      }
      size_t eind = l.pos + len - 2;
      Lezer seg{d, eind, l.pos, false};
      if (m == 0xFF51) {
        if (siz_gezien || !lees_siz(seg, fout, n)) {
          if (fout.empty()) fout = "second SIZ";
          return false;
        }
        siz_gezien = true;
        coc.assign(static_cast<size_t>(siz.n), 0);
        qcc.assign(static_cast<size_t>(siz.n), 0);
      } else if (m == 0xFF60) {  // PPM
        if (len > 3) ppm.append(reinterpret_cast<const char*>(d + l.pos + 1), len - 3);
      } else if (siz_gezien) {
        if (m == 0xFF52) cod_gezien = true;
        if (!lees_parameter(m, seg, eind, siz.n, hoofd, coc, qcc)) {
          fout = "damaged coding parameters";
          return false;
        }
      }
      l.pos = eind;
    }
    if (!siz_gezien || !cod_gezien) {
      fout = "codestream without SIZ or COD";
      return false;
    }
    for (int c = 0; c < siz.n; ++c)
      if (hoofd.q[static_cast<size_t>(c)].waarden.empty()) {
        fout = "codestream without quantisation";
        return false;
      }
    tegels.resize(static_cast<size_t>(siz.ntx) * siz.nty);
    // The PPM headers in chunks, one per tile-part in stream order.
    size_t ppm_pos = 0;
    // Tile-parts.
    l.pos -= 2;
    while (l.over(12)) {
      size_t start = l.pos;
      uint32_t m = l.u16();
      if (m == 0xFFD9) break;
      if (m != 0xFF90) {
        beschadigd = true;
        break;
      }
      uint32_t len = l.u16();
      uint32_t isot = l.u16();
      uint32_t psot = l.u32();
      l.u8();
      l.u8();
      if (len != 10 || isot >= tegels.size()) {
        beschadigd = true;
        break;
      }
      size_t eind = psot == 0 ? n : start + psot;
      if (psot != 0 && psot < 14) {
        beschadigd = true;
        break;
      }
      if (eind > n) {
        beschadigd = true;
        eind = n;
      }
      auto& t = tegels[isot];
      if (!t.params_gezet) {
        t.p = hoofd;
        t.p.pocs = hoofd.pocs;
        t.eigen_coc.assign(static_cast<size_t>(siz.n), 0);
        t.eigen_qcc.assign(static_cast<size_t>(siz.n), 0);
        t.params_gezet = true;
      }
      bool sod = false;
      while (l.pos + 2 <= eind) {
        uint32_t mm = l.u16();
        if (mm == 0xFF93) {
          sod = true;
          break;
        }
        if (l.pos + 2 > eind) break;
        uint32_t ll = l.u16();
        if (ll < 2 || l.pos + ll - 2 > eind) break;
        size_t se = l.pos + ll - 2;
        Lezer seg{d, se, l.pos, false};
        if (mm == 0xFF61) {  // PPT
          if (ll > 3) t.ppt.append(reinterpret_cast<const char*>(d + l.pos + 1), ll - 3);
        } else if (!lees_parameter(mm, seg, se, siz.n, t.p, t.eigen_coc, t.eigen_qcc)) {
          beschadigd = true;
        }
        l.pos = se;
      }
      if (!sod) {
        beschadigd = true;
        l.pos = eind;
        continue;
      }
      TegelDeel deel;
      deel.begin = l.pos;
      size_t data_eind = eind;
      if (psot == 0 && data_eind >= l.pos + 2 && d[data_eind - 2] == 0xFF && d[data_eind - 1] == 0xD9) data_eind -= 2;
      deel.lengte = data_eind > l.pos ? data_eind - l.pos : 0;
      if (!ppm.empty()) {
        if (ppm_pos + 4 <= ppm.size()) {
          uint32_t nppm = be32(reinterpret_cast<const uint8_t*>(ppm.data() + ppm_pos));
          ppm_pos += 4;
          size_t neem = std::min<size_t>(nppm, ppm.size() - ppm_pos);
          deel.koppen = ppm.substr(ppm_pos, neem);
          ppm_pos += neem;
        }
      }
      t.delen.push_back(std::move(deel));
      l.pos = eind;
    }
    return true;
  }

  void maak_uit() {
    uit.resize(static_cast<size_t>(siz.n));
    for (int c = 0; c < siz.n; ++c) {
      auto& k = uit[static_cast<size_t>(c)];
      k.dx = siz.dx[c];
      k.dy = siz.dy[c];
      k.diepte = siz.diepte[c];
      k.met_teken = siz.teken[c];
      k.b = static_cast<int>(plafond_deling(siz.x1, k.dx) - plafond_deling(siz.x0, k.dx));
      k.h = static_cast<int>(plafond_deling(siz.y1, k.dy) - plafond_deling(siz.y0, k.dy));
    }
  }

  // Samples no tile reached: zero coefficients decode to the middle of the
  // range. The buffer is made only when a tile needs it, so that a tile
  // covering the whole component can hand over its own.
  static void vul_midden(Component& k) {
    if (!k.w.empty()) return;
    int32_t midden = k.met_teken ? 0 : (1 << (k.diepte - 1));
    k.w.assign(static_cast<size_t>(k.b) * k.h, midden);
  }

  // Counts n more precincts or code-blocks; false (and the image refused)
  // past the bound.
  bool maak_structuren(long long n) {
    structuren += n;
    if (structuren <= max_structuren) return true;
    weigering = "too many code-blocks for the image's data";
    return false;
  }

  bool bouw_comp(TegelComp& tc, int c, int64_t tx0, int64_t ty0, int64_t tx1, int64_t ty1, const Params& p) {
    tc.cs = p.cs[static_cast<size_t>(c)];
    tc.q = p.q[static_cast<size_t>(c)];
    tc.roi = p.roi[static_cast<size_t>(c)];
    int dx = siz.dx[c], dy = siz.dy[c];
    tc.x0 = plafond_deling(tx0, dx);
    tc.y0 = plafond_deling(ty0, dy);
    tc.x1 = plafond_deling(tx1, dx);
    tc.y1 = plafond_deling(ty1, dy);
    int nl = tc.cs.niveaus;
    tc.res.resize(static_cast<size_t>(nl) + 1);
    long long precincten = 0;
    for (int r = 0; r <= nl; ++r) {
      auto& R = tc.res[static_cast<size_t>(r)];
      int64_t s = int64_t(1) << (nl - r);
      R.x0 = plafond_deling(tc.x0, s);
      R.y0 = plafond_deling(tc.y0, s);
      R.x1 = plafond_deling(tc.x1, s);
      R.y1 = plafond_deling(tc.y1, s);
      R.ppx = tc.cs.ppx[static_cast<size_t>(r)];
      R.ppy = tc.cs.ppy[static_cast<size_t>(r)];
      R.xcb = std::min(tc.cs.xcb, r > 0 ? R.ppx - 1 : R.ppx);
      R.ycb = std::min(tc.cs.ycb, r > 0 ? R.ppy - 1 : R.ppy);
      if (R.x1 > R.x0 && R.y1 > R.y0) {
        R.px0 = vloer_deling(R.x0, int64_t(1) << R.ppx);
        R.py0 = vloer_deling(R.y0, int64_t(1) << R.ppy);
        R.npx = static_cast<int>(plafond_deling(R.x1, int64_t(1) << R.ppx) - R.px0);
        R.npy = static_cast<int>(plafond_deling(R.y1, int64_t(1) << R.ppy) - R.py0);
      }
      precincten += static_cast<long long>(R.npx) * R.npy;
      if (precincten > (1 << 20)) return false;
      // Sub-bands.
      int nb = r == 0 ? nl : nl - r + 1;
      int eerste = r == 0 ? 0 : 1, laatste = r == 0 ? 0 : 3;
      for (int soort = eerste; soort <= laatste; ++soort) {
        Band B;
        B.soort = soort;
        int64_t xo = (soort == 1 || soort == 3) ? 1 : 0, yo = (soort == 2 || soort == 3) ? 1 : 0;
        int64_t sb = int64_t(1) << nb, half = nb > 0 ? (int64_t(1) << (nb - 1)) : 0;
        B.x0 = plafond_deling(tc.x0 - half * xo, sb);
        B.y0 = plafond_deling(tc.y0 - half * yo, sb);
        B.x1 = plafond_deling(tc.x1 - half * xo, sb);
        B.y1 = plafond_deling(tc.y1 - half * yo, sb);
        if (r == 0) {
          B.x0 = R.x0;
          B.y0 = R.y0;
          B.x1 = R.x1;
          B.y1 = R.y1;
        }
        // Quantisation.
        size_t qi = r == 0 ? 0 : static_cast<size_t>(3 * (r - 1) + soort);
        const auto& qw = tc.q.waarden;
        int eps = 0, mu = 0;
        if (tc.q.stijl == 0) {
          eps = qw[std::min(qi, qw.size() - 1)];
        } else if (tc.q.stijl == 1) {
          eps = (qw[0] >> 11) - nl + nb;
          mu = qw[0] & 0x7FF;
        } else {
          uint16_t v = qw[std::min(qi, qw.size() - 1)];
          eps = v >> 11;
          mu = v & 0x7FF;
        }
        if (eps < 0) eps = 0;
        B.mb = tc.q.wacht + eps - 1 + tc.roi;
        int winst = soort == 0 ? 0 : (soort == 3 ? 2 : 1);
        int rb = siz.diepte[c] + winst;
        B.stap = static_cast<float>(std::ldexp(1.0 + mu / 2048.0, rb - eps));
        size_t grootte = static_cast<size_t>(std::max<int64_t>(0, B.x1 - B.x0)) *
                         static_cast<size_t>(std::max<int64_t>(0, B.y1 - B.y0));
        (void)grootte;
        if (r > 0) {
          const auto& V = tc.res[static_cast<size_t>(r - 1)];
          int64_t lw = V.x1 - V.x0, lh = V.y1 - V.y0;
          B.ox = (soort & 1) ? lw : 0;
          B.oy = (soort & 2) ? lh : 0;
          // The bands fill the resolution exactly; anything else is not ours to place.
          if (B.ox + std::max<int64_t>(0, B.x1 - B.x0) > std::max<int64_t>(0, R.x1 - R.x0) ||
              B.oy + std::max<int64_t>(0, B.y1 - B.y0) > std::max<int64_t>(0, R.y1 - R.y0))
            return false;
        }
        R.banden.push_back(std::move(B));
      }
      // Precincts and their code-blocks.
      if (!maak_structuren(static_cast<long long>(R.npx) * R.npy)) return false;
      R.prec.resize(static_cast<size_t>(R.npx) * R.npy);
      for (int py = 0; py < R.npy; ++py)
        for (int px = 0; px < R.npx; ++px) {
          auto& P = R.prec[static_cast<size_t>(py) * R.npx + px];
          int64_t rx0 = (R.px0 + px) << R.ppx, ry0 = (R.py0 + py) << R.ppy;
          int64_t rx1 = rx0 + (int64_t(1) << R.ppx), ry1 = ry0 + (int64_t(1) << R.ppy);
          int64_t schaal = int64_t(1) << (nl - r);
          P.kx = (rx0 < R.x0) ? tx0 : rx0 * schaal * dx;
          P.ky = (ry0 < R.y0) ? ty0 : ry0 * schaal * dy;
          for (auto& B : R.banden) {
            PrecBand pb;
            int64_t bx0 = rx0, by0 = ry0, bx1 = rx1, by1 = ry1;
            if (r > 0) {
              bx0 = rx0 / 2;
              by0 = ry0 / 2;
              bx1 = rx1 / 2;
              by1 = ry1 / 2;
            }
            bx0 = std::max(bx0, B.x0);
            by0 = std::max(by0, B.y0);
            bx1 = std::min(bx1, B.x1);
            by1 = std::min(by1, B.y1);
            if (bx1 > bx0 && by1 > by0) {
              int64_t cx0 = vloer_deling(bx0, int64_t(1) << R.xcb), cy0 = vloer_deling(by0, int64_t(1) << R.ycb);
              int64_t cx1 = plafond_deling(bx1, int64_t(1) << R.xcb), cy1 = plafond_deling(by1, int64_t(1) << R.ycb);
              pb.cx0 = static_cast<int>(cx0);
              pb.cy0 = static_cast<int>(cy0);
              pb.ncx = static_cast<int>(cx1 - cx0);
              pb.ncy = static_cast<int>(cy1 - cy0);
              if (!maak_structuren(static_cast<long long>(pb.ncx) * pb.ncy)) return false;
              pb.blokken.resize(static_cast<size_t>(pb.ncx) * pb.ncy);
              for (int j = 0; j < pb.ncy; ++j)
                for (int i = 0; i < pb.ncx; ++i) {
                  auto& cb = pb.blokken[static_cast<size_t>(j) * pb.ncx + i];
                  cb.x0 = static_cast<int>(std::max(bx0, (cx0 + i) << R.xcb));
                  cb.y0 = static_cast<int>(std::max(by0, (cy0 + j) << R.ycb));
                  cb.x1 = static_cast<int>(std::min(bx1, (cx0 + i + 1) << R.xcb));
                  cb.y1 = static_cast<int>(std::min(by1, (cy0 + j + 1) << R.ycb));
                }
              pb.incl.maak(pb.ncx, pb.ncy);
              pb.nul.maak(pb.ncx, pb.ncy);
            }
            P.banden.push_back(std::move(pb));
          }
        }
    }
    // The buffer last, once the structures were found within bounds.
    size_t grootte_tc = static_cast<size_t>(std::max<int64_t>(0, tc.x1 - tc.x0)) *
                        static_cast<size_t>(std::max<int64_t>(0, tc.y1 - tc.y0));
    if (tc.cs.omkeerbaar) tc.iw.assign(grootte_tc, 0);
    else tc.fw.assign(grootte_tc, 0.0f);
    return true;
  }

  // A decoded code-block's coefficients into the tile-component's buffer,
  // row by row.
  static void plaats_blok(TegelComp& tc, const Band& B, const Codeblok& cb, BlokWerk& bw) {
    int w = cb.x1 - cb.x0, h = cb.y1 - cb.y0;
    int64_t W = tc.x1 - tc.x0;
    uint32_t* mag = bw.mag.data();
    const uint8_t* neg = bw.neg.data();
    if (tc.roi > 0 && tc.roi < 31) {
      // Region of interest: what lies above the background's planes is shifted down.
      uint32_t drempel = 1u << (tc.roi + 1);
      for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
        if (mag[i] >= drempel) mag[i] >>= tc.roi;
    }
    const float stap = B.stap;
    for (int y = 0; y < h; ++y) {
      const uint32_t* m = mag + static_cast<size_t>(y) * w;
      const uint8_t* ng = neg + static_cast<size_t>(y) * w;
      size_t o = static_cast<size_t>((B.oy + cb.y0 - B.y0 + y) * W + (B.ox + cb.x0 - B.x0));
      if (tc.cs.omkeerbaar) {
        int32_t* d = tc.iw.data() + o;
        for (int x = 0; x < w; ++x) {
          int32_t v = static_cast<int32_t>(std::min<uint32_t>(m[x] >> 1, INT32_MAX / 2));
          d[x] = ng[x] ? -v : v;
        }
      } else {
        float* d = tc.fw.data() + o;
        for (int x = 0; x < w; ++x) {
          float v = static_cast<float>(m[x]) * 0.5f * stap;
          d[x] = ng[x] ? -v : v;
        }
      }
    }
  }

  void decodeer_tegel(int ti) {
    auto& t = tegels[static_cast<size_t>(ti)];
    if (!t.params_gezet || t.delen.empty()) {
      beschadigd = true;
      return;
    }
    const Params& p = t.p;
    int tx = ti % siz.ntx, ty = ti / siz.ntx;
    int64_t tx0 = std::max<int64_t>(siz.tx0 + int64_t(tx) * siz.tw, siz.x0);
    int64_t ty0 = std::max<int64_t>(siz.ty0 + int64_t(ty) * siz.th, siz.y0);
    int64_t tx1 = std::min<int64_t>(siz.tx0 + int64_t(tx + 1) * siz.tw, siz.x1);
    int64_t ty1 = std::min<int64_t>(siz.ty0 + int64_t(ty + 1) * siz.th, siz.y1);
    std::vector<TegelComp> tcs(static_cast<size_t>(siz.n));
    for (int c = 0; c < siz.n; ++c)
      if (!bouw_comp(tcs[static_cast<size_t>(c)], c, tx0, ty0, tx1, ty1, p)) {
        beschadigd = true;
        return;
      }
    // The tile's data, and its packet headers when they are kept apart.
    std::string data, koppen;
    bool apart = !t.ppt.empty();
    for (auto& deel : t.delen) {
      data.append(reinterpret_cast<const char*>(brondata + deel.begin), deel.lengte);
      if (!deel.koppen.empty()) {
        koppen += deel.koppen;
        apart = true;
      }
    }
    if (!t.ppt.empty()) koppen = t.ppt;
    Bron lijf{reinterpret_cast<const uint8_t*>(data.data()), data.size(), 0};
    Bron kop = apart ? Bron{reinterpret_cast<const uint8_t*>(koppen.data()), koppen.size(), 0} : lijf;
    bool op = false;
    // One step of a walk; past the bound the walk ends and the image is refused.
    auto stap = [&](long long n = 1) {
      stappen += n;
      if (stappen <= max_stappen) return true;
      weigering = "too many packets for the image's data";
      op = true;
      return false;
    };
    auto pakket = [&](int c, int r, int pi, int l) {
      if (op || !stap()) return;
      auto& tc = tcs[static_cast<size_t>(c)];
      if (r > tc.cs.niveaus) return;
      auto& R = tc.res[static_cast<size_t>(r)];
      auto& P = R.prec[static_cast<size_t>(pi)];
      if (P.volgende_laag != l) return;
      P.volgende_laag = l + 1;
      if (!lees_pakket(R, P, l, tc.cs.blokstijl, kop, lijf, !apart, p.sop, p.eph, beschadigd)) op = true;
    };
    int max_r = 0;
    for (auto& tc : tcs) max_r = std::max(max_r, tc.cs.niveaus + 1);
    std::vector<Poc> pocs = p.pocs;
    if (pocs.empty()) pocs.push_back(Poc{0, 0, p.lagen, max_r, siz.n, p.volgorde});
    // The precincts in the order of their place on the reference grid.
    struct Plek {
      int64_t y, x;
      int c, r, p;
    };
    std::vector<Plek> plekken;
    for (int c = 0; c < siz.n; ++c)
      for (int r = 0; r <= tcs[static_cast<size_t>(c)].cs.niveaus; ++r) {
        auto& R = tcs[static_cast<size_t>(c)].res[static_cast<size_t>(r)];
        for (size_t i = 0; i < R.prec.size(); ++i)
          plekken.push_back({R.prec[i].ky, R.prec[i].kx, c, r, static_cast<int>(i)});
      }
    for (auto& q : pocs) {
      if (op) break;
      int lye = std::min(q.lye, p.lagen), re = std::min(q.re, max_r), ce = std::min(q.ce, siz.n);
      auto aantal = [&](int c, int r) -> int {
        auto& tc = tcs[static_cast<size_t>(c)];
        if (r > tc.cs.niveaus) return 0;
        return static_cast<int>(tc.res[static_cast<size_t>(r)].prec.size());
      };
      switch (q.volgorde) {
        case 0:  // layer, resolution, component, position
          for (int l = 0; l < lye && !op && stap(); ++l)
            for (int r = q.rs; r < re && !op && stap(); ++r)
              for (int c = q.cs; c < ce && !op && stap(); ++c)
                for (int i = 0; i < aantal(c, r) && !op; ++i) pakket(c, r, i, l);
          break;
        case 1:  // resolution, layer, component, position
          for (int r = q.rs; r < re && !op && stap(); ++r)
            for (int l = 0; l < lye && !op && stap(); ++l)
              for (int c = q.cs; c < ce && !op && stap(); ++c)
                for (int i = 0; i < aantal(c, r) && !op; ++i) pakket(c, r, i, l);
          break;
        default: {
          if (!stap(static_cast<long long>(plekken.size()))) break;
          std::vector<Plek> v;
          for (auto& pl : plekken)
            if (pl.r >= q.rs && pl.r < re && pl.c >= q.cs && pl.c < ce) v.push_back(pl);
          auto sleutel = [&](const Plek& a) {
            if (q.volgorde == 2) return std::make_tuple(int64_t(a.r), a.y, a.x, int64_t(a.c), int64_t(a.p));
            if (q.volgorde == 3) return std::make_tuple(a.y, a.x, int64_t(a.c), int64_t(a.r), int64_t(a.p));
            return std::make_tuple(int64_t(a.c), a.y, a.x, int64_t(a.r), int64_t(a.p));
          };
          std::sort(v.begin(), v.end(), [&](const Plek& a, const Plek& b) { return sleutel(a) < sleutel(b); });
          for (size_t i = 0; i < v.size() && !op; ++i)
            for (int l = 0; l < lye && !op; ++l) pakket(v[i].c, v[i].r, v[i].p, l);
        }
      }
    }
    // Code-blocks.
    BlokWerk bw;
    for (auto& tc : tcs) {
      for (auto& R : tc.res)
        for (auto& P : R.prec)
          for (size_t bi = 0; bi < P.banden.size(); ++bi) {
            auto& B = R.banden[bi];
            for (auto& cb : P.banden[bi].blokken) {
              if (cb.passes == 0) continue;
              int w = cb.x1 - cb.x0, h = cb.y1 - cb.y0;
              werk += static_cast<long long>(w) * h * cb.passes;
              if (werk > max_werk) {
                beschadigd = true;
                continue;
              }
              int vlak = B.mb - 1 - cb.nul_vlakken;
              BlokIn in{cb.data.data(), cb.data.size(), cb.segs.data(), cb.segs.size(), w, h, B.soort,
                        tc.cs.blokstijl, vlak, cb.passes};
              if (!decodeer_blok(in, bw)) beschadigd = true;
              plaats_blok(tc, B, cb, bw);
            }
          }
    }
    // Wavelets.
    for (auto& tc : tcs) {
      if (tc.cs.omkeerbaar) idwt<Lift53>(tc, tc.iw);
      else idwt<Lift97>(tc, tc.fw);
    }
    // Component transform.
    size_t n0 = static_cast<size_t>((tcs[0].x1 - tcs[0].x0) * (tcs[0].y1 - tcs[0].y0));
    if (p.mct && siz.n >= 3) {
      bool gelijk = true;
      for (int c = 1; c < 3; ++c)
        if (tcs[c].x0 != tcs[0].x0 || tcs[c].x1 != tcs[0].x1 || tcs[c].y0 != tcs[0].y0 || tcs[c].y1 != tcs[0].y1 ||
            tcs[c].cs.omkeerbaar != tcs[0].cs.omkeerbaar)
          gelijk = false;
      if (gelijk && tcs[0].cs.omkeerbaar) {
        for (size_t i = 0; i < n0; ++i) {
          int64_t y0 = tcs[0].iw[i], y1 = tcs[1].iw[i], y2 = tcs[2].iw[i];
          int64_t gg = y0 - ((y2 + y1) >> 2);
          tcs[0].iw[i] = verzadig(y2 + gg);
          tcs[1].iw[i] = verzadig(gg);
          tcs[2].iw[i] = verzadig(y1 + gg);
        }
      } else if (gelijk) {
        for (size_t i = 0; i < n0; ++i) {
          float y0 = tcs[0].fw[i], cb = tcs[1].fw[i], cr = tcs[2].fw[i];
          tcs[0].fw[i] = y0 + 1.402f * cr;
          tcs[1].fw[i] = y0 - 0.344136f * cb - 0.714136f * cr;
          tcs[2].fw[i] = y0 + 1.772f * cb;
        }
      } else {
        beschadigd = true;
      }
    }
    // Level shift, clipping and placing the tile.
    for (int c = 0; c < siz.n; ++c) {
      auto& tc = tcs[static_cast<size_t>(c)];
      auto& k = uit[static_cast<size_t>(c)];
      int64_t ox = plafond_deling(siz.x0, k.dx), oy = plafond_deling(siz.y0, k.dy);
      int d = k.diepte;
      int32_t lo = k.met_teken ? -(1 << (d - 1)) : 0, hi = k.met_teken ? (1 << (d - 1)) - 1 : (1 << d) - 1;
      int32_t schuif = k.met_teken ? 0 : (1 << (d - 1));
      int64_t w = tc.x1 - tc.x0;
      if (k.w.empty() && tc.cs.omkeerbaar && tc.x0 == ox && tc.y0 == oy && w == k.b && tc.y1 - tc.y0 == k.h &&
          tc.iw.size() == static_cast<size_t>(k.b) * k.h) {
        for (auto& v : tc.iw) v = static_cast<int32_t>(std::clamp<int64_t>(int64_t(v) + schuif, lo, hi));
        k.w = std::move(tc.iw);
        continue;
      }
      vul_midden(k);
      // The columns of the tile that fall inside the image.
      int64_t xa = std::max(tc.x0, ox), xb = std::min(tc.x1, ox + k.b);
      for (int64_t y = tc.y0; y < tc.y1; ++y) {
        int64_t uy = y - oy;
        if (uy < 0 || uy >= k.h) continue;
        size_t rij = static_cast<size_t>((y - tc.y0) * w);
        int32_t* doel = k.w.data() + static_cast<size_t>(uy * k.b);
        if (tc.cs.omkeerbaar) {
          const int32_t* bron = tc.iw.data() + rij;
          for (int64_t x = xa; x < xb; ++x)
            doel[x - ox] = static_cast<int32_t>(std::clamp<int64_t>(int64_t(bron[x - tc.x0]) + schuif, lo, hi));
        } else {
          const float* bron = tc.fw.data() + rij;
          for (int64_t x = xa; x < xb; ++x) {
            float f = bron[x - tc.x0];
            int64_t v = std::isnan(f) ? 0 : std::lrint(std::clamp(f, -1e9f, 1e9f));
            doel[x - ox] = static_cast<int32_t>(std::clamp<int64_t>(v + schuif, lo, hi));
          }
        }
      }
      // Placed: the next component's image buffer need not sit beside this one.
      std::vector<int32_t>().swap(tc.iw);
      std::vector<float>().swap(tc.fw);
    }
  }

  const uint8_t* brondata = nullptr;
};

// ---------------------------------------------------------------- JP2 boxes

struct Jp2 {
  size_t code_begin = 0, code_lengte = 0;
  bool gevonden = false;
  int kleur_methode = 0, enumcs = 0;
  // Palette.
  int ne = 0;
  std::vector<int> pclr_diepte;
  std::vector<bool> pclr_teken;
  std::vector<int32_t> pclr;  // ne * columns
  struct Map {
    int cmp, mtyp, pcol;
  };
  std::vector<Map> cmap;
  struct Def {
    int cn, typ, asoc;
  };
  std::vector<Def> cdef;
};

void lees_dozen(const uint8_t* d, size_t begin, size_t eind, Jp2& j, int diepte) {
  size_t pos = begin;
  while (pos + 8 <= eind && diepte < 4) {
    uint64_t len = be32(d + pos);
    uint32_t soort = be32(d + pos + 4);
    size_t kop = 8;
    if (len == 1) {
      if (pos + 16 > eind) return;
      len = (uint64_t(be32(d + pos + 8)) << 32) | be32(d + pos + 12);
      kop = 16;
    } else if (len == 0) {
      len = eind - pos;
    }
    if (len < kop || len > eind - pos) len = eind - pos;  // a cut-off last box
    size_t ib = pos + kop, ie = pos + static_cast<size_t>(len);
    size_t il = ie - ib;
    const uint8_t* q = d + ib;
    if (soort == 0x6A703268) {  // jp2h
      lees_dozen(d, ib, ie, j, diepte + 1);
    } else if (soort == 0x6A703263 && !j.gevonden) {  // jp2c
      j.code_begin = ib;
      j.code_lengte = il;
      j.gevonden = true;
    } else if (soort == 0x636F6C72 && j.kleur_methode == 0 && il >= 3) {  // colr
      j.kleur_methode = q[0];
      if (j.kleur_methode == 1 && il >= 7) j.enumcs = static_cast<int>(be32(q + 3));
    } else if (soort == 0x70636C72 && il >= 3) {  // pclr
      int ne = static_cast<int>(be16(q)), npc = q[2];
      if (ne >= 1 && ne <= 1024 && npc >= 1 && il >= 3u + npc) {
        size_t p = 3 + npc;
        std::vector<int> dp;
        std::vector<bool> tk;
        size_t per = 0;
        for (int i = 0; i < npc; ++i) {
          dp.push_back(std::min((q[3 + i] & 0x7F) + 1, 16));
          tk.push_back(q[3 + i] & 0x80);
          per += (static_cast<size_t>(dp.back()) + 7) / 8;
        }
        if (p + per * ne <= il) {
          j.ne = ne;
          j.pclr_diepte = dp;
          j.pclr_teken = tk;
          j.pclr.assign(static_cast<size_t>(ne) * npc, 0);
          for (int e = 0; e < ne; ++e)
            for (int i = 0; i < npc; ++i) {
              int bytes = (dp[i] + 7) / 8;
              uint32_t v = 0;
              for (int b = 0; b < bytes; ++b) v = (v << 8) | q[p++];
              j.pclr[static_cast<size_t>(e) * npc + i] = static_cast<int32_t>(v & ((1u << dp[i]) - 1));
            }
        }
      }
    } else if (soort == 0x636D6170) {  // cmap
      j.cmap.clear();
      for (size_t p = 0; p + 4 <= il; p += 4) j.cmap.push_back({static_cast<int>(be16(q + p)), q[p + 2], q[p + 3]});
    } else if (soort == 0x63646566 && il >= 2) {  // cdef
      size_t n = be16(q);
      j.cdef.clear();
      for (size_t i = 0; i < n && 2 + 6 * i + 6 <= il; ++i) {
        const uint8_t* e = q + 2 + 6 * i;
        j.cdef.push_back({static_cast<int>(be16(e)), static_cast<int>(be16(e + 2)), static_cast<int>(be16(e + 4))});
      }
    }
    pos = ie;
  }
}

void pas_jp2_toe(Beeld& b, const Jp2& j) {
  if (j.kleur_methode == 1) {
    if (j.enumcs == 16) b.kleuren = Kleuren::Srgb;
    else if (j.enumcs == 17) b.kleuren = Kleuren::Grijs;
    else if (j.enumcs == 18) b.kleuren = Kleuren::Sycc;
    else if (j.enumcs == 12) b.kleuren = Kleuren::Cmyk;
  }
  // Palette.
  if (j.ne > 0 && !j.cmap.empty()) {
    std::vector<Component> nieuw;
    int npc = static_cast<int>(j.pclr_diepte.size());
    for (auto& m : j.cmap) {
      if (m.cmp >= static_cast<int>(b.comps.size())) continue;
      const Component& bron = b.comps[static_cast<size_t>(m.cmp)];
      if (m.mtyp == 1 && m.pcol < npc) {
        Component k = bron;
        k.diepte = j.pclr_diepte[static_cast<size_t>(m.pcol)];
        k.met_teken = j.pclr_teken[static_cast<size_t>(m.pcol)];
        for (auto& v : k.w) {
          int i = std::clamp(v, 0, j.ne - 1);
          v = j.pclr[static_cast<size_t>(i) * npc + m.pcol];
        }
        nieuw.push_back(std::move(k));
      } else {
        nieuw.push_back(bron);
      }
    }
    if (!nieuw.empty()) {
      b.comps = std::move(nieuw);
      b.palet_toegepast = true;
    }
  }
  int n = static_cast<int>(b.comps.size());
  int kleur = b.kleuren == Kleuren::Grijs ? 1 : (b.kleuren == Kleuren::Onbekend ? (n >= 3 ? 3 : 1) : 3);
  if (b.kleuren == Kleuren::Cmyk) kleur = 4;
  kleur = std::min(kleur, n);
  b.kleur_kanalen = kleur;
  // Without channel definitions, a channel after the colour ones is taken
  // as opacity.
  if (n > kleur) b.alfa = kleur;
  if (!j.cdef.empty()) {
    std::vector<Component> kleuren(static_cast<size_t>(kleur));
    std::vector<bool> gezet(static_cast<size_t>(kleur), false);
    int alfa = -1;
    bool voor = false;
    for (auto& d : j.cdef) {
      if (d.cn >= n) continue;
      if (d.typ == 0 && d.asoc >= 1 && d.asoc <= kleur && !gezet[static_cast<size_t>(d.asoc - 1)]) {
        kleuren[static_cast<size_t>(d.asoc - 1)] = b.comps[static_cast<size_t>(d.cn)];
        gezet[static_cast<size_t>(d.asoc - 1)] = true;
      } else if ((d.typ == 1 || d.typ == 2) && alfa < 0) {
        alfa = d.cn;
        voor = d.typ == 2;
      }
    }
    bool alles = std::all_of(gezet.begin(), gezet.end(), [](bool v) { return v; });
    if (alles) {
      std::vector<Component> rest;
      if (alfa >= 0) rest.push_back(b.comps[static_cast<size_t>(alfa)]);
      for (auto& k : rest) kleuren.push_back(std::move(k));
      b.comps = std::move(kleuren);
      b.alfa = alfa >= 0 ? kleur : -1;
      b.alfa_voorvermenigvuldigd = voor;
    }
  }
}

}  // namespace

std::optional<Beeld> decodeer(std::string_view data, const Grenzen& grenzen, std::string* fout) {
  std::string f;
  auto* d = reinterpret_cast<const uint8_t*>(data.data());
  size_t n = data.size();
  Jp2 jp2;
  size_t begin = 0, lengte = n;
  if (n >= 12 && be32(d) == 12 && be32(d + 4) == 0x6A502020) {
    lees_dozen(d, 0, n, jp2, 0);
    if (!jp2.gevonden) {
      if (fout) *fout = "JP2 file without codestream";
      return std::nullopt;
    }
    begin = jp2.code_begin;
    lengte = jp2.code_lengte;
  }
  Decoder dec(grenzen);
  dec.brondata = d + begin;
  if (!dec.codestroom(d + begin, lengte, f)) {
    if (fout) *fout = f;
    return std::nullopt;
  }
  dec.maak_uit();
  for (int t = 0; t < static_cast<int>(dec.tegels.size()) && dec.weigering.empty(); ++t) dec.decodeer_tegel(t);
  if (!dec.weigering.empty()) {
    if (fout) *fout = dec.weigering;
    return std::nullopt;
  }
  for (auto& k : dec.uit) Decoder::vul_midden(k);
  Beeld b;
  b.b = static_cast<int>(dec.siz.x1 - dec.siz.x0);
  b.h = static_cast<int>(dec.siz.y1 - dec.siz.y0);
  b.comps = std::move(dec.uit);
  b.beschadigd = dec.beschadigd;
  pas_jp2_toe(b, jp2);
  return b;
}

Pixelblok naar_rgba(const Beeld& beeld, const Weergave& w) {
  size_t n = static_cast<size_t>(beeld.b) * beeld.h;
  Pixelblok uit(n * 4);
  std::memset(uit.data(), 255, uit.size());
  int nc = static_cast<int>(beeld.comps.size());
  if (nc == 0) return uit;
  int kleur = beeld.kleur_kanalen > 0 ? beeld.kleur_kanalen : std::min(nc, 3);
  if (w.ruimte_n > 0) kleur = std::min(w.ruimte_n, nc);
  int alfa = w.smask_in_data == 0 ? -1 : beeld.alfa;
  bool voor = w.smask_in_data == 2 || beeld.alfa_voorvermenigvuldigd;
  // Per pixel column and row, the sample's index in each component.
  struct As {
    std::vector<int> x, y;
  };
  std::vector<As> assen(static_cast<size_t>(nc));
  for (int c = 0; c < nc; ++c) {
    const auto& k = beeld.comps[static_cast<size_t>(c)];
    auto& a = assen[static_cast<size_t>(c)];
    a.x.resize(static_cast<size_t>(beeld.b));
    a.y.resize(static_cast<size_t>(beeld.h));
    for (int x = 0; x < beeld.b; ++x)
      a.x[static_cast<size_t>(x)] = k.b > 0 ? std::clamp(static_cast<int>(static_cast<long long>(x) * k.b / beeld.b), 0, k.b - 1) : 0;
    for (int y = 0; y < beeld.h; ++y)
      a.y[static_cast<size_t>(y)] = k.h > 0 ? std::clamp(static_cast<int>(static_cast<long long>(y) * k.h / beeld.h), 0, k.h - 1) : 0;
  }
  // Component c's sample at pixel (x, y), unsigned.
  auto monster = [&](int c, int x, int y) -> int32_t {
    const auto& k = beeld.comps[static_cast<size_t>(c)];
    if (k.w.empty()) return 0;
    const auto& a = assen[static_cast<size_t>(c)];
    int32_t v = k.w[static_cast<size_t>(a.y[static_cast<size_t>(y)]) * k.b + a.x[static_cast<size_t>(x)]];
    if (k.met_teken) v += 1 << (k.diepte - 1);
    return v;
  };
  auto schaal = [&](int c, int32_t v) { return v / static_cast<double>((1 << beeld.comps[static_cast<size_t>(c)].diepte) - 1); };
  // Colour channel j's value from its sample, through /Decode.
  auto kanaal = [&](int j, int32_t s) -> double {
    double v = w.index ? s : schaal(j, s);
    if (2 * static_cast<size_t>(j) + 1 < w.decode.size()) {
      double lo = w.decode[2 * static_cast<size_t>(j)], hi = w.decode[2 * static_cast<size_t>(j) + 1];
      if (w.index) v = lo + v * (hi - lo) / std::max(1, (1 << beeld.comps[static_cast<size_t>(j)].diepte) - 1);
      else v = lo + v * (hi - lo);
    }
    return v;
  };
  auto naar_kleur = [&](double* c, double& r, double& g, double& b) {
    if (w.ruimte_n > 0 && w.naar_rgb) {
      for (int j = kleur; j < w.ruimte_n && j < 8; ++j) c[j] = 0;
      w.naar_rgb(c, r, g, b);
    } else if (kleur >= 4 && beeld.kleuren == Kleuren::Cmyk) {
      r = (1 - c[0]) * (1 - c[3]);
      g = (1 - c[1]) * (1 - c[3]);
      b = (1 - c[2]) * (1 - c[3]);
    } else if (kleur >= 3 && beeld.kleuren == Kleuren::Sycc) {
      double yy = c[0], cb = c[1] - 0.5, cr = c[2] - 0.5;
      r = yy + 1.402 * cr;
      g = yy - 0.344136 * cb - 0.714136 * cr;
      b = yy + 1.772 * cb;
    } else if (kleur >= 3) {
      r = c[0];
      g = c[1];
      b = c[2];
    } else {
      r = g = b = c[0];
    }
  };
  // With one colour channel and more pixels than sample values, each
  // value's colour is worked out once.
  std::vector<std::array<double, 3>> tabel;
  if (kleur == 1 && beeld.comps[0].diepte <= 16 && (size_t(1) << beeld.comps[0].diepte) * 4 <= n) {
    tabel.resize(size_t(1) << beeld.comps[0].diepte);
    double c[8] = {};
    for (size_t v = 0; v < tabel.size(); ++v) {
      c[0] = kanaal(0, static_cast<int32_t>(v));
      naar_kleur(c, tabel[v][0], tabel[v][1], tabel[v][2]);
    }
  }
  auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
  // Without premultiplied opacity to undo, straight to the bytes.
  std::vector<std::array<uint8_t, 3>> tabel8;
  if (!tabel.empty() && !(voor && alfa >= 0)) {
    tabel8.resize(tabel.size());
    for (size_t v = 0; v < tabel.size(); ++v)
      for (int j = 0; j < 3; ++j) tabel8[v][static_cast<size_t>(j)] = byte(tabel[v][static_cast<size_t>(j)]);
  }
  const bool met_alfa = alfa >= 0 && alfa < nc;
  // One pixel the long way, from its sample of the first component.
  auto pixel = [&](int x, int y, int32_t s0, uint8_t* d) {
    double c[8], r, g, b;
    if (!tabel.empty() && s0 >= 0 && static_cast<size_t>(s0) < tabel.size()) {
      r = tabel[static_cast<size_t>(s0)][0];
      g = tabel[static_cast<size_t>(s0)][1];
      b = tabel[static_cast<size_t>(s0)][2];
    } else {
      for (int j = 0; j < kleur && j < 8; ++j) c[j] = kanaal(j, j == 0 ? s0 : monster(j, x, y));
      naar_kleur(c, r, g, b);
    }
    double a = met_alfa ? schaal(alfa, monster(alfa, x, y)) : 1.0;
    if (voor && alfa >= 0 && a > 0) {
      r /= a;
      g /= a;
      b /= a;
    }
    d[0] = byte(r);
    d[1] = byte(g);
    d[2] = byte(b);
    d[3] = byte(a);
  };
  const auto& k0 = beeld.comps[0];
  const auto& a0 = assen[0];
  const int32_t schuif0 = k0.met_teken ? 1 << (k0.diepte - 1) : 0;
  for (int y = 0; y < beeld.h; ++y) {
    const int32_t* rij = k0.w.empty() ? nullptr : k0.w.data() + static_cast<size_t>(a0.y[static_cast<size_t>(y)]) * k0.b;
    uint8_t* d = &uit[static_cast<size_t>(y) * beeld.b * 4];
    for (int x = 0; x < beeld.b; ++x, d += 4) {
      int32_t s0 = rij ? rij[a0.x[static_cast<size_t>(x)]] + schuif0 : 0;
      if (!tabel8.empty() && s0 >= 0 && static_cast<size_t>(s0) < tabel8.size()) {
        const auto& t = tabel8[static_cast<size_t>(s0)];
        d[0] = t[0];
        d[1] = t[1];
        d[2] = t[2];
        if (met_alfa) d[3] = byte(schaal(alfa, monster(alfa, x, y)));
      } else {
        pixel(x, y, s0, d);
      }
    }
  }
  return uit;
}

bool lees_afmetingen(std::string_view data, int& b, int& h, int& n) {
  auto* d = reinterpret_cast<const uint8_t*>(data.data());
  size_t begin = 0, lengte = data.size();
  if (data.size() >= 12 && be32(d) == 12 && be32(d + 4) == 0x6A502020) {
    Jp2 j;
    lees_dozen(d, 0, data.size(), j, 0);
    if (!j.gevonden) return false;
    begin = j.code_begin;
    lengte = j.code_lengte;
  }
  if (lengte < 6 + 38 || be16(d + begin) != 0xFF4F || be16(d + begin + 2) != 0xFF51) return false;
  Lezer l{d + begin, lengte, 6, false};
  Grenzen g;
  Decoder dec(g);
  std::string f;
  if (!dec.lees_siz(l, f, data.size())) return false;
  b = static_cast<int>(dec.siz.x1 - dec.siz.x0);
  h = static_cast<int>(dec.siz.y1 - dec.siz.y0);
  n = dec.siz.n;
  return true;
}

}  // namespace pdfmotor::jpx
