#pragma once
// The window type every floor passes around without including windows.h.

// A window handle: HWND in the Windows build. Null means no owner.
struct HWND__;
using Venster = HWND__*;
