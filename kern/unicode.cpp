/*
 * Answers questions about characters by binary search in the included tables, and changes the case
 * of whole texts on top of those answers. Every table searched here must be sorted by its first
 * field. The single-character functions keep no state; kleine_letters also looks at neighbouring
 * characters, because a capital sigma is lowered differently at the end of a word. Its ASCII
 * shortcuts must give the same answers as the tables.
 */
#include "kern/unicode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "kern/utf8.h"

namespace unicode {
namespace {

// A range with both ends included.
struct Bereik { char32_t van, tot; };
// A run reaches up to the begin of the next one, so no end is stored. The byte is cast to
// Categorie or BidiKlasse, which ties the order of those enums to the tables.
struct CategorieRun { char32_t begin; unsigned char categorie; };
struct Afbeelding { char32_t van, naar; };
// Places of naar that are not used hold 0 and are skipped when writing.
struct SpeciaalKlein { char32_t van; char32_t naar[3]; };
struct Ontleding { char32_t van; unsigned short begin, lengte; };

#include "kern/unicode_tabellen.inc"

template <std::size_t N>
bool in_bereiken(const Bereik (&tabel)[N], char32_t c) {
  // Finds the first range that starts after c; only the one before it can contain c, provided the
  // ranges do not overlap.
  auto it = std::upper_bound(std::begin(tabel), std::end(tabel), c,
                             [](char32_t w, const Bereik& b) { return w < b.van; });
  return it != std::begin(tabel) && c <= std::prev(it)->tot;
}

template <std::size_t N>
char32_t zoek(const Afbeelding (&tabel)[N], char32_t c) {
  auto it = std::lower_bound(std::begin(tabel), std::end(tabel), c,
                             [](const Afbeelding& a, char32_t w) { return a.van < w; });
  return it != std::end(tabel) && it->van == c ? it->naar : c;
}

bool is_hoofdletter_sigma(char32_t c) { return c == 0x3A3; }

// Case_Ignorable and Cased, close enough for the final-sigma rule.
bool is_hoofdletterloos(char32_t c) {
  auto k = categorie(c);
  return k == Categorie::Mn || k == Categorie::Me || k == Categorie::Cf ||
         k == Categorie::Lm || k == Categorie::Sk || c == '\'' || c == 0x2019 || c == '.' ||
         c == ':' || c == 0xB7;
}
bool is_met_kast(char32_t c) { return is_kleine_letter(c) || is_hoofdletter(c) || categorie(c) == Categorie::Lt; }

// What the final-sigma rule asks of an ASCII character, looked up once: text
// is mostly ASCII, and the answers come from the tables above.
constexpr std::uint8_t MET_KAST = 1, KASTLOOS = 2;
const std::array<std::uint8_t, 0x80>& ascii_kast() {
  // Filled on first use; the language makes that initialisation happen once, also when several
  // threads arrive together.
  static const std::array<std::uint8_t, 0x80> tabel = [] {
    std::array<std::uint8_t, 0x80> t{};
    for (char32_t c = 0; c < 0x80; ++c)
      t[c] = static_cast<std::uint8_t>((is_met_kast(c) ? MET_KAST : 0) | (is_hoofdletterloos(c) ? KASTLOOS : 0));
    return t;
  }();
  return tabel;
}

}  // namespace

Categorie categorie(char32_t c) {
  if (c > 0x10FFFF) return Categorie::Cn;
  // The first run has to begin at 0: then upper_bound never returns the start of the table and
  // std::prev always has a run to give.
  auto it = std::upper_bound(std::begin(CATEGORIE_RUNS), std::end(CATEGORIE_RUNS), c,
                             [](char32_t w, const CategorieRun& r) { return w < r.begin; });
  return static_cast<Categorie>(std::prev(it)->categorie);
}

BidiKlasse bidi_klasse(char32_t c) {
  if (c > 0x10FFFF) return BidiKlasse::L;
  auto it = std::upper_bound(std::begin(BIDI_RUNS), std::end(BIDI_RUNS), c,
                             [](char32_t w, const CategorieRun& r) { return w < r.begin; });
  return static_cast<BidiKlasse>(std::prev(it)->categorie);
}

char32_t spiegelbeeld(char32_t c) { return zoek(SPIEGELBEELD, c); }

bool is_witruimte(char32_t c) {
  // ASCII, nearly every character asked about, as the table has it.
  if (c < 0x80) return c == 0x20 || (c >= 0x9 && c <= 0xD);
  return in_bereiken(WITRUIMTE, c);
}
bool is_alfabetisch(char32_t c) { return in_bereiken(ALFABETISCH, c); }
bool is_kleine_letter(char32_t c) { return in_bereiken(KLEINE_LETTERS, c); }
bool is_hoofdletter(char32_t c) { return in_bereiken(HOOFDLETTERS, c); }

bool is_letter(char32_t c) {
  auto k = categorie(c);
  // Leans on the enum order: Lu, Ll, Lt, Lm and Lo come before all other categories.
  return k <= Categorie::Lo;
}
bool is_cijfer(char32_t c) { return categorie(c) == Categorie::Nd; }
bool is_getal(char32_t c) {
  auto k = categorie(c);
  return k == Categorie::Nd || k == Categorie::Nl || k == Categorie::No;
}
bool is_leesteken(char32_t c) {
  auto k = categorie(c);
  // Leans on Pc to Po standing together in the enum.
  return k >= Categorie::Pc && k <= Categorie::Po;
}
bool is_alfanumeriek(char32_t c) { return is_alfabetisch(c) || is_getal(c); }

char32_t naar_klein(char32_t c) { return zoek(NAAR_KLEIN, c); }
char32_t naar_groot(char32_t c) { return zoek(NAAR_GROOT, c); }

std::string kleine_letters(std::string_view tekst) {
  std::string uit;
  uit.reserve(tekst.size());
  // An ASCII beginning (often the whole text) is lowered without the tables.
  std::size_t pos = 0;
  while (pos < tekst.size() && static_cast<unsigned char>(tekst[pos]) < 0x80) {
    const char b = tekst[pos++];
    uit.push_back(b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : b);
  }
  // Pure ASCII holds no sigma, so the context rule below is not needed.
  if (pos == tekst.size()) return uit;
  const auto& ascii = ascii_kast();
  // For the final-sigma rule: whether a cased letter came last, passing over
  // case-ignorable characters; the ASCII beginning decides it from its end.
  bool na_letter_met_kast = false;
  // Walks back to the first character that decides. After "AB'" the quote is passed over and "B"
  // gives true; after "A1" the digit is neither cased nor ignorable and leaves false.
  for (std::size_t i = pos; i-- > 0;) {
    const unsigned char b = static_cast<unsigned char>(tekst[i]);
    if (ascii[b] & MET_KAST) {
      na_letter_met_kast = true;
      break;
    }
    if (!(ascii[b] & KASTLOOS)) break;
  }
  while (pos < tekst.size()) {
    const unsigned char b = static_cast<unsigned char>(tekst[pos]);
    if (b < 0x80) {
      ++pos;
      if (ascii[b] & MET_KAST) na_letter_met_kast = true;
      else if (!(ascii[b] & KASTLOOS)) na_letter_met_kast = false;
      uit.push_back(b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : static_cast<char>(b));
      continue;
    }
    char32_t c = utf8::volgende(tekst, pos);
    // Kept before the update, because a capital sigma is itself cased and would otherwise count as
    // its own predecessor.
    bool vorige_met_kast = na_letter_met_kast;
    if (is_met_kast(c)) na_letter_met_kast = true;
    else if (!is_hoofdletterloos(c)) na_letter_met_kast = false;
    if (is_hoofdletter_sigma(c)) {
      // Final sigma: a cased letter before it and none after it, skipping
      // case-ignorable characters on both sides.
      bool erna = false;
      std::size_t q = pos;
      // Looks ahead with its own position q, so that pos stays just after the sigma and the
      // characters seen here are still converted. In "ΟΔΟΣ." the full stop is ignorable and the
      // text ends, so the sigma becomes the final form; a "Σ" on its own has no cased letter
      // before it and becomes 0x3C3.
      while (q < tekst.size()) {
        char32_t v = utf8::volgende(tekst, q);
        if (is_hoofdletterloos(v)) continue;
        erna = is_met_kast(v);
        break;
      }
      utf8::voeg_toe(uit, vorige_met_kast && !erna ? 0x3C2 : 0x3C3);
      continue;
    }
    // Mappings to several characters go before the simple ones, since naar_klein can give only one
    // character.
    auto sp = std::lower_bound(std::begin(SPECIAAL_KLEIN), std::end(SPECIAAL_KLEIN), c,
                               [](const SpeciaalKlein& s, char32_t w) { return s.van < w; });
    if (sp != std::end(SPECIAAL_KLEIN) && sp->van == c) {
      for (char32_t n : sp->naar)
        if (n) utf8::voeg_toe(uit, n);
      continue;
    }
    utf8::voeg_toe(uit, naar_klein(c));
  }
  return uit;
}

std::string hoofdletters(std::string_view tekst) {
  std::string uit;
  uit.reserve(tekst.size());
  // Each character gives exactly one, so there is no context to keep as in kleine_letters.
  std::size_t pos = 0;
  while (pos < tekst.size()) utf8::voeg_toe(uit, naar_groot(utf8::volgende(tekst, pos)));
  return uit;
}

std::u32string_view uitgeschreven(char32_t c) {
  auto it = std::lower_bound(std::begin(ONTLEDINGEN), std::end(ONTLEDINGEN), c,
                             [](const Ontleding& o, char32_t w) { return o.van < w; });
  if (it == std::end(ONTLEDINGEN) || it->van != c) return {};
  // The view points into the table itself; nothing is copied, and the caller has nothing to free.
  return std::u32string_view(ONTLEDING_TEKENS + it->begin, it->lengte);
}

}  // namespace unicode
