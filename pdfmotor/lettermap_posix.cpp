// The substitute fonts' folder beside the shared library (or the program
// that links the engine).
#include <dlfcn.h>

#include <string>

#include "pdfmotor/lettervormen.h"

namespace pdfmotor {

std::string standaard_lettertypen_map() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&standaard_lettertypen_map), &info) || !info.dli_fname) return "lettertypen";
  std::string pad = info.dli_fname;
  auto schuin = pad.rfind('/');
  return (schuin == std::string::npos ? std::string(".") : pad.substr(0, schuin)) + "/lettertypen";
}

}  // namespace pdfmotor
