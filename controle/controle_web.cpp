#include "controle/controle_web.h"

#include "kern/http.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

namespace {

constexpr std::string_view KOPREGELS = "Accept: text/html\r\nAccept-Language: nl, en\r\n";
constexpr std::string_view GESTOPT = "gestopt";

struct Ontvangst {
  std::string lichaam;
  std::uint32_t status = 0;
  bool gestopt = false;  // the collector ended the transfer
  std::size_t plafond;
  HttpKlok::time_point uiterlijk;
};

// Stores whole chunks while the buffer is below the cap, and ends the
// transfer once the cap is reached or the time is up: a body without end, or
// one that drips in, cannot hold the check.
Resultaat<void> begrensde_ontvanger(void* context, std::string_view brok, std::uint32_t status,
                                    std::optional<std::uint64_t>) {
  auto& o = *static_cast<Ontvangst*>(context);
  o.status = status;
  if (o.lichaam.size() < o.plafond) o.lichaam.append(brok);
  if (o.lichaam.size() >= o.plafond || HttpKlok::now() >= o.uiterlijk) {
    o.gestopt = true;
    return Fout(std::string(GESTOPT));
  }
  return {};
}

}  // namespace

Resultaat<std::string> haal_webpagina(const std::string& adres, const WebOphaalGrenzen& grenzen) {
  const auto begin = HttpKlok::now();
  const std::string TIJD_OM = "(" + std::to_string(HTTP_FOUT_TIJD) + ")";
  Ontvangst o;
  o.plafond = grenzen.plafond;
  o.uiterlijk = begin + std::chrono::milliseconds(grenzen.totaal_ms);
  HttpExtra extra;
  extra.totaal_ms = grenzen.totaal_ms;
  auto antwoord = http_verzoek("GET", adres, KOPREGELS, std::nullopt, grenzen.tijdslimiet_ms, &o,
                               begrensde_ontvanger, extra);
  std::uint32_t status = 0;
  if (antwoord) {
    status = antwoord->status;
  } else if (o.gestopt || (o.status != 0 && antwoord.error().ends_with(TIJD_OM))) {
    // Stopped at the cap, or the time ran out after the page had begun to
    // arrive: what arrived is the page.
    status = o.status;
  } else {
    return Fout(tekst_met("ControleWebNiet", {antwoord.error()}));
  }
  if (status >= 400) return Fout(tekst_met("ControleWebStatus", {std::to_string(status)}));
  return utf8::herstel(o.lichaam);
}

Resultaat<Verslag> controleer_webpagina(const std::string& adres) {
  auto pagina = haal_webpagina(adres);
  if (!pagina) return Fout(pagina.error());
  return controleer_html(*pagina, adres);
}
