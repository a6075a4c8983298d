#pragma once
// The way from the main window's check tile to a report on the screen: the
// checker chosen by the file's extension, the open dialog, the check on a
// worker thread behind the progress dialog, and the outcome shown in the
// reading window (or as a warning). controleer_bestand is also the entry of
// the check self-test.

#include <optional>
#include <string>
#include <string_view>

#include "controle/verslag.h"
#include "kern/bestand.h"
#include "kern/dialogen.h"
#include "kern/resultaat.h"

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

// Checks the file behind the progress dialog, then shows the outcome.
void controleer_op_achtergrond(Venster eigenaar, const std::string& pad);

// None: nothing (cancelled, or the job failed and said so). A failure: the
// warning "ControleMislukt". A report: the logbook line, then the report in
// the reading window.
void toon_controleresultaat(Venster eigenaar, std::optional<Resultaat<Verslag>> uitkomst);

// "Gecontroleerd: name (P problemen, L let op)."
std::string gecontroleerd_logregel(const Verslag& verslag);
