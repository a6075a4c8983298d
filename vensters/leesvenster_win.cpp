// The reading window: creation, layout, keys, the window procedure with its
// command dispatch, showing documents, opening files through the loader
// thread, and the find, heading, page and save-as-text commands.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include "vensters/leesvenster.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "brieven/agenda.h"
#include "brieven/brief_venster.h"
#include "brieven/post.h"
#include "brieven/taak_venster.h"
#include "documenten/lader.h"
#include "documenten/pagina_herkenning.h"
#include "invullen/invulvenster.h"
#include "invullen/plat_invullen.h"
#include "kern/bestand.h"
#include "kern/dialogen.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/spraak.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "kern/win_eigenaars.h"
#include "vensters/berichten.h"
#include "vensters/delen/keuzevensters.h"
#include "vensters/delen/lus.h"
#include "vensters/delen/tekstvenster.h"
#include "vensters/delen/win.h"
#include "vensters/hoofdvenster_win.h"
#include "vensters/leeslogica.h"
#include "vensters/leesopdrachten.h"
#include "vensters/uitkomsten.h"

namespace {

struct Knop {
  int id;
  const char* sleutel;
};
constexpr Knop KNOPPEN[] = {
    {LEES_OPENEN, "KnopOpenen"},           {LEES_TAAK, "KnopTaak"},
    {LEES_HERINNERING, "KnopHerinnering"}, {LEES_AGENDA, "KnopAgenda"},
    {LEES_SCHRIJVEN, "KnopSchrijven"},     {LEES_VERTALEN, "KnopVertalen"},
    {LEES_MAILEN, "KnopMailen"},           {LEES_INVULLEN, "KnopInvullen"},
    {LEES_SCANNEN, "KnopScannen"},         {LEES_CAMERA, "KnopCamera"},
    {LEES_AFDRUKKEN, "KnopAfdrukken"},     {LEES_HANDSCHRIFT, "KnopHandschrift"},
    {LEES_BESCHRIJVEN, "KnopBeschrijven"}, {LEES_QR, "KnopQr"},
    {LEES_ZOEKEN, "KnopZoeken"},           {LEES_KOPPEN, "KnopKoppen"},
    {LEES_PAGINA, "KnopPagina"},           {LEES_OPSLAAN_TEKST, "KnopOpslaanTekst"},
    {LEES_OPSLAAN_BEELD, "KnopOpslaanBeeld"}, {LEES_SLUITEN, "KnopSluitenEsc"},
};

struct Leesvenster {
  HWND venster = nullptr;
  HWND kopregel = nullptr;
  HWND statusregel = nullptr;
  HWND tekstvak = nullptr;
  std::vector<HWND> knoppen;
  Lettertypehandle lettertype;
  Lettertypehandle kopletter;
  Lettertypehandle tekstletter;
  Kwasthandle veldkwast;
  Sneltoetsentabel sneltoetsen;
  std::string zoekterm;
  // Never changed once shown: a new document replaces it whole, so a copy
  // handed out by leesvenster_staat stays as it was.
  std::shared_ptr<const Document> document;
  std::optional<Bronbestand> bronbestand;
  bool laden = false;
  bool post_fout_gemeld = false;  // a failed save of My post is told once
};

thread_local std::optional<Leesvenster> cel;

// What the loader thread carries: the window to post to and the source.
struct Laadopdracht {
  HWND venster;
  Bronbestand bron;
};

void meld_laadstatus(void* context, std::string tekst) {
  auto* opdracht = static_cast<Laadopdracht*>(context);
  post_eigendom(opdracht->venster, WM_LAADSTATUS, 0, std::make_unique<std::string>(std::move(tekst)));
}

void laden_klaar(void* context, Resultaat<Document> uitkomst) {
  std::unique_ptr<Laadopdracht> opdracht(static_cast<Laadopdracht*>(context));
  post_eigendom(opdracht->venster, WM_DOCUMENT_KLAAR, 0,
                std::make_unique<LaadUitkomst>(LaadUitkomst{std::move(uitkomst), opdracht->bron}));
}

std::wstring venster_wtekst(HWND h) {
  int n = GetWindowTextLengthW(h);
  std::wstring w(static_cast<std::size_t>(n) + 1, L'\0');
  w.resize(static_cast<std::size_t>(GetWindowTextW(h, w.data(), n + 1)));
  return w;
}

std::u16string tekstvak_utf16(HWND tekstvak) {
  std::wstring w = venster_wtekst(tekstvak);
  return std::u16string(w.begin(), w.end());
}

void geef_focus(HWND tekstvak) {
  if (tekstvak) SetFocus(tekstvak);
}

void kies_selectie(HWND tekstvak, std::size_t begin, std::size_t eind) {
  SetFocus(tekstvak);
  SendMessageW(tekstvak, EM_SETSEL, begin, eind);
  SendMessageW(tekstvak, EM_SCROLLCARET, 0, 0);
}

std::pair<std::size_t, std::size_t> selectie(HWND tekstvak) {
  DWORD s = 0, e = 0;
  SendMessageW(tekstvak, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  return {s, e};
}

// The text field keeps its text clear of its edge. The margins are set
// again after every font change, which resets them.
void zet_tekstmarges(HWND tekstvak) {
  if (!tekstvak) return;
  const int m = schaal(8, venster_dpi(tekstvak));
  SendMessageW(tekstvak, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(m, m));
}

void leesvenster_schikken() {
  if (!cel) return;
  const Leesvenster& l = *cel;
  RECT c{};
  GetClientRect(l.venster, &c);
  std::vector<int> breedtes;
  {
    VensterApparaat dc(l.venster);
    Gekozen letter(dc.get(), l.lettertype.get());
    for (HWND knop : l.knoppen) {
      std::wstring t = venster_wtekst(knop);
      SIZE maat{};
      GetTextExtentPoint32W(dc.get(), t.c_str(), static_cast<int>(t.size()), &maat);
      breedtes.push_back(maat.cx);
    }
  }
  LeesIndeling i = leesvenster_indelen(c.right - c.left, c.bottom - c.top, venster_dpi(l.venster), breedtes);
  verplaats(l.kopregel, i.kopregel);
  verplaats(l.statusregel, i.statusregel);
  for (std::size_t k = 0; k < l.knoppen.size(); ++k) verplaats(l.knoppen[k], i.knoppen[k]);
  verplaats(l.tekstvak, i.tekstvak);
}

Sneltoetsentabel maak_sneltoetsen() {
  constexpr BYTE C = FVIRTKEY | FCONTROL, CS = FVIRTKEY | FCONTROL | FSHIFT;
  ACCEL t[] = {
      {C, 'O', LEES_OPENEN},
      {C, 'F', LEES_ZOEKEN},
      {FVIRTKEY, VK_F3, LEES_ZOEK_VOLGENDE},
      {FVIRTKEY | FSHIFT, VK_F3, LEES_ZOEK_VORIGE},
      {C, 'K', LEES_KOPPEN},
      {C, 'G', LEES_PAGINA},
      {C, 'H', LEES_HANDSCHRIFT},
      {C, 'N', LEES_SCANNEN},
      {C, 'I', LEES_INVULLEN},
      {C, 'P', LEES_AFDRUKKEN},
      {C, 'D', LEES_BESCHRIJVEN},
      {C, 'Q', LEES_QR},
      {C, 'T', LEES_TAAK},
      {C, 'R', LEES_HERINNERING},
      {C, 'M', LEES_MAILEN},
      {C, 'E', LEES_AGENDA},
      {CS, 'N', LEES_CAMERA},
      {CS, 'D', LEES_FOTO_BESCHRIJVEN},
      {CS, 'B', LEES_PRODUCT},
      {C, 'B', LEES_SCHRIJVEN},
      {CS, 'T', LEES_VERTALEN},
      {C, VK_OEM_PLUS, LEES_GROTER},
      {C, VK_ADD, LEES_GROTER},
      {C, VK_OEM_MINUS, LEES_KLEINER},
      {C, VK_SUBTRACT, LEES_KLEINER},
      {C, '0', LEES_NORMALE_GROOTTE},
      {C, VK_NUMPAD0, LEES_NORMALE_GROOTTE},
      {C, 'S', LEES_OPSLAAN_TEKST},
      {CS, 'S', LEES_OPSLAAN_BEELD},
  };
  return Sneltoetsentabel(CreateAcceleratorTableW(t, static_cast<int>(std::size(t))));
}


// ---- find, headings, pages -------------------------------------------------

void zoeken_in_document(bool vooruit, bool nieuw) {
  auto staat = leesvenster_staat();
  if (!staat || !staat->document) return;
  HWND tekstvak = staat->tekstvak;
  std::string term = staat->zoekterm;
  if (nieuw || term.empty()) {
    auto antwoord = vraag_keuze(staat->venster, tekst("ZoekenTitel"), tekst("ZoekenLabel"), std::nullopt, term, 0);
    if (!antwoord) return geef_focus(tekstvak);
    std::string invoer = zoekterm_van_invoer(antwoord->tekst);
    if (invoer.empty()) return geef_focus(tekstvak);
    term = invoer;
    if (cel) cel->zoekterm = term;
  }
  std::u16string hooiberg = kleine_letter_utf16(std::string_view(staat->document->tekst));
  std::u16string naald = kleine_letter_utf16(std::string_view(term));
  auto [s, e] = selectie(tekstvak);
  auto treffer = zoek_treffer(hooiberg, naald, s, e, vooruit, nieuw);
  if (!treffer) {
    melding(staat->venster, tekst("ZoekenNiet"), tekst_met("ZoekenNietTekst", {term}), PICTOGRAM_INFORMATIE);
    return geef_focus(tekstvak);
  }
  kies_selectie(tekstvak, *treffer, *treffer + naald.size());
  // Which match this is, and whether the search went round the end or this
  // is the last one: in the status line and spoken.
  const std::string melding = zoek_melding(zoek_plek(hooiberg, naald, *treffer, s, e, vooruit, nieuw), vooruit);
  if (cel) SetWindowTextW(cel->statusregel, breed(melding).c_str());
  spreek(staat->venster, melding);
}

void kies_kop() {
  auto staat = leesvenster_staat();
  if (!staat || !staat->document) return;
  const Document& d = *staat->document;
  HWND tekstvak = staat->tekstvak;
  if (d.koppen.empty()) {
    melding(staat->venster, tekst("GeenKoppen"), tekst("GeenKoppenTekst"), PICTOGRAM_INFORMATIE);
    return geef_focus(tekstvak);
  }
  std::vector<std::string> titels;
  std::vector<std::uint64_t> begins;
  for (const Kop& k : d.koppen) {
    titels.push_back(k.titel);
    begins.push_back(k.begin);
  }
  auto voorstel = voorgestelde_rij(begins, selectie(tekstvak).first);
  auto keuze = vraag_keuze(staat->venster, tekst("KoppenTitel"), tekst("KoppenLabel"), titels, "", voorstel);
  if (keuze && keuze->index < d.koppen.size())
    return kies_selectie(tekstvak, d.koppen[keuze->index].begin, d.koppen[keuze->index].eind);
  geef_focus(tekstvak);
}

void kies_pagina() {
  auto staat = leesvenster_staat();
  if (!staat || !staat->document) return;
  const Document& d = *staat->document;
  HWND tekstvak = staat->tekstvak;
  const std::uint64_t n = d.paginabegin.size();
  if (n < 2) {
    melding(staat->venster, tekst("GeenPaginas"), tekst("GeenPaginasTekst"), PICTOGRAM_INFORMATIE);
    return geef_focus(tekstvak);
  }
  std::vector<std::string> regels;
  for (std::uint64_t p = 1; p <= n; ++p) regels.push_back(pagina_regel(p, n));
  auto voorstel = voorgestelde_rij(d.paginabegin, selectie(tekstvak).first);
  auto keuze = vraag_keuze(staat->venster, tekst("PaginaTitel"), tekst("PaginaLabel"), regels, "", voorstel);
  if (keuze && keuze->index < n) {
    // The page-mark line is selected to its end: its text was written in the
    // language of the moment the document was read, which may differ now.
    auto [b, e] = regel_selectie(tekstvak_utf16(tekstvak), d.paginabegin[keuze->index]);
    return kies_selectie(tekstvak, b, e);
  }
  geef_focus(tekstvak);
}

// ---- the model's look at the page under the caret -------------------------

void kijk_opdracht(BeeldVraag soort) {
  auto staat = leesvenster_staat();
  if (!staat || !staat->document) return;
  toon_venstertekst(staat->venster,
                    kijk_dialoog(staat->venster, *staat->document, selectie(staat->tekstvak).first, soort));
}

// ---- text size ----------------------------------------------------------------

void verander_tekstgrootte(int richting) {
  if (!cel) return;
  int grootte = nieuwe_tekstgrootte(lees_tekstgrootte(), richting);
  zet_instelling(INSTELLING_TEKSTGROOTTE, std::to_string(grootte));
  Lettertypehandle nieuw = maak_lettertype(grootte, venster_dpi(cel->venster), 400);
  SendMessageW(cel->tekstvak, WM_SETFONT, reinterpret_cast<WPARAM>(nieuw.get()), TRUE);
  zet_tekstmarges(cel->tekstvak);
  InvalidateRect(cel->tekstvak, nullptr, TRUE);
  SendMessageW(cel->tekstvak, EM_SCROLLCARET, 0, 0);
  cel->tekstletter = std::move(nieuw);  // the previous font is deleted here
  SetWindowTextW(cel->statusregel, breed(tekst_met("Lettergrootte", {std::to_string(grootte)})).c_str());
}

// ---- opening ------------------------------------------------------------------


void open_bestand(const Bronbestand& bron) {
  if (!cel || cel->laden) return;
  fs::path p = pad(bron.pad);
  zet_instelling(INSTELLING_LAATSTE_MAP, pad_tekst(p.parent_path()));
  std::string naam = pad_tekst(p.filename());
  cel->laden = true;
  std::wstring bezig = breed(tekst_met("LezenBezig", {naam}));
  SetWindowTextW(cel->statusregel, bezig.c_str());
  SetWindowTextW(cel->tekstvak, bezig.c_str());
  logboek_regel("Document openen: " + naam);
  auto opdracht = std::make_unique<Laadopdracht>(Laadopdracht{cel->venster, bron});
  try {
    start_lader(p, opdracht.get(), meld_laadstatus, laden_klaar);
    opdracht.release();  // the loader thread owns it now; laden_klaar frees it
  } catch (const std::exception& fout) {
    // Without a loader thread no result will ever come: clear the flag so
    // that a later open is not refused, and show why.
    toon_document(LaadUitkomst{Fout(tekst("LezenKapot")), bron}, false);
    logboek_regel("Laadthread start niet: " + std::string(fout.what()));
  }
}

LRESULT opdracht(HWND venster, int id) {
  if (id == LEES_TEKSTVAK) return 0;
  switch (id) {
    case LEES_SLUITEN: DestroyWindow(venster); return 0;
    case LEES_OPENEN: open_document_kiezen(); return 0;
    case LEES_GROTER: verander_tekstgrootte(1); return 0;
    case LEES_KLEINER: verander_tekstgrootte(-1); return 0;
    case LEES_NORMALE_GROOTTE: verander_tekstgrootte(0); return 0;
    case LEES_SCANNEN: scan_opdracht(); return 0;
    case LEES_CAMERA: camera_opdracht(Cameraopdracht::Kiezen); return 0;
    case LEES_FOTO_BESCHRIJVEN: camera_opdracht(Cameraopdracht::Foto); return 0;
    case LEES_PRODUCT: camera_opdracht(Cameraopdracht::Product); return 0;
    default: break;
  }
  if (!cel || !cel->document) {
    melding(venster, tekst("LezenGeenDocument"), tekst("LezenEerstOpenen"), PICTOGRAM_INFORMATIE);
    return 0;
  }
  switch (id) {
    case LEES_ZOEKEN: zoeken_in_document(true, true); break;
    case LEES_ZOEK_VOLGENDE: zoeken_in_document(true, false); break;
    case LEES_ZOEK_VORIGE: zoeken_in_document(false, false); break;
    case LEES_KOPPEN: kies_kop(); break;
    case LEES_PAGINA: kies_pagina(); break;
    case LEES_OPSLAAN_TEKST: bewaar_als_tekst(); break;
    case LEES_OPSLAAN_BEELD: bewaar_als_pdf_of_beeld(); break;
    case LEES_HANDSCHRIFT: kijk_opdracht(BeeldVraag::Handschrift); break;
    case LEES_BESCHRIJVEN: kijk_opdracht(BeeldVraag::Beschrijven); break;
    case LEES_AFDRUKKEN: druk_document_af(); break;
    case LEES_INVULLEN: {
      // A PDF with form fields is filled in through its fields; anything
      // else (a scan, a text, a PDF without fields) as a flat form.
      auto staat = leesvenster_staat();
      if (!staat || !staat->document) break;
      auto pdf = alleen_pdf(staat->bronbestand);
      if (pdf && staat->document->invulvelden > 0) vul_formulier_in(venster, pdf->pad, staat->document->titel);
      else vul_plat_formulier_in(venster, *staat->document, pdf ? std::optional(pdf->pad) : std::nullopt);
      break;
    }
    case LEES_QR: codes_in_document(venster); break;
    case LEES_TAAK: {
      auto staat = leesvenster_staat();
      if (!staat || !staat->document) break;
      if (auto uit = wat_moet_ik_doen(venster, *staat->document)) toon_tekstvenster(venster, uit->titel, uit->tekst);
      else focus_op_leesvenster();
      break;
    }
    case LEES_HERINNERING: {
      auto staat = leesvenster_staat();
      if (!staat || !staat->document) break;
      herinnering_voor_document(venster, *staat->document);
      focus_op_leesvenster();
      break;
    }
    case LEES_MAILEN: mail_document(venster); break;
    case LEES_AGENDA: {
      auto staat = leesvenster_staat();
      if (staat && staat->document) zet_afspraak_in_agenda(venster, *staat->document);
      break;
    }
    case LEES_SCHRIJVEN: {
      auto staat = leesvenster_staat();
      if (staat && staat->document) schrijf_brief(venster, *staat->document);
      break;
    }
    case LEES_VERTALEN: {
      auto staat = leesvenster_staat();
      if (staat && staat->document) toon_venstertekst(venster, vertaal_dialoog(venster, *staat->document));
      break;
    }
    default: break;
  }
  return 0;
}

LRESULT CALLBACK leesvenster_proc(HWND venster, UINT bericht, WPARAM w, LPARAM l) {
  switch (bericht) {
    case WM_DESTROY: {
      // What the loader posted and the window did not handle yet dies with
      // the window: free what the messages carry.
      MSG m;
      while (PeekMessageW(&m, venster, WM_DOCUMENT_KLAAR, WM_LAADSTATUS, PM_REMOVE)) {
        if (m.message == WM_DOCUMENT_KLAAR) neem_gepost<LaadUitkomst>(m.lParam);
        else neem_gepost<std::string>(m.lParam);
      }
      if (cel && cel->venster == venster) {
        // Fonts, brush and keys go with the record, at the end of this block.
        Leesvenster weg = std::move(*cel);
        cel.reset();
        if (auto hoofd = hoofdvenster_staat(); hoofd && hoofd->venster) SetForegroundWindow(hoofd->venster);
      }
      return 0;
    }
    case WM_SIZE:
      leesvenster_schikken();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(w) != WA_INACTIVE && cel) {
        HWND focus = GetFocus();
        if (!focus || !IsChild(venster, focus)) SetFocus(cel->tekstvak);
      }
      return 0;
    case WM_CLOSE:
      DestroyWindow(venster);
      return 0;
    case WM_ERASEBKGND:
      return vul_achtergrond(venster, w, huidig_thema().achtergrond);
    case WM_COMMAND:
      return opdracht(venster, LOWORD(w));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      if (!cel) break;
      Thema thema = huidig_thema();
      HDC dc = reinterpret_cast<HDC>(w);
      HWND kind = reinterpret_cast<HWND>(l);
      SetTextColor(dc, kind == cel->statusregel ? thema.tekst_zacht : thema.tekst);
      if (kind == cel->tekstvak) {
        SetBkColor(dc, thema.veld);
        return reinterpret_cast<LRESULT>(cel->veldkwast.get());
      }
      SetBkColor(dc, thema.achtergrond);
      SetDCBrushColor(dc, thema.achtergrond);
      return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    }
    case WM_DOCUMENT_KLAAR: {
      auto doos = neem_gepost<LaadUitkomst>(l);
      if (doos) toon_document(std::move(*doos), true);
      return 0;
    }
    case WM_LAADSTATUS: {
      auto doos = neem_gepost<std::string>(l);
      if (doos && cel) SetWindowTextW(cel->statusregel, breed(*doos).c_str());
      return 0;
    }
  }
  return DefWindowProcW(venster, bericht, w, l);
}

std::optional<Toetsvenster> toetsvenster() {
  if (!cel) return std::nullopt;
  return Toetsvenster{cel->venster, cel->sneltoetsen.get()};
}

}  // namespace

std::optional<LeesvensterStaat> leesvenster_staat() {
  if (!cel) return std::nullopt;
  LeesvensterStaat s;
  s.venster = cel->venster;
  s.kopregel = cel->kopregel;
  s.statusregel = cel->statusregel;
  s.tekstvak = cel->tekstvak;
  s.knoppen = cel->knoppen;
  s.zoekterm = cel->zoekterm;
  s.document = cel->document;
  s.bronbestand = cel->bronbestand;
  s.laden = cel->laden;
  return s;
}

Venster leesvenster_hwnd() { return cel ? cel->venster : nullptr; }

Venster toon_leesvenster(Venster eigenaar) {
  if (cel) {
    if (IsIconic(cel->venster)) ShowWindow(cel->venster, SW_RESTORE);
    SetForegroundWindow(cel->venster);
    return cel->venster;
  }
  registreer_klasse(L"QuorvelLezen", leesvenster_proc, Klassesoort::Venster);
  std::wstring titel = breed(tekst("Lezen") + " - Quorvel");
  HWND venster = CreateWindowExW(0, L"QuorvelLezen", titel.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 CW_USEDEFAULT, CW_USEDEFAULT, 1000, 760, eigenaar, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  if (!venster) return nullptr;
  const int dpi = venster_dpi(venster);
  Thema thema = huidig_thema();
  zet_titelbalk(venster, thema.donker);
  Leesvenster l;
  l.venster = venster;
  l.lettertype = maak_lettertype(12, dpi, 400);
  l.kopletter = maak_lettertype(16, dpi, 600);
  l.kopregel = maak_kind(venster, l.kopletter.get(), L"STATIC", tekst("LezenGeenDocument"), SS_NOPREFIX | SS_ENDELLIPSIS, 0,
                         -1);
  l.tekstvak = maak_kind(venster, l.lettertype.get(), L"EDIT", "",
                         ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_READONLY | WS_TABSTOP | WS_VSCROLL,
                         WS_EX_CLIENTEDGE, LEES_TEKSTVAK);
  l.statusregel = maak_kind(venster, l.lettertype.get(), L"STATIC", "", SS_NOPREFIX | SS_ENDELLIPSIS, 0, -1);
  l.tekstletter = maak_lettertype(lees_tekstgrootte(), dpi, 400);
  if (l.tekstvak) SendMessageW(l.tekstvak, WM_SETFONT, reinterpret_cast<WPARAM>(l.tekstletter.get()), TRUE);
  zet_tekstmarges(l.tekstvak);
  bool eerste = true;
  for (const Knop& k : KNOPPEN) {
    l.knoppen.push_back(
        maak_kind(venster, l.lettertype.get(), L"BUTTON", tekst(k.sleutel), eerste ? WS_GROUP | WS_TABSTOP : WS_TABSTOP, 0, k.id));
    eerste = false;
  }
  if (l.tekstvak) {
    SetWindowSubclass(l.tekstvak, alleen_lezen_proc, 1, 0);
    SendMessageW(l.tekstvak, EM_LIMITTEXT, 0, 0);
  }
  l.sneltoetsen = maak_sneltoetsen();
  l.veldkwast = Kwasthandle(CreateSolidBrush(thema.veld));
  cel = std::move(l);
  meld_toetsvenster(Toetsplek::Lezen, toetsvenster);
  leesvenster_schikken();
  ShowWindow(venster, SW_SHOWMAXIMIZED);
  geef_focus(cel->tekstvak);
  return venster;
}

void open_in_leesvenster(Venster eigenaar, const std::string& pad_tekst_in) {
  if (!toon_leesvenster(eigenaar)) return;
  open_bestand(Bronbestand{pad_tekst_in, false});
}

void toon_tekst_in_leesvenster(Venster eigenaar, const std::string& titel, const std::string& inhoud) {
  if (!toon_leesvenster(eigenaar)) return;
  toon_document(LaadUitkomst{document_uit_tekst(titel, inhoud), Bronbestand{"", true}}, true);
}

void toon_document(LaadUitkomst uitkomst, bool bewaar_in_post) {
  if (cel) cel->laden = false;
  auto staat = leesvenster_staat();
  if (!staat) return;
  HWND tekstvak = staat->tekstvak;
  if (!uitkomst.document) {
    SetWindowTextW(cel->statusregel, L"");
    std::string terug = staat->document ? staat->document->tekst : tekst("LezenGeenDocument");
    SetWindowTextW(tekstvak, breed(terug).c_str());
    melding(staat->venster, tekst("LezenMislukt"), uitkomst.document.error(), PICTOGRAM_WAARSCHUWING);
    return geef_focus(tekstvak);
  }
  // Shown as it is: from here on the document is never changed.
  std::shared_ptr<const Document> getoond = std::make_shared<const Document>(std::move(*uitkomst.document));
  const Document& d = *getoond;
  const std::uint64_t n = d.paginabegin.size(), k = d.koppen.size(), f = d.invulvelden;
  SetWindowTextW(cel->kopregel, breed(d.titel).c_str());
  SetWindowTextW(cel->statusregel, breed(leessamenvatting(n, k, f)).c_str());
  SetWindowTextW(tekstvak, breed(d.tekst).c_str());
  SetWindowTextW(staat->venster, breed(d.titel + " - Quorvel").c_str());
  logboek_regel("Document geopend: " + d.titel + " (" + std::to_string(n) + " pagina's, " + std::to_string(k) +
                " koppen, " + std::to_string(f) + " invulvelden).");
  std::optional<std::string> post_fout;
  if (bewaar_in_post) {
    if (auto r = voeg_toe_aan_post(d, uitkomst.bron.pad); !r && cel && !cel->post_fout_gemeld) {
      cel->post_fout_gemeld = true;
      post_fout = r.error();
    }
  }
  if (cel) {
    cel->document = getoond;
    cel->bronbestand = std::move(uitkomst.bron);
  }
  SetFocus(tekstvak);
  SendMessageW(tekstvak, EM_SETSEL, 0, 0);
  SendMessageW(tekstvak, EM_SCROLLCARET, 0, 0);
  if (!d.meldingen.empty()) {
    std::string samen;
    for (const auto& m : d.meldingen) samen += (samen.empty() ? "" : "\n") + m;
    // "How the scan was lying" heads only notices about straightened pages;
    // codes and envelopes, also on plain PDFs, come under a plain heading.
    const bool alleen_stand = std::ranges::all_of(d.meldingen, [](const std::string& m) { return is_standmelding(m); });
    melding(staat->venster, tekst(alleen_stand ? "StandKop" : "LezenMeldingenKop"), samen, PICTOGRAM_INFORMATIE);
    // The window may have closed with its owner while the notice was up.
    if (leesvenster_hwnd() != staat->venster) return;
  }
  if (post_fout) {
    melding(staat->venster, tekst("PostTitel"), tekst_met("PostNietBewaard", {*post_fout}), PICTOGRAM_WAARSCHUWING);
    if (leesvenster_hwnd() != staat->venster) return;
  }
  if (!d.paginas_zonder_tekst.empty()) {
    std::string lijst;
    for (auto p : d.paginas_zonder_tekst) lijst += (lijst.empty() ? "" : ", ") + std::to_string(p);
    melding(staat->venster, tekst(d.herkenning_fout.empty() ? "LezenScanKop" : "LezenGeenHerkenningKop"),
            scan_zonder_tekst_uitleg(d.herkenning_fout, lijst), PICTOGRAM_INFORMATIE);
  } else if (f >= 1) {
    melding(staat->venster, tekst_aantal(f, "LezenFormulierEenVeld", "LezenFormulierKop"), tekst("LezenFormulierTekst"),
            PICTOGRAM_INFORMATIE);
  }
}

void open_document_kiezen() {
  auto staat = leesvenster_staat();
  if (!staat) return;
  auto gekozen = kies_document(staat->venster, lees_tekst(INSTELLING_LAATSTE_MAP));
  if (gekozen) open_bestand(Bronbestand{*gekozen, true});
}

void leeskeuze(std::int32_t keuze) {
  if (keuze == KEUZE_OPENEN) return open_document_kiezen();
  if (keuze == KEUZE_SCANNEN) return scan_opdracht();
  if (keuze == KEUZE_CAMERA) return camera_opdracht(Cameraopdracht::Kiezen);
  focus_op_leesvenster();
}

void focus_op_leesvenster() {
  if (cel) geef_focus(cel->tekstvak);
}
