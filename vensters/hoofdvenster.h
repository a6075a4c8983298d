#pragma once
// The main window: its entry point and the portable rules it follows
// (command ids, the interface language, the start-up sequence, the tile
// mnemonics, the web address of the check, the update installer's options).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kern/bestand.h"
#include "kern/resultaat.h"
#include "kern/venster.h"

// What start-up hands to the main window. The screenshot writer lives with
// the self-tests, above this floor: start-up hands it over with the options.
struct Startopties {
  std::optional<std::string> taal;
  std::optional<std::string> thema;
  std::optional<std::string> schermafbeelding;
  std::optional<std::string> document;
  bool demo = false;
  Resultaat<void> (*schrijf_schermafbeelding)(Venster venster, const fs::path& pad) = nullptr;
};

// Creates the main window, runs the message loop until it closes, and returns
// the exit code.
int draai_hoofdvenster(const Startopties& opties);

// The commands of the main window: the tiles and the menu items.
enum HoofdOpdracht : std::uint16_t {
  OPDRACHT_LEZEN = 11,
  OPDRACHT_CONTROLEREN = 12,
  OPDRACHT_AFSLUITEN = 100,
  OPDRACHT_POST = 101,
  OPDRACHT_HERINNERINGEN = 102,
  OPDRACHT_NEDERLANDS = 200,
  OPDRACHT_ENGELS = 201,
  OPDRACHT_THEMA_AUTO = 210,
  OPDRACHT_THEMA_LICHT = 211,
  OPDRACHT_THEMA_DONKER = 212,
  OPDRACHT_UPDATES_BIJ_START = 220,
  OPDRACHT_TAALMODEL = 221,
  OPDRACHT_GEGEVENS = 222,
  OPDRACHT_HANDTEKENING = 223,
  OPDRACHT_POST_AAN = 224,
  OPDRACHT_APPARATEN = 226,
  OPDRACHT_HANDLEIDING = 300,
  OPDRACHT_RONDLEIDING = 301,
  OPDRACHT_WIJZIGINGEN = 302,
  OPDRACHT_PRIVACY = 303,
  OPDRACHT_MAIL = 305,
  OPDRACHT_UPDATES_NU = 306,
  OPDRACHT_OVER = 307,
  OPDRACHT_SNELTOETSEN = 308,
  OPDRACHT_LOGBOEK = 309,
  OPDRACHT_LOGBOEK_MAILEN = 310,
};

// The command links of the logbook's mail dialog.
enum LogboekKnop : std::int32_t {
  KNOP_LOGBOEK_MAILEN = 3201,
  KNOP_LOGBOEK_BEKIJKEN = 3202,
};

// The language of a Windows display language id: Dutch (0x13) or Frisian
// (0x62) as primary language give "nl", any other "en".
std::string taal_van_systeem(std::uint16_t taal_id);
// The language of this run: "--taal", else the setting, else "nl".
std::string taal_van_run(const std::optional<std::string>& optie, const std::optional<std::string>& instelling);
// Exactly "en" means English.
bool is_engels(std::string_view taal);
// Settles the interface language before the main window exists: saves the
// system's language as `taal` when absent, then sets the flag for this run.
void stel_taal_in(const Startopties& opties, std::uint16_t systeemtaal);

// The theme text: "--thema", else the setting, else "automatisch".
std::string themawaarde(const std::optional<std::string>& optie, const std::optional<std::string>& instelling);

// What the start-up message does, from the options and the settings.
struct Opstartstand {
  bool eerste_start = false;
  bool rondleiding_gehad = false;
  std::optional<std::string> laatste_versie;
  bool apparaten_gezocht = false;
  bool updates_bij_start = true;
};
struct Opstartplan {
  bool schermafbeelding_timer = false;
  bool rondleiding = false;
  bool wat_is_nieuw = false;           // show the changes since `wijzigingen_sinds_versie`
  std::string wijzigingen_sinds_versie;
  bool zet_laatste_versie = false;
  bool apparaten = false;
  bool herinneringen = false;
  bool updatecontrole = false;
  std::optional<std::string> document;
};
Opstartplan plan_opstart(const Startopties& opties, const Opstartstand& stand);

// The character after the first ampersand, folded (A-Z only) to lower case.
std::optional<char32_t> mnemonic(std::string_view titel);
char32_t vouw_ascii(char32_t c);
// The tile of an Alt key (a UTF-16 unit from WM_SYSCHAR): 11, 12, or 0.
int tegel_voor_toets(std::uint32_t teken, std::string_view titel_lezen, std::string_view titel_controleren);

// The web address of the check from the typed text: none when it is empty
// after trimming or exactly "https://"; "https://" is put in front when the
// text has no "://".
std::optional<std::string> webadres_uit(std::string_view getypt);

// "/SILENT /SUPPRESSMSGBOXES /NORESTART /CLOSEAPPLICATIONS /LANG=english|dutch"
std::string installatie_parameters(bool engels);
// Gigabytes with one decimal and a point ("3.2").
std::string gigabytes_tekst(double gigabytes);
// "2026-12-13" of a local time.
std::string datumtekst(const LokaleTijd& t);

// The message about a file of the user's kept aside because it could not be
// read (kern/opzij.h): whose file it was and where its copy is.
std::string opzij_melding(const fs::path& kopie);

// The body of a mail to the maker: "{tekst}\r\n\r\n---\r\nQuorvel {versie}".
std::string maker_mailtekst(std::string_view tekst);
// The body of the logbook mail, with the Windows line.
std::string logboek_mailtekst(std::string_view tekst, std::string_view windows);
