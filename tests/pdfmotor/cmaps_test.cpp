// CMaps: the predefined maps built into the engine, the CID-to-Unicode
// tables, embedded maps that use others, and the bounds that keep hostile
// maps small.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pdfmotor/cmaps.h"
#include "tests/pdfmotor/hulp.h"

using namespace pdfmotor;
using namespace pdfmotor_test;

namespace {

struct VoorgedefinieerdGeval {
  const char* naam;
  uint32_t code;
  uint8_t bytes;
  char32_t verwacht;
};

// A code through a predefined map to its CID, and the CID through its
// collection to the character.
TEST(PdfmotorCMaps, VoorgedefinieerdeMappen) {
  const VoorgedefinieerdGeval gevallen[] = {
      {"90ms-RKSJ-H", 0x93FA, 2, U'日'},   {"90ms-RKSJ-H", 0x41, 1, U'A'},   {"90ms-RKSJ-V", 0x967B, 2, U'本'},
      {"EUC-H", 0xC6FC, 2, U'日'},         {"GBK-EUC-H", 0xD6D0, 2, U'中'},  {"ETenms-B5-H", 0xA4E5, 2, U'文'},
      {"KSCms-UHC-H", 0xC7D1, 2, U'한'},   {"UniJIS-UCS2-H", 0x3042, 2, U'あ'},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    auto m = voorgedefinieerde_cmap(g.naam);
    ASSERT_NE(m, nullptr);
    auto cid = m->zoek_cid(g.code, g.bytes);
    ASSERT_TRUE(cid.has_value());
    EXPECT_EQ(cid_naar_unicode(m->verzameling, *cid), g.verwacht);
  }
  // A vertical map takes in the horizontal one it uses and overrides a few.
  auto v = voorgedefinieerde_cmap("90ms-RKSJ-V");
  auto h = voorgedefinieerde_cmap("90ms-RKSJ-H");
  ASSERT_TRUE(v && h);
  EXPECT_TRUE(v->verticaal);
  EXPECT_FALSE(h->verticaal);
  EXPECT_NE(v->zoek_cid(0x8141, 2), h->zoek_cid(0x8141, 2));  // the ideographic comma turns
  EXPECT_TRUE(voorgedefinieerde_cmap("UniGB-UTF16-H")->unicode_codes);
  EXPECT_FALSE(h->unicode_codes);
  EXPECT_EQ(voorgedefinieerde_cmap("Onbekend-H"), nullptr);
  EXPECT_EQ(voorgedefinieerde_cmap("90ms-RKSJ-H"), h);  // read once, shared
  EXPECT_EQ(cid_naar_unicode(Verzameling::Japan1, 99999999), 0u);
  EXPECT_EQ(cid_naar_unicode(Verzameling::Onbekend, 34), 0u);
}

std::string lees_bestand(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A map from its file, with the maps it uses (the data nests two deep).
CMap lees_met_ouders(const std::filesystem::path& map, const std::string& naam, int diepte = 0) {
  CMap m = lees_cmap(lees_bestand(map / naam));
  if (!m.gebruikt.empty() && diepte < 4) m.gebruik(lees_met_ouders(map, m.gebruikt, diepte + 1));
  return m;
}

// Each built-in map is unpacked on its own when first asked for: every map
// of every collection reads as poppler-data's own file of that name (with
// the map it uses), at both ends of each of the file's ranges, so no map is
// cut from the wrong piece of the packed data.
TEST(PdfmotorCMaps, IngebouwdeMappenLezenAlsHunBestand) {
  const std::filesystem::path bron = "/usr/share/poppler/cMap";
  // The maps built in per collection (all that maak_cmaps.py names).
  const std::pair<const char*, int> verzamelingen[] = {{"GB1", 14}, {"CNS1", 14}, {"Japan1", 20}, {"Korea1", 11}};
  for (const auto& [verzameling, ingebouwd_aantal] : verzamelingen) {
    SCOPED_TRACE(verzameling);
    const auto map = bron / (std::string("Adobe-") + verzameling);
    ASSERT_TRUE(std::filesystem::is_directory(map));
    int vergeleken = 0;
    for (const auto& bestand : std::filesystem::directory_iterator(map)) {
      const std::string naam = bestand.path().filename().string();
      auto ingebouwd = voorgedefinieerde_cmap(naam);
      if (!ingebouwd) continue;
      SCOPED_TRACE(naam);
      const CMap uit_bestand = lees_met_ouders(map, naam);
      EXPECT_EQ(ingebouwd->verzameling, verzameling_van(verzameling));
      EXPECT_EQ(ingebouwd->verticaal, uit_bestand.verticaal);
      ASSERT_EQ(ingebouwd->coderuimte.size(), uit_bestand.coderuimte.size());
      ASSERT_EQ(ingebouwd->cids.size(), uit_bestand.cids.size());
      for (const auto& c : uit_bestand.cids)
        for (uint32_t code : {c.laag, c.hoog}) ASSERT_EQ(ingebouwd->zoek_cid(code, c.bytes), uit_bestand.zoek_cid(code, c.bytes)) << code;
      ++vergeleken;
    }
    EXPECT_EQ(vergeleken, ingebouwd_aantal);
  }
  // Each collection's table unpacks on its own too: its first Latin letter
  // and a character past the first thousand CIDs.
  const std::pair<Verzameling, std::pair<uint32_t, char32_t>> tabellen[] = {
      {Verzameling::GB1, {34, U'A'}},    {Verzameling::CNS1, {34, U'A'}},  {Verzameling::Japan1, {34, U'A'}},
      {Verzameling::Korea1, {34, U'A'}}, {Verzameling::Japan1, {1200, 0}},
  };
  for (const auto& [v, geval] : tabellen) {
    if (geval.second) EXPECT_EQ(cid_naar_unicode(v, geval.first), geval.second);
    else EXPECT_NE(cid_naar_unicode(v, geval.first), 0u);
  }
}

// Where ranges overlap the later entry wins, through the index as without.
TEST(PdfmotorCMaps, LaatsteBereikWint) {
  CMap m = lees_cmap(
      "1 begincidrange <0000> <FFFF> 1 endcidrange 2 begincidrange <0010> <001F> 100 <0018> <0018> 500 endcidrange "
      "1 begincidchar <0012> 7 endcidchar");
  std::vector<std::pair<uint32_t, uint32_t>> verwacht = {{0x05, 6}, {0x10, 100}, {0x12, 7}, {0x18, 500}, {0x1F, 115}, {0x20, 33}};
  for (auto [code, cid] : verwacht) EXPECT_EQ(m.zoek_cid(code, 2), cid) << code;
  EXPECT_FALSE(m.zoek_cid(0x05, 1).has_value());  // another code length
  CMap zonder_index = m;
  zonder_index.cid_index = {};
  for (auto [code, cid] : verwacht) EXPECT_EQ(zonder_index.zoek_cid(code, 2), cid) << code;
}

// A range over every code, a value of ten thousand characters and an array
// shorter than its range give bounded answers.
TEST(PdfmotorCMaps, VijandigeMappenBlijvenBegrensd) {
  std::string lang = "<";
  for (int i = 0; i < 10000; ++i) lang += "0041";
  lang += ">";
  CMap m = lees_cmap("1 beginbfrange <00000000> <FFFFFFFF> <0041> endbfrange 1 beginbfchar <0042> " + lang +
                     " endbfchar 1 beginbfrange <0050> <0060> [<0061> <0062>] endbfrange 1 begincidrange <00000000> "
                     "<FFFFFFFF> 0 endcidrange");
  EXPECT_EQ(m.zoek_unicode(0x42, 0)->size(), max_unicode_per_code);
  EXPECT_EQ(*m.zoek_unicode(0x51, 0), U"b");
  EXPECT_EQ(*m.zoek_unicode(0x55, 0), std::u32string(1, 0x41 + 0x55));  // past the array: the range over every code
  EXPECT_EQ(*m.zoek_cid(0xFFFFFFFF, 4), 0xFFFFFFFFu);
  EXPECT_TRUE(m.gebruikt.empty());
}

// An embedded CMap that uses itself, by name or as a stream, still loads and
// reads.
TEST(PdfmotorCMaps, GebruikInEenKringloopEindigt) {
  for (std::string gebruik : {"/UseCMap 7 0 R", "/UseCMap /Mijn-H"}) {
    SCOPED_TRACE(gebruik);
    std::string cmap = "/Mijn-H usecmap 1 begincodespacerange <0000> <FFFF> endcodespacerange 1 begincidrange <0000> "
                       "<FFFF> 0 endcidrange";
    std::string pdf = maak_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << /Font << /C0 5 0 R >> >> >>",
         stroom("BT /C0 12 Tf 10 100 Td <00220CD4> Tj ET"),
         "<< /Type /Font /Subtype /Type0 /BaseFont /MSGothic /Encoding 7 0 R /DescendantFonts [6 0 R] >>",
         "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /MSGothic /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) "
         "/Supplement 2 >> >>",
         stroom(cmap, " " + gebruik)});
    FPDF_DOCUMENT d = open_mem(pdf);
    ASSERT_NE(d, nullptr);
    // An embedded map gets no characters from the collection: the codes stand.
    EXPECT_EQ(pagina_tekst(d, 0), "\"\\u{3284}");
    FPDF_CloseDocument(d);
  }
}

}  // namespace
