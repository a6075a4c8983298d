// Task dialogs for real, driven from a second thread that finds the dialog
// and presses its buttons.

#include <windows.h>
#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "kern/dialogen.h"
#include "kern/teksten.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/testhulp.h"

using namespace bestuurder;
using ::testing::HasSubstr;

namespace {

// Finds the text anywhere within a button's text, so a longer label also matches. The class test
// keeps out labels and headings that hold the same words. It needs a dialog that is still open.
bool heeft_knop(HWND dialoog, std::string_view tekst) {
  for (const auto& k : kinderen(dialoog))
    if (k.klasse == "Button" && k.tekst.find(tekst) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(TaakDialoog, OpdrachtknoppenMetAnnuleren) {
  Dialoog d;
  d.knoppen = {{"Brief\nLees een brief", 3601}, {"Envelop\nLees een envelop", 3602}};
  d.titel = "Kiezen";
  d.kop = "Wat wil je doen?";
  d.tekst = "Kies een van beide.";
  d.gewone_knoppen = GEWOON_ANNULEREN;
  d.opdrachtknoppen = true;
  d.voetregel = "Een voetregel";
  d.pictogram = PICTOGRAM_INFORMATIE;

  // Filled on the driver's thread before it clicks, and read on the test's thread only after
  // toon_dialoog has returned because of that click.
  std::vector<Kind> gezien;
  std::string titel;
  {
    // The driver has to be started first, because toon_dialoog does not return until the dialog is
    // closed.
    Bestuurder b([&] {
      HWND h = wacht_op_dialoog();
      // A failed ASSERT_NE in here leaves only this lambda, not the test.
      ASSERT_NE(h, nullptr);
      titel = venstertekst(h);
      gezien = kinderen(h);
      klik(h, 3602);
      sluit_het_af(h);
    });
    EXPECT_EQ(toon_dialoog(nullptr, d), 3602);
  }
  EXPECT_EQ(titel, "Kiezen");
  // Searches the copied children, since the dialog itself is gone by now.
  auto heeft = [&](std::string_view tekst) {
    for (const auto& k : gezien)
      if (k.tekst.find(tekst) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(heeft("Wat wil je doen?"));
  EXPECT_TRUE(heeft("Brief"));
  EXPECT_TRUE(heeft("Envelop"));
  EXPECT_TRUE(heeft("Een voetregel"));

  // Escape gives Cancel.
  {
    Bestuurder b([&] {
      HWND h = wacht_op_dialoog();
      ASSERT_NE(h, nullptr);
      toets(h, VK_ESCAPE);
    });
    EXPECT_EQ(toon_dialoog(nullptr, d), KNOP_ANNULEREN);
  }
  // So does the close box, also without a Cancel button. No footer, no icon.
  d.gewone_knoppen = GEWOON_OK;
  // The same description is used again, so the footer shown before must now be missing.
  d.voetregel.reset();
  d.pictogram = PICTOGRAM_GEEN;
  {
    Bestuurder b([&] {
      HWND h = wacht_op_dialoog();
      ASSERT_NE(h, nullptr);
      EXPECT_FALSE(heeft_kind_met_tekst(h, "Een voetregel"));
      // The type of a static control is a number in the low style bits, with separate flags above
      // it, so it is masked out before comparing with SS_ICON.
      for (const auto& k : kinderen(h)) EXPECT_FALSE(k.klasse == "Static" && (k.stijl & SS_TYPEMASK) == SS_ICON);
      PostMessageW(h, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(toon_dialoog(nullptr, d), KNOP_ANNULEREN);
  }
}

TEST(TaakDialoog, Vraag) {
  struct Geval {
    bool standaard_ja;
    std::function<void(HWND)> doe;
    bool antwoord;
  };
  // The two Return cases differ only in the default button, which shows that Return follows it. In
  // the other three the expected answer is the opposite of the default, so none of them can pass
  // by the default being taken.
  const Geval gevallen[] = {
      {false, [](HWND h) { toets(h, VK_RETURN); }, false},
      {true, [](HWND h) { toets(h, VK_RETURN); }, true},
      // The close box. (Windows also turns Escape into Cancel here; Wine's
      // task dialog ignores Escape when there is no Cancel button.)
      {true, [](HWND h) { PostMessageW(h, WM_CLOSE, 0, 0); }, false},
      {false, [](HWND h) { klik(h, IDYES); }, true},
      {true, [](HWND h) { klik(h, IDNO); }, false},
  };
  zet_taal_engels(false);
  int i = 0;
  for (const auto& g : gevallen) {
    std::string titel;
    // Stays false when the driver leaves early, so a dialog that was not found also fails the
    // check after the block.
    bool gesloten = false;
    {
      Bestuurder b([&] {
        HWND h = wacht_op_dialoog();
        ASSERT_NE(h, nullptr);
        titel = venstertekst(h);
        // Give the dialog its focus and default button before the key.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        g.doe(h);
        gesloten = sluit_het_af(h);
      });
      EXPECT_EQ(vraag(nullptr, "Opslaan?", "Wil je de brief bewaren?", g.standaard_ja), g.antwoord) << i;
    }
    EXPECT_TRUE(gesloten) << i;
    EXPECT_EQ(titel, "Quorvel");
    ++i;
  }
}

TEST(TaakDialoog, MeldingToontDeTekstOngewijzigd) {
  TijdelijkeGegevensmap tijdelijk;
  bool gevonden = false;
  {
    Bestuurder b([&] {
      HWND h = wacht_op_dialoog();
      ASSERT_NE(h, nullptr);
      // The text was given with a carriage return and line feed, but a control may hold it with
      // the line feed alone, so both forms count.
      for (const auto& k : kinderen(h))
        if (k.tekst.find("regel 1\r\nregel 2") != std::string::npos || k.tekst.find("regel 1\nregel 2") != std::string::npos)
          gevonden = true;
      klik(h, IDOK);
    });
    melding(nullptr, "Let op", "regel 1\r\nregel 2", PICTOGRAM_WAARSCHUWING);
  }
  EXPECT_TRUE(gevonden);
  // The first 20 characters, ahead of the message, are skipped. The line feed inside the text has
  // become a space; the one at the end closes the log line.
  EXPECT_EQ(tijdelijk.logboek().substr(20), "Melding: Let op | regel 1\r regel 2\r\n");
}

TEST(TaakDialoog, Rondleiding) {
  zet_taal_engels(false);
  struct Stap {
    int pagina;
    std::function<void(HWND)> doe;
  };
  // Walks 1, 2, 1, 2, 3, 4, 5, 4, 5, so that Previous is tried early on and also from the last
  // page, and then ends the tour with the close box.
  const Stap stappen[] = {
      {1, [](HWND h) { klik(h, KNOP_VOLGENDE); }}, {2, [](HWND h) { klik(h, KNOP_VORIGE); }},
      {1, [](HWND h) { klik(h, KNOP_VOLGENDE); }}, {2, [](HWND h) { klik(h, KNOP_VOLGENDE); }},
      {3, [](HWND h) { klik(h, KNOP_VOLGENDE); }}, {4, [](HWND h) { klik(h, KNOP_VOLGENDE); }},
      {5, [](HWND h) { klik(h, KNOP_VORIGE); }},   {4, [](HWND h) { klik(h, KNOP_VOLGENDE); }},
      {5, [](HWND h) { PostMessageW(h, WM_CLOSE, 0, 0); }},
  };
  // Wrong buttons or a wrong heading are noted and the walk goes on, so one run reports them
  // together; only a page that does not appear stops the driver.
  std::vector<std::string> fouten;
  {
    Bestuurder b([&] {
      HWND vorige = nullptr;
      for (const auto& s : stappen) {
        std::string titel = "Rondleiding (" + std::to_string(s.pagina) + " van 5)";
        // Each page must be a window of its own: the previous handle is refused even if its title
        // were to match.
        HWND h = wacht_op_dialoog([&](HWND d) { return d != vorige && venstertekst(d) == titel; });
        if (!h) {
          fouten.push_back("geen pagina " + std::to_string(s.pagina));
          return;
        }
        bool vorig = heeft_knop(h, "Vorige"), volgend = heeft_knop(h, "Volgende");
        bool sluit = heeft_knop(h, "Sluiten"), begin = heeft_knop(h, "Aan de slag");
        // Page 1 lacks Previous, pages 2 to 4 have Previous, Next and Close, and page 5 has Aan de
        // slag in place of Next and Close.
        if (vorig != (s.pagina > 1)) fouten.push_back("Vorige op pagina " + std::to_string(s.pagina));
        if (volgend != (s.pagina < 5) || sluit != (s.pagina < 5) || begin != (s.pagina == 5))
          fouten.push_back("knoppen van pagina " + std::to_string(s.pagina));
        if (!heeft_kind_met_tekst(h, tekst("Rondleiding" + std::to_string(s.pagina) + "Kop")))
          fouten.push_back("kop van pagina " + std::to_string(s.pagina));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        s.doe(h);
        // Waits for the old page to go before looking for the next one, so that two pages are not
        // up at the same time during the search.
        wacht_tot([&] { return !IsWindow(h); });
        vorige = h;
      }
    });
    rondleiding(nullptr);
  }
  EXPECT_TRUE(fouten.empty()) << ::testing::PrintToString(fouten);
  // The tour has ended: no dialog is left.
  EXPECT_TRUE(dialogen_van(GetCurrentProcessId()).empty());
}
