// Linux stand-in for the file and system seam.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "kern/bestand.h"
#include "kern/gegevensmap.h"
#include "kern/vluchtig_schrijven.h"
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

struct Bestandsbron {
  explicit Bestandsbron(int f) : fd(f) {}
  Bestandsbron(const Bestandsbron&) = delete;
  Bestandsbron& operator=(const Bestandsbron&) = delete;
  ~Bestandsbron() { ::close(fd); }
  int fd;
};

Leesresultaat<Leesbestand> open_leesbestand(const fs::path& p) {
  // Looked at before it is opened: opening a pipe waits for a writer, and
  // opening a device may do something.
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return std::unexpected(Leesfout{laatste_fout()});
  if (S_ISDIR(st.st_mode)) return std::unexpected(Leesfout{os_fout_tekst(EISDIR)});
  if (!S_ISREG(st.st_mode)) return std::unexpected(Leesfout{"geen gewoon bestand (apparaat, pijp of socket)", true});
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::unexpected(Leesfout{laatste_fout()});
  auto bron = std::make_shared<Bestandsbron>(fd);
  // The name may have been pointed elsewhere in between.
  if (::fstat(fd, &st) != 0) return std::unexpected(Leesfout{laatste_fout()});
  if (S_ISDIR(st.st_mode)) return std::unexpected(Leesfout{os_fout_tekst(EISDIR)});
  if (!S_ISREG(st.st_mode)) return std::unexpected(Leesfout{"geen gewoon bestand (apparaat, pijp of socket)", true});
  return Leesbestand{std::move(bron), static_cast<std::uint64_t>(st.st_size)};
}

Resultaat<std::size_t> lees_in(const Leesbestand& b, std::uint64_t pos, char* doel, std::size_t n) {
  const std::size_t hoeveel = static_cast<std::size_t>(std::min<std::uint64_t>(n, pos < b.grootte ? b.grootte - pos : 0));
  std::size_t gelezen = 0;
  while (gelezen < hoeveel) {
    ssize_t r = ::pread(b.bron->fd, doel + gelezen, hoeveel - gelezen, static_cast<off_t>(pos + gelezen));
    if (r < 0) {
      if (errno == EINTR) continue;
      return Fout(os_fout_tekst(static_cast<std::uint32_t>(errno)));
    }
    if (r == 0) break;
    gelezen += static_cast<std::size_t>(r);
  }
  return gelezen;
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

static Resultaat<void> schrijf_nieuw(const fs::path& p, std::string_view inhoud, bool naar_schijf) {
  Fd f{::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)};
  if (f.fd < 0) return Fout(laatste_fout());
  if (auto r = schrijf_alles(f.fd, inhoud); !r) return r;
  if (naar_schijf && ::fsync(f.fd) != 0) return Fout(laatste_fout());
  return {};
}

Resultaat<void> schrijf_bestand(const fs::path& p, std::string_view inhoud) { return schrijf_nieuw(p, inhoud, true); }

// An existing file is written over and then cut to its new length, not
// emptied first: emptying a file the system is still writing to the disk
// waits for that write, and its pages would be given back only to be taken
// anew. Written over, the pages it has in the cache are used again.
Resultaat<void> schrijf_bestand_in_cache(const fs::path& p, std::string_view inhoud) {
  Fd f{::open(p.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)};
  if (f.fd < 0) return Fout(laatste_fout());
  if (auto r = schrijf_alles(f.fd, inhoud); !r) return r;
  // A device such as /dev/null has no length to cut.
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return Fout(laatste_fout());
  if (S_ISREG(st.st_mode) && ::ftruncate(f.fd, static_cast<off_t>(inhoud.size())) != 0) return Fout(laatste_fout());
  return {};
}

Resultaat<void> voeg_toe_aan_bestand(const fs::path& p, std::string_view inhoud) {
  Fd f{::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)};
  if (f.fd < 0) return Fout(laatste_fout());
  return schrijf_alles(f.fd, inhoud);
}

Resultaat<void> hernoem_bestand(const fs::path& van, const fs::path& naar) {
  if (::rename(van.c_str(), naar.c_str()) != 0) return Fout(laatste_fout());
  return {};
}

bool verwijder_bestand(const fs::path& p) { return ::unlink(p.c_str()) == 0; }

// Folders the program makes only their owner may open, as files it writes
// only their owner may read: letters and their scans are private.
bool maak_mappen(const fs::path& p) {
  std::error_code ec;
  if (fs::is_directory(p, ec)) return true;
  // Each missing folder from the top down; one another process makes
  // meanwhile is as good.
  fs::path deel;
  for (const auto& stuk : p) {
    deel /= stuk;
    if (::mkdir(deel.c_str(), 0700) != 0 && errno != EEXIST) break;
  }
  return fs::is_directory(p, ec);
}

bool maak_eigen_map(const fs::path& p) {
  if (!maak_mappen(p)) return false;
  struct stat st;
  if (::stat(p.c_str(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
    (void)::chmod(p.c_str(), st.st_mode & 0700);
  return true;
}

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
