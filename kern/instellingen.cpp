#include "kern/instellingen.h"

#include <algorithm>
#include <charconv>
#include <mutex>

#include "kern/binair.h"
#include "kern/logboek.h"
#include "kern/utf8.h"

namespace {

std::mutex store_slot;
Instellingen store;
std::mutex eerste_start_slot;
bool eerste = false;

// Settings files are small; anything far larger is not ours.
constexpr std::uint64_t MAX_GROOTTE = 16 * 1024 * 1024;

std::optional<std::string> lees_tekstbestand(const fs::path& p) {
  auto grootte = bestandsgrootte(p);
  if (grootte && *grootte > MAX_GROOTTE) return std::nullopt;
  auto inhoud = lees_bestand(p);
  if (!inhoud || !utf8::is_geldig(*inhoud)) return std::nullopt;
  return std::move(*inhoud);
}

// Keys and values are written as they are; a line break in one would start a
// new line in the file, so it is written as a space.
std::string zonder_regeleinden(std::string_view s) {
  std::string uit(s);
  for (char& c : uit)
    if (c == '\r' || c == '\n') c = ' ';
  return uit;
}

}  // namespace

fs::path instellingen_map() {
  auto appdata = omgevingsvariabele("APPDATA");
  if (appdata && !appdata->empty()) return pad(*appdata) / "Quorvel";
  return tijdelijke_map() / "Quorvel";
}

Instellingen lees_instellingentekst(std::string_view tekst) {
  Instellingen uit;
  tekst = binair::zonder_bom(tekst);
  while (!tekst.empty()) {
    std::size_t eind = tekst.find('\n');
    std::string_view regel = tekst.substr(0, eind);
    tekst = eind == std::string_view::npos ? std::string_view() : tekst.substr(eind + 1);
    if (!regel.empty() && regel.back() == '\r' && eind != std::string_view::npos) regel.remove_suffix(1);
    std::size_t scheiding = regel.find(" = ");
    if (scheiding == std::string_view::npos) continue;
    std::string sleutel(utf8::knip(regel.substr(0, scheiding)));
    uit.insert_or_assign(std::move(sleutel), std::string(utf8::knip(regel.substr(scheiding + 3))));
  }
  return uit;
}

std::string maak_instellingentekst(const Instellingen& waarden) {
  std::string tekst = "\xEF\xBB\xBF# Quorvel - instellingen\r\n";
  for (const auto& [sleutel, waarde] : waarden) {
    tekst += zonder_regeleinden(sleutel);
    tekst += " = ";
    tekst += zonder_regeleinden(waarde);
    tekst += "\r\n";
  }
  return tekst;
}

void laad_instellingen() {
  fs::path map = instellingen_map();
  auto tekst = lees_tekstbestand(map / "instellingen.txt");
  if (!tekst) tekst = lees_tekstbestand(map / "instellingen.txt.vorige");
  std::lock_guard slot(store_slot);
  {
    std::lock_guard e(eerste_start_slot);
    eerste = !tekst;
  }
  store = tekst ? lees_instellingentekst(*tekst) : Instellingen{};
}

bool eerste_start() {
  std::lock_guard e(eerste_start_slot);
  return eerste;
}

std::optional<std::string> lees_instelling(std::string_view sleutel) {
  std::lock_guard slot(store_slot);
  auto it = store.find(sleutel);
  if (it == store.end()) return std::nullopt;
  return it->second;
}

void zet_instelling(std::string_view sleutel, std::string_view waarde) {
  {
    std::lock_guard slot(store_slot);
    store.insert_or_assign(std::string(sleutel), std::string(waarde));
  }
  Instellingen kopie;
  {
    std::lock_guard slot(store_slot);
    kopie = store;
  }
  std::string tekst = maak_instellingentekst(kopie);
  fs::path map = instellingen_map();
  maak_mappen(map);
  fs::path bestand = map / "instellingen.txt";
  fs::path nieuw = map / "instellingen.txt.nieuw";
  fs::path vorige = map / "instellingen.txt.vorige";
  if (!schrijf_bestand(nieuw, tekst)) return;
  if (is_bestand(bestand)) {
    verwijder_bestand(vorige);
    (void)hernoem_bestand(bestand, vorige);
  }
  if (!hernoem_bestand(nieuw, bestand)) logboek_regel("Instellingen bewaren lukte niet.");
}

bool lees_ja_nee(std::string_view sleutel, bool ontbreekt) {
  auto w = lees_instelling(sleutel);
  return w ? *w == "ja" : ontbreekt;
}

void zet_ja_nee(std::string_view sleutel, bool waarde) { zet_instelling(sleutel, waarde ? "ja" : "nee"); }

std::optional<std::int64_t> getal_uit(std::string_view tekst) {
  bool negatief = false;
  if (!tekst.empty() && (tekst.front() == '+' || tekst.front() == '-')) {
    negatief = tekst.front() == '-';
    tekst.remove_prefix(1);
  }
  if (tekst.empty() || !std::all_of(tekst.begin(), tekst.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint64_t n = 0;
  auto [eind, fout] = std::from_chars(tekst.data(), tekst.data() + tekst.size(), n);
  if (fout != std::errc() || eind != tekst.data() + tekst.size()) return std::nullopt;
  const std::uint64_t grens = negatief ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  if (n > grens) return std::nullopt;
  return negatief ? static_cast<std::int64_t>(~n + 1) : static_cast<std::int64_t>(n);
}

std::optional<std::int64_t> lees_getal(std::string_view sleutel) {
  auto w = lees_instelling(sleutel);
  return w ? getal_uit(*w) : std::nullopt;
}

std::string lees_tekst(std::string_view sleutel, std::string_view ontbreekt) {
  return lees_instelling(sleutel).value_or(std::string(ontbreekt));
}
