#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "kern/teksten.h"
#include "taalmodel/motor.h"

struct MotorProces {
  pid_t pid = -1;
  bool opgeruimd = false;  // reaped: the pid is no longer ours
  int status = 0;
};

namespace {

// Reaps the process when it has ended; true when it has.
bool ruim_op(MotorProces& p) {
  if (p.opgeruimd) return true;
  int status = 0;
  pid_t r = ::waitpid(p.pid, &status, WNOHANG);
  if (r == p.pid || (r < 0 && errno == ECHILD)) {
    p.opgeruimd = true;
    p.status = status;
  }
  return p.opgeruimd;
}

// The death signal follows the thread that forked, so every engine is forked
// by this one thread, which lives as long as the program.
struct Startverzoek {
  const MotorOpdracht* opdracht = nullptr;
  int log = -1;
  Resultaat<pid_t> uitkomst = Fout("");
  bool klaar = false;
};

// Never destroyed: the thread waits on them until the process ends.
std::mutex& start_slot = *new std::mutex;
std::condition_variable& start_cv = *new std::condition_variable;
std::deque<Startverzoek*>& start_rij = *new std::deque<Startverzoek*>;

Resultaat<pid_t> vork(const MotorOpdracht& o, int log) {
  std::string programma = o.programma.string();
  std::string werkmap = o.werkmap.string();
  std::vector<std::string> woorden{programma};
  woorden.insert(woorden.end(), o.argumenten.begin(), o.argumenten.end());
  std::vector<char*> argv;
  for (auto& w : woorden) argv.push_back(w.data());
  argv.push_back(nullptr);
  // Made before the fork: the child only calls what is safe after it.
  std::vector<std::string> huidig;
  for (char** e = environ; *e; ++e) huidig.emplace_back(*e);
  std::vector<std::string> omgeving = omgeving_met(std::move(huidig), o.omgeving);
  std::vector<char*> envp;
  for (auto& e : omgeving) envp.push_back(e.data());
  envp.push_back(nullptr);
  int nul = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nul < 0) return Fout(vul_in("motor starten: {0}", {os_fout_tekst(errno)}));
  int melding[2];
  if (::pipe2(melding, O_CLOEXEC) != 0) {
    int e = errno;
    ::close(nul);
    return Fout(vul_in("motor starten: {0}", {os_fout_tekst(e)}));
  }
  pid_t ouder = ::getpid();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != ouder) ::_exit(127);
    ::dup2(nul, 0);
    ::dup2(log, 1);
    ::dup2(log, 2);
    int fout = 0;
    if (::chdir(werkmap.c_str()) != 0) fout = errno;
    if (fout == 0) {
      ::execve(programma.c_str(), argv.data(), envp.data());
      fout = errno;
    }
    ssize_t n = ::write(melding[1], &fout, sizeof fout);
    (void)n;
    ::_exit(127);
  }
  int e = errno;
  ::close(melding[1]);
  ::close(nul);
  if (pid < 0) {
    ::close(melding[0]);
    return Fout(vul_in("motor starten: {0}", {os_fout_tekst(e)}));
  }
  int fout = 0;
  ssize_t n;
  do {
    n = ::read(melding[0], &fout, sizeof fout);
  } while (n < 0 && errno == EINTR);
  ::close(melding[0]);
  if (n == static_cast<ssize_t>(sizeof fout)) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return Fout(vul_in("motor starten: {0}", {os_fout_tekst(static_cast<std::uint32_t>(fout))}));
  }
  return pid;
}

void startdraad() {
  for (;;) {
    std::unique_lock slot(start_slot);
    start_cv.wait(slot, [] { return !start_rij.empty(); });
    Startverzoek* v = start_rij.front();
    start_rij.pop_front();
    slot.unlock();
    auto uitkomst = vork(*v->opdracht, v->log);
    slot.lock();
    v->uitkomst = std::move(uitkomst);
    v->klaar = true;
    start_cv.notify_all();
  }
}

Resultaat<pid_t> start_via_draad(const MotorOpdracht& o, int log) {
  static std::once_flag eenmaal;
  try {
    std::call_once(eenmaal, [] { std::thread(&startdraad).detach(); });
  } catch (const std::exception& e) {
    return Fout(vul_in("motor starten: {0}", {e.what()}));
  }
  Startverzoek v{&o, log};
  std::unique_lock slot(start_slot);
  start_rij.push_back(&v);
  start_cv.notify_all();
  start_cv.wait(slot, [&] { return v.klaar; });
  return std::move(v.uitkomst);
}

}  // namespace

void MotorProcesSluiter::operator()(MotorProces* p) const {
  if (!p) return;
  if (!ruim_op(*p)) {
    // Still running or just killed: reaped in the background.
    pid_t pid = p->pid;
    try {
      std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
      }).detach();
    } catch (...) {
    }
  }
  delete p;
}

Resultaat<MotorProcesPtr> maak_motorproces(const MotorOpdracht& opdracht) {
  int log = ::open(opdracht.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log < 0) return Fout(os_fout_tekst(errno));
  auto pid = start_via_draad(opdracht, log);
  ::close(log);
  if (!pid) return Fout(pid.error());
  MotorProcesPtr p(new MotorProces);
  p->pid = *pid;
  return p;
}

ProcesStaat motorproces_staat(MotorProces& proces) {
  if (proces.opgeruimd) return ProcesStaat::Geeindigd;
  int status = 0;
  pid_t r = ::waitpid(proces.pid, &status, WNOHANG);
  if (r == 0) return ProcesStaat::Loopt;
  if (r == proces.pid) {
    proces.opgeruimd = true;
    proces.status = status;
    return ProcesStaat::Geeindigd;
  }
  return ProcesStaat::Onbekend;
}

void beeindig_motorproces(MotorProces& proces) {
  if (!proces.opgeruimd) ::kill(proces.pid, SIGKILL);
}

bool wacht_op_motorproces(MotorProces& proces, std::chrono::milliseconds tijd) {
  auto tot = std::chrono::steady_clock::now() + tijd;
  for (;;) {
    if (ruim_op(proces)) return true;
    if (std::chrono::steady_clock::now() >= tot) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::optional<std::uint16_t> vrije_poort() {
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return std::nullopt;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  std::optional<std::uint16_t> poort;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(s, 128) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    poort = ntohs(a.sin_port);
  ::close(s);
  return poort;
}

Resultaat<std::string> willekeurige_bytes(std::size_t n) {
  std::string s(n, '\0');
  std::size_t gedaan = 0;
  while (gedaan < n) {
    ssize_t r = ::getrandom(s.data() + gedaan, n - gedaan, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      return Fout(os_fout_tekst(errno));
    }
    gedaan += static_cast<std::size_t>(r);
  }
  return s;
}

void zet_omgevingsvariabele(const char* naam, std::string_view waarde) {
  ::setenv(naam, std::string(waarde).c_str(), 1);
}
