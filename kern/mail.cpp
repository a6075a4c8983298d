/*
 * Tries to mail a file through a MAPI library and, when that fails, puts it on the clipboard,
 * opens a mailto link and shows a message. The window helpers and the chosen library are globals
 * under one mutex; they are copied out under the lock and used after its release, so no helper
 * runs while it is held. mapi_mail and mail_bestand look up the library and pass on to the _via
 * functions. Apart from this, old copies are cleared from the mail folder.
 */
#include "kern/mail.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>

#include "kern/dialogen.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

namespace {

void toon_melding(const MailVensterhulp& h, void* eigenaar, const std::string& kop, const std::string& uitleg,
                  bool waarschuwing) {
  if (h.melding) h.melding(eigenaar, kop, uitleg, waarschuwing);
  else melding(static_cast<Venster>(eigenaar), kop, uitleg, waarschuwing ? PICTOGRAM_WAARSCHUWING : PICTOGRAM_INFORMATIE);
}

std::mutex hulp_mutex;
MailVensterhulp hulp;

MailVensterhulp huidige_hulp() {
  std::lock_guard slot(hulp_mutex);
  return hulp;
}

fs::path gekozen_bibliotheek;

fs::path te_laden_bibliotheek() {
  {
    std::lock_guard slot(hulp_mutex);
    if (!gekozen_bibliotheek.empty()) return gekozen_bibliotheek;
  }
  return mapi_bibliotheek();
}

}  // namespace

void zet_mail_vensterhulp(const MailVensterhulp& nieuw) {
  std::lock_guard slot(hulp_mutex);
  hulp = nieuw;
}

void zet_mapi_bibliotheek(const fs::path& bibliotheek) {
  std::lock_guard slot(hulp_mutex);
  gekozen_bibliotheek = bibliotheek;
}

MapiUitkomst mapi_mail(void* eigenaar, const fs::path& bestand, std::string_view onderwerp,
                       std::optional<std::string_view> ontvanger, std::string_view tekst) {
  return mapi_mail_via(te_laden_bibliotheek(), eigenaar, bestand, onderwerp, ontvanger, tekst);
}

std::string mail_link(std::string_view onderwerp) {
  return "mailto:?subject=" + utf8::procent_codeer(onderwerp);
}

bool mail_bestand(void* eigenaar, const fs::path& bestand, std::string_view onderwerp) {
  return mail_bestand_via(te_laden_bibliotheek(), eigenaar, bestand, onderwerp);
}

bool mail_bestand_via(const fs::path& bibliotheek, void* eigenaar, const fs::path& bestand,
                      std::string_view onderwerp) {
  auto uitkomst = mapi_mail_via(bibliotheek, eigenaar, bestand, onderwerp, std::nullopt, "");
  if (uitkomst) {
    logboek_regel("Mailen via MAPI gelukt.");
    return true;
  }
  logboek_regel(vul_in("Mailen via MAPI lukte niet ({0}); bestand op het klembord.",
                       {std::to_string(uitkomst.error())}));
  // One copy serves the clipboard, the shell and the message, so a change of helpers halfway
  // cannot mix two sets.
  MailVensterhulp h = huidige_hulp();
  bool op_klembord = h.bestand_naar_klembord && h.bestand_naar_klembord(eigenaar, bestand);
  if (op_klembord) {
    if (h.open_met_shell) h.open_met_shell(eigenaar, mail_link(onderwerp));
    std::string kop = tekst("MailKlembord");
    std::string uitleg = tekst_met("MailKlembordTekst", {pad_tekst(bestand.filename())});
    toon_melding(h, eigenaar, kop, uitleg, false);
    return false;
  }
  std::string kop = tekst("MailMislukt");
  // The full path here, where the clipboard message gives only the name: the user has to find the
  // file on disk.
  std::string uitleg = tekst_met("MailMisluktTekst", {pad_tekst(bestand)});
  toon_melding(h, eigenaar, kop, uitleg, true);
  return false;
}

fs::path mailmap() { return tijdelijke_map() / "Quorvel" / "mail"; }

void ruim_mailmap_op(fs::file_time_type nu) {
  const fs::path map = mailmap();
  std::error_code ec;
  // If a folder does not exist, this returns false and sets ec. The iterator's constructor sets ec
  // anew, so a missing mail folder ends the loop before its first step.
  if (fs::equivalent(map, instellingen_map(), ec)) return;
  static constexpr std::array<std::string_view, 4> EIGEN = {".docx", ".pdf", ".txt", ".ics"};
  for (fs::directory_iterator i(map, ec), einde; !ec && i != einde; i.increment(ec)) {
    std::error_code fout;
    // is_regular_file follows links, so a link to a file passes it and needs the second test.
    if (!i->is_regular_file(fout) || i->is_symlink(fout)) continue;
    const std::string soort = utf8::ascii_klein(pad_tekst(i->path().extension()));
    if (std::find(EIGEN.begin(), EIGEN.end(), soort) == EIGEN.end()) continue;
    const auto tijd = i->last_write_time(fout);
    // A file whose time cannot be read is kept. One of 25 hours goes, one of exactly 24 stays.
    if (!fout && nu - tijd > std::chrono::hours(24)) verwijder_bestand(i->path());
  }
}
