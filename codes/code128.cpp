/*
 * Walks the values once, keeping the code set in force, a shift for one value and two FNC4 flags.
 * Data values append to bytes, while set changes, shifts and FNC4 alter how later values are read.
 * Only at the end are the bytes converted from ISO-8859-1 to UTF-8, so FNC4 can simply add 128.
 */
#include "codes/code128.h"

#include "codes/code_tekst.h"
#include "codes/tekenset.h"

std::optional<std::string> lees_code128_waarden(std::span<const int> w) {
  if (w.empty() || w[0] < 103 || w[0] > 105) return std::nullopt;
  // Start codes 103, 104 and 105 become A, B and C, so the enumerators must keep this order.
  enum Set { A, B, C } set = Set(w[0] - 103);
  bool shift = false;                     // one character from the other of A and B
  bool fnc4_een = false, fnc4_vast = false;  // upper half for one, or until undone
  std::string bytes;
  for (std::size_t i = 1; i < w.size(); ++i) {
    int v = w[i];
    if (v < 0 || v > 102) return std::nullopt;
    Set nu = set;
    if (shift) {
      nu = set == A ? B : A;
      shift = false;
    }
    if (nu == C) {
      if (v < 100) {
        bytes += char('0' + v / 10);
        bytes += char('0' + v % 10);
      } else if (v == 100) {
        set = B;
      } else if (v == 101) {
        set = A;
      } else {  // FNC1
        if (i > 1) bytes += '\x1D';
      }
      continue;
    }
    int teken = -1;
    if (v < 64)
      teken = 32 + v;
    else if (v < 96)
      teken = nu == A ? v - 64 : 32 + v;
    if (teken >= 0) {
      // A single FNC4 during a lasting one drops back to the lower half. Value 33 is 65, or 193
      // after one FNC4.
      bool hoog = fnc4_vast != fnc4_een;
      fnc4_een = false;
      bytes += char(teken + (hoog ? 128 : 0));
      continue;
    }
    switch (v) {
      case 96:  // FNC3
      case 97:  // FNC2
        break;
      case 98:
        shift = true;
        break;
      case 99:
        set = C;
        break;
      case 100:
        if (nu == A)
          set = B;
        else if (fnc4_een) {  // FNC4 twice: the upper half stays on, or off again
          fnc4_een = false;
          fnc4_vast = !fnc4_vast;
        } else {
          fnc4_een = true;
        }
        break;
      case 101:
        if (nu == B)
          set = A;
        else if (fnc4_een) {
          fnc4_een = false;
          fnc4_vast = !fnc4_vast;
        } else {
          fnc4_een = true;
        }
        break;
      case 102:  // FNC1
        // Dropped only at index 1, right after the start code.
        if (i > 1) bytes += '\x1D';
        break;
    }
  }
  return eci_naar_utf8(bytes, ECI_LATIJN1);
}
