// The program's message loop, the interface language before the main window
// exists, and the start-up sequence.
#include <windows.h>

#include "brieven/herinnering_venster.h"
#include "kern/dialogen.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/mail.h"
#include "kern/opzij.h"
#include "kern/teksten.h"
#include "kern/update.h"
#include "vensters/apparaten.h"
#include "vensters/berichten.h"
#include "vensters/delen/lus.h"
#include "vensters/delen/tekstvenster.h"
#include "vensters/delen/win.h"
#include "vensters/hoofdvenster_win.h"

namespace {

// The window procedure compares the timer id with its own constant of this name; the two values
// have to stay equal.
constexpr UINT_PTR SCHERMAFBEELDING_TIMER = 1;

void vertaal_en_verstuur(MSG& m) {
  // Translation queues the character message that belongs to a key press, so it has to come before
  // the dispatch.
  TranslateMessage(&m);
  DispatchMessageW(&m);
}

void dialoognavigatie(HWND wortel, MSG& m) {
  // When IsDialogMessageW returns true it has already processed the message, for instance a Tab
  // that moves the focus; dispatching it again would handle it twice.
  if (!IsDialogMessageW(wortel, &m)) vertaal_en_verstuur(m);
}

// The high bit means held down. The low bit, which tells whether Caps Lock is switched on, is left
// out.
bool toets_ingedrukt(int toets) { return (GetKeyState(toets) & 0x8000) != 0; }

// The count of files kept aside (kern/opzij.h) when the user was last told.
std::uint64_t opzij_gemeld = 0;

// Tells the user of every file kept aside that nobody told of yet.
void meld_opzij_gezet(HWND eigenaar) {
  // Taken before the messages are shown: a file that raises the count while one of them is open
  // leaves the two numbers unequal, and the message loop comes back for it.
  opzij_gemeld = opzij_gezet_teller();
  for (const fs::path& kopie : neem_opzij_gezet())
    melding(eigenaar, tekst("OpzijKop"), opzij_melding(kopie), PICTOGRAM_WAARSCHUWING);
}

}  // namespace

// Routes one message by its top-level window, and each path either handles it or dispatches it
// once. The order counts: screen reader keys first, then a window's shortcuts, then its own keys,
// and dialog navigation last, since that would consume keys such as Enter.
void verwerk_bericht(MSG& m) {
  HWND wortel = m.hwnd ? GetAncestor(m.hwnd, GA_ROOT) : nullptr;
  const bool toets = m.message >= WM_KEYFIRST && m.message <= 0x109;
  if (toets && (toets_ingedrukt(VK_INSERT) || toets_ingedrukt(VK_CAPITAL))) {
    // The screen readers' own keys pass untouched.
    vertaal_en_verstuur(m);
    return;
  }
  if (!wortel) {
    vertaal_en_verstuur(m);
    return;
  }
  auto hoofd = hoofdvenster_staat();
  if (hoofd && wortel == hoofd->venster) {
    if (hoofd->sneltoetsen && TranslateAcceleratorW(hoofd->venster, hoofd->sneltoetsen->get(), &m)) return;
    if (m.message == WM_KEYDOWN && m.wParam == VK_RETURN) {
      // Enter on a focused tile becomes that tile's command: index 0 gives 11, index 1 gives 12.
      for (int i = 0; i < 2; ++i) {
        if (m.hwnd == hoofd->tegels[i]) {
          PostMessageW(hoofd->venster, WM_COMMAND, OPDRACHT_LEZEN + i, 0);
          return;
        }
      }
    }
    if (m.message == WM_SYSCHAR) {
      int tegel = tegel_voor_toets(static_cast<std::uint32_t>(m.wParam), tekst("TegelLezen"), tekst("TegelControleren"));
      if (tegel) {
        // The command id minus 11 is the tile's index. The focus moves first, so it is on the tile
        // before the posted command runs.
        SetFocus(hoofd->tegels[tegel - OPDRACHT_LEZEN]);
        PostMessageW(hoofd->venster, WM_COMMAND, tegel, 0);
      } else {
        // An Alt key that belongs to no tile goes on to the default handling, which opens the menu
        // with that letter.
        vertaal_en_verstuur(m);
      }
      return;
    }
    dialoognavigatie(wortel, m);
    return;
  }
  for (Toetsplek plek : {Toetsplek::Invullen, Toetsplek::Lezen, Toetsplek::Schrijven}) {
    Toetsvensterbron bron = toetsvensterbron(plek);
    if (!bron) continue;
    auto tv = bron();
    if (!tv || !tv->venster || wortel != tv->venster) continue;
    // A shortcut that was translated has already been sent as a command, so the message ends here.
    if (tv->sneltoetsen && TranslateAcceleratorW(tv->venster, tv->sneltoetsen, &m)) return;
    dialoognavigatie(wortel, m);
    return;
  }
  for (Venster tekstvenster : open_tekstvensters()) {
    if (wortel == tekstvenster) {
      dialoognavigatie(wortel, m);
      return;
    }
  }
  vertaal_en_verstuur(m);
}

int draai_hoofdvenster(const Startopties& opties) {
  // What mailing a file falls back on when the mail program cannot be reached.
  zet_mail_vensterhulp({[](void* eigenaar, const fs::path& bestand) {
                          return bestand_naar_klembord(static_cast<HWND>(eigenaar), pad_tekst(bestand));
                        },
                        [](void*, std::string_view adres) { (void)open_met_shell(adres); }, nullptr});
  // Has to precede the window, whose menus and tile names are fetched in the chosen language while
  // it is being made.
  stel_taal_in(opties, GetUserDefaultUILanguage());
  if (!maak_hoofdvenster(opties)) return 1;
  const bool meldingen = !opties.schermafbeelding && !opties.demo;
  MSG m{};
  // GetMessageW returns 0 for WM_QUIT and -1 for an error; both end the loop.
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    verwerk_bericht(m);
    // A file kept aside during the work of that message is told of at once.
    if (meldingen && opzij_gezet_teller() != opzij_gemeld) {
      HWND actief = GetActiveWindow();
      auto hoofd = hoofdvenster_staat();
      meld_opzij_gezet(actief ? actief : hoofd ? hoofd->venster : nullptr);
    }
  }
  return static_cast<int>(static_cast<std::uint32_t>(m.wParam));
}

// Carries out the plan in a fixed order, since the steps can show dialogs one after another. The
// options are a copy, so they stay usable if the window's state goes away while a dialog is open.
void voer_opstart_uit(HWND venster) {
  auto staat = hoofdvenster_staat();
  Startopties opties = staat ? staat->startopties : Startopties{};
  Opstartstand stand;
  if (!opties.schermafbeelding && !opties.demo) {
    stand.laatste_versie = lees_instelling(INSTELLING_LAATSTE_VERSIE);
    stand.eerste_start = eerste_start();
    stand.rondleiding_gehad = lees_ja_nee(INSTELLING_RONDLEIDING_GEHAD, false);
    stand.apparaten_gezocht = lees_ja_nee(INSTELLING_APPARATEN_GEZOCHT, false);
    stand.updates_bij_start = lees_ja_nee(INSTELLING_UPDATES_BIJ_START, true);
  }
  Opstartplan plan = plan_opstart(opties, stand);
  // After 700 ms the window procedure writes the picture, stops the timer and closes the window.
  if (plan.schermafbeelding_timer) SetTimer(venster, SCHERMAFBEELDING_TIMER, 700, nullptr);
  if (plan.rondleiding) {
    // Both settings are stored before the tour opens, so a tour that is broken off does not return
    // at the next start.
    zet_ja_nee(INSTELLING_RONDLEIDING_GEHAD, true);
    zet_instelling(INSTELLING_LAATSTE_VERSIE, VERSIE);
    rondleiding(venster);
  } else if (plan.wat_is_nieuw) {
    zet_instelling(INSTELLING_LAATSTE_VERSIE, VERSIE);
    std::string nieuw = wijzigingen_sinds(plan.wijzigingen_sinds_versie);
    if (!nieuw.empty()) toon_tekstvenster(venster, tekst_met("WatIsNieuw", {std::string(VERSIE)}), nieuw);
  }
  // Settings may have changed in the dialogs: read them again.
  if (plan.apparaten && !lees_ja_nee(INSTELLING_APPARATEN_GEZOCHT, false)) apparaten_instellen(venster, true);
  if (plan.herinneringen) {
    // What an earlier run or the scheduled reminder run kept aside.
    meld_opzij_gezet(venster);
    meld_herinneringen(venster);
  }
  if (plan.updatecontrole) {
    // The date is stored before the check begins, so it records the attempt and not the outcome.
    zet_instelling(INSTELLING_LAATSTE_UPDATECONTROLE, datumtekst(lokale_tijd()));
    start_updatecontrole(venster, false);
  }
  // Comes last, after the tour and the messages above have had their turn.
  if (plan.document) open_document_van_buiten(venster, *plan.document);
}
