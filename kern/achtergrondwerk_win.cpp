// The progress dialog through TaskDialogIndirect (common controls 6), and
// the COM apartment of each kind of thread.

#include <windows.h>
#include <commctrl.h>

#include "kern/achtergrondwerk.h"
#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/utf8.h"
#include "kern/win_eigenaars.h"

namespace {

// The pointer borrows from s, so s must outlive its use; the cast holds because wchar_t is 16 bits
// wide on Windows.
PCWSTR breed_c(const std::u16string& s) { return reinterpret_cast<PCWSTR>(s.c_str()); }

// Runs on the thread that is inside TaskDialogIndirect; gegevens is the raw Voortgang pointer
// placed in lpCallbackData. S_OK lets the dialog go on with its own handling, which for the Cancel
// button means closing.
HRESULT CALLBACK voortgang_callback(HWND venster, UINT melding, WPARAM wparam, LPARAM, LONG_PTR gegevens) {
  auto& voortgang = *reinterpret_cast<Voortgang*>(gegevens);
  switch (melding) {
    case TDN_TIMER: {
      voortgang.venster.store(venster);
      Tikactie actie = voortgang_tik(voortgang);
      if (actie.tekst) {
        std::u16string t = utf8::naar_utf16(*actie.tekst);
        SendMessageW(venster, TDM_SET_ELEMENT_TEXT, TDE_CONTENT, reinterpret_cast<LPARAM>(t.c_str()));
      }
      if (actie.procent) {
        // Leave marquee mode for good (TDM_SET_PROGRESS_BAR_MARQUEE would
        // only stop the animation and the position would never show).
        if (actie.verlaat_marquee) SendMessageW(venster, TDM_SET_MARQUEE_PROGRESS_BAR, FALSE, 0);
        SendMessageW(venster, TDM_SET_PROGRESS_BAR_POS, *actie.procent, 0);
      }
      // Posted rather than sent, so this callback has returned before the dialog handles the
      // close.
      if (actie.sluiten) PostMessageW(venster, WM_CLOSE, 0, 0);
      break;
    }
    case TDN_BUTTON_CLICKED:
      // Escape and the title bar's close button arrive as IDCANCEL too, since
      // TDF_ALLOW_DIALOG_CANCELLATION is set.
      if (wparam == IDCANCEL) voortgang_annuleer(voortgang);
      break;
    default:
      break;
  }
  return S_OK;
}

}  // namespace

// Blocks until the dialog closes; the caller's shared_ptr keeps the Voortgang alive for the
// callback meanwhile. False means that no dialog could be shown and nothing here waited for the
// job.
bool toon_voortgangsvenster(Venster eigenaar, const std::string& titel, const std::string& kop,
                            const std::shared_ptr<Voortgang>& voortgang) {
  const std::u16string titel16 = utf8::naar_utf16(titel);
  const std::u16string kop16 = utf8::naar_utf16(kop);
  const std::u16string inhoud16 = u"\u00A0";

  TASKDIALOGCONFIG c{};
  c.cbSize = sizeof c;
  c.hwndParent = eigenaar;
  c.hInstance = GetModuleHandleW(nullptr);
  // TDF_CALLBACK_TIMER brings TDN_TIMER about every 200 ms, and that alone drives voortgang_tik.
  // The bar starts as a marquee until a tick gives a percentage.
  c.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_SHOW_PROGRESS_BAR | TDF_SHOW_MARQUEE_PROGRESS_BAR |
              TDF_CALLBACK_TIMER | TDF_POSITION_RELATIVE_TO_WINDOW;
  c.dwCommonButtons = TDCBF_CANCEL_BUTTON;
  c.pszWindowTitle = breed_c(titel16);
  c.pszMainInstruction = breed_c(kop16);
  c.pszContent = breed_c(inhoud16);
  c.pszMainIcon = TD_INFORMATION_ICON;
  c.pfCallback = &voortgang_callback;
  c.lpCallbackData = reinterpret_cast<LONG_PTR>(voortgang.get());

  HRESULT hr = TaskDialogIndirect(&c, nullptr, nullptr, nullptr);
  if (FAILED(hr)) {
    logboek_regel("Voortgangsvenster lukte niet (" + hresult_tekst(hr) + "); Quorvel wacht zonder venster.");
    return false;
  }
  return true;
}

// A COM apartment belongs to the calling thread, so this must run on the worker itself, not on the
// thread that starts it.
void werkdraad_begint() { ComAppartement::voor_de_draad(ComAppartement::Soort::Gedeeld); }
void vensterdraad_begint() { ComAppartement::voor_de_draad(ComAppartement::Soort::Enkel); }
