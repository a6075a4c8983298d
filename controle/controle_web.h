#pragma once
// The check of a web page: fetched from its address, or from a local HTML
// text with the address it stands for.

#include <string>
#include <string_view>

#include "controle/verslag.h"
#include "kern/resultaat.h"

Resultaat<Verslag> controleer_webpagina(const std::string& adres);
Resultaat<Verslag> controleer_html(std::string_view html, const std::string& adres);
