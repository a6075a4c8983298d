#pragma once
// The reading window's portable rules: find over the edit control's UTF-16
// text, the proposed row of the heading and page lists, the selection of a
// page-mark line, and the file names proposed when saving or mailing.
// Positions are UTF-16 code-unit offsets, the unit of EM_GETSEL/EM_SETSEL.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vensters/leesvenster.h"

// The text as UTF-16 with every character replaced by its simple lower-case
// form where that form has the same UTF-16 length; the result always has the
// UTF-16 length of the text, so offsets in it are offsets in the text.
std::u16string kleine_letter_utf16(std::string_view utf8);
std::u16string kleine_letter_utf16(std::u16string_view tekst);

// The search term as the user typed it, with Unicode white space cut off
// both ends; empty means "do not search".
std::string zoekterm_van_invoer(std::string_view invoer);

// The start of the first match of term in tekst (both already lower-cased),
// starting from the selection s..e. Forward: a new search begins at s, find
// next at e, and wraps to the start. Backward: the nearest match before s,
// then wrapping from the end down to s. Nothing when there is no match or
// the term is empty.
std::optional<std::size_t> zoek_treffer(std::u16string_view tekst, std::u16string_view term,
                                        std::size_t s, std::size_t e, bool vooruit, bool nieuw);

// Where a found match stands: its number among all matches of the term and
// how many there are, whether the search went round the end (or, backward,
// the top) to reach it, and whether it is the last one in the direction of
// the search. The match at treffer was found from the selection s..e as
// zoek_treffer does.
struct Zoekplek {
  std::size_t nummer = 0, aantal = 0;
  bool rond = false, laatste = false;
};
Zoekplek zoek_plek(std::u16string_view tekst, std::u16string_view term, std::size_t treffer, std::size_t s,
                   std::size_t e, bool vooruit, bool nieuw);
// What the reading window says after a match: "ZoekenTreffer" with the
// number and count, then that the search went round ("ZoekenRondBegin",
// "ZoekenRondEinde"), else that this is the last (or, backward, the first)
// of several ("ZoekenLaatste", "ZoekenEerste").
std::string zoek_melding(const Zoekplek& plek, bool vooruit);

// The notice for pages without text (their numbers in lijst): when text
// recognition could not run, its reason first, then what else may help;
// otherwise that they may hold pictures or handwriting ("LezenScanTekst").
std::string scan_zonder_tekst_uitleg(const std::string& herkenning_fout, const std::string& lijst);

// The row to propose in a list of starts (ascending): the last start at or
// before s, the first row when s lies before all of them. 0 for an empty list.
std::size_t voorgestelde_rij(const std::vector<std::uint64_t>& begins, std::uint64_t s);

// The line of the page list: "PaginaVan" with n and N in decimal.
std::string pagina_regel(std::uint64_t n, std::uint64_t aantal);

// The selection of the line that starts at begin: up to the first CR or LF
// after it, or the end of the text. Independent of the interface language.
std::pair<std::size_t, std::size_t> regel_selectie(std::u16string_view tekst, std::size_t begin);

// The last path component of a title (after the last \ or /).
std::string_view laatste_component(std::string_view titel);
// The component's extension without the dot ("" when it has none; a full
// stop at the start of the component does not start an extension).
std::string_view extensie_van(std::string_view naam);
// The title's file stem: the title without the extension of its last
// component (and without a trailing full stop); the whole title when that
// leaves nothing. A title is a name, not a path: a slash or backslash in it
// stays part of the stem ("Brief 1/2.pdf" gives "Brief 1/2").
std::string bestandsstam(std::string_view titel);
// The proposed name to save under: the title's last component with its
// extension replaced by ext, or ".ext" added when it has none. Characters
// a file name cannot hold become hyphens, and an empty name becomes "document".
std::string voorstel_opslagnaam(std::string_view titel, std::string_view ext);
// The file stem with \ / : * ? " < > | (and control characters) replaced by
// hyphens, for mailing; "document" when nothing but white space is left.
std::string veilige_bestandsnaam(std::string_view titel);
// Whether the path's extension is "pdf" in any case.
bool is_pdf_naam(std::string_view pad);
// The source file only when its last path component is a PDF name: not empty,
// not "..", a dot that is not its first character, and exactly "pdf" in any
// case after the last dot. Path and gekozen stay as they are.
std::optional<Bronbestand> alleen_pdf(const std::optional<Bronbestand>& bron);

// The bytes of a saved text file: a UTF-8 byte-order mark and the text.
std::string tekstbestand_inhoud(std::string_view tekst);

// The save dialog's filter for a document's page images, in the form of
// openfilter(): a searchable PDF first, then TIFF (every page), PNG, JPG,
// BMP and GIF.
std::string beeldfilter();

#include "vensters/delen/regels.h"

// The reading window's layout for a client size W x H at a DPI, with the
// measured text width of each button in row order: heading line, status
// line, the buttons in rows that wrap when a button would pass the right
// margin (a button first in its row stays there however wide), and the text
// field below them, at least 60 (scaled) high.
struct LeesIndeling {
  Rechthoek kopregel, statusregel, tekstvak;
  std::vector<Rechthoek> knoppen;
  bool operator==(const LeesIndeling&) const = default;
};
LeesIndeling leesvenster_indelen(int breedte, int hoogte, int dpi, const std::vector<int>& tekstbreedtes);

// The text size after Groter (+1), Kleiner (-1) or NormaleGrootte (0), over
// the steps 10, 12, 14, 16, 18, 20, 24, 28, 32 and 36 points.
int nieuwe_tekstgrootte(int huidig, int richting);

// The status line after a document was shown: pages (when it has page
// marks), headings (always) and form fields (when any), joined by "  ·  ".
std::string leessamenvatting(std::uint64_t paginas, std::uint64_t koppen, std::uint64_t invulvelden);
