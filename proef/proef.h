#pragma once
// Self-test modes: one option on the command line runs one component of the
// program on the files named after it, writes a plain-text report and ends
// the process with an exit code.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kern/bestand.h"
#include "kern/resultaat.h"

// How the exit code follows from a mode.
enum class Afloop {
  Uitkomst,   // the number the mode returns
  AltijdNul,  // always 0
};

using ProefFunctie = int (*)(const std::vector<std::string>& argumenten);

struct ProefModus {
  std::string_view optie;
  // Defaults of the optional arguments after the first (required) one.
  std::vector<std::string_view> standaard;
  ProefFunctie voer_uit;
  Afloop afloop;
  bool bom;  // the report begins with a byte-order mark
};

// The table of modes, in the order in which start-up looks for them.
std::span<const ProefModus> proef_modi();

struct GekozenProef {
  const ProefModus* modus;
  std::vector<std::string> argumenten;  // all of them, defaults filled in
};

// The first mode in table order whose option is followed by an argument.
std::optional<GekozenProef> kies_proefmodus(const std::vector<std::string>& argumenten);
// Runs it and returns the process's exit code: 1 whenever its report could
// not be written, whatever the mode's own outcome.
int voer_proefmodus_uit(const GekozenProef& proef);

// Report lines.
void proef_regel(bool& fout, std::string_view tekst, bool goed, std::string& verslag);
void proef_foutregel(std::string& verslag, std::string tekst);
// Writes the report in one write. A report that cannot be written is said on
// standard error, and the mode that wrote it then ends with exit code 1.
void schrijf_verslag(const fs::path& p, std::string_view verslag, bool bom);
// The same, written from the report's own room (a document's whole text is
// not copied).
void schrijf_verslag_uit(const fs::path& p, std::string&& verslag, bool bom);

// The WIA mode returns its report, or a failure text.
Resultaat<std::string> proef_wia();
