#include "documenten/vlekken.h"

#include <algorithm>
#include <cstring>
#include <limits>

Groepen::Groepen(std::size_t n) : ouder_(n) {
  for (std::size_t i = 0; i < n; ++i) ouder_[i] = i;
}

std::size_t Groepen::voeg_toe() {
  ouder_.push_back(ouder_.size());
  return ouder_.size() - 1;
}

std::size_t Groepen::wortel(std::size_t i) {
  while (ouder_[i] != i) i = ouder_[i] = ouder_[ouder_[i]];
  return i;
}

void Groepen::voeg_samen(std::size_t a, std::size_t b) {
  a = wortel(a), b = wortel(b);
  if (a != b) ouder_[std::max(a, b)] = std::min(a, b);
}

namespace {

// Whether none of the eight bytes at p holds the value whose copies in
// every byte are herhaald.
bool zonder(const std::uint8_t* p, std::uint64_t herhaald) {
  std::uint64_t acht;
  std::memcpy(&acht, p, 8);
  const std::uint64_t v = acht ^ herhaald;
  return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) == 0;
}

}  // namespace

Vlekken zoek_vlekken(std::span<const std::uint8_t> kaart, std::size_t breedte, std::size_t hoogte, std::uint8_t inkt,
                     Buren buren) {
  Vlekken uit;
  if (breedte == 0 || hoogte == 0 || kaart.size() / breedte < hoogte) return uit;
  const std::uint64_t herhaald = 0x0101010101010101ull * inkt;
  // A run of the row above touches one of this row that it overlaps, or with
  // eight neighbours one that begins just past its end or ends just before
  // its beginning.
  const std::size_t speling = buren == Buren::acht ? 1 : 0;
  Groepen groepen;
  std::size_t vorige_begin = 0, vorige_eind = 0;
  for (std::size_t y = 0; y < hoogte; ++y) {
    const std::uint8_t* rij = kaart.data() + y * breedte;
    const std::size_t begin = uit.lopen.size();
    for (std::size_t x = 0; x < breedte;) {
      if (rij[x] != inkt) {
        // Most of a picture is paper: past it eight cells at a time.
        ++x;
        while (x + 8 <= breedte && zonder(rij + x, herhaald)) x += 8;
        continue;
      }
      const std::size_t x0 = x;
      while (x < breedte && rij[x] == inkt) ++x;
      uit.lopen.push_back({static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(x0), static_cast<std::uint32_t>(x)});
      groepen.voeg_toe();
    }
    std::size_t j = vorige_begin;
    for (std::size_t i = begin; i < uit.lopen.size(); ++i) {
      const Loop& l = uit.lopen[i];
      while (j < vorige_eind && uit.lopen[j].x1 + speling <= l.x0) ++j;
      for (std::size_t k = j; k < vorige_eind && uit.lopen[k].x0 < l.x1 + speling; ++k) groepen.voeg_samen(i, k);
    }
    vorige_begin = begin, vorige_eind = uit.lopen.size();
  }
  // Each mark numbered at its first run, as the first member of its group.
  const std::size_t geen = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> nummer(uit.lopen.size(), geen);
  uit.vlek_van.resize(uit.lopen.size());
  for (std::size_t i = 0; i < uit.lopen.size(); ++i) {
    const std::size_t w = groepen.wortel(i);
    if (nummer[w] == geen) {
      nummer[w] = uit.vlekken.size();
      const Loop& l = uit.lopen[i];
      uit.vlekken.push_back({l.x0, l.y, l.x1, l.y + 1, 0, 0, 0});
    }
    const std::size_t n = nummer[w];
    uit.vlek_van[i] = n;
    Vlek& v = uit.vlekken[n];
    const Loop& l = uit.lopen[i];
    v.x0 = std::min(v.x0, l.x0), v.x1 = std::max(v.x1, l.x1);
    v.y1 = l.y + 1;
    v.pixels += l.x1 - l.x0;
    ++v.aantal;
  }
  std::size_t tot = 0;
  for (Vlek& v : uit.vlekken) v.eerste = tot, tot += v.aantal;
  std::vector<std::size_t> plaats(uit.vlekken.size());
  for (std::size_t k = 0; k < uit.vlekken.size(); ++k) plaats[k] = uit.vlekken[k].eerste;
  uit.volgorde.resize(uit.lopen.size());
  for (std::size_t i = 0; i < uit.lopen.size(); ++i) uit.volgorde[plaats[uit.vlek_van[i]]++] = i;
  return uit;
}
