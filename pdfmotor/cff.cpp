// Compact font programs: structures read with every offset checked, and a
// Type 2 charstring interpreter bounded in stack, subroutine depth and work.
#include "pdfmotor/cff.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "pdfmotor/inhoud.h"
#include "pdfmotor/lettertypen.h"
#include "pdfmotor/objecten.h"
#include "pdfmotor/truetype.h"

namespace pdfmotor {

namespace {

#include "pdfmotor/cff_strings.inc"

constexpr size_t max_stapel = 96;
constexpr int max_subr_diepte = 10;
constexpr size_t max_operaties_glyph = 200'000;
constexpr uint32_t max_glyphs = 65536;

struct Bytes {
  std::string_view d;
  uint32_t u8(size_t p) const { return p < d.size() ? static_cast<unsigned char>(d[p]) : 0; }
  uint32_t u16(size_t p) const { return (u8(p) << 8) | u8(p + 1); }
  uint32_t ux(size_t p, uint32_t n) const {
    uint32_t v = 0;
    for (uint32_t i = 0; i < n; ++i) v = (v << 8) | u8(p + i);
    return v;
  }
};

// An INDEX at p: its pieces, and where the bytes after it begin. False when
// it does not fit in the bytes.
bool lees_index(const Bytes& b, size_t p, std::vector<std::pair<uint32_t, uint32_t>>& stukken, size_t& na) {
  stukken.clear();
  if (p + 2 > b.d.size()) return false;
  uint32_t n = b.u16(p);
  if (n == 0) {
    na = p + 2;
    return true;
  }
  uint32_t grootte = b.u8(p + 2);
  if (grootte < 1 || grootte > 4) return false;
  size_t offsets = p + 3;
  if (offsets + (static_cast<size_t>(n) + 1) * grootte > b.d.size()) return false;
  size_t basis = offsets + (static_cast<size_t>(n) + 1) * grootte - 1;
  stukken.reserve(n);
  uint32_t vorige = b.ux(offsets, grootte);
  if (vorige < 1) return false;
  for (uint32_t i = 1; i <= n; ++i) {
    uint32_t volgende = b.ux(offsets + static_cast<size_t>(i) * grootte, grootte);
    if (volgende < vorige || basis + volgende > b.d.size()) return false;
    stukken.emplace_back(static_cast<uint32_t>(basis + vorige), static_cast<uint32_t>(basis + volgende));
    vorige = volgende;
  }
  na = basis + vorige;
  return true;
}

// A DICT: operands by operator (escaped operators as 1200 + second byte).
using Dict = std::map<int, std::vector<double>>;

Dict lees_dict(const Bytes& b, size_t begin, size_t eind) {
  Dict uit;
  std::vector<double> operanden;
  eind = std::min(eind, b.d.size());
  size_t p = begin;
  while (p < eind) {
    uint32_t v = b.u8(p++);
    if (v <= 21) {
      int op = static_cast<int>(v);
      if (v == 12) op = 1200 + static_cast<int>(b.u8(p++));
      uit[op] = operanden;
      operanden.clear();
      continue;
    }
    double getal = 0;
    if (v == 28) getal = static_cast<int16_t>(b.u16(p)), p += 2;
    else if (v == 29) getal = static_cast<int32_t>(b.ux(p, 4)), p += 4;
    else if (v == 30) {  // a real number in nibbles
      std::string s;
      bool klaar = false;
      while (p < eind && !klaar && s.size() < 64) {
        uint32_t byte = b.u8(p++);
        for (uint32_t nib : {byte >> 4, byte & 15u}) {
          if (nib <= 9) s += static_cast<char>('0' + nib);
          else if (nib == 10) s += '.';
          else if (nib == 11) s += 'E';
          else if (nib == 12) s += "E-";
          else if (nib == 14) s += '-';
          else if (nib == 15) {
            klaar = true;
            break;
          }
        }
      }
      getal = std::strtod(s.c_str(), nullptr);
      if (!std::isfinite(getal)) getal = 0;
    } else if (v >= 32 && v <= 246) getal = static_cast<double>(v) - 139;
    else if (v >= 247 && v <= 250) getal = (v - 247) * 256.0 + b.u8(p++) + 108;
    else if (v >= 251 && v <= 254) getal = -(v - 251) * 256.0 - b.u8(p++) - 108;
    else continue;  // reserved bytes
    if (operanden.size() < 48) operanden.push_back(getal);
  }
  return uit;
}

double dict_getal(const Dict& d, int op, size_t i, double standaard) {
  auto it = d.find(op);
  return it != d.end() && i < it->second.size() ? it->second[i] : standaard;
}

bool dict_offset(const Dict& d, int op, size_t i, size_t grootte, size_t& uit) {
  double v = dict_getal(d, op, i, -1);
  if (!(v >= 0) || v >= static_cast<double>(grootte)) return false;
  uit = static_cast<size_t>(v);
  return true;
}

std::optional<Matrix> dict_matrix(const Dict& d) {
  auto it = d.find(1207);
  if (it == d.end() || it->second.size() != 6) return std::nullopt;
  const auto& w = it->second;
  if (w[0] * w[3] - w[1] * w[2] == 0) return std::nullopt;
  return Matrix{w[0], w[1], w[2], w[3], w[4], w[5]};
}

int bias(size_t n) { return n < 1240 ? 107 : n < 33900 ? 1131 : 32768; }

}  // namespace

std::optional<Cff> Cff::lees(std::string bytes) {
  Cff f;
  f.d_ = std::move(bytes);
  Bytes b{f.d_};
  if (b.d.size() < 4 || b.u8(0) != 1) return std::nullopt;
  size_t p = b.u8(2);  // header size
  std::vector<std::pair<uint32_t, uint32_t>> namen, tops, strings, globaal;
  if (!lees_index(b, p, namen, p) || !lees_index(b, p, tops, p) || tops.empty()) return std::nullopt;
  if (!lees_index(b, p, strings, p)) return std::nullopt;
  if (!lees_index(b, p, globaal, p)) globaal.clear();
  for (auto [s, e] : strings) f.eigen_strings_.push_back({s, e});
  for (auto [s, e] : globaal) f.globaal_.push_back({s, e});
  Dict top = lees_dict(b, tops[0].first, tops[0].second);
  if (auto m = dict_matrix(top)) f.matrix_ = *m;
  size_t pos;
  if (!dict_offset(top, 17, 0, b.d.size(), pos)) return std::nullopt;
  std::vector<std::pair<uint32_t, uint32_t>> tekens;
  if (!lees_index(b, pos, tekens, p) || tekens.empty()) return std::nullopt;
  if (tekens.size() > max_glyphs) tekens.resize(max_glyphs);
  for (auto [s, e] : tekens) f.tekens_.push_back({s, e});
  size_t n = f.tekens_.size();

  // The private dictionary of a part: its local subroutines.
  auto lees_prive = [&](const Dict& d, Deelfont& deel) {
    if (auto m = dict_matrix(d)) deel.matrix = *m, deel.eigen_matrix = true;
    size_t grootte, begin, subrs;
    if (!dict_offset(d, 18, 0, b.d.size() + 1, grootte) || !dict_offset(d, 18, 1, b.d.size(), begin)) return;
    Dict prive = lees_dict(b, begin, begin + grootte);
    if (!dict_offset(prive, 19, 0, b.d.size(), subrs) || begin + subrs >= b.d.size()) return;
    std::vector<std::pair<uint32_t, uint32_t>> lokaal;
    size_t na;
    if (lees_index(b, begin + subrs, lokaal, na))
      for (auto [s, e] : lokaal) deel.subrs.push_back({s, e});
  };

  f.cid_ = top.count(1230) != 0;
  if (f.cid_) {
    size_t fdarray, fdselect;
    std::vector<std::pair<uint32_t, uint32_t>> fds;
    if (dict_offset(top, 1236, 0, b.d.size(), fdarray) && lees_index(b, fdarray, fds, p))
      for (auto [s, e] : fds) {
        if (f.delen_.size() >= 256) break;
        Deelfont deel;
        lees_prive(lees_dict(b, s, e), deel);
        f.delen_.push_back(std::move(deel));
      }
    if (f.delen_.empty()) f.delen_.emplace_back();
    if (dict_offset(top, 1237, 0, b.d.size(), fdselect)) {
      uint32_t formaat = b.u8(fdselect);
      f.deel_van_glyph_.assign(n, 0);
      if (formaat == 0) {
        for (size_t g = 0; g < n; ++g) f.deel_van_glyph_[g] = static_cast<uint8_t>(b.u8(fdselect + 1 + g));
      } else if (formaat == 3) {
        uint32_t bereiken = b.u16(fdselect + 1);
        size_t r = fdselect + 3;
        for (uint32_t i = 0; i < bereiken && r + 5 <= b.d.size(); ++i, r += 3) {
          uint32_t eerste = b.u16(r), volgende = b.u16(r + 3);
          uint8_t deel = static_cast<uint8_t>(b.u8(r + 2));
          for (uint32_t g = eerste; g < volgende && g < n; ++g) f.deel_van_glyph_[g] = deel;
        }
      }
      for (auto& d : f.deel_van_glyph_)
        if (d >= f.delen_.size()) d = 0;
    }
  } else {
    Deelfont deel;
    lees_prive(top, deel);
    f.delen_.push_back(std::move(deel));
  }

  // The charset: glyph 0 is .notdef, then SIDs (or CIDs).
  f.charset_.assign(n, 0);
  size_t charset;
  double charset_waarde = dict_getal(top, 15, 0, 0);
  if (charset_waarde > 2 && dict_offset(top, 15, 0, b.d.size(), charset)) {
    uint32_t formaat = b.u8(charset);
    size_t r = charset + 1;
    size_t g = 1;
    if (formaat == 0) {
      for (; g < n && r + 2 <= b.d.size(); ++g, r += 2) f.charset_[g] = static_cast<uint16_t>(b.u16(r));
    } else if (formaat == 1 || formaat == 2) {
      size_t stap = formaat == 1 ? 3 : 4;
      while (g < n && r + stap <= b.d.size()) {
        uint32_t eerste = b.u16(r);
        uint32_t over = formaat == 1 ? b.u8(r + 2) : b.u16(r + 2);
        for (uint32_t i = 0; i <= over && g < n; ++i, ++g) f.charset_[g] = static_cast<uint16_t>(eerste + i);
        r += stap;
      }
    }
  } else if (charset_waarde == 0) {  // ISOAdobe: SIDs in glyph order
    for (size_t g = 0; g < n; ++g) f.charset_[g] = static_cast<uint16_t>(std::min<size_t>(g, 228));
  }
  for (size_t g = 0; g < n; ++g) {
    if (f.cid_) f.cids_.emplace(f.charset_[g], static_cast<uint32_t>(g));
    else if (g == 0 || f.charset_[g]) f.namen_.emplace(std::string(f.string_van(f.charset_[g])), static_cast<uint32_t>(g));
  }

  // The built-in encoding of a plain font.
  if (!f.cid_) {
    size_t codering;
    double waarde = dict_getal(top, 16, 0, 0);
    if (waarde == 0) {  // the standard encoding, by name
      for (int c = 0; c < 256; ++c)
        if (const char* naam = standaard_codering_glyph(c)) f.codering_[c] = f.glyph_voor_naam(naam);
    } else if (waarde > 1 && dict_offset(top, 16, 0, b.d.size(), codering)) {
      f.eigen_codering_ = true;
      uint32_t formaat = b.u8(codering);
      size_t r = codering + 1;
      if ((formaat & 0x7F) == 0) {
        uint32_t aantal = b.u8(r++);
        for (uint32_t i = 0; i < aantal && i + 1 < n; ++i) f.codering_[b.u8(r + i)] = i + 1;
        r += aantal;
      } else if ((formaat & 0x7F) == 1) {
        uint32_t bereiken = b.u8(r++);
        uint32_t g = 1;
        for (uint32_t i = 0; i < bereiken; ++i, r += 2) {
          uint32_t eerste = b.u8(r), over = b.u8(r + 1);
          for (uint32_t k = 0; k <= over && g < n && eerste + k < 256; ++k, ++g) f.codering_[eerste + k] = g;
        }
      }
      if (formaat & 0x80) {  // supplements: more codes for glyphs by SID
        uint32_t aantal = b.u8(r++);
        for (uint32_t i = 0; i < aantal; ++i, r += 3) {
          uint32_t code = b.u8(r), sid = b.u16(r + 1);
          if (uint32_t g = f.glyph_voor_naam(f.string_van(sid))) f.codering_[code] = g;
        }
      }
    }
  }
  return f;
}

std::string_view Cff::string_van(uint32_t sid) const {
  if (sid < 391) return cff_standaard_strings[sid];
  sid -= 391;
  if (sid >= eigen_strings_.size()) return {};
  return std::string_view(d_).substr(eigen_strings_[sid].begin, eigen_strings_[sid].eind - eigen_strings_[sid].begin);
}

uint32_t Cff::glyph_voor_naam(std::string_view naam) const {
  auto it = namen_.find(std::string(naam));
  return it == namen_.end() ? 0 : it->second;
}

uint32_t Cff::glyph_voor_cid(uint32_t cid) const {
  auto it = cids_.find(cid);
  return it == cids_.end() ? 0 : it->second;
}

struct Type2Machine {
  const Cff& f;
  const std::vector<Cff::Stuk>& lokaal;
  std::vector<PadDeel>& uit;
  double x = 0, y = 0;
  double ox = 0, oy = 0;  // where an accent is placed
  std::vector<double> s;
  size_t stammen = 0;
  bool breedte_gezien = false;
  bool open = false;
  size_t operaties = 0;
  bool fout = false;
  int accent_diepte = 0;

  void naar(double dx, double dy) {
    if (open) uit.push_back({PadDeel::Sluit, {}, {}});
    x += dx, y += dy;
    uit.push_back({PadDeel::Naar, {x}, {y}});
    open = true;
  }
  void lijn(double dx, double dy) {
    if (!open) naar(0, 0);
    x += dx, y += dy;
    uit.push_back({PadDeel::Lijn, {x}, {y}});
  }
  void kromme(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) {
    if (!open) naar(0, 0);
    PadDeel d{PadDeel::Bezier, {}, {}};
    d.x[0] = x + dx1, d.y[0] = y + dy1;
    d.x[1] = d.x[0] + dx2, d.y[1] = d.y[0] + dy2;
    d.x[2] = d.x[1] + dx3, d.y[2] = d.y[1] + dy3;
    x = d.x[2], y = d.y[2];
    uit.push_back(d);
  }
  // The first operator that clears the stack may carry the advance width
  // first; it is dropped when the count says so.
  void breedte(bool oneven_is_breedte, size_t verwacht = 0) {
    if (breedte_gezien) return;
    breedte_gezien = true;
    bool weg = oneven_is_breedte ? (s.size() % 2 == 1) : s.size() > verwacht;
    if (weg && !s.empty()) s.erase(s.begin());
  }
  double a(size_t i) const { return i < s.size() ? s[i] : 0; }

  // Returns true when endchar was reached (or the glyph failed).
  bool voer_uit(const Cff::Stuk& stuk, int diepte) {
    if (diepte > max_subr_diepte) return fout = true;
    std::string_view cs = std::string_view(f.d_).substr(stuk.begin, stuk.eind - stuk.begin);
    size_t i = 0;
    while (i < cs.size()) {
      if (++operaties > max_operaties_glyph || uit.size() > max_glyph_punten) return fout = true;
      uint8_t v = static_cast<uint8_t>(cs[i++]);
      if (v >= 32 || v == 28) {
        double getal;
        if (v == 28) {
          if (i + 2 > cs.size()) return fout = true;
          getal = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(cs[i]) << 8 | static_cast<uint8_t>(cs[i + 1])));
          i += 2;
        } else if (v <= 246) getal = v - 139.0;
        else if (v <= 250) {
          if (i >= cs.size()) return fout = true;
          getal = (v - 247) * 256.0 + static_cast<uint8_t>(cs[i++]) + 108;
        } else if (v <= 254) {
          if (i >= cs.size()) return fout = true;
          getal = -(v - 251) * 256.0 - static_cast<uint8_t>(cs[i++]) - 108;
        } else {  // 16.16 fixed
          if (i + 4 > cs.size()) return fout = true;
          uint32_t w = static_cast<uint32_t>(static_cast<uint8_t>(cs[i])) << 24 |
                       static_cast<uint32_t>(static_cast<uint8_t>(cs[i + 1])) << 16 |
                       static_cast<uint32_t>(static_cast<uint8_t>(cs[i + 2])) << 8 | static_cast<uint8_t>(cs[i + 3]);
          getal = static_cast<int32_t>(w) / 65536.0;
          i += 4;
        }
        if (s.size() >= max_stapel) return fout = true;
        s.push_back(getal);
        continue;
      }
      int op = v;
      if (op == 12) {
        if (i >= cs.size()) return fout = true;
        op = 100 + static_cast<uint8_t>(cs[i++]);
      }
      switch (op) {
        case 1: case 3: case 18: case 23:  // stem hints
          breedte(true);
          stammen += s.size() / 2;
          break;
        case 19: case 20: {  // hintmask, cntrmask: an implied vstem, then the mask bytes
          breedte(true);
          stammen += s.size() / 2;
          i += (stammen + 7) / 8;
          break;
        }
        case 21: breedte(false, 2); naar(a(0), a(1)); break;
        case 22: breedte(false, 1); naar(a(0), 0); break;
        case 4: breedte(false, 1); naar(0, a(0)); break;
        case 5:
          for (size_t k = 0; k + 2 <= s.size(); k += 2) lijn(s[k], s[k + 1]);
          break;
        case 6: case 7: {  // hlineto, vlineto: alternating
          bool h = op == 6;
          for (size_t k = 0; k < s.size(); ++k, h = !h) h ? lijn(s[k], 0) : lijn(0, s[k]);
          break;
        }
        case 8:
          for (size_t k = 0; k + 6 <= s.size(); k += 6) kromme(s[k], s[k + 1], s[k + 2], s[k + 3], s[k + 4], s[k + 5]);
          break;
        case 24: {  // rcurveline
          size_t k = 0;
          for (; k + 8 <= s.size(); k += 6) kromme(s[k], s[k + 1], s[k + 2], s[k + 3], s[k + 4], s[k + 5]);
          if (k + 2 <= s.size()) lijn(s[k], s[k + 1]);
          break;
        }
        case 25: {  // rlinecurve
          size_t k = 0;
          for (; k + 8 <= s.size(); k += 2) lijn(s[k], s[k + 1]);
          if (k + 6 <= s.size()) kromme(s[k], s[k + 1], s[k + 2], s[k + 3], s[k + 4], s[k + 5]);
          break;
        }
        case 26: {  // vvcurveto
          size_t k = s.size() % 4 == 1 ? 1 : 0;
          double dx1 = k ? s[0] : 0;
          for (; k + 4 <= s.size(); k += 4, dx1 = 0) kromme(dx1, s[k], s[k + 1], s[k + 2], 0, s[k + 3]);
          break;
        }
        case 27: {  // hhcurveto
          size_t k = s.size() % 4 == 1 ? 1 : 0;
          double dy1 = k ? s[0] : 0;
          for (; k + 4 <= s.size(); k += 4, dy1 = 0) kromme(s[k], dy1, s[k + 1], s[k + 2], s[k + 3], 0);
          break;
        }
        case 30: case 31: {  // vhcurveto, hvcurveto: alternating tangents
          bool h = op == 31;
          for (size_t k = 0; k + 4 <= s.size(); k += 4, h = !h) {
            double laatste = s.size() - k == 5 ? s[k + 4] : 0;
            if (h) kromme(s[k], 0, s[k + 1], s[k + 2], laatste, s[k + 3]);
            else kromme(0, s[k], s[k + 1], s[k + 2], s[k + 3], laatste);
          }
          break;
        }
        case 135:  // flex
          kromme(a(0), a(1), a(2), a(3), a(4), a(5));
          kromme(a(6), a(7), a(8), a(9), a(10), a(11));
          break;
        case 134:  // hflex
          kromme(a(0), 0, a(1), a(2), a(3), 0);
          kromme(a(4), 0, a(5), -a(2), a(6), 0);
          break;
        case 136:  // hflex1
          kromme(a(0), a(1), a(2), a(3), a(4), 0);
          kromme(a(5), 0, a(6), a(7), a(8), -(a(1) + a(3) + a(7)));
          break;
        case 137: {  // flex1
          double dx = a(0) + a(2) + a(4) + a(6) + a(8), dy = a(1) + a(3) + a(5) + a(7) + a(9);
          kromme(a(0), a(1), a(2), a(3), a(4), a(5));
          if (std::fabs(dx) > std::fabs(dy)) kromme(a(6), a(7), a(8), a(9), a(10), -dy);
          else kromme(a(6), a(7), a(8), a(9), -dx, a(10));
          break;
        }
        case 10: case 29: {  // callsubr, callgsubr
          const auto& subrs = op == 10 ? lokaal : f.globaal_;
          if (s.empty()) return fout = true;
          double n = s.back() + bias(subrs.size());
          s.pop_back();
          if (!(n >= 0) || n >= static_cast<double>(subrs.size())) return fout = true;
          if (voer_uit(subrs[static_cast<size_t>(n)], diepte + 1)) return true;
          continue;  // the stack carries on
        }
        case 11: return false;  // return
        case 14: {              // endchar, with four operands an accented character
          breedte(false, s.size() >= 4 ? 4 : 0);
          if (s.size() >= 4) return accent(diepte);
          return true;
        }
        // Arithmetic the charstrings may use.
        case 109:  // abs
          if (!s.empty()) s.back() = std::fabs(s.back());
          continue;
        case 110: case 111: case 112: case 124: {  // add, sub, div, mul
          if (s.size() < 2) return fout = true;
          double q = s.back();
          s.pop_back();
          double& p = s.back();
          p = op == 110 ? p + q : op == 111 ? p - q : op == 124 ? p * q : (q != 0 ? p / q : 0);
          if (!std::isfinite(p)) p = 0;
          continue;
        }
        case 114:  // neg
          if (!s.empty()) s.back() = -s.back();
          continue;
        case 118:  // drop
          if (!s.empty()) s.pop_back();
          continue;
        case 127:  // dup
          if (s.empty() || s.size() >= max_stapel) return fout = true;
          s.push_back(s.back());
          continue;
        case 128:  // exch
          if (s.size() >= 2) std::swap(s[s.size() - 1], s[s.size() - 2]);
          continue;
        default:  // reserved and rare operators: their operands are dropped
          break;
      }
      s.clear();
    }
    return false;
  }

  // endchar adx ady bchar achar: the base and the accent, both by their
  // standard-encoding codes.
  bool accent(int diepte) {
    if (accent_diepte > 0) return fout = true;
    double adx = s[s.size() - 4], ady = s[s.size() - 3];
    int basis = static_cast<int>(s[s.size() - 2]), acc = static_cast<int>(s[s.size() - 1]);
    const char* bn = basis >= 0 && basis < 256 ? standaard_codering_glyph(basis) : nullptr;
    const char* an = acc >= 0 && acc < 256 ? standaard_codering_glyph(acc) : nullptr;
    uint32_t bg = bn ? f.glyph_voor_naam(bn) : 0, ag = an ? f.glyph_voor_naam(an) : 0;
    if (!bg || !ag) return fout = true;
    ++accent_diepte;
    for (auto [g, dx, dy] : {std::tuple{bg, 0.0, 0.0}, std::tuple{ag, adx, ady}}) {
      if (open) uit.push_back({PadDeel::Sluit, {}, {}});
      open = false;
      s.clear();
      stammen = 0;
      breedte_gezien = false;
      x = ox + dx, y = oy + dy;
      double bewaard_x = ox, bewaard_y = oy;
      ox = x, oy = y;
      voer_uit(f.tekens_[g], diepte + 1);
      ox = bewaard_x, oy = bewaard_y;
      if (fout) break;
    }
    --accent_diepte;
    return true;
  }
};

bool Cff::omtrek(uint32_t glyph, std::vector<PadDeel>& uit) const {
  uit.clear();
  if (glyph >= tekens_.size()) return false;
  size_t deel = glyph < deel_van_glyph_.size() ? deel_van_glyph_[glyph] : 0;
  static const std::vector<Stuk> geen;
  const auto& lokaal = deel < delen_.size() ? delen_[deel].subrs : geen;
  Type2Machine m{*this, lokaal, uit};
  m.voer_uit(tekens_[glyph], 0);
  if (m.open) uit.push_back({PadDeel::Sluit, {}, {}});
  if (m.fout) {
    uit.clear();
    return false;
  }
  // A part of a CID-keyed font may have a matrix of its own, applied before
  // the font's. Some producers give both the usual thousandth; the part's
  // matrix is then taken as already contained in the font's.
  if (deel < delen_.size() && delen_[deel].eigen_matrix) {
    const Matrix& m2 = delen_[deel].matrix;
    if (std::hypot(m2.a, m2.b) * std::hypot(matrix_.a, matrix_.b) >= 1e-5)
      for (auto& d : uit)
        for (int k = 0; k < 3; ++k) m2.pas_toe(d.x[k], d.y[k], d.x[k], d.y[k]);
  }
  return true;
}

std::optional<std::string> opentype_cff(std::string_view bytes) {
  Bytes b{bytes};
  if (bytes.size() < 12) return std::nullopt;
  uint32_t n = b.u16(4);
  for (uint32_t i = 0; i < n; ++i) {
    size_t r = 12 + static_cast<size_t>(i) * 16;
    if (r + 16 > bytes.size()) break;
    if (bytes.substr(r, 4) != "CFF ") continue;
    size_t off = b.ux(r + 8, 4), len = b.ux(r + 12, 4);
    if (off >= bytes.size()) return std::nullopt;
    return std::string(bytes.substr(off, std::min(len, bytes.size() - off)));
  }
  return std::nullopt;
}

}  // namespace pdfmotor
