#pragma once
// "--proef-invullen" and "--proef-handtekening": form filling without the
// fill-in window. The first fills every field of a form with a test answer,
// saves it and reads the answers back; the second cuts a signature out of a
// scan, stores, loads and removes it (putting back what the user had stored)
// and places it on a form, measuring the ink that lands in the box.

#include <string>
#include <vector>

#include "invullen/formulier_pdf.h"

// Arguments: the form, the filled-in PDF, the report. 1 when reading, saving
// or reading back failed or an answer came back different.
int proef_invullen(const std::vector<std::string>& argumenten);
// Arguments: the scan, the form (may be empty), the signed PDF, the report.
// 0 when every check passed.
int proef_handtekening(const std::vector<std::string>& argumenten);

// Compares the fields read back from the saved copy with those written: the
// same number of fields and every value the same. Appends one line per field
// and one for a missing or extra field; true when all agree.
bool velden_teruggelezen(const std::vector<Veld>& geschreven, const std::vector<Veld>& terug, std::string& verslag);
