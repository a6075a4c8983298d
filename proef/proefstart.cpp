#include "proef/proefstart.h"

#include <thread>

#include "kern/achtergrondwerk.h"
#include "kern/binair.h"
#include "kern/uitgave.h"
#include "kern/utf8.h"
#include "proef/proef.h"

void Startverslag::regel(std::string_view r) {
  tekst += r;
  tekst += '\n';
}

void Startverslag::fout(std::string_view r) {
  regel("FOUT: " + std::string(r));
  ++fouten;
}


void controleer_teksttabellen(const Teksttabel& nl, const Teksttabel& en, Startverslag& v) {
  for (const auto& [sleutel, _] : nl) {
    if (!en.contains(sleutel)) v.fout("tekst '" + sleutel + "' ontbreekt in en.txt");
  }
  for (const auto& [sleutel, _] : en) {
    if (!nl.contains(sleutel)) v.fout("tekst '" + sleutel + "' ontbreekt in nl.txt");
  }
  for (const Teksttabel* tabel : {&nl, &en}) {
    for (const auto& [sleutel, t] : *tabel) {
      if (utf8::knip(t).empty()) v.fout("tekst '" + sleutel + "' is leeg");
    }
  }
}

void controleer_document(std::string_view naam, std::string_view taal, std::string_view tekst, Startverslag& v) {
  if (utf8::knip(binair::zonder_bom(tekst)).size() < 200) {
    v.fout(std::string(naam) + " (" + std::string(taal) + ") is (bijna) leeg");
  }
}

void controleer_taal(std::string_view taal, Startverslag& v) {
  for (const char* naam : {"handleiding", "privacy", "wijzigingen"}) {
    controleer_document(naam, taal, ingebed_document(naam), v);
  }
  if (wijzigingen_sinds("0.0.0.0").empty() || ingebed_document("wijzigingen").find(VERSIE) == std::string_view::npos) {
    v.fout("wijzigingen (" + std::string(taal) + ") noemen versie " + std::string(VERSIE) + " niet");
  }
  // The statement names this copy's address for privacy questions, or says it has none.
  std::string privacy = privacyverklaring();
  auto adres = privacy_mailadres();
  if (privacy.find("{privacy") != std::string::npos ||
      privacy.find(adres ? *adres : tekst("PrivacyGeenContact")) == std::string::npos) {
    v.fout("privacyverklaring (" + std::string(taal) + ") noemt het mailadres niet");
  }
}

void controleer_versies(Startverslag& v) {
  // A text that is no version (none) compares lower than every version.
  if (!(lees_versie("0.0.0.2") > lees_versie("0.0.0.1"))) v.fout("versies vergelijken werkt niet");
}

void sluit_verslag(Startverslag& v) {
  v.regel(v.fouten > 0 ? "MISLUKT: " + std::to_string(v.fouten) + " fout(en)" : "GESLAAGD");
}

int proef_start(const std::vector<std::string>& argumenten) {
  // COM for the windows this thread makes, before anything else, as the
  // program's own start does.
  vensterdraad_begint();
  Startverslag v;
  v.regel("Quorvel " + std::string(VERSIE) + " - proefstart");
  const Teksttabel& nl = nederlandse_teksten();
  const Teksttabel& en = engelse_teksten();
  controleer_teksttabellen(nl, en, v);
  v.regel("Teksten: " + std::to_string(nl.size()) + " in het Nederlands, " + std::to_string(en.size()) +
          " in het Engels.");
  for (const char* taal : {"nl", "en"}) {
    zet_taal_engels(std::string_view(taal) == "en");
    controleer_taal(taal, v);
  }
  zet_taal_engels(false);
  controleer_versies(v);
  for (const char* taal : {"nl", "en"}) {
    zet_taal_engels(std::string_view(taal) == "en");
    controleer_hoofdvenster(taal, v);
  }
  // Text recognition runs on a worker thread in the program; so it does here.
  Resultaat<std::string> ocr = Fout("");
  std::thread([&ocr] {
    werkdraad_begint();
    ocr = proef_tekstherkenning();
  }).join();
  v.regel(ocr ? "Tekstherkenning: beschikbaar (" + (ocr->empty() ? std::string("taal onbekend") : *ocr) + ")"
              : "Tekstherkenning: niet beschikbaar (" + ocr.error() + ")");
  sluit_verslag(v);
  schrijf_verslag(pad(argumenten.front()), v.tekst, false);
  return v.fouten > 0 ? 1 : 0;
}
