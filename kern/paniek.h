#pragma once
// Internal failures: a broken invariant or unexpected state. The hook writes
// "FOUT: {place}:\n{message}" to the logbook; the failure then unwinds as an
// InterneFout, which background jobs catch and report as the job's error.
// Uncaught, it ends the process through std::terminate.

#include <source_location>
#include <stdexcept>
#include <string>

struct InterneFout : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Installs the hook for the whole process: internal failures, std::terminate
// on any thread, and (Windows) unhandled structured exceptions.
void paniekhaak();

// Reports an internal failure at the caller's place and throws InterneFout.
[[noreturn]] void interne_fout(const std::string& bericht,
                               std::source_location plaats = std::source_location::current());

// "kern/x.cpp:12:5" and, with a message, ":\n" and the message.
std::string beschrijf_fout(const char* bestand, unsigned regel, unsigned kolom, const std::string& bericht);

// The platform part: hooks for unhandled system exceptions.
void installeer_systeemhaak();
