// Smart fill-in: tables among the fields, repeated page blocks, the labels of
// table cells, the question list of smart mode, and the intro.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "invullen/invulvenster.h"
#include "invullen/slim.h"
#include "kern/dialogen.h"
#include "tests/invullen/invul_hulp.h"

namespace {

// Sets what the tests below compare (page, place, label, kind, value); the text above a field,
// boven, stays at its default and is filled in by Kolomnamen itself.
Veld vak(std::uint32_t pagina, float x, float y, std::string label = "", VeldSoort soort = VeldSoort::Tekst,
         std::string waarde = "") {
  Veld v;
  v.pagina = pagina;
  v.x = x;
  v.y = y;
  v.vraagtekst = std::move(label);
  v.soort = soort;
  v.waarde = std::move(waarde);
  return v;
}

// Rows of two cells at x 100 and 300, 20 apart, labelled "{a} {n}" and "{b} {n}".
std::vector<Veld> rijen(std::size_t n, const char* a = "Naam", const char* b = "Bedrag", std::uint32_t pagina = 0,
                        float y0 = 700) {
  std::vector<Veld> v;
  // Rows count from 1, so with the default y0 row 1 lies at 680 and row 4 at 620. The fields go in
  // row by row: row r holds indices 2(r - 1) and 2(r - 1) + 1, which the tests rely on when they
  // change a single cell.
  for (std::size_t r = 1; r <= n; ++r) {
    v.push_back(vak(pagina, 100, y0 - 20 * r, std::string(a) + " " + std::to_string(r)));
    v.push_back(vak(pagina, 300, y0 - 20 * r, std::string(b) + " " + std::to_string(r)));
  }
  return v;
}

// A page of six fields at fixed places.
void pagina_van_zes(std::vector<Veld>& v, std::uint32_t pagina, float verschuiving = 0) {
  // The shift moves x alone and the labels are the same on every page, so pages differ by their
  // places or not at all.
  for (int i = 0; i < 6; ++i) v.push_back(vak(pagina, 100 + verschuiving, 700 - 30.0f * i, "Vraag " + std::to_string(i)));
}

std::vector<std::uint32_t> paginas(const Blok& b) { return b.paginas; }

}  // namespace

TEST(Raster, Afronding) {
  // Steps of 4: 101.9 / 4 = 25.475 gives 25, 102 / 4 = 25.5 gives 26, and -25.5 gives -26, so
  // halves round away from zero. NaN becomes 0 and values beyond int32 stop at its ends, where a
  // bare cast from float would be undefined.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (auto [v, r] : std::vector<std::pair<float, std::int32_t>>{{100, 25}, {101.9f, 25}, {102, 26}, {-102, -26},
                                                                  {nan, 0}, {3e12f, std::numeric_limits<std::int32_t>::max()},
                                                                  {-3e12f, std::numeric_limits<std::int32_t>::min()}})
    EXPECT_EQ(rasterpositie(v), r) << v;
}

TEST(Tabellen, Vinden) {
  struct Geval {
    const char* naam;
    std::vector<Veld> velden;
    std::vector<std::size_t> rijen_per_tabel;
  };
  auto afwijkend = rijen(2);
  // At 640 these two cells are the third row by place, but their labels match neither cell above:
  // one pair of two is 50 %, under the threshold.
  afwijkend.push_back(vak(0, 100, 640, "Datum"));
  afwijkend.push_back(vak(0, 300, 640, "Totaal"));
  auto extra = rijen(4);
  extra.push_back(vak(0, 500, 620, "Naam 4"));  // the fourth row gets a third cell
  auto soort = rijen(4);
  // The last field is the second cell of row 4, so that row no longer has the same kinds and the
  // table ends after three rows.
  soort.back().soort = VeldSoort::Vinkje;
  // Two rows on each page: four together if pages were joined, too few on either page alone.
  auto twee_paginas = rijen(2);
  for (auto v : rijen(2, "Naam", "Bedrag", 1)) twee_paginas.push_back(v);
  auto bijna = rijen(3);
  // The second cell of row 1 goes from 680 to 683.9 and still counts as level with the first. At
  // 684 below, row 1 falls apart into two single cells, and the two whole rows left are no table.
  bijna[1].y += 3.9f;
  auto net_niet = rijen(3);
  net_niet[1].y += 4.0f;
  std::vector<Veld> zonder_labels;
  for (auto v : rijen(3)) {
    v.vraagtekst.clear();
    zonder_labels.push_back(v);
  }
  const std::vector<Geval> gevallen = {
      {"drie rijen", rijen(3), {3}},
      {"derde rij anders gelabeld", afwijkend, {}},
      {"rij met een cel meer", extra, {3}},
      {"cel van een ander soort", soort, {3}},
      {"twee paginas", twee_paginas, {}},
      {"3,9 uit elkaar blijft een rij", bijna, {3}},
      {"4,0 uit elkaar splitst", net_niet, {}},
      {"geen labels", zonder_labels, {3}},
      {"vijftien rijen", rijen(15), {15}},
  };
  for (const auto& g : gevallen) {
    auto t = zoek_tabellen(g.velden);
    std::vector<std::size_t> n;
    for (const auto& tabel : t) n.push_back(tabel.rijen.size());
    EXPECT_EQ(n, g.rijen_per_tabel) << g.naam;
  }
  auto t = zoek_tabellen(rijen(3));
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].kolommen, (std::vector<std::string>{"Naam 1", "Bedrag 1"}));
  // A table holds indices into the field list, not fields: row 3 is fields 4 and 5.
  EXPECT_EQ(t[0].rijen[2], (std::vector<std::size_t>{4, 5}));
}

// 60 % of the pairs must match; a failed run is not searched again from
// its second row.
TEST(Tabellen, Drempel) {
  // The share is taken over the pairs of successive rows, one fewer than the rows: 6 rows give 5
  // pairs, and 3 of 5 is exactly 60 %, which is enough. With 11 rows, 5 of 10 fails although the
  // first six rows are alike: the run is judged as a whole, not cut back to its good part.
  for (auto [rijen_n, goed, tabel] : std::vector<std::tuple<std::size_t, std::size_t, bool>>{
           {4, 2, true}, {4, 1, false}, {6, 3, true}, {6, 2, false}, {11, 6, true}, {11, 5, false}}) {
    auto v = rijen(rijen_n);
    // Break the pairs after the first goed ones by giving each later row its own labels.
    for (std::size_t r = goed + 1; r < rijen_n; ++r) {
      // The labels differ in their letters, since a different number alone leaves them alike
      // ("Naam 1" and "Naam 2" match).
      v[2 * r].vraagtekst = "Anders" + std::string(r, 'x');
      v[2 * r + 1].vraagtekst = "Ook" + std::string(r, 'y');
    }
    EXPECT_EQ(zoek_tabellen(v).size(), tabel ? 1u : 0u) << rijen_n << " rijen, " << goed << " paren";
  }
}

TEST(Blokken, Vinden) {
  struct Geval {
    const char* naam;
    std::vector<Veld> velden;
    std::vector<std::vector<std::uint32_t>> blokken;
  };
  std::vector<Veld> drie, gat, vier_velden, twee_soorten, afgerond, niet_afgerond;
  for (std::uint32_t p : {3u, 4u, 5u}) pagina_van_zes(drie, p);
  for (std::uint32_t p : {3u, 5u}) pagina_van_zes(gat, p);
  for (std::uint32_t p : {1u, 2u})
    for (int i = 0; i < 4; ++i) vier_velden.push_back(vak(p, 100, 700 - 30.0f * i));
  for (std::uint32_t p : {2u, 3u, 4u}) pagina_van_zes(twee_soorten, p);
  // The same labels as on pages 2 to 4 but 200 further right: the places split the run into two
  // blocks.
  for (std::uint32_t p : {5u, 6u, 7u}) pagina_van_zes(twee_soorten, p, 200);
  pagina_van_zes(afgerond, 0);
  // x 101.9 rounds to the same grid step as 100 (25); the 102 of the next pair rounds to 26.
  pagina_van_zes(afgerond, 1, 1.9f);
  pagina_van_zes(niet_afgerond, 0);
  pagina_van_zes(niet_afgerond, 1, 2);
  auto omgekeerd = drie;
  // Fields 6 to 11 are page 4, the middle one: the order of the fields within a page must not
  // break the block.
  std::reverse(omgekeerd.begin() + 6, omgekeerd.begin() + 12);
  const std::vector<Geval> gevallen = {
      {"drie paginas", drie, {{3, 4, 5}}},
      {"pagina ertussen zonder velden", gat, {}},
      {"vier velden", vier_velden, {}},
      {"twee opmaken", twee_soorten, {{2, 3, 4}, {5, 6, 7}}},
      {"binnen de afronding", afgerond, {{0, 1}}},
      {"buiten de afronding", niet_afgerond, {}},
      {"andere volgorde", omgekeerd, {{3, 4, 5}}},
  };
  for (const auto& g : gevallen) {
    std::vector<std::vector<std::uint32_t>> gevonden;
    for (const auto& b : zoek_herhaalde_blokken(g.velden)) gevonden.push_back(paginas(b));
    EXPECT_EQ(gevonden, g.blokken) << g.naam;
  }
  EXPECT_EQ(zoek_herhaalde_blokken(drie)[0].eerste_vraag, "Vraag 0");
}

TEST(LetterSleutel, Letters) {
  // Lower case without digits and punctuation, so a label of numbers alone gives an empty key.
  // U+0130 becomes two code points, i and a combining dot, and the dot is kept.
  for (auto [label, sleutel] : std::vector<std::pair<const char*, const char*>>{
           {"Naam (1):", "naam"}, {"Straße 12", "straße"}, {"12-3", ""}, {"\u0130l", "i\u0307l"}})
    EXPECT_EQ(letter_sleutel(label), sleutel) << label;
}

TEST_F(InvulTest, Kolomnamen) {
  struct Geval {
    std::vector<std::pair<std::string, std::string>> boven_en_label;
    std::vector<std::string> namen;
  };
  // The text above a cell can run on into the headings of other columns. The name stops before
  // those, also in lower case when the next column has that heading itself. Without text above,
  // the cell's label serves with its spaces tidied, and without either a number counted from 1.
  const std::vector<Geval> gevallen = {
      {{{"Naam Voorletters Geboortedatum Woonplaats Telefoon", ""}}, {"Naam"}},
      {{{"Bedrag in euro Omschrijving", ""}}, {"Bedrag in euro (Omschrijving)"}},
      {{{"Datum / Handtekening", ""}}, {"Datum / Handtekening"}},
      {{{"voor- en achternaam geboortedatum", ""}, {"geboortedatum", ""}}, {"voor- en achternaam", "geboortedatum"}},
      {{{"", "  Naam   kind "}, {"", ""}}, {"Naam kind", "Column (2)"}},
  };
  for (const auto& g : gevallen) {
    std::vector<Veld> velden;
    Tabel t;
    t.rijen.emplace_back();
    for (const auto& [boven, label] : g.boven_en_label) {
      Veld v = vak(0, 0, 0, label);
      v.boven = boven;
      t.rijen[0].push_back(velden.size());
      velden.push_back(v);
    }
    EXPECT_EQ(kolomnamen(velden, t), g.namen);
  }
  // Every cell relabelled, row by row.
  std::vector<Veld> velden = rijen(3);
  // Only the first row gets a text above it; field 5, in row 3, still takes its column's name from
  // there.
  velden[0].boven = "Naam";
  velden[1].boven = "Geboortedatum";
  benoem_tabelvakken(velden, zoek_tabellen(velden));
  EXPECT_EQ(velden[0].vraagtekst, "Naam, row 1");
  EXPECT_EQ(velden[5].vraagtekst, "Geboortedatum, row 3");
}

TEST(SlimmeVragenlijst, RegelsEnPaginas) {
  // Five rows of a table (fields 0..9), then two fields outside it.
  std::vector<Veld> velden = rijen(5);
  velden.push_back(vak(1, 100, 500, "Woonplaats", VeldSoort::Tekst, "Utrecht"));  // carried by the form
  velden.push_back(vak(1, 100, 400, "Telefoon", VeldSoort::Tekst, "06"));         // from My details
  std::vector<bool> automatisch(velden.size());
  automatisch.back() = true;
  const auto tabellen = zoek_tabellen(velden);
  ASSERT_EQ(tabellen.size(), 1u);
  using L = std::vector<std::size_t>;
  // Two rows asked for give fields 0 to 3. Field 10 is left out because it already has a value,
  // while field 11 is asked although filled, as its value is marked automatic. In the next call
  // the skipped page 1 takes field 11 away too.
  EXPECT_EQ(slimme_vragenlijst(velden, automatisch, tabellen, {2}, {}), (L{0, 1, 2, 3, 11}));
  EXPECT_EQ(slimme_vragenlijst(velden, automatisch, tabellen, {0}, {1}), (L{}));
  // A value in row 4 keeps rows 1 to 4 whatever the count.
  velden[7].waarde = "12,50";
  // Field 7 is the second cell of row 4. Inside a kept row it stays in the list despite its value,
  // unlike field 10.
  EXPECT_EQ(slimme_vragenlijst(velden, automatisch, tabellen, {0}, {}), (L{0, 1, 2, 3, 4, 5, 6, 7, 11}));
  EXPECT_EQ(tabel_standaard(velden, automatisch, tabellen[0]), 4u);
  // A table beyond the counts given is ignored.
  EXPECT_EQ(slimme_vragenlijst(velden, automatisch, tabellen, {}, {}).size(), 10u);
}

TEST(SlimmeVragenlijst, BlokStandaard) {
  std::vector<Veld> velden;
  for (std::uint32_t p : {0u, 1u, 2u, 3u}) pagina_van_zes(velden, p);
  std::vector<bool> automatisch(velden.size());
  const auto blokken = zoek_herhaalde_blokken(velden);
  ASSERT_EQ(blokken.size(), 1u);
  EXPECT_EQ(blok_standaard(velden, automatisch, blokken[0]), 0u);
  // Six fields a page, so index 13 is the second field of page 2. The default reaches up to the
  // last repetition with a value, 3; once that value is marked automatic it no longer counts and
  // the default is 0 again.
  velden[13].waarde = "x";  // page 2, the third repetition
  EXPECT_EQ(blok_standaard(velden, automatisch, blokken[0]), 3u);
  automatisch[13] = true;
  EXPECT_EQ(blok_standaard(velden, automatisch, blokken[0]), 0u);
}

TEST_F(InvulTest, SlimIntro) {
  const auto tabellen = zoek_tabellen(rijen(3));
  // Three rows of two cells make the 6 fields in the text. The last argument decides on the
  // SLIM_VERPLICHT button: with 2 it is the second of three, with 0 below it is gone and SLIM_ALLE
  // is second.
  Dialoog met = slim_intro(30, tabellen, {}, 2);
  EXPECT_EQ(met.kop, "This form has 30 fields");
  EXPECT_EQ(met.tekst.rfind("6 of them are in 1 table(s)", 0), 0u) << met.tekst;
  ASSERT_EQ(met.knoppen.size(), 3u);
  EXPECT_EQ(met.knoppen[1].second, SLIM_VERPLICHT);
  EXPECT_EQ(met.standaardknop, SLIM_SLIM);
  Blok b{{3, 4}, "Naam"};
  Dialoog zonder = slim_intro(26, {}, {b}, 0);
  EXPECT_EQ(zonder.knoppen.size(), 2u);
  EXPECT_EQ(zonder.knoppen[1].second, SLIM_ALLE);
  EXPECT_EQ(zonder.tekst, "2 pages have the same questions each time, for example one page per care provider. With "
                          "Smart fill-in you only fill in the pages you need.\n\n" +
                              tekst("SlimTekstZonderTabel"));
}

// Without tables or blocks and under 26 fields: every question, no dialog.
TEST_F(InvulTest, SlimBeginKort) {
  std::vector<Veld> velden;
  // Labels with different letters: no two rows alike, so no table.
  for (int i = 0; i < 25; ++i) velden.push_back(vak(0, 100, 700 - 25.0f * i, std::string(i + 1, 'q')));
  // One field below the 26 from which the intro asks, so a null window will do. The fields are
  // empty and none is automatic, hence all 25 come back.
  auto vragen = slim_begin(nullptr, velden, std::vector<bool>(velden.size()));
  ASSERT_TRUE(vragen);
  EXPECT_EQ(vragen->size(), 25u);
}
