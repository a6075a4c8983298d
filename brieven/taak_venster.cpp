#include "brieven/taak_venster.h"

#include "brieven/agenda.h"
#include "brieven/briefsoort.h"
#include "brieven/datum.h"
#include "brieven/herinnering_venster.h"
#include "kern/achtergrondwerk.h"
#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "taalmodel/bestanden.h"
#include "taalmodel/dialogen.h"
#include "taalmodel/vragen.h"
#include "vensters/delen/keuzevensters.h"
#include "vensters/delen/tekstvenster.h"

namespace {

// The job: the model's summary of its own copy of the letter text.
Resultaat<std::string> werk_taak_vragen(Voortgang& voortgang, const std::string& brieftekst,
                                        const std::string& opdracht) {
  zet_voortgang(voortgang, tekst("KijkDuurt"), 0);
  return vraag_taalmodel_kort(opdracht, brieftekst, &voortgang.afbreken);
}

// True when the model is there, after the download it offers when not.
bool model_klaar(Venster eigenaar) {
  // Without the model the summary says so itself.
  (void)taalmodel_nodig_dialoog(eigenaar, false);
  return taalmodel_aanwezig();
}

std::string samenvatting(Venster eigenaar, const std::string& brieftekst) {
  if (!model_klaar(eigenaar)) return tekst("TaakZonderModel");
  const std::string opdracht = tekst("TaakOpdracht");
  auto uitkomst = werk_met_voortgang(eigenaar, tekst("TaakTitel"), tekst("TaakBezig"),
                                     [brieftekst, opdracht](Voortgang& v) {
                                       return werk_taak_vragen(v, brieftekst, opdracht);
                                     });
  return samenvatting_uit(uitkomst);
}

}  // namespace

std::string schoon_samenvatting(std::string_view antwoord) {
  const std::string zonder = utf8::vervang_alle(antwoord, "**", "");
  std::string uit;
  std::size_t pos = 0;
  bool eerste = true;
  while (pos <= zonder.size()) {
    std::size_t lf = zonder.find('\n', pos);
    std::size_t eind = lf == std::string::npos ? zonder.size() : lf;
    std::string_view regel = std::string_view(zonder).substr(pos, eind - pos);
    if (!regel.empty() && regel.back() == '\r') regel.remove_suffix(1);
    std::size_t k = 0;
    while (k < regel.size() && (regel[k] == '*' || regel[k] == '#')) ++k;
    regel = utf8::knip_begin(regel.substr(k));
    if (!eerste) uit += "\r\n";
    uit += regel;
    eerste = false;
    if (lf == std::string::npos) break;
    pos = lf + 1;
  }
  return uit;
}

std::string samenvatting_uit(const std::optional<Resultaat<std::string>>& uitkomst) {
  if (!uitkomst) return tekst("TaakZonderModel");
  if (!*uitkomst) return tekst_met("TaakModelFout", {uitkomst->error()});
  logboek_regel("Wat moet ik doen: " + std::to_string(utf8::aantal_tekens(**uitkomst)) + " tekens samenvatting.");
  return schoon_samenvatting(**uitkomst);
}

std::string taak_volledige_tekst(const std::string& samenvatting, const TaakGegevens& g) {
  return tekst("TaakSamenvattingKop") + "\r\n\r\n" + samenvatting + "\r\n\r\n" + tekst("TaakGegevensKop") + "\r\n" +
         taakgegevens_tekst(g) + "\r\n\r\n" + tekst("TaakLetOp");
}

std::vector<std::string> taak_acties(const TaakGegevens& g, const std::vector<Afspraak>& afspraken) {
  std::vector<std::string> acties{tekst("TaakLeesSamenvatting")};
  for (const auto& k : kopieer_keuzes(g)) acties.push_back(k.label);
  for (const auto& d : g.datums) acties.push_back(tekst_met("TaakHerinnering", {d.datum}));
  for (const auto& a : afspraken) acties.push_back(tekst_met("TaakAgenda", {afspraak_wanneer(a)}));
  return acties;
}

std::optional<Taaktekst> wat_moet_ik_doen(Venster eigenaar, const Document& brief) {
  const TaakGegevens g = zoek_taakgegevens(brief.tekst, brief.codes);
  const std::string volledig = taak_volledige_tekst(samenvatting(eigenaar, brief.tekst), g);
  const std::string titel = tekst("TaakTitel") + " - " + brief.titel;

  const std::vector<KopieerKeuze> kopieen = kopieer_keuzes(g);
  const std::vector<Afspraak> afspraken = zoek_afspraken(brief.tekst, afzender_van_brief(brief.tekst));
  if (kopieen.empty() && g.datums.empty() && afspraken.empty()) return Taaktekst{titel, volledig};
  const std::vector<std::string> acties = taak_acties(g, afspraken);
  std::size_t gekozen = 0;
  for (;;) {
    auto keuze = vraag_keuze(eigenaar, tekst("TaakTitel"), tekst("TaakLijstLabel"), acties, "", gekozen);
    if (!keuze) return std::nullopt;
    gekozen = keuze->index;
    if (gekozen == 0) return Taaktekst{titel, volledig};
    std::size_t i = gekozen - 1;
    if (i < kopieen.size()) {
      if (kopieer_naar_klembord(eigenaar, kopieen[i].waarde))
        melding(eigenaar, tekst("TaakTitel"), tekst_met("QrGekopieerd", {kopieen[i].waarde}), PICTOGRAM_INFORMATIE);
      continue;
    }
    i -= kopieen.size();
    if (i < g.datums.size()) {
      herinnering_voor_brief(eigenaar, brief.titel, g.bedragen, g.datums[i].datum);
      continue;
    }
    i -= g.datums.size();
    if (i < afspraken.size()) open_afspraak_in_agenda(eigenaar, afspraken[i]);
  }
}

void herinnering_voor_brief(Venster eigenaar, const std::string& titel, const std::vector<std::string>& bedragen,
                            const std::optional<std::string>& termijn) {
  std::string datum;
  if (termijn)
    if (auto d = lees_datum(*termijn)) datum = datum_in_woorden(*d);
  const std::string onderwerp = bedragen.empty() ? tekst_met("HerinneringBrief", {titel})
                                                 : tekst_met("HerinneringBetalen", {bedragen.front()});
  maak_herinnering(eigenaar, datum, onderwerp, titel);
}

void herinnering_voor_document(Venster eigenaar, const Document& brief) {
  const TaakGegevens g = zoek_taakgegevens(brief.tekst, brief.codes);
  std::optional<std::string> termijn;
  if (!g.datums.empty()) termijn = g.datums.front().datum;
  herinnering_voor_brief(eigenaar, brief.titel, g.bedragen, termijn);
}
