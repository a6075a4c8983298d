// The letter window: composing the first version, the window with its
// heading, explanation, buttons and edit box, its commands, saving, mailing
// and the close question.
#include <windows.h>

#include <commctrl.h>

#include "brieven/afdrukken.h"
#include "brieven/brief_opzet.h"
#include "brieven/brief_venster.h"
#include "brieven/briefsoort.h"
#include "kern/achtergrondwerk.h"
#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/mail.h"
#include "kern/teksten.h"
#include "kern/win_eigenaars.h"
#include "vensters/delen/keuzevensters.h"
#include "vensters/delen/regels.h"
#include "vensters/delen/win.h"

namespace {

constexpr wchar_t KLASSE[] = L"QuorvelSchrijven";
constexpr std::int32_t KNOP_NU_OPSLAAN = 6001;
constexpr std::int32_t KNOP_NIET_OPSLAAN = 6002;

// The open window: its state, read and changed in place, and what the window
// owns (fonts, brush, accelerator table), which goes with the record. The
// state keeps the handles of what the window owns only to use them.
struct Briefvenster {
  Schrijfvenster staat;
  Lettertypehandle lettertype, kop_lettertype, tekst_lettertype;
  Kwasthandle achtergrond;
  Sneltoetsentabel sneltoetsen;
};
thread_local std::optional<Briefvenster> cel;

HWND h(Venster v) { return reinterpret_cast<HWND>(v); }

std::optional<Toetsvenster> toetsvenster() {
  if (!cel) return std::nullopt;
  return Toetsvenster{cel->staat.venster, cel->sneltoetsen.get()};
}

void focus_op_tekstvak() {
  if (cel && cel->staat.tekstvak) SetFocus(h(cel->staat.tekstvak));
}

LRESULT CALLBACK schrijfveld_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
  LRESULT r = DefSubclassProc(venster, bericht, w, l);
  if (bericht == WM_GETDLGCODE) {
    const MSG* m = reinterpret_cast<const MSG*>(l);
    if (m && m->message == WM_KEYDOWN && (m->wParam == VK_TAB || m->wParam == VK_ESCAPE))
      r &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
    else
      r &= ~DLGC_HASSETSEL;
  }
  return r;
}

// The commands read the state in place. A dialog they show runs its own
// loop, in which the window may close and its record go: what they need
// afterwards they take before.

void sluit() {
  if (!cel) return;
  const HWND venster = h(cel->staat.venster);
  const bool gewijzigd = SendMessageW(h(cel->staat.tekstvak), EM_GETMODIFY, 0, 0) != 0;
  if (!gewijzigd && cel->staat.opgeslagen) {
    DestroyWindow(venster);
    return;
  }
  Dialoog d;
  d.knoppen = {{tekst("BriefNuOpslaan"), KNOP_NU_OPSLAAN}, {tekst("BriefNietOpslaan"), KNOP_NIET_OPSLAAN}};
  d.gewone_knoppen = GEWOON_ANNULEREN;
  d.titel = tekst("BriefTitel");
  d.kop = tekst("BriefNietOpgeslagen");
  d.tekst = tekst("BriefNietOpgeslagenTekst");
  d.standaardknop = KNOP_NU_OPSLAAN;
  const std::int32_t keuze = toon_dialoog(venster, d);
  if (keuze == KNOP_NU_OPSLAAN) {
    if (bewaar_brief()) DestroyWindow(venster);
  } else if (keuze == KNOP_NIET_OPSLAAN) {
    DestroyWindow(venster);
  }
}

void mail_brief() {
  if (!cel) return;
  const Venster venster = cel->staat.venster;
  const std::string naam = cel->staat.naam;
  auto pad_van_brief = schrijf_mailbrief(naam, venster_tekst(h(cel->staat.tekstvak)));
  if (!pad_van_brief) {
    melding(venster, tekst("MailMislukt"), pad_van_brief.error(), PICTOGRAM_WAARSCHUWING);
    return;
  }
  // The copy holds the user's name, address and text: once the mail
  // program has it, it goes.
  if (mail_bestand(venster, *pad_van_brief, naam)) verwijder_bestand(*pad_van_brief);
}

LRESULT CALLBACK schrijfvenster_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l) {
  switch (bericht) {
    case WM_NEXTDLGCTL:
      return naar_besturing(venster, w, l);
    case WM_DESTROY: {
      if (cel && cel->staat.venster == venster) {
        const HWND eigenaar = h(cel->staat.eigenaar);
        cel.reset();  // fonts, brush and keys go with the record
        if (eigenaar) SetForegroundWindow(eigenaar);
      }
      return 0;
    }
    case WM_SIZE:
      schrijfvenster_schikken();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(w) != WA_INACTIVE && cel) {
        HWND focus = GetFocus();
        if (!focus || !IsChild(venster, focus)) focus_op_tekstvak();
      }
      return 0;
    case WM_CLOSE:
      schrijfvenster_opdracht(BriefSluiten);
      return 0;
    case WM_ERASEBKGND:
      return vul_achtergrond(venster, w, huidig_thema().achtergrond);
    case WM_NOTIFY:
      if (auto r = teken_knop(l, huidig_thema())) return *r;
      break;
    case WM_COMMAND:
      if (LOWORD(w) != SCHRIJFVAK_ID) schrijfvenster_opdracht(LOWORD(w));
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      if (!cel) break;
      const Thema thema = huidig_thema();
      HDC dc = reinterpret_cast<HDC>(w);
      SetTextColor(dc, thema.tekst);
      if (reinterpret_cast<HWND>(l) == h(cel->staat.tekstvak)) {
        SetBkColor(dc, thema.veld);
        return reinterpret_cast<LRESULT>(cel->achtergrond.get());
      }
      SetBkColor(dc, thema.achtergrond);
      SetDCBrushColor(dc, thema.achtergrond);
      return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    }
    default:
      break;
  }
  return DefWindowProcW(venster, bericht, w, l);
}

// False, with a line in the logbook, when the window or its edit box could
// not be made; nothing of it is left then.
bool open_schrijfvenster(Venster eigenaar, const std::string& naam, const std::string& brief) {
  registreer_klasse(KLASSE, schrijfvenster_proc, Klassesoort::Venster);
  HWND venster = CreateWindowExW(0, KLASSE, breed(naam + " - Quorvel").c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 CW_USEDEFAULT, CW_USEDEFAULT, 900, 720, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  if (!venster) {
    logboek_regel("Briefvenster maken lukte niet (fout " + std::to_string(GetLastError()) + ").");
    return false;
  }
  const int dpi = venster_dpi(venster);
  zet_titelbalk(venster, huidig_thema().donker);
  Briefvenster b;
  b.lettertype = maak_lettertype(12, dpi, 400);
  b.kop_lettertype = maak_lettertype(16, dpi, 600);
  b.tekst_lettertype = maak_lettertype(lees_tekstgrootte(), dpi, 400);

  Schrijfvenster& s = b.staat;
  s.naam = naam;
  s.venster = reinterpret_cast<Venster>(venster);
  s.eigenaar = eigenaar;
  // The letter's name labels its text: its access key leads there.
  s.kop = maak_kind(venster, b.kop_lettertype.get(), L"STATIC", als_letterlijk(naam), 0, 0, -1);
  HWND tekstvak = maak_kind(venster, b.tekst_lettertype.get(), L"EDIT", "",
                            ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_WANTRETURN | WS_TABSTOP | WS_VSCROLL,
                            WS_EX_CLIENTEDGE, SCHRIJFVAK_ID);
  if (!tekstvak) {
    logboek_regel("Tekstvak van het briefvenster maken lukte niet (fout " + std::to_string(GetLastError()) + ").");
    DestroyWindow(venster);
    return false;
  }
  s.tekstvak = tekstvak;
  s.uitleg = maak_kind(venster, b.lettertype.get(), L"STATIC", tekst("BriefUitleg"), SS_NOPREFIX, 0, -1);
  const std::pair<std::uint32_t, const char*> knoppen[] = {{BriefBewaren, "KnopBriefOpslaan"},
                                                           {BriefAfdrukken, "KnopAfdrukken"},
                                                           {BriefKopieren, "KnopBriefKopieren"},
                                                           {BriefMailen, "KnopMailen"},
                                                           {BriefSluiten, "KnopSluitenEsc"}};
  for (std::size_t i = 0; i < std::size(knoppen); ++i)
    s.knoppen.push_back(maak_kind(venster, b.lettertype.get(), L"BUTTON", tekst(knoppen[i].second),
                                  (i == 0 ? WS_GROUP : 0) | WS_TABSTOP, 0, static_cast<int>(knoppen[i].first)));
  zet_toegangstoetsen(venster);

  SetWindowTextW(tekstvak, breed(crlf_regeleinden(brief)).c_str());
  SendMessageW(tekstvak, EM_LIMITTEXT, 0, 0);
  SetWindowSubclass(tekstvak, schrijfveld_proc, 1, 0);

  ACCEL toetsen[] = {{FVIRTKEY | FCONTROL, 'S', BriefBewaren},
                     {FVIRTKEY | FCONTROL, 'P', BriefAfdrukken},
                     {FVIRTKEY | FCONTROL | FSHIFT, 'C', BriefKopieren},
                     {FVIRTKEY | FCONTROL, 'M', BriefMailen}};
  b.sneltoetsen = Sneltoetsentabel(CreateAcceleratorTableW(toetsen, static_cast<int>(std::size(toetsen))));
  b.achtergrond = Kwasthandle(CreateSolidBrush(huidig_thema().veld));

  s.lettertype = b.lettertype.get();
  s.kop_lettertype = b.kop_lettertype.get();
  s.tekst_lettertype = b.tekst_lettertype.get();
  s.achtergrond = b.achtergrond.get();
  s.sneltoetsen = b.sneltoetsen.get();
  cel = std::move(b);
  meld_toetsvenster(Toetsplek::Schrijven, toetsvenster);
  schrijfvenster_schikken();
  ShowWindow(venster, SW_SHOWMAXIMIZED);
  SetFocus(tekstvak);
  SendMessageW(tekstvak, EM_SETSEL, 0, 0);
  SendMessageW(tekstvak, EM_SCROLLCARET, 0, 0);
  return true;
}

// Save as for a letter: the chosen path once the file is written, none when
// the user chose none or writing failed (which is told).
std::optional<fs::path> sla_brief_op(Venster eigenaar, const std::string& naam, const std::string& brief) {
  auto doel = kies_opslagbestand(eigenaar, veilige_briefnaam(naam),
                                 dialoogfilter({{tekst("FilterWord"), "*.docx"}, {tekst("FilterTekst"), "*.txt"}}),
                                 "docx");
  if (!doel) return std::nullopt;
  if (auto r = schrijf_briefbestand(pad(*doel), naam, brief); !r) {
    melding(eigenaar, tekst("OpslaanMislukt"), r.error(), PICTOGRAM_WAARSCHUWING);
    return std::nullopt;
  }
  return pad(*doel);
}

// The letter window could not be made: the letter the user waited for is
// kept all the same. It goes to the clipboard; when that fails too, saving
// it is offered until it is saved or the user says not to.
void houd_brief_zonder_venster(Venster eigenaar, const std::string& naam, const std::string& brief) {
  if (tekst_naar_klembord(h(eigenaar), crlf_regeleinden(brief))) {
    logboek_regel("De brief staat op het klembord.");
    melding(eigenaar, tekst("BriefVensterMislukt"), tekst("BriefVensterKlembordTekst"), PICTOGRAM_WAARSCHUWING);
    return;
  }
  logboek_regel("De brief op het klembord zetten lukte niet; opslaan aangeboden.");
  Dialoog d;
  d.knoppen = {{tekst("BriefNuOpslaan"), KNOP_NU_OPSLAAN}, {tekst("BriefNietOpslaan"), KNOP_NIET_OPSLAAN}};
  d.titel = tekst("BriefTitel");
  d.kop = tekst("BriefVensterMislukt");
  d.tekst = tekst("BriefVensterBewarenTekst");
  d.standaardknop = KNOP_NU_OPSLAAN;
  d.pictogram = PICTOGRAM_WAARSCHUWING;
  while (toon_dialoog(eigenaar, d) == KNOP_NU_OPSLAAN) {
    if (auto doel = sla_brief_op(eigenaar, naam, brief)) {
      melding(eigenaar, tekst("BriefOpgeslagen"), tekst_met("BriefOpgeslagenTekst", {pad_tekst(*doel)}),
              PICTOGRAM_INFORMATIE);
      return;
    }
  }
}

}  // namespace

std::optional<Schrijfvenster> schrijfvenster_staat() {
  if (!cel) return std::nullopt;
  return cel->staat;
}

void schrijfvenster_schikken() {
  if (!cel) return;
  const Schrijfvenster& s = cel->staat;
  HWND venster = h(s.venster);
  RECT c{};
  GetClientRect(venster, &c);
  const int dpi = venster_dpi(venster);
  std::vector<int> breedtes;
  int uitleghoogte = 0;
  {
    VensterApparaat dc(venster);
    Gekozen oud(dc.get(), reinterpret_cast<HFONT>(s.lettertype));
    for (Venster knop : s.knoppen) {
      const std::wstring bijschrift = breed(venster_tekst(h(knop)));
      SIZE grootte{};
      GetTextExtentPoint32W(dc.get(), bijschrift.c_str(), static_cast<int>(bijschrift.size()), &grootte);
      breedtes.push_back(grootte.cx);
    }
    // The explanation wrapped at the width it gets.
    const std::wstring uitleg = breed(venster_tekst(h(s.uitleg)));
    RECT r{0, 0, std::max(1L, c.right - 2 * schaal(16, dpi)), 0};
    DrawTextW(dc.get(), uitleg.c_str(), static_cast<int>(uitleg.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    uitleghoogte = r.bottom - r.top;
  }
  const Schrijfindeling d = schrijf_indeling(c.right, c.bottom, dpi, breedtes, uitleghoogte);
  const auto zet = [](Venster v, const Rechthoek& r) {
    MoveWindow(h(v), r.x, r.y, r.breedte, r.hoogte, TRUE);
  };
  zet(s.kop, d.kop);
  zet(s.uitleg, d.uitleg);
  for (std::size_t i = 0; i < s.knoppen.size() && i < d.knoppen.size(); ++i) zet(s.knoppen[i], d.knoppen[i]);
  zet(s.tekstvak, d.tekstvak);
}

void schrijfvenster_opdracht(std::uint32_t id) {
  if (!cel) return;
  const Venster venster = cel->staat.venster;
  switch (id) {
    case BriefBewaren: (void)bewaar_brief(); break;
    case BriefAfdrukken: {
      const std::string naam = cel->staat.naam;
      meld_afdrukuitkomst(venster, druk_tekst_af(venster, naam, venster_tekst(h(cel->staat.tekstvak))));
      break;
    }
    case BriefKopieren:
      if (tekst_naar_klembord(h(venster), venster_tekst(h(cel->staat.tekstvak))))
        melding(venster, tekst("BriefTitel"), tekst("BriefGekopieerd"), PICTOGRAM_INFORMATIE);
      break;
    case BriefMailen: mail_brief(); break;
    case BriefSluiten: sluit(); return;
    default: return;
  }
  focus_op_tekstvak();
}

std::optional<fs::path> bewaar_brief() {
  if (!cel) return std::nullopt;
  const Venster venster = cel->staat.venster;
  const HWND tekstvak = h(cel->staat.tekstvak);
  auto doel = sla_brief_op(venster, cel->staat.naam, venster_tekst(tekstvak));
  if (!doel) return std::nullopt;
  if (cel && cel->staat.venster == venster) {
    cel->staat.opgeslagen = true;
    SendMessageW(tekstvak, EM_SETMODIFY, FALSE, 0);
  }
  melding(venster, tekst("BriefOpgeslagen"), tekst_met("BriefOpgeslagenTekst", {pad_tekst(*doel)}),
          PICTOGRAM_INFORMATIE);
  return doel;
}

namespace {

// With a letter window open: it comes forward and the user says whether to
// go on with it or start anew (after its close question). True when the new
// letter may be written.
bool open_brief_wijkt() {
  if (!cel) return true;
  const HWND venster = h(cel->staat.venster);
  SetForegroundWindow(venster);
  constexpr std::int32_t KNOP_VERDER = 6003, KNOP_NIEUW = 6004;
  Dialoog d;
  d.knoppen = {{tekst("BriefVerderSchrijven"), KNOP_VERDER}, {tekst("BriefNieuweBeginnen"), KNOP_NIEUW}};
  d.gewone_knoppen = GEWOON_ANNULEREN;
  d.titel = tekst("BriefTitel");
  d.kop = tekst("BriefAlOpen");
  d.tekst = tekst("BriefAlOpenTekst");
  d.standaardknop = KNOP_VERDER;
  if (toon_dialoog(reinterpret_cast<Venster>(venster), d) != KNOP_NIEUW) {
    if (cel) {
      SetForegroundWindow(h(cel->staat.venster));
      focus_op_tekstvak();
    }
    return false;
  }
  sluit();
  return !cel;
}

}  // namespace

void schrijf_brief(Venster eigenaar, const Document& document) {
  // Asked first, so that nothing the user dictates is thrown away afterwards.
  if (!open_brief_wijkt()) return;
  std::vector<std::string> namen;
  for (std::string_view soort : BRIEFSOORTEN) namen.push_back(tekst("Brief_" + std::string(soort)));
  auto keuze = vraag_keuze(eigenaar, tekst("BriefTitel"), tekst("BriefKiesSoort"), namen, "", 0);
  if (!keuze || keuze->index >= BRIEFSOORTEN.size()) return;
  const std::string soort(BRIEFSOORTEN[keuze->index]);
  auto wens = vraag_keuze(eigenaar, tekst("BriefTitel"), tekst("BriefWens"), std::nullopt, "", 0);
  if (!wens) return;
  const std::string opzet =
      brief_opzet(soort, wens->tekst, afzender_van_brief(document.tekst), document.titel, document.tekst);
  std::string brief = opzet;
  if (briefmodel().aanwezig()) {
    const std::string opdracht = tekst_met("BriefOpdracht", {namen[keuze->index], wens->tekst, opzet});
    const std::string letter = eerste_tekens(document.tekst, 6000);
    auto uitkomst = werk_met_voortgang(eigenaar, tekst("BriefTitel"), tekst("BriefBezig"),
                                       [opdracht, letter](Voortgang& v) { return werk_brief_vragen(v, opdracht, letter); });
    brief = brief_na_model(opzet, uitkomst);
  }
  const std::string naam = brief_naam(soort, document.titel);
  // A letter window opened meanwhile (from another reading window) is asked
  // about again; the new letter is not dropped without the question.
  if (!open_brief_wijkt()) return;
  if (!open_schrijfvenster(eigenaar, naam, brief)) houd_brief_zonder_venster(eigenaar, naam, brief);
}
