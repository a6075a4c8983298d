/*
 * Asks a scanner over HTTP for an eSCL resource and judges a capabilities body by searching it for
 * words, without parsing the XML. Requests go through escl_vraag, which hands http_verzoek an
 * EsclLichaam that escl_body_opvang fills chunk by chunk. The probe answers a failure by trying
 * the next address and ends without a scanner, while the capabilities read logs it and falls back
 * to the defaults of EsclMogelijkheden.
 */
#include "scannen/escl_proef.h"

#include "kern/achtergrondwerk.h"
#include "kern/http.h"
#include "kern/logboek.h"
#include "kern/utf8.h"

Resultaat<void> escl_body_opvang(void* context, std::string_view brok, std::uint32_t status,
                                 std::optional<std::uint64_t>) {
  auto& lichaam = *static_cast<EsclLichaam*>(context);
  lichaam.status = status;
  // The min keeps the subtraction from wrapping below zero. With 199,990 bytes kept and a chunk of
  // 50, ruimte is 10, so 10 bytes are added and the body is full.
  std::size_t ruimte = ESCL_LICHAAM_GRENS - std::min(lichaam.tekst.size(), ESCL_LICHAAM_GRENS);
  lichaam.tekst.append(brok.substr(0, ruimte));
  if (lichaam.tekst.size() >= ESCL_LICHAAM_GRENS) {
    lichaam.vol = true;
    // Returning an error is how the callback stops the transfer; vol, set just before, lets
    // escl_vraag tell this stop from a real failure.
    return Fout("genoeg gelezen");
  }
  return {};
}

Resultaat<EsclLichaam> escl_vraag(std::string_view basis, std::string_view bron, std::int32_t tijdslimiet_ms) {
  EsclLichaam lichaam;
  auto antwoord = http_verzoek("GET", std::string(basis) + "/" + std::string(bron), "", std::nullopt, tijdslimiet_ms,
                               &lichaam, &escl_body_opvang);
  if (antwoord) lichaam.status = antwoord->status;
  else if (!lichaam.vol) return Fout(antwoord.error());
  return lichaam;
}

Resultaat<EsclLichaam> escl_vraag_mogelijkheden(std::string_view basis, std::int32_t tijdslimiet_ms) {
  return escl_vraag(basis, "ScannerCapabilities", tijdslimiet_ms);
}

std::string escl_geen_antwoord(std::string_view fout, std::int32_t tijdslimiet_ms) {
  if (http_is_tijdfout(fout)) return "geen antwoord binnen " + std::to_string(tijdslimiet_ms / 1000) + " s";
  if (http_is_verbindingsfout(fout)) return "verbinding geweigerd: " + std::string(fout);
  return "geen antwoord: " + std::string(fout);
}

std::optional<NetwerkScanner> escl_proef_adres(std::string_view printernaam, const Ipv4& host) {
  const std::string h = ipv4_tekst(host);
  for (const std::string& basis : {"http://" + h + ":80/eSCL", "https://" + h + ":443/eSCL"}) {
    auto lichaam = escl_vraag_mogelijkheden(basis, ESCL_PROEF_TIJD_MS);
    if (lichaam && lichaam->status == 200 &&
        utf8::herstel(lichaam->tekst).find("ScannerCapabilities") != std::string::npos)
      return NetwerkScanner{std::string(printernaam), basis, h};
  }
  return std::nullopt;
}

EsclMogelijkheden escl_lees_mogelijkheden(std::string_view lichaam) {
  std::string tekst = utf8::herstel(lichaam);
  bool adf = tekst.find("Adf") != std::string::npos;
  bool platen = tekst.find("Platen") != std::string::npos;
  // A body with only "Adf" gives no glass plate; one with neither word still gives it, so a
  // scanner is left with at least one source.
  return {platen || !adf, adf};
}

EsclMogelijkheden escl_mogelijkheden_van(std::string_view basis) {
  auto lichaam = escl_vraag_mogelijkheden(basis, ESCL_MOGELIJKHEDEN_TIJD_MS);
  if (!lichaam || lichaam->status != 200) {
    // Slow or silent: the scanner is listed as glass only, and the logbook says why.
    logboek_regel("Scanners zoeken: de mogelijkheden van " + std::string(basis) + " kwamen niet binnen (" +
                  (lichaam ? "antwoord " + std::to_string(lichaam->status)
                           : escl_geen_antwoord(lichaam.error(), ESCL_MOGELIJKHEDEN_TIJD_MS)) +
                  "); alleen de glasplaat aangenomen.");
    return {};
  }
  return escl_lees_mogelijkheden(lichaam->tekst);
}

void escl_proef(Zender<std::optional<NetwerkScanner>> zender, std::string printernaam, Ipv4 host) {
  werkdraad_begint();
  zender.stuur(escl_proef_adres(printernaam, host));
}

void escl_mogelijkheden(Zender<EsclMogelijkheden> zender, std::string basis) {
  werkdraad_begint();
  zender.stuur(escl_mogelijkheden_van(basis));
}
