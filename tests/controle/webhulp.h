#pragma once
// The web-page check's reports read back as text keys with their places.
#include <regex>
#include <string>
#include <vector>

#include "controle/controle_web.h"
#include "kern/teksten.h"

inline const std::vector<std::string> WEB_SLEUTELS = {
    "CWebTaal", "CWebGeenTaal", "CWebFouteTaal", "CWebTitel", "CWebGeenTitel", "CWebPlaatjesZonder",
    "CWebPlaatjesGoed", "CWebLegeLinks", "CWebLinksGoed", "CWebVageLinks", "CWebLegeKnoppen", "CWebKnoppenGoed",
    "CWebVeldenZonder", "CWebPlaceholder", "CWebVeldenGoed", "CWebGeenKoppen", "CWebGeenH1", "CWebKoppen",
    "CWebKopNiveaus", "CWebLegeKoppen", "CWebTabelZonderKop", "CWebTabellenGoed", "CWebRondjesGroep",
    "CWebAutocomplete", "CWebOndertiteling", "CWebBewegend", "CWebVerversen", "CWebKlikZonderToetsenbord",
    "CWebVerborgenFocus", "CWebSvgZonderNaam", "CWebMain", "CWebGeenMain", "CWebZoom", "CWebIframes",
    "CWebDubbeleIds", "CWebTabindex", "CWebAutoplay", "CWebContrast"};

// A key's title as a pattern: its placeholders match anything.
inline std::regex titelpatroon(const std::string& sleutel) {
  std::string titel = tekst(sleutel);
  titel = titel.substr(0, titel.find("||"));
  while (!titel.empty() && titel.back() == ' ') titel.pop_back();
  std::string patroon;
  for (std::size_t i = 0; i < titel.size(); ++i) {
    if (titel[i] == '{' && i + 2 < titel.size() && titel[i + 2] == '}') {
      patroon += "(.*)";
      i += 2;
    } else {
      if (std::string("\\^$.|?*+()[]{}").find(titel[i]) != std::string::npos) patroon += '\\';
      patroon += titel[i];
    }
  }
  return std::regex(patroon);
}

// The key whose title a finding carries, "?" when none fits.
inline std::string sleutel_van(const Bevinding& b) {
  static std::vector<std::regex> patronen[2];  // per interface language
  auto& lijst = patronen[taal_engels() ? 1 : 0];
  if (lijst.empty())
    for (const auto& s : WEB_SLEUTELS) lijst.push_back(titelpatroon(s));
  for (std::size_t i = 0; i < lijst.size(); ++i)
    if (std::regex_match(b.titel, lijst[i])) return WEB_SLEUTELS[i];
  return "?";
}

// "Key" for each finding, "Key: place; place" when it has places.
inline std::vector<std::string> web_bevindingen(const Verslag& v) {
  std::vector<std::string> uit;
  for (const auto& b : v.bevindingen) {
    std::string regel = sleutel_van(b);
    for (std::size_t i = 0; i < b.plaatsen.size(); ++i) regel += (i ? "; " : ": ") + b.plaatsen[i];
    uit.push_back(regel);
  }
  return uit;
}

inline std::vector<std::string> web_bevindingen(std::string_view html) {
  return web_bevindingen(*controleer_html(html, "pagina.html"));
}

// The findings of a key only.
inline std::vector<std::string> met_sleutel(const std::vector<std::string>& bevindingen, const std::string& sleutel) {
  std::vector<std::string> uit;
  for (const auto& b : bevindingen)
    if (b == sleutel || b.starts_with(sleutel + ":")) uit.push_back(b);
  return uit;
}
