#pragma once
// Opening a document by the lower-cased extension of its file name, and
// documents made from page images.

#include <string>
#include <string_view>
#include <vector>

#include "documenten/beeld.h"
#include "documenten/document.h"
#include "documenten/paginabeeld.h"
#include "documenten/scaninhoud.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"

// The progress callback of the readers: called on the reading thread with the
// caller's context and a progress text, which it takes over.
using VoortgangMelder = void (*)(void* context, std::string tekst);
// A callback that drops every progress text.
void negeer_voortgang(void* context, std::string tekst);

// The file as a Document, or the text for the user. Never shows anything.
// The file is read here, once, for every reader: one that cannot be read
// gives the system's description, a device or pipe "LezenKapot", and a file
// over the limit of its kind (formaten.h) "LezenTeGroot" before anything is
// read.
Resultaat<Document> open_document(const fs::path& pad, void* context, VoortgangMelder melder);
// Every extension open_document reads (lower case, without the dot).
std::vector<std::string> leesbare_extensies();

// The title of a file: its name with extension; empty when the path has no
// file name ("map/..").
std::string documenttitel(const fs::path& pad);
// The lower-cased text after the last dot of the file name, unless that dot
// is its first character; empty when there is none.
std::string documentextensie(const fs::path& pad);

// Every page image recognised in turn, each preceded by its page mark when
// there are several; progress "OcrBezig" before each page. Does not fail.
Document document_uit_beelden(std::string_view titel, const std::vector<Beeld>& beelden, void* context,
                              VoortgangMelder melder, ScanInhoud inhoud);
// The same for compact page images, each unpacked only while it is read; a
// page whose bytes are damaged is recognised as an empty page.
Document document_uit_paginabeelden(std::string_view titel, const std::vector<Paginabeeld>& beelden, void* context,
                                    VoortgangMelder melder, ScanInhoud inhoud);
