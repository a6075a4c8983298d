// The smart intro under Wine: a form of 30 fields with a table and two
// repeated pages opened in the reading window and filled in with Ctrl+I;
// the intro, the question on the repeated pages and the question on the
// table answered as a user would, and the window asks what was chosen,
// with the table's cells relabelled by column and row.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "invullen/slim.h"
#include "kern/teksten.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/invullen/invul_hulp.h"
#include "tests/invullen/invul_hulp_win.h"

using ::testing::HasSubstr;

namespace {

std::string veld(const std::string& naam, const std::string& label, double x, double y) {
  return "/FT /Tx /T (" + naam + ") /TU (" + label + ") /Rect [" + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(x + 120) + " " + std::to_string(y + 16) + "]";
}

// Page 1: six questions about the applicant and a table of four rows of
// children (name, date of birth, relation) under its column heads; pages 2
// and 3: the same six questions about a care provider.
std::string formulier_met_tabel() {
  std::vector<std::pair<std::string, std::vector<std::string>>> paginas(3);
  const char* aanvrager[] = {"Voorletters", "Achternaam", "Adres", "Postcode", "Woonplaats", "Telefoon"};
  for (int i = 0; i < 6; ++i) paginas[0].second.push_back(veld(aanvrager[i], aanvrager[i], 200, 740 - 24.0 * i));
  const char* kolommen[] = {"Naam", "Geboortedatum", "Relatie"};
  for (int k = 0; k < 3; ++k) paginas[0].first += tekst_op(60 + 170.0 * k, 520, kolommen[k]);
  for (int r = 1; r <= 4; ++r)
    for (int k = 0; k < 3; ++k) {
      const std::string label = std::string(kolommen[k]) + " " + std::to_string(r);
      paginas[0].second.push_back(veld("kind" + std::to_string(r) + "_" + std::to_string(k), label, 60 + 170.0 * k,
                                       500 - 24.0 * r));
    }
  const char* zorg[] = {"Zorgverlener", "Adres zorgverlener", "Datum", "Bedrag", "Omschrijving", "Notanummer"};
  for (int p = 1; p <= 2; ++p) {
    paginas[p].first = tekst_op(60, 780, "Gegevens zorgverlener " + std::to_string(p));
    for (int i = 0; i < 6; ++i)
      paginas[p].second.push_back(veld("z" + std::to_string(p) + "_" + std::to_string(i), zorg[i], 200, 740 - 24.0 * i));
  }
  return maak_formulier(paginas);
}

TEST_F(Invulvenster, SlimBeginMetTabelEnHerhaaldeBladzijden) {
  const fs::path formulier = map_.map() / "zorgkosten.pdf";
  ASSERT_TRUE(schrijf_bestand(formulier, formulier_met_tabel()));
  antwoord(tekst_met("LezenFormulierKop", {"30"}), IDOK);
  open_in_leesvenster(nullptr, pad_tekst(formulier));
  ASSERT_TRUE(wacht_op([] {
    auto s = leesvenster_staat();
    return s && s->document && s->document->invulvelden > 0 && bestuurder::timerstappen().empty();
  }));

  // Smart fill-in; of the repeated pages only the first; two of the
  // table's rows.
  auto spel = bestuurder::speel({bestuurder::knop(SLIM_SLIM, tekst_met("SlimKop", {"30"})), bestuurder::rij(0),
                                 bestuurder::rij(2)});
  toets_met({VK_CONTROL}, tekstvak(), 'I');
  ASSERT_TRUE(wacht_op([] { return invul_toestand().has_value(); }));
  EXPECT_EQ(spel->fout, "");
  ASSERT_EQ(spel->gezien.size(), 3u);
  const auto& intro = spel->gezien[0];
  EXPECT_TRUE(bestuurder::toont(intro, tekst_met("SlimTekst", {"12", "1"})));
  EXPECT_TRUE(bestuurder::toont(intro, tekst_met("SlimBlokken", {"2"})));
  EXPECT_TRUE(bestuurder::toont(intro, "Smart fill-in"));
  const auto& blok = spel->gezien[1];
  EXPECT_TRUE(bestuurder::toont(blok, tekst_met("BlokVraag", {"2", "3", "2", "Zorgverlener"})));
  EXPECT_EQ(blok.rijen, (std::vector<std::string>{tekst_met("BlokEen", {"2"}), tekst_met("BlokMeer", {"2", "2", "3"})}));
  const auto& tabel = spel->gezien[2];
  EXPECT_TRUE(bestuurder::toont(tabel, tekst_met("RegelsVraag", {"1", "4", "Naam 1, Geboortedatum 1, Relatie 1"})));
  EXPECT_EQ(tabel.rijen.size(), 5u);  // none, 1 to 4
  EXPECT_EQ(tabel.gekozen, 1);        // no row filled in: one row

  // The questions: the applicant's six, two rows of the table by column
  // and row, the first care provider's six; the second one's page is left out.
  auto t = invul_toestand();
  std::vector<std::string> vragen;
  for (std::size_t i : t->vragen) vragen.push_back(t->velden[i].vraagtekst);
  EXPECT_EQ(vragen, (std::vector<std::string>{"Voorletters", "Achternaam", "Adres", "Postcode", "Woonplaats", "Telefoon",
                                              "Naam, row 1", "Geboortedatum, row 1", "Relatie, row 1", "Naam, row 2",
                                              "Geboortedatum, row 2", "Relatie, row 2", "Zorgverlener",
                                              "Adres zorgverlener", "Datum", "Bedrag", "Omschrijving", "Notanummer"}));
  EXPECT_EQ(t->velden[15].vraagtekst, "Naam, row 4");  // relabelled though not asked
  // Six Enters from the first question: the table's first cell, on screen.
  for (int i = 0; i < 6; ++i) toets(invoer(), VK_RETURN);
  EXPECT_EQ(label(), "Naam, row 1");
  EXPECT_EQ(tekst_van(reinterpret_cast<HWND>(invul_toestand()->positie)), "Question 7 of 18, page 1 of 3");
  EXPECT_THAT(logboek(), HasSubstr("Formulier: 30 velden, 1 tabellen (12 vakjes), 1 herhaalde blokken, keuze 3401, 18 vragen."));
}

// Cancelling the intro opens no window.
TEST_F(Invulvenster, SlimBeginGeannuleerd) {
  auto velden = lees_formuliervelden(fixture("tabellen.pdf"));
  ASSERT_TRUE(velden);
  ASSERT_TRUE(toon_leesvenster(nullptr));
  auto spel = bestuurder::speel({bestuurder::knop(IDCANCEL, tekst("KnopSlim").substr(0, 10))});
  maak_invulvenster(leesvenster_hwnd(), *velden, std::vector<bool>(velden->size()),
                    InvulBron{InvulBron::Formulier{pad_tekst(fixture("tabellen.pdf"))}}, "tabellen");
  EXPECT_EQ(spel->fout, "");
  EXPECT_FALSE(invul_toestand());
}

}  // namespace
