#include "documenten/codes_lezen.h"

#include <algorithm>

#include "documenten/code_uitleg.h"
#include "documenten/document.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

namespace {

std::string soort_van(Codeformaat f) {
  switch (f) {
    case Codeformaat::Qr: return tekst("QrSoortQr");
    case Codeformaat::DataMatrix: return "Data Matrix";
    case Codeformaat::Pdf417: return "PDF417";
    case Codeformaat::MicroQr: return tekst("QrSoortQr");
    case Codeformaat::Aztec: return "Aztec";
    case Codeformaat::RechthoekigeMicroQr: return tekst("QrSoortQr");
    default: return tekst("QrSoortStreep");
  }
}

}  // namespace

std::vector<GelezenCode> lees_codes(const Beeld& beeld, std::uint64_t pagina) {
  return lees_codes_met(beeld, pagina, [](const Grijsbeeld& g) { return lees_codes_uit(g, Leesopties{.harder = true}); });
}

namespace {

// Adds what lezer reads in grijs to uit (trimmed, no empty texts, none read
// before); whether it added any.
bool voeg_vondsten_toe(std::vector<GelezenCode>& uit, const Grijsbeeld& grijs, std::uint64_t pagina,
                       const Grijslezer& lezer) {
  if (grijs.breedte == 0 || grijs.hoogte == 0) return false;
  bool toegevoegd = false;
  for (auto& v : lezer(grijs)) {
    std::string tekst(utf8::knip(v.tekst));
    if (tekst.empty()) continue;
    if (std::any_of(uit.begin(), uit.end(), [&](const GelezenCode& c) { return c.tekst == tekst; })) continue;
    uit.push_back({soort_van(v.formaat), std::move(tekst), pagina});
    toegevoegd = true;
  }
  return toegevoegd;
}

}  // namespace

std::vector<GelezenCode> lees_codes_met(const Beeld& beeld, std::uint64_t pagina, const Grijslezer& lezer) {
  std::vector<GelezenCode> uit;
  if (beeld.breedte < 20 || beeld.hoogte < 20) return uit;
  const bool verkleinen = std::max(beeld.breedte, beeld.hoogte) > 2600;
  for (int kandidaat = 0; kandidaat < (verkleinen ? 2 : 1); ++kandidaat) {
    Grijsbeeld grijs = kandidaat == 0 ? grijs_van(beeld) : grijs_van(verklein_beeld(beeld, 1600));
    if (voeg_vondsten_toe(uit, grijs, pagina, lezer)) break;
  }
  return uit;
}

std::vector<GelezenCode> lees_codes_in_grijs_met(const Grijsbeeld& grijs, std::uint64_t pagina,
                                                 const Grijslezer& lezer) {
  std::vector<GelezenCode> uit;
  if (grijs.breedte < 20 || grijs.hoogte < 20 || grijs.pixels.size() != std::size_t(grijs.breedte) * grijs.hoogte)
    return uit;
  voeg_vondsten_toe(uit, grijs, pagina, lezer);
  return uit;
}

void voeg_codes_toe(DocumentBouwer& b, std::vector<GelezenCode> codes, std::uint64_t pagina) {
  for (auto& code : codes) {
    voeg_kop_toe(b, tekst_met("QrKop", {code.soort}));
    std::string beschrijving(utf8::knip(beschrijf_code(code)));
    if (!beschrijving.empty()) {
      voeg_regel_toe(b, beschrijving);
      voeg_regel_toe(b, "");
    }
    auto betaal = lees_betaalcode(code.tekst);
    if (betaal && !betaal->bedrag.empty())
      b.meldingen.push_back(tekst_met("QrMeldingBetaal", {std::to_string(pagina), betaal->bedrag, betaal->naam}));
    else
      b.meldingen.push_back(tekst_met("QrMelding", {std::to_string(pagina), code.soort}));
    b.codes.push_back(std::move(code));
  }
}

namespace {

// The reader as a document page is read: harder, in working memory of the
// page's own. A document's pages are drawn and searched one after another;
// the working memory is given back with each page rather than kept for the
// next one, which would hold it beside the next page's drawing and raise the
// reading's peak; kept memory pays off for a stream of camera frames.
Grijslezer paginalezer(Leeswerk& werk) {
  return [&werk](const Grijsbeeld& g) { return lees_codes_uit(g, Leesopties{.harder = true}, werk); };
}

}  // namespace

std::vector<GelezenCode> lees_paginacodes(const Beeld& beeld, std::uint64_t pagina) {
  Leeswerk werk;
  return lees_codes_met(beeld, pagina, paginalezer(werk));
}

void voeg_codes_van_pagina_toe(DocumentBouwer& b, const Beeld& beeld, std::uint64_t pagina) {
  voeg_codes_toe(b, lees_paginacodes(beeld, pagina), pagina);
}

void voeg_codes_van_grijze_pagina_toe(DocumentBouwer& b, const Grijsbeeld& beeld, std::uint64_t pagina) {
  Leeswerk werk;
  voeg_codes_toe(b, lees_codes_in_grijs_met(beeld, pagina, paginalezer(werk)), pagina);
}
