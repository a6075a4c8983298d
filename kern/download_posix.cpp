// The part file of a download: Linux stand-in.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "kern/download.h"

struct Schrijfbestand {
  int fd = -1;
};

// A descriptor of -1 was never opened, so there is nothing to close, but the struct itself still
// has to be freed.
void SchrijfbestandSluiter::operator()(Schrijfbestand* b) const {
  if (b->fd >= 0) ::close(b->fd);
  delete b;
}

// Reads errno, so it has to run before another system call can overwrite the failure.
static std::string laatste_fout() { return os_fout_tekst(static_cast<std::uint32_t>(errno)); }

Resultaat<SchrijfbestandPtr> open_schrijfbestand(const fs::path& p, bool toevoegen) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (toevoegen ? O_APPEND : O_TRUNC), 0644);
  if (fd < 0) return Fout(laatste_fout());
  // From here on the pointer owns the descriptor, so the failure return below closes it too.
  SchrijfbestandPtr b(new Schrijfbestand{fd});
  if (!toevoegen) {
    // O_APPEND after the truncation keeps every write at the end, also after maak_leeg.
    if (::fcntl(fd, F_SETFL, O_APPEND) != 0) return Fout(laatste_fout());
  }
  return b;
}

Resultaat<void> schrijf_in_bestand(Schrijfbestand& b, std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take fewer bytes than offered; the loop offers the rest again.
    ssize_t n = ::write(b.fd, bytes.data(), bytes.size());
    if (n < 0) {
      // An interrupted write stored nothing, so the same bytes go again.
      if (errno == EINTR) continue;
      return Fout(laatste_fout());
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

Resultaat<void> leeg_schrijfbestand(Schrijfbestand& b) {
  // No seek is needed: append mode puts the next write at the new end, byte 0.
  if (::ftruncate(b.fd, 0) != 0) return Fout(laatste_fout());
  return {};
}
