// The texts of codes from the camera and page images are whatever a printer
// put there: every byte string gets a description and a list of actions
// without a crash, and what the parsers return keeps their promises.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "documenten/code_uitleg.h"
#include "kern/unicode.h"
#include "kern/utf8.h"
#include "vensters/leescodes.h"

namespace {

bool heeft_witruimte(std::string_view s) {
  for (std::size_t pos = 0; pos < s.size();)
    if (unicode::is_witruimte(utf8::volgende(s, pos))) return true;
  return false;
}

// Every LF of a description ends a CR LF pair.
bool alleen_crlf(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view invoer(reinterpret_cast<const char*>(data), size);

  for (const char* soort : {"QR code", "barcode"}) {
    GelezenCode code{soort, std::string(invoer), 1 + size};
    if (!alleen_crlf(beschrijf_code(code))) __builtin_trap();
    if (code_keuzeregel(code).find("\r\n") != std::string::npos) __builtin_trap();
    for (const auto& actie : code_acties(code))
      if (!actie.waarde && !vind_webadres(code.tekst)) __builtin_trap();
  }

  if (auto b = lees_betaalcode(invoer)) {
    if (b->iban.find(' ') != std::string::npos || b->bedrag.find('.') != std::string::npos) __builtin_trap();
    for (const std::string* veld : {&b->naam, &b->iban, &b->bedrag, &b->omschrijving, &b->kenmerk})
      if (veld->find('\n') != std::string::npos) __builtin_trap();
  }

  if (auto adres = vind_webadres(invoer)) {
    std::string low = unicode::kleine_letters(*adres);
    if (heeft_witruimte(*adres) || !utf8::is_geldig(*adres) ||
        !(utf8::begint_met(low, "https://") || utf8::begint_met(low, "http://")))
      __builtin_trap();
  }

  for (std::string_view sleutel : {"S:", "P:", ""})
    if (lees_wifi_velden(invoer, sleutel).size() > size) __builtin_trap();

  if (auto naam = vcard_naamregel(invoer)) {
    // A slice of the text itself.
    if (!naam->empty() && (naam->data() < invoer.data() || naam->data() + naam->size() > invoer.data() + size))
      __builtin_trap();
  }
  return 0;
}
