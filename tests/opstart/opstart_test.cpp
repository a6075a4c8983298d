#include <gtest/gtest.h>

#include "kern/start.h"
#include "proef/proef.h"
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
  // A folder that does not exist: nothing is written, nothing fails.
  schrijf_verslag(tijdelijk.map() / "geen" / "c.txt", "x", false);
  EXPECT_FALSE(fs::exists(tijdelijk.map() / "geen"));
}

TEST(Startopties, Verzamelen) {
  TijdelijkeGegevensmap tijdelijk;
  fs::path brief = tijdelijk.map() / "brief.txt";
  ASSERT_TRUE(schrijf_bestand(brief, "hallo"));
  std::string b = pad_tekst(brief), map = pad_tekst(tijdelijk.map());

  auto o = verzamel_startopties({"--taal", "en", "--thema", "donker", "--demo", map, b});
  EXPECT_EQ(o.taal, "en");
  EXPECT_EQ(o.thema, "donker");
  EXPECT_TRUE(o.demo);
  EXPECT_EQ(o.schermafbeelding, std::nullopt);
  // A folder is no document; the first existing file is.
  EXPECT_EQ(o.document, b);

  // The value of an option takes part in the document search.
  o = verzamel_startopties({"--schermafbeelding", b});
  EXPECT_EQ(o.schermafbeelding, b);
  EXPECT_EQ(o.document, b);

  // An option as the last argument has no value; "--" arguments are never documents.
  o = verzamel_startopties({"--taal"});
  EXPECT_EQ(o.taal, std::nullopt);
  EXPECT_EQ(o.document, std::nullopt);
  EXPECT_FALSE(o.demo);
  o = verzamel_startopties({"--" + b, "x", "bestaat-niet.txt"});
  EXPECT_EQ(o.document, std::nullopt);
}
