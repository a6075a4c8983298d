#pragma once
// The model's dialogs: the one-time download, the look dialog (read
// handwriting, describe a picture) and the translate dialog. They run on the
// user-interface thread, put their work in a background job behind the
// progress dialog, and return what they made; the reading window shows it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documenten/document.h"
#include "kern/achtergrondwerk.h"
#include "taalmodel/vragen.h"

// A text for a text window: its title (the window adds " - Quorvel") and
// the text.
struct Venstertekst {
  std::string titel;
  std::string tekst;
};

// Offers the download and runs it. True only when the model was installed
// in this call. A second call while an installation runs says so and
// returns false.
bool taalmodel_downloaden_dialoog(Venster eigenaar);
// For a command that needs the model: true when it is there; otherwise the
// download offer, but only until the user has said No to it in this session;
// after that no question, and with melden the notice that the model is not
// installed.
bool taalmodel_nodig_dialoog(Venster eigenaar, bool melden);
// Forgets a No to the download, as a new session would (the tests).
void vergeet_geweigerde_download();
// The page image of the shown document under the caret (a UTF-16 offset in
// its text), read or described: the model's answer titled with the
// document's title; none when there was nothing to show (the user cancelled,
// or a message has said why).
std::optional<Venstertekst> kijk_dialoog(Venster eigenaar, const Document& document, std::uint64_t caret,
                                         BeeldVraag soort);
// The whole text of the shown document, translated piece by piece; none as
// above.
std::optional<Venstertekst> vertaal_dialoog(Venster eigenaar, const Document& document);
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
// Whether a question's job ended by the user's Cancel: the runner saw it
// (geannuleerd), or the job's own "Gestopt" came back first. The dialogs then
// show no message and only say that the question stopped.
bool vraag_werd_gestopt(bool geannuleerd, const std::optional<Resultaat<std::string>>& uitkomst);

using Stukvraag = std::function<Resultaat<std::string>(std::string_view stuk)>;
// Asks every piece in order with its progress text; the first error ends it,
// and so does Cancel before the next piece.
Resultaat<std::string> werk_vertalen(Voortgang& voortgang, const std::vector<std::string>& stukken,
                                     const Stukvraag& vraag);
Resultaat<std::string> werk_beeld_vragen(Voortgang& voortgang, const Beeld& beeld, BeeldVraag soort);
Resultaat<void> werk_taalmodel_installeren(Voortgang& voortgang);
