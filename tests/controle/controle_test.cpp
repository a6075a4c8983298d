/*
 * Tests the part of the check that comes before and after the reading itself. A file name decides
 * the kind of check, and controleer_bestand turns that kind into a report or an error text. A
 * finished result becomes a line in the logbook, a failure a message there. The expected errors
 * come from the same text table as the real ones, so they hold in either language.
 */
#include <gtest/gtest.h>

#include "controle/controle.h"
#include "documenten/pdfium.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

TEST(Controlesoort, DoorDeExtensie) {
  // Case does not matter and only the last extension counts. A name that is just ".pdf" has none,
  // and in "map.pdf/brief" the dot belongs to the folder.
  struct Geval {
    const char* naam;
    Controlesoort soort;
  } gevallen[] = {
      {"Report.PDF", Controlesoort::Pdf},    {"report.pdf", Controlesoort::Pdf},
      {"a.b.pdf", Controlesoort::Pdf},       {"report", Controlesoort::Onbekend},
      {".pdf", Controlesoort::Onbekend},     {"report.", Controlesoort::Onbekend},
      {"letter.doc", Controlesoort::OudWord}, {"template.dotm", Controlesoort::Onbekend},
      {"old.dot", Controlesoort::Onbekend},  {"form.dotx", Controlesoort::Word},
      {"brief.DOCX", Controlesoort::Word},   {"macro.docm", Controlesoort::Word},
      {"map.pdf/brief", Controlesoort::Onbekend}, {"..", Controlesoort::Onbekend},
  };
  for (const auto& g : gevallen) EXPECT_EQ(controlesoort(pad(g.naam)), g.soort) << g.naam;
}

TEST(Controlefilter, PaarDanAlleBestanden) {
  zet_taal_engels(true);
  // The filter is a list of NUL-ended pairs closed by an extra NUL. The length is passed along
  // because a string made from the pointer alone would stop after "PDF"; minus 1 drops the NUL
  // that the compiler adds.
  constexpr char verwacht[] = "PDF\0*.pdf\0All files\0*.*\0\0";
  EXPECT_EQ(controlefilter("PDF", "*.pdf"), std::string(verwacht, sizeof verwacht - 1));
  zet_taal_engels(false);
}

TEST(Controleresultaat, LogregelEnMelding) {
  TijdelijkeGegevensmap map;
  Verslag v;
  v.naam = "brief.pdf";
  // Two problems, three warnings and two good findings, mixed; the good ones are not mentioned in
  // the line.
  for (Niveau n : {Niveau::Probleem, Niveau::LetOp, Niveau::Goed, Niveau::Probleem, Niveau::LetOp, Niveau::LetOp,
                   Niveau::Goed})
    v.bevindingen.push_back(Bevinding{"t", "", "", {}, n});
  EXPECT_EQ(gecontroleerd_logregel(v), "Gecontroleerd: brief.pdf (2 problemen, 3 let op).");
#ifndef _WIN32
  // Without windows: a report is logged (there is no reading window to show
  // it in); a failure is the warning, which the logbook notes too; nothing
  // at all after a cancel. (On Windows the check tile's test shows them.)
  (void)controleresultaat(nullptr, Resultaat<Verslag>(v));
  (void)controleresultaat(nullptr, Resultaat<Verslag>(Fout("kapot")));
  (void)controleresultaat(nullptr, std::nullopt);
  // Without a logbook this gives an empty text, so the searches below fail with a clear message.
  std::string logboek = lees_bestand(map.gegevens() / "logboek.txt").value_or("");
  EXPECT_NE(logboek.find("Gecontroleerd: brief.pdf (2 problemen, 3 let op).\r\n"), std::string::npos) << logboek;
  EXPECT_NE(logboek.find("Melding: " + tekst("ControleMislukt") + " | kapot\r\n"), std::string::npos) << logboek;
#endif
}

TEST(ControleerBestand, SoortenDieNietGaan) {
  TijdelijkeGegevensmap map;
  zet_onderdelen_map(pad(PDF_ONDERDELEN));
  struct Geval {
    const char* naam;
    std::string fout;
  } gevallen[] = {
      {"brief.doc", tekst("ControleOudWord")},
      {"sjabloon.dotm", tekst("ControleSoortOnbekend")},
      {"zonder", tekst("ControleSoortOnbekend")},
      {"ontbreekt.docx", tekst("LezenKapot")},
  };
  for (const auto& g : gevallen) {
    fs::path p = map.map() / g.naam;
    // The missing file has a supported extension, so it gets past the choice by name and fails on
    // reading. The others do exist, so their error comes from the name. The comparison is of text,
    // not of pointers.
    if (std::string_view(g.naam) != "ontbreekt.docx") {
      ASSERT_TRUE(schrijf_bestand(p, "PK"));
    }
    auto v = controleer_bestand(p);
    ASSERT_FALSE(v) << g.naam;
    EXPECT_EQ(v.error(), g.fout) << g.naam;
  }
}

// The Linux build has no dialog: choosing answers none and changes nothing.
TEST(KiesControlebestand, ZonderVensters) {
#ifndef _WIN32
  TijdelijkeGegevensmap map;
  EXPECT_EQ(kies_controlebestand(nullptr, "PDF", "*.pdf"), std::nullopt);
#endif
}
