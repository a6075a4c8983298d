#include "vensters/delen/regels.h"

#include <algorithm>
#include <charconv>

#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

int geldige_dpi(int dpi) { return dpi < 1 ? 96 : dpi; }

int schaal(int v, int dpi) {
  long long d = geldige_dpi(dpi);
  return static_cast<int>((static_cast<long long>(v) * d + 48) / 96);
}

int letterhoogte(int punten, int dpi) {
  long long d = geldige_dpi(dpi);
  return -static_cast<int>((static_cast<long long>(punten) * d + 36) / 72);
}

Tegelplaatsen tegels_indelen(int client_breedte, int dpi) {
  const int m = schaal(32, dpi);
  const int boven = schaal(140, dpi) + schaal(32, dpi);
  const int beschikbaar = client_breedte - 2 * m;
  Tegelplaatsen p;
  if (beschikbaar < schaal(720, dpi)) {
    const int b = std::max(schaal(200, dpi), beschikbaar);
    const int h = schaal(180, dpi);
    const int tussen = (32 * geldige_dpi(dpi) + 48) / 192;
    p.gestapeld = true;
    p.lezen = {m, boven, b, h};
    p.controleren = {m, boven + h + tussen, b, h};
    return p;
  }
  const int b = std::min((beschikbaar - m) / 2, schaal(500, dpi));
  const int h = schaal(210, dpi);
  const int x1 = (client_breedte - (m + 2 * b)) / 2;
  p.lezen = {x1, boven, b, h};
  p.controleren = {x1 + b + m, boven, b, h};
  return p;
}

Rechthoek tekstvenster_plaats(const Rechthoek& eigenaar, int dpi) {
  const int b = std::min(schaal(820, dpi), eigenaar.breedte);
  const int h = std::min(schaal(640, dpi), eigenaar.hoogte);
  return {eigenaar.x + (eigenaar.breedte - b) / 2, eigenaar.y + (eigenaar.hoogte - h) / 2, b, h};
}

TekstvensterIndeling tekstvenster_indelen(int breedte, int hoogte, int dpi) {
  const int m = schaal(16, dpi);
  const int kop = schaal(36, dpi);
  const int knop_h = schaal(44, dpi);
  const int knop_b = schaal(140, dpi);
  TekstvensterIndeling i;
  i.label = {m, m, breedte - 2 * m, kop};
  i.tekstvak = {m, m + kop, breedte - 2 * m, hoogte - kop - knop_h - 3 * m};
  i.sluitknop = {breedte - m - knop_b, hoogte - m - knop_h, knop_b, knop_h};
  return i;
}

Rechthoek keuzevenster_plaats(Keuzesoort soort, std::size_t velden, const Rechthoek& eigenaar, int dpi) {
  int b = 0, h = 0;
  switch (soort) {
    case Keuzesoort::Lijst:
      b = schaal(520, dpi);
      h = schaal(480, dpi);
      break;
    case Keuzesoort::Invoer:
      b = schaal(520, dpi);
      h = schaal(220, dpi);
      break;
    case Keuzesoort::Formulier:
      b = schaal(640, dpi);
      h = schaal(150, dpi) + schaal(60, dpi) + static_cast<int>(velden) * schaal(44, dpi);
      break;
  }
  const int x = eigenaar.x + (eigenaar.breedte - b) / 2;
  const int y = soort == Keuzesoort::Formulier ? eigenaar.y + std::max(0, (eigenaar.hoogte - h) / 2)
                                               : eigenaar.y + (eigenaar.hoogte - h) / 3;
  return {x, y, b, h};
}

Rechthoek binnen_werkgebied(Rechthoek p, const Rechthoek& werk) {
  if (werk.breedte <= 0 || werk.hoogte <= 0) return p;
  p.breedte = std::min(p.breedte, werk.breedte);
  p.hoogte = std::min(p.hoogte, werk.hoogte);
  p.x = std::clamp(p.x, werk.x, werk.x + werk.breedte - p.breedte);
  p.y = std::clamp(p.y, werk.y, werk.y + werk.hoogte - p.hoogte);
  return p;
}

int tekstgrootte_van(std::optional<std::int64_t> punten) {
  if (!punten || *punten < INT32_MIN || *punten > INT32_MAX) return 12;
  return static_cast<int>(std::clamp<std::int64_t>(*punten, 10, 36));
}

int tekstgrootte_uit(const std::optional<std::string>& waarde) {
  return tekstgrootte_van(waarde ? getal_uit(*waarde) : std::nullopt);
}

int lees_tekstgrootte() { return tekstgrootte_van(lees_getal(INSTELLING_TEKSTGROOTTE)); }

namespace {

// The place of the "&" that marks the key, or npos.
std::size_t toetsteken(std::string_view t) {
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i] != '&') continue;
    if (t[i + 1] != '&') return i;
    ++i;
  }
  return std::string_view::npos;
}

bool is_letter_of_cijfer(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

char32_t hoofdletter(char32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// The place of a new key in a plain text, or npos: first a letter that
// starts a word, then any letter, in the part before a bracket or tab, then
// in the whole text.
std::size_t kies_plek(std::string_view t, const std::vector<char32_t>& bezet) {
  auto vrij = [&](char c) {
    return std::find(bezet.begin(), bezet.end(), hoofdletter(static_cast<unsigned char>(c))) == bezet.end();
  };
  const std::size_t deel = std::min(t.find('('), t.find('\t'));
  for (std::size_t einde : {std::min(deel, t.size()), t.size()}) {
    for (bool woordbegin : {true, false}) {
      for (std::size_t i = 0; i < einde; ++i) {
        if (!is_letter_of_cijfer(t[i]) || !vrij(t[i])) continue;
        const bool begint = i == 0 || (static_cast<unsigned char>(t[i - 1]) < 0x80 && !is_letter_of_cijfer(t[i - 1]));
        if (begint || !woordbegin) return i;
      }
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<char32_t> toegangstoets(std::string_view gemarkeerd) {
  const std::size_t i = toetsteken(gemarkeerd);
  if (i == std::string_view::npos) return std::nullopt;
  std::size_t pos = i + 1;
  return hoofdletter(utf8::volgende(gemarkeerd, pos));
}

std::string zonder_toetsteken(std::string_view gemarkeerd) {
  std::string uit;
  for (std::size_t i = 0; i < gemarkeerd.size(); ++i) {
    if (gemarkeerd[i] == '&' && i + 1 < gemarkeerd.size()) ++i;
    else if (gemarkeerd[i] == '&') continue;
    uit.push_back(gemarkeerd[i]);
  }
  return uit;
}

std::string als_letterlijk(std::string_view tekst) { return utf8::vervang_alle(tekst, "&", "&&"); }

std::vector<std::string> met_toegangstoetsen(const std::vector<Toetstekst>& teksten) {
  std::vector<std::string> uit(teksten.size());
  std::vector<bool> klaar(teksten.size(), false);
  std::vector<char32_t> bezet;
  // "& " or "&-" is an ampersand written once too few, not a key: such a
  // text counts as plain.
  auto los_teken = [&](std::size_t i) {
    const auto toets = toegangstoets(teksten[i].tekst);
    return toets && *toets < 0x80 && !is_letter_of_cijfer(static_cast<char>(*toets));
  };
  auto neem = [&](std::size_t i) {
    const auto toets = toegangstoets(teksten[i].tekst);
    if (!toets || los_teken(i) || std::find(bezet.begin(), bezet.end(), *toets) != bezet.end()) return false;
    bezet.push_back(*toets);
    return true;
  };
  for (std::size_t i = 0; i < teksten.size(); ++i) {
    if (teksten[i].soort != Toetssoort::Vast) continue;
    neem(i);
    uit[i] = teksten[i].tekst;
    klaar[i] = true;
  }
  for (std::size_t i = 0; i < teksten.size(); ++i) {
    if (klaar[i] || teksten[i].soort != Toetssoort::Gemarkeerd || !neem(i)) continue;
    uit[i] = teksten[i].tekst;
    klaar[i] = true;
  }
  for (std::size_t i = 0; i < teksten.size(); ++i) {
    if (klaar[i]) continue;
    const std::string gewoon = teksten[i].soort == Toetssoort::Letterlijk || los_teken(i)
                                   ? teksten[i].tekst
                                   : zonder_toetsteken(teksten[i].tekst);
    const std::size_t plek = kies_plek(gewoon, bezet);
    if (plek == std::string_view::npos) {
      uit[i] = als_letterlijk(gewoon);
      continue;
    }
    bezet.push_back(hoofdletter(static_cast<unsigned char>(gewoon[plek])));
    const std::string_view g(gewoon);
    uit[i] = als_letterlijk(g.substr(0, plek)) + "&" + als_letterlijk(g.substr(plek));
  }
  return uit;
}

std::string crlf_regeleinden(std::string_view tekst) {
  std::string lf = utf8::vervang_alle(tekst, "\r\n", "\n");
  return utf8::vervang_alle(lf, "\n", "\r\n");
}

std::string mailto_link(std::string_view adres, std::string_view onderwerp, std::string_view tekst) {
  return "mailto:" + std::string(adres) + "?subject=" + utf8::procent_codeer(onderwerp) +
         "&body=" + utf8::procent_codeer(tekst);
}

std::vector<std::uint8_t> hdrop_blok(std::string_view pad) {
  std::u16string p = utf8::naar_utf16(utf8::herstel(pad));
  std::vector<std::uint8_t> blok(20 + 2 * (p.size() + 2), 0);
  auto zet32 = [&](std::size_t plek, std::uint32_t w) {
    for (int i = 0; i < 4; ++i) blok[plek + i] = static_cast<std::uint8_t>(w >> (8 * i));
  };
  zet32(0, 20);  // pFiles
  zet32(16, 1);  // fWide
  for (std::size_t i = 0; i < p.size(); ++i) {
    blok[20 + 2 * i] = static_cast<std::uint8_t>(p[i] & 0xFF);
    blok[20 + 2 * i + 1] = static_cast<std::uint8_t>(p[i] >> 8);
  }
  return blok;
}

std::string dialoogfilter(const std::vector<std::pair<std::string, std::string>>& paren) {
  std::string f;
  for (const auto& [naam, patroon] : paren) {
    f += naam;
    f.push_back('\0');
    f += patroon;
    f.push_back('\0');
  }
  f.push_back('\0');
  return f;
}

std::string openfilter() {
  // Every type the readers take, so that the default filter hides none.
  std::string kantoor;
  for (const char* e : {"docx", "docm", "dotx", "dotm", "doc",  "dot",  "rtf",  "odt",   "ott",  "ods", "ots",
                        "odp",  "otp",  "xlsx", "xlsm", "xltx", "pptx", "pptm", "ppsx",  "potx", "html", "htm",
                        "xhtml", "mht", "mhtml", "epub"})
    kantoor += (kantoor.empty() ? "*." : ";*.") + std::string(e);
  const std::string tekstsoorten = "*.txt;*.text;*.csv;*.md";
  std::string beelden;
  for (const char* e : {"jpg", "jpeg", "png", "bmp", "gif", "tif", "tiff", "webp", "heic", "heif", "jxr", "wdp", "jfif"})
    beelden += (beelden.empty() ? "*." : ";*.") + std::string(e);
  std::vector<std::pair<std::string, std::string>> f;
  auto paar = [&](std::string naam, std::string patroon) { f.emplace_back(std::move(naam), std::move(patroon)); };
  paar(tekst("FilterDocumenten"), "*.pdf;" + kantoor + ";" + tekstsoorten + ";" + beelden);
  paar("PDF", "*.pdf");
  paar("Word, RTF, OpenDocument, Excel, PowerPoint, HTML, EPUB", kantoor);
  paar(tekst("FilterAfbeeldingen"), beelden);
  paar(tekst("FilterTekst"), tekstsoorten);
  paar(tekst("FilterAlles"), "*.*");
  return dialoogfilter(f);
}
