/*
 * Leads the user through a scan: what is to be scanned, with which scanner and from which source,
 * then one or more passes, and at the end recognition of all pages together as one document.
 * scan_dialoog_met follows that path; kies_scanner_dialoog_met finds a scanner for it, both at the
 * start when no default is stored and after a failed pass. Both reach windows, workers and the
 * clock through a ScanHulp, which echte_scanhulp fills with the real ones. The content and source
 * choices are stored so that the next scan can preselect them.
 */
#include "scannen/scandialoog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "kern/achtergrondwerk.h"
#include "kern/dialogen.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "scannen/scanwerk.h"
#include "vensters/delen/keuzevensters.h"

namespace {

constexpr std::string_view INSTELLING_SCAN_INHOUD = "scan_inhoud";
constexpr std::string_view INSTELLING_SCAN_INVOER = "scan_invoer";

// The stored content choice: an unsigned number, "+" allowed, at most 2.
std::size_t inhoud_voorkeuze() {
  auto t = lees_instelling(INSTELLING_SCAN_INHOUD);
  if (!t) return 0;
  std::string_view s = *t;
  if (s.starts_with('+')) s.remove_prefix(1);
  // Text that is empty or holds anything but digits counts as no choice and gives row 0.
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  const auto eerste = s.find_first_not_of('0');
  if (eerste == std::string_view::npos) return 0;
  // More than one digit after the leading zeros means at least 10, so it becomes 2 without a
  // conversion that could overflow. "01" gives 1, "007" gives 2 and "12" gives 2.
  return s.size() - eerste > 1 ? 2 : std::min<std::size_t>(static_cast<std::size_t>(s[eerste] - '0'), 2);
}

Dialoog geen_scanner_dialoog(const std::vector<std::string>& zonder_scanner) {
  Dialoog d;
  d.titel = tekst("ScanTitel");
  d.kop = tekst("GeenScanner");
  d.tekst = zonder_scanner.empty() ? tekst("GeenScannerTekst")
                                   : tekst_met("GeenScannerPrinters", {printerlijst(zonder_scanner)});
  d.pictogram = PICTOGRAM_WAARSCHUWING;
  d.opdrachtknoppen = true;
  d.gewone_knoppen = GEWOON_ANNULEREN;
  d.standaardknop = KNOP_OPNIEUW_ZOEKEN;
  d.knoppen = {{tekst("KnopOpnieuwZoeken"), KNOP_OPNIEUW_ZOEKEN},
               {tekst("KnopPrintersOpenen"), KNOP_PRINTERS_OPENEN},
               {tekst("KnopCameraScannen"), KNOP_CAMERA_SCANNEN}};
  return d;
}

Dialoog scan_mislukt_dialoog(const std::string& fout) {
  Dialoog d;
  d.titel = tekst("ScanTitel");
  d.kop = tekst("ScanMislukt");
  d.tekst = tekst_met("ScanMisluktTekst", {fout});
  d.pictogram = PICTOGRAM_WAARSCHUWING;
  d.opdrachtknoppen = true;
  d.gewone_knoppen = GEWOON_ANNULEREN;
  d.standaardknop = KNOP_SCAN_OPNIEUW;
  d.knoppen = {{tekst("KnopScanOpnieuw"), KNOP_SCAN_OPNIEUW}, {tekst("KnopScannerZoeken"), KNOP_SCANNER_ZOEKEN}};
  return d;
}

}  // namespace

// A missing or unknown name gives row 0, and of equal names the first row is taken, so for a list
// that is not empty the result is a valid row.
std::size_t rij_van_naam(const std::vector<std::string>& rijen, const std::optional<std::string>& naam) {
  if (!naam) return 0;
  auto it = std::find(rijen.begin(), rijen.end(), *naam);
  return it == rijen.end() ? 0 : static_cast<std::size_t>(it - rijen.begin());
}

std::string printerlijst(const std::vector<std::string>& namen) {
  std::string lijst;
  // The line break goes before each name but the first, so the list does not end with an empty
  // line.
  for (const auto& naam : namen) lijst += (lijst.empty() ? "- " : "\n- ") + naam;
  return lijst;
}

std::string scan_documentnaam(const LokaleTijd& t) {
  char buf[32];
  // Fixed widths with leading zeros, largest unit first, make the names sort by time. Seconds are
  // left out, so two scans within one minute get the same name.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d.%02d", t.jaar, t.maand, t.dag, t.uur, t.minuut);
  return tekst("ScanNaam") + " " + buf;
}

ScanHulp echte_scanhulp() {
  ScanHulp h;
  h.kies = [](Venster venster, const std::string& label, const std::vector<std::string>& rijen,
              std::size_t voorkeuze) -> std::optional<std::size_t> {
    auto keuze = vraag_keuze(venster, tekst("ScanTitel"), label, rijen, "", voorkeuze);
    if (!keuze) return std::nullopt;
    return keuze->index;
  };
  h.toon = &toon_dialoog;
  h.vraag = &vraag;
  h.melding = &melding;
  h.zoek = [](Venster venster) {
    return werk_met_voortgang(venster, tekst("ScanTitel"), tekst("ScannersZoeken"), &werk_scanners_zoeken);
  };
  h.scan = [](Venster venster, const Scanner& scanner, bool invoer, std::uint32_t dpi) {
    // The worker gets its own copy of the order, as it can go on after a Cancel has ended this
    // call.
    ScanOpdracht opdracht{scanner, dpi, invoer};
    // Counted from before its worker starts, so that a Cancel at once still
    // leaves the pass to be waited for; let go when the worker is done.
    auto loopt = std::make_shared<LopendeScanpas>();
    return werk_met_voortgang(venster, tekst("ScanTitel"), tekst("ScanBezig"),
                              [opdracht, loopt = std::move(loopt)](Voortgang& v) { return werk_scan(opdracht, v); });
  };
  h.wacht_op_scanner = [](Venster venster) {
    // A wait of zero is only a check: when no pass is running, no progress window appears.
    if (lopende_scanpassen().wacht_tot_geen(std::chrono::milliseconds(0))) return true;
    auto klaar = werk_met_voortgang(venster, tekst("ScanTitel"), tekst("ScanWachten"), [](Voortgang& v) {
      return lopende_scanpassen().wacht_tot_geen(SCANPAS_WACHTGRENS, &v.afbreken);
    });
    // A Cancel during the wait gives no value and counts as still busy, just like reaching the
    // time limit.
    return klaar.value_or(false);
  };
  h.herken = [](Venster venster, const std::string& naam, std::vector<Paginabeeld> beelden, ScanInhoud inhoud) {
    // Shared ownership keeps the images alive as long as the worker needs them, and copying the
    // lambda does not copy the images.
    auto gedeeld = std::make_shared<const std::vector<Paginabeeld>>(std::move(beelden));
    return werk_met_voortgang(venster, tekst("ScanTitel"), tekst("ScanHerkennen"), [naam, gedeeld, inhoud](Voortgang& v) {
      return werk_scan_herkennen(naam, *gedeeld, inhoud, v);
    });
  };
  h.open_printers = [](Venster) { open_printerinstellingen(); };
  h.camera_brief = &dialoog_camera_brief;
  h.foto = &dialoog_foto;
  h.product = &dialoog_product;
  h.nu = &lokale_tijd;
  return h;
}

Scannerkeuze kies_scanner_dialoog(Venster eigenaar) { return kies_scanner_dialoog_met(eigenaar, echte_scanhulp()); }

Scannerkeuze kies_scanner_dialoog_met(Venster eigenaar, const ScanHulp& hulp) {
  for (;;) {
    auto gevonden = hulp.zoek(eigenaar);
    // The search was cancelled: neither a scanner nor the camera is chosen, which callers take as
    // a stop.
    if (!gevonden) return {};
    const auto& scanners = gevonden->scanners;
    std::optional<Scanner> gekozen;
    // A single scanner is taken without a question.
    if (scanners.size() == 1) {
      gekozen = scanners.front();
    } else if (scanners.size() > 1) {
      std::vector<std::string> namen;
      for (const auto& s : scanners) namen.push_back(s.naam);
      // The stored scanner only preselects a row by its name; if it was not found this time, the
      // first row is preselected.
      auto rij = hulp.kies(eigenaar, tekst("ScannerKiezen"), namen, rij_van_naam(namen, lees_instelling(INSTELLING_SCANNER)));
      if (!rij || *rij >= scanners.size()) return {};
      gekozen = scanners[*rij];
    }
    if (gekozen) {
      bewaar_standaard_scanner(*gekozen);
      return {gekozen};
    }
    switch (hulp.toon(eigenaar, geen_scanner_dialoog(gevonden->zonder_scanner))) {
      // Goes round the outer loop for a fresh search; every other answer leaves the function.
      case KNOP_OPNIEUW_ZOEKEN: continue;
      case KNOP_PRINTERS_OPENEN: hulp.open_printers(eigenaar); return {};
      case KNOP_CAMERA_SCANNEN: return {std::nullopt, true};
      default: return {};
    }
  }
}

Scanuitkomst scan_dialoog(Venster venster) { return scan_dialoog_met(venster, echte_scanhulp()); }

Scanuitkomst scan_dialoog_met(Venster venster, const ScanHulp& hulp) {
  const std::vector<std::string> inhouden = {tekst("InhoudBrief"), tekst("InhoudEnvelop"), tekst("InhoudKlein"),
                                             tekst("InhoudFoto"), tekst("InhoudProduct")};
  auto keuze = hulp.kies(venster, tekst("InhoudKiezen"), inhouden, inhoud_voorkeuze());
  if (!keuze || *keuze >= inhouden.size()) return {};
  // The row number is used directly as a ScanInhoud, so the order of inhouden must follow that
  // enum.
  const auto inhoud = static_cast<ScanInhoud>(*keuze);
  // Photo and product have their own dialogs and return before the choice is stored, so the
  // setting only receives 0, 1 or 2, the range inhoud_voorkeuze can give back.
  if (inhoud == ScanInhoud::Foto) return {std::nullopt, hulp.foto(venster)};
  if (inhoud == ScanInhoud::Product) return {std::nullopt, hulp.product(venster)};
  zet_instelling(INSTELLING_SCAN_INHOUD, std::to_string(*keuze));

  auto scanner = laad_standaard_scanner();
  if (!scanner) {
    auto keuze = kies_scanner_dialoog_met(venster, hulp);
    if (keuze.camera) return {std::nullopt, hulp.camera_brief(venster)};
    scanner = std::move(keuze.scanner);
  }
  if (!scanner) return {};
  const std::uint32_t dpi = inhoud == ScanInhoud::Klein ? 600 : 300;

  // Only a scanner with both sources leads to a question. With a feeder alone this is true, with a
  // glass plate alone false.
  bool invoer = scanner->invoer && !scanner->glasplaat;
  if (scanner->glasplaat && scanner->invoer) {
    const std::vector<std::string> bronnen = {tekst("BronGlasplaat"), tekst("BronInvoer")};
    auto bron = hulp.kies(venster, tekst("BronKiezen"), bronnen,
                          lees_instelling(INSTELLING_SCAN_INVOER) == std::optional<std::string>("ja") ? 1 : 0);
    if (!bron) return {};
    invoer = *bron == 1;
  }
  // Stored even when there was nothing to ask, so a scanner with only a feeder also sets the
  // preselection for a later one with both.
  zet_instelling(INSTELLING_SCAN_INVOER, invoer ? "ja" : "nee");

  std::vector<Paginabeeld> paginas;
  bool afgebroken = false;  // the last pass was cancelled: it may still drive the scanner
  for (;;) {
    // Comes into play when a pass on the glass plate is cancelled after earlier pages and the user
    // still asks for another: the scanner must be free before the next pass starts.
    if (afgebroken && !hulp.wacht_op_scanner(venster)) {
      // No second pass on a scanner that is still busy; the pages so far are read.
      logboek_regel("Melding: de scanner is nog bezig met de afgebroken scan");
      hulp.melding(venster, tekst("ScanNogBezig"), tekst("ScanNogBezigTekst"), PICTOGRAM_WAARSCHUWING);
      break;
    }
    auto pas = hulp.scan(venster, *scanner, invoer, dpi);
    // The outer optional is empty only after a cancel; a failed scan does have a value, with the
    // error inside it.
    afgebroken = !pas;
    bool volgende = false;  // straight to the next pass, without the question
    if (pas && pas->has_value()) {
      for (auto& b : (*pas)->beelden) paginas.push_back(std::move(b));
      // No pages and no failure either: without this message the user would see nothing happen.
      if ((*pas)->beelden.empty() && !(*pas)->fout)
        hulp.melding(venster, tekst("ScanLeeg"), tekst("ScanLeegTekst"), PICTOGRAM_WAARSCHUWING);
    }
    // A failure, alone or after pages that came in: those pages stay.
    std::optional<std::string> fout;
    if (pas && !pas->has_value()) fout = pas->error();
    if (pas && pas->has_value() && (*pas)->fout) fout = (*pas)->fout;
    if (fout) {
      logboek_regel("Melding: scannen lukte niet | " + *fout);
      const auto knop = hulp.toon(venster, scan_mislukt_dialoog(*fout));
      // Scanning again goes straight to a new pass, and pages from earlier passes stay in paginas.
      if (knop == KNOP_SCAN_OPNIEUW) {
        volgende = true;
      } else if (knop == KNOP_SCANNER_ZOEKEN) {
        auto nieuw = kies_scanner_dialoog_met(venster, hulp);
        if (nieuw.camera) return {std::nullopt, hulp.camera_brief(venster)};
        // No other scanner was chosen, so the loop ends and the pages so far go on to recognition.
        if (!nieuw.scanner) break;
        scanner = std::move(nieuw.scanner);
        volgende = true;
      } else {
        break;
      }
    }
    if (volgende) continue;
    // A feeder pass is not followed by the question for another page. With no pages at all there
    // is nothing to add to, so that ends the loop too.
    if (invoer || paginas.empty()) break;
    if (!hulp.vraag(venster, tekst_met("ScanNogEen", {std::to_string(paginas.size())}), tekst("ScanNogEenTekst"),
                    false))
      break;
  }
  if (paginas.empty()) return {};

  // The pages are moved into the call, so paginas must not be used after this. A cancelled
  // recognition gives an empty result.
  auto document = hulp.herken(venster, scan_documentnaam(hulp.nu()), std::move(paginas), inhoud);
  if (!document) return {};
  logboek_regel("Gescand: " + std::to_string(document->beelden.size()) + " pagina('s).");
  return {std::move(document), std::nullopt};
}
