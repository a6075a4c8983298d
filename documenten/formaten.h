#pragma once
// Small shared pieces of the document readers: plain text of undeclared
// encoding, local names of XML names, the order of sheet and slide parts,
// bounded little-endian reads and the clean-up of text taken from HTML.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kern/bestand.h"
#include "kern/resultaat.h"
#include "kern/xml.h"

// The whole file as UTF-8 text (see decodeer_tekst), or the system's
// description of the read error.
Resultaat<std::string> lees_tekstbestand(const fs::path& p);
// Bytes of undeclared encoding as text: a UTF-16 byte-order mark (FF FE or
// FE FF) decodes UTF-16; a UTF-8 mark is dropped; valid UTF-8 stays; anything
// else is read byte by byte as Windows-1252 with plain quotes and hyphens.
std::string decodeer_tekst(std::string_view bytes);

// The part of a qualified XML name after its last ":" (invalid UTF-8 replaced).
std::string lokale_naam(std::string_view naam);

// The unescaped value of a tag's first attribute with this local name ("val"
// finds "w:val") or this whole qualified name ("r:id"); the empty text when
// its references cannot be resolved; none when there is no such attribute.
std::optional<std::string> xml_attribuut(const xml::Gebeurtenis& tag, std::string_view lokale);
std::optional<std::string> xml_attribuut_volledig(const xml::Gebeurtenis& tag, std::string_view volledig);

// Sort keys of "xl/worksheets/sheetN.xml" and "ppt/slides/slideN.xml"; 0 when
// the rest is not an unsigned 32-bit number.
std::uint32_t blad_nummer(std::string_view naam);
std::uint32_t dia_nummer(std::string_view naam);
// An unsigned 32-bit decimal number with an optional leading "+".
std::optional<std::uint32_t> lees_natuurlijk_getal(std::string_view s);

// Little-endian values at a position; none when the bytes run out.
std::optional<std::uint32_t> lees_u32(std::span<const std::uint8_t> bytes, std::uint64_t pos);
std::optional<std::uint16_t> lees_u16(std::span<const std::uint8_t> bytes, std::uint64_t pos);

// The text of "LezenKapot", whatever the error was.
template <class E>
std::string als_kapot(const E&);
std::string kapot_tekst();
template <class E>
std::string als_kapot(const E&) {
  return kapot_tekst();
}

// Each line's words joined by single spaces, empty lines dropped, lines
// joined with CR LF.
std::string schoon_tekst_op(std::string_view tekst);

// The style-name test of the word-processor readers (name already lower-case).
bool kopstijl(std::string_view naam_klein);
