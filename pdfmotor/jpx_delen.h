// What the stages of the JPEG 2000 decoder share: reading bytes, the coding
// parameters of the codestream's headers, and the tile structures that
// packets fill and the wavelets turn back into samples. The stages: the
// codestream's headers (jpx_kop.cpp), packets (tier 2, jpx_pakket.cpp),
// code-blocks (tier 1, jpx_blok.cpp), the inverse wavelet transforms
// (jpx_golfjes.cpp), and the decoder that runs them, with the JP2 boxes and
// the component transforms (jpx.cpp).
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pdfmotor/jpx_blok.h"

namespace pdfmotor::jpx {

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

inline uint32_t be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
inline uint32_t be32(const uint8_t* p) { return (be16(p) << 16) | be16(p + 2); }

inline int64_t plafond_deling(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }
inline int64_t vloer_deling(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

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

// One marker segment of a main or tile-part header that sets coding
// parameters. `eigen` marks which components got their own COC/QCC at this
// level (so a later COD/QCD at the same level does not overwrite them).

bool lees_parameter(uint32_t m, Lezer& l, size_t eind, int n, Params& p, std::vector<uint8_t>& eigen_coc,
                    std::vector<uint8_t>& eigen_qcc);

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

// ---------------------------------------------------------------- packets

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
                 bool eph, bool& beschadigd);

// ---------------------------------------------------------------- wavelets

// Damaged data can make coefficients of any size; they stay within 32 bits.
inline int32_t verzadig(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); }

// The inverse wavelet of one tile-component, resolution by resolution, in
// place: the reversible 5-3 one on whole numbers (iw), the irreversible 9-7
// one on floats (fw).
void idwt_53(TegelComp& tc);
void idwt_97(TegelComp& tc);

}  // namespace pdfmotor::jpx
