#pragma once
// "--proef-plat": the places of a form without form fields (a PDF, or a scan
// or photo as an image file), test answers written onto it and, for a PDF,
// read back.

#include <string>
#include <string_view>
#include <vector>

#include "documenten/document.h"
#include "kern/resultaat.h"

// Arguments: the form and the report; the filled-in copy is "{report}.pdf".
// 1 when the input cannot be read, no place is found, saving fails or the
// answers are not found back.
int proef_plat(const std::vector<std::string>& argumenten);

// Whether a file name's extension (after its last dot; a name whose only dot
// is its first character has none) is "pdf" in any ASCII case.
bool heeft_pdf_extensie(std::string_view bestandsnaam);

// The read-back of the saved copy, with its report line: true only when the
// copy opened and holds the first test answer.
bool plat_teruggelezen(const Resultaat<Document>& terug, std::string& verslag);
