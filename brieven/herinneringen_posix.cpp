// Linux has no Task Scheduler: a stand-in keeps the task definitions as files
// in the data folder, and refuses what the real tool would refuse.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "brieven/herinneringen.h"
#include "kern/instellingen.h"
#include "kern/utf8.h"
#include "kern/xml.h"

// Runs a helper program as a child process and imitates the task tool with one XML file per task.
// voer_schtasks_uit finds the task's file by its name and then queries, deletes or creates it; a
// new definition goes through toets_definitie before it reaches the disk. draai_hulpprogramma is
// separate from that path: it spawns the program, collects both output streams until exit or time
// limit, and turns a non-zero exit into an error text. The task files are the only state kept
// between calls.
extern char** environ;

namespace {

constexpr std::size_t UITVOER_MAX = 64 * 1024;
constexpr std::string_view TAAKNAAMRUIMTE = "http://schemas.microsoft.com/windows/2004/02/mit/task";

fs::path takenmap() { return instellingen_map() / "geplande taken"; }

// Separators and colons become underscores so that the name stays one file name inside the folder:
// "a/b" gives "a_b.xml". The parameter is a copy, so the caller's name keeps its characters.
fs::path taakbestand(std::string naam) {
  for (char& c : naam)
    if (c == '/' || c == '\\' || c == ':') c = '_';
  return takenmap() / pad(naam + ".xml");
}

// A definition as the Task Scheduler takes it: UTF-16LE with a byte-order
// mark, well-formed, one root element Task in the task namespace.
Resultaat<void> toets_definitie(std::string_view bytes) {
  if (bytes.size() < 2 || bytes.size() % 2 || bytes.substr(0, 2) != "\xFF\xFE")
    return Fout("ERROR: de taakdefinitie is geen UTF-16LE met bytevolgordeteken.");
  std::u16string breed;
  // Starts after the two mark bytes and joins each pair low byte first, so 3C 00 becomes 0x003C,
  // "<". The even size checked above keeps i + 1 within range.
  for (std::size_t i = 2; i < bytes.size(); i += 2)
    breed.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8));
  const std::string tekst = utf8::uit_utf16(breed);
  auto lezer = xml::maak_lezer(tekst);
  std::size_t diepte = 0, wortels = 0;
  for (;;) {
    auto g = xml::volgende(lezer);
    if (!g) return Fout("ERROR: de taakdefinitie is geen geldige XML: " + g.error());
    if (g->soort == xml::Soort::EindeInvoer) break;
    const bool start = g->soort == xml::Soort::Start || g->soort == xml::Soort::Leeg;
    // Only an element opened at depth 0 is a root. A self-closing one counts here too but never
    // raises the depth, so a lone empty Task element still ends with depth 0 and one root.
    if (start && diepte == 0) {
      ++wortels;
      if (g->naam != "Task" || xml::attribuut_volledig(*g, "xmlns") != std::string(TAAKNAAMRUIMTE))
        return Fout("ERROR: het hoofdelement is geen Task in de naamruimte van taken.");
    }
    if (g->soort == xml::Soort::Start) ++diepte;
    if (g->soort == xml::Soort::Eind) --diepte;
    // Outside the root only white space may stand; inside it the text must be one that xml::tekst
    // can decode.
    if (g->soort == xml::Soort::Tekst && (diepte == 0 ? !utf8::knip(g->inhoud).empty() : !xml::tekst(*g)))
      return Fout("ERROR: de taakdefinitie is geen geldige XML.");
  }
  if (diepte != 0 || wortels != 1) return Fout("ERROR: de taakdefinitie is geen geldige XML.");
  return {};
}

}  // namespace

std::optional<std::string> programmapad() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return pad_tekst(p);
}

std::uint32_t proces_id() { return static_cast<std::uint32_t>(::getpid()); }

Resultaat<void> draai_hulpprogramma(const fs::path& programma, const std::vector<std::string>& argumenten,
                                    std::chrono::milliseconds limiet) {
  int uit[2], fout[2];
  if (::pipe(uit) != 0) return Fout(os_fout_tekst(static_cast<std::uint32_t>(errno)));
  if (::pipe(fout) != 0) {
    ::close(uit[0]);
    ::close(uit[1]);
    return Fout(os_fout_tekst(static_cast<std::uint32_t>(errno)));
  }
  posix_spawn_file_actions_t acties;
  posix_spawn_file_actions_init(&acties);
  posix_spawn_file_actions_addopen(&acties, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&acties, uit[1], 1);
  posix_spawn_file_actions_adddup2(&acties, fout[1], 2);
  posix_spawn_file_actions_addclose(&acties, uit[0]);
  posix_spawn_file_actions_addclose(&acties, fout[0]);
  std::vector<std::string> woorden{programma.string()};
  woorden.insert(woorden.end(), argumenten.begin(), argumenten.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of woorden, so they are taken only after the last insert; a
  // later reallocation would leave them dangling.
  for (auto& w : woorden) argv.push_back(w.data());
  argv.push_back(nullptr);
  // A group of its own, so that a hang ends what the tool started as well.
  posix_spawnattr_t eigenschappen;
  posix_spawnattr_init(&eigenschappen);
  posix_spawnattr_setflags(&eigenschappen, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child the leader of a new group whose id is its own pid, which is what the
  // kill with -kind below relies on.
  posix_spawnattr_setpgroup(&eigenschappen, 0);
  pid_t kind = 0;
  int gestart = posix_spawn(&kind, programma.c_str(), &acties, &eigenschappen, argv.data(), environ);
  posix_spawnattr_destroy(&eigenschappen);
  posix_spawn_file_actions_destroy(&acties);
  ::close(uit[1]);
  ::close(fout[1]);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (gestart != 0) {
    ::close(uit[0]);
    ::close(fout[0]);
    return Fout(os_fout_tekst(static_cast<std::uint32_t>(gestart)));
  }

  std::string gezegd, geklaagd;
  pollfd pijpen[2] = {{uit[0], POLLIN, 0}, {fout[0], POLLIN, 0}};
  std::string* bewaar[2] = {&gezegd, &geklaagd};
  const auto einde = std::chrono::steady_clock::now() + limiet;
  int status = 0;
  bool klaar = false, verlopen = false;
  while (!klaar) {
    int open = 0;
    // A closed pipe is marked with fd -1, which poll skips. Once both are closed the loop sleeps
    // 10 ms per round instead, so waiting for the exit does not spin.
    for (auto& p : pijpen) open += p.fd >= 0;
    if (open > 0) {
      ::poll(pijpen, 2, 10);
      for (int i = 0; i < 2; ++i) {
        if (pijpen[i].fd < 0 || !(pijpen[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buf[4096];
        ssize_t n = ::read(pijpen[i].fd, buf, sizeof buf);
        if (n <= 0) {
          ::close(pijpen[i].fd);
          pijpen[i].fd = -1;
        } else if (bewaar[i]->size() < UITVOER_MAX) {
          // Output past the limit is still read, so a talkative tool cannot block on a full pipe,
          // but it is dropped: with 65000 bytes held and 4096 read, 536 are added.
          bewaar[i]->append(buf, std::min<std::size_t>(static_cast<std::size_t>(n), UITVOER_MAX - bewaar[i]->size()));
        }
      }
    } else {
      ::usleep(10000);
    }
    // With WNOHANG the call returns 0 while the child runs, and its pid once it has ended and been
    // reaped.
    klaar = ::waitpid(kind, &status, WNOHANG) == kind;
    if (!klaar && std::chrono::steady_clock::now() >= einde) {
      ::kill(-kind, SIGKILL);
      ::waitpid(kind, &status, 0);
      klaar = verlopen = true;
    }
  }
  for (auto& p : pijpen)
    if (p.fd >= 0) ::close(p.fd);
  if (verlopen)
    return Fout(pad_tekst(programma.filename()) + " reageerde niet binnen " + std::to_string(limiet.count() / 1000) +
                " seconden en is gestopt.");
  // A child ended by a signal has no exit code and counts as 1, a failure.
  const std::uint32_t code = WIFEXITED(status) ? static_cast<std::uint32_t>(WEXITSTATUS(status)) : 1u;
  if (code == 0) return {};
  return Fout(foutuitvoer(geklaagd, code));
}

Resultaat<void> voer_schtasks_uit(const std::vector<std::string>& a) {
  auto waarde = [&](std::string_view optie) -> std::optional<std::string> {
    // An option's value is the argument right after it; an option in last place has none, and the
    // bound also holds for an empty list.
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
      if (a[i] == optie) return a[i + 1];
    return std::nullopt;
  };
  auto naam = waarde("/TN");
  if (a.empty() || !naam) return Fout("ERROR: Invalid syntax.");
  const fs::path bestand = taakbestand(*naam);
  if (a[0] == "/Query") {
    if (is_bestand(bestand)) return {};
    return Fout("ERROR: The system cannot find the file specified.");
  }
  if (a[0] == "/Delete") {
    if (is_bestand(bestand) && verwijder_bestand(bestand)) return {};
    return Fout("ERROR: The system cannot find the file specified.");
  }
  if (a[0] == "/Create") {
    auto xml_pad = waarde("/XML");
    if (!xml_pad) return Fout("ERROR: Invalid syntax.");
    auto inhoud = lees_bestand(pad(*xml_pad));
    if (!inhoud) return Fout("ERROR: " + inhoud.error());
    // The definition is checked before anything is written, so a refused one leaves an existing
    // task file as it was.
    if (auto goed = toets_definitie(*inhoud); !goed) return goed;
    // An existing task is replaced only when /F is among the arguments.
    if (is_bestand(bestand) && std::find(a.begin(), a.end(), "/F") == a.end())
      return Fout("ERROR: Cannot create a file when that file already exists.");
    maak_mappen(takenmap());
    return schrijf_bestand(bestand, *inhoud);
  }
  return Fout("ERROR: Invalid syntax.");
}
