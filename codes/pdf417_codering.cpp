#include "codes/pdf417_codering.h"

#include <cstdint>
#include <vector>

#include "codes/code_tekst.h"
#include "codes/tekenset.h"

namespace {

enum : int {
  TEKST = 900,
  BYTES = 901,
  GETALLEN = 902,
  BYTE_SHIFT = 913,
  LEZER_START = 921,
  MACRO_EINDE = 922,
  MACRO_VELD = 923,
  BYTES6 = 924,
  ECI_GROOT = 925,
  ECI_MIDDEN = 926,
  ECI_KLEIN = 927,
  MACRO = 928,
};

// Text compaction: the characters of each sub-mode by value; 0 marks a
// switch, handled apart.
constexpr char GEMENGD[] = "0123456789&\r\t,:#-.$/+%*=^";
constexpr char LEESTEKENS[] = ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'";

enum class Sub { Hoofd, Klein, Gemengd, Lees };

struct Lezer {
  std::span<const int> w;
  std::size_t i = 1;
  Codetekst tekst;
  // Text compaction's state lasts across an ECI in its midst.
  Sub sub = Sub::Hoofd, terug = Sub::Hoofd;
  bool eenmalig = false;

  bool eci(int code) {
    int n;
    if (code == ECI_KLEIN) {
      if (i >= w.size()) return false;
      n = w[i++];
    } else if (code == ECI_MIDDEN) {
      if (i + 1 >= w.size()) return false;
      n = 900 * (w[i] + 1) + w[i + 1];
      i += 2;
    } else {
      if (i >= w.size()) return false;
      n = 810900 + w[i++];
    }
    if (!eci_bekend(n)) return false;
    tekst.eci = n;
    return true;
  }

  bool tekstdeel() {
    std::string s;
    auto teken = [&](int v) {
      Sub huidig = sub;
      if (eenmalig) sub = terug, eenmalig = false;
      switch (huidig) {
        case Sub::Hoofd:
        case Sub::Klein:
          if (v < 26) s += char((huidig == Sub::Hoofd ? 'A' : 'a') + v);
          else if (v == 26) s += ' ';
          else if (v == 27) {
            if (huidig == Sub::Hoofd) sub = Sub::Klein;
            else terug = sub, sub = Sub::Hoofd, eenmalig = true;
          } else if (v == 28) sub = Sub::Gemengd;
          else terug = sub, sub = Sub::Lees, eenmalig = true;
          break;
        case Sub::Gemengd:
          if (v < 25) s += GEMENGD[v];
          else if (v == 25) sub = Sub::Lees;
          else if (v == 26) s += ' ';
          else if (v == 27) sub = Sub::Klein;
          else if (v == 28) sub = Sub::Hoofd;
          else terug = sub, sub = Sub::Lees, eenmalig = true;
          break;
        case Sub::Lees:
          if (v < 29) s += LEESTEKENS[v];
          else sub = Sub::Hoofd, eenmalig = false;
          break;
      }
    };
    while (i < w.size()) {
      const int c = w[i];
      if (c == BYTE_SHIFT) {
        if (i + 1 >= w.size() || w[i + 1] > 255) return false;
        // A punctuation shift that ends the codeword before a byte shift
        // only fills the codeword up.
        if (eenmalig && sub == Sub::Lees) sub = terug, eenmalig = false;
        s += char(w[i + 1]);
        i += 2;
        continue;
      }
      if (c >= 900) break;
      teken(c / 30);
      teken(c % 30);
      ++i;
    }
    tekst.voeg_toe(s);
    return true;
  }

  bool bytedeel(bool zes) {
    std::vector<int> groep;
    std::size_t eind = i;
    while (eind < w.size() && w[eind] < 900) ++eind;
    const std::size_t n = eind - i;
    // With 901 the last one to five bytes stand one to a codeword.
    const std::size_t groepen = zes ? n / 5 : (n == 0 ? 0 : (n - 1) / 5);
    std::string s;
    for (std::size_t g = 0; g < groepen; ++g, i += 5) {
      std::uint64_t v = 0;
      for (int j = 0; j < 5; ++j) v = v * 900 + std::uint64_t(w[i + j]);
      if (v >= (std::uint64_t(1) << 48)) return false;
      for (int j = 5; j >= 0; --j) s += char((v >> (8 * j)) & 0xFF);
    }
    for (; i < eind; ++i) {
      if (w[i] > 255) return false;
      s += char(w[i]);
    }
    tekst.voeg_toe(s);
    return true;
  }

  bool getallendeel() {
    while (i < w.size() && w[i] < 900) {
      // Up to 15 codewords: a number in base 900 whose decimal form starts
      // with a 1 that is not part of the text.
      std::vector<int> cijfers;  // decimal, lowest first
      for (int j = 0; j < 15 && i < w.size() && w[i] < 900; ++j, ++i) {
        int over = w[i];
        for (auto& c : cijfers) {
          int v = c * 900 + over;
          c = v % 10;
          over = v / 10;
        }
        while (over) cijfers.push_back(over % 10), over /= 10;
      }
      if (cijfers.empty() || cijfers.back() != 1) return false;
      std::string s;
      for (std::size_t k = cijfers.size() - 1; k-- > 0;) s += char('0' + cijfers[k]);
      tekst.voeg_toe(s);
    }
    return true;
  }
};

}  // namespace

std::optional<std::string> lees_pdf417_codering(std::span<const int> woorden) {
  if (woorden.size() < 2 || woorden[0] != int(woorden.size())) return std::nullopt;
  for (int w : woorden)
    if (w < 0 || w > 928) return std::nullopt;
  Lezer l{woorden};
  // A symbol starts in text compaction; an ECI leaves the compaction as it
  // was.
  int modus = TEKST;
  while (l.i < woorden.size()) {
    const int c = woorden[l.i];
    bool goed = true;
    if (c < 900 || (c == BYTE_SHIFT && modus == TEKST)) {
      if (modus == TEKST) goed = l.tekstdeel();
      else if (modus == GETALLEN) goed = l.getallendeel();
      else goed = l.bytedeel(modus == BYTES6);
      if (!goed) return std::nullopt;
      continue;
    }
    ++l.i;
    switch (c) {
      case TEKST:
        modus = c;
        l.sub = l.terug = Sub::Hoofd;
        l.eenmalig = false;
        break;
      case BYTES:
      case BYTES6:
      case GETALLEN: modus = c; break;
      case ECI_KLEIN:
      case ECI_MIDDEN:
      case ECI_GROOT: goed = l.eci(c); break;
      case BYTE_SHIFT:
        if (l.i >= woorden.size() || woorden[l.i] > 255) return std::nullopt;
        l.tekst.voeg_toe(char(woorden[l.i++]));
        break;
      case LEZER_START: break;
      // The macro block of structured append closes the data: its segment
      // index, file id and fields say where this symbol belongs, not what
      // it says.
      case MACRO:
      case MACRO_VELD:
      case MACRO_EINDE: l.i = woorden.size(); break;
      default: return std::nullopt;
    }
    if (!goed) return std::nullopt;
  }
  auto t = l.tekst.als_utf8(true);
  if (!t || t->empty()) return std::nullopt;
  return t;
}

namespace {

// A number in numeric compaction (base 900, a leading 1 before its digits);
// none above what an int holds.
std::optional<int> macro_getal(std::span<const int> w) {
  if (w.empty() || w.size() > 3) return std::nullopt;
  long long v = 0;
  for (int c : w) {
    if (c < 0 || c >= 900) return std::nullopt;
    v = v * 900 + c;
  }
  std::string cijfers = std::to_string(v);
  if (cijfers.size() < 2 || cijfers[0] != '1') return std::nullopt;
  v = std::stoll(cijfers.substr(1));
  if (v > 999999) return std::nullopt;
  return int(v);
}

}  // namespace

std::optional<Pdf417Macro> lees_pdf417_macro(std::span<const int> woorden) {
  std::size_t i = 1;
  while (i < woorden.size() && woorden[i] != MACRO) ++i;
  if (i + 2 >= woorden.size()) return std::nullopt;
  Pdf417Macro m;
  auto segment = macro_getal(woorden.subspan(i + 1, 2));
  if (!segment || *segment > 99998) return std::nullopt;
  m.segment = *segment;
  i += 3;
  while (i < woorden.size() && woorden[i] < 900) m.bestand.push_back(woorden[i++]);
  while (i < woorden.size()) {
    if (woorden[i] == MACRO_EINDE) {
      m.laatste = true;
      ++i;
      continue;
    }
    if (woorden[i] != MACRO_VELD || i + 1 >= woorden.size()) {
      ++i;
      continue;
    }
    const int veld = woorden[i + 1];
    std::size_t j = i + 2;
    while (j < woorden.size() && woorden[j] < 900) ++j;
    // Field 1 is the segment count; the others (file name, time stamp,
    // sender, addressee, size, checksum) describe the file.
    if (veld == 1) {
      // The count may start with the numeric-compaction latch.
      std::size_t van = i + 2;
      if (van < woorden.size() && woorden[van] == GETALLEN) ++van, j = std::max(j, van);
      while (j < woorden.size() && woorden[j] < 900) ++j;
      auto n = macro_getal(woorden.subspan(van, j - van));
      if (n && *n > 0) m.aantal = *n;
    }
    i = std::max(j, i + 2);
  }
  return m;
}
