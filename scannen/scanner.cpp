#include "scannen/scanner.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/utf8.h"

namespace {

void voeg_json_tekst_toe(std::string& uit, std::string_view waarde) {
  uit += '"';
  for (char c : utf8::herstel(waarde)) {
    auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '"': uit += "\\\""; break;
      case '\\': uit += "\\\\"; break;
      case '\b': uit += "\\b"; break;
      case '\f': uit += "\\f"; break;
      case '\n': uit += "\\n"; break;
      case '\r': uit += "\\r"; break;
      case '\t': uit += "\\t"; break;
      default:
        if (b < 0x20) {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04x", b);
          uit += code;
        } else {
          uit += c;
        }
    }
  }
  uit += '"';
}

void voeg_keuze_toe(std::string& uit, const std::optional<std::string>& waarde) {
  if (waarde) voeg_json_tekst_toe(uit, *waarde);
  else uit += "null";
}

// What a member of the top-level object held.
struct Lid {
  enum class Soort { Tekst, Waar, Onwaar, Anders } soort = Soort::Anders;
  std::string tekst;
};

// Reads the members of the top-level object without building the document:
// nested values only count as "another type".
class Ledenlezer {
 public:
  using json = nlohmann::json;
  std::vector<std::pair<std::string, Lid>> leden;
  bool object = false;

  bool null() { return waarde({}); }
  bool boolean(bool b) { return waarde({b ? Lid::Soort::Waar : Lid::Soort::Onwaar, {}}); }
  bool number_integer(json::number_integer_t) { return waarde({}); }
  bool number_unsigned(json::number_unsigned_t) { return waarde({}); }
  bool number_float(json::number_float_t, const json::string_t&) { return waarde({}); }
  bool binary(json::binary_t&) { return waarde({}); }
  bool string(json::string_t& s) { return waarde({Lid::Soort::Tekst, s}); }
  bool start_object(std::size_t) { return begin(true); }
  bool end_object() { return einde(); }
  bool start_array(std::size_t) { return begin(false); }
  bool end_array() { return einde(); }
  bool key(json::string_t& k) {
    if (diepte_ == 1) sleutel_ = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  bool waarde(Lid lid) {
    if (diepte_ == 1) leden.emplace_back(sleutel_, std::move(lid));
    return true;
  }
  bool begin(bool is_object) {
    if (diepte_ == 0) object = is_object;
    else if (diepte_ == 1) leden.emplace_back(sleutel_, Lid{});
    ++diepte_;
    return true;
  }
  bool einde() {
    --diepte_;
    return true;
  }
  std::size_t diepte_ = 0;
  std::string sleutel_;
};

}  // namespace

std::string_view scannersoort_tekst(ScannerSoort soort) {
  switch (soort) {
    case ScannerSoort::Windows: return "windows";
    case ScannerSoort::Wia: return "wia";
    case ScannerSoort::Escl: return "escl";
  }
  return "escl";
}

std::string scanner_naar_json(const Scanner& s) {
  std::string uit = "{\"glasplaat\":";
  uit += s.glasplaat ? "true" : "false";
  uit += ",\"id\":";
  voeg_json_tekst_toe(uit, s.id);
  uit += ",\"invoer\":";
  uit += s.invoer ? "true" : "false";
  uit += ",\"naam\":";
  voeg_json_tekst_toe(uit, s.naam);
  uit += ",\"reserve\":";
  voeg_keuze_toe(uit, s.reserve);
  uit += ",\"soort\":";
  voeg_json_tekst_toe(uit, scannersoort_tekst(s.soort));
  uit += ",\"wia\":";
  voeg_keuze_toe(uit, s.wia);
  uit += '}';
  return uit;
}

std::optional<Scanner> scanner_uit_json(std::string_view json) {
  Ledenlezer lezer;
  if (!nlohmann::json::sax_parse(json, &lezer) || !lezer.object) return std::nullopt;
  // A name that occurs twice counts with its last value, as in a parsed object.
  auto lid = [&](std::string_view naam) -> std::optional<Lid> {
    for (auto it = lezer.leden.rbegin(); it != lezer.leden.rend(); ++it)
      if (it->first == naam) return it->second;
    return std::nullopt;
  };
  auto tekstlid = [&](std::string_view naam) -> std::optional<std::string> {
    auto l = lid(naam);
    if (!l || l->soort != Lid::Soort::Tekst) return std::nullopt;
    return l->tekst;
  };
  auto waarheid = [&](std::string_view naam, bool anders) {
    auto l = lid(naam);
    if (l && l->soort == Lid::Soort::Waar) return true;
    if (l && l->soort == Lid::Soort::Onwaar) return false;
    return anders;
  };

  Scanner s;
  auto id = tekstlid("id");
  auto soort = tekstlid("soort");
  auto naam = tekstlid("naam");
  if (!id || !soort || !naam) return std::nullopt;
  if (*soort == "windows") s.soort = ScannerSoort::Windows;
  else if (*soort == "wia") s.soort = ScannerSoort::Wia;
  else if (*soort == "escl") s.soort = ScannerSoort::Escl;
  else return std::nullopt;
  s.id = std::move(*id);
  s.naam = std::move(*naam);
  s.glasplaat = waarheid("glasplaat", true);
  s.invoer = waarheid("invoer", false);
  s.reserve = tekstlid("reserve");
  s.wia = tekstlid("wia");
  return s;
}

std::optional<Scanner> laad_standaard_scanner() {
  auto waarde = lees_instelling(INSTELLING_STANDAARD_SCANNER);
  if (!waarde) return std::nullopt;
  return scanner_uit_json(*waarde);
}

void bewaar_standaard_scanner(const Scanner& scanner) {
  zet_instelling(INSTELLING_STANDAARD_SCANNER, scanner_naar_json(scanner));
  zet_instelling(INSTELLING_SCANNER, scanner.naam);
  logboek_regel("Standaardscanner: " + scanner.naam);
}
