/*
 * Brings a file or a web address to a finished report document. For a file the extension picks the
 * checker; either check runs as a job handed to werk_met_voortgang, and both routes end in
 * controleresultaat. The jobs only return a Resultaat: the warning or the log line follows once
 * the outcome is back.
 */
#include "controle/controle.h"

#include "controle/controle_pdf.h"
#include "controle/controle_web.h"
#include "controle/controle_word.h"
#include "controle/verslagdocument.h"
#include "kern/achtergrondwerk.h"
#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

Controlesoort controlesoort(const fs::path& pad) {
  const std::string naam = utf8::herstel(pad_tekst(pad.filename()));
  const std::size_t punt = naam.rfind('.');
  // A name whose only dot comes first, such as ".pdf", counts as having no extension.
  if (naam == ".." || punt == std::string::npos || punt == 0) return Controlesoort::Onbekend;
  const std::string extensie = unicode::kleine_letters(std::string_view(naam).substr(punt + 1));
  if (extensie == "docx" || extensie == "docm" || extensie == "dotx") return Controlesoort::Word;
  if (extensie == "pdf") return Controlesoort::Pdf;
  if (extensie == "doc") return Controlesoort::OudWord;
  return Controlesoort::Onbekend;
}

Resultaat<Verslag> controleer_bestand(const fs::path& pad) {
  switch (controlesoort(pad)) {
    case Controlesoort::Word: return controleer_word(pad);
    case Controlesoort::Pdf: return controleer_pdf(pad);
    case Controlesoort::OudWord: return Fout(tekst("ControleOudWord"));
    case Controlesoort::Onbekend: break;
  }
  return Fout(tekst("ControleSoortOnbekend"));
}

std::string controlefilter(std::string_view beschrijving, std::string_view patroon) {
  const std::string alles = tekst("FilterAlles");
  std::string f;
  // Every part ends in a NUL and the list in one more, so the result holds NULs inside it and has
  // to be passed on by its data, not copied as a C string.
  for (std::string_view deel : {beschrijving, patroon, std::string_view(alles), std::string_view("*.*")}) {
    f += deel;
    f.push_back('\0');
  }
  f.push_back('\0');
  return f;
}

std::optional<Document> controleer_op_achtergrond(Venster eigenaar, const std::string& pad) {
  // The job gets its own converted path and so does not lean on the caller's string. The :: is
  // needed because the parameter pad hides the function of that name.
  auto uitkomst = werk_met_voortgang(eigenaar, tekst("ControleTitel"), tekst("ControleBezig"),
                                     [bestand = ::pad(pad)](Voortgang&) { return controleer_bestand(bestand); });
  return controleresultaat(eigenaar, std::move(uitkomst));
}

Resultaat<Verslag> werk_controle_website(const std::string& adres) { return controleer_webpagina(adres); }

std::optional<Document> controleer_website_op_achtergrond(Venster eigenaar, const std::string& adres) {
  auto uitkomst = werk_met_voortgang(eigenaar, tekst("ControleTitel"), tekst_met("ControleWebBezig", {adres}),
                                     [adres](Voortgang&) { return werk_controle_website(adres); });
  return controleresultaat(eigenaar, std::move(uitkomst));
}

std::string gecontroleerd_logregel(const Verslag& verslag) {
  return "Gecontroleerd: " + verslag.naam + " (" + std::to_string(aantal_op_niveau(verslag, Niveau::Probleem)) +
         " problemen, " + std::to_string(aantal_op_niveau(verslag, Niveau::LetOp)) + " let op).";
}

std::optional<Document> controleresultaat(Venster eigenaar, std::optional<Resultaat<Verslag>> uitkomst) {
  if (!uitkomst) return std::nullopt;
  // The outer optional is filled here; this tests the Resultaat inside it, whose error becomes the
  // text of the warning.
  if (!*uitkomst) {
    melding(eigenaar, tekst("ControleMislukt"), uitkomst->error(), PICTOGRAM_WAARSCHUWING);
    return std::nullopt;
  }
  const Verslag& verslag = **uitkomst;
  logboek_regel(gecontroleerd_logregel(verslag));
  return maak_verslagdocument(verslag);
}
