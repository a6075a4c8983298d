#pragma once
// The small modal windows of standard controls: a choice from a list, a
// one-line text input, and a form of labelled text fields. Each disables its
// owner and runs a loop of its own until the user answers or cancels.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kern/venster.h"

// The answer of vraag_keuze: a list choice gives an empty tekst and the row
// in index; a text input gives the typed text and index 0.
struct Keuze {
  std::string tekst;
  std::size_t index = 0;
  bool operator==(const Keuze&) const = default;
};

// With keuzes a list choice (rows in the given order; voorkeuze beyond the
// last row selects the last), without a text input that starts with
// standaardtekst selected. None when the user cancels, closes the window or
// confirms a list without a selected row.
std::optional<Keuze> vraag_keuze(Venster eigenaar, const std::string& titel, const std::string& label,
                                 const std::optional<std::vector<std::string>>& keuzes,
                                 const std::string& standaardtekst, std::size_t voorkeuze);

// A form: an explanation and one text field per (label, begintekst). The text
// of every field in field order after Save; none after Cancel or closing.
std::optional<std::vector<std::string>> vraag_velden(Venster eigenaar, const std::string& titel,
                                                     const std::string& uitleg,
                                                     const std::vector<std::pair<std::string, std::string>>& velden);
