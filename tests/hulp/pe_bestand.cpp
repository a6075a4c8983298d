#include "tests/hulp/pe_bestand.h"

#include <cstring>

namespace {

void zet16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
void zet32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void zet64(std::string& b, std::size_t at, std::uint64_t v) {
  zet32(b, at, static_cast<std::uint32_t>(v));
  zet32(b, at + 4, static_cast<std::uint32_t>(v >> 32));
}

// The .rsrc section at RVA 0x1000: RT_VERSION / 1 / 0x0409 / VS_VERSIONINFO.
std::string bronsectie(std::array<std::uint16_t, 4> v) {
  std::string s(0x200, '\0');
  // Three directories of one entry each, at 0x00, 0x18 and 0x30; data entry at 0x48.
  zet16(s, 0x0E, 1);
  zet32(s, 0x10, 16);
  zet32(s, 0x14, 0x80000000u | 0x18);
  zet16(s, 0x18 + 0x0E, 1);
  zet32(s, 0x18 + 0x10, 1);
  zet32(s, 0x18 + 0x14, 0x80000000u | 0x30);
  zet16(s, 0x30 + 0x0E, 1);
  zet32(s, 0x30 + 0x10, 0x0409);
  zet32(s, 0x30 + 0x14, 0x48);
  const std::size_t data = 0x60;
  zet32(s, 0x48, 0x1000 + data);
  zet32(s, 0x4C, 92);
  // VS_VERSIONINFO
  zet16(s, data, 92);
  zet16(s, data + 2, 52);
  zet16(s, data + 4, 0);
  const char* sleutel = "VS_VERSION_INFO";
  for (std::size_t i = 0; i < std::strlen(sleutel); ++i) zet16(s, data + 6 + 2 * i, static_cast<std::uint16_t>(sleutel[i]));
  const std::size_t vast = data + 40;
  zet32(s, vast, 0xFEEF04BD);
  zet32(s, vast + 4, 0x00010000);
  zet32(s, vast + 8, (std::uint32_t{v[0]} << 16) | v[1]);
  zet32(s, vast + 12, (std::uint32_t{v[2]} << 16) | v[3]);
  zet32(s, vast + 16, (std::uint32_t{v[0]} << 16) | v[1]);
  zet32(s, vast + 20, (std::uint32_t{v[2]} << 16) | v[3]);
  zet32(s, vast + 24, 0x3F);
  zet32(s, vast + 32, 0x00040004);  // VOS_NT_WINDOWS32
  zet32(s, vast + 36, 1);           // VFT_APP
  return s;
}

std::string pe(bool met_versie, std::array<std::uint16_t, 4> v) {
  std::string b(0x200, '\0');
  b[0] = 'M';
  b[1] = 'Z';
  zet32(b, 0x3C, 0x40);
  std::memcpy(&b[0x40], "PE\0\0", 4);
  const std::size_t coff = 0x44;
  zet16(b, coff, 0x8664);
  zet16(b, coff + 2, met_versie ? 1 : 0);
  zet16(b, coff + 16, 240);
  zet16(b, coff + 18, 0x0022);
  const std::size_t opt = coff + 20;
  zet16(b, opt, 0x20B);
  zet64(b, opt + 24, 0x140000000ull);
  zet32(b, opt + 32, 0x1000);
  zet32(b, opt + 36, 0x200);
  zet16(b, opt + 40, 6);
  zet16(b, opt + 48, 6);
  zet32(b, opt + 56, met_versie ? 0x2000 : 0x1000);
  zet32(b, opt + 60, 0x200);
  zet16(b, opt + 68, 2);
  zet64(b, opt + 72, 0x100000);
  zet64(b, opt + 80, 0x1000);
  zet64(b, opt + 88, 0x100000);
  zet64(b, opt + 96, 0x1000);
  zet32(b, opt + 108, 16);
  if (!met_versie) return b;
  zet32(b, opt + 112 + 16, 0x1000);
  zet32(b, opt + 112 + 20, 0x100);
  const std::size_t sectie = opt + 240;
  std::memcpy(&b[sectie], ".rsrc", 5);
  zet32(b, sectie + 8, 0x100);
  zet32(b, sectie + 12, 0x1000);
  zet32(b, sectie + 16, 0x200);
  zet32(b, sectie + 20, 0x200);
  zet32(b, sectie + 36, 0x40000040);
  return b + bronsectie(v);
}

}  // namespace

std::string maak_pe_met_versie(std::array<std::uint16_t, 4> versie) { return pe(true, versie); }
std::string maak_pe_zonder_versie() { return pe(false, {}); }
