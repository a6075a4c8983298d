// Replays the fuzz targets' seed corpus in the ordinary Linux build, so that
// every test run feeds each target its fixtures, their halves and the empty
// input. The libFuzzer runs themselves are scripts/fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::size_t aantal = 0;
  LLVMFuzzerTestOneInput(nullptr, 0);
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (!fs::is_directory(argv[i], ec)) continue;
    for (const auto& item : fs::recursive_directory_iterator(argv[i], ec)) {
      if (!item.is_regular_file() || item.file_size() > (1u << 20)) continue;
      std::ifstream in(item.path(), std::ios::binary);
      std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(data.data(), data.size());
      LLVMFuzzerTestOneInput(data.data(), data.size() / 2);
      ++aantal;
    }
  }
  std::printf("%zu invoerbestanden\n", aantal);
  return 0;
}
