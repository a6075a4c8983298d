#pragma once
// What a letter asks the user to do: amounts, bank accounts, payment
// references, deadlines and telephone numbers found in its text and in the
// payment codes read on its pages; the details as text and as copy actions.
// Pure text work: nothing here fails.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "documenten/gelezen_code.h"

// A deadline: the date as the letter writes it and the sentence it stands in
// (trimmed; longer than 200 characters: its first 200 and "…").
struct TaakDatum {
  std::string datum;
  std::string zin;
  bool operator==(const TaakDatum&) const = default;
};

// No list holds an empty or repeated text, and no two deadlines share a date.
struct TaakGegevens {
  std::vector<std::string> ibans;      // upper case, in groups of four
  std::vector<std::string> bedragen;   // the main amount first
  std::vector<std::string> kenmerken;  // payment references, invoice numbers
  std::vector<TaakDatum> datums;
  std::vector<std::string> telefoons;
  bool operator==(const TaakGegevens&) const = default;
};

TaakGegevens zoek_taakgegevens(std::string_view tekst, const std::vector<GelezenCode>& codes);
// The same, the text taken as characters in pieces of about stukgrootte
// bytes (each to the end of its line); the tests compare piece sizes.
TaakGegevens zoek_taakgegevens_in_stukken(std::string_view tekst, const std::vector<GelezenCode>& codes,
                                          std::size_t stukgrootte);

// Appends the text unless it is empty or already in the list.
void voeg_uniek_toe(std::vector<std::string>& lijst, std::string tekst);

// ISO 13616: length, country code, check digits, the lengths of ten
// countries and the mod 97-10 checksum; white space is ignored.
bool is_geldige_iban(std::string_view tekst);
// Without white space, upper case, in groups of four joined by spaces.
std::string iban_in_groepen(std::string_view tekst);

// The amount token at position s (digits, full stops, commas and a hyphen
// after a comma; trailing full stops dropped) and the position after it.
std::optional<std::pair<std::u32string, std::size_t>> lees_bedrag(std::u32string_view tekens, std::size_t s);
// Whether the characters from positie on begin with the pattern, ignoring case.
bool begint_met_op(std::u32string_view tekens, std::size_t positie, std::u32string_view patroon);

// The details as lines (CR LF between them), or "no details".
std::string taakgegevens_tekst(const TaakGegevens& g);

// One copy action: the list entry and what goes to the clipboard.
struct KopieerKeuze {
  std::string label;
  std::string waarde;
  bool operator==(const KopieerKeuze&) const = default;
};
std::vector<KopieerKeuze> kopieer_keuzes(const TaakGegevens& g);

// The "Gegevens: " line of the reading self-test (CR LF ended), or nothing
// when the text and codes hold no detail to copy.
std::string taakgegevens_verslagregel(std::string_view tekst, const std::vector<GelezenCode>& codes);
