#pragma once
// The accessibility check of a word-processing package (.docx, .docm,
// .dotx): one walk over the main document part, then findings in a fixed
// order and one closing note.

#include <string>

#include "controle/verslag.h"
#include "controle/word_pakket.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"

Resultaat<Verslag> controleer_word(const fs::path& pad);
// The same over a package in memory, reported under this name.
Resultaat<Verslag> controleer_word_bytes(std::string bytes, std::string naam);
// The walk and the findings over a package already read.
Resultaat<Verslag> controleer_wordpakket(const WordPakket& pakket, std::string naam);
