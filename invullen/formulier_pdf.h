#pragma once
// The fields of a PDF form: read as questions in reading order, and answers
// written back into a copy of the PDF. The PDF library is reached only through
// its function table (documenten/pdfium.h), under its one lock.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documenten/pdfium.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"

enum class VeldSoort : std::uint8_t {
  Tekst = 0,   // text field and signature field
  Vinkje = 1,  // check box
  Rondje = 2,  // radio button group
  Lijst = 3,   // combo box and list box
};
// "Tekst", "Vinkje", "Rondje" or "Lijst".
std::string_view veldsoort_naam(VeldSoort soort);

// One question of a form. Answers are text: a check box "1" or empty, a radio
// group or list the 0-based option index in decimal or empty.
struct Veld {
  std::vector<std::uint32_t> annots;  // widget indices on the page; one per option for a radio group
  std::string naam;                   // fully qualified field name
  std::string vraagtekst;             // the question shown and spoken
  std::vector<std::string> opties;
  std::string waarde;
  std::string boven;                  // text printed above a text field
  std::array<float, 4> rect{};        // left, bottom, right, top in points, top >= bottom
  std::uint32_t pagina = 0;           // 0-based
  float x = 0;                        // left edge
  float y = 0;                        // top edge
  bool meerregelig = false;
  bool verplicht = false;
  bool handtekening = false;
  VeldSoort soort = VeldSoort::Tekst;
};

// The option a radio group's or list's answer names: an unsigned decimal
// number with an optional "+"; none for anything else or an overflow.
std::optional<std::uint64_t> antwoord_index(std::string_view waarde);

// The fields of the PDF in reading order: pages in order, on a page top to
// bottom and left to right in a row. A PDF without a form, or whose fields
// are all read-only, gives an empty list. Failures: the text of
// "LezenGeenPdfium", the system's text for a file that cannot be read, or
// "LezenKapot".
Resultaat<std::vector<Veld>> lees_formuliervelden(const fs::path& pad);
// The same over a PDF in memory; the caller holds pdfium_slot().
Resultaat<std::vector<Veld>> lees_formuliervelden_uit(const PdfiumTabel& tabel, std::string bytes);

// Writes the answers into a copy of the source, as a user would type, tick
// and choose; fields whose answer is unchanged are left alone. The target
// is replaced only once the whole copy is made; the source is never
// changed (it may be the target). Failures: "LezenGeenPdfium", the source's
// read failure, "LezenKapot", "GeenFormulier", "OpslaanMislukt" or the
// system's text for a target that cannot be written.
Resultaat<void> bewaar_formuliervelden(const fs::path& bron, const std::vector<Veld>& velden, const fs::path& doel);
// The filled-in copy as bytes; the caller holds pdfium_slot().
Resultaat<std::string> formulier_met_antwoorden(const PdfiumTabel& tabel, std::string bron,
                                                const std::vector<Veld>& velden);

// The block writer handed to FPDF_SaveAsCopy: FPDF_FILEWRITE first, then the
// bytes it collects.
struct SchrijfBuffer : FPDF_FILEWRITE {
  std::string bytes;
  SchrijfBuffer();
};
int pdf_schrijf_blok(FPDF_FILEWRITE* schrijver, const void* data, unsigned long aantal);
// A document saved whole through a SchrijfBuffer (flags 0); none when the
// library reports failure.
std::optional<std::string> bewaar_document(const PdfiumTabel& tabel, FPDF_DOCUMENT document);

// --- The rules of reading, also used by tests.

// A question text made from a field name ("form1.voornaam_2[0]" gives
// "voornaam"), none when the name says nothing.
std::optional<std::string> leesbare_veldnaam(std::string_view naam);
// The words from the first one that reads as a word, joined by single spaces.
std::string vanaf_eerste_woord(std::string_view tekst);
// A label found on the page without trailing dots, underscores, ellipses and
// colons, from its first real word.
std::string schoon_label(std::string tekst);
// The page text inside the box (left, top, right, bottom in points), with
// control characters as spaces and white space runs as one space.
std::string pagina_tekst_in_vak(decltype(&::FPDFText_GetBoundedText) begrensde_tekst, FPDF_TEXTPAGE tekstpagina,
                                double links, double boven, double rechts, double onder);
// Whether a comes before b on one page: the same row (tops less than 6
// apart) left to right, otherwise the higher one first. Not transitive for
// chains of near rows; the reader sorts with sorteer_leesvolgorde.
bool veld_leesvolgorde(const Veld& a, const Veld& b);
// Sorts one page's fields into rows: by top, a field joining the row while
// its top is within 6 of the row's first top; each row left to right, equal
// left edges in collection order. Equals a stable sort by veld_leesvolgorde
// whenever that comparison is consistent.
void sorteer_leesvolgorde(std::vector<Veld>& velden);
