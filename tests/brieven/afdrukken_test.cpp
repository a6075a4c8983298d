// Printing without a printer: the page geometry, word wrap, pages, footers,
// the page loop with its abort and the printer names of the print dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brieven/afdrukken.h"
#include "kern/teksten.h"

namespace {

// Every character 10 units wide.
std::int64_t tien_per_teken(std::u16string_view s) { return static_cast<std::int64_t>(s.size()) * 10; }

}  // namespace

TEST(Afdrukken, NaamEnVoetInBeideTalen) {
  zet_taal_engels(true);
  EXPECT_EQ(afdrukvoet("Brief", 1, 1), "Brief  -  page 1 of 1");
  EXPECT_EQ(afdrukvoet("Brief", 12, 103), "Brief  -  page 12 of 103");
  zet_taal_engels(false);
  EXPECT_EQ(afdrukvoet("Brief", 2, 3), "Brief  -  pagina 2 van 3");
  EXPECT_EQ(afdruknaam("aanslag.pdf"), "aanslag.pdf - Quorvel");
}

TEST(Afdrukken, MargesEnLettersPerResolutie) {
  struct Geval {
    int dpi, marge, romp, voet;
  };
  // 12 pt and 9 pt, cut toward zero without rounding.
  const Geval gevallen[] = {
      {600, 400, -100, -75}, {300, 200, -50, -37}, {96, 64, -16, -12}, {203, 135, -33, -25}, {0, 0, 0, 0}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.dpi);
    EXPECT_EQ(afdrukmarge(g.dpi), g.marge);
    EXPECT_EQ(afdruk_letterhoogte(g.dpi, 12), g.romp);
    EXPECT_EQ(afdruk_letterhoogte(g.dpi, 9), g.voet);
  }
}

TEST(Afdrukken, RegelsPerPagina) {
  struct Geval {
    Paginamaat maat;
    int regelhoogte;
    std::size_t regels;
    int breedte;
  };
  const Geval gevallen[] = {
      // A4 at 600 dpi: (7016 - 2 x (400 + 133)) / 133.
      {{600, 600, 4960, 7016}, 133, 44, 4160},
      {{300, 300, 2480, 3508}, 66, 45, 2080},
      // No room at all still gives one line a page.
      {{600, 600, 100, 100}, 133, 1, 1},
      // A device without line height does not divide by zero.
      {{96, 96, 1280, 1024}, 0, 894, 1152},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.maat.hoogte);
    EXPECT_EQ(regels_per_pagina(g.maat, g.regelhoogte), g.regels);
    EXPECT_EQ(tekstbreedte(g.maat), g.breedte);
  }
}

TEST(Afdrukken, RegelsAfbrekenBijSpaties) {
  struct Geval {
    const char16_t* tekst;
    std::vector<std::u16string> regels;
  };
  // Lines of at most 100 units: ten characters.
  const Geval gevallen[] = {
      {u"", {u""}},
      {u"een", {u"een"}},
      {u"een twee drie vier", {u"een twee", u"drie vier"}},
      {u"abcd efghi", {u"abcd efghi"}},  // exactly the width still fits
      {u"abcd efghij", {u"abcd", u"efghij"}},
      {u"eerste\r\ntweede\r\n", {u"eerste", u"tweede", u""}},
      {u"alinea\n\nna een lege regel", {u"alinea", u"", u"na een", u"lege regel"}},
      // A word wider than the line is broken at the line's width, so that
      // nothing is printed past the edge of the paper.
      {u"kort ellenlangwoordzonderspaties kort", {u"kort", u"ellenlangw", u"oordzonder", u"spaties", u"kort"}},
      {u"abcdefghijk", {u"abcdefghij", u"k"}},
      // Tabs stand at every eighth character.
      {u"a\tb", {u"a       b"}},
      {u"ab\tc", {u"ab      c"}},
      {u"\tingesprong", {u"ingesprong"}},
      {u"   ingesprongen", {u"ingesprong", u"en"}},
      {u"a  b", {u"a  b"}},
      {u"los\rteken", {u"los\rteken"}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(std::string(g.tekst, g.tekst + std::char_traits<char16_t>::length(g.tekst)));
    EXPECT_EQ(afdrukregels(g.tekst, tien_per_teken, 100), g.regels);
  }
}

TEST(Afdrukken, RegelsMetenDeHeleKandidaat) {
  std::vector<std::u16string> gemeten;
  auto meet = [&](std::u16string_view s) {
    gemeten.emplace_back(s);
    return tien_per_teken(s);
  };
  afdrukregels(u"een twee drie", meet, 80);
  // A word that begins a line is measured alone too: it may need breaking.
  EXPECT_EQ(gemeten, (std::vector<std::u16string>{u"een", u"een twee", u"een twee drie", u"drie"}));
}

// A word is broken between characters, never inside a surrogate pair.
TEST(Afdrukken, LangWoordNietInEenTekenGebroken) {
  const std::u16string lach = u"\U0001F600";
  EXPECT_EQ(afdrukregels(lach + lach + lach, tien_per_teken, 30),
            (std::vector<std::u16string>{lach, lach, lach}));
  // A line narrower than one character still takes one character a line.
  EXPECT_EQ(afdrukregels(u"abc", tien_per_teken, 5), (std::vector<std::u16string>{u"a", u"b", u"c"}));
}

TEST(Afdrukken, PaginasVanRegels) {
  auto regels = [](std::size_t n) { return std::vector<std::u16string>(n, u"r"); };
  struct Geval {
    std::size_t regels, per_pagina;
    std::vector<std::size_t> paginas;
  };
  const Geval gevallen[] = {
      {1, 44, {1}}, {44, 44, {44}}, {45, 44, {44, 1}}, {89, 44, {44, 44, 1}}, {0, 44, {0}}, {3, 0, {1, 1, 1}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.regels);
    std::vector<std::size_t> gekregen;
    for (const auto& p : in_paginas(regels(g.regels), g.per_pagina)) gekregen.push_back(p.size());
    EXPECT_EQ(gekregen, g.paginas);
  }
}

TEST(Afdrukken, LegeTekstIsEenPaginaMetAlleenDeVoet) {
  auto paginas = in_paginas(afdrukregels(u"", tien_per_teken, 100), 44);
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(paginas[0], (std::vector<std::u16string>{u""}));
}

// The page loop: every call in order, and the job aborted at the first
// failure, whichever call fails.
TEST(Afdrukken, PaginalusBreektAfBijDeEersteFout) {
  struct Geval {
    const char* faalt;  // the call that fails, with its page
    std::size_t paginas;
    bool gelukt;
    std::vector<std::string> verwacht;
  };
  const Geval gevallen[] = {
      {"", 2, true, {"S0", "T0", "E0", "S1", "T1", "E1", "D"}},
      {"", 0, true, {"D"}},
      {"S1", 2, false, {"S0", "T0", "E0", "S1", "A"}},
      {"T0", 2, false, {"S0", "T0", "A"}},
      {"E1", 2, false, {"S0", "T0", "E0", "S1", "T1", "E1", "A"}},
      {"D", 1, false, {"S0", "T0", "E0", "D", "A"}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.faalt);
    std::vector<std::string> log;
    std::size_t pagina = 0;
    auto roep = [&](std::string naam) {
      log.push_back(naam);
      return naam != g.faalt;
    };
    Afdrukstappen stappen{
        .begin_pagina = [&] { return roep("S" + std::to_string(pagina)); },
        .teken = [&](std::size_t i) { return roep("T" + std::to_string(i)); },
        .eind_pagina = [&] { return roep("E" + std::to_string(pagina++)); },
        .eind_document = [&] { return roep("D"); },
        .breek_af = [&] { log.push_back("A"); },
    };
    EXPECT_EQ(druk_paginas(g.paginas, stappen), g.gelukt);
    EXPECT_EQ(log, g.verwacht);
  }
}

TEST(Afdrukken, PrinternamenblokHeenEnTerug) {
  auto blok = printernamenblok(u"HP");
  EXPECT_EQ(blok, (std::vector<std::uint16_t>{4, 5, 8, 0, 0, u'H', u'P', 0, 0}));
  EXPECT_EQ(printernaam_uit_blok(blok.data(), blok.size()), u"HP");

  std::u16string lang(1024, u'x');
  blok = printernamenblok(lang);
  EXPECT_EQ(blok.size(), 7u + 1024u);
  EXPECT_EQ(printernaam_uit_blok(blok.data(), blok.size()), lang);
  // No printer has a longer name or none: nothing is preselected.
  EXPECT_TRUE(printernamenblok(std::u16string(1025, u'x')).empty());
  EXPECT_TRUE(printernamenblok(u"").empty());
}

TEST(Afdrukken, PrinternaamUitEenVreemdBlok) {
  struct Geval {
    std::vector<std::uint16_t> blok;
    std::u16string naam;
  };
  std::vector<std::uint16_t> zonder_nul{4, 5, 9, 0, 0, u'a', u'b', u'c'};
  std::vector<std::uint16_t> te_lang{0, 4, 0, 0};
  te_lang.insert(te_lang.end(), 2000, u'y');
  const Geval gevallen[] = {
      {{}, u""},
      {{4, 5, 6}, u""},                       // shorter than its offsets
      {{4, 500, 6, 0, 0, 0}, u""},            // device offset past the end
      {zonder_nul, u"abc"},                   // no NUL: up to the block's end
      {te_lang, std::u16string(1024, u'y')},  // at most 1024 units
  };
  for (const auto& g : gevallen) EXPECT_EQ(printernaam_uit_blok(g.blok.data(), g.blok.size()), g.naam);
  EXPECT_EQ(printernaam_uit_blok(nullptr, 10), u"");
}

TEST(Afdrukken, WelkePrinterOnthoudenWordt) {
  struct Geval {
    std::u16string gekozen;
    std::optional<std::string> onthouden;
    std::optional<std::string> nieuw;
  };
  const Geval gevallen[] = {
      {u"Kantoor", std::nullopt, "Kantoor"},
      {u"Kantoor", "Thuis", "Kantoor"},
      {u"Kantoor", "Kantoor", std::nullopt},  // the same again: nothing written
      {u"", std::nullopt, std::nullopt},
      {u"B\u00FCro", std::nullopt, "B\xC3\xBCro"},
      {std::u16string(u"x") + char16_t(0xD800), std::nullopt, std::nullopt},  // unpaired surrogate
  };
  for (const auto& g : gevallen) EXPECT_EQ(te_onthouden_printer(g.gekozen, g.onthouden), g.nieuw);
}
