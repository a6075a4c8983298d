/*
 * Runs the local model end to end and gathers the answers in one report. The two environment
 * variables are set before the installation starts. A bad picture or a failed installation ends
 * the run at once, because the questions build on both. After that a failed question just sets the
 * failure flag, so the others still run and the engine is stopped before its log is read.
 */
#include "proef/proef_beeldmodel.h"

#include <chrono>

#include "documenten/beeld.h"
#include "kern/achtergrondwerk.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "proef/proef.h"
#include "taalmodel/bestanden.h"
#include "taalmodel/installeren.h"
#include "taalmodel/motor.h"
#include "taalmodel/vragen.h"

namespace {

using Klok = std::chrono::steady_clock;

std::string seconden_sinds(Klok::time_point begin) {
  // duration_cast drops the fraction, so 1.9 seconds reads as 1.
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(Klok::now() - begin).count());
}

// The last n characters of the text.
std::string staart(const std::string& tekst, std::size_t n) {
  std::size_t tekens = utf8::aantal_tekens(tekst);
  std::size_t pos = 0;
  // Steps over whole characters, so the cut does not split a UTF-8 sequence: 5 characters with n =
  // 3 skips 2. Testing i + n < tekens instead of subtracting avoids unsigned wrap-around when the
  // text is shorter than n; it then comes back whole.
  for (std::size_t i = 0; i + n < tekens; ++i) utf8::volgende(tekst, pos);
  return tekst.substr(pos);
}

}  // namespace

int proef_beeldmodel(const std::string& repo, const std::string& beeldpad, const std::string& verslagpad) {
  werkdraad_begint();
  const fs::path rapport = pad(verslagpad);
  zet_omgevingsvariabele("QUORVEL_HFMAP", repo);
  // A folder that is already set wins over the temporary one.
  if (!omgevingsvariabele("QUORVEL_TAALMODEL"))
    zet_omgevingsvariabele("QUORVEL_TAALMODEL", pad_tekst(tijdelijke_map() / "qv-taalmodel"));

  // The picture first: a run that cannot ask about it downloads nothing.
  auto beelden = laad_beeld(pad(beeldpad));
  // A file that reads without error but holds no picture is a failure too.
  if (beelden && beelden->empty()) beelden = Fout("geen beeld");
  if (!beelden) {
    schrijf_verslag(rapport, "FOUT: afbeelding: " + beelden.error(), false);
    return 1;
  }
  // Refers into beelden, which must stay unchanged while the questions are asked.
  const Beeld& beeld = beelden->front();

  Voortgang voortgang;
  auto begin = Klok::now();
  if (auto r = installeer_taalmodel(voortgang); !r) {
    schrijf_verslag(rapport, "FOUT: downloaden: " + r.error(), false);
    return 1;
  }
  std::string verslag = "Downloaden gelukt in " + seconden_sinds(begin) + " s\r\n";

  bool fout = false;
  for (auto [label, soort] : {std::pair{"Handschrift", BeeldVraag::Handschrift},
                              std::pair{"Beschrijven", BeeldVraag::Beschrijven}}) {
    auto t = Klok::now();
    auto antwoord = vraag_over_beeld(beeld, soort);
    if (antwoord) {
      verslag += "== " + std::string(label) + " (" + seconden_sinds(t) + " s)\r\n" + *antwoord + "\r\n";
    } else {
      verslag += "FOUT: " + std::string(label) + ": " + antwoord.error() + "\r\n";
      fout = true;
    }
  }
  auto vertaling = vraag_taalmodel(tekst("VertaalOpdracht"), "Dear Sir, your appointment is on Monday at ten.", 200);
  if (vertaling) {
    verslag += "== Vertalen\r\n" + *vertaling + "\r\n";
  } else {
    verslag += "FOUT: Vertalen: " + vertaling.error() + "\r\n";
    fout = true;
  }
  auto t = Klok::now();
  auto taak = vraag_taalmodel_kort(
      tekst("TaakOpdracht"),
      "Gemeente Voorbeeld. U moet nog 245,80 euro betalen voor 1 december 2026 op NL91 ABNA 0417 1643 00.");
  if (taak) {
    verslag += "== Wat moet ik doen (" + seconden_sinds(t) + " s)\r\n" + *taak + "\r\n";
  } else {
    verslag += "FOUT: Wat moet ik doen: " + taak.error() + "\r\n";
    fout = true;
  }
  stop_motor();

  std::string log = lees_bestand(taalmodel_map() / MOTOR_LOG).value_or("");
  // staart steps by UTF-8 characters, so a log that is not valid UTF-8 is dropped whole. A missing
  // or invalid log leaves the exit code as it is.
  if (!utf8::is_geldig(log)) log.clear();
  verslag += "== motor.log (einde)\r\n" + staart(log, 3000);
  schrijf_verslag(rapport, verslag, true);
  return fout ? 1 : 0;
}
