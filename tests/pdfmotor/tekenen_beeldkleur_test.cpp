// Pictures in colour spaces whose conversion is costly (tint transforms,
// profiles, Lab, palettes) are converted through tables per channel or a
// memo of colours: every pixel must still be what the space's own
// conversion makes of its samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdfmotor/beelden_decoderen.h"
#include "pdfmotor/document.h"
#include "pdfmotor/handvatten.h"
#include "pdfmotor/kleurruimten.h"
#include "tests/pdfmotor/hulp.h"
#include "tests/pdfmotor/icc_bouwer.h"

using namespace pdfmotor_test;

namespace {

struct Geval {
  const char* naam;
  std::string ruimte;  // object 5
  std::string extra;   // object 6: a function or a profile
  int bpc;
  std::string decode;  // the image's /Decode, or empty
  size_t kort = 0;     // bytes the samples fall short by (a missing sample reads as 0)
};

// Samples of w x h pixels of n components packed at bpc bits, rows padded
// to whole bytes: pseudo-random, with runs of equal pixels and every sample
// value's two ends among them.
std::string monsters(int w, int h, int n, int bpc, std::vector<std::vector<int>>& per_pixel) {
  uint32_t s = 12345;
  auto volgende = [&] { return (s = s * 1103515245u + 12345u) >> 8; };
  const int max = (1 << bpc) - 1;
  std::string uit;
  per_pixel.clear();
  for (int y = 0; y < h; ++y) {
    std::string rij((static_cast<size_t>(w) * n * bpc + 7) / 8, '\0');
    for (int x = 0; x < w; ++x) {
      std::vector<int> v(static_cast<size_t>(n));
      if (!per_pixel.empty() && volgende() % 3 == 0) {
        v = per_pixel.back();
      } else {
        for (auto& c : v) {
          const uint32_t r = volgende();
          c = r % 7 == 0 ? 0 : r % 7 == 1 ? max : static_cast<int>(r % static_cast<uint32_t>(max + 1));
        }
      }
      for (int j = 0; j < n; ++j) {
        const size_t bit = (static_cast<size_t>(x) * n + j) * bpc;
        for (int b = 0; b < bpc; ++b)
          if ((v[j] >> (bpc - 1 - b)) & 1) rij[(bit + b) / 8] |= static_cast<char>(0x80 >> ((bit + b) % 8));
      }
      per_pixel.push_back(v);
    }
    uit += rij;
  }
  return uit;
}

// A one-page document whose object 4 is beeld (a picture, or "null"), 5
// the colour space and 6 what the space names.
std::unique_ptr<pdfmotor::Document> ruimte_document(const std::string& beeld, const std::string& ruimte,
                                                    const std::string& extra) {
  pdfmotor::LaadFout fout{};
  return pdfmotor::laad_document(maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>", beeld, ruimte, extra}),
                                 "", fout);
}

TEST(PdfmotorBeeldkleur, ElkePixelAlsDeRuimteHemOmzet) {
  const std::string ps3 = " /FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1]";
  const std::string ps2 = " /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]";
  const std::string adobe = icc_rgb(adobe_primaires, 2.2);
  const std::string grijs = maak_icc("GRAY", {{"kTRC", icc_gamma(1.8)}});
  const std::vector<Geval> gevallen = {
      // Each output one input: tables per channel.
      {"devicen schuift", "[/DeviceN [/R /G /B] /DeviceRGB 6 0 R]", stroom("{exch pop exch pop 0 exch 0 exch}", ps3), 8, ""},
      {"devicen per inkt", "[/DeviceN [/A /B] /DeviceRGB 6 0 R]", stroom("{ exch 1 exch sub exch 1 exch sub 0.5 }", ps2), 4, "[1 0 0 1]"},
      {"devicen naar grijs", "[/DeviceN [/A /B] /DeviceGray 6 0 R]", stroom("{ pop 0.3 mul }", " /FunctionType 4 /Domain [0 1 0 1] /Range [0 1]"), 2, ""},
      // Outputs of two inputs: the memo of colours.
      {"devicen mengt", "[/DeviceN [/A /B] /DeviceRGB 6 0 R]", stroom("{ 2 copy mul 3 1 roll add 2 div dup }", ps2), 8, ""},
      {"devicen vertakt", "[/DeviceN [/A /B] /DeviceRGB 6 0 R]", stroom("{ 2 copy gt { exch } if 0.5 }", ps2), 4, ""},
      // ln of a tint of 0 fails, and then every output is 0: the second
      // output hangs on the first input too.
      {"devicen ln", "[/DeviceN [/A /B] /DeviceRGB 6 0 R]", stroom("{ exch dup ln pop exch 0 }", ps2), 8, ""},
      {"devicen bemonsterd", "[/DeviceN [/A /B] /DeviceGray 6 0 R]",
       stroom(std::string("\x00\x40\xC0\xFF", 4), " /FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2 2] /BitsPerSample 8"), 8, ""},
      {"devicen vier naar cmyk", "[/DeviceN [/C /M /Y /K] /DeviceCMYK 6 0 R]",
       stroom("{ }", " /FunctionType 4 /Domain [0 1 0 1 0 1 0 1] /Range [0 1 0 1 0 1 0 1]"), 8, ""},
      {"separation naar cmyk", "[/Separation /Rood /DeviceCMYK 6 0 R]",
       "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 1 0] /N 1.7 >>", 2, ""},
      {"separation samengesteld", "[/Separation /Rood /DeviceRGB 6 0 R]",
       "<< /FunctionType 3 /Domain [0 1] /Functions [<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 0] /N 1 >> "
       "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 0] /N 2 >>] /Bounds [0.4] /Encode [0 1 0 1] >>", 8, ""},
      {"icc rgb", "[/ICCBased 6 0 R]", stroom(adobe, " /N 3 /Alternate /DeviceRGB"), 8, ""},
      {"icc rgb decode", "[/ICCBased 6 0 R]", stroom(adobe, " /N 3 /Alternate /DeviceRGB"), 4, "[0 0.5 1 0 0.25 1]"},
      {"icc grijs", "[/ICCBased 6 0 R]", stroom(grijs, " /N 1 /Alternate /DeviceGray"), 4, ""},
      {"lab", "[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-60 60 -80 80] >>]", "null", 8, ""},
      {"palet over cmyk", "[/Indexed /DeviceCMYK 3 <00000000FF00000000FF000000000080>]", "null", 2, ""},
      // Samples of 16 bits, read by their high byte.
      {"rgb 16 bits", "/DeviceRGB", "null", 16, ""},
      {"rgb 16 bits decode", "/DeviceRGB", "null", 16, "[1 0 0 0.5 0.2 0.9]"},
      {"devicen 16 bits", "[/DeviceN [/R /G /B] /DeviceRGB 6 0 R]", stroom("{exch pop exch pop 0 exch 0 exch}", ps3), 16, ""},
      {"icc rgb 16 bits", "[/ICCBased 6 0 R]", stroom(adobe, " /N 3 /Alternate /DeviceRGB"), 16, ""},
      // Samples that stop within a row, within a pixel.
      {"icc rgb kort", "[/ICCBased 6 0 R]", stroom(adobe, " /N 3 /Alternate /DeviceRGB"), 8, "", 1000},
      {"devicen mengt kort", "[/DeviceN [/A /B] /DeviceRGB 6 0 R]", stroom("{ 2 copy mul 3 1 roll add 2 div dup }", ps2), 8, "", 901},
      {"rgb 16 bits kort", "/DeviceRGB", "null", 16, "", 1001},
  };
  const int w = 37, h = 23;  // rows of a width that leaves bits over
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The space read alone gives n and the colour of each sample.
    auto ruimte_doc = ruimte_document("null", g.ruimte, g.extra);
    ASSERT_NE(ruimte_doc, nullptr);
    const auto k = pdfmotor::lees_kleurruimte(*ruimte_doc, ruimte_doc->haal(5));
    ASSERT_GE(k.n, 1);
    std::vector<std::vector<int>> per_pixel;
    std::string data = monsters(w, h, k.n, g.bpc, per_pixel);
    data.resize(data.size() - g.kort);
    for (size_t i = 0; i < per_pixel.size(); ++i)
      for (int j = 0; j < k.n; ++j)
        if ((i * k.n + j) * g.bpc / 8 >= data.size()) per_pixel[i][j] = 0;
    const std::string beeld = stroom(data, " /Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " +
                                               std::to_string(h) + " /BitsPerComponent " + std::to_string(g.bpc) +
                                               " /ColorSpace 5 0 R" + (g.decode.empty() ? "" : " /Decode " + g.decode));
    auto doc = ruimte_document(beeld, g.ruimte, g.extra);
    ASSERT_NE(doc, nullptr);
    pdfmotor::BitmapHandvat bm;
    ASSERT_TRUE(pdfmotor::decodeer_beeldobject(*doc, doc->haal(4), bm));
    ASSERT_EQ(bm.breedte, w);
    ASSERT_EQ(bm.hoogte, h);
    // The decode of each component: the image's own, or the space's default.
    std::vector<double> dmin(static_cast<size_t>(k.n)), dmax(static_cast<size_t>(k.n));
    std::vector<double> decode;
    if (!g.decode.empty()) {
      std::string s = g.decode.substr(1, g.decode.size() - 2);
      for (size_t p = 0; p < s.size();) {
        size_t e = s.find(' ', p);
        if (e == std::string::npos) e = s.size();
        decode.push_back(std::stod(s.substr(p, e - p)));
        p = e + 1;
      }
    }
    for (int j = 0; j < k.n; ++j) {
      pdfmotor::standaard_decode(k, j, g.bpc, dmin[j], dmax[j]);
      if (decode.size() >= 2 * static_cast<size_t>(j) + 2) dmin[j] = decode[2 * j], dmax[j] = decode[2 * j + 1];
    }
    // Of a sample of 16 bits only the high byte counts.
    const int weg = g.bpc == 16 ? 8 : 0;
    const int max = (1 << (g.bpc - weg)) - 1;
    int verschillend = 0;
    for (int i = 0; i < w * h; ++i) {
      double c[8] = {};
      for (int j = 0; j < k.n; ++j) c[j] = dmin[j] + (per_pixel[i][j] >> weg) * (dmax[j] - dmin[j]) / max;
      const pdfmotor::Kleur kl = pdfmotor::naar_rgb(k, c);
      auto byte = [](double v) { return static_cast<int>(static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5)); };
      const uint8_t* px = &bm.buffer[static_cast<size_t>(i) * 4];  // BGRA
      if (px[2] != byte(kl.r) || px[1] != byte(kl.g) || px[0] != byte(kl.b) || px[3] != 255) {
        if (++verschillend <= 3)
          ADD_FAILURE() << "pixel " << i << ": " << int(px[2]) << " " << int(px[1]) << " " << int(px[0]) << " for "
                        << byte(kl.r) << " " << byte(kl.g) << " " << byte(kl.b);
      }
    }
    EXPECT_EQ(verschillend, 0);
  }
}

// Which components each channel is made from, as the tables per channel
// rely on.
TEST(PdfmotorBeeldkleur, KanaalBronnen) {
  const std::string ps2 = " /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]";
  const struct {
    const char* naam;
    std::string ruimte, extra;
    bool per_kanaal;
    int bron[3];
  } gevallen[] = {
      {"rgb", "/DeviceRGB", "null", true, {0, 1, 2}},
      {"grijs", "/DeviceGray", "null", true, {0, 0, 0}},
      {"cmyk", "/DeviceCMYK", "null", false, {}},
      {"lab", "[/Lab << /WhitePoint [0.9505 1 1.089] >>]", "null", false, {}},
      {"palet", "[/Indexed /DeviceRGB 1 <000000FFFFFF>]", "null", true, {0, 0, 0}},
      {"devicen omgedraaid", "[/DeviceN [/A /B] /DeviceRGB 6 0 R]", stroom("{ exch 0 }", ps2), true, {1, 0, 0}},
      {"devicen mengt", "[/DeviceN [/A /B] /DeviceRGB 6 0 R]", stroom("{ 2 copy add }", ps2), false, {}},
      {"devicen ln", "[/DeviceN [/A /B] /DeviceRGB 6 0 R]", stroom("{ exch dup ln pop exch 0 }", ps2), false, {}},
      {"devicen naar cmyk", "[/DeviceN [/A /B] /DeviceCMYK 6 0 R]",
       stroom("{ 0 0 }", " /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]"), false, {}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    auto doc = ruimte_document("null", g.ruimte, g.extra);
    ASSERT_NE(doc, nullptr);
    const auto k = pdfmotor::lees_kleurruimte(*doc, doc->haal(5));
    int bron[3] = {-1, -1, -1};
    ASSERT_EQ(pdfmotor::kanaal_bronnen(k, bron), g.per_kanaal);
    for (int j = 0; j < 3 && g.per_kanaal; ++j) EXPECT_EQ(bron[j], g.bron[j]) << j;
  }
}

}  // namespace
