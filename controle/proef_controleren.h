#pragma once
// The check self-test: one check without any window, its report written as
// the text the reading window would show.

#include <string>
#include <vector>

#include "controle/verslag.h"
#include "kern/resultaat.h"

// The outcome for an input: a web address, a local HTML file, or a file for
// controleer_bestand.
Resultaat<Verslag> controleer_invoer(const std::string& invoer);
// argumenten: the input and the report path. 0 when a report was made, 1
// when the check failed (the report is then "FOUT: " and the failure text,
// without a byte-order mark or line end).
int proef_controleren(const std::vector<std::string>& argumenten);
