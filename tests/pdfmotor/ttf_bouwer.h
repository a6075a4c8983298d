// Small TrueType programs built in the tests: square and composite glyphs,
// a format 4 character map, and room to damage any table.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pdfmotor_test {

inline void be16(std::string& s, uint32_t v) {
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}
inline void be32(std::string& s, uint32_t v) {
  be16(s, v >> 16);
  be16(s, v & 0xFFFF);
}

// A square from (x0,y0) to (x1,y1) as a simple glyph with on-curve points.
inline std::string vierkant_glyph(int x0, int y0, int x1, int y1) {
  std::string g;
  be16(g, 1);
  be16(g, x0), be16(g, y0), be16(g, x1), be16(g, y1);
  be16(g, 3);  // end point of the contour
  be16(g, 0);  // no instructions
  for (int i = 0; i < 4; ++i) g += '\x01';
  for (int d : {x0, x1 - x0, 0, x0 - x1}) be16(g, static_cast<uint16_t>(d));
  for (int d : {y0, 0, y1 - y0, 0}) be16(g, static_cast<uint16_t>(d));
  return g;
}

// A ring about (cx,cy), each circle four quadratic curves through the
// points where it meets the axes, their control points on the corners of
// its square; the outer one clockwise, the inner one the other way.
inline std::string ring_glyph(int cx, int cy, int buiten, int binnen) {
  std::vector<std::pair<int, int>> punten;
  std::string vlaggen;
  auto cirkel = [&](int r, int richting) {
    const int hoek[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (int i = 0; i < 8; ++i) {
      const int k = richting > 0 ? i : (8 - i) % 8;
      punten.emplace_back(cx + r * hoek[k][0], cy + r * hoek[k][1]);
      vlaggen += k % 2 ? '\x00' : '\x01';
    }
  };
  cirkel(buiten, -1);
  cirkel(binnen, 1);
  std::string g;
  be16(g, 2);
  be16(g, static_cast<uint16_t>(cx - buiten)), be16(g, static_cast<uint16_t>(cy - buiten));
  be16(g, static_cast<uint16_t>(cx + buiten)), be16(g, static_cast<uint16_t>(cy + buiten));
  be16(g, 7), be16(g, 15);  // end points of the contours
  be16(g, 0);               // no instructions
  g += vlaggen;
  int vorige = 0;
  for (const auto& p : punten) be16(g, static_cast<uint16_t>(p.first - vorige)), vorige = p.first;
  vorige = 0;
  for (const auto& p : punten) be16(g, static_cast<uint16_t>(p.second - vorige)), vorige = p.second;
  return g;
}

// A composite glyph of the given components, each moved by (dx, dy).
inline std::string samengestelde_glyph(const std::vector<std::pair<uint16_t, std::pair<int, int>>>& delen) {
  std::string g;
  be16(g, 0xFFFF);
  for (int i = 0; i < 4; ++i) be16(g, 0);
  for (size_t i = 0; i < delen.size(); ++i) {
    be16(g, 1 | 2 | (i + 1 < delen.size() ? 0x20 : 0));
    be16(g, delen[i].first);
    be16(g, static_cast<uint16_t>(delen[i].second.first));
    be16(g, static_cast<uint16_t>(delen[i].second.second));
  }
  return g;
}

// A format 4 subtable mapping single codes to glyphs.
inline std::string cmap4(const std::map<uint32_t, uint16_t>& codes) {
  std::vector<std::pair<uint32_t, uint16_t>> seg(codes.begin(), codes.end());
  seg.emplace_back(0xFFFF, 0);
  std::string s;
  uint16_t n = static_cast<uint16_t>(seg.size());
  be16(s, 4);
  be16(s, 16 + 8 * n);
  be16(s, 0);
  be16(s, 2 * n), be16(s, 0), be16(s, 0), be16(s, 0);
  for (auto& [c, g] : seg) be16(s, c);
  be16(s, 0);
  for (auto& [c, g] : seg) be16(s, c);
  for (auto& [c, g] : seg) be16(s, c == 0xFFFF ? 1 : static_cast<uint16_t>(g - c));
  for (size_t i = 0; i < seg.size(); ++i) be16(s, 0);
  return s;
}

// A font program of the glyphs (glyph 0 first) with character maps given as
// (platform, encoding, subtable). With metrics, every glyph is 1000 units
// wide and the font rises 800 and falls 200 (FreeType, and so PDFium, needs
// these tables before it uses the program).
inline std::string maak_ttf(const std::vector<std::string>& glyphs,
                            const std::vector<std::pair<std::pair<uint16_t, uint16_t>, std::string>>& maps,
                            bool met_maten = false) {
  std::string glyf, loca;
  for (const auto& g : glyphs) {
    be32(loca, static_cast<uint32_t>(glyf.size()));
    glyf += g;
    while (glyf.size() % 4) glyf += '\0';
  }
  be32(loca, static_cast<uint32_t>(glyf.size()));
  std::string head(54, '\0');
  head[18] = 0x03, head[19] = static_cast<char>(0xE8);  // 1000 units per em
  head[51] = 1;                                         // long loca offsets
  std::string maxp;
  be32(maxp, 0x00005000);
  be16(maxp, static_cast<uint16_t>(glyphs.size()));
  std::string cmap;
  be16(cmap, 0);
  be16(cmap, static_cast<uint16_t>(maps.size()));
  uint32_t off = 4 + 8 * static_cast<uint32_t>(maps.size());
  std::string subs;
  for (const auto& [pe, sub] : maps) {
    be16(cmap, pe.first), be16(cmap, pe.second), be32(cmap, off + static_cast<uint32_t>(subs.size()));
    subs += sub;
  }
  cmap += subs;
  std::vector<std::pair<std::string, std::string>> tabellen = {
      {"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"loca", loca}, {"maxp", maxp}};
  if (met_maten) {
    std::string hhea, hmtx;
    be32(hhea, 0x00010000);
    be16(hhea, 800), be16(hhea, static_cast<uint16_t>(-200));
    while (hhea.size() < 34) hhea += '\0';
    be16(hhea, static_cast<uint16_t>(glyphs.size()));
    for (size_t i = 0; i < glyphs.size(); ++i) be16(hmtx, 1000), be16(hmtx, 0);
    tabellen.insert(tabellen.begin() + 3, {{"hhea", hhea}, {"hmtx", hmtx}});
  }
  std::string uit;
  be32(uit, 0x00010000);
  be16(uit, static_cast<uint16_t>(tabellen.size()));
  be16(uit, 0), be16(uit, 0), be16(uit, 0);
  uint32_t pos = 12 + 16 * static_cast<uint32_t>(tabellen.size());
  std::string data;
  for (const auto& [tag, t] : tabellen) {
    uit += tag;
    be32(uit, 0);
    be32(uit, pos + static_cast<uint32_t>(data.size()));
    be32(uit, static_cast<uint32_t>(t.size()));
    data += t;
    while (data.size() % 4) data += '\0';
  }
  return uit + data;
}

}  // namespace pdfmotor_test
