// The shared window functions under Wine: the open and save dialogs.
#include <windows.h>

#include <commdlg.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kern/win_eigenaars.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/testhulp.h"
#include "tests/vensters/vensterhulp_win.h"
#include "vensters/delen/regels.h"
#include "vensters/delen/win.h"

// The open and save dialogs from one set-up: the title, the starting folder
// (a bare name is taken from it), the proposed name, the default extension
// added to a name typed without one, and Cancel.
TEST_F(Vensters, BestandsdialoogOpenenEnOpslaan) {
  HWND eigenaar = maak_eigenaar();
  ASSERT_TRUE(schrijf_bestand(map_.map() / "brief.pdf", "%PDF-1.4\n"));
  struct Geval {
    bool opslaan;
    std::string filter, titel, startmap, voorstel, extensie;
    std::wstring typ;  // empty: Cancel
    std::optional<std::string> verwacht;
    std::string verwacht_titel, verwacht_voorstel;
  };
  const std::string map = pad_tekst(map_.map());
  const std::string pdf = dialoogfilter({{"PDF", "*.pdf"}}), alles = dialoogfilter({{"Alles", "*.*"}});
  const Geval gevallen[] = {
      {false, pdf, "Document openen", map, "", "", L"brief.pdf", pad_tekst(map_.map() / "brief.pdf"),
       "Document openen", ""},
      {true, alles, "", "", "voorstel.txt", "txt", breed(pad_tekst(map_.map() / "antwoord")),
       pad_tekst(map_.map() / "antwoord.txt"), "", "voorstel.txt"},
      {false, pdf, "Document openen", map, "", "", L"", std::nullopt, "Document openen", ""},
  };
  for (const Geval& g : gevallen) {
    std::string titel, voorstel;
    straks([&] {
      HWND d = bestuurder::eigen_venster("#32770");
      if (!d || !IsWindowVisible(d)) return false;
      HWND naam = bestuurder::bestandsnaamveld(d);
      if (!naam) return false;
      titel = venster_tekst(d);
      voorstel = venster_tekst(naam);
      if (g.typ.empty()) {
        PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
      } else {
        SetWindowTextW(naam, g.typ.c_str());
        PostMessageW(d, WM_COMMAND, IDOK, 0);
      }
      return true;
    });
    Bestandsdialoog d;
    d.eigenaar = eigenaar;
    d.opslaan = g.opslaan;
    d.filter = g.filter;
    d.titel = g.titel;
    d.startmap = g.startmap;
    d.voorstel = g.voorstel;
    d.standaardextensie = g.extensie;
    d.vlaggen = g.opslaan ? OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    auto gekozen = vraag_bestand(d);
    EXPECT_EQ(gekozen, g.verwacht) << voorstel;
    if (!g.verwacht_titel.empty()) {
      EXPECT_EQ(titel, g.verwacht_titel);
    }
    EXPECT_EQ(voorstel, g.verwacht_voorstel);
  }
  DestroyWindow(eigenaar);
}
