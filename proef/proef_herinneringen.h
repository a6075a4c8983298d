#pragma once
// "--proef-herinneringen": the date reader, the day arithmetic, the reminder
// store with its scheduled task and My post, on built-in test data. The run
// removes exactly the reminders it added and leaves My post as it found it.
//
// Before it changes anything the run keeps a copy of My post
// ("mijn-post.dat.proef") and notes in "proef-herinneringen.bezig" that it is
// in progress, with the highest reminder number it found; both go when the
// run has put everything back. A run that finds the note puts back first
// what the run that was cut off left: its reminders and its test letter go,
// the letters the test letter pushed out come back, and letters read since
// are kept.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kern/resultaat.h"

inline constexpr std::string_view PROEF_BEZIG = "proef-herinneringen.bezig";
inline constexpr std::string_view POSTKOPIE = "mijn-post.dat.proef";
// The test data the run adds.
inline constexpr std::string_view PROEF_DOCUMENT = "proef.pdf";
inline constexpr std::string_view PROEFBRIEF_NAAM = "proefbrief.txt";
inline constexpr std::string_view PROEFBRIEF_TEKST = "Gemeente Voorbeeld\r\nBeste inwoner, dit is een proef.";

// The one argument is the report path. 1 when a check failed.
int proef_herinneringen(const std::vector<std::string>& argumenten);

// The steps around a run, each through the whole-file writer: the copy of My
// post and the note (a failure means the run must change nothing), and
// putting back after a run that was cut off (nothing without the note).
Resultaat<void> begin_proefopslag();
Resultaat<void> herstel_afgebroken_proef();
