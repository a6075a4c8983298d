#pragma once
// The places to fill in of a document without form fields: in a PDF's pages
// (the characters of its text layer as lines, the page drawn in grey at 2
// pixels per point) or in page images with their recognised lines.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "documenten/beeld.h"
#include "documenten/ocr.h"
#include "documenten/paginabeeld.h"
#include "documenten/pdfium.h"
#include "invullen/pagina_recht.h"
#include "invullen/plat.h"
#include "invullen/antwoordplekken.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"

// One character of a PDF text page, its box in page-image pixels (2 per
// point, y downwards).
struct PdfTeken {
  std::uint32_t teken = 0x20;  // a code that is no scalar value is a space
  float links = 0;
  float rechts = 0;
  float boven = 0;
  float onder = 0;
};

// Turns the characters of one text line into a recognised line appended to
// regels (none when no character is visible); the characters are emptied.
// Words split at white space, at gaps wider than 0.6 of the line's height
// and before a check-box character.
void pdf_tekens_naar_regels(std::vector<OcrRegel>& regels, std::vector<PdfTeken>& tekens);

// A place found on a photographed page put upright, moved into the photo:
// the box around its corners there, and how it lies along its baseline
// (SchuinePlek: the left end of its bottom, the direction of its bottom
// there, its length and its height square to that direction).
void zet_plek_in_foto(Plek& plek, const Homografie& naar_foto);

// The pages of a PDF that were recognised as images, as the document keeps
// them: the images, their 1-based page numbers and their lines (parallel).
// Borrowed; all null when there are none.
struct HerkendePaginas {
  const std::vector<Paginabeeld>* beelden = nullptr;
  const std::vector<std::uint64_t>* paginas = nullptr;
  const std::vector<std::vector<OcrRegel>>* regels = nullptr;
  // Reads a check box's option on those pages again (lees_opties_na_vakjes_opnieuw);
  // none, or an empty one: as first recognised.
  const HerkenBeeld* herken = nullptr;
};

// A PDF with pages of text and pages recognised from their image: it is
// filled in as the PDF it is, its text pages through their text layer.
bool is_gemengde_pdf(const std::vector<Paginabeeld>& beelden, const std::vector<std::uint64_t>& beeldpaginas,
                     std::size_t paginas);

// The places of every page of a PDF, page after page, in pixels at 2 per
// point. A recognised page is searched in its image with its recognised
// lines as a scanned page is (zoek_plekken_in_beeldpagina; a photographed
// page first put upright with zet_foto_recht_met, recognising it again with
// herkend's herken, and its places then moved back into the photo with
// zet_plek_in_foto), all before the PDF library is taken; its places are
// scaled to the page. Failures: the text of "LezenGeenPdfium", the system's
// text for a file that cannot be read, or "LezenKapot".
Resultaat<std::vector<Plek>> zoek_plekken_in_pdf(const fs::path& pad, const HerkendePaginas& herkend = {});
// The same over a PDF in memory without recognised pages; the caller holds
// pdfium_slot().
Resultaat<std::vector<Plek>> zoek_plekken_in_pdf_uit(const PdfiumTabel& tabel, std::string bytes);

// The places of one page image (pagina its number) with its recognised
// lines: its light evened where uneven, searched on the finder's scale
// (zoek_plekken_op_beeldschaal), and with herken the lines that recognition
// dropped read again (lees_gemiste_regels) and the check boxes' options
// read again (lees_opties_na_vakjes_opnieuw). Places in the image's pixels.
std::vector<Plek> zoek_plekken_in_beeldpagina(std::size_t pagina, const Grijsbeeld& grijs,
                                              std::span<const OcrRegel> regels, const HerkenBeeld& herken = {});

// The places of page images with their recognised lines (index = page); a
// page without a list of lines has no places. Never fails. With herken the
// options that recognition read together with their check box are read
// again without the box (lees_opties_na_vakjes_opnieuw).
std::vector<Plek> zoek_plekken_in_beelden(std::span<const Beeld> beelden,
                                          std::span<const std::vector<OcrRegel>> regels,
                                          const HerkenBeeld& herken = {});
// The same over a document's page images, unpacked one page at a time.
std::vector<Plek> zoek_plekken_in_beelden(std::span<const Paginabeeld> beelden,
                                          std::span<const std::vector<OcrRegel>> regels,
                                          const HerkenBeeld& herken = {});

// The finder is tuned for pages of about 144 dpi, the scale of a PDF page at
// 2 pixels per point. A larger page image (a 300-dpi scan, a PDF page drawn
// for recognition, a photo) is searched on a copy reduced to that scale,
// its lines scaled alike, and the places are scaled back to its pixels.
// plekschaal is the factor: 1 up to a shorter side of 1500 pixels (about
// 180 dpi), else 1190 over the shorter side, but never so small that the
// median line drops below 12 pixels.
float plekschaal(std::size_t breedte, std::size_t hoogte, std::span<const OcrRegel> regels);
// The grey image reduced by s (0 < s < 1) by blocks: the mean of each block,
// but dark (at most 100) where 30 % of it is dark, so rules and dots stay.
Grijsbeeld verklein_grijs(const Grijsbeeld& grijs, float s);
std::vector<Plek> zoek_plekken_op_beeldschaal(std::size_t pagina, const Grijsbeeld& grijs,
                                              std::span<const OcrRegel> regels);
// The same at a given factor (1 or more, or no number: the page as it is).
std::vector<Plek> zoek_plekken_op_schaal(std::size_t pagina, const Grijsbeeld& grijs,
                                         std::span<const OcrRegel> regels, float s);

// The size of a page's image at 2 pixels per point: the fraction dropped,
// NaN and negative 0, too large the largest int.
int beeldmaat_van_punten(float punten);

// The search job of the flat-form flow: the page images with their lines
// when the form is a scan, else the PDF file (its recognised pages through
// their images, when beeldpaginas names them), else nothing. herken reads
// the check-box options of a scan or of a PDF's recognised pages again
// (none: as first recognised).
Resultaat<std::vector<Plek>> werk_invulplekken(const std::vector<Paginabeeld>& beelden,
                                               const std::vector<std::vector<OcrRegel>>& regels,
                                               const std::optional<std::string>& bestand, bool is_scan,
                                               const std::vector<std::uint64_t>& beeldpaginas = {},
                                               const HerkenBeeld& herken = {});
