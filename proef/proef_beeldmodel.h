#pragma once
// The model self-test: installs the local model from one repository into a
// throw-away folder, asks it what the program's features ask, stops the
// engine and reports the answers, the durations and the tail of its log.

#include <string>

// Exit code 0 when every step succeeded, else 1.
int proef_beeldmodel(const std::string& repo, const std::string& beeldpad, const std::string& verslagpad);
