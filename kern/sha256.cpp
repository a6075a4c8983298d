/*
 * Hashes a whole file or a block of memory through Sha256. A file goes through in pieces of 1 MiB,
 * so its size does not decide the memory used.
 */
#include "kern/sha256.h"

#include <algorithm>

Resultaat<std::string> sha256_van_bestand(const fs::path& p) {
  auto bestand = open_leesbestand(p);
  if (!bestand) return Fout(bestand.error().tekst);
  Sha256 som;
  constexpr std::uint64_t STUK = 1u << 20;
  std::string stuk;
  // 2.5 MiB gives pieces of 1, 1 and 0.5 MiB; an empty file gives none, and the sum is that of
  // zero bytes.
  for (std::uint64_t pos = 0; pos < bestand->grootte; pos += STUK) {
    stuk.clear();
    if (auto r = lees_stuk_erbij(*bestand, pos, std::min(STUK, bestand->grootte - pos), stuk); !r)
      return Fout(r.error());
    som.voeg_toe(stuk);
  }
  return som.klaar();
}

Resultaat<std::string> sha256_van(std::string_view bytes) {
  Sha256 som;
  som.voeg_toe(bytes);
  return som.klaar();
}

