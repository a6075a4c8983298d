// JBIG2 pattern dictionaries and halftone regions: a grey-scale picture
// drawn with the patterns of a dictionary on a grid.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "pdfmotor/jbig2_delen.h"

namespace pdfmotor::jbig2 {

void Decoder::patroon_woordenboek(Segment& s) {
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

Bitmap Decoder::halftoon_segment(Segment& s, RegioInfo& ri) {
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

}  // namespace pdfmotor::jbig2
