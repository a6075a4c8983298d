// Small ICC profiles built in the tests: RGB with three primaries and a
// tone curve of one gamma, or grey with one gamma.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/pdfmotor/ttf_bouwer.h"

namespace pdfmotor_test {

inline void icc_vast(std::string& s, double v) { be32(s, static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 65536)))); }

// A 'curv' tag of one gamma.
inline std::string icc_gamma(double g) {
  std::string t = "curv";
  be32(t, 0), be32(t, 1);
  be16(t, static_cast<uint32_t>(std::lround(g * 256)));
  be16(t, 0);
  return t;
}

inline std::string icc_xyz(const std::array<double, 3>& v) {
  std::string t = "XYZ ";
  be32(t, 0);
  for (double x : v) icc_vast(t, x);
  return t;
}

// The profile of the tags (name, bytes) for a colour space ("RGB " or "GRAY").
inline std::string maak_icc(const std::string& ruimte, const std::vector<std::pair<std::string, std::string>>& tags) {
  std::string kop(128, '\0');
  kop.replace(12, 4, "mntr");
  kop.replace(16, 4, ruimte);
  kop.replace(20, 4, "XYZ ");
  kop.replace(36, 4, "acsp");
  std::string tabel, data;
  be32(tabel, static_cast<uint32_t>(tags.size()));
  const uint32_t begin = 128 + 4 + 12 * static_cast<uint32_t>(tags.size());
  for (const auto& [naam, t] : tags) {
    tabel += naam;
    be32(tabel, begin + static_cast<uint32_t>(data.size()));
    be32(tabel, static_cast<uint32_t>(t.size()));
    data += t;
    while (data.size() % 4) data += '\0';
  }
  std::string uit = kop + tabel + data;
  uit[0] = static_cast<char>(uit.size() >> 24), uit[1] = static_cast<char>(uit.size() >> 16);
  uit[2] = static_cast<char>(uit.size() >> 8), uit[3] = static_cast<char>(uit.size());
  return uit;
}

// An RGB profile of matrix and curves: the primaries in D50 XYZ, one gamma.
inline std::string icc_rgb(const std::array<std::array<double, 3>, 3>& primaires, double gamma) {
  return maak_icc("RGB ", {{"rXYZ", icc_xyz(primaires[0])}, {"gXYZ", icc_xyz(primaires[1])}, {"bXYZ", icc_xyz(primaires[2])},
                           {"rTRC", icc_gamma(gamma)}, {"gTRC", icc_gamma(gamma)}, {"bTRC", icc_gamma(gamma)}});
}

// Adobe RGB's primaries adapted to D50, and sRGB's.
inline constexpr std::array<std::array<double, 3>, 3> adobe_primaires = {
    {{0.6097, 0.3111, 0.0195}, {0.2053, 0.6257, 0.0609}, {0.1492, 0.0632, 0.7446}}};
inline constexpr std::array<std::array<double, 3>, 3> srgb_primaires = {
    {{0.4361, 0.2225, 0.0139}, {0.3851, 0.7169, 0.0971}, {0.1431, 0.0606, 0.7141}}};

}  // namespace pdfmotor_test
