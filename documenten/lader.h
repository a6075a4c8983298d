#pragma once
// The document loader thread: a file is read with open_document on a thread
// of its own, which hands its progress texts and then its one result to the
// caller's callbacks on that thread. The reading window's callbacks post
// them to the window (and free them when posting fails); nothing waits for
// the thread or joins it.

#include "documenten/lezen.h"

// Called once on the loader thread with the outcome, which it takes over.
using LaadKlaar = void (*)(void* context, Resultaat<Document> uitkomst);

// Starts the thread and returns at once. context goes unchanged to melder
// and klaar.
void start_lader(const fs::path& pad, void* context, VoortgangMelder melder, LaadKlaar klaar);

// The body of the thread, for callers that run it themselves.
void lader_draad(const fs::path& pad, void* context, VoortgangMelder melder, LaadKlaar klaar);

// Prepares the calling thread for the readers (the Windows build enters the
// multithreaded COM apartment; the result is ignored and not undone).
void bereid_laaddraad_voor();
