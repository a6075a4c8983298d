// The packets of a JPEG 2000 codestream (tier 2): their headers, which say
// what each code-block gains, and the data that goes to the code-blocks.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "pdfmotor/jpx_delen.h"

namespace pdfmotor::jpx {

// Turns one packet into new bytes for the code-blocks of a precinct. The whole header is parsed
// first, bit by bit, into segment lengths per block; only then are the body bytes handed out, in
// that same order. Tag trees, pass counts, length widths and open segments stay in the precinct
// between calls, so its packets have to be read in layer order, each layer once.
struct Bits {
  const uint8_t* d = nullptr;
  size_t n = 0, pos = 0;
  uint32_t byte = 0;
  int over = 0;
  bool op = false;  // read past the end
  int bit() {
    if (over == 0) {
      // After a 0xFF byte the next one carries only 7 bits, so this test must come before `byte`
      // is replaced.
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
  // Drops the unread bits of the last byte. If that byte is 0xFF, the stuffed byte after it still
  // belongs to the header and is skipped too.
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
    // A child's value is never below its parent's, so the lower bound carries down from the root;
    // keeping it in each node stops bits from being read twice.
    if (laag > kn.laag) kn.laag = laag;
    else laag = kn.laag;
    while (laag < drempel && laag < kn.waarde) {
      // A 0 raises the bound, a 1 fixes the value: in a one-node tree with `drempel` 3, bits 0, 0,
      // 1 give the value 2.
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
    // Passes 0 to 9 share one segment; after that a pair of raw passes (10, 11) alternates with a
    // single arithmetic one (12).
    if (k < 10) return 10 - k;
    return ((k - 10) % 3 == 0) ? 2 : 1;
  }
  return 1 << 20;
}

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
          // The tree holds the first layer that includes the block, so `laag` + 1 asks whether
          // that layer has been reached; once included, one plain bit per packet tells.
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
          // Two 1 bits are already read here; a further 11 and then 00010 give 6 + 2 = 8 passes.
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
          // A segment that an earlier packet left with room is filled further before a new one
          // starts.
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
          // With `lblock` 3, a run of 6 passes has its length in 3 + 2 = 5 bits.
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
  // No body bytes are handed out after a header that ran out, and the next read from the same
  // stream returns false.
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
      // A body cut short gives what is left; the inner min keeps the unsigned subtraction from
      // wrapping.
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

}  // namespace pdfmotor::jpx
