/*
 * Splits the raw command line and ends the process with start_programma's result.
 */
#include <windows.h>

#include "kern/opdrachtregel.h"
#include "kern/opstart/start.h"
#include "kern/paniek.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  paniekhaak();
  const wchar_t* regel = GetCommandLineW();
  // wchar_t holds UTF-16 on Windows, the form the splitter reads.
  auto argumenten = splits_opdrachtregel(std::u16string_view(reinterpret_cast<const char16_t*>(regel)));
  ExitProcess(static_cast<UINT>(start_programma(argumenten)));
}
