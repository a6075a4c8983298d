#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "kern/mail.h"
#include "kern/teksten.h"
#include "tests/hulp/omgeving.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;

namespace {

// What the fallback asked of the window module.
struct Vensterverslag {
  // The answer nep_klembord gives; a test sets it to false to play a clipboard that fails.
  bool klembord_lukt = true;
  std::vector<std::string> stappen;
};
// The hooks are plain functions and reach the running test's record through this pointer. It is
// set only between SetUp and TearDown, so they must not be called outside a test.
Vensterverslag* verslag = nullptr;

bool nep_klembord(void*, const fs::path& bestand) {
  verslag->stappen.push_back("klembord " + pad_tekst(bestand.filename()));
  return verslag->klembord_lukt;
}
void nep_shell(void*, std::string_view adres) { verslag->stappen.push_back("shell " + std::string(adres)); }
void nep_melding(void*, std::string_view kop, std::string_view tekst, bool waarschuwing) {
  verslag->stappen.push_back(std::string(waarschuwing ? "waarschuwing " : "melding ") + std::string(kop) + " | " +
                             std::string(tekst));
}

// The order of the members matters: bestand is built from gegevens.map(), so gegevens has to come
// first.
struct Mailproef : ::testing::Test {
  TijdelijkeGegevensmap gegevens;
  Vensterverslag v;
  fs::path bestand = gegevens.map() / "brief aan de gemeente.pdf";
  void SetUp() override {
    verslag = &v;
    zet_mail_vensterhulp({&nep_klembord, &nep_shell, &nep_melding});
    // The tests compare whole texts, so the language is fixed here and not left to an earlier
    // test.
    zet_taal_engels(false);
    ASSERT_TRUE(schrijf_bestand(bestand, "%PDF"));
  }
  void TearDown() override {
    // Takes the hooks out before v disappears; a later call would otherwise write through a
    // pointer that no longer holds.
    zet_mail_vensterhulp({});
    verslag = nullptr;
  }
  std::string logboek() { return lees_bestand(gegevens.gegevens() / "logboek.txt").value_or(""); }
};

}  // namespace

// Letters and - _ . ~ stay; other characters are encoded byte by byte in UTF-8, so the two bytes
// of the accented e give %C3%A9. A space becomes %20, not a plus sign.
TEST(MailLink, OnderwerpProcentGecodeerd) {
  EXPECT_EQ(mail_link("Brief & rekening"), "mailto:?subject=Brief%20%26%20rekening");
  EXPECT_EQ(mail_link("caf\xC3\xA9 a-b_c.d~e"), "mailto:?subject=caf%C3%A9%20a-b_c.d~e");
  EXPECT_EQ(mail_link("?=#/"), "mailto:?subject=%3F%3D%23%2F");
  EXPECT_EQ(mail_link(""), "mailto:?subject=");
}

TEST_F(Mailproef, ZonderMapiNaarHetKlembord) {
  // The user still needs the file: not taken.
  EXPECT_FALSE(mail_bestand_via(gegevens.map() / "ontbreekt" / "mapi32.dll", nullptr, bestand, "Brief & rekening"));
  EXPECT_THAT(logboek(), HasSubstr("Mailen via MAPI lukte niet (1); bestand op het klembord."));
  ASSERT_EQ(v.stappen.size(), 3u);
  // The order counts: the file is on the clipboard before the mail window opens, ready to paste,
  // and the message that explains it comes last.
  EXPECT_EQ(v.stappen[0], "klembord brief aan de gemeente.pdf");
  EXPECT_EQ(v.stappen[1], "shell mailto:?subject=Brief%20%26%20rekening");
  EXPECT_EQ(v.stappen[2], "melding " + tekst("MailKlembord") + " | " +
                              tekst_met("MailKlembordTekst", {"brief aan de gemeente.pdf"}));
}

TEST_F(Mailproef, KlembordMisluktGeeftWaarschuwingMetPad) {
  v.klembord_lukt = false;
  EXPECT_FALSE(mail_bestand_via(gegevens.map() / "ontbreekt" / "mapi32.dll", nullptr, bestand, "Onderwerp"));
  // Without the file on the clipboard an empty mail is no use, so no link is opened. The warning
  // gives the full path instead of the name, so the user can find the file.
  ASSERT_EQ(v.stappen.size(), 2u);
  EXPECT_EQ(v.stappen[1], "waarschuwing " + tekst("MailMislukt") + " | " +
                              tekst_met("MailMisluktTekst", {pad_tekst(bestand)}));
}

TEST_F(Mailproef, BibliotheekAlleenMetVolledigPad) {
  // A bare name is refused even where such a library exists, since the system's search order would
  // then decide which one gets loaded.
  EXPECT_EQ(mapi_mail_via("mapi32.dll", nullptr, bestand, "x", std::nullopt, "").error(), MAPI_GEEN_BIBLIOTHEEK);
  EXPECT_EQ(mapi_mail_via({}, nullptr, bestand, "x", std::nullopt, "").error(), MAPI_GEEN_BIBLIOTHEEK);
}

#ifdef _WIN32
TEST_F(Mailproef, MapiKrijgtBerichtEnBijlage) {
  fs::path opname = gegevens.map() / "mapi.txt";
  zet_omgeving("QUORVEL_NEP_MAPI_VERSLAG", pad_tekst(opname));
  EXPECT_EQ(mapi_bibliotheek().filename(), pad("mapi32.dll"));
  EXPECT_TRUE(mapi_bibliotheek().is_absolute());

  struct Geval {
    const char* code;
    bool gelukt;
  };
  // Code 1 means the user closed the compose window, which counts as handled just like 0. Code 26
  // is a failure and comes back unchanged as the error.
  for (Geval g : {Geval{"0", true}, Geval{"1", true}, Geval{"26", false}}) {
    SCOPED_TRACE(g.code);
    zet_omgeving("QUORVEL_NEP_MAPI_CODE", g.code);
    // The window handle 0x1234 is 4660 in decimal, the value looked for in the record below.
    auto r = mapi_mail_via(pad(NEP_MAPI), reinterpret_cast<void*>(0x1234), bestand, "Vraag over Quorvel \xC3\xA9",
                           std::string_view("maker@voorbeeld.nl"), "Hallo");
    EXPECT_EQ(r.has_value(), g.gelukt);
    if (!g.gelukt) {
      EXPECT_EQ(r.error(), 26u);
    }
  }
  std::string o = lees_bestand(opname).value_or("");
  EXPECT_THAT(o, HasSubstr("functie=MAPISendMailW\nsessie=0\nvenster=4660\nvlaggen=9\ngereserveerd=0\n"));
  EXPECT_THAT(o, HasSubstr("onderwerp=Vraag over Quorvel \xC3\xA9\ntekst=Hallo\nsoort=(null)\nvan=(null)\n"));
  EXPECT_THAT(o, HasSubstr("aantal_ontvangers=1\naantal_bijlagen=1\n"));
  EXPECT_THAT(o, HasSubstr("ontvanger=1|maker@voorbeeld.nl|SMTP:maker@voorbeeld.nl\n"));
  // 4294967295 is -1 in 32 bits, which in MAPI says that the attachment has no set place in the
  // text.
  EXPECT_THAT(o, HasSubstr("bijlage=4294967295|" + pad_tekst(bestand) + "|brief aan de gemeente.pdf|(null)\n"));

  // Without recipient and body: no recipient list, no note text.
  zet_omgeving("QUORVEL_NEP_MAPI_CODE", "0");
  ASSERT_TRUE(mapi_mail_via(pad(NEP_MAPI), nullptr, gegevens.map(), "x", std::nullopt, ""));
  o = lees_bestand(opname).value_or("");
  EXPECT_THAT(o, HasSubstr("tekst=(null)\n"));
  EXPECT_THAT(o, HasSubstr("aantal_ontvangers=0\n"));
  // A library that loads but lacks the function gives a different error from one that is not
  // found.
  EXPECT_EQ(mapi_mail_via(pad(NEP_ZONDER_MAPI), nullptr, bestand, "x", std::nullopt, "").error(), MAPI_GEEN_FUNCTIE);
}

TEST_F(Mailproef, MailBestandViaMapiOfTerugval) {
  zet_omgeving("QUORVEL_NEP_MAPI_VERSLAG", pad_tekst(gegevens.map() / "mapi.txt"));
  zet_omgeving("QUORVEL_NEP_MAPI_CODE", "1");  // the user closed the compose window
  EXPECT_TRUE(mail_bestand_via(pad(NEP_MAPI), nullptr, bestand, "Brief"));
  EXPECT_THAT(logboek(), HasSubstr("Mailen via MAPI gelukt."));
  // A closed compose window must not set off the fallback, or the user would get a second mail
  // after cancelling the first.
  EXPECT_TRUE(v.stappen.empty());

  zet_omgeving("QUORVEL_NEP_MAPI_CODE", "2");
  EXPECT_FALSE(mail_bestand_via(pad(NEP_MAPI), nullptr, bestand, "Brief"));
  EXPECT_THAT(logboek(), HasSubstr("Mailen via MAPI lukte niet (2); bestand op het klembord."));
  EXPECT_EQ(v.stappen.size(), 3u);
}
#endif

// At start-up copies made for mailing (and calendar files) more than a day
// ago go; newer ones, files the program does not make there, and folders stay.
TEST(Mailmap, OudeKopieenOpgeruimd) {
  TijdelijkeGegevensmap t;
  // Which variable names the temporary folder depends on the platform, so all three point into the
  // test's own folder; the clean-up then cannot touch real files.
  TijdelijkeOmgeving tmpdir("TMPDIR", pad_tekst(t.map() / "tmp"));
  TijdelijkeOmgeving tmp("TMP", pad_tekst(t.map() / "tmp"));
  TijdelijkeOmgeving temp("TEMP", pad_tekst(t.map() / "tmp"));
  const fs::path map = mailmap();
  EXPECT_EQ(map, t.map() / "tmp" / "Quorvel" / "mail");
  // The ages below and the clean-up use this same moment, so the time the test takes does not
  // shift the limit.
  const auto nu = fs::file_time_type::clock::now();
  struct Geval {
    const char* naam;
    std::chrono::hours leeftijd;
    bool blijft;
  };
  // Age and extension must both fit before a file goes: 25 hours is just past a day, and ".PDF"
  // counts in capitals too. A file of 48 hours stays when its extension is ".dat" or when it has
  // none.
  const Geval gevallen[] = {
      {"Vraag - oud.docx", std::chrono::hours(25), false},
      {"afspraak 2026-12-14.ics", std::chrono::hours(48), false},
      {"Scan 3.PDF", std::chrono::hours(48), false},
      {"Quorvel logboek.txt", std::chrono::hours(48), false},
      {"Vraag - vandaag.docx", std::chrono::hours(2), true},
      {"instellingen.dat", std::chrono::hours(48), true},
      {"zonder punt", std::chrono::hours(48), true},
  };
  // The name ends in ".pdf" so that only its being a folder can save it.
  ASSERT_TRUE(maak_mappen(map / "oude map.pdf"));
  // Not every file system lets a folder's time be set; the folder must stay either way.
  std::error_code ec;
  fs::last_write_time(map / "oude map.pdf", nu - std::chrono::hours(72), ec);
  for (const auto& g : gevallen) {
    ASSERT_TRUE(schrijf_bestand(map / g.naam, "brief"));
    // Set after the writing, because writing gives the file a new time.
    fs::last_write_time(map / g.naam, nu - g.leeftijd, ec);
    ASSERT_FALSE(ec) << g.naam << ": " << ec.message();
  }
  ruim_mailmap_op(nu);
  for (const auto& g : gevallen) EXPECT_EQ(fs::exists(map / g.naam), g.blijft) << g.naam;
  EXPECT_TRUE(fs::is_directory(map / "oude map.pdf"));
}
