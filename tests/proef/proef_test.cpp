// The self-test modes: their table, the choice from the command line, the
// report lines, and "--proef-updates" against a stand-in server.
#include <gtest/gtest.h>

#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "kern/update.h"
#include "kern/zip.h"
#include "proef/proef.h"
#include "tests/hulp/nepserver.h"
#include "tests/hulp/pe_bestand.h"
#include "tests/hulp/testhulp.h"

using Woorden = std::vector<std::string>;

namespace {

struct Keuze {
  std::string optie;
  Woorden argumenten;
};

std::optional<Keuze> kies(const Woorden& a) {
  auto k = kies_proefmodus(a);
  if (!k) return std::nullopt;
  return Keuze{std::string(k->modus->optie), k->argumenten};
}

bool operator==(const Keuze& a, const Keuze& b) { return a.optie == b.optie && a.argumenten == b.argumenten; }

}  // namespace

TEST(Proefmodus, TabelVolgorde) {
  const char* volgorde[] = {"--proefstart", "--proef-lezen", "--proef-beeldmodel", "--proef-invullen",
                            "--proef-plat", "--proef-controleren", "--proef-camera", "--proef-afspraken",
                            "--proef-herinneringen", "--proef-handtekening", "--proef-scanners", "--proef-wia",
                            "--proef-tabellen", "--proef-werk", "--proef-gezicht", "--proef-product",
                            "--proef-foto", "--proef-updates"};
  auto modi = proef_modi();
  ASSERT_EQ(modi.size(), std::size(volgorde));
  for (std::size_t i = 0; i < modi.size(); ++i) EXPECT_EQ(modi[i].optie, volgorde[i]);
}

TEST(Proefmodus, Kiezen) {
  struct Geval {
    Woorden argumenten;
    std::optional<Keuze> verwacht;
  };
  const Geval gevallen[] = {
      {{}, std::nullopt},
      // An option at the end of the line is ignored.
      {{"--proef-lezen"}, std::nullopt},
      {{"--proef-lezen", "brief.docx"}, Keuze{"--proef-lezen", {"brief.docx", "lezen.txt"}}},
      // The argument after the document is the report, even when it is an option.
      {{"--proef-lezen", "brief.docx", "--demo"}, Keuze{"--proef-lezen", {"brief.docx", "--demo"}}},
      // Table order, not command-line order.
      {{"--proef-werk", "w.txt", "--proefstart", "s.txt"}, Keuze{"--proefstart", {"s.txt"}}},
      {{"--proef-foto", "f.jpg", "--proef-lezen", "brief.pdf"}, Keuze{"--proef-lezen", {"brief.pdf", "lezen.txt"}}},
      // The first occurrence counts; its value may be the option itself.
      {{"--proef-lezen", "--proef-lezen", "x"}, Keuze{"--proef-lezen", {"--proef-lezen", "x"}}},
      // A later row fires when an earlier option has no argument.
      {{"--proef-werk", "w.txt", "--proefstart"}, Keuze{"--proef-werk", {"w.txt"}}},
      {{"--proef-invullen", "f.pdf"}, Keuze{"--proef-invullen", {"f.pdf", "ingevuld.pdf", "invullen.txt"}}},
      {{"--proef-invullen", "f.pdf", "uit.pdf"}, Keuze{"--proef-invullen", {"f.pdf", "uit.pdf", "invullen.txt"}}},
      {{"--proef-handtekening", "s.png"},
       Keuze{"--proef-handtekening", {"s.png", "", "getekend.pdf", "handtekening.txt"}}},
      {{"--proef-beeldmodel", "repo"}, Keuze{"--proef-beeldmodel", {"repo", "", "beeldmodel.txt"}}},
      // Case matters.
      {{"--Proef-lezen", "x"}, std::nullopt},
  };
  for (const auto& g : gevallen) EXPECT_EQ(kies(g.argumenten), g.verwacht);
}

TEST(Proefmodus, Regels) {
  bool fout = false;
  std::string verslag;
  proef_regel(fout, "eerste", false, verslag);
  proef_regel(fout, "tweede", true, verslag);
  EXPECT_TRUE(fout);
  proef_foutregel(verslag, "kapot");
  EXPECT_EQ(verslag, "FOUT: eerste\r\nGOED: tweede\r\nFOUT: kapot\r\n");
}

TEST(Proefmodus, VerslagMetOfZonderBom) {
  TijdelijkeGegevensmap tijdelijk;
  schrijf_verslag(tijdelijk.map() / "a.txt", "x\r\n", true);
  schrijf_verslag(tijdelijk.map() / "b.txt", "x\r\n", false);
  EXPECT_EQ(lees_bestand(tijdelijk.map() / "a.txt").value_or(""), "\xEF\xBB\xBFx\r\n");
  EXPECT_EQ(lees_bestand(tijdelijk.map() / "b.txt").value_or(""), "x\r\n");
  // A folder that does not exist: nothing is written, and no folder is made.
  schrijf_verslag(tijdelijk.map() / "geen" / "c.txt", "x", false);
  EXPECT_FALSE(fs::exists(tijdelijk.map() / "geen"));
}

// A mode that succeeds but cannot write its report ends with 1 (also one
// whose exit code is otherwise always 0) and says why on standard error.
TEST(Proefmodus, VerslagNietGeschrevenIsFout) {
  TijdelijkeGegevensmap tijdelijk;
  laad_instellingen();
  for (const bool schrijfbaar : {true, false}) {
    const fs::path verslag = schrijfbaar ? tijdelijk.map() / "u.txt" : tijdelijk.map() / "geen" / "u.txt";
    auto gekozen = kies_proefmodus({"quorvel", "--proef-product", "123", pad_tekst(verslag)});
    ASSERT_TRUE(gekozen);
    ::testing::internal::CaptureStderr();
    const int code = voer_proefmodus_uit(*gekozen);
    const std::string fout = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, schrijfbaar ? 0 : 1) << fout;
    if (schrijfbaar) {
      EXPECT_EQ(fout, "");
    } else {
      EXPECT_NE(fout.find("Verslag niet geschreven: " + pad_tekst(verslag) + ": "), std::string::npos) << fout;
    }
  }
}

// "--proef-updates" against the stand-in server.
namespace {

// The report, and the exit code the mode ends with.
std::string draai_proef(const fs::path& verslag, int code = 0) {
  auto gekozen = kies_proefmodus({"quorvel", "--proef-updates", pad_tekst(verslag)});
  EXPECT_TRUE(gekozen);
  if (!gekozen) return {};
  EXPECT_EQ(voer_proefmodus_uit(*gekozen), code);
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
  ASSERT_TRUE(zip::voeg_toe(s, "Quorvel-17.exe", maak_pe_met_versie(VERSIEDELEN)));
  ASSERT_TRUE(zip::voeg_toe(s, "quorvel-leeg.exe", maak_pe_zonder_versie()));
  std::string archief = zip::sluit_af(s).value();
  int status = 200;
  NepServer server([&](const NepVerzoek&, NepVerbinding& v) { v.stuur(nep_antwoord(status, archief)); });

  // Without an address nothing is fetched, and the report says so.
  EXPECT_EQ(draai_proef(gegevens.map() / "a.txt", 1), "Niets gecontroleerd: deze kopie heeft geen update-adres.\r\n");
  const std::string geen = "Geen nieuwere versie dan " + std::string(VERSIE) + " in de map.\r\n";

  zet_instelling(UPDATE_ADRES_SLEUTEL, server.adres("/map.zip"));
  std::string verslag = draai_proef(gegevens.map() / "b.txt");
  EXPECT_TRUE(verslag.starts_with(geen)) << verslag;
  EXPECT_NE(verslag.find("In de map: Quorvel-17.exe (versie " + std::string(VERSIE) + ")\r\n"), std::string::npos) << verslag;
  EXPECT_NE(verslag.find("In de map: quorvel-leeg.exe (versie ?)\r\n"), std::string::npos) << verslag;
  EXPECT_FALSE(fs::exists(updatemap()));

  status = 500;
  EXPECT_EQ(draai_proef(gegevens.map() / "c.txt", 1), "Fout: de server antwoordde 500\r\n");
  EXPECT_FALSE(fs::exists(updatemap()));

  zet_omgeving("TMP", oud[0]);
  zet_omgeving("TEMP", oud[1]);
  zet_omgeving("TMPDIR", oud[2]);
}
