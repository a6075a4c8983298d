#include <unistd.h>

#include <cerrno>

#include "brieven/post.h"

Resultaat<void> verwijder_postbestand(const fs::path& p) {
  if (::unlink(p.c_str()) == 0) return {};
  return Fout(os_fout_tekst(static_cast<std::uint32_t>(errno)));
}
