// bronnen: kern/utf8.cpp kern/unicode.cpp kern/teksten.cpp kern/bestand.cpp kern/bestand_posix.cpp documenten/document.cpp documenten/formaten.cpp kern/xml.cpp documenten/html.cpp
// zaden: tests/documenten/fixtures
// The HTML to text reader on arbitrary bytes: it ends in a document that keeps
// its heading offsets or in a failure text, never in a crash or a hang.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "documenten/document.h"
#include "documenten/formaten.h"
#include "documenten/html.h"
#include "documenten/lezers.h"
#include "kern/utf8.h"

// The text tables are generated at build time; without them every key's
// text is the key itself.
std::string_view ingebed(std::string_view) { return {}; }

namespace {

// What every reader promises of a document it returns.
void controleer(const Document& d) {
  auto u = utf8::naar_utf16(d.tekst);
  for (const auto& k : d.koppen) {
    if (k.begin > k.eind || k.eind > u.size()) std::abort();
    if (utf8::uit_utf16(std::u16string_view(u).substr(k.begin, k.eind - k.begin)) != utf8::herstel(k.titel)) std::abort();
  }
  if (d.tekst.find("\r\n\r\n", d.tekst.size() >= 4 ? d.tekst.size() - 4 : 0) != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  std::string_view invoer(reinterpret_cast<const char*>(data), grootte);
  auto b = nieuw_document("t");
  html_naar_tekst(b, invoer);
  Resultaat<Document> d = document_klaar(std::move(b));
  if (d) controleer(*d);
  return 0;
}
