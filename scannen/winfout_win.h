#pragma once
// The failure of a COM or Windows Runtime call: its HRESULT and the message
// of the error object the call left on the thread, or, when it left none, of
// the system's message table.

#include <windows.h>
#include <oleauto.h>

#include <string>

#include "kern/spraak.h"

struct WinFout {
  HRESULT code = S_OK;
  std::string bericht;  // may be empty
};

// Takes the thread's error object now: call it right after the failing call.
WinFout win_fout(HRESULT code);
// A failed wait on an asynchronous operation.
WinFout win_fout(const AsyncFout& fout);
// The system's text for a code (ntdll's table for a code with bit
// 0x10000000), trailing white space removed; empty when it has none.
std::string systeembericht(HRESULT code);
// "message (0x8007000E)", or "0x8007000E" without a message.
std::string winfout_weergave(const WinFout& fout);
// "0x8007000e message", as the scanning logbook lines write it.
std::string winfout_logvorm(const WinFout& fout);
// A BSTR's text (unpaired surrogates as U+FFFD); empty for none.
std::string bstr_tekst(BSTR b);
// "0x8007000E" (upper case) or "0x8007000e".
std::string code_tekst(HRESULT code, bool hoofdletters);
