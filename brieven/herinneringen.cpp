#include "brieven/herinneringen.h"

#include <algorithm>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "kern/beschermd.h"
#include "kern/instellingen.h"
#include "kern/jsontekst.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

namespace {

// A larger file is not read; a list of reminders never comes near it.
constexpr std::uint64_t HERINNERING_MAX_BYTES = 64ull << 20;

// The list the payload holds; none when it is no list of reminders.
std::optional<std::vector<Herinnering>> lijst_van(const BeschermdeInhoud& b) {
  if (!b.inhoud) return std::nullopt;
  return herinneringen_uit_json(*b.inhoud);
}

std::string tekstlid(const nlohmann::json& element, const char* sleutel) {
  auto it = element.find(sleutel);
  if (it == element.end() || !it->is_string()) return "";
  return it->get<std::string>();
}

std::uint64_t idlid(const nlohmann::json& element) {
  auto it = element.find("id");
  if (it == element.end()) return 0;
  if (it->is_number_unsigned()) return it->get<std::uint64_t>();
  if (it->is_number_integer() && it->get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(it->get<std::int64_t>());
  return 0;
}

std::optional<Herinnering> lees_herinnering(const nlohmann::json& element) {
  if (!element.is_object()) return std::nullopt;
  Herinnering h{tekstlid(element, "datum"), tekstlid(element, "wat"), tekstlid(element, "document"),
                tekstlid(element, "gemeld"), idlid(element)};
  if (!lees_iso_datum(h.datum)) return std::nullopt;
  return h;
}

// A number no reminder of the list has: one above the highest, or, after the
// very last number, the lowest free one.
std::uint64_t vrij_id(const std::vector<Herinnering>& lijst) {
  std::uint64_t hoogste = 0;
  for (const auto& h : lijst) hoogste = std::max(hoogste, h.id);
  if (hoogste < std::numeric_limits<std::uint64_t>::max()) return hoogste + 1;
  std::set<std::uint64_t> bezet;
  for (const auto& h : lijst) bezet.insert(h.id);
  std::uint64_t id = 1;
  while (bezet.count(id)) ++id;
  return id;
}

void sorteer(std::vector<Herinnering>& lijst) {
  std::stable_sort(lijst.begin(), lijst.end(),
                   [](const Herinnering& a, const Herinnering& b) { return a.datum < b.datum; });
}

void zet_geplande_taak(const std::vector<Herinnering>& lijst) {
  if (lijst.empty()) {
    (void)voer_schtasks_uit({"/Delete", "/TN", std::string(TAAKNAAM), "/F"});
    return;
  }
  auto programma = programmapad();
  if (!programma) return;
  const std::string definitie = taakdefinitie(tekst("HerinneringTaakUitleg"), *programma, vandaag());
  const fs::path bestand = tijdelijke_map() / pad("quorvel-taak-" + std::to_string(proces_id()) + ".xml");
  if (auto geschreven = schrijf_bestand(bestand, definitie); !geschreven) {
    // Without the task, reminders stop coming while the program is closed.
    logboek_regel("Geplande taak maken lukte niet: " + geschreven.error());
    return;
  }
  auto r = voer_schtasks_uit({"/Create", "/TN", std::string(TAAKNAAM), "/XML", pad_tekst(bestand), "/F"});
  if (r) logboek_regel("Geplande taak voor herinneringen gemaakt.");
  else logboek_regel("Geplande taak maken lukte niet: " + r.error());
  verwijder_bestand(bestand);
}

// A change of the list under the file's lock, on the list as the file holds
// it then (empty when there is none or it cannot be read; such a file is kept
// aside before the new list replaces it). wijzig returns false to leave the
// file as it is. The scheduled task follows the list that was saved, still
// under the lock, so that two processes never leave it out of step.
template <class Wijzig>
Resultaat<void> wijzig_lijst(Wijzig wijzig) {
  std::vector<Herinnering> lijst;
  return wijzig_beschermd(
      HERINNERINGBESTAND, HERINNERING_MAX_BYTES,
      [&](const BeschermdeInhoud& oud) {
        auto gelezen = lijst_van(oud);
        if (gelezen) lijst = std::move(*gelezen);
        if (!wijzig(lijst)) return BeschermdeWijziging{};
        return BeschermdeWijziging{herinneringen_naar_json(lijst), oud.aanwezig && !gelezen};
      },
      [&] { zet_geplande_taak(lijst); });
}

}  // namespace

std::string herinneringen_naar_json(const std::vector<Herinnering>& lijst) {
  std::string json = "[";
  for (const auto& h : lijst) {
    if (json.size() > 1) json.push_back(',');
    // Members in the code-point order of their keys.
    json += "{\"datum\":";
    voeg_json_tekst_toe(json, h.datum);
    json += ",\"document\":";
    voeg_json_tekst_toe(json, h.document);
    json += ",\"gemeld\":";
    voeg_json_tekst_toe(json, h.gemeld);
    json += ",\"id\":" + std::to_string(h.id) + ",\"wat\":";
    voeg_json_tekst_toe(json, h.wat);
    json.push_back('}');
  }
  json.push_back(']');
  return json;
}

std::optional<std::vector<Herinnering>> herinneringen_uit_json(std::string_view json) {
  nlohmann::json boom = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (boom.is_discarded() || !boom.is_array()) return std::nullopt;
  std::vector<Herinnering> lijst;
  for (const auto& element : boom)
    if (auto h = lees_herinnering(element)) lijst.push_back(std::move(*h));
  // A missing id, or one that an earlier reminder already has, gets a fresh
  // number in file order: above the highest, or after the very last number
  // the lowest free ones.
  std::set<std::uint64_t> bezet;
  std::vector<std::size_t> opnieuw;
  for (std::size_t i = 0; i < lijst.size(); ++i)
    if (lijst[i].id == 0 || !bezet.insert(lijst[i].id).second) opnieuw.push_back(i);
  std::uint64_t volgende = bezet.empty() ? 1 : *bezet.rbegin();
  bool boven = volgende < std::numeric_limits<std::uint64_t>::max();
  if (boven && !bezet.empty()) ++volgende;
  if (!boven) volgende = 1;
  for (std::size_t i : opnieuw) {
    if (boven) {
      lijst[i].id = volgende;
      boven = volgende < std::numeric_limits<std::uint64_t>::max();
      if (boven) ++volgende;
      else volgende = 1;
    } else {
      while (bezet.count(volgende)) ++volgende;
      lijst[i].id = volgende;
    }
    bezet.insert(lijst[i].id);
  }
  sorteer(lijst);
  return lijst;
}

std::vector<Herinnering> laad_herinneringen() {
  return lijst_van(lees_beschermd_bestand(HERINNERINGBESTAND, HERINNERING_MAX_BYTES))
      .value_or(std::vector<Herinnering>{});
}

Resultaat<void> bewaar_herinneringen(const std::vector<Herinnering>& nieuw) {
  return wijzig_lijst([&](std::vector<Herinnering>& lijst) {
    lijst = nieuw;
    return true;
  });
}

Resultaat<void> wijzig_herinneringen(const std::function<bool(std::vector<Herinnering>&)>& wijzig) {
  return wijzig_lijst([&](std::vector<Herinnering>& lijst) {
    if (!wijzig(lijst)) return false;
    sorteer(lijst);
    return true;
  });
}

Resultaat<void> voeg_herinnering_toe(const Datum& datum, std::string_view wat, std::string_view document) {
  return wijzig_lijst([&](std::vector<Herinnering>& lijst) {
    lijst.push_back({iso_datum(datum), std::string(utf8::knip(wat)), std::string(document), "", vrij_id(lijst)});
    sorteer(lijst);
    return true;
  });
}

Resultaat<void> verwijder_herinnering(std::uint64_t id) {
  return wijzig_lijst([&](std::vector<Herinnering>& lijst) {
    std::erase_if(lijst, [&](const Herinnering& h) { return h.id == id; });
    return true;
  });
}

void zet_geplande_taak_bij() {
  auto slot = neem_beschermd_slot(HERINNERINGBESTAND);
  if (!slot) return;
  const BeschermdeInhoud b = lees_beschermd_bestand(HERINNERINGBESTAND, HERINNERING_MAX_BYTES);
  auto lijst = lijst_van(b);
  // A file that cannot be read may hold reminders still: its task stays.
  if (b.aanwezig && !lijst) return;
  zet_geplande_taak(lijst.value_or(std::vector<Herinnering>{}));
}

std::vector<Herinnering> herinneringen_te_melden() {
  const Datum nu = vandaag();
  const std::string vandaag_tekst = iso_datum(nu);
  std::vector<Herinnering> te_melden;
  for (auto& h : laad_herinneringen()) {
    auto d = lees_iso_datum(h.datum);
    if (!d || dagnummer(*d) - dagnummer(nu) > DAGEN_VOORAF || h.gemeld == vandaag_tekst) continue;
    te_melden.push_back(std::move(h));
  }
  return te_melden;
}

std::string taakdefinitie(std::string_view beschrijving, std::string_view programma, const Datum& vanaf) {
  const std::string regels[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?>",
      "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">",
      "  <RegistrationInfo><Description>" + xml_veilig(beschrijving) + "</Description></RegistrationInfo>",
      "  <Triggers>",
      "    <CalendarTrigger><StartBoundary>" + iso_datum(vanaf) +
          "T10:00:00</StartBoundary><Enabled>true</Enabled><ScheduleByDay><DaysInterval>1</DaysInterval>"
          "</ScheduleByDay></CalendarTrigger>",
      "  </Triggers>",
      "  <Principals><Principal id=\"Author\"><LogonType>InteractiveToken</LogonType>"
      "<RunLevel>LeastPrivilege</RunLevel></Principal></Principals>",
      "  <Settings>",
      "    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>",
      "    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>",
      "    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>",
      "    <StartWhenAvailable>true</StartWhenAvailable>",
      "    <RunOnlyIfNetworkAvailable>false</RunOnlyIfNetworkAvailable>",
      "    <ExecutionTimeLimit>PT2H</ExecutionTimeLimit>",
      "    <Enabled>true</Enabled>",
      "  </Settings>",
      "  <Actions Context=\"Author\"><Exec><Command>" + xml_veilig(programma) +
          "</Command><Arguments>--herinneringen</Arguments></Exec></Actions>",
      "</Task>",
  };
  std::string tekst;
  for (const auto& r : regels) tekst += r + "\r\n";
  const std::u16string breed = utf8::naar_utf16(tekst);
  std::string bytes = "\xFF\xFE";
  bytes.reserve(2 + breed.size() * 2);
  for (char16_t c : breed) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

std::string windows_argument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) return std::string(argument);
  std::string uit = "\"";
  std::size_t schuin = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++schuin;
      continue;
    }
    // Backslashes before a quotation mark are doubled and the mark escaped.
    uit.append(c == '"' ? schuin * 2 + 1 : schuin, '\\');
    schuin = 0;
    uit.push_back(c);
  }
  // Before the closing quotation mark, too.
  uit.append(schuin * 2, '\\');
  uit.push_back('"');
  return uit;
}

// The error output of a tool that failed, as text for the logbook.
std::string foutuitvoer(std::string_view fout, std::uint32_t code) {
  const std::string hersteld = utf8::herstel(fout);
  std::string tekst(utf8::knip(hersteld));
  if (tekst.empty()) tekst = "afsluitcode " + std::to_string(code);
  return tekst;
}
