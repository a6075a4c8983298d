#pragma once
// The user's signature: one image kept encrypted in "handtekening.dat" in the
// data folder, cut out of a scan or photo, and put on saved forms where a
// question asks for it (the answer is then the marker text "[my signature]").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documenten/beeld.h"
#include "documenten/pdfium.h"
#include "kern/resultaat.h"
#include "kern/venster.h"

inline constexpr std::string_view HANDTEKENING_BESTAND = "handtekening.dat";

// Whether a signature file exists (it is not opened).
bool handtekening_bestaat();
// The stored signature with its transparency; none when there is none or it
// cannot be read (another user's file, a damaged file).
std::optional<Beeld> laad_handtekening();
// Stores the image as a PNG, replacing a previous signature; a failure
// leaves the previous one in place. Nothing passes through a file but the
// protected file itself.
Resultaat<void> bewaar_handtekening(const Beeld& beeld);
// Removes the stored signature; a missing file counts as removed.
Resultaat<void> verwijder_handtekening();

// The stored payload: a PNG of the image with alpha, and back. Damaged bytes
// or a picture past the size limits give none.
Resultaat<std::string> handtekening_naar_png(const Beeld& beeld);
std::optional<Beeld> handtekening_uit_png(std::string_view bytes);

// Whether an answer is the marker, in Dutch or English, white space around it
// ignored.
bool is_handtekening_merk(std::string_view antwoord);
// Whether a question or field name asks for a signature.
bool is_handtekening_vraag(std::string_view tekst);

// An opaque white image.
Beeld wit_doek(std::uint32_t breedte, std::uint32_t hoogte);

// The signature cut out of a scan or photo of dark ink on white paper: the
// ink in its own colour (no channel above 120), the paper transparent, at
// most 900 pixels wide. None for an image smaller than 20 x 20 or without
// signature-like ink.
std::optional<Beeld> haal_handtekening_uit_beeld(const Beeld& beeld);

// One place for the signature on a saved PDF, in points of its page (origin
// bottom left), and the widget of the form field it covers, if any.
struct HandtekeningPlek {
  std::uint32_t heeft_widget = 0;
  std::uint32_t widget = 0;
  std::uint32_t pagina = 0;
  float x = 0;
  float y = 0;
  float breedte = 0;
  float hoogte = 0;
};

// The size in points of the signature for a place: at most 0.9 of its width
// but at least 60 wide, at least 32 high, its aspect kept.
struct Handtekeningmaat {
  double breedte = 0;
  double hoogte = 0;
};
Handtekeningmaat handtekening_maat(const HandtekeningPlek& plek, std::uint32_t beeld_breedte,
                                   std::uint32_t beeld_hoogte);

// Puts the image on every place, 2 points in and 1 point up, and hides a
// field's own widget once its image is in place; then the file is replaced by
// the result. Every place must get its image: a place that cannot (its page
// does not load, the library refuses the image) fails the whole call with
// "OpslaanMislukt" and leaves the file as it was. Other failures:
// "LezenGeenPdfium", the system's text for the file, "LezenKapot".
Resultaat<void> zet_handtekening_in_pdf(const fs::path& pad, const std::vector<HandtekeningPlek>& plekken,
                                        const Beeld& beeld);
// The same over a PDF in memory; the caller holds pdfium_slot().
Resultaat<std::string> handtekening_in_pdf(const PdfiumTabel& tabel, std::string pdf,
                                           const std::vector<HandtekeningPlek>& plekken, const Beeld& beeld);

// --- The My signature dialog (Windows build).

// Scan or take a signature from a file, or remove it; every outcome is
// told to the user.
void handtekening_venster(Venster eigenaar);

// "5,1": centimetres at 300 dpi with one decimal and a decimal comma.
std::string centimeters_bij_300_dpi(std::uint32_t pixels);
