// The codes of a JBIG2 segment's numbers: integers and symbol IDs through
// the MQ arithmetic decoder, and Huffman tables, standard and the segment's
// own.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "pdfmotor/jbig2_delen.h"

namespace pdfmotor::jbig2 {

// Reads a sign, a prefix that picks one of six magnitude classes, then that class's bits, each bit
// decoded under a context chosen by the bits before it. False means out-of-band, and v is then
// left as it was.
bool lees_int(Mq& mq, Contexten& cx, int32_t& v) {
  if (cx.size() < 512) cx.assign(512, 0);
  uint32_t prev = 1;
  auto bit = [&] {
    int d = mq.bit(cx[prev]);
    // The leading 1 marks how many bits have been read. From the ninth bit on, only the last eight
    // bits are kept below a fixed 256, so the index never leaves the 512 contexts.
    prev = prev < 256 ? (prev << 1 | d) : (((prev << 1 | d) & 511) | 256);
    return d;
  };
  int s = bit();
  int n;
  uint64_t off;
  // Each class starts where the one before ends: 0 to 3, 4 to 19, 20 to 83, and so on. Magnitude
  // 25 is prefix 1, 1, 0 and then six bits holding 5, as 20 + 5 = 25.
  if (!bit()) n = 2, off = 0;
  else if (!bit()) n = 4, off = 4;
  else if (!bit()) n = 6, off = 20;
  else if (!bit()) n = 8, off = 84;
  else if (!bit()) n = 12, off = 340;
  else n = 32, off = 4436;
  // 64 bits wide, since a 32-bit value plus 4436 can pass the 32-bit range.
  uint64_t w = 0;
  for (int i = 0; i < n; ++i) w = w << 1 | static_cast<uint64_t>(bit());
  w += off;
  // Minus zero is no number of its own, so that pattern serves as the out-of-band mark.
  if (s && w == 0) return false;
  if (w > 0x7FFFFFFF) kapot();
  v = s ? -static_cast<int32_t>(w) : static_cast<int32_t>(w);
  return true;
}
// For places where a number must follow: out-of-band counts as damage here.
int32_t lees_int_verplicht(Mq& mq, Contexten& cx) {
  int32_t v;
  if (!lees_int(mq, cx, v)) kapot();
  return v;
}

// The bits read so far, behind a leading 1, choose the next context, and that 1 is taken off at
// the end. With lengte 3 and bits 1, 0, 1, prev goes 1, 3, 6, 13 and the result is 13 - 8 = 5. A
// lengte of 0 reads nothing and gives 0; lengte must stay below 32 for the shift.
uint32_t lees_id(Mq& mq, Contexten& cx, int lengte) {
  if (cx.size() < (size_t{1} << lengte)) cx.assign(size_t{1} << lengte, 0);
  uint32_t prev = 1;
  for (int i = 0; i < lengte; ++i) prev = prev << 1 | static_cast<uint32_t>(mq.bit(cx[prev]));
  return prev - (1u << lengte);
}

// Gives out prefix codes by length, and among equal lengths by the order of regels, so that order
// is part of the table's meaning. Lengths 1, 2, 3, 3 get the codes 0, 10, 110, 111. A line with
// preflen 0 gets no code.
TabelPtr bouw_tabel(std::vector<HuffRegel> regels) {
  auto t = std::make_shared<HuffTabel>();
  std::array<uint32_t, 34> aantal{};
  for (auto& r : regels) {
    if (r.preflen < 0 || r.preflen > 32 || r.rangelen < 0 || r.rangelen > 32) kapot();
    if (r.preflen) ++aantal[r.preflen];
  }
  uint64_t eerste = 0;
  for (int l = 1; l <= 32; ++l) {
    eerste = (eerste + aantal[l - 1]) << 1;
    if (l == 1) eerste = 0;
    // The codes of length l must fit in l bits: for lengths 1, 2, 3, 3 the last step gives 6 + 2 =
    // 8, just full. Tables that leave codes unused pass.
    if (eerste + aantal[l] > (uint64_t{1} << l)) kapot();  // not a prefix code
    t->eerste[l] = static_cast<uint32_t>(eerste);
  }
  for (size_t i = 0; i < regels.size() && i < 65535; ++i)
    if (regels[i].preflen) t->per_lengte[regels[i].preflen].push_back(static_cast<uint16_t>(i));
  t->regels = std::move(regels);
  return t;
}

// Lengthens the code bit by bit until it falls among the codes of its length. In standard table 1
// the bits 10 pick the line starting at 16, and eight more bits holding 5 give 21. False means
// out-of-band, with v untouched.
bool lees_huff(Bits& b, const HuffTabel& t, int32_t& v) {
  uint32_t code = 0;
  for (int l = 1; l <= 32; ++l) {
    code = code << 1 | b.bit();
    const auto& lijst = t.per_lengte[l];
    if (!lijst.empty() && code >= t.eerste[l] && code - t.eerste[l] < lijst.size()) {
      const HuffRegel& r = t.regels[lijst[code - t.eerste[l]]];
      if (r.soort == HuffRegel::Oob) return false;
      int64_t w;
      // The lower range counts down from its start: -257 with an offset of 3 gives -260.
      if (r.soort == HuffRegel::Laag) w = static_cast<int64_t>(r.rangelow) - b.lees(32);
      else if (r.soort == HuffRegel::Hoog) w = static_cast<int64_t>(r.rangelow) + b.lees(32);
      else w = static_cast<int64_t>(r.rangelow) + b.lees(r.rangelen);
      if (w < INT32_MIN || w > INT32_MAX) kapot();
      v = static_cast<int32_t>(w);
      return true;
    }
  }
  // Reached when 32 bits match no code, which an incomplete table allows.
  kapot();
}
int32_t lees_huff_verplicht(Bits& b, const HuffTabel& t) {
  int32_t v;
  if (!lees_huff(b, t, v)) kapot();
  return v;
}

namespace {

// The standard tables, as (prefix length, range length, range low) lines;
// the last lines name the lower range, the upper range and out-of-band.
struct Standaard {
  std::vector<std::array<int32_t, 3>> gewoon;
  // The first number is the prefix length; 0 in hoog means there is no upper range, while laag
  // counts only when heeft_laag is set.
  std::array<int32_t, 3> laag{0, 0, 0}, hoog{0, 0, 0};
  // The prefix length of the out-of-band line, 0 when the table has none.
  int oob = 0;
  bool heeft_laag = false;
};

}  // namespace

// Builds a table when it is first asked for and hands out the same shared one afterwards. Numbers
// outside 1 to 15 are rejected.
TabelPtr standaard_tabel(int nummer) {
  static std::map<int, TabelPtr> klaar;
  static const std::map<int, Standaard> def = {
      {1, {{{1, 4, 0}, {2, 8, 16}, {3, 16, 272}}, {0, 0, 0}, {3, 32, 65808}, 0, false}},
      {2, {{{1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 3, 3}, {5, 6, 11}}, {0, 0, 0}, {6, 32, 75}, 6, false}},
      {3, {{{8, 8, -256}, {1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 3, 3}, {5, 6, 11}}, {8, 32, -257}, {7, 32, 75}, 6, true}},
      {4, {{{1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 3, 4}, {5, 6, 12}}, {0, 0, 0}, {5, 32, 76}, 0, false}},
      {5, {{{7, 8, -255}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 3, 4}, {5, 6, 12}}, {7, 32, -256}, {6, 32, 76}, 0, true}},
      {6, {{{5, 10, -2048}, {4, 9, -1024}, {4, 8, -512}, {4, 7, -256}, {5, 6, -128}, {5, 5, -64}, {4, 5, -32},
            {2, 7, 0}, {3, 7, 128}, {3, 8, 256}, {4, 9, 512}, {4, 10, 1024}},
           {6, 32, -2049}, {6, 32, 2048}, 0, true}},
      {7, {{{4, 9, -1024}, {3, 8, -512}, {4, 7, -256}, {5, 6, -128}, {5, 5, -64}, {4, 5, -32}, {4, 5, 0},
            {5, 5, 32}, {5, 6, 64}, {4, 7, 128}, {3, 8, 256}, {3, 9, 512}, {3, 10, 1024}},
           {5, 32, -1025}, {5, 32, 2048}, 0, true}},
      {8, {{{8, 3, -15}, {9, 1, -7}, {8, 1, -5}, {9, 0, -3}, {7, 0, -2}, {4, 0, -1}, {2, 1, 0}, {5, 0, 2},
            {6, 0, 3}, {3, 4, 4}, {6, 1, 20}, {4, 4, 22}, {4, 5, 38}, {5, 6, 70}, {5, 7, 134}, {6, 7, 262},
            {7, 8, 390}, {6, 10, 646}},
           {9, 32, -16}, {9, 32, 1670}, 2, true}},
      {9, {{{8, 4, -31}, {9, 2, -15}, {8, 2, -11}, {9, 1, -7}, {7, 1, -5}, {4, 1, -3}, {3, 1, -1}, {3, 1, 1},
            {5, 1, 3}, {6, 1, 5}, {3, 5, 7}, {6, 2, 39}, {4, 5, 43}, {4, 6, 75}, {5, 7, 139}, {5, 8, 267},
            {6, 8, 523}, {7, 9, 779}, {6, 11, 1291}},
           {9, 32, -32}, {9, 32, 3339}, 2, true}},
      {10, {{{7, 4, -21}, {8, 0, -5}, {7, 0, -4}, {5, 0, -3}, {2, 2, -2}, {5, 0, 2}, {6, 0, 3}, {7, 0, 4},
             {8, 0, 5}, {2, 6, 6}, {5, 5, 70}, {6, 5, 102}, {6, 6, 134}, {6, 7, 198}, {6, 8, 326}, {6, 9, 582},
             {6, 10, 1094}, {7, 11, 2118}},
            {8, 32, -22}, {8, 32, 4166}, 2, true}},
      {11, {{{1, 0, 1}, {2, 1, 2}, {4, 0, 4}, {4, 1, 5}, {5, 1, 7}, {5, 2, 9}, {6, 2, 13}, {7, 2, 17},
             {7, 3, 21}, {7, 4, 29}, {7, 5, 45}, {7, 6, 77}},
            {0, 0, 0}, {7, 32, 141}, 0, false}},
      {12, {{{1, 0, 1}, {2, 0, 2}, {3, 1, 3}, {5, 0, 5}, {5, 1, 6}, {6, 1, 8}, {7, 0, 10}, {7, 1, 11},
             {7, 2, 13}, {7, 3, 17}, {7, 4, 25}, {8, 5, 41}},
            {0, 0, 0}, {8, 32, 73}, 0, false}},
      {13, {{{1, 0, 1}, {3, 0, 2}, {4, 0, 3}, {5, 0, 4}, {4, 1, 5}, {3, 3, 7}, {6, 1, 15}, {6, 2, 17},
             {6, 3, 21}, {6, 4, 29}, {6, 5, 45}, {7, 6, 77}},
            {0, 0, 0}, {7, 32, 141}, 0, false}},
      {14, {{{3, 0, -2}, {3, 0, -1}, {1, 0, 0}, {3, 0, 1}, {3, 0, 2}}, {0, 0, 0}, {0, 0, 0}, 0, false}},
      {15, {{{7, 4, -24}, {6, 2, -8}, {5, 1, -4}, {4, 0, -2}, {3, 0, -1}, {1, 0, 0}, {3, 0, 1}, {4, 0, 2},
             {5, 1, 3}, {6, 2, 5}, {7, 4, 9}},
            {7, 32, -25}, {7, 32, 25}, 0, true}},
  };
  auto it = klaar.find(nummer);
  if (it != klaar.end()) return it->second;
  auto d = def.find(nummer);
  if (d == def.end()) kapot();
  std::vector<HuffRegel> regels;
  // Lines go in as ordinary, lower, upper, out-of-band, because bouw_tabel breaks ties by
  // position. In table 3 the ordinary line at -256 and the lower range both have length 8 and so
  // get codes 254 and 255.
  for (auto& r : d->second.gewoon) regels.push_back({r[0], r[1], r[2], HuffRegel::Gewoon});
  if (d->second.heeft_laag)
    regels.push_back({d->second.laag[0], 32, d->second.laag[2], HuffRegel::Laag});
  if (d->second.hoog[0]) regels.push_back({d->second.hoog[0], 32, d->second.hoog[2], HuffRegel::Hoog});
  if (d->second.oob) regels.push_back({d->second.oob, 0, 0, HuffRegel::Oob});
  auto t = bouw_tabel(std::move(regels));
  klaar[nummer] = t;
  return t;
}

TabelPtr lees_tabelsegment(std::string_view data) {
  Bytes by{data};
  uint32_t vlaggen = by.u8();
  bool htoob = vlaggen & 1;
  // Both widths are stored less one, so the fields below are 1 to 8 bits wide.
  int hts_pref = static_cast<int>((vlaggen >> 1) & 7) + 1;
  int hts_range = static_cast<int>((vlaggen >> 4) & 7) + 1;
  int32_t laag = static_cast<int32_t>(by.u32()), hoog = static_cast<int32_t>(by.u32());
  Bits b{by.rest()};
  std::vector<HuffRegel> regels;
  // Kept in 64 bits so that stepping past hoog cannot overflow.
  int64_t cur = laag;
  while (cur < hoog) {
    // Lines may span a single value, so without this cap a wide range could ask for billions of
    // them.
    if (regels.size() > 4096) kapot();
    int pl = static_cast<int>(b.lees(hts_pref));
    int rl = static_cast<int>(b.lees(hts_range));
    if (rl > 31) kapot();
    regels.push_back({pl, rl, static_cast<int32_t>(cur), HuffRegel::Gewoon});
    // The lines join without gaps, so only their lengths are stored: after a line at 0 with rl 4
    // the next starts at 16.
    cur += int64_t{1} << rl;
  }
  int pl = static_cast<int>(b.lees(hts_pref));
  regels.push_back({pl, 32, laag - 1, HuffRegel::Laag});
  pl = static_cast<int>(b.lees(hts_pref));
  regels.push_back({pl, 32, hoog, HuffRegel::Hoog});
  if (htoob) regels.push_back({static_cast<int>(b.lees(hts_pref)), 0, 0, HuffRegel::Oob});
  return bouw_tabel(std::move(regels));
}

}  // namespace pdfmotor::jbig2
