#pragma once
// Reads a byte string as a stream of bits, most significant bit first.

#include <cstddef>
#include <cstdint>
#include <span>

class Bitlezer {
 public:
  explicit Bitlezer(std::span<const std::uint8_t> bytes) : bytes_(bytes), bits_(bytes.size() * 8) {}
  // Only the first bits of the bytes (at most all of them).
  Bitlezer(std::span<const std::uint8_t> bytes, std::size_t bits)
      : bytes_(bytes), bits_(bits < bytes.size() * 8 ? bits : bytes.size() * 8) {}
  std::size_t over() const { return bits_ - pos_; }
  // The next n bits (n <= 32); the caller checks over() first.
  std::uint32_t lees(int n) {
    std::uint32_t w = 0;
    for (int i = 0; i < n; ++i, ++pos_) w = (w << 1) | ((bytes_[pos_ / 8] >> (7 - pos_ % 8)) & 1u);
    return w;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t bits_;
  std::size_t pos_ = 0;
};
