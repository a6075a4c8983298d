// Printing: the parts that need no printer.
#include "brieven/afdrukken.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "kern/dialogen.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

namespace {

// Longest printer name read from or written to a device-names block.
constexpr std::size_t MAX_PRINTERNAAM = 1024;

int als_int(std::int64_t waarde) {
  return static_cast<int>(
      std::clamp<std::int64_t>(waarde, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::vector<std::u16string_view> splits(std::u16string_view tekst, char16_t scheiding) {
  std::vector<std::u16string_view> delen;
  std::size_t begin = 0;
  for (;;) {
    std::size_t eind = tekst.find(scheiding, begin);
    if (eind == std::u16string_view::npos) {
      delen.push_back(tekst.substr(begin));
      return delen;
    }
    delen.push_back(tekst.substr(begin, eind - begin));
    begin = eind + 1;
  }
}

// Tabs stand at every eighth character of the paragraph, as a text editor
// shows them; the printer would draw a tab as nothing or as a box.
std::u16string tabs_als_spaties(std::u16string_view alinea) {
  constexpr std::size_t TABSTOP = 8;
  std::u16string uit;
  uit.reserve(alinea.size());
  for (char16_t t : alinea) {
    if (t != u'\t') {
      uit.push_back(t);
      continue;
    }
    const std::size_t breedte = TABSTOP - uit.size() % TABSTOP;
    uit.append(breedte, u' ');
  }
  return uit;
}

// How many units of the word's start fit the width: at least one character,
// and never half of a surrogate pair. Widths grow with the length, so the
// longest start that fits is found by halving.
std::size_t passend_deel(std::u16string_view woord, const std::function<std::int64_t(std::u16string_view)>& meet,
                         std::int64_t breedte) {
  std::vector<std::size_t> grenzen;  // the end of each character
  for (std::size_t i = 0; i < woord.size(); ++i) {
    const bool paar = woord[i] >= 0xD800 && woord[i] <= 0xDBFF && i + 1 < woord.size() && woord[i + 1] >= 0xDC00 &&
                      woord[i + 1] <= 0xDFFF;
    if (paar) ++i;
    grenzen.push_back(i + 1);
  }
  std::size_t laag = 0, hoog = grenzen.size() - 1;
  while (laag < hoog) {
    const std::size_t midden = laag + (hoog - laag + 1) / 2;
    if (meet(woord.substr(0, grenzen[midden])) <= breedte) laag = midden;
    else hoog = midden - 1;
  }
  return grenzen[laag];
}

}  // namespace

std::string afdruknaam(std::string_view naam) { return std::string(naam) + " - Quorvel"; }

std::string afdrukvoet(std::string_view naam, std::size_t pagina, std::size_t aantal) {
  return tekst_met("AfdrukVoet", {std::string(naam), std::to_string(pagina), std::to_string(aantal)});
}

int afdrukmarge(int dpi) { return als_int(2 * static_cast<std::int64_t>(dpi) / 3); }

int afdruk_letterhoogte(int dpi, int punten) { return als_int(-(static_cast<std::int64_t>(dpi) * punten / 72)); }

int tekstbreedte(const Paginamaat& maat) {
  return als_int(std::max<std::int64_t>(1, static_cast<std::int64_t>(maat.breedte) - 2 * afdrukmarge(maat.dpi_x)));
}

std::size_t regels_per_pagina(const Paginamaat& maat, int regelhoogte) {
  // A device that reports no line height would otherwise divide by zero.
  const std::int64_t regel = std::max(regelhoogte, 1);
  const std::int64_t ruimte = static_cast<std::int64_t>(maat.hoogte) - 2 * (afdrukmarge(maat.dpi_y) + regel);
  return static_cast<std::size_t>(std::max<std::int64_t>(1, ruimte / regel));
}

std::vector<std::u16string> afdrukregels(std::u16string_view tekst,
                                         const std::function<std::int64_t(std::u16string_view)>& meet,
                                         std::int64_t breedte) {
  std::u16string lf;
  lf.reserve(tekst.size());
  for (std::size_t i = 0; i < tekst.size(); ++i) {
    if (tekst[i] == u'\r' && i + 1 < tekst.size() && tekst[i + 1] == u'\n') continue;
    lf.push_back(tekst[i]);
  }
  std::vector<std::u16string> regels;
  for (std::u16string_view alinea : splits(lf, u'\n')) {
    const std::u16string zonder_tabs = tabs_als_spaties(alinea);
    std::u16string regel;
    for (std::u16string_view woord : splits(zonder_tabs, u' ')) {
      std::u16string kandidaat;
      if (regel.empty()) {
        kandidaat = woord;
      } else {
        kandidaat = regel;
        kandidaat += u' ';
        kandidaat += woord;
      }
      if (meet(kandidaat) <= breedte) {
        regel = std::move(kandidaat);
        continue;
      }
      if (!regel.empty()) regels.push_back(std::move(regel));
      // A word wider than the line is broken where the line ends rather
      // than printed past the edge of the paper.
      regel = woord;
      while (regel.size() > 1 && meet(regel) > breedte) {
        const std::size_t past = passend_deel(regel, meet, breedte);
        regels.push_back(regel.substr(0, past));
        regel.erase(0, past);
      }
    }
    regels.push_back(std::move(regel));
  }
  return regels;
}

std::vector<std::vector<std::u16string>> in_paginas(std::vector<std::u16string> regels, std::size_t per_pagina) {
  per_pagina = std::max<std::size_t>(per_pagina, 1);
  std::vector<std::vector<std::u16string>> paginas;
  for (std::size_t i = 0; i < regels.size(); i += per_pagina) {
    std::size_t eind = std::min(regels.size(), i + per_pagina);
    paginas.emplace_back(std::make_move_iterator(regels.begin() + static_cast<std::ptrdiff_t>(i)),
                         std::make_move_iterator(regels.begin() + static_cast<std::ptrdiff_t>(eind)));
  }
  if (paginas.empty()) paginas.emplace_back();
  return paginas;
}

bool druk_paginas(std::size_t aantal, const Afdrukstappen& stappen) {
  bool gelukt = true;
  for (std::size_t i = 0; gelukt && i < aantal; ++i)
    gelukt = stappen.begin_pagina() && stappen.teken(i) && stappen.eind_pagina();
  if (gelukt) gelukt = stappen.eind_document();
  if (!gelukt) stappen.breek_af();
  return gelukt;
}

void meld_afdrukuitkomst(Venster eigenaar, const Afdrukuitkomst& uitkomst) {
  if (!uitkomst) {
    melding(eigenaar, tekst("AfdrukkenMislukt"), uitkomst.error(), PICTOGRAM_WAARSCHUWING);
  } else if (*uitkomst) {
    melding(eigenaar, tekst("Afgedrukt"), tekst_met("AfgedruktTekst", {std::to_string(**uitkomst)}),
            PICTOGRAM_INFORMATIE);
  }
}

std::vector<std::uint16_t> printernamenblok(std::u16string_view naam) {
  // Longer names are no printer's: then nothing is preselected.
  if (naam.empty() || naam.size() > MAX_PRINTERNAAM) return {};
  const auto n = static_cast<std::uint16_t>(naam.size());
  std::vector<std::uint16_t> blok{4, 5, static_cast<std::uint16_t>(6 + n), 0, 0};
  blok.insert(blok.end(), naam.begin(), naam.end());
  blok.push_back(0);
  blok.push_back(0);
  return blok;
}

std::u16string printernaam_uit_blok(const std::uint16_t* blok, std::size_t lengte) {
  std::u16string naam;
  if (!blok || lengte < 4) return naam;
  for (std::size_t i = blok[1]; i < lengte && naam.size() < MAX_PRINTERNAAM && blok[i] != 0; ++i)
    naam.push_back(static_cast<char16_t>(blok[i]));
  return naam;
}

std::optional<std::string> te_onthouden_printer(std::u16string_view gekozen,
                                                const std::optional<std::string>& onthouden) {
  if (gekozen.empty()) return std::nullopt;
  std::string naam = utf8::uit_utf16(gekozen);
  // Unpaired surrogates come back as U+FFFD and so differ from the original.
  if (utf8::naar_utf16(naam) != gekozen) return std::nullopt;
  if (onthouden && *onthouden == naam) return std::nullopt;
  return naam;
}
