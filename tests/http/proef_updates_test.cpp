/*
 * Runs the program's update check mode against a local test server and compares the report it
 * writes. One helper starts the mode and returns the report's text. The test calls it three times:
 * without an address, with a zip of two programs, and with a server error. The temp variables
 * point into a throw-away folder meanwhile.
 */
#include <gtest/gtest.h>

#include "kern/instellingen.h"
#include "kern/update.h"
#include "kern/zip.h"
#include "proef/proef.h"
#include "tests/http/nepserver.h"
#include "tests/http/pe_bestand.h"
#include "tests/hulp/testhulp.h"

namespace {

std::string draai_proef(const fs::path& verslag) {
  auto gekozen = kies_proefmodus({"quorvel", "--proef-updates", pad_tekst(verslag)});
  EXPECT_TRUE(gekozen);
  // EXPECT_TRUE does not stop the function, so an empty choice must return before it is
  // dereferenced.
  if (!gekozen) return {};
  // The exit code is 0 even when the server answers 500; only the report tells of the failure.
  EXPECT_EQ(voer_proefmodus_uit(*gekozen), 0);
  return lees_bestand(verslag).value_or("<geen verslag>");
}

}  // namespace

TEST(ProefUpdates, VerslagVanDeMap) {
  TijdelijkeGegevensmap gegevens;
  fs::path temp = gegevens.map() / "temp";
  ASSERT_TRUE(maak_mappen(temp));
  std::string oud[3] = {omgevingsvariabele("TMP").value_or(""), omgevingsvariabele("TEMP").value_or(""),
                        omgevingsvariabele("TMPDIR").value_or("")};
  for (const char* n : {"TMP", "TEMP", "TMPDIR"}) zet_omgeving(n, pad_tekst(temp));
  laad_instellingen();

  zip::Schrijver s;
  ASSERT_TRUE(zip::voeg_toe(s, "Quorvel-17.exe", maak_pe_met_versie({0, 0, 0, 17})));
  ASSERT_TRUE(zip::voeg_toe(s, "quorvel-leeg.exe", maak_pe_zonder_versie()));
  std::string archief = zip::sluit_af(s).value();
  int status = 200;
  // Captured by reference: setting status to 500 later changes the next answer.
  NepServer server([&](const NepVerzoek&, NepVerbinding& v) { v.stuur(nep_antwoord(status, archief)); });

  // Without an address nothing is fetched.
  EXPECT_EQ(draai_proef(gegevens.map() / "a.txt"), "Geen nieuwere versie dan 0.0.0.17 in de map.\r\n");

  zet_instelling(UPDATE_ADRES_SLEUTEL, server.adres("/map.zip"));
  std::string verslag = draai_proef(gegevens.map() / "b.txt");
  EXPECT_TRUE(verslag.starts_with("Geen nieuwere versie dan 0.0.0.17 in de map.\r\n")) << verslag;
  EXPECT_NE(verslag.find("In de map: Quorvel-17.exe (versie 0.0.0.17)\r\n"), std::string::npos) << verslag;
  EXPECT_NE(verslag.find("In de map: quorvel-leeg.exe (versie ?)\r\n"), std::string::npos) << verslag;
  EXPECT_FALSE(fs::exists(updatemap()));

  status = 500;
  EXPECT_EQ(draai_proef(gegevens.map() / "c.txt"), "Fout: de server antwoordde 500\r\n");
  EXPECT_FALSE(fs::exists(updatemap()));

  zet_omgeving("TMP", oud[0]);
  zet_omgeving("TEMP", oud[1]);
  zet_omgeving("TMPDIR", oud[2]);
}
