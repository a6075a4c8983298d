// The reading window's portable rules: find with its case rules and
// wrapping, the proposed rows of the heading and page lists, the page-mark
// selection, and the names proposed for saving and mailing.
#include <gtest/gtest.h>

#include "kern/teksten.h"
#include "kern/utf8.h"
#include "vensters/leeslogica.h"

TEST(KleineLetters, ZelfdeLengteEnAlleenEnkeleTekens) {
  struct Geval {
    std::string invoer, verwacht;
  } gevallen[] = {
      {"Brief VAN De Gemeente", "brief van de gemeente"},
      {"ÉCOLE À Ÿ", "école à ÿ"},
      {"ΣΟΦΊΑ", "σοφία"},
      // The multiplication sign stays; the dotted capital I stays because its
      // lower-case form has two characters.
      {"ÀB×İ", "àb×İ"},
      {"😀 𐐀", "😀 𐐨"},  // a surrogate pair stays a pair
  };
  for (const auto& g : gevallen) {
    std::u16string klein = kleine_letter_utf16(g.invoer);
    EXPECT_EQ(klein.size(), utf8::utf16_lengte(g.invoer)) << g.invoer;
    EXPECT_EQ(utf8::uit_utf16(klein), g.verwacht) << g.invoer;
  }
  // An unpaired surrogate is kept, not dropped.
  std::u16string los = {u'A', 0xD800, u'B'};
  EXPECT_EQ(kleine_letter_utf16(std::u16string_view(los)), (std::u16string{u'a', 0xD800, u'b'}));
}

TEST(Zoeken, RichtingBeginEnOmloop) {
  // Matches of "ab" at 0, 5 and 10.
  const std::u16string tekst = u"ab---ab---ab--";
  struct Geval {
    std::size_t s, e;
    bool vooruit, nieuw;
    std::optional<std::size_t> verwacht;
  } gevallen[] = {
      {5, 5, true, true, 5},      // new search at the caret finds that match
      {5, 7, true, false, 10},    // find next starts after the selection
      {10, 12, true, false, 0},   // wraps to the first match
      {0, 0, false, false, 10},   // backward from the start wraps to the last
      {10, 12, false, false, 5},  // the nearest one before the selection
      {14, 14, false, false, 10}, // caret at the very end
      {99, 99, true, true, 0},    // a selection beyond the text still wraps
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(zoek_treffer(tekst, u"ab", g.s, g.e, g.vooruit, g.nieuw), g.verwacht)
        << g.s << "-" << g.e << (g.vooruit ? " vooruit" : " terug") << (g.nieuw ? " nieuw" : "");
}

TEST(Zoeken, EenTrefferBlijftGekozenEnNietsGevonden) {
  const std::u16string tekst = u"een brief";
  for (bool vooruit : {true, false}) EXPECT_EQ(zoek_treffer(tekst, u"brief", 4, 9, vooruit, false), 4u);
  EXPECT_EQ(zoek_treffer(tekst, u"brieven", 0, 0, true, true), std::nullopt);
  EXPECT_EQ(zoek_treffer(tekst, u"", 0, 0, true, true), std::nullopt);
  EXPECT_EQ(zoek_treffer(u"", u"a", 0, 0, false, false), std::nullopt);
}

// After a match the window says which one it is, and whether the search went
// round the end or the top, or reached the last one.
TEST(Zoeken, WaarDeTrefferStaat) {
  const bool was = taal_engels();
  zet_taal_engels(true);
  // Matches of "ab" at 0, 5 and 10.
  const std::u16string tekst = u"ab---ab---ab--";
  struct Geval {
    std::size_t s, e;
    bool vooruit, nieuw;
    std::string melding;
  } gevallen[] = {
      {5, 5, true, true, "Match 2 of 3."},
      {5, 7, true, false, "Match 3 of 3. This is the last match."},
      {10, 12, true, false, "Match 1 of 3. The end was reached; found from the top of the document."},
      {0, 0, false, false, "Match 3 of 3. The top was reached; found from the end of the document."},
      {10, 12, false, false, "Match 2 of 3."},
      {5, 7, false, false, "Match 1 of 3. This is the first match."},
  };
  for (const auto& g : gevallen) {
    auto treffer = zoek_treffer(tekst, u"ab", g.s, g.e, g.vooruit, g.nieuw);
    ASSERT_TRUE(treffer);
    EXPECT_EQ(zoek_melding(zoek_plek(tekst, u"ab", *treffer, g.s, g.e, g.vooruit, g.nieuw), g.vooruit), g.melding)
        << g.s << "-" << g.e << (g.vooruit ? " vooruit" : " terug");
  }
  // One match: F3 finds it again by going round, and says so.
  const std::u16string een = u"--ab--";
  EXPECT_EQ(zoek_melding(zoek_plek(een, u"ab", 2, 2, 4, true, false), true),
            "Match 1 of 1. The end was reached; found from the top of the document.");
  EXPECT_EQ(zoek_melding(zoek_plek(een, u"ab", 2, 0, 0, true, true), true), "Match 1 of 1.");
  zet_taal_engels(was);
}

// Pages without text: when recognition could not run, its reason comes
// first; otherwise pictures or handwriting are suggested.
TEST(ScanZonderTekst, OorzaakEerst) {
  const bool was = taal_engels();
  zet_taal_engels(true);
  EXPECT_EQ(scan_zonder_tekst_uitleg("", "1, 3"), tekst_met("LezenScanTekst", {"1, 3"}));
  const std::string uitleg = scan_zonder_tekst_uitleg(tekst("OcrGeenTaal"), "1");
  EXPECT_TRUE(uitleg.starts_with(tekst("OcrGeenTaal") + "\n\n")) << uitleg;
  EXPECT_NE(uitleg.find("these pages: 1."), std::string::npos) << uitleg;
  zet_taal_engels(was);
}

TEST(Zoeken, HoofdlettersWelAccentenNiet) {
  std::u16string tekst = kleine_letter_utf16(std::string_view("Zie de BRIEF. Café, cafe."));
  EXPECT_EQ(zoek_treffer(tekst, kleine_letter_utf16(std::string_view("brief")), 0, 0, true, true), 7u);
  EXPECT_EQ(zoek_treffer(tekst, kleine_letter_utf16(std::string_view("Brief")), 0, 0, true, true), 7u);
  // A plain e does not find é: "cafe" is only found at its own place.
  EXPECT_EQ(zoek_treffer(tekst, u"cafe", 0, 0, true, true), 20u);
  EXPECT_EQ(zoek_treffer(tekst, u"café", 0, 0, true, true), 14u);
}

TEST(Zoeken, ZoektermZonderWitruimte) {
  EXPECT_EQ(zoekterm_van_invoer("  brief\t"), "brief");
  EXPECT_EQ(zoekterm_van_invoer("\xC2\xA0 \xE2\x80\x83"), "");  // no-break and em space only
  EXPECT_EQ(zoekterm_van_invoer("de brief"), "de brief");
}

TEST(Lijsten, VoorgesteldeRij) {
  const std::vector<std::uint64_t> begins = {10, 50, 90};
  struct Geval {
    std::uint64_t s;
    std::size_t rij;
  } gevallen[] = {{0, 0}, {10, 0}, {49, 0}, {50, 1}, {70, 1}, {90, 2}, {1000, 2}};
  for (const auto& g : gevallen) EXPECT_EQ(voorgestelde_rij(begins, g.s), g.rij) << g.s;
  EXPECT_EQ(voorgestelde_rij({}, 5), 0u);
}

TEST(Lijsten, PaginaRegelInDeTaal) {
  bool was = taal_engels();
  zet_taal_engels(true);
  EXPECT_EQ(pagina_regel(2, 3), "Page 2 of 3");
  EXPECT_EQ(pagina_regel(1000, 1200), "Page 1000 of 1200");  // no thousands separator
  zet_taal_engels(false);
  EXPECT_EQ(pagina_regel(2, 3), "Pagina 2 van 3");
  zet_taal_engels(was);
}

TEST(Lijsten, PaginaSelectieTotHetEindVanDeRegel) {
  // The page mark was written in English; the selection covers the whole
  // line whatever the interface language is now.
  const std::u16string tekst = u"Page 1 of 2\r\n\r\nbrief\r\n\r\nPage 2 of 2\r\n\r\nslot";
  EXPECT_EQ(regel_selectie(tekst, 0), (std::pair<std::size_t, std::size_t>{0, 11}));
  EXPECT_EQ(regel_selectie(tekst, 24), (std::pair<std::size_t, std::size_t>{24, 35}));
  EXPECT_EQ(regel_selectie(tekst, 39), (std::pair<std::size_t, std::size_t>{39, 43}));  // last line, no CR LF
  EXPECT_EQ(regel_selectie(tekst, 500), (std::pair<std::size_t, std::size_t>{43, 43}));
}

TEST(Namen, OpslagVoorstel) {
  struct Geval {
    std::string titel, ext, verwacht;
  } gevallen[] = {
      {"brief.docx", "txt", "brief.txt"},
      {"C:\\Post\\brief.van.gemeente.pdf", "txt", "brief.van.gemeente.txt"},
      {"/home/an/brief", "txt", "brief.txt"},
      {".verborgen", "txt", ".verborgen.txt"},
      {"Scan 13-12-2026", "pdf", "Scan 13-12-2026.pdf"},
      {"Wat is dit?: \"x\" <y>|", "txt", "Wat is dit-- -x- -y--.txt"},
      {"", "txt", "document.txt"},
      {"C:\\map\\", "pdf", "document.pdf"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(voorstel_opslagnaam(g.titel, g.ext), g.verwacht) << g.titel;
}

TEST(Namen, MailnaamEnStam) {
  struct Geval {
    std::string titel, stam, veilig;
  } gevallen[] = {
      {"brief.docx", "brief", "brief"},
      {"aanslag 2026.van.pdf", "aanslag 2026.van", "aanslag 2026.van"},
      {"Vraag: wat*nu?", "Vraag: wat*nu?", "Vraag- wat-nu-"},
      // A slash is part of the title, not a folder: nothing before it is lost.
      {"Brief 1/2: gemeente.pdf", "Brief 1/2: gemeente", "Brief 1-2- gemeente"},
      {"gemeente.nl/brief", "gemeente.nl/brief", "gemeente.nl-brief"},
      {"brief.", "brief", "brief"},
      {".verborgen", ".verborgen", ".verborgen"},
      {"  ", "  ", "document"},
      {"", "", "document"},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(bestandsstam(g.titel), g.stam) << g.titel;
    EXPECT_EQ(veilige_bestandsnaam(g.titel), g.veilig) << g.titel;
  }
}

TEST(Namen, PdfExtensie) {
  for (auto naam : {"a.pdf", "C:\\x\\B.PDF", "c.PdF"}) EXPECT_TRUE(is_pdf_naam(naam)) << naam;
  for (auto naam : {"a.tif", "pdf", ".pdf", "map.pdf\\bestand", "a.pdfx"}) EXPECT_FALSE(is_pdf_naam(naam)) << naam;
}

// The fill-in command keeps the source file only when it is a PDF.
TEST(Namen, AlleenPdfBronBlijft) {
  EXPECT_FALSE(alleen_pdf(std::nullopt));
  for (auto pad : {"C:\\post\\brief.PDF", "brief.pdf", "a..pdf", "/map/x.Pdf"}) {
    for (bool gekozen : {true, false}) {
      auto bron = alleen_pdf(Bronbestand{pad, gekozen});
      ASSERT_TRUE(bron) << pad;
      EXPECT_EQ(bron->pad, pad);
      EXPECT_EQ(bron->gekozen, gekozen);
    }
  }
  for (auto pad : {"", ".pdf", "brief.pdfa", "brief.pd", "C:\\map.pdf\\", "..", "map.pdf/..", "pdf", "scan.tif"})
    EXPECT_FALSE(alleen_pdf(Bronbestand{pad, true})) << pad;
}

TEST(Namen, BeeldfilterZesParen) {
  bool was = taal_engels();
  zet_taal_engels(true);
  std::string f = beeldfilter();
  zet_taal_engels(was);
  const std::string verwacht[] = {"PDF (with the text in it, searchable)", "*.pdf", "TIFF (all pages)", "*.tif",
                                  "PNG", "*.png", "JPG", "*.jpg", "BMP", "*.bmp", "GIF", "*.gif"};
  std::string samen;
  for (const auto& deel : verwacht) samen += deel + std::string(1, '\0');
  EXPECT_EQ(f, samen + std::string(1, '\0'));
}

TEST(Tekstbestand, BomEnTekstOngewijzigd) {
  EXPECT_EQ(tekstbestand_inhoud("a\r\nb"), "\xEF\xBB\xBF" "a\r\nb");
  EXPECT_EQ(tekstbestand_inhoud(""), "\xEF\xBB\xBF");
}

TEST(Indeling, KnoppenLopenDoorOpNieuweRegels) {
  // At 96 dpi: margin 16, buttons from y 84, 40 high, 8 apart.
  LeesIndeling i = leesvenster_indelen(400, 600, 96, {100, 100, 300, 500});
  EXPECT_EQ(i.kopregel, (Rechthoek{16, 16, 368, 34}));
  EXPECT_EQ(i.statusregel, (Rechthoek{16, 52, 368, 24}));
  ASSERT_EQ(i.knoppen.size(), 4u);
  EXPECT_EQ(i.knoppen[0], (Rechthoek{16, 84, 132, 40}));
  EXPECT_EQ(i.knoppen[1], (Rechthoek{156, 84, 132, 40}));
  EXPECT_EQ(i.knoppen[2], (Rechthoek{16, 132, 332, 40}));  // does not fit: new row
  EXPECT_EQ(i.knoppen[3], (Rechthoek{16, 180, 532, 40}));  // wider than the window: alone at the margin
  EXPECT_EQ(i.tekstvak, (Rechthoek{16, 232, 368, 352}));
  // A low window still gives the text field its minimum height.
  EXPECT_EQ(leesvenster_indelen(400, 100, 96, {100}).tekstvak.hoogte, 60);
  // At 192 dpi every distance doubles.
  LeesIndeling groot = leesvenster_indelen(800, 1200, 192, {200, 200});
  EXPECT_EQ(groot.knoppen[1], (Rechthoek{312, 168, 264, 80}));
}

TEST(Tekstgrootte, Stappen) {
  struct Geval {
    int huidig, richting, verwacht;
  } gevallen[] = {{30, 1, 36}, {30, -1, 28}, {30, 0, 12}, {36, 1, 36}, {10, -1, 10},
                  {12, 1, 14}, {12, -1, 10}, {5, 1, 12}, {33, -1, 32}, {24, 1, 28}};
  for (const auto& g : gevallen) EXPECT_EQ(nieuwe_tekstgrootte(g.huidig, g.richting), g.verwacht) << g.huidig;
}

TEST(Samenvatting, DelenNaarAantallen) {
  bool was = taal_engels();
  zet_taal_engels(true);
  EXPECT_EQ(leessamenvatting(0, 0, 0), "0 headings");
  EXPECT_EQ(leessamenvatting(1, 1, 0), "1 page  \xC2\xB7  1 heading");
  EXPECT_EQ(leessamenvatting(3, 2, 4), "3 pages  \xC2\xB7  2 headings  \xC2\xB7  4 form fields");
  EXPECT_EQ(leessamenvatting(1, 1, 1), "1 page  \xC2\xB7  1 heading  \xC2\xB7  1 form field");
  zet_taal_engels(was);
}
