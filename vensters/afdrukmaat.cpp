// The fitting of page images on the printed page.
#include "vensters/afdrukmaat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int als_int(double waarde) {
  // Tested first, because every comparison with NaN is false and the cast of a NaN is undefined.
  if (std::isnan(waarde)) return 0;
  constexpr double laag = std::numeric_limits<int>::min();
  constexpr double hoog = std::numeric_limits<int>::max();
  if (waarde <= laag) return std::numeric_limits<int>::min();
  if (waarde >= hoog) return std::numeric_limits<int>::max();
  return static_cast<int>(waarde);  // truncates toward zero
}

int als_int(std::int64_t waarde) {
  return static_cast<int>(
      std::clamp<std::int64_t>(waarde, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

Beeldplaats plaats_beeld(std::int64_t vlak_breedte, std::int64_t vlak_hoogte, std::int64_t beeld_breedte,
                         std::int64_t beeld_hoogte) {
  // An image of 50 x 20 on an area of 100 x 100 has ratios 2 and 5. The smaller one gives 100 x
  // 40, placed at x 0 and y 30. For 0 x 0 the scale is infinite, infinity times 0 is NaN, and
  // als_int makes that 0.
  const double schaal = std::min(static_cast<double>(vlak_breedte) / static_cast<double>(beeld_breedte),
                                 static_cast<double>(vlak_hoogte) / static_cast<double>(beeld_hoogte));
  Beeldplaats p;
  p.breedte = als_int(schaal * static_cast<double>(beeld_breedte));
  p.hoogte = als_int(schaal * static_cast<double>(beeld_hoogte));
  p.x = als_int((vlak_breedte - p.breedte) / 2);
  p.y = als_int((vlak_hoogte - p.hoogte) / 2);
  return p;
}
