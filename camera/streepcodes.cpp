#include "camera/streepcodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "camera/streep_lijn.h"

namespace {

void lees_lijn(const Runs& runs, std::vector<Streepvondst>& uit) {
  lees_ean_upc(runs, uit);
  lees_code128(runs, uit);
  lees_code39(runs, uit);
  lees_itf(runs, uit);
  lees_codabar(runs, uit);
  lees_code93(runs, uit);
  lees_databar(runs, uit);
}

// Where a code was read: the scan line (rows and columns apart, at its
// place in the picture) and the stretch along it, counted from its start.
struct Plek {
  bool kolom;
  float lijn;
  float begin, eind;
};

// The stretch a code covers, as a straight fit of where it begins and ends
// by line (a tilted code drifts along the lines), over the lines it was
// read on. Per direction of the scan lines.
struct Strook {
  bool gezien = false;
  float lijn_min = 0, lijn_max = 0;
  float begin0 = 0, begin_helling = 0, eind0 = 0, eind_helling = 0;
  float lengte = 0;
};

Strook strook_van(const std::vector<Plek>& plekken, bool kolom) {
  Strook s;
  double n = 0, sy = 0, syy = 0, sb = 0, sby = 0, se = 0, sey = 0, sl = 0;
  for (const auto& p : plekken) {
    if (p.kolom != kolom) continue;
    if (!s.gezien) s.lijn_min = s.lijn_max = p.lijn, s.gezien = true;
    s.lijn_min = std::min(s.lijn_min, p.lijn);
    s.lijn_max = std::max(s.lijn_max, p.lijn);
    n += 1, sy += p.lijn, syy += double(p.lijn) * p.lijn, sb += p.begin, sby += double(p.begin) * p.lijn;
    se += p.eind, sey += double(p.eind) * p.lijn, sl += p.eind - p.begin;
  }
  if (!s.gezien) return s;
  const double noemer = n * syy - sy * sy;
  const double hb = noemer > 1e-6 ? (n * sby - sy * sb) / noemer : 0, he = noemer > 1e-6 ? (n * sey - sy * se) / noemer : 0;
  s.begin_helling = float(hb);
  s.eind_helling = float(he);
  s.begin0 = float((sb - hb * sy) / n);
  s.eind0 = float((se - he * sy) / n);
  s.lengte = float(sl / n);
  return s;
}

// Whether a code read at a lies inside a longer code b: along the line
// within b's stretch, and across within b's lines or a quarter of its
// length beyond them (the bars of a code reach past where it reads, as
// below its digits). A shorter code found within another's bars.
bool ligt_binnen(const Plek& a, const Strook& b) {
  if (!b.gezien) return false;
  const float marge = 2.0f + 0.03f * b.lengte;
  if (a.eind - a.begin > b.lengte - marge) return false;
  if (a.lijn < b.lijn_min - b.lengte / 4 || a.lijn > b.lijn_max + b.lengte / 4) return false;
  const float begin = b.begin0 + b.begin_helling * a.lijn, eind = b.eind0 + b.eind_helling * a.lijn;
  return a.begin >= begin - marge && a.eind <= eind + marge;
}

// Lines a code must be read on: codes without a check character need more,
// and so does GS1 DataBar Limited, short and without finder patterns.
int lijnen_nodig(Codeformaat f) {
  return f == Codeformaat::Itf || f == Codeformaat::Codabar || f == Codeformaat::DataBarLimited ? 3 : 2;
}

}  // namespace

std::vector<Streepresultaat> lees_streepcodes(const Grijsbeeld& g, const Drempelkaart& d, bool harder) {
  struct Telling {
    int lijnen = 0;
    int laatste_lijn = -1;
    std::size_t volgorde = 0;
    std::vector<Plek> plekken;
  };
  std::map<std::pair<int, std::string>, Telling> tellingen;
  std::size_t volgorde = 0;
  std::vector<Streepvondst> vondsten, terug;
  // Rows of stacked GS1 DataBar, joined once every line is read.
  std::vector<GelegenRij> rijen;
  std::vector<DataBarRij> rij_vondsten;
  auto scan = [&](bool kolom) {
    const std::uint32_t lengte = kolom ? g.breedte : g.hoogte;
    const float langs = float(kolom ? g.hoogte : g.breedte);
    const std::uint32_t stap =
        harder ? std::max<std::uint32_t>(1, lengte / 160) : std::max<std::uint32_t>(1, lengte / 40);
    for (std::uint32_t y = stap / 2; y < lengte; y += stap) {
      vondsten.clear();
      terug.clear();
      Runs runs = runs_van_lijn(g, d, y, kolom);
      auto lees_rijen = [&](const Runs& r, bool achteruit) {
        rij_vondsten.clear();
        lees_databar_rijen(r, rij_vondsten);
        for (auto& rij : rij_vondsten) {
          if (achteruit) {
            const float b = rij.begin;
            rij.begin = langs - rij.eind;
            rij.eind = langs - b;
          }
          rijen.push_back({std::move(rij), kolom, float(y), achteruit});
        }
      };
      lees_lijn(runs, vondsten);
      lees_rijen(runs, false);
      Runs andersom = omgekeerd(runs);
      lees_lijn(andersom, terug);
      lees_rijen(andersom, true);
      if (harder) {
        runs = runs_van_randen(g, y, kolom);
        lees_lijn(runs, vondsten);
        lees_rijen(runs, false);
        andersom = omgekeerd(runs);
        lees_lijn(andersom, terug);
        lees_rijen(andersom, true);
      }
      // Codes read from the far end, placed from the line's start.
      for (auto& v : terug) {
        const float b = v.begin;
        v.begin = langs - v.eind;
        v.eind = langs - b;
        vondsten.push_back(std::move(v));
      }
      int lijn = int(y) + (kolom ? 1 << 24 : 0);
      for (auto& v : vondsten) {
        auto& t = tellingen[{int(v.formaat), v.tekst}];
        if (t.lijnen == 0) t.volgorde = volgorde++;
        if (t.laatste_lijn != lijn) ++t.lijnen;
        t.laatste_lijn = lijn;
        t.plekken.push_back({kolom, float(y), v.begin, v.eind});
      }
    }
  };
  scan(false);
  if (harder) scan(true);
  for (auto& [i, v] : databar_rijen_samen(rijen)) {
    const auto& rij = rijen[i];
    auto& t = tellingen[{int(v.formaat), v.tekst}];
    if (t.lijnen == 0) t.volgorde = volgorde++;
    // A line the code was already read on counts once.
    if (std::none_of(t.plekken.begin(), t.plekken.end(),
                     [&](const Plek& p) { return p.kolom == rij.kolom && p.lijn == rij.lijn; }))
      ++t.lijnen;
    t.plekken.push_back({rij.kolom, rij.lijn, v.begin, v.eind});
  }

  std::vector<const std::pair<const std::pair<int, std::string>, Telling>*> genoeg;
  for (const auto& paar : tellingen)
    if (paar.second.lijnen >= lijnen_nodig(Codeformaat(paar.first.first))) genoeg.push_back(&paar);
  std::vector<std::array<Strook, 2>> stroken;
  for (const auto* b : genoeg) stroken.push_back({strook_van(b->second.plekken, false), strook_van(b->second.plekken, true)});
  std::vector<std::pair<std::size_t, Streepresultaat>> uit;
  for (const auto* a : genoeg) {
    bool binnen = false;
    for (std::size_t j = 0; j < genoeg.size() && !binnen; ++j) {
      if (genoeg[j] == a) continue;
      // Most of where it was read, so that a code beside another does not
      // go for a line or two that strays.
      std::size_t n = 0;
      for (const auto& p : a->second.plekken) n += ligt_binnen(p, stroken[j][p.kolom ? 1 : 0]);
      binnen = 2 * n > a->second.plekken.size();
    }
    if (!binnen) uit.push_back({a->second.volgorde, {Codeformaat(a->first.first), a->first.second}});
  }
  std::vector<Streepresultaat> lijst;
  // In the order first found (the order numbers are unique).
  std::sort(uit.begin(), uit.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [_, r] : uit) lijst.push_back(std::move(r));
  return lijst;
}
