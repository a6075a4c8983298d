#pragma once
// Questions to the local model: a text question (an instruction and a
// document text) or a question about an image, turned into the chat
// message's content and asked through the engine. They block until the
// answer is there and run on background-job threads.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "documenten/beeld.h"
#include "kern/resultaat.h"

enum class BeeldVraag : std::uint8_t { Handschrift = 0, Beschrijven = 1, Foto = 2 };

inline constexpr std::size_t VRAAG_MAX_TEKENS = 12'000;
inline constexpr std::uint32_t BEELD_MAX_ZIJDE = 1280;

// The model's answer or an error text ("ModelNietGeinstalleerd" first of all
// when the model is missing). afbreken is the job's cancel flag: once it is
// raised the question ends at once with "Gestopt" (see vraag_motor).
Resultaat<std::string> vraag_taalmodel(std::string_view opdracht, std::string_view tekst, std::uint32_t max_tokens,
                                       const std::atomic<bool>* afbreken = nullptr);
// vraag_taalmodel with 700 answer tokens.
Resultaat<std::string> vraag_taalmodel_kort(std::string_view opdracht, std::string_view tekst,
                                            const std::atomic<bool>* afbreken = nullptr);
// The image, reduced to at most 1280 pixels on its longer side, as JPEG with
// the instruction of the kind; 1500 answer tokens.
Resultaat<std::string> vraag_over_beeld(const Beeld& beeld, BeeldVraag soort,
                                        const std::atomic<bool>* afbreken = nullptr);

// --- The pieces, also used by the tests. ---

// The text key of the instruction; any value but 1 and 2 is handwriting.
std::string_view beeldvraag_sleutel(BeeldVraag soort);
// The prompt, two line feeds, "---", the first 12,000 characters, "---".
std::string vraagtekst(std::string_view opdracht, std::string_view tekst);
// The content as compact JSON with sorted keys: one text part, or the image
// part followed by the text part.
std::string tekstinhoud(std::string_view tekst);
std::string beeldinhoud(std::string_view data_url, std::string_view tekst);
// RFC 4648 base64 with padding and no line breaks.
std::string base64(std::string_view bytes);
// The temporary image of a question: "vraag-{pid}-{n}.jpg" in the Quorvel
// folder of the temporary folder, n counting the questions of this run.
fs::path vraagbeeld_pad();
