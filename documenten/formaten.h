#pragma once
// Small shared pieces of the document readers: plain text of undeclared
// encoding, local names of XML names, the order of sheet and slide parts,
// bounded little-endian reads and the clean-up of text taken from HTML.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kern/bestand.h"
#include "kern/binair.h"
#include "kern/resultaat.h"
#include "kern/xml.h"

// The largest document files read whole, by kind. ZIP packages have none of
// their own: only their directory and the parts a reader asks for are read,
// within the limits of the archive reader.
inline constexpr std::uint64_t GRENS_TEKST = 64'000'000;  // text and HTML
inline constexpr std::uint64_t GRENS_RTF = 128'000'000;
inline constexpr std::uint64_t GRENS_WORD97 = 512'000'000;
inline constexpr std::uint64_t GRENS_PDF = 1'000'000'000;

// The text for the user when a document file cannot be read: the system's
// description; "LezenKapot" for a device, pipe or socket; "LezenTeGroot"
// with the file's size and the limit (in MB) for a file over its limit.
std::string leesfout_tekst(const Leesfout& fout, std::uint64_t grens = 0);
// A document file opened, or read whole, when it holds at most grens bytes;
// the failure as leesfout_tekst gives it.
Resultaat<Leesbestand> open_documentbestand(const fs::path& p, std::uint64_t grens);
Resultaat<std::string> lees_documentbestand(const fs::path& p, std::uint64_t grens);

// The whole file (at most GRENS_TEKST) as UTF-8 text (see decodeer_tekst),
// or the text of leesfout_tekst.
Resultaat<std::string> lees_tekstbestand(const fs::path& p);
// Bytes of undeclared encoding as text: a UTF-16 byte-order mark (FF FE or
// FE FF) decodes UTF-16; a UTF-8 mark is dropped; text whose every other
// byte is mostly zero is UTF-16 without a mark; valid UTF-8 stays; anything
// else is read byte by byte as Windows-1252 with plain quotes and hyphens.
std::string decodeer_tekst(std::string_view bytes);
// The same, taking over the bytes when they already are UTF-8 (no copy).
std::string neem_als_tekst(std::string bytes);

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
using binair::lees_u16;
using binair::lees_u32;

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
// An outline level that makes a paragraph a heading: 0 to 8 (9 is body text).
bool is_kopniveau(std::int32_t niveau);
// Per style, its outline level: its own (eigen), else the first along its
// chain of base styles (basis: an index into the same lists, or none); none
// where no style of the chain has one, or the chain leaves the list or runs
// in a circle. Each style is looked at once, however long the chains.
std::vector<std::optional<std::int32_t>> geerfde_niveaus(const std::vector<std::optional<std::int32_t>>& eigen,
                                                        const std::vector<std::optional<std::size_t>>& basis);
