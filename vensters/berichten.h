#pragma once
// The program's own window messages and the hand-over between instances.

#include <cstdint>

inline constexpr unsigned WM_APP_BASIS = 0x8000;  // WM_APP
inline constexpr unsigned WM_OPSTART = WM_APP_BASIS + 1;
inline constexpr unsigned WM_UPDATE_UITSLAG = WM_APP_BASIS + 2;
inline constexpr unsigned WM_DOCUMENT_KLAAR = WM_APP_BASIS + 10;
inline constexpr unsigned WM_LAADSTATUS = WM_APP_BASIS + 11;

// dwData of the WM_COPYDATA message that hands a document path (UTF-16,
// without a terminating zero) to the running main window.
inline constexpr std::uintptr_t DOCUMENT_OVERDRACHT = 1;
