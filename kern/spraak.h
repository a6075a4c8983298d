#pragma once
// Spoken announcements for the screen reader, and blocking waits on Windows
// Runtime asynchronous operations for worker threads.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "kern/venster.h"

// Makes the screen reader say the text at once through a UI Automation
// notification of the window (activity id "Quorvel", a newer one replaces an
// older one not yet spoken). Does nothing for a null window, a text of only
// white space, or where the system has no such notifications. Any thread
// that has initialised COM may call it.
void spreek(Venster venster, std::string_view tekst);

// Why a wait failed.
struct AsyncFout {
  std::int32_t hresult = 0;
  // The thread's error description (GetErrorInfo) when a COM call itself
  // failed and the system held one; empty otherwise.
  std::string beschrijving;
};
using AsyncUitkomst = std::expected<void, AsyncFout>;

inline constexpr std::int32_t ASYNC_GEANNULEERD = static_cast<std::int32_t>(0x800704C7);  // ERROR_CANCELLED
inline constexpr std::int32_t ASYNC_TE_LAAT = static_cast<std::int32_t>(0x800705B4);      // ERROR_TIMEOUT
inline constexpr std::int32_t ASYNC_FOUT_ZONDER_CODE = 0x535F4F4B;

// IUnknown in the Windows build.
struct IUnknown;

// Blocks until the operation (any object with IAsyncInfo) has completed,
// failed, been cancelled or run past the limit (then it is asked to cancel).
// Polls every 100 ms. Does not fetch the operation's results.
AsyncUitkomst wacht_op_async(IUnknown* operatie, std::uint32_t seconden);
// The same with 30 and 600 seconds.
AsyncUitkomst wacht_op_async_kort(IUnknown* operatie);
AsyncUitkomst wacht_op_async_lang(IUnknown* operatie);
