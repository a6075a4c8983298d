#include "taalmodel/installeren.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>

#include "kern/achtergrondwerk.h"
#include "kern/download.h"
#include "kern/http.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/sha256.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "kern/zip.h"
#include "taalmodel/bestanden.h"
#include "taalmodel/motor.h"

namespace {

constexpr std::array<std::string_view, 3> INGEBOUWDE_MAPPEN{
    "Qwen/Qwen3-VL-4B-Instruct-GGUF", "unsloth/Qwen3-VL-4B-Instruct-GGUF", "ggml-org/Qwen2.5-VL-3B-Instruct-GGUF"};
constexpr std::array<std::string_view, 5> KWANTISATIES{"Q4_K_M", "Q4_K_S", "Q4_0", "Q5_K_M", "Q8_0"};
constexpr std::array<std::string_view, 3> PRECISIES{"F16", "Q8_0", "BF16"};

std::atomic<bool> installatie_bezig{false};

std::string groot(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

bool bevat(std::string_view s, std::string_view deel) { return s.find(deel) != std::string_view::npos; }

std::string adres_uit(const char* variabele, std::string_view echt) {
  auto waarde = omgevingsvariabele(variabele);
  if (!waarde) return std::string(echt);
  if (auto goed = proefadres(*waarde)) return *goed;
  logboek_regel(vul_in("{0} genegeerd: geen adres op deze computer: {1}", {variabele, *waarde}));
  return std::string(echt);
}

}  // namespace

bool installatie_begint() { return !installatie_bezig.exchange(true); }
void installatie_eindigt() { installatie_bezig = false; }

std::optional<std::string> proefadres(std::string_view waarde) {
  auto adres = ontleed_adres(waarde);
  if (!adres) return std::nullopt;
  bool terugkoppeling =
      adres->host == "localhost" || (utf8::begint_met(adres->host, "127.") && is_lokale_host(adres->host));
  if (!terugkoppeling) return std::nullopt;
  if (adres->pad != "/" || waarde.back() == '/') return std::nullopt;
  return std::string(waarde);
}

std::string hub_adres() { return adres_uit("QUORVEL_PROEF_HUB", HUB_ADRES); }
std::string motorbron_adres() { return adres_uit("QUORVEL_PROEF_MOTORBRON", MOTORBRON_ADRES); }

std::string motor_zip_adres(std::string_view basis) {
  std::string tag(MOTOR_VERSIE);
  return std::string(basis) + "/ggml-org/llama.cpp/releases/download/" + tag + "/llama-" + tag +
         "-bin-win-vulkan-x64.zip";
}

std::vector<std::string> modelmappen() {
  std::optional<std::string> gekozen = omgevingsvariabele("QUORVEL_HFMAP");
  if (!gekozen) gekozen = lees_instelling(INSTELLING_BEELDMODEL_MAP);
  if (gekozen && !gekozen->empty()) return {*gekozen};
  return {INGEBOUWDE_MAPPEN.begin(), INGEBOUWDE_MAPPEN.end()};
}

bool is_geldige_modelmap(std::string_view repo) {
  auto streep = repo.find('/');
  if (streep == std::string_view::npos) return false;
  auto deel_goed = [](std::string_view d) {
    if (d.empty() || d == "." || d == "..") return false;
    for (char c : d) {
      bool goed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-';
      if (!goed) return false;
    }
    return true;
  };
  return deel_goed(repo.substr(0, streep)) && deel_goed(repo.substr(streep + 1));
}

std::optional<std::string> utf8_fouttekst(std::string_view b) {
  std::size_t i = 0;
  while (i < b.size()) {
    auto c = static_cast<unsigned char>(b[i]);
    std::size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    if (n == 0) return vul_in("invalid utf-8 sequence of 1 bytes from index {0}", {std::to_string(i)});
    // The valid prefix of the sequence, with the narrower second-byte ranges.
    std::size_t k = 1;
    for (; k < n; ++k) {
      if (i + k >= b.size()) return vul_in("incomplete utf-8 byte sequence from index {0}", {std::to_string(i)});
      auto v = static_cast<unsigned char>(b[i + k]);
      unsigned char laag = 0x80, hoog = 0xBF;
      if (k == 1) {
        if (c == 0xE0) laag = 0xA0;
        if (c == 0xED) hoog = 0x9F;
        if (c == 0xF0) laag = 0x90;
        if (c == 0xF4) hoog = 0x8F;
      }
      if (v < laag || v > hoog)
        return vul_in("invalid utf-8 sequence of {0} bytes from index {1}", {std::to_string(k), std::to_string(i)});
    }
    i += n;
  }
  return std::nullopt;
}

namespace {

// "lfs.size" is the file's own size; "size" is it too for a file outside LFS.
std::optional<std::uint64_t> opgegeven_grootte(const nlohmann::json& e) {
  auto lfs = e.find("lfs");
  if (lfs != e.end() && lfs->is_object()) {
    auto g = lfs->find("size");
    if (g != lfs->end() && g->is_number_unsigned()) return g->get<std::uint64_t>();
  }
  auto g = e.find("size");
  if (g != e.end() && g->is_number_unsigned()) return g->get<std::uint64_t>();
  return std::nullopt;
}

}  // namespace

Resultaat<std::vector<Hubbestand>> hubbestanden(std::string_view antwoord) {
  if (auto fout = utf8_fouttekst(antwoord)) return Fout(*fout);
  if (!json_diepte_binnen(antwoord, 256)) return Fout("het antwoord van de modelbank is te diep genest");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(antwoord);
  } catch (const nlohmann::json::parse_error& e) {
    return Fout(json_fouttekst(antwoord, e, e.byte));
  } catch (const nlohmann::json::exception& e) {
    // A number out of range and the like: no position to add.
    return Fout(json_beschrijving(e));
  }
  std::vector<Hubbestand> bestanden;
  if (!j.is_object()) return bestanden;
  auto broers = j.find("siblings");
  if (broers == j.end() || !broers->is_array()) return bestanden;
  for (const auto& e : *broers) {
    if (!e.is_object()) continue;
    auto naam = e.find("rfilename");
    if (naam != e.end() && naam->is_string()) bestanden.push_back({naam->get<std::string>(), opgegeven_grootte(e)});
  }
  return bestanden;
}

std::optional<std::pair<std::string, std::string>> kies_modelbestanden(const std::vector<std::string>& namen) {
  std::vector<const std::string*> gguf;
  for (const auto& n : namen)
    if (utf8::eindigt_op(utf8::ascii_klein(n), ".gguf")) gguf.push_back(&n);
  std::optional<std::string> model, mmproj;
  for (auto kwantisatie : KWANTISATIES) {
    for (auto* n : gguf) {
      if (bevat(utf8::ascii_klein(*n), "mmproj") || !bevat(groot(*n), kwantisatie) || bevat(*n, "-of-")) continue;
      model = *n;
      break;
    }
    if (model) break;
  }
  for (auto precisie : PRECISIES) {
    for (auto* n : gguf) {
      if (bevat(utf8::ascii_klein(*n), "mmproj") && bevat(groot(*n), precisie)) {
        mmproj = *n;
        break;
      }
    }
    if (mmproj) break;
  }
  if (!mmproj) {
    for (auto* n : gguf) {
      if (bevat(utf8::ascii_klein(*n), "mmproj")) {
        mmproj = *n;
        break;
      }
    }
  }
  if (!model || !mmproj) return std::nullopt;
  return std::pair{*model, *mmproj};
}

std::uint64_t gguf_grens(std::optional<std::uint64_t> opgegeven) {
  if (!opgegeven || *opgegeven >= GGUF_MAX) return GGUF_MAX;
  return std::min(GGUF_MAX, *opgegeven + *opgegeven / 64 + (1u << 20));
}

std::pair<std::string, std::uint32_t> downloadtekst(std::string_view deel, std::uint64_t ontvangen,
                                                    std::optional<std::uint64_t> totaal) {
  // Rounded to the nearest whole number, an exact half to the even one.
  auto mb = [](std::uint64_t bytes) {
    return std::to_string(static_cast<std::uint64_t>(std::nearbyint(static_cast<double>(bytes) / 1e6)));
  };
  if (totaal && *totaal != 0) {
    auto procent = static_cast<std::uint32_t>(std::min<std::uint64_t>(ontvangen, *totaal) * 100 / *totaal);
    return {tekst_met("ModelDownloadVan", {std::string(deel), mb(ontvangen), mb(*totaal)}), procent};
  }
  return {tekst_met("ModelDownload", {std::string(deel), mb(ontvangen)}), 0};
}

namespace {

// One entry name, checked: the parts between slashes (or backslashes).
Resultaat<fs::path> veilige_naam(std::string_view naam) {
  auto onveilig = [&] { return Fout(vul_in("onveilige naam in de zip: {0}", {std::string(naam)})); };
  if (naam.empty() || naam.front() == '/' || naam.front() == '\\') return onveilig();
  fs::path p;
  std::size_t begin = 0;
  while (begin <= naam.size()) {
    auto eind = naam.find_first_of("/\\", begin);
    if (eind == std::string_view::npos) eind = naam.size();
    std::string_view deel = naam.substr(begin, eind - begin);
    if (deel == "..") return onveilig();
    // Windows drops a trailing dot or space, and a device name opens the device.
    if (deel != "." && !deel.empty() && (deel.back() == '.' || deel.back() == ' ' || zip::is_apparaatnaam(deel)))
      return onveilig();
    for (char c : deel) {
      auto u = static_cast<unsigned char>(c);
      if (c == ':' || u < 0x20 || u == 0x7F) return onveilig();
    }
    if (!deel.empty() && deel != ".") p /= pad(deel);
    begin = eind + 1;
  }
  return p;
}

}  // namespace

Resultaat<void> pak_motor_uit(const fs::path& zip_pad, const fs::path& map) {
  auto bestand = open_leesbestand(zip_pad);
  if (!bestand) return Fout(bestand.error().tekst);
  auto archief = zip::open_archief(std::move(*bestand));
  if (!archief) return Fout(archief.error());
  // Every name is checked before anything is written.
  std::vector<fs::path> paden;
  for (const auto& d : archief->delen) {
    auto p = veilige_naam(d.naam);
    if (!p) return Fout(p.error());
    std::uint16_t soort = d.unix_modus & zip::UNIX_SOORT;
    if (soort != 0 && soort != zip::UNIX_BESTAND && soort != zip::UNIX_MAP)
      return Fout(vul_in("onveilige naam in de zip: {0}", {d.naam}));
    paden.push_back(std::move(*p));
  }
  fs::path nieuw = map / MOTOR_NIEUW;
  std::error_code ec;
  fs::remove_all(nieuw, ec);
  // Whatever goes wrong from here on, no half engine stays behind.
  auto uitgepakt = [&]() -> Resultaat<void> {
    if (!maak_mappen(nieuw)) return Fout(vul_in("map maken lukte niet: {0}", {pad_tekst(nieuw)}));
    for (std::size_t i = 0; i < archief->delen.size(); ++i) {
      const auto& d = archief->delen[i];
      fs::path doel = nieuw / paden[i];
      if (d.is_map || (d.unix_modus & zip::UNIX_SOORT) == zip::UNIX_MAP) {
        maak_mappen(doel);
        continue;
      }
      maak_mappen(doel.parent_path());
      if (auto r = zip::pak_deel_uit(*archief, d, doel); !r) return r;
      if (d.unix_modus & 0100) fs::permissions(doel, fs::perms::owner_exec, fs::perm_options::add, ec);
    }
    if (!zoek_motor_in_map(nieuw)) return Fout("geen llama-server.exe in de zip");
    return {};
  }();
  if (!uitgepakt) {
    fs::remove_all(nieuw, ec);
    return uitgepakt;
  }
  fs::remove_all(map / MOTOR_MAP, ec);
  fs::rename(nieuw, map / MOTOR_MAP, ec);
  if (ec) {
    std::string waarom = ec.message();
    fs::remove_all(nieuw, ec);
    return Fout(vul_in("de motor kon niet op zijn plaats: {0}", {waarom}));
  }
  return {};
}

namespace {

struct Verzameling {
  std::string tekst;
};

Resultaat<void> verzamel_hub(void* context, std::string_view brok, std::uint32_t, std::optional<std::uint64_t>) {
  auto& v = *static_cast<Verzameling*>(context);
  if (v.tekst.size() + brok.size() > HUB_MAX_ANTWOORD) return Fout("het antwoord van de modelbank is te groot");
  v.tekst.append(brok);
  return {};
}

Resultaat<ModelKeuze> kies_model(const std::string& hub, std::int32_t tijd_ms, const std::atomic<bool>& stop) {
  std::string laatste_fout = "geen modelmap";
  for (const auto& repo : modelmappen()) {
    if (!is_geldige_modelmap(repo)) {
      laatste_fout = vul_in("geen geldige modelmap: {0}", {repo});
      continue;
    }
    Verzameling v;
    // With the files' sizes, which bound their downloads.
    auto antwoord = http_verzoek("GET", hub + "/api/models/" + repo + "?blobs=true", "", std::nullopt, tijd_ms, &v,
                                 &verzamel_hub, {.afbreken = &stop});
    if (stop.load()) return Fout(tekst("Gestopt"));
    if (!antwoord && http_is_tijdfout(antwoord.error())) {
      logboek_regel(vul_in("Taalmodel: de modelbank antwoordde niet op tijd ({0}).", {antwoord.error()}));
      auto adres = ontleed_adres(hub);
      laatste_fout = tekst_met("ModelbankGeenAntwoord", {adres ? adres->host : hub});
      continue;
    }
    if (!antwoord) {
      laatste_fout = antwoord.error();
      continue;
    }
    if (antwoord->status != 200) {
      laatste_fout = vul_in("de server antwoordde {0}", {std::to_string(antwoord->status)});
      continue;
    }
    auto bestanden = hubbestanden(v.tekst);
    if (!bestanden) {
      laatste_fout = bestanden.error();
      continue;
    }
    std::vector<std::string> namen;
    for (const auto& b : *bestanden) namen.push_back(b.naam);
    auto keuze = kies_modelbestanden(namen);
    if (!keuze) {
      laatste_fout = vul_in("geen geschikte bestanden in {0}", {repo});
      continue;
    }
    auto grootte = [&](const std::string& naam) {
      auto b = std::find_if(bestanden->begin(), bestanden->end(), [&](const Hubbestand& h) { return h.naam == naam; });
      return b->grootte;
    };
    return ModelKeuze{repo, keuze->first, keuze->second, grootte(keuze->first), grootte(keuze->second)};
  }
  return Fout(laatste_fout);
}

// A part file belongs to the address in the note beside it; one of another
// address (another choice, an older attempt) or without a note is discarded
// first.

Resultaat<void> haal_op(const std::string& adres, const fs::path& doel, const std::string& deeltekst,
                        std::uint64_t max_bytes, Voortgang& voortgang) {
  fs::path notitie = bronnotitie(doel);
  auto oud = lees_bestand(notitie, 64 * 1024);
  if (!oud || *oud != adres) {
    verwijder_bestand(deelbestand(doel));
    if (auto r = schrijf_bestand(notitie, adres); !r) return Fout(r.error());
  }
  using Klok = std::chrono::steady_clock;
  auto laatst = Klok::now() - std::chrono::seconds(1);
  auto terugmelding = [&](std::uint64_t ontvangen, std::optional<std::uint64_t> totaal) {
    auto nu = Klok::now();
    if (nu - laatst < std::chrono::milliseconds(400)) return;
    laatst = nu;
    auto [t, procent] = downloadtekst(deeltekst, ontvangen, totaal);
    zet_voortgang(voortgang, std::move(t), procent);
  };
  DownloadGrenzen grenzen;
  grenzen.max_bytes = max_bytes;
  auto r = download_naar_bestand(adres, doel, true, terugmelding, voortgang.afbreken, grenzen);
  if (!r) return r;
  verwijder_bestand(notitie);
  return {};
}

// A model file must begin with the GGUF magic; anything else is removed.
Resultaat<void> controleer_gguf(const fs::path& p) {
  auto bestand = open_leesbestand(p);
  std::optional<std::string> begin;
  if (bestand) {
    if (auto b = lees_stuk(*bestand, 0, 4)) begin = *b;
  }
  if (begin && *begin == "GGUF") return {};
  verwijder_bestand(p);
  return Fout(vul_in("{0} is geen GGUF-bestand en is verwijderd", {pad_tekst(p.filename())}));
}

std::string bestandsadres(const std::string& hub, const std::string& repo, std::string_view naam) {
  return hub + "/" + repo + "/resolve/main/" + utf8::vervang_alle(naam, " ", "%20");
}

// The engine archive is what the release said, or where it said nothing,
// its SHA-256 is noted; one of another SHA-256 is deleted unopened.
Resultaat<void> controleer_motor_zip(const fs::path& zip_pad, const std::optional<std::string>& verwacht) {
  auto som = sha256_van_bestand(zip_pad);
  if (!som) {
    verwijder_bestand(zip_pad);
    return Fout(som.error());
  }
  if (!verwacht) {
    logboek_regel(
        vul_in("Taalmodel: motor.zip heeft SHA-256 {0}; deze Quorvel kent geen SHA-256 om mee te vergelijken.", {*som}));
    return {};
  }
  if (*som == *verwacht) return {};
  logboek_regel(vul_in("Taalmodel: motor.zip geweigerd en verwijderd: SHA-256 {0}, verwacht {1}.", {*som, *verwacht}));
  verwijder_bestand(zip_pad);
  return Fout(tekst("ModelMotorAfgekeurd"));
}

}  // namespace

Resultaat<void> installeer_taalmodel(Voortgang& voortgang) { return installeer_taalmodel_met(voortgang, {}); }

Resultaat<void> installeer_taalmodel_met(Voortgang& voortgang, const Installatieopties& opties) {
  fs::path map = taalmodel_map();
  if (!maak_mappen(map)) {
    std::error_code ec;
    fs::create_directories(map, ec);
    return Fout(ec ? ec.message() : vul_in("map maken lukte niet: {0}", {pad_tekst(map)}));
  }
  if (!zoek_motor_exe()) {
    fs::path zip_pad = map / MOTOR_ZIP;
    if (auto r = haal_op(motor_zip_adres(motorbron_adres()), zip_pad, tekst("ModelDeelMotor"), MOTOR_ZIP_MAX,
                         voortgang);
        !r)
      return r;
    if (auto r = controleer_motor_zip(zip_pad, opties.motor_sha256); !r) return r;
    zet_voortgang(voortgang, tekst("ModelUitpakken"), 100);
    auto uitgepakt = pak_motor_uit(zip_pad, map);
    verwijder_bestand(zip_pad);
    if (!uitgepakt) return uitgepakt;
  }
  std::error_code ec;
  if (fs::is_regular_file(map / MODEL_GGUF, ec) && fs::is_regular_file(map / MMPROJ_GGUF, ec)) return {};

  std::string hub = hub_adres();
  auto keuze = kies_model(hub, opties.hub_tijd_ms, voortgang.afbreken);
  if (!keuze) return Fout(keuze.error());
  logboek_regel(vul_in("Taalmodel: {0} / {1} / {2}", {keuze->repo, keuze->model, keuze->mmproj}));
  if (auto r = haal_op(bestandsadres(hub, keuze->repo, keuze->mmproj), map / MMPROJ_GGUF, tekst("ModelDeelBeeld"),
                       gguf_grens(keuze->mmproj_grootte), voortgang);
      !r)
    return r;
  if (auto r = controleer_gguf(map / MMPROJ_GGUF); !r) return r;
  if (auto r = haal_op(bestandsadres(hub, keuze->repo, keuze->model), map / MODEL_GGUF, tekst("ModelDeelModel"),
                       gguf_grens(keuze->model_grootte), voortgang);
      !r)
    return r;
  if (auto r = controleer_gguf(map / MODEL_GGUF); !r) return r;
  (void)schrijf_bestand(map / MODEL_TXT, keuze->repo + "\r\n" + keuze->model + "\r\n" + keuze->mmproj + "\r\n");
  return {};
}
