// JPEG 2000 decoding: the decoder that runs the stages of jpx_delen.h over a
// codestream's tiles, the component transforms, and the JP2 boxes around a
// codestream.
#include "pdfmotor/jpx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <climits>
#include <cstring>
#include <tuple>

#include "pdfmotor/jpx_delen.h"

namespace pdfmotor::jpx {

namespace {

// ---------------------------------------------------------------- the decoder

struct Decoder {
  // Held by reference, so the limits must outlive the decoder.
  const Grenzen& g;
  Siz siz;
  // Parameters of the main header. A tile gets a copy at its first tile-part, and its own markers
  // then change that copy alone.
  Params hoofd;
  // In rows from the top left: tile (tx, ty) sits at ty * ntx + tx, the same number its tile-parts
  // carry.
  std::vector<Tegel> tegels;
  std::string ppm;
  // Damage that decoding can live with: the image is still returned, with this flag. An unusable
  // header or a `weigering` yields no image.
  bool beschadigd = false;
  // Samples times coding passes over the code-blocks so far, across tiles. Blocks past max_werk
  // stay zero, which counts as damage and not as a refusal.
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

  // Reads the image, tile and component sizes, refuses what is out of range, and derives from them
  // the tile grid, the default parameters and the three bounds on work. The checks come before
  // anything is allocated per tile. data_lengte is the size against which the claimed image is
  // weighed.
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
    // The tile grid must start at or before the image, and its first tile must reach into it: with
    // tx0 0 and tw 100, an image starting at x0 100 is refused. The sums are made in 64 bits, as
    // two 32-bit fields may overflow.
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
      // The low seven bits hold the depth minus one and the top bit the sign: 0x87 is a signed
      // component of 8 bits.
      int d = static_cast<int>(s & 0x7F) + 1;
      if (l.fout || dx == 0 || dy == 0 || d > 16) {
        fout = "unsupported component";
        return false;
      }
      siz.diepte.push_back(d);
      siz.teken.push_back(s & 0x80);
      siz.dx.push_back(static_cast<int>(dx));
      siz.dy.push_back(static_cast<int>(dy));
      // A component has a sample at the multiples of its step inside the image. With x0 1, x1 10
      // and dx 2 that is 5 - 1 = 4 columns, which dividing the width of 9 would not show.
      long long b = plafond_deling(siz.x1, dx) - plafond_deling(siz.x0, dx);
      long long h = plafond_deling(siz.y1, dy) - plafond_deling(siz.y0, dy);
      // The sides are tested before their product, which could otherwise overflow.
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
    // Rounded up, so a partial last tile counts: x1 1000 with tiles of 300 from 0 makes 4 columns.
    uint64_t ntx = (uint64_t(siz.x1) - siz.tx0 + siz.tw - 1) / siz.tw;
    uint64_t nty = (uint64_t(siz.y1) - siz.ty0 + siz.th - 1) / siz.th;
    if (ntx * nty > 65535) {
      fout = "too many tiles";
      return false;
    }
    siz.ntx = static_cast<int>(ntx);
    siz.nty = static_cast<int>(nty);
    // One entry per component, so that the parameter segments, which are read only after SIZ, can
    // index them.
    hoofd.cs.assign(static_cast<size_t>(siz.n), CodStijl{});
    hoofd.q.assign(static_cast<size_t>(siz.n), Quant{});
    hoofd.roi.assign(static_cast<size_t>(siz.n), 0);
    // Small images are counted as 2^20 samples, so that they too get a workable budget.
    max_werk = std::max<long long>(totaal, 1 << 20) * g.werk_per_pixel;
    max_stappen = (1 << 20) + 16 * static_cast<long long>(data_lengte);
    max_structuren = (1 << 18) + 4 * static_cast<long long>(data_lengte);
    return true;
  }

  // Reads the main header into hoofd and sorts the tile-parts under their tiles; no samples are
  // decoded yet. Problems in the main header return false, while problems among the tile-parts set
  // beschadigd and keep what was collected until then.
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
      // The first tile-part ends the main header. Its marker has now been read, and is stepped
      // back over before the tile loop.
      if (m == 0xFF90) break;
      uint32_t len = l.u16();
      // A segment's length includes its own two bytes, so less than 2 is impossible.
      if (len < 2 || !l.over(len - 2)) {
        fout = "damaged marker segment";
        return false;
      }
      size_t eind = l.pos + len - 2;
      // This reader stops at the segment's end, so a wrong count inside cannot run into the next
      // marker.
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
        // The byte after the length is skipped, and the segments are joined in the order they
        // come, since a chunk may run on from one into the next.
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
    // bouw_comp takes the first and last of these values without looking, so an empty list must
    // not get past here.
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
      // Two bytes of the tile-part header are read and dropped: the parts are joined in stream
      // order.
      l.u8();
      l.u8();
      if (len != 10 || isot >= tegels.size()) {
        beschadigd = true;
        break;
      }
      // The length counts from the marker itself; 0 means that the part runs to the end of the
      // data.
      size_t eind = psot == 0 ? n : start + psot;
      // A part holds at least its header of 12 bytes and the two of the SOD marker.
      if (psot != 0 && psot < 14) {
        beschadigd = true;
        break;
      }
      // A cut-off part is kept as far as it goes, so the start of the tile can still be shown.
      if (eind > n) {
        beschadigd = true;
        eind = n;
      }
      auto& t = tegels[isot];
      // Done at the tile's first part only; a later part would otherwise wipe out the parameters
      // the tile set for itself.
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
      // Without SOD it is unknown where the data begins. The part is skipped; its end lies past
      // its start, so the loop moves on.
      if (!sod) {
        beschadigd = true;
        l.pos = eind;
        continue;
      }
      // Just the place in the codestream is noted; decodeer_tegel fetches the bytes through
      // brondata.
      TegelDeel deel;
      deel.begin = l.pos;
      size_t data_eind = eind;
      // A part that runs to the end of the data also takes in the end marker, which is no packet
      // data and is left off.
      if (psot == 0 && data_eind >= l.pos + 2 && d[data_eind - 2] == 0xFF && d[data_eind - 1] == 0xD9) data_eind -= 2;
      deel.lengte = data_eind > l.pos ? data_eind - l.pos : 0;
      if (!ppm.empty()) {
        if (ppm_pos + 4 <= ppm.size()) {
          // A chunk is a four-byte length followed by that many header bytes; a length beyond the
          // joined data is cut to what remains.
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

  // Sets the size and type of the output components and leaves their samples empty, which
  // decodeer_tegel uses to see that no tile has been placed yet. It needs siz, and must run before
  // the tiles.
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
    // Samples already placed are kept, so this can be called before a tile and once more at the
    // end.
    if (!k.w.empty()) return;
    // With 8 bits this is 128 for an unsigned component and 0 for a signed one.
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

  // Lays out one component of a tile: resolutions, their bands, precincts and code-blocks, and
  // last the coefficient buffer. Returns false when there are too many structures or a band does
  // not fit; the tile is then given up, and if maak_structuren said no, the whole image with it.
  bool bouw_comp(TegelComp& tc, int c, int64_t tx0, int64_t ty0, int64_t tx1, int64_t ty1, const Params& p) {
    tc.cs = p.cs[static_cast<size_t>(c)];
    tc.q = p.q[static_cast<size_t>(c)];
    tc.roi = p.roi[static_cast<size_t>(c)];
    int dx = siz.dx[c], dy = siz.dy[c];
    // From here on the coordinates are the component's own; the arguments are on the reference
    // grid.
    tc.x0 = plafond_deling(tx0, dx);
    tc.y0 = plafond_deling(ty0, dy);
    tc.x1 = plafond_deling(tx1, dx);
    tc.y1 = plafond_deling(ty1, dy);
    int nl = tc.cs.niveaus;
    tc.res.resize(static_cast<size_t>(nl) + 1);
    long long precincten = 0;
    for (int r = 0; r <= nl; ++r) {
      auto& R = tc.res[static_cast<size_t>(r)];
      // Resolution 0 is the smallest and resolution nl has full size: with nl 5 the divisors run
      // from 32 down to 1.
      int64_t s = int64_t(1) << (nl - r);
      R.x0 = plafond_deling(tc.x0, s);
      R.y0 = plafond_deling(tc.y0, s);
      R.x1 = plafond_deling(tc.x1, s);
      R.y1 = plafond_deling(tc.y1, s);
      R.ppx = tc.cs.ppx[static_cast<size_t>(r)];
      R.ppy = tc.cs.ppy[static_cast<size_t>(r)];
      // Above resolution 0 a precinct covers half its width and height in a band, so a code-block
      // may be at most half a precinct there.
      R.xcb = std::min(tc.cs.xcb, r > 0 ? R.ppx - 1 : R.ppx);
      R.ycb = std::min(tc.cs.ycb, r > 0 ? R.ppy - 1 : R.ppy);
      if (R.x1 > R.x0 && R.y1 > R.y0) {
        // Precincts lie on a grid from 0, not from the tile's edge. Columns 100 to 300 with ppx 7
        // touch cells 0, 1 and 2, hence 3 precincts.
        R.px0 = vloer_deling(R.x0, int64_t(1) << R.ppx);
        R.py0 = vloer_deling(R.y0, int64_t(1) << R.ppy);
        R.npx = static_cast<int>(plafond_deling(R.x1, int64_t(1) << R.ppx) - R.px0);
        R.npy = static_cast<int>(plafond_deling(R.y1, int64_t(1) << R.ppy) - R.py0);
      }
      precincten += static_cast<long long>(R.npx) * R.npy;
      // Checked while summing, ahead of the allocation for this resolution.
      if (precincten > (1 << 20)) return false;
      // Sub-bands.
      int nb = r == 0 ? nl : nl - r + 1;
      // Resolution 0 has the low-pass band 0 alone. The others add band 1 with horizontal detail,
      // 2 with vertical detail and 3 with both.
      int eerste = r == 0 ? 0 : 1, laatste = r == 0 ? 0 : 3;
      for (int soort = eerste; soort <= laatste; ++soort) {
        Band B;
        B.soort = soort;
        int64_t xo = (soort == 1 || soort == 3) ? 1 : 0, yo = (soort == 2 || soort == 3) ? 1 : 0;
        int64_t sb = int64_t(1) << nb, half = nb > 0 ? (int64_t(1) << (nb - 1)) : 0;
        // Detail bands hold the odd positions, hence the half step taken off. For columns 0 to 5
        // and nb 1, the low side has 3 columns and the detail side 2, together the 5 there were.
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
        // Style 0 stores bare exponents and no mantissa. A list that is too short repeats its last
        // value.
        if (tc.q.stijl == 0) {
          eps = qw[std::min(qi, qw.size() - 1)];
        } else if (tc.q.stijl == 1) {
          // A single value serves all bands, its exponent going down with the level: for nl 5 it
          // is used unchanged at nb 5 and lowered by 4 at nb 1.
          eps = (qw[0] >> 11) - nl + nb;
          mu = qw[0] & 0x7FF;
        } else {
          uint16_t v = qw[std::min(qi, qw.size() - 1)];
          eps = v >> 11;
          mu = v & 0x7FF;
        }
        if (eps < 0) eps = 0;
        // The number of magnitude bit planes a block of this band can have. decodeer_tegel takes
        // the empty top planes off to find where decoding starts.
        B.mb = tc.q.wacht + eps - 1 + tc.roi;
        int winst = soort == 0 ? 0 : (soort == 3 ? 2 : 1);
        int rb = siz.diepte[c] + winst;
        // The step is 2^(rb - eps) * (1 + mu / 2048). Depth 8 in band 3 gives rb 10; with eps 10
        // and mu 1024 the step is 1.5. Reversible coding does not use it.
        B.stap = static_cast<float>(std::ldexp(1.0 + mu / 2048.0, rb - eps));
        size_t grootte = static_cast<size_t>(std::max<int64_t>(0, B.x1 - B.x0)) *
                         static_cast<size_t>(std::max<int64_t>(0, B.y1 - B.y0));
        (void)grootte;
        if (r > 0) {
          // The lower resolution fills the top left of this one; band 1 goes to its right, 2 below
          // it and 3 diagonally. It is already known, as the loop goes upwards.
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
          // The precinct's corner on the reference grid, by which position orders sort: rx0 128
          // with schaal 4 and dx 2 lies at 1024. A precinct that begins before the resolution
          // counts from the tile's own corner.
          P.kx = (rx0 < R.x0) ? tx0 : rx0 * schaal * dx;
          P.ky = (ry0 < R.y0) ? ty0 : ry0 * schaal * dy;
          for (auto& B : R.banden) {
            PrecBand pb;
            int64_t bx0 = rx0, by0 = ry0, bx1 = rx1, by1 = ry1;
            // Band coordinates are half those of the resolution, except in resolution 0, where the
            // two are the same.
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
            // A band without samples in this precinct gets no blocks but is still added, as the
            // bands of a precinct are matched to R.banden by index.
            if (bx1 > bx0 && by1 > by0) {
              // Code-blocks too lie on a grid from 0 and are cut to the precinct: columns 10 to
              // 100 with xcb 6 give blocks 10 to 64 and 64 to 100.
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
    // Reversible coding works in integers and the other in floats, so one of the two buffers stays
    // empty. The zeros stand for blocks that no data arrives for.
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
    // Magnitudes carry one extra low bit for a half, hence roi + 1: with roi 5, values from 64 up,
    // meaning 32 and more, are shifted. From 31 on the threshold would not fit in 32 bits.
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
      // W is the width of the whole tile-component, as the bands share one buffer. The band's
      // offset is added to the block's place inside the band.
      size_t o = static_cast<size_t>((B.oy + cb.y0 - B.y0 + y) * W + (B.ox + cb.x0 - B.x0));
      if (tc.cs.omkeerbaar) {
        int32_t* d = tc.iw.data() + o;
        for (int x = 0; x < w; ++x) {
          // The half bit is dropped, as reversible values are whole numbers. The cap leaves room
          // for the sums that follow.
          int32_t v = static_cast<int32_t>(std::min<uint32_t>(m[x] >> 1, INT32_MAX / 2));
          d[x] = ng[x] ? -v : v;
        }
      } else {
        float* d = tc.fw.data() + o;
        for (int x = 0; x < w; ++x) {
          // Here the half bit counts: a stored 7 means 3.5 steps.
          float v = static_cast<float>(m[x]) * 0.5f * stap;
          d[x] = ng[x] ? -v : v;
        }
      }
    }
  }

  // Takes one tile from packets to placed samples: lay out the components, walk the packets to
  // hand code-blocks their data, decode the blocks, undo the wavelet and component transforms,
  // then shift, clip and copy into uit. It needs codestroom, brondata and maak_uit to have come
  // first.
  void decodeer_tegel(int ti) {
    auto& t = tegels[static_cast<size_t>(ti)];
    // A tile without data leaves its samples untouched; they end up at the middle of the range.
    if (!t.params_gezet || t.delen.empty()) {
      beschadigd = true;
      return;
    }
    const Params& p = t.p;
    int tx = ti % siz.ntx, ty = ti / siz.ntx;
    // Tiles at the edge are cut to the image. The sums are in 64 bits, since the grid can reach
    // past 32.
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
      // The bodies are joined, so the packet walk sees one stream across the tile-parts.
      data.append(reinterpret_cast<const char*>(brondata + deel.begin), deel.lengte);
      if (!deel.koppen.empty()) {
        koppen += deel.koppen;
        apart = true;
      }
    }
    // The tile's own packed headers replace those from the main header.
    if (!t.ppt.empty()) koppen = t.ppt;
    Bron lijf{reinterpret_cast<const uint8_t*>(data.data()), data.size(), 0};
    // With packed headers, headers and bodies advance separately. Otherwise kop is a copy of lijf,
    // and lees_pakket is told through !apart that headers and bodies share a stream.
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
      // Layers of a precinct are taken in order and once. Progression entries may overlap, and a
      // packet already read is passed over here without touching the stream.
      if (P.volgende_laag != l) return;
      P.volgende_laag = l + 1;
      // False ends the walk for the whole tile, since the place of the next packet is then
      // unknown.
      if (!lees_pakket(R, P, l, tc.cs.blokstijl, kop, lijf, !apart, p.sop, p.eph, beschadigd)) op = true;
    };
    int max_r = 0;
    // Components may differ in levels; the loops run to the largest count, and pakket and aantal
    // skip what a component lacks.
    for (auto& tc : tcs) max_r = std::max(max_r, tc.cs.niveaus + 1);
    std::vector<Poc> pocs = p.pocs;
    // Without progression changes a single entry covers all layers, resolutions and components in
    // the tile's default order.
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
      // The ends are cut to what exists; a start beyond its end makes an empty loop.
      int lye = std::min(q.lye, p.lagen), re = std::min(q.re, max_r), ce = std::min(q.ce, siz.n);
      auto aantal = [&](int c, int r) -> int {
        auto& tc = tcs[static_cast<size_t>(c)];
        if (r > tc.cs.niveaus) return 0;
        return static_cast<int>(tc.res[static_cast<size_t>(r)].prec.size());
      };
      switch (q.volgorde) {
        case 0:  // layer, resolution, component, position
          // Steps are counted in the loop heads too, so that nested loops over empty resolutions
          // also use up the bound.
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
          // Charged before the copy and the sort, because an entry costs that much even if it
          // matches no precinct.
          if (!stap(static_cast<long long>(plekken.size()))) break;
          std::vector<Plek> v;
          for (auto& pl : plekken)
            if (pl.r >= q.rs && pl.r < re && pl.c >= q.cs && pl.c < ce) v.push_back(pl);
          // Order 2 sorts by resolution, place, component; 3 by place, component, resolution; the
          // rest by component, place, resolution. The precinct number comes last, so no two keys
          // are equal and the unstable sort still gives a fixed order.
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
              // The sum does not go down again, so later blocks with data are passed over as well,
              // also those of following tiles.
              if (werk > max_werk) {
                beschadigd = true;
                continue;
              }
              // The highest plane with data: mb 10 with 3 empty planes starts at plane 6.
              int vlak = B.mb - 1 - cb.nul_vlakken;
              BlokIn in{cb.data.data(), cb.data.size(), cb.segs.data(), cb.segs.size(), w, h, B.soort,
                        tc.cs.blokstijl, vlak, cb.passes};
              // A damaged block is still placed, with whatever the decoder left in bw.
              if (!decodeer_blok(in, bw)) beschadigd = true;
              plaats_blok(tc, B, cb, bw);
            }
          }
    }
    // Wavelets.
    for (auto& tc : tcs) {
      if (tc.cs.omkeerbaar) idwt_53(tc);
      else idwt_97(tc);
    }
    // Component transform.
    size_t n0 = static_cast<size_t>((tcs[0].x1 - tcs[0].x0) * (tcs[0].y1 - tcs[0].y0));
    if (p.mct && siz.n >= 3) {
      bool gelijk = true;
      // The transform takes the three components sample by sample with one index, so they must
      // have the same bounds and the same kind of buffer.
      for (int c = 1; c < 3; ++c)
        if (tcs[c].x0 != tcs[0].x0 || tcs[c].x1 != tcs[0].x1 || tcs[c].y0 != tcs[0].y0 || tcs[c].y1 != tcs[0].y1 ||
            tcs[c].cs.omkeerbaar != tcs[0].cs.omkeerbaar)
          gelijk = false;
      if (gelijk && tcs[0].cs.omkeerbaar) {
        for (size_t i = 0; i < n0; ++i) {
          int64_t y0 = tcs[0].iw[i], y1 = tcs[1].iw[i], y2 = tcs[2].iw[i];
          // The shift rounds down, which is what makes the transform exact. Values 100, -20 and 40
          // give green 100 - 5 = 95, red 135 and blue 75. Sums are made in 64 bits and then
          // brought back into range.
          int64_t gg = y0 - ((y2 + y1) >> 2);
          tcs[0].iw[i] = verzadig(y2 + gg);
          tcs[1].iw[i] = verzadig(gg);
          tcs[2].iw[i] = verzadig(y1 + gg);
        }
      } else if (gelijk) {
        for (size_t i = 0; i < n0; ++i) {
          // The values are still centred on zero, so the colour differences need no offset here;
          // the level shift comes afterwards.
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
      // With 8 bits, unsigned samples are raised by 128 and clipped to 0 to 255; signed ones are
      // clipped to -128 to 127 without a shift.
      int32_t lo = k.met_teken ? -(1 << (d - 1)) : 0, hi = k.met_teken ? (1 << (d - 1)) - 1 : (1 << d) - 1;
      int32_t schuif = k.met_teken ? 0 : (1 << (d - 1));
      int64_t w = tc.x1 - tc.x0;
      // A tile that covers the whole component hands over its buffer instead of copying it. An
      // empty k.w shows that no other tile has placed samples there.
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
            // NaN becomes 0 and the value is bounded before rounding, since lrint gives no defined
            // result for what does not fit.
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

  // Start of the codestream, the same pointer codestroom was given, because the tile-parts are
  // stored as offsets from it. The data must stay in place until the last tile is decoded.
  const uint8_t* brondata = nullptr;
};

// ---------------------------------------------------------------- JP2 boxes

struct Jp2 {
  // An offset in the whole file, not in the box that holds it.
  size_t code_begin = 0, code_lengte = 0;
  bool gevonden = false;
  // 0 means that no colour box has been accepted yet; enumcs is filled for method 1 only.
  int kleur_methode = 0, enumcs = 0;
  // Palette.
  int ne = 0;
  // One entry per palette column, so its size is also the number of columns.
  std::vector<int> pclr_diepte;
  std::vector<bool> pclr_teken;
  std::vector<int32_t> pclr;  // ne * columns
  // One output channel: the component it comes from, whether it goes through the palette (mtyp 1),
  // and through which column.
  struct Map {
    int cmp, mtyp, pcol;
  };
  std::vector<Map> cmap;
  // What a channel is for: typ 0 is colour, with asoc counting the colours from 1, and typ 1 or 2
  // is opacity.
  struct Def {
    int cn, typ, asoc;
  };
  std::vector<Def> cdef;
};

// Walks the boxes between begin and eind and collects into j what decoding needs. It calls itself
// for the header box, whose contents are boxes too; diepte stops nesting after four levels.
void lees_dozen(const uint8_t* d, size_t begin, size_t eind, Jp2& j, int diepte) {
  size_t pos = begin;
  while (pos + 8 <= eind && diepte < 4) {
    uint64_t len = be32(d + pos);
    uint32_t soort = be32(d + pos + 4);
    size_t kop = 8;
    // Length 1 means that a 64-bit length follows the type, and 0 that the box runs to the end of
    // its surroundings.
    if (len == 1) {
      if (pos + 16 > eind) return;
      len = (uint64_t(be32(d + pos + 8)) << 32) | be32(d + pos + 12);
      kop = 16;
    } else if (len == 0) {
      len = eind - pos;
    }
    // After this a box is at least as long as its header, so the walk moves forward at each turn.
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
        // The whole table is measured against the box first, which is why the loops below read
        // without tests of their own.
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
              // Stored entry by entry: column i of entry e is at e * npc + i. Bits above the
              // column's depth are masked off.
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
      // The claimed count is held to what the box can contain, six bytes per definition.
      for (size_t i = 0; i < n && 2 + 6 * i + 6 <= il; ++i) {
        const uint8_t* e = q + 2 + 6 * i;
        j.cdef.push_back({static_cast<int>(be16(e)), static_cast<int>(be16(e + 2)), static_cast<int>(be16(e + 4))});
      }
    }
    pos = ie;
  }
}

// Sets the colour space, applies the palette, and puts the colour channels in order with opacity
// behind them. The palette must come first, since it makes the channels that the definitions
// number. For a bare codestream j is empty, and just the guesses from the channel count remain.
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
        // The copy keeps the component's size; its samples are indices, held within the palette
        // and replaced by the column's values.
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
    // If no mapping could be used, the original components are kept.
    if (!nieuw.empty()) {
      b.comps = std::move(nieuw);
      b.palet_toegepast = true;
    }
  }
  int n = static_cast<int>(b.comps.size());
  // Without a known space, three or more channels count as three colours and fewer as one. So 4
  // unknown channels become 3 colours plus opacity, and 2 become grey plus opacity.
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
      // The first definition for a colour wins; a repeated one is ignored.
      if (d.typ == 0 && d.asoc >= 1 && d.asoc <= kleur && !gezet[static_cast<size_t>(d.asoc - 1)]) {
        kleuren[static_cast<size_t>(d.asoc - 1)] = b.comps[static_cast<size_t>(d.cn)];
        gezet[static_cast<size_t>(d.asoc - 1)] = true;
      } else if ((d.typ == 1 || d.typ == 2) && alfa < 0) {
        alfa = d.cn;
        voor = d.typ == 2;
      }
    }
    bool alles = std::all_of(gezet.begin(), gezet.end(), [](bool v) { return v; });
    // The new order is used only when each colour was found. It then drops channels that are
    // neither colour nor the chosen opacity, and the opacity assumed earlier gives way to what the
    // definitions say.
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

// Decodes a JP2 file or a bare codestream. Nothing is returned for an unusable header or an image
// past the bounds, with the reason in fout if given; damage further on still yields an image,
// marked beschadigd.
std::optional<Beeld> decodeer(std::string_view data, const Grenzen& grenzen, std::string* fout) {
  std::string f;
  auto* d = reinterpret_cast<const uint8_t*>(data.data());
  size_t n = data.size();
  Jp2 jp2;
  size_t begin = 0, lengte = n;
  // A JP2 file is known by its first box, of length 12. Other data is taken as a codestream from
  // its first byte.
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
  // Components that no tile reached still have no samples; after this they are filled.
  for (auto& k : dec.uit) Decoder::vul_midden(k);
  Beeld b;
  b.b = static_cast<int>(dec.siz.x1 - dec.siz.x0);
  b.h = static_cast<int>(dec.siz.y1 - dec.siz.y0);
  b.comps = std::move(dec.uit);
  b.beschadigd = dec.beschadigd;
  pas_jp2_toe(b, jp2);
  return b;
}

// Turns the components into four bytes per pixel, following the colour space and settings in w.
// Components of lower resolution are stretched by taking the nearest sample. Grey and indexed
// images mostly go through a table of ready colours, the rest through pixel.
Pixelblok naar_rgba(const Beeld& beeld, const Weergave& w) {
  size_t n = static_cast<size_t>(beeld.b) * beeld.h;
  Pixelblok uit(n * 4);
  // The fill makes opacity 255, which the fast path relies on when there is no opacity channel.
  // Without components the result is opaque white.
  std::memset(uit.data(), 255, uit.size());
  int nc = static_cast<int>(beeld.comps.size());
  if (nc == 0) return uit;
  int kleur = beeld.kleur_kanalen > 0 ? beeld.kleur_kanalen : std::min(nc, 3);
  // The colour space from w goes before the count found in the image, but not beyond the
  // components present.
  if (w.ruimte_n > 0) kleur = std::min(w.ruimte_n, nc);
  // With smask_in_data 0, opacity in the image is ignored even when it is there.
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
    // For a width of 5 over 3 samples, columns 0 to 4 take samples 0, 0, 1, 1 and 2. Worked out
    // once per axis, so the pixel loops need no division.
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
    // Signed samples are raised to start at 0: with 8 bits, -128 becomes 0 and 127 becomes 255.
    if (k.met_teken) v += 1 << (k.diepte - 1);
    return v;
  };
  auto schaal = [&](int c, int32_t v) { return v / static_cast<double>((1 << beeld.comps[static_cast<size_t>(c)].diepte) - 1); };
  // Colour channel j's value from its sample, through /Decode.
  auto kanaal = [&](int j, int32_t s) -> double {
    double v = w.index ? s : schaal(j, s);
    if (2 * static_cast<size_t>(j) + 1 < w.decode.size()) {
      double lo = w.decode[2 * static_cast<size_t>(j)], hi = w.decode[2 * static_cast<size_t>(j) + 1];
      // An index stays an index: with 4 bits and a range of 0 to 15, sample 7 gives 7 again, and
      // 15 to 0 turns it into 8.
      if (w.index) v = lo + v * (hi - lo) / std::max(1, (1 << beeld.comps[static_cast<size_t>(j)].diepte) - 1);
      else v = lo + v * (hi - lo);
    }
    return v;
  };
  auto naar_kleur = [&](double* c, double& r, double& g, double& b) {
    if (w.ruimte_n > 0 && w.naar_rgb) {
      // The colour space may want more values than the image has. The missing ones are set to 0,
      // within the eight places c holds.
      for (int j = kleur; j < w.ruimte_n && j < 8; ++j) c[j] = 0;
      w.naar_rgb(c, r, g, b);
    } else if (kleur >= 4 && beeld.kleuren == Kleuren::Cmyk) {
      r = (1 - c[0]) * (1 - c[3]);
      g = (1 - c[1]) * (1 - c[3]);
      b = (1 - c[2]) * (1 - c[3]);
    } else if (kleur >= 3 && beeld.kleuren == Kleuren::Sycc) {
      // Samples run from 0 to 1 here, so the colour differences are centred by taking off a half.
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
  // Worth it from four pixels per sample value: with 8 bits, from 1024 pixels on.
  if (kleur == 1 && beeld.comps[0].diepte <= 16 && (size_t(1) << beeld.comps[0].diepte) * 4 <= n) {
    tabel.resize(size_t(1) << beeld.comps[0].diepte);
    double c[8] = {};
    for (size_t v = 0; v < tabel.size(); ++v) {
      c[0] = kanaal(0, static_cast<int32_t>(v));
      naar_kleur(c, tabel[v][0], tabel[v][1], tabel[v][2]);
    }
  }
  // Bounds the value first and then rounds to the nearest: 0.5 becomes 128.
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
    // Undoes the multiplication by opacity: 0.25 at opacity 0.5 becomes 0.5 again. At opacity 0
    // the colour is left alone, which avoids dividing by zero.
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
  // The loop reads the first component's rows directly instead of through monster, so it adds the
  // shift for signed samples itself.
  const int32_t schuif0 = k0.met_teken ? 1 << (k0.diepte - 1) : 0;
  for (int y = 0; y < beeld.h; ++y) {
    const int32_t* rij = k0.w.empty() ? nullptr : k0.w.data() + static_cast<size_t>(a0.y[static_cast<size_t>(y)]) * k0.b;
    uint8_t* d = &uit[static_cast<size_t>(y) * beeld.b * 4];
    for (int x = 0; x < beeld.b; ++x, d += 4) {
      int32_t s0 = rij ? rij[a0.x[static_cast<size_t>(x)]] + schuif0 : 0;
      // A sample outside the table takes the long way, where its colour is computed.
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

// Finds width, height and number of components from the headers alone, without decoding. It
// applies the checks of lees_siz with default limits, so an image refused there gives false; b, h
// and n are set only on success.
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
  // SIZ has to follow the start marker directly here, as the reader below begins at a fixed
  // position behind the SIZ length.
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
