#pragma once
// The settings store: one process-wide ordered map of text keys to text
// values, read once from "instellingen.txt" in the data folder and written
// back whole (through a temporary file of the writer's own, keeping
// ".vorige") on every change. The program may run twice at once: every save
// takes the lock file ".slot", reads the file again and puts its changes over
// it, so no key that another process wrote is lost. A file that cannot be
// read is kept beside as ".kapot" before anything is written; a stray invalid
// byte only costs its own line a U+FFFD.

#include <cstdint>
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

// The keys of the settings file. Yes/no values are stored as "ja" and "nee".
inline constexpr std::string_view INSTELLING_TAAL = "taal";                  // "nl" or "en"
inline constexpr std::string_view INSTELLING_THEMA = "thema";                // "automatisch", "licht", "donker"
inline constexpr std::string_view INSTELLING_TEKSTGROOTTE = "tekstgrootte";  // points
inline constexpr std::string_view INSTELLING_LAATSTE_MAP = "laatste_map";    // folder of the last document
inline constexpr std::string_view INSTELLING_LAATSTE_VERSIE = "laatste_versie";
inline constexpr std::string_view INSTELLING_RONDLEIDING_GEHAD = "rondleiding_gehad";  // yes/no
inline constexpr std::string_view INSTELLING_APPARATEN_GEZOCHT = "apparaten_gezocht";  // yes/no
inline constexpr std::string_view INSTELLING_UPDATES_BIJ_START = "updates_bij_start";  // yes/no
inline constexpr std::string_view INSTELLING_LAATSTE_UPDATECONTROLE = "laatste_updatecontrole";  // date
inline constexpr std::string_view INSTELLING_UPDATE_ADRES = "update_adres";
inline constexpr std::string_view INSTELLING_CONTROLE_WEBSITE = "controle_website";
inline constexpr std::string_view INSTELLING_CONTROLE_MAP = "controle_map";  // folder of the last checked file
inline constexpr std::string_view INSTELLING_MIJN_POST = "mijn_post";  // yes/no
inline constexpr std::string_view INSTELLING_STANDAARD_PRINTER = "standaard_printer";
inline constexpr std::string_view INSTELLING_STANDAARD_SCANNER = "standaard_scanner";  // one line of JSON
inline constexpr std::string_view INSTELLING_SCANNER = "scanner";  // the chosen scanner's name

// Typed readers and writers of the store.
// Yes/no: true only for "ja"; `ontbreekt` when the setting is missing.
bool lees_ja_nee(std::string_view sleutel, bool ontbreekt);
void zet_ja_nee(std::string_view sleutel, bool waarde);
// A whole number: optional sign and digits only; none when missing or not
// such a number.
std::optional<std::int64_t> lees_getal(std::string_view sleutel);
std::optional<std::int64_t> getal_uit(std::string_view tekst);
// The text, or `ontbreekt` when the setting is missing.
std::string lees_tekst(std::string_view sleutel, std::string_view ontbreekt = "");
