// Linux stand-in for the Windows data protection API: XChaCha20-Poly1305
// (libsodium) with a per-user key in a file only its owner can read,
// $XDG_CONFIG_HOME/quorvel/sleutel (else ~/.config/quorvel/sleutel). A key
// file without a usable key is made anew, and the logbook says why.
// Blob: the 24-byte nonce followed by the sealed payload.
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "kern/beschermd.h"
#include "kern/bestand.h"
#include "kern/logboek.h"
#include "kern/slotbestand.h"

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

// The key in the file, or why the file holds none that may be used.
struct Sleutelbestand {
  std::optional<std::string> sleutel;
  std::string reden;       // empty when the file is missing
  bool bewaren = false;    // what may be a key is kept beside when it is replaced
  bool vervangen = true;   // false for a failure that may pass (the key may be sound)
};

std::string systeemfout() { return os_fout_tekst(static_cast<std::uint32_t>(errno)); }

Sleutelbestand lees_sleutelbestand(const fs::path& bestand) {
  int fd = ::open(bestand.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    if (errno == ELOOP) return {std::nullopt, "het is een koppeling"};
    if (errno == EACCES) return {std::nullopt, "niet leesbaar voor de eigenaar", true};
    return {std::nullopt, "onleesbaar: " + systeemfout(), false, false};
  }
  struct Sluit {
    int fd;
    ~Sluit() { ::close(fd); }
  } sluit{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) return {std::nullopt, "onleesbaar: " + systeemfout(), false, false};
  if (!S_ISREG(st.st_mode)) return {std::nullopt, "geen gewoon bestand"};
  if (st.st_size == 0) return {std::nullopt, "leeg"};
  if (st.st_size != static_cast<off_t>(SLEUTEL))
    return {std::nullopt, "verkeerde lengte (" + std::to_string(st.st_size) + " bytes)"};
  // Refuse a key that others could read or that belongs to someone else.
  if (st.st_uid != ::geteuid()) return {std::nullopt, "van een andere gebruiker", true};
  if ((st.st_mode & 077) != 0) return {std::nullopt, "ook voor anderen leesbaar", true};
  std::string sleutel(SLEUTEL, '\0');
  if (::read(fd, sleutel.data(), SLEUTEL) != static_cast<ssize_t>(SLEUTEL))
    return {std::nullopt, "onleesbaar: " + systeemfout(), false, false};
  return {std::move(sleutel), {}};
}

// Writes a new key beside the file and puts it in its place.
std::optional<std::string> maak_sleutel(const fs::path& bestand) {
  std::string sleutel(SLEUTEL, '\0');
  randombytes_buf(sleutel.data(), sleutel.size());
  fs::path nieuw = bestand.parent_path() / "sleutel.nieuw";
  ::unlink(nieuw.c_str());
  int fd = ::open(nieuw.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::nullopt;
  bool goed = ::write(fd, sleutel.data(), sleutel.size()) == static_cast<ssize_t>(sleutel.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!goed || !hernoem_bestand(nieuw, bestand)) {
    ::unlink(nieuw.c_str());
    return std::nullopt;
  }
  return sleutel;
}

// Reads the user's key, making it the first time. A key file that holds no
// key that may be used (empty, cut short, readable by others, someone else's)
// is made anew: what it guarded could not be read anyway, and without a new
// key nothing could be saved ever again.
std::optional<std::string> gebruikerssleutel() {
  std::lock_guard slot(sleutel_slot);
  if (sodium_init() < 0) return std::nullopt;
  fs::path bestand = sleutelbestand();
  std::error_code ec;
  fs::create_directories(bestand.parent_path(), ec);
  // One process makes a new key; the others wait and read it.
  auto tussen_processen = neem_slot(bestand.parent_path() / "sleutel.slot");
  auto gelezen = lees_sleutelbestand(bestand);
  if (gelezen.sleutel) return gelezen.sleutel;
  if (!gelezen.vervangen) {
    logboek_regel("Sleutel voor beschermde gegevens " + gelezen.reden);
    return std::nullopt;
  }
  if (gelezen.bewaren) {
    fs::path opzij = bestand.parent_path() / "sleutel.kapot";
    if (hernoem_bestand(bestand, opzij)) ::chmod(opzij.c_str(), 0600);
  }
  auto sleutel = maak_sleutel(bestand);
  if (!gelezen.reden.empty()) {
    logboek_regel(sleutel ? "Sleutel voor beschermde gegevens opnieuw gemaakt: " + gelezen.reden
                          : "Sleutel voor beschermde gegevens onbruikbaar (" + gelezen.reden + ") en niet te vervangen");
  }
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
