// The Linux build has no system message table for Windows codes.
#include "scannen/scan_paginas.h"

std::string scan_systeembericht(std::uint32_t) { return ""; }
