// The fill-in window: creation, the question on screen, reading its answer
// back, navigation, the overview, closing, and the fill-in flow of a PDF form.
#include <windows.h>
#include <commctrl.h>

#include "invullen/invulvenster.h"

#include <utility>

#include "invullen/handtekening.h"
#include "invullen/opslaan.h"
#include "kern/achtergrondwerk.h"
#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/win_eigenaars.h"
#include "vensters/delen/keuzevensters.h"
#include "vensters/delen/lus.h"
#include "vensters/delen/win.h"

namespace {

constexpr wchar_t KLASSE[] = L"QuorvelInvullen";

// The open window: its state, read and changed in place, and what the window
// owns (fonts, brush, accelerator table), which goes with the record.
struct Invulvenster {
  InvulToestand staat;
  HWND eigenaar = nullptr;  // comes to the front again when the window closes
  // The first font serves the question, the counter, the hint and the buttons; the second only the
  // heading.
  Lettertypehandle lettertype, koplettertype;
  Kwasthandle kwast;
  Sneltoetsentabel sneltoetsen;
};

// Filled means the window is open: maak_invulvenster fills it once the controls exist and
// WM_DESTROY empties it. It is separate for each thread, so a call from another thread finds it
// empty. References into it end with the window, which is why the functions test it again after
// anything that may run a message loop.
thread_local std::optional<Invulvenster> cel;

HWND h(Venster v) { return reinterpret_cast<HWND>(v); }

// Registered as a function rather than as a fixed handle: asked after the window has closed, it
// answers none instead of naming a destroyed window.
std::optional<Toetsvenster> toetsvenster() {
  if (!cel) return std::nullopt;
  return Toetsvenster{cel->staat.venster, cel->sneltoetsen.get()};
}

// SetFocus with a null handle would take the keyboard focus away altogether, so a missing control
// leaves the focus where it is.
void geef_focus(HWND venster) {
  if (venster) SetFocus(venster);
}

void zet_tekst(HWND venster, std::string_view tekst) { SetWindowTextW(venster, breed(tekst).c_str()); }

// The layout of the window's client area with this question on screen.
Invulindeling indeling_met(const InvulToestand& t, bool met_label, std::size_t vraag) {
  // A client rectangle starts at 0, 0, so right and bottom are its width and height. The question
  // is a parameter because toon_vraag needs the layout of the new question while huidige still
  // names the old one.
  RECT c{};
  GetClientRect(h(t.venster), &c);
  return invul_indeling(c.right, c.bottom, venster_dpi(h(t.venster)), met_label, antwoordhoogte(t.velden, vraag));
}

// A control of the question, made where the layout puts it: one made
// elsewhere and moved there leaves its first picture behind on the screen.
HWND maak_vraagdeel(HWND venster, HFONT lettertype, const wchar_t* klasse, std::string_view tekst, DWORD stijl,
                    DWORD ex_stijl, const Rechthoek& plek, int id) {
  return maak_kind_op(venster, lettertype, klasse, tekst, stijl, ex_stijl, plek.x, plek.y, plek.breedte, plek.hoogte,
                      id);
}

// Runs on each WM_SIZE and at the end of a question change. Sizes that arrive while the window is
// being created find no record and are ignored; those between showing the window and the first
// question find no answer control yet.
void schik_invulvenster() {
  if (!cel) return;
  const InvulToestand& t = cel->staat;
  const Invulindeling d = indeling_met(t, t.vraaglabel != nullptr, t.huidige);
  verplaats(h(t.kop), d.kop);
  verplaats(h(t.positie), d.positie);
  if (t.vraaglabel) verplaats(h(t.vraaglabel), d.vraaglabel);
  if (t.invoer) verplaats(h(t.invoer), d.invoer);
  verplaats(h(t.hint), d.hint);
  for (std::size_t i = 0; i < t.knoppen.size(); ++i)
    if (t.knoppen[i]) verplaats(h(t.knoppen[i]), d.knoppen[i]);
}

// The commands below read the state in place. A message box or list they
// show runs its own loop, in which the window may close and its record go:
// what they need afterwards they take before.

void volgende_vraag() {
  // The answer is read before moving, because toon_vraag destroys the control that holds it.
  lees_antwoord();
  if (!cel) return;
  const InvulToestand& t = cel->staat;
  if (auto v = volgende_in_volgorde(t.vragen, t.huidige)) return toon_vraag(*v);
  // Index 3 is the Save button. After the last question the focus goes there, so that saving is
  // the next key press.
  const HWND opslaan = h(t.knoppen[3]);
  melding(t.venster, tekst("LaatsteVraag"), tekst("LaatsteVraagTekst"), PICTOGRAM_INFORMATIE);
  geef_focus(opslaan);
}

void vorige_vraag() {
  lees_antwoord();
  if (!cel) return;
  const InvulToestand& t = cel->staat;
  if (auto v = vorige_in_volgorde(t.vragen, t.huidige)) return toon_vraag(*v);
  // On the first question nothing is announced; the focus just returns to the answer, also when
  // the command came from a button.
  geef_focus(h(t.invoer));
}

void volgende_pagina() {
  lees_antwoord();
  if (!cel) return;
  const InvulToestand& t = cel->staat;
  if (auto v = eerste_op_latere_pagina(t.velden, t.vragen, t.huidige)) return toon_vraag(*v);
  // Unlike after the last question, the focus goes back to the answer here, since questions may
  // still follow on this page.
  const HWND invoer = h(t.invoer);
  melding(t.venster, tekst("LaatstePagina"), tekst("LaatsteVraagTekst"), PICTOGRAM_INFORMATIE);
  geef_focus(invoer);
}

void vorige_pagina() {
  lees_antwoord();
  if (!cel) return;
  const InvulToestand& t = cel->staat;
  // From the middle of a page this goes to that page's first question; only from there does the
  // command reach an earlier page.
  if (auto v = doel_vorige_pagina(t.velden, t.vragen, t.huidige)) return toon_vraag(*v);
  geef_focus(h(t.invoer));
}

void toon_overzicht() {
  // Read first, so that the overview lists what was just typed.
  lees_antwoord();
  if (!cel) return;
  const InvulToestand& t = cel->staat;
  const HWND invoer = h(t.invoer);
  if (t.vragen.empty()) return geef_focus(invoer);
  auto keuze = vraag_keuze(t.venster, tekst("OverzichtTitel"), tekst("OverzichtLabel"),
                           overzicht_regels(t.velden, t.vragen), "", overzicht_voorkeuze(t.vragen, t.huidige));
  if (!cel) return geef_focus(invoer);
  // Fetched again from the record instead of through the earlier reference, which may have ended
  // while the list was open. The index is checked against this order before use.
  const std::vector<std::size_t>& vragen = cel->staat.vragen;
  if (keuze && keuze->index < vragen.size()) return toon_vraag(vragen[keuze->index]);
  geef_focus(invoer);
}

// The current answer is read first, since a change in the question on screen would otherwise not
// be counted. An unchanged form closes without a question. The handle comes in as a parameter
// because the record may be gone once the question has been answered.
void sluit_invulvenster(HWND venster) {
  lees_antwoord();
  if (!cel || !cel->staat.gewijzigd) {
    DestroyWindow(venster);
    return;
  }
  // Taken before the question is shown, for putting the focus back when the user decides to stay.
  const HWND invoer = h(cel->staat.invoer);
  if (vraag(cel->staat.venster, tekst("NietOpgeslagen"), tekst("NietOpgeslagenTekst"), false)) {
    DestroyWindow(venster);
    return;
  }
  geef_focus(invoer);
}

// Text colours: the softer one for the counter and the hint.
COLORREF tekstkleur(const Thema& thema, HWND control) {
  if (cel && (control == h(cel->staat.positie) || control == h(cel->staat.hint))) return thema.tekst_zacht;
  return thema.tekst;
}

// Messages also arrive before the record is filled and after it is emptied, so each case that
// needs it tests it or calls a function that does. A case that breaks out of the switch gets the
// default handling.
LRESULT CALLBACK invulvenster_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l) {
  switch (bericht) {
    case WM_NEXTDLGCTL:
      return naar_besturing(venster, w, l);
    case WM_DESTROY: {
      // Fonts, brush and keys go with the record.
      const HWND eigenaar = cel ? cel->eigenaar : nullptr;
      // The owner is copied out above because this ends the record. The record goes before the
      // owner is activated, so messages sent by that switch already find no open window.
      cel.reset();
      if (eigenaar) SetForegroundWindow(eigenaar);
      return 0;
    }
    case WM_SIZE: schik_invulvenster(); return 0;
    case WM_ACTIVATE: {
      // The low word holds the kind of activation, the high word whether the window is minimised.
      if (LOWORD(w) != WA_INACTIVE && cel) {
        HWND focus = GetFocus();
        // On return to the window the focus goes to the answer, unless one of the controls already
        // has it. Before the first question there is no answer control and geef_focus does
        // nothing.
        if (!focus || !IsChild(venster, focus)) geef_focus(h(cel->staat.invoer));
      }
      return 0;
    }
    case WM_CLOSE: sluit_invulvenster(venster); return 0;
    case WM_ERASEBKGND: return vul_achtergrond(venster, w, huidig_thema().achtergrond);
    case WM_NOTIFY:
      if (auto r = teken_knop(l, huidig_thema())) return *r;
      break;
    case WM_COMMAND: {
      // The low word is the command id, the same for a button and its shortcut key. INVUL_VOLGENDE
      // and INVUL_SLUITEN have the values of IDOK and IDCANCEL, which the standard dialog keys
      // send for Enter and Esc.
      switch (LOWORD(w)) {
        case INVUL_VOLGENDE: volgende_vraag(); break;
        case INVUL_SLUITEN: sluit_invulvenster(venster); break;
        case INVUL_VORIGE: vorige_vraag(); break;
        case INVUL_OVERZICHT: toon_overzicht(); break;
        case INVUL_OPSLAAN: bewaar_ingevuld(); break;
        case INVUL_VOLGENDE_PAGINA: volgende_pagina(); break;
        case INVUL_VORIGE_PAGINA: vorige_pagina(); break;
        case INVUL_ANTWOORD:
          // A double click on a row chooses it and goes on; the row is already selected when
          // volgende_vraag reads it. The list box sends this only because it has LBS_NOTIFY. Other
          // notifications from the answer control carry the same id and are ignored.
          if (HIWORD(w) == LBN_DBLCLK) volgende_vraag();
          break;
        default: break;
      }
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      // The brush belongs to the record, so without one the default colours apply.
      if (!cel) break;
      const Thema thema = huidig_thema();
      HDC dc = reinterpret_cast<HDC>(w);
      SetTextColor(dc, tekstkleur(thema, reinterpret_cast<HWND>(l)));
      SetBkColor(dc, thema.veld);
      return reinterpret_cast<LRESULT>(cel->kwast.get());
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
      const Thema thema = huidig_thema();
      HDC dc = reinterpret_cast<HDC>(w);
      SetTextColor(dc, tekstkleur(thema, reinterpret_cast<HWND>(l)));
      SetBkColor(dc, thema.achtergrond);
      // The stock DC brush takes its colour from the device context, so the background follows the
      // current theme without a brush that has to be kept and deleted.
      SetDCBrushColor(dc, thema.achtergrond);
      return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    }
    default: break;
  }
  return DefWindowProcW(venster, bericht, w, l);
}

// The ids are those of the buttons, so keys and clicks take the same path through WM_COMMAND; the
// two page commands have no button and exist only here. FVIRTKEY makes the entries key codes, for
// which the letters must be capitals. Ctrl+Enter is there because plain Enter adds a line in a box
// of several lines.
HACCEL maak_sneltoetsen() {
  ACCEL t[] = {
      {FVIRTKEY | FCONTROL, 'S', INVUL_OPSLAAN},          {FVIRTKEY | FCONTROL, 'L', INVUL_OVERZICHT},
      {FVIRTKEY | FALT, VK_LEFT, INVUL_VORIGE},           {FVIRTKEY | FALT, VK_RIGHT, INVUL_VOLGENDE},
      {FVIRTKEY | FCONTROL, VK_NEXT, INVUL_VOLGENDE_PAGINA}, {FVIRTKEY | FCONTROL, VK_PRIOR, INVUL_VORIGE_PAGINA},
      {FVIRTKEY | FCONTROL, VK_RETURN, INVUL_VOLGENDE},
  };
  return CreateAcceleratorTableW(t, static_cast<int>(std::size(t)));
}

}  // namespace

std::optional<InvulToestand> invul_toestand() {
  if (!cel) return std::nullopt;
  return cel->staat;
}

bool invulvenster_naar_voren() {
  if (!cel) return false;
  SetForegroundWindow(h(cel->staat.venster));
  return true;
}

void markeer_opgeslagen() {
  // From here a new change has to come through neem_antwoord_over before closing asks again.
  if (cel) cel->staat.gewijzigd = false;
}

// Replaces the answer control by one for the given field and does not read the old one: whoever
// moves away from a question calls lees_antwoord first, or its answer is lost. The new control is
// made, described to the screen reader and entered in the state before it gets the focus, and the
// old one goes last.
void toon_vraag(std::size_t veld) {
  if (!cel || cel->staat.velden.empty()) return;
  InvulToestand& t = cel->staat;
  const std::size_t i = std::min(veld, t.velden.size() - 1);
  // The old answer stays until the new one has the focus: destroyed while it
  // held the focus, it would hand the focus to the window first, and a screen
  // reader would say the window's title before the question. Its label never
  // holds the focus and goes at once.
  const HWND oud = h(t.invoer);
  if (t.vraaglabel) DestroyWindow(h(t.vraaglabel));
  // Cleared at once, so that a layout in the meantime does not move a destroyed window.
  t.vraaglabel = nullptr;
  const Veld& v = t.velden[i];
  const std::string label = vraag_label(v);
  HWND venster = h(t.venster);
  HFONT lettertype = cel->lettertype.get();
  HWND vraaglabel = nullptr, invoer = nullptr;
  // A check box carries the question as its own text and needs no label above it.
  const bool met_label = v.soort == VeldSoort::Tekst || v.soort == VeldSoort::Rondje || v.soort == VeldSoort::Lijst;
  const Invulindeling d = indeling_met(t, met_label, i);
  switch (v.soort) {
    case VeldSoort::Tekst: {
      vraaglabel = maak_vraagdeel(venster, lettertype, L"STATIC", als_letterlijk(label), 0, 0, d.vraaglabel, -1);
      DWORD stijl = v.meerregelig ? ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP
                                  : ES_AUTOHSCROLL | WS_TABSTOP;
      // An EDIT control normally breaks lines only at CR LF, so bare line feeds are converted for
      // display. neem_antwoord_over allows for this conversion when the text is read back.
      invoer = maak_vraagdeel(venster, lettertype, L"EDIT", crlf_regeleinden(v.waarde), stijl, WS_EX_CLIENTEDGE,
                              d.invoer, INVUL_ANTWOORD);
      // Enter adds a line there; Tab leaves and Ctrl+Enter goes on.
      if (v.meerregelig && invoer) SetWindowSubclass(invoer, tab_verlaat_proc, 1, 0);
      break;
    }
    case VeldSoort::Rondje:
    case VeldSoort::Lijst: {
      vraaglabel = maak_vraagdeel(venster, lettertype, L"STATIC", als_letterlijk(label), 0, 0, d.vraaglabel, -1);
      invoer = maak_vraagdeel(venster, lettertype, L"LISTBOX", "",
                              WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 0, d.invoer,
                              INVUL_ANTWOORD);
      // The list box has no sorting style, so the rows keep the order of lijst_rijen. lijst_rij
      // and antwoord_van_rij depend on that: the stored answer "1" selects row 2, below "nothing
      // chosen" and the first option.
      for (const auto& rij : lijst_rijen(v))
        SendMessageW(invoer, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(breed(rij).c_str()));
      SendMessageW(invoer, LB_SETCURSEL, lijst_rij(v), 0);
      break;
    }
    case VeldSoort::Vinkje:
    default:
      invoer = maak_vraagdeel(venster, lettertype, L"BUTTON", als_letterlijk(label),
                              BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP, 0, d.invoer, INVUL_ANTWOORD);
      // Any stored value ticks the box, the same test that the overview uses.
      SendMessageW(invoer, BM_SETCHECK, v.waarde.empty() ? BST_UNCHECKED : BST_CHECKED, 0);
      break;
  }
  // Label, answer, then the fixed controls: the order of Tab and of the
  // screen reader.
  if (vraaglabel) {
    SetWindowPos(vraaglabel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(invoer, vraaglabel, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  } else {
    SetWindowPos(invoer, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  const std::string teller = teller_tekst(t.velden, t.vragen, i);
  const bool automatisch = i < t.automatisch.size() && t.automatisch[i];
  const std::string hint = tekst(hint_sleutel(v, automatisch, handtekening_bestaat()));
  zet_tekst(h(t.positie), teller);
  zet_tekst(h(t.hint), hint);
  // A screen reader following the focus speaks the question, then where it
  // is and the hint.
  zet_toegankelijk(invoer, label, vraag_beschrijving(teller, hint));
  // The new question's label or check box gets a key the buttons leave free.
  zet_toegangstoetsen(venster, oud);
  // The index and the control change together: lees_antwoord reads the control according to the
  // kind of field huidige names, and a mismatch would store one question's answer under another.
  t.huidige = i;
  t.vraaglabel = reinterpret_cast<Venster>(vraaglabel);
  t.invoer = reinterpret_cast<Venster>(invoer);
  schik_invulvenster();
  // All text selected once the field has its width: selected while still
  // small, the field would scroll its beginning out of view.
  if (v.soort == VeldSoort::Tekst) SendMessageW(invoer, EM_SETSEL, 0, -1);
  geef_focus(invoer);
  if (oud) DestroyWindow(oud);
}

// Does nothing without a window, a control or a valid index, so commands may call it
// unconditionally. It is called before each move, before the overview and before closing.
void lees_antwoord() {
  if (!cel) return;
  InvulToestand& t = cel->staat;
  if (!t.invoer || t.huidige >= t.velden.size()) return;
  HWND invoer = h(t.invoer);
  std::string antwoord;
  switch (t.velden[t.huidige].soort) {
    case VeldSoort::Rondje:
    case VeldSoort::Lijst: {
      // Without a selection the list returns LB_ERR, which is negative; it becomes "no row" and so
      // an empty answer.
      LRESULT rij = SendMessageW(invoer, LB_GETCURSEL, 0, 0);
      antwoord = antwoord_van_rij(t.velden[t.huidige],
                                  rij < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(rij)));
      break;
    }
    case VeldSoort::Tekst: antwoord = venster_tekst(invoer); break;
    case VeldSoort::Vinkje:
    default:
      // A ticked box is stored as "1" and an unticked one as the empty string, which is what
      // counts as unanswered elsewhere.
      if (SendMessageW(invoer, BM_GETCHECK, 0, 0) == BST_CHECKED) antwoord.push_back('1');
      break;
  }
  neem_antwoord_over(t, std::move(antwoord));
}

void maak_invulvenster(Venster eigenaar, std::vector<Veld> velden, std::vector<bool> automatisch, InvulBron bron,
                       std::string naam) {
  // Runs before the fields are moved into the record, because it may relabel them. No result ends
  // quietly; an empty order gets a message.
  auto vragen = slim_begin(eigenaar, velden, automatisch);
  if (!vragen) return;
  if (vragen->empty()) {
    melding(eigenaar, tekst("GeenFormulier"), tekst("SlimNietsTekst"), PICTOGRAM_INFORMATIE);
    return;
  }
  HINSTANCE module = GetModuleHandleW(nullptr);
  registreer_klasse(KLASSE, invulvenster_proc, Klassesoort::Venster);
  std::wstring titel = breed(vul_in("{0} - {1} - Quorvel", {tekst("InvullenTitel"), naam}));
  // Made without WS_VISIBLE, so sizing, fonts and buttons are settled out of sight until
  // ShowWindow below.
  HWND venster = CreateWindowExW(0, KLASSE, titel.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 900, 620, h(eigenaar), nullptr, module, nullptr);
  if (!venster) return;
  // The scale is known only once the window exists on a screen, hence a second sizing: at 120 dpi,
  // 900 by 620 becomes 1125 by 775.
  const int dpi = venster_dpi(venster);
  // The window grows with the scale, inside the screen's work area.
  const Rechthoek plaats = venster_rechthoek(venster);
  SetWindowPos(venster, nullptr, plaats.x, plaats.y, schaal(900, dpi), schaal(620, dpi),
               SWP_NOZORDER | SWP_NOACTIVATE);
  houd_binnen_werkgebied(venster);
  const Thema thema = huidig_thema();
  zet_titelbalk(venster, thema.donker);
  // Built up locally and moved into cel only when complete, so that messages during the set-up
  // never meet half a record.
  Invulvenster w;
  w.eigenaar = h(eigenaar);
  w.lettertype = Lettertypehandle(maak_lettertype(13, dpi, 400));
  w.koplettertype = Lettertypehandle(maak_lettertype(16, dpi, 600));
  HFONT letter = w.lettertype.get();
  InvulToestand& t = w.staat;
  t.kop = reinterpret_cast<Venster>(
      maak_kind(venster, letter, L"STATIC", tekst_met("InvullenKop", {naam}), SS_NOPREFIX | SS_ENDELLIPSIS, 0, -1));
  SendMessageW(h(t.kop), WM_SETFONT, reinterpret_cast<WPARAM>(w.koplettertype.get()), TRUE);
  t.positie = reinterpret_cast<Venster>(maak_kind(venster, letter, L"STATIC", "", SS_NOPREFIX, 0, -1));
  t.hint = reinterpret_cast<Venster>(maak_kind(venster, letter, L"STATIC", "", SS_NOPREFIX, 0, -1));
  // The order is that of InvulToestand::knoppen. invul_indeling places the buttons by it, it sets
  // their Tab order, and volgende_vraag counts on Save being at index 3.
  const std::pair<const char*, int> knoppen[] = {
      {"KnopVolgendeVraag", INVUL_VOLGENDE}, {"KnopVorigeVraag", INVUL_VORIGE},
      {"KnopOverzicht", INVUL_OVERZICHT},     {"KnopFormulierOpslaan", INVUL_OPSLAAN},
      {"KnopSluitenEsc", INVUL_SLUITEN}};
  for (std::size_t i = 0; i < std::size(knoppen); ++i) {
    DWORD stijl = WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : 0);
    t.knoppen[i] = reinterpret_cast<Venster>(
        maak_kind(venster, letter, L"BUTTON", tekst(knoppen[i].first), stijl, 0, knoppen[i].second));
  }
  w.sneltoetsen = Sneltoetsentabel(maak_sneltoetsen());
  w.kwast = Kwasthandle(CreateSolidBrush(thema.veld));
  t.velden = std::move(velden);
  t.automatisch = std::move(automatisch);
  // Makes the flags match the fields one for one, whatever length was passed in; added ones are
  // false.
  t.automatisch.resize(t.velden.size(), false);
  t.vragen = std::move(*vragen);
  t.naam = std::move(naam);
  t.bron = std::move(bron);
  t.venster = reinterpret_cast<Venster>(venster);
  // The order is not empty, as checked above. The first question is taken now because t refers to
  // the local record, which the next line moves away.
  const std::size_t eerste = t.vragen.front();
  // Has to come before showing the window and the first question: toon_vraag does nothing while
  // cel is empty.
  cel = std::move(w);
  meld_toetsvenster(Toetsplek::Invullen, toetsvenster);
  ShowWindow(venster, SW_SHOWNORMAL);
  toon_vraag(eerste);
}

// Only one form is filled in at a time: when a window is open it is raised and the new form is not
// read.
void vul_formulier_in(Venster eigenaar, const std::string& pad_tekst_in, const std::string& naam) {
  if (invulvenster_naar_voren()) return;
  auto uitkomst = werk_met_voortgang(eigenaar, tekst("InvullenTitel"), tekst("InvullenZoeken"),
                                     [bestand = pad(pad_tekst_in)](Voortgang&) { return lees_formuliervelden(bestand); });
  // There are two layers: no outcome at all ends quietly, while an outcome that holds an error is
  // shown to the user.
  if (!uitkomst) return;
  if (!*uitkomst) {
    melding(eigenaar, tekst("InvullenMislukt"), uitkomst->error(), PICTOGRAM_WAARSCHUWING);
    return;
  }
  std::vector<Veld> velden = std::move(**uitkomst);
  if (velden.empty()) {
    melding(eigenaar, tekst("GeenFormulier"), tekst("GeenFormulierTekst"), PICTOGRAM_INFORMATIE);
    return;
  }
  // Prefilled before the intro runs, so that slim_begin receives the answers and the flags that go
  // with them.
  std::vector<bool> automatisch = vul_vooraf_in(velden, laad_mijn_gegevens(), handtekening_bestaat());
  // Logged before the fields are moved into the window, while their count is still there; the line
  // holds only counts, no answers.
  logboek_regel(invul_logregel(velden.size(), automatisch));
  maak_invulvenster(eigenaar, std::move(velden), std::move(automatisch), InvulBron{InvulBron::Formulier{pad_tekst_in}},
                    naam);
}
