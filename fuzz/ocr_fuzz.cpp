// The plausibility score of recognised text over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "documenten/tekst_score.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string invoer(reinterpret_cast<const char*>(data), size);
  (void)tekst_score({OcrRegel{invoer}, OcrRegel{invoer.substr(size / 2)}});
  return 0;
}
