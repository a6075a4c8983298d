// The Rich Text Format reader on arbitrary bytes: it ends in a document that keeps
// its heading offsets or in a failure text, never in a crash or a hang; read
// in small pieces, as from a file, it gives the same document.

#include <algorithm>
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
#include "fuzz/hulp/lezer_controle.h"
#include "kern/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  std::string_view invoer(reinterpret_cast<const char*>(data), grootte);
  auto d = rtf_uit_bytes(invoer, "t");
  if (d) controleer(*d);
  const std::uint64_t stuk = 1 + (grootte > 0 ? data[grootte - 1] % 16 : 0);
  Stuklezer deel = [&](std::uint64_t pos, std::uint64_t n) -> Resultaat<std::string_view> {
    return invoer.substr(std::min<std::uint64_t>(pos, invoer.size()), n);
  };
  auto e = rtf_uit_stukken(invoer.size(), deel, "t", stuk);
  if (d.has_value() != e.has_value()) std::abort();
  if (d && (d->tekst != e->tekst || d->koppen.size() != e->koppen.size())) std::abort();
  if (d)
    for (std::size_t i = 0; i < d->koppen.size(); ++i)
      if (d->koppen[i].titel != e->koppen[i].titel || d->koppen[i].begin != e->koppen[i].begin) std::abort();
  return 0;
}
