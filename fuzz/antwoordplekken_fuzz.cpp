// The finder of answer places over any small grey page and any recognised lines, whose
// coordinates may be NaN, infinite or the largest float, as it is and on a
// copy reduced by any factor: it ends, and every place it returns has a
// question on the page given. The page as a photo is also put upright and
// read again, and lines that recognition dropped are looked for and read
// again.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/hulp/bytelezer.h"
#include "invullen/pagina_recht.h"
#include "invullen/plat_lezen.h"
#include "invullen/antwoordplekken.h"
#include "invullen/tekstbanden.h"
#include "kern/utf8.h"

namespace {

const char* const WOORDEN[] = {"Naam:", "......", "\u2610", "\u2610Ja", "Nee", "https://a.nl:", "Datum", "____",
                               ":",     "\u2026\u2026\u2026\u2026", "a b", "", "Handtekening", "\u25A1", "op:", "x",
                               "Elda",  "\u00c9\u00e9a", "D",  "[lNee", "\u2610-", "|"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t grootte) {
  Bytelezer l{data, grootte};
  Grijsbeeld beeld;
  beeld.breedte = l.byte() % 129;
  beeld.hoogte = l.byte() % 129;
  std::vector<OcrRegel> regels(l.byte() % 9);
  for (auto& r : regels) {
    r.y = l.maat();
    r.hoogte = l.maat();
    r.x = l.maat();
    r.breedte = l.maat();
    r.woorden.resize(l.byte() % 6);
    for (auto& w : r.woorden) {
      w.tekst = WOORDEN[l.byte() % (sizeof WOORDEN / sizeof *WOORDEN)];
      w.x = l.maat();
      w.breedte = l.maat();
      if (!r.tekst.empty()) r.tekst += ' ';
      r.tekst += w.tekst;
    }
  }
  // The rest draws the page: each byte a pixel, repeated to fill it.
  beeld.pixels.assign(std::size_t{beeld.breedte} * beeld.hoogte, 255);
  if (l.pos < grootte)
    for (std::size_t i = 0; i < beeld.pixels.size(); ++i) beeld.pixels[i] = data[l.pos + i % (grootte - l.pos)];
  for (const Plek& p : zoek_plekken_op_pagina(7, beeld, regels)) {
    if (p.pagina != 7 || utf8::knip(p.vraagtekst).empty()) __builtin_trap();
  }
  // The same page searched on a reduced copy, as a large scan is: the copy
  // is never larger, and the places keep their page and their question.
  const float s = static_cast<float>(1 + (grootte > 0 ? data[grootte - 1] : 0)) / 257.0f;
  const Grijsbeeld klein = verklein_grijs(beeld, s);
  if (klein.breedte > beeld.breedte || klein.hoogte > beeld.hoogte || klein.pixels.size() != std::size_t{klein.breedte} * klein.hoogte)
    __builtin_trap();
  for (const Plek& p : zoek_plekken_op_schaal(7, beeld, regels, s))
    if (p.pagina != 7 || utf8::knip(p.vraagtekst).empty()) __builtin_trap();
  // The same page as a photo: evening the light keeps its size, a page found
  // lies about the picture, and putting it upright keeps every line.
  const Grijsbeeld effen = effen_licht(beeld);
  if (effen.breedte != beeld.breedte || effen.hoogte != beeld.hoogte || effen.pixels.size() != beeld.pixels.size())
    __builtin_trap();
  if (auto hoeken = vind_pagina(beeld))
    for (const Beeldpunt& p : *hoeken)
      if (!(p.x >= -0.05 * static_cast<double>(beeld.breedte) && p.x <= 1.05 * static_cast<double>(beeld.breedte) &&
            p.y >= -0.05 * static_cast<double>(beeld.hoogte) && p.y <= 1.05 * static_cast<double>(beeld.hoogte)))
        __builtin_trap();
  // A second reading of the page merged in: every line of the first that
  // reads a word (two letters or digits in one) is kept, where a line of
  // marks alone may give way to the other reading's words on its spot, and
  // no more than both readings come out.
  std::vector<OcrRegel> beide = regels;
  std::vector<OcrRegel> tweede(regels.rbegin(), regels.rend());
  for (std::size_t i = 0; i < tweede.size(); ++i) tweede[i].y += static_cast<float>(i % 3) * tweede[i].hoogte / 2;
  voeg_ontbrekende_regels_toe(beide, tweede);
  std::size_t met_woord = 0;
  for (const OcrRegel& r : regels) {
    bool woord = false;
    for (const OcrWoord& w : r.woorden) {
      std::size_t n = 0;
      for (unsigned char c : w.tekst) n += (std::isalnum(c) || c >= 0xC0) ? 1 : 0;
      woord = woord || n >= 2;
    }
    met_woord += woord;
  }
  if (beide.size() < met_woord || beide.size() > 2 * regels.size()) __builtin_trap();
  // Colons taken from the pixels: the lines and words stay, a word only
  // gains a colon at its end.
  std::vector<OcrRegel> aangevuld = regels;
  vul_dubbelepunten_aan(beeld, aangevuld);
  if (aangevuld.size() != regels.size()) __builtin_trap();
  for (std::size_t i = 0; i < regels.size(); ++i) {
    if (aangevuld[i].woorden.size() != regels[i].woorden.size()) __builtin_trap();
    for (std::size_t j = 0; j < regels[i].woorden.size(); ++j) {
      const std::string& voor = regels[i].woorden[j].tekst;
      const std::string& na = aangevuld[i].woorden[j].tekst;
      if (na != voor && na != voor + ":") __builtin_trap();
    }
  }
  // Lines that recognition dropped, looked for in bands of letter-sized
  // marks and read again with an engine that reads the same lines: each
  // band lies on the page, each picture it reads is sound and no larger
  // than the page with a border of the page's size, and no line read at first is
  // lost but for one of marks alone that gives way to a reading's words.
  for (const Tekstband& b : zoek_tekstbanden(beeld, regels))
    if (b.x0 >= b.x1 || b.y0 >= b.y1 || b.x1 > beeld.breedte || b.y1 > beeld.hoogte || b.tekens < 3) __builtin_trap();
  std::vector<OcrRegel> herlezen = regels;
  lees_gemiste_regels(beeld, herlezen, [&](const Beeld& b) -> std::optional<std::vector<OcrRegel>> {
    const std::size_t rand = 2 * std::max<std::size_t>({beeld.breedte, beeld.hoogte, 4});
    if (!is_geldig_beeld(b) || b.breedte > beeld.breedte + rand || b.hoogte > beeld.hoogte + rand) __builtin_trap();
    return regels;
  });
  if (herlezen.size() < met_woord) __builtin_trap();
  Beeld kleur;
  kleur.breedte = static_cast<std::uint32_t>(beeld.breedte);
  kleur.hoogte = static_cast<std::uint32_t>(beeld.hoogte);
  for (std::uint8_t g : beeld.pixels) kleur.pixels.insert(kleur.pixels.end(), {g, g, g, 255});
  if (auto recht = zet_pagina_recht(kleur, regels))
    if (!is_geldig_beeld(recht->beeld) || recht->regels.size() > regels.size()) __builtin_trap();
  // The whole way of a photo, with an engine that reads the same lines: it
  // gets whole pictures of the upright page, without their leader dots.
  const FotoDiensten nep{[&](const Beeld& b) -> std::optional<std::vector<OcrRegel>> {
    if (!is_geldig_beeld(b)) __builtin_trap();
    return regels;
  }};
  if (auto recht = zet_foto_recht_met(kleur, regels, nep))
    if (!is_geldig_beeld(recht->beeld)) __builtin_trap();
  return 0;
}
