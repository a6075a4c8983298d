#include "codes/qr_symbool.h"

#include <bit>

#include "codes/reed_solomon.h"

namespace {

// Correction codewords per block and number of blocks, by level (L, M, Q, H)
// and version.
constexpr int ECC_PER_BLOK[4][41] = {
    {0, 7, 10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};
constexpr int BLOKKEN[4][41] = {
    {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5, 5, 8, 9, 9, 10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0, 1, 1, 2, 2, 4, 4, 6, 6, 8, 8, 8, 10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0, 1, 1, 2, 4, 4, 4, 5, 6, 8, 8, 11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

// The level's two format bits: L 01, M 00, Q 11, H 10.
constexpr int NIVEAU_BITS[4] = {1, 0, 3, 2};

std::uint32_t format_codewoord(int data5) {
  std::uint32_t rest = std::uint32_t(data5);
  for (int i = 0; i < 10; ++i) rest = (rest << 1) ^ ((rest >> 9) * 0x537);
  return ((std::uint32_t(data5) << 10) | rest) ^ 0x5412;
}

std::uint32_t versie_codewoord(int versie) {
  std::uint32_t rest = std::uint32_t(versie);
  for (int i = 0; i < 12; ++i) rest = (rest << 1) ^ ((rest >> 11) * 0x1F25);
  return (std::uint32_t(versie) << 12) | rest;
}

int ruwe_codewoorden(int v) {
  int bits = (16 * v + 128) * v + 64;
  if (v >= 2) {
    int n = v / 7 + 2;
    bits -= (25 * n - 10) * n - 55;
    if (v >= 7) bits -= 36;
  }
  return bits / 8;
}

bool masker(int m, int rij, int kol) {
  switch (m) {
    case 0: return (rij + kol) % 2 == 0;
    case 1: return rij % 2 == 0;
    case 2: return kol % 3 == 0;
    case 3: return (rij + kol) % 3 == 0;
    case 4: return (rij / 2 + kol / 3) % 2 == 0;
    case 5: return (rij * kol) % 2 + (rij * kol) % 3 == 0;
    case 6: return ((rij * kol) % 2 + (rij * kol) % 3) % 2 == 0;
    default: return ((rij + kol) % 2 + (rij * kol) % 3) % 2 == 0;
  }
}

// Which modules belong to function patterns rather than data.
std::vector<std::uint8_t> functiemodules(int versie) {
  const int n = qr_zijde(versie);
  std::vector<std::uint8_t> f(std::size_t(n) * n, 0);
  auto vul = [&](int x0, int y0, int b, int h) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + b; ++x)
        if (x >= 0 && y >= 0 && x < n && y < n) f[std::size_t(y) * n + x] = 1;
  };
  // Finders with their separators and the format areas.
  vul(0, 0, 9, 9);
  vul(n - 8, 0, 8, 9);
  vul(0, n - 8, 9, 8);
  // Timing patterns.
  vul(6, 0, 1, n);
  vul(0, 6, n, 1);
  auto pos = qr_uitlijnposities(versie);
  for (std::size_t i = 0; i < pos.size(); ++i)
    for (std::size_t j = 0; j < pos.size(); ++j) {
      bool hoek = (i == 0 && j == 0) || (i == 0 && j + 1 == pos.size()) || (i + 1 == pos.size() && j == 0);
      if (!hoek) vul(pos[i] - 2, pos[j] - 2, 5, 5);
    }
  if (versie >= 7) {
    vul(n - 11, 0, 3, 6);
    vul(0, n - 11, 6, 3);
  }
  return f;
}

}  // namespace

int qr_zijde(int versie) { return 17 + 4 * versie; }

int qr_datawoorden(int versie, int niveau) {
  return ruwe_codewoorden(versie) - ECC_PER_BLOK[niveau][versie] * BLOKKEN[niveau][versie];
}

std::vector<int> qr_uitlijnposities(int versie) {
  if (versie < 2) return {};
  int aantal = versie / 7 + 2;
  int stap = versie == 32 ? 26 : (versie * 4 + aantal * 2 + 1) / (aantal * 2 - 2) * 2;
  std::vector<int> uit(static_cast<std::size_t>(aantal));
  uit[0] = 6;
  for (int i = aantal - 1, p = qr_zijde(versie) - 7; i >= 1; --i, p -= stap) uit[std::size_t(i)] = p;
  return uit;
}

std::optional<QrFormaat> qr_formaat_uit_bits(std::uint32_t bits) {
  int beste = -1, afstand = 99;
  for (int d = 0; d < 32; ++d) {
    int a = std::popcount(bits ^ format_codewoord(d));
    if (a < afstand) {
      afstand = a;
      beste = d;
    }
  }
  if (afstand > 3) return std::nullopt;
  QrFormaat f;
  int nb = beste >> 3;
  for (int i = 0; i < 4; ++i)
    if (NIVEAU_BITS[i] == nb) f.niveau = i;
  f.masker = beste & 7;
  return f;
}

std::optional<int> qr_versie_uit_bits(std::uint32_t bits) {
  int beste = -1, afstand = 99;
  for (int v = 7; v <= 40; ++v) {
    int a = std::popcount(bits ^ versie_codewoord(v));
    if (a < afstand) {
      afstand = a;
      beste = v;
    }
  }
  if (afstand > 3) return std::nullopt;
  return beste;
}

std::optional<int> qr_versie_van_rooster(const Modulerooster& r) {
  const int n = r.breedte;
  if (n < 45 || r.hoogte != n) return std::nullopt;
  std::uint32_t boven = 0, onder = 0;
  for (int i = 17; i >= 0; --i) {
    int a = n - 11 + i % 3, b = i / 3;
    boven = (boven << 1) | (r.op(a, b) ? 1u : 0u);
    onder = (onder << 1) | (r.op(b, a) ? 1u : 0u);
  }
  if (auto v = qr_versie_uit_bits(boven)) return v;
  return qr_versie_uit_bits(onder);
}

std::optional<QrData> lees_qr_rooster(const Modulerooster& r) {
  const int n = r.breedte;
  if (n != r.hoogte || n < 21 || n > 177 || (n - 17) % 4) return std::nullopt;
  int versie = (n - 17) / 4;

  // Format information: two copies; the one nearer a codeword wins.
  std::uint32_t eerste = 0, tweede = 0;
  auto bit = [&](int x, int y) { return r.op(x, y) ? 1u : 0u; };
  {
    std::uint32_t bits[15];
    for (int i = 0; i <= 5; ++i) bits[i] = bit(8, i);
    bits[6] = bit(8, 7);
    bits[7] = bit(8, 8);
    bits[8] = bit(7, 8);
    for (int i = 9; i < 15; ++i) bits[i] = bit(14 - i, 8);
    for (int i = 14; i >= 0; --i) eerste = (eerste << 1) | bits[i];
    for (int i = 0; i < 8; ++i) bits[i] = bit(n - 1 - i, 8);
    for (int i = 8; i < 15; ++i) bits[i] = bit(8, n - 15 + i);
    for (int i = 14; i >= 0; --i) tweede = (tweede << 1) | bits[i];
  }
  auto f1 = qr_formaat_uit_bits(eerste), f2 = qr_formaat_uit_bits(tweede);
  std::optional<QrFormaat> formaat;
  if (f1 && f2) {
    auto afstand = [](std::uint32_t b, QrFormaat f) {
      return std::popcount(b ^ format_codewoord(NIVEAU_BITS[f.niveau] << 3 | f.masker));
    };
    formaat = afstand(eerste, *f1) <= afstand(tweede, *f2) ? f1 : f2;
  } else {
    formaat = f1 ? f1 : f2;
  }
  if (!formaat) return std::nullopt;

  // Codewords in the zigzag order, unmasked.
  const auto functie = functiemodules(versie);
  const int totaal = ruwe_codewoorden(versie);
  std::vector<std::uint8_t> woorden(std::size_t(totaal), 0);
  int i = 0;
  for (int rechts = n - 1; rechts >= 1; rechts -= 2) {
    if (rechts == 6) rechts = 5;
    const bool omhoog = ((rechts + 1) & 2) == 0;
    for (int k = 0; k < n; ++k) {
      int y = omhoog ? n - 1 - k : k;
      for (int j = 0; j < 2; ++j) {
        int x = rechts - j;
        if (functie[std::size_t(y) * n + x] || i >= totaal * 8) continue;
        bool b = r.op(x, y) != masker(formaat->masker, y, x);
        if (b) woorden[std::size_t(i / 8)] |= std::uint8_t(0x80 >> (i % 8));
        ++i;
      }
    }
  }

  // Blocks: the short ones first, data interleaved, then correction.
  const int ecc = ECC_PER_BLOK[formaat->niveau][versie];
  const int blokken = BLOKKEN[formaat->niveau][versie];
  const int kort = blokken - totaal % blokken;
  const int kort_lengte = totaal / blokken;
  const int kort_data = kort_lengte - ecc;
  if (kort_data <= 0) return std::nullopt;
  std::vector<std::vector<std::uint8_t>> blok(static_cast<std::size_t>(blokken));
  for (int b = 0; b < blokken; ++b) blok[std::size_t(b)].resize(std::size_t(kort_lengte + (b >= kort ? 1 : 0)));
  int k = 0;
  for (int j = 0; j <= kort_data; ++j)
    for (int b = 0; b < blokken; ++b)
      if (j < kort_data || b >= kort) blok[std::size_t(b)][std::size_t(j)] = woorden[std::size_t(k++)];
  for (int j = 0; j < ecc; ++j)
    for (int b = 0; b < blokken; ++b) {
      int data = kort_data + (b >= kort ? 1 : 0);
      blok[std::size_t(b)][std::size_t(data + j)] = woorden[std::size_t(k++)];
    }

  QrData uit;
  uit.versie = versie;
  uit.formaat = *formaat;
  for (int b = 0; b < blokken; ++b) {
    auto& w = blok[std::size_t(b)];
    auto h = herstel_blok(qr_veld(), 0, w, ecc);
    if (!h) return std::nullopt;
    uit.hersteld += *h;
    int data = kort_data + (b >= kort ? 1 : 0);
    uit.data.insert(uit.data.end(), w.begin(), w.begin() + data);
  }
  return uit;
}
