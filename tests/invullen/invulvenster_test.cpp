// The fill-in window's portable rules: navigation, the overview, layout, what
// a question shows, prefilling, and what saving proposes and offers.
#include <gtest/gtest.h>

#include <set>

#include "invullen/invulvenster.h"
#include "kern/teksten.h"

namespace {

Veld veld(VeldSoort soort, std::uint32_t pagina, std::string vraag = "v", std::string waarde = {}) {
  Veld v;
  v.soort = soort;
  v.pagina = pagina;
  v.vraagtekst = std::move(vraag);
  v.waarde = std::move(waarde);
  return v;
}

class Engels : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override { zet_taal_engels(false); }
};

// Fields 0..7 on pages 0 0 1 1 1 3 3 3; the smart intro left 1 and 6 out.
TEST(Navigatie, VolgordeEnPaginas) {
  std::vector<Veld> velden;
  for (std::uint32_t p : {0, 0, 1, 1, 1, 3, 3, 3}) velden.push_back(veld(VeldSoort::Tekst, p));
  const std::vector<std::size_t> vragen = {0, 2, 3, 4, 5, 7};
  using O = std::optional<std::size_t>;
  struct Geval {
    std::size_t huidige;
    O volgende, vorige, volgende_pagina, vorige_pagina;
  } gevallen[] = {
      {0, 2, {}, 2, {}},  // the first question: no earlier page
      {1, 2, 0, 2, 0},    // not in the order (reached through the overview)
      {2, 3, 0, 5, 0},
      {4, 5, 3, 5, 2},    // a later question of a page: that page's first
      {5, 7, 4, {}, 2},   // the first of a page: the first of the nearest earlier page
      {7, {}, 5, {}, 5},  // the last question, on the last page
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.huidige);
    EXPECT_EQ(volgende_in_volgorde(vragen, g.huidige), g.volgende);
    EXPECT_EQ(vorige_in_volgorde(vragen, g.huidige), g.vorige);
    EXPECT_EQ(eerste_op_latere_pagina(velden, vragen, g.huidige), g.volgende_pagina);
    EXPECT_EQ(doel_vorige_pagina(velden, vragen, g.huidige), g.vorige_pagina);
  }
}

TEST_F(Engels, Overzicht) {
  Veld lijst = veld(VeldSoort::Lijst, 0, "Kleur", "2");
  lijst.opties = {"rood", "groen"};
  Veld rondje = veld(VeldSoort::Rondje, 0, "Maat", "+1");
  rondje.opties = {"S", "M"};
  std::vector<Veld> velden = {veld(VeldSoort::Tekst, 0, "Naam", "a\r\nb\nc"), veld(VeldSoort::Tekst, 0, "Leeg"),
                              veld(VeldSoort::Vinkje, 0, "Akkoord", "ja"), veld(VeldSoort::Vinkje, 0, "Nee"), lijst,
                              rondje};
  EXPECT_EQ(overzicht_regels(velden, {0, 1, 2, 3, 4, 5}),
            (std::vector<std::string>{"1. Naam: a  b c", "2. Leeg: (empty)", "3. Akkoord: checked",
                                      "4. Nee: not checked", "5. Kleur: (empty)", "6. Maat: M"}));
  // A question that ends in a question mark or a colon gets no colon after it.
  Veld betalen = veld(VeldSoort::Rondje, 5, "Hoe wilt u betalen?", "0");
  betalen.opties = {"Incasso"};
  EXPECT_EQ(overzicht_regels({betalen, veld(VeldSoort::Tekst, 0, "Naam:", "Jan"), veld(VeldSoort::Tekst, 0, "")},
                             {0, 1, 2}),
            (std::vector<std::string>{"1. Hoe wilt u betalen? Incasso", "2. Naam: Jan", "3. : (empty)"}));
  EXPECT_EQ(overzicht_voorkeuze({0, 2, 5}, 5), 2u);
  EXPECT_EQ(overzicht_voorkeuze({0, 2, 5}, 1), 0u);
}

// At 144 dpi the margin is 30 pixels, the buttons 240 x 66 and 15 apart.
TEST(Indeling, BijDpi) {
  Invulindeling d = invul_indeling(1350, 930, 144, true, 180);
  EXPECT_EQ(d.kop, (Rechthoek{30, 30, 1290, 51}));
  EXPECT_EQ(d.positie, (Rechthoek{30, 90, 1290, 39}));
  EXPECT_EQ(d.vraaglabel, (Rechthoek{30, 156, 1290, 84}));
  EXPECT_EQ(d.invoer, (Rechthoek{30, 246, 1290, 270}));
  EXPECT_EQ(d.hint, (Rechthoek{30, 531, 1290, 72}));
  EXPECT_EQ(d.knoppen[0], (Rechthoek{30, 834, 240, 66}));
  EXPECT_EQ(d.knoppen[1].x, 30 + 240 + 15);
  Invulindeling zonder = invul_indeling(900, 620, 96, false, 56);
  EXPECT_EQ(zonder.invoer, (Rechthoek{20, 104, 860, 56}));
  EXPECT_EQ(zonder.hint.y, 104 + 56 + 10);
}

// Whatever the scale and the room, every control lies inside the client
// area, the buttons do not overlap and the hint stays above them.
TEST(Indeling, AllesBinnenHetVenster) {
  struct Geval {
    const char* naam;
    int breedte, hoogte, dpi;
    int rijen;
  } gevallen[] = {
      {"96 dpi", 884, 581, 96, 1},
      {"200 procent op een scherm van 1280 x 1024", 1264, 986, 192, 2},
      {"200 procent, volle grootte", 1784, 1201, 192, 1},
      {"smal", 400, 700, 96, 3},
      {"laag", 900, 420, 96, 1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const Invulindeling d = invul_indeling(g.breedte, g.hoogte, g.dpi, true, 180);
    auto binnen = [&](const Rechthoek& r) {
      return r.x >= 0 && r.y >= 0 && r.breedte > 0 && r.hoogte > 0 && r.x + r.breedte <= g.breedte &&
             r.y + r.hoogte <= g.hoogte;
    };
    for (const Rechthoek& r : {d.kop, d.positie, d.vraaglabel, d.invoer, d.hint}) EXPECT_TRUE(binnen(r)) << r.y;
    std::set<int> rijen;
    for (std::size_t i = 0; i < d.knoppen.size(); ++i) {
      EXPECT_TRUE(binnen(d.knoppen[i])) << i;
      EXPECT_GE(d.knoppen[i].y, d.hint.y + d.hint.hoogte) << i;
      rijen.insert(d.knoppen[i].y);
      for (std::size_t j = 0; j < i; ++j) {
        const Rechthoek &a = d.knoppen[i], &b = d.knoppen[j];
        EXPECT_FALSE(a.x < b.x + b.breedte && b.x < a.x + a.breedte && a.y < b.y + b.hoogte && b.y < a.y + a.hoogte)
            << i << " " << j;
      }
    }
    EXPECT_EQ(static_cast<int>(rijen.size()), g.rijen);
    EXPECT_GE(d.invoer.y, d.vraaglabel.y + d.vraaglabel.hoogte);
  }
}

TEST(Indeling, Antwoordhoogte) {
  Veld meer = veld(VeldSoort::Tekst, 0);
  meer.meerregelig = true;
  std::vector<Veld> velden = {meer, veld(VeldSoort::Rondje, 0), veld(VeldSoort::Lijst, 0), veld(VeldSoort::Vinkje, 0),
                              veld(VeldSoort::Tekst, 0)};
  std::vector<int> hoogtes;
  for (std::size_t i = 0; i <= velden.size(); ++i) hoogtes.push_back(antwoordhoogte(velden, i));
  EXPECT_EQ(hoogtes, (std::vector<int>{180, 180, 180, 56, 38, 38}));
}

TEST_F(Engels, VraagTellerEnHint) {
  Veld verplicht = veld(VeldSoort::Tekst, 2, "Naam");
  verplicht.verplicht = true;
  EXPECT_EQ(vraag_label(verplicht), "Naam (required)");
  std::vector<Veld> velden = {veld(VeldSoort::Tekst, 0), verplicht, veld(VeldSoort::Tekst, 4)};
  EXPECT_EQ(teller_tekst(velden, {0, 1}, 1), "Question 2 of 2, page 3 of 5");
  EXPECT_EQ(teller_tekst(velden, {0, 1}, 2), "Question 0 of 2, page 5 of 5");

  Veld handtekening = veld(VeldSoort::Tekst, 0, "Handtekening", "[mijn handtekening]");
  handtekening.handtekening = true;
  Veld meerregelig = veld(VeldSoort::Tekst, 0);
  meerregelig.meerregelig = true;
  Veld lege_handtekening = handtekening;
  lege_handtekening.waarde.clear();
  struct Geval {
    Veld veld;
    bool automatisch, opgeslagen;
    std::string_view hint;
  } gevallen[] = {
      {handtekening, true, true, "HintHandtekening"},
      {lege_handtekening, false, false, "HintGeenHandtekening"},
      {lege_handtekening, false, true, "HintTypen"},
      {veld(VeldSoort::Tekst, 0), true, true, "HintMijnGegevens"},
      // Today's date does not come from My details; typed in, it is an answer like any other.
      {veld(VeldSoort::Tekst, 0, "Plaats en datum"), true, true, "HintVandaag"},
      {veld(VeldSoort::Tekst, 0, "Datum"), false, true, "HintTypen"},
      {veld(VeldSoort::Tekst, 0, "Uw naam"), true, true, "HintMijnGegevens"},
      {veld(VeldSoort::Rondje, 0), false, true, "HintKiezen"},
      {veld(VeldSoort::Lijst, 0), false, true, "HintKiezen"},
      {veld(VeldSoort::Vinkje, 0), false, true, "HintVinkje"},
      {veld(VeldSoort::Tekst, 0), false, true, "HintTypen"},
      {meerregelig, false, true, "HintTypenMeerregelig"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(hint_sleutel(g.veld, g.automatisch, g.opgeslagen), g.hint);
}

// The row a list shows for a stored answer, and the answer it gives back.
TEST(Lijst, RijEnAntwoord) {
  std::pair<const char*, std::size_t> gevallen[] = {{"2", 3}, {"+2", 3}, {"x", 0}, {"-1", 0}, {"", 0}, {"7", 8}};
  for (auto [waarde, rij] : gevallen) EXPECT_EQ(lijst_rij(waarde), rij) << waarde;
  EXPECT_EQ(antwoord_van_rij(3), "2");
  EXPECT_EQ(antwoord_van_rij(0), "");
  EXPECT_EQ(antwoord_van_rij(std::nullopt), "");
}

// A stored answer that is none of the options gets a row of its own after
// them, is selected there, and reading that row back keeps it unchanged; the
// other rows answer as before.
TEST_F(Engels, LijstAntwoordBuitenDeOpties) {
  struct Geval {
    const char* waarde;
    std::size_t rijen, rij;
    std::size_t gekozen;  // the row read back
    const char* terug;
  } gevallen[] = {
      {"1", 3, 2, 2, "1"},          {"", 3, 0, 0, ""},          {"7", 4, 3, 3, "7"},
      {"Rood", 4, 3, 3, "Rood"},    {"7", 4, 3, 1, "0"},        {"-1", 4, 3, 0, ""},
  };
  for (const auto& g : gevallen) {
    Veld v = veld(VeldSoort::Lijst, 0, "Kleur", g.waarde);
    v.opties = {"Blauw", "Groen"};
    auto rijen = lijst_rijen(v);
    ASSERT_EQ(rijen.size(), g.rijen) << g.waarde;
    EXPECT_EQ(rijen.front(), "(nothing chosen)");
    if (g.rijen == 4) {
      EXPECT_EQ(rijen.back(), std::string(g.waarde) + " (current answer, not in the list)");
    }
    EXPECT_EQ(lijst_rij(v), g.rij) << g.waarde;
    EXPECT_EQ(antwoord_van_rij(v, g.gekozen), g.terug) << g.waarde;
  }
}

// An answer read back is stored only when it differs from the stored one.
// The text control hands back its line breaks as CR LF: a text stored with
// bare line feeds, visited and left as it was, is no change.
TEST(Antwoord, AlleenEenWijzigingTelt) {
  struct Geval {
    VeldSoort soort;
    const char* waarde;
    const char* terug;  // what the control gives back
    bool gewijzigd;
  } gevallen[] = {
      {VeldSoort::Tekst, "Jansen", "Jansen", false},
      {VeldSoort::Tekst, "Dorpsstraat 1\n1234 AB Ergens", "Dorpsstraat 1\r\n1234 AB Ergens", false},
      {VeldSoort::Tekst, "a\r\nb\nc", "a\r\nb\r\nc", false},
      {VeldSoort::Tekst, "a\nb", "a\nb", false},
      {VeldSoort::Tekst, "a\nb", "a\r\nb\r\n", true},  // a line added
      {VeldSoort::Tekst, "a\nb", "a b", true},
      {VeldSoort::Vinkje, "ja", "1", true},
      {VeldSoort::Lijst, "2", "2", false},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.waarde);
    InvulToestand t;
    t.velden = {veld(VeldSoort::Tekst, 0, "eerste", "x"), veld(g.soort, 0, "v", g.waarde)};
    t.automatisch = {true, true};
    t.huidige = 1;
    neem_antwoord_over(t, g.terug);
    EXPECT_EQ(t.gewijzigd, g.gewijzigd);
    EXPECT_EQ(t.automatisch[1], !g.gewijzigd);
    EXPECT_EQ(t.velden[1].waarde, g.gewijzigd ? g.terug : g.waarde);
    EXPECT_EQ(t.velden[0].waarde, "x");
    EXPECT_TRUE(t.automatisch[0]);
  }
}

// 12 fields: 3 empty text questions My details can answer and an empty
// signature question while a signature is stored give 4 automatic answers;
// answers already in the PDF and other kinds stay.
TEST_F(Engels, VoorafInvullen) {
  MijnGegevens gegevens{{"voornaam", "Jan"}, {"achternaam", "Jansen"}, {"email", "jan@voorbeeld.nl"}};
  Veld handtekening = veld(VeldSoort::Tekst, 1, "Handtekening");
  handtekening.handtekening = true;
  std::vector<Veld> velden = {
      veld(VeldSoort::Tekst, 0, "Voornaam"),        veld(VeldSoort::Tekst, 0, "Achternaam"),
      veld(VeldSoort::Tekst, 0, "E-mail"),          veld(VeldSoort::Tekst, 0, "Naam", "al ingevuld"),
      veld(VeldSoort::Vinkje, 0, "Voornaam"),       veld(VeldSoort::Lijst, 0, "Achternaam"),
      veld(VeldSoort::Tekst, 0, "Telefoon"),        veld(VeldSoort::Tekst, 0, "Opmerkingen"),
      veld(VeldSoort::Tekst, 0, "Naam partner"),    veld(VeldSoort::Rondje, 0, "Naam"),
      veld(VeldSoort::Tekst, 1, "Toelichting"),     handtekening,
  };
  auto automatisch = vul_vooraf_in(velden, gegevens, true);
  EXPECT_EQ(automatisch, (std::vector<bool>{true, true, true, false, false, false, false, false, false, false, false,
                                            true}));
  EXPECT_EQ(velden[0].waarde, "Jan");
  EXPECT_EQ(velden[3].waarde, "al ingevuld");
  EXPECT_EQ(velden[4].waarde, "");
  EXPECT_EQ(velden[11].waarde, "[my signature]");
  EXPECT_EQ(invul_logregel(velden.size(), automatisch), "Formulier invullen: 12 velden, 4 uit Mijn gegevens.");
  // Without a stored signature the question stays empty.
  handtekening.waarde.clear();
  std::vector<Veld> een = {handtekening};
  EXPECT_EQ(vul_vooraf_in(een, gegevens, false), std::vector<bool>{false});
  EXPECT_EQ(een[0].waarde, "");
}

TEST_F(Engels, Bestandsnaam) {
  std::pair<const char*, const char*> gevallen[] = {
      {"aanvraag.pdf", "aanvraag filled in.pdf"},
      {".profiel", ".profiel filled in.pdf"},
      {"", " filled in.pdf"},
      {"..", " filled in.pdf"},
      {"C:\\map\\brief.v2.pdf", "brief.v2 filled in.pdf"},
      {"map/", " filled in.pdf"},
  };
  for (auto [naam, voorstel] : gevallen) EXPECT_EQ(voorgestelde_bestandsnaam(naam), voorstel) << naam;
}

TEST(VerplichteVragen, LeegVoorHetOpslaan) {
  std::vector<Veld> velden(4, veld(VeldSoort::Tekst, 0));
  velden[1].verplicht = velden[3].verplicht = true;
  velden[0].verplicht = true;
  velden[0].waarde = "gevuld";
  EXPECT_EQ(leeg_verplicht(velden), 2u);
  EXPECT_EQ(eerste_leeg_verplicht(velden), 1u);
  velden[1].waarde = velden[3].waarde = "x";
  EXPECT_EQ(leeg_verplicht(velden), 0u);
  EXPECT_EQ(eerste_leeg_verplicht(velden), std::nullopt);
}

// Only stored keys, trimmed, not equal to what is stored, the later field
// winning; composed keys never.
TEST_F(Engels, NieuweGegevens) {
  std::vector<Veld> velden = {
      veld(VeldSoort::Tekst, 0, "Achternaam", "  Jansen "), veld(VeldSoort::Tekst, 0, "Voornaam", "Jan"),
      veld(VeldSoort::Tekst, 0, "E-mail", "JAN@x.nl"),      veld(VeldSoort::Tekst, 0, "Naam", "Jan Jansen"),
      veld(VeldSoort::Tekst, 0, "Plaats en datum", "nu"),   veld(VeldSoort::Tekst, 0, "Telefoon", "1"),
      veld(VeldSoort::Tekst, 0, "Mobiel", "2"),             veld(VeldSoort::Vinkje, 0, "Voorletters", "1"),
      veld(VeldSoort::Tekst, 0, "Opmerkingen", "iets"),
  };
  MijnGegevens opgeslagen{{"voornaam", "Jan"}, {"email", "jan@x.nl"}};
  MijnGegevens nieuw = nieuwe_gegevens(velden, opgeslagen);
  EXPECT_EQ(nieuw, (MijnGegevens{{"achternaam", "Jansen"}, {"email", "JAN@x.nl"}, {"telefoon", "2"}}));
  EXPECT_EQ(gegevens_aanbod(nieuw), "Last name: Jansen\nEmail address: JAN@x.nl\nPhone number: 2");
}

TEST(Slim, AlleVragenInVolgorde) {
  std::vector<Veld> velden(3, veld(VeldSoort::Tekst, 0));
  EXPECT_EQ(slim_begin(nullptr, velden, {false, false, false}), (std::vector<std::size_t>{0, 1, 2}));
}

}  // namespace
