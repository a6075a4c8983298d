#include "documenten/document.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "kern/teksten.h"
#include "kern/utf8.h"
#include "kern/xml.h"

namespace {

constexpr std::string_view CRLF = "\r\n";
constexpr std::string_view LEGE_REGEL = "\r\n\r\n";

// An empty line unless the text is empty or already ends with one.
void scheidingsregel(DocumentBouwer& b) {
  if (!b.tekst.empty() && !utf8::eindigt_op(b.tekst, LEGE_REGEL)) voeg_regel_toe(b, "");
}

}  // namespace

std::uint64_t utf16_lengte_van(std::string_view utf8) {
  // Every byte but a continuation byte starts a character; a four-byte one
  // takes two units. Without branches, so that it runs over many bytes at once.
  std::uint64_t n = 0;
  for (unsigned char c : utf8) n += static_cast<unsigned>((c & 0xC0) != 0x80) + static_cast<unsigned>(c >= 0xF0);
  return n;
}

DocumentBouwer nieuw_document(std::string_view titel) {
  DocumentBouwer b;
  b.titel = std::string(titel);
  return b;
}

std::pair<std::uint64_t, std::uint64_t> voeg_regel_toe(DocumentBouwer& b, std::string_view regel) {
  // A NUL would end the text in an edit control while headings, pages and
  // find point past it: it becomes a space (a single byte, so every offset
  // stays as counted).
  if (regel.find('\0') != std::string_view::npos) {
    std::string zonder_nul(regel);
    std::replace(zonder_nul.begin(), zonder_nul.end(), '\0', ' ');
    return voeg_regel_toe(b, zonder_nul);
  }
  std::uint64_t begin = b.utf16_lengte;
  std::uint64_t eind = begin + utf16_lengte_van(regel);
  b.tekst += regel;
  b.tekst += CRLF;
  b.utf16_lengte = eind + 2;
  return {begin, eind};
}

void voeg_alinea_toe(DocumentBouwer& b, std::string_view alinea) {
  auto geknipt = utf8::knip(alinea);
  if (geknipt.empty()) return;
  voeg_regel_toe(b, geknipt);
  voeg_regel_toe(b, "");
}

void voeg_kop_toe(DocumentBouwer& b, std::string_view kop) {
  // A heading without a word (a sheet named "" or " ") is nothing to move
  // to, and at the very end its place would be cut off with the empty lines.
  if (utf8::knip(kop).empty()) return;
  scheidingsregel(b);
  auto [begin, eind] = voeg_regel_toe(b, kop);
  std::string titel(kop);
  std::replace(titel.begin(), titel.end(), '\0', ' ');
  b.koppen.push_back(Kop{std::move(titel), begin, eind});
  voeg_regel_toe(b, "");
}

void voeg_paginakop_toe(DocumentBouwer& b, std::uint64_t pagina, std::uint64_t aantal) {
  scheidingsregel(b);
  b.paginabegin.push_back(b.utf16_lengte);
  voeg_regel_toe(b, tekst_met("PaginaVan", {std::to_string(pagina), std::to_string(aantal)}));
  voeg_regel_toe(b, "");
}

void voeg_document_toe(DocumentBouwer& doel, DocumentBouwer&& deel) {
  // Only a heading or a page mark looks back at the text before it.
  const bool kop_vooraan = (!deel.koppen.empty() && deel.koppen.front().begin == 0) ||
                           (!deel.paginabegin.empty() && deel.paginabegin.front() == 0);
  if (kop_vooraan) scheidingsregel(doel);
  const std::uint64_t schuif = doel.utf16_lengte;
  doel.tekst += deel.tekst;
  doel.utf16_lengte += deel.utf16_lengte;
  for (auto& k : deel.koppen) doel.koppen.push_back(Kop{std::move(k.titel), k.begin + schuif, k.eind + schuif});
  for (auto p : deel.paginabegin) doel.paginabegin.push_back(p + schuif);
  auto erbij = [](auto& naar, auto& van) { std::move(van.begin(), van.end(), std::back_inserter(naar)); };
  erbij(doel.paginas_zonder_tekst, deel.paginas_zonder_tekst);
  erbij(doel.meldingen, deel.meldingen);
  erbij(doel.beelden, deel.beelden);
  erbij(doel.beeldpaginas, deel.beeldpaginas);
  erbij(doel.ocr_regels, deel.ocr_regels);
  erbij(doel.codes, deel.codes);
  if (doel.herkenning_fout.empty()) doel.herkenning_fout = std::move(deel.herkenning_fout);
  doel.invulvelden += deel.invulvelden;
}

void voeg_paginabeeld_toe(DocumentBouwer& b, const Beeld& beeld, std::uint64_t pagina, std::vector<OcrRegel> regels) {
  voeg_paginabeeld_toe(b, pak_in(beeld), pagina, std::move(regels));
}

void voeg_paginabeeld_toe(DocumentBouwer& b, Paginabeeld beeld, std::uint64_t pagina, std::vector<OcrRegel> regels) {
  b.beelden.push_back(std::move(beeld));
  b.beeldpaginas.push_back(pagina);
  b.ocr_regels.push_back(std::move(regels));
}

void voeg_wit_paginabeeld_toe(DocumentBouwer& b, double breedte, double hoogte, std::uint64_t pagina) {
  if (!(breedte > 0) || !(hoogte > 0) || !std::isfinite(breedte) || !std::isfinite(hoogte)) breedte = 595, hoogte = 842;
  // White packs to a few bytes at any size; 600 pixels across is the small
  // rendering of a page, and a sheet of extreme proportions keeps a pixel.
  constexpr double BREEDTE = 600, LANGSTE = 20000;
  const double schaal = std::min(BREEDTE / breedte, LANGSTE / hoogte);
  const auto zijde = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::round(v), 1.0, 20000.0)); };
  if (auto wit = wit_beeld(zijde(breedte * schaal), zijde(hoogte * schaal))) voeg_paginabeeld_toe(b, *wit, pagina);
}

Document document_klaar(DocumentBouwer&& b) {
  while (utf8::eindigt_op(b.tekst, LEGE_REGEL)) b.tekst.resize(b.tekst.size() - 2);
  Document d = std::move(static_cast<Document&>(b));
  return d;
}

Document document_uit_tekst(std::string_view titel, std::string_view tekst) {
  auto b = nieuw_document(titel);
  std::size_t pos = 0;
  while (pos < tekst.size()) {
    std::size_t lf = tekst.find('\n', pos);
    std::size_t eind = lf == std::string_view::npos ? tekst.size() : lf;
    std::string_view regel = tekst.substr(pos, eind - pos);
    if (lf != std::string_view::npos && !regel.empty() && regel.back() == '\r') regel.remove_suffix(1);
    voeg_regel_toe(b, regel);
    if (lf == std::string_view::npos) break;
    pos = lf + 1;
  }
  return document_klaar(std::move(b));
}

// Every field is a value type, so a copy shares nothing with the original.
Document kloon_document(const Document& d) { return d; }

std::string docx_alinea(std::string_view regel) {
  if (regel.empty()) return "<w:p/>";
  return "<w:p><w:r><w:t xml:space=\"preserve\">" + xml_veilig(regel) + "</w:t></w:r></w:p>";
}
