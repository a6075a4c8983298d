/*
 * Builds dialogs as plain data and turns the pressed button into a decision, leaving the showing
 * itself to toon_dialoog. Questions and messages are each built, shown and, for a question,
 * reduced to yes or not yes. For the Windows build a Dialoog is first turned into UTF-16 settings,
 * with access keys put into its button texts. The tour is a loop in which the answer to one page
 * picks the next, until that is 0.
 */
#include "kern/dialogen.h"

#include <algorithm>
#include <cstdio>

#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/toegangstoetsen.h"
#include "kern/utf8.h"

std::vector<std::string> knoppen_met_toegangstoetsen(const Dialoog& dialoog) {
  // The system's own buttons carry their keys in the system's language
  // ("&Yes", "&Ja"; "&No", "&Nee"; "&Close", "&Sluiten"): those letters stay
  // free for them in either language.
  std::vector<Toetstekst> teksten;
  if (dialoog.gewone_knoppen & GEWOON_JA)
    teksten.insert(teksten.end(), {{"&Yes", Toetssoort::Vast}, {"&Ja", Toetssoort::Vast}});
  // One entry is enough, since "&No" and "&Nee" claim the same letter.
  if (dialoog.gewone_knoppen & GEWOON_NEE) teksten.push_back({"&No", Toetssoort::Vast});
  if (dialoog.gewone_knoppen & GEWOON_SLUITEN)
    teksten.insert(teksten.end(), {{"&Close", Toetssoort::Vast}, {"&Sluiten", Toetssoort::Vast}});
  // The fixed texts come first, so button i is found at eigen + i afterwards. With Yes and No
  // there are three, and the first own button is at index 3.
  const std::size_t eigen = teksten.size();
  // A command link's key is in its first line, above its explanation.
  std::vector<std::string> uitleg;
  for (const auto& [tekst, id] : dialoog.knoppen) {
    // "Open\nShows it" is split at 4: "Open" gets the key, and "\nShows it" is glued back on later
    // with its line feed. Without a line feed the whole text takes part.
    const std::size_t regel = dialoog.opdrachtknoppen ? tekst.find('\n') : std::string::npos;
    teksten.push_back({tekst.substr(0, regel), Toetssoort::Gemarkeerd});
    uitleg.push_back(regel == std::string::npos ? "" : tekst.substr(regel));
  }
  const auto gemarkeerd = met_toegangstoetsen(teksten);
  std::vector<std::string> uit;
  for (std::size_t i = 0; i < uitleg.size(); ++i) uit.push_back(gemarkeerd[eigen + i] + uitleg[i]);
  return uit;
}

DialoogInstelling maak_dialooginstelling(const Dialoog& dialoog) {
  DialoogInstelling d;
  // Cancelling is allowed for every dialog, so Escape and the close box work without a Cancel
  // button.
  d.vlaggen = TDF_ANNULEERBAAR | TDF_BIJ_EIGENAAR | (dialoog.opdrachtknoppen ? TDF_OPDRACHTKNOPPEN : 0);
  d.gewone_knoppen = dialoog.gewone_knoppen;
  d.titel = utf8::naar_utf16(dialoog.titel);
  d.kop = utf8::naar_utf16(dialoog.kop);
  d.tekst = utf8::naar_utf16(dialoog.tekst);
  if (dialoog.pictogram != PICTOGRAM_GEEN) d.pictogram = dialoog.pictogram;
  const auto teksten = knoppen_met_toegangstoetsen(dialoog);
  // Both lists have the same order, so the id at i belongs to the text at i.
  for (std::size_t i = 0; i < teksten.size(); ++i)
    d.knoppen.emplace_back(dialoog.knoppen[i].second, utf8::naar_utf16(teksten[i]));
  d.standaardknop = dialoog.standaardknop;
  if (dialoog.voetregel) d.voetregel = utf8::naar_utf16(*dialoog.voetregel);
  return d;
}

std::string hresult_tekst(std::int32_t hresult) {
  char buf[16];
  // Going through unsigned keeps a negative code at eight digits: -2147467259 gives "0x80004005".
  // Small values get no leading zeros. The longest result is ten characters and fits the buffer.
  std::snprintf(buf, sizeof buf, "0x%x", static_cast<unsigned>(static_cast<std::uint32_t>(hresult)));
  return buf;
}

Dialoog vraag_dialoog(const std::string& kop, const std::string& tekst, bool standaard_ja) {
  Dialoog d;
  // The parameter tekst hides the function of that name, hence the leading colons.
  d.titel = ::tekst("Programma");
  d.kop = kop;
  d.tekst = tekst;
  d.gewone_knoppen = GEWOON_JA | GEWOON_NEE;
  d.pictogram = PICTOGRAM_INFORMATIE;
  d.standaardknop = standaard_ja ? KNOP_JA : KNOP_NEE;
  return d;
}

Dialoog melding_dialoog(const std::string& kop, const std::string& tekst, std::uint16_t pictogram) {
  Dialoog d;
  d.titel = ::tekst("Programma");
  d.kop = kop;
  d.tekst = tekst;
  d.gewone_knoppen = GEWOON_OK;
  d.pictogram = pictogram;
  return d;
}

std::optional<std::string> melding_logregel(const std::string& kop, const std::string& tekst,
                                            std::uint16_t pictogram) {
  // Only warnings reach the logbook.
  if (pictogram != PICTOGRAM_WAARSCHUWING) return std::nullopt;
  std::string t = tekst;
  std::replace(t.begin(), t.end(), '\n', ' ');
  return "Melding: " + kop + " | " + t;
}

bool vraag(Venster eigenaar, const std::string& kop, const std::string& tekst, bool standaard_ja) {
  // Escape, the close box and a dialog that could not be shown all give another id and so count as
  // not yes.
  return toon_dialoog(eigenaar, vraag_dialoog(kop, tekst, standaard_ja)) == KNOP_JA;
}

void melding(Venster eigenaar, const std::string& kop, const std::string& tekst, std::uint16_t pictogram) {
  // Logged before showing, because toon_dialoog blocks until the user closes the dialog.
  if (auto regel = melding_logregel(kop, tekst, pictogram)) logboek_regel(*regel);
  (void)toon_dialoog(eigenaar, melding_dialoog(kop, tekst, pictogram));
}

Dialoog rondleiding_pagina(int pagina) {
  std::string n = std::to_string(pagina);
  Dialoog d;
  d.titel = tekst_met("RondleidingTitel", {n, std::to_string(RONDLEIDING_PAGINAS)});
  // Page 3 uses the texts "Rondleiding3Kop" and "Rondleiding3"; a further page needs both.
  d.kop = tekst("Rondleiding" + n + "Kop");
  d.tekst = tekst("Rondleiding" + n);
  d.pictogram = PICTOGRAM_INFORMATIE;
  if (pagina > 1) d.knoppen.emplace_back(tekst("KnopVorige"), KNOP_VORIGE);
  if (pagina < RONDLEIDING_PAGINAS) {
    d.knoppen.emplace_back(tekst("KnopVolgende"), KNOP_VOLGENDE);
    d.knoppen.emplace_back(tekst("KnopSluiten"), KNOP_SLUITEN);
    d.standaardknop = KNOP_VOLGENDE;
  } else {
    // The last page's button has its own text but the closing id, so it ends the tour.
    d.knoppen.emplace_back(tekst("KnopBeginnen"), KNOP_SLUITEN);
    d.standaardknop = KNOP_SLUITEN;
  }
  return d;
}

int rondleiding_volgende(int pagina, std::int32_t knop) {
  // Only the buttons a page offers move; anything else ends the tour.
  if (knop == KNOP_VORIGE && pagina > 1) return pagina - 1;
  // Page 3 goes on to 4. On page 5 this id falls through to 0, as do closing and cancelling on any
  // page.
  if (knop == KNOP_VOLGENDE && pagina < RONDLEIDING_PAGINAS) return pagina + 1;
  return 0;
}

void rondleiding_met(Venster eigenaar, const std::function<std::int32_t(Venster, const Dialoog&)>& toon) {
  // The page is built anew each round, so going back shows it again from the start.
  for (int pagina = 1; pagina != 0;) pagina = rondleiding_volgende(pagina, toon(eigenaar, rondleiding_pagina(pagina)));
}

void rondleiding(Venster eigenaar) { rondleiding_met(eigenaar, &toon_dialoog); }
