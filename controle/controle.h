#pragma once
// The way from the main window's check tile to a report: the checker chosen
// by the file's extension, the open dialog, the check on a worker thread
// behind the progress dialog, and the outcome as a document for the reading
// window (or a warning). controleer_bestand is also the entry of the check
// self-test.

#include <optional>
#include <string>
#include <string_view>

#include "controle/verslag.h"
#include "documenten/document.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"
#include "kern/venster.h"

enum class Controlesoort { Word, Pdf, OudWord, Onbekend };

// By the lower-cased extension of the path's last component.
Controlesoort controlesoort(const fs::path& pad);

// The PDF or Word check; "ControleOudWord" for .doc, "ControleSoortOnbekend"
// for any other file. Runs on the calling thread.
Resultaat<Verslag> controleer_bestand(const fs::path& pad);

// The open dialog's filter: the pair given, then all files.
std::string controlefilter(std::string_view beschrijving, std::string_view patroon);

// The open dialog, starting in the folder of the setting controle_map, which
// then remembers the chosen file's folder; none when the user cancelled.
// (The Linux build has no dialog and gives none.)
std::optional<std::string> kies_controlebestand(Venster eigenaar, std::string_view beschrijving,
                                                std::string_view patroon);

// Checks the file behind the progress dialog; the outcome as
// controleresultaat gives it.
std::optional<Document> controleer_op_achtergrond(Venster eigenaar, const std::string& pad);

// The job of the web-page check: the page at the address fetched and checked.
Resultaat<Verslag> werk_controle_website(const std::string& adres);
// Runs that job behind the progress dialog ("ControleWebBezig" with the
// address); the outcome as controleresultaat gives it.
std::optional<Document> controleer_website_op_achtergrond(Venster eigenaar, const std::string& adres);

// None: nothing (cancelled, or the job failed and said so). A failure: the
// warning "ControleMislukt", and none. A report: the logbook line, then the
// report as a document, which the caller shows in the reading window.
std::optional<Document> controleresultaat(Venster eigenaar, std::optional<Resultaat<Verslag>> uitkomst);

// "Gecontroleerd: name (P problemen, L let op)."
std::string gecontroleerd_logregel(const Verslag& verslag);
