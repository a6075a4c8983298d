// Linux stand-in for the file and system seam.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "kern/bestand.h"
#include "kern/utf8.h"

std::string os_fout_tekst(std::uint32_t code) {
  return std::string(std::strerror(static_cast<int>(code))) + " (os error " + std::to_string(code) + ")";
}

static std::string laatste_fout() { return os_fout_tekst(static_cast<std::uint32_t>(errno)); }

namespace {
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

Resultaat<std::string> lees_bestand(const fs::path& p) {
  Fd f{::open(p.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) return Fout(laatste_fout());
  struct stat st;
  if (::fstat(f.fd, &st) != 0) return Fout(laatste_fout());
  if (S_ISDIR(st.st_mode)) return Fout(os_fout_tekst(EISDIR));
  std::string inhoud;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fout(laatste_fout());
    }
    if (n == 0) break;
    inhoud.append(buf, static_cast<std::size_t>(n));
  }
  return inhoud;
}

static Resultaat<void> schrijf_alles(int fd, std::string_view inhoud) {
  while (!inhoud.empty()) {
    ssize_t n = ::write(fd, inhoud.data(), inhoud.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fout(laatste_fout());
    }
    inhoud.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

Resultaat<void> schrijf_bestand(const fs::path& p, std::string_view inhoud) {
  Fd f{::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  if (f.fd < 0) return Fout(laatste_fout());
  if (auto r = schrijf_alles(f.fd, inhoud); !r) return r;
  if (::fsync(f.fd) != 0) return Fout(laatste_fout());
  return {};
}

Resultaat<void> voeg_toe_aan_bestand(const fs::path& p, std::string_view inhoud) {
  Fd f{::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)};
  if (f.fd < 0) return Fout(laatste_fout());
  return schrijf_alles(f.fd, inhoud);
}

Resultaat<void> hernoem_bestand(const fs::path& van, const fs::path& naar) {
  if (::rename(van.c_str(), naar.c_str()) != 0) return Fout(laatste_fout());
  return {};
}

bool verwijder_bestand(const fs::path& p) { return ::unlink(p.c_str()) == 0; }

std::optional<std::string> omgevingsvariabele(const char* naam) {
  const char* w = std::getenv(naam);
  if (!w || !utf8::is_geldig(w)) return std::nullopt;
  return std::string(w);
}

fs::path tijdelijke_map() {
  if (auto t = omgevingsvariabele("TMPDIR"); t && !t->empty()) return pad(*t);
  return "/tmp";
}

fs::path programmamap() {
  std::error_code ec;
  auto p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p.parent_path();
}

LokaleTijd lokale_tijd() {
  std::time_t nu = std::time(nullptr);
  std::tm t{};
  ::localtime_r(&nu, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}
