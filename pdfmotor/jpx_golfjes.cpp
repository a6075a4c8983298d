// The inverse wavelet transforms of JPEG 2000: the reversible 5-3 and the
// irreversible 9-7, run on several columns side by side.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pdfmotor/jpx_delen.h"

namespace pdfmotor::jpx {

namespace {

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

}  // namespace

void idwt_53(TegelComp& tc) { idwt<Lift53>(tc, tc.iw); }
void idwt_97(TegelComp& tc) { idwt<Lift97>(tc, tc.fw); }

}  // namespace pdfmotor::jpx
