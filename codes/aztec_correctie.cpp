/*
 * Repairs and produces Reed-Solomon codewords with exponent and logarithm tables, one set per word
 * size. Repair computes syndromes, derives from them a polynomial whose roots mark the wrong
 * positions, then changes those words and checks the syndromes again. Encoding takes the remainder
 * of a polynomial division, using the same roots, so its output gives zero syndromes. Both treat
 * the first codeword as the highest power.
 */
#include "codes/aztec_correctie.h"

#include <vector>

namespace {

struct Veld {
  int grootte = 0;  // 2^bits
  std::vector<int> exp, log;
  // Zero has no logarithm, so it is handled apart. Two logs add up to at most 2 * grootte - 4,
  // which the doubled exp table covers without a modulo.
  int maal(int a, int b) const { return a && b ? exp[std::size_t(log[a] + log[b])] : 0; }
  // Adding grootte - 1 keeps the index positive; b must not be zero.
  int deel(int a, int b) const { return a ? exp[std::size_t(log[a] + grootte - 1 - log[b])] : 0; }
  int macht(int n) const {
    n %= grootte - 1;
    if (n < 0) n += grootte - 1;
    return exp[std::size_t(n)];
  }
};

Veld maak_veld(int bits, int veelterm) {
  Veld v;
  v.grootte = 1 << bits;
  v.exp.assign(std::size_t(2 * v.grootte), 0);
  v.log.assign(std::size_t(v.grootte), 0);
  int x = 1;
  for (int i = 0; i < v.grootte - 1; ++i) {
    v.exp[std::size_t(i)] = x;
    v.log[std::size_t(x)] = i;
    x <<= 1;
    // Reduces on overflow: with 4 bits, 8 shifts to 16, and 16 ^ 0x13 gives 3.
    if (x & v.grootte) x ^= veelterm;
  }
  for (int i = v.grootte - 1; i < 2 * v.grootte; ++i) v.exp[std::size_t(i)] = v.exp[std::size_t(i - (v.grootte - 1))];
  return v;
}

const Veld* veld_van(int bits) {
  static const Veld v4 = maak_veld(4, 0x13), v6 = maak_veld(6, 0x43), v8 = maak_veld(8, 0x12D),
                    v10 = maak_veld(10, 0x409), v12 = maak_veld(12, 0x1069);
  switch (bits) {
    case 4: return &v4;
    case 6: return &v6;
    case 8: return &v8;
    case 10: return &v10;
    case 12: return &v12;
    default: return nullptr;
  }
}

}  // namespace

std::optional<int> herstel_aztec_blok(std::span<int> blok, int ecc, int bits) {
  const Veld* vp = veld_van(bits);
  const int n = int(blok.size());
  // The field has grootte - 1 nonzero elements, so a longer block would give two positions the
  // same locator.
  if (!vp || ecc <= 0 || ecc >= n || n >= vp->grootte) return std::nullopt;
  const Veld& v = *vp;
  for (int w : blok)
    if (w < 0 || w >= v.grootte) return std::nullopt;
  auto syndromen = [&](std::vector<int>& s) {
    bool schoon = true;
    for (int j = 0; j < ecc; ++j) {
      const int a = v.macht(1 + j);
      int som = 0;
      // Horner's rule, evaluating the block at alpha^(j + 1).
      for (int i = 0; i < n; ++i) som = v.maal(som, a) ^ blok[std::size_t(i)];
      s[std::size_t(j)] = som;
      if (som) schoon = false;
    }
    return schoon;
  };
  std::vector<int> s(static_cast<std::size_t>(ecc));
  if (syndromen(s)) return 0;

  // Berlekamp-Massey: the error locator, lowest power first.
  std::vector<int> lambda(std::size_t(ecc + 1), 0), vorige(std::size_t(ecc + 1), 0), tijdelijk;
  lambda[0] = vorige[0] = 1;
  int l = 0, m = 1, b = 1;
  for (int k = 0; k < ecc; ++k) {
    int d = s[std::size_t(k)];
    for (int i = 1; i <= l; ++i) d ^= v.maal(lambda[std::size_t(i)], s[std::size_t(k - i)]);
    if (d == 0) {
      ++m;
      continue;
    }
    const int f = v.deel(d, b);
    tijdelijk = lambda;
    for (int i = 0; i + m <= ecc; ++i) lambda[std::size_t(i + m)] ^= v.maal(f, vorige[std::size_t(i)]);
    // The register grows only when its length cannot explain k + 1 syndromes: at k = 0, l goes
    // from 0 to 1. The saved b is a nonzero d, so the division above stays valid.
    if (2 * l <= k) {
      l = k + 1 - l;
      vorige = std::move(tijdelijk);
      b = d;
      m = 1;
    } else {
      ++m;
    }
  }
  // Each error uses up two syndromes: ecc = 5 repairs at most 2 words.
  if (2 * l > ecc) return std::nullopt;

  // The evaluator S(x) lambda(x) mod x^ecc; Chien search and Forney.
  std::vector<int> omega(std::size_t(ecc), 0);
  for (int i = 0; i < ecc; ++i)
    for (int j = 0; j <= l && j <= i; ++j)
      omega[std::size_t(i)] ^= v.maal(s[std::size_t(i - j)], lambda[std::size_t(j)]);
  int gevonden = 0;
  for (int i = 0; i < n; ++i) {
    const int p = n - 1 - i;
    const int x_inv = v.macht(-p);
    int waarde = 0, xx = 1;
    for (int j = 0; j <= l; ++j) {
      waarde ^= v.maal(lambda[std::size_t(j)], xx);
      xx = v.maal(xx, x_inv);
    }
    if (waarde) continue;
    int afgeleide = 0;
    xx = 1;
    const int x_inv2 = v.maal(x_inv, x_inv);
    // In characteristic 2 the even terms of the derivative vanish, so only odd j count and the
    // power steps by x_inv squared.
    for (int j = 1; j <= l; j += 2) {
      afgeleide ^= v.maal(lambda[std::size_t(j)], xx);
      xx = v.maal(xx, x_inv2);
    }
    int om = 0;
    xx = 1;
    for (int j = 0; j < ecc; ++j) {
      om ^= v.maal(omega[std::size_t(j)], xx);
      xx = v.maal(xx, x_inv);
    }
    if (afgeleide == 0) return std::nullopt;
    // With the first root at alpha^1 the error value is omega / lambda'.
    blok[std::size_t(i)] ^= v.deel(om, afgeleide);
    ++gevonden;
  }
  // Fewer roots than l means some lie outside the block. Words may already have been changed here,
  // so callers must discard the block on failure.
  if (gevonden != l) return std::nullopt;
  if (!syndromen(s)) return std::nullopt;
  return gevonden;
}

void aztec_correctie(std::span<const int> data, std::span<int> correctie, int bits) {
  const Veld* vp = veld_van(bits);
  const int ecc = int(correctie.size());
  if (!vp || ecc == 0) return;
  const Veld& v = *vp;
  std::vector<int> g{1};
  for (int i = 0; i < ecc; ++i) {
    std::vector<int> h(g.size() + 1, 0);
    const int a = v.macht(1 + i);
    for (std::size_t j = 0; j < g.size(); ++j) {
      h[j] ^= g[j];
      h[j + 1] ^= v.maal(g[j], a);
    }
    g = std::move(h);
  }
  std::vector<int> rest(std::size_t(ecc), 0);
  for (int d : data) {
    // Division as a shift register: f is the leading term to cancel, and g[0] is 1, so it needs no
    // scaling.
    const int f = (d ^ rest[0]) & (v.grootte - 1);
    for (int j = 0; j + 1 < ecc; ++j)
      rest[std::size_t(j)] = rest[std::size_t(j + 1)] ^ v.maal(f, g[std::size_t(j + 1)]);
    rest[std::size_t(ecc - 1)] = v.maal(f, g[std::size_t(ecc)]);
  }
  for (int j = 0; j < ecc; ++j) correctie[std::size_t(j)] = rest[std::size_t(j)];
}
