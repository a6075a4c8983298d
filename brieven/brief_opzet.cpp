/*
 * Builds a reply letter as a list of lines and joins them at the end. brief_opzet loads the user's
 * details and leaves the work to brief_opzet_met, which puts standard texts where details or an
 * addressee are missing. The reference comes from zoek_kenmerk, which walks through the letter
 * being answered and tries kenmerk_in_regel on each trimmed line until one settles the matter.
 */
#include "brieven/brief_opzet.h"

#include <vector>

#include "brieven/datum.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

// Line openings that announce a reference, searched in this order. "ons
// kenmerk" is the sender's own reference: in the reply it is "uw kenmerk".
constexpr std::array<std::string_view, 10> KENMERKWOORDEN = {
    "ons kenmerk", "uw kenmerk", "kenmerk",    "dossiernummer", "klantnummer",
    "relatienummer", "polisnummer", "referentie", "our reference", "reference"};

// Testing single bytes is enough, since ASCII digits never occur inside a longer UTF-8 sequence.
bool heeft_cijfer(std::string_view s) {
  for (char c : s)
    if (c >= '0' && c <= '9') return true;
  return false;
}

// The value of one trimmed line: none when no opening with a digit after it
// fits; an empty text when one fits but no value can be taken.
std::optional<std::string> kenmerk_in_regel(std::string_view t) {
  const std::string l = unicode::kleine_letters(t);
  for (std::string_view opening : KENMERKWOORDEN) {
    if (!utf8::begint_met(l, opening)) continue;
    std::size_t k = opening.size();
    while (k < l.size() && (l[k] == '\t' || l[k] == ' ' || l[k] == ':' || l[k] == '|')) ++k;
    // A line such as "Kenmerk van uw brief" has no digit and does not count, so the search goes on
    // to the next lines.
    if (!heeft_cijfer(std::string_view(l).substr(k))) continue;
    // The same distance from the end in the line as written, so the value
    // keeps its capitals.
    const std::size_t rest = l.size() - k;
    // Lower-casing can change the length in bytes; without this test the subtraction below could
    // wrap around.
    if (rest > t.size()) return std::string();
    const std::size_t begin = t.size() - rest;
    // A start in the middle of a character would give broken text, so no value is taken.
    if (begin < t.size() && (static_cast<unsigned char>(t[begin]) & 0xC0) == 0x80) return std::string();
    std::string_view waarde = t.substr(begin);
    // Two spaces usually mean a next column: "123  Datum: 4 mei" leaves "123".
    if (const std::size_t dubbel = waarde.find("  "); dubbel != std::string_view::npos) waarde = waarde.substr(0, dubbel);
    return std::string(utf8::knip(waarde));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> zoek_kenmerk(std::string_view brieftekst) {
  std::size_t pos = 0;
  while (pos < brieftekst.size()) {
    const std::size_t lf = brieftekst.find('\n', pos);
    std::string_view regel = brieftekst.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
    if (lf != std::string_view::npos && !regel.empty() && regel.back() == '\r') regel.remove_suffix(1);
    if (auto waarde = kenmerk_in_regel(utf8::knip(regel))) {
      // An empty value ends the whole search: the reference line was found but cannot be used, and
      // a later line is not tried in its place.
      if (waarde->empty()) return std::nullopt;
      return waarde;
    }
    // Needed before the step below: npos + 1 is 0, which would start the search over from the top.
    if (lf == std::string_view::npos) break;
    pos = lf + 1;
  }
  return std::nullopt;
}

std::string brief_opzet_met(const MijnGegevens& gegevens, std::string_view soort, std::string_view wensen,
                            std::string_view afzender, std::string_view titel, std::string_view brieftekst) {
  std::vector<std::string> regels;
  const auto naam = mijn_gegeven(gegevens, "naam");
  bool afzenderblok = false;
  // The order of the keys is the order of the lines. One known detail is enough to leave out the
  // placeholders, so a user with only an email address gets a block of one line.
  for (std::string_view sleutel : {"naam", "straat", "postcode_plaats", "telefoon", "email"}) {
    if (auto waarde = mijn_gegeven(gegevens, sleutel)) {
      regels.push_back(*waarde);
      afzenderblok = true;
    }
  }
  if (!afzenderblok) {
    regels.push_back(tekst("BriefJeNaam"));
    regels.push_back(tekst("BriefJeAdres"));
  }
  regels.emplace_back();
  regels.push_back(afzender.empty() ? tekst("BriefAanWie") : std::string(afzender));
  regels.emplace_back();
  const std::string datum = datum_in_woorden(vandaag());
  if (auto woonplaats = mijn_gegeven(gegevens, "woonplaats")) regels.push_back(*woonplaats + ", " + datum);
  else regels.push_back(datum);
  regels.emplace_back();
  // The kind becomes part of the text keys here and below, so it must be a word for which both
  // texts exist.
  const std::string soortnaam = tekst("Brief_" + std::string(soort));
  regels.push_back(tekst_met("BriefBetreft", {soortnaam, std::string(titel)}));
  if (auto kenmerk = zoek_kenmerk(brieftekst)) regels.push_back(tekst_met("BriefUwKenmerk", {*kenmerk}));
  regels.emplace_back();
  regels.push_back(tekst("BriefAanhef"));
  regels.emplace_back();
  regels.push_back(tekst("BriefTekst_" + std::string(soort)));
  // The wishes bring their own blank line, so leaving them out does not leave two in a row.
  if (const std::string_view wens = utf8::knip(wensen); !wens.empty()) {
    regels.emplace_back();
    regels.emplace_back(wens);
  }
  regels.emplace_back();
  regels.push_back(tekst("BriefAfsluiting"));
  regels.emplace_back();
  regels.push_back(tekst("BriefGroet"));
  // Two blank lines leave room for a signature above the name.
  regels.emplace_back();
  regels.emplace_back();
  regels.push_back(naam ? *naam : tekst("BriefJeNaam"));

  std::string uit;
  for (std::size_t i = 0; i < regels.size(); ++i) {
    if (i) uit += "\r\n";
    uit += regels[i];
  }
  return uit;
}

std::string brief_opzet(std::string_view soort, std::string_view wensen, std::string_view afzender,
                        std::string_view titel, std::string_view brieftekst) {
  return brief_opzet_met(laad_mijn_gegevens(), soort, wensen, afzender, titel, brieftekst);
}
