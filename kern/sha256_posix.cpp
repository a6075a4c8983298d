// SHA-256 through libsodium.
#include <sodium.h>

#include "kern/binair.h"
#include "kern/sha256.h"

struct Sha256::Toestand {
  crypto_hash_sha256_state s;
};

// libsodium needs the state initialised before the first update, so a sum without any voeg_toe is
// valid too.
Sha256::Sha256() : t_(std::make_unique<Toestand>()) { crypto_hash_sha256_init(&t_->s); }
Sha256::~Sha256() = default;

void Sha256::voeg_toe(std::string_view bytes) {
  crypto_hash_sha256_update(&t_->s, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// The 32 raw bytes become 64 hexadecimal digits. This version has no failure to report.
Resultaat<std::string> Sha256::klaar() {
  unsigned char som[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&t_->s, som);
  return binair::hex(std::string_view(reinterpret_cast<const char*>(som), sizeof som));
}
