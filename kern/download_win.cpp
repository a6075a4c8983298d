// The part file of a download.
#include <windows.h>

#include <algorithm>

#include "kern/download.h"
#include "kern/win_eigenaars.h"

struct Schrijfbestand {
  BestandHandle h;
};

void SchrijfbestandSluiter::operator()(Schrijfbestand* b) const { delete b; }

// Reads the thread's last error, so it has to run before another system call replaces it.
static std::string laatste_fout() { return os_fout_tekst(GetLastError()); }

Resultaat<SchrijfbestandPtr> open_schrijfbestand(const fs::path& p, bool toevoegen) {
  // Other programs may read the file while it is open but not write to it. OPEN_ALWAYS keeps
  // earlier bytes; CREATE_ALWAYS empties the file.
  BestandHandle h(CreateFileW(p.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              toevoegen ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) return Fout(laatste_fout());
  LARGE_INTEGER nul{};
  // An opened file starts at position 0, so without this move a continued download would overwrite
  // its own beginning.
  if (toevoegen && !SetFilePointerEx(h.get(), nul, nullptr, FILE_END)) return Fout(laatste_fout());
  return SchrijfbestandPtr(new Schrijfbestand{std::move(h)});
}

Resultaat<void> schrijf_in_bestand(Schrijfbestand& b, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile counts in 32 bits, so 3 GiB goes out as three pieces of 1 GiB.
    DWORD deel = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD geschreven = 0;
    if (!WriteFile(b.h.get(), bytes.data(), deel, &geschreven, nullptr)) return Fout(laatste_fout());
    bytes.remove_prefix(geschreven);
  }
  return {};
}

Resultaat<void> leeg_schrijfbestand(Schrijfbestand& b) {
  LARGE_INTEGER nul{};
  // SetEndOfFile cuts at the current position, so the move to the start must come first.
  if (!SetFilePointerEx(b.h.get(), nul, nullptr, FILE_BEGIN) || !SetEndOfFile(b.h.get())) return Fout(laatste_fout());
  return {};
}
