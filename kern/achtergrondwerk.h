#pragma once
// Background jobs: a job runs on a worker thread behind a cancellable
// progress dialog, which runs on the user-interface thread and blocks until
// the job is done or cancelled; and the set-up of the two kinds of thread.
//
// Windows build: achtergrondwerk_win.cpp (the progress dialog through
// TaskDialogIndirect, common controls 6). Linux build:
// achtergrondwerk_posix.cpp shows no window and just waits for the job.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

#include "kern/logboek.h"
#include "kern/losse_draad.h"
#include "kern/venster.h"

// A value behind its own mutex; met() runs f on it under the lock.
template <class T>
class Bewaakt {
 public:
  template <class F>
  decltype(auto) met(F&& f) {
    std::lock_guard slot(mutex_);
    return std::forward<F>(f)(waarde_);
  }
  // Takes the value out, leaving a default one.
  T neem() {
    return met([](T& w) { return std::exchange(w, T{}); });
  }

 private:
  std::mutex mutex_;
  T waarde_{};
};

struct Voortgangsstaat {
  std::string tekst = "\u00A0";  // the progress text to show
  std::uint32_t procent = 0;     // 0: no percentage (the bar keeps its state)
  bool klaar = false;            // the job has stored its value or its failure
};

struct Getoond {
  std::string tekst;
  std::uint32_t procent = 0;
};

// Shared by the dialog side and the worker; lives as long as either holds it.
// No lock is held while another is taken or while job code runs.
struct Voortgang {
  Bewaakt<std::optional<std::string>> fout;  // message of a failure inside the job
  std::atomic<Venster> venster{nullptr};     // the progress dialog, once it ticked
  Bewaakt<Voortgangsstaat> staat;
  Bewaakt<Getoond> getoond;     // what the dialog shows now (UI thread only)
  std::atomic<bool> afbreken{false};  // the user cancelled; jobs that can stop early poll it
};

// The job's result slot.
template <class T>
struct Uitkomst {
  Bewaakt<std::optional<T>> waarde;
};

// Called by jobs: a new progress text and percentage (capped at 100; 0 keeps
// the bar as it is). Never waits for the dialog.
void zet_voortgang(Voortgang& voortgang, std::string tekst, std::uint32_t procent);
// The progress callback for readers and text recognition; context is the
// job's Voortgang. Passes the text on with percentage 0.
void voortgang_doorgeven(void* context, std::string tekst);

// What becomes of a value the job stores after the user's Cancel but before
// the dialog has closed. Gebruiken returns it: the work is there and using
// it costs the user nothing (a document opened, a page read). Vervalt drops
// it, for a caller that would act on it where the user called it off
// (writing a file): then a Cancel that came before the job was done always
// ends in none, however the two threads happen to run.
enum class NaAnnuleren { Gebruiken, Vervalt };

// Runs taak(Voortgang&) -> T on a new worker thread behind a progress dialog
// with a Cancel button, and returns its value. None when the user cancelled
// (logbook "Geannuleerd: {kop}") or the job failed (the user has been told
// with "WerkMisluktKop"/"WerkMisluktTekst"; logbook "Fout in het werk op de
// achtergrond: {message}"). A Cancel after the job was done does not count.
// A value the job stored before the dialog closed is returned even after
// Cancel, unless na is NaAnnuleren::Vervalt. With geannuleerd, the caller
// learns whether the none was the user's Cancel (true) or a failure (false).
// The worker is never joined: after Cancel it runs on and its late value is
// dropped with the last share. Owner null only in the self-tests.
// The job runs on the worker thread (COM initialised, multithreaded), reports
// through zet_voortgang only and never touches a window. Its own expected
// errors are part of T (a Resultaat, say); an exception that leaves it
// (InterneFout or any other) is the unexpected failure above.
template <class F>
auto werk_met_voortgang(Venster eigenaar, const std::string& titel, const std::string& kop, F taak,
                        bool* geannuleerd = nullptr, NaAnnuleren na = NaAnnuleren::Gebruiken)
    -> std::optional<std::invoke_result_t<F&, Voortgang&>>;

// --- The pieces of werk_met_voortgang, also used by the tests.

// What one timer tick of the progress dialog must do: the new content text,
// the new percentage (the first one leaves marquee mode first), and whether
// to close.
struct Tikactie {
  std::optional<std::string> tekst;
  std::optional<std::uint32_t> procent;
  bool verlaat_marquee = false;
  bool sluiten = false;
};
// Reads staat, compares with getoond and records what will be shown.
Tikactie voortgang_tik(Voortgang& voortgang);
// Cancel (button, Escape, close box, or the close of a finished job): marks
// the job cancelled unless it is already done. Decided under the lock the
// worker takes to mark the job done, so afbreken set means the Cancel came
// first.
void voortgang_annuleer(Voortgang& voortgang);

// Worker thread set-up (Windows: COM, multithreaded apartment).
void werkdraad_begint();
// Set-up of the thread that shows the windows, once before the first one
// (Windows: COM, a single-threaded apartment for the life of the thread, as
// the shell's file dialogs, the clipboard and WIC's callers expect).
void vensterdraad_begint();
// "Fout in het werk op de achtergrond: {bericht}", the logbook line of a
// failure inside a job.
std::string werkfout_logregel(std::string_view bericht);
// Tells the user with "WerkMisluktKop" / "WerkMisluktTekst" (kop, bericht).
void meld_werkfout(Venster eigenaar, const std::string& kop, const std::string& bericht);
// Shows the progress dialog and returns when it has closed. False when it
// could not be shown (the logbook has "Voortgangsvenster lukte niet (0x...);
// Quorvel wacht zonder venster."). The Linux build has no dialog: it ticks
// until the job is done.
bool toon_voortgangsvenster(Venster eigenaar, const std::string& titel, const std::string& kop,
                            const std::shared_ptr<Voortgang>& voortgang);
// The text of the running exception ("" when it carries none).
std::string uitzonderingstekst(std::exception_ptr fout);
// Logs "Geannuleerd: {kop}".
void meld_geannuleerd(const std::string& kop);

// The worker's frame: run the job, store its value or its failure message,
// then set klaar.
template <class T, class F>
void voer_werk_uit(Voortgang& voortgang, Uitkomst<T>& uitkomst, F& taak) {
  werkdraad_begint();
  std::optional<std::string> fout;
  try {
    std::optional<T> waarde(taak(voortgang));
    uitkomst.waarde.met([&](std::optional<T>& w) { w = std::move(waarde); });
  } catch (...) {
    fout = uitzonderingstekst(std::current_exception());
  }
  if (fout) {
    logboek_regel(werkfout_logregel(*fout));
    voortgang.fout.met([&](std::optional<std::string>& f) { f = std::move(fout); });
  }
  voortgang.staat.met([](Voortgangsstaat& s) { s.klaar = true; });
}

// After the dialog has closed: a stored value wins (with NaAnnuleren::
// Vervalt only when there was no Cancel); then a cancel ends with the
// logbook line and none (and *geannuleerd true, when given); otherwise wait
// (50 ms steps) for the value or the failure message, which is shown to the
// user.
template <class T>
std::optional<T> wacht_op_uitkomst(Venster eigenaar, const std::string& kop, Voortgang& voortgang,
                                   Uitkomst<T>& uitkomst, bool* geannuleerd = nullptr,
                                   NaAnnuleren na = NaAnnuleren::Gebruiken) {
  if (geannuleerd) *geannuleerd = false;
  const bool afgebroken = voortgang.afbreken.load();
  if (!(afgebroken && na == NaAnnuleren::Vervalt))
    if (auto w = uitkomst.waarde.neem()) return w;
  if (afgebroken) {
    meld_geannuleerd(kop);
    if (geannuleerd) *geannuleerd = true;
    return std::nullopt;
  }
  for (;;) {
    if (auto w = uitkomst.waarde.neem()) return w;
    if (auto f = voortgang.fout.neem()) {
      meld_werkfout(eigenaar, kop, *f);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

template <class F>
auto werk_met_voortgang(Venster eigenaar, const std::string& titel, const std::string& kop, F taak,
                        bool* geannuleerd, NaAnnuleren na) -> std::optional<std::invoke_result_t<F&, Voortgang&>> {
  if (geannuleerd) *geannuleerd = false;
  using T = std::invoke_result_t<F&, Voortgang&>;
  auto voortgang = std::make_shared<Voortgang>();
  auto uitkomst = std::make_shared<Uitkomst<T>>();
  try {
    start_losse_draad([voortgang, uitkomst, taak = std::move(taak)]() mutable {
      voer_werk_uit<T>(*voortgang, *uitkomst, taak);
    });
  } catch (...) {
    // The system would not start a thread: report it as the job's failure.
    std::string bericht = uitzonderingstekst(std::current_exception());
    logboek_regel(werkfout_logregel(bericht));
    meld_werkfout(eigenaar, kop, bericht);
    return std::nullopt;
  }
  toon_voortgangsvenster(eigenaar, titel, kop, voortgang);
  return wacht_op_uitkomst<T>(eigenaar, kop, *voortgang, *uitkomst, geannuleerd, na);
}
