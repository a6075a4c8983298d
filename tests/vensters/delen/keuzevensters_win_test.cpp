// The choice windows under Wine (list, input, form): driven with messages
// from thread timers while their modal loops run, and read back.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "kern/win_eigenaars.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/vensters/vensterhulp_win.h"
#include "vensters/delen/keuzevensters.h"

// Preselection 9 lies past the three rows and is held at the last one, so Enter answers row 2.
TEST_F(Vensters, LijstkeuzeVoorkeuzeVoorbijHetEindeEnEnter) {
  HWND eigenaar = maak_eigenaar();
  bool eigenaar_uit = true;
  RECT r{};
  // The call below blocks until its window closes, so the steps are scheduled first. They return
  // false while the window does not exist yet, which has them tried again later.
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    // Has to be read while the window is open, because the owner is enabled again by the time the
    // call returns.
    eigenaar_uit = !IsWindowEnabled(eigenaar);
    GetWindowRect(w, &r);
    toets(GetDlgItem(w, 10), VK_RETURN);
    return true;
  });
  auto k = vraag_keuze(eigenaar, "Titel", "Kies:", std::vector<std::string>{"een", "twee", "drie"}, "", 9);
  ASSERT_TRUE(k);
  // A list answers with the row number and leaves the text empty.
  EXPECT_EQ(*k, (Keuze{"", 2}));
  EXPECT_TRUE(eigenaar_uit);
  EXPECT_TRUE(IsWindowEnabled(eigenaar));
  EXPECT_EQ(r.right - r.left, 520);
  EXPECT_EQ(r.bottom - r.top, 480);
  EXPECT_EQ(vind_venster(L"QuorvelKeuze"), nullptr);
  DestroyWindow(eigenaar);
}

// A double click answers the row, while Escape and closing the window both answer nothing; the
// owner must be usable again afterwards.
TEST_F(Vensters, LijstkeuzeDubbelklikEscapeEnSluiten) {
  HWND eigenaar = maak_eigenaar();
  std::vector<std::string> rijen{"a", "b", "c"};
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    // Selecting a row by message does not notify the parent, so the double click is posted
    // separately. The selection is sent, not posted, and is therefore in place before the command
    // is handled.
    SendMessageW(GetDlgItem(w, 10), LB_SETCURSEL, 1, 0);
    PostMessageW(w, WM_COMMAND, MAKEWPARAM(10, LBN_DBLCLK), reinterpret_cast<LPARAM>(GetDlgItem(w, 10)));
    return true;
  });
  EXPECT_EQ(vraag_keuze(eigenaar, "T", "L", rijen, "", 0), (Keuze{"", 1}));
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    toets(GetDlgItem(w, 10), VK_ESCAPE);
    return true;
  });
  EXPECT_EQ(vraag_keuze(eigenaar, "T", "L", rijen, "", 0), std::nullopt);
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    PostMessageW(w, WM_CLOSE, 0, 0);
    return true;
  });
  EXPECT_EQ(vraag_keuze(eigenaar, "T", "L", rijen, "", 0), std::nullopt);
  // OK on an empty list answers nothing.
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    // Posted, so that the window closes from its own loop after this step has returned.
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    return true;
  });
  EXPECT_EQ(vraag_keuze(eigenaar, "T", "L", std::vector<std::string>{}, "", 0), std::nullopt);
  EXPECT_TRUE(IsWindowEnabled(eigenaar));
  DestroyWindow(eigenaar);
}

TEST_F(Vensters, InvoerVoorstelIsGeselecteerdEnLeegIsGeenAnnuleren) {
  HWND eigenaar = maak_eigenaar();
  // Starting values that no real selection has, so a query that fills in nothing cannot pass as
  // one.
  DWORD begin = 1, eind = 0;
  RECT r{};
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    GetWindowRect(w, &r);
    SendMessageW(GetDlgItem(w, 10), EM_GETSEL, reinterpret_cast<WPARAM>(&begin), reinterpret_cast<LPARAM>(&eind));
    SetWindowTextW(GetDlgItem(w, 10), L"");
    toets(GetDlgItem(w, 10), VK_RETURN);
    return true;
  });
  // No list of rows at all makes this an input window, unlike an empty list. The preselection 5
  // has no meaning here and the row in the answer is 0.
  auto k = vraag_keuze(eigenaar, "Adres", "Adres:", std::nullopt, "https://", 5);
  // Enter on an emptied field is an answer with empty text; only cancelling gives no value.
  EXPECT_EQ(k, (Keuze{"", 0}));
  EXPECT_EQ(begin, 0u);
  EXPECT_EQ(eind, 8u);
  EXPECT_EQ(r.right - r.left, 520);
  EXPECT_EQ(r.bottom - r.top, 220);
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    SetWindowTextW(GetDlgItem(w, 10), L"voorbeeld.nl \u00E9");
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    return true;
  });
  // The field holds UTF-16 and the answer is UTF-8, so the last letter comes back as the two bytes
  // C3 A9.
  EXPECT_EQ(vraag_keuze(eigenaar, "Adres", "Adres:", std::nullopt, "", 0), (Keuze{"voorbeeld.nl \xC3\xA9", 0}));
  DestroyWindow(eigenaar);
}

TEST_F(Vensters, FormulierGeeftElkVeldApartTerug) {
  HWND eigenaar = maak_eigenaar();
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    // The unit separator in an answer stays inside its own field.
    SetWindowTextW(GetDlgItem(w, 11), L"a\x1F" L"b");
    // Clearing a field is an answer too: it must give an empty string and not fall back to
    // "Delft".
    SetWindowTextW(GetDlgItem(w, 12), L"");
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    return true;
  });
  auto v = vraag_velden(eigenaar, "Gegevens", "Uitleg", {{"Naam", "oud"}, {"Plaats", "Delft"}, {"Leeg", ""}});
  ASSERT_TRUE(v);
  // The literal is split because the b would otherwise be read as a third hexadecimal digit of the
  // escape. The result has one entry per field, in the order given, including the field that began
  // empty.
  EXPECT_EQ(*v, (std::vector<std::string>{"a\x1F" "b", "", ""}));
  // Untouched fields keep their starting text; Cancel gives nothing.
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    return true;
  });
  EXPECT_EQ(vraag_velden(eigenaar, "G", "U", {{"Naam", "oud"}, {"Plaats", ""}}),
            (std::vector<std::string>{"oud", ""}));
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
    return true;
  });
  EXPECT_EQ(vraag_velden(eigenaar, "G", "U", {{"Naam", "oud"}}), std::nullopt);
  DestroyWindow(eigenaar);
}

// Each form field's proposal is selected when the field gets the focus, the
// first one as the form opens, so that typing replaces it.
TEST_F(Vensters, FormulierveldSelecteertZijnVoorstel) {
  HWND eigenaar = maak_eigenaar();
  // Gives the start and end of a field's selection; the starting pair 1, 0 shows up if the query
  // goes unanswered.
  auto selectie = [](HWND veld) {
    DWORD begin = 1, eind = 0;
    SendMessageW(veld, EM_GETSEL, reinterpret_cast<WPARAM>(&begin), reinterpret_cast<LPARAM>(&eind));
    return std::pair<DWORD, DWORD>{begin, eind};
  };
  std::pair<DWORD, DWORD> eerste{}, tweede{}, terug{};
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    HWND datum = GetDlgItem(w, 11), wat = GetDlgItem(w, 12);
    eerste = selectie(datum);
    // SetFocus delivers its focus messages before it returns, so the selection can be read on the
    // next line.
    SetFocus(wat);
    tweede = selectie(wat);
    // Puts a bare caret after the second character, so that a full selection afterwards can only
    // come from regaining the focus.
    SendMessageW(datum, EM_SETSEL, 2, 2);
    SetFocus(datum);
    terug = selectie(datum);
    // The characters are queued ahead of the OK command, so they are typed before the form closes.
    // They replace the selected 16-12-2026; without the selection they would be inserted into it.
    for (wchar_t c : std::wstring(L"17-12-2026")) PostMessageW(datum, WM_CHAR, c, 1);
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    return true;
  });
  auto v = vraag_velden(eigenaar, "Herinnering", "Uitleg", {{"Datum", "16-12-2026"}, {"Wat", "Bel"}});
  EXPECT_EQ(eerste, (std::pair<DWORD, DWORD>{0, 10}));
  EXPECT_EQ(tweede, (std::pair<DWORD, DWORD>{0, 3}));
  EXPECT_EQ(terug, (std::pair<DWORD, DWORD>{0, 10}));
  EXPECT_EQ(v, (std::vector<std::string>{"17-12-2026", "Bel"}));
  DestroyWindow(eigenaar);
}

namespace {

// Where the children of a choice window are, in its client coordinates.
struct Indeling {
  RECT venster{}, client{}, vraag{}, invoer{}, ok{};
  int nodig = 0;  // the height the question's text needs at its width
};

// The two corners of the rectangle are converted as two points, from screen coordinates to those
// of the parent.
RECT in_client(HWND ouder, HWND kind) {
  RECT r{};
  GetWindowRect(kind, &r);
  MapWindowPoints(nullptr, ouder, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Takes the first static child as the question. invoer_id is 10 for a list or input window and 11
// for the first field of a form.
Indeling lees_indeling(HWND w, int invoer_id) {
  Indeling i;
  GetWindowRect(w, &i.venster);
  GetClientRect(w, &i.client);
  HWND vraag = FindWindowExW(w, nullptr, L"Static", nullptr);
  i.vraag = in_client(w, vraag);
  i.invoer = in_client(w, GetDlgItem(w, invoer_id));
  i.ok = in_client(w, GetDlgItem(w, IDOK));
  wchar_t tekst[2048] = {};
  GetWindowTextW(vraag, tekst, 2048);
  VensterApparaat dc(vraag);
  // A fresh device context has the system font, so the control's own font is selected first;
  // otherwise the measured height would belong to other letters.
  Gekozen lettertype(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(vraag, WM_GETFONT, 0, 0)));
  // The width is fixed to that of the control, and DT_CALCRECT with word breaks then extends only
  // the bottom, which gives the height of the wrapped text.
  RECT r{0, 0, i.vraag.right - i.vraag.left, 0};
  DrawTextW(dc.get(), tekst, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  i.nodig = r.bottom - r.top;
  return i;
}

// BESTUURDER_PAUZE_MS holds a window that long, for a screenshot from outside.
int pauze_ms() { return std::atoi(omgevingsvariabele("BESTUURDER_PAUZE_MS").value_or("0").c_str()); }

}  // namespace

// A question that needs several lines shows them whole: the window grows,
// the field and buttons move down, nothing overlaps; a short one keeps the
// usual size.
TEST_F(Vensters, LangeVraagPastHeel) {
  const std::string lang =
      "Which kind of letter do you want to write? Choose the kind that fits best; you can change every word of "
      "the letter afterwards, and the wishes you give in the next question are written into it as well.";
  struct Geval {
    const char* naam;
    std::string vraag;
    bool lijst;
    int standaardhoogte;
  };
  const Geval gevallen[] = {
      {"lijst lang", lang, true, 480},
      {"invoer lang", lang, false, 220},
      {"lijst kort", "Kies:", true, 480},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    HWND eigenaar = maak_eigenaar();
    Indeling i;
    // The step runs several times, so the moment the window was first seen is kept outside it; 0
    // means not seen yet.
    auto sinds = std::make_shared<DWORD>(0);
    straks([&, sinds] {
      HWND w = vind_venster(L"QuorvelKeuze");
      if (!w) return false;
      if (!*sinds) *sinds = GetTickCount();
      // Returning false hands control back to the modal loop, which keeps the window painted
      // during the pause. With no pause set the limit is 0 and the first visit goes straight on.
      // The unsigned difference also holds when the tick count wraps.
      if (GetTickCount() - *sinds < static_cast<DWORD>(pauze_ms())) return false;
      i = lees_indeling(w, 10);
      // The answer is of no interest here, only the layout read just before.
      PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
      return true;
    });
    if (g.lijst)
      vraag_keuze(eigenaar, "Titel", g.vraag, std::vector<std::string>{"een", "twee"}, "", 0);
    else
      vraag_keuze(eigenaar, "Titel", g.vraag, std::nullopt, "", 0);
    // These four checks run from top to bottom: the question has the height it needs, the field
    // starts below it, the button below the field, and the button ends inside the window.
    EXPECT_GE(i.vraag.bottom - i.vraag.top, i.nodig);
    EXPECT_GE(i.invoer.top, i.vraag.bottom);
    EXPECT_GE(i.ok.top, i.invoer.bottom);
    EXPECT_LE(i.ok.bottom, i.client.bottom);
    if (g.vraag == lang) {
      // Guards the premise: if the text fitted on one line, the check on growth would say nothing
      // about wrapping.
      EXPECT_GT(i.nodig, 2 * 16) << "the question should need more than one line";
      EXPECT_GT(i.venster.bottom - i.venster.top, g.standaardhoogte);
    } else {
      EXPECT_EQ(i.venster.bottom - i.venster.top, g.standaardhoogte);
    }
    DestroyWindow(eigenaar);
  }
}

// A form whose explanation runs over its three lines moves its fields down.
TEST_F(Vensters, LangeUitlegVanEenFormulier) {
  std::string uitleg;
  // Repeated until the explanation surely needs more than the height reserved for it; the check
  // against 60 below confirms that it does.
  for (int n = 0; n < 6; ++n) uitleg += "Check the appointment found in the letter and change what is wrong. ";
  HWND eigenaar = maak_eigenaar();
  Indeling i;
  RECT tweede{};
  straks([&] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    i = lees_indeling(w, 11);
    // The second field is the lowest one, so the button has to be compared with this and not with
    // the first field held in the layout.
    tweede = in_client(w, GetDlgItem(w, 12));
    PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
    return true;
  });
  vraag_velden(eigenaar, "Agenda", uitleg, {{"Date", ""}, {"Time", ""}});
  EXPECT_GT(i.nodig, 60);
  EXPECT_GE(i.vraag.bottom - i.vraag.top, i.nodig);
  EXPECT_GE(i.invoer.top, i.vraag.bottom);
  EXPECT_GE(i.ok.top, tweede.bottom);
  EXPECT_LE(i.ok.bottom, i.client.bottom);
  DestroyWindow(eigenaar);
}

// A request to quit ends the question without an answer, but the question's loop takes WM_QUIT out
// of the queue and has to post it again, or the program's main loop would never see it.
TEST_F(Vensters, AfsluitverzoekTijdensEenVraagGaatDoor) {
  HWND eigenaar = maak_eigenaar();
  straks([&] {
    if (!vind_venster(L"QuorvelKeuze")) return false;
    PostQuitMessage(7);
    return true;
  });
  EXPECT_EQ(vraag_keuze(eigenaar, "T", "L", std::nullopt, "x", 0), std::nullopt);
  EXPECT_TRUE(IsWindowEnabled(eigenaar));
  MSG m{};
  bool stop = false;
  // Finds the request again with its exit code 7, and also removes it, since a WM_QUIT left in
  // this thread's queue would end the next modal loop at once.
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      stop = true;
      break;
    }
  }
  EXPECT_TRUE(stop);
  EXPECT_EQ(m.wParam, 7u);
  DestroyWindow(eigenaar);
}

namespace {

// The static texts of the window whose wrapped text needs more height than
// the control has: on screen their last lines are cut off.
std::vector<std::string> afgekapte_labels(HWND w) {
  std::vector<std::string> uit;
  for (const auto& k : bestuurder::kinderen(w)) {
    if (k.klasse != "Static" || k.tekst.empty()) continue;
    RECT r{};
    GetClientRect(k.venster, &r);
    VensterApparaat dc(k.venster);
    HGDIOBJ oud = SelectObject(dc.get(), reinterpret_cast<HFONT>(SendMessageW(k.venster, WM_GETFONT, 0, 0)));
    const std::wstring t = breed(k.tekst);
    // A client rectangle starts at 0, so its right edge is the width at which the text has to
    // wrap.
    RECT nodig{0, 0, r.right, 0};
    DrawTextW(dc.get(), t.c_str(), static_cast<int>(t.size()), &nodig, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // The old font goes back before the device context is released at the end of the round.
    SelectObject(dc.get(), oud);
    if (nodig.bottom > r.bottom) uit.push_back(k.tekst);
  }
  return uit;
}

}  // namespace

TEST_F(Vensters, LangeLabelsStaanEropInHunGeheel) {
  const std::string lang = "Choose what you want to do. After copying, you can paste it into your banking app or "
                           "website with Ctrl+V.";
  const std::string veld = "Date (for example 1 December 2026 or 1-12-2026)";
  HWND eigenaar = maak_eigenaar();
  std::vector<std::vector<std::string>> gezien;
  // Schedules one reading for the next window only, so it has to be called again before each
  // blocking question below.
  auto lees_en_sluit = [&] {
    straks([&] {
      HWND w = vind_venster(L"QuorvelKeuze");
      if (!w) return false;
      gezien.push_back(afgekapte_labels(w));
      PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
      return true;
    });
  };
  lees_en_sluit();
  (void)vraag_keuze(eigenaar, "T", lang, std::vector<std::string>{"een", "twee"}, "", 0);
  lees_en_sluit();
  (void)vraag_keuze(eigenaar, "T", lang, std::nullopt, "", 0);
  lees_en_sluit();
  (void)vraag_velden(eigenaar, "T", "Uitleg", {{veld, ""}, {"What do you want to be reminded of?", ""}, {"Wat", ""}});
  // Without this count a window that was never read would go unnoticed, because the loop below
  // passes on an empty list.
  ASSERT_EQ(gezien.size(), 3u);
  // The message is built only when the check fails, so front() is not called on an empty list.
  for (const auto& afgekapt : gezien) EXPECT_TRUE(afgekapt.empty()) << afgekapt.front();
  DestroyWindow(eigenaar);
}
