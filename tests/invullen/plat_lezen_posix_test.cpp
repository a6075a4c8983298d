// Scanned forms read by the page recognition with Tesseract: a sparse form
// (tests/documenten/maak_ocr_fixtures.py) in each of the four ways it can
// lie, and the form with rows of boxes (maak_postcode.py) drawn by pdftoppm
// at several resolutions, upright and turned a quarter.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

#include "documenten/pagina_herkenning.h"
#include "invullen/pagina_recht.h"
#include "invullen/plat_lezen.h"
#include "tests/hulp/testhulp.h"
#include "tests/hulp/uitvoer_posix.h"

TEST(PlatLezenTesseract, IjlFormulierInElkeStand) {
  TijdelijkeGegevensmap map;
  auto beelden = laad_beeld(bronmap() / "tests" / "documenten" / "fixtures" / "ocr" / "formulier.png");
  ASSERT_TRUE(beelden && !beelden->empty());
  const std::set<std::pair<PlekSoort, std::string>> verwacht = {
      {PlekSoort::Tekst, "Naam"},  {PlekSoort::Tekst, "Geboortedatum"}, {PlekSoort::Vinkje, "Man"},
      {PlekSoort::Vinkje, "Vrouw"}, {PlekSoort::Vinkje, "Ja"},          {PlekSoort::Vinkje, "Nee"},
      {PlekSoort::Tekst, "Handtekening"}};
  for (int stand = 0; stand < 4; ++stand) {
    SCOPED_TRACE("turned " + std::to_string(stand) + " quarters");
    DocumentBouwer bouwer = nieuw_document("formulier");
    herken_paginatekst(bouwer, draai_beeld(beelden->front(), stand), 1, ScanInhoud::Brief);
    const Document d = document_klaar(std::move(bouwer));
    std::set<std::pair<PlekSoort, std::string>> gevonden;
    for (const Plek& p : zoek_plekken_in_beelden(d.beelden, d.ocr_regels)) gevonden.insert({p.soort, p.vraagtekst});
    EXPECT_EQ(gevonden, verwacht);
  }
}

// Whatever recognition makes of a row of boxes (letters, bars, nothing),
// each row is one text question with all its boxes, at every resolution and
// turned a quarter; the check boxes beside them stay check boxes. Their
// options depend on what recognition reads beside a small box: at 300 dpi
// it reads them all.
TEST(PlatLezenTesseract, RijenVakjesOpElkeResolutie) {
  TijdelijkeGegevensmap map;
  const fs::path pdf = bronmap() / "tests" / "invullen" / "fixtures" / "postcode.pdf";
  using Vraag = std::tuple<PlekSoort, std::string, std::size_t>;
  const std::multiset<Vraag> rijen = {{PlekSoort::Tekst, "Postcode", 6},
                                      {PlekSoort::Tekst, "Geboortedatum", 8},
                                      {PlekSoort::Tekst, "Telefoonnummer", 10}};
  const std::multiset<Vraag> vinkjes = {{PlekSoort::Vinkje, "Rookt u?: Ja", 0},
                                        {PlekSoort::Vinkje, "Rookt u?: Nee", 0},
                                        {PlekSoort::Vinkje, "Vervoer: Auto", 0}};
  for (int dpi : {150, 200, 300}) {
    const fs::path png = map.map() / ("postcode_" + std::to_string(dpi));
    ASSERT_EQ(uitvoer_en_status("pdftoppm -gray -png -singlefile -r " + std::to_string(dpi) + " " + citeer(pdf) +
                                " " + citeer(png))
                  .second,
              0);
    auto beelden = laad_beeld(fs::path(png) += ".png");
    ASSERT_TRUE(beelden && !beelden->empty());
    for (int stand : {0, 1}) {
      SCOPED_TRACE(std::to_string(dpi) + " dpi, turned " + std::to_string(stand) + " quarters");
      DocumentBouwer bouwer = nieuw_document("postcode");
      herken_paginatekst(bouwer, draai_beeld(beelden->front(), stand), 1, ScanInhoud::Brief);
      const Document d = document_klaar(std::move(bouwer));
      std::multiset<Vraag> gevonden_rijen, gevonden_vinkjes;
      for (const Plek& p : zoek_plekken_in_beelden(d.beelden, d.ocr_regels, echte_fotodiensten().herken)) {
        EXPECT_TRUE(p.kam.empty() || p.soort == PlekSoort::Tekst) << p.vraagtekst;
        (p.soort == PlekSoort::Tekst ? gevonden_rijen : gevonden_vinkjes).insert({p.soort, p.vraagtekst, p.kam.size()});
      }
      EXPECT_EQ(gevonden_rijen, rijen);
      if (dpi == 300) EXPECT_EQ(gevonden_vinkjes, vinkjes);
    }
  }
}
