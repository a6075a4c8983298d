// Holds Wine's desktop for a whole test run. Wine starts its desktop process
// for the first program that needs the desktop, and that process keeps the
// program's error output open until the desktop ends, a second after the last
// program that uses it. Started before the tests with its output thrown away,
// this program is that first one and keeps the desktop until the run ends
// (wineserver -k), so no test's output stays open after the test itself.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  GetDesktopWindow();
  Sleep(INFINITE);
  return 0;
}
