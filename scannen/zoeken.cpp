/*
 * Searches for scanners through several sources at once and merges the answers into one list. The
 * Windows scanner interface, WIA, DNS-SD, mDNS and the printer list each run on a thread of their
 * own and answer through a channel; printer addresses are then probed for eSCL and network
 * scanners asked for their capabilities. The calling thread alone collects and merges, with a
 * deadline on each wait, so a source that hangs costs time but does not block the search. Devices
 * are matched by cleaned name, network scanners first by host.
 */
#include "scannen/zoeken.h"

#include <algorithm>
#include <exception>
#include <set>

#include "kern/achtergrondwerk.h"
#include "kern/logboek.h"
#include "kern/losse_draad.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"
#include "scannen/windows_scanner.h"

namespace {

using Klok = std::chrono::steady_clock;

// Starts a source on a thread of its own that is never joined. A failure
// inside it is logged; its channel then closes without a message.
template <class F>
void start_bron(F lichaam) {
  // The thread can outlive the search, so the body must own what it uses: the callers below
  // capture by value or by move, not by reference. It is mutable because the sender is moved out
  // of it.
  start_losse_draad([lichaam = std::move(lichaam)]() mutable {
    try {
      lichaam();
    } catch (...) {
      logboek_regel("FOUT: " + uitzonderingstekst(std::current_exception()));
    }
  });
}

// Waits until a fixed moment rather than for a duration, so receivers that share a deadline do not
// add up their waits. Without a message the caller gets T{}, an empty list for the vector sources,
// and carries on.
template <class T>
T ontvang(Ontvanger<T>& ontvanger, Klok::time_point uiterlijk, std::string_view naam) {
  auto bericht = ontvanger.ontvang_tot(uiterlijk);
  if (!bericht) {
    logboek_regel("Scanners zoeken: " + std::string(naam) + " duurde te lang.");
    return T{};
  }
  return std::move(*bericht);
}

std::string samen(const std::vector<std::string>& delen) {
  std::string uit;
  for (const auto& d : delen) {
    if (!uit.empty()) uit += ", ";
    uit += d;
  }
  return uit;
}

bool zelfde_als_een(const std::vector<Scanner>& scanners, std::string_view klein) {
  return std::any_of(scanners.begin(), scanners.end(), [&](const Scanner& s) { return zelfde_scanner(s.naam, klein); });
}

}  // namespace

std::string schoon_scannernaam(std::string_view naam) {
  std::string s = utf8::vervang_alle(naam, " series", "");
  s = utf8::vervang_alle(s, " (netwerk)", "");
  s = utf8::vervang_alle(s, " (network)", "");
  return std::string(utf8::knip(s));
}

namespace {

// Lower case, cleaned, white space collapsed to single spaces.
std::string vergelijkbare_naam(std::string_view naam) {
  // Lower case comes first, so that "Series" and "(Network)" are also removed by the cleaning,
  // which looks for lower-case text.
  const std::string schoon = schoon_scannernaam(unicode::kleine_letters(naam));
  std::string uit;
  std::size_t pos = 0;
  bool spatie = false;
  while (pos < schoon.size()) {
    const std::size_t begin = pos;
    if (unicode::is_witruimte(utf8::volgende(schoon, pos))) {
      // White space is only remembered here and written before the next character. Leading and
      // trailing space therefore vanish, and "Alpha   X" becomes "alpha x".
      spatie = !uit.empty();
      continue;
    }
    if (spatie) uit.push_back(' ');
    spatie = false;
    uit.append(schoon, begin, pos - begin);
  }
  return uit;
}

}  // namespace

bool zelfde_scanner(std::string_view a, std::string_view b) {
  // Whole names only: "Alpha X" and "Alpha X Pro" are two devices.
  const std::string ka = vergelijkbare_naam(a);
  // An empty name matches nothing, not even another empty one; otherwise nameless devices would be
  // merged into one.
  return !ka.empty() && ka == vergelijkbare_naam(b);
}

ZoekBronnen echte_zoekbronnen() {
  ZoekBronnen b;
  b.windows = &windows_scanners;
  b.wia = &wia_scanners;
  b.dnssd = &dnssd_zoeken;
  b.mdns = &mdns_zoeken;
  b.printers = &printer_adressen;
  b.proef = &escl_proef;
  b.mogelijkheden = &escl_mogelijkheden;
  return b;
}

ScannerZoekResultaat zoek_scanners() { return zoek_scanners_met(echte_zoekbronnen(), ZoekTermijnen{}); }

ScannerZoekResultaat zoek_scanners_met(const ZoekBronnen& bronnen, const ZoekTermijnen& termijnen) {
  werkdraad_begint();
  // The deadlines of the first round count from here, so time spent waiting for one source also
  // counts for the others.
  const auto begin = Klok::now();

  // Every source at once, each with its own channel.
  auto [windows_zender, windows_ontvanger] = maak_kanaal<Resultaat<std::vector<Scanner>>>();
  start_bron([f = bronnen.windows, z = std::move(windows_zender)]() mutable { f(std::move(z)); });
  auto [wia_zender, wia_ontvanger] = maak_kanaal<Resultaat<std::vector<WiaApparaat>>>();
  start_bron([f = bronnen.wia, z = std::move(wia_zender)]() mutable { f(std::move(z)); });
  // Filled in the order of DNSSD_SOORTEN; the loop that reads them finds the service type by the
  // same index.
  std::vector<Ontvanger<std::vector<DnssdDienst>>> dnssd_ontvangers;
  for (std::string_view soort : DNSSD_SOORTEN) {
    auto [z, o] = maak_kanaal<std::vector<DnssdDienst>>();
    dnssd_ontvangers.push_back(std::move(o));
    start_bron([f = bronnen.dnssd, z = std::move(z), s = std::string(soort)]() mutable { f(std::move(z), s); });
  }
  auto [mdns_zender, mdns_ontvanger] = maak_kanaal<std::vector<NetwerkScanner>>();
  start_bron([f = bronnen.mdns, z = std::move(mdns_zender)]() mutable { f(std::move(z)); });
  auto [printer_zender, printer_ontvanger] = maak_kanaal<std::vector<PrinterAdressen>>();
  start_bron([f = bronnen.printers, z = std::move(printer_zender)]() mutable { f(std::move(z)); });

  std::vector<NetwerkScanner> netwerk;
  std::vector<PrinterAdressen> printerlijst;
  std::vector<std::string> windows_printers;
  std::set<std::string> hosts;

  // DNS-SD: eSCL services become network scanners, printer services printers.
  for (std::size_t i = 0; i < dnssd_ontvangers.size(); ++i) {
    const std::string_view soort = DNSSD_SOORTEN[i];
    for (auto& dienst : ontvang(dnssd_ontvangers[i], begin + termijnen.dnssd, soort)) {
      // The prefix covers both the plain and the https service type. A service without an address
      // is skipped, as no URL can be made for it.
      if (soort.starts_with("_uscan")) {
        if (dienst.adressen.empty()) continue;
        const bool https = soort == "_uscans._tcp";
        // A port of 0 means none was given: https then gets 443 and plain HTTP 80.
        const std::uint16_t poort = dienst.poort != 0 ? dienst.poort : (https ? 443 : 80);
        netwerk.push_back({dienst.naam, escl_basisadres(https, dienst.adressen.front(), poort, dienst.rs),
                           ipv4_tekst(dienst.adressen.front())});
      } else {
        printerlijst.push_back({dienst.naam, dienst.adressen});
      }
    }
  }
  for (auto& s : ontvang(mdns_ontvanger, begin + termijnen.mdns, "mDNS")) netwerk.push_back(std::move(s));
  for (auto& p : ontvang(printer_ontvanger, begin + termijnen.printers, "printers")) {
    // The name is copied before the record is moved into printerlijst on the next line.
    windows_printers.push_back(p.naam);
    printerlijst.push_back(std::move(p));
  }

  // One network scanner per host, the plain-HTTP one first.
  std::stable_partition(netwerk.begin(), netwerk.end(),
                        [](const NetwerkScanner& s) { return !s.adres.starts_with("https"); });
  // insert tells whether the host is new, so the first entry of a host stays. With HTTP in front,
  // a device that offers both keeps its HTTP address. The set is used again below to leave these
  // hosts out of the probes.
  std::erase_if(netwerk, [&](const NetwerkScanner& s) { return !hosts.insert(s.host).second; });

  // Probes of the printer addresses that are no network scanner's host.
  std::vector<Ontvanger<std::optional<NetwerkScanner>>> proeven;
  std::size_t overgeslagen = 0;
  for (const auto& p : printerlijst) {
    for (const auto& adres : p.adressen) {
      // The address is noted before the limit is checked, so one shared by two printers is probed
      // once, or counted once as skipped.
      if (!hosts.insert(ipv4_tekst(adres)).second) continue;
      if (proeven.size() >= ZOEK_MAX_NETWERK) {
        ++overgeslagen;
        continue;
      }
      auto [z, o] = maak_kanaal<std::optional<NetwerkScanner>>();
      proeven.push_back(std::move(o));
      start_bron([f = bronnen.proef, z = std::move(z), n = p.naam, a = adres]() mutable { f(std::move(z), n, a); });
    }
  }
  if (overgeslagen > 0)
    logboek_regel("Scanners zoeken: " + std::to_string(overgeslagen) + " printeradressen niet gevraagd (meer dan " +
                  std::to_string(ZOEK_MAX_NETWERK) + ").");
  // The probes start only after the first round, so they get a deadline of their own. It is
  // shared: ten silent addresses take as long as one.
  const auto proef_grens = Klok::now() + termijnen.proeven;
  for (auto& o : proeven)
    if (auto gevonden = ontvang(o, proef_grens, "eSCL-proef")) netwerk.push_back(std::move(*gevonden));

  // The summary names every network scanner as the list stands now.
  std::vector<std::string> adressen;
  // Copied before the list is cut to ZOEK_MAX_NETWERK, so the summary also names scanners that are
  // not asked for their capabilities.
  for (const auto& n : netwerk) adressen.push_back(n.adres);

  ScannerZoekResultaat resultaat;
  auto windows = ontvang(windows_ontvanger, begin + termijnen.windows, "scanners van Windows");
  if (windows) resultaat.scanners = std::move(*windows);
  else logboek_regel("Scanners van Windows zoeken: " + windows.error());

  auto wia = ontvang(wia_ontvanger, begin + termijnen.wia, "WIA");
  if (!wia) {
    logboek_regel("Scanners zoeken via WIA: " + wia.error());
  } else {
    for (auto& apparaat : *wia) {
      const std::string klein = unicode::kleine_letters(apparaat.naam);
      // A device already in the list gets the WIA id as a second way to reach it instead of a
      // second entry. If the Windows list failed or is empty, WIA devices become entries
      // themselves.
      auto zelfde = std::find_if(resultaat.scanners.begin(), resultaat.scanners.end(),
                                 [&](const Scanner& s) { return zelfde_scanner(s.naam, klein); });
      if (zelfde != resultaat.scanners.end()) {
        zelfde->wia = apparaat.id;
        continue;
      }
      Scanner s;
      s.soort = ScannerSoort::Wia;
      s.id = std::move(apparaat.id);
      s.naam = std::move(apparaat.naam);
      s.glasplaat = apparaat.glasplaat;
      s.invoer = apparaat.invoer;
      resultaat.scanners.push_back(std::move(s));
    }
  }

  // The capabilities of the first network scanners.
  if (netwerk.size() > ZOEK_MAX_NETWERK) {
    logboek_regel("Scanners zoeken: " + std::to_string(netwerk.size() - ZOEK_MAX_NETWERK) +
                  " netwerkscanners overgeslagen (meer dan " + std::to_string(ZOEK_MAX_NETWERK) + ").");
    netwerk.resize(ZOEK_MAX_NETWERK);
  }
  std::vector<Ontvanger<EsclMogelijkheden>> lezers;
  for (const auto& s : netwerk) {
    auto [z, o] = maak_kanaal<EsclMogelijkheden>();
    lezers.push_back(std::move(o));
    start_bron([f = bronnen.mogelijkheden, z = std::move(z), a = s.adres]() mutable { f(std::move(z), a); });
  }
  const auto lees_grens = Klok::now() + termijnen.mogelijkheden;
  std::vector<EsclMogelijkheden> mogelijkheden;
  // A reader that gives no answer still adds a default value, which keeps this list in step with
  // netwerk for the index below.
  for (auto& o : lezers) mogelijkheden.push_back(ontvang(o, lees_grens, "ScannerCapabilities"));

  for (std::size_t i = 0; i < netwerk.size(); ++i) {
    const NetwerkScanner& n = netwerk[i];
    const std::string klein = unicode::kleine_letters(n.naam);
    // A network scanner that Windows or WIA also knows is not listed again; its address becomes
    // that entry's reserve, and the first address found is kept.
    auto ander = std::find_if(resultaat.scanners.begin(), resultaat.scanners.end(), [&](const Scanner& s) {
      return s.soort != ScannerSoort::Escl && zelfde_scanner(s.naam, klein);
    });
    if (ander != resultaat.scanners.end()) {
      if (!ander->reserve) ander->reserve = n.adres;
      continue;
    }
    // Entries of the other kinds were handled above, so a match here is an eSCL scanner with the
    // same name, and the later one is dropped.
    if (zelfde_als_een(resultaat.scanners, klein)) continue;
    Scanner s;
    s.soort = ScannerSoort::Escl;
    s.id = n.adres;
    s.naam = n.naam + " (" + tekst("ScannerNetwerk") + ")";
    s.glasplaat = mogelijkheden[i].glasplaat;
    s.invoer = mogelijkheden[i].invoer;
    resultaat.scanners.push_back(std::move(s));
  }

  for (const auto& p : printerlijst) {
    const std::string klein = unicode::kleine_letters(p.naam);
    // Leaves out nameless and virtual printers and those that match a scanner by name; the next
    // test drops a printer found by both DNS-SD and Windows.
    if (p.naam.empty() || virtuele_printer(klein) || zelfde_als_een(resultaat.scanners, klein)) continue;
    if (std::any_of(resultaat.zonder_scanner.begin(), resultaat.zonder_scanner.end(),
                    [&](const std::string& naam) { return zelfde_scanner(naam, klein); }))
      continue;
    resultaat.zonder_scanner.push_back(p.naam);
  }

  std::vector<std::string> namen;
  for (const auto& s : resultaat.scanners) namen.push_back(s.naam);
  const auto duur = std::chrono::duration_cast<std::chrono::milliseconds>(Klok::now() - begin).count();
  logboek_regel("Scanners gevonden: " + samen(namen) + " | printers in Windows: " + samen(windows_printers) +
                " | eSCL in het netwerk: " + samen(adressen) + " | zonder scanner: " + samen(resultaat.zonder_scanner) +
                " (" + std::to_string(duur) + " ms)");

  // Built from the printers source alone; printers seen only through DNS-SD can appear in
  // zonder_scanner but not here.
  for (const auto& naam : windows_printers)
    if (!virtuele_printer(naam)) resultaat.printers.push_back(naam);
  return resultaat;
}

ScannerZoekResultaat werk_scanners_zoeken(Voortgang& voortgang) {
  // Set before the search, which blocks this thread until the sources have answered or run out of
  // time.
  zet_voortgang(voortgang, tekst("ScannersZoekenTekst"), 0);
  return zoek_scanners();
}
