/*
 * Loads the PDF library from a full path with dlopen and finds its functions by name.
 */
#include <dlfcn.h>

#include "documenten/pdfium.h"

std::string_view pdfium_bestandsnaam() { return "libpdfium.so"; }

namespace pdfium_platform {

Resultaat<void*> laad(const fs::path& pad) {
  // RTLD_NOW makes unresolved symbols fail here.
  void* h = dlopen(pad.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* f = dlerror();
    return Fout(f ? std::string(f) : std::string("dlopen mislukt"));
  }
  return h;
}

void* zoek(void* bibliotheek, const char* naam) { return dlsym(bibliotheek, naam); }

}  // namespace pdfium_platform
