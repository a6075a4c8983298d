// A sparse form scanned in each of the four ways it can lie, read by the
// page recognition with Tesseract (tests/documenten/maak_ocr_fixtures.py):
// every place is found on the page kept, whichever way it lay.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "documenten/pagina_herkenning.h"
#include "invullen/plat_lezen.h"
#include "tests/hulp/testhulp.h"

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
