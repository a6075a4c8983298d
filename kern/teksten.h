#pragma once
// The program's texts: the two built-in text tables (Dutch and English), the
// built-in documents (manual, privacy statement, change log) and the version.

#include <array>
#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kern/versie.h"


using Teksttabel = std::unordered_map<std::string, std::string>;

// Parses a table text: "Key = text" lines, "#" comments, \n and \t escapes.
Teksttabel lees_teksttabel(std::string_view tekst);
// The text of the key in a table text as lees_teksttabel would hold it (of a
// key written twice, the later line), found without making the table; none
// when the key is missing.
std::optional<std::string> zoek_in_teksttabel(std::string_view tekst, std::string_view sleutel);
const Teksttabel& engelse_teksten();
const Teksttabel& nederlandse_teksten();

// The interface language: English when set, else Dutch.
bool taal_engels();
void zet_taal_engels(bool engels);

// The text of a key in the interface language (English falls back to Dutch,
// a key in neither table is shown as itself).
std::string tekst(std::string_view sleutel);
// The text with "{0}", "{1}", ... filled in, one argument after the other.
std::string tekst_met(std::string_view sleutel, const std::vector<std::string>& argumenten);
std::string vul_in(std::string tekst, const std::vector<std::string>& argumenten);
// The text of een for a count of exactly 1, else meer with the count filled in.
std::string tekst_aantal(std::uint64_t aantal, std::string_view een, std::string_view meer);

// A built-in document ("handleiding", "privacy", "wijzigingen") in the
// interface language; empty for any other name.
std::string_view ingebed_document(std::string_view naam);

struct Versie {
  std::array<std::uint32_t, 4> delen{};
  auto operator<=>(const Versie&) const = default;
};
std::optional<Versie> lees_versie(std::string_view tekst);
// The sections of the change log (interface language) newer than the version.
std::string wijzigingen_sinds(std::string_view versie);
// The same over a given change-log text.
std::string wijzigingen_uit(std::string_view log, std::string_view versie);
