/*
 * Works modulo the prime 929 to repair a row of codewords in place and to make the correction
 * codewords for given data. Repair evaluates the row at 3^1 to 3^k; all zeros means nothing to do,
 * otherwise the values feed a locator polynomial, its roots give the damaged places and Forney's
 * formula the amounts. The result is then evaluated again before it is accepted. The helpers
 * expect operands already reduced to 0..928.
 */
#include "codes/pdf417_correctie.h"

#include <vector>

namespace {

constexpr int P = 929;

int plus(int a, int b) { return (a + b) % P; }
int min(int a, int b) { return (a - b + P) % P; }
int maal(int a, int b) { return int((long(a) * b) % P); }

int macht(int a, int n) {
  int r = 1;
  a %= P;
  while (n > 0) {
    if (n & 1) r = maal(r, a);
    a = maal(a, a);
    n >>= 1;
  }
  return r;
}

// By Fermat's little theorem a^(P-2) is 1/a: for 3 it gives 310, as 3 * 310 = 930 = 1. Zero has no
// inverse and yields 0, so callers keep it out.
int omgekeerde(int a) { return macht(a, P - 2); }

// The value of the polynomial (lowest power first) at x.
int waarde(const std::vector<int>& p, int x) {
  int w = 0;
  for (std::size_t i = p.size(); i-- > 0;) w = plus(maal(w, x), p[i]);
  return w;
}

}  // namespace

// On failure woorden may already have been changed. The count includes erased places whose value
// proved right.
std::optional<int> herstel_pdf417(std::span<int> woorden, int k, std::span<const int> wissen) {
  const int n = int(woorden.size());
  if (k < 2 || n > 928 || k >= n) return std::nullopt;
  for (int& w : woorden)
    if (w < 0 || w >= P) w = 0;
  // Syndromes S_j = r(3^j), j = 1..k.
  std::vector<int> s(k);
  bool schoon = true;
  for (int j = 0; j < k; ++j) {
    const int a = macht(3, j + 1);
    int som = 0;
    for (int i = 0; i < n; ++i) som = plus(maal(som, a), woorden[i]);
    s[j] = som;
    schoon = schoon && som == 0;
  }
  if (schoon) return 0;

  // The erasure locator: the product of (1 - X x) over the erased places.
  std::vector<int> gamma{1};
  int e = 0;
  for (int plek : wissen) {
    // The places must be distinct: one listed twice gives a double root, which ends at the zero
    // noemer below.
    if (plek < 0 || plek >= n || e >= k) continue;
    const int x = macht(3, n - 1 - plek);
    gamma.push_back(0);
    // Runs downward so that gamma[i - 1] still holds its old value.
    for (std::size_t i = gamma.size() - 1; i > 0; --i) gamma[i] = min(gamma[i], maal(x, gamma[i - 1]));
    ++e;
  }
  // Berlekamp-Massey from the erasure locator over the remaining syndromes.
  std::vector<int> lambda = gamma, vorige = gamma;
  lambda.resize(k + 1, 0);
  vorige.resize(k + 1, 0);
  int l = e, m = 1, b = 1;
  for (int r = e; r < k; ++r) {
    int d = 0;
    for (int i = 0; i <= l && i <= r; ++i) d = plus(d, maal(lambda[i], s[r - i]));
    if (d == 0) {
      ++m;
      continue;
    }
    const int f = maal(d, omgekeerde(b));
    std::vector<int> t = lambda;
    for (int i = 0; i + m <= k; ++i) lambda[i + m] = min(lambda[i + m], maal(f, vorige[i]));
    if (2 * l <= r + e) {
      l = r + e + 1 - l;
      vorige = std::move(t);
      b = d;
      m = 1;
    } else {
      ++m;
    }
  }
  // l counts errors plus erasures, so this demands 2 * errors + erasures <= k: with k = 8 and e =
  // 2, l may reach 5, three errors.
  if (2 * l - e > k) return std::nullopt;
  lambda.resize(l + 1);
  // Evaluator: S(x) lambda(x) mod x^k.
  std::vector<int> omega(k, 0);
  for (int i = 0; i < k; ++i)
    for (int j = 0; j <= l && j <= i; ++j) omega[i] = plus(omega[i], maal(s[i - j], lambda[j]));
  std::vector<int> afgeleide(l > 0 ? l : 1, 0);
  for (int j = 1; j <= l; ++j) afgeleide[j - 1] = maal(j % P, lambda[j]);

  int gevonden = 0;
  for (int i = 0; i < n; ++i) {
    const int x = macht(3, n - 1 - i), x_inv = omgekeerde(x);
    if (waarde(lambda, x_inv) != 0) continue;
    const int noemer = waarde(afgeleide, x_inv);
    if (noemer == 0) return std::nullopt;
    // Forney with the first root 3^1: e = -Omega(X^-1) / Lambda'(X^-1).
    const int fout = min(0, maal(waarde(omega, x_inv), omgekeerde(noemer)));
    woorden[i] = min(woorden[i], fout);
    ++gevonden;
  }
  // Fewer roots than the degree means the locator points at places outside the row.
  if (gevonden != l) return std::nullopt;
  for (int j = 0; j < k; ++j) {
    const int a = macht(3, j + 1);
    int som = 0;
    for (int i = 0; i < n; ++i) som = plus(maal(som, a), woorden[i]);
    if (som) return std::nullopt;
  }
  return gevonden;
}

void pdf417_correctie(std::span<const int> data, std::span<int> correctie) {
  const int k = int(correctie.size());
  // Generator, highest power first: prod (x - 3^i), i = 1..k.
  std::vector<int> g{1};
  int a = 1;
  for (int i = 0; i < k; ++i) {
    a = maal(a, 3);
    std::vector<int> h(g.size() + 1, 0);
    for (std::size_t j = 0; j < g.size(); ++j) {
      h[j] = plus(h[j], g[j]);
      h[j + 1] = min(h[j + 1], maal(g[j], a));
    }
    g = std::move(h);
  }
  std::vector<int> rest(k, 0);
  // Long division, with rest as the shifting remainder. For k = 2, g is {1, 917, 27}; data {5}
  // leaves {60, 794}, negated to {869, 135}.
  for (int d : data) {
    const int f = plus(d % P, rest[0]);
    for (int j = 0; j + 1 < k; ++j) rest[j] = min(rest[j + 1], maal(f, g[j + 1]));
    rest[k - 1] = min(0, maal(f, g[k]));
  }
  // The codeword polynomial is data x^k - remainder.
  for (int j = 0; j < k; ++j) correctie[j] = min(0, rest[j]);
}
