// The task details of any letter text and any code texts: no list holds an
// empty or repeated text, accounts pass the IBAN test, deadlines differ in
// date and keep short sentences, telephone numbers have 10 to 13 digits.
// The input is the letter's text, then code texts, separated by NUL bytes;
// every code is also tried as the fields of a payment code. Taken in pieces
// of any size, the text gives the same details. The deadlines are those of
// the plain way: each sentence with a digit lowered whole and searched for
// each word in turn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "brieven/datum.h"
#include "brieven/taken.h"
#include "kern/tekens.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

// Today is fixed, so that a finding does not depend on the day it is replayed.
LokaleTijd vaste_klok() { return {2026, 5, 10, 12, 0, 0}; }

void uniek_en_niet_leeg(const std::vector<std::string>& lijst) {
  for (std::size_t i = 0; i < lijst.size(); ++i) {
    if (lijst[i].empty()) __builtin_trap();
    for (std::size_t j = 0; j < i; ++j)
      if (lijst[j] == lijst[i]) __builtin_trap();
  }
}

std::size_t cijfers(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += c >= '0' && c <= '9';
  return n;
}

// The sentences (split at line ends and ". ") that hold a date and, lowered,
// a deadline word give their dates, each date once, with the sentence
// trimmed and cut to 200 characters.
std::vector<TaakDatum> termijnen_gewoon(std::string_view tekst) {
  static constexpr std::string_view woorden[] = {"v\u00F3\u00F3r", "voor ", "uiterlijk", "uiterste", "binnen",
                                                 "deadline", "betaal", "vervalt", "verloopt", "before",
                                                 "no later", "due", "by ", "terugsturen"};
  std::vector<TaakDatum> uit;
  std::string_view rest = tekst;
  while (true) {
    const auto eind = rest.find_first_of("\r\n");
    std::string_view regel = rest.substr(0, eind);
    while (true) {
      const auto punt = regel.find(". ");
      const std::string_view zin = regel.substr(0, punt);
      const std::string laag = unicode::kleine_letters(zin);
      bool termijn = false;
      for (auto w : woorden) termijn = termijn || laag.find(w) != std::string::npos;
      if (termijn)
        for (auto& datum : datums_in_tekst(zin)) {
          bool bekend = false;
          for (const auto& d : uit) bekend = bekend || d.datum == datum;
          if (bekend) continue;
          std::u32string z = tekens::uit_utf8(utf8::knip(zin));
          std::string kort = z.size() > 200 ? tekens::naar_utf8(std::u32string_view(z).substr(0, 200)) + "\u2026"
                                            : tekens::naar_utf8(z);
          uit.push_back({std::move(datum), std::move(kort)});
        }
      if (punt == std::string_view::npos) break;
      regel.remove_prefix(punt + 2);
    }
    if (eind == std::string_view::npos) break;
    rest.remove_prefix(eind + 1);
  }
  return uit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool klok_gezet = (zet_klok(&vaste_klok), true);
  (void)klok_gezet;
  std::string_view invoer(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> delen;
  for (;;) {
    auto nul = invoer.find('\0');
    delen.push_back(invoer.substr(0, nul));
    if (nul == std::string_view::npos) break;
    invoer.remove_prefix(nul + 1);
  }
  std::vector<GelezenCode> codes;
  for (std::size_t i = 1; i < delen.size(); ++i) {
    codes.push_back({"QR-code", std::string(delen[i]), i});
    codes.push_back({"QR-code", "BCD\n002\n1\nSCT\n" + std::string(delen[i]), i});
  }

  TaakGegevens g = zoek_taakgegevens(delen[0], codes);
  // The text taken in pieces finds the same, in the same order.
  if (zoek_taakgegevens_in_stukken(delen[0], codes, 1 + size % 61) != g) __builtin_trap();
  uniek_en_niet_leeg(g.ibans);
  uniek_en_niet_leeg(g.bedragen);
  uniek_en_niet_leeg(g.kenmerken);
  uniek_en_niet_leeg(g.telefoons);
  for (const auto& i : g.ibans)
    if (!is_geldige_iban(i) || iban_in_groepen(i) != i) __builtin_trap();
  for (std::size_t i = 0; i < g.datums.size(); ++i) {
    const TaakDatum& d = g.datums[i];
    if (d.datum.empty() || d.zin.empty() || tekens::uit_utf8(d.zin).size() > 201) __builtin_trap();
    for (std::size_t j = 0; j < i; ++j)
      if (g.datums[j].datum == d.datum) __builtin_trap();
  }
  if (g.datums != termijnen_gewoon(delen[0])) __builtin_trap();
  for (const auto& t : g.telefoons)
    if (cijfers(t) < 10 || cijfers(t) > 13) __builtin_trap();

  const std::string tekst = taakgegevens_tekst(g);
  if (tekst.empty()) __builtin_trap();
  for (const auto& k : kopieer_keuzes(g))
    if (k.label.empty() || k.waarde.empty()) __builtin_trap();
  (void)taakgegevens_verslagregel(delen[0], codes);
  return 0;
}
