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
// Hands the document to the running instance's main window (restored and
// brought to the front); does nothing when no such window is found.
void geef_over_aan_lopend_exemplaar(const std::optional<std::string>& document);
