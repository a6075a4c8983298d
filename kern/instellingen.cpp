#include "kern/instellingen.h"

#include <algorithm>
#include <charconv>
#include <mutex>

#include "kern/binair.h"
#include "kern/gegevensmap.h"
#include "kern/logboek.h"
#include "kern/opzij.h"
#include "kern/slotbestand.h"
#include "kern/utf8.h"

namespace {

std::mutex store_slot;
Instellingen store;
// What this process changed and has not yet got into the file.
Instellingen wachtend;
std::mutex eerste_start_slot;
bool eerste = false;
// Temporary files of this process get a number each.
std::uint64_t schrijfteller = 0;

// Settings files are small; anything far larger is not ours.
constexpr std::uint64_t MAX_GROOTTE = 16 * 1024 * 1024;

constexpr std::string_view BESTAND = "instellingen.txt";

fs::path bestand_in(const fs::path& map, std::string_view achtervoegsel = "") {
  return map / pad(std::string(BESTAND) + std::string(achtervoegsel));
}

// A settings file as found on disk. One that is not valid UTF-8 is read with
// U+FFFD for each invalid byte (Hersteld), to be used only when neither file
// is sound.
struct Gelezen {
  enum Soort { Geen, Goed, Hersteld, Onleesbaar } soort = Geen;
  std::string tekst;
};

Gelezen lees_tekstbestand(const fs::path& p) {
  std::error_code ec;
  auto status = fs::symlink_status(p, ec);
  if (ec || !fs::exists(status)) return {};
  auto grootte = bestandsgrootte(p);
  if (!is_bestand(p) || (grootte && *grootte > MAX_GROOTTE)) return {Gelezen::Onleesbaar, {}};
  auto inhoud = lees_bestand(p);
  if (!inhoud) return {Gelezen::Onleesbaar, {}};
  if (!utf8::is_geldig(*inhoud)) return {Gelezen::Hersteld, utf8::herstel(*inhoud)};
  return {Gelezen::Goed, std::move(*inhoud)};
}

// The file, else its previous copy, else what could be read of either.
struct Schijfstand {
  Gelezen bestand, vorige;
  const Gelezen* bruikbaar() const {
    for (auto soort : {Gelezen::Goed, Gelezen::Hersteld})
      for (const Gelezen* g : {&bestand, &vorige})
        if (g->soort == soort) return g;
    return nullptr;
  }
  // Kept beside before the next save replaces it.
  bool bestand_kapot() const { return bestand.soort == Gelezen::Onleesbaar || bestand.soort == Gelezen::Hersteld; }
};

Schijfstand lees_schijf(const fs::path& map) {
  Schijfstand s;
  s.bestand = lees_tekstbestand(bestand_in(map));
  if (s.bestand.soort != Gelezen::Goed) s.vorige = lees_tekstbestand(bestand_in(map, ".vorige"));
  return s;
}

// The lock around reading and writing the file, shared with the program's
// other processes (the reminders, the self-tests). Without it the file is
// still read: every writer replaces the file whole, with a rename.
Resultaat<Slot> neem_instellingenslot(const fs::path& map) { return neem_slot(bestand_in(map, ".slot")); }

// An unreadable settings file is kept beside, never replaced by a new one
// before it is.
bool bewaar_kapot_bestand(const fs::path& map) {
  auto kopie = zet_opzij(bestand_in(map));
  if (!kopie) {
    logboek_regel("Instellingen: onleesbaar bestand kon niet opzij worden gezet: " + kopie.error());
    return false;
  }
  logboek_regel("Instellingen: onleesbaar bestand bewaard als " + pad_tekst(kopie->filename()));
  return true;
}

// Temporary files that writers which ended half-way left behind.
void ruim_resten_op(const fs::path& map) {
  std::error_code ec;
  std::string begin = std::string(BESTAND) + ".nieuw";
  for (const auto& ingang : fs::directory_iterator(map, ec)) {
    std::string naam = pad_tekst(ingang.path().filename());
    if (naam.starts_with(begin)) verwijder_bestand(ingang.path());
  }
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
    std::string_view regel = utf8::neem_regel(tekst);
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
  Schijfstand schijf;
  {
    auto slot = neem_instellingenslot(map);
    schijf = lees_schijf(map);
  }
  const Gelezen* gelezen = schijf.bruikbaar();
  std::lock_guard s(store_slot);
  {
    std::lock_guard e(eerste_start_slot);
    eerste = !gelezen;
  }
  store = gelezen ? lees_instellingentekst(gelezen->tekst) : Instellingen{};
  wachtend.clear();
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
  // One save at a time in this process; the lock file keeps out the others.
  static std::mutex bewaar_slot;
  std::lock_guard bewaren(bewaar_slot);
  Instellingen eigen;
  {
    std::lock_guard slot(store_slot);
    store.insert_or_assign(std::string(sleutel), std::string(waarde));
    wachtend.insert_or_assign(std::string(sleutel), std::string(waarde));
    eigen = wachtend;
  }
  fs::path map = instellingen_map();
  maak_gegevensmap();
  auto slot = neem_instellingenslot(map);
  if (!slot) {
    logboek_regel("Instellingen bewaren lukte niet: " + slot.error());
    return;
  }
  // What the file holds now, with this process's changes over it: keys that
  // another process wrote meanwhile stay.
  Schijfstand schijf = lees_schijf(map);
  if (schijf.bestand_kapot() && !bewaar_kapot_bestand(map)) return;
  const Gelezen* gelezen = schijf.bruikbaar();
  Instellingen samen = gelezen ? lees_instellingentekst(gelezen->tekst) : Instellingen{};
  for (const auto& [s, w] : eigen) samen.insert_or_assign(s, w);

  ruim_resten_op(map);
  fs::path bestand = bestand_in(map);
  fs::path nieuw = bestand_in(map, ".nieuw-" + std::to_string(procesnummer()) + "-" +
                                       std::to_string(++schrijfteller));
  fs::path vorige = bestand_in(map, ".vorige");
  if (!schrijf_bestand(nieuw, maak_instellingentekst(samen))) {
    verwijder_bestand(nieuw);
    logboek_regel("Instellingen bewaren lukte niet.");
    return;
  }
  if (schijf.bestand.soort == Gelezen::Goed) {
    verwijder_bestand(vorige);
    (void)hernoem_bestand(bestand, vorige);
  }
  if (!hernoem_bestand(nieuw, bestand)) {
    verwijder_bestand(nieuw);
    logboek_regel("Instellingen bewaren lukte niet.");
    return;
  }
  std::lock_guard s(store_slot);
  for (const auto& [k, w] : eigen) {
    auto it = wachtend.find(k);
    if (it != wachtend.end() && it->second == w) wachtend.erase(it);
  }
  // What the other processes wrote is seen here from now on as well.
  for (const auto& [k, w] : samen)
    if (!wachtend.count(k)) store.insert_or_assign(k, w);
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
