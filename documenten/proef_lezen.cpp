#include "documenten/proef_lezen.h"

#include "documenten/lezen.h"
#include "documenten/pdf_schrijver.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

namespace {

std::string lijst(const std::vector<std::uint64_t>& getallen) {
  std::string uit = "[";
  for (std::size_t i = 0; i < getallen.size(); ++i) {
    if (i) uit += ", ";
    uit += std::to_string(getallen[i]);
  }
  return uit + "]";
}

}  // namespace

std::string verslag_lezen(const fs::path& document, const fs::path& rapport,
                          const std::function<std::string(const Document&)>& gegevens) {
  auto d = open_document(document, nullptr, &negeer_voortgang);
  if (!d) return "FOUT: " + d.error();
  // Filled in by hand: a title may itself hold "{1}".
  std::string v = "Bestand: " + d->titel + "\r\nPagina's: " + std::to_string(d->paginabegin.size()) +
                  "\r\nZonder tekst: " + lijst(d->paginas_zonder_tekst) +
                  "\r\nInvulvelden: " + std::to_string(d->invulvelden) +
                  "\r\nAfbeeldingen: " + std::to_string(d->beelden.size()) + "\r\n";
  for (const auto& m : d->meldingen) v += "Melding: " + m + "\r\n";
  if (gegevens) v += gegevens(*d);
  for (const auto& k : d->koppen)
    v += "Kop: " + k.titel + " (" + std::to_string(k.begin) + "-" + std::to_string(k.eind) + ")\r\n";
  const std::u16string tekst16 = utf8::naar_utf16(d->tekst);
  for (const auto& k : d->koppen) {
    bool op_zijn_plaats = k.begin <= k.eind && k.eind <= tekst16.size() &&
                          utf8::uit_utf16(std::u16string_view(tekst16).substr(k.begin, k.eind - k.begin)) == k.titel;
    if (!op_zijn_plaats) v += "FOUT: kop '" + k.titel + "' staat niet op zijn plaats\r\n";
  }
  v += proef_pdf_regels(*d, rapport);
  v += "----\r\n";
  v += d->tekst;
  return v;
}
