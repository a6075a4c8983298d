#include <cstdio>
#include <cstdlib>

#include "kern/opstart/start.h"
#include "kern/paniek.h"

// Present in builds with the leak checker.
extern "C" void __lsan_do_leak_check() __attribute__((weak));

int main(int argc, char** argv) {
  paniekhaak();
  std::vector<std::string> argumenten(argv + (argc > 0 ? 1 : 0), argv + argc);
  int code = start_programma(argumenten);
  // Threads that nobody waits for (a scanner source past its deadline) may
  // still run: the process ends without destroying what they use, as
  // ExitProcess does in the Windows build.
  if (__lsan_do_leak_check) __lsan_do_leak_check();
  std::fflush(nullptr);
  std::_Exit(code);
}
