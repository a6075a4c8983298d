#include "scannen/escl_scan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "documenten/beeld.h"
#include "documenten/paginabeeld.h"
#include "documenten/pdf_lezer.h"
#include "kern/bestand.h"
#include "kern/http.h"
#include "kern/logboek.h"
#include "kern/slotbestand.h"
#include "kern/utf8.h"
#include "kern/xml.h"
#include "scannen/escl_proef.h"

namespace {

std::string zonder_slash_achter(std::string_view s) {
  while (s.ends_with('/')) s.remove_suffix(1);
  return std::string(s);
}

// Scheme, host and port of an address: everything before the first "/" after
// "://" (the whole address when none follows).
std::string_view schema_host_poort(std::string_view adres) {
  auto begin = adres.find("://");
  begin = begin == std::string_view::npos ? 0 : begin + 3;
  auto slash = adres.find('/', begin);
  return slash == std::string_view::npos ? adres : adres.substr(0, slash);
}

// The part of a document in which its picture's size is looked for.
constexpr std::size_t KOP_GRENS = 1024 * 1024;

// Collects one document up to the limit: its own, or what is left of the
// job's when that is less.
struct Scandocument {
  std::string bytes;
  std::size_t grens = 0;
  bool grens_van_taak = false;  // the limit is what is left of the job's
  bool taak_vol = false;        // the document passed that
  bool maat_bekend = false;
  std::optional<std::string> te_groot;  // the declared picture passes the limits
};

Resultaat<void> verzamel_document(void* context, std::string_view brok, std::uint32_t status,
                                  std::optional<std::uint64_t> lengte) {
  auto& d = *static_cast<Scandocument*>(context);
  if (d.bytes.size() + brok.size() > d.grens) {
    d.taak_vol = d.grens_van_taak;
    return Fout("het document van de scanner is groter dan " + std::to_string(d.grens / (1024 * 1024)) + " MB");
  }
  // A page whose length is known is held in exactly that room: what the
  // job keeps is what it counts.
  if (d.bytes.empty() && lengte && *lengte <= d.grens) d.bytes.reserve(static_cast<std::size_t>(*lengte));
  d.bytes.append(brok);
  if (status == 200 && !d.maat_bekend) {
    d.maat_bekend = d.bytes.size() > KOP_GRENS || !aangegeven_maten(d.bytes).empty();
    if (d.maat_bekend && d.bytes.size() <= KOP_GRENS) d.te_groot = escl_te_groot(d.bytes);
    if (d.te_groot) return Fout(*d.te_groot);
  }
  return {};
}

Resultaat<void> gooi_weg(void*, std::string_view, std::uint32_t, std::optional<std::uint64_t>) { return {}; }

// Removes the job from the scanner when the scan ends, whichever way.
class OpdrachtOpruimen {
 public:
  explicit OpdrachtOpruimen(std::string adres) : adres_(std::move(adres)) {}
  ~OpdrachtOpruimen() {
    try {
      (void)http_verzoek("DELETE", adres_, "", std::nullopt, ESCL_OPRUIM_TIJD_MS, nullptr, &gooi_weg);
    } catch (...) {
      // The job stays on the scanner; the scan's own outcome stands.
    }
  }
  OpdrachtOpruimen(const OpdrachtOpruimen&) = delete;
  OpdrachtOpruimen& operator=(const OpdrachtOpruimen&) = delete;

 private:
  std::string adres_;
};

std::atomic<unsigned long> volgende_scan{0};

// A PDF file begins with its header within the first kilobyte.
bool is_pdf(std::string_view bytes) { return bytes.substr(0, 1024).find("%PDF-") != std::string_view::npos; }

}  // namespace

unsigned long scan_volgnummer() { return volgende_scan.fetch_add(1); }

std::optional<EsclStatus> escl_lees_status(std::string_view document) {
  auto lezer = xml::maak_lezer(document);
  std::optional<EsclStatus> status;
  std::size_t diepte = 0;
  std::string* veld = nullptr;  // the element directly under the root whose text is read
  auto klaar = [&]() -> std::optional<EsclStatus> {
    if (status) {
      status->toestand = std::string(utf8::knip(status->toestand));
      status->invoer = std::string(utf8::knip(status->invoer));
    }
    return status;
  };
  for (;;) {
    auto g = xml::volgende(lezer);
    if (!g) return std::nullopt;
    switch (g->soort) {
      case xml::Soort::Start:
      case xml::Soort::Leeg: {
        const std::string_view naam = xml::lokale_naam(g->naam);
        if (diepte == 0) {
          if (naam != "ScannerStatus") return std::nullopt;
          status.emplace();
        } else if (diepte == 1) {
          std::string* element = naam == "State" ? &status->toestand : naam == "AdfState" ? &status->invoer : nullptr;
          if (element) element->clear();
          if (g->soort == xml::Soort::Start) veld = element;
        }
        if (g->soort == xml::Soort::Start) ++diepte;
        else if (diepte == 0) return klaar();
        break;
      }
      case xml::Soort::Eind:
        if (diepte == 2) veld = nullptr;
        if (--diepte == 0) return klaar();
        break;
      case xml::Soort::Tekst:
      case xml::Soort::CData:
        if (veld && diepte == 2)
          if (auto t = xml::tekst(*g)) *veld += *t;
        break;
      case xml::Soort::EindeInvoer: return klaar();
      default: break;
    }
  }
}

std::string escl_status_tekst(const EsclStatus& status) {
  return (status.toestand.empty() ? "geen State" : status.toestand) + ", " +
         (status.invoer.empty() ? "geen AdfState" : status.invoer);
}

std::optional<Invoerstop> escl_invoer_gestopt(std::uint32_t http, const std::optional<EsclStatus>& status) {
  const std::string_view invoer = status ? std::string_view(status->invoer) : "";
  const std::string_view toestand = status ? std::string_view(status->toestand) : "";
  // Some scanners still say they are busy with the feeder once it is empty.
  if (invoer == "ScannerAdfEmpty" || invoer == "ScannerAdfProcessing") return std::nullopt;
  if (invoer == "ScannerAdfJam" || invoer == "ScannerAdfInputTrayFailed") return Invoerstop::vastgelopen;
  if (invoer == "ScannerAdfMispick" || invoer == "ScannerAdfMultipickDetected" ||
      invoer == "ScannerAdfDuplexPageTooShort" || invoer == "ScannerAdfDuplexPageTooLong" ||
      invoer == "ScannerAdfInputTrayOverloaded")
    return Invoerstop::papierfout;
  if (invoer == "ScannerAdfHatchOpen" || invoer == "ScannerAdfDoorOpen") return Invoerstop::klep_open;
  if (invoer == "ScannerAdfLoaded") return Invoerstop::vellen_over;
  if (toestand == "Stopped" || toestand == "Down") return Invoerstop::onbekend;
  if (http == 404 || http == 410) return std::nullopt;
  return Invoerstop::onbekend;
}

std::optional<std::string> escl_te_groot(std::string_view begin_van_document) {
  if (begin_van_document.size() > KOP_GRENS) return std::nullopt;
  if (auto r = controleer_aangegeven_maat(begin_van_document); !r) return r.error();
  return std::nullopt;
}

std::string escl_scaninstellingen(bool invoer, std::uint32_t dpi) {
  const std::string d = std::to_string(dpi);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<scan:ScanSettings xmlns:scan=\"http://schemas.hp.com/imaging/escl/2011/05/03\" "
         "xmlns:pwg=\"http://www.pwg.org/schemas/2010/12/sm\">\n"
         "<pwg:Version>2.0</pwg:Version>\n"
         "<scan:Intent>Document</scan:Intent>\n"
         "<pwg:ScanRegions><pwg:ScanRegion>"
         "<pwg:ContentRegionUnits>escl:ThreeHundredthsOfInches</pwg:ContentRegionUnits>"
         "<pwg:XOffset>0</pwg:XOffset><pwg:YOffset>0</pwg:YOffset>"
         "<pwg:Width>2480</pwg:Width><pwg:Height>3508</pwg:Height>"
         "</pwg:ScanRegion></pwg:ScanRegions>\n"
         "<pwg:InputSource>" +
         std::string(invoer ? "Feeder" : "Platen") +
         "</pwg:InputSource>\n"
         "<scan:ColorMode>Grayscale8</scan:ColorMode>\n"
         "<scan:XResolution>" +
         d +
         "</scan:XResolution>\n"
         "<scan:YResolution>" +
         d +
         "</scan:YResolution>\n"
         "<pwg:DocumentFormat>image/jpeg</pwg:DocumentFormat>\n"
         "<scan:DocumentFormatExt>image/jpeg</scan:DocumentFormatExt>\n"
         "</scan:ScanSettings>";
}

std::string escl_opdrachtadres(std::string_view basis, std::string_view locatie) {
  std::string plek = zonder_slash_achter(locatie);
  if (plek.size() >= 4 && plek.starts_with("http")) return plek;
  if (plek.empty() || plek.starts_with('/')) return std::string(schema_host_poort(basis)) + plek;
  // A path relative to the job request "{base}/ScanJobs", such as
  // "ScanJobs/7": it lives beside that request, never glued to the port.
  return zonder_slash_achter(basis) + "/" + plek;
}

std::vector<std::uint32_t> escl_resoluties(std::string_view mogelijkheden, bool invoer) {
  // The part of the source: between the opening and the closing tag of its
  // input capabilities, whatever the namespace prefix.
  const std::string_view deelnaam = invoer ? "AdfSimplexInputCaps>" : "PlatenInputCaps>";
  std::string_view t = mogelijkheden;
  if (const auto open = t.find(deelnaam); open != std::string_view::npos) {
    t.remove_prefix(open + deelnaam.size());
    t = t.substr(0, t.find(deelnaam));
  }
  std::vector<std::uint32_t> uit;
  constexpr std::string_view NAAM = "XResolution>";
  for (std::size_t pos = t.find(NAAM); pos != std::string_view::npos; pos = t.find(NAAM, pos + 1)) {
    std::size_t i = pos + NAAM.size();
    std::uint32_t waarde = 0;
    std::size_t cijfers = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && cijfers < 6) {
      waarde = waarde * 10 + static_cast<std::uint32_t>(t[i] - '0');
      ++i;
      ++cijfers;
    }
    if (cijfers == 0 || cijfers == 6 || i >= t.size() || t[i] != '<' || waarde == 0) continue;
    if (std::find(uit.begin(), uit.end(), waarde) == uit.end()) uit.push_back(waarde);
  }
  std::sort(uit.begin(), uit.end());
  return uit;
}

std::uint32_t escl_kies_resolutie(const std::vector<std::uint32_t>& aangeboden, std::uint32_t gewenst) {
  if (aangeboden.empty()) return gewenst;
  for (std::uint32_t r : aangeboden)
    if (r >= gewenst) return r;
  return aangeboden.back();
}

bool escl_zelfde_scanner(std::string_view basis, std::string_view adres) {
  auto a = ontleed_adres(basis), b = ontleed_adres(adres);
  return a && b && a->veilig == b->veilig && a->poort == b->poort &&
         utf8::ascii_klein(a->host) == utf8::ascii_klein(b->host);
}

Resultaat<GescandePaginas> escl_scan(std::string_view basis, bool invoer, std::uint32_t dpi) {
  EsclScanKeuzes keuzes;
  keuzes.wacht_een_seconde = [] { std::this_thread::sleep_for(std::chrono::seconds(1)); };
  return escl_scan_met(basis, invoer, dpi, keuzes);
}

Resultaat<GescandePaginas> escl_scan_met(std::string_view basis, bool invoer, std::uint32_t gewenst,
                                         const EsclScanKeuzes& keuzes) {
  // A scanner refuses a resolution it does not offer: ask for one it does.
  std::uint32_t dpi = gewenst;
  if (auto mogelijkheden = escl_vraag_mogelijkheden(basis, keuzes.mogelijkheden_tijd_ms);
      mogelijkheden && mogelijkheden->status == 200) {
    dpi = escl_kies_resolutie(escl_resoluties(mogelijkheden->tekst, invoer), gewenst);
    if (dpi != gewenst)
      logboek_regel("eSCL: " + std::to_string(gewenst) + " dpi wordt niet aangeboden; gescand met " +
                    std::to_string(dpi) + " dpi.");
  }
  const std::string instellingen = escl_scaninstellingen(invoer, dpi);
  auto opdracht = http_verzoek("POST", std::string(basis) + "/ScanJobs", "Content-Type: text/xml\r\n", instellingen,
                               keuzes.opdracht_tijd_ms, nullptr, &gooi_weg);
  if (!opdracht) return Fout(opdracht.error());
  if (opdracht->status != 201) return Fout("de scanner antwoordde " + std::to_string(opdracht->status));
  if (!opdracht->locatie) return Fout("geen opdracht van de scanner");
  const std::string opdracht_adres = escl_opdrachtadres(basis, *opdracht->locatie);
  // The pages are fetched only from the scanner that was asked.
  if (!escl_zelfde_scanner(basis, opdracht_adres))
    return Fout("de scanner gaf een opdracht op een ander adres: " + opdracht_adres);
  const OpdrachtOpruimen opruimen(opdracht_adres);
  const std::string document_adres = opdracht_adres + "/NextDocument";

  const fs::path map = tijdelijke_map() / "Quorvel";
  maak_mappen(map);
  const std::string voorvoegsel =
      "escl-" + std::to_string(procesnummer()) + "-" + std::to_string(scan_volgnummer()) + "-";

  GescandePaginas paginas;
  paginas.dpi = dpi;
  std::optional<std::string> onleesbaar;  // the first document that gave no page
  // Pages already in are kept when a later fetch fails (moved out: a job's
  // pages may take up to its bound, and are never held twice).
  auto mislukt = [&](std::string tekst) -> Resultaat<GescandePaginas> {
    if (paginas.beelden.empty()) return Fout(std::move(tekst));
    paginas.fout = std::move(tekst);
    return std::move(paginas);
  };
  // The feeder stopped with sheets in it: the pages so far, and why.
  auto gestopt = [&](Invoerstop waarom, std::string tekst) -> Resultaat<GescandePaginas> {
    if (onleesbaar) tekst += "; " + *onleesbaar;
    if (!paginas.beelden.empty()) paginas.invoerstop = waarom;
    return mislukt(std::move(tekst));
  };
  // The scanner's status, named in the logbook with what led to asking it.
  auto vraag_status = [&](const std::string& aanleiding) -> std::optional<EsclStatus> {
    std::optional<EsclStatus> status;
    std::string gemeld;
    if (auto lichaam = escl_vraag(basis, "ScannerStatus", keuzes.status_tijd_ms); !lichaam) {
      gemeld = "de status kwam niet binnen (" + escl_geen_antwoord(lichaam.error(), keuzes.status_tijd_ms) + ")";
    } else if (lichaam->status != 200) {
      gemeld = "de status kwam niet binnen (antwoord " + std::to_string(lichaam->status) + ")";
    } else if (status = escl_lees_status(lichaam->tekst); !status) {
      gemeld = "de status is niet te lezen";
    } else {
      gemeld = "de scanner meldt " + escl_status_tekst(*status);
    }
    logboek_regel("eSCL: " + aanleiding + " na " + std::to_string(paginas.beelden.size()) + " pagina('s); " + gemeld +
                  ".");
    return status;
  };
  // What the job keeps: each page's room, counted as it is kept.
  std::uint64_t bewaard = 0;
  auto houd = [&](Paginabeeld p) {
    bewaard += p.bytes.capacity();
    paginas.beelden.push_back(std::move(p));
  };
  auto te_groot = [&] {
    return gestopt(Invoerstop::te_groot, "de pagina's van deze scan werden samen groter dan " +
                                             std::to_string(keuzes.taak_grens / (1024 * 1024)) + " MB");
  };
  int n = 0;
  for (; n < keuzes.max_documenten; ++n) {
    if (bewaard >= keuzes.taak_grens) return te_groot();
    Scandocument document;
    document.grens = keuzes.document_grens;
    if (keuzes.taak_grens - bewaard < document.grens) {
      document.grens = static_cast<std::size_t>(keuzes.taak_grens - bewaard);
      document.grens_van_taak = true;
    }
    Resultaat<HttpAntwoord> antwoord;
    for (int poging = 1;; ++poging) {
      document.bytes.clear();
      document.maat_bekend = false;
      antwoord = http_verzoek("GET", document_adres, "", std::nullopt, keuzes.document_tijd_ms, &document,
                              &verzamel_document);
      if (!antwoord && (document.te_groot || document.taak_vol)) break;
      if (!antwoord) return mislukt(antwoord.error());
      if (antwoord->status != 503 || poging >= ESCL_MAX_BEZIG) break;
      keuzes.wacht_een_seconde();
    }
    if (document.taak_vol) return te_groot();
    if (document.te_groot) {
      // Refused unread; the scanner may still have further sheets.
      const std::string tekst = "pagina " + std::to_string(n + 1) + " van de scanner kon niet worden gelezen: " +
                                *document.te_groot;
      if (!invoer) return Fout(tekst);
      if (!onleesbaar) onleesbaar = tekst;
      continue;
    }
    // A body shorter than its Content-Length is a cut connection, whatever
    // the platform's client made of it.
    if (antwoord->status == 200 && antwoord->lengte && document.bytes.size() < *antwoord->lengte)
      return mislukt("het document van de scanner kwam niet helemaal aan (" + std::to_string(document.bytes.size()) +
                     " van " + std::to_string(*antwoord->lengte) + " bytes)");
    if (antwoord->status != 200) {
      const std::string antwoordde = "de scanner antwoordde " + std::to_string(antwoord->status);
      if (n == 0) return Fout(antwoordde);
      // The scanner has no more documents (normally 404), or the feeder
      // stopped with sheets in it: its status tells which.
      const auto status = vraag_status(antwoordde + " op document " + std::to_string(n + 1));
      if (auto stop = escl_invoer_gestopt(antwoord->status, status))
        return gestopt(*stop, antwoordde + " op document " + std::to_string(n + 1) + " (" +
                                  (status ? escl_status_tekst(*status) : "status onbekend") + ")");
      break;
    }
    // The scanner's JPEG is kept as it came: it is decoded only when the
    // page is used (recognition), and goes into a saved PDF as it is.
    if (auto jpeg = jpeg_als_paginabeeld(document.bytes)) {
      houd(std::move(*jpeg));
      if (!invoer) break;
      continue;
    }
    // A document the scanner sent as a PDF: each of its pages drawn at the
    // scan's resolution, kept compact before the next one is drawn.
    if (is_pdf(document.bytes)) {
      const std::size_t al = paginas.beelden.size();
      std::optional<std::string> missend;
      auto gelezen = pdf_paginabeelden(std::exchange(document.bytes, {}), static_cast<float>(dpi),
                                       [&](std::size_t i, std::optional<Beeld> beeld) {
                                         Paginabeeld p;
                                         if (beeld && paginas.beelden.size() - al < ESCL_MAX_PDF_PAGINAS &&
                                             bewaard < keuzes.taak_grens)
                                           p = pak_in(*beeld);
                                         if (p.vorm != Paginavorm::leeg) houd(std::move(p));
                                         else if (!missend && bewaard < keuzes.taak_grens)
                                           missend = "pagina " + std::to_string(i + 1) + " van document " +
                                                     std::to_string(n + 1) + " (PDF) van de scanner kon niet worden "
                                                     "gelezen";
                                       });
      if (bewaard >= keuzes.taak_grens) return te_groot();
      if (gelezen && *gelezen == 0) gelezen = Fout("de PDF heeft geen pagina's");
      if (!gelezen) missend = "pagina " + std::to_string(n + 1) + " van de scanner kon niet worden gelezen: " +
                              gelezen.error();
      if (missend) {
        if (!invoer) return mislukt(std::move(*missend));
        if (!onleesbaar) onleesbaar = std::move(missend);
      }
      if (!invoer) break;
      continue;
    }
    const fs::path pad = map / (voorvoegsel + std::to_string(n) + ".jpg");
    auto geschreven = schrijf_bestand(pad, document.bytes);
    if (!geschreven) {
      verwijder_bestand(pad);
      return mislukt(geschreven.error());
    }
    document.bytes = {};
    auto beelden = laad_beeld(pad);
    verwijder_bestand(pad);
    if (!beelden || beelden->empty()) {
      // The good pages are kept; the failure names the one that is missing.
      const std::string tekst = "pagina " + std::to_string(n + 1) + " van de scanner kon niet worden gelezen" +
                                (beelden ? std::string() : ": " + beelden.error());
      if (!invoer) return Fout(tekst);
      if (!onleesbaar) onleesbaar = tekst;
    } else {
      for (const auto& b : *beelden) houd(pak_in(b));
    }
    if (!invoer) break;
  }
  // The most documents of one job were taken: sheets may be left.
  if (invoer && n == keuzes.max_documenten &&
      escl_invoer_gestopt(0, vraag_status("de grens van " + std::to_string(n) + " documenten bereikt")))
    return gestopt(Invoerstop::paginagrens, "de scan stopte bij de grens van " + std::to_string(n) +
                                                " documenten; er kunnen nog vellen in de invoer liggen");
  if (onleesbaar) return mislukt(std::move(*onleesbaar));
  return paginas;
}
