#include <windows.h>
#include <process.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <system_error>

#include "kern/losse_draad.h"
#include "kern/win_eigenaars.h"

namespace {

using Werk = std::move_only_function<void()>;

unsigned __stdcall draadbegin(void* gegeven) noexcept {
  std::unique_ptr<Werk> werk(static_cast<Werk*>(gegeven));
  (*werk)();
  return 0;
}

}  // namespace

void start_losse_draad(Werk werk) {
  auto doos = std::make_unique<Werk>(std::move(werk));
  // The C runtime's own start, so that its per-thread data is set up.
  const std::uintptr_t draad = _beginthreadex(nullptr, 0, &draadbegin, doos.get(), 0, nullptr);
  if (draad == 0) throw std::system_error(errno, std::generic_category(), "_beginthreadex");
  doos.release();
  // Nobody waits for the thread: its handle closes at once.
  Handle eigen(reinterpret_cast<HANDLE>(draad));
}
