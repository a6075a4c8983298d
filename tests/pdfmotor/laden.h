// Loading the engine's shared library from a folder (dlopen or LoadLibraryW).
#pragma once

#include <memory>
#include <string>

namespace pdfmotor_test {

struct Gedeeld {
  virtual ~Gedeeld() = default;
  virtual void* zoek(const char* naam) = 0;
};

// The library under its platform name in `map`; nullptr when it cannot be loaded.
std::unique_ptr<Gedeeld> laad_bibliotheek(const std::string& map);

}  // namespace pdfmotor_test
