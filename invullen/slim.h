#pragma once
// Smart fill-in of long forms: tables of fields (rows with the same columns),
// blocks of repeated pages, readable labels for table cells, and the choice
// of the questions to ask.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "invullen/formulier_pdf.h"
#include "kern/dialogen.h"

// Rows of fields with the same columns: each row the field indices of its
// cells left to right, at least 3 rows; the distinct column labels of the
// first row; the page of its first cell.
struct Tabel {
  std::vector<std::vector<std::size_t>> rijen;
  std::vector<std::string> kolommen;
  std::uint32_t pagina = 0;
};

// Consecutive pages with the same layout of fields (at least 2 pages of at
// least 5 fields), and the question of the first field on the first page.
struct Blok {
  std::vector<std::uint32_t> paginas;
  std::string eerste_vraag;
};

// The dialog ids of the intro's choices.
enum SlimKeuze : std::int32_t { SLIM_SLIM = 3401, SLIM_VERPLICHT = 3402, SLIM_ALLE = 3403 };

// A position as a layout unit: round(v / 4), halves away from zero,
// saturated to 32 bits, 0 for NaN.
std::int32_t rasterpositie(float v);
// The letters of a label in lower case; everything else dropped.
std::string letter_sleutel(std::string_view label);

std::vector<Tabel> zoek_tabellen(const std::vector<Veld>& velden);
std::vector<Blok> zoek_herhaalde_blokken(const std::vector<Veld>& velden);
// Gives every cell of every table the question "{column}, row {n}".
void benoem_tabelvakken(std::vector<Veld>& velden, const std::vector<Tabel>& tabellen);
// The column names of a table before relabelling (from the text above the
// first row's cells, else their labels), overlaps with the next trimmed.
std::vector<std::string> kolomnamen(const std::vector<Veld>& velden, const Tabel& tabel);

// The questions of smart mode, ascending: fields on skipped pages and in
// rows past a table's count (raised to its last row holding a user value)
// are left out; kept table cells are asked, other fields when empty or
// prefilled by the program.
std::vector<std::size_t> slimme_vragenlijst(const std::vector<Veld>& velden, const std::vector<bool>& automatisch,
                                            const std::vector<Tabel>& tabellen,
                                            const std::vector<std::size_t>& aantallen,
                                            const std::set<std::uint32_t>& overgeslagen);

// The repetitions of a block holding a user value, up to the last one (0:
// none), and the 1-based last row of a table holding one (1: none).
std::size_t blok_standaard(const std::vector<Veld>& velden, const std::vector<bool>& automatisch, const Blok& blok);
std::size_t tabel_standaard(const std::vector<Veld>& velden, const std::vector<bool>& automatisch, const Tabel& tabel);

// The intro of a form: its dialog (text, links) as shown.
Dialoog slim_intro(std::size_t velden, const std::vector<Tabel>& tabellen, const std::vector<Blok>& blokken,
                   std::size_t verplicht);
