// Mesh shadings: triangle meshes and patches read from their bit-packed
// streams and drawn on a small page, checked at points; and what becomes of
// streams that end early or break their own rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "pdfmotor/lettervormen.h"
#include "pdfmotor/schaduw.h"
#include "tests/pdfmotor/beeld_hulp.h"
#include "tests/pdfmotor/hulp.h"

using namespace pdfmotor_test;

namespace {

// Values packed from the high bit down, each with its own width; `uitlijnen`
// pads to the next byte, as a mesh does after each point or patch.
struct Pakker {
  std::string uit;
  uint64_t acc = 0;
  int n = 0;
  void zet(uint64_t v, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      acc = (acc << 1) | ((v >> i) & 1);
      if (++n == 8) {
        uit.push_back(static_cast<char>(acc));
        acc = 0;
        n = 0;
      }
    }
  }
  void uitlijnen() {
    if (n) zet(0, 8 - n);
  }
};

// A point of an 8-bit mesh (coordinates 0..200 over 0..255 by Decode).
struct P {
  int vlag;
  double x, y;
  std::vector<double> c;  // 0..1
};

std::string driehoeken(const std::vector<P>& punten, int bits_coord = 8, int bits_comp = 8, int bits_vlag = 8,
                       bool met_vlag = true) {
  Pakker p;
  const double mc = static_cast<double>((1ull << bits_coord) - 1);
  const double mk = static_cast<double>((1ull << bits_comp) - 1);
  for (const auto& q : punten) {
    if (met_vlag) p.zet(static_cast<uint64_t>(q.vlag), bits_vlag);
    p.zet(static_cast<uint64_t>(q.x / 200 * mc + 0.5), bits_coord);
    p.zet(static_cast<uint64_t>(q.y / 200 * mc + 0.5), bits_coord);
    for (double c : q.c) p.zet(static_cast<uint64_t>(c * mk + 0.5), bits_comp);
    p.uitlijnen();
  }
  return p.uit;
}

// A patch's flag, points and colours as an 8-bit stream piece.
void lap(Pakker& p, int vlag, const std::vector<std::pair<double, double>>& punten, const std::vector<std::vector<double>>& kleuren) {
  p.zet(static_cast<uint64_t>(vlag), 8);
  for (auto [x, y] : punten) {
    p.zet(static_cast<uint64_t>(x / 200 * 255 + 0.5), 8);
    p.zet(static_cast<uint64_t>(y / 200 * 255 + 0.5), 8);
  }
  for (const auto& k : kleuren)
    for (double c : k) p.zet(static_cast<uint64_t>(c * 255 + 0.5), 8);
  p.uitlijnen();
}

// The twelve outer points of a patch with straight sides over the rectangle,
// in the stream's order, from (x0, y0) up the left side.
std::vector<std::pair<double, double>> rechthoek_lap(double x0, double y0, double x1, double y1) {
  auto l = [](double a, double b, double t) { return a + (b - a) * t; };
  return {{x0, y0}, {x0, l(y0, y1, 1.0 / 3)}, {x0, l(y0, y1, 2.0 / 3)}, {x0, y1},
          {l(x0, x1, 1.0 / 3), y1}, {l(x0, x1, 2.0 / 3), y1}, {x1, y1}, {x1, l(y0, y1, 2.0 / 3)},
          {x1, l(y0, y1, 1.0 / 3)}, {x1, y0}, {l(x0, x1, 2.0 / 3), y0}, {l(x0, x1, 1.0 / 3), y0}};
}

const std::string rgb_decode = " /Decode [0 200 0 200 0 1 0 1 0 1]";

std::string schaduw(int type, const std::string& data, const std::string& extra) {
  return stroom(data, " /ShadingType " + std::to_string(type) + " /BitsPerCoordinate 8 /BitsPerComponent 8" +
                          (type == 5 ? "" : " /BitsPerFlag 8") + extra);
}

// A page of 200 x 200 points that paints shading object 5 with sh (or, with
// a pattern, fills the whole page with it).
std::string pagina(const std::string& schaduw_obj, bool als_patroon = false) {
  std::string inhoud = als_patroon ? "/Pattern cs /P scn 0 0 200 200 re f" : "/Sh sh";
  std::string hulp = als_patroon ? "/Pattern << /P << /PatternType 2 /Shading 5 0 R >> >>" : "/Shading << /Sh 5 0 R >>";
  return maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << " + hulp + " >> >>",
                   stroom(inhoud), schaduw_obj});
}

struct Punt {
  int x, y;     // page space, y up
  int r, g, b;  // expected, within 12
};

void kijk(const Beeld& b, const std::vector<Punt>& punten) {
  ASSERT_EQ(b.h, 200);
  for (const auto& p : punten) {
    const uint8_t* px = b.px(p.x, b.h - 1 - p.y);
    EXPECT_NEAR(px[2], p.r, 12) << p.x << "," << p.y;
    EXPECT_NEAR(px[1], p.g, 12) << p.x << "," << p.y;
    EXPECT_NEAR(px[0], p.b, 12) << p.x << "," << p.y;
  }
}

const std::vector<double> rood{1, 0, 0}, groen{0, 1, 0}, blauw{0, 0, 1}, geel{1, 1, 0};

TEST(PdfmotorSchaduwMaas, OpPuntenVanDePagina) {
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  Pakker coons;
  lap(coons, 0, rechthoek_lap(20, 20, 100, 180), {rood, groen, blauw, geel});
  // The second patch takes the first's right side (flag 2) and its colours.
  lap(coons, 2, {{127, 20}, {153, 20}, {180, 20}, {180, 73}, {180, 127}, {180, 180}, {153, 180}, {127, 180}},
      {{0, 0, 0}, {0, 0, 0}});
  Pakker tensor;
  auto buiten = rechthoek_lap(40, 40, 160, 160);
  buiten.insert(buiten.end(), {{80, 80}, {80, 120}, {120, 120}, {120, 80}});
  lap(tensor, 0, buiten, {rood, rood, blauw, blauw});
  struct Geval {
    const char* naam;
    std::string pdf;
    std::vector<Punt> punten;
  };
  const std::vector<Geval> gevallen = {
      {"vrije driehoek", pagina(schaduw(4, driehoeken({{0, 20, 20, rood}, {0, 180, 20, groen}, {0, 20, 180, blauw}}),
                                        " /ColorSpace /DeviceRGB" + rgb_decode)),
       {{22, 22, 250, 3, 3}, {177, 22, 3, 250, 3}, {22, 176, 3, 3, 250}, {73, 73, 85, 85, 85}, {150, 150, 255, 255, 255}}},
      // Flag 1 makes the second triangle of the square from the first's last two points.
      {"gedeelde rand",
       pagina(schaduw(4, driehoeken({{0, 20, 20, rood}, {0, 180, 20, rood}, {0, 20, 180, rood}, {1, 180, 180, blauw}}),
                      " /ColorSpace /DeviceRGB" + rgb_decode)),
       {{30, 30, 255, 0, 0}, {140, 140, 128, 0, 128}, {190, 100, 255, 255, 255}}},
      // Flag 2 makes it from the first point and the last one.
      {"gedeeld punt",
       pagina(schaduw(4, driehoeken({{0, 100, 100, rood}, {0, 180, 100, rood}, {0, 100, 180, rood}, {2, 20, 100, groen}}),
                      " /ColorSpace /DeviceRGB" + rgb_decode)),
       {{120, 110, 255, 0, 0}, {80, 110, 191, 64, 0}, {100, 60, 255, 255, 255}}},
      {"parameter door een functie",
       pagina(schaduw(4, driehoeken({{0, 20, 20, {0}}, {0, 180, 20, {1}}, {0, 20, 180, {0}}}),
                      " /ColorSpace /DeviceRGB /Decode [0 200 0 200 0 1] /Function "
                      "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>")),
       {{22, 22, 250, 0, 5}, {100, 30, 128, 0, 128}, {176, 22, 5, 0, 250}}},
      {"rooster in grijs",
       pagina(stroom(driehoeken({{0, 20, 20, {0}}, {0, 180, 20, {1}}, {0, 20, 180, {1}}, {0, 180, 180, {0}}}, 8, 8, 8, false),
                     " /ShadingType 5 /BitsPerCoordinate 8 /BitsPerComponent 8 /VerticesPerRow 2 /ColorSpace /DeviceGray "
                     "/Decode [0 200 0 200 0 1]")),
       {{22, 22, 3, 3, 3}, {178, 22, 252, 252, 252}, {178, 178, 3, 3, 3}, {60, 60, 128, 128, 128}, {10, 10, 255, 255, 255}}},
      {"coons-lappen", pagina(schaduw(6, coons.uit, " /ColorSpace /DeviceRGB" + rgb_decode)),
       {{22, 22, 250, 3, 3}, {22, 178, 3, 250, 3}, {98, 178, 3, 3, 250}, {98, 22, 250, 250, 3}, {60, 100, 128, 128, 64},
        {175, 100, 8, 8, 8}, {140, 60, 96, 96, 32}, {190, 100, 255, 255, 255}}},
      {"tensorlap als patroon met achtergrond",
       pagina(schaduw(7, tensor.uit, " /ColorSpace /DeviceRGB /Background [0 1 0]" + rgb_decode), true),
       {{42, 100, 250, 0, 5}, {158, 100, 5, 0, 250}, {100, 100, 128, 0, 128}, {20, 20, 0, 255, 0}}},
      {"BBox knipt", pagina(schaduw(4, driehoeken({{0, 20, 20, rood}, {0, 180, 20, rood}, {0, 20, 180, rood}}),
                                    " /ColorSpace /DeviceRGB /BBox [0 0 100 200]" + rgb_decode)),
       {{50, 50, 255, 0, 0}, {120, 30, 255, 255, 255}}},
      {"Matrix van het patroon", maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources "
                                           "<< /Pattern << /P << /PatternType 2 /Matrix [0.5 0 0 0.5 100 100] /Shading 5 0 R >> >> >> >>",
                                           stroom("/Pattern cs /P scn 0 0 200 200 re f"),
                                           schaduw(4, driehoeken({{0, 0, 0, rood}, {0, 200, 0, rood}, {0, 0, 200, rood}}),
                                                   " /ColorSpace /DeviceRGB" + rgb_decode)}),
       {{110, 110, 255, 0, 0}, {50, 50, 255, 255, 255}}},
      {"lab-kleuren", pagina(schaduw(4, driehoeken({{0, 20, 20, {0.5324, 0.8009 / 2 + 0.5, 0.672 / 2 + 0.5}},
                                                    {0, 180, 20, {0.5324, 0.8009 / 2 + 0.5, 0.672 / 2 + 0.5}},
                                                    {0, 20, 180, {0.5324, 0.8009 / 2 + 0.5, 0.672 / 2 + 0.5}}}),
                                       " /ColorSpace [/Lab << /WhitePoint [0.9505 1 1.089] >>] /Decode [0 200 0 200 0 100 -100 100 -100 100]")),
       {{50, 50, 255, 0, 0}}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    kijk(teken(g.pdf), g.punten);
  }
}

// Every width of coordinates, components and flags the format allows reads
// the same triangle.
TEST(PdfmotorSchaduwMaas, AlleBreedtes) {
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  for (int bc : {1, 2, 4, 8, 12, 16, 24, 32})
    for (int bk : {1, 2, 4, 8, 12, 16})
      for (int bv : {2, 4, 8}) {
        SCOPED_TRACE(std::to_string(bc) + "/" + std::to_string(bk) + "/" + std::to_string(bv));
        std::string data = driehoeken({{0, 0, 0, rood}, {0, 200, 0, rood}, {0, 0, 200, rood}}, bc, bk, bv);
        auto pdf = pagina(stroom(data, " /ShadingType 4 /BitsPerCoordinate " + std::to_string(bc) + " /BitsPerComponent " +
                                           std::to_string(bk) + " /BitsPerFlag " + std::to_string(bv) +
                                           " /ColorSpace /DeviceRGB" + rgb_decode));
        kijk(teken(pdf), {{40, 40, 255, 0, 0}, {150, 150, 255, 255, 255}});
      }
}

// Triangles and patches that meet leave no lighter line where they meet:
// one colour over a square made of two triangles, and of two patches, is
// that colour at every pixel inside.
TEST(PdfmotorSchaduwMaas, GeenNaden) {
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  const std::vector<double> c{0.2, 0.4, 0.6};
  Pakker lappen;
  lap(lappen, 0, rechthoek_lap(20, 20, 100, 180), {c, c, c, c});
  lap(lappen, 0, rechthoek_lap(100, 20, 180, 180), {c, c, c, c});
  const std::string pdfs[] = {
      pagina(schaduw(4, driehoeken({{0, 20, 20, c}, {0, 180, 20, c}, {0, 20, 180, c}, {1, 180, 180, c}}),
                     " /ColorSpace /DeviceRGB" + rgb_decode)),
      pagina(schaduw(6, lappen.uit, " /ColorSpace /DeviceRGB" + rgb_decode))};
  for (const auto& pdf : pdfs) {
    Beeld b = teken(pdf);
    ASSERT_EQ(b.h, 200);
    int anders = 0;
    for (int y = 25; y < 175; ++y)
      for (int x = 25; x < 175; ++x) {
        const uint8_t* px = b.px(x, b.h - 1 - y);
        anders += std::abs(px[2] - 51) > 2 || std::abs(px[1] - 102) > 2 || std::abs(px[0] - 153) > 2;
      }
    EXPECT_EQ(anders, 0);
  }
}

// Later pieces paint over earlier ones.
TEST(PdfmotorSchaduwMaas, LaterOverEerder) {
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  Pakker lappen;
  lap(lappen, 0, rechthoek_lap(20, 20, 120, 120), {rood, rood, rood, rood});
  lap(lappen, 0, rechthoek_lap(80, 80, 180, 180), {blauw, blauw, blauw, blauw});
  kijk(teken(pagina(schaduw(6, lappen.uit, " /ColorSpace /DeviceRGB" + rgb_decode))),
       {{50, 50, 255, 0, 0}, {100, 100, 0, 0, 255}, {150, 150, 0, 0, 255}});
  kijk(teken(pagina(schaduw(4, driehoeken({{0, 20, 20, rood}, {0, 180, 20, rood}, {0, 20, 180, rood},
                                            {0, 60, 60, blauw}, {0, 190, 60, blauw}, {0, 60, 190, blauw}}),
                            " /ColorSpace /DeviceRGB" + rgb_decode))),
       {{30, 30, 255, 0, 0}, {80, 80, 0, 0, 255}});
}

// A stream that ends early or breaks its rules ends the shading there: what
// was read before is drawn, the rest is not.
TEST(PdfmotorSchaduwMaas, GebrokenStromen) {
  pdfmotor::zet_lettertypen_map(PDFMOTOR_LETTERTYPEN);
  const std::string links = driehoeken({{0, 10, 10, rood}, {0, 90, 10, rood}, {0, 10, 190, rood}});
  const std::string rechts = driehoeken({{0, 110, 10, blauw}, {0, 190, 10, blauw}, {0, 110, 190, blauw}});
  Pakker lap_kort;
  lap(lap_kort, 0, rechthoek_lap(10, 10, 90, 190), {rood, rood, rood, rood});
  Pakker lap_daarna;
  lap(lap_daarna, 0, rechthoek_lap(110, 10, 190, 190), {blauw, blauw, blauw, blauw});
  Pakker eerste_lap_gedeeld;
  lap(eerste_lap_gedeeld, 1, rechthoek_lap(10, 10, 90, 190), {rood, rood, rood, rood});
  struct Geval {
    const char* naam;
    int type;
    std::string data;
    bool links_rood, rechts_blauw;
  };
  const std::vector<Geval> gevallen = {
      {"kort in de tweede driehoek", 4, links + rechts.substr(0, rechts.size() - 3), true, false},
      {"vlag 3 stopt", 4, links + std::string(1, '\3') + rechts.substr(1), true, false},
      {"eerste vlag niet 0", 4, std::string(1, '\1') + links.substr(1) + rechts, false, false},
      {"leeg", 4, "", false, false},
      {"lap half", 6, lap_kort.uit + lap_daarna.uit.substr(0, 20), true, false},
      {"eerste lap gedeeld", 6, eerste_lap_gedeeld.uit + lap_daarna.uit, false, false},
      {"tweede lap heel", 6, lap_kort.uit + lap_daarna.uit, true, true},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Beeld b = teken(pagina(schaduw(g.type, g.data, " /ColorSpace /DeviceRGB" + rgb_decode)));
    kijk(b, {{30, 30, 255, g.links_rood ? 0 : 255, g.links_rood ? 0 : 255},
             {130, 30, g.rechts_blauw ? 0 : 255, g.rechts_blauw ? 0 : 255, 255}});
  }
}

// The drawing work of a page's meshes is bounded: a million triangles over
// the whole picture stop once the budget is spent, having painted until then.
TEST(PdfmotorSchaduwMaas, WerkBegrensd) {
  pdfmotor::Schaduw s;
  s.type = 4;
  s.punten = {{0, 0, {1, 0, 0}}, {2000, 0, {1, 0, 0}}, {0, 2000, {1, 0, 0}}};
  for (int i = 0; i < 1'000'000; ++i) s.driehoeken.insert(s.driehoeken.end(), {0, 1, 2});
  size_t werk = pdfmotor::max_maas_werk - 5'000'000;
  auto m = pdfmotor::teken_maas(s, pdfmotor::Matrix{}, 0, 0, 1000, 1000, werk);
  ASSERT_EQ(m.b, 1000);
  ASSERT_EQ(m.h, 1000);
  EXPECT_EQ(m.rgba[3], 255);
  EXPECT_EQ(m.rgba[(999 * 1000 + 999) * 4 + 3], 255);
  EXPECT_LE(werk, pdfmotor::max_maas_werk + 2000);
  // A page that has spent its budget draws no more meshes.
  auto leeg = pdfmotor::teken_maas(s, pdfmotor::Matrix{}, 0, 0, 1000, 1000, werk);
  EXPECT_TRUE(leeg.rgba.empty());
}

}  // namespace

