#pragma once
// The readers of every file type but PDF, images, text and HTML. The
// document opener reads the file (lezen.h) and hands over its bytes, the open
// file (RTF and Word 97, read in pieces) or for ZIP packages the opened
// package; each reader returns the Document, titled
// with the title it is given (the file name), or the text for the user: a
// key's text ("LezenKapot", "LezenWordWachtwoord", "LezenEpubBeveiligd") or the
// archive reader's description of an entry it could not read.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "documenten/document.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"
#include "kern/zip.h"

Resultaat<Document> docx_uit_pakket(const zip::Archief& archief, std::string_view titel);
Resultaat<Document> xlsx_uit_pakket(const zip::Archief& archief, std::string_view titel);
Resultaat<Document> pptx_uit_pakket(const zip::Archief& archief, std::string_view titel);
Resultaat<Document> opendocument_uit_pakket(const zip::Archief& archief, std::string_view titel);
Resultaat<Document> epub_uit_pakket(const zip::Archief& archief, std::string_view titel);

// The readers over a file's bytes in memory (ZIP packages opened from them).
Resultaat<Document> rtf_uit_bytes(std::string_view bytes, std::string_view titel);
// A file handed out in pieces: up to n bytes from pos on, fewer only where the
// file ends; the view lasts until the next call.
using Stuklezer = std::function<Resultaat<std::string_view>(std::uint64_t pos, std::uint64_t n)>;
// The RTF reader over a file of grootte bytes read in pieces of at most
// stukgrootte bytes, never held whole; the same document as rtf_uit_bytes.
Resultaat<Document> rtf_uit_stukken(std::uint64_t grootte, const Stuklezer& lees, std::string_view titel,
                                    std::uint64_t stukgrootte = 256 * 1024);
Resultaat<Document> rtf_uit_bestand(const Leesbestand& bestand, std::string_view titel);
Resultaat<Document> docx_uit_bytes(std::string bytes, std::string_view titel);
Resultaat<Document> xlsx_uit_bytes(std::string bytes, std::string_view titel);
Resultaat<Document> pptx_uit_bytes(std::string bytes, std::string_view titel);
Resultaat<Document> opendocument_uit_bytes(std::string bytes, std::string_view titel);
Resultaat<Document> epub_uit_bytes(std::string bytes, std::string_view titel);
Resultaat<Document> word97_uit_bytes(std::string bytes, std::string_view titel);
// The same from the open file, of which only the two streams are read.
Resultaat<Document> word97_uit_bestand(const Leesbestand& bestand, std::string_view titel);
// A web archive (.mht): the page in its MIME message through the HTML reader.
Resultaat<Document> webarchief_uit_bytes(std::string bytes, std::string_view titel);
// The page of a web archive as UTF-8 HTML: the start or first HTML part,
// decoded from quoted-printable or base64 and from its character set; none
// when the message holds no page.
std::optional<std::string> webarchief_pagina(std::string_view bytes);
// A Word 97 document from its two streams.
Resultaat<Document> word97_uit_stromen(std::span<const std::uint8_t> worddocument,
                                       std::span<const std::uint8_t> tabel, std::string_view titel);
// The table stream a Word 97 document names ("0Table" or "1Table"), or the
// failure: "LezenKapot" or "LezenWordWachtwoord".
Resultaat<const char*> word97_tabelstroom(std::span<const std::uint8_t> worddocument);

// The entry path of an e-book chapter: the package document's folder and the
// manifest's href without its fragment, percent escapes ("%20", "%C3%A9")
// decoded, "." and ".." resolved.
std::string epub_hoofdstukpad(std::string_view basismap, std::string_view href);
