/*
 * Gives Windows' own message for a scan code, read as an HRESULT.
 */
#include "scannen/scan_paginas.h"
#include "scannen/winfout_win.h"

std::string scan_systeembericht(std::uint32_t code) { return systeembericht(static_cast<HRESULT>(code)); }
