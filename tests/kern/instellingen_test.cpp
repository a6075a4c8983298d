/*
 * Checks the settings from their text format up to two processes saving at once. The first tests
 * turn text into an Instellingen map and back without touching the disk. The later ones work in a
 * TijdelijkeGegevensmap, where laad_instellingen fills the values in memory, zet_instelling saves
 * them and op_schijf reads the file afresh, so that memory and disk can be compared. The calls
 * take no object, so the values in memory are shared by the whole process, and the tests load
 * before they read them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kern/instellingen.h"
#include "kern/slotbestand.h"
#include "kern/utf8.h"
#include "tests/hulp/testhulp.h"

namespace {

// A file that cannot be read gives a text that no test here expects, so a comparison fails with a
// clear message.
std::string lees(const fs::path& p) { return lees_bestand(p).value_or("<ontbreekt>"); }

// The settings file as another process would read it now.
Instellingen op_schijf() { return lees_instellingentekst(lees(instellingen_map() / "instellingen.txt")); }

}  // namespace

// Byte order marks at the start are skipped, even two in a row, and both CRLF and a bare LF end a
// line. The first " = " splits key from value, so "a = b = c" gives key "a" with value "b = c".
TEST(Instellingentekst, LeestRegels) {
  auto w = lees_instellingentekst(
      "\xEF\xBB\xBF\xEF\xBB\xBF# Quorvel - instellingen\r\n"
      "taal = en\r\n"
      "a = b = c\r\n"
      "zonder=spaties\r\n"
      "  thema   =   donker  \r\n"
      "dubbel = een\r\n"
      "dubbel = twee\n"
      "laatste = zonder regeleinde");
  // "zonder" is absent because its line has no blanks around the equals sign. Of the two "dubbel"
  // lines the later one wins, and the last line counts without a line end.
  Instellingen verwacht = {{"taal", "en"}, {"a", "b = c"}, {"thema", "donker"}, {"dubbel", "twee"},
                           {"laatste", "zonder regeleinde"}};
  EXPECT_EQ(w, verwacht);
}

TEST(Instellingentekst, SchrijftInSleutelvolgordeMetKopEnCrLf) {
  Instellingen w = {{"taal", "nl"}, {"laatste_map", "C:\\brieven"}, {"apparaten_gezocht", "ja"}};
  EXPECT_EQ(maak_instellingentekst(w),
            "\xEF\xBB\xBF# Quorvel - instellingen\r\n"
            "apparaten_gezocht = ja\r\n"
            "laatste_map = C:\\brieven\r\n"
            "taal = nl\r\n");
}

// CR and LF each become one space, hence the two spaces after "Kantoor". Written as they are, they
// would start a new line that reads back as the key "taal".
TEST(Instellingentekst, RegeleindenInWaardenWordenSpaties) {
  Instellingen w = {{"scanner", "Kantoor\r\ntaal = en"}};
  std::string tekst = maak_instellingentekst(w);
  EXPECT_EQ(tekst, "\xEF\xBB\xBF# Quorvel - instellingen\r\nscanner = Kantoor  taal = en\r\n");
  EXPECT_EQ(lees_instellingentekst(tekst).count("taal"), 0u);
}

TEST(Instellingen, EersteStartEnBewaren) {
  TijdelijkeGegevensmap tijdelijk;
  EXPECT_EQ(instellingen_map(), tijdelijk.gegevens());
  laad_instellingen();
  EXPECT_TRUE(eerste_start());
  EXPECT_EQ(lees_instelling("taal"), std::nullopt);

  zet_instelling("taal", "en");
  fs::path bestand = tijdelijk.gegevens() / "instellingen.txt";
  EXPECT_EQ(lees(bestand), "\xEF\xBB\xBF# Quorvel - instellingen\r\ntaal = en\r\n");
  // The first save finds no earlier file, so there is nothing to keep as the previous copy.
  EXPECT_FALSE(fs::exists(tijdelijk.gegevens() / "instellingen.txt.vorige"));

  // The second save keeps the file as it was before, so ".vorige" runs one save behind and lacks
  // "thema".
  zet_instelling("thema", " donker ");
  EXPECT_EQ(lees(tijdelijk.gegevens() / "instellingen.txt.vorige"),
            "\xEF\xBB\xBF# Quorvel - instellingen\r\ntaal = en\r\n");
  // Blanks stay until the next start.
  EXPECT_EQ(lees_instelling("thema"), " donker ");
  // Loading again stands for a restart: the values now come from the file, and reading trims the
  // blanks around "donker".
  laad_instellingen();
  EXPECT_FALSE(eerste_start());
  EXPECT_EQ(lees_instelling("thema"), "donker");
  EXPECT_EQ(lees_instelling("taal"), "en");
}

TEST(Instellingen, ValtTerugOpVorigeKopie) {
  struct Geval {
    const char* naam;
    std::string inhoud;  // of instellingen.txt; empty: make it a folder
  };
  // Both rows leave an instellingen.txt that exists but cannot be read as settings: 17 * 1024 *
  // 1024 is 17,825,792 bytes, and a folder has no contents to read.
  const Geval gevallen[] = {
      {"te groot", std::string(17 * 1024 * 1024, 'x')},
      {"map in plaats van bestand", ""},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TijdelijkeGegevensmap tijdelijk;
    maak_mappen(tijdelijk.gegevens());
    if (g.inhoud.empty()) fs::create_directories(tijdelijk.gegevens() / "instellingen.txt");
    else ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "instellingen.txt", g.inhoud));
    ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "instellingen.txt.vorige", "taal = nl\r\n"));
    laad_instellingen();
    EXPECT_EQ(lees_instelling("taal"), "nl");

    // With the previous copy gone as well, the load counts as a first start. It must also drop the
    // "nl" of the load before, or old values would live on in memory.
    fs::remove(tijdelijk.gegevens() / "instellingen.txt.vorige");
    laad_instellingen();
    EXPECT_TRUE(eerste_start());
    EXPECT_EQ(lees_instelling("taal"), std::nullopt);
  }
}

TEST(Instellingen, AfgebrokenSchrijvenLaatWaardenHeel) {
  TijdelijkeGegevensmap tijdelijk;
  maak_mappen(tijdelijk.gegevens());
  // A save cut short: the new file stays behind, the settings file is whole.
  ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "instellingen.txt", "taal = en\r\n"));
  // The cut-off text is itself a well-formed line, so a load that took the ".nieuw" file would
  // give "n" instead of "en".
  ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "instellingen.txt.nieuw", "taal = n"));
  laad_instellingen();
  EXPECT_EQ(lees_instelling("taal"), "en");
  // The next save has to get past the leftover file and use up its name; the load after it shows
  // that "taal" came through that save.
  zet_instelling("thema", "licht");
  EXPECT_FALSE(fs::exists(tijdelijk.gegevens() / "instellingen.txt.nieuw"));
  laad_instellingen();
  EXPECT_EQ(lees_instelling("taal"), "en");
}

TEST(Instellingen, ReuzenbestandTeltAlsOnleesbaar) {
  TijdelijkeGegevensmap tijdelijk;
  maak_mappen(tijdelijk.gegevens());
  // The text holds no " = ", so reading it would give no settings at all; the "en" expected below
  // can only come from ".vorige".
  std::string groot(17 * 1024 * 1024, 'x');
  ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "instellingen.txt", groot));
  ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "instellingen.txt.vorige", "taal = en\r\n"));
  laad_instellingen();
  EXPECT_EQ(lees_instelling("taal"), "en");
}

TEST(Instellingen, ZonderAppdataInDeTijdelijkeMap) {
  TijdelijkeGegevensmap tijdelijk;
  // An empty APPDATA counts as none, and the settings folder then lies in the temporary folder.
  zet_omgeving("APPDATA", "");
  EXPECT_EQ(instellingen_map(), tijdelijke_map() / "Quorvel");
}

// A settings file that is not valid UTF-8 is kept aside and ".vorige"
// serves, and is still there after the next save; only without ".vorige" is
// the file read, a stray invalid byte costing its own line a U+FFFD.
TEST(Instellingen, OngeldigeUtf8) {
  // A fixed seed gives the same 3000 bytes on every run, so a failure can be repeated.
  std::mt19937 r(11);
  std::string rommel(3000, '\0');
  for (char& c : rommel) c = static_cast<char>(r());
  // Guards the premise of the first row: were these bytes valid UTF-8, the test would not reach
  // the path it is about.
  ASSERT_FALSE(utf8::is_geldig(rommel));
  // The byte 0xFF occurs nowhere in valid UTF-8, so this one byte makes the whole file invalid
  // while the lines around it stay readable.
  const std::string verdwaald = "\xEF\xBB\xBFtaal = en\r\nthema = don\xFFker\r\nlaatste_map = C:\\brieven\r\n";
  const std::string vorige = "\xEF\xBB\xBF# Quorvel - instellingen\r\ntaal = nl\r\nthema = licht\r\n";
  struct Geval {
    const char* wat;
    std::string bestand;
    std::optional<std::string> vorige;
    Instellingen verwacht;
  };
  // The second and third rows hold the same file and differ only in the previous copy. With it the
  // values are "nl" and "licht"; without it the damaged file itself is read, and "thema" gets EF
  // BF BD, which is U+FFFD, in place of the bad byte.
  const Geval gevallen[] = {
      {"rommel, goede vorige", rommel, vorige, {{"taal", "nl"}, {"thema", "licht"}}},
      {"verdwaalde byte, goede vorige", verdwaald, vorige, {{"taal", "nl"}, {"thema", "licht"}}},
      {"verdwaalde byte zonder vorige",
       verdwaald,
       std::nullopt,
       {{"taal", "en"}, {"thema", "don\xEF\xBF\xBDker"}, {"laatste_map", "C:\\brieven"}}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.wat);
    TijdelijkeGegevensmap tijdelijk;
    maak_mappen(tijdelijk.gegevens());
    const fs::path bestand = tijdelijk.gegevens() / "instellingen.txt";
    ASSERT_TRUE(schrijf_bestand(bestand, g.bestand));
    if (g.vorige) ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "instellingen.txt.vorige", *g.vorige));
    laad_instellingen();
    EXPECT_FALSE(eerste_start());
    for (const auto& [sleutel, waarde] : g.verwacht) EXPECT_EQ(lees_instelling(sleutel), waarde) << sleutel;
    // The save must start from the values that were loaded, whichever file they came from, and add
    // just this key.
    zet_instelling("tekstgrootte", "14");
    Instellingen verwacht = g.verwacht;
    verwacht["tekstgrootte"] = "14";
    EXPECT_EQ(op_schijf(), verwacht);
    // The copy set aside holds the original bytes, not the repaired text, so nothing of the
    // damaged file is lost.
    EXPECT_EQ(lees(tijdelijk.gegevens() / "instellingen.txt.kapot"), g.bestand);
    // An ordinary save puts the old instellingen.txt in the place of ".vorige". Here that would
    // replace the good copy with the damaged one.
    if (g.vorige) EXPECT_EQ(lees(tijdelijk.gegevens() / "instellingen.txt.vorige"), *g.vorige);
  }
}

// A settings file that cannot be read is kept beside before anything is
// written, and stays there save after save; the previous copy serves.
TEST(Instellingen, OnleesbaarBestandBlijftBewaard) {
  TijdelijkeGegevensmap tijdelijk;
  maak_mappen(tijdelijk.gegevens());
  const fs::path bestand = tijdelijk.gegevens() / "instellingen.txt";
  // The file opens with a readable "taal = en", so getting "nl" below shows that no part of it was
  // used.
  std::string groot = "taal = en\r\n" + std::string(17 * 1024 * 1024, 'x');
  ASSERT_TRUE(schrijf_bestand(bestand, groot));
  ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "instellingen.txt.vorige", "taal = nl\r\n"));
  // An earlier damaged file is not overwritten either.
  ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "instellingen.txt.kapot", "ouder"));
  laad_instellingen();
  EXPECT_EQ(lees_instelling("taal"), "nl");
  // Three saves, because one would not show that later ones leave the kept file alone. The name
  // ".kapot" is taken, so the file has to go to ".kapot-2".
  for (const char* thema : {"licht", "donker", "hoog contrast"}) zet_instelling("thema", thema);
  EXPECT_EQ(lees(tijdelijk.gegevens() / "instellingen.txt.kapot-2"), groot);
  EXPECT_EQ(lees(tijdelijk.gegevens() / "instellingen.txt.kapot"), "ouder");
  EXPECT_EQ(op_schijf(), (Instellingen{{"taal", "nl"}, {"thema", "hoog contrast"}}));
  auto log = lees(tijdelijk.gegevens() / "logboek.txt");
  EXPECT_NE(log.find("Instellingen: onleesbaar bestand bewaard als instellingen.txt.kapot-2"), std::string::npos) << log;
}

// Keys that another process saved after this one loaded are kept when this
// one saves, and this process sees them from then on.
TEST(Instellingen, SleutelsVanEenAnderProcesBlijven) {
  TijdelijkeGegevensmap tijdelijk;
  laad_instellingen();
  zet_instelling("taal", "nl");
  // Written around zet_instelling, so this process does not know of the new key, just as when
  // another process had saved it.
  ASSERT_TRUE(schrijf_bestand(tijdelijk.gegevens() / "instellingen.txt",
                              maak_instellingentekst({{"taal", "nl"}, {"volgende_herinnering", "09:00"}})));
  // The save has to read the file again and add its key to what is there. Writing out only the
  // values in memory would lose "volgende_herinnering".
  zet_instelling("thema", "donker");
  EXPECT_EQ(op_schijf(), (Instellingen{{"taal", "nl"}, {"thema", "donker"}, {"volgende_herinnering", "09:00"}}));
  EXPECT_EQ(lees_instelling("volgende_herinnering"), "09:00");
  // No temporary file is left behind.
  for (const auto& i : fs::directory_iterator(tijdelijk.gegevens()))
    EXPECT_EQ(pad_tekst(i.path().filename()).find(".nieuw"), std::string::npos) << pad_tekst(i.path().filename());
}

// The child of the test below: saves its own keys one by one, and checks
// after every save that the file holds all of them whole.
TEST(InstellingenKind, SchrijftSleutels) {
  auto voorvoegsel = omgevingsvariabele("QUORVEL_KIND_SLEUTELS");
  // In an ordinary run the variable is not set and the test skips itself; the parent test sets it
  // to the prefix for this child's keys.
  if (!voorvoegsel) GTEST_SKIP() << "alleen als kindproces";
  laad_instellingen();
  for (int i = 0; i < 150; ++i) {
    // With prefix "a" the keys run from "a0" to "a149" and the values from "waarde 0" to "waarde
    // 149", so the two children never write the same key.
    zet_instelling(*voorvoegsel + std::to_string(i), "waarde " + std::to_string(i));
    // Read while the other child is not saving: between a save's two
    // renames the file is briefly away (it has just become the previous copy).
    auto slot = neem_slot(instellingen_map() / "instellingen.txt.slot");
    ASSERT_TRUE(slot) << slot.error();
    auto schijf = op_schijf();
    // Let go as soon as the file is read, so the other child need not wait for the checks below or
    // for the next save.
    slot->reset();
    // After save i all i + 1 keys so far must be there, 11,325 checks in all. A key lost halfway
    // is caught at once, and the failed test makes the child end with a nonzero code.
    for (int j = 0; j <= i; ++j) ASSERT_EQ(schijf.count(*voorvoegsel + std::to_string(j)), 1u) << i << " " << j;
  }
}

// Two processes that save at the same time lose none of each other's keys.
TEST(Instellingen, TweeProcessenTegelijk) {
  TijdelijkeGegevensmap tijdelijk;
  maak_mappen(tijdelijk.gegevens());
  std::vector<std::unique_ptr<Kindproces>> kinderen;
  for (const char* voorvoegsel : {"a", "b"}) {
    // Set before the child is made, since a process gets its environment when it starts; each
    // child thus sees its own prefix.
    zet_omgeving("QUORVEL_KIND_SLEUTELS", voorvoegsel);
    // The filter keeps the child to that one test. Without it the child would run this test too
    // and start children of its own.
    kinderen.push_back(std::make_unique<Kindproces>(
        std::vector<std::string>{"--gtest_filter=InstellingenKind.SchrijftSleutels"}));
  }
  zet_omgeving("QUORVEL_KIND_SLEUTELS", "");
  // A skipped test also ends with code 0, so this alone does not prove that the children saved
  // anything; the count below does.
  for (auto& k : kinderen) EXPECT_EQ(k->wacht(240), 0);
  auto schijf = op_schijf();
  // Two prefixes times 150 keys. The folder starts without a settings file, so no other key can
  // add to the count.
  EXPECT_EQ(schijf.size(), 300u);
  for (const char* voorvoegsel : {"a", "b"})
    for (int i = 0; i < 150; ++i) EXPECT_EQ(schijf[voorvoegsel + std::to_string(i)], "waarde " + std::to_string(i));
}

TEST(Instellingen, JaNeeMetWaardeVoorOntbrekend) {
  TijdelijkeGegevensmap map;
  laad_instellingen();
  struct Geval {
    std::optional<std::string> opgeslagen;
    bool ontbreekt, verwacht;
  };
  // The default counts only when the key is absent. A stored value is true for exactly "ja": "Ja"
  // and the empty text give false even where the default is true.
  const Geval gevallen[] = {
      {std::nullopt, true, true}, {std::nullopt, false, false}, {"ja", false, true},   {"nee", true, false},
      {"Ja", true, false},        {"", true, false},            {" ja", false, false},
  };
  for (const auto& g : gevallen) {
    if (g.opgeslagen) zet_instelling("proef_ja_nee", *g.opgeslagen);
    // Rows without a stored value use a key that is never written, because "proef_ja_nee" keeps
    // its value from one row to the next.
    const std::string sleutel = g.opgeslagen ? "proef_ja_nee" : "proef_ontbreekt";
    EXPECT_EQ(lees_ja_nee(sleutel, g.ontbreekt), g.verwacht) << g.opgeslagen.value_or("-");
  }
  zet_ja_nee("proef_ja_nee", true);
  EXPECT_EQ(lees_instelling("proef_ja_nee"), "ja");
  zet_ja_nee("proef_ja_nee", false);
  EXPECT_EQ(lees_instelling("proef_ja_nee"), "nee");
  // The file keeps the words.
  EXPECT_NE(lees(map.gegevens() / "instellingen.txt").find("proef_ja_nee = nee\r\n"), std::string::npos);
}

TEST(Instellingen, GetallenEnTekst) {
  // A number is one optional sign and then digits up to the very end, so blanks, a point or an
  // exponent give no number. Both ends of the 64-bit range still fit; one above the largest gives
  // none instead of wrapping round.
  const std::pair<std::string_view, std::optional<std::int64_t>> gevallen[] = {
      {"14", 14},
      {"+20", 20},
      {"-5", -5},
      {"007", 7},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {" 14", std::nullopt},
      {"14 ", std::nullopt},
      {"14.5", std::nullopt},
      {"1e3", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const auto& [tekst, verwacht] : gevallen) EXPECT_EQ(getal_uit(tekst), verwacht) << tekst;

  TijdelijkeGegevensmap map;
  laad_instellingen();
  // An absent key gives no number, while lees_tekst gives the empty text or the default passed to
  // it.
  EXPECT_EQ(lees_getal(INSTELLING_TEKSTGROOTTE), std::nullopt);
  EXPECT_EQ(lees_tekst(INSTELLING_THEMA), "");
  EXPECT_EQ(lees_tekst(INSTELLING_THEMA, "automatisch"), "automatisch");
  zet_instelling(INSTELLING_TEKSTGROOTTE, "18");
  zet_instelling(INSTELLING_THEMA, "donker");
  EXPECT_EQ(lees_getal(INSTELLING_TEKSTGROOTTE), 18);
  EXPECT_EQ(lees_tekst(INSTELLING_THEMA, "automatisch"), "donker");
}
