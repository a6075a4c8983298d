#include "codes/aztec_correctie.h"

#include <algorithm>
#include <vector>

namespace {

struct Veld {
  int grootte = 0;  // 2^bits
  std::vector<int> exp, log;
  int maal(int a, int b) const { return a && b ? exp[std::size_t(log[a] + log[b])] : 0; }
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
  if (!vp || ecc <= 0 || ecc >= n || n >= vp->grootte) return std::nullopt;
  const Veld& v = *vp;
  for (int w : blok)
    if (w < 0 || w >= v.grootte) return std::nullopt;
  const int orde = v.grootte - 1;
  // Syndrome j is the block's value at alpha^(1 + j): each non-zero word
  // at power p adds word * alpha^((1 + j) p), its logarithm stepping by p
  // from one syndrome to the next. (Words of a false candidate are many;
  // a lookup per word and syndrome, without a multiplication's branches.)
  auto syndromen = [&](std::vector<int>& s) {
    std::fill(s.begin(), s.end(), 0);
    for (int i = 0; i < n; ++i) {
      const int w = blok[std::size_t(i)];
      if (w == 0) continue;
      const int p = (n - 1 - i) % orde;
      int e = (v.log[std::size_t(w)] + p) % orde;
      for (int j = 0; j < ecc; ++j) {
        s[std::size_t(j)] ^= v.exp[std::size_t(e)];
        e += p;
        if (e >= orde) e -= orde;
      }
    }
    return std::all_of(s.begin(), s.end(), [](int x) { return x == 0; });
  };
  std::vector<int> s(static_cast<std::size_t>(ecc));
  if (syndromen(s)) return 0;

  // Berlekamp-Massey: the error locator, lowest power first.
  std::vector<int> lambda(std::size_t(ecc + 1), 0), vorige(std::size_t(ecc + 1), 0), tijdelijk;
  lambda[0] = vorige[0] = 1;
  int l = 0, m = 1, b = 1, vorige_graad = 0;
  for (int k = 0; k < ecc; ++k) {
    int d = s[std::size_t(k)];
    for (int i = 1; i <= l; ++i) d ^= v.maal(lambda[std::size_t(i)], s[std::size_t(k - i)]);
    if (d == 0) {
      ++m;
      continue;
    }
    const int f = v.deel(d, b);
    tijdelijk = lambda;
    // Past its degree the earlier locator adds nothing.
    for (int i = 0; i + m <= ecc && i <= vorige_graad; ++i)
      lambda[std::size_t(i + m)] ^= v.maal(f, vorige[std::size_t(i)]);
    if (2 * l <= k) {
      l = k + 1 - l;
      vorige = std::move(tijdelijk);
      vorige_graad = ecc;
      while (vorige_graad > 0 && vorige[std::size_t(vorige_graad)] == 0) --vorige_graad;
      b = d;
      m = 1;
    } else {
      ++m;
    }
  }
  if (2 * l > ecc) return std::nullopt;

  // The evaluator S(x) lambda(x) mod x^ecc; Chien search and Forney.
  std::vector<int> omega(std::size_t(ecc), 0);
  for (int i = 0; i < ecc; ++i)
    for (int j = 0; j <= l && j <= i; ++j)
      omega[std::size_t(i)] ^= v.maal(s[std::size_t(i - j)], lambda[std::size_t(j)]);
  // The locator's value at alpha^-p for the word at power p, from the
  // first word on: term j is lambda_j alpha^(-p j), whose logarithm steps
  // by j from one word to the next.
  std::vector<int> termen, stappen;
  for (int j = 0; j <= l; ++j) {
    const int c = lambda[std::size_t(j)];
    if (c == 0) continue;
    const long e = (long(v.log[std::size_t(c)]) - long(j) * (n - 1)) % orde;
    termen.push_back(int(e < 0 ? e + orde : e));
    stappen.push_back(j % orde);
  }
  int gevonden = 0;
  for (int i = 0; i < n; ++i) {
    int waarde = 0;
    for (std::size_t t = 0; t < termen.size(); ++t) {
      waarde ^= v.exp[std::size_t(termen[t])];
      termen[t] += stappen[t];
      if (termen[t] >= orde) termen[t] -= orde;
    }
    if (waarde) continue;
    const int p = n - 1 - i;
    const int x_inv = v.macht(-p);
    int afgeleide = 0, xx = 1;
    const int x_inv2 = v.maal(x_inv, x_inv);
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
    const int f = (d ^ rest[0]) & (v.grootte - 1);
    for (int j = 0; j + 1 < ecc; ++j)
      rest[std::size_t(j)] = rest[std::size_t(j + 1)] ^ v.maal(f, g[std::size_t(j + 1)]);
    rest[std::size_t(ecc - 1)] = v.maal(f, g[std::size_t(ecc)]);
  }
  for (int j = 0; j < ecc; ++j) correctie[std::size_t(j)] = rest[std::size_t(j)];
}
