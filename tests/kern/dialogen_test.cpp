// The portable parts of task dialogs, in both builds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kern/dialogen.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

using ::testing::ElementsAre;
using ::testing::Pair;

// Fills in one dialog almost completely and leaves a second almost bare, so that both the values
// passed through and the fields left unset are pinned down.
TEST(Dialoog, InstellingVolgtDeBeschrijving) {
  Dialoog d;
  d.knoppen = {{"Brief\nMet de camera", 3601}, {"Envelop", 3602}};
  d.titel = "Titel";
  d.kop = "Kop";
  d.tekst = "Regel 1\nRegel 2";
  d.gewone_knoppen = GEWOON_ANNULEREN;
  d.opdrachtknoppen = true;
  d.standaardknop = 3602;
  d.voetregel = "Voet";
  DialoogInstelling c = maak_dialooginstelling(d);
  EXPECT_EQ(c.vlaggen, 0x1018u);
  EXPECT_EQ(c.gewone_knoppen, 8u);
  EXPECT_EQ(c.titel, u"Titel");
  EXPECT_EQ(c.tekst, u"Regel 1\nRegel 2");
  // The access key mark goes into the label only; the explanation after the line feed comes
  // through as it was. B and E are both free here, so each label can use its first letter.
  EXPECT_THAT(c.knoppen, ElementsAre(Pair(3601, u"&Brief\nMet de camera"), Pair(3602, u"&Envelop")));
  EXPECT_EQ(c.standaardknop, 3602);
  EXPECT_EQ(c.voetregel, u"Voet");
  EXPECT_EQ(c.pictogram, std::nullopt);

  Dialoog kaal;
  kaal.pictogram = PICTOGRAM_WAARSCHUWING;
  DialoogInstelling k = maak_dialooginstelling(kaal);
  // The 0x10 that the full dialog has on top is absent here, while 0x1008 is there without the
  // description asking for it.
  EXPECT_EQ(k.vlaggen, 0x1008u);
  EXPECT_EQ(k.voetregel, std::nullopt);
  EXPECT_EQ(k.pictogram, 0xFFFF);
  EXPECT_TRUE(k.knoppen.empty());
}

// Each button of the program's own gets a key of its own, clear of the keys
// the system gives Yes, No and Close; a command link carries it in its first
// line.
TEST(Dialoog, KnoppenKrijgenEigenToegangstoetsen) {
  struct Geval {
    const char* waarom;
    std::vector<std::pair<std::string, std::int32_t>> knoppen;
    std::uint32_t gewone_knoppen;
    bool opdrachtknoppen;
    std::vector<std::string> uit;
  };
  // Letters are tried from left to right. In the second case Never cannot have N, which belongs to
  // No, and takes e; Yesterday finds Y reserved and e used, and takes s; Just now loses J to the
  // Dutch Ja and takes u.
  const Geval gevallen[] = {
      {"command links with the same first letter, and an explanation that keeps its ampersand",
       {{"Open a file\nA PDF & more.", 1}, {"Scan\nWith a scanner.", 2}, {"Share\nBy mail.", 3}},
       GEWOON_ANNULEREN, true,
       {"&Open a file\nA PDF & more.", "&Scan\nWith a scanner.", "S&hare\nBy mail."}},
      {"Yes and No (in either language) keep their letters",
       {{"Never", 1}, {"Yesterday", 2}, {"Just now", 3}}, GEWOON_JA | GEWOON_NEE, false,
       {"N&ever", "Ye&sterday", "J&ust now"}},
      {"Close keeps C and S; a marked key that is free stays",
       {{"Copy", 1}, {"Sa&ve", 2}}, GEWOON_SLUITEN, false, {"C&opy", "Sa&ve"}},
      {"a line feed is text in a plain button", {{"Stop\nnow", 1}}, 0, false, {"&Stop\nnow"}},
  };
  for (const auto& g : gevallen) {
    Dialoog d;
    d.knoppen = g.knoppen;
    d.gewone_knoppen = g.gewone_knoppen;
    d.opdrachtknoppen = g.opdrachtknoppen;
    EXPECT_EQ(knoppen_met_toegangstoetsen(d), g.uit) << g.waarom;
  }
}

TEST(Dialoog, HresultAlsHexadecimaal) {
  // The code is printed as its unsigned 32 bits, in lower case and without padding: -1 gives eight
  // times f, while 0x57 stays at two digits.
  EXPECT_EQ(hresult_tekst(static_cast<std::int32_t>(0x80004005)), "0x80004005");
  EXPECT_EQ(hresult_tekst(0x57), "0x57");
  EXPECT_EQ(hresult_tekst(-1), "0xffffffff");
}

TEST(Dialoog, VraagEnMelding) {
  zet_taal_engels(false);
  Dialoog ja = vraag_dialoog("Kop", "Tekst", true);
  EXPECT_EQ(ja.titel, "Quorvel");
  EXPECT_EQ(ja.gewone_knoppen, GEWOON_JA | GEWOON_NEE);
  EXPECT_EQ(ja.standaardknop, KNOP_JA);
  EXPECT_EQ(ja.pictogram, PICTOGRAM_INFORMATIE);
  EXPECT_EQ(vraag_dialoog("Kop", "Tekst", false).standaardknop, KNOP_NEE);

  Dialoog m = melding_dialoog("Kop", "a\r\nb", PICTOGRAM_WAARSCHUWING);
  EXPECT_EQ(m.gewone_knoppen, GEWOON_OK);
  EXPECT_EQ(m.standaardknop, 0);
  EXPECT_EQ(m.tekst, "a\r\nb");
  // Each line feed becomes a space while the carriage return stays, so a message of several lines
  // still fills one log line. An informational message yields no line at all.
  EXPECT_EQ(melding_logregel("Kop", "a\r\nb\nc", PICTOGRAM_WAARSCHUWING), "Melding: Kop | a\r b c");
  EXPECT_EQ(melding_logregel("Kop", "a\nb", PICTOGRAM_INFORMATIE), std::nullopt);
}

TEST(Rondleiding, Paginas) {
  zet_taal_engels(true);
  Dialoog een = rondleiding_pagina(1);
  EXPECT_EQ(een.titel, "Guided tour (1 of 5)");
  EXPECT_EQ(een.kop, "Welcome to Quorvel");
  EXPECT_EQ(een.tekst, tekst("Rondleiding1"));
  EXPECT_THAT(een.knoppen, ElementsAre(Pair("Next", KNOP_VOLGENDE), Pair("Close", KNOP_SLUITEN)));
  EXPECT_EQ(een.standaardknop, KNOP_VOLGENDE);
  EXPECT_EQ(een.gewone_knoppen, 0u);
  EXPECT_EQ(een.pictogram, PICTOGRAM_INFORMATIE);
  EXPECT_FALSE(een.opdrachtknoppen);

  EXPECT_EQ(rondleiding_pagina(3).titel, "Guided tour (3 of 5)");
  EXPECT_THAT(rondleiding_pagina(4).knoppen,
              ElementsAre(Pair("Previous", KNOP_VORIGE), Pair("Next", KNOP_VOLGENDE), Pair("Close", KNOP_SLUITEN)));
  Dialoog vijf = rondleiding_pagina(5);
  EXPECT_EQ(vijf.kop, "Privacy and contact");
  // Get started carries the id KNOP_SLUITEN, so on the last page it ends the tour just as Close
  // does on the earlier ones.
  EXPECT_THAT(vijf.knoppen, ElementsAre(Pair("Previous", KNOP_VORIGE), Pair("Get started", KNOP_SLUITEN)));
  EXPECT_EQ(vijf.standaardknop, KNOP_SLUITEN);

  zet_taal_engels(false);
  EXPECT_EQ(rondleiding_pagina(3).titel, "Rondleiding (3 van 5)");
}

TEST(Rondleiding, Wandeling) {
  struct Geval {
    std::vector<std::int32_t> knoppen;
    std::vector<int> paginas;
  };
  const Geval gevallen[] = {
      {{KNOP_VOLGENDE, KNOP_VOLGENDE, KNOP_VOLGENDE, KNOP_VOLGENDE, KNOP_SLUITEN}, {1, 2, 3, 4, 5}},
      {{KNOP_VOLGENDE, KNOP_VORIGE, KNOP_SLUITEN}, {1, 2, 1}},
      {{KNOP_VOLGENDE, KNOP_VOLGENDE, KNOP_ANNULEREN}, {1, 2, 3}},
      {{KNOP_ANNULEREN}, {1}},
      // Page 5 has no Next; a stray id ends the tour.
      {{KNOP_VOLGENDE, KNOP_VOLGENDE, KNOP_VOLGENDE, KNOP_VOLGENDE, KNOP_VOLGENDE}, {1, 2, 3, 4, 5}},
  };
  zet_taal_engels(true);
  for (const auto& g : gevallen) {
    std::vector<int> gezien;
    std::size_t i = 0;
    // Takes the place of the window: it notes which page it was given and answers with the next
    // button of the case.
    rondleiding_met(nullptr, [&](Venster, const Dialoog& d) {
      // Thirteen characters come before the page number, so index 13 is its digit; this works only
      // while page numbers have one digit.
      gezien.push_back(d.titel[13] - '0');  // "Guided tour (n of 5)"
      // Once the presses run out the answer is Cancel, so a tour that goes on too long shows up as
      // an extra page in gezien instead of reading past the end of the list.
      return i < g.knoppen.size() ? g.knoppen[i++] : KNOP_ANNULEREN;
    });
    EXPECT_EQ(gezien, g.paginas);
  }
  // Pages count from 1, so 0 means there is no page to go to.
  EXPECT_EQ(rondleiding_volgende(1, KNOP_VORIGE), 0);
}
