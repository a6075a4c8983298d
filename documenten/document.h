#pragma once
// The document model: every file, scan and photo the program reads becomes
// one Document, built only through the builder below so that every heading
// and page start is known as an offset in UTF-16 code units, the unit in
// which an edit control counts its selection. The text itself is UTF-8 with
// CR LF line ends.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "documenten/beeld.h"
#include "documenten/gelezen_code.h"
#include "documenten/ocr.h"
#include "documenten/paginabeeld.h"

struct Kop {
  std::string titel;
  std::uint64_t begin = 0;  // UTF-16 offset of the heading line
  std::uint64_t eind = 0;   // just after its last character, before CR LF
};

struct Document {
  std::string titel;
  std::string tekst;
  std::vector<Kop> koppen;
  std::vector<std::uint64_t> paginabegin;          // UTF-16 offsets of page-mark lines
  std::vector<std::uint64_t> paginas_zonder_tekst;  // 1-based
  // Why text recognition could not run on a page (the first reason, such as
  // a missing recognition language); empty when it ran.
  std::string herkenning_fout;
  std::vector<std::string> meldingen;
  std::vector<Paginabeeld> beelden;  // the images of recognised pages, compact
  std::vector<std::uint64_t> beeldpaginas;  // parallel to beelden
  std::vector<std::vector<OcrRegel>> ocr_regels;  // parallel to beelden
  std::vector<GelezenCode> codes;
  std::uint64_t invulvelden = 0;
};

// A document under construction; utf16_lengte is always the UTF-16 length of
// tekst, which only the builder operations extend.
struct DocumentBouwer : Document {
  std::uint64_t utf16_lengte = 0;
};

// UTF-16 length of UTF-8 text, counted from the lead bytes.
std::uint64_t utf16_lengte_van(std::string_view utf8);

DocumentBouwer nieuw_document(std::string_view titel);
// Appends the text and CR LF; returns the line's begin and end (before CR LF).
std::pair<std::uint64_t, std::uint64_t> voeg_regel_toe(DocumentBouwer& b, std::string_view regel);
// The trimmed text as a line followed by an empty line; nothing when empty.
void voeg_alinea_toe(DocumentBouwer& b, std::string_view alinea);
// The heading between empty lines, recorded in koppen.
void voeg_kop_toe(DocumentBouwer& b, std::string_view kop);
// The page mark "Page {0} of {1}" between empty lines, recorded in paginabegin.
void voeg_paginakop_toe(DocumentBouwer& b, std::uint64_t pagina, std::uint64_t aantal);
// Appends a part built apart from an empty document, as though its steps had
// been taken on doel: a part that begins with a heading or a page mark gets
// the empty line before it that doel's text calls for.
void voeg_document_toe(DocumentBouwer& doel, DocumentBouwer&& deel);
// Keeps the picture of a page and the lines read on it, for saving the
// document as PDF or picture, printing and asking about the picture.
void voeg_paginabeeld_toe(DocumentBouwer& b, const Beeld& beeld, std::uint64_t pagina,
                          std::vector<OcrRegel> regels = {});
// The same with the picture packed already (pak_in).
void voeg_paginabeeld_toe(DocumentBouwer& b, Paginabeeld beeld, std::uint64_t pagina, std::vector<OcrRegel> regels);
// Keeps a page with nothing to show (blank, or its picture unreadable) as
// a white sheet of its proportions, so that a saved copy has every page of
// the letter. Sizes that are no positive numbers give an A4 sheet.
void voeg_wit_paginabeeld_toe(DocumentBouwer& b, double breedte, double hoogte, std::uint64_t pagina);

// Drops trailing empty lines (the text ends with at most one CR LF).
Document document_klaar(DocumentBouwer&& b);

// A document of the lines of a plain text (split at LF, a CR before it dropped).
Document document_uit_tekst(std::string_view titel, std::string_view tekst);
// An independent deep copy.
Document kloon_document(const Document& d);

// One line of text as a Word paragraph, for the DOCX writer.
std::string docx_alinea(std::string_view regel);
