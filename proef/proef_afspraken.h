#pragma once
// "--proef-afspraken": the appointment finder, the calendar text, the reply
// letter's skeleton, the Word writer with the Word check on its own output,
// and the letter-kind classifier, on one test letter. Leaves the Word file
// "quorvel-proefbrief.docx" in the temporary folder.

#include <string>
#include <vector>

// The arguments are the test letter and the report path. 1 when a check
// failed or the letter cannot be opened.
int proef_afspraken(const std::vector<std::string>& argumenten);
