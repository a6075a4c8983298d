/*
 * Carries progress from the worker to the dialog and words how a job ended. The worker overwrites
 * one shared state, and each tick compares a copy of it with what was last shown, so texts set
 * between two ticks are skipped.
 */
#include "kern/achtergrondwerk.h"

#include <algorithm>

#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"

void zet_voortgang(Voortgang& voortgang, std::string tekst, std::uint32_t procent) {
  std::string oud;
  voortgang.staat.met([&](Voortgangsstaat& s) {
    oud = std::exchange(s.tekst, std::move(tekst));
    s.procent = std::min<std::uint32_t>(procent, 100);
  });
  // The old text is freed outside the lock.
}

void voortgang_doorgeven(void* context, std::string tekst) {
  zet_voortgang(*static_cast<Voortgang*>(context), std::move(tekst), 0);
}

Tikactie voortgang_tik(Voortgang& voortgang) {
  // Copied so that the lock of staat is released before that of getoond is taken.
  Voortgangsstaat nu = voortgang.staat.met([](const Voortgangsstaat& s) { return s; });
  Tikactie actie;
  voortgang.getoond.met([&](Getoond& g) {
    if (nu.tekst != g.tekst) {
      // Copy first: the next line empties nu.tekst.
      g.tekst = nu.tekst;
      actie.tekst = std::move(nu.tekst);
    }
    // Reports of 0, 40, 0, 40 give one action, at the first 40; g.procent never returns to 0, so
    // marquee mode is left once.
    if (nu.procent != 0 && nu.procent != g.procent) {
      actie.verlaat_marquee = g.procent == 0;
      g.procent = nu.procent;
      actie.procent = nu.procent;
    }
  });
  actie.sluiten = nu.klaar;
  return actie;
}

void voortgang_annuleer(Voortgang& voortgang) {
  // Under the lock of klaar: the worker cannot mark the job done between the
  // look and the mark.
  voortgang.staat.met([&](const Voortgangsstaat& s) {
    if (!s.klaar) voortgang.afbreken.store(true);
  });
}

std::string werkfout_logregel(std::string_view bericht) {
  return "Fout in het werk op de achtergrond: " + std::string(bericht);
}

void meld_werkfout(Venster eigenaar, const std::string& kop, const std::string& bericht) {
  melding(eigenaar, tekst("WerkMisluktKop"), tekst_met("WerkMisluktTekst", {kop, bericht}), PICTOGRAM_WAARSCHUWING);
}

std::string uitzonderingstekst(std::exception_ptr fout) {
  try {
    std::rethrow_exception(fout);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    // Still a failure: voer_werk_uit stores the empty text as a set optional.
    return {};
  }
}

void meld_geannuleerd(const std::string& kop) { logboek_regel("Geannuleerd: " + kop); }
