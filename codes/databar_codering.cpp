#include "codes/databar_codering.h"

#include <cstdio>

namespace {

class Bits {
 public:
  explicit Bits(const std::vector<std::uint8_t>& b) : b_(b) {}
  std::size_t over(std::size_t p) const { return p < b_.size() ? b_.size() - p : 0; }
  // n bits from p as a number (n <= 24); the caller checks there are enough.
  unsigned waarde(std::size_t p, int n) const {
    unsigned v = 0;
    for (int i = 0; i < n; ++i) v = v << 1 | (b_[p + std::size_t(i)] & 1u);
    return v;
  }
  std::size_t grootte() const { return b_.size(); }

 private:
  const std::vector<std::uint8_t>& b_;
};

std::string met_nullen(unsigned v, int breedte) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*u", breedte, v);
  return buf;
}

// A GTIN of which the first digit is given and twelve follow in four groups
// of ten bits from p, with its check digit.
std::optional<std::string> gtin(const Bits& b, std::size_t p, char eerste) {
  if (b.over(p) < 40) return std::nullopt;
  std::string g(1, eerste);
  for (int i = 0; i < 4; ++i) {
    const unsigned drie = b.waarde(p + std::size_t(10 * i), 10);
    if (drie > 999) return std::nullopt;
    g += met_nullen(drie, 3);
  }
  return g + gs1_controlecijfer(g);
}

constexpr char GS = '\x1D';

// The general-purpose field from p: numeric, alphanumeric and ISO 646
// modes, FNC1 as GS. Nothing on a value no mode has.
std::optional<std::string> algemeen_veld(const Bits& b, std::size_t p) {
  enum { Cijfers, Alfa, Iso } modus = Cijfers;
  std::string t;
  while (p < b.grootte()) {
    const std::size_t over = b.over(p);
    if (modus == Cijfers) {
      if (over < 4) break;
      if (b.waarde(p, 4) == 0) {  // latch to alphanumeric
        modus = Alfa;
        p += 4;
        continue;
      }
      if (over < 7) {  // a last single digit in four bits
        const unsigned v = b.waarde(p, 4);
        if (v > 10) return std::nullopt;
        t += char('0' + v - 1);
        break;
      }
      const unsigned v = b.waarde(p, 7);
      if (v < 8) return std::nullopt;
      const unsigned d1 = (v - 8) / 11, d2 = (v - 8) % 11;
      t += d1 == 10 ? GS : char('0' + d1);
      t += d2 == 10 ? GS : char('0' + d2);
      p += 7;
      continue;
    }
    // Alphanumeric and ISO 646 share the latches and the digits.
    if (over < 3) break;
    if (b.waarde(p, 3) == 0) {
      modus = Cijfers;
      p += 3;
      continue;
    }
    if (over < 5) break;
    const unsigned v5 = b.waarde(p, 5);
    if (v5 == 4) {
      modus = modus == Alfa ? Iso : Alfa;
      p += 5;
      continue;
    }
    if (v5 >= 5 && v5 <= 14) {
      t += char('0' + v5 - 5);
      p += 5;
      continue;
    }
    if (v5 == 15) {  // FNC1, back to numeric
      t += GS;
      modus = Cijfers;
      p += 5;
      continue;
    }
    if (modus == Alfa) {
      if (over < 6) break;
      const unsigned v6 = b.waarde(p, 6);
      if (v6 < 32 || v6 > 62) return std::nullopt;
      t += v6 <= 57 ? char('A' + v6 - 32) : "*,-./"[v6 - 58];
      p += 6;
      continue;
    }
    if (over < 7) break;
    const unsigned v7 = b.waarde(p, 7);
    if (v7 >= 64 && v7 <= 89) {
      t += char('A' + v7 - 64);
      p += 7;
      continue;
    }
    if (v7 >= 90 && v7 <= 115) {
      t += char('a' + v7 - 90);
      p += 7;
      continue;
    }
    if (over < 8) break;
    const unsigned v8 = b.waarde(p, 8);
    if (v8 < 232 || v8 > 252) return std::nullopt;
    t += "!\"%&'()*+,-./:;<=>?_ "[v8 - 232];
    p += 8;
  }
  while (!t.empty() && t.back() == GS) t.pop_back();
  return t;
}

}  // namespace

char gs1_controlecijfer(const std::string& cijfers) {
  int som = 0;
  bool drie = true;
  for (auto it = cijfers.rbegin(); it != cijfers.rend(); ++it, drie = !drie) som += (*it - '0') * (drie ? 3 : 1);
  return char('0' + (10 - som % 10) % 10);
}

std::optional<std::string> lees_databar_bits(const std::vector<std::uint8_t>& bits) {
  const Bits b(bits);
  if (b.over(0) < 5) return std::nullopt;
  // Bit 0 links a composite part, which this reader does not read.
  if (b.waarde(1, 1) == 1) {  // (01) and any others
    if (b.over(0) < 48) return std::nullopt;
    const unsigned eerste = b.waarde(4, 4);
    if (eerste > 9) return std::nullopt;
    auto g = gtin(b, 8, char('0' + eerste));
    auto rest = algemeen_veld(b, 48);
    if (!g || !rest) return std::nullopt;
    return "01" + *g + *rest;
  }
  if (b.waarde(1, 2) == 0) {  // general purpose only
    auto rest = algemeen_veld(b, 5);
    if (!rest || rest->empty()) return std::nullopt;
    return rest;
  }
  const unsigned m4 = b.waarde(1, 4);  // 01xx
  if (m4 == 0b0100 || m4 == 0b0101) {  // (01) with a weight in kilograms or pounds
    auto g = gtin(b, 5, '9');
    if (!g || b.over(45) < 15) return std::nullopt;
    const unsigned gewicht = b.waarde(45, 15);
    if (m4 == 0b0100) return "01" + *g + "3103" + met_nullen(gewicht, 6);
    if (gewicht >= 20000) return std::nullopt;
    return "01" + *g + (gewicht < 10000 ? "3202" + met_nullen(gewicht, 6) : "3203" + met_nullen(gewicht - 10000, 6));
  }
  if (b.over(0) < 8) return std::nullopt;
  const unsigned m5 = b.waarde(1, 5);
  if (m5 == 0b01100 || m5 == 0b01101) {  // (01) with a price, (392x) or with its currency (393x)
    auto g = gtin(b, 8, '9');
    if (!g || b.over(48) < 2) return std::nullopt;
    const unsigned decimalen = b.waarde(48, 2);
    std::string t = "01" + *g + (m5 == 0b01100 ? "392" : "393") + char('0' + decimalen);
    std::size_t p = 50;
    if (m5 == 0b01101) {
      if (b.over(p) < 10) return std::nullopt;
      const unsigned munt = b.waarde(p, 10);
      if (munt > 999) return std::nullopt;
      t += met_nullen(munt, 3);
      p += 10;
    }
    auto rest = algemeen_veld(b, p);
    if (!rest) return std::nullopt;
    return t + *rest;
  }
  const unsigned m7 = b.waarde(1, 7);
  if (m7 >> 3 == 0b0111) {  // (01), a weight (310x or 320x) and a date
    auto g = gtin(b, 8, '9');
    if (!g || b.over(48) < 36) return std::nullopt;
    const unsigned gewicht = b.waarde(48, 20), datum = b.waarde(68, 16);
    if (gewicht >= 1000000) return std::nullopt;
    std::string t = "01" + *g + ((m7 & 1) ? "320" : "310") + char('0' + gewicht / 100000) + met_nullen(gewicht % 100000, 6);
    if (datum != 38400) {
      static const char* const datum_ai[] = {"11", "13", "15", "17"};
      const unsigned dag = datum % 32, maand = datum / 32 % 12 + 1, jaar = datum / 32 / 12;
      if (jaar > 99) return std::nullopt;
      t += datum_ai[(m7 >> 1) & 3] + met_nullen(jaar, 2) + met_nullen(maand, 2) + met_nullen(dag, 2);
    }
    return t;
  }
  return std::nullopt;
}
