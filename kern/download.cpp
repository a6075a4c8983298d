#include "kern/download.h"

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
  const DownloadVoortgang& voortgang;
  std::uint64_t begin;       // the resume offset; 0 once a range was ignored
  bool bereik_gevraagd;
  std::uint64_t geschreven;  // bytes in the part file
  bool opnieuw_begonnen = false;
};

std::optional<std::uint64_t> verwacht_totaal(std::uint32_t status, std::optional<std::uint64_t> lengte,
                                             std::uint64_t begin) {
  if (!lengte) return std::nullopt;
  return status == 206 ? *lengte + begin : *lengte;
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
  if (auto r = schrijf_in_bestand(c.bestand, brok); !r) return r;
  c.geschreven += brok.size();
  if (c.voortgang) c.voortgang(c.geschreven, verwacht_totaal(status, lengte, c.begin));
  return {};
}

// The size of the whole file as the server gives it to a request without a
// range: only the head is read, the body is not taken.
std::optional<std::uint64_t> volle_grootte(std::string_view adres, std::int32_t tijdslimiet_ms) {
  struct Kop {
    std::uint32_t status = 0;
    std::optional<std::uint64_t> lengte;
  } kop;
  auto antwoord = http_verzoek(
      "GET", adres, "", std::nullopt, tijdslimiet_ms, &kop,
      [](void* c, std::string_view, std::uint32_t status, std::optional<std::uint64_t> lengte) -> Resultaat<void> {
        auto& k = *static_cast<Kop*>(c);
        k.status = status;
        k.lengte = lengte;
        return Fout("kop gelezen");
      });
  if (antwoord) {
    kop.status = antwoord->status;
    kop.lengte = antwoord->lengte;
  }
  if (kop.status != 200) return std::nullopt;
  return kop.lengte;
}

}  // namespace

Resultaat<void> download_naar_bestand(std::string_view adres, const fs::path& doel, bool hervat,
                                      const DownloadVoortgang& voortgang, const std::atomic<bool>& stop,
                                      std::int32_t tijdslimiet_ms) {
  fs::path deel = deelbestand(doel);
  std::uint64_t begin = 0;
  if (hervat) begin = bestandsgrootte(deel).value_or(0);
  std::string kop = begin > 0 ? "Range: bytes=" + std::to_string(begin) + "-\r\n" : "";

  auto bestand = open_schrijfbestand(deel, begin > 0);
  if (!bestand) return Fout(bestand.error());
  Downloadcontext c{stop, **bestand, voortgang, begin, begin > 0, begin};
  auto antwoord = http_verzoek("GET", adres, kop, std::nullopt, tijdslimiet_ms, &c, &schrijf_downloadbrok);
  if (antwoord && antwoord->status == 200) {
    // Also when the whole file was empty.
    if (auto r = begin_opnieuw(c); !r) antwoord = Fout(r.error());
  }
  bestand->reset();
  if (!antwoord) return Fout(antwoord.error());

  std::uint32_t status = antwoord->status;
  // "Range not satisfiable" says the part file is at least as long as the
  // file: it is complete only when it is exactly as long as the server's
  // file. A longer one, or one of another file, is fetched again from zero.
  if (c.bereik_gevraagd && status == 416) {
    auto volle = volle_grootte(adres, tijdslimiet_ms);
    if (!volle || *volle != begin) return download_naar_bestand(adres, doel, false, voortgang, stop, tijdslimiet_ms);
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
