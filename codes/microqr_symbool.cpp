#include "codes/microqr_symbool.h"

#include <bit>
#include <utility>

#include "codes/reed_solomon.h"

namespace {

// Per symbol number (M1, M2-L, M2-M, M3-L, M3-M, M4-L, M4-M, M4-Q): the
// version, level, data bits, correction codewords and the errors the
// symbol may correct (the rest of its correction guards against misreading).
struct Soort {
  int versie, niveau, databits, ecc, herstelbaar;
};
constexpr Soort SOORTEN[8] = {
    {1, 0, 20, 2, 0},  {2, 0, 40, 5, 1},  {2, 1, 32, 6, 2},  {3, 0, 84, 6, 2},
    {3, 1, 68, 8, 4},  {4, 0, 128, 8, 3}, {4, 1, 112, 10, 5}, {4, 2, 80, 14, 7},
};

int symboolnummer(const MicroQrFormaat& f) {
  for (int i = 0; i < 8; ++i)
    if (SOORTEN[i].versie == f.versie && SOORTEN[i].niveau == f.niveau) return i;
  return -1;
}

std::uint32_t codewoord(int data5) {
  std::uint32_t rest = std::uint32_t(data5);
  for (int i = 0; i < 10; ++i) rest = (rest << 1) ^ ((rest >> 9) * 0x537);
  return ((std::uint32_t(data5) << 10) | rest) ^ 0x4445;
}

bool masker(int m, int rij, int kol) {
  switch (m) {
    case 0: return rij % 2 == 0;
    case 1: return (rij / 2 + kol / 3) % 2 == 0;
    case 2: return ((rij * kol) % 2 + (rij * kol) % 3) % 2 == 0;
    default: return ((rij + kol) % 2 + (rij * kol) % 3) % 2 == 0;
  }
}

// Finder, separator and format modules fill the top left nine by nine;
// the timing patterns run along the top row and the left column.
bool functie(int x, int y) { return (x <= 8 && y <= 8) || x == 0 || y == 0; }

// The data modules in reading order: two columns at a time from the right,
// up and down in turn, as QR codes do (Micro QR has no timing column inside).
template <typename F>
void voor_elke_datamodule(int n, F&& f) {
  for (int rechts = n - 1; rechts >= 1; rechts -= 2) {
    const bool omhoog = ((n - 1 - rechts) / 2) % 2 == 0;
    for (int k = 0; k < n; ++k) {
      int y = omhoog ? n - 1 - k : k;
      for (int j = 0; j < 2; ++j) {
        int x = rechts - j;
        if (!functie(x, y)) f(x, y);
      }
    }
  }
}

int totaal_woorden(const Soort& s) { return (s.databits + 7) / 8 + s.ecc; }

// The codeword and bit (from the top) that the i-th data module holds: the
// half codeword of M1 and M3 takes four modules, and the correction
// codewords follow its four bits at once.
std::pair<int, int> bitplek(int i, bool half, int datawoorden) {
  const int halfstart = (datawoorden - 1) * 8;
  if (half && i >= halfstart + 4) return {datawoorden + (i - halfstart - 4) / 8, (i - halfstart - 4) % 8};
  return {i / 8, i % 8};
}

}  // namespace

int microqr_zijde(int versie) { return 9 + 2 * versie; }

std::optional<MicroQrFormaat> microqr_formaat_uit_bits(std::uint32_t bits, int max_fout) {
  int beste = -1, afstand = 99;
  for (int d = 0; d < 32; ++d) {
    int a = std::popcount(bits ^ codewoord(d));
    if (a < afstand) {
      afstand = a;
      beste = d;
    }
  }
  if (afstand > max_fout) return std::nullopt;
  const Soort& s = SOORTEN[beste >> 2];
  return MicroQrFormaat{s.versie, s.niveau, beste & 3};
}

std::uint32_t microqr_formaatbits(const MicroQrFormaat& f) {
  int nr = symboolnummer(f);
  return nr < 0 ? 0 : codewoord(nr << 2 | (f.masker & 3));
}

std::uint32_t microqr_formaatbits_van(const Modulerooster& r) {
  std::uint32_t bits = 0;
  if (r.breedte < 9 || r.hoogte < 9) return bits;
  for (int x = 1; x <= 8; ++x) bits = bits << 1 | (r.op(x, 8) ? 1u : 0u);
  for (int y = 7; y >= 1; --y) bits = bits << 1 | (r.op(8, y) ? 1u : 0u);
  return bits;
}

std::optional<MicroQrData> lees_microqr_rooster(const Modulerooster& r) {
  const int n = r.breedte;
  if (n != r.hoogte || n < 11 || n > 17 || n % 2 == 0) return std::nullopt;
  auto formaat = microqr_formaat_uit_bits(microqr_formaatbits_van(r));
  if (!formaat || microqr_zijde(formaat->versie) != n) return std::nullopt;
  const Soort& s = SOORTEN[symboolnummer(*formaat)];
  const int datawoorden = (s.databits + 7) / 8;
  const bool half = s.databits % 8 != 0;
  std::vector<std::uint8_t> woorden(std::size_t(totaal_woorden(s)), 0);
  int i = 0;
  voor_elke_datamodule(n, [&](int x, int y) {
    const auto [woord, bit] = bitplek(i++, half, datawoorden);
    if (woord >= int(woorden.size())) return;
    if (r.op(x, y) != masker(formaat->masker, y, x)) woorden[std::size_t(woord)] |= std::uint8_t(0x80 >> bit);
  });
  auto h = herstel_blok(qr_veld(), 0, woorden, s.ecc);
  if (!h || *h > s.herstelbaar) return std::nullopt;
  // A corrected half codeword keeps its low four bits clear.
  if (half && (woorden[std::size_t(datawoorden - 1)] & 0x0F)) return std::nullopt;
  MicroQrData uit;
  uit.formaat = *formaat;
  uit.data.assign(woorden.begin(), woorden.begin() + datawoorden);
  uit.bits = std::size_t(s.databits);
  uit.hersteld = *h;
  return uit;
}

Modulerooster maak_microqr_rooster(const MicroQrFormaat& f, const std::vector<std::uint8_t>& data) {
  const int nr = symboolnummer(f);
  if (nr < 0 || f.masker < 0 || f.masker > 3) return {};
  const Soort& s = SOORTEN[nr];
  const int datawoorden = (s.databits + 7) / 8;
  if (int(data.size()) != datawoorden) return {};
  std::vector<std::uint8_t> woorden = data, ecc(std::size_t(s.ecc));
  bereken_correctie(qr_veld(), 0, woorden, ecc);
  woorden.insert(woorden.end(), ecc.begin(), ecc.end());
  const int n = microqr_zijde(f.versie);
  Modulerooster r(n, n);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      r.zet(x, y, x == 0 || y == 0 || x == 6 || y == 6 || (x >= 2 && x <= 4 && y >= 2 && y <= 4));
  for (int k = 8; k < n; ++k) {
    r.zet(k, 0, k % 2 == 0);
    r.zet(0, k, k % 2 == 0);
  }
  const std::uint32_t fb = microqr_formaatbits(f);
  for (int x = 1; x <= 8; ++x) r.zet(x, 8, (fb >> (15 - x)) & 1);
  for (int y = 7; y >= 1; --y) r.zet(8, y, (fb >> (y - 1)) & 1);
  const bool half = s.databits % 8 != 0;
  int i = 0;
  voor_elke_datamodule(n, [&](int x, int y) {
    const auto [woord, bit] = bitplek(i++, half, datawoorden);
    bool b = woord < int(woorden.size()) && ((woorden[std::size_t(woord)] >> (7 - bit)) & 1);
    r.zet(x, y, b != masker(f.masker, y, x));
  });
  return r;
}
