#pragma once
// The bar-and-space pattern of every PDF417 codeword value in each of the
// three clusters: 17 modules, the first (a bar) in bit 16. Made by
// codes/maak_pdf417_tabel.py.

#include <cstdint>

extern const std::uint32_t pdf417_patronen[3][929];
