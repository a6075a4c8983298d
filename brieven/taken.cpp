#include "brieven/taken.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "brieven/datum.h"
#include "documenten/code_uitleg.h"
#include "kern/tekens.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

using tekens::is_cijfer;

bool is_hoofdletter(char32_t c) { return c >= 'A' && c <= 'Z'; }
bool is_kleine_ascii(char32_t c) { return c >= 'a' && c <= 'z'; }

std::string uit(std::u32string_view s) { return tekens::naar_utf8(s); }

// At most n characters of s from positie on, lower-cased.
std::u32string klein_stuk(std::u32string_view s, std::size_t positie, std::size_t n) {
  if (positie >= s.size()) return {};
  return tekens::klein(s.substr(positie, n));
}

// --- Bank accounts -----------------------------------------------------------

struct Landlengte {
  std::string_view land;
  std::size_t lengte;
};
constexpr std::array<Landlengte, 10> LANDLENGTES = {{{"NL", 18}, {"BE", 16}, {"DE", 22}, {"FR", 27}, {"LU", 20},
                                                     {"GB", 22}, {"ES", 24}, {"IT", 27}, {"AT", 20}, {"CH", 21}}};

// The accounts that start in [van, tot) of c, in the order found. The
// characters around that range are only looked at.
std::vector<std::string> rekeningen_in_tekst(std::u32string_view c, std::size_t van, std::size_t tot) {
  std::vector<std::string> gevonden;
  const std::size_t n = c.size();
  std::size_t i = van;
  while (i < tot && i + 4 <= n) {
    // The shape first: it rules out nearly every position at little cost.
    if (!(is_hoofdletter(c[i]) && is_hoofdletter(c[i + 1]) && is_cijfer(c[i + 2]) && is_cijfer(c[i + 3])) ||
        (i > 0 && tekens::is_alfanumeriek(c[i - 1]))) {
      ++i;
      continue;
    }
    std::string verzameld;
    std::vector<std::size_t> plek;  // where each collected character stood
    std::size_t j = i;
    while (j < n && verzameld.size() < 34) {
      char32_t x = c[j];
      if (is_cijfer(x) || is_hoofdletter(x) || is_kleine_ascii(x)) {
        verzameld.push_back(static_cast<char>(is_kleine_ascii(x) ? x - 32 : x));
        plek.push_back(j);
      } else if (!(x == ' ' && !verzameld.empty() && j + 1 < n &&
                   (is_cijfer(c[j + 1]) || tekens::is_ascii_letter(c[j + 1])))) {
        break;
      }
      ++j;
    }
    // The scan goes on right after the account, so that words collected
    // after it (and an account among them) are read again.
    std::size_t volgende = i + 1;
    for (std::size_t lengte = verzameld.size(); lengte >= 15; --lengte) {
      std::string_view stuk = std::string_view(verzameld).substr(0, lengte);
      if (is_geldige_iban(stuk)) {
        gevonden.push_back(iban_in_groepen(stuk));
        volgende = plek[lengte - 1] + 1;
        break;
      }
    }
    i = volgende;
  }
  return gevonden;
}

// --- Amounts -----------------------------------------------------------------

struct Kandidaat {
  std::u32string tekst;
  int score = 0;
};

constexpr std::u32string_view WOORDEN_ERVOOR_2[] = {U"te betalen", U"openstaand", U"nog ",
                                                    U"to pay",     U"amount due", U"please pay"};
constexpr std::u32string_view WOORDEN_ERNA_2[] = {U"betalen", U"te betalen", U"overmaken", U"to pay"};
constexpr std::u32string_view WOORDEN_ERVOOR_1[] = {U"totaal", U"bedrag", U"betaal", U"amount", U"total"};

int score_van(std::u32string_view ervoor, std::u32string_view erna) {
  for (auto w : WOORDEN_ERVOOR_2)
    if (tekens::bevat(ervoor, w)) return 2;
  for (auto w : WOORDEN_ERNA_2)
    if (tekens::begint_met(erna, w)) return 2;
  for (auto w : WOORDEN_ERVOOR_1)
    if (tekens::bevat(ervoor, w)) return 1;
  return 0;
}

// Where the characters an amount may hold, from s on, end: digits, points,
// commas and a dash after a comma.
std::size_t einde_bedrag(std::u32string_view c, std::size_t s) {
  std::size_t j = s;
  while (j < c.size() &&
         (is_cijfer(c[j]) || c[j] == '.' || c[j] == ',' || (c[j] == '-' && j > s && c[j - 1] == ',')))
    ++j;
  return j;
}

// Adds the amounts that start in [van, tot) of c to the candidates, a
// repeated one keeping its best score.
void bedragen_in_tekst(std::u32string_view c, std::size_t van, std::size_t tot, std::vector<Kandidaat>& kandidaten) {
  const std::size_t n = c.size();
  std::size_t i = van;
  while (i < tot) {
    // An amount starts at a euro sign, "EUR" or a digit: other characters
    // are passed over at once.
    while (i < tot && c[i] != U'\u20AC' && (c[i] | 0x20) != U'e' && !is_cijfer(c[i])) ++i;
    if (i == tot) break;
    std::optional<std::pair<std::u32string, std::size_t>> token;
    std::size_t eind = 0;
    std::size_t marker = c[i] == U'\u20AC' ? 1 : 0;
    // Only ASCII letters lower to the letters of "EUR".
    if (!marker && i + 4 <= n && (c[i] | 0x20) == U'e' && (c[i + 1] | 0x20) == U'u' && (c[i + 2] | 0x20) == U'r' &&
        (begint_met_op(c, i, U"EUR ") || begint_met_op(c, i, U"EUR\u00A0")))
      marker = 4;
    if (marker) {
      std::size_t p = i + marker;
      while (p < n && (c[p] == ' ' || c[p] == 0xA0)) ++p;
      token = lees_bedrag(c, p);
      if (token) eind = token->second;
    } else if (is_cijfer(c[i]) &&
               (i == 0 || !(tekens::is_alfanumeriek(c[i - 1]) || c[i - 1] == '.' || c[i - 1] == ','))) {
      // Only with a comma and "euro" after it: both looked at before the
      // amount is taken.
      const std::size_t j = einde_bedrag(c, i);
      std::size_t p = j;
      while (p < n && c[p] == ' ') ++p;
      if (begint_met_op(c, p, U"euro") && c.substr(i, j - i).find(U',') != std::u32string_view::npos) {
        token = lees_bedrag(c, i);
        eind = p + 4;
      }
    }
    if (!token) {
      ++i;
      continue;
    }

    std::u32string tekst = token->first;
    bool streepje = false;
    while (tekst.size() >= 2 && tekst.ends_with(U",-")) {
      tekst.resize(tekst.size() - 2);
      streepje = true;
    }
    if (streepje) tekst += U",00";
    const std::size_t voor = i >= 40 ? i - 40 : 0;
    std::u32string ervoor = klein_stuk(c, voor, i - voor);
    std::u32string erna = klein_stuk(c, eind, 25);
    std::u32string_view erna_kaal = erna;
    while (!erna_kaal.empty() && tekens::is_witruimte(erna_kaal.front())) erna_kaal.remove_prefix(1);
    int score = score_van(ervoor, erna_kaal);
    bool bekend = false;
    for (auto& k : kandidaten)
      if (k.tekst == tekst) {
        k.score = std::max(k.score, score);
        bekend = true;
      }
    if (!bekend) kandidaten.push_back({std::move(tekst), score});
    i = std::max(i + 1, eind);
  }
}

// The amounts, best score first, in order of appearance within a score.
std::vector<std::string> bedragen_op_score(const std::vector<Kandidaat>& kandidaten) {
  std::vector<std::string> uitkomst;
  for (int score = 2; score >= 0; --score)
    for (const auto& k : kandidaten)
      if (k.score == score) uitkomst.push_back(uit(k.tekst));
  return uitkomst;
}

// --- Payment references, deadlines and telephone numbers ----------------------

// The keywords below are ASCII and lower-case. Beyond ASCII only the Kelvin
// sign lowers to an ASCII letter ("k"), and the capital I with dot above to
// "i" and a combining dot, so that it can only end a match: the text is
// searched as lowered without a lowered copy of it.
bool past_sleutelwoord(std::u32string_view c, std::size_t i, std::u32string_view woord) {
  for (std::size_t k = 0; k < woord.size(); ++k) {
    const char32_t x = c[i + k];
    char32_t laag;
    if (x < 0x80) laag = x >= 'A' && x <= 'Z' ? x + 32 : x;
    else if (x == 0x212A) laag = 'k';
    else if (x == 0x130 && k + 1 == woord.size()) laag = 'i';
    else return false;
    if (laag != woord[k]) return false;
  }
  return true;
}

// The keywords are ASCII, lower-case and at least three letters long.
template <std::size_t N>
constexpr bool zijn_sleutelwoorden(const std::array<std::u32string_view, N>& woorden) {
  for (auto w : woorden) {
    if (w.size() < 3) return false;
    for (char32_t x : w)
      if (x >= 0x80 || (x >= 'A' && x <= 'Z')) return false;
  }
  return true;
}

// A character of the text as a keyword letter: ASCII lowered, the Kelvin sign
// and the capital I with dot above as the letters they may lower to, anything
// else 0x80, which is no keyword's letter.
constexpr std::array<std::uint8_t, 0x80> ASCII_LAAG = [] {
  std::array<std::uint8_t, 0x80> t{};
  for (unsigned x = 0; x < 0x80; ++x) t[x] = static_cast<std::uint8_t>(x >= 'A' && x <= 'Z' ? x + 32 : x);
  return t;
}();
inline unsigned als_sleutelletter(char32_t x) {
  if (x < 0x80) [[likely]]
    return ASCII_LAAG[x];
  return x == 0x212A ? 'k' : x == 0x130 ? 'i' : 0x80;
}

// The three letters a keyword starts with, folded into a bit of a small set.
inline unsigned drieletter(unsigned a, unsigned b, unsigned c) { return ((a << 6) ^ (b << 3) ^ c) & 1023; }

// Per keyword, the positions in c just after every occurrence of it that
// starts in [van, tot), in the lower-cased text, left to right, not
// overlapping; all keywords in one walk through the text, which compares
// only where the text's next three letters may start one of them.
template <std::size_t N>
std::array<std::vector<std::size_t>, N> na_sleutelwoorden(std::u32string_view c,
                                                          const std::array<std::u32string_view, N>& woorden,
                                                          std::size_t van, std::size_t tot) {
  std::array<std::vector<std::size_t>, N> uit;
  std::array<std::size_t, N> vanaf{};  // the end of the keyword's last occurrence
  std::array<std::uint64_t, 16> begin{};
  for (auto w : woorden) {
    const unsigned h = drieletter(w[0], w[1], w[2]);
    begin[h >> 6] |= std::uint64_t{1} << (h & 63);
  }
  // A keyword needs three characters from where it starts.
  if (c.size() < 3) return uit;
  tot = std::min(tot, c.size() - 2);
  std::size_t i = van;
  while (i < tot) {
    // The walk itself: to the next place where a keyword may start.
    unsigned a = als_sleutelletter(c[i]), b = als_sleutelletter(c[i + 1]);
    for (; i < tot; ++i) {
      const unsigned d = als_sleutelletter(c[i + 2]);
      const unsigned h = drieletter(a, b, d);
      if ((begin[h >> 6] >> (h & 63)) & 1) [[unlikely]]
        break;
      a = b;
      b = d;
    }
    if (i == tot) break;
    for (std::size_t k = 0; k < N; ++k) {
      const std::u32string_view w = woorden[k];
      if (i < vanaf[k] || w.size() > c.size() - i || !past_sleutelwoord(c, i, w)) continue;
      vanaf[k] = i + w.size();
      uit[k].push_back(vanaf[k]);
    }
    ++i;
  }
  return uit;
}

constexpr std::u32string_view KENMERKWOORDEN[] = {U"betalingskenmerk", U"betaalkenmerk", U"betalingsreferentie",
                                                  U"payment reference", U"omschrijving", U"factuurnummer",
                                                  U"invoice number"};

bool is_kenmerkwoord(std::u32string_view w) {
  bool cijfer = false;
  for (char32_t x : w) {
    if (is_cijfer(x)) cijfer = true;
    else if (!tekens::is_ascii_letter(x) && x != '-' && x != '/') return false;
  }
  return cijfer;
}

std::size_t aantal_cijfers(std::u32string_view s) {
  std::size_t n = 0;
  for (char32_t x : s) n += is_cijfer(x) ? 1 : 0;
  return n;
}

// Per keyword, the references after its places in c (alle_na, as
// na_sleutelwoorden finds them) are added to its list.
template <std::size_t N>
void kenmerken_in_tekst(std::u32string_view c, std::span<const std::vector<std::size_t>, N> alle_na,
                        std::array<std::vector<std::string>, N>& per_woord) {
  static_assert(N == std::size(KENMERKWOORDEN));
  for (std::size_t k = 0; k < N; ++k) {
    std::vector<std::string>& lijst = per_woord[k];
    for (std::size_t p : alle_na[k]) {
      while (p < c.size() && (c[p] == ':' || c[p] == ' ' || c[p] == '\t' || c[p] == 0xA0 || c[p] == '|')) ++p;
      std::size_t e = p;
      while (e < c.size() && c[e] != '\r' && c[e] != '\n') ++e;
      std::u32string genomen;
      for (auto w : tekens::woorden(tekens::knip(c.substr(p, e - p)))) {
        while (!w.empty() && (w.back() == ',' || w.back() == '.' || w.back() == ')' || w.back() == ';'))
          w.remove_suffix(1);
        if (w.empty() || !is_kenmerkwoord(w)) break;
        if (!genomen.empty()) genomen.push_back(' ');
        genomen.append(w);
      }
      if (aantal_cijfers(genomen) >= 4) voeg_uniek_toe(lijst, uit(genomen));
    }
  }
}

constexpr std::u32string_view TERMIJNWOORDEN[] = {U"v\u00F3\u00F3r", U"voor ",   U"uiterlijk", U"uiterste", U"binnen",
                                                  U"deadline",         U"betaal",  U"vervalt",   U"verloopt", U"before",
                                                  U"no later",         U"due",     U"by ",       U"terugsturen"};

// Per lowered ASCII letter, the deadline words that start with it (a bit a
// word). Every word starts with an ASCII letter that no character beyond
// ASCII lowers to, so a word in the lowered text starts at an ASCII byte.
constexpr std::array<std::uint16_t, 0x80> TERMIJN_BEGIN = [] {
  static_assert(std::size(TERMIJNWOORDEN) <= 16);
  std::array<std::uint16_t, 0x80> t{};
  for (std::size_t k = 0; k < std::size(TERMIJNWOORDEN); ++k) t[TERMIJNWOORDEN[k][0]] |= 1u << k;
  return t;
}();
constexpr bool zijn_termijnwoorden() {
  for (auto w : TERMIJNWOORDEN) {
    if (w.empty() || w[0] < 'a' || w[0] > 'z' || w[0] == 'i' || w[0] == 'k') return false;
    for (char32_t x : w)
      if ((x >= 'A' && x <= 'Z') || x == 0x307) return false;
  }
  return true;
}
static_assert(zijn_termijnwoorden());

// Whether the deadline word w stands in zin from byte i on, as zin lowered
// would hold it. ASCII lowers by itself, the Kelvin sign to k, the dotted
// capital I to i and a combining dot (which no word holds, so it can only
// end one), every other character to its one lower-case character.
bool past_termijnwoord(std::string_view zin, std::size_t i, std::u32string_view w) {
  std::size_t p = i;
  for (std::size_t k = 0; k < w.size(); ++k) {
    if (p >= zin.size()) return false;
    const unsigned char b = static_cast<unsigned char>(zin[p]);
    char32_t laag;
    if (b < 0x80) {
      laag = ASCII_LAAG[b];
      ++p;
    } else {
      const char32_t x = utf8::volgende(zin, p);
      if (x == 0x130) laag = k + 1 == w.size() ? U'i' : x;
      else if (x == 0x212A) laag = U'k';
      else laag = unicode::naar_klein(x);
    }
    if (laag != w[k]) return false;
  }
  return true;
}

// Whether zin lowered holds one of the deadline words: all of them in one
// walk, without a lowered copy.
bool heeft_termijnwoord(std::string_view zin) {
  for (std::size_t i = 0; i < zin.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(zin[i]);
    if (b >= 0x80) continue;
    for (unsigned woorden = TERMIJN_BEGIN[ASCII_LAAG[b]]; woorden; woorden &= woorden - 1)
      if (past_termijnwoord(zin, i, TERMIJNWOORDEN[std::countr_zero(woorden)])) return true;
  }
  return false;
}

// What a byte is to the split into sentences: most bytes are nothing to it.
enum Zinteken : std::uint8_t { GEWOON, REGELEINDE, PUNT, CIJFER };
constexpr std::array<std::uint8_t, 256> ZINTEKENS = [] {
  std::array<std::uint8_t, 256> t{};
  t['\r'] = t['\n'] = REGELEINDE;
  t['.'] = PUNT;
  for (unsigned c = '0'; c <= '9'; ++c) t[c] = CIJFER;
  return t;
}();

// The dates of the sentences that hold a deadline word. A line ends at CR
// or LF, a sentence at the line's end or at ". "; a sentence without an
// ASCII digit holds no date, and is not searched for the words. The line
// ends, sentence ends and digits are found in one walk over the text.
void termijnen_in_tekst(std::string_view tekst, std::vector<TaakDatum>& datums) {
  auto zin_klaar = [&](std::string_view zin) {
    if (!heeft_termijnwoord(zin)) return;
    for (auto& datum : datums_in_tekst(zin)) {
      bool bekend = false;
      for (const auto& d : datums) bekend = bekend || d.datum == datum;
      if (bekend) continue;
      std::u32string z = tekens::uit_utf8(utf8::knip(zin));
      std::string kort = z.size() > 200 ? uit(std::u32string_view(z).substr(0, 200)) + "\u2026" : uit(z);
      datums.push_back({std::move(datum), std::move(kort)});
    }
  };
  const std::size_t n = tekst.size();
  std::size_t begin = 0;
  bool cijfer = false;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t soort = ZINTEKENS[static_cast<unsigned char>(tekst[i])];
    if (soort == GEWOON) continue;
    if (soort == CIJFER) {
      cijfer = true;
      continue;
    }
    if (soort == PUNT && (i + 1 == n || tekst[i + 1] != ' ')) continue;
    if (cijfer) zin_klaar(tekst.substr(begin, i - begin));
    cijfer = false;
    // After ". " the next sentence starts past the space.
    if (soort == PUNT) ++i;
    begin = i + 1;
  }
  if (cijfer) zin_klaar(tekst.substr(begin));
}

constexpr std::u32string_view TELEFOONWOORDEN[] = {U"telefoon", U"tel.",  U"tel:", U"bel ",
                                                   U"bellen",   U"phone", U"call "};

// Both lists, looked for in one walk: the reference words first.
constexpr std::size_t AANTAL_KENMERKWOORDEN = std::size(KENMERKWOORDEN);
constexpr auto SLEUTELWOORDEN = [] {
  std::array<std::u32string_view, AANTAL_KENMERKWOORDEN + std::size(TELEFOONWOORDEN)> w{};
  std::size_t k = 0;
  for (auto x : KENMERKWOORDEN) w[k++] = x;
  for (auto x : TELEFOONWOORDEN) w[k++] = x;
  return w;
}();
static_assert(zijn_sleutelwoorden(SLEUTELWOORDEN));

// Per keyword, the numbers after its places in c (alle_na, as
// na_sleutelwoorden finds them) are added to its list.
template <std::size_t N>
void telefoons_in_tekst(std::u32string_view c, std::span<const std::vector<std::size_t>, N> alle_na,
                        std::array<std::vector<std::string>, N>& per_woord) {
  static_assert(N == std::size(TELEFOONWOORDEN));
  for (std::size_t k = 0; k < N; ++k) {
    std::vector<std::string>& telefoons = per_woord[k];
    for (std::size_t p : alle_na[k]) {
      std::u32string_view venster = c.substr(std::min(p, c.size()), 60);
      std::size_t b = 0;
      while (b < venster.size() && venster[b] != '+' && !is_cijfer(venster[b])) ++b;
      if (b == venster.size()) continue;
      std::size_t e = b;
      while (e < venster.size() && (is_cijfer(venster[e]) || venster[e] == ' ' || venster[e] == '(' ||
                                    venster[e] == ')' || venster[e] == '+' || venster[e] == '-'))
        ++e;
      std::u32string_view nummer = tekens::knip(venster.substr(b, e - b));
      while (!nummer.empty() && (nummer.back() == ' ' || nummer.back() == '(' || nummer.back() == '-'))
        nummer.remove_suffix(1);
      nummer = tekens::knip(nummer);
      std::size_t cijfers = aantal_cijfers(nummer);
      if (cijfers >= 10 && cijfers <= 13) voeg_uniek_toe(telefoons, uit(nummer));
    }
  }
}

}  // namespace

void voeg_uniek_toe(std::vector<std::string>& lijst, std::string tekst) {
  if (tekst.empty()) return;
  for (const auto& t : lijst)
    if (t == tekst) return;
  lijst.push_back(std::move(tekst));
}

bool is_geldige_iban(std::string_view invoer) {
  std::string schoon;
  for (std::size_t pos = 0; pos < invoer.size();) {
    std::size_t begin = pos;
    if (!unicode::is_witruimte(utf8::volgende(invoer, pos))) schoon.append(invoer, begin, pos - begin);
  }
  std::u32string c = tekens::uit_utf8(unicode::hoofdletters(schoon));
  if (c.size() < 15 || c.size() > 34) return false;
  for (char32_t x : c)
    if (!is_cijfer(x) && !is_hoofdletter(x)) return false;
  if (!is_hoofdletter(c[0]) || !is_hoofdletter(c[1]) || !is_cijfer(c[2]) || !is_cijfer(c[3])) return false;
  const std::string land{static_cast<char>(c[0]), static_cast<char>(c[1])};
  for (const auto& l : LANDLENGTES)
    if (l.land == land && l.lengte != c.size()) return false;
  unsigned rest = 0;
  for (std::size_t k = 0; k < c.size(); ++k) {
    char32_t x = c[(k + 4) % c.size()];
    rest = is_cijfer(x) ? (rest * 10 + (x - '0')) % 97 : (rest * 100 + (x - 'A' + 10)) % 97;
  }
  return rest == 1;
}

std::string iban_in_groepen(std::string_view invoer) {
  std::string schoon;
  for (std::size_t pos = 0; pos < invoer.size();) {
    std::size_t begin = pos;
    if (!unicode::is_witruimte(utf8::volgende(invoer, pos))) schoon.append(invoer, begin, pos - begin);
  }
  std::u32string c = tekens::uit_utf8(unicode::hoofdletters(schoon));
  std::u32string groepen;
  for (std::size_t k = 0; k < c.size(); ++k) {
    if (k && k % 4 == 0) groepen.push_back(' ');
    groepen.push_back(c[k]);
  }
  return uit(groepen);
}

std::optional<std::pair<std::u32string, std::size_t>> lees_bedrag(std::u32string_view c, std::size_t s) {
  if (s >= c.size()) return std::nullopt;
  const std::size_t j = einde_bedrag(c, s);
  std::u32string_view token = c.substr(s, j - s);
  while (!token.empty() && token.back() == '.') token.remove_suffix(1);
  if (token.empty() || !is_cijfer(token.front())) return std::nullopt;
  return std::pair{std::u32string(token), j};
}

bool begint_met_op(std::u32string_view c, std::size_t positie, std::u32string_view patroon) {
  if (positie > c.size() || patroon.size() > c.size() - positie) return false;
  for (std::size_t k = 0; k < patroon.size(); ++k) {
    char32_t a = c[positie + k], b = patroon[k];
    if (a == b) continue;
    if (a < 0x80 && b < 0x80) {
      // ASCII letters map to ASCII letters only.
      if ((a | 0x20) != (b | 0x20) || !tekens::is_ascii_letter(a) || !tekens::is_ascii_letter(b)) return false;
      continue;
    }
    if (tekens::klein(c.substr(positie + k, 1)) != tekens::klein(patroon.substr(k, 1))) return false;
  }
  return true;
}

TaakGegevens zoek_taakgegevens(std::string_view tekst, const std::vector<GelezenCode>& codes) {
  // Small pieces: their characters (four bytes each) stay in a few pages
  // that every piece uses again, far below what the allocator maps apart.
  return zoek_taakgegevens_in_stukken(tekst, codes, 4 * 1024);
}

TaakGegevens zoek_taakgegevens_in_stukken(std::string_view tekst, const std::vector<GelezenCode>& codes,
                                          std::size_t stukgrootte) {
  TaakGegevens g;
  for (const auto& code : codes) {
    auto b = lees_betaalcode(code.tekst);
    if (!b) continue;
    if (is_geldige_iban(b->iban)) voeg_uniek_toe(g.ibans, iban_in_groepen(b->iban));
    voeg_uniek_toe(g.bedragen, b->bedrag);
    voeg_uniek_toe(g.kenmerken, b->kenmerk.empty() ? b->omschrijving : b->kenmerk);
  }

  // The text as characters a piece at a time, never whole: a piece ends
  // after a line end, and nothing the searches take in (an account, an
  // amount, a keyword, a reference) runs across one. They look at most 40
  // characters back and 60 ahead, which the piece carries around it. The
  // pieces start at a line end, so they are decoded as the whole text is.
  constexpr std::size_t RAND = 64;
  stukgrootte = std::max<std::size_t>(stukgrootte, 1);
  std::u32string c;
  c.reserve(std::min(tekst.size(), stukgrootte) + 2 * RAND);
  std::u32string ervoor;  // the last characters before the piece
  std::vector<Kandidaat> kandidaten;
  std::array<std::vector<std::string>, std::size(KENMERKWOORDEN)> kenmerken;
  std::array<std::vector<std::string>, std::size(TELEFOONWOORDEN)> telefoons;
  for (std::size_t pos = 0; pos < tekst.size();) {
    std::size_t eind = tekst.size();
    if (tekst.size() - pos > stukgrootte) {
      const std::size_t regeleinde = tekst.find('\n', pos + stukgrootte - 1);
      if (regeleinde != std::string_view::npos) eind = regeleinde + 1;
    }
    c.assign(ervoor);
    const std::size_t van = c.size();
    // At most one character a byte: written in place, then cut to length.
    c.resize(van + (eind - pos));
    std::size_t tot = van;
    for (std::size_t p = pos; p < eind;) {
      // Eight ASCII bytes at a time, the bulk of most text.
      if (eind - p >= 8 && utf8::acht_ascii(tekst, p)) {
        for (std::size_t k = 0; k < 8; ++k) c[tot + k] = static_cast<unsigned char>(tekst[p + k]);
        tot += 8;
        p += 8;
        continue;
      }
      const unsigned char b = static_cast<unsigned char>(tekst[p]);
      if (b < 0x80) {
        c[tot++] = b;
        ++p;
      } else {
        c[tot++] = utf8::volgende(tekst, p);
      }
    }
    c.resize(tot);
    for (std::size_t p = eind, k = 0; p < tekst.size() && k < RAND; ++k) c.push_back(utf8::volgende(tekst, p));

    for (auto& r : rekeningen_in_tekst(c, van, tot)) voeg_uniek_toe(g.ibans, std::move(r));
    bedragen_in_tekst(c, van, tot, kandidaten);
    const auto na = na_sleutelwoorden(c, SLEUTELWOORDEN, van, tot);
    kenmerken_in_tekst(c, std::span(na).first<AANTAL_KENMERKWOORDEN>(), kenmerken);
    telefoons_in_tekst(c, std::span(na).subspan<AANTAL_KENMERKWOORDEN>(), telefoons);
    ervoor.assign(c, tot - std::min(tot, RAND), std::min(tot, RAND));
    pos = eind;
  }
  for (auto& b : bedragen_op_score(kandidaten)) voeg_uniek_toe(g.bedragen, std::move(b));
  // Keyword by keyword, as one walk over the whole text would list them.
  for (auto& lijst : kenmerken)
    for (auto& k : lijst) voeg_uniek_toe(g.kenmerken, std::move(k));
  termijnen_in_tekst(tekst, g.datums);
  for (auto& lijst : telefoons)
    for (auto& t : lijst) voeg_uniek_toe(g.telefoons, std::move(t));
  return g;
}

std::string taakgegevens_tekst(const TaakGegevens& g) {
  std::vector<std::string> regels;
  if (!g.bedragen.empty()) regels.push_back(tekst_met("TaakBedrag", {g.bedragen[0]}));
  for (const auto& i : g.ibans) regels.push_back(tekst_met("TaakIban", {i}));
  for (const auto& k : g.kenmerken) regels.push_back(tekst_met("TaakKenmerk", {k}));
  for (const auto& d : g.datums) regels.push_back(tekst_met("TaakDatum", {d.datum, d.zin}));
  for (const auto& t : g.telefoons) regels.push_back(tekst_met("TaakTelefoon", {t}));
  if (g.bedragen.size() >= 2) {
    std::string andere;
    for (std::size_t k = 1; k < g.bedragen.size(); ++k) andere += (k > 1 ? "; " : "") + g.bedragen[k];
    regels.push_back(tekst_met("TaakAndereBedragen", {andere}));
  }
  if (regels.empty()) return tekst("TaakGeenGegevens");
  std::string uitkomst;
  for (std::size_t k = 0; k < regels.size(); ++k) uitkomst += (k ? "\r\n" : "") + regels[k];
  return uitkomst;
}

std::vector<KopieerKeuze> kopieer_keuzes(const TaakGegevens& g) {
  std::vector<KopieerKeuze> keuzes;
  for (const auto& b : g.bedragen) keuzes.push_back({tekst_met("TaakKopieerBedrag", {b}), b});
  for (const auto& i : g.ibans) {
    std::string zonder;
    for (char x : i)
      if (x != ' ') zonder.push_back(x);
    keuzes.push_back({tekst_met("TaakKopieerIban", {i}), zonder});
  }
  for (const auto& k : g.kenmerken) keuzes.push_back({tekst_met("TaakKopieerKenmerk", {k}), k});
  for (const auto& d : g.datums) keuzes.push_back({tekst_met("TaakKopieerDatum", {d.datum}), d.datum});
  for (const auto& t : g.telefoons) keuzes.push_back({tekst_met("TaakKopieerTelefoon", {t}), t});
  return keuzes;
}

std::string taakgegevens_verslagregel(std::string_view tekst, const std::vector<GelezenCode>& codes) {
  TaakGegevens g = zoek_taakgegevens(tekst, codes);
  if (kopieer_keuzes(g).empty()) return "";
  return "Gegevens: " + utf8::vervang_alle(taakgegevens_tekst(g), "\r\n", " / ") + "\r\n";
}
