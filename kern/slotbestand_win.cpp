// The lock between processes, with LockFileEx.
#include <windows.h>

#include <chrono>
#include <thread>

#include "kern/slotbestand.h"
#include "kern/win_eigenaars.h"

struct Slotbestand {
  BestandHandle h;  // closing lets go of the lock
};

void SlotbestandSluiter::operator()(Slotbestand* s) const { delete s; }

Resultaat<Slot> neem_slot(const fs::path& p, std::int32_t wacht_ms) {
  // All sharing is allowed, so that other processes can open the file while it is locked and meet
  // the lock itself instead of a sharing error. OPEN_ALWAYS makes the file when it is not there.
  BestandHandle h(CreateFileW(p.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) return Fout(os_fout_tekst(GetLastError()));
  auto einde = std::chrono::steady_clock::now() + std::chrono::milliseconds(wacht_ms);
  for (;;) {
    OVERLAPPED plek{};
    // Locks the single byte at offset 0, which may lie past the end of an empty file. Every
    // process must lock this same byte to exclude the others.
    if (LockFileEx(h.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &plek))
      return Slot(new Slotbestand{std::move(h)});
    DWORD fout = GetLastError();
    // These two codes mean that another holder has the byte; any other ends the wait at once.
    if (fout != ERROR_LOCK_VIOLATION && fout != ERROR_IO_PENDING) return Fout(os_fout_tekst(fout));
    if (std::chrono::steady_clock::now() >= einde) return Fout("bezet");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::uint32_t procesnummer() { return GetCurrentProcessId(); }
