// The inside of the PDF engine: objects, documents, fonts, pages and the
// text layer. The exported C layer (fpdf_api.cpp) is a thin wrapper over
// these records and functions; tests call them directly.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pdfmotor {

// Limits that keep hostile files from exhausting the stack, memory or time.
inline constexpr int max_diepte = 64;                        // nesting of objects and forms
inline constexpr size_t max_uitgepakt = 256u * 1024 * 1024;  // bytes after one filter chain
inline constexpr size_t max_operaties = 20'000'000;          // content operators per page
inline constexpr int max_paginas = 1'000'000;

enum class Soort : uint8_t { Null, Bool, Getal, Tekst, Naam, Rij, Woordenboek, Stroom, Verwijzing };

struct Obj;
using ObjPtr = std::shared_ptr<Obj>;

// A stream's bytes: either its own, or a slice of the loaded file that it
// shares with the document. Streams read as stored (not decrypted) take the
// slice, so a file full of page images is held once, not once more in the
// object cache. The slice keeps the file's bytes alive on its own, so an
// object may outlive its document (copies into another document do).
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
  static Stroomdata deel_van(std::shared_ptr<const std::string> bestand, size_t begin, size_t lengte) {
    Stroomdata d;
    d.deel_ = std::string_view(*bestand).substr(begin, lengte);
    d.bestand_ = std::move(bestand);
    return d;
  }
  std::string_view view() const { return bestand_ ? deel_ : std::string_view(eigen_); }
  operator std::string_view() const { return view(); }
  size_t size() const { return view().size(); }
  bool empty() const { return view().empty(); }
  void clear() { *this = std::string(); }
  // The file's bytes this slice keeps alive, or nullptr for bytes of its own.
  const std::string* gedeeld_bestand() const { return bestand_.get(); }

 private:
  std::string eigen_;
  std::shared_ptr<const std::string> bestand_;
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

// Tokens and objects from bytes.
struct Lezer {
  std::string_view s;
  size_t pos = 0;
  void spaties();
  bool einde() const { return pos >= s.size(); }
  // One token: numbers, names, keywords as text; delimiters "[", "]", "<<", ">>", "{", "}".
  // Strings come back through lees_object.
  std::string woord();
  std::string kijk_woord();
  ObjPtr lees_object(int diepte = 0);  // nullptr at the end or on garbage
  std::string lees_letterlijk();       // after "("
  std::string lees_hex();              // after "<"
};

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

// Standard security handler.
struct Beveiliging {
  int v = 0, r = 0, lengte = 40;
  bool aes = false, aes256 = false;
  bool stromen_ook = true;
  bool metadata_ook = true;  // /EncryptMetadata
  uint32_t p = 0xFFFFFFFF;
  std::string sleutel;
  std::string ontsleutel(uint32_t num, uint16_t gen, std::string_view data, bool is_stroom) const;
  std::string versleutel(uint32_t num, uint16_t gen, std::string_view data) const;
};

enum class LaadFout { Geen = 0, Onbekend = 1, Bestand = 2, Formaat = 3, Wachtwoord = 4, Beveiliging = 5 };

struct XrefRegel {
  uint8_t type = 0;  // 1: at an offset, 2: in an object stream
  uint64_t offset = 0;
  uint32_t stroom = 0;
  uint32_t index = 0;
  uint16_t gen = 0;
};

struct PaginaInfo {
  ObjPtr dict;       // the page dictionary itself
  uint32_t num = 0;  // its object number (0 when direct)
  ObjPtr hulpbronnen;
  Rechthoek mediabox, cropbox;
  int draaiing = 0;  // 0, 90, 180, 270
};

struct Lettervormen;

struct Document {
  std::shared_ptr<const std::string> bestand;  // the loaded file, shared with the streams read from it
  std::string_view bytes;                      // its bytes
  size_t basis = 0;  // offset of "%PDF-"
  std::map<uint32_t, XrefRegel> xref;
  ObjPtr trailer;
  std::unordered_map<uint32_t, ObjPtr> cache;
  std::set<uint32_t> bezig;
  std::unordered_map<uint32_t, std::shared_ptr<std::vector<std::pair<uint32_t, ObjPtr>>>> objectstromen;
  std::optional<Beveiliging> beveiliging;
  uint32_t encrypt_num = 0;
  std::vector<PaginaInfo> paginas;
  uint32_t volgende = 1;
  bool cache_geteld = false;  // nieuw_object has looked at the cache's numbers
  bool hersteld = false;
  // The glyph programs read for drawing, by font dictionary, so that every
  // page drawn after the first finds its fonts read and their outlines made.
  std::unordered_map<const Obj*, std::pair<ObjPtr, std::shared_ptr<Lettervormen>>> lettervormen;

  ObjPtr haal(uint32_t num);
  ObjPtr los(const ObjPtr& o);  // resolves a reference, nullptr for null or missing
  ObjPtr in(const ObjPtr& dict, const std::string& sleutel);  // resolved entry
  ObjPtr root();
  uint32_t nieuw_object(ObjPtr o);
};

// Loading. The password may be empty; a wrong password gives LaadFout::Wachtwoord.
std::unique_ptr<Document> laad_document(std::string bytes, std::string_view wachtwoord, LaadFout& fout);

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

// Filters. Returns nullopt when the chain cannot be decoded at all; a damaged
// deflate stream gives what could be decoded. `stop_bij_beeld` leaves
// DCTDecode, JPXDecode, CCITTFaxDecode and JBIG2Decode data in place and
// names the filter in `beeldfilter`.
std::optional<std::string> pak_uit(Document& doc, const ObjPtr& stroom, bool stop_bij_beeld = false,
                                   std::string* beeldfilter = nullptr, ObjPtr* beeldparms = nullptr);
std::optional<std::string> pas_filter_toe(const std::string& naam, std::string_view in, const ObjPtr& parms,
                                          Document* doc);
std::string deflate(std::string_view in);
std::optional<std::string> ccitt_decodeer(std::string_view data, const ObjPtr& parms, Document* doc);

// Crypto used by the security handler.
std::array<uint8_t, 16> md5(std::string_view data);
std::array<uint8_t, 32> sha256(std::string_view data);
std::string sha384_512(std::string_view data, bool is512);
std::string rc4(std::string_view sleutel, std::string_view data);
std::optional<std::string> aes_cbc_ontsleutel(std::string_view sleutel, std::string_view data, bool padding);
std::string aes_cbc_versleutel(std::string_view sleutel, std::string_view iv, std::string_view data, bool padding);

// ---- Fonts -------------------------------------------------------------------

struct CodeBereik {
  uint32_t laag = 0, hoog = 0;
  uint8_t bytes = 1;
};

// The character collections of Chinese, Japanese and Korean fonts.
enum class Verzameling : uint8_t { GB1, CNS1, Japan1, Korea1, Onbekend };
Verzameling verzameling_van(std::string_view ordering);  // "Japan1" and so on

// At most this many characters stand for one code in a ToUnicode map.
inline constexpr size_t max_unicode_per_code = 256;

struct CMap {
  std::vector<CodeBereik> coderuimte;
  struct Cid {
    uint32_t laag, hoog, cid;
    uint8_t bytes;
  };
  std::vector<Cid> cids;
  struct Uni {
    uint32_t laag, hoog;
    uint8_t bytes;
    std::u32string begin;              // for a range: incremented per code
    std::vector<std::u32string> rij;   // for an array range
  };
  std::vector<Uni> unicode;
  bool identiteit = false;
  bool verticaal = false;
  bool unicode_codes = false;  // the codes are UCS-2 or UTF-16 values themselves
  bool voorgedefinieerd = false;  // built in, not embedded
  Verzameling verzameling = Verzameling::Onbekend;
  std::string gebruikt;  // the name after "usecmap", if any
  // Later entries win where ranges overlap; the index (made by orden) finds
  // them without walking every entry.
  struct Index {
    std::vector<uint32_t> volgorde;  // entries by their lowest code
    std::vector<uint32_t> max_hoog;  // the highest code of the entries so far in that order
  };
  Index cid_index, unicode_index;
  void orden();
  // Takes the entries of the CMap this one uses; its own stay in front.
  void gebruik(const CMap& ouder);
  std::optional<std::u32string> zoek_unicode(uint32_t code, uint8_t bytes) const;
  std::optional<uint32_t> zoek_cid(uint32_t code, uint8_t bytes) const;
};
CMap lees_cmap(std::string_view data);

// A predefined CMap by name ("90ms-RKSJ-H", "UniGB-UCS2-H" …) with the CMap
// it uses taken in, from the tables built in; nullptr for a name we do not
// carry. Shared and never changed.
std::shared_ptr<const CMap> voorgedefinieerde_cmap(std::string_view naam);
// The Unicode value of a CID in a collection, 0 when it has none.
char32_t cid_naar_unicode(Verzameling v, uint32_t cid);

struct Lettervormen;

struct Lettertype {
  ObjPtr dict;  // the font dictionary
  std::string basisnaam;
  bool samengesteld = false;
  bool type3 = false;
  ObjPtr type3_procs, type3_hulpbronnen;     // Type 3: glyph procedures and their resources
  std::array<std::string, 256> glyphnamen{};  // simple fonts: glyph names by code
  // simple fonts
  std::array<double, 256> breedte{};      // in thousandths of text space
  std::array<std::u32string, 256> uni{};  // from the encoding
  // composite fonts
  std::shared_ptr<const CMap> codering;  // code to CID; nullptr is Identity-H
  // Where a code has no ToUnicode entry: its CID's value in this collection.
  Verzameling verzameling = Verzameling::Onbekend;
  std::map<uint32_t, double> cid_breedte;
  std::vector<std::pair<std::pair<uint32_t, uint32_t>, double>> cid_bereiken;
  double standaard_breedte = 1000;
  // Vertical writing (an Identity-V or other vertical CMap): per CID range
  // the advance down the column (w1, negative is down) and the position
  // vector from the glyph's origin to the pen (vx, vy), in thousandths; the
  // first range that holds a CID counts. Without one, w1 and vy come from
  // DW2 and vx is half the glyph's width.
  bool verticaal = false;
  struct VerticaleMaat {
    uint32_t laag, hoog;
    double w1, vx, vy;
  };
  std::vector<VerticaleMaat> cid_verticaal;
  double standaard_vy = 880, standaard_w1 = -1000;
  std::shared_ptr<CMap> naar_unicode;
  double stijg = 0.8, daal = -0.2;  // in text space units (per 1 of font size)
  double stamv = 0;
  int vlaggen = 0;
  Matrix lettermatrix{0.001, 0, 0, 0.001, 0, 0};
  double spatie_breedte = 250;
  int spatie_code = -1;      // simple fonts: the first code whose glyph name is a space
  int standaard_index = -1;  // one of the fourteen standard fonts
  // The glyph outlines for drawing, read when the font is first drawn.
  std::shared_ptr<Lettervormen> vormen;
  bool vormen_gezocht = false;

  struct Code {
    uint32_t code;
    uint8_t bytes;
    double breedte;  // in thousandths
    std::u32string unicode;
    double w1 = 0, vx = 0, vy = 0;  // vertical writing only, in thousandths
  };
  std::vector<Code> ontleed(std::string_view s) const;
  int gewicht() const;
};

std::shared_ptr<Lettertype> laad_lettertype(Document& doc, const ObjPtr& dict);
std::shared_ptr<Lettertype> standaard_lettertype(std::string_view naam);  // for new text objects
uint32_t glyph_naar_unicode(std::string_view naam);
int standaard_letter_index(std::string_view basisnaam);
const char* standaard_letter_naam(int index);  // PostScript name of one of the fourteen
double standaard_breedte_glyph(int index, std::string_view glyph);
// The glyph name of a code in StandardEncoding, or nullptr.
const char* standaard_codering_glyph(int code);
// WinAnsi byte for a Unicode character, or nullopt.
std::optional<uint8_t> winansi_byte(char32_t c);

// ---- Page contents ------------------------------------------------------------

struct Teken {
  std::u32string unicode;
  uint32_t code = 0;
  double x = 0, y = 0;  // the glyph's origin in page space
  // Where the text position stood when the glyph was shown: the origin
  // itself, except in vertical writing, where the glyph hangs from it by
  // its position vector and the pen moves down the column.
  double pen_x = 0, pen_y = 0;
  bool verticaal = false;
  Rechthoek cel;  // vertical writing: the glyph's square in the column
  Matrix matrix;        // text rendering matrix without the font size (Tm x CTM, with Th and Ts)
  double grootte = 0;   // Tf size
  double voortgang = 0; // advance times size; the matrix adds Th
  std::shared_ptr<Lettertype> letter;
  Rechthoek doos;       // box from the font's ascent and descent in page space
  bool onzichtbaar = false;
  // What the text layer needs to place generated spaces: the text-showing
  // operator the character came from (counted per page), the TJ number just
  // before it in that operator (thousandths; 0 when none), the character
  // spacing in page space and the horizontal font size in page space.
  int object = 0;
  double kerning = 0;
  double tekenafstand = 0;
  double grootte_h = 0;
};

struct PadDeel {
  enum Soort : uint8_t { Naar, Lijn, Bezier, Sluit } soort;
  double x[3], y[3];
};

// The box around every point of a path (Bezier control points included);
// an empty path gives a box whose left lies right of its right.
Rechthoek pad_doos(const std::vector<PadDeel>& pad);

struct Kleur {
  double r = 0, g = 0, b = 0;
};

struct Tekening {
  enum Soort : uint8_t { Pad, Beeld } soort = Pad;
  // path
  std::vector<PadDeel> pad;  // in page space
  bool vullen = false, strijken = false, evenoneven = false;
  Kleur vulkleur, lijnkleur;
  double lijndikte = 1;  // in page space
  double alpha_vul = 1, alpha_lijn = 1;
  // image
  ObjPtr beeld;  // the image stream (or an inline image made into a stream)
  Matrix ctm;
  // clip as a bounding box in page space
  std::optional<Rechthoek> knip;
};

struct PaginaObjectSoort {
  int type = 0;  // FPDF_PAGEOBJ_*
};

struct Inhoud {
  std::vector<Teken> tekens;
  std::vector<Tekening> tekeningen;
  std::vector<int> objecten;  // top-level object types in order
};

// Interprets a content stream (the page's, or an appearance stream's) with the
// given resources and starting matrix.
void interpreteer(Document& doc, std::string_view inhoud, const ObjPtr& hulpbronnen, const Matrix& ctm,
                  Inhoud& uit, bool alleen_tekst = false);
std::string pagina_inhoud(Document& doc, const PaginaInfo& p);
Inhoud lees_pagina(Document& doc, const PaginaInfo& p, bool alleen_tekst = false);

// The text layer as PDFium presents it.
struct TekstTeken {
  char32_t unicode = 0;
  bool gemaakt = false;  // a generated space or line break
  int bron = -1;         // index into Inhoud::tekens, -1 for generated characters
  Rechthoek doos;        // loose box
  Rechthoek strak;       // char box
};

struct TekstPagina {
  Inhoud inhoud;
  int draaiing = 0;  // the page's /Rotate: the order of the objects on a line is as shown
  double breedte = 0, hoogte = 0;  // the page's size as shown
  std::vector<TekstTeken> tekens;
};

void bouw_tekstpagina(TekstPagina& tp);
std::u16string begrensde_tekst(const TekstPagina& tp, double links, double boven, double rechts, double onder);

// UTF helpers.
std::u16string naar_utf16(const std::u32string& s);
void voeg_utf16_toe(std::u16string& uit, char32_t c);

}  // namespace pdfmotor
