#pragma once
// The model's dialogs: the one-time download, the look dialog (read
// handwriting, describe a picture) and the translate dialog. They run on the
// user-interface thread, start from the reading window and put their work in
// a background job behind the progress dialog.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documenten/document.h"
#include "kern/dialogen.h"
#include "taalmodel/vragen.h"

// Offers the download and runs it. True only when the model was installed
// in this call. A second call while an installation runs says so and
// returns false.
bool taalmodel_downloaden_dialoog(Venster eigenaar);
// The page image under the caret of the reading window, read or described.
void kijk_dialoog(BeeldVraag soort);
// The whole text of the reading window's document, translated piece by piece.
void vertaal_dialoog(Venster eigenaar);
// The settings menu's removal: stops the engine and removes the model's
// entries in a background job; success or the system's text.
Resultaat<void> verwijder_taalmodel_dialoog(Venster eigenaar);

// --- The job bodies and the pieces, also used by the tests. ---

// The image of the page under the caret: the first image when there is one
// image or no page table; the image of the caret's page; none when the page
// has no image of its own (the page table and the images' pages are known)
// or the document has no image.
std::optional<std::size_t> kies_beeld(const Document& document, std::uint64_t caret);
// The text cut into pieces of whole paragraphs (at CR LF CR LF), at most
// 2500 characters of paragraphs each unless one paragraph alone is longer.
std::vector<std::string> verdeel_in_stukken(std::string_view tekst);
// Every "**" removed, left to right.
std::string zonder_vet(std::string_view tekst);

using Stukvraag = std::function<Resultaat<std::string>(std::string_view stuk)>;
// Asks every piece in order with its progress text; the first error ends it,
// and so does Cancel before the next piece.
Resultaat<std::string> werk_vertalen(Voortgang& voortgang, const std::vector<std::string>& stukken,
                                     const Stukvraag& vraag);
Resultaat<std::string> werk_beeld_vragen(Voortgang& voortgang, const Beeld& beeld, BeeldVraag soort);
Resultaat<void> werk_taalmodel_installeren(Voortgang& voortgang);

// --- The platform seam (dialogen_win.cpp, dialogen_posix.cpp). ---

// The start of the selection of an edit control in UTF-16 units (the caret
// when nothing is selected); 0 in the Linux build.
std::uint64_t selectie_begin(Venster tekstvak);
