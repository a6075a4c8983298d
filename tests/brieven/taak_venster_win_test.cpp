// "What do I need to do?" under Wine from the reading window (Ctrl+T), with
// the model's stand-in engine answering the summary, answered as a user
// would: copy the account number, make a reminder for the deadline, send the
// appointment to the calendar, then read it all. Without the model (download
// declined) the summary says so and the actions are still offered; Cancel
// gives the focus back to the text; a letter with nothing to act on opens
// the text at once.
#include <windows.h>

#include <gmock/gmock.h>

#include <algorithm>

#include "brieven/afspraken.h"
#include "brieven/briefsoort.h"
#include "brieven/herinneringen.h"
#include "brieven/taak_venster.h"
#include "kern/teksten.h"
#include "taalmodel/dialogen.h"
#include "taalmodel/motor.h"
#include "tests/brieven/agendahulp_win.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/tekstregels.h"
#include "vensters/delen/tekstvenster.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

const std::string BRIEF =
    "Gemeente Utrecht\n"
    "Betaal 45,00 euro vóór 20 december 2026 op rekening NL91 ABNA 0417 1643 00.\n"
    "\n"
    "U wordt verwacht op 22 december 2026 om 9.00 uur voor een gesprek.\n";

std::string alles(const bestuurder::Gezien& g) {
  std::string s;
  for (const auto& t : g.teksten) s += t + "\n";
  return s;
}

std::string klembord() {
  if (!OpenClipboard(nullptr)) return "(klembord dicht)";
  std::string uit;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT))
    if (auto* t = static_cast<const wchar_t*>(GlobalLock(h))) {
      uit = smal(t);
      GlobalUnlock(h);
    }
  CloseClipboard();
  return uit;
}

// The row of the action list that begins with the text.
std::size_t actie(const std::string& begin) {
  const auto acties = taak_acties(zoek_taakgegevens(BRIEF, {}), zoek_afspraken(BRIEF, afzender_van_brief(BRIEF)));
  const auto it = std::find_if(acties.begin(), acties.end(), [&](const std::string& a) { return a.starts_with(begin); });
  EXPECT_NE(it, acties.end()) << begin;
  return static_cast<std::size_t>(it - acties.begin());
}

class WatMoetIkDoen : public BriefInLeesvenster {
 protected:
  void SetUp() override {
    BriefInLeesvenster::SetUp();
    oud_model_ = omgevingsvariabele("QUORVEL_TAALMODEL").value_or("");
    zet_omgeving("QUORVEL_TAALMODEL", pad_tekst(model_));
    vergeet_geweigerde_download();
  }
  void TearDown() override {
    stop_motor();
    for (Venster w : open_tekstvensters()) DestroyWindow(static_cast<HWND>(w));
    (void)bewaar_herinneringen({});
    zet_omgeving("QUORVEL_TAALMODEL", oud_model_);
    BriefInLeesvenster::TearDown();
  }
  // The stand-in engine as the installed model, giving this answer.
  void installeer(const std::string& antwoord) {
    ASSERT_TRUE(maak_mappen(model_ / "motor"));
    ASSERT_TRUE(schrijf_bestand(model_ / "motor" / "llama-server.exe", lees_bestand(pad(NEPMOTOR)).value_or("")));
    ASSERT_TRUE(schrijf_bestand(model_ / "motor" / "nepmotor.txt", "antwoord " + antwoord + "\n"));
    ASSERT_TRUE(schrijf_bestand(model_ / "model.gguf", "GGUF"));
    ASSERT_TRUE(schrijf_bestand(model_ / "mmproj.gguf", "GGUF"));
  }
  fs::path model_ = map_.map() / "model";
  std::string oud_model_;
};

}  // namespace

TEST_F(WatMoetIkDoen, KopierenHerinneringAgendaEnAllesLezen) {
  installeer("**Gemeente Utrecht** vraagt 45,00 euro.");
  toon_brief(BRIEF);
  const std::string lijstlabel = tekst("TaakLijstLabel");
  const std::size_t iban = actie("Copy account number"), herinnering = actie("Make a reminder for"),
                    agenda = actie("Put the appointment in your calendar: 22 December");
  auto spel = bestuurder::speel({
      bestuurder::rij(iban, lijstlabel),
      bestuurder::knop(IDOK, "Copied: NL91ABNA0417164300."),
      bestuurder::rij(herinnering, lijstlabel),
      bestuurder::velden({}, tekst("HerinneringMakenUitleg")),
      bestuurder::knop(IDOK, tekst("HerinneringGemaakt")),
      bestuurder::rij(agenda, lijstlabel),
      bestuurder::knop(IDOK, tekst("AgendaTitel")),
      bestuurder::rij(0, lijstlabel),
  });
  opdracht(LEES_TAAK);
  ASSERT_EQ(spel->fout, "");
  ASSERT_EQ(spel->gezien.size(), 8u);
  EXPECT_EQ(spel->gezien[0].titel, tekst("TaakTitel"));
  EXPECT_EQ(spel->gezien[0].gekozen, 0);
  EXPECT_EQ(klembord(), "NL91ABNA0417164300");
  // The list comes back with the last choice preselected.
  EXPECT_EQ(spel->gezien[2].gekozen, static_cast<long>(iban));
  EXPECT_THAT(spel->gezien[3].velden, ElementsAre("20 December 2026", "Pay: 45,00 euros"));
  EXPECT_EQ(spel->gezien[5].gekozen, static_cast<long>(herinnering));
  EXPECT_THAT(alles(spel->gezien[6]), HasSubstr(pad_tekst(agendabestand({2026, 12, 22}))));
  EXPECT_EQ(spel->gezien[7].gekozen, static_cast<long>(agenda));

  const std::string volledig = tekstvenster_tekst();
  EXPECT_TRUE(volledig.starts_with("Summary\r\n\r\nGemeente Utrecht vraagt 45,00 euro.\r\n\r\nDetails from the text\r\n"))
      << volledig;
  EXPECT_THAT(volledig, HasSubstr("Account number (IBAN): NL91 ABNA 0417 1643 00"));
  EXPECT_TRUE(volledig.ends_with(tekst("TaakLetOp"))) << volledig;
  const auto herinneringen = laad_herinneringen();
  ASSERT_EQ(herinneringen.size(), 1u);
  EXPECT_EQ(herinneringen[0].datum, "2026-12-20");
  EXPECT_EQ(herinneringen[0].wat, "Pay: 45,00 euros");
  EXPECT_EQ(herinneringen[0].document, "Brief.pdf");
  EXPECT_THAT(crlf_regels(lees_bestand(agendabestand({2026, 12, 22})).value_or("")),
              Contains("DTSTART:20261222T090000"));
  EXPECT_THAT(logboektekst(), HasSubstr("Wat moet ik doen: 39 tekens samenvatting."));
  const auto verzoeken = lees_bestand(model_ / "motor" / "nepmotor-verzoeken.txt").value_or("");
  EXPECT_THAT(verzoeken, HasSubstr("NL91 ABNA 0417 1643 00"));
}

TEST_F(WatMoetIkDoen, ZonderModelDeGegevensEnAnnulerenGeeftDeFocusTerug) {
  toon_brief(BRIEF);
  auto spel = bestuurder::speel({
      bestuurder::knop(IDNO, tekst("ModelNodig")),
      bestuurder::annuleer(tekst("TaakLijstLabel")),
  });
  opdracht(LEES_TAAK);
  ASSERT_EQ(spel->fout, "");
  ASSERT_EQ(spel->gezien.size(), 2u);
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
  EXPECT_FALSE(fs::exists(model_));

  // After that No the session asks no more: straight to the details.
  spel = bestuurder::speel({bestuurder::rij(0, tekst("TaakLijstLabel"))});
  opdracht(LEES_TAAK);
  ASSERT_EQ(spel->fout, "");
  EXPECT_THAT(tekstvenster_tekst(), HasSubstr("Summary\r\n\r\n" + tekst("TaakZonderModel") + "\r\n"));
}

TEST_F(WatMoetIkDoen, NietsTeDoenOpentDeTekstMeteen) {
  toon_brief("Gemeente Utrecht\nFijne feestdagen gewenst.\n");
  auto spel = bestuurder::speel({bestuurder::knop(IDNO, tekst("ModelNodig"))});
  opdracht(LEES_TAAK);
  ASSERT_EQ(spel->fout, "");
  EXPECT_THAT(tekstvenster_tekst(), HasSubstr("Details from the text\r\n" + tekst("TaakGeenGegevens") + "\r\n"));
}
