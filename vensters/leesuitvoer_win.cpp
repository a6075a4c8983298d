// Taking the shown document out of the reading window: the save dialog,
// saving as text, as PDF or picture, and mailing.
#include <windows.h>

#include <commdlg.h>

#include <system_error>

#include "documenten/beeld.h"
#include "documenten/pdf_schrijver.h"
#include "kern/bestand.h"
#include "kern/dialogen.h"
#include "kern/mail.h"
#include "kern/teksten.h"
#include "vensters/delen/regels.h"
#include "vensters/delen/win.h"
#include "vensters/leeslogica.h"
#include "vensters/leesopdrachten.h"
#include "vensters/leesvenster.h"
#include "vensters/delen/win.h"

void bewaar_als_tekst() {
  auto staat = leesvenster_staat();
  if (!staat || !staat->document) return;
  auto gekozen = kies_opslagbestand(staat->venster, voorstel_opslagnaam(staat->document->titel, "txt"),
                                    dialoogfilter({{tekst("FilterTekst"), "*.txt"}}), "txt");
  if (!gekozen) return focus_op_leesvenster();
  auto geschreven = schrijf_bestand(pad(*gekozen), tekstbestand_inhoud(staat->document->tekst));
  if (geschreven)
    melding(staat->venster, tekst("Opgeslagen"), tekst_met("OpgeslagenTekst", {*gekozen}), PICTOGRAM_INFORMATIE);
  else
    melding(staat->venster, tekst("OpslaanMislukt"), geschreven.error(), PICTOGRAM_WAARSCHUWING);
  focus_op_leesvenster();
}

void bewaar_als_pdf_of_beeld() {
  auto staat = leesvenster_staat();
  if (!staat || !staat->document) return;
  const Document& d = *staat->document;
  if (d.beelden.empty()) {
    melding(staat->venster, tekst("GeenBeeld"), tekst("GeenBeeldTekst"), PICTOGRAM_INFORMATIE);
    return focus_op_leesvenster();
  }
  auto gekozen = kies_opslagbestand(staat->venster, voorstel_opslagnaam(d.titel, "pdf"), beeldfilter(), "pdf");
  if (!gekozen) return focus_op_leesvenster();
  // A PDF gets one page per image with the recognised text hidden behind it,
  // so that it can be searched and read; the picture formats get the images.
  auto bewaard = is_pdf_naam(*gekozen) ? maak_pdf(pad(*gekozen), d.beelden, d.ocr_regels, {})
                                       : bewaar_paginabeelden(pad(*gekozen), d.beelden);
  if (bewaard)
    melding(staat->venster, tekst("Opgeslagen"), tekst_met("BeeldOpgeslagenTekst", {*gekozen}), PICTOGRAM_INFORMATIE);
  else
    melding(staat->venster, tekst("OpslaanMislukt"), bewaard.error(), PICTOGRAM_WAARSCHUWING);
  focus_op_leesvenster();
}

void mail_document(Venster eigenaar) {
  auto staat = leesvenster_staat();
  if (!staat || !staat->document) return;
  const Document& d = *staat->document;
  const std::string onderwerp = bestandsstam(d.titel);
  fs::path bijlage;
  bool kopie = false;
  std::error_code fout;
  if (staat->bronbestand && !staat->bronbestand->pad.empty() &&
      fs::is_regular_file(pad(staat->bronbestand->pad), fout)) {
    // The file the document was opened from goes as it is.
    bijlage = pad(staat->bronbestand->pad);
  } else {
    const fs::path map = mailmap();
    maak_mappen(map);
    kopie = true;
    const std::string naam = veilige_bestandsnaam(d.titel);
    Resultaat<void> gemaakt;
    if (!d.beelden.empty()) {
      bijlage = map / pad(naam + ".pdf");
      gemaakt = maak_pdf(bijlage, d.beelden, d.ocr_regels, {});
    } else {
      bijlage = map / pad(naam + ".txt");
      gemaakt = schrijf_bestand(bijlage, tekstbestand_inhoud(d.tekst));
    }
    if (!gemaakt) {
      verwijder_bestand(bijlage);
      // Also when the text file cannot be written: the user asked to mail
      // and must hear why nothing happens.
      melding(eigenaar, tekst("MailMislukt"), gemaakt.error(), PICTOGRAM_WAARSCHUWING);
      return focus_op_leesvenster();
    }
  }
  // The copy holds the letter's text: once the mail program has it, it goes
  // (a copy the user still has to paste goes at a later start).
  if (mail_bestand(eigenaar, bijlage, onderwerp) && kopie) verwijder_bestand(bijlage);
  focus_op_leesvenster();
}
