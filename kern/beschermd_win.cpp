/*
 * Encrypts and decrypts payloads with DPAPI for the current user, viewing the input in place and
 * copying the output into a string.
 */
#include <windows.h>
#include <dpapi.h>

#include "kern/beschermd.h"
#include "kern/win_eigenaars.h"

namespace {

// Copies nothing, so s must outlive the blob. The const_cast only satisfies the field's type;
// DPAPI does not write to its input.
DATA_BLOB als_blob(std::string_view s) {
  DATA_BLOB b;
  b.cbData = static_cast<DWORD>(s.size());
  b.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(s.data()));
  return b;
}

std::string uit_blob(DATA_BLOB& b) {
  // Takes over DPAPI's buffer before the copy, so a throwing allocation does not leak it.
  LokaalGeheugen vrij(b.pbData);
  return std::string(reinterpret_cast<const char*>(b.pbData), b.cbData);
}

}  // namespace

std::optional<std::string> versleutel_voor_gebruiker(std::string_view inhoud) {
  // cbData has 32 bits: without this limit, 4 GiB plus 5 bytes would become 5.
  if (inhoud.size() > 0x7FFFFFFF) return std::nullopt;
  DATA_BLOB in = als_blob(inhoud), uit{};
  if (!CryptProtectData(&in, L"Quorvel", nullptr, nullptr, nullptr, 0, &uit)) return std::nullopt;
  return uit_blob(uit);
}

std::optional<std::string> ontsleutel_voor_gebruiker(std::string_view blob) {
  if (blob.size() > 0x7FFFFFFF) return std::nullopt;
  DATA_BLOB in = als_blob(blob), uit{};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &uit)) return std::nullopt;
  return uit_blob(uit);
}
