// CCITT fax decoding (Group 3 one- and two-dimensional, Group 4), as used by
// scanned black-and-white pages.
#include "pdfmotor/ccitt.h"

#include <algorithm>
#include <unordered_map>

#include "pdfmotor/document.h"
#include "pdfmotor/filters.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

namespace {

struct Code {
  const char* bits;
  int lengte;
};

const Code wit_eind[] = {
    {"00110101", 0}, {"000111", 1},   {"0111", 2},     {"1000", 3},     {"1011", 4},     {"1100", 5},
    {"1110", 6},     {"1111", 7},     {"10011", 8},    {"10100", 9},    {"00111", 10},   {"01000", 11},
    {"001000", 12},  {"000011", 13},  {"110100", 14},  {"110101", 15},  {"101010", 16},  {"101011", 17},
    {"0100111", 18}, {"0001100", 19}, {"0001000", 20}, {"0010111", 21}, {"0000011", 22}, {"0000100", 23},
    {"0101000", 24}, {"0101011", 25}, {"0010011", 26}, {"0100100", 27}, {"0011000", 28}, {"00000010", 29},
    {"00000011", 30}, {"00011010", 31}, {"00011011", 32}, {"00010010", 33}, {"00010011", 34}, {"00010100", 35},
    {"00010101", 36}, {"00010110", 37}, {"00010111", 38}, {"00101000", 39}, {"00101001", 40}, {"00101010", 41},
    {"00101011", 42}, {"00101100", 43}, {"00101101", 44}, {"00000100", 45}, {"00000101", 46}, {"00001010", 47},
    {"00001011", 48}, {"01010010", 49}, {"01010011", 50}, {"01010100", 51}, {"01010101", 52}, {"00100100", 53},
    {"00100101", 54}, {"01011000", 55}, {"01011001", 56}, {"01011010", 57}, {"01011011", 58}, {"01001010", 59},
    {"01001011", 60}, {"00110010", 61}, {"00110011", 62}, {"00110100", 63},
    {"11011", 64},      {"10010", 128},     {"010111", 192},    {"0110111", 256},   {"00110110", 320},
    {"00110111", 384},  {"01100100", 448},  {"01100101", 512},  {"01101000", 576},  {"01100111", 640},
    {"011001100", 704}, {"011001101", 768}, {"011010010", 832}, {"011010011", 896}, {"011010100", 960},
    {"011010101", 1024}, {"011010110", 1088}, {"011010111", 1152}, {"011011000", 1216}, {"011011001", 1280},
    {"011011010", 1344}, {"011011011", 1408}, {"010011000", 1472}, {"010011001", 1536}, {"010011010", 1600},
    {"011000", 1664},   {"010011011", 1728}};

const Code zwart_eind[] = {
    {"0000110111", 0},   {"010", 1},          {"11", 2},           {"10", 3},           {"011", 4},
    {"0011", 5},         {"0010", 6},         {"00011", 7},        {"000101", 8},       {"000100", 9},
    {"0000100", 10},     {"0000101", 11},     {"0000111", 12},     {"00000100", 13},    {"00000111", 14},
    {"000011000", 15},   {"0000010111", 16},  {"0000011000", 17},  {"0000001000", 18},  {"00001100111", 19},
    {"00001101000", 20}, {"00001101100", 21}, {"00000110111", 22}, {"00000101000", 23}, {"00000010111", 24},
    {"00000011000", 25}, {"000011001010", 26}, {"000011001011", 27}, {"000011001100", 28}, {"000011001101", 29},
    {"000001101000", 30}, {"000001101001", 31}, {"000001101010", 32}, {"000001101011", 33}, {"000011010010", 34},
    {"000011010011", 35}, {"000011010100", 36}, {"000011010101", 37}, {"000011010110", 38}, {"000011010111", 39},
    {"000001101100", 40}, {"000001101101", 41}, {"000011011010", 42}, {"000011011011", 43}, {"000001010100", 44},
    {"000001010101", 45}, {"000001010110", 46}, {"000001010111", 47}, {"000001100100", 48}, {"000001100101", 49},
    {"000001010010", 50}, {"000001010011", 51}, {"000000100100", 52}, {"000000110111", 53}, {"000000111000", 54},
    {"000000100111", 55}, {"000000101000", 56}, {"000001011000", 57}, {"000001011001", 58}, {"000000101011", 59},
    {"000000101100", 60}, {"000001011010", 61}, {"000001100110", 62}, {"000001100111", 63},
    {"0000001111", 64},     {"000011001000", 128},  {"000011001001", 192},  {"000001011011", 256},
    {"000000110011", 320},  {"000000110100", 384},  {"000000110101", 448},  {"0000001101100", 512},
    {"0000001101101", 576}, {"0000001001010", 640}, {"0000001001011", 704}, {"0000001001100", 768},
    {"0000001001101", 832}, {"0000001110010", 896}, {"0000001110011", 960}, {"0000001110100", 1024},
    {"0000001110101", 1088}, {"0000001110110", 1152}, {"0000001110111", 1216}, {"0000001010010", 1280},
    {"0000001010011", 1344}, {"0000001010100", 1408}, {"0000001010101", 1472}, {"0000001011010", 1536},
    {"0000001011011", 1600}, {"0000001100100", 1664}, {"0000001100101", 1728}};

const Code uitgebreid[] = {{"00000001000", 1792},  {"00000001100", 1856},  {"00000001101", 1920},
                           {"000000010010", 1984}, {"000000010011", 2048}, {"000000010100", 2112},
                           {"000000010101", 2176}, {"000000010110", 2240}, {"000000010111", 2304},
                           {"000000011100", 2368}, {"000000011101", 2432}, {"000000011110", 2496},
                           {"000000011111", 2560}};

using Tabel = std::unordered_map<uint32_t, int>;  // (length << 16 | code) -> run

uint32_t sleutel(int lengte, uint32_t code) { return (static_cast<uint32_t>(lengte) << 16) | code; }

void vul(Tabel& t, const Code* codes, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = 0;
    int l = 0;
    for (const char* p = codes[i].bits; *p; ++p, ++l) c = (c << 1) | (*p == '1');
    t[sleutel(l, c)] = codes[i].lengte;
  }
}

struct Tabellen {
  Tabel wit, zwart;
  Tabellen() {
    vul(wit, wit_eind, std::size(wit_eind));
    vul(wit, uitgebreid, std::size(uitgebreid));
    vul(zwart, zwart_eind, std::size(zwart_eind));
    vul(zwart, uitgebreid, std::size(uitgebreid));
  }
};

const Tabellen& tabellen() {
  static const Tabellen t;
  return t;
}

struct Bits {
  std::string_view d;
  size_t pos = 0;  // in bits
  bool einde() const { return pos >= d.size() * 8; }
  int bit() {
    if (einde()) {
      ++pos;
      return 0;
    }
    int b = (static_cast<unsigned char>(d[pos / 8]) >> (7 - pos % 8)) & 1;
    ++pos;
    return b;
  }
  uint32_t kijk(int n) const {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      size_t p = pos + i;
      int b = p < d.size() * 8 ? (static_cast<unsigned char>(d[p / 8]) >> (7 - p % 8)) & 1 : 0;
      v = (v << 1) | b;
    }
    return v;
  }
  void richt_uit() { pos = (pos + 7) / 8 * 8; }
};

// One run (makeup codes followed by a terminating code); -1 on a bad code.
int lees_loop(Bits& b, bool zwart) {
  const Tabel& t = zwart ? tabellen().zwart : tabellen().wit;
  int totaal = 0;
  for (int ronde = 0; ronde < 64; ++ronde) {
    uint32_t c = 0;
    int gevonden = -1;
    for (int l = 1; l <= 13; ++l) {
      c = (c << 1) | static_cast<uint32_t>(b.bit());
      auto it = t.find(sleutel(l, c));
      if (it != t.end()) {
        gevonden = it->second;
        break;
      }
    }
    if (gevonden < 0 || b.pos > b.d.size() * 8 + 13) return -1;
    totaal += gevonden;
    if (gevonden < 64) return totaal;
  }
  return -1;
}

enum Modus { Pas, Horizontaal, V0, VR1, VR2, VR3, VL1, VL2, VL3, Fout };

Modus lees_modus(Bits& b) {
  if (b.bit()) return V0;
  if (b.bit()) return b.bit() ? VR1 : VL1;             // 011, 010
  if (b.bit()) return Horizontaal;                      // 001
  if (b.bit()) return Pas;                              // 0001
  if (b.bit()) return b.bit() ? VR2 : VL2;              // 000011, 000010
  if (b.bit()) return b.bit() ? VR3 : VL3;              // 0000011, 0000010
  return Fout;
}

}  // namespace

std::optional<std::string> ccitt_decodeer(std::string_view data, const ObjPtr& parms, Document* doc, size_t* gelezen) {
  auto waarde = [&](const char* k, double std) -> double {
    if (!parms || !parms->is_woordenboek()) return std;
    auto o = doc ? doc->los(parms->veld(k)) : parms->veld(k);
    if (o && o->soort == Soort::Bool) return o->waarheid ? 1 : 0;
    return getal_van(o, std);
  };
  int k = naar_int(waarde("K", 0));
  int kolommen = naar_int(waarde("Columns", 1728));
  int rijen = naar_int(waarde("Rows", 0));
  bool zwart_is_1 = waarde("BlackIs1", 0) != 0;
  bool uitgericht = waarde("EncodedByteAlign", 0) != 0;
  if (kolommen <= 0 || kolommen > 1 << 20) return std::nullopt;
  size_t rij_bytes = (static_cast<size_t>(kolommen) + 7) / 8;
  std::string uit;
  std::vector<int> ref{kolommen, kolommen}, huidig;
  Bits b{data, 0};
  for (int rij = 0; (rijen <= 0 || rij < rijen) && !b.einde(); ++rij) {
    if (uit.size() > max_uitgepakt) break;
    if (uitgericht) b.richt_uit();
    bool twee_d = k < 0;
    if (k >= 0) {
      // Fill bits and end-of-line codes before a line.
      int nullen = 0;
      while (!b.einde() && b.kijk(1) == 0 && nullen < 64) {
        if (b.kijk(12) == 1) {
          b.pos += 12;
          nullen = 0;
          continue;
        }
        ++nullen;
        if (nullen >= 11 && b.kijk(1) == 0) ++b.pos;
        else break;
      }
      if (k > 0) twee_d = b.bit() == 0;
    } else if (b.kijk(24) == 0x001001) {
      break;  // end of block
    }
    huidig.clear();
    int a0 = -1;
    bool zwart = false;
    bool fout = false;
    if (twee_d) {
      size_t stappen = 0;
      while (a0 < kolommen && ++stappen < static_cast<size_t>(kolommen) * 4 + 16) {
        // b1: the first change on the reference line right of a0 to the opposite colour.
        size_t i = 0;
        while (i < ref.size() && (ref[i] <= a0 || static_cast<int>(i & 1) != static_cast<int>(zwart))) ++i;
        int b1 = i < ref.size() ? ref[i] : kolommen;
        int b2 = i + 1 < ref.size() ? ref[i + 1] : kolommen;
        Modus m = lees_modus(b);
        if (m == Fout) {
          fout = true;
          break;
        }
        if (m == Pas) {
          a0 = b2;
        } else if (m == Horizontaal) {
          int r1 = lees_loop(b, zwart), r2 = lees_loop(b, !zwart);
          if (r1 < 0 || r2 < 0) {
            fout = true;
            break;
          }
          int a1 = std::max(a0, 0) + r1;
          int a2 = a1 + r2;
          huidig.push_back(std::min(a1, kolommen));
          huidig.push_back(std::min(a2, kolommen));
          a0 = a2;
        } else {
          int d = m == V0 ? 0 : m == VR1 ? 1 : m == VR2 ? 2 : m == VR3 ? 3 : m == VL1 ? -1 : m == VL2 ? -2 : -3;
          int a1 = std::clamp(b1 + d, 0, kolommen);
          huidig.push_back(a1);
          a0 = a1;
          zwart = !zwart;
        }
      }
    } else {
      int pos = 0;
      while (pos < kolommen) {
        int r = lees_loop(b, zwart);
        if (r < 0) {
          fout = true;
          break;
        }
        pos = std::min(pos + r, kolommen);
        huidig.push_back(pos);
        zwart = !zwart;
      }
    }
    // Draw the line from its changes: white until the first change, and so on.
    std::string regel(rij_bytes, zwart_is_1 ? '\0' : '\xFF');
    int x = 0;
    bool kleur_zwart = false;
    for (int c : huidig) {
      c = std::clamp(c, x, kolommen);
      if (kleur_zwart)
        for (int p = x; p < c; ++p) {
          if (zwart_is_1) regel[p / 8] = static_cast<char>(regel[p / 8] | (0x80 >> (p % 8)));
          else regel[p / 8] = static_cast<char>(regel[p / 8] & ~(0x80 >> (p % 8)));
        }
      x = c;
      kleur_zwart = !kleur_zwart;
    }
    if (kleur_zwart)
      for (int p = x; p < kolommen; ++p) {
        if (zwart_is_1) regel[p / 8] = static_cast<char>(regel[p / 8] | (0x80 >> (p % 8)));
        else regel[p / 8] = static_cast<char>(regel[p / 8] & ~(0x80 >> (p % 8)));
      }
    uit += regel;
    if (fout) break;
    // The reference line for the next: its changes and two sentinels.
    ref.clear();
    int vorige = -1;
    for (int c : huidig) {
      if (c < vorige) c = vorige;
      ref.push_back(c);
      vorige = c;
    }
    ref.push_back(kolommen);
    ref.push_back(kolommen);
  }
  if (gelezen) {
    if (k < 0 && b.kijk(24) == 0x001001) b.pos += 24;
    *gelezen = std::min(b.pos, data.size() * 8);
  }
  return uit;
}

}  // namespace pdfmotor
