// PDF bytes as a form without form fields, through the engine: the places of
// its pages are on pages it has, and writing test answers into them (and the
// signature onto them), level or turned along a tilted place, ends in bytes
// the engine opens again, or in a text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "documenten/pdfium_gekoppeld.h"
#include "invullen/handtekening.h"
#include "invullen/plat_lezen.h"
#include "invullen/plat_schrijven.h"
#include "kern/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  if (grootte > (1u << 20)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), grootte);
  auto plekken = zoek_plekken_in_pdf_uit(gekoppelde_pdfium_tabel(), bytes);
  if (!plekken) return 0;
  const std::vector<float> hoogtes = pagina_hoogtes(gekoppelde_pdfium_tabel(), bytes);
  std::vector<PlekAntwoord> antwoorden;
  for (std::size_t i = 0; i < plekken->size() && i < 64; ++i) {
    const Plek& p = (*plekken)[i];
    if (p.pagina >= hoogtes.size() || !utf8::is_geldig(p.vraagtekst)) __builtin_trap();
    PlekAntwoord a;
    static_cast<Plek&>(a) = p;
    a.antwoord = p.soort == PlekSoort::Vinkje ? "1" : "Proef \xC3\xA9\r\n";
    // Every other place as one of a photo, its answer turned along it.
    if (i % 2) a.schuin = SchuinePlek{p.x, p.onder, 0.6f, -0.8f, p.breedte, p.hoogte};
    antwoorden.push_back(std::move(a));
  }
  if (antwoorden.empty()) antwoorden.push_back({});
  if (auto ingevuld = plat_formulier_met_antwoorden(gekoppelde_pdfium_tabel(), bytes, antwoorden)) {
    if (!zoek_plekken_in_pdf_uit(gekoppelde_pdfium_tabel(), *ingevuld)) __builtin_trap();
    std::vector<HandtekeningPlek> plaatsen;
    const std::vector<float> nieuw = pagina_hoogtes(gekoppelde_pdfium_tabel(), *ingevuld);
    if (!nieuw.empty()) plaatsen.push_back(handtekening_plek_van(antwoorden.front(), nieuw.front()));
    (void)handtekening_in_pdf(gekoppelde_pdfium_tabel(), *ingevuld, plaatsen, wit_doek(8, 4));
  }
  return 0;
}
