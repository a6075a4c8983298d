// JBIG2 symbol dictionaries and text regions, whose symbols are placed on
// the page (text regions also build the aggregate symbols of a dictionary).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "pdfmotor/jbig2_delen.h"

namespace pdfmotor::jbig2 {

// Decodes the symbols of a dictionary and draws runs of symbols into a region. tekst_segment
// gathers the symbols of the referred dictionaries, sets up Huffman tables or an arithmetic
// decoder, and hands them to tekst_regio; symbool_woordenboek calls that same method when a new
// symbol is made of several earlier ones. The reads share one bit position or one arithmetic
// decoder plus its contexts, so their order is fixed by the format and cannot be rearranged. Bad
// data goes to kapot(), and the code behind such a call relies on it not returning. The loops
// charge their effort to werk.
Bitmap Decoder::tekst_regio(const TekstParams& tp, const std::vector<BitmapPtr>& syms, Mq* mq, Bits* bits,
                            TekstContexten& tc, int codelengte) {
  Bitmap uit(tp.b, tp.h, static_cast<uint8_t>(tp.defpixel));
  // False means the out-of-band value, which ends a run. Huffman mode uses just the table and
  // arithmetic mode just the context, so a caller that is surely in arithmetic mode may pass
  // nullptr as table.
  auto lees = [&](Contexten& cx, const TabelPtr& t, int32_t& v) -> bool {
    if (tp.huff) return lees_huff(*bits, *t, v);
    return lees_int(*mq, cx, v);
  };
  // For values where out-of-band has no meaning: it counts as damage here instead of ending a run.
  auto moet = [&](Contexten& cx, const TabelPtr& t) {
    int32_t v;
    if (!lees(cx, t, v)) kapot();
    return v;
  };
  // The start value is stored negated and in units of strips. With strips 4, a first value of 2
  // gives -8, and a first strip step of 3 then brings stript to 4.
  int64_t stript = -static_cast<int64_t>(moet(tc.iadt, tp.dt)) * tp.strips;
  // A strip's first symbol is placed relative to the first symbol of the strip before it, not to
  // that strip's last one, so this sum lives outside the strip loop.
  int64_t firsts = 0;
  uint32_t n = 0;
  while (n < tp.aantal) {
    stript += static_cast<int64_t>(moet(tc.iadt, tp.dt)) * tp.strips;
    bool eerste = true;
    int64_t curs = 0;
    for (;;) {
      // Charged per turn, whatever the symbol's size, so that a long run of empty symbols still
      // costs work.
      werk.tel(celwerk);
      if (eerste) {
        firsts += moet(tc.iafs, tp.fs);
        curs = firsts;
        eerste = false;
      } else {
        int32_t ids;
        if (!lees(tc.iads, tp.ds, ids)) break;
        curs += static_cast<int64_t>(ids) + tp.dsoffset;
      }
      // After the last symbol one more step is read, normally the out-of-band value closing the
      // strip. Reading it matters for a dictionary, which goes on from the same position
      // afterwards.
      if (n >= tp.aantal) break;
      int64_t curt = 0;
      // Strips of one row carry no offset in the data, so nothing may be read for them.
      if (tp.strips > 1) {
        if (tp.huff) curt = bits->lees(log2_boven(static_cast<uint64_t>(tp.strips)));
        else curt = moet(tc.iait, nullptr);
      }
      int64_t t = stript + curt;
      uint32_t id;
      if (tp.huff) id = static_cast<uint32_t>(lees_huff_verplicht(*bits, *tp.ids));
      else id = lees_id(*mq, tc.iaid, codelengte);
      // An id's code can cover more values than there are symbols, and a list entry may be null,
      // so both are tested before use.
      if (id >= syms.size() || !syms[id]) kapot();
      int32_t ri = 0;
      if (tp.refine) {
        if (tp.huff) ri = static_cast<int32_t>(bits->bit());
        else ri = moet(tc.iari, nullptr);
      }
      BitmapPtr ib = syms[id];
      if (ri) {
        int32_t rdw = moet(tc.iardw, tp.rdw), rdh = moet(tc.iardh, tp.rdh);
        int32_t rdx = moet(tc.iardx, tp.rdx), rdy = moet(tc.iardy, tp.rdy);
        // Summed in 64 bits, since a symbol size plus a 32-bit difference could overflow before
        // the range test sees it.
        int64_t gw = static_cast<int64_t>(ib->b) + rdw, gh = static_cast<int64_t>(ib->h) + rdh;
        if (gw < 0 || gh < 0 || gw > 0xFFFFFF || gh > 0xFFFFFF) kapot();
        // The shift rounds down, also for negative differences: rdw 5 contributes 2 and rdw -3
        // contributes -2.
        int dx = (rdw >> 1) + rdx, dy = (rdh >> 1) + rdy;
        auto verfijnd = std::make_shared<Bitmap>(static_cast<int>(gw), static_cast<int>(gh));
        if (tp.huff) {
          int32_t grootte = lees_huff_verplicht(*bits, *tp.rsize);
          // In Huffman mode the refinement is a byte-aligned block of its own with a fresh
          // arithmetic decoder, while the contexts in tc.gr carry on from one block to the next.
          bits->richt_uit();
          size_t begin = bits->byte();
          // begin is compared first, so that the subtraction after it cannot wrap around.
          if (grootte < 0 || begin > bits->d.size() || bits->d.size() - begin < static_cast<size_t>(grootte)) kapot();
          Mq eigen(bits->d.substr(begin, static_cast<size_t>(grootte)));
          verfijn(eigen, tc.gr, *verfijnd, tp.vp, *ib, dx, dy, werk);
          // The stated size decides where reading resumes, however many bytes the refinement
          // decoder used.
          bits->pos = (begin + static_cast<size_t>(grootte)) * 8;
        } else {
          verfijn(*mq, tc.gr, *verfijnd, tp.vp, *ib, dx, dy, werk);
        }
        // The refined symbol is a new bitmap, so the dictionary's own symbol stays as it was for
        // later instances.
        ib = verfijnd;
      }
      int64_t wi = ib->b, hi = ib->h;
      // Corner codes: 0 bottom left, 1 top left, 2 bottom right, 3 top right.
      bool rechts = tp.refcorner == 2 || tp.refcorner == 3;
      bool onder = tp.refcorner == 0 || tp.refcorner == 2;
      // curs moves over the symbol before placing when the reference corner is at the far side,
      // and after placing otherwise. With curs 10 and width 5, a right corner gives curs 14 and x
      // 10; a left corner gives x 10 and then curs 14. Either way the next gap counts from the
      // symbol's last column.
      if (!tp.transposed && rechts) curs += wi - 1;
      else if (tp.transposed && onder) curs += hi - 1;
      int64_t s = curs, x, y;
      if (!tp.transposed) {
        x = rechts ? s - wi + 1 : s;
        y = onder ? t - hi + 1 : t;
      } else {
        // Transposed text runs downwards: s becomes the vertical position and t the horizontal
        // one.
        x = rechts ? t - wi + 1 : t;
        y = onder ? s - hi + 1 : s;
      }
      if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) kapot();
      combineer(uit, *ib, x, y, tp.op, werk);
      if (!tp.transposed && !rechts) curs += wi - 1;
      else if (tp.transposed && !onder) curs += hi - 1;
      ++n;
    }
  }
  return uit;
}

// Builds the Huffman table of symbol ids: 35 code lengths of four bits give a helper table, with
// which the lengths of the aantal symbol codes are read, partly as runs. The reader ends on a byte
// boundary, where the text data begins.
TabelPtr Decoder::lees_id_tabel(Bits& b, uint32_t aantal) {
  std::vector<HuffRegel> loop;
  for (int i = 0; i < 35; ++i) loop.push_back({static_cast<int>(b.lees(4)), 0, i, HuffRegel::Gewoon});
  auto looptabel = bouw_tabel(std::move(loop));
  std::vector<HuffRegel> regels;
  while (regels.size() < aantal) {
    int32_t c = lees_huff_verplicht(b, *looptabel);
    werk.tel(1);
    // Values below 32 are a code length themselves. 32 repeats the previous length 3 to 6 times,
    // 33 gives 3 to 10 zeros and 34 gives 11 to 138 zeros.
    if (c < 32) {
      regels.push_back({c, 0, static_cast<int32_t>(regels.size()), HuffRegel::Gewoon});
    } else {
      int herhaal, waarde = 0;
      if (c == 32) {
        if (regels.empty()) kapot();
        waarde = regels.back().preflen;
        herhaal = 3 + static_cast<int>(b.lees(2));
      } else if (c == 33) {
        herhaal = 3 + static_cast<int>(b.lees(3));
      } else {
        herhaal = 11 + static_cast<int>(b.lees(7));
      }
      // A run that goes past the last symbol is cut off, so the table has exactly aantal entries.
      for (int i = 0; i < herhaal && regels.size() < aantal; ++i)
        regels.push_back({waarde, 0, static_cast<int32_t>(regels.size()), HuffRegel::Gewoon});
    }
  }
  b.richt_uit();
  return bouw_tabel(std::move(regels));
}

// Gathers the tables of the referred segments of type 53 in the order of reference; one without a
// table is passed over.
Decoder::TabelKiezer Decoder::tabellen_van(const Segment& s) {
  TabelKiezer k;
  for (uint32_t v : s.verwijzingen)
    if (Segment* r = zoek(v); r && r->soort == 53 && r->tabel) k.eigen.push_back(r->tabel);
  return k;
}

// Reads the new symbols per height class, then the runs that say which input and new symbols go
// into s.symbolen. Arithmetic and refined symbols are decoded one at a time; plain Huffman symbols
// first yield their widths, and their pixels follow together at the end of the class.
void Decoder::symbool_woordenboek(Segment& s) {
  Bytes by{s.data};
  uint32_t vl = by.u16();
  bool huff = vl & 1, refagg = vl & 2;
  int huff_dh = (vl >> 2) & 3, huff_dw = (vl >> 4) & 3, huff_bmsize = (vl >> 6) & 1, huff_agginst = (vl >> 7) & 1;
  bool cx_gebruikt = vl & 0x100, cx_bewaard = vl & 0x200;
  GeneriekParams gp;
  gp.sjabloon = (vl >> 10) & 3;
  VerfijnParams vp;
  vp.sjabloon = (vl >> 12) & 1;
  // Template 0 has four adaptive pixels and the others one, as pairs of signed bytes. Huffman data
  // has none, and reading them there would shift the fields that follow.
  if (!huff) {
    int n = gp.sjabloon == 0 ? 8 : 2;
    for (int i = 0; i < n; ++i) gp.at[i] = by.s8();
  }
  if (refagg && vp.sjabloon == 0)
    for (int i = 0; i < 4; ++i) vp.at[i] = by.s8();
  uint32_t num_ex = by.u32(), num_nieuw = by.u32();
  if (num_ex > max_symbolen || num_nieuw > max_symbolen) kapot();
  // The input symbols: those of the referred dictionaries, in order.
  std::vector<BitmapPtr> in;
  Segment* laatste_wb = nullptr;
  for (uint32_t v : s.verwijzingen)
    if (Segment* r = zoek(v); r && r->soort == 0) {
      werk.tel(r->symbolen.size());
      in.insert(in.end(), r->symbolen.begin(), r->symbolen.end());
      laatste_wb = r;
      if (in.size() > max_symbolen) kapot();
    }
  TabelKiezer k = tabellen_van(s);
  TabelPtr t_dh, t_dw, t_bmsize, t_agginst;
  if (huff) {
    t_dh = huff_dh == 3 ? k.kies(3, {4, 5}) : standaard_tabel(huff_dh == 0 ? 4 : 5);
    // 0 and 1 choose a standard table and 3 a table from a referred segment; 2 is refused, though
    // the line above gave it a table.
    if (huff_dh == 2) kapot();
    t_dw = huff_dw == 3 ? k.kies(3, {2, 3}) : standaard_tabel(huff_dw == 0 ? 2 : 3);
    if (huff_dw == 2) kapot();
    t_bmsize = huff_bmsize ? k.kies(1, {1}) : standaard_tabel(1);
    t_agginst = huff_agginst ? k.kies(1, {1}) : standaard_tabel(1);
  }
  // Copied into new objects, so that decoding here leaves the contexts kept with the earlier
  // dictionary unchanged.
  auto gb_cx = std::make_shared<Contexten>(), gr_cx = std::make_shared<Contexten>();
  if (cx_gebruikt && laatste_wb) {
    if (laatste_wb->gb_cx) *gb_cx = *laatste_wb->gb_cx;
    if (laatste_wb->gr_cx) *gr_cx = *laatste_wb->gr_cx;
  }
  std::string_view rest = by.rest();
  std::unique_ptr<Mq> mq;
  if (!huff || refagg) mq = std::make_unique<Mq>(rest);
  Bits bits{rest};
  Contexten iadh, iadw, iaex, iaai;
  TekstContexten tc;
  // The refinement contexts live in tc while decoding, so that single refinements and tekst_regio
  // train the same set.
  tc.gr.swap(*gr_cx);
  // Ids are sized for the input symbols plus the new ones still to come, so the length stays the
  // same throughout: 5 input and 3 new symbols count as 8 from the start.
  uint64_t totaal = in.size() + static_cast<uint64_t>(num_nieuw);
  int codelengte = log2_boven(totaal);
  if (huff && codelengte == 0) codelengte = 1;
  std::vector<BitmapPtr> nieuw;
  std::vector<int> breedtes;
  int64_t hoogte = 0;
  auto lees = [&](Contexten& cx, const TabelPtr& t, int32_t& v) -> bool {
    if (huff) return lees_huff(bits, *t, v);
    return lees_int(*mq, cx, v);
  };
  while (nieuw.size() < num_nieuw) {
    int32_t dh;
    if (!lees(iadh, t_dh, dh)) kapot();
    hoogte += dh;
    if (hoogte < 0 || hoogte > 0xFFFFFF) kapot();
    // Widths are differences within the class: steps 10, 2 and -1 give widths 10, 12 and 11, and a
    // total of 33.
    int64_t breedte = 0, totbreedte = 0;
    size_t eerste_in_klasse = nieuw.size();
    for (;;) {
      int32_t dw;
      if (!lees(iadw, t_dw, dw)) break;
      if (nieuw.size() >= num_nieuw) kapot();
      breedte += dw;
      totbreedte += breedte;
      if (breedte < 0 || breedte > 0xFFFFFF || totbreedte > max_pixels) kapot();
      werk.tel(celwerk);
      if (!huff || refagg) {
        auto bm = std::make_shared<Bitmap>(static_cast<int>(breedte), static_cast<int>(hoogte));
        if (!refagg) {
          generiek_arith(*mq, *gb_cx, *bm, gp, nullptr, werk);
        } else {
          int32_t aantal;
          if (huff) aantal = lees_huff_verplicht(bits, *t_agginst);
          else aantal = lees_int_verplicht(*mq, iaai);
          if (aantal <= 0) kapot();
          // Ids count through the input symbols and then the new ones made so far. A symbol that
          // refers to itself or a later one falls past the end of this list and is refused.
          std::vector<BitmapPtr> alle = in;
          alle.insert(alle.end(), nieuw.begin(), nieuw.end());
          // One instance is stored without placement: just an id, an offset and the refinement,
          // drawn at the size the class already gave.
          if (aantal == 1) {
            uint32_t id;
            int32_t rdx, rdy;
            if (huff) {
              id = bits.lees(codelengte);
              rdx = lees_huff_verplicht(bits, *standaard_tabel(15));
              rdy = lees_huff_verplicht(bits, *standaard_tabel(15));
              int32_t grootte = lees_huff_verplicht(bits, *standaard_tabel(1));
              bits.richt_uit();
              size_t begin = bits.byte();
              if (grootte < 0 || begin > rest.size() || rest.size() - begin < static_cast<size_t>(grootte)) kapot();
              if (id >= alle.size()) kapot();
              Mq eigen(rest.substr(begin, static_cast<size_t>(grootte)));
              verfijn(eigen, tc.gr, *bm, vp, *alle[id], rdx, rdy, werk);
              bits.pos = (begin + static_cast<size_t>(grootte)) * 8;
            } else {
              id = lees_id(*mq, tc.iaid, codelengte);
              rdx = lees_int_verplicht(*mq, tc.iardx);
              rdy = lees_int_verplicht(*mq, tc.iardy);
              if (id >= alle.size()) kapot();
              verfijn(*mq, tc.gr, *bm, vp, *alle[id], rdx, rdy, werk);
            }
          } else {
            TekstParams tp;
            tp.huff = huff;
            tp.refine = true;
            tp.strips = 1;
            tp.refcorner = 1;
            tp.op = 0;
            tp.vp = vp;
            tp.aantal = static_cast<uint32_t>(aantal);
            tp.b = bm->b;
            tp.h = bm->h;
            if (huff) {
              tp.fs = standaard_tabel(6);
              tp.ds = standaard_tabel(8);
              tp.dt = standaard_tabel(11);
              tp.rdw = tp.rdh = tp.rdx = tp.rdy = standaard_tabel(15);
              tp.rsize = standaard_tabel(1);
              std::vector<HuffRegel> ids;
              for (size_t i = 0; i < alle.size(); ++i)
                ids.push_back({codelengte, 0, static_cast<int32_t>(i), HuffRegel::Gewoon});
              tp.ids = bouw_tabel(std::move(ids));
            }
            *bm = tekst_regio(tp, alle, mq.get(), &bits, tc, codelengte);
          }
        }
        nieuw.push_back(bm);
      } else {
        breedtes.push_back(static_cast<int>(breedte));
        // The empty entry keeps the symbol's place and count until the class's collective bitmap
        // is cut up.
        nieuw.push_back(nullptr);
      }
    }
    if (huff && !refagg) {
      // The height class as one collective bitmap, cut into its symbols.
      int32_t grootte = lees_huff_verplicht(bits, *t_bmsize);
      bits.richt_uit();
      size_t begin = bits.byte();
      Bitmap collectief;
      if (grootte < 0 || begin > rest.size()) kapot();
      // Size 0 means uncompressed rows, padded to whole bytes: a total width of 33 takes 5 bytes
      // per row.
      if (grootte == 0) {
        collectief = Bitmap(static_cast<int>(totbreedte), static_cast<int>(hoogte));
        size_t rb = (static_cast<size_t>(totbreedte) + 7) / 8;
        // Dividing the bytes left avoids a product that could overflow, and rb is tested for zero
        // before it divides.
        if (rb > 0 && (rest.size() - begin) / rb < static_cast<size_t>(hoogte)) kapot();
        for (int y = 0; y < collectief.h; ++y)
          std::memcpy(collectief.rij(y), rest.data() + begin + y * rb, rb);
        collectief.vul_staarten(0);
        bits.pos = (begin + rb * static_cast<size_t>(hoogte)) * 8;
      } else {
        if (rest.size() - begin < static_cast<size_t>(grootte)) kapot();
        collectief = generiek_mmr(rest.substr(begin, static_cast<size_t>(grootte)), static_cast<int>(totbreedte),
                                  static_cast<int>(hoogte), werk);
        bits.pos = (begin + static_cast<size_t>(grootte)) * 8;
      }
      int x = 0;
      // Symbols lie side by side: widths 10, 12 and 11 start at columns 0, 10 and 22.
      for (size_t i = eerste_in_klasse; i < nieuw.size(); ++i) {
        int w = breedtes[i - eerste_in_klasse];
        auto bm = std::make_shared<Bitmap>(w, static_cast<int>(hoogte));
        if (w > 0) teken(*bm, collectief, -static_cast<long long>(x), 0, 4);
        x += w;
        nieuw[i] = bm;
      }
      breedtes.clear();
    }
  }
  // Which of the input and new symbols are exported: alternating runs.
  std::vector<BitmapPtr> alle = in;
  alle.insert(alle.end(), nieuw.begin(), nieuw.end());
  // The first run is of symbols left out: runs 2 and 3 over five symbols export the last three. A
  // run of zero just switches sides.
  bool exporteer = false;
  size_t i = 0;
  while (i < alle.size()) {
    int32_t loop;
    if (huff) loop = lees_huff_verplicht(bits, *standaard_tabel(1));
    else loop = lees_int_verplicht(*mq, iaex);
    if (loop < 0 || static_cast<size_t>(loop) > alle.size() - i) kapot();
    if (exporteer)
      for (int32_t j = 0; j < loop; ++j) s.symbolen.push_back(alle[i + j]);
    i += static_cast<size_t>(loop);
    exporteer = !exporteer;
    // Runs of zero do not advance i, so charging them keeps an endless row of them from holding
    // the loop.
    werk.tel(1);
  }
  if (s.symbolen.size() != num_ex) kapot();
  if (cx_bewaard) {
    s.gb_cx = gb_cx;
    s.gr_cx = std::make_shared<Contexten>(std::move(tc.gr));
  }
}

// Reads the region's header into ri for the caller and returns the drawn region. The fields must
// be taken in the order of the data: flags, Huffman flags, adaptive pixels, count.
Bitmap Decoder::tekst_segment(Segment& s, RegioInfo& ri) {
  Bytes by{s.data};
  ri = lees_regio_info(by);
  uint32_t vl = by.u16();
  TekstParams tp;
  tp.huff = vl & 1;
  tp.refine = vl & 2;
  tp.strips = 1 << ((vl >> 2) & 3);
  tp.refcorner = (vl >> 4) & 3;
  tp.transposed = vl & 0x40;
  tp.op = (vl >> 7) & 3;
  tp.defpixel = (vl >> 9) & 1;
  int dso = (vl >> 10) & 0x1F;
  // A five-bit signed number: 15 stays 15, 16 becomes -16 and 31 becomes -1.
  tp.dsoffset = dso >= 16 ? dso - 32 : dso;
  tp.vp.sjabloon = (vl >> 15) & 1;
  uint32_t hvl = 0;
  if (tp.huff) hvl = by.u16();
  if (tp.refine && tp.vp.sjabloon == 0)
    for (int i = 0; i < 4; ++i) tp.vp.at[i] = by.s8();
  tp.aantal = by.u32();
  tp.b = ri.b;
  tp.h = ri.h;
  std::vector<BitmapPtr> syms;
  for (uint32_t v : s.verwijzingen)
    if (Segment* r = zoek(v); r && r->soort == 0) {
      werk.tel(r->symbolen.size());
      syms.insert(syms.end(), r->symbolen.begin(), r->symbolen.end());
      if (syms.size() > max_symbolen) kapot();
    }
  TekstContexten tc;
  int codelengte = log2_boven(syms.size());
  if (tp.huff) {
    TabelKiezer k = tabellen_van(s);
    tp.fs = k.kies((hvl >> 0) & 3, {6, 7});
    tp.ds = k.kies((hvl >> 2) & 3, {8, 9, 10});
    tp.dt = k.kies((hvl >> 4) & 3, {11, 12, 13});
    tp.rdw = k.kies((hvl >> 6) & 3, {14, 15});
    tp.rdh = k.kies((hvl >> 8) & 3, {14, 15});
    tp.rdx = k.kies((hvl >> 10) & 3, {14, 15});
    tp.rdy = k.kies((hvl >> 12) & 3, {14, 15});
    tp.rsize = k.kies((hvl >> 14) & 1, {1});
    Bits bits{by.rest()};
    // The id table stands before the text, and tekst_regio goes on with the same reader right
    // behind it.
    tp.ids = lees_id_tabel(bits, static_cast<uint32_t>(syms.size()));
    return tekst_regio(tp, syms, nullptr, &bits, tc, codelengte);
  }
  Mq mq(by.rest());
  return tekst_regio(tp, syms, &mq, nullptr, tc, codelengte);
}

}  // namespace pdfmotor::jbig2
