/*
 * Appends one quoted JSON string to the caller's buffer, repairing invalid UTF-8 first and then
 * escaping in a single pass over the bytes.
 */
#include "kern/jsontekst.h"

#include "kern/utf8.h"

void voeg_json_tekst_toe(std::string& uit, std::string_view waarde) {
  static constexpr char HEX[] = "0123456789abcdef";
  // Declared out here because waarde may become a view of it and is read until the end.
  std::string hersteld;
  if (!utf8::is_geldig(waarde)) {
    hersteld = utf8::herstel(waarde);
    waarde = hersteld;
  }
  uit.push_back('"');
  // Runs of characters that need no escape are copied whole.
  std::size_t begin = 0;
  for (std::size_t i = 0; i < waarde.size(); ++i) {
    auto b = static_cast<unsigned char>(waarde[i]);
    if (b >= 0x20 && b != '"' && b != '\\') continue;
    // begin is the first byte not yet copied: for a"b this copies a, and b waits for the append
    // after the loop.
    uit.append(waarde, begin, i - begin);
    begin = i + 1;
    switch (b) {
      case '"': uit += "\\\""; break;
      case '\\': uit += "\\\\"; break;
      case '\b': uit += "\\b"; break;
      case '\f': uit += "\\f"; break;
      case '\n': uit += "\\n"; break;
      case '\r': uit += "\\r"; break;
      case '\t': uit += "\\t"; break;
      default:
        uit += "\\u00";
        uit.push_back(HEX[b >> 4]);
        uit.push_back(HEX[b & 15]);
    }
  }
  uit.append(waarde, begin, waarde.size() - begin);
  uit.push_back('"');
}
