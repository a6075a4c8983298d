#include "invullen/gegevens.h"

#include <cstdio>
#include <string>
#include <vector>

#include "kern/beschermd.h"
#include "kern/tekens.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

bool bevat(std::string_view tekst, std::initializer_list<std::string_view> woorden) {
  for (auto w : woorden)
    if (tekst.find(w) != std::string_view::npos) return true;
  return false;
}

// The words of a lower-cased question: runs of letters and digits; text in
// parentheses is a hint such as "(dd-mm-jjjj)" and left out.
std::vector<std::string> letterwoorden(std::string_view s) {
  std::vector<std::string> uit;
  std::u32string woord;
  int haakjes = 0;
  auto sluit = [&] {
    if (!woord.empty()) uit.push_back(tekens::naar_utf8(woord));
    woord.clear();
  };
  for (char32_t c : tekens::uit_utf8(s)) {
    if (c == U'(') ++haakjes;
    if (haakjes == 0 && tekens::is_alfanumeriek(c)) {
      woord += c;
      continue;
    }
    sluit();
    if (c == U')' && haakjes > 0) --haakjes;
  }
  sluit();
  return uit;
}

// Words of English that end in "arts" but name no doctor.
bool is_engels_arts(std::string_view w) {
  for (std::string_view e : {"starts", "parts", "charts", "hearts", "darts", "carts", "smarts", "quarts", "restarts"})
    if (w == e) return true;
  return false;
}

// A question about another party: an employer, a doctor, a representative,
// a relative, a school or a company. Their name, address and dates are not
// the user's own.
bool gaat_over_ander(std::string_view s) {
  if (bevat(s, {"partner", "kind", "contactpersoon", "zorgverlener", "werkgever", "huisarts", "bewindvoerder",
                "gemachtigde", "curator", "mentor", "echtgeno", "vader", "moeder", "verzorger", "school",
                "bedrijf", "employer", "spouse", "parent", "doctor"}))
    return true;
  for (const auto& w : letterwoorden(s)) {
    // "ouder" and "ouders", also in compounds, but not "houder" (the holder
    // of an account or card is the user).
    for (auto p = w.find("ouder"); p != std::string::npos; p = w.find("ouder", p + 1))
      if (p == 0 || w[p - 1] != 'h') return true;
    // "arts" as a word or in a compound (tandarts, artsenverklaring).
    if (w.starts_with("arts") && !is_engels_arts(w)) return true;
    if ((w.ends_with("arts") || w.ends_with("artsen")) && !is_engels_arts(w)) return true;
  }
  return false;
}

// A date question that asks for the day of signing: only the date words and
// the words of "plaats en datum" or "date of signing", nothing that names
// another date (ingangsdatum, datum van overlijden, start date).
bool is_datum_van_ondertekening(std::string_view s) {
  static const std::string_view toegestaan[] = {
      "datum", "date", "ondertekening", "ondertekend", "ondertekenen", "dagtekening", "plaats", "en", "place",
      "and", "of", "signing", "signed", "signature", "sign", "van", "vandaag", "today", "d", "dd", "mm", "jj",
      "jjjj", "yy", "yyyy"};
  auto woorden = letterwoorden(s);
  bool datum = false;
  for (const auto& w : woorden) {
    bool goed = false;
    for (auto t : toegestaan) goed = goed || w == t;
    if (!goed) return false;
    datum = datum || w == "datum" || w == "date";
  }
  return datum;
}

std::optional<std::string> aanwezig(const MijnGegevens& g, std::string_view sleutel) {
  auto it = g.find(std::string(sleutel));
  if (it == g.end() || utf8::knip(it->second).empty()) return std::nullopt;
  return it->second;
}

}  // namespace

std::string gegeven_regel(std::string_view sleutel, std::string_view waarde) {
  std::string regel(sleutel);
  regel += '=';
  for (std::size_t i = 0; i < waarde.size(); ++i) {
    char c = waarde[i];
    if (c == '\r' && i + 1 < waarde.size() && waarde[i + 1] == '\n') continue;  // CR LF is one break
    regel += (c == '\r' || c == '\n') ? ' ' : c;
  }
  regel += '\n';
  return regel;
}

std::string gegevens_tekst(const MijnGegevens& gegevens) {
  std::string tekst;
  for (const auto& [sleutel, waarde] : gegevens)
    if (!utf8::knip(waarde).empty()) tekst += gegeven_regel(sleutel, waarde);
  return tekst;
}

MijnGegevens lees_gegevens_tekst(std::string_view bytes) {
  std::string tekst = utf8::herstel(bytes);
  MijnGegevens g;
  std::size_t begin = 0;
  while (begin <= tekst.size()) {
    std::size_t eind = tekst.find('\n', begin);
    std::string_view regel = std::string_view(tekst).substr(begin, eind == std::string::npos ? std::string::npos : eind - begin);
    if (eind != std::string::npos && !regel.empty() && regel.back() == '\r') regel.remove_suffix(1);
    if (auto is = regel.find('='); is != std::string_view::npos)
      g[std::string(regel.substr(0, is))] = std::string(regel.substr(is + 1));
    if (eind == std::string::npos) break;
    begin = eind + 1;
  }
  return g;
}

MijnGegevens laad_mijn_gegevens() {
  auto bytes = lees_beschermd(GEGEVENS_BESTAND);
  if (!bytes) return {};
  return lees_gegevens_tekst(*bytes);
}

Resultaat<void> bewaar_mijn_gegevens(const MijnGegevens& gegevens) {
  return bewaar_beschermd(GEGEVENS_BESTAND, gegevens_tekst(gegevens));
}

std::optional<std::string> mijn_gegeven_op(const MijnGegevens& g, std::string_view sleutel, const LokaleTijd& vandaag) {
  if (sleutel == "naam") {
    auto voor = aanwezig(g, "voornaam");
    if (!voor) voor = aanwezig(g, "voorletters");
    auto achter = aanwezig(g, "achternaam");
    if (voor && achter) return *voor + " " + *achter;
    if (voor) return voor;
    return achter;
  }
  if (sleutel == "postcode_plaats") {
    auto postcode = aanwezig(g, "postcode");
    auto plaats = aanwezig(g, "woonplaats");
    if (postcode && plaats) return *postcode + " " + *plaats;
    if (postcode) return postcode;
    return plaats;
  }
  if (sleutel == "datum") {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", vandaag.dag, vandaag.maand, vandaag.jaar);
    return std::string(buf);
  }
  return aanwezig(g, sleutel);
}

std::optional<std::string> mijn_gegeven(const MijnGegevens& gegevens, std::string_view sleutel) {
  return mijn_gegeven_op(gegevens, sleutel, lokale_tijd());
}

std::optional<std::string_view> gegeven_voor_vraag(std::string_view vraag) {
  const std::string s = unicode::kleine_letters(vraag);
  if (bevat(s, {"handtekening"}) || gaat_over_ander(s)) return std::nullopt;
  if (bevat(s, {"geboortedatum", "geboren op"})) return "geboortedatum";
  if (bevat(s, {"burgerservicenummer", "bsn", "sofinummer"})) return "bsn";
  if (bevat(s, {"iban", "rekeningnummer", "bankrekening"})) return "iban";
  if (bevat(s, {"e-mail", "email"})) return "email";
  if (bevat(s, {"telefoon", "mobiel", "phone"})) return "telefoon";
  if (bevat(s, {"postcode"}) && bevat(s, {"plaats"})) return "postcode_plaats";
  if (bevat(s, {"postcode", "zip"})) return "postcode";
  if (bevat(s, {"woonplaats", "city"}) || utf8::knip(s) == "plaats") return "woonplaats";
  if (bevat(s, {"straat", "adres", "address"})) return "straat";
  if (bevat(s, {"voorletters", "initialen"})) return "voorletters";
  if (bevat(s, {"voornaam", "voornamen", "first name"})) return "voornaam";
  if (bevat(s, {"achternaam", "geslachtsnaam", "familienaam", "last name", "surname"})) return "achternaam";
  if (bevat(s, {"naam", "name"})) return "naam";
  if (is_datum_van_ondertekening(s)) return "datum";
  return std::nullopt;
}
