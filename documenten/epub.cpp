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

}  // namespace

std::string epub_hoofdstukpad(std::string_view basismap, std::string_view href) {
  auto hekje = href.find('#');
  if (hekje != std::string_view::npos) href = href.substr(0, hekje);
  return normaliseer(std::string(basismap) + utf8::vervang_alle(href, "%20", " "));
}

Resultaat<Document> epub_uit_bytes(std::string bytes, std::string_view titel) {
  return lees_pakketbytes(std::move(bytes), titel, epub_uit_pakket);
}

Resultaat<Document> epub_uit_pakket(const zip::Archief& archief, std::string_view titel) {

  if (zip::zoek(archief, "META-INF/encryption.xml")) {
    auto versleuteling = pakketdeel_als_tekst(archief, "META-INF/encryption.xml");
    if (versleuteling && versleuteling->find("EncryptedData") != std::string::npos)
      return Fout(tekst("LezenEpubBeveiligd"));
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
