#include "codes/aztec_codering.h"

#include "codes/code_tekst.h"
#include "codes/tekenset.h"

namespace {

enum class Modus { Hoofd, Klein, Gemengd, Lees, Cijfer };

// Values of the five-bit modes; negative ones are latches and shifts.
enum : int {
  PS = -1,   // punctuation shift
  BS = -2,   // binary shift
  UL = -3,   // upper latch
  LL = -4,   // lower latch
  ML = -5,   // mixed latch
  DL = -6,   // digit latch
  PL = -7,   // punctuation latch
  US = -8,   // upper shift
  FLG = -9,  // FLG(n) in punctuation
};

// What a value means in each mode: a character (>= 0), a pair of
// characters (the punctuation pairs, as 0x100 + index) or a switch.
int betekenis(Modus m, int v) {
  static constexpr int GEMENGD[32] = {PS, ' ', 1,  2,  3,   4,    5,   6,   7,   8,   9,   10,  11, 12, 13, 27,
                                      28, 29,  30, 31, '@', '\\', '^', '_', '`', '|', '~', 127, LL, UL, PL, BS};
  static constexpr int LEES[32] = {FLG, '\r', 0x100, 0x101, 0x102, 0x103, '!', '"', '#', '$', '%',
                                   '&', '\'', '(',   ')',   '*',   '+',   ',', '-', '.', '/', ':',
                                   ';', '<',  '=',   '>',   '?',   '[',   ']', '{', '}', UL};
  switch (m) {
    case Modus::Hoofd:
    case Modus::Klein:
      if (v == 0) return PS;
      if (v == 1) return ' ';
      if (v < 28) return (m == Modus::Hoofd ? 'A' : 'a') + v - 2;
      if (v == 28) return m == Modus::Hoofd ? LL : US;
      if (v == 29) return ML;
      if (v == 30) return DL;
      return BS;
    case Modus::Gemengd: return GEMENGD[v];
    case Modus::Lees: return LEES[v];
    case Modus::Cijfer:
      if (v == 0) return PS;
      if (v == 1) return ' ';
      if (v < 12) return '0' + v - 2;
      if (v == 12) return ',';
      if (v == 13) return '.';
      if (v == 14) return UL;
      return US;
  }
  return UL;
}

constexpr const char* PAREN[] = {"\r\n", ". ", ", ", ": "};

struct Lezer {
  std::span<const std::uint8_t> bits;
  std::size_t pos = 0;
  bool genoeg(std::size_t n) const { return bits.size() - pos >= n; }
  int lees(int n) {
    int w = 0;
    for (int i = 0; i < n; ++i) w = (w << 1) | (bits[pos++] & 1);
    return w;
  }
};

}  // namespace

std::optional<AztecInhoud> lees_aztec_codering(std::span<const std::uint8_t> bits) {
  Lezer l{bits};
  AztecInhoud uit;
  Codetekst tekst;
  std::string stuk;  // bytes in the set now in force, not yet added
  auto sluit_stuk = [&] {
    if (!stuk.empty()) tekst.voeg_toe(stuk);
    stuk.clear();
  };

  // Structured append opens with a mixed latch and an upper latch, then in
  // upper case the optional id between spaces and the letters of the
  // place and the count.
  if (l.genoeg(10) && ((bits[0] << 4 | bits[1] << 3 | bits[2] << 2 | bits[3] << 1 | bits[4]) == 29) &&
      ((bits[5] << 4 | bits[6] << 3 | bits[7] << 2 | bits[8] << 1 | bits[9]) == 29)) {
    l.pos = 10;
    auto letter = [&]() -> int {
      if (!l.genoeg(5)) return -1;
      return l.lees(5);
    };
    int c = letter();
    if (c == 1) {
      for (c = letter(); c >= 2 && c < 28; c = letter()) uit.id += char('A' + c - 2);
      if (c != 1) return std::nullopt;
      c = letter();
    }
    const int n = letter();
    if (c < 2 || c >= 28 || n < 2 || n >= 28 || c > n) return std::nullopt;
    uit.deel = c - 1;
    uit.delen = n - 1;
  }

  Modus modus = Modus::Hoofd, terug = Modus::Hoofd;
  bool eenmalig = false;
  bool begin = true;  // nothing read yet: an FNC1 here marks GS1 data
  while (true) {
    const int breedte = modus == Modus::Cijfer ? 4 : 5;
    if (!l.genoeg(std::size_t(breedte))) break;
    const Modus huidig = modus;
    const int b = betekenis(huidig, l.lees(breedte));
    if (eenmalig) modus = terug, eenmalig = false;
    if (b >= 0x100) {
      stuk += PAREN[b - 0x100];
    } else if (b >= 0) {
      stuk += char(b);
    } else if (b == FLG) {
      if (!l.genoeg(3)) break;
      const int n = l.lees(3);
      if (n == 7) return std::nullopt;
      if (n == 0) {
        if (begin) uit.gs1 = true;
        else stuk += '\x1D';
      } else {
        int eci = 0;
        for (int i = 0; i < n; ++i) {
          if (!l.genoeg(4)) return std::nullopt;
          const int d = l.lees(4) - 2;
          if (d < 0 || d > 9) return std::nullopt;
          eci = eci * 10 + d;
        }
        if (!eci_bekend(eci)) return std::nullopt;
        sluit_stuk();
        tekst.eci = eci;
      }
      begin = false;
      continue;
    } else if (b == BS) {
      // The padding of the last codeword is all ones: a binary shift
      // there has no room for its bytes and ends the data.
      const std::size_t van = l.pos;
      bool opvulling = true;
      for (std::size_t i = van; i < bits.size(); ++i) opvulling = opvulling && bits[i];
      int lengte = l.genoeg(5) ? l.lees(5) : -1;
      if (lengte == 0) lengte = l.genoeg(11) ? l.lees(11) + 31 : -1;
      if (lengte < 0 || !l.genoeg(std::size_t(lengte) * 8)) {
        if (opvulling) break;
        return std::nullopt;
      }
      // The bytes leave the mode as it was (a shift has already ended).
      for (int i = 0; i < lengte; ++i) stuk += char(l.lees(8));
    } else if (b == PS || b == US) {
      terug = huidig;
      modus = b == PS ? Modus::Lees : Modus::Hoofd;
      eenmalig = true;
      continue;
    } else {
      modus = b == UL   ? Modus::Hoofd
              : b == LL ? Modus::Klein
              : b == ML ? Modus::Gemengd
              : b == DL ? Modus::Cijfer
                        : Modus::Lees;
      continue;
    }
    begin = false;
  }
  sluit_stuk();
  auto t = tekst.als_utf8(true);
  if (!t || t->empty()) return std::nullopt;
  uit.tekst = std::move(*t);
  return uit;
}
