// Printing under Wine. Wine has no printers: its print dialog tells the user
// to install one and returns as if cancelled, which is the cancelled road.
// The failing roads run on device contexts that are no printer's, on which a
// job cannot start or a page cannot end.
#include <windows.h>

#include <gtest/gtest.h>

#include "brieven/afdrukken.h"
#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "kern/win_eigenaars.h"
#include "tests/hulp/afdrukhulp.h"
#include "tests/hulp/testhulp.h"

namespace {

class AfdrukkenWin : public ::testing::Test {
 protected:
  void SetUp() override {
    laad_instellingen();
    zet_taal_engels(true);
  }
  void TearDown() override { zet_taal_engels(false); }
  std::string logboek() {
    auto inhoud = lees_bestand(instellingen_map() / "logboek.txt");
    return inhoud ? *inhoud : "";
  }
  TijdelijkeGegevensmap map_;
};

}  // namespace

TEST_F(AfdrukkenWin, ZonderPrinterIsHetGeannuleerd) {
  for (const char* onthouden : {"", "Kantoor"}) {
    SCOPED_TRACE(onthouden);
    if (*onthouden) zet_instelling("standaard_printer", onthouden);
    Dialoogkijker kijker;
    auto uitkomst = druk_tekst_af(nullptr, "brief", "Beste lezer,\nTot ziens.");
    ASSERT_TRUE(uitkomst) << uitkomst.error();
    EXPECT_FALSE(*uitkomst);
    // Only the print dialog's own notice was shown: no message of ours.
    ASSERT_EQ(kijker.teksten().size(), 1u) << kijker.alles();
    EXPECT_EQ(kijker.alles().find("Printing failed"), std::string::npos);
    EXPECT_EQ(lees_instelling("standaard_printer"), *onthouden ? std::optional<std::string>(onthouden) : std::nullopt);
  }
  EXPECT_EQ(logboek().find("Standaardprinter:"), std::string::npos);
}

TEST_F(AfdrukkenWin, KiesPrinterGeeftNietsZonderPrinter) {
  Dialoogkijker kijker;
  EXPECT_EQ(kies_printer(nullptr), nullptr);
  EXPECT_EQ(kijker.teksten().size(), 1u) << kijker.alles();
}

TEST_F(AfdrukkenWin, TekstOpEenApparaatZonderTaakMislukt) {
  Apparaat dc(CreateCompatibleDC(nullptr));
  ASSERT_TRUE(dc);
  HGDIOBJ letter_ervoor = GetCurrentObject(dc.get(), OBJ_FONT);
  auto uitkomst = druk_tekst_op(dc.get(), "brief", "Een tekst\nvan twee regels.");
  ASSERT_FALSE(uitkomst);
  EXPECT_EQ(uitkomst.error(), "Printing failed");
  // The old font is back in the device context; ours are gone.
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), letter_ervoor);
  EXPECT_NE(logboek().find("Afdrukken: StartDoc lukte niet"), std::string::npos);
  EXPECT_FALSE(begin_afdruk(dc.get(), "brief"));
  EXPECT_FALSE(begin_afdruk(nullptr, "brief"));
}

// The page loop on a device context that is no printer's: a page cannot be
// ended there, and the loop stops at the first page.
TEST_F(AfdrukkenWin, PaginalusStoptBijEenMisluktePagina) {
  Apparaat dc(CreateCompatibleDC(nullptr));
  ASSERT_TRUE(dc);
  std::size_t getekend = 0;
  EXPECT_FALSE(druk_paginas_op(dc.get(), 3, [&](std::size_t) {
    ++getekend;
    return true;
  }));
  EXPECT_LE(getekend, 1u);
  EXPECT_NE(logboek().find("lukte niet"), std::string::npos);
  EXPECT_FALSE(druk_paginas_op(nullptr, 1, [](std::size_t) { return true; }));
}

TEST_F(AfdrukkenWin, UitkomstMelden) {
  {
    Dialoogkijker kijker;
    meld_afdrukuitkomst(nullptr, Afdrukuitkomst(std::optional<std::size_t>{}));
    EXPECT_TRUE(kijker.teksten().empty()) << kijker.alles();
  }
  {
    Dialoogkijker kijker;
    meld_afdrukuitkomst(nullptr, Afdrukuitkomst(std::optional<std::size_t>(3)));
    EXPECT_NE(kijker.alles().find("Sent to the printer"), std::string::npos) << kijker.alles();
    EXPECT_NE(kijker.alles().find("3 page(s) have been sent to the printer."), std::string::npos);
  }
  {
    Dialoogkijker kijker;
    meld_afdrukuitkomst(nullptr, Afdrukuitkomst(Fout("Printing failed")));
    EXPECT_NE(kijker.alles().find("Printing failed"), std::string::npos) << kijker.alles();
  }
  EXPECT_NE(logboek().find("Melding: Printing failed | Printing failed"), std::string::npos);
  EXPECT_EQ(logboek().find("Melding: Sent to the printer"), std::string::npos);
}

// The layout on a bitmap of the memory device context's own size (96 dpi:
// margins of 64 pixels, the footer's top at 1024 - 64).
class Opmaak : public AfdrukkenWin {
 protected:
  void SetUp() override {
    AfdrukkenWin::SetUp();
    Apparaat dc(CreateCompatibleDC(nullptr));
    breedte_ = GetDeviceCaps(dc.get(), HORZRES);
    hoogte_ = GetDeviceCaps(dc.get(), VERTRES);
    ASSERT_EQ(GetDeviceCaps(dc.get(), LOGPIXELSY), 96);
  }
  int breedte_ = 0, hoogte_ = 0;
};

TEST_F(Opmaak, RegelBovenaanEnVoetOnderaan) {
  Doek doek(breedte_, hoogte_);
  HGDIOBJ letter_ervoor = GetCurrentObject(doek.dc.get(), OBJ_FONT);
  EXPECT_EQ(teken_tekstpagina(doek.dc.get(), "brief", "Hallo daar", 0), 1u);
  EXPECT_EQ(GetCurrentObject(doek.dc.get(), OBJ_FONT), letter_ervoor);
  const int voet = hoogte_ - 64;
  EXPECT_TRUE(doek.beschreven(64, 64, 300, 64 + 24));         // the line
  EXPECT_TRUE(doek.beschreven(64, voet, 400, voet + 20));     // the footer
  EXPECT_FALSE(doek.beschreven(0, 0, breedte_, 64));          // the top margin
  EXPECT_FALSE(doek.beschreven(0, 0, 62, hoogte_));           // the left margin
  EXPECT_FALSE(doek.beschreven(0, 64 + 32, breedte_, voet));  // between them
  EXPECT_FALSE(doek.beschreven(0, voet + 24, breedte_, hoogte_));
}

TEST_F(Opmaak, VollePaginasEnAfbrekenBinnenDeMarges) {
  std::string tekst;
  for (int i = 0; i < 3000; ++i) tekst += "woord" + std::to_string(i) + (i % 100 == 99 ? "\n" : " ");
  Doek doek(breedte_, hoogte_);
  const std::size_t paginas = teken_tekstpagina(doek.dc.get(), "lang", tekst, 0);
  EXPECT_GE(paginas, 2u);
  const int voet = hoogte_ - 64;
  // Wrapped within the right margin; the last line of a full page ends two
  // line heights (at least 2 x 16 pixels) above the footer.
  EXPECT_FALSE(doek.beschreven(breedte_ - 64 + 2, 0, breedte_, hoogte_));
  EXPECT_TRUE(doek.beschreven(64, voet - 64 - 40, breedte_, voet - 32));
  EXPECT_FALSE(doek.beschreven(0, voet - 32, breedte_, voet));

  // The last page: its lines at the top, then white down to the footer.
  Doek laatste(breedte_, hoogte_);
  EXPECT_EQ(teken_tekstpagina(laatste.dc.get(), "lang", tekst, paginas - 1), paginas);
  EXPECT_TRUE(laatste.beschreven(64, 64, breedte_, 64 + 24));
  EXPECT_TRUE(laatste.beschreven(64, voet, breedte_, voet + 20));
  EXPECT_FALSE(laatste.beschreven(0, 0, breedte_, 64));
}
