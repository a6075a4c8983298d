#pragma once
// Reading a word-processing package (.docx, .docm, .dotx) for the Word
// check: the main document part, the paragraph styles with the document's
// default text size and language, the title and, as a fallback, the
// language from the settings part. Names are matched by their local name.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "kern/resultaat.h"
#include "kern/zip.h"

struct StijlInfo {
  std::string gebaseerd_op;           // styleId of the style it is based on
  std::optional<std::string> kleur;   // raw colour value (also "auto")
  std::optional<std::uint32_t> grootte;  // half-points
  std::optional<std::uint8_t> kopniveau;  // 1..9
  bool vet = false;
};

using Stijlen = std::map<std::string, StijlInfo, std::less<>>;

struct Stijlgegevens {
  Stijlen stijlen;
  std::optional<std::uint32_t> standaard_grootte;
  std::optional<std::string> standaard_taal;
};

struct WordPakket {
  std::string document;  // word/document.xml
  Stijlen stijlen;
  std::optional<std::uint32_t> standaard_grootte;
  std::optional<std::string> documenttitel;
  std::optional<std::string> documenttaal;
};

// The entry with exactly this name, read whole within the archive's limits;
// none when it is missing, cannot be read or is not UTF-8.
std::optional<std::string> lees_zipdeel(const zip::Archief& archief, std::string_view naam);

// The package's facts; the text of "LezenKapot" when the bytes are no ZIP
// archive or the main document part cannot be read.
Resultaat<WordPakket> lees_wordpakket(std::string bytes);

Stijlgegevens lees_stijlen(std::string_view deel);
std::optional<std::string> lees_titel(std::string_view deel);
std::optional<std::string> lees_taal_uit_instellingen(std::string_view deel);

// The effective properties of a paragraph style through its basedOn chain
// (at most ten styles, which also ends a chain that loops).
StijlInfo zoek_stijl(const Stijlen& stijlen, std::string_view id);

// The text in straight double quotes, cut after 50 characters with "…".
std::string kort_citaat(std::string_view tekst);
// None for an absent value and for exactly "auto".
std::optional<std::string> zonder_auto(std::optional<std::string> waarde);
// The on/off value of an attribute: "false", "0" and "off" are off,
// everything else is on.
bool xml_waar(std::string_view waarde);
