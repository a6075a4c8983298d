#pragma once
// My details: the user's own name, address and numbers, kept encrypted in
// "mijn-gegevens.dat" and filled into forms and letters.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "kern/bestand.h"
#include "kern/resultaat.h"

// Key to value, in the byte order of the keys.
using MijnGegevens = std::map<std::string, std::string>;

// The stored keys, in the order of the My details form.
inline constexpr std::array<std::string_view, 11> GEGEVEN_SLEUTELS = {
    "voorletters", "voornaam", "achternaam", "straat", "postcode", "woonplaats",
    "geboortedatum", "telefoon", "email", "bsn", "iban"};

inline constexpr std::string_view GEGEVENS_BESTAND = "mijn-gegevens.dat";

// The stored details; empty when there is no file or it cannot be read or
// decrypted.
MijnGegevens laad_mijn_gegevens();
// Replaces the whole file; values that are empty or white space only are left
// out.
Resultaat<void> bewaar_mijn_gegevens(const MijnGegevens& gegevens);

// The value for a key, also the composed "naam", "postcode_plaats" and
// "datum" (today, DD-MM-YYYY); none when absent or blank.
std::optional<std::string> mijn_gegeven(const MijnGegevens& gegevens, std::string_view sleutel);
// The same with a given day for "datum".
std::optional<std::string> mijn_gegeven_op(const MijnGegevens& gegevens, std::string_view sleutel,
                                           const LokaleTijd& vandaag);
// The detail a form question asks for, none for questions about someone
// else (an employer, a doctor, a representative, a relative, a school or a
// company), the signature, or nothing known. Today's date only for the date
// of signing ("Datum", "Plaats en datum", "Date of signing"), never for
// another date such as "Ingangsdatum".
std::optional<std::string_view> gegeven_voor_vraag(std::string_view vraag);

// The file's payload: one "key=value" line per entry, LF ended, line breaks
// in a value (LF, CR LF or CR) turned into one space.
std::string gegeven_regel(std::string_view sleutel, std::string_view waarde);
std::string gegevens_tekst(const MijnGegevens& gegevens);
MijnGegevens lees_gegevens_tekst(std::string_view tekst);
