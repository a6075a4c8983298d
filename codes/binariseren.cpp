#include "codes/binariseren.h"

#include <algorithm>
#include <array>

std::uint8_t globale_drempel(const Grijsbeeld& g) {
  // Four histograms, a pixel to each in turn: neighbours often share a
  // value, and counting them all in one would wait on each count before
  // the next.
  // (Each counts a quarter of the pixels: 32 bits hold it.)
  std::array<std::array<std::uint32_t, 256>, 4> delen{};
  const std::uint8_t* p = g.pixels.data();
  const std::uint8_t* const eind = p + g.pixels.size();
  std::uint32_t *h0 = delen[0].data(), *h1 = delen[1].data(), *h2 = delen[2].data(), *h3 = delen[3].data();
  for (; eind - p >= 4; p += 4) ++h0[p[0]], ++h1[p[1]], ++h2[p[2]], ++h3[p[3]];
  for (; p != eind; ++p) ++h0[*p];
  std::array<std::uint64_t, 256> hist{};
  std::uint64_t* h = hist.data();
  for (int i = 0; i < 256; ++i) h[i] = std::uint64_t(h0[i]) + h1[i] + h2[i] + h3[i];
  const double totaal = double(g.pixels.size());
  if (totaal == 0) return 128;
  double som = 0;
  for (int i = 0; i < 256; ++i) som += double(i) * double(h[i]);
  double som_b = 0, w_b = 0, beste = -1;
  int drempel = 128;
  for (int t = 0; t < 256; ++t) {
    w_b += double(h[t]);
    if (w_b == 0) continue;
    double w_f = totaal - w_b;
    if (w_f == 0) break;
    som_b += double(t) * double(h[t]);
    double m_b = som_b / w_b, m_f = (som - som_b) / w_f;
    double tussen = w_b * w_f * (m_b - m_f) * (m_b - m_f);
    if (tussen > beste) {
      beste = tussen;
      drempel = t + 1;
    }
  }
  return std::uint8_t(std::clamp(drempel, 1, 255));
}

namespace {

// The noise of the image: the median difference between horizontal
// neighbours, which flat areas dominate.
int ruis(const Grijsbeeld& g) {
  std::array<std::uint64_t, 256> hist{};
  std::uint64_t* h = hist.data();
  std::uint64_t n = 0;
  const std::uint32_t stap_y = std::max<std::uint32_t>(1, g.hoogte / 64);
  for (std::uint32_t y = 0; y < g.hoogte; y += stap_y) {
    const std::uint8_t* r = g.pixels.data() + std::size_t(y) * g.breedte;
    for (std::uint32_t x = 1; x < g.breedte; ++x) {
      const int verschil = int(r[x]) - int(r[x - 1]);
      ++h[verschil < 0 ? -verschil : verschil];
    }
    if (g.breedte > 1) n += g.breedte - 1;
  }
  std::uint64_t tel = 0;
  for (int i = 0; i < 256; ++i) {
    tel += h[i];
    if (2 * tel >= n) return i;
  }
  return 0;
}

}  // namespace

namespace {

// For every block the smallest (or largest) value of the 5 x 5 blocks
// around it, cut at the picture's edge: a row pass, then a column pass.
template <bool Grootste>
void omgeving_extreem(const std::vector<std::uint8_t>& v, std::uint32_t bw, std::uint32_t bh,
                      std::vector<std::uint16_t>& rij, std::vector<std::uint8_t>& uit) {
  auto beter = [](int a, int b) { return Grootste ? (a > b ? a : b) : (a < b ? a : b); };
  rij.resize(v.size());
  uit.resize(v.size());
  const std::size_t w = bw;
  for (std::uint32_t y = 0; y < bh; ++y) {
    const std::uint8_t* in = v.data() + std::size_t(y) * w;
    std::uint16_t* o = rij.data() + std::size_t(y) * w;
    // The window of five cut at either edge; inside, all five at once.
    auto rand = [&](std::size_t x) {
      int e = in[x];
      for (std::size_t k = x > 2 ? x - 2 : 0; k <= x + 2 && k < w; ++k) e = beter(e, in[k]);
      o[x] = std::uint16_t(e);
    };
    std::size_t x = 0;
    for (; x < w && x < 2; ++x) rand(x);
    for (; x + 2 < w; ++x)
      o[x] = std::uint16_t(beter(beter(beter(in[x - 2], in[x - 1]), beter(in[x], in[x + 1])), in[x + 2]));
    for (; x < w; ++x) rand(x);
  }
  for (std::uint32_t y = 0; y < bh; ++y) {
    std::uint8_t* o = uit.data() + std::size_t(y) * w;
    const std::uint32_t y0 = y > 2 ? y - 2 : 0, y1 = std::min(y + 2, bh - 1);
    const std::uint16_t* eerste = rij.data() + std::size_t(y0) * w;
    for (std::size_t x = 0; x < w; ++x) o[x] = std::uint8_t(eerste[x]);
    for (std::uint32_t k = y0 + 1; k <= y1; ++k) {
      const std::uint16_t* r = rij.data() + std::size_t(k) * w;
      for (std::size_t x = 0; x < w; ++x) o[x] = std::uint8_t(beter(o[x], r[x]));
    }
  }
}

// For every block the sum of the 5 x 5 blocks around it: along the rows
// a running sum (the block two to the right in, the one three to the left
// out), then down the columns.
// (Five values of a byte sum to at most 1,275 along a row, 25 to 6,375.)
template <class Uit>
void omgeving_som(const std::vector<std::uint8_t>& v, std::uint32_t bw, std::uint32_t bh,
                  std::vector<std::uint16_t>& rij, std::vector<Uit>& uit) {
  rij.resize(v.size());
  uit.resize(v.size());
  const std::size_t w = bw;
  for (std::uint32_t y = 0; y < bh; ++y) {
    const std::uint8_t* in = v.data() + std::size_t(y) * w;
    std::uint16_t* o = rij.data() + std::size_t(y) * w;
    int s = 0;
    for (std::size_t k = 0; k < 2 && k < w; ++k) s += in[k];
    for (std::size_t x = 0; x < w; ++x) {
      if (x + 2 < w) s += in[x + 2];
      if (x >= 3) s -= in[x - 3];
      o[x] = std::uint16_t(s);
    }
  }
  for (std::uint32_t y = 0; y < bh; ++y) {
    Uit* o = uit.data() + std::size_t(y) * w;
    const std::uint32_t y0 = y > 2 ? y - 2 : 0, y1 = std::min(y + 2, bh - 1);
    const std::uint16_t* eerste = rij.data() + std::size_t(y0) * w;
    for (std::size_t x = 0; x < w; ++x) o[x] = Uit(eerste[x]);
    for (std::uint32_t k = y0 + 1; k <= y1; ++k) {
      const std::uint16_t* r = rij.data() + std::size_t(k) * w;
      for (std::size_t x = 0; x < w; ++x) o[x] = Uit(o[x] + r[x]);
    }
  }
}

}  // namespace

std::size_t Binariseerwerk::omvang() const {
  std::size_t n = (som.capacity() + rij.capacity()) * sizeof(std::uint16_t);
  for (const auto* v : {&laag, &hoog, &midden, &contrastrijk, &this->n, &lo, &hi, &donkerst, &lichtst})
    n += v->capacity();
  return n;
}

namespace {

// The darkest and lightest value of every block, as any type of integer
// that holds a grey value.
template <class T>
void blok_uitersten_in(const Grijsbeeld& g, std::vector<T>& laag, std::vector<T>& hoog, Binariseerwerk& werk) {
  const std::uint32_t b = Drempelkaart::blok;
  const std::uint32_t bw = (g.breedte + b - 1) / b, bh = (g.hoogte + b - 1) / b;
  // Every block is written below (a picture without pixels has none).
  laag.resize(std::size_t(bw) * bh);
  hoog.resize(std::size_t(bw) * bh);
  if (g.pixels.empty()) return;
  // Down the block's rows first, a pixel column at a time, then across
  // each block: the first pass is the same step for every column (a page
  // of a scan has millions of pixels), the second works on an eighth.
  // (The width is held apart: the byte stores below could otherwise be
  // the picture's own width to the compiler, read again every pixel.)
  const std::size_t w = g.breedte;
  werk.donkerst.resize(w);
  werk.lichtst.resize(w);
  std::uint8_t* kl = werk.donkerst.data();
  std::uint8_t* gr = werk.lichtst.data();
  for (std::uint32_t by = 0; by < bh; ++by) {
    const std::uint32_t y0 = by * b, y1 = std::min(y0 + b, g.hoogte);
    const std::uint8_t* eerste = g.pixels.data() + std::size_t(y0) * w;
    std::copy(eerste, eerste + w, kl);
    std::copy(eerste, eerste + w, gr);
    for (std::uint32_t y = y0 + 1; y < y1; ++y) {
      const std::uint8_t* r = g.pixels.data() + std::size_t(y) * w;
      for (std::size_t x = 0; x < w; ++x) {
        kl[x] = r[x] < kl[x] ? r[x] : kl[x];
        gr[x] = r[x] > gr[x] ? r[x] : gr[x];
      }
    }
    T* l = laag.data() + std::size_t(by) * bw;
    T* h = hoog.data() + std::size_t(by) * bw;
    for (std::uint32_t x0 = 0, bx = 0; x0 < w; x0 += b, ++bx) {
      const std::uint32_t x1 = std::min<std::uint32_t>(x0 + b, std::uint32_t(w));
      int lo = 255, hi = 0;
      for (std::uint32_t x = x0; x < x1; ++x) {
        lo = kl[x] < lo ? kl[x] : lo;
        hi = gr[x] > hi ? gr[x] : hi;
      }
      l[bx] = T(lo);
      h[bx] = T(hi);
    }
  }
}

}  // namespace

void blok_uitersten(const Grijsbeeld& g, std::vector<int>& laag, std::vector<int>& hoog) {
  Binariseerwerk werk;
  blok_uitersten_in(g, laag, hoog, werk);
}

void blok_uitersten(const Grijsbeeld& g, std::vector<int>& laag, std::vector<int>& hoog, Binariseerwerk& werk) {
  blok_uitersten_in(g, laag, hoog, werk);
}

Binair binariseer(const Grijsbeeld& g) {
  Binair uit;
  Binariseerwerk werk;
  binariseer(g, uit, werk);
  return uit;
}

void binariseer(const Grijsbeeld& g, Binair& uit, Binariseerwerk& werk) {
  const std::uint32_t b = Drempelkaart::blok;
  const std::uint32_t bw = (g.breedte + b - 1) / b, bh = (g.hoogte + b - 1) / b;
  const std::size_t blokken = std::size_t(bw) * bh;
  uit.drempels.kolommen = bw;
  uit.drempels.rijen = bh;
  // Every threshold and every pixel is written below; resizing a buffer
  // that was as large already writes nothing.
  uit.drempels.waarden.resize(blokken);
  uit.beeld.breedte = g.breedte;
  uit.beeld.hoogte = g.hoogte;
  uit.beeld.pixels.resize(g.pixels.size());
  if (g.pixels.empty()) return;

  std::vector<std::uint8_t>&laag = werk.laag, &hoog = werk.hoog;
  blok_uitersten_in(g, laag, hoog, werk);
  // A block of pure noise spans about five times the noise level; eight
  // times keeps noisy flat paper light.
  const int min_contrast = std::max(24, 8 * ruis(g));
  // The picture's own threshold only where a block needs it: a busy
  // picture has none far enough from contrast.
  int globaal = -1;
  // A block's threshold: the midpoint of the blocks around it (5 x 5) that
  // hold both dark and light; the image's own threshold when none does.
  std::vector<std::uint8_t>&midden = werk.midden, &contrastrijk = werk.contrastrijk;
  midden.resize(blokken);
  contrastrijk.resize(blokken);
  for (std::size_t i = 0; i < blokken; ++i) {
    const bool rijk = hoog[i] - laag[i] >= min_contrast;
    midden[i] = std::uint8_t(rijk ? (hoog[i] + laag[i]) / 2 : 0);
    contrastrijk[i] = rijk ? 1 : 0;
  }
  omgeving_som(midden, bw, bh, werk.rij, werk.som);
  omgeving_som(contrastrijk, bw, bh, werk.rij, werk.n);
  omgeving_extreem<false>(laag, bw, bh, werk.rij, werk.lo);
  omgeving_extreem<true>(hoog, bw, bh, werk.rij, werk.hi);
  const std::vector<std::uint16_t>& som = werk.som;
  const std::vector<std::uint8_t>&n = werk.n, &lo = werk.lo, &hi = werk.hi;
  std::uint8_t* drempel = uit.drempels.waarden.data();
  for (std::size_t i = 0; i < blokken; ++i) {
    int t;
    if (n[i] > 0)
      t = som[i] / n[i];
    else if (hi[i] - lo[i] >= min_contrast)
      t = (hi[i] + lo[i]) / 2;
    else {
      if (globaal < 0) globaal = globale_drempel(g);
      t = globaal;
    }
    drempel[i] = std::uint8_t(std::clamp(t, 1, 255));
  }
  for (std::uint32_t y = 0; y < g.hoogte; ++y) {
    const std::uint8_t* r = g.pixels.data() + std::size_t(y) * g.breedte;
    std::uint8_t* o = uit.beeld.pixels.data() + std::size_t(y) * g.breedte;
    const std::uint8_t* t = drempel + std::size_t(y / b) * bw;
    // Whole blocks with a loop of fixed length over pointers (no index
    // that could wrap), which the compiler does eight pixels at once; then
    // the block cut short at the right edge.
    const std::size_t hele = g.breedte / b;
    for (std::size_t bx = 0; bx < hele; ++bx, r += b, o += b) {
      const std::uint8_t d = t[bx];
      for (std::size_t i = 0; i < b; ++i) o[i] = r[i] < d ? 1 : 0;
    }
    for (std::size_t x = 0; x < g.breedte % b; ++x) o[x] = r[x] < t[hele] ? 1 : 0;
  }
}
