#pragma once
// Start-up: the order in which the process reads its command line and
// settings, runs a command-line mode, keeps a single window instance and runs
// the main window.

#include <optional>
#include <string>
#include <vector>

#include "vensters/hoofdvenster.h"

Startopties verzamel_startopties(const std::vector<std::string>& argumenten);

// Runs the program on the split arguments (program name dropped) and returns
// the process's exit code. The failure hook is installed before this.
int start_programma(const std::vector<std::string>& argumenten);

// Single instance (enkel_exemplaar_win.cpp / _posix.cpp). Creates the named
// mutex and keeps it open; true when it already existed.
bool neem_exemplaarmutex();
// How long a second start waits for the running instance to take its document.
inline constexpr unsigned OVERDRACHT_WACHT_MS = 5000;
// Hands the document to the running instance's main window (restored and
// brought to the front); does nothing when no such window is found. False
// when the window did not take the document within wacht_ms: it is busy or
// hangs, and the second start must not wait for it.
bool geef_over_aan_lopend_exemplaar(const std::optional<std::string>& document,
                                    unsigned wacht_ms = OVERDRACHT_WACHT_MS);
// The same to a given window (an HWND).
bool geef_over_aan_venster(void* venster, const std::optional<std::string>& document, unsigned wacht_ms);
