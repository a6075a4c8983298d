#pragma once
// A lock between processes, held on a lock file (flock in the Linux build,
// LockFileEx in the Windows build) around a read-change-write of a file that
// several of the program's processes share. The lock file itself stays; the
// lock ends with its holder, also when the process dies.

#include <cstdint>
#include <memory>

#include "kern/bestand.h"

struct Slotbestand;
struct SlotbestandSluiter {
  void operator()(Slotbestand* s) const;
};
using Slot = std::unique_ptr<Slotbestand, SlotbestandSluiter>;

// Takes the lock, creating the lock file, waiting for another holder at most
// wacht_ms. Failures: the system's text, or "bezet" after the wait.
Resultaat<Slot> neem_slot(const fs::path& p, std::int32_t wacht_ms = 10'000);

// The number of this process, for names of files of its own beside a shared one.
std::uint32_t procesnummer();
