/*
 * Opens libpdfium.so from a folder; the returned object owns the handle and resolves names with
 * dlsym.
 */
#include <dlfcn.h>

#include "tests/pdfmotor/laden.h"

namespace pdfmotor_test {

namespace {
struct Posix : Gedeeld {
  void* h;
  explicit Posix(void* handle) : h(handle) {}
  // Addresses obtained through zoek must not be used after this.
  ~Posix() override { dlclose(h); }
  void* zoek(const char* naam) override { return dlsym(h, naam); }
};
}  // namespace

std::unique_ptr<Gedeeld> laad_bibliotheek(const std::string& map) {
  void* h = dlopen((map + "/libpdfium.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) return nullptr;
  return std::make_unique<Posix>(h);
}

}  // namespace pdfmotor_test
