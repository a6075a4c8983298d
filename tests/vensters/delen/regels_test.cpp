// The portable rules of the windows: scaling, layouts, text size, line
// ends, links, the clipboard block and the open dialog's filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "documenten/lezen.h"
#include "kern/teksten.h"
#include "vensters/delen/regels.h"

TEST(Schaal, MatenEnLetterhoogten) {
  EXPECT_EQ(letterhoogte(12, 144), -24);
  EXPECT_EQ(letterhoogte(12, 120), -20);
  EXPECT_EQ(letterhoogte(12, 96), -16);
  EXPECT_EQ(schaal(16, 120), 20);
  EXPECT_EQ(schaal(1100, 192), 2200);
  // A DPI of 0 or below counts as 96.
  for (int dpi : {0, -5}) {
    EXPECT_EQ(schaal(520, dpi), 520);
    EXPECT_EQ(letterhoogte(26, dpi), letterhoogte(26, 96));
  }
}

TEST(Tegels, SmalGestapeldBreedNaastElkaar) {
  // 2 x 32 + 720 = 784: one less stacks.
  Tegelplaatsen smal = tegels_indelen(783, 96);
  EXPECT_TRUE(smal.gestapeld);
  EXPECT_EQ(smal.lezen, (Rechthoek{32, 172, 719, 180}));
  EXPECT_EQ(smal.controleren, (Rechthoek{32, 172 + 180 + 16, 719, 180}));
  // Very narrow: at least 200 wide.
  EXPECT_EQ(tegels_indelen(100, 96).lezen.breedte, 200);

  Tegelplaatsen breed = tegels_indelen(784, 96);
  EXPECT_FALSE(breed.gestapeld);
  EXPECT_EQ(breed.lezen.breedte, (720 - 32) / 2);
  EXPECT_EQ(breed.lezen.hoogte, 210);
  // Wide: at most 500 each, centred.
  Tegelplaatsen heel = tegels_indelen(2000, 96);
  EXPECT_EQ(heel.lezen, (Rechthoek{(2000 - 1032) / 2, 172, 500, 210}));
  EXPECT_EQ(heel.controleren.x, heel.lezen.x + 500 + 32);
  // Twice the DPI, twice the sizes.
  EXPECT_EQ(tegels_indelen(4000, 192).lezen.breedte, 1000);
}

TEST(Tekstvenster, PlaatsEnIndeling) {
  // An owner smaller than 820 x 640 gives exactly the owner's rectangle.
  Rechthoek klein{100, 50, 600, 400};
  EXPECT_EQ(tekstvenster_plaats(klein, 96), klein);
  EXPECT_EQ(tekstvenster_plaats({0, 0, 1100, 720}, 96), (Rechthoek{140, 40, 820, 640}));
  EXPECT_EQ(tekstvenster_plaats({0, 0, 2000, 2000}, 120), (Rechthoek{(2000 - 1025) / 2, (2000 - 800) / 2, 1025, 800}));
  TekstvensterIndeling i = tekstvenster_indelen(800, 600, 96);
  EXPECT_EQ(i.label, (Rechthoek{16, 16, 768, 36}));
  EXPECT_EQ(i.tekstvak, (Rechthoek{16, 52, 768, 600 - 36 - 44 - 48}));
  EXPECT_EQ(i.sluitknop, (Rechthoek{800 - 16 - 140, 600 - 16 - 44, 140, 44}));
}

TEST(Keuzevenster, Maten) {
  Rechthoek eigenaar{0, 0, 1100, 720};
  EXPECT_EQ(keuzevenster_plaats(Keuzesoort::Lijst, 0, eigenaar, 96), (Rechthoek{290, 80, 520, 480}));
  EXPECT_EQ(keuzevenster_plaats(Keuzesoort::Invoer, 0, eigenaar, 96), (Rechthoek{290, 166, 520, 220}));
  Rechthoek groot = keuzevenster_plaats(Keuzesoort::Invoer, 0, eigenaar, 192);
  EXPECT_EQ(groot.breedte, 1040);
  EXPECT_EQ(groot.hoogte, 440);
  // A form taller than its owner starts at the owner's top.
  Rechthoek formulier = keuzevenster_plaats(Keuzesoort::Formulier, 12, eigenaar, 96);
  EXPECT_EQ(formulier.hoogte, 150 + 60 + 12 * 44);
  EXPECT_EQ(formulier.y, 0);
  EXPECT_EQ(keuzevenster_plaats(Keuzesoort::Formulier, 2, eigenaar, 96).y, (720 - 298) / 2);
}

// A dialog centred on a smaller owner near the screen's corner, or larger
// than the screen, is kept inside the work area.
TEST(Werkgebied, DialoogBlijftErBinnen) {
  const Rechthoek werk{0, 0, 1280, 984};
  const std::pair<Rechthoek, Rechthoek> gevallen[] = {
      {{-70, -113, 1040, 960}, {0, 0, 1040, 960}},
      {{900, 500, 520, 480}, {760, 500, 520, 480}},
      {{100, 100, 1800, 1240}, {0, 0, 1280, 984}},
      {{290, 80, 520, 480}, {290, 80, 520, 480}},
  };
  for (const auto& [plaats, verwacht] : gevallen) EXPECT_EQ(binnen_werkgebied(plaats, werk), verwacht);
  // A second screen left of the first.
  EXPECT_EQ(binnen_werkgebied({-1000, 50, 520, 480}, {-1920, 0, 1920, 1040}), (Rechthoek{-1000, 50, 520, 480}));
  EXPECT_EQ(binnen_werkgebied({5, 5, 10, 10}, {}), (Rechthoek{5, 5, 10, 10}));
}

TEST(Tekstgrootte, Gevallen) {
  const std::pair<std::optional<std::string>, int> gevallen[] = {
      {std::nullopt, 12}, {"abc", 12}, {" 14", 12},         {"14.5", 12}, {"99999999999", 12}, {"", 12},
      {"+", 12},          {"9", 10},   {"-5", 10},          {"37", 36},   {"+20", 20},         {"14", 14},
      {"2147483648", 12}, {"-2147483648", 10}};
  for (const auto& [waarde, verwacht] : gevallen) EXPECT_EQ(tekstgrootte_uit(waarde), verwacht) << waarde.value_or("-");
}

TEST(Regeleinden, EenEindeVoorElkeRegel) {
  EXPECT_EQ(crlf_regeleinden("a\nb\r\nc\rd"), "a\r\nb\r\nc\rd");
  EXPECT_EQ(crlf_regeleinden("\r\n\n"), "\r\n\r\n");
}

TEST(MailtoLink, OnderwerpEnTekstGecodeerd) {
  EXPECT_EQ(mailto_link("x@y.example", "Vraag 1", "a=b"), "mailto:x@y.example?subject=Vraag%201&body=a%3Db");
}

TEST(Klembord, HdropBlok) {
  std::vector<std::uint8_t> blok = hdrop_blok("C:\\a\xC3\xA9.txt");
  const std::u16string pad = u"C:\\a\u00E9.txt";
  ASSERT_EQ(blok.size(), 20 + 2 * (pad.size() + 2));
  const std::uint8_t kop[20] = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_TRUE(std::equal(kop, kop + 20, blok.begin()));
  for (std::size_t i = 0; i < pad.size(); ++i) {
    EXPECT_EQ(blok[20 + 2 * i] | (blok[21 + 2 * i] << 8), pad[i]);
  }
  EXPECT_EQ(blok[blok.size() - 1] | blok[blok.size() - 2] | blok[blok.size() - 3] | blok[blok.size() - 4], 0);
}

TEST(Openfilter, ParenMetNulEnDubbeleNulAanHetEind) {
  bool was = taal_engels();
  zet_taal_engels(true);
  std::string f = openfilter();
  zet_taal_engels(was);
  std::vector<std::string> delen;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < f.size(); ++i)
    if (f[i] == '\0') {
      delen.push_back(f.substr(begin, i - begin));
      begin = i + 1;
    }
  ASSERT_EQ(delen.size(), 13u);  // six pairs and the closing empty piece
  EXPECT_EQ(delen[0], "Documents (PDF, Word, text)");
  EXPECT_TRUE(delen[1].starts_with("*.pdf;*.docx;"));
  EXPECT_TRUE(delen[1].ends_with(";*.txt;*.text;*.csv;*.md;*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif;*.tiff;*.webp;*.heic;*.heif;*.jxr;*.wdp;*.jfif"));
  EXPECT_EQ(delen[3], "*.pdf");
  EXPECT_EQ(delen[9], "*.txt;*.text;*.csv;*.md");
  EXPECT_EQ(delen[10], "All files");
  EXPECT_EQ(delen[11], "*.*");
  EXPECT_EQ(delen[12], "");
  EXPECT_TRUE(f.ends_with(std::string("*.*\0\0", 5)));
}

// The default filter hides no type the readers take: a user who cannot see
// the list of types never has to switch to All files.
TEST(Openfilter, DocumentenTonenElkeLeesbareSoort) {
  std::string f = openfilter();
  const std::string patronen = ";" + f.substr(f.find('\0') + 1, f.find('\0', f.find('\0') + 1) - f.find('\0') - 1) + ";";
  for (const auto& e : leesbare_extensies()) EXPECT_NE(patronen.find(";*." + e + ";"), std::string::npos) << e;
}

