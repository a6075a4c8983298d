#pragma once
// "--proef-herinneringen": the date reader, the day arithmetic, the reminder
// store with its scheduled task and My post, on built-in test data.
//
// The run never touches the user's own stores: it works in a data folder of
// its own under the temporary folder ("Quorvel proef/{number}", beside its
// lock file "{number}.slot"), which it removes at the end; the next run
// removes such a folder that a killed run left. At the end the scheduled task
// is set again by the user's own reminders.
//
// Runs of earlier versions worked on the user's stores themselves, keeping a
// copy of My post ("mijn-post.dat.proef") and a note
// ("proef-herinneringen.bezig") with the highest reminder number they found.
// When a run finds what such a run left after it was cut off, it first takes
// out, under each store's lock, the reminders and the test letter that run
// added and puts back the letters the test letter pushed out; letters read
// since stay.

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

// Puts back what a cut-off run of an earlier version left in the user's
// stores (nothing without its note), and removes the half-written copies it
// may have left.
Resultaat<void> herstel_afgebroken_proef();
