// The markers of a JPEG 2000 codestream's main and tile-part headers that set
// coding parameters.
#include <cstdint>
#include <vector>

#include "pdfmotor/jpx_delen.h"

namespace pdfmotor::jpx {

namespace {

bool lees_spcod(Lezer& l, CodStijl& c, bool eigen_precincten) {
  c.niveaus = static_cast<int>(l.u8());
  c.xcb = static_cast<int>(l.u8()) + 2;
  c.ycb = static_cast<int>(l.u8()) + 2;
  c.blokstijl = static_cast<int>(l.u8());
  c.omkeerbaar = l.u8() == 1;
  if (c.niveaus > 32 || c.xcb > 10 || c.ycb > 10 || c.xcb + c.ycb > 12) return false;
  c.ppx.fill(15);
  c.ppy.fill(15);
  if (eigen_precincten)
    for (int r = 0; r <= c.niveaus; ++r) {
      uint32_t v = l.u8();
      c.ppx[r] = v & 15;
      c.ppy[r] = v >> 4;
      if (r > 0 && (c.ppx[r] == 0 || c.ppy[r] == 0)) return false;
    }
  return !l.fout;
}

bool lees_quant(Lezer& l, size_t eind, Quant& q) {
  uint32_t s = l.u8();
  q.stijl = s & 31;
  q.wacht = static_cast<int>(s >> 5);
  q.waarden.clear();
  if (q.stijl == 0) {
    while (l.pos < eind && !l.fout) q.waarden.push_back(static_cast<uint16_t>(l.u8() >> 3));
  } else if (q.stijl == 1 || q.stijl == 2) {
    while (l.pos + 1 < eind && !l.fout) q.waarden.push_back(static_cast<uint16_t>(l.u16()));
  } else {
    return false;
  }
  return !q.waarden.empty() && !l.fout;
}

int lees_comp_index(Lezer& l, int n) { return static_cast<int>(n < 257 ? l.u8() : l.u16()); }

}  // namespace


// One marker segment of a main or tile-part header that sets coding
// parameters. `eigen` marks which components got their own COC/QCC at this
// level (so a later COD/QCD at the same level does not overwrite them).
bool lees_parameter(uint32_t m, Lezer& l, size_t eind, int n, Params& p, std::vector<uint8_t>& eigen_coc,
                    std::vector<uint8_t>& eigen_qcc) {
  switch (m) {
    case 0xFF52: {  // COD
      uint32_t s = l.u8();
      p.volgorde = static_cast<int>(l.u8());
      p.lagen = static_cast<int>(l.u16());
      p.mct = static_cast<int>(l.u8());
      p.sop = s & 2;
      p.eph = s & 4;
      CodStijl c;
      if (!lees_spcod(l, c, s & 1) || p.lagen < 1 || p.volgorde > 4) return false;
      for (int i = 0; i < n; ++i)
        if (!eigen_coc[i]) p.cs[i] = c;
      return true;
    }
    case 0xFF53: {  // COC
      int c = lees_comp_index(l, n);
      uint32_t s = l.u8();
      if (c >= n) return false;
      CodStijl st;
      if (!lees_spcod(l, st, s & 1)) return false;
      p.cs[c] = st;
      eigen_coc[c] = 1;
      return true;
    }
    case 0xFF5C: {  // QCD
      Quant q;
      if (!lees_quant(l, eind, q)) return false;
      for (int i = 0; i < n; ++i)
        if (!eigen_qcc[i]) p.q[i] = q;
      return true;
    }
    case 0xFF5D: {  // QCC
      int c = lees_comp_index(l, n);
      if (c >= n) return false;
      Quant q;
      if (!lees_quant(l, eind, q)) return false;
      p.q[c] = q;
      eigen_qcc[c] = 1;
      return true;
    }
    case 0xFF5E: {  // RGN
      int c = lees_comp_index(l, n);
      uint32_t stijl = l.u8();
      uint32_t s = l.u8();
      if (c >= n || stijl != 0 || l.fout) return false;
      p.roi[c] = static_cast<int>(s);
      return true;
    }
    case 0xFF5F: {  // POC
      std::vector<Poc> nieuw;
      size_t stap = n < 257 ? 7 : 9;
      while (l.pos + stap <= eind) {
        Poc q;
        q.rs = static_cast<int>(l.u8());
        q.cs = lees_comp_index(l, n);
        q.lye = static_cast<int>(l.u16());
        q.re = static_cast<int>(l.u8());
        q.ce = lees_comp_index(l, n);
        if (q.ce == 0) q.ce = n < 257 ? 256 : 16384;
        q.volgorde = static_cast<int>(l.u8());
        if (q.volgorde > 4) return false;
        nieuw.push_back(q);
      }
      p.pocs = std::move(nieuw);
      return !l.fout;
    }
    default: return true;  // COM, TLM, PLM, PLT, CRG and others: nothing needed
  }
}

}  // namespace pdfmotor::jpx
