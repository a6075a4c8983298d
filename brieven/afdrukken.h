#pragma once
// Printing through the Windows print dialog and GDI: choosing a printer (the
// last one chosen is remembered in the setting "standaard_printer" and
// offered first), starting a job, and printing a text in "Segoe UI" 12 pt
// with margins of two thirds of an inch, wrapped at spaces, with a footer on
// every page. No preview and no page set-up.
//
// Windows build: afdrukken_win.cpp. Linux build: afdrukken_posix.cpp has no
// printers; choosing one answers as if the user had cancelled.
// The layout itself (wrapping, pages, footer, the page loop) is portable.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kern/resultaat.h"
#include "kern/venster.h"

// A printer's device context: HDC in the Windows build. Null means none.
struct HDC__;
using Printer = HDC__*;

// The outcome of printing: the number of pages sent to the printer, none
// when the user chose no printer, or the user's text of the failure.
using Afdrukuitkomst = Resultaat<std::optional<std::size_t>>;

// The print dialog with the remembered printer preselected; remembers the
// printer chosen. The caller owns the device context and deletes it. Null
// when the user cancelled or the dialog gave no device context.
Printer kies_printer(Venster eigenaar);
// Starts the print job "{naam} - Quorvel"; true when it started.
bool begin_afdruk(Printer dc, const std::string& naam);
// Chooses the printer, prints the text and frees everything it made.
Afdrukuitkomst druk_tekst_af(Venster eigenaar, const std::string& naam, const std::string& tekst);
// The text on a chosen printer: the job, its pages and their footers. The
// device context stays the caller's. The pages sent, or "AfdrukkenMislukt"
// when the job could not be started or a page failed (the job is then
// aborted, so nothing half printed is left in the queue).
Resultaat<std::size_t> druk_tekst_op(Printer dc, const std::string& naam, const std::string& tekst);
// Lays the text out for the device context as druk_tekst_op does and draws
// page `pagina` (from 0) of it, footer included, outside any print job; the
// number of pages. Lets the layout be seen on a bitmap.
std::size_t teken_tekstpagina(Printer dc, const std::string& naam, const std::string& tekst, std::size_t pagina);
// After begin_afdruk: page by page StartPage, teken(page index), EndPage, then
// EndDoc. False when any of them failed; the job is then aborted.
bool druk_paginas_op(Printer dc, std::size_t aantal, const std::function<bool(std::size_t)>& teken);
// Tells the user the outcome: nothing after a cancel, "Afgedrukt" with the
// number of pages, or "AfdrukkenMislukt" with the failure as a warning.
void meld_afdrukuitkomst(Venster eigenaar, const Afdrukuitkomst& uitkomst);

// --- The portable parts, also used by the tests.

// The job name in the print queue: "{naam} - Quorvel".
std::string afdruknaam(std::string_view naam);
// The footer of a page (pages counted from 1).
std::string afdrukvoet(std::string_view naam, std::size_t pagina, std::size_t aantal);

// A text page's geometry in printer pixels.
struct Paginamaat {
  int dpi_x = 0, dpi_y = 0;
  int breedte = 0, hoogte = 0;  // the printable area (HORZRES, VERTRES)
};
// Two thirds of an inch.
int afdrukmarge(int dpi);
// The LOGFONT height of a font of so many points: -(dpi x punten / 72).
int afdruk_letterhoogte(int dpi, int punten);
// The width the lines may fill: the page less both side margins (at least 1).
int tekstbreedte(const Paginamaat& maat);
// Lines of the given height that fit between the top margin and the footer,
// leaving two lines free above it; at least 1.
std::size_t regels_per_pagina(const Paginamaat& maat, int regelhoogte);

// The printed lines of a text: CR LF as LF, every LF a new paragraph (also a
// last empty one), each paragraph filled word by word (words split at every
// single space) as long as the measured line is not wider than breedte; a
// word too long for a line of its own stays whole.
std::vector<std::u16string> afdrukregels(std::u16string_view tekst,
                                         const std::function<std::int64_t(std::u16string_view)>& meet,
                                         std::int64_t breedte);
// The lines cut into pages of per_pagina lines; the last holds the rest.
// Always at least one page.
std::vector<std::vector<std::u16string>> in_paginas(std::vector<std::u16string> regels, std::size_t per_pagina);

// The calls of a started print job, so that the page loop can run without a
// printer.
struct Afdrukstappen {
  std::function<bool()> begin_pagina;      // StartPage
  std::function<bool(std::size_t)> teken;  // draws page n (from 0)
  std::function<bool()> eind_pagina;       // EndPage
  std::function<bool()> eind_document;     // EndDoc
  std::function<void()> breek_af;          // AbortDoc
};
// Runs the pages and ends the job. The first step that fails stops the loop
// and aborts the job; false then.
bool druk_paginas(std::size_t aantal, const Afdrukstappen& stappen);

// The device-names block (DEVNAMES) that preselects a printer in the print
// dialog, as UTF-16 units: four offsets (driver 4, device 5, output 6 + n,
// default flag 0), an empty driver name, the printer name with its NUL, an
// empty output name. (7 + n) units.
std::vector<std::uint16_t> printernamenblok(std::u16string_view naam);
// The device name in a device-names block: from its device offset up to the
// first NUL, at most 1024 units, never past the block's end.
std::u16string printernaam_uit_blok(const std::uint16_t* blok, std::size_t lengte);
// The name to remember after a choice: none when it is empty, not valid
// UTF-16 or already the remembered one.
std::optional<std::string> te_onthouden_printer(std::u16string_view gekozen,
                                                const std::optional<std::string>& onthouden);
