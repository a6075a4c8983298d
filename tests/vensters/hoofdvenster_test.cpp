// The portable rules of the main window: language, theme value, start-up
// plan, the tiles' Alt keys, web addresses and the small texts it composes.
#include <gtest/gtest.h>

#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"
#include "vensters/hoofdvenster.h"

// The language comes from the low ten bits of a Windows language identifier: 0x0413 and 0x0813
// both leave 0x013 and give "nl". 0x0462 leaves 0x062 and counts as Dutch too, while 0x0407 falls
// through to "en".
TEST(Taal, SysteemRunEnInstelling) {
  EXPECT_EQ(taal_van_systeem(0x0413), "nl");
  EXPECT_EQ(taal_van_systeem(0x0813), "nl");
  EXPECT_EQ(taal_van_systeem(0x0462), "nl");
  EXPECT_EQ(taal_van_systeem(0x0409), "en");
  EXPECT_EQ(taal_van_systeem(0x0407), "en");
  // The first argument wins when present, then the second; with neither, the answer is "nl".
  EXPECT_EQ(taal_van_run("en", "nl"), "en");
  EXPECT_EQ(taal_van_run(std::nullopt, "en"), "en");
  EXPECT_EQ(taal_van_run(std::nullopt, std::nullopt), "nl");
  // The comparison is exact: capitals or a region suffix make the value not English.
  EXPECT_TRUE(is_engels("en"));
  EXPECT_FALSE(is_engels("EN"));
  EXPECT_FALSE(is_engels("en-GB"));
}

TEST(Taal, InstellenBewaartAlleenAlsHijOntbreekt) {
  TijdelijkeGegevensmap map;
  laad_instellingen();
  // Nothing is saved yet, so the language follows from the system's identifier and is written to
  // the settings.
  stel_taal_in({}, 0x0409);
  EXPECT_EQ(lees_instelling("taal"), "en");
  EXPECT_TRUE(taal_engels());
  // "--taal" holds for this run only.
  Startopties opties;
  opties.taal = "nl";
  // The saved "en" must survive this call, though both the option and the system's identifier are
  // Dutch.
  stel_taal_in(opties, 0x0413);
  EXPECT_EQ(lees_instelling("taal"), "en");
  EXPECT_FALSE(taal_engels());
  // The language is state of the whole process. A failed EXPECT does not end the test, so this
  // line gives later tests Dutch even then.
  zet_taal_engels(false);
}

TEST(Thema, Waarde) {
  EXPECT_EQ(themawaarde("donker", "licht"), "donker");
  EXPECT_EQ(themawaarde(std::nullopt, "licht"), "licht");
  EXPECT_EQ(themawaarde(std::nullopt, std::nullopt), "automatisch");
}

TEST(Opstart, Plan) {
  Startopties gewoon;
  gewoon.document = "brief.pdf";
  // First start: tour, set-up, reminders, update check, then the document.
  Opstartplan eerst = plan_opstart(gewoon, {.eerste_start = true});
  EXPECT_TRUE(eerst.rondleiding && eerst.zet_laatste_versie && eerst.apparaten && eerst.herinneringen &&
              eerst.updatecontrole);
  EXPECT_FALSE(eerst.wat_is_nieuw || eerst.schermafbeelding_timer);
  EXPECT_EQ(eerst.document, "brief.pdf");

  // An older version than VERSIE with the tour done: the news is shown, counted from the stored
  // version, and the steps already done or switched off stay out.
  Opstartstand bekend{.rondleiding_gehad = true, .laatste_versie = "0.0.0.16", .apparaten_gezocht = true,
                      .updates_bij_start = false};
  Opstartplan nieuw = plan_opstart(gewoon, bekend);
  EXPECT_FALSE(nieuw.rondleiding || nieuw.apparaten || nieuw.updatecontrole);
  EXPECT_TRUE(nieuw.wat_is_nieuw);
  EXPECT_EQ(nieuw.wijzigingen_sinds_versie, "0.0.0.16");
  bekend.laatste_versie = std::string(VERSIE);
  bekend.updates_bij_start = true;
  Opstartplan zelfde = plan_opstart(gewoon, bekend);
  // With the stored version equal to VERSIE there is no news to show and nothing to store again.
  EXPECT_FALSE(zelfde.wat_is_nieuw || zelfde.zet_laatste_versie);
  EXPECT_TRUE(zelfde.updatecontrole && zelfde.herinneringen);
  // The tour not yet had: the tour, even when the version is current.
  bekend.rondleiding_gehad = false;
  EXPECT_TRUE(plan_opstart(gewoon, bekend).rondleiding);
  // No previous version: the changes since 0.0.0.0.
  Opstartplan geen = plan_opstart(gewoon, {.rondleiding_gehad = true});
  EXPECT_EQ(geen.wijzigingen_sinds_versie, "0.0.0.0");

  // Screenshot and demo skip everything but the document.
  Startopties foto = gewoon;
  foto.schermafbeelding = "s.bmp";
  // A first start would otherwise switch on the tour and the rest, so their absence here comes
  // from the option alone.
  Opstartplan f = plan_opstart(foto, {.eerste_start = true});
  EXPECT_TRUE(f.schermafbeelding_timer);
  EXPECT_FALSE(f.rondleiding || f.apparaten || f.herinneringen || f.updatecontrole);
  EXPECT_EQ(f.document, "brief.pdf");
  Startopties demo = gewoon;
  demo.demo = true;
  Opstartplan d = plan_opstart(demo, {.eerste_start = true});
  EXPECT_FALSE(d.schermafbeelding_timer || d.rondleiding || d.herinneringen || d.updatecontrole);
  EXPECT_EQ(d.document, "brief.pdf");
}

// The result is the tile's control id: 11 when the key matches the letter after "&" in the first
// text, 12 for the second, 0 for neither.
TEST(Tegels, AltToetsen) {
  EXPECT_EQ(tegel_voor_toets('r', "&Read and fill in", "&Check"), 11);
  EXPECT_EQ(tegel_voor_toets('R', "&Read and fill in", "&Check"), 11);
  EXPECT_EQ(tegel_voor_toets('c', "&Read and fill in", "&Check"), 12);
  EXPECT_EQ(tegel_voor_toets('l', "&Lezen en invullen", "&Controleren"), 11);
  EXPECT_EQ(tegel_voor_toets('C', "&Lezen en invullen", "&Controleren"), 12);
  EXPECT_EQ(tegel_voor_toets('x', "&Lezen en invullen", "&Controleren"), 0);
  // Only A-Z fold; a surrogate half is no character.
  EXPECT_EQ(tegel_voor_toets(0xC9, "&\xC3\xA9t", "&C"), 0);
  // The bytes C3 A9 are U+00E9, so only 0xE9 matches; its capital 0xC9 above does not. The next
  // text starts with U+1F600, whose first UTF-16 half is 0xD83D, and that half alone must not
  // match.
  EXPECT_EQ(tegel_voor_toets(0xE9, "&\xC3\xA9t", "&C"), 11);
  EXPECT_EQ(tegel_voor_toets(0xD83D, "&\xF0\x9F\x98\x80", "&C"), 0);
  EXPECT_EQ(mnemonic("zonder"), std::nullopt);
  // An "&" with nothing after it marks no key.
  EXPECT_EQ(mnemonic("eind&"), std::nullopt);
}

TEST(Webadres, Gevallen) {
  EXPECT_EQ(webadres_uit("  voorbeeld.nl "), "https://voorbeeld.nl");
  EXPECT_EQ(webadres_uit("http://voorbeeld.nl"), "http://voorbeeld.nl");
  EXPECT_EQ(webadres_uit("x://y"), "x://y");
  EXPECT_EQ(webadres_uit("https://"), std::nullopt);
  // Spaces are trimmed before the test for an empty address, so a bare scheme between spaces is
  // refused too.
  EXPECT_EQ(webadres_uit(" https:// "), std::nullopt);
  EXPECT_EQ(webadres_uit("   "), std::nullopt);
}

TEST(Hoofdvenster, KleineTeksten) {
  EXPECT_EQ(installatie_parameters(true), "/SILENT /SUPPRESSMSGBOXES /NORESTART /CLOSEAPPLICATIONS /LANG=english");
  EXPECT_EQ(installatie_parameters(false), "/SILENT /SUPPRESSMSGBOXES /NORESTART /CLOSEAPPLICATIONS /LANG=dutch");
  EXPECT_EQ(gigabytes_tekst(0.04), "0.0");
  // 3.25 is exact in binary, so it is a true tie and goes to the even digit, 3.2; 3.26 lies above
  // the tie and gives 3.3.
  EXPECT_EQ(gigabytes_tekst(3.25), "3.2");
  EXPECT_EQ(gigabytes_tekst(3.26), "3.3");
  EXPECT_EQ(datumtekst({2026, 3, 4, 5, 6, 7}), "2026-03-04");
  EXPECT_EQ(maker_mailtekst("Hoi"), "Hoi\r\n\r\n---\r\nQuorvel " + std::string(VERSIE));
  EXPECT_EQ(logboek_mailtekst("T", "Windows 10"), "T\r\n\r\n---\r\nQuorvel " + std::string(VERSIE) + "\r\nWindows 10");
}

// The message about a file kept aside names whose file it was, by the name
// the user knows, and the full path of the copy.
TEST(Hoofdvenster, OpzijMelding) {
  // The expected texts below are English, and the message follows the language of the process.
  zet_taal_engels(true);
  // The ending ".kapot", with or without a number such as "-12", is taken off before the name is
  // looked up. A name not in the list is shown as the file name that remains.
  const std::pair<const char*, const char*> gevallen[] = {
      {"mijn-post.dat.kapot", "\"My post\""},         {"herinneringen.dat.kapot-2", "\"Reminders\""},
      {"mijn-gegevens.dat.kapot", "\"My details\""},  {"handtekening.dat.kapot-12", "\"My signature\""},
      {"instellingen.txt.kapot", "\"Settings\""},     {"onbekend.dat.kapot", "\"onbekend.dat\""},
  };
  for (const auto& [naam, wiens] : gevallen) {
    const fs::path kopie = fs::path("gegevens") / naam;
    const std::string m = opzij_melding(kopie);
    EXPECT_TRUE(m.starts_with(std::string("Quorvel could not read the file of ") + wiens + ".")) << m;
    EXPECT_NE(m.find(" as " + pad_tekst(kopie) + ","), std::string::npos) << m;
  }
  zet_taal_engels(false);
}
