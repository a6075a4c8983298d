#include "documenten/proef_lezen.h"

#include <optional>

#include "documenten/lezen.h"
#include "documenten/pdf_schrijver.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

namespace {

std::string lijst(const std::vector<std::uint64_t>& getallen) {
  std::string uit = "[";
  for (std::size_t i = 0; i < getallen.size(); ++i) {
    if (i) uit += ", ";
    uit += std::to_string(getallen[i]);
  }
  return uit + "]";
}

// A place in a UTF-8 text: its byte and its UTF-16 offset, at the start of
// a character.
struct Plek {
  std::size_t byte = 0;
  std::uint64_t eenheid = 0;
};

// The UTF-16 code units [van, tot) of the text (none when it is shorter) as
// UTF-8, read from plek on, which is moved to the character holding van.
// Headings come in order, so the text is walked about once, never converted
// whole.
std::optional<std::string> utf16_deel(std::string_view tekst, Plek& plek, std::uint64_t van, std::uint64_t tot) {
  if (van < plek.eenheid) plek = {};
  std::u16string deel;
  Plek p = plek;
  // The characters wholly before the range are only counted: eight ASCII
  // bytes at a time, then character by character.
  while (p.eenheid < van && p.byte < tekst.size()) {
    if (van - p.eenheid >= 8 && tekst.size() - p.byte >= 8 && utf8::acht_ascii(tekst, p.byte)) {
      p.byte += 8;
      p.eenheid += 8;
      continue;
    }
    if (static_cast<unsigned char>(tekst[p.byte]) < 0x80) {
      ++p.byte;
      ++p.eenheid;
      continue;
    }
    std::size_t volgende = p.byte;
    const std::uint64_t n = utf8::volgende(tekst, volgende) >= 0x10000 ? 2 : 1;
    if (p.eenheid + n > van) break;
    p.byte = volgende;
    p.eenheid += n;
  }
  plek = p;
  while (p.eenheid < tot && p.byte < tekst.size()) {
    const Plek begin = p;
    char32_t c = utf8::volgende(tekst, p.byte);
    char16_t eenheden[2] = {static_cast<char16_t>(c), 0};
    std::uint64_t n = 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      eenheden[0] = static_cast<char16_t>(0xD800 + (c >> 10));
      eenheden[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
      n = 2;
    }
    for (std::uint64_t i = 0; i < n; ++i)
      if (begin.eenheid + i >= van && begin.eenheid + i < tot) deel.push_back(eenheden[i]);
    p.eenheid += n;
    if (p.eenheid <= van) plek = p;
  }
  if (p.eenheid < tot) return std::nullopt;
  return utf8::uit_utf16(deel);
}

}  // namespace

std::string verkeerde_koppen(const Document& d) {
  std::string uit;
  Plek plek;
  for (const auto& k : d.koppen) {
    const bool op_zijn_plaats = k.begin <= k.eind && utf16_deel(d.tekst, plek, k.begin, k.eind) == k.titel;
    if (!op_zijn_plaats) uit += "FOUT: kop '" + k.titel + "' staat niet op zijn plaats\r\n";
  }
  return uit;
}

std::string verslag_lezen(const fs::path& document, const fs::path& rapport,
                          const std::function<std::string(const Document&)>& gegevens) {
  auto d = open_document(document, nullptr, &negeer_voortgang);
  if (!d) return "FOUT: " + d.error();
  // Filled in by hand: a title may itself hold "{1}".
  std::string v = "Bestand: " + d->titel + "\r\nPagina's: " + std::to_string(d->paginabegin.size()) +
                  "\r\nZonder tekst: " + lijst(d->paginas_zonder_tekst) +
                  "\r\nInvulvelden: " + std::to_string(d->invulvelden) +
                  "\r\nAfbeeldingen: " + std::to_string(d->beelden.size()) + "\r\n";
  for (const auto& m : d->meldingen) v += "Melding: " + m + "\r\n";
  if (gegevens) v += gegevens(*d);
  for (const auto& k : d->koppen)
    v += "Kop: " + k.titel + " (" + std::to_string(k.begin) + "-" + std::to_string(k.eind) + ")\r\n";
  v += verkeerde_koppen(*d);
  v += proef_pdf_regels(*d, rapport);
  v += "----\r\n";
  // The text is not copied: the lines above go before it, in its own room.
  std::string verslag = std::move(d->tekst);
  verslag.insert(0, v);
  return verslag;
}
