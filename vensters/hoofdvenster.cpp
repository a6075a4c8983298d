/*
 * Works out the choices and texts behind the main window: language, theme, start-up steps, tile
 * keys, web address, installer options and mail bodies. Apart from stel_taal_in, which reads and
 * writes the language setting, the functions turn their arguments into a result and leave windows
 * and settings alone. plan_opstart only returns a plan; its caller gathers the state beforehand
 * and carries out the steps afterwards.
 */
#include "vensters/hoofdvenster.h"

#include <charconv>

#include "brieven/herinneringen.h"
#include "brieven/post.h"
#include "invullen/gegevens.h"
#include "invullen/handtekening.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

std::string taal_van_systeem(std::uint16_t taal_id) {
  // The low ten bits hold the primary language and the bits above them the regional variant, so
  // 0x0413 and 0x0813 both reduce to 0x13 and give "nl".
  unsigned primair = taal_id & 0x3FF;
  return primair == 0x13 || primair == 0x62 ? "nl" : "en";
}

std::string taal_van_run(const std::optional<std::string>& optie, const std::optional<std::string>& instelling) {
  if (optie) return *optie;
  return instelling.value_or("nl");
}

bool is_engels(std::string_view taal) { return taal == "en"; }

void stel_taal_in(const Startopties& opties, std::uint16_t systeemtaal) {
  // Saved only while the setting is absent, so a later change of the Windows language does not
  // replace the user's choice. A language given as an option is used below but not stored.
  if (!lees_instelling(INSTELLING_TAAL)) zet_instelling(INSTELLING_TAAL, taal_van_systeem(systeemtaal));
  zet_taal_engels(is_engels(taal_van_run(opties.taal, lees_instelling(INSTELLING_TAAL))));
}

std::string themawaarde(const std::optional<std::string>& optie, const std::optional<std::string>& instelling) {
  if (optie) return *optie;
  return instelling.value_or("automatisch");
}

std::string opzij_melding(const fs::path& kopie) {
  const std::string naam = pad_tekst(kopie.filename());
  const std::pair<std::string_view, const char*> opslagen[] = {
      {POSTBESTAND, "PostTitel"},
      {HERINNERINGBESTAND, "HerinneringenTitel"},
      {GEGEVENS_BESTAND, "GegevensTitel"},
      {HANDTEKENING_BESTAND, "HandtekeningTitel"},
      {"instellingen.txt", "OpzijInstellingen"},
  };
  // The fallback for a file not in the table is its name up to the last ".kapot"; without that
  // mark rfind gives npos and the whole name stays.
  std::string wiens = naam.substr(0, naam.rfind(".kapot"));
  for (const auto& [bestand, sleutel] : opslagen)
    if (naam.starts_with(std::string(bestand) + ".kapot")) wiens = tekst(sleutel);
  return tekst_met("OpzijTekst", {wiens, pad_tekst(kopie)});
}

Opstartplan plan_opstart(const Startopties& opties, const Opstartstand& stand) {
  Opstartplan plan;
  plan.document = opties.document;
  // A screenshot run takes precedence over a demo run, and both return before the stored state is
  // looked at; only the document is kept in either case.
  if (opties.schermafbeelding) {
    plan.schermafbeelding_timer = true;
    return plan;
  }
  if (opties.demo) return plan;
  if (!stand.eerste_start && stand.rondleiding_gehad) {
    if (stand.laatste_versie != VERSIE) {
      plan.zet_laatste_versie = true;
      plan.wat_is_nieuw = true;
      plan.wijzigingen_sinds_versie = stand.laatste_versie.value_or("0.0.0.0");
    }
  } else {
    plan.rondleiding = true;
    plan.zet_laatste_versie = true;
  }
  plan.apparaten = !stand.apparaten_gezocht;
  plan.herinneringen = true;
  plan.updatecontrole = stand.updates_bij_start;
  return plan;
}

char32_t vouw_ascii(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; }

std::optional<char32_t> mnemonic(std::string_view titel) {
  std::size_t plek = titel.find('&');
  // An ampersand at the very end has no character after it and counts as no mnemonic.
  if (plek == std::string_view::npos || plek + 1 >= titel.size()) return std::nullopt;
  std::size_t pos = plek + 1;
  return vouw_ascii(utf8::volgende(titel, pos));
}

int tegel_voor_toets(std::uint32_t teken, std::string_view titel_lezen, std::string_view titel_controleren) {
  // A surrogate half is no character and never matches.
  if (teken >= 0xD800 && teken <= 0xDFFF) return 0;
  char32_t c = vouw_ascii(static_cast<char32_t>(teken));
  // An empty optional equals no character, so a title without a mnemonic cannot match. When both
  // titles share a letter, the reading tile wins.
  if (mnemonic(titel_lezen) == c) return 11;
  if (mnemonic(titel_controleren) == c) return 12;
  return 0;
}

std::optional<std::string> webadres_uit(std::string_view getypt) {
  std::string t(utf8::knip(getypt));
  if (t.empty() || t == "https://") return std::nullopt;
  if (t.find("://") != std::string::npos) return t;
  return "https://" + t;
}

std::string installatie_parameters(bool engels) {
  return std::string("/SILENT /SUPPRESSMSGBOXES /NORESTART /CLOSEAPPLICATIONS /LANG=") + (engels ? "english" : "dutch");
}

std::string gigabytes_tekst(double gigabytes) {
  char buffer[64];
  // to_chars ignores the locale, so the decimal sign stays a point: 3.16 gives "3.2". A number too
  // long for the buffer gives "0.0".
  auto [eind, fout] = std::to_chars(buffer, buffer + sizeof buffer, gigabytes, std::chars_format::fixed, 1);
  return fout == std::errc() ? std::string(buffer, eind) : "0.0";
}

std::string datumtekst(const LokaleTijd& t) { return tijdstempel(t).substr(0, 10); }

std::string maker_mailtekst(std::string_view tekst) {
  return std::string(tekst) + "\r\n\r\n---\r\nQuorvel " + std::string(VERSIE);
}

std::string logboek_mailtekst(std::string_view tekst, std::string_view windows) {
  return std::string(tekst) + "\r\n\r\n---\r\nQuorvel " + std::string(VERSIE) + "\r\n" + std::string(windows);
}
