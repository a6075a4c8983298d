#pragma once
// The reading self-test: a document opened as the reading window would get
// it, and a report of what the reader built.

#include <functional>
#include <string>

#include "documenten/document.h"
#include "kern/bestand.h"

// The report on the document: "FOUT: {}" alone when it cannot be opened;
// otherwise its counts, notices and headings, a "FOUT:" line for every
// heading whose offsets do not select its text, for a document with page
// images their trip through the PDF writer and the image writer (the files
// "{rapport}.pdf" and "{rapport}.png"), "----" and the whole text.
// gegevens gives the lines on what the document asks of the reader, written
// after the notices.
std::string verslag_lezen(const fs::path& document, const fs::path& rapport,
                          const std::function<std::string(const Document&)>& gegevens = {});

// The "FOUT:" lines of the headings whose UTF-16 offsets do not select their
// title in the text, in the order of the headings.
std::string verkeerde_koppen(const Document& d);
