#pragma once
// A JPEG made byte by byte: one grey 8 x 8 block of value 128 (one
// component unless asked, every coefficient zero), as small as a valid baseline file gets.
// The frame's fields can be changed to make files a keeper must turn down.
#include <cstdint>
#include <string>

struct GrijzeJpeg {
  std::uint8_t sof = 0xC0;  // the frame's marker
  std::uint8_t precisie = 8;
  std::uint8_t componenten = 1;
  bool einde = true;        // the end marker after the scan
  std::string voor_frame;   // segments put between the start and the tables (APP1 ...)

  std::string bytes() const {
    std::string j = "\xFF\xD8" + voor_frame;
    j += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
    std::string frame = {static_cast<char>(0xFF), static_cast<char>(sof), 0, static_cast<char>(8 + 3 * componenten),
                         static_cast<char>(precisie), 0, 8, 0, 8, static_cast<char>(componenten)};
    for (std::uint8_t c = 1; c <= componenten; ++c) frame += {static_cast<char>(c), 0x11, 0};
    j += frame;
    // DC and AC tables of one code each ("0"): difference 0, end of block.
    j += std::string("\xFF\xC4\x00\x14\x00\x01", 6) + std::string(15, '\0') + std::string(1, '\0');
    j += std::string("\xFF\xC4\x00\x14\x10\x01", 6) + std::string(15, '\0') + std::string(1, '\0');
    std::string scan = {static_cast<char>(0xFF), static_cast<char>(0xDA), 0, static_cast<char>(6 + 2 * componenten),
                        static_cast<char>(componenten)};
    for (std::uint8_t c = 1; c <= componenten; ++c) scan += {static_cast<char>(c), 0};
    scan += {0, 0x3F, 0};
    j += scan;
    // Each component's block: "0" then "0", padded with ones (up to four).
    j += static_cast<char>((1u << (8 - 2 * componenten)) - 1);
    if (einde) j += "\xFF\xD9";
    return j;
  }
};
