// The lock between processes: Linux stand-in with flock.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "kern/slotbestand.h"

struct Slotbestand {
  int fd = -1;
};

void SlotbestandSluiter::operator()(Slotbestand* s) const {
  if (s->fd >= 0) ::close(s->fd);  // closing lets go of the lock
  delete s;
}

Resultaat<Slot> neem_slot(const fs::path& p, std::int32_t wacht_ms) {
  // O_CLOEXEC matters for the lock: a descriptor inherited by a started program would keep it held
  // after this holder closed its own. From here on slot closes the descriptor on every return.
  Slot slot(new Slotbestand{::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)});
  if (slot->fd < 0) return Fout(os_fout_tekst(static_cast<std::uint32_t>(errno)));
  auto einde = std::chrono::steady_clock::now() + std::chrono::milliseconds(wacht_ms);
  for (;;) {
    // A blocking flock has no time limit, so this tries without blocking, again every 5 ms.
    if (::flock(slot->fd, LOCK_EX | LOCK_NB) == 0) return slot;
    if (errno != EWOULDBLOCK && errno != EINTR) return Fout(os_fout_tekst(static_cast<std::uint32_t>(errno)));
    // Checked after a try, so a wait of 0 ms still tries once.
    if (std::chrono::steady_clock::now() >= einde) return Fout("bezet");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::uint32_t procesnummer() { return static_cast<std::uint32_t>(::getpid()); }
