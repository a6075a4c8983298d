// The scanner search with stand-in sources and deadlines of milliseconds:
// what it merges, what it prunes, which sources it calls late, and that a
// source past its deadline never holds it up or touches it afterwards.
#include "scannen/zoeken.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "tests/hulp/testhulp.h"

namespace {

using namespace std::chrono_literals;
using Klok = std::chrono::steady_clock;

Ipv4 ip(const char* tekst) { return *lees_ipv4(tekst); }

// Keeps the senders of sources that never answer open. Shared with the
// source threads, which may start after their test has ended.
struct Zwijgers {
  std::mutex mutex;
  std::vector<std::shared_ptr<void>> zenders;
  template <class T>
  void houd(Zender<T> z) {
    std::lock_guard slot(mutex);
    zenders.push_back(std::make_shared<Zender<T>>(std::move(z)));
  }
};

// Sources that send nothing and keep their channels open.
ZoekBronnen zwijgende_bronnen(const std::shared_ptr<Zwijgers>& z) {
  ZoekBronnen b;
  b.windows = [z](auto zender) { z->houd(std::move(zender)); };
  b.wia = [z](auto zender) { z->houd(std::move(zender)); };
  b.dnssd = [z](auto zender, std::string) { z->houd(std::move(zender)); };
  b.mdns = [z](auto zender) { z->houd(std::move(zender)); };
  b.printers = [z](auto zender) { z->houd(std::move(zender)); };
  b.proef = [z](auto zender, std::string, Ipv4) { z->houd(std::move(zender)); };
  b.mogelijkheden = [z](auto zender, std::string) { z->houd(std::move(zender)); };
  return b;
}

// Sources that end at once without a message: late at once, no waiting.
ZoekBronnen stille_bronnen() {
  ZoekBronnen b;
  b.windows = [](auto) {};
  b.wia = [](auto) {};
  b.dnssd = [](auto, std::string) {};
  b.mdns = [](auto) {};
  b.printers = [](auto) {};
  b.proef = [](auto, std::string, Ipv4) {};
  b.mogelijkheden = [](auto, std::string) {};
  return b;
}

ZoekTermijnen korte_termijnen(std::chrono::milliseconds t) { return {t, t, t, t, t, t, t}; }

class ScannerZoeken : public ::testing::Test {
 protected:
  void SetUp() override { laad_instellingen(); }
  void TearDown() override {
    if (HasFailure()) std::cerr << logboek();
  }
  std::string logboek() {
    auto inhoud = lees_bestand(instellingen_map() / "logboek.txt");
    return inhoud ? *inhoud : "";
  }
  std::size_t keren(const std::string& wat) {
    std::string l = logboek();
    std::size_t n = 0;
    for (auto p = l.find(wat); p != std::string::npos; p = l.find(wat, p + 1)) ++n;
    return n;
  }
  TijdelijkeGegevensmap map_;
  std::shared_ptr<Zwijgers> zwijgers_ = std::make_shared<Zwijgers>();
};

}  // namespace

TEST_F(ScannerZoeken, NietsAntwoordtGeeftLegeLijstenEnEenTeLaatRegelPerBron) {
  const auto begin = Klok::now();
  auto r = zoek_scanners_met(zwijgende_bronnen(zwijgers_), korte_termijnen(40ms));
  EXPECT_LT(Klok::now() - begin, 2s);
  EXPECT_TRUE(r.scanners.empty());
  EXPECT_TRUE(r.zonder_scanner.empty());
  EXPECT_TRUE(r.printers.empty());
  for (std::string_view bron : {"_uscan._tcp", "_uscans._tcp", "_ipp._tcp", "_ipps._tcp", "_pdl-datastream._tcp",
                                "_printer._tcp", "mDNS", "printers", "scanners van Windows", "WIA"})
    EXPECT_EQ(keren("Scanners zoeken: " + std::string(bron) + " duurde te lang."), 1u) << bron;
  EXPECT_EQ(keren("eSCL-proef"), 0u);
  EXPECT_EQ(keren("ScannerCapabilities"), 0u);
  EXPECT_EQ(keren("Scanners gevonden:  | printers in Windows:  | eSCL in het netwerk:  | zonder scanner:  ("), 1u);
}

TEST_F(ScannerZoeken, EenBronDieSterftWachtNietTotZijnTermijn) {
  auto bronnen = zwijgende_bronnen(zwijgers_);
  bronnen.windows = [](auto) { throw std::runtime_error("stuk"); };
  bronnen.wia = [](auto zender) { zender.stuur(Fout("WIA.DeviceManager: 0x80040154 Klasse niet geregistreerd")); };
  auto termijnen = korte_termijnen(30ms);
  // Both end at once, and the search with them, far before their deadlines.
  // The deadlines are long and the bound loose, so that only a search that
  // waits for them fails, however slowly a loaded machine starts threads.
  termijnen.windows = termijnen.wia = 60s;
  const auto begin = Klok::now();
  zoek_scanners_met(bronnen, termijnen);
  EXPECT_LT(Klok::now() - begin, 30s);
  EXPECT_EQ(keren("Scanners zoeken: scanners van Windows duurde te lang."), 1u);
  EXPECT_EQ(keren("Scanners zoeken via WIA: WIA.DeviceManager: 0x80040154 Klasse niet geregistreerd"), 1u);
}

// Deadlines are fixed points from the start: waiting for one source counts
// against the next, and a message already waiting is taken after its time.
TEST_F(ScannerZoeken, TermijnenZijnVastePunten) {
  auto bronnen = zwijgende_bronnen(zwijgers_);
  // Within 4.5 s of the search's start would be in time; 4.5 s after the
  // search turned to it (at 4 s) would be too.
  // Seconds, not milliseconds: the printers' answer must be waiting when the
  // search turns to it, and under Wine on a loaded machine a source's thread
  // may start late.
  bronnen.mdns = [](auto zender) {
    std::this_thread::sleep_for(7s);
    zender.stuur({{"Laat", "http://10.0.0.1:80/eSCL", "10.0.0.1"}});
  };
  bronnen.printers = [](auto zender) { zender.stuur({{"Vroeg", {}}}); };
  auto termijnen = korte_termijnen(4s);
  termijnen.mdns = 4500ms;
  termijnen.printers = 10ms;  // passed long before the search turns to it, but the answer is waiting
  termijnen.windows = termijnen.wia = 10ms;
  auto r = zoek_scanners_met(bronnen, termijnen);
  EXPECT_EQ(keren("Scanners zoeken: mDNS duurde te lang."), 1u);
  EXPECT_EQ(keren("Scanners zoeken: printers duurde te lang."), 0u);
  EXPECT_EQ(r.printers, std::vector<std::string>{"Vroeg"});
  EXPECT_TRUE(r.scanners.empty());
}

TEST_F(ScannerZoeken, EenLateBronRaaktDeAfgelopenZoektochtNiet) {
  std::atomic<int> gestuurd = 0;
  auto bronnen = zwijgende_bronnen(zwijgers_);
  bronnen.windows = [&](auto zender) {
    std::this_thread::sleep_for(1500ms);
    zender.stuur(std::vector<Scanner>(1000, Scanner{ScannerSoort::Windows, "id", "Laat"}));
    ++gestuurd;
  };
  auto r = zoek_scanners_met(bronnen, korte_termijnen(20ms));
  EXPECT_TRUE(r.scanners.empty());
  while (gestuurd == 0) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(keren("Scanners zoeken: scanners van Windows duurde te lang."), 1u);
}

TEST_F(ScannerZoeken, VoegtBronnenSamenEnSnoeit) {
  std::mutex mutex;
  std::vector<std::string> gevraagd;
  ZoekBronnen b = stille_bronnen();
  b.windows = [](auto z) {
    z.stuur(std::vector<Scanner>{{ScannerSoort::Windows, "swd-1", "Alpha X20 series"}});
  };
  b.wia = [](auto z) {
    z.stuur(std::vector<WiaApparaat>{{"wia-1", "Alpha X20", true, false}, {"wia-2", "Beta Scan", false, true}});
  };
  b.dnssd = [](auto z, std::string soort) {
    std::vector<DnssdDienst> d;
    if (soort == "_uscan._tcp") d = {{"Gamma", "", {ip("10.0.0.5")}, 0}, {"Zonder adres", "", {}, 0}};
    if (soort == "_uscans._tcp")
      d = {{"Gamma", "/eSCL/", {ip("10.0.0.5")}, 0}, {"Delta", "/eSCL/", {ip("10.0.0.6")}, 0}};
    if (soort == "_ipp._tcp") d = {{"Kantoorprinter", "", {ip("10.0.0.9")}, 631}, {"Printer zonder adres", "", {}, 0}};
    z.stuur(std::move(d));
  };
  b.mdns = [](auto z) {
    z.stuur({{"Alpha X20", "http://10.0.0.7:80/eSCL", "10.0.0.7"}, {"Gamma", "http://10.0.0.5:8080/eSCL", "10.0.0.5"}});
  };
  b.printers = [](auto z) {
    z.stuur({{"Microsoft Print to PDF", {}},
             {"Kantoorprinter", {ip("10.0.0.9")}},
             {"Epsilon", {ip("10.0.0.10")}},
             {"Zeta", {ip("10.0.0.5")}}});
  };
  b.proef = [&](auto z, std::string naam, Ipv4 adres) {
    {
      std::lock_guard slot(mutex);
      gevraagd.push_back(naam + " " + ipv4_tekst(adres));
    }
    if (ipv4_tekst(adres) == "10.0.0.10") z.stuur(NetwerkScanner{naam, "http://10.0.0.10:80/eSCL", "10.0.0.10"});
    else z.stuur(std::nullopt);
  };
  b.mogelijkheden = [zwijgers = zwijgers_](auto z, std::string adres) {
    if (adres.starts_with("http://10.0.0.5")) z.stuur({true, true});
    else if (adres.starts_with("http://10.0.0.10")) z.stuur({false, true});
    else if (adres.starts_with("https://10.0.0.6")) zwijgers->houd(std::move(z));  // too late
    else z.stuur({false, false});
  };
  // The capability reads that answer have 20 s to start; the one held
  // silent is late after them.
  auto termijnen = korte_termijnen(5s);
  termijnen.mogelijkheden = 20s;
  auto r = zoek_scanners_met(b, termijnen);

  std::sort(gevraagd.begin(), gevraagd.end());  // the probes run side by side
  EXPECT_EQ(gevraagd, (std::vector<std::string>{"Epsilon 10.0.0.10", "Kantoorprinter 10.0.0.9"}));
  const std::vector<Scanner> verwacht = {
      {ScannerSoort::Windows, "swd-1", "Alpha X20 series", "http://10.0.0.7:80/eSCL", "wia-1", true, false},
      {ScannerSoort::Wia, "wia-2", "Beta Scan", std::nullopt, std::nullopt, false, true},
      {ScannerSoort::Escl, "http://10.0.0.5:80/eSCL", "Gamma (netwerk)", std::nullopt, std::nullopt, true, true},
      {ScannerSoort::Escl, "https://10.0.0.6:443/eSCL", "Delta (netwerk)", std::nullopt, std::nullopt, true, false},
      {ScannerSoort::Escl, "http://10.0.0.10:80/eSCL", "Epsilon (netwerk)", std::nullopt, std::nullopt, false, true},
  };
  EXPECT_EQ(r.scanners, verwacht);
  EXPECT_EQ(r.zonder_scanner, (std::vector<std::string>{"Kantoorprinter", "Printer zonder adres", "Zeta"}));
  EXPECT_EQ(r.printers, (std::vector<std::string>{"Kantoorprinter", "Epsilon", "Zeta"}));
  EXPECT_EQ(keren("Scanners zoeken: ScannerCapabilities duurde te lang."), 1u);
  EXPECT_EQ(keren("Scanners gevonden: Alpha X20 series, Beta Scan, Gamma (netwerk), Delta (netwerk), Epsilon "
                  "(netwerk) | printers in Windows: Microsoft Print to PDF, Kantoorprinter, Epsilon, Zeta | eSCL in "
                  "het netwerk: http://10.0.0.5:80/eSCL, http://10.0.0.7:80/eSCL, https://10.0.0.6:443/eSCL, "
                  "http://10.0.0.10:80/eSCL | zonder scanner: Kantoorprinter, Printer zonder adres, Zeta ("),
            1u);
}

TEST_F(ScannerZoeken, EenNetwerkscannerAlsReserveOfDubbelVoegtNietsToe) {
  ZoekBronnen b = stille_bronnen();
  b.windows = [](auto z) {
    z.stuur(std::vector<Scanner>{
        {ScannerSoort::Windows, "swd-1", "Alpha X20", "https://10.9.9.9:443/eSCL", std::nullopt, true, false}});
  };
  b.wia = [](auto z) { z.stuur(std::vector<WiaApparaat>{}); };
  b.mdns = [](auto z) {
    z.stuur({{"alpha x20", "http://10.0.0.7:80/eSCL", "10.0.0.7"},
             {"Omega", "http://10.0.0.8:80/eSCL", "10.0.0.8"},
             {"Omega", "http://10.0.0.11:80/eSCL", "10.0.0.11"}});
  };
  b.mogelijkheden = [](auto z, std::string) { z.stuur({true, false}); };
  auto r = zoek_scanners_met(b, korte_termijnen(5s));
  ASSERT_EQ(r.scanners.size(), 2u);
  EXPECT_EQ(r.scanners[0].reserve, "https://10.9.9.9:443/eSCL");
  EXPECT_EQ(r.scanners[1].id, "http://10.0.0.8:80/eSCL");
}

// Announcements are unauthenticated: a flood of them starts a bounded number
// of threads, and the logbook says how many were passed over.
TEST_F(ScannerZoeken, EenVloedVanAankondigingenStartHoogstens64Draden) {
  // Shared with the source threads: one that starts late must not count
  // into a test that has ended.
  struct Tellers {
    std::atomic<int> proeven = 0, lezingen = 0;
  };
  auto tel = std::make_shared<Tellers>();
  ZoekBronnen b = stille_bronnen();
  b.mdns = [](auto z) {
    std::vector<NetwerkScanner> veel;
    for (int i = 0; i < 3000; ++i) {
      std::string host = "10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
      char naam[16];
      std::snprintf(naam, sizeof naam, "S%04d", i);  // no name inside another
      veel.push_back({naam, "http://" + host + ":80/eSCL", host});
    }
    z.stuur(std::move(veel));
  };
  b.printers = [](auto z) {
    std::vector<PrinterAdressen> veel;
    for (int i = 0; i < 1000; ++i) veel.push_back({"P" + std::to_string(i), {Ipv4{10, 2, std::uint8_t(i / 250), std::uint8_t(i % 250 + 1)}}});
    z.stuur(std::move(veel));
  };
  b.proef = [tel](auto z, std::string, Ipv4) {
    ++tel->proeven;
    z.stuur(std::nullopt);
  };
  b.mogelijkheden = [tel](auto z, std::string) {
    ++tel->lezingen;
    z.stuur({true, false});
  };
  // The silent sources end after 10 s; the 64 probes and reads, each on a
  // thread of its own, get longer, as starting them on a loaded machine under
  // Wine can take more than that. They answer at once, so this costs nothing.
  ZoekTermijnen termijnen = korte_termijnen(10s);
  termijnen.proeven = termijnen.mogelijkheden = 60s;
  auto r = zoek_scanners_met(b, termijnen);
  // Every probe and read answers at once, so the search has had all 64 of
  // each; a 65th is given a second to show itself.
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(tel->proeven.load(), 64);
  EXPECT_EQ(tel->lezingen.load(), 64);
  EXPECT_EQ(r.scanners.size(), 64u);
  EXPECT_EQ(keren("Scanners zoeken: 936 printeradressen niet gevraagd (meer dan 64)."), 1u);
  EXPECT_EQ(keren("Scanners zoeken: 2936 netwerkscanners overgeslagen (meer dan 64)."), 1u);
}

TEST(ScannerNamen, ZelfdeScanner) {
  struct Geval {
    const char* a;
    const char* b;
    bool zelfde;
  };
  const Geval gevallen[] = {
      {"Alpha X20 Series", "alpha x20", true},
      {"Alpha X20", "alpha x20 (netwerk)", true},
      // Whole names: a name inside another is another device.
      {"Alpha X", "alpha x pro", false},
      {"Alpha X Pro", "alpha x", false},
      {"Alpha  X\tPro ", "alpha x pro", true},
      {"Alpha X20 series", "alpha x20", true},
      {"Beta", "alpha", false},
      {" series", "alpha", false},
      {"Alpha", " series", false},
      {"", "", false},
      {"ÉCLAIR 5", "éclair 5 (network)", true},
  };
  for (const auto& g : gevallen) EXPECT_EQ(zelfde_scanner(g.a, g.b), g.zelfde) << g.a << " / " << g.b;
  EXPECT_EQ(schoon_scannernaam("  Alpha series (netwerk) (network)\t"), "Alpha");
}
