#pragma once
// The Linux build's image libraries as a module of their own
// (beelden_module.cpp), loaded the first time an image file is read or
// written (beeld_posix.cpp): a program that only reads text, RTF or Word
// files never loads libpng, libjpeg, libtiff, libwebp or giflib.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "documenten/beeld.h"

// What the module takes from the program: the size limit and its failure
// texts in the program's language.
struct BeeldModuleHulp {
  bool (*maat_toegestaan)(std::uint64_t breedte, std::uint64_t hoogte);
  std::string (*te_groot)(std::uint64_t breedte, std::uint64_t hoogte);
  std::string (*samen_te_groot)();
};

using BeeldenDecodeer = void (*)(const BeeldModuleHulp* hulp, std::string_view bestand,
                                 std::expected<std::vector<Beeld>, Decodeerfout>* uit);
using BeeldenCodeer = void (*)(const BeeldModuleHulp* hulp, Beeldsoort soort, const std::vector<Beeld>* beelden,
                               Resultaat<std::string>* uit);
