/*
 * Chooses a default scanner and printer in one pass: search, choose, store and report.
 * apparaten_instellen passes the real search and windows to apparaten_instellen_met, which reaches
 * them only through ApparatenHulp, so the same steps can run with replacements. Settings, texts
 * and the log are used directly. A single device found is taken without asking, several are put to
 * the user, and with none the stored choice stays.
 */
#include "vensters/apparaten.h"

#include <algorithm>

#include "kern/achtergrondwerk.h"
#include "kern/dialogen.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "scannen/printers.h"
#include "scannen/scandialoog.h"
#include "vensters/delen/keuzevensters.h"

ApparatenHulp echte_apparatenhulp() {
  ApparatenHulp h;
  h.zoek = [](Venster venster) {
    return werk_met_voortgang(venster, tekst("ApparatenKop"), tekst("ApparatenZoeken"), &werk_scanners_zoeken);
  };
  h.melding = &melding;
  h.kies = [](Venster venster, const std::string& label, const std::vector<std::string>& rijen,
              std::size_t voorkeuze) -> std::optional<std::size_t> {
    auto keuze = vraag_keuze(venster, tekst("ApparatenKop"), label, rijen, "", voorkeuze);
    if (!keuze) return std::nullopt;
    return keuze->index;
  };
  h.standaard_printer = &standaard_printer;
  return h;
}

void apparaten_instellen(Venster venster, bool uitleg) { apparaten_instellen_met(venster, uitleg, echte_apparatenhulp()); }

std::string apparaten_samenvatting(const std::string& scanner, const std::string& printer, bool scanner_gevonden,
                                   const std::vector<std::string>& zonder_scanner) {
  std::string t = tekst_met("ApparatenKlaarTekst", {scanner, printer});
  // This is about the present search, not about the stored scanner: the text can name a scanner
  // kept from before and still carry the hint.
  if (scanner_gevonden) return t;
  std::string hint;
  if (zonder_scanner.empty()) {
    hint = tekst("GeenScannerTekst");
  } else {
    hint = tekst_met("GeenScannerPrinters", {printerlijst(zonder_scanner)});
  }
  return t + "\n\n" + hint;
}

void apparaten_instellen_met(Venster venster, bool uitleg, const ApparatenHulp& hulp) {
  // First, so that the set-up comes by itself at most once, also when the
  // search is cancelled or the program ends during it.
  zet_ja_nee(INSTELLING_APPARATEN_GEZOCHT, true);
  if (uitleg) hulp.melding(venster, tekst("ApparatenKop"), tekst("ApparatenUitleg"), PICTOGRAM_INFORMATIE);
  auto gevonden = hulp.zoek(venster);
  // A cancelled search ends without a closing message and leaves the stored devices as they were.
  if (!gevonden) return;

  std::optional<Scanner> scanner;
  const auto& scanners = gevonden->scanners;
  if (scanners.size() == 1) {
    scanner = scanners.front();
  } else if (scanners.size() > 1) {
    std::vector<std::string> namen;
    for (const auto& s : scanners) namen.push_back(s.naam);
    std::optional<std::string> bewaard;
    if (auto s = laad_standaard_scanner()) bewaard = s->naam;
    // The stored scanner is preselected by name, but the answer is a row, so two scanners with the
    // same name stay apart. A row outside the list counts as no choice.
    if (auto rij = hulp.kies(venster, tekst("ApparatenKiesScanner"), namen, rij_van_naam(namen, bewaard));
        rij && *rij < scanners.size())
      scanner = scanners[*rij];
  }
  if (scanner) bewaar_standaard_scanner(*scanner);

  std::optional<std::string> printer;
  const auto& printers = gevonden->printers;
  if (printers.size() == 1) {
    printer = printers.front();
  } else if (printers.size() > 1) {
    std::optional<std::string> voorkeur = lees_instelling(INSTELLING_STANDAARD_PRINTER);
    // The standard printer is asked for only when no printer was stored before.
    if (!voorkeur) voorkeur = hulp.standaard_printer();
    if (auto rij = hulp.kies(venster, tekst("ApparatenKiesPrinter"), printers, rij_van_naam(printers, voorkeur));
        rij && *rij < printers.size())
      printer = printers[*rij];
  }
  if (printer) {
    zet_instelling(INSTELLING_STANDAARD_PRINTER, *printer);
    logboek_regel("Standaardprinter: " + *printer);
  }

  // The report names what is in force afterwards: the new choice, else the stored one, else the
  // text for none.
  std::string scannertekst = tekst("ApparatenGeen");
  if (scanner) scannertekst = scanner->naam;
  else if (auto s = laad_standaard_scanner()) scannertekst = s->naam;
  std::string printertekst = printer ? *printer : lees_instelling(INSTELLING_STANDAARD_PRINTER).value_or(tekst("ApparatenGeen"));
  hulp.melding(venster, tekst("ApparatenKlaar"),
               apparaten_samenvatting(scannertekst, printertekst, !scanners.empty(), gevonden->zonder_scanner),
               scanners.empty() ? PICTOGRAM_WAARSCHUWING : PICTOGRAM_INFORMATIE);
}
