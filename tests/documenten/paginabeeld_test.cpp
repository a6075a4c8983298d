// Page images kept compactly: what comes back of each kind of page, how small
// a scanned page is kept, and saving the kept pages as pictures.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "documenten/paginabeeld.h"
#include "tests/documenten/grijze_jpeg.h"
#include "tests/hulp/testhulp.h"

namespace {

using Kleur = std::array<std::uint8_t, 4>;  // blue, green, red, alpha

// Paper of one colour with a dark "line of text" of blocks and, when given, a
// pixel of another colour; the kind of page a form or a clean PDF gives.
Beeld getekend(std::uint32_t breedte, std::uint32_t hoogte, Kleur papier, Kleur inkt) {
  Beeld b{{}, breedte, hoogte};
  for (std::uint32_t y = 0; y < hoogte; ++y)
    for (std::uint32_t x = 0; x < breedte; ++x) {
      const bool letter = y >= hoogte / 3 && y < hoogte / 3 + 6 && (x / 4) % 2 == 0;
      const Kleur& k = letter ? inkt : papier;
      b.pixels.insert(b.pixels.end(), k.begin(), k.end());
    }
  return b;
}

// A scanned page: grainy grey paper (240 give or take 12) with a black block.
Beeld gescand(std::uint32_t breedte, std::uint32_t hoogte) {
  Beeld b{{}, breedte, hoogte};
  std::uint32_t toestand = 29;
  for (std::uint32_t y = 0; y < hoogte; ++y)
    for (std::uint32_t x = 0; x < breedte; ++x) {
      toestand = toestand * 1664525u + 1013904223u;
      const bool blok = x >= 40 && x < 120 && y >= 40 && y < 80;
      const int korrel = static_cast<int>(toestand >> 24) % 49 - 24;
      const auto g = static_cast<std::uint8_t>(blok ? 10 : 240 + korrel / 2);
      b.pixels.insert(b.pixels.end(), {g, g, g, 255});
    }
  return b;
}

double gemiddeld_verschil(const Beeld& a, const Beeld& b) {
  double som = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) som += std::abs(int{a.pixels[i]} - int{b.pixels[i]});
  return som / static_cast<double>(a.pixels.size());
}

}  // namespace

TEST(PaginabeeldInpakken, ExacteVormenGevenHetBeeldTerug) {
  struct Geval {
    const char* naam;
    Beeld beeld;
    Paginavorm vorm;
  };
  const std::vector<Geval> gevallen = {
      {"grijs", getekend(200, 90, {250, 250, 250, 255}, {0, 0, 0, 255}), Paginavorm::grijs},
      {"een pixel", Beeld{{7, 7, 7, 255}, 1, 1}, Paginavorm::grijs},
      {"kleur", getekend(60, 40, {255, 255, 255, 255}, {200, 30, 10, 255}), Paginavorm::kleur},
      {"grijs met doorzichtige inkt", getekend(60, 40, {255, 255, 255, 255}, {0, 0, 0, 128}), Paginavorm::kleur_alfa},
      {"een kolom", getekend(1, 300, {9, 9, 9, 255}, {1, 2, 3, 255}), Paginavorm::kleur},
      // Noise with transparency has no lossy form: it is kept exactly.
      {"korrel met alfa", [] {
         Beeld b = gescand(160, 120);
         b.pixels[3] = 0;
         return b;
       }(),
       Paginavorm::kleur_alfa},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const Paginabeeld p = pak_in(g.beeld);
    EXPECT_EQ(p.vorm, g.vorm);
    EXPECT_EQ(p.breedte, g.beeld.breedte);
    EXPECT_EQ(p.hoogte, g.beeld.hoogte);
    const Beeld terug = pak_uit(p);
    EXPECT_EQ(terug.breedte, g.beeld.breedte);
    EXPECT_EQ(terug.hoogte, g.beeld.hoogte);
    EXPECT_TRUE(terug.pixels == g.beeld.pixels);
  }
}

// A drawn A4 page at 300 dpi keeps its exact form in far less than a byte a
// pixel; a grainy scan (white noise: the JPEG's worst case) becomes a JPEG
// of under half a byte a pixel that comes back close to the scan, its black
// block still black.
TEST(PaginabeeldInpakken, PaginaIsKlein) {
  const Beeld a4 = getekend(2480, 3508, {255, 255, 255, 255}, {0, 0, 0, 255});
  const Paginabeeld getekende = pak_in(a4);
  EXPECT_EQ(getekende.vorm, Paginavorm::grijs);
  EXPECT_LT(getekende.bytes.size(), a4.pixels.size() / 4 / 100);

  const Beeld scan = gescand(400, 300);
  const Paginabeeld p = pak_in(scan);
  ASSERT_EQ(p.vorm, Paginavorm::jpeg);
  EXPECT_LT(p.bytes.size(), 400u * 300u / 2);
  const Beeld terug = pak_uit(p);
  ASSERT_EQ(terug.breedte, 400u);
  ASSERT_EQ(terug.hoogte, 300u);
  ASSERT_EQ(terug.pixels.size(), scan.pixels.size());
  EXPECT_LT(gemiddeld_verschil(terug, scan), 8.0);
  for (std::uint32_t y : {45u, 60u, 75u})
    for (std::uint32_t x : {45u, 80u, 115u}) EXPECT_LT(terug.pixels[(std::size_t{y} * 400 + x) * 4 + 1], 40);
}

TEST(PaginabeeldInpakken, LeegOngeldigOfBeschadigd) {
  EXPECT_EQ(pak_in(Beeld{}).vorm, Paginavorm::leeg);
  EXPECT_EQ(pak_in(Beeld{{1, 2, 3}, 1, 1}).vorm, Paginavorm::leeg);
  EXPECT_TRUE(pak_uit(Paginabeeld{}).pixels.empty());

  const Paginabeeld goed = pak_in(getekend(64, 48, {250, 250, 250, 255}, {0, 0, 0, 255}));
  const Paginabeeld jpeg = pak_in(gescand(200, 150));
  ASSERT_EQ(jpeg.vorm, Paginavorm::jpeg);
  struct Geval {
    const char* naam;
    Paginabeeld pagina;
  };
  std::vector<Geval> gevallen = {{"afgekapt", goed}, {"andere maat", goed},   {"te groot", goed},
                                 {"jpeg afgekapt", jpeg}, {"jpeg andere maat", jpeg}};
  gevallen[0].pagina.bytes.resize(goed.bytes.size() / 2);
  gevallen[1].pagina.hoogte += 1;
  gevallen[2].pagina.breedte = gevallen[2].pagina.hoogte = 20000;
  gevallen[3].pagina.bytes.resize(40);
  gevallen[4].pagina.breedte -= 1;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    EXPECT_TRUE(pak_uit(g.pagina).pixels.empty());
  }
}

// A scanner's JPEG is kept as it came when its frame allows it, and comes
// back as its picture; any other is left to the decoder, its bytes untouched.
TEST(PaginabeeldInpakken, JpegZoalsHijKwam) {
  struct Geval {
    const char* naam;
    GrijzeJpeg jpeg;
    bool bewaard;
  };
  GrijzeJpeg gedraaid;
  // An EXIF block that says: turn a quarter to the right (orientation 6).
  gedraaid.voor_frame = std::string("\xFF\xE1\x00\x22" "Exif\0\0" "MM\x00\x2A\x00\x00\x00\x08" "\x00\x01"
                                    "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00" "\x00\x00\x00\x00",
                                    36);
  GrijzeJpeg gewoon_gedraaid = gedraaid;
  gewoon_gedraaid.voor_frame[29] = '\x01';  // orientation 1: as stored
  const Geval gevallen[] = {
      {"grijs", {}, true},
      {"kleur", {.componenten = 3}, true},
      {"progressief", {.sof = 0xC2}, true},
      {"EXIF zonder draai", gewoon_gedraaid, true},
      {"EXIF met draai", gedraaid, false},
      {"zonder einde", {.einde = false}, false},
      {"verliesvrij", {.sof = 0xC3}, false},
      {"rekenkundig", {.sof = 0xC9}, false},
      {"12 bits", {.precisie = 12}, false},
      {"twee componenten", {.componenten = 2}, false},
      {"vier componenten", {.componenten = 4}, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string bytes = g.jpeg.bytes();
    std::string invoer = bytes;
    auto p = jpeg_als_paginabeeld(invoer);
    ASSERT_EQ(p.has_value(), g.bewaard);
    if (!g.bewaard) {
      EXPECT_EQ(invoer, bytes);
      continue;
    }
    EXPECT_TRUE(invoer.empty());
    EXPECT_EQ(p->vorm, Paginavorm::jpeg);
    EXPECT_EQ(p->bytes, bytes);
    EXPECT_EQ(p->breedte, 8u);
    EXPECT_EQ(p->hoogte, 8u);
    EXPECT_EQ(jpeg_componenten(p->bytes), g.jpeg.componenten);
    if (g.jpeg.sof == 0xC2) continue;  // one block is no whole progressive scan
    const Beeld terug = pak_uit(*p);
    ASSERT_EQ(terug.pixels.size(), 8u * 8 * 4);
    EXPECT_NEAR(terug.pixels[0], 128, 2);
    EXPECT_NEAR(terug.pixels[63 * 4 + 2], 128, 2);
  }
  // Not a JPEG at all, or one that claims more pixels than allowed.
  for (std::string anders : {std::string("\x89PNG\r\n"), std::string("\xFF\xD8 dit is geen JPEG"), std::string()}) {
    EXPECT_FALSE(jpeg_als_paginabeeld(anders));
  }
  std::string reus = GrijzeJpeg{}.bytes();
  const std::size_t sof = reus.find("\xFF\xC0");
  reus[sof + 5] = reus[sof + 7] = '\xFF';  // 65288 x 65288
  EXPECT_FALSE(jpeg_als_paginabeeld(reus));
}

TEST(PaginabeeldInpakken, BewarenAlsAfbeelding) {
  TijdelijkeGegevensmap tijdelijk;
  const std::vector<Beeld> bron = {getekend(30, 20, {255, 255, 255, 255}, {0, 0, 0, 255}),
                                   getekend(12, 40, {255, 255, 255, 255}, {0, 0, 200, 255})};
  const std::vector<Paginabeeld> paginas = {pak_in(bron[0]), pak_in(bron[1])};
  struct Geval {
    const char* naam;
    std::size_t paginas;
  };
  for (const Geval& g : std::vector<Geval>{{"alle.tif", 2}, {"eerste.png", 1}}) {
    SCOPED_TRACE(g.naam);
    ASSERT_TRUE(bewaar_paginabeelden(tijdelijk.map() / g.naam, paginas));
    auto terug = laad_beeld(tijdelijk.map() / g.naam);
    ASSERT_TRUE(terug) << terug.error();
    ASSERT_EQ(terug->size(), g.paginas);
    for (std::size_t i = 0; i < g.paginas; ++i) EXPECT_TRUE((*terug)[i].pixels == bron[i].pixels) << i;
  }
  EXPECT_FALSE(bewaar_paginabeelden(tijdelijk.map() / "geen.png", {}));
}
