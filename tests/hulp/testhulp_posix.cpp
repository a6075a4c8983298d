#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tests/hulp/testhulp.h"

void zet_omgeving(const char* naam, const std::string& waarde) {
  if (waarde.empty()) ::unsetenv(naam);
  else ::setenv(naam, waarde.c_str(), 1);
}

extern char** environ;

struct Kindprocesdeel {
  pid_t pid = -1;
  bool klaar = false;
  ~Kindprocesdeel() {
    if (pid < 0 || klaar) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

Kindproces::Kindproces(const std::vector<std::string>& argumenten) : kind_(std::make_shared<Kindprocesdeel>()) {
  std::string zelf = "/proc/self/exe";
  std::vector<std::string> kopie = argumenten;
  std::vector<char*> argv{zelf.data()};
  for (auto& a : kopie) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, zelf.c_str(), nullptr, nullptr, argv.data(), environ) == 0) kind_->pid = pid;
}

std::optional<int> Kindproces::wacht(int seconden) {
  if (kind_->pid < 0 || kind_->klaar) return std::nullopt;
  auto einde = std::chrono::steady_clock::now() + std::chrono::seconds(seconden);
  while (std::chrono::steady_clock::now() < einde) {
    int status = 0;
    if (::waitpid(kind_->pid, &status, WNOHANG) == kind_->pid) {
      kind_->klaar = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

Resultaat<void> zet_bestandsgrootte(const fs::path& p, std::uint64_t grootte) {
  if (::truncate(p.c_str(), static_cast<off_t>(grootte)) != 0) return Fout(std::string("truncate: ") + std::strerror(errno));
  return {};
}
