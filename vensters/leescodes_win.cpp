// The reading window's Ctrl+Q: choose one of the codes found in the shown
// document, then open its link (after asking) or copy one of its details.
#include <windows.h>

#include <vector>

#include "documenten/code_uitleg.h"
#include "kern/dialogen.h"
#include "kern/teksten.h"
#include "vensters/delen/keuzevensters.h"
#include "vensters/delen/win.h"
#include "vensters/leescodes.h"
#include "vensters/leesopdrachten.h"
#include "vensters/leesvenster.h"

namespace {

// A list choice; none after Cancel or a row that is not there.
std::optional<std::size_t> kies_uit(Venster eigenaar, const char* titel, const char* label,
                                    const std::vector<std::string>& regels) {
  auto keuze = vraag_keuze(eigenaar, tekst(titel), tekst(label), regels, "", 0);
  // The range check lets callers use the result as an index into the list behind the rows without
  // checking again.
  if (!keuze || keuze->index >= regels.size()) return std::nullopt;
  return keuze->index;
}

void gebruik_code(Venster eigenaar, const std::vector<GelezenCode>& codes) {
  if (codes.empty()) {
    melding(eigenaar, tekst("QrKiesTitel"), tekst("QrGeen"), PICTOGRAM_INFORMATIE);
    return;
  }
  // A single code skips the first list and keeps index 0; only with two or more is the user asked
  // which one.
  std::size_t gekozen = 0;
  if (codes.size() > 1) {
    std::vector<std::string> regels;
    for (const auto& c : codes) regels.push_back(code_keuzeregel(c));
    auto rij = kies_uit(eigenaar, "QrKiesTitel", "QrKiesLabel", regels);
    if (!rij) return;
    gekozen = *rij;
  }
  const GelezenCode& code = codes[gekozen];
  std::vector<CodeActie> acties = code_acties(code);
  // Possible for a payment request without any filled detail and without a web address.
  if (acties.empty()) return;
  std::vector<std::string> labels;
  // Labels keep the order of acties, so the chosen row is also the index of its action.
  for (const auto& a : acties) labels.push_back(a.label);
  auto rij = kies_uit(eigenaar, "QrWatTitel", "QrWatLabel", labels);
  if (!rij) return;
  const CodeActie& actie = acties[*rij];
  if (actie.waarde) {
    if (tekst_naar_klembord(eigenaar, *actie.waarde))
      melding(eigenaar, tekst("QrWatTitel"), tekst_met("QrGekopieerd", {*actie.waarde}), PICTOGRAM_INFORMATIE);
    else
      melding(eigenaar, tekst("QrWatTitel"), tekst("QrNietGekopieerd"), PICTOGRAM_WAARSCHUWING);
    return;
  }
  // The link action carries no address, so it is looked up again in the same text that code_acties
  // searched. The shell is called only after the user agrees.
  auto adres = vind_webadres(code.tekst);
  if (adres && vraag(eigenaar, tekst("QrWatTitel"), tekst_met("QrLinkVraag", {*adres}), false))
    open_met_shell(*adres);
}

}  // namespace

void codes_in_document(Venster eigenaar) {
  // A named empty list lets both arms of the conditional be passed by reference; no document then
  // gives the same message as a document without codes.
  static const std::vector<GelezenCode> geen;
  auto staat = leesvenster_staat();
  gebruik_code(eigenaar, staat && staat->document ? staat->document->codes : geen);
  focus_op_leesvenster();
}
