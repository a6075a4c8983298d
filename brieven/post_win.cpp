#include <windows.h>

#include "brieven/post.h"

Resultaat<void> verwijder_postbestand(const fs::path& p) {
  if (DeleteFileW(p.c_str())) return {};
  return Fout(os_fout_tekst(GetLastError()));
}
