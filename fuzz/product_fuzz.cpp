// The reply reader of the product databases on arbitrary bytes, in both
// languages: it returns a product, nothing or an error, and the product's
// text is valid UTF-8 with the name, brand and contents trimmed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "camera/product.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view invoer(reinterpret_cast<const char*>(data), size);
  for (bool engels : {false, true}) {
    zet_taal_engels(engels);
    auto p = lees_productantwoord(invoer, engels ? "en" : "nl");
    if (!p || !*p) continue;
    const Product& product = **p;
    for (const std::string* veld : {&product.naam, &product.merk, &product.inhoud})
      if (utf8::knip(*veld).size() != veld->size()) std::abort();
    if (product.nutriscore.size() > 1 || product.ingredienten.find('_') != std::string::npos) std::abort();
    for (const auto* lijst : {&product.allergenen, &product.sporen})
      for (std::size_t i = 1; i < lijst->size(); ++i)
        if ((*lijst)[i] == (*lijst)[i - 1]) std::abort();
    if (!utf8::is_geldig(producttekst(product))) std::abort();
  }
  return 0;
}
