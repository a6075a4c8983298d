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
