#pragma once
// The portable rules that every window of the program follows: DPI scaling,
// font heights, layouts, the text-size setting, line ends, percent-encoding,
// mail links and the clipboard's file list. No Windows types here, so the
// Linux build tests them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kern/toegangstoetsen.h"

// A DPI of 0 or less counts as 96.
int geldige_dpi(int dpi);
// A distance v in 96-dpi units at this DPI: (v x DPI + 48) / 96.
int schaal(int v, int dpi);
// The character height for CreateFontW: -((points x DPI + 36) / 72).
int letterhoogte(int punten, int dpi);

struct Rechthoek {
  int x = 0, y = 0, breedte = 0, hoogte = 0;
  bool operator==(const Rechthoek&) const = default;
};

// The two tiles of the main window for a client width and DPI.
struct Tegelplaatsen {
  Rechthoek lezen, controleren;
  bool gestapeld = false;
};
Tegelplaatsen tegels_indelen(int client_breedte, int dpi);

// The text window: its size and place beside its owner's window rectangle,
// and the places of its label, text field and Close button.
Rechthoek tekstvenster_plaats(const Rechthoek& eigenaar, int dpi);
struct TekstvensterIndeling {
  Rechthoek label, tekstvak, sluitknop;
};
TekstvensterIndeling tekstvenster_indelen(int breedte, int hoogte, int dpi);

// The choice, input and form windows.
enum class Keuzesoort { Lijst, Invoer, Formulier };
Rechthoek keuzevenster_plaats(Keuzesoort soort, std::size_t velden, const Rechthoek& eigenaar, int dpi);
// A window's place kept inside the work area: no larger than the area, and
// moved in where it sticks out (an empty area changes nothing).
Rechthoek binnen_werkgebied(Rechthoek plaats, const Rechthoek& werkgebied);

// The setting "tekstgrootte" read as whole points: 12 when absent or not a
// signed decimal number that fits 32 bits, otherwise clamped to 10..36.
int tekstgrootte_uit(const std::optional<std::string>& waarde);
int tekstgrootte_van(std::optional<std::int64_t> punten);
int lees_tekstgrootte();

// Every CR LF becomes LF, then every LF becomes CR LF (a lone CR stays).
std::string crlf_regeleinden(std::string_view tekst);

// "mailto:{adres}?subject={onderwerp}&body={tekst}", subject and body encoded.
std::string mailto_link(std::string_view adres, std::string_view onderwerp, std::string_view tekst);

// The clipboard block of one file (CF_HDROP): a DROPFILES header (pFiles 20,
// pt 0,0, fNC 0, fWide 1) followed by the UTF-16 path and two NUL units.
std::vector<std::uint8_t> hdrop_blok(std::string_view pad);

// A common dialog's filter: each description and pattern ended by a NUL,
// the whole ended by one more NUL.
std::string dialoogfilter(const std::vector<std::pair<std::string, std::string>>& paren);
// The open dialog's filter for any readable document: pairs of description
// and patterns in the form of dialoogfilter.
std::string openfilter();
