// PDF bytes as a form: the fields read through the engine must be questions
// a user can be asked (a text, finite rectangles, a radio group's options
// one per button, answers within the options), whatever the bytes hold
// (cycles of parents, endless rectangles, bad text); writing test answers
// into small forms and placing a signature must end in bytes or a text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "documenten/pdfium_gekoppeld.h"
#include "invullen/formulier_pdf.h"
#include "invullen/handtekening.h"
#include "kern/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  if (grootte > (1u << 20)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), grootte);
  auto velden = lees_formuliervelden_uit(gekoppelde_pdfium_tabel(), bytes);
  if (!velden) return 0;
  for (const Veld& v : *velden) {
    if (v.vraagtekst.empty() || !utf8::is_geldig(v.vraagtekst) || !utf8::is_geldig(v.naam)) __builtin_trap();
    for (float c : v.rect)
      if (!std::isfinite(c)) __builtin_trap();
    if (v.rect[3] < v.rect[1] || v.x != v.rect[0] || v.y != v.rect[3]) __builtin_trap();
    if (v.annots.empty()) __builtin_trap();
    if (v.soort == VeldSoort::Rondje && v.annots.size() != v.opties.size()) __builtin_trap();
    if ((v.soort == VeldSoort::Rondje || v.soort == VeldSoort::Lijst) && !v.waarde.empty()) {
      auto i = antwoord_index(v.waarde);
      if (!i || *i >= v.opties.size()) __builtin_trap();
    }
  }
  if (velden->size() > 64) return 0;
  std::vector<Veld> antwoorden = *velden;
  for (std::size_t i = 0; i < antwoorden.size(); ++i)
    antwoorden[i].waarde = antwoorden[i].soort == VeldSoort::Tekst ? "Proef \xC3\xA9 \xF0\x9F\x98\x80" : i % 2 ? "" : "1";
  if (auto ingevuld = formulier_met_antwoorden(gekoppelde_pdfium_tabel(), bytes, antwoorden)) {
    if (!lees_formuliervelden_uit(gekoppelde_pdfium_tabel(), *ingevuld)) __builtin_trap();
  }
  (void)handtekening_in_pdf(gekoppelde_pdfium_tabel(), bytes, {{1, 0, 0, 10, 10, 100, 40}}, wit_doek(8, 4));
  return 0;
}
