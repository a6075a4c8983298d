#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "tests/hulp/programma.h"

std::optional<int> draai_programma(const std::vector<std::string>& argumenten, const fs::path& map,
                                   int wacht_seconden) {
  pid_t kind = ::fork();
  if (kind == 0) {
    if (::chdir(map.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    std::string naam = QUORVEL_PROGRAMMA;
    argv.push_back(naam.data());
    std::vector<std::string> kopie = argumenten;
    for (auto& a : kopie) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(naam.c_str(), argv.data());
    ::_exit(127);
  }
  auto einde = std::chrono::steady_clock::now() + std::chrono::seconds(wacht_seconden);
  while (std::chrono::steady_clock::now() < einde) {
    int status = 0;
    if (::waitpid(kind, &status, WNOHANG) == kind) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(kind, SIGKILL);
  ::waitpid(kind, nullptr, 0);
  return std::nullopt;
}
