/*
 * Builds log and power tables for two 256-element Galois fields and uses them for Reed-Solomon
 * coding. Decoding repairs a block in place: syndromes show whether anything is wrong, an error
 * locator and evaluator are derived from them, and a search over the positions yields each error's
 * value. Encoding divides the data by a generator polynomial and hands out the remainder. Both
 * must be given the same field and first root for a block to check out.
 */
#include "codes/reed_solomon.h"

#include <vector>

namespace {

// The polynomial must include its x^8 bit, so that the xor brings x back under 256: with 0x11D,
// 0x80 doubles to 0x100 and becomes 0x1D. log[0] stays 0, though zero has no logarithm.
Galoisveld maak_veld(unsigned veelterm) {
  Galoisveld v{};
  unsigned x = 1;
  for (int i = 0; i < 255; ++i) {
    v.exp[i] = std::uint8_t(x);
    v.log[x] = std::uint8_t(i);
    x <<= 1;
    if (x & 0x100) x ^= veelterm;
  }
  // Powers repeat every 255, so the sum of two logs (at most 508) indexes exp without a reduction.
  for (int i = 255; i < 512; ++i) v.exp[i] = v.exp[i - 255];
  return v;
}

std::uint8_t macht(const Galoisveld& v, int n) {
  // The remainder keeps the sign of n: -3 stays -3 and becomes 252.
  n %= 255;
  if (n < 0) n += 255;
  return v.exp[n];
}

}  // namespace

const Galoisveld& qr_veld() {
  static const Galoisveld v = maak_veld(0x11D);
  return v;
}

const Galoisveld& datamatrix_veld() {
  static const Galoisveld v = maak_veld(0x12D);
  return v;
}

std::optional<int> herstel_blok(const Galoisveld& v, int eerste_wortel, std::span<std::uint8_t> blok, int ecc) {
  const int n = int(blok.size());
  // Beyond 255 bytes two positions would share a locator.
  if (ecc <= 0 || n > 255 || ecc >= n) return std::nullopt;
  // Syndromes: the received word at the generator's roots (blok[0] is the
  // highest power).
  std::vector<std::uint8_t> s(ecc);
  bool schoon = true;
  for (int j = 0; j < ecc; ++j) {
    std::uint8_t a = macht(v, eerste_wortel + j), som = 0;
    // Horner's scheme, from the highest power down.
    for (int i = 0; i < n; ++i) som = std::uint8_t(v.maal(som, a) ^ blok[i]);
    s[j] = som;
    if (som) schoon = false;
  }
  if (schoon) return 0;

  // Berlekamp-Massey: the error locator polynomial, lowest power first.
  std::vector<std::uint8_t> lambda(ecc + 1, 0), vorige(ecc + 1, 0), tijdelijk;
  lambda[0] = vorige[0] = 1;
  int l = 0, m = 1;
  std::uint8_t b = 1;
  for (int k = 0; k < ecc; ++k) {
    std::uint8_t d = s[k];
    for (int i = 1; i <= l; ++i) d ^= v.maal(lambda[i], s[k - i]);
    if (d == 0) {
      ++m;
      continue;
    }
    std::uint8_t f = v.deel(d, b);
    if (2 * l <= k) {
      // The locator from before this update is kept, with its discrepancy, for later corrections.
      tijdelijk = lambda;
      for (int i = 0; i + m <= ecc; ++i) lambda[i + m] ^= v.maal(f, vorige[i]);
      l = k + 1 - l;
      vorige = tijdelijk;
      b = d;
      m = 1;
    } else {
      for (int i = 0; i + m <= ecc; ++i) lambda[i + m] ^= v.maal(f, vorige[i]);
      ++m;
    }
  }
  // Each error takes two correction bytes: 10 repair at most 5.
  if (2 * l > ecc) return std::nullopt;

  // Error evaluator: S(x) * lambda(x) mod x^ecc.
  std::vector<std::uint8_t> omega(ecc, 0);
  for (int i = 0; i < ecc; ++i)
    for (int j = 0; j <= l && j <= i; ++j) omega[i] ^= v.maal(s[i - j], lambda[j]);

  // Chien search over the positions of the block, Forney for the values.
  int gevonden = 0;
  for (int i = 0; i < n; ++i) {
    // Position i carries the power n - 1 - i; its locator is alpha^(n-1-i).
    int p = n - 1 - i;
    std::uint8_t x_inv = macht(v, -p);
    std::uint8_t waarde = 0, xx = 1;
    for (int j = 0; j <= l; ++j) {
      waarde ^= v.maal(lambda[j], xx);
      xx = v.maal(xx, x_inv);
    }
    if (waarde) continue;
    // Formal derivative of lambda at x_inv: the odd terms.
    std::uint8_t afgeleide = 0;
    xx = 1;
    std::uint8_t x_inv2 = v.maal(x_inv, x_inv);
    for (int j = 1; j <= l; j += 2) {
      afgeleide ^= v.maal(lambda[j], xx);
      xx = v.maal(xx, x_inv2);
    }
    std::uint8_t om = 0;
    xx = 1;
    for (int j = 0; j < ecc; ++j) {
      om ^= v.maal(omega[j], xx);
      xx = v.maal(xx, x_inv);
    }
    if (afgeleide == 0) return std::nullopt;
    std::uint8_t e = v.maal(macht(v, p * (1 - eerste_wortel)), v.deel(om, afgeleide));
    // The caller's block changes here, before the checks below, so it may be altered even when
    // none is returned.
    blok[i] ^= e;
    ++gevonden;
  }
  // A locator with fewer roots in the block than its degree describes no correctable pattern.
  if (gevonden != l) return std::nullopt;
  // The corrected word must be a codeword.
  for (int j = 0; j < ecc; ++j) {
    std::uint8_t a = macht(v, eerste_wortel + j), som = 0;
    for (int i = 0; i < n; ++i) som = std::uint8_t(v.maal(som, a) ^ blok[i]);
    if (som) return std::nullopt;
  }
  return gevonden;
}

void bereken_correctie(const Galoisveld& v, int eerste_wortel, std::span<const std::uint8_t> data,
                       std::span<std::uint8_t> correctie) {
  const int ecc = int(correctie.size());
  // Generator polynomial, highest power first: prod (x - alpha^(r+i)).
  std::vector<std::uint8_t> g{1};
  for (int i = 0; i < ecc; ++i) {
    std::vector<std::uint8_t> h(g.size() + 1, 0);
    std::uint8_t a = macht(v, eerste_wortel + i);
    for (std::size_t j = 0; j < g.size(); ++j) {
      h[j] ^= g[j];
      h[j + 1] ^= v.maal(g[j], a);
    }
    g = std::move(h);
  }
  std::vector<std::uint8_t> rest(ecc, 0);
  for (std::uint8_t d : data) {
    // The generator's leading coefficient is 1, so this sum is the quotient byte itself.
    std::uint8_t f = std::uint8_t(d ^ rest[0]);
    for (int j = 0; j + 1 < ecc; ++j) rest[j] = std::uint8_t(rest[j + 1] ^ v.maal(f, g[j + 1]));
    rest[ecc - 1] = v.maal(f, g[ecc]);
  }
  for (int j = 0; j < ecc; ++j) correctie[j] = rest[j];
}
