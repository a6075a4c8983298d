// The fill-in window: creation, the question on screen, reading its answer
// back, navigation, the overview, closing, and the fill-in flow of a PDF form.
#include <windows.h>

#include "invullen/invulvenster.h"

#include <utility>

#include "invullen/handtekening.h"
#include "invullen/opslaan.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/win_eigenaars.h"
#include "vensters/delen/keuzevensters.h"
#include "vensters/delen/win.h"
#include "vensters/leesvenster.h"

namespace {

constexpr wchar_t KLASSE[] = L"QuorvelInvullen";

thread_local std::optional<InvulToestand> cel;

// The window's own GDI objects and accelerator table; the state keeps their
// handles only to use them.
struct Bezit {
  Lettertypehandle lettertype, koplettertype;
  Kwasthandle kwast;
  Sneltoetsentabel sneltoetsen;
};
thread_local std::optional<Bezit> bezit;

HWND h(Venster v) { return reinterpret_cast<HWND>(v); }

std::optional<Toetsvenster> toetsvenster() {
  if (!cel) return std::nullopt;
  return Toetsvenster{cel->venster, cel->sneltoetsen};
}

void geef_focus(HWND venster) {
  if (venster) SetFocus(venster);
}

void zet_tekst(HWND venster, std::string_view tekst) { SetWindowTextW(venster, breed(tekst).c_str()); }

void schik_invulvenster() {
  if (!cel) return;
  const InvulToestand& t = *cel;
  RECT c{};
  GetClientRect(h(t.venster), &c);
  Invulindeling d = invul_indeling(c.right, c.bottom, venster_dpi(h(t.venster)), t.vraaglabel != nullptr,
                                   antwoordhoogte(t.velden, t.huidige));
  verplaats(h(t.kop), d.kop);
  verplaats(h(t.positie), d.positie);
  if (t.vraaglabel) verplaats(h(t.vraaglabel), d.vraaglabel);
  if (t.invoer) verplaats(h(t.invoer), d.invoer);
  verplaats(h(t.hint), d.hint);
  for (std::size_t i = 0; i < t.knoppen.size(); ++i)
    if (t.knoppen[i]) verplaats(h(t.knoppen[i]), d.knoppen[i]);
}

void volgende_vraag() {
  lees_antwoord();
  auto t = invul_toestand();
  if (!t) return;
  if (auto v = volgende_in_volgorde(t->vragen, t->huidige)) return toon_vraag(*v);
  melding(t->venster, tekst("LaatsteVraag"), tekst("LaatsteVraagTekst"), PICTOGRAM_INFORMATIE);
  geef_focus(h(t->knoppen[3]));
}

void vorige_vraag() {
  lees_antwoord();
  auto t = invul_toestand();
  if (!t) return;
  if (auto v = vorige_in_volgorde(t->vragen, t->huidige)) return toon_vraag(*v);
  geef_focus(h(t->invoer));
}

void volgende_pagina() {
  lees_antwoord();
  auto t = invul_toestand();
  if (!t) return;
  if (auto v = eerste_op_latere_pagina(t->velden, t->vragen, t->huidige)) return toon_vraag(*v);
  melding(t->venster, tekst("LaatstePagina"), tekst("LaatsteVraagTekst"), PICTOGRAM_INFORMATIE);
  geef_focus(h(t->invoer));
}

void vorige_pagina() {
  lees_antwoord();
  auto t = invul_toestand();
  if (!t) return;
  if (auto v = doel_vorige_pagina(t->velden, t->vragen, t->huidige)) return toon_vraag(*v);
  geef_focus(h(t->invoer));
}

void toon_overzicht() {
  lees_antwoord();
  auto t = invul_toestand();
  if (!t) return;
  if (t->vragen.empty()) return geef_focus(h(t->invoer));
  auto keuze = vraag_keuze(t->venster, tekst("OverzichtTitel"), tekst("OverzichtLabel"),
                           overzicht_regels(t->velden, t->vragen), "", overzicht_voorkeuze(t->vragen, t->huidige));
  if (keuze && keuze->index < t->vragen.size()) return toon_vraag(t->vragen[keuze->index]);
  geef_focus(h(t->invoer));
}

void sluit_invulvenster(HWND venster) {
  lees_antwoord();
  auto t = invul_toestand();
  if (!t || !t->gewijzigd) {
    DestroyWindow(venster);
    return;
  }
  if (vraag(t->venster, tekst("NietOpgeslagen"), tekst("NietOpgeslagenTekst"), false)) {
    DestroyWindow(venster);
    return;
  }
  geef_focus(h(t->invoer));
}

// Text colours: the softer one for the counter and the hint.
COLORREF tekstkleur(const Thema& thema, HWND control) {
  if (cel && (control == h(cel->positie) || control == h(cel->hint))) return thema.tekst_zacht;
  return thema.tekst;
}

LRESULT CALLBACK invulvenster_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l) {
  switch (bericht) {
    case WM_DESTROY: {
      bezit.reset();
      cel.reset();
      if (HWND lezen = leesvenster_hwnd()) SetForegroundWindow(lezen);
      return 0;
    }
    case WM_SIZE: schik_invulvenster(); return 0;
    case WM_ACTIVATE: {
      if (LOWORD(w) != WA_INACTIVE && cel) {
        HWND focus = GetFocus();
        if (!focus || !IsChild(venster, focus)) geef_focus(h(cel->invoer));
      }
      return 0;
    }
    case WM_CLOSE: sluit_invulvenster(venster); return 0;
    case WM_ERASEBKGND: return vul_achtergrond(venster, w, huidig_thema().achtergrond);
    case WM_COMMAND: {
      switch (LOWORD(w)) {
        case INVUL_VOLGENDE: volgende_vraag(); break;
        case INVUL_SLUITEN: sluit_invulvenster(venster); break;
        case INVUL_VORIGE: vorige_vraag(); break;
        case INVUL_OVERZICHT: toon_overzicht(); break;
        case INVUL_OPSLAAN: bewaar_ingevuld(); break;
        case INVUL_VOLGENDE_PAGINA: volgende_pagina(); break;
        case INVUL_VORIGE_PAGINA: vorige_pagina(); break;
        case INVUL_ANTWOORD:
          if (HIWORD(w) == LBN_DBLCLK) volgende_vraag();
          break;
        default: break;
      }
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      if (!cel) break;
      const Thema thema = huidig_thema();
      HDC dc = reinterpret_cast<HDC>(w);
      SetTextColor(dc, tekstkleur(thema, reinterpret_cast<HWND>(l)));
      SetBkColor(dc, thema.veld);
      return reinterpret_cast<LRESULT>(cel->kwast);
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
      const Thema thema = huidig_thema();
      HDC dc = reinterpret_cast<HDC>(w);
      SetTextColor(dc, tekstkleur(thema, reinterpret_cast<HWND>(l)));
      SetBkColor(dc, thema.achtergrond);
      SetDCBrushColor(dc, thema.achtergrond);
      return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    }
    default: break;
  }
  return DefWindowProcW(venster, bericht, w, l);
}

HACCEL maak_sneltoetsen() {
  ACCEL t[] = {
      {FVIRTKEY | FCONTROL, 'S', INVUL_OPSLAAN},          {FVIRTKEY | FCONTROL, 'L', INVUL_OVERZICHT},
      {FVIRTKEY | FALT, VK_LEFT, INVUL_VORIGE},           {FVIRTKEY | FALT, VK_RIGHT, INVUL_VOLGENDE},
      {FVIRTKEY | FCONTROL, VK_NEXT, INVUL_VOLGENDE_PAGINA}, {FVIRTKEY | FCONTROL, VK_PRIOR, INVUL_VORIGE_PAGINA},
  };
  return CreateAcceleratorTableW(t, static_cast<int>(std::size(t)));
}

}  // namespace

std::optional<InvulToestand> invul_toestand() { return cel; }

void markeer_opgeslagen() {
  if (cel) cel->gewijzigd = false;
}

void toon_vraag(std::size_t veld) {
  auto t = invul_toestand();
  if (!t || t->velden.empty()) return;
  const std::size_t i = std::min(veld, t->velden.size() - 1);
  if (t->vraaglabel) DestroyWindow(h(t->vraaglabel));
  if (t->invoer) DestroyWindow(h(t->invoer));
  const Veld& v = t->velden[i];
  const std::string label = vraag_label(v);
  HWND venster = h(t->venster);
  HFONT lettertype = reinterpret_cast<HFONT>(t->lettertype);
  HWND vraaglabel = nullptr, invoer = nullptr;
  switch (v.soort) {
    case VeldSoort::Tekst: {
      vraaglabel = maak_kind(venster, lettertype, L"STATIC", label, SS_NOPREFIX, 0, -1);
      DWORD stijl = v.meerregelig ? ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP
                                  : ES_AUTOHSCROLL | WS_TABSTOP;
      invoer = maak_kind(venster, lettertype, L"EDIT", crlf_regeleinden(v.waarde), stijl, WS_EX_CLIENTEDGE,
                         INVUL_ANTWOORD);
      break;
    }
    case VeldSoort::Rondje:
    case VeldSoort::Lijst: {
      vraaglabel = maak_kind(venster, lettertype, L"STATIC", label, SS_NOPREFIX, 0, -1);
      invoer = maak_kind(venster, lettertype, L"LISTBOX", "",
                         WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 0, INVUL_ANTWOORD);
      SendMessageW(invoer, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(breed(tekst("NietsGekozen")).c_str()));
      for (const auto& optie : v.opties)
        SendMessageW(invoer, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(breed(optie).c_str()));
      SendMessageW(invoer, LB_SETCURSEL, lijst_rij(v.waarde), 0);
      break;
    }
    case VeldSoort::Vinkje:
    default:
      invoer = maak_kind(venster, lettertype, L"BUTTON", label, BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP, 0,
                         INVUL_ANTWOORD);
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
  zet_tekst(h(t->positie), teller_tekst(t->velden, t->vragen, i));
  const bool automatisch = i < t->automatisch.size() && t->automatisch[i];
  zet_tekst(h(t->hint), tekst(hint_sleutel(v, automatisch, handtekening_bestaat())));
  if (cel) {
    cel->huidige = i;
    cel->vraaglabel = reinterpret_cast<Venster>(vraaglabel);
    cel->invoer = reinterpret_cast<Venster>(invoer);
  }
  schik_invulvenster();
  // All text selected once the field has its width: selected while still
  // small, the field would scroll its beginning out of view.
  if (v.soort == VeldSoort::Tekst) SendMessageW(invoer, EM_SETSEL, 0, -1);
  geef_focus(invoer);
}

void lees_antwoord() {
  auto t = invul_toestand();
  if (!t || !t->invoer || t->huidige >= t->velden.size()) return;
  HWND invoer = h(t->invoer);
  std::string antwoord;
  switch (t->velden[t->huidige].soort) {
    case VeldSoort::Rondje:
    case VeldSoort::Lijst: {
      LRESULT rij = SendMessageW(invoer, LB_GETCURSEL, 0, 0);
      antwoord = antwoord_van_rij(rij < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(rij)));
      break;
    }
    case VeldSoort::Tekst: antwoord = venster_tekst(invoer); break;
    case VeldSoort::Vinkje:
    default:
      if (SendMessageW(invoer, BM_GETCHECK, 0, 0) == BST_CHECKED) antwoord.push_back('1');
      break;
  }
  if (!cel || cel->huidige >= cel->velden.size()) return;
  Veld& v = cel->velden[cel->huidige];
  if (v.waarde == antwoord) return;
  v.waarde = std::move(antwoord);
  if (cel->huidige < cel->automatisch.size()) cel->automatisch[cel->huidige] = false;
  cel->gewijzigd = true;
}

void maak_invulvenster(Venster eigenaar, std::vector<Veld> velden, std::vector<bool> automatisch, InvulBron bron,
                       std::string naam) {
  auto vragen = slim_begin(eigenaar, velden, automatisch);
  if (!vragen) return;
  if (vragen->empty()) {
    melding(eigenaar, tekst("GeenFormulier"), tekst("SlimNietsTekst"), PICTOGRAM_INFORMATIE);
    return;
  }
  HINSTANCE module = GetModuleHandleW(nullptr);
  registreer_klasse(KLASSE, invulvenster_proc, Klassesoort::Venster);
  std::wstring titel = breed(vul_in("{0} - {1} - Quorvel", {tekst("InvullenTitel"), naam}));
  HWND venster = CreateWindowExW(0, KLASSE, titel.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 900, 620, h(eigenaar), nullptr, module, nullptr);
  if (!venster) return;
  const int dpi = venster_dpi(venster);
  const Thema thema = huidig_thema();
  zet_titelbalk(venster, thema.donker);
  Bezit b;
  b.lettertype = Lettertypehandle(maak_lettertype(13, dpi, 400));
  b.koplettertype = Lettertypehandle(maak_lettertype(16, dpi, 600));
  HFONT letter = b.lettertype.get();
  InvulToestand t;
  t.kop = reinterpret_cast<Venster>(
      maak_kind(venster, letter, L"STATIC", tekst_met("InvullenKop", {naam}), SS_NOPREFIX | SS_ENDELLIPSIS, 0, -1));
  SendMessageW(h(t.kop), WM_SETFONT, reinterpret_cast<WPARAM>(b.koplettertype.get()), TRUE);
  t.positie = reinterpret_cast<Venster>(maak_kind(venster, letter, L"STATIC", "", SS_NOPREFIX, 0, -1));
  t.hint = reinterpret_cast<Venster>(maak_kind(venster, letter, L"STATIC", "", SS_NOPREFIX, 0, -1));
  const std::pair<const char*, int> knoppen[] = {
      {"KnopVolgendeVraag", INVUL_VOLGENDE}, {"KnopVorigeVraag", INVUL_VORIGE},
      {"KnopOverzicht", INVUL_OVERZICHT},     {"KnopFormulierOpslaan", INVUL_OPSLAAN},
      {"KnopSluitenEsc", INVUL_SLUITEN}};
  for (std::size_t i = 0; i < std::size(knoppen); ++i) {
    DWORD stijl = WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : 0);
    t.knoppen[i] = reinterpret_cast<Venster>(
        maak_kind(venster, letter, L"BUTTON", tekst(knoppen[i].first), stijl, 0, knoppen[i].second));
  }
  b.sneltoetsen = Sneltoetsentabel(maak_sneltoetsen());
  b.kwast = Kwasthandle(CreateSolidBrush(thema.veld));
  t.velden = std::move(velden);
  t.automatisch = std::move(automatisch);
  t.automatisch.resize(t.velden.size(), false);
  t.vragen = std::move(*vragen);
  t.naam = std::move(naam);
  t.bron = std::move(bron);
  t.venster = reinterpret_cast<Venster>(venster);
  t.lettertype = reinterpret_cast<HFONT__*>(b.lettertype.get());
  t.koplettertype = reinterpret_cast<HFONT__*>(b.koplettertype.get());
  t.kwast = reinterpret_cast<HBRUSH__*>(b.kwast.get());
  t.sneltoetsen = reinterpret_cast<Sneltoetsen>(b.sneltoetsen.get());
  const std::size_t eerste = t.vragen.front();
  cel = std::move(t);
  bezit = std::move(b);
  meld_toetsvenster(Toetsplek::Invullen, toetsvenster);
  ShowWindow(venster, SW_SHOWNORMAL);
  toon_vraag(eerste);
}

void vul_formulier_in(Venster eigenaar, const std::string& pad_tekst_in, const std::string& naam) {
  if (auto open = invul_toestand()) {
    SetForegroundWindow(h(open->venster));
    return;
  }
  auto uitkomst = werk_met_voortgang(eigenaar, tekst("InvullenTitel"), tekst("InvullenZoeken"),
                                     [bestand = pad(pad_tekst_in)](Voortgang&) { return lees_formuliervelden(bestand); });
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
  std::vector<bool> automatisch = vul_vooraf_in(velden, laad_mijn_gegevens(), handtekening_bestaat());
  logboek_regel(invul_logregel(velden.size(), automatisch));
  maak_invulvenster(eigenaar, std::move(velden), std::move(automatisch), InvulBron{InvulBron::Formulier{pad_tekst_in}},
                    naam);
}
