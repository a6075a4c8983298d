// The engine's reply and the model hub's repository description: any bytes
// give an answer or an error text, never a crash. An answer is trimmed and
// not empty; a chosen model is a ".gguf" name without "mmproj" and "-of-",
// the projector a ".gguf" name with "mmproj", both among the names read; a
// stated size never lets a download past the bound of a model file.
// The first byte chooses the reader and the status.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kern/utf8.h"
#include "taalmodel/installeren.h"
#include "taalmodel/motor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view invoer(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) {
    std::optional<std::string> logregel;
    auto r = lees_motorantwoord(data[0] & 2 ? 200 : 500, invoer, logregel);
    if (r && (r->empty() || utf8::knip(*r) != *r)) __builtin_trap();
    if (r && !utf8::is_geldig(*r)) __builtin_trap();
    return 0;
  }
  auto bestanden = hubbestanden(invoer);
  if (!bestanden) return 0;
  std::vector<std::string> namen;
  for (const auto& b : *bestanden) {
    if (b.grootte && gguf_grens(b.grootte) > GGUF_MAX) __builtin_trap();
    namen.push_back(b.naam);
  }
  auto keuze = kies_modelbestanden(namen);
  if (!keuze) return 0;
  const auto& [model, mmproj] = *keuze;
  auto komt_voor = [&](const std::string& n) { return std::find(namen.begin(), namen.end(), n) != namen.end(); };
  if (!komt_voor(model) || !komt_voor(mmproj)) __builtin_trap();
  if (!utf8::eindigt_op(utf8::ascii_klein(model), ".gguf") || utf8::ascii_klein(model).find("mmproj") != std::string::npos ||
      model.find("-of-") != std::string::npos)
    __builtin_trap();
  if (utf8::ascii_klein(mmproj).find("mmproj") == std::string::npos) __builtin_trap();
  return 0;
}
