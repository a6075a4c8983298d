// Image files in both builds: round trips per format, EXIF orientations,
// transparency, pages, failures and sizes past the limit.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "documenten/beeld.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

namespace {

// Builds the path of a ready-made picture below bronmap(). The tests work in two ways: pictures
// from blokken are saved in a TijdelijkeGegevensmap, loaded back and compared, and fixtures with
// known contents are loaded in place and held against pixel values written out here. Those values
// are in memory order: blue, green, red, alpha.
fs::path fixture(const char* naam) { return bronmap() / "tests" / "documenten" / "fixtures" / "beeld" / naam; }

// A picture of 2 x 2 blocks of 8 x 8 in clearly different colours.
Beeld blokken(std::uint32_t blok = 8) {
  // Indexed by block, row by row: with blok 8, pixel (9, 3) lies in block 0 * 2 + 1 = 1, the green
  // one.
  static const std::uint8_t kleur[4][3] = {{0, 0, 255}, {0, 200, 0}, {255, 0, 0}, {40, 40, 40}};  // BGR
  // Starting from white gives every pixel alpha 255; the loop below copies three bytes per pixel
  // and leaves that alpha alone.
  Beeld b = *wit_beeld(2 * blok, 2 * blok);
  for (std::uint32_t y = 0; y < 2 * blok; ++y)
    for (std::uint32_t x = 0; x < 2 * blok; ++x) {
      const std::uint8_t* k = kleur[(y / blok) * 2 + x / blok];
      std::copy_n(k, 3, &b.pixels[(y * 2 * blok + x) * 4]);
    }
  return b;
}

// Every byte within the tolerance.
::testing::AssertionResult bijna_gelijk(const Beeld& a, const Beeld& b, int marge) {
  if (a.breedte != b.breedte || a.hoogte != b.hoogte)
    return ::testing::AssertionFailure() << a.breedte << "x" << a.hoogte << " tegen " << b.breedte << "x" << b.hoogte;
  // Equal width and height do not prove equal buffers, and the loop indexes both by the size of a.
  if (a.pixels.size() != b.pixels.size()) return ::testing::AssertionFailure() << "buffergrootte";
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    // The int casts matter for the messages: a uint8_t would be streamed as a character instead of
    // a number.
    if (std::abs(int(a.pixels[i]) - int(b.pixels[i])) > marge)
      return ::testing::AssertionFailure() << "byte " << i << ": " << int(a.pixels[i]) << " tegen " << int(b.pixels[i]);
  }
  return ::testing::AssertionSuccess();
}

// Returns ints so that a failed comparison prints numbers. The caller must keep x and y inside the
// picture, since nothing is checked here.
std::array<int, 4> pixel(const Beeld& b, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* p = &b.pixels[(static_cast<std::size_t>(y) * b.breedte + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(Beeldbestand, RondgangPerSoort) {
  TijdelijkeGegevensmap tijdelijk;
  struct Geval {
    const char* naam;
    bool verliesvrij;  // else JPEG (lossy, blurred chroma) or GIF (a palette)
  };
  for (const Geval& g : std::vector<Geval>{{"a.png", true}, {"a.bmp", true}, {"a.tif", true}, {"a.TIFF", true},
                                            {"a.jpg", false}, {"a.jpeg", false}, {"a.jfif", false}, {"a.gif", false}}) {
    SCOPED_TRACE(g.naam);
    fs::path pad = tijdelijk.map() / g.naam;
    // Blocks of 16 give a 32 x 32 picture with its colour seams at 16, which leaves room for
    // sample points well away from them.
    Beeld bron = blokken(16);
    ASSERT_TRUE(bewaar_beelden(pad, {bron}));
    auto terug = laad_beeld(pad);
    ASSERT_TRUE(terug) << terug.error();
    ASSERT_EQ(terug->size(), 1u);
    const Beeld& b = (*terug)[0];
    if (g.verliesvrij) {
      // A margin of 0 asks for the same bytes, alpha included.
      EXPECT_TRUE(bijna_gelijk(b, bron, 0));
      continue;
    }
    ASSERT_EQ(b.breedte, bron.breedte);
    ASSERT_EQ(b.hoogte, bron.hoogte);
    // Two points on each side of the seam at 16, none nearer to it than 8 pixels, so chroma
    // blurred across the seam by JPEG stays out of the comparison.
    for (std::uint32_t y : {4u, 8u, 24u, 28u})
      for (std::uint32_t x : {4u, 8u, 24u, 28u}) {
        auto a = pixel(b, x, y), v = pixel(bron, x, y);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(a[k], v[k], 12) << x << "," << y << " kanaal " << k;
      }
  }
}

TEST(Beeldbestand, TiffBewaartElkeAfbeeldingAlsPagina) {
  TijdelijkeGegevensmap tijdelijk;
  // The pages are 8 x 8, 6 x 6 and 5 x 2, so a page that is swapped or forced to the size of the
  // first one shows up.
  std::vector<Beeld> paginas = {blokken(4), draai_beeld(blokken(3), 1), *wit_beeld(5, 2)};
  // One changed blue byte, so that the third page is not plain white and a lost page content is
  // noticed.
  paginas[2].pixels[0] = 0;
  fs::path pad = tijdelijk.map() / "paginas.TIFF";
  ASSERT_TRUE(bewaar_beelden(pad, paginas));
  auto terug = laad_beeld(pad);
  ASSERT_TRUE(terug) << terug.error();
  ASSERT_EQ(terug->size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(bijna_gelijk((*terug)[i], paginas[i], 0)) << i;

  // Of 250 pages the first 200 are read.
  std::vector<Beeld> veel;
  for (int i = 0; i < 250; ++i) {
    Beeld b = *wit_beeld(1, 1);
    // Each page carries its own index in the blue byte; 249 still fits in a byte.
    b.pixels[0] = static_cast<std::uint8_t>(i);
    veel.push_back(b);
  }
  ASSERT_TRUE(bewaar_beelden(tijdelijk.map() / "veel.tif", veel));
  auto tweehonderd = laad_beeld(tijdelijk.map() / "veel.tif");
  ASSERT_TRUE(tweehonderd) << tweehonderd.error();
  ASSERT_EQ(tweehonderd->size(), 200u);
  // The last page read must be number 199: the first 200 are kept in order, not just any 200.
  EXPECT_EQ((*tweehonderd)[199].pixels[0], 199);
}

TEST(Beeldbestand, EnkelvoudigeSoortBewaartAlleenHetEerste) {
  TijdelijkeGegevensmap tijdelijk;
  fs::path pad = tijdelijk.map() / "twee.png";
  ASSERT_TRUE(bewaar_beelden(pad, {blokken(2), blokken(5)}));
  auto terug = laad_beeld(pad);
  ASSERT_TRUE(terug);
  ASSERT_EQ(terug->size(), 1u);
  // blokken(2) is 4 wide and blokken(5) is 10, so the width tells which of the two was written.
  EXPECT_EQ((*terug)[0].breedte, 4u);
}

TEST(Beeldbestand, OnbekendeExtensieRaaktGeenBestand) {
  TijdelijkeGegevensmap tijdelijk;
  // A name that is only a dot and letters, such as .png, has no extension. WebP and HEIC are
  // refused as formats to save, whatever loading does with them.
  for (const char* naam : {"a.pdf", "zonder", ".png", "a.webp", "a.heic"}) {
    SCOPED_TRACE(naam);
    fs::path pad = tijdelijk.map() / naam;
    auto r = bewaar_beelden(pad, {blokken()});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), tekst("BeeldSoortOnbekend"));
    EXPECT_FALSE(is_bestand(pad));
  }
}

TEST(Beeldbestand, OngeldigeInvoerBijBewaren) {
  TijdelijkeGegevensmap tijdelijk;
  fs::path pad = tijdelijk.map() / "a.png";
  Beeld scheef = blokken();
  // 16 x 16 pixels need 1024 bytes; this leaves 1023, so size and buffer disagree.
  scheef.pixels.pop_back();
  Beeld groot;
  // The buffer stays empty: filling it would take 40 GB, and the refusal has to come from the
  // declared size.
  groot.breedte = groot.hoogte = 100000;
  // In order: no picture at all, a buffer one byte short, a size past the limit, and a picture of
  // 0 x 0.
  for (const std::vector<Beeld>& beelden : std::vector<std::vector<Beeld>>{{}, {scheef}, {groot}, {Beeld{}}}) {
    EXPECT_FALSE(bewaar_beelden(pad, beelden));
    EXPECT_FALSE(is_bestand(pad));
  }
  // The user reads why in the language of the program.
  zet_taal_engels(true);
  EXPECT_EQ(bewaar_beelden(pad, {}).error(), "There is no picture to save.");
  EXPECT_EQ(bewaar_beelden(pad, {scheef}).error(),
            "The picture cannot be saved: it is damaged (16 x 16 pixels in " + std::to_string(scheef.pixels.size()) +
                " bytes).");
  // The language setting outlives this test, and the test of sizes past the limit searches for the
  // Dutch words. The checks above are EXPECT, not ASSERT, so a failure there still reaches this
  // line.
  zet_taal_engels(false);
}

TEST(Beeldbestand, BeeldsoortVoorExtensie) {
  // Here pad is the function that makes a path from text; in several other tests a local variable
  // of that name hides it. Upper and lower case count as the same.
  EXPECT_EQ(beeldsoort_voor(pad("a/b.PnG")), Beeldsoort::png);
  EXPECT_EQ(beeldsoort_voor(pad("foto.JFIF")), Beeldsoort::jpeg);
  // Only the last extension decides.
  EXPECT_EQ(beeldsoort_voor(pad("x.tar.tif")), Beeldsoort::tiff);
  EXPECT_EQ(beeldsoort_voor(pad("x.wdp")), Beeldsoort::jxr);
  EXPECT_EQ(beeldsoort_voor(pad("..")), std::nullopt);
  EXPECT_EQ(beeldsoort_voor(pad(".gif")), std::nullopt);
  // An extension on a folder says nothing about the file inside it.
  EXPECT_EQ(beeldsoort_voor(pad("map.png/naam")), std::nullopt);
  EXPECT_EQ(beeldsoort_voor(pad("naam.")), std::nullopt);
}

TEST(Beeldbestand, ExifOrientatiesEenTotAcht) {
  // Each file stores the same picture turned or mirrored, with the matching
  // orientation: loaded, all eight show 3 x 2 blocks the right way up.
  static const std::array<std::array<int, 3>, 6> verwacht = {{
      {0, 0, 255}, {0, 160, 0}, {255, 0, 0},       // top row, BGR
      {0, 255, 255}, {0, 0, 0}, {255, 255, 255},   // bottom row
  }};
  TijdelijkeGegevensmap tijdelijk;
  for (int o = 1; o <= 8; ++o) {
    SCOPED_TRACE(o);
    std::string naam = "exif_" + std::to_string(o) + ".jpg";
    auto bytes = lees_bestand(fixture(naam.c_str()));
    ASSERT_TRUE(bytes);
    // This reads the tag from the raw bytes; the checks after loading show that the turn was also
    // carried out.
    EXPECT_EQ(exif_orientatie(*bytes, 0), o);
    auto b = laad_beeld(fixture(naam.c_str()));
    ASSERT_TRUE(b) << b.error();
    ASSERT_EQ(b->size(), 1u);
    const Beeld& beeld = (*b)[0];
    // Orientations 5 to 8 swap width and height, so those files store 16 x 24 and still have to
    // come out as 24 x 16.
    ASSERT_EQ(beeld.breedte, 24u);
    ASSERT_EQ(beeld.hoogte, 16u);
    for (int blok = 0; blok < 6; ++blok) {
      // The centre of each 8 x 8 block, away from blurred edges: block 4 is column 1, row 1, so
      // pixel (12, 12).
      auto p = pixel(beeld, (blok % 3) * 8 + 4, (blok / 3) * 8 + 4);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], verwacht[blok][k], 10) << "blok " << blok << " kanaal " << k;
      EXPECT_EQ(p[3], 255);
    }
  }
}

TEST(Beeldbestand, TiffPaginasMetEigenOrientatie) {
  auto b = laad_beeld(fixture("drie_paginas.tif"));
  ASSERT_TRUE(b) << b.error();
  ASSERT_EQ(b->size(), 3u);
  struct Maat {
    std::uint32_t breedte, hoogte;
  };
  // Sizes as seen. Page 2 has orientation 6, a quarter turn, so it is stored as 5 x 2.
  const Maat maten[] = {{3, 2}, {2, 5}, {4, 4}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ((*b)[i].breedte, maten[i].breedte) << i;
    EXPECT_EQ((*b)[i].hoogte, maten[i].hoogte) << i;
  }
  // As seen: page 1 (r, g, b) = (10x, 20y, 100); page 2 (200, 10x, 30y);
  // page 3 (60x, 60y, 255 - 60x).
  EXPECT_EQ(pixel((*b)[0], 2, 1), (std::array<int, 4>{100, 20, 20, 255}));
  // Page 2 at x = 1, y = 4: red 200, green 10 * 1, blue 30 * 4 = 120, listed blue first.
  EXPECT_EQ(pixel((*b)[1], 1, 4), (std::array<int, 4>{120, 10, 200, 255}));
  EXPECT_EQ(pixel((*b)[1], 0, 0), (std::array<int, 4>{0, 0, 200, 255}));
  EXPECT_EQ(pixel((*b)[2], 3, 1), (std::array<int, 4>{75, 60, 180, 255}));
  EXPECT_EQ(pixel((*b)[2], 0, 3), (std::array<int, 4>{255, 180, 0, 255}));

  auto bytes = lees_bestand(fixture("drie_paginas.tif"));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(exif_orientatie(*bytes, 0), 1);
  EXPECT_EQ(exif_orientatie(*bytes, 1), 6);
  EXPECT_EQ(exif_orientatie(*bytes, 2), 3);
  // There are three pages, so index 3 lies past the end and gives no value, not that of the last
  // page.
  EXPECT_EQ(exif_orientatie(*bytes, 3), std::nullopt);
}

TEST(Beeldbestand, DoorzichtigeDelenWordenWit) {
  auto b = laad_beeld(fixture("doorzichtig.png"));
  ASSERT_TRUE(b) << b.error();
  ASSERT_EQ(b->size(), 1u);
  const Beeld& beeld = (*b)[0];
  ASSERT_EQ(beeld.breedte, 4u);
  EXPECT_EQ(pixel(beeld, 0, 0), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(beeld, 1, 0), (std::array<int, 4>{255, 255, 255, 255}));
  EXPECT_EQ(pixel(beeld, 2, 0), (std::array<int, 4>{255, 127, 127, 255}));
  // Alpha 51 over white: blue is (30 * 51 + 255 * 204) / 255 = 210, and green and red become 208
  // and 206. The result itself is opaque.
  EXPECT_EQ(pixel(beeld, 3, 0), (std::array<int, 4>{(30 * 51 + 255 * 204) / 255, (20 * 51 + 255 * 204) / 255,
                                                     (10 * 51 + 255 * 204) / 255, 255}));
}

TEST(Beeldbestand, GifFramesOpEigenMaat) {
  auto b = laad_beeld(fixture("twee_frames.gif"));
  ASSERT_TRUE(b) << b.error();
  ASSERT_EQ(b->size(), 2u);
  using P = std::array<int, 4>;
  const P zwart{0, 0, 0, 255}, rood{0, 0, 255, 255}, blauw{255, 128, 0, 255}, wit{255, 255, 255, 255},
      geel{10, 250, 250, 255};
  // Frame 1: colour 3 is transparent, so white.
  const std::vector<P> eerste = {rood, blauw, wit, zwart, wit, wit, rood, blauw, zwart, rood, blauw, wit};
  ASSERT_EQ((*b)[0].breedte, 4u);
  ASSERT_EQ((*b)[0].hoogte, 3u);
  for (std::uint32_t i = 0; i < 12; ++i) EXPECT_EQ(pixel((*b)[0], i % 4, i / 4), eerste[i]) << i;
  // Frame 2, interlaced, without a transparent colour: 3 is yellow.
  const std::vector<P> tweede = {rood, blauw, blauw, rood, zwart, zwart, geel, geel, rood, rood};
  // The frame keeps its own 2 x 5 and is not drawn onto the 4 x 3 of the first.
  ASSERT_EQ((*b)[1].breedte, 2u);
  ASSERT_EQ((*b)[1].hoogte, 5u);
  for (std::uint32_t i = 0; i < 10; ++i) EXPECT_EQ(pixel((*b)[1], i % 2, i / 2), tweede[i]) << i;
}

TEST(Beeldbestand, BmpMetPaletEnVanBovenNaarBeneden) {
  auto palet = laad_beeld(fixture("palet.bmp"));
  ASSERT_TRUE(palet) << palet.error();
  ASSERT_EQ(palet->size(), 1u);
  const Beeld& p = (*palet)[0];
  ASSERT_EQ(p.breedte, 3u);
  ASSERT_EQ(p.hoogte, 2u);
  using P = std::array<int, 4>;
  const P k0{30, 20, 10, 255}, k1{50, 100, 200, 255}, k2{0, 255, 0, 255};
  EXPECT_EQ(pixel(p, 0, 0), k0);
  EXPECT_EQ(pixel(p, 1, 0), k1);
  EXPECT_EQ(pixel(p, 2, 0), k2);
  EXPECT_EQ(pixel(p, 0, 1), k2);
  EXPECT_EQ(pixel(p, 2, 1), k1);

  // BMP rows normally run from the bottom up; this file has the top row first. Four different
  // pixels show a wrong flip at once: (0, 0) would then hold 70, 80, 90.
  auto neer = laad_beeld(fixture("boven_neer.bmp"));
  ASSERT_TRUE(neer) << neer.error();
  const Beeld& n = (*neer)[0];
  ASSERT_EQ(n.breedte, 2u);
  ASSERT_EQ(n.hoogte, 2u);
  EXPECT_EQ(pixel(n, 0, 0), (P{1, 2, 3, 255}));
  EXPECT_EQ(pixel(n, 1, 0), (P{40, 50, 60, 255}));
  EXPECT_EQ(pixel(n, 0, 1), (P{70, 80, 90, 255}));
  EXPECT_EQ(pixel(n, 1, 1), (P{200, 210, 220, 255}));
}

TEST(Beeldbestand, OnleesbaarBestandNaarLogboek) {
  TijdelijkeGegevensmap tijdelijk;
  fs::path onzin = tijdelijk.map() / "onzin.png";
  ASSERT_TRUE(schrijf_bestand(onzin, "dit is geen afbeelding"));
  // A missing file and a file without a picture give the user the same message; the log has to
  // name the path of each.
  for (const fs::path& p : {tijdelijk.map() / "ontbreekt.jpg", onzin}) {
    auto r = laad_beeld(p);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), tekst("BeeldKanNiet"));
  }
  auto log = lees_bestand(tijdelijk.gegevens() / "logboek.txt");
  ASSERT_TRUE(log);
  EXPECT_NE(log->find("Afbeelding openen (" + pad_tekst(tijdelijk.map() / "ontbreekt.jpg") + "): "), std::string::npos);
  EXPECT_NE(log->find("Afbeelding openen (" + pad_tekst(onzin) + "): "), std::string::npos);
}

TEST(Beeldbestand, AfmetingenVoorbijDeGrensFalenNetjes) {
  // Headers that declare 100000 x 100000 (or 65000 x 65000, 65535 x 65535,
  // 16384 x 16384) pixels with hardly any data behind them.
  TijdelijkeGegevensmap tijdelijk;
  for (const char* naam : {"groot.png", "groot.jpg", "groot.bmp", "groot.gif", "groot.tif", "groot.webp"}) {
    SCOPED_TRACE(naam);
    auto r = laad_beeld(fixture(naam));
    ASSERT_FALSE(r);
    // Unlike an unreadable file, a picture that is too large is named as such to the user.
    EXPECT_NE(r.error().find("te groot"), std::string::npos) << r.error();
    auto bytes = lees_bestand(fixture(naam));
    ASSERT_TRUE(bytes);
    // The declared size alone must be enough to refuse the bytes, before a decoder reserves memory
    // for them.
    EXPECT_FALSE(controleer_aangegeven_maat(*bytes));
  }
  // Stray bytes before the frame header, which decoders skip, hide nothing.
  for (std::string_view tussen : {std::string_view("\x01\x45\xFF\x00\x07"), std::string_view("\xFF\x00\x00\xFF", 4)}) {
    std::string verstopt = lees_bestand(fixture("groot.jpg")).value_or("");
    // Inserting past the end of a string throws, and a fixture that cannot be read arrives here as
    // an empty string.
    ASSERT_GT(verstopt.size(), 71u);
    verstopt.insert(71, tussen);
    EXPECT_FALSE(controleer_aangegeven_maat(verstopt));
    ASSERT_TRUE(schrijf_bestand(tijdelijk.map() / "verstopt.jpg", verstopt));
    // Loading must refuse the changed file as well, not only the separate check.
    EXPECT_FALSE(laad_beeld(tijdelijk.map() / "verstopt.jpg"));
  }
  // Pictures within the limit pass.
  for (const char* naam : {"exif_6.jpg", "drie_paginas.tif", "doorzichtig.png"}) {
    EXPECT_TRUE(controleer_aangegeven_maat(lees_bestand(fixture(naam)).value_or(""))) << naam;
  }
}

TEST(ExifOrientatie, AlleenGeldigeKorteWaarden) {
  using namespace std::literals;
  // A JPEG with an APP0 block, then APP1 Exif (big-endian) with tag 274.
  auto jpeg = [](std::string_view ifd) {
    // Big-endian TIFF header: MM, the number 42, and offset 8, which is right behind the header,
    // where the IFD is appended.
    std::string tiff = "MM\0\x2A\0\0\0\x08"s + std::string(ifd);
    std::string app1 = "Exif\0\0"s + tiff;
    std::string uit = "\xFF\xD8\xFF\xE0\x00\x04\x00\x00"s;
    // A segment length is big-endian and counts its own two bytes. An IFD of 18 bytes gives 6 + 8
    // + 18 = 32 bytes of content, so the length is 34: 00 22.
    uit += "\xFF\xE1"s + char((app1.size() + 2) >> 8) + char((app1.size() + 2) & 0xFF) + app1;
    return uit + "\xFF\xDA\x00\x02"s;
  };
  // One entry: tag 0x0112 (274), type 3 (SHORT), count 1, value 6 in the first two bytes of the
  // four-byte field, then 0 for no next IFD.
  EXPECT_EQ(exif_orientatie(jpeg("\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0"sv), 0), 6);
  // A JPEG holds one picture here, so index 1 has no orientation.
  EXPECT_EQ(exif_orientatie(jpeg("\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0"sv), 1), std::nullopt);
  // Value 9, type LONG, no entries, a cut-off entry.
  EXPECT_EQ(exif_orientatie(jpeg("\0\x01\x01\x12\0\x03\0\0\0\x01\0\x09\0\0\0\0\0\0"sv), 0), std::nullopt);
  // The value would be a valid 6, but as type 4 (LONG) it is not accepted.
  EXPECT_EQ(exif_orientatie(jpeg("\0\x01\x01\x12\0\x04\0\0\0\x01\0\0\0\x06\0\0\0\0"sv), 0), std::nullopt);
  EXPECT_EQ(exif_orientatie(jpeg("\0\0\0\0\0\0"sv), 0), std::nullopt);
  // The count promises five entries, while the data stops after the type of the first.
  EXPECT_EQ(exif_orientatie(jpeg("\0\x05\x01\x12\0\x03"sv), 0), std::nullopt);
  // A segment length past the end, and no JPEG or TIFF at all.
  EXPECT_EQ(exif_orientatie("\xFF\xD8\xFF\xE1\xFF\xFF" "Exif"sv, 0), std::nullopt);
  EXPECT_EQ(exif_orientatie("GIF89a"sv, 0), std::nullopt);
  EXPECT_EQ(exif_orientatie(""sv, 0), std::nullopt);
  // A TIFF whose IFD chain points back at itself ends without hanging.
  std::string lus = "II\x2A\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x08\0\0\0\x08\0\0\0"s;
  // The only IFD is at offset 8 and names offset 8 as the next one. Its own value must still be
  // found.
  EXPECT_EQ(exif_orientatie(lus, 0), 8);
  // Following the chain would reach the same IFD a sixth time; a repeat must not count as page 5.
  EXPECT_EQ(exif_orientatie(lus, 5), std::nullopt);
}
