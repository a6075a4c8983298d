// Word 97-2003 documents: the text of the piece table, fields reduced to
// their results and table cells joined into rows. Every offset and length
// in the file is checked before use; a damaged file gives "LezenKapot".

#include <algorithm>
#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "documenten/formaten.h"
#include "documenten/lezers.h"
#include "documenten/samengesteld.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

namespace {

constexpr std::uint64_t FIB_LENGTE = 0x01AA;

char32_t cp1252_teken(std::uint8_t b) {
  switch (b) {
    case 0x80: return 0x20AC;
    case 0x82: return 0x201A;
    case 0x84: return 0x201E;
    case 0x85: return 0x2026;
    case 0x91: return 0x2018;
    case 0x92: return 0x2019;
    case 0x93: return 0x201C;
    case 0x94: return 0x201D;
    case 0x95: return 0x2022;
    case 0x96: return 0x2013;
    case 0x97: return 0x2014;
    case 0x99: return 0x2122;
    default: return b;
  }
}

std::span<const std::uint8_t> als_bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The text of all pieces as code points.
Resultaat<std::vector<char32_t>> stukken_tekst(std::span<const std::uint8_t> wd, std::span<const std::uint8_t> tabel) {
  auto fc_clx = lees_u32(wd, 0x01A2);
  auto lcb_clx = lees_u32(wd, 0x01A6);
  if (!fc_clx || !lcb_clx || *lcb_clx == 0) return Fout(kapot_tekst());
  if (std::uint64_t{*fc_clx} + *lcb_clx > tabel.size()) return Fout(kapot_tekst());
  auto clx = tabel.subspan(*fc_clx, *lcb_clx);

  std::uint64_t pos = 0;
  while (pos < clx.size() && clx[pos] == 0x01) {
    auto l = lees_u16(clx, pos + 1);
    if (!l) return Fout(kapot_tekst());
    pos += 3 + std::uint64_t{*l};
  }
  if (pos >= clx.size() || clx[pos] != 0x02) return Fout(kapot_tekst());
  auto lcb = lees_u32(clx, pos + 1);
  if (!lcb) return Fout(kapot_tekst());
  pos += 5;
  std::uint64_t s = std::min<std::uint64_t>(*lcb, clx.size() - pos);
  auto lijst = clx.subspan(pos, s);
  if (s < 4) return Fout(kapot_tekst());
  std::uint64_t n = (s - 4) / 12;
  if ((n + 1) * 4 + n * 8 > s) return Fout(kapot_tekst());

  // Pieces of a sound file do not overlap, so their text is never much longer
  // than the stream; a piece table that names the same bytes over and over is
  // damaged and would otherwise blow the text up without bound.
  const std::uint64_t max_tekens = 2 * std::uint64_t{wd.size()} + (1u << 20);
  std::vector<char32_t> tekst;
  std::uint64_t totaal = 0;
  for (std::uint64_t i = 0; i < n; ++i) {
    std::uint32_t cp0 = *lees_u32(lijst, i * 4), cp1 = *lees_u32(lijst, (i + 1) * 4);
    totaal += cp1 < cp0 ? 0 : cp1 - cp0;
  }
  tekst.reserve(std::min(totaal, max_tekens));
  for (std::uint64_t i = 0; i < n; ++i) {
    std::uint32_t cp0 = *lees_u32(lijst, i * 4), cp1 = *lees_u32(lijst, (i + 1) * 4);
    std::uint64_t aantal = cp1 < cp0 ? 0 : cp1 - cp0;
    std::uint32_t fc = *lees_u32(lijst, (n + 1) * 4 + i * 8 + 2);
    if (fc & 0x40000000u) {
      std::uint64_t begin = (fc & 0x3FFFFFFFu) / 2;
      if (begin + aantal > wd.size()) continue;
      if (tekst.size() + aantal > max_tekens) return Fout(kapot_tekst());
      for (std::uint64_t k = 0; k < aantal; ++k) tekst.push_back(cp1252_teken(wd[begin + k]));
    } else {
      std::uint64_t begin = fc;
      if (aantal == 0 || begin + 2 * aantal > wd.size()) continue;
      if (tekst.size() + aantal > max_tekens) return Fout(kapot_tekst());
      for (std::uint64_t k = 0; k < aantal; ++k) {
        char32_t c = static_cast<char32_t>(wd[begin + 2 * k] | wd[begin + 2 * k + 1] << 8);
        if (c >= 0xD800 && c <= 0xDBFF && k + 1 < aantal) {
          char32_t laag = static_cast<char32_t>(wd[begin + 2 * k + 2] | wd[begin + 2 * k + 3] << 8);
          if (laag >= 0xDC00 && laag <= 0xDFFF) {
            tekst.push_back(0x10000 + ((c - 0xD800) << 10) + (laag - 0xDC00));
            ++k;
            continue;
          }
        }
        // An unpaired surrogate is no character.
        tekst.push_back(c >= 0xD800 && c <= 0xDFFF ? utf8::VERVANGTEKEN : c);
      }
    }
  }
  return tekst;
}

std::string voeg_samen(const std::vector<std::string>& cellen, bool lege_ook) {
  std::string uit;
  bool eerste = true;
  for (const auto& c : cellen) {
    if (!lege_ook && c.empty()) continue;
    if (!eerste) uit += " | ";
    uit += c;
    eerste = false;
  }
  return uit;
}

}  // namespace

Resultaat<const char*> word97_tabelstroom(std::span<const std::uint8_t> wd) {
  if (wd.size() < FIB_LENGTE) return Fout(kapot_tekst());
  std::uint8_t vlaggen = wd[0x000B];
  if (vlaggen & 0x01) return Fout(tekst("LezenWachtwoord"));
  return (vlaggen & 0x02) ? "1Table" : "0Table";
}

Resultaat<Document> word97_uit_stromen(std::span<const std::uint8_t> wd, std::span<const std::uint8_t> tabel,
                                       std::string_view titel) {
  auto naam = word97_tabelstroom(wd);
  if (!naam) return Fout(naam.error());
  auto tekens = stukken_tekst(wd, tabel);
  if (!tekens) return Fout(tekens.error());

  auto bouwer = nieuw_document(titel);
  std::string alinea;
  std::vector<std::string> cellen;
  std::int32_t velddiepte = 0;
  char32_t vorige = ' ';
  for (char32_t c : *tekens) {
    if (c == 0x13) {
      if (velddiepte < INT32_MAX) ++velddiepte;
    } else if (c == 0x14 || c == 0x15) {
      velddiepte = 0;
    } else if (velddiepte > 0) {
      // the field's instruction
    } else if (c == 0x01 || c == 0x02 || c == 0x05 || c == 0x08) {
      // anchors of pictures, notes and drawings
    } else if (c == 0x07) {
      auto geknipt = utf8::knip(alinea);
      if (vorige != 0x07 || !geknipt.empty()) {
        cellen.emplace_back(geknipt);
        alinea.clear();
      } else {
        voeg_alinea_toe(bouwer, voeg_samen(cellen, false));
        cellen.clear();
        alinea.clear();
      }
    } else if (c == 0x0B) {
      alinea += "\r\n";
    } else if (c == 0x0D && !cellen.empty()) {
      alinea += ' ';
    } else if (c == 0x0D || c == 0x0C) {
      voeg_alinea_toe(bouwer, alinea);
      alinea.clear();
    } else {
      utf8::voeg_toe(alinea, c);
    }
    vorige = c;
  }
  if (!cellen.empty()) voeg_alinea_toe(bouwer, voeg_samen(cellen, true));
  voeg_alinea_toe(bouwer, alinea);
  return document_klaar(std::move(bouwer));
}

Resultaat<Document> word97_uit_bytes(std::string bytes, std::string_view titel) {
  auto bestand = samengesteld::open_samengesteld(std::move(bytes));
  if (!bestand) return Fout(als_kapot(bestand.error()));
  const auto* wd_item = samengesteld::zoek(*bestand, "WordDocument");
  if (!wd_item || !wd_item->is_stroom) return Fout(kapot_tekst());
  auto wd = samengesteld::lees_stroom(*bestand, *wd_item);
  if (!wd) return Fout(wd.error());
  auto naam = word97_tabelstroom(als_bytes(*wd));
  if (!naam) return Fout(naam.error());
  const auto* tabel_item = samengesteld::zoek(*bestand, *naam);
  if (!tabel_item || !tabel_item->is_stroom) return Fout(kapot_tekst());
  auto tabel = samengesteld::lees_stroom(*bestand, *tabel_item);
  if (!tabel) return Fout(tabel.error());
  return word97_uit_stromen(als_bytes(*wd), als_bytes(*tabel), titel);
}
