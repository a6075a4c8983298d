#include "codes/qr_segmenten.h"

#include <algorithm>

#include "codes/bitlezer.h"
#include "codes/code_tekst.h"
#include "codes/tekenset.h"

namespace {

constexpr char ALFANUMERIEK[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

// The width of the character count for a mode (numeric 1, alphanumeric 2,
// bytes 4, Kanji 8) in a QR code's version.
int telbreedte(int modus, int versie) {
  static constexpr int NUMERIEK[] = {10, 12, 14}, ALFA[] = {9, 11, 13}, BYTES[] = {8, 16, 16}, KANJI[] = {8, 10, 12};
  int klasse = versie <= 9 ? 0 : versie <= 26 ? 1 : 2;
  switch (modus) {
    case 1: return NUMERIEK[klasse];
    case 2: return ALFA[klasse];
    case 4: return BYTES[klasse];
    case 8: return KANJI[klasse];
  }
  return 0;
}

// In GS1 mode "%" stands for FNC1 (the separator GS) and "%%" for "%".
std::string gs1_procent(const std::string& s) {
  std::string uit;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      uit += s[i];
    } else if (i + 1 < s.size() && s[i + 1] == '%') {
      uit += '%';
      ++i;
    } else {
      uit += '\x1D';
    }
  }
  return uit;
}

// The segments' characters after their count of telbits bits; false when
// the bits break off or a value is out of range.

// Numeric: three digits in 10 bits, the last two in 7, the last one in 4.
bool lees_numeriek(Bitlezer& b, int telbits, std::string& s) {
  if (b.over() < std::size_t(telbits)) return false;
  int n = int(b.lees(telbits));
  while (n >= 3) {
    if (b.over() < 10) return false;
    std::uint32_t w = b.lees(10);
    if (w > 999) return false;
    s += char('0' + w / 100);
    s += char('0' + w / 10 % 10);
    s += char('0' + w % 10);
    n -= 3;
  }
  if (n == 2) {
    if (b.over() < 7) return false;
    std::uint32_t w = b.lees(7);
    if (w > 99) return false;
    s += char('0' + w / 10);
    s += char('0' + w % 10);
  } else if (n == 1) {
    if (b.over() < 4) return false;
    std::uint32_t w = b.lees(4);
    if (w > 9) return false;
    s += char('0' + w);
  }
  return true;
}

// Alphanumeric: two characters in 11 bits, the last one in 6.
bool lees_alfanumeriek(Bitlezer& b, int telbits, std::string& s) {
  if (b.over() < std::size_t(telbits)) return false;
  int n = int(b.lees(telbits));
  while (n >= 2) {
    if (b.over() < 11) return false;
    std::uint32_t w = b.lees(11);
    if (w >= 45 * 45) return false;
    s += ALFANUMERIEK[w / 45];
    s += ALFANUMERIEK[w % 45];
    n -= 2;
  }
  if (n == 1) {
    if (b.over() < 6) return false;
    std::uint32_t w = b.lees(6);
    if (w >= 45) return false;
    s += ALFANUMERIEK[w];
  }
  return true;
}

bool lees_bytes(Bitlezer& b, int telbits, std::string& s) {
  if (b.over() < std::size_t(telbits)) return false;
  std::size_t n = b.lees(telbits);
  if (b.over() < n * 8) return false;
  for (std::size_t i = 0; i < n; ++i) s += char(b.lees(8));
  return true;
}

// Kanji: Shift_JIS double bytes in 13 bits.
bool lees_kanji(Bitlezer& b, int telbits, std::string& s) {
  if (b.over() < std::size_t(telbits)) return false;
  std::size_t n = b.lees(telbits);
  if (b.over() < n * 13) return false;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t w = b.lees(13);
    std::uint32_t c = (w / 0xC0) << 8 | (w % 0xC0);
    c += c < 0x1F00 ? 0x8140 : 0xC140;
    s += char(c >> 8);
    s += char(c & 0xFF);
  }
  return true;
}

// The segments of a QR or rectangular Micro QR code: each begins with a
// mode indicator of modusbits bits, which modus_van turns into the QR
// code's mode number; tel(modus) is the width of a mode's count.
template <typename Modus, typename Tel>
std::optional<QrInhoud> lees_segmenten(std::span<const std::uint8_t> data, int modusbits, Modus&& modus_van,
                                       Tel&& tel) {
  Bitlezer b(data);
  Codetekst tekst;
  QrInhoud uit;
  bool fnc1 = false;
  while (b.over() >= std::size_t(modusbits)) {
    int modus = modus_van(b.lees(modusbits));
    if (modus == 0) break;  // terminator
    switch (modus) {
      case 7: {  // ECI: 1, 2 or 3 bytes by the leading bits
        if (b.over() < 8) return std::nullopt;
        std::uint32_t eerste = b.lees(8), eci;
        if ((eerste & 0x80) == 0) {
          eci = eerste;
        } else if ((eerste & 0xC0) == 0x80) {
          if (b.over() < 8) return std::nullopt;
          eci = ((eerste & 0x3F) << 8) | b.lees(8);
        } else if ((eerste & 0xE0) == 0xC0) {
          if (b.over() < 16) return std::nullopt;
          eci = ((eerste & 0x1F) << 16) | b.lees(16);
        } else {
          return std::nullopt;
        }
        if (!eci_bekend(int(eci))) return std::nullopt;
        tekst.eci = int(eci);
        break;
      }
      case 3:  // structured append: position, total and parity
        if (b.over() < 16) return std::nullopt;
        b.lees(16);
        break;
      case 5:  // FNC1 in first position: GS1
        fnc1 = true;
        uit.gs1 = true;
        break;
      case 9:  // FNC1 in second position: an application indicator
        if (b.over() < 8) return std::nullopt;
        b.lees(8);
        fnc1 = true;
        break;
      case 1: {  // numeric
        std::string s;
        if (!lees_numeriek(b, tel(1), s)) return std::nullopt;
        tekst.voeg_toe(s, ECI_ASCII);
        break;
      }
      case 2: {  // alphanumeric
        std::string s;
        if (!lees_alfanumeriek(b, tel(2), s)) return std::nullopt;
        tekst.voeg_toe(fnc1 ? gs1_procent(s) : s, ECI_ASCII);
        break;
      }
      case 4: {  // bytes
        std::string s;
        if (!lees_bytes(b, tel(4), s)) return std::nullopt;
        tekst.voeg_toe(s);
        break;
      }
      case 8: {  // Kanji
        std::string s;
        if (!lees_kanji(b, tel(8), s)) return std::nullopt;
        tekst.voeg_toe(s, ECI_SHIFT_JIS);
        break;
      }
      default:
        return std::nullopt;
    }
    if (modus != 7 && modus != 3 && modus != 5 && modus != 9 && b.over() == 0) break;
  }
  auto t = tekst.als_utf8(true);
  if (!t) return std::nullopt;
  uit.tekst = std::move(*t);
  return uit;
}

}  // namespace

std::optional<QrInhoud> lees_qr_segmenten(std::span<const std::uint8_t> data, int versie) {
  if (versie < 1 || versie > 40) return std::nullopt;
  return lees_segmenten(data, 4, [](std::uint32_t m) { return int(m); },
                        [versie](int modus) { return telbreedte(modus, versie); });
}

std::optional<QrInhoud> lees_rmqr_segmenten(std::span<const std::uint8_t> data, int versie) {
  if (versie < 0 || versie > 31) return std::nullopt;
  // Three-bit mode indicators, in the QR code's numbers: terminator,
  // numeric, alphanumeric, bytes, Kanji, FNC1 first, FNC1 second, ECI.
  static constexpr int MODI[8] = {0, 1, 2, 4, 8, 5, 9, 7};
  // The count widths per version (R7x43 .. R17x139): numeric,
  // alphanumeric, bytes, Kanji.
  static constexpr std::uint8_t TEL[32][4] = {
      {4, 3, 3, 2}, {5, 5, 4, 3}, {6, 5, 5, 4}, {7, 6, 5, 5}, {7, 6, 6, 5}, {5, 5, 4, 3}, {6, 5, 5, 4}, {7, 6, 5, 5},
      {7, 6, 6, 5}, {8, 7, 6, 6}, {4, 4, 3, 2}, {6, 5, 5, 4}, {7, 6, 5, 5}, {7, 6, 6, 5}, {8, 7, 6, 6}, {8, 7, 7, 6},
      {5, 5, 4, 3}, {6, 6, 5, 5}, {7, 6, 6, 5}, {7, 7, 6, 6}, {8, 7, 7, 6}, {8, 8, 7, 7}, {7, 6, 6, 5}, {7, 7, 6, 5},
      {8, 7, 7, 6}, {8, 7, 7, 6}, {9, 8, 7, 7}, {7, 6, 6, 5}, {8, 7, 6, 6}, {8, 7, 7, 6}, {8, 8, 7, 6}, {9, 8, 8, 7},
  };
  const auto& tel = TEL[versie];
  return lees_segmenten(data, 3, [](std::uint32_t m) { return MODI[m & 7]; }, [&tel](int modus) {
    return int(tel[modus == 1 ? 0 : modus == 2 ? 1 : modus == 4 ? 2 : 3]);
  });
}

std::optional<QrInhoud> lees_microqr_segmenten(std::span<const std::uint8_t> data, std::size_t bits, int versie) {
  if (versie < 1 || versie > 4) return std::nullopt;
  Bitlezer b(data, bits);
  // Mode indicators of 0 (M1) to 3 bits (M4): numeric, alphanumeric, bytes,
  // Kanji; count widths by version; a terminator of 3 + 2 (v - 1) zeros,
  // cut short when the data ends first.
  static constexpr int TEL[4][4] = {{3, 4, 5, 6}, {0, 3, 4, 5}, {0, 0, 4, 5}, {0, 0, 3, 4}};
  const int modusbits = versie - 1;
  const std::size_t einde = std::size_t(2 * versie + 1);
  Codetekst tekst;
  while (b.over() > 0) {
    {
      Bitlezer kijk = b;
      const std::size_t n = std::min(einde, kijk.over());
      if (kijk.lees(int(n)) == 0) break;
    }
    if (b.over() < std::size_t(modusbits)) return std::nullopt;
    const int modus = modusbits ? int(b.lees(modusbits)) : 0;
    if (modus > 3) return std::nullopt;
    const int telbits = TEL[modus][versie - 1];
    if (telbits == 0) return std::nullopt;
    std::string s;
    switch (modus) {
      case 0:
        if (!lees_numeriek(b, telbits, s)) return std::nullopt;
        tekst.voeg_toe(s, ECI_ASCII);
        break;
      case 1:
        if (!lees_alfanumeriek(b, telbits, s)) return std::nullopt;
        tekst.voeg_toe(s, ECI_ASCII);
        break;
      case 2:
        if (!lees_bytes(b, telbits, s)) return std::nullopt;
        tekst.voeg_toe(s);
        break;
      default:
        if (!lees_kanji(b, telbits, s)) return std::nullopt;
        tekst.voeg_toe(s, ECI_SHIFT_JIS);
        break;
    }
  }
  auto t = tekst.als_utf8(true);
  if (!t) return std::nullopt;
  QrInhoud uit;
  uit.tekst = std::move(*t);
  return uit;
}
