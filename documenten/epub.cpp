// E-books: the container, the package document's manifest and spine, and
// every chapter of the reading order through the HTML reader.

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "documenten/formaten.h"
#include "documenten/html.h"
#include "documenten/lezers.h"
#include "documenten/pakket.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"
#include "kern/xml.h"

namespace {

bool is_tag(const xml::Gebeurtenis& g) { return g.soort == xml::Soort::Start || g.soort == xml::Soort::Leeg; }

std::string normaliseer(std::string_view pad) {
  std::vector<std::string_view> delen;
  std::size_t pos = 0;
  while (pos <= pad.size()) {
    auto streep = pad.find('/', pos);
    auto eind = streep == std::string_view::npos ? pad.size() : streep;
    auto deel = pad.substr(pos, eind - pos);
    if (deel == "..") {
      if (!delen.empty()) delen.pop_back();
    } else if (!deel.empty() && deel != ".") {
      delen.push_back(deel);
    }
    if (streep == std::string_view::npos) break;
    pos = streep + 1;
  }
  std::string uit;
  for (auto d : delen) {
    if (!uit.empty()) uit += '/';
    uit += d;
  }
  return uit;
}

// "%XX" as the byte it stands for; a "%" without two hexadecimal digits stays.
std::string zonder_procenttekens(std::string_view s) {
  std::string uit;
  uit.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      int h = utf8::hexcijfer(s[i + 1]), l = utf8::hexcijfer(s[i + 2]);
      if (h >= 0 && l >= 0) {
        uit.push_back(static_cast<char>(h * 16 + l));
        i += 2;
        continue;
      }
    }
    uit.push_back(s[i]);
  }
  return uit;
}

// The two font-obfuscation methods: they hide embedded fonts from copying,
// not the text, and need no key the reader lacks.
bool is_lettertype_verhulling(std::string_view methode) {
  return methode == "http://www.idpf.org/2008/embedding" || methode == "http://ns.adobe.com/pdf/enc#RC";
}

// True when the book's encryption.xml encrypts anything by another method
// than font obfuscation (or names no method at all).
bool is_beveiligd(std::string_view versleuteling) {
  if (versleuteling.find("EncryptedData") == std::string_view::npos) return false;
  bool in_gegevens = false, methode_gezien = false;
  auto lezer = xml::maak_lezer(versleuteling);
  while (true) {
    auto g = xml::volgende(lezer);
    if (!g) return true;
    if (g->soort == xml::Soort::EindeInvoer) return in_gegevens;
    auto naam = xml::lokale_naam(g->naam);
    if (naam == "EncryptedData") {
      if (g->soort == xml::Soort::Start) {
        in_gegevens = true;
        methode_gezien = false;
      } else if (g->soort == xml::Soort::Eind) {
        if (!methode_gezien) return true;
        in_gegevens = false;
      } else {
        return true;
      }
    } else if (in_gegevens && is_tag(*g) && naam == "EncryptionMethod") {
      // Only the data's own method counts, not that of a key inside.
      auto methode = xml::attribuut(*g, "Algorithm");
      if (!methode_gezien && (!methode || !is_lettertype_verhulling(utf8::knip(*methode)))) return true;
      methode_gezien = true;
    }
  }
}

}  // namespace

std::string epub_hoofdstukpad(std::string_view basismap, std::string_view href) {
  auto hekje = href.find('#');
  if (hekje != std::string_view::npos) href = href.substr(0, hekje);
  return normaliseer(std::string(basismap) + zonder_procenttekens(href));
}

Resultaat<Document> epub_uit_bytes(std::string bytes, std::string_view titel) {
  return lees_pakketbytes(std::move(bytes), titel, epub_uit_pakket);
}

Resultaat<Document> epub_uit_pakket(const zip::Archief& archief, std::string_view titel) {

  if (zip::zoek(archief, "META-INF/encryption.xml")) {
    auto versleuteling = pakketdeel_als_tekst(archief, "META-INF/encryption.xml");
    if (versleuteling && is_beveiligd(*versleuteling)) return Fout(tekst("LezenEpubBeveiligd"));
  }

  auto container = pakketdeel_als_tekst(archief, "META-INF/container.xml");
  if (!container) return Fout(container.error());
  std::optional<std::string> pakketpad;
  {
    auto lezer = xml::maak_lezer(*container);
    while (!pakketpad) {
      auto g = xml::volgende(lezer);
      if (!g || g->soort == xml::Soort::EindeInvoer) return Fout(kapot_tekst());
      if (is_tag(*g) && xml::lokale_naam(g->naam) == "rootfile") pakketpad = xml::attribuut(*g, "full-path");
    }
  }
  auto streep = pakketpad->rfind('/');
  std::string basismap = streep == std::string::npos ? "" : pakketpad->substr(0, streep + 1);

  auto opf = pakketdeel_als_tekst(archief, *pakketpad);
  if (!opf) return Fout(opf.error());
  std::string boektitel;
  bool in_titel = false;
  std::vector<std::pair<std::string, std::string>> manifest;
  std::vector<std::string> spine;
  {
    auto lezer = xml::maak_lezer(*opf);
    while (true) {
      auto g = xml::volgende(lezer);
      if (!g || g->soort == xml::Soort::EindeInvoer) break;
      auto naam = xml::lokale_naam(g->naam);
      if (g->soort == xml::Soort::Start && naam == "title" && boektitel.empty()) {
        in_titel = true;
      } else if (g->soort == xml::Soort::Eind && naam == "title") {
        in_titel = false;
      } else if (g->soort == xml::Soort::Tekst && in_titel) {
        if (auto t = xml::tekst(*g)) boektitel += *t;
      } else if (is_tag(*g) && naam == "item") {
        auto id = xml::attribuut(*g, "id");
        auto href = xml::attribuut(*g, "href");
        if (id && href) manifest.emplace_back(std::move(*id), std::move(*href));
      } else if (is_tag(*g) && naam == "itemref") {
        if (auto idref = xml::attribuut(*g, "idref")) spine.push_back(std::move(*idref));
      }
    }
  }

  auto bouwer = nieuw_document(titel);
  auto boek = utf8::knip(boektitel);
  if (!boek.empty()) {
    auto klein = unicode::kleine_letters(boek);
    if (klein != "untitled" && klein != "unknown title" && klein != "onbekende titel") voeg_kop_toe(bouwer, boek);
  }
  // Books often point at several places in one file (a section per entry,
  // each with its own fragment); every file is read once, at its first place
  // in the reading order, or the book would be read out several times over.
  std::set<std::string> gezien;
  std::uint32_t gelezen = 0;
  for (const auto& idref : spine) {
    auto item = std::find_if(manifest.begin(), manifest.end(), [&](const auto& m) { return m.first == idref; });
    if (item == manifest.end()) continue;
    auto pad = epub_hoofdstukpad(basismap, item->second);
    if (!gezien.insert(pad).second) continue;
    auto hoofdstuk = pakketdeel_als_tekst(archief, pad);
    if (!hoofdstuk) continue;
    html_naar_tekst(bouwer, *hoofdstuk);
    ++gelezen;
  }
  if (gelezen == 0) return Fout(kapot_tekst());
  return document_klaar(std::move(bouwer));
}
