#include "scannen/mdns.h"

#include <algorithm>
#include <thread>

#include "kern/achtergrondwerk.h"
#include "kern/logboek.h"
#include "kern/utf8.h"

namespace {

std::uint16_t lees16(std::span<const std::uint8_t> b, std::size_t pos) {
  return static_cast<std::uint16_t>((b[pos] << 8) | b[pos + 1]);
}

std::string als_tekst(std::span<const std::uint8_t> b, std::size_t begin, std::size_t einde) {
  return utf8::herstel(std::string_view(reinterpret_cast<const char*>(b.data()) + begin, einde - begin));
}

// The entry of a service, made when it is missing and there is room.
MdnsDienst* dienst(MdnsTabellen& t, const std::string& naam, bool https) {
  auto it = t.diensten.find(naam);
  if (it != t.diensten.end()) return &it->second;
  if (t.diensten.size() >= MDNS_MAX_ITEMS) {
    ++t.weggelaten;
    return nullptr;
  }
  MdnsDienst nieuw;
  nieuw.https = https;
  return &t.diensten.emplace(naam, std::move(nieuw)).first->second;
}

void lees_txt(MdnsDienst& d, std::span<const std::uint8_t> b, std::size_t begin, std::size_t einde) {
  std::size_t pos = begin;
  while (pos < einde) {
    std::size_t lengte = b[pos];
    std::size_t start = pos + 1;
    std::size_t stop = std::min(start + lengte, einde);
    pos = start + lengte;
    if (stop - start < 3 || b[start + 2] != '=') continue;
    if (b[start] == 'r' && b[start + 1] == 's') d.rs = als_tekst(b, start + 3, stop);
    else if (b[start] == 't' && b[start + 1] == 'y') d.ty = als_tekst(b, start + 3, stop);
  }
}

// Closes the socket of a query run on every way out.
struct Sok {
  std::intptr_t h;
  ~Sok() {
    if (h != -1) mdns_sluit(h);
  }
};

}  // namespace

std::string mdns_vraagbericht(std::string_view dienst) {
  std::string b{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  std::size_t begin = 0;
  while (begin <= dienst.size()) {
    std::size_t punt = dienst.find('.', begin);
    if (punt == std::string_view::npos) punt = dienst.size();
    std::string_view deel = dienst.substr(begin, punt - begin);
    b += static_cast<char>(deel.size());
    b += deel;
    begin = punt + 1;
  }
  b += std::string{0, 0, 0x0C, static_cast<char>(0x80), 0x01};
  return b;
}

std::optional<MdnsNaam> mdns_naam(std::span<const std::uint8_t> b, std::size_t pos) {
  std::string naam;
  bool eerste = true;
  std::optional<std::size_t> na;
  int sprongen = 0;
  while (pos < b.size()) {
    std::uint8_t lengte = b[pos];
    if (lengte == 0) return MdnsNaam{std::move(naam), na ? *na : pos + 1};
    if (lengte >= 0xC0) {
      if (pos + 1 >= b.size()) return std::nullopt;
      if (!na) na = pos + 2;
      if (++sprongen > MDNS_MAX_SPRONGEN) return std::nullopt;
      pos = (static_cast<std::size_t>(lengte & 0x3F) << 8) | b[pos + 1];
      continue;
    }
    if (pos + 1 + lengte > b.size()) return std::nullopt;
    if (!eerste) naam += '.';
    naam += als_tekst(b, pos + 1, pos + 1 + lengte);
    eerste = false;
    pos += 1 + lengte;
  }
  return std::nullopt;
}

void mdns_lees_bericht(MdnsTabellen& t, std::span<const std::uint8_t> b) {
  if (b.size() < 12) return;
  const std::size_t vragen = lees16(b, 4);
  const std::size_t records = std::size_t{lees16(b, 6)} + lees16(b, 8) + lees16(b, 10);
  std::size_t pos = 12;
  for (std::size_t i = 0; i < vragen; ++i) {
    auto naam = mdns_naam(b, pos);
    if (!naam) break;
    pos = naam->na + 4;
  }
  for (std::size_t i = 0; i < records; ++i) {
    auto eigenaar = mdns_naam(b, pos);
    if (!eigenaar) return;
    std::size_t p = eigenaar->na;
    if (p + 10 > b.size()) return;
    const std::uint16_t soort = lees16(b, p);
    const std::size_t lengte = lees16(b, p + 8);
    const std::size_t data = p + 10;
    if (data + lengte > b.size()) return;
    const bool https = eigenaar->naam.find("_uscans.") != std::string::npos;
    switch (soort) {
      case 1:  // A
        if (lengte != 4) break;
        if (t.hostadressen.contains(eigenaar->naam) || t.hostadressen.size() < MDNS_MAX_ITEMS)
          t.hostadressen[eigenaar->naam] = Ipv4{b[data], b[data + 1], b[data + 2], b[data + 3]};
        else
          ++t.weggelaten;
        break;
      case 12:  // PTR
        if (auto instantie = mdns_naam(b, data)) dienst(t, instantie->naam, https);
        break;
      case 16:  // TXT
        if (auto* d = dienst(t, eigenaar->naam, https)) lees_txt(*d, b, data, data + lengte);
        break;
      case 33:  // SRV: port at offset 4, target at 6 (a short record may borrow the next bytes)
        if (data + 6 > b.size()) break;
        if (auto* d = dienst(t, eigenaar->naam, https)) {
          d->poort = lees16(b, data + 4);
          if (auto doel = mdns_naam(b, data + 6)) d->doel = std::move(doel->naam);
        }
        break;
      default:
        break;
    }
    pos = data + lengte;
  }
}

std::string escl_basisadres(bool https, const Ipv4& host, std::uint16_t poort, std::string_view rs) {
  while (!rs.empty() && rs.front() == '/') rs.remove_prefix(1);
  while (!rs.empty() && rs.back() == '/') rs.remove_suffix(1);
  std::string pad = rs.empty() ? "eSCL" : std::string(rs);
  return std::string(https ? "https" : "http") + "://" + ipv4_tekst(host) + ":" + std::to_string(poort) + "/" + pad;
}

std::vector<NetwerkScanner> mdns_resultaten(const MdnsTabellen& t) {
  struct Gekozen {
    std::string naam;
    const MdnsDienst* dienst;
    Ipv4 adres;
  };
  std::vector<Gekozen> gekozen;
  for (const auto& [instantie, d] : t.diensten) {
    if (d.poort == 0) continue;
    auto adres = t.hostadressen.find(d.doel);
    if (adres == t.hostadressen.end()) continue;
    std::string naam = d.ty;
    if (naam.empty()) naam = instantie.substr(0, instantie.find("._"));
    auto zelfde = std::find_if(gekozen.begin(), gekozen.end(), [&](const Gekozen& g) { return g.naam == naam; });
    if (zelfde == gekozen.end()) gekozen.push_back({std::move(naam), &d, adres->second});
    else if (!d.https && zelfde->dienst->https) *zelfde = {std::move(naam), &d, adres->second};
  }
  std::vector<NetwerkScanner> uit;
  for (const auto& g : gekozen)
    uit.push_back({g.naam, escl_basisadres(g.dienst->https, g.adres, g.dienst->poort, g.dienst->rs), ipv4_tekst(g.adres)});
  return uit;
}

std::vector<NetwerkScanner> mdns_vraag_naar(std::optional<Ipv4> adapter, const Ipv4& doel, std::uint16_t poort) {
  Sok sok{mdns_open(adapter)};
  if (sok.h == -1) return {};
  for (std::string_view dienst : {"_uscan._tcp.local", "_uscans._tcp.local"})
    mdns_stuur(sok.h, mdns_vraagbericht(dienst), doel, poort);
  const auto begin = std::chrono::steady_clock::now();
  std::vector<std::uint8_t> buffer(MDNS_BUFFER);
  MdnsTabellen tabellen;
  while (std::chrono::steady_clock::now() - begin < MDNS_VENSTER) {
    auto n = mdns_ontvang(sok.h, buffer);
    if (!n || *n < 12) continue;
    mdns_lees_bericht(tabellen, std::span<const std::uint8_t>(buffer.data(), *n));
  }
  if (tabellen.weggelaten > 0)
    logboek_regel("mDNS: " + std::to_string(tabellen.weggelaten) + " antwoorden weggelaten (meer dan " +
                  std::to_string(MDNS_MAX_ITEMS) + " diensten of adressen).");
  return mdns_resultaten(tabellen);
}

std::vector<NetwerkScanner> mdns_vraag(std::optional<Ipv4> adapter) {
  return mdns_vraag_naar(adapter, MDNS_GROEP, MDNS_POORT);
}

void mdns_zoeken(Zender<std::vector<NetwerkScanner>> zender) {
  werkdraad_begint();
  std::vector<std::optional<Ipv4>> adressen;
  for (const auto& a : mdns_adapteradressen()) adressen.emplace_back(a);
  if (adressen.empty()) adressen.emplace_back(std::nullopt);

  std::vector<std::vector<NetwerkScanner>> lijsten(adressen.size());
  std::vector<std::thread> draden;
  struct Wachter {
    std::vector<std::thread>& draden;
    ~Wachter() {
      for (auto& d : draden)
        if (d.joinable()) d.join();
    }
  } wachter{draden};
  for (std::size_t i = 0; i < adressen.size(); ++i) {
    draden.emplace_back([&lijsten, &adressen, i] {
      try {
        lijsten[i] = mdns_vraag(adressen[i]);
      } catch (...) {
        lijsten[i].clear();  // an internal failure of one run loses only its own list
      }
    });
  }
  for (auto& d : draden) d.join();
  std::vector<NetwerkScanner> alles;
  for (auto& lijst : lijsten) alles.insert(alles.end(), lijst.begin(), lijst.end());
  zender.stuur(std::move(alles));
}
