/*
 * Lays a report out as headings and paragraphs through one DocumentBouwer, in the order of the
 * calls. maak_verslagdocument writes the name, summary and notes, lets sectie write the problems
 * and then the points to watch, and lists the good findings itself. Each part filters the full
 * list of findings by level, so within a part they keep the report's order.
 */
#include "controle/verslagdocument.h"

#include "kern/teksten.h"

namespace {

// Places written out per finding; the ones beyond it are given as a number.
constexpr std::size_t MAX_PLAATSEN = 12;

void sectie(DocumentBouwer& b, const Verslag& verslag, Niveau niveau, std::string_view kopsleutel,
            std::string_view label) {
  const std::uint64_t aantal = aantal_op_niveau(verslag, niveau);
  // A level without findings gets no heading at all.
  if (aantal == 0) return;
  voeg_kop_toe(b, tekst_met(kopsleutel, {std::to_string(aantal)}));
  // Counts only findings of this level, so the numbering starts at 1 in each section.
  std::uint64_t nummer = 0;
  for (const auto& bevinding : verslag.bevindingen) {
    if (bevinding.niveau != niveau) continue;
    voeg_kop_toe(b, tekst(label) + " " + std::to_string(++nummer) + ": " + bevinding.titel);
    voeg_alinea_toe(b, bevinding.uitleg);
    if (!bevinding.plaatsen.empty()) {
      std::string waar;
      // With 15 places the first 12 are named and the text ends with the remaining 3 as a count.
      const std::size_t getoond = std::min(bevinding.plaatsen.size(), MAX_PLAATSEN);
      for (std::size_t i = 0; i < getoond; ++i) {
        if (i > 0) waar += "; ";
        waar += bevinding.plaatsen[i];
      }
      if (bevinding.plaatsen.size() > MAX_PLAATSEN)
        waar += "; " + tekst_met("ControleEnMeer", {std::to_string(bevinding.plaatsen.size() - MAX_PLAATSEN)});
      voeg_alinea_toe(b, tekst_met("ControleWaar", {waar}));
    }
    if (!bevinding.oplossing.empty()) voeg_alinea_toe(b, tekst_met("ControleOplossing", {bevinding.oplossing}));
  }
}

}  // namespace

Document maak_verslagdocument(const Verslag& verslag) {
  const std::uint64_t problemen = aantal_op_niveau(verslag, Niveau::Probleem);
  const std::uint64_t let_op = aantal_op_niveau(verslag, Niveau::LetOp);
  const std::uint64_t goed = aantal_op_niveau(verslag, Niveau::Goed);

  DocumentBouwer b = nieuw_document(tekst_met("ControleVerslagNaam", {verslag.naam}));
  voeg_kop_toe(b, tekst_met("ControleVerslagKop", {verslag.naam}));
  voeg_alinea_toe(b, tekst_met("ControleSamenvatting",
                               {tekst_aantal(problemen, "ControleEenProbleem", "ControleProblemen"),
                                tekst_aantal(let_op, "ControleEenLetOp", "ControleLetOpMeer"),
                                tekst_aantal(goed, "ControleEenGoed", "ControleGoedMeer")}));
  // Good findings play no part here: the line appears whenever there is no problem and no point to
  // watch.
  if (problemen == 0 && let_op == 0) voeg_alinea_toe(b, tekst("ControleAllesGoed"));
  for (const auto& opmerking : verslag.opmerkingen) voeg_alinea_toe(b, opmerking);

  sectie(b, verslag, Niveau::Probleem, "ControleKopProblemen", "ControleProbleem");
  sectie(b, verslag, Niveau::LetOp, "ControleKopLetOp", "ControleLetOp");

  // Good findings share one heading and show only their titles; explanation, solution and places
  // are left out.
  if (goed > 0) {
    voeg_kop_toe(b, tekst_met("ControleKopGoed", {std::to_string(goed)}));
    for (const auto& bevinding : verslag.bevindingen)
      if (bevinding.niveau == Niveau::Goed) voeg_alinea_toe(b, bevinding.titel);
  }
  voeg_kop_toe(b, tekst("ControleKopTot"));
  voeg_alinea_toe(b, tekst("ControleNietAlles"));
  return document_klaar(std::move(b));
}
