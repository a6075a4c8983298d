#pragma once
// Numbers and marks in the bytes of files: little- and big-endian values,
// the UTF-8 byte-order mark, and bytes written as hexadecimal.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace binair {

// Values at a position the caller has checked to hold enough bytes.
inline std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(le16(p)) | static_cast<std::uint32_t>(le16(p + 2)) << 16;
}
inline std::uint64_t le64(const unsigned char* p) {
  return static_cast<std::uint64_t>(le32(p)) | static_cast<std::uint64_t>(le32(p + 4)) << 32;
}
inline std::uint16_t be16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
inline std::uint32_t be32(const unsigned char* p) {
  return static_cast<std::uint32_t>(be16(p)) << 16 | static_cast<std::uint32_t>(be16(p + 2));
}

inline const unsigned char* op(std::string_view b, std::uint64_t pos) {
  return reinterpret_cast<const unsigned char*>(b.data()) + pos;
}
inline std::uint16_t le16(std::string_view b, std::uint64_t pos) { return le16(op(b, pos)); }
inline std::uint32_t le32(std::string_view b, std::uint64_t pos) { return le32(op(b, pos)); }
inline std::uint64_t le64(std::string_view b, std::uint64_t pos) { return le64(op(b, pos)); }
inline std::uint16_t be16(std::string_view b, std::uint64_t pos) { return be16(op(b, pos)); }

// Little-endian values at a position; none when the bytes run out.
inline std::optional<std::uint32_t> lees_u32(std::span<const std::uint8_t> b, std::uint64_t pos) {
  if (pos > b.size() || b.size() - pos < 4) return std::nullopt;
  return le32(b.data() + pos);
}
inline std::optional<std::uint16_t> lees_u16(std::span<const std::uint8_t> b, std::uint64_t pos) {
  if (pos > b.size() || b.size() - pos < 2) return std::nullopt;
  return le16(b.data() + pos);
}

// The text without its leading UTF-8 byte-order marks (a file saved again
// by a program that adds one may carry several).
inline std::string_view zonder_bom(std::string_view tekst) {
  while (tekst.starts_with("\xEF\xBB\xBF")) tekst.remove_prefix(3);
  return tekst;
}

// Lower-case hexadecimal, two digits a byte.
inline std::string hex(std::string_view bytes) {
  static constexpr char cijfers[] = "0123456789abcdef";
  std::string s;
  s.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    s += cijfers[b >> 4];
    s += cijfers[b & 15];
  }
  return s;
}

}  // namespace binair
