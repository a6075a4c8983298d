#pragma once
// Small text helpers of the tests: lines split at CR LF, and a text as a JSON
// string for the Python readers.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The lines between CR LF pairs (an empty text is one empty line).
inline std::vector<std::string> crlf_regels(std::string_view tekst) {
  std::vector<std::string> uit;
  std::size_t pos = 0;
  while (true) {
    const std::size_t eind = tekst.find("\r\n", pos);
    uit.emplace_back(tekst.substr(pos, eind == std::string_view::npos ? std::string_view::npos : eind - pos));
    if (eind == std::string_view::npos) return uit;
    pos = eind + 2;
  }
}

// A JSON string literal of UTF-8 text; control characters as \u escapes.
inline std::string json_tekst(std::string_view s) {
  std::string uit = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      uit += '\\';
      uit += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      uit += buf;
    } else {
      uit += c;
    }
  }
  return uit + "\"";
}
