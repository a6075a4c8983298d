#pragma once
// The main window.

#include "kern/start.h"

// Creates the main window, runs the message loop until it closes, and returns
// the exit code.
int draai_hoofdvenster(const Startopties& opties);
