// The fill-in window under Wine, driven with keys through the program's own
// message loop: Ctrl+I in the reading window on a PDF form, answering,
// going back and forth, the overview, saving with the details offer, and
// closing; each new question painted whole; My details and My signature from
// the main window; screenshots of the window in the three themes. Dialogs
// are answered from thread timers.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "documenten/pdfium.h"
#include "invullen/handtekening.h"
#include "invullen/invulvenster.h"
#include "invullen/plat_invullen.h"
#include "kern/logboek.h"
#include "proef/schermafbeelding.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/msaa_win.h"
#include "tests/hulp/thema_win.h"
#include "tests/invullen/invul_hulp_win.h"
#include "tests/vensters/leeshulp.h"
#include "vensters/delen/regels.h"
#include "vensters/delen/win.h"
#include "vensters/hoofdvenster.h"

using ::testing::HasSubstr;

namespace {

TEST_F(Invulvenster, VanCtrlITotOpgeslagenFormulier) {
  ASSERT_TRUE(bewaar_mijn_gegevens({{"voorletters", "J."}, {"achternaam", "Jansen"}}));
  const fs::path formulier = map_.map() / "aanvraag.pdf";
  ASSERT_TRUE(schrijf_bestand(formulier, *lees_bestand(fixture("aanvraag.pdf"))));
  // The reading window tells that the document is a form.
  antwoord(tekst_met("LezenFormulierKop", {"15"}), IDOK);
  open_in_leesvenster(nullptr, pad_tekst(formulier));
  ASSERT_TRUE(wacht_op([] {
    auto s = leesvenster_staat();
    return s && s->document && s->document->invulvelden > 0 && bestuurder::timerstappen().empty();
  }));

  // Ctrl+I reads the fields behind a progress dialog and opens the window on
  // the first question, prefilled from My details.
  toets_met({VK_CONTROL}, tekstvak(), 'I');
  ASSERT_TRUE(wacht_op([] { return invul_toestand().has_value(); }));
  auto t = invul_toestand();
  HWND venster = reinterpret_cast<HWND>(t->venster);
  EXPECT_EQ(label(), "Voorletters");
  EXPECT_EQ(tekst_van(invoer()), "J.");
  EXPECT_EQ(tekst_van(reinterpret_cast<HWND>(t->hint)), tekst("HintMijnGegevens"));
  EXPECT_EQ(tekst_van(reinterpret_cast<HWND>(t->positie)), "Question 1 of 12, page 1 of 2");
  EXPECT_TRUE(bestuurder::krijgt_focus(invoer()));
  EXPECT_THAT(logboek(), HasSubstr("Formulier invullen: 12 velden, 3 uit Mijn gegevens."));

  // Enter moves on; a typed answer is kept when going back and forth.
  toets(invoer(), VK_RETURN);
  EXPECT_EQ(label(), "Achternaam (required)");
  EXPECT_EQ(tekst_van(invoer()), "Jansen");
  toets(invoer(), VK_RETURN);
  SetWindowTextW(invoer(), L"01-02-1950");
  toets(invoer(), VK_RETURN);
  EXPECT_EQ(huidige_vraag(), "Uw e-mailadres");
  SetWindowTextW(invoer(), L"jan@voorbeeld.nl");
  toets_met({VK_MENU}, invoer(), VK_LEFT);
  EXPECT_EQ(tekst_van(invoer()), "01-02-1950");
  toets_met({VK_MENU}, invoer(), VK_RIGHT);
  EXPECT_EQ(tekst_van(invoer()), "jan@voorbeeld.nl");
  // Next page and back: the first question of page 2, then of page 1.
  toets_met({VK_CONTROL}, invoer(), VK_NEXT);
  EXPECT_EQ(huidige_vraag(), "Plaats en datum");
  toets_met({VK_CONTROL}, invoer(), VK_PRIOR);
  EXPECT_EQ(huidige_vraag(), "Voorletters");
  // The overview goes to the municipality; the list's arrow keys choose.
  std::vector<std::string> regels;
  straks([&regels] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    HWND lijst = GetDlgItem(w, 10);
    for (LRESULT i = 0; i < SendMessageW(lijst, LB_GETCOUNT, 0, 0); ++i) {
      wchar_t buf[512];
      SendMessageW(lijst, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
      regels.push_back(smal(buf));
    }
    SendMessageW(lijst, LB_SETCURSEL, 8, 0);
    PostMessageW(lijst, WM_KEYDOWN, VK_RETURN, 0);
    return true;
  });
  toets_met({VK_CONTROL}, invoer(), 'L');
  ASSERT_EQ(regels.size(), 12u);
  EXPECT_EQ(regels[2], "3. Geboortedatum: 01-02-1950");
  EXPECT_EQ(regels[5], "6. Ik ga akkoord met de voorwaarden: not checked");
  EXPECT_EQ(huidige_vraag(), "Gemeente");
  EXPECT_EQ(SendMessageW(invoer(), LB_GETCURSEL, 0, 0), 1);  // Amsterdam, after "(nothing chosen)"
  SendMessageW(invoer(), LB_SETCURSEL, 2, 0);

  // Ctrl+S: two required questions are still empty (save anyway), the save
  // dialog proposes a name, then the messages and the two offers.
  std::string voorstel;
  std::vector<std::string> aanbod;
  const fs::path doel = map_.map() / "ingevuld.pdf";
  antwoord("2 required question(s) still empty", IDYES);
  kies_bestand(doel, &voorstel);
  antwoord(tekst("FormulierOpgeslagen"), IDOK);
  antwoord(tekst("GegevensBewarenVraag"), IDYES, &aanbod);
  antwoord(tekst("FormulierMailenVraag"), IDNO);
  toets_met({VK_CONTROL}, invoer(), 'S');
  ASSERT_TRUE(wacht_op([] { return bestuurder::timerstappen().empty(); }));
  EXPECT_THAT(voorstel, ::testing::EndsWith(" filled in.pdf"));
  EXPECT_THAT(aanbod, ::testing::Contains(HasSubstr("Email address: jan@voorbeeld.nl\nDate of birth: 01-02-1950")));
  EXPECT_FALSE(invul_toestand()->gewijzigd);
  EXPECT_THAT(logboek(), HasSubstr("Ingevuld formulier opgeslagen."));
  auto gegevens = laad_mijn_gegevens();
  EXPECT_EQ(gegevens["geboortedatum"], "01-02-1950");
  EXPECT_EQ(gegevens["email"], "jan@voorbeeld.nl");
  auto opgeslagen = lees_formuliervelden(doel);
  ASSERT_TRUE(opgeslagen) << opgeslagen.error();
  EXPECT_EQ((*opgeslagen)[0].waarde, "J.");
  EXPECT_EQ((*opgeslagen)[2].waarde, "01-02-1950");
  EXPECT_EQ((*opgeslagen)[8].waarde, "1");

  // Closing after the save asks nothing; the reading window comes back.
  toets(invoer(), VK_ESCAPE);
  EXPECT_FALSE(IsWindow(venster));
  EXPECT_FALSE(invul_toestand());
}

// Closing with a change still in the answer control asks first; No keeps
// the window, Yes closes it.
TEST_F(Invulvenster, SluitenNaEenWijziging) {
  auto velden = lees_formuliervelden(fixture("aanvraag.pdf"));
  ASSERT_TRUE(velden);
  HWND venster = open_aanvraag(*velden, std::vector<bool>(velden->size()), "aanvraag");
  ASSERT_NE(venster, nullptr);
  SetWindowTextW(invoer(), L"A.");
  // Filling in a form again while the window is open only raises it: no
  // reading, the answer in the control stays.
  vul_formulier_in(leesvenster_hwnd(), pad_tekst(fixture("writer_formulier.pdf")), "ander");
  pomp();
  EXPECT_EQ(reinterpret_cast<HWND>(invul_toestand()->venster), venster);
  EXPECT_EQ(invul_toestand()->naam, "aanvraag");
  EXPECT_EQ(tekst_van(invoer()), "A.");
  antwoord(tekst("NietOpgeslagen"), IDNO);
  toets(invoer(), VK_ESCAPE);
  EXPECT_TRUE(IsWindow(venster));
  EXPECT_TRUE(bestuurder::krijgt_focus(invoer()));
  // Next on the last question tells so and leaves the focus on Save.
  toets_met({VK_CONTROL}, invoer(), VK_NEXT);
  toets(invoer(), VK_RETURN);
  EXPECT_EQ(huidige_vraag(), "Handtekening aanvrager");
  antwoord(tekst("LaatsteVraag"), IDOK);
  toets(invoer(), VK_RETURN);
  EXPECT_TRUE(bestuurder::krijgt_focus(reinterpret_cast<HWND>(invul_toestand()->knoppen[3])));
  antwoord(tekst("NietOpgeslagen"), IDYES);
  PostMessageW(venster, WM_CLOSE, 0, 0);
  pomp();
  EXPECT_FALSE(IsWindow(venster));
}

// A list whose stored answer is none of its options shows that answer as
// its own row, selected; going on keeps it and marks nothing changed.
TEST_F(Invulvenster, LijstAntwoordBuitenDeOptiesBlijft) {
  Veld lijst;
  lijst.soort = VeldSoort::Lijst;
  lijst.vraagtekst = "Kleur";
  lijst.opties = {"Blauw", "Groen"};
  lijst.waarde = "5";
  Veld naam;
  naam.vraagtekst = "Opmerking";
  naam.pagina = 0;
  naam.y = 100;
  ASSERT_NE(open_aanvraag({lijst, naam}, {false, false}, "lijst"), nullptr);
  ASSERT_EQ(huidige_vraag(), "Kleur");
  EXPECT_EQ(SendMessageW(invoer(), LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessageW(invoer(), LB_GETCURSEL, 0, 0), 3);
  toets(invoer(), VK_RETURN);
  ASSERT_EQ(huidige_vraag(), "Opmerking");
  EXPECT_EQ(invul_toestand()->velden[0].waarde, "5");
  EXPECT_FALSE(invul_toestand()->gewijzigd);
  // Choosing an option does change it.
  toets_met({VK_MENU}, invoer(), VK_LEFT);
  ASSERT_EQ(huidige_vraag(), "Kleur");
  SendMessageW(invoer(), LB_SETCURSEL, 2, 0);
  toets(invoer(), VK_RETURN);
  EXPECT_EQ(invul_toestand()->velden[0].waarde, "1");
  EXPECT_TRUE(invul_toestand()->gewijzigd);
  antwoord(tekst("NietOpgeslagen"), IDYES);
  PostMessageW(reinterpret_cast<HWND>(invul_toestand()->venster), WM_CLOSE, 0, 0);
  pomp();
}

// A box of several lines keeps Enter for new lines but holds no other key:
// Tab and Shift+Tab leave it, Ctrl+Enter goes on, and the hint says so.
TEST_F(Invulvenster, MeerdereRegelsHoudenHetToetsenbordNietVast) {
  Veld toelichting;
  toelichting.vraagtekst = "Toelichting";
  toelichting.meerregelig = true;
  Veld opmerking;
  opmerking.vraagtekst = "Opmerking";
  opmerking.y = 100;
  ASSERT_NE(open_aanvraag({toelichting, opmerking}, {false, false}, "toelichting"), nullptr);
  ASSERT_EQ(huidige_vraag(), "Toelichting");
  HWND venster = reinterpret_cast<HWND>(invul_toestand()->venster);
  const HWND volgende = reinterpret_cast<HWND>(invul_toestand()->knoppen[0]);
  EXPECT_EQ(tekst_van(reinterpret_cast<HWND>(invul_toestand()->hint)), tekst("HintTypenMeerregelig"));
  // Enter adds a line and stays on the question.
  SetWindowTextW(invoer(), L"regel een");
  SendMessageW(invoer(), EM_SETSEL, 9, 9);
  toets(invoer(), VK_RETURN);
  EXPECT_EQ(huidige_vraag(), "Toelichting");
  EXPECT_EQ(tekst_van(invoer()), "regel een\r\n");
  // Tab goes to the next control, Shift+Tab to the one before; neither types.
  toets(invoer(), VK_TAB);
  EXPECT_TRUE(bestuurder::krijgt_focus(volgende));
  SetFocus(invoer());
  toets_met({VK_SHIFT}, invoer(), VK_TAB);
  EXPECT_NE(GetFocus(), invoer());
  EXPECT_TRUE(IsChild(venster, GetFocus()));
  EXPECT_EQ(tekst_van(invoer()), "regel een\r\n");
  // Ctrl+Enter goes to the next question with the lines kept.
  SetFocus(invoer());
  toets_met({VK_CONTROL}, invoer(), VK_RETURN);
  EXPECT_EQ(huidige_vraag(), "Opmerking");
  EXPECT_EQ(invul_toestand()->velden[0].waarde, "regel een\r\n");
  antwoord(tekst("NietOpgeslagen"), IDYES);
  PostMessageW(venster, WM_CLOSE, 0, 0);
  pomp();
}

// An answer of several lines stored with bare line feeds (as a PDF keeps
// them) shows with CR LF; visited and left as it was, it is no change, and
// closing asks nothing.
TEST_F(Invulvenster, BezochtAntwoordVanMeerdereRegelsIsGeenWijziging) {
  Veld adres;
  adres.vraagtekst = "Adres";
  adres.meerregelig = true;
  adres.waarde = "Dorpsstraat 1\n1234 AB Ergens";
  Veld opmerking;
  opmerking.vraagtekst = "Opmerking";
  opmerking.y = 100;
  HWND venster = open_aanvraag({adres, opmerking}, {true, false}, "adres");
  ASSERT_NE(venster, nullptr);
  ASSERT_EQ(huidige_vraag(), "Adres");
  EXPECT_EQ(tekst_van(invoer()), "Dorpsstraat 1\r\n1234 AB Ergens");
  toets_met({VK_CONTROL}, invoer(), VK_RETURN);
  ASSERT_EQ(huidige_vraag(), "Opmerking");
  toets_met({VK_MENU}, invoer(), VK_LEFT);
  ASSERT_EQ(huidige_vraag(), "Adres");
  EXPECT_EQ(invul_toestand()->velden[0].waarde, "Dorpsstraat 1\n1234 AB Ergens");
  EXPECT_TRUE(invul_toestand()->automatisch[0]);
  EXPECT_FALSE(invul_toestand()->gewijzigd);
  PostMessageW(venster, WM_CLOSE, 0, 0);
  pomp();
  EXPECT_FALSE(IsWindow(venster));
}

// A screen reader following the focus hears the question as the answer
// control's name, and where it is and the hint as its description, for each
// kind of answer control.
TEST_F(Invulvenster, SchermlezerHoortVraagNummerEnHint) {
  auto velden = lees_formuliervelden(fixture("aanvraag.pdf"));
  ASSERT_TRUE(velden);
  auto automatisch = vul_vooraf_in(*velden, {{"voorletters", "J."}}, false);
  ASSERT_NE(open_aanvraag(*velden, automatisch, "aanvraag"), nullptr);
  msaa::Gelezen eerste = msaa::lees(invoer());
  EXPECT_EQ(eerste.naam, "Voorletters");
  EXPECT_EQ(eerste.beschrijving,
            "Question 1 of 12, page 1 of 2. Filled in from My details. If it is not right, type something else.");
  struct Geval {
    std::size_t veld;
    const char* klasse;
    std::string beschrijving;
  } gevallen[] = {
      {5, "Button", "Question 6 of 12, page 1 of 2. " + tekst("HintVinkje")},
      {8, "ListBox", "Question 9 of 12, page 1 of 2. " + tekst("HintKiezen")},
      // Filled in with today's date while My details hold none.
      {10, "Edit", "Question 11 of 12, page 2 of 2. " + tekst("HintVandaag")},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.veld);
    toon_vraag(g.veld);
    ASSERT_EQ(bestuurder::klasse(invoer()), g.klasse);
    msaa::Gelezen gelezen = msaa::lees(invoer());
    EXPECT_EQ(gelezen.naam, vraag_label(invul_toestand()->velden[g.veld]));
    EXPECT_EQ(gelezen.beschrijving, g.beschrijving);
    EXPECT_THAT(g.beschrijving, ::testing::EndsWith(tekst_van(reinterpret_cast<HWND>(invul_toestand()->hint))));
  }
  DestroyWindow(reinterpret_cast<HWND>(invul_toestand()->venster));
  pomp();
}

// The focus events a screen reader hears, as a WinEvent hook of this process
// receives them.
struct Focusgebeurtenis {
  HWND venster;
  LONG object, kind;
};
std::vector<Focusgebeurtenis> focusgebeurtenissen;
void CALLBACK noteer_focus(HWINEVENTHOOK, DWORD, HWND venster, LONG object, LONG kind, DWORD, DWORD) {
  focusgebeurtenissen.push_back({venster, object, kind});
}

// Between two questions the screen reader hears one focus event, on the new
// answer control: never the window itself, nor the old answer. Every key that
// changes the question, through every kind of answer control and back.
TEST_F(Invulvenster, EenFocusgebeurtenisPerVraag) {
  auto velden = lees_formuliervelden(fixture("aanvraag.pdf"));
  ASSERT_TRUE(velden);
  ASSERT_NE(open_aanvraag(*velden, std::vector<bool>(velden->size()), "aanvraag"), nullptr);
  HWINEVENTHOOK haak = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, noteer_focus,
                                       GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_TRUE(haak);
  auto stap = [](const char* wat, const std::function<void()>& druk) {
    SCOPED_TRACE(wat);
    const std::string voor = huidige_vraag();
    focusgebeurtenissen.clear();
    druk();
    for (int i = 0; i < 5; ++i) pomp();
    ASSERT_NE(huidige_vraag(), voor);
    std::vector<std::string> gehoord;
    for (const auto& g : focusgebeurtenissen)
      if (g.kind == CHILDID_SELF) gehoord.push_back(bestuurder::klasse(g.venster) + " " + tekst_van(g.venster));
    EXPECT_THAT(gehoord, ::testing::ElementsAre(bestuurder::klasse(invoer()) + " " + tekst_van(invoer())));
    for (const auto& g : focusgebeurtenissen) EXPECT_EQ(g.venster, invoer());
  };
  for (std::size_t i = 1; i < velden->size(); ++i)
    stap(("Alt+Right to " + std::to_string(i)).c_str(), [] { toets_met({VK_MENU}, invoer(), VK_RIGHT); });
  for (std::size_t i = velden->size() - 1; i > 0; --i)
    stap(("Alt+Left from " + std::to_string(i)).c_str(), [] { toets_met({VK_MENU}, invoer(), VK_LEFT); });
  stap("Enter", [] { toets(invoer(), VK_RETURN); });
  stap("Ctrl+Page Down", [] { toets_met({VK_CONTROL}, invoer(), VK_NEXT); });
  stap("Ctrl+Page Up", [] { toets_met({VK_CONTROL}, invoer(), VK_PRIOR); });
  UnhookWinEvent(haak);
  DestroyWindow(reinterpret_cast<HWND>(invul_toestand()->venster));
  pomp();
}

// Nothing of the window is cut off or overlaps at the display's scale, for a
// text, a check box and a list question: the window inside the work area,
// every control inside the client area, no two overlapping, every caption
// within its control; the overview list opens inside the work area too. The
// 200 % run gives this test a prefix of its own and names the scale in
// QUORVEL_PROEF_DPI.
TEST_F(Invulvenster, IndelingOpDeSchaalVanHetScherm) {
  auto velden = lees_formuliervelden(fixture("aanvraag.pdf"));
  ASSERT_TRUE(velden);
  HWND w = open_aanvraag(*velden, std::vector<bool>(velden->size()), "Aanvraag bijzondere bijstand");
  ASSERT_NE(w, nullptr);
  if (auto dpi = omgevingsvariabele("QUORVEL_PROEF_DPI")) {
    EXPECT_EQ(venster_dpi(w), std::stoi(*dpi));
  }
  auto binnen = [](const Rechthoek& r, const Rechthoek& gebied) {
    return r.x >= gebied.x && r.y >= gebied.y && r.x + r.breedte <= gebied.x + gebied.breedte &&
           r.y + r.hoogte <= gebied.y + gebied.hoogte;
  };
  const Rechthoek werk = werkgebied(w);
  EXPECT_TRUE(binnen(venster_rechthoek(w), werk));
  for (std::size_t vraag : {0u, 5u, 8u}) {
    SCOPED_TRACE(vraag);
    toon_vraag(vraag);
    pomp();
    const InvulToestand t = *invul_toestand();
    RECT c{};
    GetClientRect(w, &c);
    struct Deel {
      std::string naam;
      Venster v;
      UINT opmaak;  // how its text is laid out; 0: not measured
    };
    std::vector<Deel> delen{{"kop", t.kop, 0}, {"positie", t.positie, DT_SINGLELINE | DT_NOPREFIX},
                            {"invoer", t.invoer, 0}, {"hint", t.hint, DT_WORDBREAK | DT_NOPREFIX}};
    if (t.vraaglabel) delen.push_back({"label", t.vraaglabel, DT_WORDBREAK | DT_NOPREFIX});
    for (Venster k : t.knoppen) delen.push_back({bestuurder::venstertekst(reinterpret_cast<HWND>(k)), k, DT_SINGLELINE});
    std::vector<RECT> plekken;
    for (const Deel& d : delen) {
      SCOPED_TRACE(d.naam);
      HWND v = reinterpret_cast<HWND>(d.v);
      RECT r{};
      GetWindowRect(v, &r);
      MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
      EXPECT_GE(r.left, 0);
      EXPECT_GE(r.top, 0);
      EXPECT_LE(r.right, c.right);
      EXPECT_LE(r.bottom, c.bottom);
      for (const RECT& ander : plekken) {
        RECT samen{};
        EXPECT_FALSE(IntersectRect(&samen, &r, &ander));
      }
      plekken.push_back(r);
      if (!d.opmaak) continue;
      VensterApparaat dc(v);
      Gekozen lettertype(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(v, WM_GETFONT, 0, 0)));
      const std::wstring tekst_breed = breed(bestuurder::venstertekst(v));
      RECT nodig{0, 0, r.right - r.left, 0};
      DrawTextW(dc.get(), tekst_breed.c_str(), static_cast<int>(tekst_breed.size()), &nodig,
                DT_CALCRECT | DT_EDITCONTROL | d.opmaak);
      EXPECT_LE(nodig.bottom - nodig.top, r.bottom - r.top);
      EXPECT_LE(nodig.right - nodig.left, r.right - r.left);
    }
  }
  // The overview opens inside the work area.
  std::optional<Rechthoek> overzicht;
  straks([&overzicht] {
    HWND k = vind_venster(L"QuorvelKeuze");
    if (!k) return false;
    overzicht = venster_rechthoek(k);
    PostMessageW(k, WM_COMMAND, IDCANCEL, 0);
    return true;
  });
  toets_met({VK_CONTROL}, invoer(), 'L');
  ASSERT_TRUE(overzicht);
  EXPECT_TRUE(binnen(*overzicht, werk)) << overzicht->x << "," << overzicht->y << " " << overzicht->breedte << "x"
                                        << overzicht->hoogte;
  DestroyWindow(w);
  pomp();
}

// Each question is painted whole when it comes: what the window shows once
// the question is up equals a full repaint of it, pixel for pixel, outside
// the answer field (whose caret blinks). A label made at the window's corner
// and then moved left its first 10 x 10 picture over the question's first
// letter. At the display's scale; the 200 % run repeats it.
TEST_F(Invulvenster, VraagZonderRestenVanDeVorige) {
  auto velden = lees_formuliervelden(fixture("aanvraag.pdf"));
  ASSERT_TRUE(velden);
  HWND w = open_aanvraag(*velden, std::vector<bool>(velden->size()), "Aanvraag bijzondere bijstand");
  ASSERT_NE(w, nullptr);
  SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  auto rust = [] {
    for (int i = 0; i < 10; ++i) {
      pomp();
      Sleep(20);
    }
  };
  rust();
  fs::path map = omgevingsvariabele("INVUL_SCHERMAFBEELDINGEN").transform([](const std::string& m) { return pad(m); })
                     .value_or(map_.map());
  for (int stap = 0; stap < 4; ++stap) {
    SCOPED_TRACE(stap);
    if (stap > 0) toets_met({VK_MENU}, invoer(), VK_RIGHT);
    rust();
    const Schermbeeld zo = schermbeeld(w);
    bewaar_schermafbeelding(w, map / ("invulvraag_" + std::to_string(stap) + ".bmp"));
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    rust();
    const Schermbeeld heel = schermbeeld(w);
    ASSERT_EQ(zo.pixels.size(), heel.pixels.size());
    ASSERT_FALSE(zo.pixels.empty());
    RECT veld{};
    GetWindowRect(invoer(), &veld);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&veld), 2);
    int anders = 0;
    std::string eerste;
    for (int y = 0; y < zo.hoogte; ++y)
      for (int x = 0; x < zo.breedte; ++x) {
        if (PtInRect(&veld, POINT{x, y}) || zo.pixel(x, y) == heel.pixel(x, y)) continue;
        if (anders++ == 0) eerste = std::to_string(x) + "," + std::to_string(y);
      }
    EXPECT_EQ(anders, 0) << "first at " << eerste;
  }
  DestroyWindow(w);
  pomp();
}

// With a fill-in window open, filling in a form without fields only raises
// it: nothing is searched and nothing is said.
TEST_F(Invulvenster, PlatFormulierBrengtOpenVensterNaarVoren) {
  auto velden = lees_formuliervelden(fixture("aanvraag.pdf"));
  ASSERT_TRUE(velden);
  HWND venster = open_aanvraag(*velden, std::vector<bool>(velden->size()), "aanvraag");
  ASSERT_NE(venster, nullptr);
  Document plat;
  plat.titel = "plat";
  vul_plat_formulier_in(leesvenster_hwnd(), plat, pad_tekst(fixture("plat.pdf")));
  pomp();
  EXPECT_TRUE(bestuurder::dialogen_van(GetCurrentProcessId()).empty());
  EXPECT_EQ(reinterpret_cast<HWND>(invul_toestand()->venster), venster);
  EXPECT_EQ(invul_toestand()->naam, "aanvraag");
  EXPECT_THAT(logboek(), ::testing::Not(HasSubstr("Formulier zonder invulvelden")));
  EXPECT_THAT(logboek(), ::testing::Not(HasSubstr("Geannuleerd")));
}

// My details and My signature from the main window's Settings menu; the
// signature taken from a picture file and then removed.
TEST_F(Invulvenster, MijnGegevensEnHandtekeningUitHetMenu) {
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  straks([] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    SetWindowTextW(GetDlgItem(w, 12), L"Kees");
    SetWindowTextW(GetDlgItem(w, 13), L"de Vries");
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    return true;
  });
  antwoord(tekst("GegevensBewaard"), IDOK);
  SendMessageW(hoofd, WM_COMMAND, OPDRACHT_GEGEVENS, 0);
  EXPECT_EQ(laad_mijn_gegevens(), (MijnGegevens{{"achternaam", "de Vries"}, {"voornaam", "Kees"}}));

  std::vector<std::string> bevestiging;
  kies_rij(1);
  kies_bestand(fixture("pen_scan.png"));
  antwoord(tekst("HandtekeningKlaar"), IDOK, &bevestiging);
  SendMessageW(hoofd, WM_COMMAND, OPDRACHT_HANDTEKENING, 0);
  EXPECT_TRUE(handtekening_bestaat());
  EXPECT_TRUE(laad_handtekening());
  EXPECT_THAT(bevestiging, ::testing::Contains(tekst("HandtekeningTitel")));
  EXPECT_THAT(logboek(), HasSubstr("Handtekening bewaard."));

  kies_rij(2);
  antwoord(tekst("HandtekeningWegVraag"), IDYES);
  antwoord(tekst("HandtekeningWegKlaar"), IDOK);
  SendMessageW(hoofd, WM_COMMAND, OPDRACHT_HANDTEKENING, 0);
  EXPECT_FALSE(handtekening_bestaat());
  EXPECT_TRUE(bestuurder::timerstappen().empty());
  DestroyWindow(hoofd);
  pomp();
}

// Screenshots of a text and a list question in the light, dark and
// high-contrast theme, to the folder INVUL_SCHERMAFBEELDINGEN names (to look
// at), else the test's own. The layout follows the window's DPI; the
// window's background and the answer control carry the palette's colours.
TEST_F(Invulvenster, SchermafbeeldingenInDeThemas) {
  fs::path map = omgevingsvariabele("INVUL_SCHERMAFBEELDINGEN").transform([](const std::string& m) { return pad(m); })
                     .value_or(map_.map());
  auto velden = lees_formuliervelden(fixture("aanvraag.pdf"));
  ASSERT_TRUE(velden);
  auto automatisch = vul_vooraf_in(*velden, {{"voorletters", "J."}}, false);
  for (const char* thema : {"licht", "donker", "hoog_contrast"}) {
    SCOPED_TRACE(thema);
    std::optional<HoogContrast> hoog_contrast;
    if (std::string_view(thema) == "hoog_contrast") hoog_contrast.emplace();
    else zet_instelling("thema", thema);
    const Thema palet = huidig_thema();
    maak_invulvenster(nullptr, *velden, automatisch, InvulBron{InvulBron::Formulier{""}}, "Aanvraag bijzondere bijstand");
    ASSERT_TRUE(invul_toestand());
    HWND venster = reinterpret_cast<HWND>(invul_toestand()->venster);
    const int dpi = GetDpiForWindow(venster) > 0 ? static_cast<int>(GetDpiForWindow(venster)) : 96;
    SetWindowPos(venster, HWND_TOPMOST, 20, 20, schaal(900, dpi), schaal(620, dpi), SWP_SHOWWINDOW);
    for (std::size_t vraag : {0u, 9u}) {
      toon_vraag(vraag);
      SendMessageW(venster, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
      for (int i = 0; i < 25; ++i) {
        pomp();
        RedrawWindow(venster, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Sleep(20);
      }
      fs::path bestand = map / ("invulvenster_" + std::string(thema) + "_" + std::to_string(vraag) + "_" +
                                std::to_string(dpi) + ".bmp");
      ASSERT_TRUE(bewaar_schermafbeelding(venster, bestand));
      auto bmp = lees_bestand(bestand);
      ASSERT_TRUE(bmp);
      POINT oorsprong{0, 0};
      ClientToScreen(venster, &oorsprong);
      RECT raam{};
      GetWindowRect(venster, &raam);
      auto pixel = [&](HWND kind, int x, int y) {
        POINT p{x, y};
        MapWindowPoints(kind, venster, &p, 1);
        return bmp_pixel(*bmp, oorsprong.x - raam.left + p.x, oorsprong.y - raam.top + p.y);
      };
      EXPECT_EQ(pixel(venster, 4, 4), palet.achtergrond);
      RECT vak{};
      GetClientRect(invoer(), &vak);
      EXPECT_EQ(pixel(invoer(), vak.right - 30, vak.bottom - 6), palet.veld);
      // The margin and the buttons follow the DPI.
      RECT kop{};
      GetWindowRect(reinterpret_cast<HWND>(invul_toestand()->kop), &kop);
      MapWindowPoints(nullptr, venster, reinterpret_cast<POINT*>(&kop), 2);
      EXPECT_EQ(kop.left, schaal(20, dpi));
    }
    DestroyWindow(venster);
    pomp();
  }
}

}  // namespace
