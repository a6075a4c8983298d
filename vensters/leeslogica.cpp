/*
 * Does the reading window's work on text, names and numbers without touching a window, and keeps
 * no state between calls. For a search, text and term are lower-cased without changing their
 * length, so a position found by zoek_treffer also holds in the original text. zoek_plek then
 * needs that hit and the same search arguments to number it, and zoek_melding puts the result into
 * words. The file-name functions build on laatste_component and extensie_van. The rest covers page
 * rows, layout, text sizes and the summary line.
 */
#include "vensters/leeslogica.h"

#include <algorithm>

#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"
#include "vensters/delen/regels.h"

namespace {
constexpr std::string_view ONGELDIG_IN_NAAM = "\\/:*?\"<>|";

std::string vervang_ongeldig(std::string_view naam) {
  std::string uit(naam);
  // The cast to unsigned char matters: where char is signed, the bytes of non-ASCII UTF-8
  // characters would be negative, fall below 0x20 and be replaced. "a:b?" becomes "a-b-".
  for (char& c : uit)
    if (ONGELDIG_IN_NAAM.find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20) c = '-';
  return uit;
}
}  // namespace

std::u16string kleine_letter_utf16(std::u16string_view tekst) {
  std::u16string uit(tekst);
  for (std::size_t i = 0; i < uit.size(); ++i) {
    char16_t c = uit[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < uit.size() && uit[i + 1] >= 0xDC00 && uit[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair: D801 DC00 gives 0x10000 + (1 << 10) + 0 = 0x10400. If its lower
      // case is 0x10428, the lines below split that into D801 DC28.
      char32_t volledig = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (uit[i + 1] - 0xDC00);
      char32_t klein = unicode::naar_klein(volledig);
      // Written back only if the result needs a pair as well; a shorter form would shift all later
      // positions.
      if (klein >= 0x10000 && klein <= 0x10FFFF) {
        uit[i] = static_cast<char16_t>(0xD800 + ((klein - 0x10000) >> 10));
        uit[i + 1] = static_cast<char16_t>(0xDC00 + ((klein - 0x10000) & 0x3FF));
      }
      ++i;
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) continue;  // unpaired: kept as it is
    // The dotted capital I lower-cases to i with a combining dot, two
    // characters: it stays, as every character without a one-character form.
    if (c == 0x0130) continue;
    char32_t klein = unicode::naar_klein(c);
    if (klein < 0x10000 && (klein < 0xD800 || klein > 0xDFFF)) uit[i] = static_cast<char16_t>(klein);
  }
  return uit;
}

std::u16string kleine_letter_utf16(std::string_view utf8) { return kleine_letter_utf16(utf8::naar_utf16(utf8)); }

std::string zoekterm_van_invoer(std::string_view invoer) { return std::string(utf8::knip(invoer)); }

// Searches from the selection s..e and wraps round once. Forward starts at s for a new search, so
// the selected hit may match again, and otherwise at e; backward takes hits starting before s. In
// "abab" with "ab" and selection 2..4, continuing forward starts at 4, finds nothing and wraps to
// 0.
std::optional<std::size_t> zoek_treffer(std::u16string_view tekst, std::u16string_view term, std::size_t s,
                                        std::size_t e, bool vooruit, bool nieuw) {
  const std::size_t n = tekst.size(), w = term.size();
  if (w == 0 || w > n) return std::nullopt;
  auto past = [&](std::size_t i) { return i + w <= n && tekst.compare(i, w, term) == 0; };
  if (vooruit) {
    std::size_t p = nieuw ? s : e;
    for (std::size_t i = p; i < n; ++i)
      if (past(i)) return i;
    for (std::size_t i = 0; i < std::min(p, n); ++i)
      if (past(i)) return i;
    return std::nullopt;
  }
  std::size_t m = std::min(s, n);
  for (std::size_t i = m; i-- > 0;)
    if (past(i)) return i;
  // With s at or past the end, the first loop has already tried every position.
  if (s < n)
    for (std::size_t i = n; i-- > m;)
      if (past(i)) return i;
  return std::nullopt;
}

// Overlapping hits count separately, as zoek_treffer can find them: "aa" occurs twice in "aaa".
// The number is the count of hits at or before treffer.
Zoekplek zoek_plek(std::u16string_view tekst, std::u16string_view term, std::size_t treffer, std::size_t s,
                   std::size_t e, bool vooruit, bool nieuw) {
  Zoekplek plek;
  const std::size_t n = tekst.size(), w = term.size();
  if (w == 0 || w > n) return plek;
  for (std::size_t i = 0; i + w <= n; ++i) {
    if (tekst.compare(i, w, term) != 0) continue;
    ++plek.aantal;
    if (i <= treffer) plek.nummer = plek.aantal;
  }
  if (vooruit) {
    // A forward hit before the starting point can only have been reached by wrapping; for backward
    // the same holds from s onwards.
    plek.rond = treffer < (nieuw ? s : e);
    plek.laatste = plek.nummer == plek.aantal;
  } else {
    plek.rond = treffer >= std::min(s, n);
    plek.laatste = plek.nummer == 1;
  }
  return plek;
}

std::string zoek_melding(const Zoekplek& plek, bool vooruit) {
  std::string uit = tekst_met("ZoekenTreffer", {std::to_string(plek.nummer), std::to_string(plek.aantal)});
  // Wrapping takes precedence over the first or last notice, and a lone hit gets no such notice.
  if (plek.rond) uit += " " + tekst(vooruit ? "ZoekenRondBegin" : "ZoekenRondEinde");
  else if (plek.laatste && plek.aantal > 1) uit += " " + tekst(vooruit ? "ZoekenLaatste" : "ZoekenEerste");
  return uit;
}

std::string scan_zonder_tekst_uitleg(const std::string& herkenning_fout, const std::string& lijst) {
  if (herkenning_fout.empty()) return tekst_met("LezenScanTekst", {lijst});
  return herkenning_fout + "\n\n" + tekst_met("LezenGeenHerkenningTekst", {lijst});
}

// Gives the last row whose start is at or before s, or 0 when there is none: starts 0, 100, 250
// with s = 120 give row 1.
std::size_t voorgestelde_rij(const std::vector<std::uint64_t>& begins, std::uint64_t s) {
  // The starts come from the document builder in text order; count those at
  // or before s without relying on a sort.
  std::size_t rij = 0;
  for (std::size_t k = 0; k < begins.size(); ++k)
    if (begins[k] <= s) rij = k;
  return rij;
}

std::string pagina_regel(std::uint64_t n, std::uint64_t aantal) {
  return tekst_met("PaginaVan", {std::to_string(n), std::to_string(aantal)});
}

std::pair<std::size_t, std::size_t> regel_selectie(std::u16string_view tekst, std::size_t begin) {
  begin = std::min(begin, tekst.size());
  std::size_t eind = begin;
  while (eind < tekst.size() && tekst[eind] != u'\r' && tekst[eind] != u'\n') ++eind;
  return {begin, eind};
}

std::string_view laatste_component(std::string_view titel) {
  auto scheiding = titel.find_last_of("\\/");
  return scheiding == std::string_view::npos ? titel : titel.substr(scheiding + 1);
}

std::string_view extensie_van(std::string_view naam) {
  naam = laatste_component(naam);
  auto punt = naam.rfind('.');
  // A name with only a leading dot has no extension. A trailing dot also gives an empty result, so
  // callers that cut the extension test for that dot themselves.
  if (punt == std::string_view::npos || punt == 0) return {};
  return naam.substr(punt + 1);
}

std::string bestandsstam(std::string_view titel) {
  // Titles are names (a file's name, "Scan 2026-12-13 10.15", a report's
  // title), never paths: cutting at a slash would lose the start of the title.
  std::string_view naam = laatste_component(titel);
  auto ext = extensie_van(naam);
  bool punt = !ext.empty() || (naam.size() > 1 && naam.back() == '.');
  // Cuts from the full title: "12/2026.pdf" loses 3 + 1 characters and gives "12/2026".
  std::string_view stam = punt ? titel.substr(0, titel.size() - ext.size() - 1) : titel;
  if (stam.empty()) stam = titel;
  return std::string(stam);
}

// Unlike bestandsstam this drops everything before the last slash: "map/brief.docx" with "txt"
// gives "brief.txt". A blank stem becomes "document".
std::string voorstel_opslagnaam(std::string_view titel, std::string_view ext) {
  std::string_view naam = laatste_component(titel);
  auto oud = extensie_van(naam);
  std::string_view stam = naam;
  if (!oud.empty() || (naam.size() > 1 && naam.back() == '.')) stam = naam.substr(0, naam.size() - oud.size() - 1);
  std::string veilig = vervang_ongeldig(utf8::knip(stam));
  if (veilig.empty()) veilig = "document";
  return veilig + "." + std::string(ext);
}

std::string veilige_bestandsnaam(std::string_view titel) {
  std::string veilig = vervang_ongeldig(bestandsstam(titel));
  if (utf8::knip(veilig).empty()) veilig = "document";
  return veilig;
}

bool is_pdf_naam(std::string_view pad) { return utf8::ascii_klein(extensie_van(pad)) == "pdf"; }

std::optional<Bronbestand> alleen_pdf(const std::optional<Bronbestand>& bron) {
  if (!bron) return std::nullopt;
  std::string_view naam = laatste_component(bron->pad);
  if (naam.empty() || naam == ".." || !is_pdf_naam(naam)) return std::nullopt;
  return bron;
}

// Puts the UTF-8 byte order mark in front, by which programs can recognise the encoding.
std::string tekstbestand_inhoud(std::string_view tekst) { return "\xEF\xBB\xBF" + std::string(tekst); }

std::string beeldfilter() {
  std::vector<std::pair<std::string, std::string>> f;
  auto paar = [&](std::string naam, std::string patroon) { f.emplace_back(std::move(naam), std::move(patroon)); };
  paar("PDF (" + tekst("FilterPdfMetTekst") + ")", "*.pdf");
  paar("TIFF (" + tekst("FilterAllePaginas") + ")", "*.tif");
  paar("PNG", "*.png");
  paar("JPG", "*.jpg");
  paar("BMP", "*.bmp");
  paar("GIF", "*.gif");
  return dialoogfilter(f);
}

LeesIndeling leesvenster_indelen(int breedte, int hoogte, int dpi, const std::vector<int>& tekstbreedtes) {
  dpi = geldige_dpi(dpi);
  auto s = [&](int v) { return schaal(v, dpi); };
  const int m = s(16);
  LeesIndeling uit;
  uit.kopregel = {m, m, breedte - 2 * m, s(34)};
  uit.statusregel = {m, m + s(36), breedte - 2 * m, s(24)};
  int x = m, y = m + s(36) + s(32);
  for (int tekstbreedte : tekstbreedtes) {
    int b = tekstbreedte + s(32);
    // The test x > m keeps a button wider than the window on its own row without an empty row
    // before it. Unscaled, with width 300 and two texts of 100, the second button would end at 156
    // + 132 = 288, past 284, so it moves to the next row.
    if (x > m && x + b > breedte - m) {
      x = m;
      y += s(40) + s(8);
    }
    uit.knoppen.push_back({x, y, b, s(40)});
    x += b + s(8);
  }
  int vak_y = y + s(40) + s(12);
  // The text box keeps a minimum height, even if it then runs past the bottom of a low window.
  uit.tekstvak = {m, vak_y, breedte - 2 * m, std::max(hoogte - vak_y - m, s(60))};
  return uit;
}

int nieuwe_tekstgrootte(int huidig, int richting) {
  static constexpr int STAPPEN[] = {10, 12, 14, 16, 18, 20, 24, 28, 32, 36};
  if (richting == 0) return 12;
  std::size_t i = 0;
  while (i < 9 && STAPPEN[i] < huidig) ++i;
  // Both ends hold: from 36, i is 9 and larger gives index 8 + 1, again 36; from 10 smaller stays
  // 10. From 12, i is 1, giving 14 or 10.
  return richting > 0 ? STAPPEN[std::min<std::size_t>(i, 8) + 1] : STAPPEN[i == 0 ? 0 : i - 1];
}

std::string leessamenvatting(std::uint64_t paginas, std::uint64_t koppen, std::uint64_t invulvelden) {
  std::vector<std::string> delen;
  if (paginas == 1) delen.push_back(tekst("LezenEenPagina"));
  if (paginas > 1) delen.push_back(tekst_met("LezenPaginas", {std::to_string(paginas)}));
  // Headings are mentioned even when there are none, so the summary is not left without parts;
  // zero pages or form fields are left out.
  delen.push_back(koppen == 1 ? tekst("LezenEenKop") : tekst_met("LezenKoppen", {std::to_string(koppen)}));
  if (invulvelden >= 1) delen.push_back(tekst_aantal(invulvelden, "LezenEenInvulveld", "LezenInvulvelden"));
  std::string uit;
  for (const auto& d : delen) uit += (uit.empty() ? "" : "  \xC2\xB7  ") + d;
  return uit;
}
