// The commands of the main window's tiles and menus, and the outcome of the
// update check.
#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "brieven/herinnering_venster.h"
#include "brieven/post.h"
#include "brieven/post_venster.h"
#include "controle/controle.h"
#include "invullen/gegevens.h"
#include "invullen/handtekening.h"
#include "kern/bestand.h"
#include "kern/dialogen.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/mail.h"
#include "kern/teksten.h"
#include "kern/uitgave.h"
#include "kern/update.h"
#include "kern/utf8.h"
#include "kern/win_eigenaars.h"
#include "taalmodel/bestanden.h"
#include "taalmodel/dialogen.h"
#include "vensters/apparaten.h"
#include "vensters/delen/keuzevensters.h"
#include "vensters/hoofdvenster_win.h"
#include "vensters/leesopdrachten.h"
#include "vensters/leesvenster.h"

namespace {

// The reading window is opened before the question is asked, because it owns the dialog and is
// where the focus goes when nothing is chosen. If it can't be opened, the question is not asked at
// all.
void leeskeuze(HWND hoofd) {
  HWND lezen = toon_leesvenster(hoofd);
  if (!lezen) return;
  Dialoog d;
  d.titel = tekst("Lezen");
  d.kop = tekst("KeuzeKop");
  d.tekst = tekst("KeuzeTekst");
  d.knoppen = {{tekst("KeuzeOpenen"), KEUZE_OPENEN},
               {tekst("KeuzeScannen"), KEUZE_SCANNEN},
               {tekst("KeuzeCamera"), KEUZE_CAMERA}};
  d.standaardknop = KEUZE_OPENEN;
  d.gewone_knoppen = GEWOON_ANNULEREN;
  d.opdrachtknoppen = true;
  std::int32_t keuze = toon_dialoog(lezen, d);
  // The range test needs KEUZE_OPENEN and KEUZE_CAMERA to stay the lowest and highest of the three
  // button ids. Another answer, such as Cancel, falls outside it and puts the focus back. The
  // leading :: on the call is needed because a plain leeskeuze would find the function in this
  // namespace, which takes a window.
  if (keuze >= KEUZE_OPENEN && keuze <= KEUZE_CAMERA) {
    ::leeskeuze(keuze);
  } else {
    focus_op_leesvenster();
  }
}

// The report of a check in the reading window; nothing without one.
void toon_verslag(HWND hoofd, std::optional<Document> verslag) {
  if (!verslag) return;
  if (!toon_leesvenster(hoofd)) return;
  // The final false keeps the report out of My post: that argument is toon_document's
  // bewaar_in_post.
  toon_document(LaadUitkomst{std::move(*verslag), Bronbestand{"", false}}, false);
}

void controle_website(HWND hoofd) {
  std::string voorstel = lees_tekst(INSTELLING_CONTROLE_WEBSITE, "https://");
  auto antwoord = vraag_keuze(hoofd, tekst("ControleTitel"), tekst("ControleWebAdres"), std::nullopt, voorstel, 0);
  if (!antwoord) return;
  auto adres = webadres_uit(antwoord->tekst);
  if (!adres) return;
  zet_instelling(INSTELLING_CONTROLE_WEBSITE, *adres);
  toon_verslag(hoofd, controleer_website_op_achtergrond(hoofd, *adres));
}

void controleer_gekozen_bestand(HWND hoofd, std::string_view beschrijving, std::string_view patroon) {
  if (auto pad = kies_controlebestand(hoofd, beschrijving, patroon))
    toon_verslag(hoofd, controleer_op_achtergrond(hoofd, *pad));
}

// The ids 5001 to 5003 tie the buttons to the cases of the switch and have no use outside this
// function, so a new kind of check needs both a button and a case. Cancel matches no case, and
// nothing happens.
void controlekeuze(HWND hoofd) {
  Dialoog d;
  d.titel = tekst("ControleTitel");
  d.kop = tekst("ControleKeuzeKop");
  d.tekst = tekst("ControleKeuzeTekst");
  d.knoppen = {{tekst("ControleKeuzePdf"), 5001}, {tekst("ControleKeuzeWord"), 5002}, {tekst("ControleKeuzeWeb"), 5003}};
  d.standaardknop = 5001;
  d.gewone_knoppen = GEWOON_ANNULEREN;
  d.opdrachtknoppen = true;
  switch (toon_dialoog(hoofd, d)) {
    case 5001:
      controleer_gekozen_bestand(hoofd, "PDF", "*.pdf");
      break;
    case 5002:
      controleer_gekozen_bestand(hoofd, "Word (.docx)", "*.docx;*.docm;*.doc");
      break;
    case 5003:
      controle_website(hoofd);
      break;
  }
}

// The order matters: the language is switched before the menus are rebuilt and before tekst()
// fetches the message, so both appear in the language just chosen.
void kies_taal(HWND hoofd, bool engels) {
  zet_instelling(INSTELLING_TAAL, engels ? "en" : "nl");
  zet_taal_engels(engels);
  maak_menus();
  melding(hoofd, tekst("TaalGekozen"), tekst("TaalGekozenTekst"), PICTOGRAM_INFORMATIE);
}

// A setting changed from the menu says so, as the language does: the menu
// closes and a screen reader would hear nothing else.
void kies_thema(HWND hoofd, std::string_view waarde) {
  // Storing comes before the refresh, the menu ticks and the message, so those steps follow a
  // setting that has already changed. The message tests high contrast first: choosing "licht"
  // while it is on gives ThemaHoogContrastTekst, not ThemaLichtTekst. A value other than "licht"
  // or "donker" gets the text for automatic.
  zet_instelling(INSTELLING_THEMA, waarde);
  vergeet_themaoptie();
  thema_vernieuwen();
  zet_menuvinkjes();
  // In high contrast the system's colours stay, whatever was chosen.
  const char* uitleg = huidig_thema().hoog_contrast ? "ThemaHoogContrastTekst"
                       : waarde == "licht"          ? "ThemaLichtTekst"
                       : waarde == "donker"         ? "ThemaDonkerTekst"
                                                    : "ThemaAutoTekst";
  melding(hoofd, tekst("ThemaGekozen"), tekst(uitleg), PICTOGRAM_INFORMATIE);
}

void wissel_updates_bij_start(HWND hoofd) {
  // A setting that was never stored counts as on, so the first use of this command turns the check
  // off. From here on aan holds the new state, which also picks the message.
  const bool aan = !lees_ja_nee(INSTELLING_UPDATES_BIJ_START, true);
  zet_ja_nee(INSTELLING_UPDATES_BIJ_START, aan);
  zet_menuvinkjes();
  melding(hoofd, tekst(aan ? "UpdatesAanKop" : "UpdatesUitKop"), tekst(aan ? "UpdatesAanTekst" : "UpdatesUitTekst"),
          PICTOGRAM_INFORMATIE);
}

// Turning My post on is a plain switch with a message. Turning it off also offers to clear what is
// stored, and that question is the message for this direction.
void wissel_mijn_post(HWND hoofd) {
  if (!lees_ja_nee(INSTELLING_MIJN_POST, true)) {
    zet_ja_nee(INSTELLING_MIJN_POST, true);
    zet_menuvinkjes();
    melding(hoofd, tekst("PostAanKop"), tekst("PostAanTekst"), PICTOGRAM_INFORMATIE);
    return;
  }
  // The setting goes off before the question is put, so answering no declines the clearing but
  // still leaves My post off.
  zet_ja_nee(INSTELLING_MIJN_POST, false);
  // A clear that fails is told, as the My post window tells it.
  if (vraag(hoofd, tekst("PostUitKop"), tekst("PostUitVraag"), false)) {
    if (auto r = wis_mijn_post(); !r)
      melding(hoofd, tekst("PostUitKop"), tekst_met("PostNietGewist", {r.error()}), PICTOGRAM_WAARSCHUWING);
  }
  zet_menuvinkjes();
}

// One menu command serves both directions: without a model it starts the download dialog, and with
// one it offers to remove it. The download's result is dropped here, while a removal is reported
// either way.
void taalmodel(HWND hoofd) {
  if (!taalmodel_aanwezig()) {
    (void)taalmodel_downloaden_dialoog(hoofd);
    return;
  }
  // The size has to be read before the removal, as the question mentions it.
  std::string grootte = gigabytes_tekst(taalmodel_grootte());
  if (!vraag(hoofd, tekst("ModelAanwezig"), tekst_met("ModelVerwijderenVraag", {grootte}), false)) return;
  if (auto weg = verwijder_taalmodel_dialoog(hoofd)) {
    melding(hoofd, tekst("ModelVerwijderd"), tekst("ModelVerwijderdTekst"), PICTOGRAM_INFORMATIE);
  } else {
    melding(hoofd, tekst("ModelMislukt"), weg.error(), PICTOGRAM_WAARSCHUWING);
  }
}

// Fields are built in the order of GEGEVEN_SLEUTELS and the answers are matched back by position,
// so answer 0 belongs to key 0. The loaded map is changed in place and saved whole, which keeps
// entries whose key is not in that list. Cancelling leaves before anything is saved.
void mijn_gegevens(HWND hoofd) {
  auto gegevens = laad_mijn_gegevens();
  std::vector<std::pair<std::string, std::string>> velden;
  for (auto sleutel : GEGEVEN_SLEUTELS) {
    std::string s(sleutel);
    auto it = gegevens.find(s);
    // A key without a stored value gives a blank field. If the user leaves it blank, it is saved
    // as an empty entry.
    velden.emplace_back(tekst("Gegeven_" + s), it == gegevens.end() ? "" : it->second);
  }
  auto antwoord = vraag_velden(hoofd, tekst("GegevensTitel"), tekst("GegevensUitleg"), velden);
  if (!antwoord) return;
  // The loop stops at the shorter of the two lists. With answers for two keys, the key at index 2
  // and those after it would keep their loaded values.
  for (std::size_t i = 0; i < GEGEVEN_SLEUTELS.size() && i < antwoord->size(); ++i) {
    gegevens[std::string(GEGEVEN_SLEUTELS[i])] = (*antwoord)[i];
  }
  if (auto bewaard = bewaar_mijn_gegevens(gegevens)) {
    melding(hoofd, tekst("GegevensBewaard"), tekst("GegevensBewaardTekst"), PICTOGRAM_INFORMATIE);
  } else {
    melding(hoofd, tekst("OpslaanMislukt"), bewaard.error(), PICTOGRAM_WAARSCHUWING);
  }
}

void privacy() { toon_hulpdocument("MenuPrivacyTitel", privacyverklaring()); }

void over(HWND hoofd) {
  Dialoog d;
  d.titel = tekst("Over");
  d.kop = "Quorvel " + std::string(VERSIE);
  d.tekst = tekst("OverTekst");
  d.gewone_knoppen = GEWOON_OK;
  d.pictogram = PICTOGRAM_INFORMATIE;
  toon_dialoog(hoofd, d);
}

// Tries three ways in turn: a mail with the log attached through MAPI; then the file on the
// clipboard with a mailto link opened; then a message giving the file's path, so the user can send
// it by hand. Without an address for the maker it ends before asking anything.
void logboek_mailen(HWND hoofd) {
  auto adres = maker_mailadres();
  if (!adres) {
    melding(hoofd, tekst("MailGeenAdres"), tekst("MailGeenAdresTekst"), PICTOGRAM_INFORMATIE);
    return;
  }
  Dialoog d;
  d.titel = tekst("Programma");
  d.kop = tekst("LogboekMailenKop");
  d.tekst = tekst("LogboekMailenTekst");
  d.knoppen = {{tekst("KnopLogboekMailen"), KNOP_LOGBOEK_MAILEN},
               {tekst("KnopLogboekBekijken"), KNOP_LOGBOEK_BEKIJKEN}};
  d.standaardknop = KNOP_LOGBOEK_MAILEN;
  d.gewone_knoppen = GEWOON_ANNULEREN;
  d.pictogram = PICTOGRAM_INFORMATIE;
  d.opdrachtknoppen = true;
  std::int32_t keuze = toon_dialoog(hoofd, d);
  if (keuze == KNOP_LOGBOEK_BEKIJKEN) {
    toon_logboek();
    return;
  }
  if (keuze != KNOP_LOGBOEK_MAILEN) return;
  // Logged before logboek_tekst() is read below, whereas the lines about the outcome come after
  // the file has been written and are not in the mailed copy.
  logboek_regel("Logboek mailen naar de maker.");
  fs::path map = mailmap();
  if (!maak_mappen(map)) {
    // The result of maak_mappen is used as a plain yes or no, so the folder is tried once more
    // with the standard call to get an error code to explain. If that call gives no error, the
    // message shows the folder's path instead. The command ends here in both cases.
    std::error_code fout;
    fs::create_directories(map, fout);
    std::string uitleg = fout ? os_fout_tekst(static_cast<std::uint32_t>(fout.value())) : pad_tekst(map);
    melding(hoofd, tekst("MailMislukt"), uitleg, PICTOGRAM_WAARSCHUWING);
    return;
  }
  fs::path bestand = map / "Quorvel logboek.txt";
  // The three bytes in front are the UTF-8 byte order mark, by which text editors recognise the
  // encoding.
  if (auto geschreven = schrijf_bestand(bestand, "\xEF\xBB\xBF" + logboek_tekst()); !geschreven) {
    melding(hoofd, tekst("MailMislukt"), geschreven.error(), PICTOGRAM_WAARSCHUWING);
    return;
  }
  // Made absolute so that the path stays right whatever the current folder is; it goes to the mail
  // program, the clipboard and the last error message.
  std::string volledig = utf8::herstel(pad_tekst(fs::absolute(bestand)));
  std::string onderwerp = tekst_met("LogboekMailOnderwerp", {std::string(VERSIE)});
  std::string inhoud = logboek_mailtekst(tekst("LogboekMailTekst"), windows_versie());
  auto gemaild = mapi_mail(hoofd, pad(volledig), onderwerp, *adres, inhoud);
  if (gemaild) {
    logboek_regel("Mailen via MAPI gelukt.");
    return;
  }
  logboek_regel("Mailen via MAPI lukte niet (" + std::to_string(gemaild.error()) + "); bestand op het klembord.");
  // A mailto link has no standard way to carry an attachment, so the user has to paste the file
  // into the mail. That is why the link is opened after the copy to the clipboard has succeeded,
  // and not when it failed.
  if (bestand_naar_klembord(hoofd, volledig)) {
    open_met_shell(mailto_link(*adres, onderwerp, inhoud));
    melding(hoofd, tekst("MailKlembord"), tekst_met("LogboekKlembordTekst", {"Quorvel logboek.txt"}),
            PICTOGRAM_INFORMATIE);
  } else {
    melding(hoofd, tekst("MailMislukt"), tekst_met("MailMisluktTekst", {volledig}), PICTOGRAM_WAARSCHUWING);
  }
}

}  // namespace

// A letter chosen in My post is opened from its file when it has a path, and otherwise shown from
// its stored text under its name. Closing My post without a choice changes nothing.
void open_mijn_post(HWND eigenaar) {
  auto brief = toon_mijn_post(eigenaar);
  if (!brief) return;
  if (!brief->pad.empty()) open_in_leesvenster(eigenaar, brief->pad);
  else toon_tekst_in_leesvenster(eigenaar, brief->naam, brief->tekst);
}

// Carries out one command by its id, and ignores ids it doesn't know. Most cases hand over to a
// function that shows its own dialogs and messages, so nothing is reported back to the caller.
void hoofdvenster_opdracht(HWND hoofd, std::uint16_t id) {
  switch (id) {
    case OPDRACHT_LEZEN:
      leeskeuze(hoofd);
      break;
    case OPDRACHT_CONTROLEREN:
      controlekeuze(hoofd);
      break;
    case OPDRACHT_AFSLUITEN:
      // Posted rather than sent, so this function returns before the window handles the close.
      PostMessageW(hoofd, WM_CLOSE, 0, 0);
      break;
    case OPDRACHT_POST:
      open_mijn_post(hoofd);
      break;
    case OPDRACHT_HERINNERINGEN:
      toon_herinneringen(hoofd);
      break;
    case OPDRACHT_NEDERLANDS:
    case OPDRACHT_ENGELS:
      // Both language ids end up here, and the comparison turns the id into the flag kies_taal
      // expects: true for English, false for Dutch.
      kies_taal(hoofd, id == OPDRACHT_ENGELS);
      break;
    case OPDRACHT_THEMA_AUTO:
      kies_thema(hoofd, "automatisch");
      break;
    case OPDRACHT_THEMA_LICHT:
      kies_thema(hoofd, "licht");
      break;
    case OPDRACHT_THEMA_DONKER:
      kies_thema(hoofd, "donker");
      break;
    case OPDRACHT_UPDATES_BIJ_START:
      wissel_updates_bij_start(hoofd);
      break;
    case OPDRACHT_TAALMODEL:
      taalmodel(hoofd);
      break;
    case OPDRACHT_GEGEVENS:
      mijn_gegevens(hoofd);
      break;
    case OPDRACHT_HANDTEKENING:
      handtekening_venster(hoofd);
      break;
    case OPDRACHT_POST_AAN:
      wissel_mijn_post(hoofd);
      break;
    case OPDRACHT_APPARATEN:
      apparaten_instellen(hoofd, false);
      break;
    case OPDRACHT_HANDLEIDING:
      toon_hulpdocument("MenuHandleidingTitel", ingebed_document("handleiding"));
      break;
    case OPDRACHT_RONDLEIDING:
      rondleiding(hoofd);
      break;
    case OPDRACHT_WIJZIGINGEN:
      toon_hulpdocument("MenuWijzigingenTitel", ingebed_document("wijzigingen"));
      break;
    case OPDRACHT_PRIVACY:
      privacy();
      break;
    case OPDRACHT_MAIL:
      mail_aan_maker(tekst_met("MailOnderwerp", {std::string(VERSIE)}), tekst("MailTekst"));
      break;
    case OPDRACHT_UPDATES_NU:
      start_updatecontrole(hoofd, true);
      break;
    case OPDRACHT_OVER:
      over(hoofd);
      break;
    case OPDRACHT_SNELTOETSEN:
      toon_hulpdocument("MenuSneltoetsenTitel", tekst("SneltoetsenTekst"));
      break;
    case OPDRACHT_LOGBOEK:
      toon_logboek();
      break;
    case OPDRACHT_LOGBOEK_MAILEN:
      logboek_mailen(hoofd);
      break;
    default:
      break;
  }
}

// The update check's outcome arrives as a message, with the result packed in the LPARAM. No
// update, an error and a check that isn't set up are told to the user when handmatig is 1, and
// otherwise pass in silence. An update that was found is put to the user in both cases.
void verwerk_update_uitslag(HWND hoofd, WPARAM handmatig, LPARAM uitkomst) {
  auto bericht = neem_gepost<UpdateUitkomst>(uitkomst);
  if (!bericht) return;
  switch (bericht->soort) {
    case UpdateSoort::Geen:
      if (handmatig == 1) {
        melding(hoofd, tekst("UpdateActueel"), tekst_met("UpdateActueelTekst", {std::string(VERSIE)}),
                PICTOGRAM_INFORMATIE);
      }
      return;
    case UpdateSoort::Fout:
      if (handmatig == 1) melding(hoofd, tekst("UpdateFout"), tekst("UpdateFoutTekst"), PICTOGRAM_WAARSCHUWING);
      return;
    case UpdateSoort::NietIngesteld:
      if (handmatig == 1) {
        melding(hoofd, tekst("UpdateNietIngesteld"), tekst_met("UpdateNietIngesteldTekst", {std::string(VERSIE)}),
                PICTOGRAM_INFORMATIE);
      }
      return;
    case UpdateSoort::Gevonden:
      break;
  }
  // A reference into bericht, which therefore has to stay alive while versie is used.
  const std::string& versie = bericht->update.versie;
  if (!vraag(hoofd, tekst_met("UpdateGevonden", {versie}), tekst_met("UpdateVraag", {versie, std::string(VERSIE)}),
             true)) {
    return;
  }
  // The path and the parameters are kept in named variables because info holds bare pointers into
  // them. Temporaries would be gone by the time ShellExecuteExW reads those pointers.
  std::wstring bestand = bericht->update.installatieprogramma.wstring();
  std::wstring parameters = breed(installatie_parameters(taal_engels()));
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.lpVerb = L"open";
  info.lpFile = bestand.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (ShellExecuteExW(&info)) {
    logboek_regel("Installatieprogramma gestart voor de update.");
    // DestroyWindow takes the window down without sending WM_CLOSE, unlike the close command
    // above, so whatever is done on that message is skipped here. If the installer doesn't start,
    // the window stays open and the user is told.
    DestroyWindow(hoofd);
  } else {
    logboek_regel("Installatieprogramma starten lukte niet (" + std::to_string(GetLastError()) + ").");
    melding(hoofd, tekst("UpdateMislukt"), tekst("UpdateMisluktTekst"), PICTOGRAM_WAARSCHUWING);
  }
}
