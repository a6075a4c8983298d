#pragma once
// The check of a web page: fetched from its address with one GET, or from a
// local HTML text with the address it stands for.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "controle/verslag.h"
#include "kern/resultaat.h"

// How much of a page is taken, and for how long. The transfer stops at the
// first chunk that fills the buffer up to the cap, or once the whole request
// has run for totaal_ms; what arrived by then is the page.
struct WebOphaalGrenzen {
  std::size_t plafond = 8'000'000;
  std::int64_t totaal_ms = 120'000;
  std::int32_t tijdslimiet_ms = 30'000;  // every wait for the server
};

// The body of the page as text (ill-formed UTF-8 replaced), or the failure
// for the user: "ControleWebNiet" with the client's text, "ControleWebStatus"
// for a status of 400 or more.
Resultaat<std::string> haal_webpagina(const std::string& adres, const WebOphaalGrenzen& grenzen = {});

// The page fetched and checked; the report is named by the address as given.
Resultaat<Verslag> controleer_webpagina(const std::string& adres);

// The check of a page's HTML; never fails.
Resultaat<Verslag> controleer_html(std::string_view html, const std::string& adres);
