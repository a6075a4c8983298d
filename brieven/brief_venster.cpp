/*
 * Does the work behind the reply-letter window: asking the language model, laying out the
 * controls, and naming and writing the file. werk_brief_vragen gets the model's answer and
 * brief_na_model chooses between that answer and the ready-made skeleton, so a failed model still
 * leaves a letter. The model is reached through a replaceable pair of functions, shared by all
 * callers. Saving goes to text or docx by file name, while the copy for mail is docx.
 */
#include "brieven/brief_venster.h"

#include <algorithm>

#include "brieven/brief_opzet.h"
#include "brieven/briefsoort.h"
#include "brieven/docx.h"
#include "kern/achtergrondwerk.h"
#include "kern/bestand.h"
#include "kern/heel_schrijven.h"
#include "kern/logboek.h"
#include "kern/mail.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "taalmodel/bestanden.h"
#include "taalmodel/vragen.h"
#include "vensters/delen/regels.h"

namespace {

Resultaat<std::string> model_vraag(const std::string& opdracht, const std::string& brief, int max_tokens,
                                   const std::atomic<bool>* afbreken) {
  // At least 1 before the cast, because a negative number would become a huge unsigned one.
  return vraag_taalmodel(opdracht, brief, static_cast<std::uint32_t>(std::max(max_tokens, 1)), afbreken);
}

const Briefmodel STANDAARD_MODEL{&taalmodel_aanwezig, &model_vraag};

Briefmodel& huidig_model() {
  static Briefmodel model = STANDAARD_MODEL;
  return model;
}

}  // namespace

// A null function falls back to the standard one, so neither pointer is ever null and callers need
// no check. An empty Briefmodel restores both.
void zet_briefmodel(const Briefmodel& model) {
  huidig_model().aanwezig = model.aanwezig ? model.aanwezig : STANDAARD_MODEL.aanwezig;
  huidig_model().vraag = model.vraag ? model.vraag : STANDAARD_MODEL.vraag;
}
const Briefmodel& briefmodel() { return huidig_model(); }

Resultaat<std::string> werk_brief_vragen(Voortgang& voortgang, const std::string& opdracht,
                                         const std::string& brief) {
  zet_voortgang(voortgang, tekst("KijkDuurt"), 0);
  // The address of the cancel flag is passed on, so voortgang must outlive the call.
  return briefmodel().vraag(opdracht, brief, 1200, &voortgang.afbreken);
}

// No outcome, an error and an answer too short to be a letter all give the skeleton; only the
// error is logged.
std::string brief_na_model(const std::string& opzet, const std::optional<Resultaat<std::string>>& uitkomst) {
  if (!uitkomst) return opzet;
  if (!*uitkomst) {
    logboek_regel("Brief schrijven met het taalmodel: " + uitkomst->error());
    return opzet;
  }
  const std::string& antwoord = **uitkomst;
  if (utf8::knip(antwoord).size() <= 80) return opzet;
  // Takes out the Markdown bold marks, which would show as plain asterisks in the letter.
  return utf8::vervang_alle(antwoord, "**", "");
}

// Counts characters, not bytes: the first two of "één" take four bytes, and no character is cut in
// half.
std::string eerste_tekens(std::string_view tekst, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < n && pos < tekst.size(); ++i) (void)utf8::volgende(tekst, pos);
  return std::string(tekst.substr(0, pos));
}

Schrijfindeling schrijf_indeling(int breedte, int hoogte, int dpi, const std::vector<int>& tekstbreedtes,
                                 int uitleghoogte) {
  if (dpi <= 0) dpi = 96;
  // Scales from 96 dpi with rounding: 34 at 120 dpi is 42.5 and becomes 43. The window size and
  // text widths passed in are used unscaled.
  const auto s = [dpi](int v) { return (v * dpi + 48) / 96; };
  const int m = s(16);
  Schrijfindeling d;
  d.kop = {m, m, breedte - 2 * m, s(34)};
  d.uitleg = {m, s(36) + m, breedte - 2 * m, std::max(s(24), uitleghoogte)};
  // The buttons in a row below the explanation; one that does not fit beside
  // the others starts a new row.
  const int knophoogte = s(40);
  int y = d.uitleg.y + d.uitleg.hoogte + s(6);
  int x = m;
  for (int tekstbreedte : tekstbreedtes) {
    const int b = std::max(1, std::min(tekstbreedte + s(32), breedte - 2 * m));
    // The test x > m keeps a row from staying empty. At 96 dpi in a width of 300, two texts of 100
    // give buttons of 132; the second would end at 288, past 284, and moves down.
    if (x > m && x + b > breedte - m) {
      x = m;
      y += knophoogte + s(8);
    }
    d.knoppen.push_back({x, y, b, knophoogte});
    x += b + s(8);
  }
  const int t = y + knophoogte + s(12);
  // Keeps a minimum height, even if the box then runs past the bottom of a low window.
  d.tekstvak = {m, t, breedte - 2 * m, std::max(s(60), hoogte - t - m)};
  return d;
}

std::string brief_naam(std::string_view soort, std::string_view titel) {
  return tekst_met("BriefNaam", {tekst("Brief_" + std::string(soort)), naam_stam(titel)});
}

std::string veilige_briefnaam(std::string_view naam) {
  std::string uit(naam);
  // These characters are not allowed in Windows file names: "Vraag: a/b" becomes "Vraag-
  // a-b.docx".
  for (char& c : uit)
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) c = '-';
  return uit + ".docx";
}

bool is_tekstbestandsnaam(const fs::path& p) {
  const std::string naam = pad_tekst(p.filename());
  const std::size_t punt = naam.rfind('.');
  // The extension must be three letters after a non-empty name, so ".txt" alone is not accepted.
  if (punt == std::string::npos || punt == 0 || naam.size() - punt != 4) return false;
  return utf8::ascii_klein(std::string_view(naam).substr(punt + 1)) == "txt";
}

std::string brief_als_tekstbestand(std::string_view tekst) {
  // The UTF-8 byte order mark lets Windows editors recognise the encoding.
  return "\xEF\xBB\xBF" + crlf_regeleinden(tekst);
}

Resultaat<void> schrijf_briefbestand(const fs::path& p, std::string_view naam, std::string_view tekst) {
  // Any name without the .txt extension gets a docx.
  if (is_tekstbestandsnaam(p)) return schrijf_heel(p, brief_als_tekstbestand(tekst));
  return maak_docx(p, naam, tekst);
}

Resultaat<fs::path> schrijf_mailbrief(std::string_view naam, std::string_view tekst) {
  const fs::path map = mailmap();
  (void)maak_mappen(map);
  // Only the file name is cleaned; the document receives the name as given.
  const fs::path p = map / pad(veilige_briefnaam(naam));
  if (auto r = maak_docx(p, naam, tekst); !r) return Fout(r.error());
  return p;
}

