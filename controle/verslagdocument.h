#pragma once
// A finished report as a document for the reading window: the summary, the
// notes, a heading per problem and point to watch (so that the heading jump
// moves from finding to finding), what is good, and a closing word.

#include "controle/verslag.h"
#include "documenten/document.h"

Document maak_verslagdocument(const Verslag& verslag);
