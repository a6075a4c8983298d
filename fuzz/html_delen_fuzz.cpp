// Splitting a page and decoding character references: any bytes end in a
// list of parts whose tag names and attribute names keep their promises;
// never in a crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "controle/html_delen.h"
#include "documenten/html_verwijzingen.h"
#include "kern/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  std::string_view invoer(reinterpret_cast<const char*>(data), grootte);
  if (!invoer.empty() && invoer[0] == '&') {
    // Decoding lengthens a text by a fifth at most: no reference is shorter
    // than its characters but "&nGt;" and "&nLt;", five bytes for six.
    const std::string_view tekst = invoer.substr(1);
    for (bool in_attribuut : {false, true})
      if (vervang_html_verwijzingen(tekst, in_attribuut).size() > tekst.size() + tekst.size() / 5) std::abort();
    return 0;
  }
  const std::string tekst = utf8::herstel(invoer);
  for (const auto& deel : deel_html(tekst)) {
    if (const auto* tag = std::get_if<HtmlTag>(&deel)) {
      if (tag->naam.empty()) std::abort();
      for (char c : tag->naam)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) std::abort();
      if (tag->sluitend && (!tag->attributen.empty() || tag->zelfsluitend)) std::abort();
      for (const auto& a : tag->attributen)
        if (a.naam.empty()) std::abort();
    } else if (is_leeg_of_wit(std::get<HtmlTekst>(deel).tekst)) {
      std::abort();
    }
  }
  return 0;
}
