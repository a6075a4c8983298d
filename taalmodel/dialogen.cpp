#include "taalmodel/dialogen.h"

#include <algorithm>
#include <memory>

#include "kern/achtergrondwerk.h"
#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/spraak.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "taalmodel/bestanden.h"
#include "taalmodel/installeren.h"
#include "taalmodel/motor.h"
#include "vensters/delen/tekstvenster.h"

namespace {
constexpr std::string_view ALINEA = "\r\n\r\n";
constexpr std::size_t STUK_TEKENS = 2500;
}  // namespace

// ---------------------------------------------------------------------------
// The pieces

std::optional<std::size_t> kies_beeld(const Document& d, std::uint64_t caret) {
  if (d.beelden.empty()) return std::nullopt;
  if (d.beelden.size() == 1 || d.paginabegin.empty()) return 0;
  std::uint64_t pagina = 1;
  for (std::size_t i = d.paginabegin.size(); i-- > 0;) {
    if (d.paginabegin[i] <= caret) {
      pagina = i + 1;
      break;
    }
  }
  auto it = std::find(d.beeldpaginas.begin(), d.beeldpaginas.end(), pagina);
  if (it == d.beeldpaginas.end()) {
    // Without page numbers of the images the first one stands for all; a
    // page that has none of its own has no image to ask about.
    if (d.beeldpaginas.empty()) return 0;
    return std::nullopt;
  }
  auto positie = static_cast<std::size_t>(it - d.beeldpaginas.begin());
  if (positie >= d.beelden.size()) return std::nullopt;
  return positie;
}

std::vector<std::string> verdeel_in_stukken(std::string_view tekst) {
  std::vector<std::string_view> alineas;
  for (std::size_t begin = 0;;) {
    auto p = tekst.find(ALINEA, begin);
    if (p == std::string_view::npos) {
      alineas.push_back(tekst.substr(begin));
      break;
    }
    alineas.push_back(tekst.substr(begin, p - begin));
    begin = p + ALINEA.size();
  }
  std::vector<std::string> stukken;
  std::string huidig;
  std::size_t huidig_tekens = 0;
  for (auto alinea : alineas) {
    std::size_t tekens = utf8::aantal_tekens(alinea);
    if (huidig_tekens + tekens <= STUK_TEKENS) {
      if (!huidig.empty()) huidig += ALINEA;
    } else if (!huidig.empty()) {
      stukken.push_back(std::move(huidig));
      huidig.clear();
    }
    huidig += alinea;
    huidig_tekens = utf8::aantal_tekens(huidig);
  }
  if (!utf8::knip(huidig).empty()) stukken.push_back(std::move(huidig));
  return stukken;
}

std::string zonder_vet(std::string_view tekst) { return utf8::vervang_alle(tekst, "**", ""); }

// ---------------------------------------------------------------------------
// The job bodies

Resultaat<std::string> werk_vertalen(Voortgang& voortgang, const std::vector<std::string>& stukken,
                                     const Stukvraag& vraag) {
  std::size_t n = stukken.size();
  std::string vertaling;
  for (std::size_t i = 0; i < n; ++i) {
    // After Cancel nobody reads the translation: ask no further piece.
    if (voortgang.afbreken.load()) return Fout(tekst("Gestopt"));
    zet_voortgang(voortgang, tekst_met("VertaalStuk", {std::to_string(i + 1), std::to_string(n)}),
                  static_cast<std::uint32_t>(i * 100 / std::max<std::size_t>(n, 1)));
    auto antwoord = vraag(stukken[i]);
    if (!antwoord) return Fout(antwoord.error());
    if (i > 0) vertaling += ALINEA;
    vertaling += *antwoord;
  }
  return vertaling;
}

Resultaat<std::string> werk_beeld_vragen(Voortgang& voortgang, const Beeld& beeld, BeeldVraag soort) {
  zet_voortgang(voortgang, tekst("KijkDuurt"), 0);
  return vraag_over_beeld(beeld, soort, &voortgang.afbreken);
}

Resultaat<void> werk_taalmodel_installeren(Voortgang& voortgang) { return installeer_taalmodel(voortgang); }

// ---------------------------------------------------------------------------
// The dialogs

namespace {
// The user said No to the download in this session.
bool download_geweigerd = false;
}  // namespace

bool taalmodel_downloaden_dialoog(Venster eigenaar) {
  // A download of gigabytes is never what Enter does.
  if (!vraag(eigenaar, tekst("ModelNodig"), tekst("ModelNodigTekst"), false)) {
    download_geweigerd = true;
    return false;
  }
  if (!installatie_begint()) {
    melding(eigenaar, tekst("ModelDownloadMislukt"), tekst("ModelDownloadBezig"), PICTOGRAM_INFORMATIE);
    return false;
  }
  // The slot stays taken until the job itself has ended, also after Cancel.
  auto slot = std::shared_ptr<void>(nullptr, [](void*) { installatie_eindigt(); });
  auto uitkomst = werk_met_voortgang(eigenaar, tekst("ModelDownloadTitel"), tekst("ModelDownloadKop"),
                                     [slot](Voortgang& v) { return werk_taalmodel_installeren(v); });
  slot.reset();
  if (!uitkomst) {
    melding(eigenaar, tekst("ModelDownloadGestopt"), tekst("ModelDownloadGestoptTekst"), PICTOGRAM_INFORMATIE);
    return false;
  }
  if (!*uitkomst) {
    logboek_regel(vul_in("Taalmodel downloaden: {0}", {uitkomst->error()}));
    melding(eigenaar, tekst("ModelDownloadMislukt"), tekst_met("ModelDownloadMisluktTekst", {uitkomst->error()}),
            PICTOGRAM_WAARSCHUWING);
    return false;
  }
  melding(eigenaar, tekst("ModelKlaar"), tekst("ModelKlaarTekst"), PICTOGRAM_INFORMATIE);
  return true;
}

bool taalmodel_nodig_dialoog(Venster eigenaar, bool melden) {
  if (taalmodel_aanwezig()) return true;
  if (!download_geweigerd) return taalmodel_downloaden_dialoog(eigenaar);
  if (melden) melding(eigenaar, tekst("ModelNodig"), tekst("ModelNietGeinstalleerd"), PICTOGRAM_INFORMATIE);
  return false;
}

void vergeet_geweigerde_download() { download_geweigerd = false; }

bool vraag_werd_gestopt(bool geannuleerd, const std::optional<Resultaat<std::string>>& uitkomst) {
  return geannuleerd || (uitkomst && !*uitkomst && uitkomst->error() == tekst("Gestopt"));
}

namespace {

// After Cancel: the question has stopped (the job's own "Gestopt" may have
// come before the runner looked; then the runner wrote no line for it).
void meld_vraag_gestopt(Venster eigenaar, const std::string& kop, bool geannuleerd) {
  if (!geannuleerd) meld_geannuleerd(kop);
  spreek(eigenaar, tekst("Gestopt"));
}

}  // namespace

std::optional<Venstertekst> kijk_dialoog(Venster eigenaar, const Document& document, std::uint64_t caret,
                                         BeeldVraag soort) {
  auto positie = kies_beeld(document, caret);
  if (!positie) {
    melding(eigenaar, tekst("GeenBeeld"), tekst("KijkAlleenBeeld"), PICTOGRAM_INFORMATIE);
    return std::nullopt;
  }
  if (!taalmodel_nodig_dialoog(eigenaar, true)) return std::nullopt;
  bool beschrijven = soort == BeeldVraag::Beschrijven;
  std::string titel = tekst(beschrijven ? "BeschrijvenTitel" : "HandschriftTitel");
  std::string kop = tekst(beschrijven ? "BeschrijvenBezig" : "HandschriftBezig");
  Beeld beeld = pak_uit(document.beelden[*positie]);
  bool geannuleerd = false;
  auto uitkomst = werk_met_voortgang(
      eigenaar, titel, kop,
      [beeld = std::move(beeld), soort](Voortgang& v) { return werk_beeld_vragen(v, beeld, soort); }, &geannuleerd);
  if (vraag_werd_gestopt(geannuleerd, uitkomst)) {
    meld_vraag_gestopt(eigenaar, kop, geannuleerd);
    return std::nullopt;
  }
  if (!uitkomst) return std::nullopt;
  if (!*uitkomst) {
    melding(eigenaar, tekst("ModelMislukt"), uitkomst->error(), PICTOGRAM_WAARSCHUWING);
    return std::nullopt;
  }
  logboek_regel(vul_in("Taalmodel: {0} tekens antwoord.", {std::to_string(utf8::aantal_tekens(**uitkomst))}));
  return Venstertekst{titel + " - " + document.titel, std::move(**uitkomst)};
}

std::optional<Venstertekst> vertaal_dialoog(Venster eigenaar, const Document& document) {
  if (!taalmodel_nodig_dialoog(eigenaar, true)) return std::nullopt;
  auto stukken = verdeel_in_stukken(document.tekst);
  std::size_t aantal = stukken.size();
  std::string opdracht = tekst("VertaalOpdracht");
  bool geannuleerd = false;
  auto uitkomst = werk_met_voortgang(
      eigenaar, tekst("VertaalTitel"), tekst("VertaalBezig"),
      [stukken = std::move(stukken), opdracht](Voortgang& v) {
        return werk_vertalen(v, stukken, [&](std::string_view stuk) {
          return vraag_taalmodel(opdracht, stuk, 1500, &v.afbreken);
        });
      },
      &geannuleerd);
  if (vraag_werd_gestopt(geannuleerd, uitkomst)) {
    meld_vraag_gestopt(eigenaar, tekst("VertaalBezig"), geannuleerd);
    return std::nullopt;
  }
  if (!uitkomst) return std::nullopt;
  if (!*uitkomst) {
    melding(eigenaar, tekst("ModelMislukt"), uitkomst->error(), PICTOGRAM_WAARSCHUWING);
    return std::nullopt;
  }
  logboek_regel(vul_in("Vertaald: {0} stukken.", {std::to_string(aantal)}));
  std::string venstertekst = zonder_vet(**uitkomst) + std::string(ALINEA) + tekst("VertaalLetOp");
  return Venstertekst{tekst_met("VertaalVensterTitel", {document.titel}), std::move(venstertekst)};
}

Resultaat<void> verwijder_taalmodel_dialoog(Venster eigenaar) {
  auto uitkomst = werk_met_voortgang(eigenaar, tekst("ModelAanwezig"), tekst("ModelVerwijderenBezig"),
                                     [](Voortgang&) { return verwijder_taalmodel(); });
  if (!uitkomst) return Fout(tekst("Gestopt"));
  return *uitkomst;
}
