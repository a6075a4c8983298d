#pragma once
// The text window's class (Windows build only), which the main window
// registers when it starts.

#include <windows.h>

LRESULT CALLBACK tekstvenster_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l);
void registreer_tekstklasse();
