// PDF objects, the tokenizer and small value helpers.
#include "pdfmotor/objecten.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "kern/utf8.h"
#include "pdfmotor/document.h"

namespace pdfmotor {

// Turns PDF bytes into Obj trees and turns objects back into plain values: numbers, rectangles,
// matrices and UTF-16 text. The reader moves one shared position, pos, over a view of the bytes;
// lees_object takes tokens from woord_zicht, hands strings to the literal and hex readers, and
// calls itself for arrays and dictionaries. When a pool is set, names, references and small whole
// numbers come from it, and an object of its own is made where the pool answers nullptr.
// References are kept as num and gen while parsing; only the rectangle and matrix helpers go
// through the Document to follow them.
ObjPtr Obj::veld(const std::string& sleutel) const {
  auto it = woorden.find(sleutel);
  return it == woorden.end() ? nullptr : it->second;
}

ObjPtr maak_null() { return std::make_shared<Obj>(); }
ObjPtr maak_bool(bool b) {
  auto o = std::make_shared<Obj>();
  o->soort = Soort::Bool;
  o->waarheid = b;
  return o;
}
ObjPtr maak_getal(double g) {
  auto o = std::make_shared<Obj>();
  o->soort = Soort::Getal;
  o->getal = g;
  // The size test also turns down infinity, which equals its own floor.
  o->geheel = std::floor(g) == g && std::fabs(g) < 1e15;
  return o;
}
// Objects are made on first use, in blocks of 256, so a document pays only for the parts of the
// range it touches. The range test is written negated so that NaN fails it too.
ObjPtr GedeeldeWaarden::getal(double v) {
  // Not -0: its sign is part of what was written.
  if (!(v >= laagste && v < laagste + blokken * blok) || std::floor(v) != v || (v == 0 && std::signbit(v))) return nullptr;
  // The range starts at -1024, so -1024 has index 0; 612 has index 1636, which is block 6, slot
  // 100.
  const auto i = static_cast<size_t>(static_cast<int>(v) - laagste);
  if (blokken_.empty()) blokken_.resize(blokken);
  auto& b = blokken_[i / blok];
  if (!b) b = std::make_unique<ObjPtr[]>(blok);
  ObjPtr& o = b[i % blok];
  if (!o) o = maak_getal(v);
  return o;
}

// A full pool still answers for the names it holds; only new ones get nullptr.
ObjPtr GedeeldeWaarden::naam(const std::string& n) {
  if (auto it = namen_.find(n); it != namen_.end()) return it->second;
  if (namen_.size() >= max_namen) return nullptr;
  return namen_.emplace(n, maak_naam(n)).first->second;
}

ObjPtr GedeeldeWaarden::verwijzing(uint32_t num, uint16_t gen) {
  // gen fills the low 16 bits, so no two pairs share a key: 12 0 becomes 786432. The cast comes
  // before the shift, or the high bits of num would be lost.
  const uint64_t sleutel = static_cast<uint64_t>(num) << 16 | gen;
  if (auto it = verwijzingen_.find(sleutel); it != verwijzingen_.end()) return it->second;
  if (verwijzingen_.size() >= max_verwijzingen) return nullptr;
  return verwijzingen_.emplace(sleutel, maak_verwijzing(num, gen)).first->second;
}

ObjPtr maak_tekst(std::string s) {
  auto o = std::make_shared<Obj>();
  o->soort = Soort::Tekst;
  o->tekst = std::move(s);
  return o;
}
ObjPtr maak_naam(std::string s) {
  auto o = std::make_shared<Obj>();
  o->soort = Soort::Naam;
  o->tekst = std::move(s);
  return o;
}
ObjPtr maak_rij() {
  auto o = std::make_shared<Obj>();
  o->soort = Soort::Rij;
  return o;
}
ObjPtr maak_woordenboek() {
  auto o = std::make_shared<Obj>();
  o->soort = Soort::Woordenboek;
  return o;
}
ObjPtr maak_verwijzing(uint32_t num, uint16_t gen) {
  auto o = std::make_shared<Obj>();
  o->soort = Soort::Verwijzing;
  o->num = num;
  o->gen = gen;
  return o;
}

// Copies the node with its child pointers, then replaces each child by a copy of its own.
// References are copied as references, not followed, and an object held in two places becomes two
// objects.
ObjPtr kopie_diep(const ObjPtr& o, int diepte) {
  if (!o) return nullptr;
  auto k = std::make_shared<Obj>(*o);
  // Past the limit the recursion stops, and this copy still points to the source's children.
  if (diepte > max_diepte) return k;
  for (auto& e : k->rij) e = kopie_diep(e, diepte + 1);
  for (auto& [s, w] : k->woorden) w = kopie_diep(w, diepte + 1);
  return k;
}

namespace {
// Per byte: 1 white space, 2 a delimiter.
constexpr auto tekenklassen = [] {
  std::array<uint8_t, 256> t{};
  for (unsigned char c : {0, 9, 10, 12, 13, 32}) t[c] = 1;
  for (unsigned char c : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'}) t[c] = 2;
  return t;
}();
}  // namespace

bool is_spatie(unsigned char c) { return tekenklassen[c] == 1; }
bool is_scheiding(unsigned char c) { return tekenklassen[c] == 2; }

// Skips comments as well as white space. A comment stops before its line end, which the next round
// takes as white space.
void Lezer::spaties() {
  const size_t n = s.size();
  while (pos < n) {
    const unsigned char c = s[pos];
    if (tekenklassen[c] == 1) {
      ++pos;
    } else if (c == '%') {
      while (pos < n && s[pos] != '\n' && s[pos] != '\r') ++pos;
    } else {
      break;
    }
  }
}

// The result points into s and is empty only at the end of the data; otherwise pos moves by at
// least one byte, which loops over tokens rely on to finish.
std::string_view Lezer::woord_zicht() {
  spaties();
  const size_t n = s.size();
  if (pos >= n) return {};
  const unsigned char c = s[pos];
  const size_t b = pos;
  // Pairs are tested before single delimiters, or "<<" would come back as two tokens.
  if ((c == '<' || c == '>') && pos + 1 < n && s[pos + 1] == c) {
    pos += 2;
    return s.substr(b, 2);
  }
  if (c == '[' || c == ']' || c == '{' || c == '}' || c == '(' || c == ')' || c == '<' || c == '>') {
    ++pos;
    return s.substr(b, 1);
  }
  // The slash is a delimiter itself, so it is stepped over before the loop that stops at
  // delimiters. A bare "/" is a token of one byte.
  if (c == '/') ++pos;
  while (pos < n && tekenklassen[static_cast<unsigned char>(s[pos])] == 0) ++pos;
  if (pos == b) {  // a lone delimiter we do not know
    ++pos;
  }
  return s.substr(b, pos - b);
}

// Puts pos back to where it was before the white space, not just before the token.
std::string Lezer::kijk_woord() {
  size_t p = pos;
  std::string w(woord_zicht());
  pos = p;
  return w;
}

// Digits only, so a signed number can never start a reference. The limit of 12 keeps the sum in
// geheel_getal far from overflow.
static bool is_geheel_getal(std::string_view w) {
  if (w.empty() || w.size() > 12) return false;
  for (char c : w)
    if (c < '0' || c > '9') return false;
  return true;
}

// The value of a token of at most 12 digits.
static unsigned long long geheel_getal(std::string_view w) {
  unsigned long long v = 0;
  for (char c : w) v = v * 10 + static_cast<unsigned>(c - '0');
  return v;
}

// For "-12.5" the sign is noted, heel becomes 12, the point clears geheel and the fraction adds 5
// * 0.1, giving -12.5. "--5" gives 5, and "12abc" gives 12.
static double lees_getal(std::string_view w, bool& ok, bool& geheel) {
  // PDF numbers: optional sign, digits, one point. Lenient like PDFium: stray
  // characters end the number, several signs are tolerated.
  size_t i = 0;
  bool negatief = false;
  while (i < w.size() && (w[i] == '+' || w[i] == '-')) {
    if (w[i] == '-') negatief = !negatief;
    ++i;
  }
  bool cijfers = false;
  geheel = true;
  // Up to 15 digits the sums are whole numbers below 2^53, the same in an
  // integer as in a double.
  uint64_t heel = 0;
  const size_t begin = i;
  while (i < w.size() && i - begin < 15 && w[i] >= '0' && w[i] <= '9') heel = heel * 10 + static_cast<unsigned>(w[i++] - '0');
  double v = static_cast<double>(heel);
  cijfers = i > begin;
  // Digits past the fifteenth are summed as doubles and may round.
  while (i < w.size() && w[i] >= '0' && w[i] <= '9') {
    v = v * 10 + (w[i] - '0');
    ++i;
    cijfers = true;
  }
  if (i < w.size() && w[i] == '.') {
    // The point alone decides this: "5." is not geheel, though its value is whole.
    geheel = false;
    ++i;
    double f = 0.1;
    while (i < w.size() && w[i] >= '0' && w[i] <= '9') {
      v += (w[i] - '0') * f;
      f *= 0.1;
      ++i;
      cijfers = true;
    }
  }
  // A bare sign or point also counts as a number, of value 0.
  ok = cijfers || (i == w.size() && i > 0 && (w.back() == '.' || w.back() == '-' || w.back() == '+'));
  // A run of digits long enough to overflow to infinity reads as 0.
  if (!std::isfinite(v)) v = 0;
  return negatief ? -v : v;
}

std::string Lezer::lees_letterlijk() {
  std::string uit;
  lees_letterlijk(uit);
  return uit;
}

// The opening parenthesis is already taken, so niveau starts at 1. Balanced inner parentheses are
// part of the text; data that ends early gives what was read so far.
void Lezer::lees_letterlijk(std::string& uit) {
  uit.clear();
  int niveau = 1;
  while (pos < s.size()) {
    char c = s[pos++];
    if (c == '\\') {
      if (pos >= s.size()) break;
      char e = s[pos++];
      switch (e) {
        case 'n': uit += '\n'; break;
        case 'r': uit += '\r'; break;
        case 't': uit += '\t'; break;
        case 'b': uit += '\b'; break;
        case 'f': uit += '\f'; break;
        // A backslash before a line end joins the lines and adds nothing; CR LF counts as one line
        // end.
        case '\r':
          if (pos < s.size() && s[pos] == '\n') ++pos;
          break;
        case '\n': break;
        default:
          if (e >= '0' && e <= '7') {
            int v = e - '0';
            // At most three octal digits in all: \053 gives 43, a plus sign, and \777 gives 511,
            // cut to 255.
            for (int k = 0; k < 2 && pos < s.size() && s[pos] >= '0' && s[pos] <= '7'; ++k) v = v * 8 + (s[pos++] - '0');
            uit += static_cast<char>(v & 0xFF);
          } else {
            // Any other escaped character stands for itself, so \( and \) add a parenthesis
            // without changing niveau.
            uit += e;
          }
      }
    } else if (c == '(') {
      ++niveau;
      uit += c;
    } else if (c == ')') {
      if (--niveau == 0) break;
      uit += c;
    } else {
      uit += c;
    }
  }
}

std::string Lezer::lees_hex() {
  std::string uit;
  lees_hex(uit);
  return uit;
}

// half holds the first digit of a pair, or -1 between pairs. Characters that are not hex digits
// are skipped, even within a pair.
void Lezer::lees_hex(std::string& uit) {
  uit.clear();
  int half = -1;
  while (pos < s.size()) {
    char c = s[pos++];
    if (c == '>') break;
    int v = utf8::hexcijfer(c);
    if (v < 0) continue;
    if (half < 0) {
      half = v;
    } else {
      uit += static_cast<char>(half * 16 + v);
      half = -1;
    }
  }
  // An odd last digit is taken as if a 0 followed: 48656 gives the bytes 48 65 60.
  if (half >= 0) uit += static_cast<char>(half * 16);
}

std::string naam_uit(std::string_view w) {
  std::string uit;
  naam_uit(w, uit);
  return uit;
}

// Drops the first character unseen, so w must still have its slash.
void naam_uit(std::string_view w, std::string& uit) {
  uit.clear();
  if (w.find('#') == std::string_view::npos) {
    if (!w.empty()) uit.assign(w.substr(1));
    return;
  }
  for (size_t i = 1; i < w.size(); ++i) {
    // Both digits must be there, or the # stays as written: /A#20B gives "A B", while /A#2 gives
    // "A#2".
    if (w[i] == '#' && i + 2 < w.size() && utf8::hexcijfer(w[i + 1]) >= 0 && utf8::hexcijfer(w[i + 2]) >= 0) {
      uit += static_cast<char>(utf8::hexcijfer(w[i + 1]) * 16 + utf8::hexcijfer(w[i + 2]));
      i += 2;
    } else {
      uit += w[i];
    }
  }
}

// On a word that starts no object, a closing bracket included, the answer is nullptr with pos at
// that word, so the caller can read it. The containers below compare pos before and after to tell
// whether anything was taken.
ObjPtr Lezer::lees_object(int diepte) {
  if (diepte > max_diepte) return nullptr;
  spaties();
  if (pos >= s.size()) return nullptr;
  char c = s[pos];
  if (c == '(') {
    ++pos;
    return maak_tekst(lees_letterlijk());
  }
  // A single "<" opens a hex string; "<<" goes on to the tokens below.
  if (c == '<' && !(pos + 1 < s.size() && s[pos + 1] == '<')) {
    ++pos;
    auto o = maak_tekst(lees_hex());
    o->hex = true;
    return o;
  }
  size_t begin = pos;
  const std::string_view w = woord_zicht();
  if (w.empty()) return nullptr;
  if (w == "[") {
    auto r = maak_rij();
    while (true) {
      spaties();
      if (pos >= s.size()) break;
      if (s[pos] == ']') {
        ++pos;
        break;
      }
      size_t voor = pos;
      auto e = lees_object(diepte + 1);
      if (!e) {
        // Nothing was taken, so one byte is skipped to keep the loop moving: in [x1] the x is
        // dropped and 1 is read.
        if (pos == voor) ++pos;
        // At the deepest level no element can be read, so the array is given up; an empty one
        // there still succeeds.
        if (diepte + 1 > max_diepte) return nullptr;
        continue;
      }
      r->rij.push_back(std::move(e));
    }
    return r;
  }
  if (w == "<<") {
    auto d = maak_woordenboek();
    while (true) {
      spaties();
      if (pos >= s.size()) break;
      if (s[pos] == '>' && pos + 1 < s.size() && s[pos + 1] == '>') {
        pos += 2;
        break;
      }
      size_t voor = pos;
      const std::string_view sleutel = woord_zicht();
      if (sleutel.empty() || sleutel[0] != '/') {
        // A dictionary without its ">>" ends here, and the keyword is left for the caller to read.
        if (sleutel == "endobj" || sleutel == "stream") {
          pos = voor;
          break;
        }
        if (pos == voor) ++pos;
        continue;
      }
      size_t na_sleutel = pos;
      auto waarde = lees_object(diepte + 1);
      if (!waarde) {
        if (diepte + 1 > max_diepte) return nullptr;
        if (pos == na_sleutel) break;
        continue;
      }
      // sleutel is a view into s, so it still holds after the value was read. A repeated key keeps
      // its last value.
      d->woorden[naam_uit(sleutel)] = std::move(waarde);
    }
    return d;
  }
  if (w[0] == '/') {
    std::string n = naam_uit(w);
    if (gedeeld)
      if (auto o = gedeeld->naam(n)) return o;
    return maak_naam(std::move(n));
  }
  if (w == "true") return maak_bool(true);
  if (w == "false") return maak_bool(false);
  if (w == "null") return maak_null();
  if ((w[0] >= '0' && w[0] <= '9') || w[0] == '-' || w[0] == '+' || w[0] == '.') {
    if (is_geheel_getal(w)) {
      // Possibly "num gen R".
      size_t na = pos;
      const std::string_view w2 = woord_zicht();
      if (is_geheel_getal(w2)) {
        const std::string_view w3 = woord_zicht();
        if (w3 == "R") {
          const unsigned long long num = geheel_getal(w), gen = geheel_getal(w2);
          // Numbers too large for a reference still use up all three tokens and give a null
          // object: 7 70000 R does so.
          if (num < 0xFFFFFFFFull && gen <= 0xFFFF) {
            if (gedeeld)
              if (auto o = gedeeld->verwijzing(static_cast<uint32_t>(num), static_cast<uint16_t>(gen))) return o;
            return maak_verwijzing(static_cast<uint32_t>(num), static_cast<uint16_t>(gen));
          }
          return maak_null();
        }
      }
      // No reference after all, so the words looked at are given back: 1 2 3 gives 1, and the next
      // call starts at 2.
      pos = na;
    }
    bool ok = false, geheel = false;
    double v = lees_getal(w, ok, geheel);
    // A pooled number is marked geheel, so one written with a point, such as 5.0, must not come
    // from the pool.
    if (gedeeld && geheel)
      if (auto o = gedeeld->getal(v)) return o;
    auto o = maak_getal(v);
    // Whole by value is not enough: 5.0 has to be written without a point as well.
    o->geheel = geheel && o->geheel;
    return o;
  }
  // A keyword where an object was expected.
  pos = begin;
  return nullptr;
}

bool Lezer::lees_als_getal(double& v) {
  const std::string_view w = woord_zicht();
  if (is_geheel_getal(w)) {
    // A reference's second word is digits too: most numbers are not
    // followed by one.
    const size_t na = pos;
    spaties();
    // The order matters, as each woord_zicht call takes a token: first the second number, then the
    // R. The digit test ahead of them spares most numbers that scan.
    if (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && is_geheel_getal(woord_zicht()) && woord_zicht() == "R")
      return false;
    pos = na;
  }
  bool ok = false, geheel = false;
  v = lees_getal(w, ok, geheel);
  return true;
}

// Does not follow references: one gives standaard, so resolve the object first.
double getal_van(const ObjPtr& o, double standaard) {
  if (!o) return standaard;
  if (o->soort == Soort::Getal) return o->getal;
  return standaard;
}

// Values within range are cut towards zero: -3.7 gives -3.
int naar_int(double v, int standaard) {
  if (std::isnan(v)) return standaard;
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

uint64_t naar_index(double v) {
  // Negated so that NaN gives 0 as well.
  if (!(v > 0)) return 0;
  if (v >= 9007199254740992.0) return 9007199254740992ull;
  return static_cast<uint64_t>(v);
}

// Any two opposite corners will do: [612 792 0 0] gives links 0, onder 0, rechts 612, boven 792. r
// is written only once all four numbers are found; further elements are ignored.
bool rechthoek_van(Document& doc, const ObjPtr& o, Rechthoek& r) {
  auto rij = doc.los(o);
  if (!rij || rij->soort != Soort::Rij || rij->rij.size() < 4) return false;
  double v[4];
  for (int i = 0; i < 4; ++i) {
    auto e = doc.los(rij->rij[i]);
    if (!e || e->soort != Soort::Getal) return false;
    v[i] = e->getal;
  }
  r.links = std::min(v[0], v[2]);
  r.rechts = std::max(v[0], v[2]);
  r.onder = std::min(v[1], v[3]);
  r.boven = std::max(v[1], v[3]);
  return true;
}

Matrix matrix_van(Document& doc, const ObjPtr& o) {
  Matrix m;
  auto rij = doc.los(o);
  if (!rij || rij->soort != Soort::Rij || rij->rij.size() < 6) return m;
  double v[6];
  // An element that is not a number takes the identity's value at its place, 1 for a and d and 0
  // elsewhere. An array that is too short gives the whole identity.
  for (int i = 0; i < 6; ++i) v[i] = getal_van(doc.los(rij->rij[i]), i == 0 || i == 3 ? 1 : 0);
  m.a = v[0];
  m.b = v[1];
  m.c = v[2];
  m.d = v[3];
  m.e = v[4];
  m.f = v[5];
  return m;
}

// PDFDocEncoding bytes 0x18-0x1F and 0x80-0x9F differ from Latin-1.
static const char16_t pdfdoc_hoog[32] = {0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044,
                                         0x2039, 0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018,
                                         0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160,
                                         0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0xFFFD};
static const char16_t pdfdoc_laag[8] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};

// U+1F600 less 0x10000 is 0xF600; its top ten bits give D83D and its low ten DE00. Lone surrogates
// pass unchanged, and values above U+10FFFF become U+FFFD.
void voeg_utf16_toe(std::u16string& uit, char32_t c) {
  if (c >= 0x10000 && c <= 0x10FFFF) {
    c -= 0x10000;
    uit += static_cast<char16_t>(0xD800 + (c >> 10));
    uit += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else if (c < 0x10000) {
    uit += static_cast<char16_t>(c);
  } else {
    uit += u'\uFFFD';
  }
}

std::u16string naar_utf16(const std::u32string& s) {
  std::u16string uit;
  for (char32_t c : s) voeg_utf16_toe(uit, c);
  return uit;
}

// The leading bytes choose the encoding, and without a known mark each byte is one PDFDocEncoding
// character. The marks themselves are not part of the result.
std::u16string tekst_naar_utf16(std::string_view t) {
  std::u16string uit;
  if (t.size() >= 2 && static_cast<unsigned char>(t[0]) == 0xFE && static_cast<unsigned char>(t[1]) == 0xFF) {
    // Units are copied as they are, so surrogate pairs stay whole; an odd last byte is dropped.
    for (size_t i = 2; i + 1 < t.size(); i += 2)
      uit += static_cast<char16_t>((static_cast<unsigned char>(t[i]) << 8) | static_cast<unsigned char>(t[i + 1]));
    return uit;
  }
  if (t.size() >= 2 && static_cast<unsigned char>(t[0]) == 0xFF && static_cast<unsigned char>(t[1]) == 0xFE) {
    for (size_t i = 2; i + 1 < t.size(); i += 2)
      uit += static_cast<char16_t>((static_cast<unsigned char>(t[i + 1]) << 8) | static_cast<unsigned char>(t[i]));
    return uit;
  }
  if (t.size() >= 3 && static_cast<unsigned char>(t[0]) == 0xEF && static_cast<unsigned char>(t[1]) == 0xBB &&
      static_cast<unsigned char>(t[2]) == 0xBF) {
    size_t i = 3;
    while (i < t.size()) {
      unsigned char c = t[i];
      char32_t cp;
      int n;
      // The lead byte gives the length and the first bits, and each later byte adds six: E2 82 AC
      // grows from 2 to 0x82 to 0x20AC.
      if (c < 0x80) { cp = c; n = 1; }
      else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
      else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
      else if ((c >> 3) == 30) { cp = c & 0x07; n = 4; }
      else { uit += u'\uFFFD'; ++i; continue; }
      // A sequence cut off by the end gives one U+FFFD, and the bytes left are dropped.
      if (i + n > t.size()) { uit += u'\uFFFD'; break; }
      bool ok = true;
      for (int k = 1; k < n; ++k) {
        unsigned char d = t[i + k];
        if ((d >> 6) != 2) { ok = false; break; }
        cp = (cp << 6) | (d & 0x3F);
      }
      // Only the lead byte is given up, so reading resumes at the next one: E2 41 42 gives U+FFFD,
      // A, B.
      if (!ok) { uit += u'\uFFFD'; ++i; continue; }
      voeg_utf16_toe(uit, cp);
      i += n;
    }
    return uit;
  }
  for (unsigned char c : t) {
    if (c >= 0x18 && c <= 0x1F) uit += pdfdoc_laag[c - 0x18];
    else if (c >= 0x80 && c <= 0x9F) uit += pdfdoc_hoog[c - 0x80];
    else if (c == 0xAD) uit += u'\uFFFD';
    else uit += static_cast<char16_t>(c);
  }
  return uit;
}

// Plain bytes are used only where tekst_naar_utf16 reads them back unchanged; one other character
// puts the whole string in UTF-16. An empty string stays empty, without a mark.
std::string utf16_naar_pdf_tekst(std::u16string_view s) {
  bool ascii = true;
  for (char16_t c : s)
    if (c >= 0x7F || (c < 0x20 && c != '\n' && c != '\r' && c != '\t')) ascii = false;
  std::string uit;
  if (ascii) {
    for (char16_t c : s) uit += static_cast<char>(c);
    return uit;
  }
  uit = "\xFE\xFF";
  for (char16_t c : s) {
    // High byte first, to match the mark: U+00E9 alone gives FE FF 00 E9.
    uit += static_cast<char>(c >> 8);
    uit += static_cast<char>(c & 0xFF);
  }
  return uit;
}

}  // namespace pdfmotor
