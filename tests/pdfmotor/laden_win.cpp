/*
 * Loads pdfium.dll from a folder and hands ownership of the module to the returned object, whose
 * lookups go through GetProcAddress.
 */
#include "kern/win_eigenaars.h"
#include "tests/pdfmotor/laden.h"

namespace pdfmotor_test {

namespace {
struct Windows : Gedeeld {
  ::Bibliotheek module;
  explicit Windows(::Bibliotheek m) : module(std::move(m)) {}
  void* zoek(const char* naam) override { return reinterpret_cast<void*>(GetProcAddress(module.get(), naam)); }
};
}  // namespace

std::unique_ptr<Gedeeld> laad_bibliotheek(const std::string& map) {
  std::wstring pad(map.begin(), map.end());
  pad += L"\\pdfium.dll";
  // Callers may pass forward slashes: C:/a/b ends up as C:\a\b\pdfium.dll.
  for (auto& c : pad)
    if (c == L'/') c = L'\\';
  ::Bibliotheek module(LoadLibraryW(pad.c_str()));
  if (!module) return nullptr;
  return std::make_unique<Windows>(std::move(module));
}

}  // namespace pdfmotor_test
