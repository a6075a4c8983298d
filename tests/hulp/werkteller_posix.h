#pragma once
// The work a stretch of code does, in figures the load of the machine does
// not move: the instructions the processor retired in user space for this
// process (the kernel's hardware counter) and the processor time, user plus
// system, the process used. For the benchmarks that put two readers side
// by side on a shared machine, where wall time swings with the others' work.
// Linux only; when the kernel gives no counter (no hardware counter, a
// virtual machine, a paranoid setting) the instructions stay -1. Then they
// can be counted by running the process under valgrind's callgrind with
// --collect-atstart=no --instr-atstart=no: between begin() and eind() the
// counter switches callgrind's collecting on, so that the totals of its
// output file are the instructions of those stretches alone.

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define WERKTELLER_CALLGRIND 1
#else
#define WERKTELLER_CALLGRIND 0
#endif

struct Werk {
  std::int64_t instructies = -1;  // -1: no counter
  double cpu_ms = 0;              // user + system
};

class Werkteller {
 public:
  Werkteller() {
    perf_event_attr a;
    std::memset(&a, 0, sizeof a);
    a.size = sizeof a;
    a.type = PERF_TYPE_HARDWARE;
    a.config = PERF_COUNT_HW_INSTRUCTIONS;
    a.disabled = 1;
    a.exclude_kernel = 1;
    a.exclude_hv = 1;
    a.inherit = 1;  // threads the process starts count too (once joined)
    fd_ = int(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
  }
  ~Werkteller() {
    if (fd_ >= 0) close(fd_);
  }
  Werkteller(const Werkteller&) = delete;
  Werkteller& operator=(const Werkteller&) = delete;

  bool telt() const { return fd_ >= 0; }

  // Whether this process runs under valgrind (whose callgrind then counts).
  static bool onder_valgrind() {
#if WERKTELLER_CALLGRIND
    return RUNNING_ON_VALGRIND != 0;
#else
    return false;
#endif
  }

  void begin() {
#if WERKTELLER_CALLGRIND
    if (onder_valgrind()) {
      CALLGRIND_START_INSTRUMENTATION;
      CALLGRIND_TOGGLE_COLLECT;
    }
#endif
    cpu_begin_ = cpu_ms();
    if (fd_ < 0) return;
    ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
    ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
  }

  Werk eind() {
    Werk w;
    if (fd_ >= 0) {
      ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
      std::uint64_t n = 0;
      if (read(fd_, &n, sizeof n) == ssize_t(sizeof n)) w.instructies = std::int64_t(n);
    }
    w.cpu_ms = cpu_ms() - cpu_begin_;
#if WERKTELLER_CALLGRIND
    if (onder_valgrind()) {
      CALLGRIND_TOGGLE_COLLECT;
      CALLGRIND_STOP_INSTRUMENTATION;
    }
#endif
    return w;
  }

  // The processor time of this process so far, user plus system.
  static double cpu_ms() {
    rusage r;
    getrusage(RUSAGE_SELF, &r);
    return (double(r.ru_utime.tv_sec) + double(r.ru_stime.tv_sec)) * 1e3 +
           (double(r.ru_utime.tv_usec) + double(r.ru_stime.tv_usec)) * 1e-3;
  }

  // The instructions callgrind counted, from the "totals:" line of its
  // output file; -1 without one.
  static std::int64_t callgrind_totaal(const std::string& bestand) {
    std::ifstream f(bestand);
    for (std::string regel; std::getline(f, regel);)
      if (regel.rfind("totals: ", 0) == 0) return std::stoll(regel.substr(8));
    return -1;
  }

  // The command that runs a program under callgrind counting only between
  // begin() and eind(), its totals written to bestand.
  static std::string callgrind_opdracht(const std::string& bestand) {
    return "valgrind --tool=callgrind --collect-atstart=no --instr-atstart=no -q --callgrind-out-file='" + bestand +
           "' ";
  }

 private:
  int fd_ = -1;
  double cpu_begin_ = 0;
};
