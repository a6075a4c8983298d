// The standard security handler and the MD5, SHA-2, RC4 and AES it uses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pdfmotor {

// Standard security handler.
struct Beveiliging {
  int v = 0, r = 0, lengte = 40;
  bool aes = false, aes256 = false;
  bool stromen_ook = true;
  bool metadata_ook = true;  // /EncryptMetadata
  uint32_t p = 0xFFFFFFFF;
  std::string sleutel;
  std::string ontsleutel(uint32_t num, uint16_t gen, std::string_view data, bool is_stroom) const;
  std::string versleutel(uint32_t num, uint16_t gen, std::string_view data) const;
};

// Crypto used by the security handler.
std::array<uint8_t, 16> md5(std::string_view data);
std::array<uint8_t, 32> sha256(std::string_view data);
std::string sha384_512(std::string_view data, bool is512);
std::string rc4(std::string_view sleutel, std::string_view data);
std::optional<std::string> aes_cbc_ontsleutel(std::string_view sleutel, std::string_view data, bool padding);
std::string aes_cbc_versleutel(std::string_view sleutel, std::string_view iv, std::string_view data, bool padding);

}  // namespace pdfmotor
