// A mapi32.dll without MAPISendMailW.
#include <windows.h>

extern "C" __declspec(dllexport) ULONG WINAPI MAPILogon() { return 0; }
