#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "documenten/document.h"
#include "documenten/ocr_motor.h"
#include "kern/achtergrondwerk.h"
#include "documenten/lezen.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

namespace {

// The UTF-16 slice of the text, back as UTF-8.
std::string stuk(const std::string& tekst, std::uint64_t begin, std::uint64_t eind) {
  auto u = utf8::naar_utf16(tekst);
  return utf8::uit_utf16(std::u16string_view(u).substr(begin, eind - begin));
}

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
};

TEST_F(DocumentTest, KopOpLeegDocument) {
  auto b = nieuw_document("t");
  voeg_kop_toe(b, "Inleiding");
  EXPECT_EQ(b.tekst, "Inleiding\r\n\r\n");
  ASSERT_EQ(b.koppen.size(), 1u);
  EXPECT_EQ(b.koppen[0].begin, 0u);
  EXPECT_EQ(b.koppen[0].eind, 9u);
  auto d = document_klaar(std::move(b));
  EXPECT_EQ(d.tekst, "Inleiding\r\n");
  EXPECT_EQ(d.titel, "t");
}

TEST_F(DocumentTest, LegeRegelVoorKopEnPagina) {
  auto b = nieuw_document("t");
  voeg_regel_toe(b, "abc");
  voeg_kop_toe(b, "Kop");
  EXPECT_EQ(b.koppen[0].begin, 7u);
  voeg_alinea_toe(b, "  alinea \t");
  voeg_kop_toe(b, "Tweede");  // after a paragraph's empty line: no extra one
  voeg_paginakop_toe(b, 2, 3);
  EXPECT_EQ(b.tekst, "abc\r\n\r\nKop\r\n\r\nalinea\r\n\r\nTweede\r\n\r\nPage 2 of 3\r\n\r\n");
  for (const auto& k : b.koppen) EXPECT_EQ(stuk(b.tekst, k.begin, k.eind), k.titel);
  ASSERT_EQ(b.paginabegin.size(), 1u);
  EXPECT_EQ(stuk(b.tekst, b.paginabegin[0], b.paginabegin[0] + 11), "Page 2 of 3");
  EXPECT_EQ(b.utf16_lengte, utf8::utf16_lengte(b.tekst));
}

// A part built apart and appended reads as though it had been built in place,
// whatever the text before it ends with.
TEST_F(DocumentTest, DeelAchterafToegevoegdAlsTerPlaatse) {
  using Stap = void (*)(DocumentBouwer&);
  const Stap voor[] = {
      [](DocumentBouwer&) {},
      [](DocumentBouwer& b) { voeg_regel_toe(b, "abc"); },
      [](DocumentBouwer& b) { voeg_alinea_toe(b, "alinea"); },
      [](DocumentBouwer& b) {
        voeg_paginakop_toe(b, 1, 2);
        voeg_regel_toe(b, "\xc3\xa9\xf0\x9f\x98\x80");  // two- and four-byte characters before the part
      },
  };
  const Stap deel[] = {
      [](DocumentBouwer&) {},
      [](DocumentBouwer& b) {
        voeg_kop_toe(b, "QR-code");
        voeg_regel_toe(b, "inhoud");
        voeg_regel_toe(b, "");
        b.meldingen.push_back("melding");
        b.codes.push_back({"QR-code", "inhoud", 2});
        voeg_kop_toe(b, "EAN-13");
        b.codes.push_back({"EAN-13", "123", 2});
      },
      [](DocumentBouwer& b) {
        voeg_regel_toe(b, "regel");
        voeg_kop_toe(b, "Kop");
      },
      [](DocumentBouwer& b) {
        voeg_paginakop_toe(b, 2, 2);
        voeg_alinea_toe(b, "tekst");
        b.paginas_zonder_tekst.push_back(2);
      },
  };
  for (std::size_t v = 0; v < std::size(voor); ++v)
    for (std::size_t d = 0; d < std::size(deel); ++d) {
      auto ter_plaatse = nieuw_document("t");
      voor[v](ter_plaatse);
      deel[d](ter_plaatse);
      auto samen = nieuw_document("t");
      voor[v](samen);
      auto apart = nieuw_document("");
      deel[d](apart);
      voeg_document_toe(samen, std::move(apart));
      EXPECT_EQ(samen.tekst, ter_plaatse.tekst) << v << d;
      EXPECT_EQ(samen.utf16_lengte, ter_plaatse.utf16_lengte) << v << d;
      ASSERT_EQ(samen.koppen.size(), ter_plaatse.koppen.size()) << v << d;
      for (std::size_t k = 0; k < samen.koppen.size(); ++k) {
        EXPECT_EQ(samen.koppen[k].titel, ter_plaatse.koppen[k].titel) << v << d;
        EXPECT_EQ(samen.koppen[k].begin, ter_plaatse.koppen[k].begin) << v << d;
        EXPECT_EQ(samen.koppen[k].eind, ter_plaatse.koppen[k].eind) << v << d;
      }
      EXPECT_EQ(samen.paginabegin, ter_plaatse.paginabegin) << v << d;
      EXPECT_EQ(samen.paginas_zonder_tekst, ter_plaatse.paginas_zonder_tekst) << v << d;
      EXPECT_EQ(samen.meldingen, ter_plaatse.meldingen) << v << d;
      ASSERT_EQ(samen.codes.size(), ter_plaatse.codes.size()) << v << d;
      for (std::size_t c = 0; c < samen.codes.size(); ++c) EXPECT_EQ(samen.codes[c].tekst, ter_plaatse.codes[c].tekst);
    }
}

// A heading without a word (a sheet named "") is left out: as the last thing
// in a document its place lay past the end once the empty lines were cut.
TEST_F(DocumentTest, KopZonderWoordValtWeg) {
  for (const char* leeg : {"", " ", "\t\r\n"}) {
    auto b = nieuw_document("t");
    voeg_regel_toe(b, "abc");
    voeg_kop_toe(b, leeg);
    auto d = document_klaar(std::move(b));
    EXPECT_EQ(d.tekst, "abc\r\n");
    EXPECT_TRUE(d.koppen.empty());
  }
}

TEST_F(DocumentTest, Utf16LengteVanTekens) {
  struct Geval {
    std::string regel;
    std::uint64_t stap;
  };
  const Geval gevallen[] = {{"", 2}, {"a", 3}, {"\xC3\xA9", 3}, {"\xE2\x82\xAC", 3}, {"\xF0\x9F\x98\x80", 4}};
  for (const auto& g : gevallen) {
    auto b = nieuw_document("");
    auto [begin, eind] = voeg_regel_toe(b, g.regel);
    EXPECT_EQ(begin, 0u);
    EXPECT_EQ(eind + 2, g.stap) << g.regel;
    EXPECT_EQ(b.utf16_lengte, g.stap);
  }
}

TEST_F(DocumentTest, AlineaVanWitruimteVoegtNietsToe) {
  auto b = nieuw_document("");
  voeg_alinea_toe(b, "   ");
  EXPECT_EQ(b.tekst, "");
  voeg_paginakop_toe(b, 1, 3);
  EXPECT_EQ(b.tekst, "Page 1 of 3\r\n\r\n");
  EXPECT_EQ(b.paginabegin, std::vector<std::uint64_t>{0});
  voeg_alinea_toe(b, "slot");
  EXPECT_EQ(document_klaar(std::move(b)).tekst, "Page 1 of 3\r\n\r\nslot\r\n");
}

TEST_F(DocumentTest, DocxAlinea) {
  EXPECT_EQ(docx_alinea(""), "<w:p/>");
  EXPECT_EQ(docx_alinea(" a < b & \"c\" 'd' "),
            "<w:p><w:r><w:t xml:space=\"preserve\"> a &lt; b &amp; &quot;c&quot; 'd' </w:t></w:r></w:p>");
  // Control characters that XML forbids would make readers turn down the file.
  EXPECT_EQ(docx_alinea("a\x01" "b\x1B"), "<w:p><w:r><w:t xml:space=\"preserve\">a b </w:t></w:r></w:p>");
}

TEST_F(DocumentTest, DocumentUitTekst) {
  struct Geval {
    std::string in, uit;
  };
  const Geval gevallen[] = {
      {"a\r\n\r\nb", "a\r\n\r\nb\r\n"},
      {"a\n\n\n\n", "a\r\n"},
      {"a\rb\n", "a\rb\r\n"},
      {"", ""},
  };
  for (const auto& g : gevallen) {
    auto d = document_uit_tekst("t", g.in);
    EXPECT_EQ(d.tekst, g.uit);
    EXPECT_TRUE(d.koppen.empty());
  }
}

TEST_F(DocumentTest, KloonDeeltNiets) {
  auto b = nieuw_document("orig");
  voeg_kop_toe(b, "Kop");
  b.beelden.push_back(pak_in(Beeld{{1, 2, 3, 4}, 1, 1}));
  b.beeldpaginas.push_back(1);
  b.ocr_regels.push_back({OcrRegel{"regel", {OcrWoord{"regel", 1, 2}}, 0, 1, 0, 1}});
  b.codes.push_back(GelezenCode{"QR-code", "x", 1});
  b.meldingen.push_back("m");
  b.invulvelden = 3;
  auto d = document_klaar(std::move(b));
  auto k = kloon_document(d);
  k.tekst += "x";
  k.koppen[0].titel = "y";
  k.beelden[0].bytes.clear();
  k.ocr_regels[0][0].woorden[0].tekst = "z";
  EXPECT_EQ(d.tekst, "Kop\r\n");
  EXPECT_EQ(d.koppen[0].titel, "Kop");
  EXPECT_EQ(pak_uit(d.beelden[0]).pixels, (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(d.ocr_regels[0][0].woorden[0].tekst, "regel");
  EXPECT_EQ(k.invulvelden, 3u);
  EXPECT_EQ(k.codes[0].soort, "QR-code");
}

// Progress texts are collected in the context.
void verzamel(void* context, std::string tekst) { static_cast<std::vector<std::string>*>(context)->push_back(tekst); }

TEST_F(DocumentTest, DocumentUitBeeldenZonderHerkenning) {
  std::vector<Beeld> beelden(3, Beeld{{255, 255, 255, 255}, 1, 1});
  std::vector<std::string> voortgang;
  auto d = document_uit_beelden("scan", beelden, &voortgang, &verzamel, ScanInhoud::Brief);
  EXPECT_EQ(voortgang, (std::vector<std::string>{"Recognising text: page 1 of 3...",
                                                  "Recognising text: page 2 of 3...",
                                                  "Recognising text: page 3 of 3..."}));
  EXPECT_TRUE(utf8::begint_met(d.tekst, "Page 1 of 3\r\n\r\n"));
  EXPECT_EQ(d.paginabegin.size(), 3u);
  EXPECT_EQ(d.paginas_zonder_tekst, (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_EQ(d.beelden.size(), 3u);
  EXPECT_EQ(d.beeldpaginas, (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_EQ(d.ocr_regels.size(), 3u);

  voortgang.clear();
  auto een = document_uit_beelden("foto", {beelden[0]}, &voortgang, &verzamel, ScanInhoud::Brief);
  EXPECT_EQ(voortgang, std::vector<std::string>{"Recognising text: page 1 of 1..."});
  EXPECT_TRUE(een.paginabegin.empty());
  EXPECT_EQ(document_uit_beelden("leeg", {}, nullptr, &negeer_voortgang, ScanInhoud::Brief).tekst, "");
}

// A stand-in engine: one line per page.
void nep_herkenner(DocumentBouwer& b, const Beeld& beeld, std::uint64_t pagina, ScanInhoud) {
  voeg_alinea_toe(b, "tekst van pagina " + std::to_string(pagina));
  voeg_paginabeeld_toe(b, beeld, pagina);
}

TEST_F(DocumentTest, HerkennerInTePluggen) {
  zet_paginaherkenner(&nep_herkenner);
  auto d = document_uit_beelden("scan", std::vector<Beeld>(2), nullptr, &negeer_voortgang, ScanInhoud::Brief);
  zet_paginaherkenner(nullptr);
  EXPECT_EQ(d.tekst, "Page 1 of 2\r\n\r\ntekst van pagina 1\r\n\r\nPage 2 of 2\r\n\r\ntekst van pagina 2\r\n");
  EXPECT_TRUE(d.paginas_zonder_tekst.empty());
}

// A kept page whose bytes do not decode (a scanner's JPEG is kept undecoded
// until it is recognised) is said to be unreadable on its page, and the
// engine is not given an empty picture for it; the page stays as a white
// sheet of its size, so that a saved copy has every page.
TEST_F(DocumentTest, OnleesbareBewaardePagina) {
  zet_paginaherkenner(&nep_herkenner);
  const std::vector<Paginabeeld> paginas = {pak_in(Beeld{{255, 255, 255, 255}, 1, 1}),
                                            Paginabeeld{"\xFF\xD8\xFF\xC0 kapot", 8, 8, Paginavorm::jpeg}};
  auto d = document_uit_paginabeelden("scan", paginas, nullptr, &negeer_voortgang, ScanInhoud::Brief);
  zet_paginaherkenner(nullptr);
  EXPECT_EQ(d.tekst, "Page 1 of 2\r\n\r\ntekst van pagina 1\r\n\r\nPage 2 of 2\r\n\r\n" +
                         tekst("LezenBeeldOnleesbaar") + "\r\n");
  EXPECT_EQ(d.paginas_zonder_tekst, std::vector<std::uint64_t>{2});
  ASSERT_EQ(d.beelden.size(), 2u);
  EXPECT_EQ(d.beeldpaginas, (std::vector<std::uint64_t>{1, 2}));
  const Beeld wit = pak_uit(d.beelden[1]);
  EXPECT_EQ(wit.breedte, wit.hoogte);  // the page's 8 by 8, as a sheet
  EXPECT_GT(wit.breedte, 0u);
  EXPECT_TRUE(std::ranges::all_of(wit.pixels, [](std::uint8_t v) { return v == 255; }));
}

// A page with nothing to show is kept as a white sheet of its proportions,
// however odd its size; one without a size is an A4 sheet.
TEST(WitPaginabeeld, MaatVanDePagina) {
  struct Geval {
    double breedte, hoogte;
    double verhouding;  // height by width
  } gevallen[] = {{595, 842, 842.0 / 595}, {842, 595, 595.0 / 842}, {100, 100, 1},
                  {0, 0, 842.0 / 595},     {-5, 10, 842.0 / 595},  {std::nan(""), 842, 842.0 / 595}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(testing::Message() << g.breedte << " x " << g.hoogte);
    DocumentBouwer b = nieuw_document("t");
    voeg_wit_paginabeeld_toe(b, g.breedte, g.hoogte, 3);
    ASSERT_EQ(b.beelden.size(), 1u);
    EXPECT_EQ(b.beeldpaginas, std::vector<std::uint64_t>{3});
    const Beeld wit = pak_uit(b.beelden[0]);
    ASSERT_GT(wit.breedte, 0u);
    EXPECT_NEAR(static_cast<double>(wit.hoogte) / wit.breedte, g.verhouding, 0.01);
  }
  // A strip a thousand times as long as wide stays within the image limits.
  DocumentBouwer b = nieuw_document("t");
  voeg_wit_paginabeeld_toe(b, 10, 1e6, 1);
  ASSERT_EQ(b.beelden.size(), 1u);
  EXPECT_LE(pak_uit(b.beelden[0]).hoogte, 20000u);
}

// The job's Cancel reaches the engine while a page is recognised, and no
// further page is started.
std::atomic<bool>* te_annuleren = nullptr;
const std::atomic<bool>* gezien_vlag = nullptr;
void annulerende_herkenner(DocumentBouwer& b, const Beeld& beeld, std::uint64_t pagina, ScanInhoud inhoud) {
  gezien_vlag = ocr_afbreekvlag();
  nep_herkenner(b, beeld, pagina, inhoud);
  *te_annuleren = true;
}

TEST_F(DocumentTest, AnnulerenStoptDeHerkenning) {
  Voortgang voortgang;
  te_annuleren = &voortgang.afbreken;
  zet_paginaherkenner(&annulerende_herkenner);
  auto d = document_uit_beelden("scan", std::vector<Beeld>(3), &voortgang, &voortgang_doorgeven, ScanInhoud::Brief);
  zet_paginaherkenner(nullptr);
  EXPECT_EQ(gezien_vlag, &voortgang.afbreken);
  EXPECT_EQ(ocr_afbreekvlag(), nullptr);
  EXPECT_EQ(d.tekst, "Page 1 of 3\r\n\r\ntekst van pagina 1\r\n");
}

}  // namespace
