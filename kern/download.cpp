#include "kern/download.h"

#include <algorithm>
#include <chrono>

#include "kern/teksten.h"

fs::path deelbestand(const fs::path& doel) {
  std::string extensie = pad_tekst(doel.extension());
  if (!extensie.empty()) extensie.erase(0, 1);
  return doel.parent_path() / pad(pad_tekst(doel.stem()) + "." + extensie + ".part");
}

namespace {

struct Downloadcontext {
  const std::atomic<bool>& stop;
  Schrijfbestand& bestand;
  const fs::path& map;  // of the part file
  const DownloadVoortgang& voortgang;
  std::uint64_t begin;       // the resume offset; 0 once a range was ignored
  bool bereik_gevraagd;
  std::uint64_t geschreven;  // bytes in the part file
  std::uint64_t max_bytes;
  bool opnieuw_begonnen = false;
  bool te_groot = false;
  bool verkeerd_bereik = false;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> geen_ruimte;  // bytes needed, bytes free
};

std::string te_groot_tekst(std::uint64_t max) {
  return vul_in("de download is te groot (meer dan {0} bytes)", {std::to_string(max)});
}

std::optional<std::uint64_t> verwacht_totaal(std::uint32_t status, std::optional<std::uint64_t> lengte,
                                             std::uint64_t begin) {
  if (!lengte) return std::nullopt;
  return status == 206 ? *lengte + begin : *lengte;
}

std::optional<std::uint64_t> vrije_ruimte(const fs::path& map) {
  std::error_code ec;
  auto ruimte = fs::space(map, ec);
  if (ec) return std::nullopt;
  return ruimte.available;
}

// Before the body: a part that starts elsewhere than was asked cannot follow
// the part file (the whole file is fetched again), an announced size past the
// bound is refused, and so is one the disk has no room for.
bool bekijk_kop(void* context, const HttpAntwoord& antwoord) {
  auto& c = *static_cast<Downloadcontext*>(context);
  bool deel = antwoord.status == 206 && c.bereik_gevraagd;
  c.verkeerd_bereik = deel && antwoord.bereik_begin != c.begin;
  if (c.verkeerd_bereik) return false;
  if ((antwoord.status != 200 && !deel) || !antwoord.lengte) return true;
  if (*verwacht_totaal(antwoord.status, antwoord.lengte, c.begin) > c.max_bytes) {
    c.te_groot = true;
    return false;
  }
  // A whole file takes the part file's place, which is emptied first.
  std::uint64_t erbij = deel ? *antwoord.lengte : *antwoord.lengte - std::min(*antwoord.lengte, c.geschreven);
  auto vrij = vrije_ruimte(c.map);
  if (vrij && (erbij > *vrij || *vrij - erbij < DOWNLOAD_RUIMTE_RESERVE)) {
    c.geen_ruimte = std::pair{erbij + DOWNLOAD_RUIMTE_RESERVE, *vrij};
    return false;
  }
  return true;
}

std::string geen_ruimte_tekst(std::pair<std::uint64_t, std::uint64_t> ruimte) {
  auto [nodig, vrij] = ruimte;
  return tekst_met("DownloadGeenRuimte",
                   {std::to_string((nodig + 999'999) / 1'000'000), std::to_string(vrij / 1'000'000)});
}

// A server that answers 200 to a range sends the whole file: the part file
// starts again from zero rather than getting it appended.
Resultaat<void> begin_opnieuw(Downloadcontext& c) {
  if (c.opnieuw_begonnen || c.begin == 0) return {};
  c.opnieuw_begonnen = true;
  if (auto r = leeg_schrijfbestand(c.bestand); !r) return r;
  c.begin = 0;
  c.geschreven = 0;
  return {};
}

Resultaat<void> schrijf_downloadbrok(void* context, std::string_view brok, std::uint32_t status,
                                     std::optional<std::uint64_t> lengte) {
  auto& c = *static_cast<Downloadcontext*>(context);
  if (c.stop.load()) return Fout(tekst("Gestopt"));
  bool deel = status == 206 && c.bereik_gevraagd;
  if (status != 200 && !deel) return {};  // an error page is never written
  if (status == 200)
    if (auto r = begin_opnieuw(c); !r) return r;
  auto totaal = verwacht_totaal(status, lengte, c.begin);
  if ((totaal && *totaal > c.max_bytes) || brok.size() > c.max_bytes - c.geschreven) {
    c.te_groot = true;
    return Fout(te_groot_tekst(c.max_bytes));
  }
  if (auto r = schrijf_in_bestand(c.bestand, brok); !r) return r;
  c.geschreven += brok.size();
  if (c.voortgang) c.voortgang(c.geschreven, totaal);
  return {};
}

// The size of the whole file as the server gives it to a request without a
// range: only the head is read, the body is not taken.
bool neem_geen_lichaam(void*, const HttpAntwoord&) { return false; }

std::optional<std::uint64_t> volle_grootte(std::string_view adres, std::int32_t tijdslimiet_ms,
                                           std::int64_t resterend_ms, const std::atomic<bool>& stop) {
  auto antwoord = http_verzoek("GET", adres, "", std::nullopt, tijdslimiet_ms, nullptr,
                               [](void*, std::string_view, std::uint32_t, std::optional<std::uint64_t>)
                                   -> Resultaat<void> { return {}; },
                               {resterend_ms, &neem_geen_lichaam, nullptr, &stop});
  if (!antwoord || antwoord->status != 200) return std::nullopt;
  return antwoord->lengte;
}

using Klok = std::chrono::steady_clock;

Resultaat<void> download_tot(std::string_view adres, const fs::path& doel, bool hervat,
                             const DownloadVoortgang& voortgang, const std::atomic<bool>& stop,
                             const DownloadGrenzen& grenzen, Klok::time_point uiterlijk) {
  fs::path deel = deelbestand(doel);
  std::uint64_t begin = 0;
  if (hervat) begin = bestandsgrootte(deel).value_or(0);
  std::string kop = begin > 0 ? "Range: bytes=" + std::to_string(begin) + "-\r\n" : "";

  auto bestand = open_schrijfbestand(deel, begin > 0);
  if (!bestand) return Fout(bestand.error());
  fs::path map = deel.has_parent_path() ? deel.parent_path() : fs::path(".");
  Downloadcontext c{stop, **bestand, map, voortgang, begin, begin > 0, begin, grenzen.max_bytes};
  auto resterend = std::chrono::duration_cast<std::chrono::milliseconds>(uiterlijk - Klok::now()).count();
  auto antwoord = http_verzoek("GET", adres, kop, std::nullopt, grenzen.tijdslimiet_ms, &c, &schrijf_downloadbrok,
                               {std::max<std::int64_t>(resterend, 0), &bekijk_kop, &c, &stop});
  if (antwoord && antwoord->status == 200 && !c.geen_ruimte && !c.te_groot) {
    // Also when the whole file was empty.
    if (auto r = begin_opnieuw(c); !r) antwoord = Fout(r.error());
  }
  bestand->reset();
  if (c.te_groot) {
    verwijder_bestand(deel);
    return Fout(te_groot_tekst(grenzen.max_bytes));
  }
  if (c.geen_ruimte) {
    if (c.geschreven == 0) verwijder_bestand(deel);
    return Fout(geen_ruimte_tekst(*c.geen_ruimte));
  }
  if (!antwoord) return Fout(stop.load() ? tekst("Gestopt") : antwoord.error());

  if (c.verkeerd_bereik) return download_tot(adres, doel, false, voortgang, stop, grenzen, uiterlijk);
  std::uint32_t status = antwoord->status;
  // "Range not satisfiable" says the part file is at least as long as the
  // file: it is complete only when it is exactly as long as the server's
  // file. A longer one, or one of another file, is fetched again from zero.
  if (c.bereik_gevraagd && status == 416) {
    auto resterend = std::chrono::duration_cast<std::chrono::milliseconds>(uiterlijk - Klok::now()).count();
    auto volle = volle_grootte(adres, grenzen.tijdslimiet_ms, std::max<std::int64_t>(resterend, 0), stop);
    if (stop.load()) return Fout(tekst("Gestopt"));
    if (!volle || *volle != begin) return download_tot(adres, doel, false, voortgang, stop, grenzen, uiterlijk);
    return hernoem_bestand(deel, doel);
  }
  bool compleet = status == 200 || (c.bereik_gevraagd && (status == 206 || status == 416));
  if (!compleet) {
    if (!c.bereik_gevraagd) verwijder_bestand(deel);
    return Fout(vul_in("de server antwoordde {0}", {std::to_string(status)}));
  }
  if (status != 416) {
    auto totaal = verwacht_totaal(status, antwoord->lengte, c.begin);
    if (totaal && *totaal != c.geschreven)
      return Fout(vul_in("de download is onvolledig ({0} van {1} bytes)",
                         {std::to_string(c.geschreven), std::to_string(*totaal)}));
  }
  return hernoem_bestand(deel, doel);
}

}  // namespace

Resultaat<void> download_naar_bestand(std::string_view adres, const fs::path& doel, bool hervat,
                                      const DownloadVoortgang& voortgang, const std::atomic<bool>& stop,
                                      const DownloadGrenzen& grenzen) {
  return download_tot(adres, doel, hervat, voortgang, stop, grenzen,
                      Klok::now() + std::chrono::milliseconds(grenzen.totaal_ms));
}
