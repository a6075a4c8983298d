#pragma once
// The settings store: one process-wide ordered map of text keys to text
// values, read once from "instellingen.txt" in the data folder and written
// back whole (through a temporary file of the writer's own, keeping
// ".vorige") on every change. The program may run twice at once: every save
// takes the lock file ".slot", reads the file again and puts its changes over
// it, so no key that another process wrote is lost. A file that cannot be
// read is kept beside as ".kapot" before anything is written; a stray invalid
// byte only costs its own line a U+FFFD.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "kern/bestand.h"

using Instellingen = std::map<std::string, std::string, std::less<>>;

// Fills the store from the settings file or its previous copy; when neither
// can be read the store stays empty and eerste_start() becomes true.
void laad_instellingen();
std::optional<std::string> lees_instelling(std::string_view sleutel);
// Stores the value and saves it with what the file holds; a failed save is
// logged, not reported, and tried again with the next change.
void zet_instelling(std::string_view sleutel, std::string_view waarde);
bool eerste_start();

// The data folder: "Quorvel" in %APPDATA%, else in the temporary folder.
fs::path instellingen_map();

// The file format, for the store and its tests.
Instellingen lees_instellingentekst(std::string_view tekst);
std::string maak_instellingentekst(const Instellingen& waarden);
