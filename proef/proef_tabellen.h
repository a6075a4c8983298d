#pragma once
// "--proef-tabellen": the tables and repeated page blocks among a form's
// fields and the length of the smart question list, compared with the
// numbers of the sample form (tests/invullen/fixtures/tabellen.pdf).

#include <string>
#include <vector>

// Arguments: the form and the report. 0 when the numbers are the sample's.
int proef_tabellen(const std::vector<std::string>& argumenten);
