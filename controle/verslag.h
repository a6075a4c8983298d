#pragma once
// The report of one accessibility check: findings at three levels, each
// made from one text key whose text holds a title, why it matters and how to
// fix it ("||" between them), plus closing notes. Every checker adds its
// findings through voeg_bevinding_toe.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kern/bestand.h"

enum class Niveau : std::uint8_t {
  Probleem = 0,  // a screen-reader user misses something
  LetOp = 1,     // a point to watch
  Goed = 2,      // something that is good
};

struct Bevinding {
  std::string titel;
  std::string uitleg;     // why it matters; may be empty
  std::string oplossing;  // how to fix it; may be empty
  std::vector<std::string> plaatsen;
  Niveau niveau = Niveau::Probleem;
};

struct Verslag {
  std::string naam;  // the file name or the web address
  std::vector<Bevinding> bevindingen;
  std::vector<std::string> opmerkingen;  // closing notes, whole key texts
};

// One form field as the PDF check records it.
struct ControleVeld {
  std::string naam;
  std::int32_t pagina = 0;  // 1-based, the page of its first widget
  std::string alternatieve_naam;
};

// A report about the file at this path: its last component as text
// (invalid characters replaced); empty when the path has none.
Verslag nieuw_verslag(const fs::path& pad);

// Fills the key's placeholders with the arguments and appends the finding.
// A NUL character in an argument or a place would cut the report short in
// the reading window's text field, so it becomes U+FFFD.
void voeg_bevinding_toe(Verslag& verslag, Niveau niveau, std::string_view sleutel,
                        const std::vector<std::string>& argumenten, std::vector<std::string> plaatsen = {});

// The finding of one key's text: split at "||" into title, why and how,
// each filled in and trimmed; pieces after the third are dropped.
Bevinding maak_bevinding(std::string_view sleuteltekst, const std::vector<std::string>& argumenten, Niveau niveau,
                         std::vector<std::string> plaatsen);

// One "ControlePagina" text per distinct page, in ascending order.
std::vector<std::string> paginalijst(std::vector<std::uint64_t> paginas);

// "name (page n)" for every field without an alternate name, in list order.
std::vector<std::string> veldplaatsen(const std::vector<ControleVeld>& velden);

// The number of findings at a level.
std::uint64_t aantal_op_niveau(const Verslag& verslag, Niveau niveau);
