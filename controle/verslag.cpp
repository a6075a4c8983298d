/*
 * Builds findings from key texts and appends them to a report. voeg_bevinding_toe looks up the
 * key's text and passes it to maak_bevinding, which cleans the arguments and places, then splits
 * and fills the text. paginalijst and veldplaatsen prepare lists of places for such a call.
 * Findings stay in the order in which they were added.
 */
#include "controle/verslag.h"

#include <algorithm>

#include "kern/teksten.h"
#include "kern/utf8.h"

namespace {

std::string zonder_nul(std::string tekst) {
  if (tekst.find('\0') == std::string::npos) return tekst;
  // The length is given because a plain "\0" literal would be read as an empty text.
  return utf8::vervang_alle(tekst, std::string_view("\0", 1), "\xEF\xBF\xBD");
}

}  // namespace

Verslag nieuw_verslag(const fs::path& pad) {
  Verslag v;
  v.naam = utf8::herstel(pad_tekst(pad.filename()));
  return v;
}

Bevinding maak_bevinding(std::string_view sleuteltekst, const std::vector<std::string>& argumenten, Niveau niveau,
                         std::vector<std::string> plaatsen) {
  std::vector<std::string> schoon;
  schoon.reserve(argumenten.size());
  for (const auto& a : argumenten) schoon.push_back(zonder_nul(a));
  for (auto& p : plaatsen) p = zonder_nul(std::move(p));

  // The key's own text is split before the arguments go in, so that a "||"
  // inside a document's title cannot move part of it into another piece.
  std::vector<std::string> stukken;
  std::size_t begin = 0;
  // A text with one "||" gives two pieces and leaves the loop at the missing separator; a third
  // piece stops at the next "||", if there is one.
  while (stukken.size() < 3) {
    std::size_t scheiding = sleuteltekst.find("||", begin);
    std::string_view stuk =
        sleuteltekst.substr(begin, scheiding == std::string_view::npos ? std::string_view::npos : scheiding - begin);
    // Trimmed after filling, so white space that an argument brings to either end goes as well.
    stukken.emplace_back(utf8::knip(vul_in(std::string(stuk), schoon)));
    if (scheiding == std::string_view::npos) break;
    begin = scheiding + 2;
  }
  // Pieces the text does not have become empty, so the three moves below have something to take.
  stukken.resize(3);

  Bevinding b;
  b.titel = std::move(stukken[0]);
  b.uitleg = std::move(stukken[1]);
  b.oplossing = std::move(stukken[2]);
  b.plaatsen = std::move(plaatsen);
  b.niveau = niveau;
  return b;
}

void voeg_bevinding_toe(Verslag& verslag, Niveau niveau, std::string_view sleutel,
                        const std::vector<std::string>& argumenten, std::vector<std::string> plaatsen) {
  verslag.bevindingen.push_back(maak_bevinding(tekst(sleutel), argumenten, niveau, std::move(plaatsen)));
}

std::vector<std::string> paginalijst(std::vector<std::uint64_t> paginas) {
  // std::unique drops only equal neighbours, hence the sort first: 3, 1, 3 becomes 1, 3.
  std::sort(paginas.begin(), paginas.end());
  paginas.erase(std::unique(paginas.begin(), paginas.end()), paginas.end());
  std::vector<std::string> plaatsen;
  plaatsen.reserve(paginas.size());
  for (auto p : paginas) plaatsen.push_back(tekst_met("ControlePagina", {std::to_string(p)}));
  return plaatsen;
}

std::vector<std::string> veldplaatsen(const std::vector<ControleVeld>& velden) {
  std::vector<std::string> plaatsen;
  for (const auto& v : velden) {
    if (!v.alternatieve_naam.empty()) continue;
    plaatsen.push_back(v.naam + " (" + tekst_met("ControlePagina", {std::to_string(v.pagina)}) + ")");
  }
  return plaatsen;
}

std::uint64_t aantal_op_niveau(const Verslag& verslag, Niveau niveau) {
  return static_cast<std::uint64_t>(std::count_if(verslag.bevindingen.begin(), verslag.bevindingen.end(),
                                                  [&](const Bevinding& b) { return b.niveau == niveau; }));
}
