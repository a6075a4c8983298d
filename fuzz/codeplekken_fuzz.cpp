// The place analysis of the PDF reader's code search against comparing
// every two boxes: the pairs of marks in a row and the groups of touching
// paths must be the same for any boxes a page can give.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "documenten/codeplekken.h"

namespace {

void zeker(bool waar) {
  if (!waar) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte tells how the rest is read: raw floats (every value a
  // float can hold), or sixteen-bit numbers in eighths of a point (boxes
  // close together, as on a page).
  const bool ruw = data[0] & 1;
  const std::size_t maat = ruw ? 16 : 8;
  std::vector<Plekdoos> dozen;
  for (std::size_t p = 1; p + maat <= size && dozen.size() < 400; p += maat) {
    float v[4];
    if (ruw) {
      std::memcpy(v, data + p, 16);
    } else {
      for (int k = 0; k < 4; ++k) {
        std::int16_t n = 0;
        std::memcpy(&n, data + p + 2 * k, 2);
        v[k] = n / 8.0f;
      }
      // Width and height from the last two.
      v[2] = v[0] + std::abs(v[2]) / 16.0f;
      v[3] = v[1] + std::abs(v[3]) / 16.0f;
    }
    dozen.push_back({v[0], v[1], v[2], v[3]});
  }
  for (const bool langs_x : {true, false}) {
    std::vector<Rijpaar> verwacht;
    for (std::size_t i = 0; i < dozen.size(); ++i)
      for (std::size_t j = i + 1; j < dozen.size(); ++j)
        if (const float stap = plek_stap_op_rij(dozen[i], dozen[j], langs_x); stap > 0) verwacht.push_back({stap, i, j});
    auto gevonden = plek_rijparen(dozen, langs_x);
    std::sort(gevonden.begin(), gevonden.end(),
              [](const Rijpaar& a, const Rijpaar& b) { return a.i != b.i ? a.i < b.i : a.j < b.j; });
    zeker(gevonden.size() == verwacht.size());
    for (std::size_t k = 0; k < gevonden.size(); ++k)
      zeker(gevonden[k].i == verwacht[k].i && gevonden[k].j == verwacht[k].j &&
            std::memcmp(&gevonden[k].stap, &verwacht[k].stap, sizeof(float)) == 0);
  }
  // Groups: every two compared, joined so the first box leads.
  std::vector<std::size_t> groep(dozen.size());
  for (std::size_t i = 0; i < groep.size(); ++i) groep[i] = i;
  auto wortel = [&](std::size_t i) {
    while (groep[i] != i) i = groep[i];
    return i;
  };
  for (std::size_t i = 0; i < dozen.size(); ++i)
    for (std::size_t j = i + 1; j < dozen.size(); ++j)
      if (plekken_raken(dozen[i], dozen[j])) {
        const std::size_t a = wortel(i), b = wortel(j);
        groep[std::max(a, b)] = std::min(a, b);
      }
  for (std::size_t i = 0; i < groep.size(); ++i) groep[i] = wortel(i);
  zeker(raakgroepen(dozen) == groep);
  return 0;
}
