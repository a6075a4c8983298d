// Linux stand-in for the Windows data protection API: XChaCha20-Poly1305
// (libsodium) with a per-user key in a file only its owner can read,
// $XDG_CONFIG_HOME/quorvel/sleutel (else ~/.config/quorvel/sleutel).
// Blob: the 24-byte nonce followed by the sealed payload.
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "kern/beschermd.h"
#include "kern/bestand.h"

namespace {

constexpr std::size_t SLEUTEL = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t NONCE = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t LABEL = crypto_aead_xchacha20poly1305_ietf_ABYTES;

fs::path sleutelbestand() {
  if (auto x = omgevingsvariabele("XDG_CONFIG_HOME"); x && !x->empty()) return pad(*x) / "quorvel" / "sleutel";
  auto thuis = omgevingsvariabele("HOME");
  return (thuis && !thuis->empty() ? pad(*thuis) : fs::path("/tmp")) / ".config" / "quorvel" / "sleutel";
}

std::mutex sleutel_slot;

// Reads the user's key, making it the first time.
std::optional<std::string> gebruikerssleutel() {
  std::lock_guard slot(sleutel_slot);
  if (sodium_init() < 0) return std::nullopt;
  fs::path bestand = sleutelbestand();
  if (auto s = lees_bestand(bestand); s && s->size() == SLEUTEL) {
    struct stat st;
    // Refuse a key that others could read or that belongs to someone else.
    if (::stat(bestand.c_str(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0) return *s;
    return std::nullopt;
  }
  std::error_code ec;
  fs::create_directories(bestand.parent_path(), ec);
  std::string sleutel(SLEUTEL, '\0');
  randombytes_buf(sleutel.data(), sleutel.size());
  int fd = ::open(bestand.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Someone else made it meanwhile, or the folder is not writable.
    auto s = lees_bestand(bestand);
    if (s && s->size() == SLEUTEL) return *s;
    return std::nullopt;
  }
  bool goed = ::write(fd, sleutel.data(), sleutel.size()) == static_cast<ssize_t>(sleutel.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!goed) return std::nullopt;
  return sleutel;
}

}  // namespace

std::optional<std::string> versleutel_voor_gebruiker(std::string_view inhoud) {
  auto sleutel = gebruikerssleutel();
  if (!sleutel) return std::nullopt;
  std::string blob(NONCE + inhoud.size() + LABEL, '\0');
  auto* b = reinterpret_cast<unsigned char*>(blob.data());
  randombytes_buf(b, NONCE);
  unsigned long long lengte = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(b + NONCE, &lengte, reinterpret_cast<const unsigned char*>(inhoud.data()),
                                             inhoud.size(), nullptr, 0, nullptr, b,
                                             reinterpret_cast<const unsigned char*>(sleutel->data()));
  blob.resize(NONCE + lengte);
  return blob;
}

std::optional<std::string> ontsleutel_voor_gebruiker(std::string_view blob) {
  if (blob.size() < NONCE + LABEL) return std::nullopt;
  auto sleutel = gebruikerssleutel();
  if (!sleutel) return std::nullopt;
  std::string inhoud(blob.size() - NONCE - LABEL, '\0');
  const auto* b = reinterpret_cast<const unsigned char*>(blob.data());
  unsigned long long lengte = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(inhoud.data()), &lengte, nullptr, b + NONCE,
                                                 blob.size() - NONCE, nullptr, 0, b,
                                                 reinterpret_cast<const unsigned char*>(sleutel->data())) != 0)
    return std::nullopt;
  inhoud.resize(lengte);
  return inhoud;
}
