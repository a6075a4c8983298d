// PDF objects and their bytes, the tokenizer, matrices and rectangles, and
// the small helpers that read numbers and strings from objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pdfmotor {

// Objects and forms nest at most this deep, so a hostile file cannot exhaust
// the stack.
inline constexpr int max_diepte = 64;

enum class Soort : uint8_t { Null, Bool, Getal, Tekst, Naam, Rij, Woordenboek, Stroom, Verwijzing };

struct Obj;
using ObjPtr = std::shared_ptr<Obj>;

// The bytes of a loaded file: a copy of its own, or a buffer the caller
// keeps alive while the document is open (PDFium's rule for a document
// loaded from memory), which is then not copied at all.
class Bestandsbytes {
 public:
  explicit Bestandsbytes(std::string eigen) : eigen_(std::move(eigen)), bytes_(eigen_) {}
  explicit Bestandsbytes(std::string_view geleend) : bytes_(geleend) {}
  Bestandsbytes(const Bestandsbytes&) = delete;
  Bestandsbytes& operator=(const Bestandsbytes&) = delete;
  std::string_view bytes() const { return bytes_; }

 private:
  std::string eigen_;
  std::string_view bytes_;
};

// A stream's bytes: either its own, or a slice of the loaded file that it
// shares with the document. Streams read as stored (not decrypted) take the
// slice, so a file full of page images is held once, not once more in the
// object cache. The slice keeps the file's own copy alive, so an object may
// outlive its document (copies into another document do); a borrowed
// buffer lives as long as the caller keeps it.
class Stroomdata {
 public:
  Stroomdata() = default;
  Stroomdata(std::string s) : eigen_(std::move(s)) {}
  Stroomdata& operator=(std::string s) {
    eigen_ = std::move(s);
    bestand_.reset();
    deel_ = {};
    return *this;
  }
  static Stroomdata deel_van(std::shared_ptr<const Bestandsbytes> bestand, size_t begin, size_t lengte) {
    Stroomdata d;
    d.deel_ = bestand->bytes().substr(begin, lengte);
    d.bestand_ = std::move(bestand);
    return d;
  }
  std::string_view view() const { return bestand_ ? deel_ : std::string_view(eigen_); }
  operator std::string_view() const { return view(); }
  size_t size() const { return view().size(); }
  bool empty() const { return view().empty(); }
  void clear() { *this = std::string(); }
  // The file's bytes this slice points into, or nullptr for bytes of its own.
  const Bestandsbytes* gedeeld_bestand() const { return bestand_.get(); }

 private:
  std::string eigen_;
  std::shared_ptr<const Bestandsbytes> bestand_;
  std::string_view deel_;
};

struct Obj {
  Soort soort = Soort::Null;
  bool waarheid = false;
  bool geheel = false;  // number written without a fraction
  bool hex = false;     // string written in hex form
  double getal = 0;
  std::string tekst;  // string bytes, or the name without its slash
  std::vector<ObjPtr> rij;
  std::map<std::string, ObjPtr> woorden;  // dictionary, also of a stream
  Stroomdata data;                        // a stream's bytes as stored (still filtered)
  uint32_t num = 0;                       // reference
  uint16_t gen = 0;

  bool is(Soort s) const { return soort == s; }
  bool is_naam(std::string_view n) const { return soort == Soort::Naam && tekst == n; }
  bool is_woordenboek() const { return soort == Soort::Woordenboek || soort == Soort::Stroom; }
  ObjPtr veld(const std::string& sleutel) const;  // without resolving
};

ObjPtr maak_null();
ObjPtr maak_bool(bool b);
ObjPtr maak_getal(double g);
ObjPtr maak_tekst(std::string s);
ObjPtr maak_naam(std::string s);
ObjPtr maak_rij();
ObjPtr maak_woordenboek();
ObjPtr maak_verwijzing(uint32_t num, uint16_t gen);
ObjPtr kopie_diep(const ObjPtr& o, int diepte = 0);

// The whole numbers, names and references of a document's objects, each
// value one object that every place holding it shares: a font's widths, a
// page's rectangle or the /Type of every dictionary then cost a pointer
// each, not an object. Nothing changes a parsed number, name or reference
// in place (setters put a new object in its stead), so sharing is safe; a
// document's objects are read by one thread at a time, so the pool needs no
// lock. Each answer is nullptr where the value is not shared (the caller
// then makes an object of its own).
class GedeeldeWaarden {
 public:
  ObjPtr getal(double v);  // whole numbers in the shared range
  ObjPtr naam(const std::string& n);
  ObjPtr verwijzing(uint32_t num, uint16_t gen);

 private:
  static constexpr int laagste = -1024, blok = 256, blokken = (65536 - laagste) / blok;
  // A hostile file's endless distinct names or references are not all kept.
  static constexpr size_t max_namen = 1 << 16, max_verwijzingen = 1 << 20;
  std::vector<std::unique_ptr<ObjPtr[]>> blokken_;
  std::unordered_map<std::string, ObjPtr> namen_;
  std::unordered_map<uint64_t, ObjPtr> verwijzingen_;
};

// Tokens and objects from bytes.
struct Lezer {
  std::string_view s;
  size_t pos = 0;
  GedeeldeWaarden* gedeeld = nullptr;  // numbers, names and references from here, if set
  void spaties();
  bool einde() const { return pos >= s.size(); }
  // One token: numbers, names, keywords as text; delimiters "[", "]", "<<", ">>", "{", "}".
  // Strings come back through lees_object. woord_zicht gives the token as
  // the bytes it is in s, without a copy.
  std::string_view woord_zicht();
  std::string woord() { return std::string(woord_zicht()); }
  std::string kijk_woord();
  ObjPtr lees_object(int diepte = 0);  // nullptr at the end or on garbage
  std::string lees_letterlijk();       // after "("
  std::string lees_hex();              // after "<"
  // The same into a string that keeps its room from use to use.
  void lees_letterlijk(std::string& uit);
  void lees_hex(std::string& uit);
  // At a token that begins as a number does (a digit, sign or point): the
  // number lees_object makes of it into v, or false for an object reference
  // "num gen R" (whose object lees_object would give). pos after what was read.
  bool lees_als_getal(double& v);
};

// A name's token ("/Name#20x") as the name without its slash, #xx resolved.
std::string naam_uit(std::string_view w);
void naam_uit(std::string_view w, std::string& uit);

bool is_spatie(unsigned char c);
bool is_scheiding(unsigned char c);

// Matrices [a b c d e f] as PDF writes them: x' = a x + c y + e.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  Matrix maal(const Matrix& m) const;  // this then m
  void pas_toe(double x, double y, double& xu, double& yu) const;
  std::optional<Matrix> omgekeerd() const;
};

struct Rechthoek {
  double links = 0, onder = 0, rechts = 0, boven = 0;
};

struct Document;

// Numbers and strings from objects.
double getal_van(const ObjPtr& o, double standaard = 0);
// A number as an int: values beyond the int range are clamped and NaN gives
// standaard (converting those directly is undefined behaviour).
int naar_int(double v, int standaard = 0);
// A number as a non-negative offset or count: negative and NaN give 0, the
// top is clamped at 2^53.
uint64_t naar_index(double v);
bool rechthoek_van(Document& doc, const ObjPtr& o, Rechthoek& r);
Matrix matrix_van(Document& doc, const ObjPtr& o);
std::u16string tekst_naar_utf16(std::string_view pdf_tekst);  // PDFDocEncoding, UTF-16BE or UTF-8 BOM
std::string utf16_naar_pdf_tekst(std::u16string_view s);    // as UTF-16BE with BOM (or plain ASCII)

// UTF-16 from code points.
std::u16string naar_utf16(const std::u32string& s);
void voeg_utf16_toe(std::u16string& uit, char32_t c);

}  // namespace pdfmotor
