#include "documenten/code_uitleg.h"

#include <cstddef>
#include <vector>

#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

// The lines of a text split at every LF; a CR just before the LF belongs to
// the line end. A trailing LF gives one more, empty line.
std::vector<std::string_view> regels_van(std::string_view tekst) {
  std::vector<std::string_view> regels;
  for (;;) {
    std::size_t lf = tekst.find('\n');
    std::string_view regel = tekst.substr(0, lf);
    if (lf != std::string_view::npos && !regel.empty() && regel.back() == '\r') regel.remove_suffix(1);
    regels.push_back(regel);
    if (lf == std::string_view::npos) return regels;
    tekst.remove_prefix(lf + 1);
  }
}

// The text after its first n characters (empty when it has fewer).
std::string_view na_tekens(std::string_view s, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < n && pos < s.size(); ++i) utf8::volgende(s, pos);
  return s.substr(pos);
}

// The lower-case form of the start of a text, enough to test the prefixes
// of links and codes ("begin:vcard" is the longest).
std::string klein_begin(std::string_view s) {
  std::string_view rest = na_tekens(s, 16);
  return unicode::kleine_letters(s.substr(0, s.size() - rest.size()));
}

bool heeft_witruimte(std::string_view s) {
  for (std::size_t pos = 0; pos < s.size();)
    if (unicode::is_witruimte(utf8::volgende(s, pos))) return true;
  return false;
}

// A character that has no business in an address to open: control and
// format characters (a NUL would cut the address short between the question
// and the browser; direction marks make it read differently from what
// opens), and bytes that are no UTF-8.
bool heeft_stuurteken(std::string_view s) {
  if (!utf8::is_geldig(s)) return true;
  for (std::size_t pos = 0; pos < s.size();) {
    auto c = unicode::categorie(utf8::volgende(s, pos));
    if (c == unicode::Categorie::Cc || c == unicode::Categorie::Cf) return true;
  }
  return false;
}

// Every LF that has no CR before it becomes CR LF, so the description's lines
// are always separated by CR LF (a code with CR LF of its own keeps them).
std::string met_crlf(std::string_view s) {
  std::string uit;
  uit.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) uit.push_back('\r');
    uit.push_back(s[i]);
  }
  return uit;
}

std::string samen(const std::vector<std::string>& regels) {
  std::string uit;
  for (const auto& r : regels) {
    if (!uit.empty()) uit += "\r\n";
    uit += r;
  }
  return uit;
}

// A backslash takes the next character literally.
std::string zonder_ontsnapping(std::string_view s) {
  std::string uit;
  uit.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) ++i;
    uit.push_back(s[i]);
  }
  return uit;
}

std::string betaalbeschrijving(const Betaalcode& b) {
  std::vector<std::string> regels{tekst("QrBetaal")};
  if (!b.naam.empty()) regels.push_back(tekst_met("QrBetaalAan", {b.naam}));
  if (!b.bedrag.empty()) regels.push_back(tekst_met("QrBetaalBedrag", {b.bedrag}));
  if (!b.iban.empty()) regels.push_back(tekst_met("QrBetaalIban", {b.iban}));
  if (!b.kenmerk.empty()) regels.push_back(tekst_met("QrBetaalKenmerk", {b.kenmerk}));
  if (!b.omschrijving.empty()) regels.push_back(tekst_met("QrBetaalOmschrijving", {b.omschrijving}));
  return samen(regels);
}

// The parts of an address value between ";", empty ones left out.
std::string adres_van(std::string_view waarde) {
  std::string uit;
  for (;;) {
    std::size_t puntkomma = waarde.find(';');
    std::string_view deel = waarde.substr(0, puntkomma);
    if (!deel.empty()) {
      if (!uit.empty()) uit += ", ";
      uit += deel;
    }
    if (puntkomma == std::string_view::npos) return uit;
    waarde.remove_prefix(puntkomma + 1);
  }
}

std::string visitekaartje(std::string_view t) {
  std::vector<std::string> regels{tekst_met("QrVisitekaartje", {std::string(vcard_naamregel(t).value_or(""))})};
  for (std::string_view regel : regels_van(t)) {
    regel = utf8::knip(regel);
    std::size_t dubbelepunt = regel.find(':');
    if (dubbelepunt == std::string_view::npos) continue;
    std::string waarde(utf8::knip(regel.substr(dubbelepunt + 1)));
    if (waarde.empty()) continue;
    std::string groot = unicode::hoofdletters(regel);
    if (utf8::begint_met(groot, "TEL"))
      regels.push_back(tekst_met("QrTelefoon", {waarde}));
    else if (utf8::begint_met(groot, "EMAIL"))
      regels.push_back(tekst_met("QrMail", {waarde}));
    else if (utf8::begint_met(groot, "ADR"))
      regels.push_back(tekst_met("QrAdres", {adres_van(waarde)}));
  }
  return samen(regels);
}

// Every character an ASCII digit; an empty text has no other character.
bool alleen_cijfers(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::optional<Betaalcode> lees_betaalcode(std::string_view tekst) {
  std::vector<std::string_view> regels;
  for (std::string_view r : regels_van(tekst)) regels.push_back(utf8::knip(r));
  if (regels.size() < 7 || regels[0] != "BCD" || regels[3] != "SCT") return std::nullopt;
  Betaalcode b;
  b.naam = regels[5];
  for (char c : regels[6])
    if (c != ' ') b.iban.push_back(c);
  if (regels.size() >= 8 && utf8::begint_met(regels[7], "EUR"))
    b.bedrag = utf8::vervang_alle(regels[7].substr(3), ".", ",");
  if (regels.size() >= 10) b.kenmerk = regels[9];
  if (regels.size() >= 11) b.omschrijving = regels[10];
  return b;
}

std::optional<std::string> vind_webadres(std::string_view tekst) {
  std::string_view t = utf8::knip(tekst);
  std::string low = klein_begin(t);
  std::string adres;
  if (utf8::begint_met(low, "https://") || utf8::begint_met(low, "http://"))
    adres = t;
  else if (utf8::begint_met(low, "www."))
    adres = "https://" + std::string(t);
  else
    return std::nullopt;
  if (heeft_witruimte(t) || heeft_stuurteken(t)) return std::nullopt;
  return adres;
}

std::string lees_wifi_velden(std::string_view wifi, std::string_view sleutel) {
  std::string_view rest = na_tekens(wifi, 5);
  std::size_t begin = 0;
  for (;;) {
    // The field runs to the first ";" that no backslash escapes.
    std::size_t eind = begin;
    while (eind < rest.size() && rest[eind] != ';') eind += rest[eind] == '\\' && eind + 1 < rest.size() ? 2 : 1;
    std::string_view veld = rest.substr(begin, eind - begin);
    if (utf8::begint_met(veld, sleutel)) return zonder_ontsnapping(veld.substr(sleutel.size()));
    if (eind >= rest.size()) return {};
    begin = eind + 1;
  }
}

std::optional<std::string_view> vcard_naamregel(std::string_view vcard) {
  for (std::string_view regel : regels_van(vcard)) {
    for (std::string_view voor : {std::string_view("FN:"), std::string_view("FN;CHARSET=UTF-8:")})
      if (utf8::begint_met(regel, voor)) return utf8::knip(regel.substr(voor.size()));
  }
  return std::nullopt;
}

std::string beschrijf_code(const GelezenCode& code) {
  std::string_view t = utf8::knip(code.tekst);
  if (auto betaal = lees_betaalcode(t)) return betaalbeschrijving(*betaal);
  if (auto adres = vind_webadres(t)) return tekst_met("QrLink", {*adres});
  std::string low = klein_begin(t);
  std::string uit;
  if (utf8::begint_met(low, "wifi:")) {
    uit = tekst_met("QrWifi", {lees_wifi_velden(t, "S:"), lees_wifi_velden(t, "P:")});
  } else if (utf8::begint_met(low, "tel:")) {
    uit = tekst_met("QrTelefoon", {std::string(na_tekens(t, 4))});
  } else if (utf8::begint_met(low, "mailto:")) {
    std::string_view adres = na_tekens(t, 7);
    uit = tekst_met("QrMail", {std::string(adres.substr(0, adres.find('?')))});
  } else if (utf8::begint_met(low, "begin:vcard")) {
    uit = visitekaartje(t);
  } else if (code.soort == tekst("QrSoortStreep") && alleen_cijfers(t)) {
    uit = tekst_met("QrNummer", {std::string(t)});
  } else {
    uit = t;
  }
  return met_crlf(uit);
}
