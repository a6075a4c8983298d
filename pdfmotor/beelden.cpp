// Pictures drawn onto the canvas by the two roads PDFium takes: one along
// the device's axes (or turned a quarter) stretched over every pixel its
// box touches, and one turned any other way, stretched to its own lengths
// on the device first and then read back per device pixel.
#include "pdfmotor/beelden.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "pdfmotor/beelden_decoderen.h"
#include "pdfmotor/doek.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pdfmotor {

namespace {

// Whether pictures are drawn (and turned ones stretched) by their sums in
// doubles alone.
bool beelden_precies = false;

// Two doubles worked on at once.
typedef double Twee __attribute__((vector_size(16)));
// Four floats, four whole numbers worked on at once, and four bytes.
typedef float Vierfloat __attribute__((vector_size(16)));
typedef int32_t Vierint __attribute__((vector_size(16)));
typedef uint8_t Vierbytes __attribute__((vector_size(4)));

// Four numbers of 0 to 255 as four bytes at p. The vector conversion goes
// lane by lane on SSE2; packing takes two steps there.
inline void schrijf_vier_bytes(Vierint k, uint8_t* p) {
#if defined(__SSE2__)
  const __m128i w = _mm_packs_epi32(reinterpret_cast<__m128i>(k), reinterpret_cast<__m128i>(k));
  const int32_t vier = _mm_cvtsi128_si32(_mm_packus_epi16(w, w));
  std::memcpy(p, &vier, 4);
#else
  const Vierbytes bytes = __builtin_convertvector(k, Vierbytes);
  std::memcpy(p, &bytes, 4);
#endif
}

// Four bytes at p as four floats. The vector conversion goes lane by lane
// on SSE2; there the bytes are widened to whole numbers in two steps and
// turned at once.
inline Vierfloat vier_floats(const uint8_t* p) {
#if defined(__SSE2__)
  int32_t vier;
  std::memcpy(&vier, p, 4);
  const __m128i nul = _mm_setzero_si128();
  const __m128i w = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(vier), nul), nul);
  return reinterpret_cast<Vierfloat>(_mm_cvtepi32_ps(w));
#else
  Vierbytes b4;
  std::memcpy(&b4, p, 4);
  return __builtin_convertvector(b4, Vierfloat);
#endif
}

// Whether no lane of a comparison's mask (all bits of a lane set or none) is set.
inline bool geen_gezet(Vierint m) {
#if defined(__SSE2__)
  return _mm_movemask_ps(reinterpret_cast<__m128>(m)) == 0;
#else
  uint64_t h[2];
  std::memcpy(h, &m, sizeof h);
  return !(h[0] | h[1]);
#endif
}

// Pictures are drawn the quick way in floats; the sums in doubles they are
// held to decide a byte wherever floats could round it otherwise.

// Whether a share's weight can be worked in floats (none so small that it
// would be lost there).
bool weegbaar_in_float(double w) { return w == 0 || w >= 1e-12; }

// The most shares any one device column (or row) takes, from where each
// one's shares begin.
size_t meeste_delen(const std::vector<size_t>& begin) {
  size_t m = 0;
  for (size_t i = 0; i + 1 < begin.size(); ++i) m = std::max(m, begin[i + 1] - begin[i]);
  return m;
}

// The byte a value summed in floats over at most m by n shares of bytes
// rounds to, or -1 near halfway. Its error stays below 255 (3 (m + n) + 25)
// float epsilons; four times that is kept clear of halfway, where the sums
// in doubles could round the other way. (The values are sums of shares of
// bytes, so neither below 0 nor past 255 but by that error.)
struct FloatByte {
  float vrij;  // how far from a byte's middle a value may lie
  FloatByte(size_t m, size_t n) : vrij(0.5f - 255.0f * (3.0f * static_cast<float>(m + n) + 25.0f) * 0x1p-22f) {}
  int operator()(float v) const {
    const float t = v + 0.5f;
    const int k = static_cast<int>(t);
    if (std::fabs(t - static_cast<float>(k) - 0.5f) > vrij) return -1;
    return std::min(k, 255);
  }
  // Four values at once, each as above into k (before the cut to 255):
  // false when one of them would be -1 or below 0.
  bool vier(Vierfloat v, Vierint& k) const {
    const Vierfloat t = v + 0.5f;
    k = __builtin_convertvector(t, Vierint);
    const Vierfloat rest = t - __builtin_convertvector(k, Vierfloat) - 0.5f;
    return geen_gezet((rest > vrij) | (rest < -vrij) | (k < 0));
  }
};

// The grey and opacity in floats of the first pixels of n side by side,
// four at a time, by the same products and sums in the same order as one
// at a time from the tables of grijsdelen (each channel's share 0.299,
// 0.587 or 0.114 times the byte, the opacity the byte times 1/255): the
// grey the shares summed from red on, times the opacity. Their opacity
// bytes are ANDed into alle; gives how many pixels were done (a multiple
// of four; none without SSE2, where the tables do them all).
size_t grijze_floats_per_vier(const uint8_t* q, float* d, size_t n, unsigned& alle_uit) {
#if defined(__SSE2__)
  n = n / 4 * 4;
  const __m128i nul = _mm_setzero_si128();
  const __m128 rood = _mm_set1_ps(0.299f), groen = _mm_set1_ps(0.587f), blauw = _mm_set1_ps(0.114f),
               schaal = _mm_set1_ps(1.0f / 255.0f);
  __m128i alle = _mm_set1_epi8(static_cast<char>(0xFF));
  for (size_t k = 0; k < n; k += 4, q += 16, d += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    alle = _mm_and_si128(alle, v);
    const __m128i laag = _mm_unpacklo_epi8(v, nul), hoog = _mm_unpackhi_epi8(v, nul);
    __m128 p0 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(laag, nul)), p1 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(laag, nul)),
           p2 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(hoog, nul)), p3 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(hoog, nul));
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);  // now red, green, blue and opacity of the four
    const __m128 f = _mm_mul_ps(p3, schaal);
    const __m128 g =
        _mm_mul_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(p0, rood), _mm_mul_ps(p1, groen)), _mm_mul_ps(p2, blauw)), f);
    _mm_storeu_ps(d, _mm_unpacklo_ps(g, f));
    _mm_storeu_ps(d + 4, _mm_unpackhi_ps(g, f));
  }
  uint8_t b[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(b), alle);
  alle_uit &= b[3] & b[7] & b[11] & b[15];
  return n;
#else
  (void)q, (void)d, (void)n, (void)alle_uit;
  return 0;
#endif
}

// The four channels of four pixels around a place (the top two, then the
// bottom two) weighed by the place's fractions in 256ths as PDFium weighs
// them: by 255 less the fraction and the fraction, each step cut down. On
// SSE2 all four channels at once in sixteen bits: neither sum of a step
// passes 255 times 255.
inline void tussen_vier_pixels(const uint8_t* boven_links, const uint8_t* boven_rechts, const uint8_t* onder_links,
                               const uint8_t* onder_rechts, int fx, int fy, int* uit) {
#if defined(__SSE2__)
  const __m128i nul = _mm_setzero_si128();
  auto laad = [&](const uint8_t* p) {
    int32_t vier;
    std::memcpy(&vier, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(vier), nul);
  };
  const __m128i gx = _mm_set1_epi16(static_cast<int16_t>(255 - fx)), wx = _mm_set1_epi16(static_cast<int16_t>(fx));
  const __m128i gy = _mm_set1_epi16(static_cast<int16_t>(255 - fy)), wy = _mm_set1_epi16(static_cast<int16_t>(fy));
  const __m128i boven = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(laad(boven_links), gx), _mm_mullo_epi16(laad(boven_rechts), wx)), 8);
  const __m128i onder = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(laad(onder_links), gx), _mm_mullo_epi16(laad(onder_rechts), wx)), 8);
  const __m128i samen = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(boven, gy), _mm_mullo_epi16(onder, wy)), 8);
  uint16_t k[8];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(k), samen);
  for (int i = 0; i < 4; ++i) uit[i] = k[i];
#else
  for (int i = 0; i < 4; ++i) {
    const int boven = (boven_links[i] * (255 - fx) + boven_rechts[i] * fx) >> 8,
              onder = (onder_links[i] * (255 - fx) + onder_rechts[i] * fx) >> 8;
    uit[i] = (boven * (255 - fy) + onder * fy) >> 8;
  }
#endif
}

// ---- The shares of device columns and rows ----

// Per device column (row) the image columns (rows) that fall on it and
// their shares: when the image is reduced along that axis, each by the
// length it covers; when it is enlarged, the one under the pixel's middle,
// or the two nearest weighed linearly when the image is smoothed.
struct Aandelen {
  std::vector<size_t> begin;
  std::vector<std::pair<int, double>> delen;
};

// A share of image column (or row) j, counted from the far end when the
// picture is mirrored (om) along an axis of n of them.
void zet_deel(Aandelen& a, int j, double w, bool om, int n) { a.delen.emplace_back(om ? n - 1 - j : j, w); }

// The shares of device columns (or rows) [van, tot) of a picture rn device
// pixels long from r0, of n image columns (rows), smoothed or not.
Aandelen aandelen(bool glad, int van, int tot, int r0, int rn, int n, bool om) {
  Aandelen a;
  const double schaal = static_cast<double>(n) / rn;
  for (int d = van; d < tot; ++d) {
    a.begin.push_back(a.delen.size());
    const double lo = (d - r0) * schaal, hi = lo + schaal;
    if (n <= rn && glad) {
      const double pos = (d - r0 + 0.5) * schaal - 0.5;
      const int j = static_cast<int>(std::floor(pos));
      const double f = pos - j;
      if (j < 0)
        zet_deel(a, 0, 1, om, n);
      else if (j + 1 >= n)
        zet_deel(a, n - 1, 1, om, n);
      else
        zet_deel(a, j, 1 - f, om, n), zet_deel(a, j + 1, f, om, n);
      continue;
    }
    if (n <= rn) {
      zet_deel(a, std::clamp(static_cast<int>((d - r0 + 0.5) * schaal), 0, n - 1), 1, om, n);
      continue;
    }
    for (int j = std::max(0, static_cast<int>(lo)); j < n && j < hi; ++j) {
      const double w = (std::min(hi, j + 1.0) - std::max(lo, static_cast<double>(j))) / schaal;
      if (w > 0) zet_deel(a, j, w, om, n);
    }
  }
  a.begin.push_back(a.delen.size());
  return a;
}

// Whether a picture drawn db by dh device pixels is smoothed. PDFium smooths
// an enlarged image that asks for it (/Interpolate, gevraagd), and any other
// that is enlarged by no more than about two and a half times on either axis
// (measured; from 6 image pixels a side).
bool is_glad(bool gevraagd, const Beeldpixels& px, double db, double dh) {
  return (gevraagd || (db <= 2.5 * px.b && dh <= 2.5 * px.h && px.b >= 6 && px.h >= 6)) && (db > px.b || dh > px.h);
}

// ---- Pictures along the device's axes ----

// A share as the byte offset of its image column or row into the pixels,
// with its weight.
struct Deel {
  size_t plek;
  double w;
};

bool zelfde_deel(const Deel& p, const Deel& q) { return p.plek == q.plek && p.w == q.w; }

// Each sample's opacity as a fraction, looked up rather than divided.
const std::array<double, 256>& fracties() {
  static const auto fractie = [] {
    std::array<double, 256> f{};
    for (int i = 0; i < 256; ++i) f[i] = i / 255.0;
    return f;
  }();
  return fractie;
}

// A picture along the axes (or turned a quarter) on the device pixels
// [x0, x1) x [y0, y1): the shares of each of its device columns and rows.
struct LangsAssen {
  Doek& doek;
  const Pixellezer& lees;
  double alpha_vul;
  int x0, y0, x1, y1;
  Aandelen kol, rij;
  size_t kol_stap, rij_stap;
  std::vector<Deel> kol_delen, rij_delen;
  const std::array<double, 256>& fractie;
  bool rechtstreeks;
  size_t bpp;
};

// One device pixel by the sums in doubles over every share (those of its
// row from rij_van to rij_tot), laid in its row doel.
void precies_pixel(const LangsAssen& w, int x, int y, const Deel* rij_van, const Deel* rij_tot, uint8_t* doel) {
  const Pixellezer& lees = w.lees;
  const uint8_t* bron = lees.bron;
  const std::array<double, 256>& fractie = w.fractie;
  double r = 0, g = 0, b = 0, a = 0;
  const Deel* kol_van = w.kol_delen.data() + w.kol.begin[x - w.x0];
  const Deel* kol_tot = w.kol_delen.data() + w.kol.begin[x - w.x0 + 1];
  if (rij_tot - rij_van == 2 && kol_tot - kol_van == 2) {
    // Two by two (an image smoothed as it is enlarged), the same
    // sums in the same order with the loops laid out.
    const uint8_t* boven = bron + rij_van[0].plek;
    const uint8_t* onder = bron + rij_van[1].plek;
    const size_t k0 = kol_van[0].plek, k1 = kol_van[1].plek;
    const double wx0 = kol_van[0].w, wx1 = kol_van[1].w, wy0 = rij_van[0].w, wy1 = rij_van[1].w;
    const uint8_t* s[4] = {lees(boven + k0), lees(boven + k1), lees(onder + k0), lees(onder + k1)};
    const double as[4] = {fractie[s[0][3]] * wx0 * wy0, fractie[s[1][3]] * wx1 * wy0,
                          fractie[s[2][3]] * wx0 * wy1, fractie[s[3][3]] * wx1 * wy1};
    for (int k = 0; k < 4; ++k) {
      r += s[k][0] * as[k];
      g += s[k][1] * as[k];
      b += s[k][2] * as[k];
      a += as[k];
    }
  } else
    for (const Deel* i = rij_van; i < rij_tot; ++i) {
      const uint8_t* rij_bron = bron + i->plek;
      const double wy = i->w;
      for (const Deel* j = kol_van; j < kol_tot; ++j) {
        const uint8_t* s = lees(rij_bron + j->plek);
        const double as = fractie[s[3]] * j->w * wy;
        r += s[0] * as;
        g += s[1] * as;
        b += s[2] * as;
        a += as;
      }
    }
  if (!(a > 0)) return;
  const double dekking = std::min(a, 1.0) * w.alpha_vul;
  // The three quotients two at a time (each as exact as one alone);
  // a share of exactly 1 divides nothing.
  Twee rg{r, g};
  double bb = b;
  if (a != 1) rg /= Twee{a, a}, bb /= a;
  rg /= Twee{255.0, 255.0};
  bb /= 255.0;
  w.doek.meng_in_rij(w.rechtstreeks, doel, w.bpp, x, y, rg[0], rg[1], bb, dekking);
}

// Every pixel by the sums in doubles.
void langs_assen_precies(const LangsAssen& w) {
  for (int y = w.y0; y < w.y1; ++y) {
    uint8_t* doel = w.rechtstreeks ? w.doek.bm.buffer + static_cast<size_t>(y) * w.doek.bm.stride : nullptr;
    for (int x = w.x0; x < w.x1; ++x)
      precies_pixel(w, x, y, w.rij_delen.data() + w.rij.begin[y - w.y0], w.rij_delen.data() + w.rij.begin[y - w.y0 + 1],
                    doel);
  }
}

// The quick way works in floats, which the sums in doubles are held to by
// the bytes they round to. The image is weighed by its rows first: per
// device row, every image column under the row's columns as its
// share-weighed colour (times its opacity) with that opacity beside it, or
// for a grey bitmap the grey of that colour alone (the grey being a sum of
// the channels); rows that read the same image rows by the same shares
// keep those. Each device pixel then weighs the columns under it. The
// image's rows are made into floats once while they are in use, and rows
// wholly opaque need no division by their opacity. A byte whose value in
// floats lies within the floats' error of halfway between two bytes (where
// the sums in doubles could round the other way) is made by those sums.

// Each channel's share in the grey per byte, and the byte's opacity.
using Grijsdelen = std::array<std::array<float, 256>, 4>;
const Grijsdelen& grijsdelen() {
  static const auto grijs_delen = [] {
    Grijsdelen t{};
    for (int i = 0; i < 256; ++i)
      t[0][i] = 0.299f * i, t[1][i] = 0.587f * i, t[2][i] = 0.114f * i, t[3][i] = i * (1.0f / 255.0f);
    return t;
  }();
  return grijs_delen;
}

// A pixel's floats: on a grey canvas its grey and opacity, on a colour
// one its channels and opacity, each channel weighed by the opacity.
inline void grijze_floats(const Grijsdelen& grijs_delen, const uint8_t* c, float* d) {
  const float f = grijs_delen[3][c[3]];
  d[0] = (grijs_delen[0][c[0]] + grijs_delen[1][c[1]] + grijs_delen[2][c[2]]) * f;
  d[1] = f;
}

inline void kleur_floats(const uint8_t* c, float* d) {
  const float f = c[3] * (1.0f / 255.0f);
  d[0] = c[0] * f, d[1] = c[1] * f, d[2] = c[2] * f, d[3] = f;
}

// An image row in floats, and whether all its pixels are wholly opaque.
struct Beeldrij {
  size_t plek = SIZE_MAX;
  bool dekkend = true;
  std::vector<float> f;
};

// The image rows a device row reads, in floats (banen a column, n_kol
// columns from byte kmin on), each in the place its number gives it among
// as many as a device row reads (fewer when they would take more than
// 16 MB); and their sums by a device row's shares.
class Beeldrijen {
 public:
  Beeldrijen(const LangsAssen& w, const Beeldpixels& px, bool grijs, size_t kmin, size_t n_kol, size_t max_rij)
      : w_(w), grijs_(grijs), banen_(grijs ? 2 : 4), kmin_(kmin), n_kol_(n_kol), rijlengte_(banen_ * n_kol),
        n_rijen_(std::clamp<size_t>((size_t{4} << 20) / rijlengte_, 1, max_rij + 1)), rijen_(n_rijen_),
        grijs_delen_(grijsdelen()) {
    // A picture kept by its palette has the floats of each of its colours
    // made once, four a colour whatever the floats a column takes (a row
    // has room for the ones past its end).
    palet_floats_.resize(4 * px.palet.size());
    for (size_t i = 0; i < px.palet.size(); ++i) {
      if (grijs_)
        grijze_floats(grijs_delen_, px.palet[i].data(), &palet_floats_[4 * i]);
      else
        kleur_floats(px.palet[i].data(), &palet_floats_[4 * i]);
    }
  }

  size_t rijlengte() const { return rijlengte_; }

  // Image row plek (its byte offset) in floats.
  const Beeldrij& rij(size_t plek) {
    Beeldrij& r = rijen_[plek / w_.rij_stap % n_rijen_];
    if (r.plek == plek) return r;
    r.plek = plek;
    r.f.resize(rijlengte_ + 4);
    const size_t kol_stap = w_.kol_stap, n_kol = n_kol_;
    const uint8_t* q = w_.lees.bron + plek + kmin_;
    float* d = r.f.data();
    unsigned alle = 255;
    if (w_.lees.palet) {
      const float* kleuren = palet_floats_.data();
      const std::array<uint8_t, 4>* palet = w_.lees.palet;
      const size_t stap = kol_stap, baan = banen_;
      for (size_t k = 0; k < n_kol; ++k, q += stap, d += baan) {
        const size_t i = *q;
        std::memcpy(d, kleuren + 4 * i, 4 * sizeof(float));
        alle &= palet[i][3];
      }
    } else if (grijs_) {
      size_t k = kol_stap == 4 ? grijze_floats_per_vier(q, d, n_kol, alle) : 0;
      q += kol_stap * k, d += 2 * k;
      for (; k < n_kol; ++k, q += kol_stap, d += 2) {
        alle &= q[3];
        grijze_floats(grijs_delen_, q, d);
      }
    } else {
      for (size_t k = 0; k < n_kol; ++k, q += kol_stap, d += 4) {
        alle &= q[3];
        kleur_floats(q, d);
      }
    }
    r.dekkend = alle == 255;
    return r;
  }

  // The image rows of a device row's shares (rij_van to rij_tot) weighed
  // and summed into som, or the one row's own floats when it is one row of
  // weight 1; dekkend whether all of them are wholly opaque.
  const float* weeg(const Deel* rij_van, const Deel* rij_tot, float* som, bool& dekkend) {
    const size_t rijlengte = rijlengte_;
    dekkend = true;
    if (rij_tot - rij_van == 1 && rij_van->w == 1) {
      const Beeldrij& r = rij(rij_van->plek);
      dekkend = r.dekkend;
      return r.f.data();
    }
    // Two rows (a picture smoothed as it is enlarged) are summed in one
    // pass, when both are kept at once.
    const bool twee = rij_tot - rij_van == 2 &&
                      rij_van[0].plek / w_.rij_stap % n_rijen_ != rij_van[1].plek / w_.rij_stap % n_rijen_;
    if (twee) {
      const Beeldrij& r0 = rij(rij_van[0].plek);
      const Beeldrij& r1 = rij(rij_van[1].plek);
      const float* f0 = r0.f.data();
      const float* f1 = r1.f.data();
      const float w0 = static_cast<float>(rij_van[0].w), w1 = static_cast<float>(rij_van[1].w);
      dekkend = r0.dekkend && r1.dekkend;
      for (size_t k = 0; k < rijlengte; ++k) som[k] = f0[k] * w0 + f1[k] * w1;
    }
    for (const Deel* i = rij_van; i < rij_tot && !twee; ++i) {
      const Beeldrij& r = rij(i->plek);
      const float* f = r.f.data();
      const float w = static_cast<float>(i->w);
      dekkend = dekkend && r.dekkend;
      if (i == rij_van)
        for (size_t k = 0; k < rijlengte; ++k) som[k] = f[k] * w;
      else
        for (size_t k = 0; k < rijlengte; ++k) som[k] += f[k] * w;
    }
    return som;
  }

 private:
  const LangsAssen& w_;
  const bool grijs_;
  const size_t banen_, kmin_, n_kol_, rijlengte_, n_rijen_;
  std::vector<Beeldrij> rijen_;
  const Grijsdelen& grijs_delen_;
  std::vector<float> palet_floats_;
};

// An image column's first float in a row of floats, and its weight.
struct VDeel {
  uint32_t k;
  float w;
};

// Per device column up to two shares as a pair (the second of weight 0
// where there is one), read without looking up where they begin.
struct Paar {
  uint32_t k0, k1;
  float w0, w1;
};

// The quick way's device columns: their shares as places among a row's
// floats; as pairs when each has one or two; and for grey rows wholly
// opaque, four device columns at a time: the pairs as the left column's
// place and the weights of it and the column beside it (of weight 0 where
// there is one share), when every pair lies side by side (the rows of
// columns have room for the one beyond the last).
struct Snel {
  const LangsAssen& w;
  bool grijs;
  FloatByte rond;
  float alpha_vul, dekkend_alpha;
  std::vector<VDeel> vkol;
  bool in_paren = false;
  std::vector<Paar> paren;
  bool in_vieren = false;
  std::vector<uint32_t> vier_k;
  std::vector<float> vier_links, vier_rechts;
};

void maak_kolommen(Snel& s, size_t kmin, size_t max_kol) {
  const LangsAssen& w = s.w;
  const size_t banen = s.grijs ? 2 : 4;
  s.vkol.resize(w.kol_delen.size());
  for (size_t j = 0; j < w.kol_delen.size(); ++j)
    s.vkol[j] = {static_cast<uint32_t>((w.kol_delen[j].plek - kmin) / w.kol_stap * banen),
                 static_cast<float>(w.kol_delen[j].w)};
  s.in_paren = max_kol <= 2;
  s.paren.resize(s.in_paren ? w.x1 - w.x0 : 0);
  for (int x = w.x0; x < w.x1 && s.in_paren; ++x) {
    const VDeel* van = s.vkol.data() + w.kol.begin[x - w.x0];
    const VDeel* tot = s.vkol.data() + w.kol.begin[x - w.x0 + 1];
    s.in_paren = van != tot;
    if (s.in_paren)
      s.paren[x - w.x0] = tot - van == 2 ? Paar{van[0].k, van[1].k, van[0].w, van[1].w} : Paar{van->k, van->k, van->w, 0};
  }
  s.in_vieren = s.grijs && s.in_paren;
  for (const Paar& q : s.paren)
    s.in_vieren = s.in_vieren && (q.w1 == 0 || q.k1 == q.k0 + 2 || q.k0 == q.k1 + 2);
  const size_t n_vier = s.in_vieren ? (s.paren.size() + 3) / 4 * 4 : 0;
  s.vier_k.resize(n_vier);
  s.vier_links.resize(n_vier);
  s.vier_rechts.resize(n_vier);
  for (size_t i = 0; i < n_vier && i < s.paren.size(); ++i) {
    const Paar& q = s.paren[i];
    const bool om = q.w1 != 0 && q.k1 < q.k0;
    s.vier_k[i] = om ? q.k1 : q.k0;
    s.vier_links[i] = om ? q.w1 : q.w0;
    s.vier_rechts[i] = om ? q.w0 : q.w1;
  }
}

// A device row of the quick way: its pixels (doel), the image columns in
// floats its shares of image rows (rij_van to rij_tot) weigh to, and
// whether those are all wholly opaque.
struct Snelrij {
  int y;
  uint8_t* doel;
  const float* kolommen;
  bool dekkend;
  const Deel* rij_van;
  const Deel* rij_tot;
};

// A grey row wholly opaque four device columns at a time, with no opacity
// below 1.
void grijze_rij_per_vier(const Snel& s, const Snelrij& r) {
  const LangsAssen& w = s.w;
  const FloatByte rond = s.rond;
  const float* kolommen = r.kolommen;
  const uint32_t* vier_k = s.vier_k.data();
  const float* vier_links = s.vier_links.data();
  const float* vier_rechts = s.vier_rechts.data();
  const int x0 = w.x0, y = r.y;
  uint8_t* p = r.doel + x0;
  const int n = w.x1 - x0;
  for (int i = 0; i < n; i += 4) {
    // Each column and the one beside it, their greys gathered.
    Vierfloat c[4];
    for (int j = 0; j < 4; ++j) std::memcpy(&c[j], kolommen + vier_k[i + j], sizeof(Vierfloat));
    const Vierfloat c01 = __builtin_shufflevector(c[0], c[1], 0, 2, 4, 6), c23 = __builtin_shufflevector(c[2], c[3], 0, 2, 4, 6);
    const Vierfloat links = __builtin_shufflevector(c01, c23, 0, 2, 4, 6), rechts = __builtin_shufflevector(c01, c23, 1, 3, 5, 7);
    Vierfloat wl, wr;
    std::memcpy(&wl, vier_links + i, sizeof wl);
    std::memcpy(&wr, vier_rechts + i, sizeof wr);
    const Vierfloat t = links * wl + rechts * wr + 0.5f;
    const Vierint k = __builtin_convertvector(t, Vierint);
    const Vierfloat rest = t - __builtin_convertvector(k, Vierfloat) - 0.5f;
    const Vierint slecht = (rest > rond.vrij) | (rest < -rond.vrij);
    if (geen_gezet(slecht) && i + 4 <= n) {
      // (A value is below 255.5, so its byte is whole.)
      schrijf_vier_bytes(k, p + i);
      continue;
    }
    for (int j = i; j < i + 4 && j < n; ++j) {
      const int grijswaarde = slecht[j - i] ? -1 : std::min(k[j - i], 255);
      if (grijswaarde < 0)
        precies_pixel(w, x0 + j, y, r.rij_van, r.rij_tot, r.doel);
      else
        p[j] = static_cast<uint8_t>(grijswaarde);
    }
  }
}

// A grey row by pairs: the grey of the shares, over what lay there by the
// opacity when there is any below 1.
template <bool ondoorzichtig, bool vol>
void grijze_rij(const Snel& s, const Snelrij& r) {
  const LangsAssen& w = s.w;
  const FloatByte rond = s.rond;
  const float alpha_vul = s.alpha_vul, dekkend_alpha = s.dekkend_alpha;
  const float* kolommen = r.kolommen;
  const int x0 = w.x0, x1 = w.x1, y = r.y;
  const Paar* q = s.paren.data();
  uint8_t* p = r.doel + x0;
  for (int x = x0; x < x1; ++x, ++q, ++p) {
    const float g = kolommen[q->k0] * q->w0 + kolommen[q->k1] * q->w1;
    float v;
    if constexpr (ondoorzichtig) {
      v = vol ? g : g * dekkend_alpha + *p * (1 - dekkend_alpha);
    } else {
      const float a = kolommen[q->k0 + 1] * q->w0 + kolommen[q->k1 + 1] * q->w1;
      if (a == 0) continue;
      if (a < 1e-4f) {
        precies_pixel(w, x, y, r.rij_van, r.rij_tot, r.doel);
        continue;
      }
      const float dekking = std::min(std::min(a, 1.0f) * alpha_vul, 1.0f);
      v = g / a * dekking + *p * (1 - dekking);
    }
    const int grijswaarde = rond(v);
    if (grijswaarde < 0)
      precies_pixel(w, x, y, r.rij_van, r.rij_tot, r.doel);
    else
      *p = static_cast<uint8_t>(grijswaarde);
  }
}

// A four-float colour column weighed by its share.
inline Vierfloat gewogen_kolom(const float* kolommen, const VDeel* j) {
  Vierfloat v;
  std::memcpy(&v, kolommen + j->k, sizeof v);
  return v * j->w;
}

// A row pixel by pixel, each weighing the columns under it: grey, or
// colour (on a canvas with room for opacity its four bytes at once).
void rij_per_pixel(const Snel& s, const Snelrij& r) {
  const LangsAssen& w = s.w;
  const FloatByte rond = s.rond;
  const float alpha_vul = s.alpha_vul, dekkend_alpha = s.dekkend_alpha;
  const float* kolommen = r.kolommen;
  const bool dekkend = r.dekkend, grijs = s.grijs;
  const size_t bpp = w.bpp;
  const int x0 = w.x0, x1 = w.x1, y = r.y;
  uint8_t* const doel = r.doel;
  const VDeel* vkol = s.vkol.data();
  const size_t* kol_begin = w.kol.begin.data();
  for (int x = x0; x < x1; ++x) {
    const VDeel* kol_van = vkol + kol_begin[x - x0];
    const VDeel* kol_tot = vkol + kol_begin[x - x0 + 1];
    if (kol_van == kol_tot) continue;
    uint8_t* p = doel + bpp * static_cast<size_t>(x);
    if (grijs) {
      float g = kolommen[kol_van->k] * kol_van->w, a = kolommen[kol_van->k + 1] * kol_van->w;
      for (const VDeel* j = kol_van + 1; j < kol_tot; ++j) g += kolommen[j->k] * j->w, a += kolommen[j->k + 1] * j->w;
      float v;
      if (dekkend) {
        v = dekkend_alpha == 1 ? g : g * dekkend_alpha + p[0] * (1 - dekkend_alpha);
      } else {
        if (a == 0) continue;
        if (a < 1e-4f) {
          precies_pixel(w, x, y, r.rij_van, r.rij_tot, doel);
          continue;
        }
        const float dekking = std::min(std::min(a, 1.0f) * alpha_vul, 1.0f);
        v = g / a * dekking + p[0] * (1 - dekking);
      }
      const int grijswaarde = rond(v);
      if (grijswaarde < 0)
        precies_pixel(w, x, y, r.rij_van, r.rij_tot, doel);
      else
        p[0] = static_cast<uint8_t>(grijswaarde);
      continue;
    }
    Vierfloat kleur = gewogen_kolom(kolommen, kol_van);
    for (const VDeel* j = kol_van + 1; j < kol_tot; ++j) kleur += gewogen_kolom(kolommen, j);
    float dekking = dekkend_alpha;
    if (!dekkend) {
      const float a = kleur[3];
      if (a == 0) continue;
      if (a < 1e-4f) {
        precies_pixel(w, x, y, r.rij_van, r.rij_tot, doel);
        continue;
      }
      kleur /= a;
      dekking = std::min(std::min(a, 1.0f) * alpha_vul, 1.0f);
    }
    if (bpp == 4) {
      // Blue, green, red and opacity rounded at once: 255 for the
      // opacity where the drawing covers all, else each over what lay
      // there.
      Vierfloat bgra = __builtin_shufflevector(kleur, Vierfloat{255, 255, 255, 255}, 2, 1, 0, 4);
      if (dekking != 1) bgra = bgra * dekking + vier_floats(p) * (1 - dekking);
      Vierint k;
      if (!rond.vier(bgra, k)) {
        precies_pixel(w, x, y, r.rij_van, r.rij_tot, doel);
        continue;
      }
      const Vierint te_groot = k > 255;
      schrijf_vier_bytes((k & ~te_groot) | (255 & te_groot), p);
      continue;
    }
    int b, g, rood, al = 255;
    if (dekking == 1) {
      b = rond(kleur[2]), g = rond(kleur[1]), rood = rond(kleur[0]);
    } else {
      const float rest = 1 - dekking;
      b = rond(kleur[2] * dekking + p[0] * rest), g = rond(kleur[1] * dekking + p[1] * rest),
      rood = rond(kleur[0] * dekking + p[2] * rest);
      if (bpp == 4) al = rond(255 * dekking + p[3] * rest);
    }
    if ((b | g | rood | al) < 0) {
      precies_pixel(w, x, y, r.rij_van, r.rij_tot, doel);
      continue;
    }
    p[0] = static_cast<uint8_t>(b), p[1] = static_cast<uint8_t>(g), p[2] = static_cast<uint8_t>(rood);
    if (bpp == 4) p[3] = static_cast<uint8_t>(al);
  }
}

// The quick way over every device row (on a plain canvas, with shares all
// weighable in floats).
void langs_assen_snel(const LangsAssen& w, const Beeldpixels& px, const Tekening& t) {
  if (w.kol_delen.empty() || w.rij_delen.empty()) return;
  size_t kmin = SIZE_MAX, kmax = 0;
  for (const Deel& d : w.kol_delen) kmin = std::min(kmin, d.plek), kmax = std::max(kmax, d.plek);
  const size_t max_kol = meeste_delen(w.kol.begin), max_rij = meeste_delen(w.rij.begin);
  const bool grijs = w.bpp == 1;
  const size_t n_kol = (kmax - kmin) / w.kol_stap + 1;
  Beeldrijen rijen(w, px, grijs, kmin, n_kol, max_rij);
  const float alpha_vul = static_cast<float>(t.alpha_vul);
  Snel s{w, grijs, FloatByte(max_kol, max_rij), alpha_vul, std::min(alpha_vul, 1.0f)};
  maak_kolommen(s, kmin, max_kol);
  std::vector<float> som_rij(rijen.rijlengte() + 4);
  const float* kolommen = nullptr;
  bool dekkend = true;
  const Deel* vorige_van = nullptr;
  const Deel* vorige_tot = nullptr;
  for (int y = w.y0; y < w.y1; ++y) {
    const Deel* rij_van = w.rij_delen.data() + w.rij.begin[y - w.y0];
    const Deel* rij_tot = w.rij_delen.data() + w.rij.begin[y - w.y0 + 1];
    if (rij_van == rij_tot) continue;
    uint8_t* doel = w.doek.bm.buffer + static_cast<size_t>(y) * w.doek.bm.stride;
    const bool zelfde = vorige_van && rij_tot - rij_van == vorige_tot - vorige_van &&
                        std::equal(rij_van, rij_tot, vorige_van, zelfde_deel);
    if (!zelfde) {
      kolommen = rijen.weeg(rij_van, rij_tot, som_rij.data(), dekkend);
      vorige_van = rij_van, vorige_tot = rij_tot;
    }
    const Snelrij r{y, doel, kolommen, dekkend, rij_van, rij_tot};
    if (s.in_vieren && dekkend && s.dekkend_alpha == 1)
      grijze_rij_per_vier(s, r);
    else if (grijs && s.in_paren && !dekkend)
      grijze_rij<false, false>(s, r);
    else if (grijs && s.in_paren && s.dekkend_alpha == 1)
      grijze_rij<true, true>(s, r);
    else if (grijs && s.in_paren)
      grijze_rij<true, false>(s, r);
    else
      rij_per_pixel(s, r);
  }
}

// Where a picture along the device's axes goes: its box rx0, ry0, rb by rh
// in whole pixels, turned a quarter (kwartslag) or not, and the part
// [x0, x1) x [y0, y1) of the canvas it is drawn on.
struct Assenplaats {
  bool kwartslag = false;
  int rx0 = 0, ry0 = 0, rb = 1, rh = 1;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A picture along the device's axes, stretched over every pixel of its box,
// or turned a quarter, its rows and columns swapped: the device's columns
// take the image's rows (its top row on the right when it turns left) and
// its rows the image's columns.
void teken_langs_assen(Doek& doek, const Tekening& t, const Beeldpixels& px, const Pixellezer& lees, const Matrix& m,
                       bool gevraagd, const Assenplaats& p) {
  const bool glad = p.kwartslag ? is_glad(gevraagd, px, p.rh, p.rb) : is_glad(gevraagd, px, p.rb, p.rh);
  LangsAssen w{doek,
               lees,
               t.alpha_vul,
               p.x0,
               p.y0,
               p.x1,
               p.y1,
               p.kwartslag ? aandelen(glad, p.x0, p.x1, p.rx0, p.rb, px.h, m.c > 0)
                           : aandelen(glad, p.x0, p.x1, p.rx0, p.rb, px.b, m.a < 0),
               p.kwartslag ? aandelen(glad, p.y0, p.y1, p.ry0, p.rh, px.b, m.b < 0)
                           : aandelen(glad, p.y0, p.y1, p.ry0, p.rh, px.h, m.d > 0),
               p.kwartslag ? static_cast<size_t>(px.b) * lees.stap : lees.stap,
               p.kwartslag ? lees.stap : static_cast<size_t>(px.b) * lees.stap,
               {},
               {},
               fracties(),
               doek.rechtstreeks(),
               doek.bytes_per_pixel()};
  w.kol_delen.resize(w.kol.delen.size());
  w.rij_delen.resize(w.rij.delen.size());
  for (size_t j = 0; j < w.kol.delen.size(); ++j)
    w.kol_delen[j] = {static_cast<size_t>(w.kol.delen[j].first) * w.kol_stap, w.kol.delen[j].second};
  for (size_t i = 0; i < w.rij.delen.size(); ++i)
    w.rij_delen[i] = {static_cast<size_t>(w.rij.delen[i].first) * w.rij_stap, w.rij.delen[i].second};
  // A weight too small for a float, or an opacity constant near 0, leaves
  // every pixel to the sums in doubles.
  bool snel = w.rechtstreeks && !beelden_precies && t.alpha_vul >= 1e-3 && t.alpha_vul <= 1e6;
  for (const auto* delen : {&w.kol_delen, &w.rij_delen})
    for (const Deel& d : *delen) snel = snel && weegbaar_in_float(d.w);
  if (snel)
    langs_assen_snel(w, px, t);
  else
    langs_assen_precies(w);
}

// ---- Turned pictures ----

// A turned picture stretched to its lengths along its own sides in whole
// device pixels, its top row first: of that the part of cw by ch pixels
// from (cl, ct) that lies under the box drawn, four bytes a pixel; dekkend
// when every pixel is wholly opaque.
struct Gerekt {
  int cl = 0, ct = 0, cw = 0, ch = 0;
  std::vector<uint8_t> px;
  bool dekkend = true;
};

// One pixel of the stretched picture by the sums in doubles, into uit (cw
// pixels a row); whether it is wholly opaque.
bool rek_precies(uint8_t* uit, int cw, const Aandelen& kol, const Aandelen& rij, const Beeldpixels& px,
                 const Pixellezer& lees, int x, int y) {
  double r = 0, g = 0, b = 0, a = 0;
  for (size_t i = rij.begin[y]; i < rij.begin[y + 1]; ++i) {
    const size_t rij_bron = static_cast<size_t>(rij.delen[i].first) * px.b;
    for (size_t j = kol.begin[x]; j < kol.begin[x + 1]; ++j) {
      const uint8_t* s = lees.pixel(rij_bron + static_cast<size_t>(kol.delen[j].first));
      const double as = s[3] / 255.0 * kol.delen[j].second * rij.delen[i].second;
      r += s[0] * as;
      g += s[1] * as;
      b += s[2] * as;
      a += as;
    }
  }
  uint8_t* d = &uit[(static_cast<size_t>(y) * cw + x) * 4];
  if (a > 0) d[0] = naar_byte(r / a), d[1] = naar_byte(g / a), d[2] = naar_byte(b / a);
  d[3] = naar_byte(std::min(a, 1.0) * 255);
  return d[3] == 255;
}

// A pixel's colour in floats with 1 for its opacity, and that opacity as a
// fraction.
inline void als_floats(const uint8_t* p, Vierfloat& c, float& f) {
  c = vier_floats(p);
  f = c[3] * (1.0f / 255.0f);
  c[3] = 1;
}

// An image row's pixels in floats (als_floats) from column jmin on.
struct Floatrij {
  int nummer = -1;
  std::vector<Vierfloat> kleur;
  std::vector<float> dekking;
};

// Image rows in floats, made once while the stretched rows read them: as
// many rows kept as one stretched row reads, each in the place its number
// gives it (fewer past 4 MB).
class Floatrijen {
 public:
  Floatrijen(const Beeldpixels& px, const Pixellezer& lees, int jmin, size_t n_kol, size_t max_rij)
      : px_(px), lees_(lees), jmin_(jmin), n_kol_(n_kol),
        rijen_(lees.palet ? 0
                          : std::clamp<size_t>((size_t{4} << 20) / (n_kol * (sizeof(Vierfloat) + sizeof(float))), 1,
                                               max_rij + 1)) {}

  const Floatrij& rij(int nummer) {
    Floatrij& r = rijen_[static_cast<size_t>(nummer) % rijen_.size()];
    if (r.nummer == nummer) return r;
    r.nummer = nummer;
    r.kleur.resize(n_kol_);
    r.dekking.resize(n_kol_);
    const uint8_t* q = lees_.bron + (static_cast<size_t>(nummer) * px_.b + static_cast<size_t>(jmin_)) * 4;
    for (size_t k = 0; k < n_kol_; ++k, q += 4) als_floats(q, r.kleur[k], r.dekking[k]);
    return r;
  }

 private:
  const Beeldpixels& px_;
  const Pixellezer& lees_;
  const int jmin_;
  const size_t n_kol_;
  std::vector<Floatrij> rijen_;
};

// The quick way of the stretching, as of pictures along the axes: per
// stretched row the image columns in floats weighed by the row's shares,
// then per pixel the columns under it, and a byte near halfway by the sums
// in doubles.
void rek_snel(Gerekt& rek, const Aandelen& kol, const Aandelen& rij, const Beeldpixels& px, const Pixellezer& lees) {
  const int cw = rek.cw, ch = rek.ch;
  uint8_t* const uit = rek.px.data();
  bool dekkend = rek.dekkend;
  int jmin = px.b, jmax = 0;
  for (const auto& d : kol.delen) jmin = std::min(jmin, d.first), jmax = std::max(jmax, d.first);
  const FloatByte rond(meeste_delen(kol.begin), meeste_delen(rij.begin));
  const size_t n_kol = static_cast<size_t>(jmax - jmin) + 1;
  std::vector<Vierfloat> kolommen(n_kol);
  // For a picture kept by its palette, the floats of each colour once.
  std::vector<Vierfloat> palet_kleur(px.palet.size());
  std::vector<float> palet_dekking(px.palet.size());
  for (size_t i = 0; i < px.palet.size(); ++i) als_floats(px.palet[i].data(), palet_kleur[i], palet_dekking[i]);
  std::vector<std::pair<uint32_t, float>> kol_delen(kol.delen.size());
  for (size_t j = 0; j < kol.delen.size(); ++j)
    kol_delen[j] = {static_cast<uint32_t>(kol.delen[j].first - jmin), static_cast<float>(kol.delen[j].second)};
  Floatrijen floatrijen(px, lees, jmin, n_kol, meeste_delen(rij.begin));
  for (int y = 0; y < ch; ++y) {
    // A row without shares is transparent (its bytes stay 0).
    if (rij.begin[y] == rij.begin[y + 1]) {
      dekkend = dekkend && cw == 0;
      continue;
    }
    std::fill(kolommen.begin(), kolommen.end(), Vierfloat{0, 0, 0, 0});
    for (size_t i = rij.begin[y]; i < rij.begin[y + 1]; ++i) {
      const float w = static_cast<float>(rij.delen[i].second);
      if (lees.palet) {
        const uint8_t* q = lees.bron + static_cast<size_t>(rij.delen[i].first) * px.b + static_cast<size_t>(jmin);
        for (size_t k = 0; k < n_kol; ++k, ++q) kolommen[k] += palet_kleur[*q] * (palet_dekking[*q] * w);
      } else {
        const Floatrij& r = floatrijen.rij(rij.delen[i].first);
        const Vierfloat* c = r.kleur.data();
        const float* f = r.dekking.data();
        for (size_t k = 0; k < n_kol; ++k) kolommen[k] += c[k] * (f[k] * w);
      }
    }
    for (int x = 0; x < cw; ++x) {
      Vierfloat som = {0, 0, 0, 0};
      for (size_t j = kol.begin[x]; j < kol.begin[x + 1]; ++j) som += kolommen[kol_delen[j].first] * kol_delen[j].second;
      const float a = som[3];
      if (a == 0) {
        dekkend = false;
        continue;
      }
      if (a < 1e-4f) {
        const bool heel = rek_precies(uit, cw, kol, rij, px, lees, x, y);
        dekkend = dekkend && heel;
        continue;
      }
      // The colour's three bytes and the opacity's, rounded at once.
      Vierfloat kleur = som / a;
      kleur[3] = std::min(a, 1.0f) * 255;
      Vierint k;
      if (!rond.vier(kleur, k)) {
        const bool heel = rek_precies(uit, cw, kol, rij, px, lees, x, y);
        dekkend = dekkend && heel;
        continue;
      }
      const Vierint te_groot = k > 255;
      k = (k & ~te_groot) | (255 & te_groot);
      schrijf_vier_bytes(k, &uit[(static_cast<size_t>(y) * cw + x) * 4]);
      dekkend = dekkend && k[3] == 255;
    }
  }
  rek.dekkend = dekkend;
}

// The picture stretched to zb by zh device pixels, as far as it lies under
// the box drawn (cl, ct, cr, cb).
void rek_uit(Gerekt& rek, const Beeldpixels& px, const Pixellezer& lees, bool glad, float zb, float zh) {
  const Aandelen kol = aandelen(glad, rek.cl, rek.cl + rek.cw, 0, static_cast<int>(zb), px.b, false),
                 rij = aandelen(glad, rek.ct, rek.ct + rek.ch, 0, static_cast<int>(zh), px.h, false);
  rek.px.assign(static_cast<size_t>(rek.cw) * rek.ch * 4, 0);
  bool snel = !beelden_precies && !kol.delen.empty();
  for (const Aandelen* delen : {&kol, &rij})
    for (const auto& d : delen->delen) snel = snel && weegbaar_in_float(d.second);
  if (snel) {
    rek_snel(rek, kol, rij, px, lees);
    return;
  }
  for (int y = 0; y < rek.ch; ++y)
    for (int x = 0; x < rek.cw; ++x) {
      const bool heel = rek_precies(rek.px.data(), rek.cw, kol, rij, px, lees, x, y);
      rek.dekkend = rek.dekkend && heel;
    }
}

// The whole pixels nearest both the edges f1 and f2 and the length between
// them: [i1, i2).
void dichtst(float f1, float f2, int& i1, int& i2) {
  const float lengte = std::ceil(f2 - f1), laag = std::floor(f1), hoog = std::ceil(f1);
  const float fout1 = f1 - laag + std::fabs(f2 - laag - lengte), fout2 = hoog - f1 + std::fabs(f2 - hoog - lengte);
  const float begin = fout1 > fout2 ? hoog : laag;
  i1 = static_cast<int>(begin);
  i2 = static_cast<int>(begin + lengte);
}

// A number in 256ths, as PDFium keeps a place.
int64_t naar_vast(double v) { return static_cast<int64_t>(std::lround(std::clamp(v, -1e12, 1e12) * 256)); }

// Narrows [van, tot) along a row to where the place a + c (in 256ths, a per
// pixel) can fall within the picture: above -256 and below grens, by the
// quotients by 256 rounded towards zero (a pixel to spare at either end,
// where each pixel's own test decides).
void binnen(int64_t a, int64_t c, int64_t grens, int& van, int& tot) {
  if (a == 0) {
    if (c <= -256 || c >= grens) tot = van;
    return;
  }
  double u0 = (-256.0 - static_cast<double>(c)) / static_cast<double>(a),
         u1 = (static_cast<double>(grens) - static_cast<double>(c)) / static_cast<double>(a);
  if (u0 > u1) std::swap(u0, u1);
  van = std::max(van, static_cast<int>(std::clamp(std::floor(u0) - 1, -1.0, static_cast<double>(tot))));
  tot = std::min(tot, static_cast<int>(std::clamp(std::ceil(u1) + 2, -1.0, static_cast<double>(tot))));
}

// The stretched picture on the device pixels [ql, qr) x [qt, qb): each reads
// it where naar_pixels puts its top-left corner, plus half a picture pixel,
// weighing the four pixels there in 256ths; a stencil in its fill colour
// (vaste_kleur), weighing only its coverage.
void leg_gerekt(Doek& doek, const Gerekt& rek, const Matrix& naar_pixels, const uint8_t* vaste_kleur, double alpha_vul,
                int ql, int qt, int qr, int qb) {
  const int cw = rek.cw, ch = rek.ch;
  const bool dekkend = rek.dekkend;
  const uint8_t* gerekt = rek.px.data();
  const int64_t va = naar_vast(naar_pixels.a), vb = naar_vast(naar_pixels.b), vc = naar_vast(naar_pixels.c),
                vd = naar_vast(naar_pixels.d), ve = naar_vast(naar_pixels.e) + 128, vf = naar_vast(naar_pixels.f) + 128;
  // A device pixel reads the picture when its place falls within it by the
  // quotients by 256 rounded towards zero: above -256 and below the side
  // plus one, times 256. Per row that is one run of pixels, found from the
  // lines the place follows along the row.
  const int64_t ux_grens = (static_cast<int64_t>(cw) + 1) * 256, uy_grens = (static_cast<int64_t>(ch) + 1) * 256;
  const bool rechtstreeks = doek.rechtstreeks();
  const size_t bpp = doek.bytes_per_pixel();
  for (int y = qt; y < qb; ++y) {
    int van = 0, tot = qr - ql;
    binnen(va, vc * (y - qt) + ve, ux_grens, van, tot);
    binnen(vb, vd * (y - qt) + vf, uy_grens, van, tot);
    uint8_t* rij = doek.bm.buffer + static_cast<size_t>(y) * doek.bm.stride;
    for (int x = ql + van; x < ql + tot; ++x) {
      const int64_t ux = va * (x - ql) + vc * (y - qt) + ve, uy = vb * (x - ql) + vd * (y - qt) + vf;
      if (ux <= -256 || ux >= ux_grens || uy <= -256 || uy >= uy_grens) continue;
      // (Just above -256 the quotient is 0 and the fraction what lies above
      // -256.)
      int64_t sx = ux < 0 ? 0 : ux >> 8, sy = uy < 0 ? 0 : uy >> 8;
      const int fx = static_cast<int>(ux & 255), fy = static_cast<int>(uy & 255);
      if (sx == cw) --sx;
      if (sy == ch) --sy;
      const int64_t sx2 = std::min<int64_t>(sx + 1, cw - 1), sy2 = std::min<int64_t>(sy + 1, ch - 1);
      const uint8_t* s0 = &gerekt[(static_cast<size_t>(sy) * cw + sx) * 4];
      const uint8_t* s1 = &gerekt[(static_cast<size_t>(sy) * cw + sx2) * 4];
      const uint8_t* s2 = &gerekt[(static_cast<size_t>(sy2) * cw + sx) * 4];
      const uint8_t* s3 = &gerekt[(static_cast<size_t>(sy2) * cw + sx2) * 4];
      int kanalen[4];
      tussen_vier_pixels(s0, s1, s2, s3, fx, fy, kanalen);
      const int a = dekkend ? 255 : kanalen[3];
      if (a == 0) continue;
      double r, g, b;
      if (vaste_kleur) {
        r = vaste_kleur[0] / 255.0, g = vaste_kleur[1] / 255.0, b = vaste_kleur[2] / 255.0;
      } else {
        r = kanalen[0] / 255.0, g = kanalen[1] / 255.0, b = kanalen[2] / 255.0;
      }
      doek.meng_in_rij(rechtstreeks, rij, bpp, x, y, r, g, b, a / 255.0 * alpha_vul);
    }
  }
}

// A turned picture (m its map to the device, xs and ys its corners there),
// within [x0, x1) x [y0, y1). It is first stretched (by the same shares) to
// its lengths along its own sides in whole device pixels, its top row
// first; each device pixel then reads that picture where its top-left
// corner falls, plus half a picture pixel, weighing the four pixels there
// in 256ths (as PDFium does, with its numbers in 8 bits after the point,
// its weights of 255 and its truncations). The box drawn is the image's
// box rounded to the whole pixels nearest both its edges and its size.
void teken_gedraaid(Doek& doek, Document& doc, const Tekening& t, const Beeldpixels& px, const Pixellezer& lees,
                    const Matrix& m, const double* xs, const double* ys, bool gevraagd, int x0, int y0, int x1, int y1) {
  const float fxs[4] = {static_cast<float>(xs[0]), static_cast<float>(xs[1]), static_cast<float>(xs[2]),
                        static_cast<float>(xs[3])};
  const float fys[4] = {static_cast<float>(ys[0]), static_cast<float>(ys[1]), static_cast<float>(ys[2]),
                        static_cast<float>(ys[3])};
  const float zb = std::ceil(std::hypot(static_cast<float>(m.a), static_cast<float>(m.b)));
  const float zh = std::ceil(std::hypot(static_cast<float>(m.c), static_cast<float>(m.d)));
  constexpr float grens = 1 << 24;
  if (!(zb >= 1 && zh >= 1 && zb <= grens && zh <= grens)) return;
  for (int i = 0; i < 4; ++i)
    if (!(std::fabs(fxs[i]) < grens && std::fabs(fys[i]) < grens)) return;
  int ql, qr, qt, qb;
  dichtst(std::min({fxs[0], fxs[1], fxs[2], fxs[3]}), std::max({fxs[0], fxs[1], fxs[2], fxs[3]}), ql, qr);
  dichtst(std::min({fys[0], fys[1], fys[2], fys[3]}), std::max({fys[0], fys[1], fys[2], fys[3]}), qt, qb);
  ql = std::max(ql, x0), qr = std::min(qr, x1), qt = std::max(qt, y0), qb = std::min(qb, y1);
  if (ql >= qr || qt >= qb) return;
  const Matrix naar_doek = Matrix{1, 0, 0, -1, 0, zh}.maal(Matrix{m.a / zb, m.b / zb, m.c / zh, m.d / zh, m.e, m.f});
  const auto naar_rek = naar_doek.omgekeerd();
  if (!naar_rek) return;
  // The part of the stretched picture under the box drawn.
  double rxs[4], rys[4];
  naar_rek->pas_toe(ql, qt, rxs[0], rys[0]);
  naar_rek->pas_toe(qr, qt, rxs[1], rys[1]);
  naar_rek->pas_toe(ql, qb, rxs[2], rys[2]);
  naar_rek->pas_toe(qr, qb, rxs[3], rys[3]);
  const int cl = std::max(0, naar_int(std::floor(std::min({rxs[0], rxs[1], rxs[2], rxs[3]})))),
            cr = std::min(static_cast<int>(zb), naar_int(std::ceil(std::max({rxs[0], rxs[1], rxs[2], rxs[3]})))),
            ct = std::max(0, naar_int(std::floor(std::min({rys[0], rys[1], rys[2], rys[3]})))),
            cb = std::min(static_cast<int>(zh), naar_int(std::ceil(std::max({rys[0], rys[1], rys[2], rys[3]}))));
  if (cl >= cr || ct >= cb) return;
  Gerekt rek;
  rek.cl = cl, rek.ct = ct, rek.cw = cr - cl, rek.ch = cb - ct;
  rek_uit(rek, px, lees, is_glad(gevraagd, px, zb, zh), zb, zh);
  // A stencil keeps its fill colour as it is; only its coverage is weighed.
  auto im = doc.in(t.beeld, "ImageMask");
  const uint8_t* vaste_kleur = im && im->soort == Soort::Bool && im->waarheid && !px.pixels.empty() ? lees.pixel(0) : nullptr;
  const Matrix naar_pixels =
      Matrix{1, 0, 0, 1, static_cast<double>(ql), static_cast<double>(qt)}.maal(*naar_rek).maal(
          Matrix{1, 0, 0, 1, -static_cast<double>(cl), -static_cast<double>(ct)});
  leg_gerekt(doek, rek, naar_pixels, vaste_kleur, t.alpha_vul, ql, qt, qr, qb);
}

}  // namespace

void teken_beeld(Doek& doek, Document& doc, const Tekening& t, const Matrix& naar_apparaat) {
  Matrix m = t.ctm.maal(naar_apparaat);
  auto inv = m.omgekeerd();
  if (!inv) return;
  double xs[4], ys[4];
  m.pas_toe(0, 0, xs[0], ys[0]);
  m.pas_toe(1, 0, xs[1], ys[1]);
  m.pas_toe(0, 1, xs[2], ys[2]);
  m.pas_toe(1, 1, xs[3], ys[3]);
  int x0 = std::max(doek.x0, naar_int(std::floor(std::min({xs[0], xs[1], xs[2], xs[3]})), doek.x1));
  int x1 = std::min(doek.x1, naar_int(std::ceil(std::max({xs[0], xs[1], xs[2], xs[3]})), doek.x0));
  int y0 = std::max(doek.y0, naar_int(std::floor(std::min({ys[0], ys[1], ys[2], ys[3]})), doek.y1));
  int y1 = std::min(doek.y1, naar_int(std::ceil(std::max({ys[0], ys[1], ys[2], ys[3]})), doek.y0));
  // An image wholly outside the canvas's clip is not decoded at all: the
  // clipped box is empty by more than a pixel (a pixel to spare for the
  // rounding of an image along the axes below).
  if (static_cast<long long>(x1) + 1 <= x0 || static_cast<long long>(y1) + 1 <= y0) return;
  const auto px = beeld_voor_tekenen(doc, t);
  if (!px) return;
  const Pixellezer lees(*px);
  // An image along the device's axes (or slanted by less than half a pixel
  // over its whole side) is stretched over every pixel its box touches
  // (the box rounded outwards to whole pixels), as PDFium draws it; its
  // pixels are then read by their place in that rounded box. One turned by a
  // quarter (within a twentieth) goes the same way with its rows and
  // columns swapped. Other images are stretched and then turned.
  const double bx0 = std::min({xs[0], xs[1], xs[2], xs[3]}), bx1 = std::max({xs[0], xs[1], xs[2], xs[3]});
  const double by0 = std::min({ys[0], ys[1], ys[2], ys[3]}), by1 = std::max({ys[0], ys[1], ys[2], ys[3]});
  const bool langs = std::fabs(m.b) < 0.5 && std::fabs(m.c) < 0.5 && m.a != 0 && m.d != 0;
  const bool kwartslag = !langs && std::fabs(m.a) < std::fabs(m.b) / 20 && std::fabs(m.d) < std::fabs(m.c) / 20 &&
                         std::fabs(m.a) < 0.5 && std::fabs(m.d) < 0.5;
  const bool recht = (langs || kwartslag) && std::max({std::fabs(bx0), std::fabs(bx1), std::fabs(by0), std::fabs(by1)}) < 1e8;
  int rx0 = 0, ry0 = 0, rb = 1, rh = 1;
  if (recht) {
    // A box edge a hair past a whole pixel (a page-sized scan placed with
    // rounded numbers) does not take in the pixel beyond.
    constexpr double haar = 1e-3;
    rx0 = naar_int(std::floor(bx0 + haar), 0);
    ry0 = naar_int(std::floor(by0 + haar), 0);
    rb = std::max(1, naar_int(std::ceil(bx1 - haar), 0) - rx0);
    rh = std::max(1, naar_int(std::ceil(by1 - haar), 0) - ry0);
    if (t.glyph_oorsprong && !kwartslag) {
      // A Type 3 glyph's picture is made apart from its place, its box
      // taken from the glyph's origin: the left edge rounded and the width
      // cut to whole pixels, the top and bottom each rounded; the picture
      // then goes down at the pixel nearest the origin (measured on
      // PDFium's bitmap fonts).
      double gx = 0, gy = 0;
      naar_apparaat.pas_toe(t.glyph_oorsprong->first, t.glyph_oorsprong->second, gx, gy);
      if (std::fabs(gx) < 1e8 && std::fabs(gy) < 1e8) {
        const double links = std::min(xs[0], xs[3]) - gx, rechts = std::max(xs[0], xs[3]) - gx;
        const double boven = std::min(ys[0], ys[3]) - gy, onder = std::max(ys[0], ys[3]) - gy;
        const int ox = naar_int(std::round(gx)), oy = naar_int(std::round(gy));
        rx0 = ox + naar_int(std::round(links));
        rb = std::max(1, naar_int(std::floor(rechts - links + haar)));
        ry0 = oy + naar_int(std::round(boven));
        rh = std::max(1, oy + naar_int(std::round(onder)) - ry0);
      }
    }
    x0 = std::max(doek.x0, rx0), x1 = std::min(doek.x1, rx0 + rb);
    y0 = std::max(doek.y0, ry0), y1 = std::min(doek.y1, ry0 + rh);
  }
  auto interpoleer = doc.in(t.beeld, "Interpolate");
  const bool gevraagd = interpoleer && interpoleer->soort == Soort::Bool && interpoleer->waarheid;
  if (recht)
    teken_langs_assen(doek, t, *px, lees, m, gevraagd,
                      {.kwartslag = kwartslag, .rx0 = rx0, .ry0 = ry0, .rb = rb, .rh = rh,
                       .x0 = x0, .y0 = y0, .x1 = x1, .y1 = y1});
  else
    teken_gedraaid(doek, doc, t, *px, lees, m, xs, ys, gevraagd, x0, y0, x1, y1);
}

void teken_beelden_precies(bool aan) { beelden_precies = aan; }

}  // namespace pdfmotor
