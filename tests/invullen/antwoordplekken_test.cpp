// The place finder of forms without form fields, on small grey pages drawn
// here and lines laid out by hand: the text rules, the scans for drawn lines
// and boxes, the texts between check boxes, the filter and the order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "invullen/antwoordplekken.h"
#include "invullen/antwoordplekken_vakjes.h"

namespace {

// All lines are 20 pixels high unless a case says otherwise, so h is 20.
struct Woord {
  const char* tekst;
  float x;
  float breedte;
};

OcrRegel regel(float boven, std::vector<Woord> woorden, float hoogte = 20) {
  OcrRegel r;
  r.y = boven;
  r.hoogte = hoogte;
  for (const auto& w : woorden) {
    if (!r.tekst.empty()) r.tekst += ' ';
    r.tekst += w.tekst;
    r.woorden.push_back({w.tekst, w.x, w.breedte});
  }
  if (!woorden.empty()) {
    r.x = woorden.front().x;
    r.breedte = woorden.back().x + woorden.back().breedte - r.x;
  }
  return r;
}

struct Pagina {
  Grijsbeeld beeld;
  Pagina(std::size_t w = 1000, std::size_t h = 600) {
    beeld.breedte = w;
    beeld.hoogte = h;
    beeld.pixels.assign(w * h, 255);
  }
  void zet(std::size_t x, std::size_t y) { beeld.pixels[y * beeld.breedte + x] = 0; }
  Pagina& lijn(std::size_t x0, std::size_t x1, std::size_t y, std::size_t dikte = 1) {
    for (std::size_t r = y; r < y + dikte; ++r)
      for (std::size_t x = x0; x < x1; ++x) zet(x, r);
    return *this;
  }
  // A line from x0 to x1 that drops `val` rows over its length (rises when
  // negative), as a scan skewed by a degree or two gives it.
  Pagina& schuin(std::size_t x0, std::size_t x1, std::size_t y, long val, std::size_t dikte = 2) {
    for (std::size_t x = x0; x < x1; ++x) {
      const long r = static_cast<long>(y) + val * static_cast<long>(x - x0) / static_cast<long>(x1 - x0);
      for (std::size_t d = 0; d < dikte; ++d) zet(x, static_cast<std::size_t>(r) + d);
    }
    return *this;
  }
  // Every `stap`-th column from x0 to x1 light again in rows y0 .. y1 - 1,
  // as noise breaks a thin line on a low-resolution scan.
  Pagina& gaten(std::size_t x0, std::size_t x1, std::size_t y0, std::size_t y1, std::size_t stap) {
    for (std::size_t x = x0 + stap; x < x1; x += stap)
      for (std::size_t r = y0; r < y1; ++r) beeld.pixels[r * beeld.breedte + x] = 200;
    return *this;
  }
  // Every `stap` pixels from x0 to x1, `breedte` columns where a worn line
  // on row y spread over rows y and y + 1, each left `grijs`.
  Pagina& grijs_gesleten(std::size_t x0, std::size_t x1, std::size_t y, std::size_t stap, std::size_t breedte,
                         std::uint8_t grijs) {
    for (std::size_t x = x0 + stap; x + breedte < x1; x += stap)
      for (std::size_t c = x; c < x + breedte; ++c)
        for (std::size_t r = y; r < y + 2; ++r) beeld.pixels[r * beeld.breedte + c] = grijs;
    return *this;
  }
  // A side one pixel wide that a scan spread over columns x and x + 1,
  // neither dark on its own.
  Pagina& grijze_zijde(std::size_t x, std::size_t y0, std::size_t y1, std::uint8_t grijs = 150) {
    for (std::size_t r = y0; r < y1; ++r) beeld.pixels[r * beeld.breedte + x] = beeld.pixels[r * beeld.breedte + x + 1] = grijs;
    return *this;
  }
  Pagina& staander(std::size_t x, std::size_t y0, std::size_t y1) {
    for (std::size_t r = y0; r < y1; ++r) zet(x, r);
    return *this;
  }
  // n dots of 3 by 3 pixels resting on row y, every `stap` pixels from x.
  Pagina& stippels(std::size_t x, std::size_t y, std::size_t n, std::size_t stap = 8) {
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t r = y - 3; r < y; ++r) lijn(x + i * stap, x + i * stap + 3, r);
    return *this;
  }
  // A square outline two pixels thick.
  Pagina& vak(std::size_t x, std::size_t y, std::size_t zijde) {
    lijn(x, x + zijde, y, 2).lijn(x, x + zijde, y + zijde - 2, 2);
    for (std::size_t c : {x, x + 1, x + zijde - 2, x + zijde - 1}) staander(c, y, y + zijde);
    return *this;
  }
  // A square outline as a photo's blur spreads it: edges three pixels
  // thick, sides four.
  Pagina& dik_vak(std::size_t x, std::size_t y, std::size_t zijde) {
    lijn(x, x + zijde, y, 3).lijn(x, x + zijde, y + zijde - 3, 3);
    return lijn(x, x + 4, y, zijde).lijn(x + zijde - 4, x + zijde, y, zijde);
  }
  // Squares of side zijde in groups of the given sizes from x, `tussen`
  // pixels apart within a group and `groepsruimte` between groups, as a
  // postcode or a date is printed.
  Pagina& vakjesrij(std::size_t x, std::size_t y, std::size_t zijde, std::vector<std::size_t> groepen,
                    std::size_t tussen = 4, std::size_t groepsruimte = 12) {
    for (std::size_t g = 0; g < groepen.size(); ++g) {
      if (g) x += groepsruimte - tussen;
      for (std::size_t k = 0; k < groepen[g]; ++k, x += zijde + tussen) vak(x, y, zijde);
    }
    return *this;
  }
  // Column x dark on two rows of every three from y0 to y1 - 1: a side that
  // a photo's blur spread into the column beside it, broken by grain.
  Pagina& uitgelopen(std::size_t x, std::size_t y0, std::size_t y1) {
    for (std::size_t r = y0; r < y1; ++r)
      if (r % 3 != 0) zet(x, r);
    return *this;
  }
  // A rectangle of n squares of side zijde that share their sides, its lines
  // two pixels thick.
  Pagina& kamrechthoek(std::size_t x, std::size_t y, std::size_t zijde, std::size_t n) {
    lijn(x, x + n * zijde + 2, y, 2).lijn(x, x + n * zijde + 2, y + zijde, 2);
    for (std::size_t k = 0; k <= n; ++k) staander(x + k * zijde, y, y + zijde + 2).staander(x + k * zijde + 1, y, y + zijde + 2);
    return *this;
  }
  // The same on a scan skewed so that its edges drop `val` rows over their
  // length; its top edge `bovendikte` rows thick, as blur may leave it
  // thicker than the bottom one.
  Pagina& schuine_kamrechthoek(std::size_t x, std::size_t y, std::size_t zijde, std::size_t n, long val,
                               std::size_t bovendikte = 2) {
    const std::size_t x1 = x + n * zijde + 2;
    schuin(x, x1, y, val, bovendikte).schuin(x, x1, y + zijde, val);
    for (std::size_t k = 0; k <= n; ++k) {
      const std::size_t c = x + k * zijde;
      const std::size_t boven = y + static_cast<std::size_t>(val * static_cast<long>(c - x) / static_cast<long>(x1 - x));
      staander(c, boven, boven + zijde + 2).staander(c + 1, boven, boven + zijde + 2);
    }
    return *this;
  }
  // A letter as a scan shows it, its top left corner at (x, y): '#' ink,
  // '+' the grey of its blurred edge.
  Pagina& letter(std::size_t x, std::size_t y, const std::vector<const char*>& rijen) {
    for (std::size_t r = 0; r < rijen.size(); ++r)
      for (std::size_t c = 0; rijen[r][c]; ++c)
        if (rijen[r][c] != '.') beeld.pixels[(y + r) * beeld.breedte + x + c] = rijen[r][c] == '#' ? 0 : 170;
    return *this;
  }
  // n squares of side zijde, `tussen` pixels apart, with edges `dikte`
  // pixels thick, turned `graden` clockwise about (x, y) as a scan laid
  // askew on the glass gives them: each pixel as grey as the share of it
  // that the lines cover (sampled 4 by 4 within it).
  Pagina& gedraaide_vakjesrij(float x, float y, float zijde, std::size_t n, float tussen, float dikte, float graden) {
    const float t = graden * 3.14159265f / 180, c = std::cos(t), s = std::sin(t);
    const float lengte = static_cast<float>(n) * (zijde + tussen);
    for (std::size_t r = 0; r < beeld.hoogte; ++r)
      for (std::size_t k = 0; k < beeld.breedte; ++k) {
        int bedekt = 0;
        for (int i = 0; i < 16; ++i) {
          // The sample turned back into the row's own frame.
          const float px = static_cast<float>(k) + (static_cast<float>(i % 4) + 0.5f) / 4 - x;
          const float py = static_cast<float>(r) + (static_cast<float>(i / 4) + 0.5f) / 4 - y;
          const float u = c * px + s * py, v = -s * px + c * py;
          if (u < 0 || u >= lengte || v < 0 || v >= zijde) continue;
          const float in_vak = std::fmod(u, zijde + tussen);
          if (in_vak >= zijde) continue;
          bedekt += in_vak < dikte || in_vak >= zijde - dikte || v < dikte || v >= zijde - dikte;
        }
        if (bedekt) beeld.pixels[r * beeld.breedte + k] = static_cast<std::uint8_t>(255 - 255 * bedekt / 16);
      }
    return *this;
  }
  // A square outline one pixel thick on a slightly skewed scan: one side
  // steps a column outwards from the middle down (the right side when
  // rechts, else the left).
  Pagina& scheef_vak(std::size_t x, std::size_t y, std::size_t zijde, bool rechts) {
    const std::size_t m = y + zijde / 2;
    lijn(x, x + zijde, y).lijn(rechts ? x : x - 1, x + zijde + rechts, y + zijde - 1);
    if (rechts) return staander(x, y, y + zijde).staander(x + zijde - 1, y, m).staander(x + zijde, m, y + zijde);
    return staander(x, y, m).staander(x - 1, m, y + zijde).staander(x + zijde - 1, y, y + zijde);
  }
};

struct Verwacht {
  std::string tekst;
  float x, onder, breedte, hoogte;
  PlekSoort soort;
  std::size_t vakken = 0;  // the boxes of a row that takes a character in each
};

void vergelijk(const std::vector<Plek>& plekken, const std::vector<Verwacht>& verwacht, const std::string& naam) {
  ASSERT_EQ(plekken.size(), verwacht.size()) << naam;
  for (std::size_t i = 0; i < plekken.size(); ++i) {
    const Plek& p = plekken[i];
    const Verwacht& v = verwacht[i];
    EXPECT_EQ(p.vraagtekst, v.tekst) << naam << " #" << i;
    EXPECT_NEAR(p.x, v.x, 1e-3) << naam << " #" << i;
    EXPECT_NEAR(p.onder, v.onder, 1e-3) << naam << " #" << i;
    EXPECT_NEAR(p.breedte, v.breedte, 1e-3) << naam << " #" << i;
    EXPECT_NEAR(p.hoogte, v.hoogte, 1e-3) << naam << " #" << i;
    EXPECT_EQ(p.soort, v.soort) << naam << " #" << i;
    EXPECT_EQ(p.kam.size(), v.vakken) << naam << " #" << i;
    EXPECT_EQ(p.pagina, 3u) << naam;
  }
}

constexpr auto T = PlekSoort::Tekst;
constexpr auto V = PlekSoort::Vinkje;

struct Geval {
  const char* naam;
  Pagina pagina;
  std::vector<OcrRegel> regels;
  std::vector<Verwacht> verwacht;
};

void controleer(const std::vector<Geval>& gevallen) {
  for (const auto& g : gevallen) vergelijk(zoek_plekken_op_pagina(3, g.pagina.beeld, g.regels), g.verwacht, g.naam);
}

TEST(Plekken, SchoonLabel) {
  struct {
    const char* in;
    const char* uit;
  } gevallen[] = {
      {"Naam: .....", "Naam"},   {"Datum:", "Datum"},        {". . .", ""},
      {"Adres: :", "Adres:"},    {" Plaats\u2026 ", "Plaats"}, {"Vraag ___ _", "Vraag"},
      {"Tel.:", "Tel."},         {"", ""},
  };
  for (const auto& g : gevallen) EXPECT_EQ(schoon_pleklabel(g.in), g.uit) << g.in;
  EXPECT_EQ(plek_soort_naam(PlekSoort::Tekst), "Tekst");
  EXPECT_EQ(plek_soort_naam(PlekSoort::Vinkje), "Vinkje");
}

TEST(Plekken, Tekstregels) {
  const std::vector<Geval> gevallen = {
      {"stippels na een label: alleen de stippels", Pagina(),
       {regel(100, {{"Naam:", 50, 50}, {"......", 110, 200}})},
       {{"Naam", 110, 115, 200, 20, T}}},
      {"twee stippelstukken op een regel", Pagina(),
       {regel(100, {{"Naam", 50, 40}, {"......", 100, 100}, {"Datum", 210, 50}, {"____", 270, 100}})},
       {{"Naam", 100, 115, 100, 20, T}, {"Naam ...... Datum", 270, 115, 100, 20, T}}},
      {"stippels vooraan: de vorige regel, de eerste valt weg", Pagina(),
       {regel(60, {{"\u2026\u2026\u2026\u2026", 50, 80}}), regel(100, {{"Uw", 50, 20}, {"adres", 80, 40}}),
        regel(130, {{"......", 50, 300}})},
       {{"Uw adres", 50, 145, 300, 20, T}}},
      {"dubbele punt met niets erna", Pagina(),
       {regel(100, {{"Naam:", 50, 50}})},
       {{"Naam", 112, 120, 806, 20, T}}},
      {"dubbele punt te dicht bij de rand", Pagina(), {regel(100, {{"Naam:", 800, 60}})}, {}},
      {"te weinig ruimte tot het volgende woord; label na de vorige dubbele punt", Pagina(),
       {regel(100, {{"Persoon:", 10, 60}, {"Geboren", 80, 60}, {"op:", 145, 25}, {"Plaats:", 400, 50}})},
       {{"Geboren op", 182, 120, 206, 20, T}, {"Plaats", 462, 120, 456, 20, T}}},
      {"een webadres is geen label", Pagina(), {regel(100, {{"https://voorbeeld.nl:", 50, 150}})}, {}},
      {"elf woorden voor de dubbele punt", Pagina(),
       {regel(100, {{"a", 10, 10}, {"b", 25, 10}, {"c", 40, 10}, {"d", 55, 10}, {"e", 70, 10}, {"f", 85, 10},
                    {"g", 100, 10}, {"h", 115, 10}, {"i", 130, 10}, {"j", 145, 10}, {"k:", 160, 10}})},
       {}},
      {"dubbele punt tussen twee kaderlijnen", Pagina().staander(400, 80, 140).staander(700, 80, 140),
       {regel(100, {{"Naam:", 50, 50}})},
       {{"Naam", 410, 120, 280, 20, T}}},
      {"een korte staander is geen kader", Pagina().staander(400, 105, 115), {regel(100, {{"Naam:", 50, 50}})},
       {{"Naam", 112, 120, 806, 20, T}}},
      {"vakjestekens met de vraag ervoor", Pagina(),
       {regel(100, {{"Geslacht:", 50, 80}, {"\u2610", 140, 10}, {"Man", 155, 40}, {"\u2610", 210, 30},
                    {"Vrouw", 245, 50}})},
       {{"Geslacht: Man", 140, 120, 12, 12, V}, {"Geslacht: Vrouw", 210, 120, 20, 20, V}}},
      {"vakjes aan de woorden, vraag uit de vorige regel", Pagina(),
       {regel(60, {{"Rookt", 50, 50}, {"u:", 105, 20}}), regel(100, {{"\u2610Ja", 50, 40}, {"\u25A1Nee", 120, 40}})},
       {{"Rookt u", 137, 80, 781, 20, T}, {"Rookt u: Ja", 50, 120, 20, 20, V}, {"Rookt u: Nee", 120, 120, 20, 20, V}}},
      // On a worn or photographed page recognition may lose the line just
      // above a box: the line two lines up asks something else.
      {"vakjestekens: de vraag twee regels hoger telt niet", Pagina(),
       {regel(20, {{"Telefoonnummer:", 50, 150}}), regel(100, {{"\u2610Ja", 50, 40}, {"\u25A1Nee", 120, 40}})},
       {{"Telefoonnummer", 212, 40, 706, 20, T}, {"Ja", 50, 120, 20, 20, V}, {"Nee", 120, 120, 20, 20, V}}},
      {"getekend vakje: de vraag twee regels hoger telt niet", Pagina().vak(50, 200, 20),
       {regel(150, {{"Telefoonnummer:", 50, 150}}), regel(200, {{"Ja", 80, 30}})},
       {{"Telefoonnummer", 212, 170, 706, 20, T}, {"Ja", 50, 218, 20, 18, V}}},
      {"vorige regel zonder dubbele punt: geen vraag", Pagina(),
       {regel(60, {{"Rookt", 50, 50}}), regel(100, {{"\u2610Ja", 50, 40}, {"\u25A1", 120, 15}})},
       {{"Ja", 50, 120, 20, 20, V}}},
      {"regels lager dan 4 pixels: h is 4", Pagina(),
       {regel(100, {{"Naam", 10, 30}, {"....", 50, 40}}, 2), regel(200, {{"x", 10, 5}}, 3)},
       {{"Naam", 50, 101.5f, 40, 4, T}}},
      {"even aantal regels: de bovenste middelste hoogte", Pagina(),
       {regel(100, {{"Naam", 10, 30}, {"....", 50, 40}}, 10), regel(200, {{"x", 10, 5}}, 30)},
       {{"Naam", 50, 107.5f, 40, 30, T}}},
  };
  controleer(gevallen);
}

TEST(Plekken, Lijnen) {
  const std::vector<Geval> gevallen = {
      {"handtekeninglijn met het woord ervoor", Pagina().lijn(200, 600, 300),
       {regel(282, {{"Handtekening", 50, 120}})},
       {{"Handtekening", 204, 298, 392, 20, T}}},
      {"drie pixels dik: een plek", Pagina().lijn(200, 600, 300, 3),
       {regel(282, {{"Handtekening", 50, 120}})},
       {{"Handtekening", 204, 298, 392, 20, T}}},
      {"korter dan zes regelhoogtes", Pagina().lijn(200, 310, 300), {regel(282, {{"Handtekening", 50, 120}})}, {}},
      {"label van de regel erboven", Pagina().lijn(200, 600, 300),
       {regel(100, {{"Los", 50, 20}}), regel(240, {{"Handtekening", 200, 120}, {"aanvrager", 330, 90}})},
       {{"Handtekening aanvrager", 204, 298, 392, 20, T}}},
      {"woorden op de lijn", Pagina().lijn(200, 600, 300), {regel(285, {{"onderstreept", 250, 100}})}, {}},
      {"de lijn zelf als woord herkend", Pagina().lijn(200, 600, 300),
       {regel(282, {{"Handtekening", 50, 120}, {"Se", 202, 396}})},
       {{"Handtekening", 204, 298, 392, 20, T}}},
      {"het begin van de lijn als streepje herkend", Pagina().lijn(200, 600, 300),
       {regel(282, {{"Handtekening", 50, 120}, {"_", 200, 10}})},
       {{"Handtekening", 204, 298, 392, 20, T}}},
      {"een onderstreepte zin over de hele lijn",
       Pagina().lijn(200, 600, 300).lijn(205, 595, 288, 8),
       {regel(282, {{"Onderstreept", 202, 396}})}, {}},
      {"tabelrij met een linkerzijde: de bovenste lijn is een kader",
       Pagina().lijn(200, 600, 300).lijn(200, 600, 330).staander(200, 300, 331),
       {regel(312, {{"Naam", 50, 40}})},
       {{"Naam", 204, 328, 392, 20, T}}},
      {"twee lijnen zonder linkerzijde", Pagina().lijn(200, 600, 300).lijn(200, 600, 330),
       {regel(290, {{"Naam", 50, 40}})},
       {{"Naam", 204, 298, 392, 20, T}, {"Naam", 204, 328, 392, 20, T}}},
      {"tekst boven de lijn", Pagina().lijn(200, 600, 300).lijn(250, 300, 285, 10).lijn(320, 370, 285, 10),
       {regel(282, {{"Handtekening", 50, 120}})}, {}},
      {"al gevonden door een tekstregel", Pagina().lijn(112, 900, 302), {regel(280, {{"Naam:", 50, 50}})},
       {{"Naam", 112, 300, 806, 20, T}}},
      // A scan skewed by 1.5 degrees: the line steps a row every 40 pixels.
      {"schuin aflopend", Pagina().schuin(200, 600, 300, 10), {regel(284, {{"Handtekening", 50, 120}})},
       {{"Handtekening", 204, 302, 392, 20, T}}},
      {"schuin oplopend", Pagina().schuin(200, 600, 310, -10), {regel(290, {{"Handtekening", 50, 120}})},
       {{"Handtekening", 204, 303, 392, 20, T}}},
      // Four degrees, as a page laid crooked on the glass and kept so.
      {"vier graden schuin", Pagina().schuin(200, 600, 300, 28), {regel(292, {{"Handtekening", 50, 120}})},
       {{"Handtekening", 204, 311, 392, 20, T}}},
      {"schuin, dun en door ruis onderbroken", Pagina().schuin(200, 600, 300, 10, 1).gaten(200, 600, 300, 311, 13),
       {regel(284, {{"Handtekening", 50, 120}})},
       {{"Handtekening", 204, 302, 392, 20, T}}},
      {"recht en door ruis onderbroken", Pagina().lijn(200, 600, 300).gaten(200, 600, 300, 301, 11),
       {regel(282, {{"Handtekening", 50, 120}})},
       {{"Handtekening", 204, 298, 392, 20, T}}},
      {"in tweeën gebroken", Pagina().lijn(200, 390, 300).lijn(400, 600, 300), {regel(282, {{"Handtekening", 50, 120}})},
       {{"Handtekening", 204, 298, 392, 20, T}}},
      // Grain took single pixels out of the top row of a line two rows
      // thick: the first piece is long enough to be a line of its own, the
      // short ones after it follow on over the row below to the end.
      {"de bovenste rij door korrel in stukken, de onderste heel",
       Pagina().lijn(200, 600, 300, 2).gaten(200, 330, 300, 301, 127).gaten(327, 400, 300, 301, 19),
       {regel(282, {{"Handtekening", 50, 120}})},
       {{"Handtekening", 204, 298, 392, 20, T}}},
      {"twee lijnen met een woord ertussen", Pagina().lijn(200, 390, 300).lijn(400, 600, 300),
       {regel(282, {{"Naam", 50, 40}, {"en", 391, 8}})},
       {{"Naam", 204, 298, 182, 20, T}, {"en", 404, 298, 192, 20, T}}},
      // Worn into short pieces, a little lighter than ink between them.
      {"gesleten tot grijs over twee rijen", Pagina().lijn(200, 600, 300).grijs_gesleten(200, 600, 300, 40, 6, 150),
       {regel(282, {{"Handtekening", 50, 120}})},
       {{"Handtekening", 204, 298, 392, 20, T}}},
      {"onderbroken door papiergrijs: losse stukken",
       Pagina().lijn(200, 600, 300).grijs_gesleten(200, 600, 300, 40, 6, 200),
       {regel(282, {{"Handtekening", 50, 120}})}, {}},
      {"de lijn als woord en een stuk ervan als letters gelezen", Pagina().schuin(200, 600, 300, 10),
       {regel(284, {{"Telefoon", 50, 120}, {"rte", 202, 396}, {"Ne", 400, 40}})},
       {{"Telefoon", 204, 302, 392, 20, T}}},
      {"de lijn als woord gelezen, met een echt woord erop", Pagina().lijn(200, 600, 300).lijn(400, 430, 290, 6),
       {regel(282, {{"Handtekening", 50, 120}, {"Se", 202, 396}, {"Jan", 400, 30}})}, {}},
      {"schuin en korter dan zes regelhoogtes", Pagina().schuin(200, 310, 300, 3),
       {regel(282, {{"Handtekening", 50, 120}})}, {}},
      {"schuin met woorden erop", Pagina().schuin(200, 600, 300, 10), {regel(287, {{"onderstreept", 250, 100}})}, {}},
      // Its start read as a row of its own that the line runs through.
      {"een stuk van de lijn als eigen regel gelezen", Pagina().schuin(200, 600, 300, 10),
       {regel(284, {{"Geboortedatum", 50, 130}}), regel(292, {{"ER", 198, 28}})},
       {{"Geboortedatum", 204, 302, 392, 20, T}}},
      {"een woord dat de lijn doorsnijdt",
       Pagina().schuin(200, 600, 300, 10).lijn(205, 220, 293, 5).lijn(205, 220, 305, 5),
       {regel(284, {{"Geboortedatum", 50, 130}}), regel(292, {{"ER", 198, 28}})}, {}},
      // Its high end on a skewed scan read into the label's row, whose box
      // the label's letters set where the line runs low: the row reaches
      // only a little above the line there.
      {"het hoge eind van een schuine lijn in de regel van het label gelezen", Pagina().schuin(200, 600, 310, -10),
       {regel(295, {{"Huisarts", 50, 100}, {"GE", 520, 80}})},
       {{"Huisarts", 204, 303, 392, 20, T}}},
      {"een woord met inkt boven het hoge eind van een schuine lijn",
       Pagina().schuin(200, 600, 310, -10).lijn(525, 590, 296, 2),
       {regel(295, {{"Huisarts", 50, 100}, {"GE", 520, 80}})}, {}},
  };
  controleer(gevallen);
}

TEST(Plekken, Vakjes) {
  const std::vector<Geval> gevallen = {
      {"getekend vakje met een woord", Pagina().vak(300, 200, 20), {regel(200, {{"Ja", 330, 30}})},
       {{"Ja", 300, 218, 20, 18, V}}},
      {"twee vakjes op een rij, elk zijn eigen woord", Pagina().vak(300, 200, 20).vak(400, 200, 20),
       {regel(200, {{"Ja", 330, 30}, {"Nee", 430, 40}})},
       {{"Ja", 300, 218, 20, 18, V}, {"Nee", 400, 218, 20, 18, V}}},
      {"vakje met een letter erin", Pagina().vak(300, 200, 20).lijn(305, 315, 205, 8),
       {regel(200, {{"Ja", 330, 30}})}, {}},
      {"vakje met herkende tekst erin", Pagina().vak(300, 200, 20), {regel(200, {{"X", 303, 14}, {"Ja", 330, 30}})},
       {}},
      {"leeg vakje als letter herkend", Pagina().vak(300, 200, 20).vak(400, 200, 20),
       {regel(200, {{"O", 300, 20}, {"Ja", 330, 30}, {"[]", 399, 22}, {"Nee", 430, 40}})},
       {{"Ja", 300, 218, 20, 18, V}, {"Nee", 400, 218, 20, 18, V}}},
      {"leeg vakje als letter herkend, iets te smal en verschoven", Pagina().vak(300, 200, 20),
       {regel(200, {{"D", 303, 15}, {"Ja", 330, 30}})},
       {{"Ja", 300, 218, 20, 18, V}}},
      {"leeg vakje als twee letters herkend, een vijfde te ver naar links", Pagina().vak(300, 200, 20),
       {regel(200, {{"CO", 296, 22}, {"Bus", 330, 40}})},
       {{"Bus", 300, 218, 20, 18, V}}},
      {"leeg vakje met zijn bovenrand als T herkend, iets naar links", Pagina().vak(300, 200, 20),
       {regel(200, {{"TO", 296, 19}, {"Auto", 330, 40}})},
       {{"Auto", 300, 218, 20, 18, V}}},
      {"onderkant over twee rijen gebroken",
       Pagina().lijn(300, 320, 200).staander(300, 200, 220).staander(319, 200, 220).lijn(300, 310, 218).lijn(310, 320, 219),
       {regel(200, {{"Ja", 330, 30}})}, {{"Ja", 300, 218, 20, 18, V}}},
      {"te groot voor een vakje", Pagina().vak(300, 200, 50), {regel(215, {{"Ja", 360, 30}})}, {}},
      // A photo put upright left the square a sixth wider than high.
      {"vakje breder dan hoog op een rechtgezette foto",
       Pagina().lijn(300, 325, 200, 2).lijn(300, 325, 220, 2).lijn(300, 302, 200, 22).lijn(323, 325, 200, 22),
       {regel(200, {{"Ja", 335, 30}})}, {{"Ja", 300, 220, 25, 20, V}}},
      {"vakje breder dan hoog, een zesde naar boven afgerond",
       Pagina().lijn(300, 323, 200, 2).lijn(300, 323, 218, 2).lijn(300, 302, 200, 20).lijn(321, 323, 200, 20),
       {regel(200, {{"Ja", 335, 30}})}, {{"Ja", 300, 219, 23, 19, V}}},
      // A photo's blur made the sides four pixels thick.
      {"dikke zijden van een foto", Pagina().dik_vak(300, 200, 24), {regel(200, {{"Vrouw", 330, 50}})},
       {{"Vrouw", 300, 221, 24, 21, V}}},
      {"dikke zijden met een kruisje erin", Pagina().dik_vak(300, 200, 24).lijn(308, 316, 208, 8),
       {regel(200, {{"Vrouw", 330, 50}})}, {}},
      // Lines 12 high: a box may be 5 pixels wide; a bold letter's blot or
      // stroke that recognition did not read is none.
      {"dikke streep van een ongelezen letter", Pagina().lijn(300, 306, 203, 4), {regel(200, {{"Ja", 312, 20}}, 12)},
       {}},
      {"inktvlek van een ongelezen letter", Pagina().lijn(300, 305, 203, 5), {regel(200, {{"Ja", 312, 20}}, 12)}, {}},
      {"klein vakje", Pagina().vak(300, 200, 6), {regel(198, {{"Ja", 312, 20}}, 12)}, {{"Ja", 300, 204, 6, 4, V}}},
      {"een vakjesteken over een getekend vakje", Pagina().vak(300, 200, 20),
       {regel(200, {{"\u2610", 300, 20}, {"Ja", 330, 30}})},
       {{"Ja", 300, 220, 20, 20, V}}},
      {"dubbele punt voor getekende vakjes: de vakjes met hun vraag", Pagina().vak(300, 200, 20).vak(400, 200, 20),
       {regel(200, {{"Geslacht:", 150, 80}, {"Man", 330, 40}, {"Vrouw", 430, 50}})},
       {{"Geslacht: Man", 300, 218, 20, 18, V}, {"Geslacht: Vrouw", 400, 218, 20, 18, V}}},
      // The room after the colon then stops just before the first box.
      {"dubbele punt voor een vakje dat in zijn woord is gelezen", Pagina().vak(300, 200, 20),
       {regel(200, {{"Geslacht:", 50, 80}, {"(Man", 300, 70}})},
       {{"Geslacht: Man", 300, 218, 20, 18, V}}},
      {"dubbele punt voor een vakje dat als letter is gelezen", Pagina().vak(300, 200, 20),
       {regel(200, {{"Geslacht:", 50, 80}, {"O", 300, 20}, {"Man", 330, 40}})},
       {{"Geslacht: Man", 300, 218, 20, 18, V}}},
      {"stippels tot aan een vakje", Pagina().vak(300, 200, 20),
       {regel(200, {{"Auto?", 50, 50}, {"..........", 110, 180}, {"Ja", 330, 30}})},
       {{"Auto?: Ja", 300, 218, 20, 18, V}}},
      {"vakje ver na een lege plek: de plek blijft", Pagina().vak(500, 200, 20),
       {regel(200, {{"Naam:", 50, 50}, {"Datum", 300, 50}, {"O", 500, 20}, {"Ja", 530, 30}})},
       {{"Naam", 112, 220, 176, 20, T}, {"Datum: Ja", 500, 218, 20, 18, V}}},
      {"vakje zo hoog als een kader na een dubbele punt", Pagina().vak(300, 200, 24),
       {regel(200, {{"Geslacht:", 150, 80}, {"Man", 340, 40}})},
       {{"Geslacht: Man", 300, 222, 24, 22, V}}},
      {"vraag na een eerder label op de rij", Pagina().vak(300, 200, 20),
       {regel(200, {{"Persoon:", 20, 60}, {"Rookt", 150, 50}, {"u:", 205, 20}, {"Ja", 330, 30}})},
       {{"Rookt u: Ja", 300, 218, 20, 18, V}}},
      {"een kolom vakjes onder de vraag", Pagina().vak(50, 200, 20).vak(50, 240, 20),
       {regel(160, {{"Dag", 50, 30}, {"voorkeur:", 85, 80}}), regel(200, {{"maandag", 80, 70}}),
        regel(240, {{"dinsdag", 80, 70}})},
       {{"Dag voorkeur", 177, 180, 741, 20, T},
        {"Dag voorkeur: maandag", 50, 218, 20, 18, V},
        {"Dag voorkeur: dinsdag", 50, 258, 20, 18, V}}},
      {"regel erboven zonder dubbele punt: alleen de optie", Pagina().vak(50, 200, 20),
       {regel(160, {{"Kies", 50, 40}, {"een", 95, 30}, {"dag", 130, 30}}), regel(200, {{"maandag", 80, 70}})},
       {{"maandag", 50, 218, 20, 18, V}}},
      {"geen regels: geen plekken", Pagina().vak(300, 200, 20).lijn(100, 800, 400), {}, {}},
      // A box glyph of a smaller size than the page's text.
      {"vakje van halve regelhoogte", Pagina().vak(300, 200, 11), {regel(196, {{"Ja", 320, 30}})},
       {{"Ja", 300, 209, 11, 9, V}}},
      {"te klein voor een vakje", Pagina().vak(300, 200, 7), {regel(194, {{"Ja", 320, 30}})}, {}},
      // The "o" of a word that recognition left out, as the finder sees a
      // scan (lines 18 high): as tall as a small box, hollow, flat enough on
      // top and bottom to give edges, its bowl wider halfway down than its
      // top edge, or its top narrower on the row above that edge.
      {"de o van een ongelezen woord",
       Pagina().vak(300, 200, 20).letter(500, 200, {"....####", "..########", ".####..####", ".###....+##+",
                                                   "###......###", "##+......###", "##.......####", "##.......####",
                                                   "##.......####", "###......###", "+##......###", ".###....+##+",
                                                   ".+#########", "...######"}),
       {regel(200, {{"Geslacht:", 150, 80}, {"Ja", 330, 30}}, 18)}, {{"Geslacht: Ja", 300, 218, 20, 18, V}}},
      {"de o van een ongelezen woord op een versleten scan",
       Pagina().vak(300, 200, 20).letter(500, 200, {"....######", "...########+", "..####+.+###", ".+###....+###",
                                                   ".###+.....###", ".###......###+", ".###......+###",
                                                   ".###......+###", ".###......###+", ".###+.....###", "..###.....###",
                                                   "..####+.+###", "...########+", "....+#####"}),
       {regel(200, {{"Geslacht:", 150, 80}, {"Ja", 330, 30}}, 18)}, {{"Geslacht: Ja", 300, 218, 20, 18, V}}},
      {"scheef gescand: de rechterzijde schuift op", Pagina().scheef_vak(300, 200, 20, true),
       {regel(200, {{"Ja", 330, 30}})},
       {{"Ja", 300, 219, 20, 19, V}}},
      {"scheef gescand: de linkerzijde schuift op", Pagina().scheef_vak(300, 200, 20, false),
       {regel(200, {{"Ja", 330, 30}})},
       {{"Ja", 300, 219, 20, 19, V}}},
      {"ruis breekt de bovenrand, verdeeld over twee rijen",
       Pagina().vak(300, 200, 20).gaten(300, 320, 200, 201, 7).gaten(303, 320, 201, 202, 7),
       {regel(200, {{"Ja", 330, 30}})},
       {{"Ja", 300, 218, 20, 18, V}}},
      {"korrel breekt de bovenrand op beide rijen", Pagina().vak(300, 200, 20).gaten(308, 311, 200, 202, 1),
       {regel(200, {{"Ja", 330, 30}})},
       {{"Ja", 300, 218, 20, 18, V}}},
      // A photo's box character (lines 22 high): grain broke the top edge
      // just before the right side, and the piece before the gap lies over
      // the long bottom edge of the whole square.
      {"korrel breekt de bovenrand vlak voor de rechterzijde",
       Pagina().letter(300, 200, {"+##########..####", "###########..####", "###............##", "##.............##",
                                  "###.............#", "###............##", "##..............#", "+##.............#",
                                  "###.............#", "###.............#", "+##.............#", ".##.............#",
                                  "###............##", "+##............##", ".##............##", ".################",
                                  ".###############+"}),
       {regel(197, {{"0D", 300, 18}, {"Auto", 325, 50}}, 22)},
       {{"Auto", 300, 215, 17, 15, V}}},
      // Two large boxes of a row 4 pixels apart: noise on the facing sides
      // gives a top edge with a gap of 2 and a bottom edge between them.
      {"ruis tussen de zijden van twee vakjes op een rij",
       Pagina().vak(300, 200, 40).vak(344, 200, 40).lijn(338, 342, 220).lijn(338, 346, 229),
       {regel(216, {{"Ja", 390, 20}}, 12)}, {}},
      {"ruis breekt de bovenrand op beide rijen in dezelfde kolom",
       Pagina().vak(300, 200, 20).gaten(300, 320, 200, 202, 7), {regel(200, {{"Ja", 330, 30}})},
       {{"Ja", 300, 218, 20, 18, V}}},
      {"zijden over twee kolommen verdeeld, elk alleen grijs",
       Pagina().lijn(300, 320, 200, 2).lijn(300, 320, 218, 2).grijze_zijde(300, 202, 218).grijze_zijde(318, 202, 218),
       {regel(200, {{"Ja", 330, 30}})},
       {{"Ja", 300, 218, 20, 18, V}}},
      // Recognition read the square as part of the word after it.
      {"vakje in het woord erna herkend", Pagina().vak(300, 200, 20), {regel(200, {{"Ja", 300, 60}})},
       {{"Ja", 300, 218, 20, 18, V}}},
      {"vakje in het woord erna, een tweede vakje verder", Pagina().vak(300, 200, 20).vak(400, 200, 20),
       {regel(200, {{"(Ja", 300, 60}, {"Nee", 430, 40}})},
       {{"Ja", 300, 218, 20, 18, V}, {"Nee", 400, 218, 20, 18, V}}},
      // The page's usual line is that of a heading and a drawn square's
      // option, taller than the line of the box character.
      {"vakjesteken kleiner dan 0,6 regel, in het woord erna herkend", Pagina().vak(300, 200, 15),
       {regel(100, {{"Antwoordkaart", 50, 200}}, 30), regel(197, {{"Oja", 300, 45}}, 22),
        regel(300, {{"Soms", 330, 50}}, 30)},
       {{"ja", 300, 213, 15, 13, V}}},
      {"de bolle van een hoofdletter vooraan een woord", Pagina().vak(300, 200, 10),
       {regel(196, {{"Plaats", 300, 60}})}, {}},
      // A photo's line of 30 pixels, its box character 15 high: as high as
      // the "J" after it (20 with its tail), it is the box, though smaller
      // than 0.6 of the line.
      {"vakjesteken kleiner dan 0,6 regel, zo hoog als de letter erna",
       Pagina().vak(300, 200, 15).staander(325, 200, 220).staander(326, 200, 220),
       {regel(196, {{"Oja", 300, 45}}, 30)}, {{"ja", 300, 213, 15, 13, V}}},
      {"de bolle van een hoofdletter, half zo hoog als de letter erna",
       Pagina().vak(300, 200, 10).staander(316, 198, 216).staander(317, 198, 216),
       {regel(196, {{"Plaats", 300, 60}})}, {}},
      {"de bovenste bolle van een S: de letter loopt eronder door",
       Pagina().vak(300, 200, 15).lijn(312, 315, 215, 10).staander(325, 200, 220).staander(326, 200, 220),
       {regel(196, {{"Soms", 300, 60}}, 30)}, {}},
      {"een hoofdletter D zo hoog als de letter een letterafstand erna",
       Pagina().vak(300, 200, 15).staander(319, 200, 215).staander(320, 200, 215),
       {regel(196, {{"Datum", 300, 60}}, 30)}, {}},
      {"een hoofdletter zo hoog als een vakje, met de volgende letter ertegen",
       Pagina().vak(300, 200, 14).staander(316, 204, 214).staander(317, 204, 214),
       {regel(197, {{"Dag", 300, 60}})}, {}},
      // Lines 18 high: the "D" of "Datum" and the "a" four columns after it.
      {"een hoofdletter D met de volgende letter een letterafstand verder",
       Pagina().vak(300, 200, 14).staander(318, 205, 214).staander(319, 205, 214),
       {regel(198, {{"Datum", 300, 60}}, 18)}, {}},
      {"de bolle van een P: de stok loopt eronder door",
       Pagina().vak(300, 200, 14).staander(300, 214, 224).staander(301, 214, 224),
       {regel(197, {{"Postcode", 300, 90}})}, {}},
      {"de bolle van een vette 8 in een kop: een cijfer, geen vakje", Pagina().vak(300, 200, 20),
       {regel(195, {{"Formulier", 100, 180}, {"8", 300, 20}}, 30)}, {}},
      {"de onderste bolle van een B: de stok loopt erboven door",
       Pagina().vak(300, 200, 14).staander(300, 188, 200).staander(301, 188, 200),
       {regel(190, {{"Bus", 300, 50}})}, {}},
      // Recognition read "Zorgver" and left the rest of the word bare: the
      // bowl of its "a" (9 by 6, its right side running on above) or of a
      // "p" (its left side running on below) is no square.
      {"de bolle van een a na een kort gelezen woord",
       Pagina().lijn(300, 309, 204).lijn(300, 309, 210).staander(300, 204, 211).staander(308, 199, 211),
       {regel(196, {{"Zorgver", 150, 140}})}, {}},
      {"de bolle van een p na een kort gelezen woord",
       Pagina().lijn(300, 309, 204).lijn(300, 309, 210).staander(300, 204, 219).staander(308, 204, 211),
       {regel(196, {{"Zorgver", 150, 140}})}, {}},
      {"vakje van een halve regel met een woord erboven",
       Pagina().vak(300, 200, 10).lijn(295, 340, 192, 6), {regel(200, {{"Ja", 320, 30}}), regel(176, {{"Naam", 295, 45}})},
       {{"Ja", 300, 208, 10, 8, V}}},
      {"vakje als haakje van het woord erna", Pagina().vak(300, 200, 20).vak(400, 200, 20),
       {regel(200, {{"Man", 330, 40}, {"(Vrouw", 400, 90}})},
       {{"Man", 300, 218, 20, 18, V}, {"Vrouw", 400, 218, 20, 18, V}}},
      {"het vakje als letter in het woord erna", Pagina().vak(300, 200, 20).vak(400, 200, 20),
       {regel(200, {{"Oja", 300, 48}, {"Nee", 430, 40}})},
       {{"Ja", 300, 218, 20, 18, V}, {"Nee", 400, 218, 20, 18, V}}},
      {"het vakje als een andere letter in het woord erna", Pagina().vak(300, 200, 20).vak(400, 200, 20),
       {regel(200, {{"Eja", 300, 48}, {"Nee", 430, 40}})},
       {{"Ja", 300, 218, 20, 18, V}, {"Nee", 400, 218, 20, 18, V}}},
      {"het vakje en zijn rand als twee letters in het woord erna", Pagina().vak(300, 200, 20),
       {regel(200, {{"Elja", 300, 46}})},
       {{"ja", 300, 218, 20, 18, V}}},
      {"een woord dat met een ronde letter begint, breed genoeg voor al zijn letters", Pagina().vak(300, 200, 20),
       {regel(200, {{"Oever", 300, 80}})},
       {{"Oever", 300, 218, 20, 18, V}}},
      // The next square of the row was not seen on the scan but read as a word.
      // A photo's recognition boxed the square's letters over the blank
      // paper before it too.
      {"het vakje als woord over wit papier ervoor", Pagina().vak(300, 200, 20),
       {regel(200, {{"CJ", 283, 44}, {"Man", 340, 45}})}, {{"Man", 300, 218, 20, 18, V}}},
      {"het vakje als woord, aan beide kanten een vijfde breder", Pagina().vak(300, 200, 20),
       {regel(200, {{"Lue}", 296, 28.5f}, {"Auto", 330, 40}})}, {{"Auto", 300, 218, 20, 18, V}}},
      {"het vakje als woord over wit papier ervoor, tot iets voor de rechterzijde", Pagina().vak(300, 200, 20),
       {regel(200, {{"DO", 294.5f, 22}, {"Nee", 330, 40}})}, {{"Nee", 300, 218, 20, 18, V}}},
      {"zulk een woord met inkt ervoor: tekst over het vakje", Pagina().vak(300, 200, 20).lijn(286, 292, 204, 12),
       {regel(200, {{"CJ", 283, 44}, {"Man", 340, 45}})}, {}},
      {"het volgende vakje als woord: de optie houdt ervoor op", Pagina().vak(300, 200, 20),
       {regel(200, {{"Nee", 330, 40}, {"0", 430, 20}, {"Man", 460, 40}})},
       {{"Nee", 300, 218, 20, 18, V}}},
      {"het vakje als woord tussen twee gevonden vakjes", Pagina().vak(300, 200, 20).vak(550, 200, 20),
       {regel(200, {{"Soms", 330, 50}, {"LJ]", 420, 22}, {"Fiets", 450, 50}, {"Ja", 580, 30}})},
       {{"Soms", 300, 218, 20, 18, V}, {"Ja", 550, 218, 20, 18, V}}},
      // A coarse scan reads a "J" or "O" that looks the same small.
      {"kleine letter tussen opties met een hoofdletter", Pagina().vak(300, 200, 20).vak(400, 200, 20),
       {regel(200, {{"ja", 330, 30}, {"Nee", 430, 40}})},
       {{"Ja", 300, 218, 20, 18, V}, {"Nee", 400, 218, 20, 18, V}}},
      {"alle opties klein: zo gelaten", Pagina().vak(300, 200, 20).vak(400, 200, 20),
       {regel(200, {{"ja", 330, 30}, {"nee", 430, 40}})},
       {{"ja", 300, 218, 20, 18, V}, {"nee", 400, 218, 20, 18, V}}},
      {"een kleine letter die groot anders is: zo gelaten", Pagina().vak(300, 200, 20).vak(400, 200, 20),
       {regel(200, {{"Ja", 330, 30}, {"anders", 430, 60}})},
       {{"Ja", 300, 218, 20, 18, V}, {"anders", 400, 218, 20, 18, V}}},
  };
  controleer(gevallen);
}

// Rows of four or more boxes of one size with nothing but the room of a
// group between them take one answer, a character in each box; a box with
// an option beside it stays a check box.
TEST(Plekken, Kammen) {
  const char* vak = "\u2610";
  const std::vector<Geval> gevallen = {
      {"getekende vakjes in twee groepen", Pagina().vakjesrij(300, 200, 20, {4, 2}),
       {regel(200, {{"Postcode", 150, 90}})},
       {{"Postcode", 300.5f, 218, 146, 18, T, 6}}},
      {"wat herkenning van de vakjes maakte telt niet", Pagina().vakjesrij(300, 200, 20, {4, 2}),
       {regel(200, {{"Postcode:", 150, 95}, {"mjnjnjnjnjn", 298, 150}})},
       {{"Postcode", 300.5f, 218, 146, 18, T, 6}}},
      {"geen ruimte om te schrijven over de vakjes na een dubbele punt", Pagina().vakjesrij(300, 200, 20, {4, 2}),
       {regel(200, {{"Postcode:", 150, 95}})},
       {{"Postcode", 300.5f, 218, 146, 18, T, 6}}},
      {"vakjes die elkaar raken", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Telefoon", 150, 90}})},
       {{"Telefoon", 300.5f, 220, 200, 20, T, 10}}},
      {"de linkerrand van de vakjes gelezen als teken", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Telefoon:", 150, 95}, {"[|", 290, 12}})},
       {{"Telefoon", 300.5f, 220, 200, 20, T, 10}}},
      {"het label reikt tot aan de vakjes", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Telefoon", 150, 152}})},
       {{"Telefoon", 300.5f, 220, 200, 20, T, 10}}},
      {"de zijden van vakjes dicht opeen uitgelopen in de ruimte ertussen",
       Pagina().vakjesrij(300, 200, 20, {4, 2}).uitgelopen(320, 203, 216).uitgelopen(344, 203, 216)
           .uitgelopen(368, 203, 216).uitgelopen(392, 203, 216).uitgelopen(424, 203, 216).uitgelopen(448, 203, 216),
       {regel(200, {{"Postcode", 150, 90}})},
       {{"Postcode", 300.5f, 218, 146, 18, T, 6}}},
      {"de bovenrand van een vakje door korrel gebroken", Pagina().vakjesrij(300, 200, 20, {4, 2}).gaten(324, 344, 200, 202, 8),
       {regel(200, {{"Postcode", 150, 90}})},
       {{"Postcode", 300.5f, 218, 146, 18, T, 6}}},
      {"een scheve rij vakjes op een scheef gelegde scan",
       Pagina().vak(300, 200, 20).vak(324, 201, 20).vak(348, 202, 20).vak(372, 203, 20).vak(404, 204, 20).vak(428, 205, 20),
       {regel(200, {{"Postcode", 150, 90}})},
       {{"Postcode", 300.5f, 220.5f, 146, 18, T, 6}}},
      {"een rij losse vakjes op een scheef gelegde scan: de zijden hellen tot in de ruimte ertussen",
       Pagina().gedraaide_vakjesrij(300.6f, 200.4f, 26, 9, 3, 3, 2.5f),
       {regel(200, {{"Burgerservicenummer", 100, 180}})},
       {{"Burgerservicenummer", 301, 686.0f / 3, 255, 211.0f / 9, T, 9}}},
      {"de bovenrand van een scheve rij vakjes is geen lijn", Pagina().schuine_kamrechthoek(300, 200, 36, 5, 6),
       {regel(150, {{"Werkt", 300, 50}, {"u?", 360, 20}}), regel(220, {{"Telefoon", 150, 90}})},
       {{"Telefoon", 300.5f, 238.2f, 180, 36.2f, T, 5}}},
      // A photo's bold "eboo" of "Geboortedatum:" in the finder's own
      // pixels: four bowls of one size on one baseline, inside the word.
      {"de bollen van vette letters in een gelezen woord",
       Pagina().letter(300, 200, {".................###", "#................##",
                                  "........###......########.........####.........#####",
                                  ".....########....#########......#######......#######",
                                  "...+##########...###########...##########...##########...#",
                                  "...####....###...####...####..####...#####.####....####..#",
                                  "...####....###...####....###..###.....####.###.....####..#",
                                  "#..############..###.....########.....####.###......###..#",
                                  "#..############..###.....#######......####.###......####.#",
                                  "#..###########..####......######.......###.###......###..#",
                                  "#..####..........###......######......####.###......###..#",
                                  "#..####.....#+...###+...+####.####...+####.####....####..#",
                                  "#..####....###...####...####...###...####..####....###...#",
                                  "#...##########...###########...#########....##########...#",
                                  "#...##########...##########+...+########....#########....#",
                                  ".......####...........##..........####........#.###"}),
       {regel(129, {{"Woonplaats", 284, 126}}, 25), regel(196, {{"Geboortedatum:", 284, 172}}, 22)},
       {{"Geboortedatum", 471, 218, 444, 25, T}}},
      // Its top edge touches each two rows over four steps, where its
      // bottom edge steps from those two rows.
      {"een scheve rij vakjes met een dikkere bovenrand", Pagina().schuine_kamrechthoek(300, 200, 20, 10, 10, 3),
       {regel(200, {{"Telefoon", 150, 90}})},
       {{"Telefoon", 300.5f, 224.5f, 200, 20.9f, T, 10}}},
      {"een woord in de vakjes dat op een dubbele punt eindigt", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Telefoon:", 150, 95}, {"Ll", 302, 16}, {"|", 330, 4}, {"(E:", 460, 30}})},
       {{"Telefoon", 300.5f, 220, 200, 20, T, 10}}},
      {"een woord dat verder loopt dan de vakjes vraagt om wat erna komt", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Telefoon:", 150, 95}, {"Woonplaats:", 310, 230}})},
       {{"Telefoon", 300.5f, 220, 200, 20, T, 10}, {"Woonplaats", 552, 220, 366, 20, T}}},
      {"een streepje tussen het label en de vakjes", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Geboortedatum:", 120, 140}, {"_", 276, 10}})},
       {{"Geboortedatum", 300.5f, 220, 200, 20, T, 10}}},
      {"een bovenrand met meer gat dan rand is geen rij vakjes", Pagina().kamrechthoek(300, 200, 20, 10).gaten(300, 502, 200, 202, 3),
       {regel(200, {{"Postcode", 150, 90}, {"retour", 300, 202}})},
       {}},
      {"het label gelezen met de linkerzijde van het eerste vakje", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Telefoon:", 150, 156}})},
       {{"Telefoon", 300.5f, 220, 200, 20, T, 10}}},
      {"het label met de vakjes gelezen tot een dubbele punt", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Datum:stel", 150, 200}})},
       {{"Datum", 300.5f, 220, 200, 20, T, 10}}},
      {"het label met de vakjes gelezen tot een zijde", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Rekeningnummer[TTT", 100, 260}})},
       {{"Rekeningnummer", 300.5f, 220, 200, 20, T, 10}}},
      {"het label met de vakjes gelezen tot een liggend streepje", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Telefoonnummer___DODODOD", 100, 380}})},
       {{"Telefoonnummer", 300.5f, 220, 200, 20, T, 10}}},
      {"het label met vakjestekens in een woord gelezen", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Postcode\u2610\u2610", 150, 200}})},
       {{"Postcode", 300.5f, 220, 200, 20, T, 10}}},
      {"het label en de vakjes samen misgelezen", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Ne", 150, 330}})},
       {{"Ne", 300.5f, 220, 200, 20, T, 10}}},
      {"vakjes gezien in een woord dat verder loopt dan de rij", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Geboortedatum", 150, 450}})},
       {}},
      {"letters die bij de vakjes beginnen zijn geen label", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Telefoon", 150, 90}, {"LLLJ", 290, 200}})},
       {{"Telefoon", 300.5f, 220, 200, 20, T, 10}}},
      {"het label gelezen met het hele eerste vakje", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Telefoon", 150, 172}})},
       {{"Telefoon", 300.5f, 220, 200, 20, T, 10}}},
      {"het eerste woord met de maat van de hele regel", Pagina().kamrechthoek(300, 200, 20, 10),
       {regel(200, {{"Telefoon:", 150, 350}, {"[_L", 302, 30}, {"LLL", 340, 160}})},
       {{"Telefoon", 300.5f, 220, 200, 20, T, 10}}},
      {"groepen met een streepje ertussen", Pagina().vakjesrij(300, 200, 20, {2, 2, 4}, 4, 14).lijn(347, 355, 209, 2).lijn(405, 413, 209, 2),
       {regel(200, {{"Geboortedatum", 150, 120}})},
       {{"Geboortedatum", 300.5f, 218, 206, 18, T, 8}}},
      // A dash in the boxes' own font, as a row of box characters prints
      // it: a stroke across most of the room, the first a little low with
      // the blur of a photo under it.
      {"groepen met een vet streepje ertussen",
       Pagina().vakjesrij(300, 200, 20, {2, 2, 4}, 4, 16).lijn(346, 358, 211, 4).lijn(350, 354, 215)
           .lijn(406, 418, 208, 4),
       {regel(200, {{"Datum", 150, 60}})},
       {{"Datum", 300.5f, 218, 210, 18, T, 8}}},
      // Ink that joins two boxes at their middle (two round letters that
      // touch) is no dash between them.
      {"een streep die aan beide vakjes vastzit",
       Pagina().vakjesrij(300, 200, 20, {4, 4}, 4, 16).lijn(392, 408, 208, 4),
       {regel(200, {{"Datum", 150, 60}})},
       {{"Datum", 300.5f, 218, 90, 18, T, 4}, {"Datum", 408.5f, 218, 90, 18, T, 4}}},
      {"het label op de regel erboven", Pagina().vakjesrij(300, 200, 20, {4, 2}),
       {regel(160, {{"Postcode", 300, 90}})},
       {{"Postcode", 300.5f, 218, 146, 18, T, 6}}},
      {"drie vakjes zijn vinkjes", Pagina().vakjesrij(300, 200, 20, {1, 1, 1}, 4, 14),
       {regel(200, {{"Klas", 150, 50}})},
       {{"Klas", 300, 218, 20, 18, V}, {"Klas", 334, 218, 20, 18, V}, {"Klas", 368, 218, 20, 18, V}}},
      {"een optie tussen de vakjes", Pagina().vakjesrij(300, 200, 20, {1, 1, 1, 1}, 4, 18)
           .lijn(322, 330, 204, 12).lijn(360, 368, 204, 12).lijn(398, 406, 204, 12).lijn(436, 444, 204, 12),
       {regel(200, {{"A", 322, 8}, {"B", 360, 8}, {"C", 398, 8}, {"D", 436, 8}})},
       {{"A", 300, 218, 20, 18, V}, {"B", 338, 218, 20, 18, V}, {"C", 376, 218, 20, 18, V}, {"D", 414, 218, 20, 18, V}}},
      {"een smalle optie dicht tussen de vakjes", Pagina().vakjesrij(300, 200, 20, {1, 1, 1, 1}, 4, 10)
           .lijn(323, 326, 204, 12).lijn(353, 356, 204, 12).lijn(383, 386, 204, 12).lijn(413, 416, 204, 12),
       {regel(200, {{"I", 323, 3}, {"l", 353, 3}, {"1", 383, 3}, {"|", 413, 3}})},
       {{"I", 300, 218, 20, 18, V}, {"l", 330, 218, 20, 18, V}, {"1", 360, 218, 20, 18, V}, {"|", 390, 218, 20, 18, V}}},
      {"vakjes van ongelijke maat", Pagina().vakjesrij(300, 200, 20, {1, 1}, 4, 14).vak(368, 194, 26).vakjesrij(408, 200, 20, {1, 1}, 4, 14),
       {regel(200, {{"Klas", 150, 50}})},
       {{"Klas", 300, 218, 20, 18, V}, {"Klas", 334, 218, 20, 18, V}, {"Klas", 368, 218, 26, 24, V},
        {"Klas", 408, 218, 20, 18, V}, {"Klas", 442, 218, 20, 18, V}}},
      // A flat PDF: the box characters are words of its text.
      {"vakjestekens in de tekst, te licht voor het beeld", Pagina(),
       {regel(200, {{"Postcode", 150, 90}, {vak, 300, 16}, {vak, 322, 16}, {vak, 344, 16}, {vak, 366, 16},
                    {vak, 396, 16}, {vak, 418, 16}})},
       {{"Postcode", 300, 220, 134, 16, T, 6}}},
      {"vakjestekens in de tekst en op het beeld", Pagina().vakjesrij(300, 202, 16, {4, 2}, 6, 10),
       {regel(200, {{"Postcode", 150, 90}, {vak, 300, 16}, {vak, 322, 16}, {vak, 344, 16}, {vak, 366, 16},
                    {vak, 396, 16}, {vak, 418, 16}})},
       {{"Postcode", 300.5f, 216, 128, 14, T, 6}}},
      {"vakjestekens met een streepje ertussen", Pagina(),
       {regel(200, {{"Datum", 150, 60}, {vak, 300, 16}, {"\u2610-", 322, 26}, {vak, 352, 16}, {"\u2610-", 374, 26},
                    {vak, 404, 16}, {vak, 426, 16}})},
       {{"Datum", 300, 220, 142, 16, T, 6}}},
      {"stippels na de vakjes: hun label begint erna", Pagina(),
       {regel(200, {{"Postcode", 150, 90}, {vak, 300, 16}, {vak, 322, 16}, {vak, 344, 16}, {vak, 366, 16},
                    {"Plaats", 450, 50}, {"..........", 510, 200}})},
       {{"Postcode", 300, 220, 82, 16, T, 4}, {"Plaats", 510, 215, 200, 20, T}}},
      {"vakjestekens met hun optie blijven vinkjes", Pagina(),
       {regel(200, {{"\u2610Ja", 300, 40}, {"\u2610Nee", 350, 40}, {"\u2610Soms", 400, 50}, {"\u2610Nooit", 460, 50}})},
       {{"Ja", 300, 220, 20, 20, V}, {"Nee", 350, 220, 20, 20, V}, {"Soms", 400, 220, 20, 20, V},
        {"Nooit", 460, 220, 20, 20, V}}},
  };
  controleer(gevallen);
}

// A check box's option that recognition read together with the box, read
// again from the page without the box by a scripted recognition.
TEST(Plekken, OptieOpnieuwGelezen) {
  struct {
    const char* naam;
    Plek plek;
    std::vector<OcrRegel> regels;
    std::optional<std::string> herlezen;  // what the second reading gives (none: it fails)
    std::string uit;
    bool gelezen;  // whether the option was read again at all
  } gevallen[] = {
      {"het woord begint aan het vakje", {"Ta", 0, 300, 218, 20, 18, V}, {regel(200, {{"Ta", 300, 60}})}, "Ja", "Ja",
       true},
      {"met de vraag ervoor", {"Werkt u?: Ta", 0, 300, 218, 20, 18, V},
       {regel(200, {{"Werkt", 150, 50}, {"u?", 205, 20}, {"Ta", 300, 60}})}, "Ja", "Werkt u?: Ja", true},
      {"alleen het eerste woord van de optie", {"Tnders namelijk", 0, 300, 218, 20, 18, V},
       {regel(200, {{"Tnders", 300, 90}, {"namelijk", 400, 80}})}, "Anders", "Anders namelijk", true},
      {"het woord staat los van het vakje", {"Ja", 0, 300, 218, 20, 18, V}, {regel(200, {{"Ja", 330, 30}})}, "Ta",
       "Ja", false},
      {"een woord zo breed als het vakje is het vakje", {"Ja", 0, 300, 218, 20, 18, V},
       {regel(200, {{"O", 300, 20}, {"Ja", 330, 30}})}, "Ta", "Ja", false},
      {"een tekstplek blijft", {"Naam", 0, 300, 218, 20, 18, T}, {regel(200, {{"Naam", 300, 60}})}, "Ja", "Naam",
       false},
      {"herkenning faalt", {"Ta", 0, 300, 218, 20, 18, V}, {regel(200, {{"Ta", 300, 60}})}, std::nullopt, "Ta", true},
      {"niets gelezen", {"Ta", 0, 300, 218, 20, 18, V}, {regel(200, {{"Ta", 300, 60}})}, "", "Ta", true},
      {"geen woord: leestekens en cijfers", {"Ta", 0, 300, 218, 20, 18, V}, {regel(200, {{"Ta", 300, 60}})}, "J4", "Ta",
       true},
      {"geen woord: een haakje", {"Ta", 0, 300, 218, 20, 18, V}, {regel(200, {{"Ta", 300, 60}})}, "[Ja", "Ta", true},
      {"een woord met een koppelteken", {"Tx", 0, 300, 218, 20, 18, V}, {regel(200, {{"Tx", 300, 90}})}, "Ex-partner",
       "Ex-partner", true},
      {"twee woorden gelezen: geen optiewoord", {"Ta", 0, 300, 218, 20, 18, V}, {regel(200, {{"Ta", 300, 60}})},
       "Ja Nee", "Ta", true},
  };
  for (const auto& g : gevallen) {
    // The square and the option's ink: the reading must see the ink and
    // none of the square.
    Pagina pagina;
    pagina.vak(300, 200, 20).lijn(330, 350, 204, 12);
    std::size_t keer = 0;
    bool vak_gezien = false, inkt_gezien = false;
    const HerkenBeeld herken = [&](const Beeld& b) -> std::optional<std::vector<OcrRegel>> {
      ++keer;
      // The ink starts 26 columns in (a white border of h and 6 columns of
      // paper): ink before it would be the square's right side.
      for (std::uint32_t y = 0; y < b.hoogte; ++y)
        for (std::uint32_t x = 0; x < b.breedte; ++x) {
          const bool donker_ = b.pixels[4 * (y * b.breedte + x)] < 140;
          inkt_gezien = inkt_gezien || donker_;
          vak_gezien = vak_gezien || (donker_ && x < 24);
        }
      if (!g.herlezen) return std::nullopt;
      std::vector<OcrRegel> uit;
      if (!g.herlezen->empty()) {
        std::vector<Woord> woorden;
        std::vector<std::string> delen;
        for (std::size_t a = 0; a <= g.herlezen->size();) {
          const std::size_t b2 = std::min(g.herlezen->find(' ', a), g.herlezen->size());
          delen.push_back(g.herlezen->substr(a, b2 - a));
          a = b2 + 1;
        }
        for (std::size_t k = 0; k < delen.size(); ++k) woorden.push_back({delen[k].c_str(), 20.0f + 50 * k, 40});
        uit.push_back(regel(20, woorden));
      }
      return uit;
    };
    std::vector<Plek> plekken = {g.plek};
    lees_opties_na_vakjes_opnieuw(plekken, pagina.beeld, g.regels, herken);
    EXPECT_EQ(plekken[0].vraagtekst, g.uit) << g.naam;
    EXPECT_EQ(keer, g.gelezen ? 1u : 0u) << g.naam;
    if (g.gelezen) {
      EXPECT_TRUE(inkt_gezien) << g.naam;
      EXPECT_FALSE(vak_gezien) << g.naam;
    }
  }
  // A small letter read again between options with capitals is a capital.
  std::vector<Plek> rij = {{"Ta", 0, 300, 218, 20, 18, V}, {"Nee", 0, 400, 218, 20, 18, V}};
  lees_opties_na_vakjes_opnieuw(rij, Pagina().vak(300, 200, 20).vak(400, 200, 20).lijn(330, 350, 204, 12).beeld,
                                std::vector<OcrRegel>{regel(200, {{"Ta", 300, 60}, {"Nee", 430, 40}})},
                                [](const Beeld&) -> std::optional<std::vector<OcrRegel>> {
                                  return std::vector<OcrRegel>{regel(20, {{"ja", 20, 30}})};
                                });
  EXPECT_EQ(rij[0].vraagtekst, "Ja");
  EXPECT_EQ(rij[1].vraagtekst, "Nee");
  // Without a recognition nothing changes.
  std::vector<Plek> plekken = {{"Ta", 0, 300, 218, 20, 18, V}};
  lees_opties_na_vakjes_opnieuw(plekken, Pagina().vak(300, 200, 20).beeld,
                                std::vector<OcrRegel>{regel(200, {{"Ta", 300, 60}})}, {});
  EXPECT_EQ(plekken[0].vraagtekst, "Ta");
}

TEST(Plekken, Stippels) {
  // Recognition read the label but made letters of the dots, or nothing.
  const std::vector<Geval> gevallen = {
      {"stippels na het label", Pagina().stippels(160, 216, 40), {regel(200, {{"Beroep", 50, 90}})},
       {{"Beroep", 160, 217, 315, 20, T}}},
      {"stippels als letters herkend", Pagina().stippels(160, 216, 40),
       {regel(200, {{"Beroep", 50, 90}, {"\u2026", 160, 20}, {"nnen", 200, 150}})},
       {{"Beroep", 160, 217, 315, 20, T}}},
      {"te weinig stippels", Pagina().stippels(160, 216, 6), {regel(200, {{"Beroep", 50, 90}})}, {}},
      {"tekst boven de stippels", Pagina().stippels(160, 216, 40).lijn(200, 215, 198, 12).lijn(225, 240, 198, 12),
       {regel(200, {{"Beroep", 50, 90}})}, {}},
      {"ongelijke afstanden", Pagina().stippels(160, 216, 5).stippels(220, 216, 5, 20).stippels(330, 216, 5, 5),
       {regel(200, {{"Beroep", 50, 90}})}, {}},
  };
  controleer(gevallen);
}

TEST(Plekken, Regelhoogte) {
  // The median, at least 4; no lines at all give 4 too.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(regelhoogte(std::vector<OcrRegel>{regel(0, {}, 30), regel(0, {}, 10), regel(0, {}, 20)}), 20.0f);
  EXPECT_EQ(regelhoogte(std::vector<OcrRegel>{regel(0, {}, nan), regel(0, {}, 2)}), 4.0f);
  EXPECT_EQ(regelhoogte({}), 4.0f);
}

TEST(Plekken, DonkereRijen) {
  Pagina p(10, 10);
  p.staander(3, 2, 6).staander(5, 0, 10);
  struct {
    std::size_t c, y, s, n;
  } gevallen[] = {{3, 0, 10, 4}, {2, 0, 10, 4}, {4, 0, 10, 10}, {9, 0, 10, 0}, {20, 0, 5, 0}, {5, 8, 100, 2}};
  for (const auto& g : gevallen) EXPECT_EQ(tel_donkere_rijen(p.beeld, g.c, g.y, g.s), g.n) << g.c << "," << g.y;
}

Plek plek(const char* tekst, float x, float onder) { return {tekst, 0, x, onder, 10, 20, PlekSoort::Tekst}; }

std::vector<std::string> teksten(const std::vector<Plek>& plekken) {
  std::vector<std::string> uit;
  for (const auto& p : plekken) uit.push_back(p.vraagtekst);
  return uit;
}

TEST(Plekken, Volgorde) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct {
    const char* naam;
    std::vector<Plek> in;
    std::vector<std::string> uit;
  } gevallen[] = {
      // Pairwise, A and B are one row, B and C too, but A and C are not: a
      // row is measured from its first place.
      {"keten van licht verschoven plekken",
       {plek("A", 500, 100), plek("B", 300, 108), plek("C", 100, 116)},
       {"B", "A", "C"}},
      {"links maar iets lager", {plek("rechts", 500, 100), plek("links", 100, 105)}, {"links", "rechts"}},
      {"rijen van boven naar onder", {plek("onder", 100, 300), plek("boven", 900, 100)}, {"boven", "onder"}},
      {"gelijke plekken in zoekvolgorde", {plek("1", 100, 100), plek("2", 100, 100), plek("3", 100, 100)},
       {"1", "2", "3"}},
      {"geen getal achteraan", {plek("x?", nan, 100), plek("?", 10, nan), plek("a", 50, 100)}, {"a", "x?", "?"}},
  };
  for (auto& g : gevallen) {
    orden_plekken(g.in, 20);
    EXPECT_EQ(teksten(g.in), g.uit) << g.naam;
  }
  // Many places each a little lower and further left: a sort under the
  // pairwise comparison has no sound answer here; rows of 12 pixels do.
  std::vector<Plek> trap;
  for (int i = 0; i < 40; ++i) trap.push_back(plek(std::to_string(i).c_str(), 1000.0f - 20 * i, 100.0f + 5 * i));
  orden_plekken(trap, 20);
  std::vector<std::string> verwacht;
  for (int begin = 0; begin < 40; begin += 3)
    for (int i = std::min(begin + 2, 39); i >= begin; --i) verwacht.push_back(std::to_string(i));
  EXPECT_EQ(teksten(trap), verwacht);
}

TEST(Plekken, VreemdeMaten) {
  // Recognised lines can carry any float; the scans stay within the image.
  const float groot = std::numeric_limits<float>::max();
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Pagina p(200, 120);
  p.lijn(10, 190, 60).vak(20, 80, 12);
  for (float v : {groot, -groot, inf, -inf, nan}) {
    std::vector<OcrRegel> regels = {regel(v, {{"Naam:", v, 50}, {"......", 10, v}}, v),
                                    regel(30, {{"Datum:", 10, v}, {"\u2610", v, v}}, v)};
    for (const auto& pl : zoek_plekken_op_pagina(0, p.beeld, regels)) EXPECT_FALSE(pl.vraagtekst.empty());
  }
  // An image whose bytes fall short of its size reads as light beyond them.
  Grijsbeeld kort{std::vector<std::uint8_t>(50, 0), 100, 100};
  EXPECT_NO_FATAL_FAILURE(zoek_plekken_op_pagina(0, kort, std::vector<OcrRegel>{regel(10, {{"Naam:", 1, 5}})}));
}

}  // namespace
