#pragma once
// The readers of every file type but PDF and images. Each takes the file's
// path and the document's title (the file name) and returns the Document or
// the text for the user: a key's text ("LezenKapot", "LezenWachtwoord",
// "LezenEpubBeveiligd") or the system's description of a file error.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "documenten/document.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"

Resultaat<Document> lees_rtf(const fs::path& p, std::string_view titel);
Resultaat<Document> lees_docx(const fs::path& p, std::string_view titel);
Resultaat<Document> lees_xlsx(const fs::path& p, std::string_view titel);
Resultaat<Document> lees_pptx(const fs::path& p, std::string_view titel);
Resultaat<Document> lees_opendocument(const fs::path& p, std::string_view titel);
Resultaat<Document> lees_epub(const fs::path& p, std::string_view titel);
Resultaat<Document> lees_word97(const fs::path& p, std::string_view titel);

// The same readers over the file's bytes already in memory (the file readers
// use them; tests and fuzzing call them directly).
Resultaat<Document> rtf_uit_bytes(std::string_view bytes, std::string_view titel);
Resultaat<Document> docx_uit_bytes(std::string bytes, std::string_view titel);
Resultaat<Document> xlsx_uit_bytes(std::string bytes, std::string_view titel);
Resultaat<Document> pptx_uit_bytes(std::string bytes, std::string_view titel);
Resultaat<Document> opendocument_uit_bytes(std::string bytes, std::string_view titel);
Resultaat<Document> epub_uit_bytes(std::string bytes, std::string_view titel);
Resultaat<Document> word97_uit_bytes(std::string bytes, std::string_view titel);
// A Word 97 document from its two streams.
Resultaat<Document> word97_uit_stromen(std::span<const std::uint8_t> worddocument,
                                       std::span<const std::uint8_t> tabel, std::string_view titel);
// The table stream a Word 97 document names ("0Table" or "1Table"), or the
// failure: "LezenKapot" or "LezenWachtwoord".
Resultaat<const char*> word97_tabelstroom(std::span<const std::uint8_t> worddocument);

// The entry path of an e-book chapter: the package document's folder and the
// manifest's href without its fragment, "%20" as a space, "." and ".."
// resolved.
std::string epub_hoofdstukpad(std::string_view basismap, std::string_view href);
