// Type 1 font programs: eexec decryption, the private dictionary's Subrs and
// CharStrings, and a charstring interpreter.
#include "pdfmotor/type1.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kern/utf8.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/lettertypen.h"
#include "pdfmotor/objecten.h"
#include "pdfmotor/truetype.h"

namespace pdfmotor {

namespace {

// Bounds both the Subrs index and the number of glyphs kept, so a huge index cannot make subrs_
// grow without limit.
constexpr size_t max_tekens = 65536;
constexpr int max_subr_diepte = 10;
// Counted over a whole glyph, subroutines included: short subroutines calling each other
// repeatedly could otherwise run very long within the depth limit.
constexpr size_t max_operaties_glyph = 200'000;

// The key's high byte masks each byte, and the next key follows from the encrypted byte, not the
// decrypted one. With key 55665 (0xD971) the first byte is masked with 0xD9. The output is as long
// as the input.
std::string ontsleutel(std::string_view in, uint16_t r) {
  std::string uit(in.size(), '\0');
  for (size_t i = 0; i < in.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(in[i]);
    uit[i] = static_cast<char>(c ^ (r >> 8));
    r = static_cast<uint16_t>((c + r) * 52845u + 22719u);
  }
  return uit;
}

bool is_wit(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0'; }

// Tokens of the decrypted private part; binary data after "RD"/"-|" is taken by length.
struct Tokens {
  std::string_view s;
  size_t p = 0;
  // Returns an empty token only at the end of the text. Brackets and braces stand alone, and a
  // name keeps its slash: "/lenIV 4 def" gives "/lenIV", "4" and "def".
  std::string_view volgende() {
    while (p < s.size() && is_wit(s[p])) ++p;
    size_t b = p;
    if (p < s.size() && (s[p] == '[' || s[p] == ']' || s[p] == '{' || s[p] == '}')) return s.substr(p++, 1);
    // Steps over the leading slash, because the loop below stops at one.
    if (p < s.size() && s[p] == '/') ++p;
    while (p < s.size() && !is_wit(s[p]) && s[p] != '/' && s[p] != '[' && s[p] != ']' && s[p] != '{' &&
           s[p] != '}')
      ++p;
    return s.substr(b, p - b);
  }
};

bool is_getal(std::string_view t, long& v) {
  // Nine characters at most keep the value within a 32-bit long. On failure v is left untouched.
  if (t.empty() || t.size() > 9) return false;
  size_t i = t[0] == '-' ? 1 : 0;
  if (i == t.size()) return false;
  long w = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    w = w * 10 + (t[i] - '0');
  }
  v = t[0] == '-' ? -w : w;
  return true;
}

}  // namespace

// Splits the program into clear text and encrypted part, decrypts the latter and collects
// subroutines and glyphs from it. lengte1 is the length of the clear text; 0 means unknown.
std::optional<Type1> Type1::lees(std::string_view bytes, size_t lengte1) {
  std::string samen;
  // PFB segments (0x80 0x01/0x02 length): joined, the first ASCII part as clear text.
  if (bytes.size() > 6 && static_cast<uint8_t>(bytes[0]) == 0x80) {
    size_t p = 0;
    size_t helder = 0;
    while (p + 6 <= bytes.size() && static_cast<uint8_t>(bytes[p]) == 0x80) {
      uint8_t soort = static_cast<uint8_t>(bytes[p + 1]);
      if (soort == 3) break;
      // The segment length is stored lowest byte first: 00 10 00 00 is 4096. It is cut below to
      // the bytes that are left.
      size_t n = static_cast<uint8_t>(bytes[p + 2]) | static_cast<uint8_t>(bytes[p + 3]) << 8 |
                 static_cast<size_t>(static_cast<uint8_t>(bytes[p + 4])) << 16 |
                 static_cast<size_t>(static_cast<uint8_t>(bytes[p + 5])) << 24;
      p += 6;
      n = std::min(n, bytes.size() - p);
      if (soort == 1 && samen.empty()) helder = n;
      samen.append(bytes.substr(p, n));
      p += n;
    }
    // From here on bytes looks into samen, which must therefore outlive every view taken from it.
    bytes = samen;
    lengte1 = helder;
  }
  size_t eexec = bytes.find("eexec");
  // A missing or impossible length falls back to the end of the "eexec" keyword; without that
  // keyword there is nothing to split on.
  if (lengte1 == 0 || lengte1 > bytes.size()) {
    if (eexec == std::string_view::npos) return std::nullopt;
    lengte1 = eexec + 5;
  }
  std::string_view helder = bytes.substr(0, lengte1);
  size_t begin = lengte1;
  // The keyword corrects a length that is somewhat off: with lengte1 1000 and "eexec" at 1010, the
  // encrypted part begins at 1015. A keyword found 16 or more bytes past the length is not used.
  if (eexec != std::string_view::npos && eexec + 5 <= bytes.size() && eexec < lengte1 + 16) begin = eexec + 5;
  while (begin < bytes.size() && is_wit(bytes[begin])) ++begin;
  std::string_view versleuteld = bytes.substr(std::min(begin, bytes.size()));
  // Hexadecimal when the first four bytes are hex digits.
  std::string hex;
  if (versleuteld.size() >= 4 && std::all_of(versleuteld.begin(), versleuteld.begin() + 4,
                                             [](char c) { return utf8::hexcijfer(c) >= 0; })) {
    int hoog = -1;
    for (char c : versleuteld) {
      int v = utf8::hexcijfer(c);
      if (v < 0) {
        // White space may stand between digits, also within a pair. Any other character ends the
        // data, and a single digit left over is dropped.
        if (is_wit(c)) continue;
        break;
      }
      if (hoog < 0) hoog = v;
      else hex += static_cast<char>(hoog * 16 + v), hoog = -1;
    }
    versleuteld = hex;
  }
  std::string prive = ontsleutel(versleuteld, 55665);
  if (prive.size() < 4) return std::nullopt;
  std::string_view pv(prive);
  // The first four decrypted bytes are filler that belongs to the encryption, not to the text.
  pv.remove_prefix(4);

  Type1 t;
  // The font matrix from the clear text.
  if (size_t m = helder.find("/FontMatrix"); m != std::string_view::npos) {
    Tokens tk{helder, m + 11};
    double w[6];
    int n = 0;
    if (tk.volgende() == "[")
      for (; n < 6; ++n) {
        std::string tok(tk.volgende());
        char* eind = nullptr;
        // strtod needs a terminated string, hence the copy; a token that is not a finite number as
        // a whole ends the reading with n below 6.
        w[n] = std::strtod(tok.c_str(), &eind);
        if (tok.empty() || !eind || *eind || !std::isfinite(w[n])) break;
      }
    // Only six numbers with a nonzero determinant replace the default matrix, so a matrix that
    // flattens every glyph is refused.
    if (n == 6 && w[0] * w[3] - w[1] * w[2] != 0) t.matrix_ = Matrix{w[0], w[1], w[2], w[3], w[4], w[5]};
  }
  long leniv = 4;
  if (size_t l = pv.find("/lenIV"); l != std::string_view::npos) {
    Tokens tk{pv, l + 6};
    long v;
    // The number of filler bytes before each charstring; -1 means the charstrings are not
    // encrypted. Other values outside the range leave the usual 4.
    if (is_getal(tk.volgende(), v) && v >= -1 && v < 64) leniv = v;
  }
  auto charstring = [&](std::string_view data) -> std::string {
    if (leniv < 0) return std::string(data);
    std::string d = ontsleutel(data, 4330);
    return d.size() >= static_cast<size_t>(leniv) ? d.substr(static_cast<size_t>(leniv)) : std::string();
  };
  // Walk the tokens: "dup i n RD <n bytes>" in Subrs, "/name n RD <n bytes>" in CharStrings.
  Tokens tk{pv, 0};
  // The two tokens before the current one. At the RD of "dup 5 23 RD" they are the index "5" and
  // the length "23"; at that of "/A 120 RD" they are the name and the length.
  std::string_view vorige2, vorige1;
  bool in_charstrings = false;
  while (tk.p < pv.size()) {
    std::string_view tok = tk.volgende();
    if (tok.empty()) break;
    if (tok == "/CharStrings") in_charstrings = true;
    long n;
    if ((tok == "RD" || tok == "-|") && is_getal(vorige1, n) && n >= 0) {
      size_t start = tk.p + 1;  // one space after the keyword
      // The start is tested first so that the subtraction cannot wrap. A length past the end stops
      // the walk, but what was collected before it is kept.
      if (start > pv.size() || static_cast<size_t>(n) > pv.size() - start) break;
      std::string_view data = pv.substr(start, static_cast<size_t>(n));
      // Jumps over the binary data, whose bytes could otherwise be read as tokens.
      tk.p = start + static_cast<size_t>(n);
      long index;
      if (!in_charstrings && is_getal(vorige2, index)) {
        if (index >= 0 && static_cast<size_t>(index) < max_tekens) {
          // Subroutines keep the number the font gives them; numbers left out become empty
          // strings, which run as subroutines that do nothing.
          if (t.subrs_.size() <= static_cast<size_t>(index)) t.subrs_.resize(static_cast<size_t>(index) + 1);
          t.subrs_[static_cast<size_t>(index)] = charstring(data);
        }
      } else if (in_charstrings && vorige2.size() > 1 && vorige2[0] == '/' && t.tekens_.size() < max_tekens) {
        // emplace keeps the first charstring of a repeated name, whereas a repeated subroutine
        // index overwrites the earlier one.
        t.tekens_.emplace(std::string(vorige2.substr(1)), charstring(data));
      }
      vorige2 = vorige1 = {};
      continue;
    }
    vorige2 = vorige1;
    vorige1 = tok;
  }
  if (t.tekens_.empty()) return std::nullopt;
  return t;
}

// Runs the charstring of one glyph and appends its pieces to uit. Position, operand stack, flex
// state and the operation count are shared by all nested voer_uit calls, which is how a subroutine
// carries on where its caller was.
struct Type1Machine {
  const Type1& f;
  std::vector<PadDeel>& uit;
  double x = 0, y = 0;
  double ox = 0, oy = 0;  // where a seac accent is placed
  std::vector<double> stapel;
  std::vector<double> ps;  // values that callothersubr leaves for pop
  bool flex = false;
  double flex_x = 0, flex_y = 0;  // the current point where flex began
  std::vector<std::pair<double, double>> flexpunten;
  bool open = false;
  size_t operaties = 0;
  int seac_diepte = 0;
  bool fout = false;

  void naar(double nx, double ny) {
    x = nx, y = ny;
    // During flex the moves only supply points for the two curves, so they are collected and no
    // contour is begun.
    if (flex) {
      flexpunten.emplace_back(x, y);
      return;
    }
    if (open) uit.push_back({PadDeel::Sluit, {}, {}});
    uit.push_back({PadDeel::Naar, {x}, {y}});
    open = true;
  }
  void lijn(double dx, double dy) {
    // Closing a contour leaves the current point in place, so a line without a move before it
    // opens a new contour there.
    if (!open) naar(x, y);
    x += dx, y += dy;
    uit.push_back({PadDeel::Lijn, {x}, {y}});
  }
  void kromme(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) {
    if (!open) naar(x, y);
    PadDeel d{PadDeel::Bezier, {}, {}};
    // Each pair is relative to the point before it: from (100,0) the values 10 0 20 30 0 40 give
    // (110,0), (130,30) and (130,70).
    d.x[0] = x + dx1, d.y[0] = y + dy1;
    d.x[1] = d.x[0] + dx2, d.y[1] = d.y[0] + dy2;
    d.x[2] = d.x[1] + dx3, d.y[2] = d.y[1] + dy3;
    x = d.x[2], y = d.y[2];
    uit.push_back(d);
  }
  // A missing operand counts as 0, so an operator with too few values still runs.
  double arg(size_t i) const { return i < stapel.size() ? stapel[i] : 0; }

  // Returns true when endchar was reached.
  bool voer_uit(std::string_view cs, int diepte) {
    if (diepte > max_subr_diepte) {
      // Returning true with fout set makes every calling level stop as well, just as endchar does.
      fout = true;
      return true;
    }
    size_t i = 0;
    while (i < cs.size()) {
      if (++operaties > max_operaties_glyph || uit.size() > max_glyph_punten) {
        fout = true;
        return true;
      }
      uint8_t v = static_cast<uint8_t>(cs[i++]);
      if (v >= 32) {
        double getal;
        // One byte covers -107 to 107. The two-byte forms go on from there: 247 0 is 108, 250 255
        // is 1131, and 251 to 254 mirror this for negative numbers.
        if (v <= 246) getal = v - 139.0;
        else if (v <= 250) {
          if (i >= cs.size()) break;
          getal = (v - 247) * 256.0 + static_cast<uint8_t>(cs[i++]) + 108;
        } else if (v <= 254) {
          if (i >= cs.size()) break;
          getal = -(v - 251) * 256.0 - static_cast<uint8_t>(cs[i++]) - 108;
        } else {
          if (i + 4 > cs.size()) break;
          uint32_t w = static_cast<uint32_t>(static_cast<uint8_t>(cs[i])) << 24 |
                       static_cast<uint32_t>(static_cast<uint8_t>(cs[i + 1])) << 16 |
                       static_cast<uint32_t>(static_cast<uint8_t>(cs[i + 2])) << 8 | static_cast<uint8_t>(cs[i + 3]);
          getal = static_cast<int32_t>(w);
          i += 4;
        }
        if (stapel.size() < 48) stapel.push_back(getal);
        continue;
      }
      int op = v;
      if (op == 12) {
        if (i >= cs.size()) break;
        // Two-byte operators become 100 plus their second byte; 12 7 is 107. That keeps them clear
        // of the one-byte operators, which lie below 32.
        op = 100 + static_cast<uint8_t>(cs[i++]);
      }
      switch (op) {
        case 13:  // hsbw
          // The glyph starts at its left side bearing. ox and oy are 0 except while an accent is
          // drawn; the advance width in the second operand is not used.
          x = ox + arg(0), y = oy;
          break;
        case 107:  // sbw
          x = ox + arg(0), y = oy + arg(1);
          break;
        case 21: naar(x + arg(0), y + arg(1)); break;
        case 22: naar(x + arg(0), y); break;
        case 4: naar(x, y + arg(0)); break;
        case 5: lijn(arg(0), arg(1)); break;
        case 6: lijn(arg(0), 0); break;
        case 7: lijn(0, arg(0)); break;
        case 8: kromme(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5)); break;
        case 30: kromme(0, arg(0), arg(1), arg(2), arg(3), 0); break;
        case 31: kromme(arg(0), 0, arg(1), arg(2), 0, arg(3)); break;
        case 9:
          if (open) uit.push_back({PadDeel::Sluit, {}, {}});
          open = false;
          break;
        case 10: {  // callsubr
          if (stapel.empty()) return fout = true;
          double n = stapel.back();
          stapel.pop_back();
          // Written as a negation so that a NaN is refused too, before the cast to an index.
          if (!(n >= 0) || n >= static_cast<double>(f.subrs_.size())) return fout = true;
          // True means endchar or an error inside the subroutine, and either ends the calling
          // charstring too.
          if (voer_uit(f.subrs_[static_cast<size_t>(n)], diepte + 1)) return true;
          continue;  // the subroutine's values stay on the stack
        }
        case 11: return false;  // return
        case 14: return true;   // endchar
        case 106: {             // seac
          // The parts of an accented character may not themselves be accented characters, which
          // rules out endless nesting here.
          if (seac_diepte > 0) return fout = true;
          double asb = arg(0), adx = arg(1), ady = arg(2);
          int basis = static_cast<int>(arg(3)), accent = static_cast<int>(arg(4));
          const char* bn = basis >= 0 && basis < 256 ? standaard_codering_glyph(basis) : nullptr;
          const char* an = accent >= 0 && accent < 256 ? standaard_codering_glyph(accent) : nullptr;
          auto b = bn ? f.tekens_.find(bn) : f.tekens_.end();
          auto a = an ? f.tekens_.find(an) : f.tekens_.end();
          // Both parts are looked up by their standard encoding names, and both must be in the
          // font before anything is drawn.
          if (b == f.tekens_.end() || a == f.tekens_.end()) return fout = true;
          ++seac_diepte;
          stapel.clear();
          open = false;
          // The result is not used: the base glyph ends with its own endchar, and the accent still
          // has to follow.
          voer_uit(b->second, diepte + 1);
          if (open) uit.push_back({PadDeel::Sluit, {}, {}});
          open = false;
          stapel.clear();
          // The accent's own hsbw adds its side bearing to ox, so asb is taken off first: with asb
          // 50, adx 200 and a bearing of 50 the accent starts at x 200.
          ox = adx - asb, oy = ady;
          voer_uit(a->second, diepte + 1);
          --seac_diepte;
          return true;
        }
        case 112:  // div
          if (stapel.size() >= 2) {
            double b = stapel.back();
            stapel.pop_back();
            // The quotient replaces both operands and stays on the stack for the next operator: 7
            // 2 div leaves 3.5. Division by zero leaves 0.
            stapel.back() = b != 0 ? stapel.back() / b : 0;
          }
          continue;
        case 116: {  // callothersubr
          if (stapel.size() < 2) return fout = true;
          int nummer = static_cast<int>(stapel.back());
          stapel.pop_back();
          double n0 = stapel.back();
          stapel.pop_back();
          // On top of the stack lies the routine number, below it the argument count. A count that
          // is negative or larger than the stack is taken as 0.
          size_t n = n0 >= 0 && n0 <= static_cast<double>(stapel.size()) ? static_cast<size_t>(n0) : 0;
          std::vector<double> args(stapel.end() - static_cast<std::ptrdiff_t>(n), stapel.end());
          stapel.resize(stapel.size() - n);
          ps.clear();
          if (nummer == 1) {  // flex begins
            flex = true;
            flex_x = x, flex_y = y;
            flexpunten.clear();
          } else if (nummer == 0 && args.size() == 3) {  // flex ends: two curves through the seven points
            flex = false;
            if (flexpunten.size() == 7) {
              // The first point is only a reference; the curves begin where flex began.
              x = flex_x, y = flex_y;
              // Takes points 1 to 3 and then 4 to 6. kromme wants differences and moves x and y
              // itself, so the second curve starts at point 3.
              for (int k = 1; k <= 4; k += 3) {
                kromme(flexpunten[k].first - x, flexpunten[k].second - y,
                       flexpunten[k + 1].first - flexpunten[k].first, flexpunten[k + 1].second - flexpunten[k].second,
                       flexpunten[k + 2].first - flexpunten[k + 1].first,
                       flexpunten[k + 2].second - flexpunten[k + 1].second);
              }
            }
            // pop takes from the back, so x comes first and y second; setcurrentpoint then finds
            // them in that order as arg(0) and arg(1).
            ps = {args[2], args[1]};
          } else if (nummer == 3) {
            ps = {3};  // hint replacement: subroutine 3 redraws nothing
          } else {
            // Reversed, so that successive pops hand the arguments back in the order in which they
            // were pushed.
            ps.assign(args.rbegin(), args.rend());
          }
          continue;
        }
        case 117:  // pop
          // With nothing left by callothersubr a 0 is pushed, so the operators that follow still
          // find a value.
          if (stapel.size() < 48) stapel.push_back(ps.empty() ? 0 : ps.back());
          if (!ps.empty()) ps.pop_back();
          continue;
        case 133:  // setcurrentpoint
          // Sets an absolute position without adding a piece to the outline.
          x = arg(0), y = arg(1);
          break;
        default:  // hints, dotsection and unknown operators
          break;
      }
      // Operators that leave through break use up the whole stack, hints included. Those that
      // produce values or call a subroutine use continue to skip this.
      stapel.clear();
    }
    // Reached at the end of the bytes, also when a number or operator is cut off. It then acts
    // like return: the caller goes on.
    return false;
  }
};

// Coordinates come out in the charstring's own units; matrix_ is not applied here. A contour still
// open at the end is closed, and after an error the partial outline is dropped.
bool Type1::omtrek(std::string_view glyph, std::vector<PadDeel>& uit) const {
  uit.clear();
  auto it = tekens_.find(std::string(glyph));
  if (it == tekens_.end()) return false;
  Type1Machine m{*this, uit};
  m.voer_uit(it->second, 0);
  if (m.open) uit.push_back({PadDeel::Sluit, {}, {}});
  if (m.fout) {
    uit.clear();
    return false;
  }
  return true;
}

}  // namespace pdfmotor
