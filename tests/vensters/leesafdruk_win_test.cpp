// The reading window's Ctrl+P under Wine, which has no printers: the print
// dialog tells the user to install one and counts as cancelled, after which
// nothing more is shown and the text field has the focus again. The page
// images are drawn on a memory bitmap to see where they land, and a job on a
// device context that is no printer's fails as "Printing failed".
#include <windows.h>

#include <gtest/gtest.h>

#include "documenten/document.h"
#include "kern/bestand.h"
#include "kern/win_eigenaars.h"
#include "tests/hulp/afdrukhulp.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/vensters/leeshulp.h"
#include "vensters/afdrukmaat.h"

namespace {

Beeld gevuld_beeld(std::uint32_t breedte, std::uint32_t hoogte, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  Beeld beeld = *wit_beeld(breedte, hoogte);
  for (std::size_t i = 0; i < beeld.pixels.size(); i += 4) {
    beeld.pixels[i] = b;
    beeld.pixels[i + 1] = g;
    beeld.pixels[i + 2] = r;
  }
  return beeld;
}

Document scan_van(std::size_t paginas) {
  Document d = document_uit_tekst("scan.pdf", "Pagina een.\nPagina twee.");
  for (std::size_t i = 0; i < paginas; ++i) {
    d.beelden.push_back(pak_in(gevuld_beeld(20, 30, 200, 200, 200)));
    d.beeldpaginas.push_back(i + 1);
    d.ocr_regels.emplace_back();
  }
  return d;
}

void toon(Document d) {
  ASSERT_TRUE(toon_leesvenster(nullptr));
  toon_document(LaadUitkomst{std::move(d), Bronbestand{}}, false);
  pomp();
}

std::string logboek() {
  auto inhoud = lees_bestand(instellingen_map() / "logboek.txt");
  return inhoud ? *inhoud : "";
}

}  // namespace

TEST_F(Leesvenster, TekstAfdrukkenZonderPrinterMeldtNiets) {
  toon(document_uit_tekst("brief.txt", "Beste lezer,\nTot ziens."));
  {
    Dialoogkijker kijker;
    opdracht(LEES_AFDRUKKEN);
    // Only the print dialog's notice: no choice (no images) and no message.
    ASSERT_EQ(kijker.teksten().size(), 1u) << kijker.alles();
    EXPECT_EQ(kijker.alles().find("Sent to the printer"), std::string::npos);
    EXPECT_EQ(kijker.alles().find("Printing failed"), std::string::npos);
  }
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
  EXPECT_EQ(logboek().find("Melding:"), std::string::npos);
}

TEST_F(Leesvenster, BeeldenAfdrukkenZonderPrinterMeldtNiets) {
  toon(scan_van(2));
  for (std::size_t rij : {0u, 1u}) {
    SCOPED_TRACE(rij);
    kies_rij(rij);
    Dialoogkijker kijker;
    opdracht(LEES_AFDRUKKEN);
    ASSERT_EQ(kijker.teksten().size(), 1u) << kijker.alles();
    EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
  }
  EXPECT_EQ(logboek().find("Melding:"), std::string::npos);
}

TEST_F(Leesvenster, AfdrukkeuzeGeannuleerd) {
  toon(scan_van(1));
  straks([] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    PostMessageW(GetDlgItem(w, 10), WM_KEYDOWN, VK_ESCAPE, 0);
    return true;
  });
  Dialoogkijker kijker;
  opdracht(LEES_AFDRUKKEN);
  EXPECT_TRUE(kijker.teksten().empty()) << kijker.alles();
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
}

// A tall image on a wide page: as high as the page, centred from left to
// right, its first rows at the top.
TEST(Paginabeeld, StaatGecentreerdEnRechtop) {
  Doek doek(200, 100);
  Beeld beeld = *wit_beeld(1, 2);
  beeld.pixels = {0, 0, 255, 255, 255, 0, 0, 255};  // red above blue
  ASSERT_TRUE(teken_beeld(doek.dc.get(), beeld, 200, 100));
  // The image covers x 75 to 125; pixels read as 0x00RRGGBB.
  for (int x : {78, 100, 122}) {
    EXPECT_EQ(doek.op(x, 20), 0xFF0000u) << x;
    EXPECT_EQ(doek.op(x, 80), 0x0000FFu) << x;
  }
  EXPECT_EQ(doek.op(70, 50), 0xFFFFFFu);
  EXPECT_EQ(doek.op(130, 50), 0xFFFFFFu);
}

TEST(Paginabeeld, OngeldigOfLeegBeeld) {
  Doek doek(50, 50);
  Beeld kapot = gevuld_beeld(4, 4, 0, 0, 0);
  kapot.pixels.resize(10);  // fewer bytes than 4 x 4 pixels
  EXPECT_FALSE(teken_beeld(doek.dc.get(), kapot, 50, 50));
  EXPECT_EQ(doek.op(25, 25), 0xFFFFFFu);
  EXPECT_TRUE(teken_beeld(doek.dc.get(), Beeld{}, 50, 50));  // a blank page
}

TEST_F(Leesvenster, BeeldenOpEenApparaatZonderTaakMislukt) {
  Doek doek(100, 100);
  std::vector<Paginabeeld> beelden{pak_in(gevuld_beeld(10, 10, 0, 0, 0))};
  auto uitkomst = druk_beelden_op(doek.dc.get(), "scan.pdf", beelden);
  ASSERT_FALSE(uitkomst);
  EXPECT_EQ(uitkomst.error(), "Printing failed");
  EXPECT_EQ(doek.op(50, 50), 0xFFFFFFu);  // nothing drawn without a job
}
