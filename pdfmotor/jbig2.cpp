// JBIG2 decoding, as PDF embeds it: the segments of a stream, the page
// they make and the regions combined onto it. The segment kinds are decoded
// in the files that jbig2_delen.h names.
#include "pdfmotor/jbig2.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "pdfmotor/jbig2_delen.h"

namespace pdfmotor::jbig2 {

namespace {

// Draws `bron` on `doel` with its top left at (x, y) by operator `op` (see
// combineer), a byte of the target at a time: the source's bits are shifted
// to the target's byte grid, and a mask keeps the target's bits outside the
// source.
template <int Op>
uint32_t pas_toe(uint32_t o, uint32_t w) {
  if constexpr (Op == 0) return o | w;
  else if constexpr (Op == 1) return o & w;
  else if constexpr (Op == 2) return o ^ w;
  else if constexpr (Op == 3) return ~(o ^ w);
  else return w;
}

template <int Op>
void teken_met(Bitmap& doel, const Bitmap& bron, long long x, long long y, long long x0, long long y0, long long x1,
               long long y1) {
  const long long i0 = x0 >> 3, i1 = (x1 - 1) >> 3;  // the target's bytes
  const uint32_t m_eerst = 0xFFu >> (x0 & 7);
  const uint32_t m_laatst = (0xFF00u >> (((x1 - 1) & 7) + 1)) & 0xFFu;
  // Target bit 8i is source bit 8i - x: source byte (8i - x) >> 3, shifted left by k.
  const long long verschuiving = -x;  // source bit of target bit 0
  const int k = static_cast<int>(verschuiving & 7);
  const long long q0 = (8 * i0 + verschuiving) >> 3;  // floor division: verschuiving may be negative
  const long long rb = static_cast<long long>(bron.rb);
  for (long long yy = y0; yy < y1; ++yy) {
    uint8_t* d = doel.rij(static_cast<int>(yy));
    const uint8_t* s = bron.rij(static_cast<int>(yy - y));
    // The first and last target bytes may take source bytes outside the
    // row (white); the bits of the bytes between all lie inside it.
    auto sb = [&](long long j) -> uint32_t { return j >= 0 && j < rb ? s[j] : 0u; };
    auto rand = [&](long long i, uint32_t m) {
      const long long q = q0 + (i - i0);
      const uint32_t w = k == 0 ? sb(q) : ((sb(q) << k) | (sb(q + 1) >> (8 - k))) & 0xFFu;
      const uint32_t o = d[i];
      d[i] = static_cast<uint8_t>((o & ~m) | (pas_toe<Op>(o, w) & m));
    };
    if (i0 == i1) {
      rand(i0, m_eerst & m_laatst);
      continue;
    }
    rand(i0, m_eerst);
    const uint8_t* q = s + (q0 + 1);
    if (k == 0) {
      for (long long i = i0 + 1; i < i1; ++i, ++q) d[i] = static_cast<uint8_t>(pas_toe<Op>(d[i], q[0]));
    } else {
      for (long long i = i0 + 1; i < i1; ++i, ++q)
        d[i] = static_cast<uint8_t>(pas_toe<Op>(d[i], ((static_cast<uint32_t>(q[0]) << k) | (q[1] >> (8 - k))) & 0xFFu));
    }
    rand(i1, m_laatst);
  }
}

}  // namespace

void teken(Bitmap& doel, const Bitmap& bron, long long x, long long y, int op) {
  long long x0 = std::max(0LL, x), y0 = std::max(0LL, y);
  long long x1 = std::min<long long>(doel.b, x + bron.b), y1 = std::min<long long>(doel.h, y + bron.h);
  if (x0 >= x1 || y0 >= y1) return;
  switch (op) {
    case 0: teken_met<0>(doel, bron, x, y, x0, y0, x1, y1); break;
    case 1: teken_met<1>(doel, bron, x, y, x0, y0, x1, y1); break;
    case 2: teken_met<2>(doel, bron, x, y, x0, y0, x1, y1); break;
    case 3: teken_met<3>(doel, bron, x, y, x0, y0, x1, y1); break;
    default: teken_met<4>(doel, bron, x, y, x0, y0, x1, y1); break;
  }
}

void combineer(Bitmap& doel, const Bitmap& bron, long long x, long long y, int op, Werk& werk) {
  long long x0 = std::max(0LL, x), y0 = std::max(0LL, y);
  long long x1 = std::min<long long>(doel.b, x + bron.b), y1 = std::min<long long>(doel.h, y + bron.h);
  if (x0 >= x1 || y0 >= y1) return;
  werk.tel(static_cast<uint64_t>((x1 - x0) * (y1 - y0)));
  teken(doel, bron, x, y, op);
}

RegioInfo lees_regio_info(Bytes& by) {
  RegioInfo r;
  uint32_t b = by.u32(), h = by.u32(), x = by.u32(), y = by.u32();
  r.op = static_cast<int>(by.u8() & 7);
  if (b > 0x7FFFFFFF || h > 0x7FFFFFFF || x > 0x7FFFFFFF || y > 0x7FFFFFFF) kapot();
  if (static_cast<long long>(b) * h > max_pixels) kapot();
  r.b = static_cast<int>(b);
  r.h = static_cast<int>(h);
  r.x = static_cast<int>(x);
  r.y = static_cast<int>(y);
  return r;
}

Segment* Decoder::zoek(uint32_t n) {
  auto it = op_nummer.find(n);
  return it == op_nummer.end() ? nullptr : it->second;
}

void Decoder::pagina_info(Segment& s) {
  if (pagina) return;  // only the first page
  Bytes by{s.data};
  uint32_t b = by.u32(), h = by.u32();
  by.u32();
  by.u32();
  uint32_t vl = by.u8();
  uint32_t strepen = by.u16();
  standaard_pixel = (vl >> 2) & 1;
  standaard_op = static_cast<int>((vl >> 3) & 3);
  // A page without width holds no picture, however many rows it claims.
  if (b == 0 || b > 0x7FFFFFFF) kapot();
  if (h == 0xFFFFFFFF) {
    if (!(strepen & 0x8000)) kapot();
    pagina_open_einde = true;
    h = 0;
  }
  if (h > 0x7FFFFFFF) kapot();
  if (paginagrens != 0 && static_cast<uint64_t>(b) * h > paginagrens) throw TeVeelWerk{};
  if (static_cast<long long>(b) * h > max_pixels) kapot();
  pagina = std::make_unique<Bitmap>();
  pagina->b = static_cast<int>(b);
  pagina->h = static_cast<int>(h);
  pagina->rb = (static_cast<size_t>(b) + 7) / 8;
}

Bitmap& Decoder::gevulde_pagina() {
  if (!pagina_gevuld) {
    pagina->vul(static_cast<uint8_t>(standaard_pixel));
    pagina_gevuld = true;
  }
  return *pagina;
}

void Decoder::groei_tot(long long hoogte) {
  if (!pagina || !pagina_open_einde || hoogte <= pagina->h) return;
  if (static_cast<long long>(pagina->b) * hoogte > max_pixels) kapot();
  werk.tel(static_cast<uint64_t>(pagina->b) * static_cast<uint64_t>(hoogte - pagina->h));
  const int oud = pagina->h;
  pagina->h = static_cast<int>(hoogte);
  if (pagina_gevuld) {
    pagina->p.resize(pagina->rb * static_cast<size_t>(hoogte), standaard_pixel ? '\xFF' : '\0');
    pagina->vul_staarten(oud);
  }
}

void Decoder::plaats(Bitmap&& regio, const RegioInfo& ri) {
  if (!pagina) kapot();
  groei_tot(static_cast<long long>(ri.y) + regio.h);
  // On a page still all default pixels, OR and XOR over white, AND and
  // XNOR over black, and REPLACE all leave exactly the region.
  const bool blijft_regio = ri.op == 4 || (standaard_pixel == 0 ? ri.op == 0 || ri.op == 2 : ri.op == 1 || ri.op == 3);
  if (!pagina_gevuld && blijft_regio && ri.x == 0 && ri.y == 0 && regio.b == pagina->b && regio.h == pagina->h) {
    pagina->p = std::move(regio.p);
    pagina_gevuld = true;
    return;
  }
  combineer(gevulde_pagina(), regio, ri.x, ri.y, ri.op, werk);
}

void Decoder::verwerk(Segment& s) {
  RegioInfo ri;
  switch (s.soort) {
    case 0: symbool_woordenboek(s); break;
    case 16: patroon_woordenboek(s); break;
    case 53: s.tabel = lees_tabelsegment(s.data); break;
    case 48: pagina_info(s); break;
    case 49: pagina_klaar = true; break;
    case 50: {
      Bytes by{s.data};
      groei_tot(static_cast<long long>(by.u32()) + 1);
      break;
    }
    case 4: case 6: case 7:
    case 20: case 22: case 23:
    case 36: case 38: case 39:
    case 40: case 42: case 43: {
      Bitmap g = s.soort <= 7    ? tekst_segment(s, ri)
                 : s.soort <= 23 ? halftoon_segment(s, ri)
                 : s.soort <= 39 ? generiek_segment(s, ri)
                                 : verfijning_segment(s, ri);
      if (s.soort == 4 || s.soort == 20 || s.soort == 36 || s.soort == 40) {
        s.regio = std::make_shared<Bitmap>(std::move(g));
        s.rx = ri.x;
        s.ry = ri.y;
      } else {
        plaats(std::move(g), ri);
      }
      break;
    }
    default: break;  // profiles, extensions, colour palettes: nothing to draw
  }
}

void Decoder::lees_koppen(std::string_view data) {
  Bytes by{data};
  while (by.over(11)) {
    auto seg = std::make_unique<Segment>();
    seg->nummer = by.u32();
    uint32_t vl = by.u8();
    seg->soort = static_cast<int>(vl & 0x3F);
    bool groot_pagina = vl & 0x40;
    uint32_t eerste = by.u8();
    uint32_t aantal = eerste >> 5;
    if (aantal == 7) {
      --by.pos;
      aantal = by.u32() & 0x1FFFFFFF;
      if (aantal > 4096) kapot();
      by.pos += (aantal + 8) / 8;
    } else if (aantal > 4) {
      kapot();
    }
    int grootte = seg->nummer <= 256 ? 1 : seg->nummer <= 65536 ? 2 : 4;
    for (uint32_t i = 0; i < aantal; ++i)
      seg->verwijzingen.push_back(grootte == 1 ? by.u8() : grootte == 2 ? by.u16() : by.u32());
    seg->pagina = groot_pagina ? by.u32() : by.u8();
    uint32_t lengte = by.u32();
    if (lengte == 0xFFFFFFFF) {
      // Only an immediate generic region may leave its length open: it ends
      // at its end marker and a row count.
      if (seg->soort != 38 && seg->soort != 39) kapot();
      std::string_view rest = by.rest();
      if (rest.size() < 18) kapot();
      bool mmr = rest[17] & 1;
      size_t p = 18;
      size_t eind = std::string_view::npos;
      for (; p + 1 < rest.size(); ++p) {
        if (mmr ? (rest[p] == 0 && rest[p + 1] == 0) : (rest[p] == '\xFF' && rest[p + 1] == '\xAC')) {
          eind = p + 2 + 4;
          break;
        }
      }
      if (eind == std::string_view::npos || eind > rest.size()) kapot();
      lengte = static_cast<uint32_t>(eind);
      seg->open_lengte = true;
    }
    if (!by.over(lengte)) {
      // A truncated last segment is still read as far as it goes.
      seg->data = by.rest();
      by.pos = data.size();
    } else {
      seg->data = data.substr(by.pos, lengte);
      by.pos += lengte;
    }
    op_nummer[seg->nummer] = seg.get();
    segmenten.push_back(std::move(seg));
    if (segmenten.size() > 1'000'000) kapot();
    if (segmenten.back()->soort == 51) break;
  }
}

}  // namespace pdfmotor::jbig2

namespace pdfmotor {

using namespace jbig2;

std::expected<Jbig2Pagina, Jbig2Fout> jbig2_decodeer(std::string_view data, std::string_view globalen,
                                                     uint64_t werkgrens, uint64_t* werk) {
  Decoder d;
  d.werk.grens = std::min(max_werk, werk_basis + werk_per_byte * (static_cast<uint64_t>(data.size()) + globalen.size()));
  if (werkgrens != 0) {
    d.werk.grens = std::min(d.werk.grens, werkgrens);
    d.paginagrens = werkgrens;
  }
  struct Verslag {  // the work done, however the decoding ends
    const Decoder& d;
    uint64_t* werk;
    ~Verslag() {
      if (werk) *werk = d.werk.n;
    }
  } verslag{d, werk};
  try {
    size_t eerste_eigen = 0;
    try {
      d.lees_koppen(globalen);
    } catch (const Kapot&) {
    }
    eerste_eigen = d.segmenten.size();
    try {
      d.lees_koppen(data);
    } catch (const Kapot&) {
    }
    for (size_t i = 0; i < d.segmenten.size(); ++i) {
      Segment& s = *d.segmenten[i];
      if (i >= eerste_eigen && s.pagina > 1) continue;  // only the first page
      if (d.pagina_klaar) break;
      try {
        d.verwerk(s);
      } catch (const Kapot&) {
        if (!d.pagina) return std::unexpected(Jbig2Fout::onleesbaar);
        break;
      }
    }
    if (!d.pagina) return std::unexpected(Jbig2Fout::onleesbaar);
    d.gevulde_pagina();
  } catch (const TeVeelWerk&) {
    return std::unexpected(Jbig2Fout::te_veel_werk);
  } catch (const std::bad_alloc&) {
    return std::unexpected(Jbig2Fout::onleesbaar);
  }
  Jbig2Pagina uit;
  uit.breedte = d.pagina->b;
  uit.hoogte = d.pagina->h;
  // The page's rows are the output's rows.
  uit.rijen = std::move(d.pagina->p);
  uit.rijen.resize(d.pagina->rb * static_cast<size_t>(uit.hoogte));
  return uit;
}

}  // namespace pdfmotor
