#pragma once
// Shared by the reader fuzz targets: what every reader promises of a document
// it returns, and packages made from raw bytes.

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "documenten/document.h"
#include "kern/utf8.h"
#include "kern/zip.h"

// Every heading's offsets select its title, and the text ends with at most
// one line end.
inline void controleer(const Document& d) {
  auto u = utf8::naar_utf16(d.tekst);
  for (const auto& k : d.koppen) {
    if (k.begin > k.eind || k.eind > u.size()) std::abort();
    if (utf8::uit_utf16(std::u16string_view(u).substr(k.begin, k.eind - k.begin)) != utf8::herstel(k.titel)) std::abort();
  }
  if (d.tekst.find("\r\n\r\n", d.tekst.size() >= 4 ? d.tekst.size() - 4 : 0) != std::string::npos) std::abort();
}

// Splits the input at NUL bytes into the named parts of a stored archive.
inline std::string als_pakket(std::string_view invoer, const std::vector<std::string>& namen) {
  zip::Schrijver s;
  for (std::size_t i = 0; i < namen.size(); ++i) {
    auto nul = invoer.find('\0');
    std::string_view deel = invoer.substr(0, nul);
    (void)zip::voeg_toe(s, namen[i], deel, {zip::METHODE_OPGESLAGEN});
    invoer = nul == std::string_view::npos ? std::string_view{} : invoer.substr(nul + 1);
  }
  return zip::sluit_af(s).value_or("");
}
