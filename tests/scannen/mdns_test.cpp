// The mDNS client: the questions it sends, the names and records it reads
// from answers (broken ones included), and what it makes of them.
#include "scannen/mdns.h"

#include <gtest/gtest.h>

#include "tests/scannen/dns_bouwer.h"

namespace {

std::span<const std::uint8_t> als_span(const std::vector<std::uint8_t>& b) { return {b.data(), b.size()}; }

// A complete announcement of one scanner.
void kondig_aan(DnsBouwer& m, const std::string& instantie, const std::string& dienst, const std::string& host,
                std::uint16_t poort, const std::vector<std::string>& txt, Ipv4 adres) {
  m.ptr(dienst, instantie + "." + dienst);
  m.srv(instantie + "." + dienst, poort, host);
  m.txt(instantie + "." + dienst, txt);
  m.a(host, adres);
}

std::vector<NetwerkScanner> lees(const std::vector<std::vector<std::uint8_t>>& berichten) {
  MdnsTabellen t;
  for (const auto& b : berichten) mdns_lees_bericht(t, als_span(b));
  return mdns_resultaten(t);
}

}  // namespace

TEST(MdnsVraag, EenPtrVraagMetUnicastBit) {
  const std::string v = mdns_vraagbericht("_uscan._tcp.local");
  EXPECT_EQ(v.size(), 35u);
  EXPECT_EQ(mdns_vraagbericht("_uscans._tcp.local").size(), 36u);
  EXPECT_EQ(v, std::string("\0\0\0\0\0\1\0\0\0\0\0\0\6_uscan\4_tcp\5local\0\0\x0c\x80\1", 35));
}

TEST(MdnsLezen, EenAankondigingWordtEenScanner) {
  DnsBouwer m;
  kondig_aan(m, "Kantoor", "_uscan._tcp.local", "kantoor.local", 8080, {"txtvers=1", "rs=/eSCL/", "ty=Alpha X20"},
             {10, 0, 0, 5});
  EXPECT_EQ(lees({m.klaar()}), (std::vector<NetwerkScanner>{{"Alpha X20", "http://10.0.0.5:8080/eSCL", "10.0.0.5"}}));
}

TEST(MdnsLezen, RecordsUitVerschillendeBerichtenKomenSamen) {
  DnsBouwer eerste, tweede;
  eerste.ptr("_uscans._tcp.local", "Hal._uscans._tcp.local");
  eerste.srv("Hal._uscans._tcp.local", 443, "hal.local");
  tweede.a("hal.local", {192, 168, 1, 9});
  tweede.txt("Hal._uscans._tcp.local", {"rs="});
  EXPECT_EQ(lees({eerste.klaar(), tweede.klaar()}),
            (std::vector<NetwerkScanner>{{"Hal", "https://192.168.1.9:443/eSCL", "192.168.1.9"}}));
}

TEST(MdnsLezen, ZelfdeNaamOverHttpEnHttpsGeeftDeHttpDienst) {
  DnsBouwer m;
  kondig_aan(m, "S1", "_uscans._tcp.local", "s.local", 443, {"ty=Beta"}, {10, 0, 0, 6});
  kondig_aan(m, "S2", "_uscan._tcp.local", "s.local", 80, {"ty=Beta", "rs=eSCL2"}, {10, 0, 0, 6});
  EXPECT_EQ(lees({m.klaar()}), (std::vector<NetwerkScanner>{{"Beta", "http://10.0.0.6:80/eSCL2", "10.0.0.6"}}));
}

TEST(MdnsLezen, ZonderPoortOfAdresGeenScanner) {
  DnsBouwer m;
  kondig_aan(m, "Nul", "_uscan._tcp.local", "nul.local", 0, {}, {10, 0, 0, 7});
  m.ptr("_uscan._tcp.local", "Zes._uscan._tcp.local");
  m.srv("Zes._uscan._tcp.local", 80, "alleen-ipv6.local");
  m.record("alleen-ipv6.local", 28, std::vector<std::uint8_t>(16, 1));
  m.record("alleen-ipv6.local", 1, {10, 0, 0});  // an A record of three bytes
  EXPECT_TRUE(lees({m.klaar()}).empty());
}

// A pointer loop ends the message, and only at the place where it is.
TEST(MdnsLezen, KapotteNamenVerliezenAlleenHetOngelezeneDeel) {
  DnsBouwer m;
  kondig_aan(m, "Goed", "_uscan._tcp.local", "goed.local", 80, {"ty=Goed"}, {10, 0, 0, 8});
  // PTR whose data name points at itself: ignored, reading goes on.
  m.ptr_lus("_uscan._tcp.local");
  // SRV whose target loops: the port is set, the earlier target stays.
  m.srv_lus("Goed._uscan._tcp.local", 81);
  // An owner name that loops: the rest of the message is dropped.
  m.eigenaar_lus();
  m.a("goed.local", {10, 0, 0, 99});
  EXPECT_EQ(lees({m.klaar()}), (std::vector<NetwerkScanner>{{"Goed", "http://10.0.0.8:81/eSCL", "10.0.0.8"}}));
}

TEST(MdnsLezen, TxtVoorbijHetRecordWordtAfgekapt) {
  DnsBouwer m;
  kondig_aan(m, "T", "_uscan._tcp.local", "t.local", 80, {}, {10, 0, 0, 3});
  // One string that claims 40 bytes in a record of 8: "ty=Kort" is kept.
  m.record("T._uscan._tcp.local", 16, {40, 't', 'y', '=', 'K', 'o', 'r', 't'});
  EXPECT_EQ(lees({m.klaar()}).at(0).naam, "Kort");
}

TEST(MdnsLezen, TellingenEnLengtesVoorbijHetBericht) {
  DnsBouwer m;
  kondig_aan(m, "C", "_uscan._tcp.local", "c.local", 80, {"ty=Cee"}, {10, 0, 0, 4});
  auto b = m.klaar();
  for (std::size_t i : {6u, 8u, 10u}) b[i] = b[i + 1] = 0xFF;  // counts far beyond the records
  EXPECT_EQ(lees({b}).size(), 1u);
  // Every shorter piece of the message reads without going past its end.
  for (std::size_t n = 0; n < b.size(); ++n) {
    MdnsTabellen t;
    mdns_lees_bericht(t, std::span<const std::uint8_t>(b.data(), n));
  }
  // An SRV record of 2 bytes at the very end of a message.
  DnsBouwer kort;
  kort.ptr("_uscan._tcp.local", "K._uscan._tcp.local");
  kort.record("K._uscan._tcp.local", 33, {0, 0});
  auto k = kort.klaar();
  MdnsTabellen t;
  mdns_lees_bericht(t, std::span<const std::uint8_t>(k.data(), k.size()));
  EXPECT_TRUE(mdns_resultaten(t).empty());
}

TEST(MdnsNaam, VolgtHoogstensTwintigSprongen) {
  // "a" at 0, then a chain of pointers each pointing at the one before.
  for (int sprongen : {1, 20, 21}) {
    std::vector<std::uint8_t> b = {1, 'a', 0};
    std::size_t vorige = 0;
    for (int i = 0; i < sprongen; ++i) {
      std::size_t hier = b.size();
      b.push_back(0xC0);
      b.push_back(static_cast<std::uint8_t>(vorige));
      vorige = hier;
    }
    auto naam = mdns_naam(als_span(b), vorige);
    EXPECT_EQ(naam.has_value(), sprongen <= 20) << sprongen;
    if (naam) {
      EXPECT_EQ(naam->naam, "a");
      EXPECT_EQ(naam->na, vorige + 2);
    }
  }
  const std::vector<std::uint8_t> zonder_einde = {3, 'a', 'b', 'c'};
  EXPECT_FALSE(mdns_naam(als_span(zonder_einde), 0).has_value());
  const std::vector<std::uint8_t> ongeldig = {2, 0xFF, 'x', 0};
  EXPECT_EQ(mdns_naam(als_span(ongeldig), 0)->naam, "\xEF\xBF\xBDx");
  const std::vector<std::uint8_t> leeg = {0};
  EXPECT_EQ(mdns_naam(als_span(leeg), 0)->naam, "");
}

TEST(EsclBasisadres, PadZonderSchuinstrepen) {
  EXPECT_EQ(escl_basisadres(false, {10, 0, 0, 1}, 80, "/eSCL/"), "http://10.0.0.1:80/eSCL");
  EXPECT_EQ(escl_basisadres(true, {10, 0, 0, 1}, 443, "//"), "https://10.0.0.1:443/eSCL");
  EXPECT_EQ(escl_basisadres(false, {10, 0, 0, 1}, 8080, "scan/v2/"), "http://10.0.0.1:8080/scan/v2");
}

// A flood beyond the bound: what is left out is counted, what was kept stays.
TEST(MdnsLezen, VoorbijDeGrensWordtGeteld) {
  DnsBouwer m;
  for (int i = 0; i < 300; ++i) m.ptr("_uscan._tcp.local", "S" + std::to_string(i) + "._uscan._tcp.local");
  for (int i = 0; i < 260; ++i) m.a("h" + std::to_string(i) + ".local", {10, 0, 0, 1});
  m.a("h0.local", {10, 0, 0, 2});  // a known host is updated, not left out
  MdnsTabellen t;
  const auto bericht = m.klaar();
  mdns_lees_bericht(t, als_span(bericht));
  EXPECT_EQ(t.diensten.size(), MDNS_MAX_ITEMS);
  EXPECT_EQ(t.hostadressen.size(), MDNS_MAX_ITEMS);
  EXPECT_EQ(t.weggelaten, 44u + 4u);
}
