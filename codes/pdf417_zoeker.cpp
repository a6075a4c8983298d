#include "codes/pdf417_zoeker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "codes/pdf417_codering.h"
#include "codes/pdf417_correctie.h"
#include "codes/pdf417_tabel.h"
#include "codes/streep_lijn.h"
#include "kern/teksten.h"

namespace {

constexpr std::uint8_t START[8] = {8, 1, 1, 1, 1, 1, 1, 3};
constexpr std::uint8_t STOP[9] = {7, 1, 1, 3, 1, 1, 1, 2, 1};

// Whether the runs from i may begin a start (or stop) pattern: its first bar
// is much wider than the thin runs behind it. A cheap test before the fit.
bool brede_balk(const Runs& runs, std::size_t i) {
  const float b = runs[i];
  for (std::size_t k = i + 1; k < i + 7; ++k)
    if (runs[k] * 2 > b) return false;
  return true;
}

// Whether the n runs at w, bar first, come near a start or stop pattern:
// within more than twice the misfit the readers allow, as the runs from the
// line's edges, which are read too, may fit where these do not.
bool naar_patroon(const float* w, std::size_t n) {
  constexpr float GRENS = 3.0f;
  if (n < 8) return false;
  return patroonfout(w, START, 8) <= GRENS || (n >= 9 && patroonfout(w, STOP, 9) <= GRENS);
}

}  // namespace

// Whether the line may hold a start or stop pattern, read from either end:
// a bar of four pixels or more with six runs of at most half its width
// behind it (or before it), which come near the pattern. The readings of a
// line from its start and from its end begin at nothing else (brede_balk;
// a narrower bar is below the smallest module they take). Text and other
// codes seldom have one.
bool pdf417_lijn_kandidaat(const Runs& runs) {
  constexpr std::size_t N = 6;
  for (std::size_t i = 1; i < runs.size(); i += 2) {
    const float b = runs[i];
    if (b < 4) continue;
    bool na = i + N < runs.size(), voor = i > N;
    for (std::size_t k = 1; k <= N && na; ++k) na = runs[i + k] * 2 <= b;
    if (na && naar_patroon(&runs[i], runs.size() - i)) return true;
    for (std::size_t k = 1; k <= N && voor; ++k) voor = runs[i - k] * 2 <= b;
    if (voor) {
      // The runs from the bar back towards the line's start.
      float terug[9];
      const std::size_t n = std::min<std::size_t>(9, i + 1);
      for (std::size_t k = 0; k < n; ++k) terug[k] = runs[i - k];
      if (naar_patroon(terug, n)) return true;
    }
  }
  return false;
}

namespace {

// A codeword's 17 modules as bits, the first module the highest: it begins
// with a bar and ends with a space, so the highest bit is always set and
// the lowest never. Its place in the map of patterns leaves both out.
constexpr std::uint32_t HOOGSTE_MODULE = 1u << 16;
std::uint32_t patroonplek(std::uint32_t bits) { return (bits - HOOGSTE_MODULE) >> 1; }

// Codeword value and cluster by pattern (at patroonplek): value * 4 +
// cluster / 3, or -1.
const std::vector<std::int16_t>& patroonkaart() {
  static const std::vector<std::int16_t> kaart = [] {
    std::vector<std::int16_t> k(HOOGSTE_MODULE / 2, -1);
    for (int c = 0; c < 3; ++c)
      for (int v = 0; v < 929; ++v) {
        const std::uint32_t p = pdf417_patronen[c][v];
        if (p >= HOOGSTE_MODULE && p < 2 * HOOGSTE_MODULE && p % 2 == 0) k[patroonplek(p)] = std::int16_t(v * 4 + c);
      }
    return k;
  }();
  return kaart;
}

// The codeword in eight runs (bar first), or -1.
int lees_woord(const float* w, float module, int& cluster) {
  float totaal = 0;
  for (int i = 0; i < 8; ++i) totaal += w[i];
  if (totaal < 17 * module * 0.7f || totaal > 17 * module * 1.4f) return -1;
  std::uint32_t bits = 0;
  float cum = 0;
  int vorige = 0;
  for (int i = 0; i < 8; ++i) {
    cum += w[i];
    const int rand = int(std::lround(cum * 17 / totaal));
    const int breed = rand - vorige;
    if (breed < 1 || breed > 6) return -1;
    for (int b = 0; b < breed; ++b) bits = (bits << 1) | (i % 2 == 0 ? 1u : 0u);
    vorige = rand;
  }
  if (vorige != 17) return -1;
  // (Eight widths of at least one, bar first and space last.)
  const int k = patroonkaart()[patroonplek(bits)];
  if (k < 0) return -1;
  cluster = k % 4;
  return k / 4;
}

struct Lijnlezing {
  int lijn = 0;        // row or column of the picture
  bool rechts = false; // read back from the stop pattern, right to left
  float begin = 0;     // where the start pattern begins along the line
  float eind = -1;     // where the stop pattern begins, when seen
  float module = 0;
  bool stop = false;   // the stop pattern closed the reading
  std::vector<int> waarden;  // -1 unread; from the row indicator on
  std::vector<int> clusters;
};

// Readings back from each stop pattern: on a slanting symbol the lines
// through the far ends of the top and bottom rows miss the start pattern.
void lees_lijn_terug(const Runs& runs, int lijn, std::vector<Lijnlezing>& uit) {
  for (std::size_t i = 9; i + 9 <= runs.size(); i += 2) {
    if (!brede_balk(runs, i) || patroonfout(&runs[i], STOP, 9) > 1.2f) continue;
    const float module = som(runs, i, 9) / 18;
    if (module < 0.6f) continue;
    if (i + 9 < runs.size() && runs[i + 9] < 1.5f * module) continue;
    Lijnlezing l;
    l.lijn = lijn;
    l.rechts = true;
    l.stop = true;
    l.eind = positie(runs, i);
    l.module = module;
    int fouten = 0;
    for (std::size_t j = i; j >= 9 && l.waarden.size() <= 32;) {
      j -= 8;
      if (patroonfout(&runs[j], START, 8) < 1.2f) break;
      int c = -1;
      const int v = lees_woord(&runs[j], module, c);
      l.waarden.push_back(v);
      l.clusters.push_back(c);
      if (v >= 0) fouten = 0;
      else if (++fouten >= 2) break;
    }
    while (!l.waarden.empty() && l.waarden.back() < 0) l.waarden.pop_back(), l.clusters.pop_back();
    if (l.waarden.size() >= 2 && l.waarden[0] >= 0) uit.push_back(std::move(l));
  }
}

void lees_lijn(const Runs& runs, int lijn, std::vector<Lijnlezing>& uit) {
  for (std::size_t i = 1; i + 8 < runs.size(); i += 2) {
    if (!brede_balk(runs, i) || patroonfout(&runs[i], START, 8) > 1.2f) continue;
    const float module = som(runs, i, 8) / 17;
    if (module < 0.6f) continue;
    if (i > 1 && runs[i - 1] < 1.5f * module) continue;
    Lijnlezing l;
    l.lijn = lijn;
    l.begin = positie(runs, i);
    l.module = module;
    std::size_t j = i + 8;
    float plek = positie(runs, j);  // where codeword j begins
    int fouten = 0;
    while (j + 8 <= runs.size() && l.waarden.size() <= 32) {
      if (j + 9 <= runs.size() && patroonfout(&runs[j], STOP, 9) < 1.2f) {
        l.stop = true;
        l.eind = plek;
        break;
      }
      int c = -1;
      const int v = lees_woord(&runs[j], module, c);
      if (v >= 0) {
        l.waarden.push_back(v);
        l.clusters.push_back(c);
        fouten = 0;
        plek += som(runs, j, 8);
        j += 8;
        continue;
      }
      // A damaged codeword: the next bar that begins where a later
      // codeword should (a stain or a wiped band lies between them).
      const float breed = 17 * module;
      std::size_t volgende = 0;
      int overgeslagen = 0;
      float p = plek + runs[j] + runs[j + 1];
      for (std::size_t k = j + 2; k + 1 < runs.size() && !volgende; p += runs[k] + runs[k + 1], k += 2) {
        const float m = (p - plek) / breed;
        if (m > 4.5f) break;
        const float rond = std::round(m);
        if (rond >= 1 && std::abs(m - rond) * breed < 2 * module) volgende = k, overgeslagen = int(rond);
      }
      if (!volgende || ++fouten > 3) break;
      for (int k = 0; k < overgeslagen; ++k) l.waarden.push_back(-1), l.clusters.push_back(-1);
      plek = plek + som(runs, j, volgende - j);
      j = volgende;
    }
    while (!l.waarden.empty() && l.waarden.back() < 0) l.waarden.pop_back(), l.clusters.pop_back();
    if (l.waarden.size() >= 2 && (l.waarden[0] >= 0 || (l.stop && l.waarden.back() >= 0))) uit.push_back(std::move(l));
    i = j - 2;  // on past what was read
  }
}

struct Stemmen {
  std::map<int, int> telling;
  void stem(int v) { ++telling[v]; }
  // The value with most votes (the lowest on a tie), or -1.
  int beste() const {
    int b = -1, n = 0;
    for (auto [v, k] : telling)
      if (k > n) b = v, n = k;
    return b;
  }
};

// How the lines of a group lie in the picture: rows or columns, read from
// their start or from their far end, the length of a line and the step
// between the lines read.
struct Lijnligging {
  bool kolom = false, terug = false;
  float lengte = 0, stap = 1;
};

// The straight line y = a + b * x through the points (x, y), robust to
// a few wrong ones: the median slope of pairs of points, and the median
// offset under it; level through the median when the points share one x.
// Far more points than a line needs are thinned out first.
std::pair<double, double> rechte(std::vector<std::pair<double, double>> punten) {
  if (punten.size() > 120) {
    std::vector<std::pair<double, double>> dun;
    for (std::size_t i = 0; i < 120; ++i) dun.push_back(punten[i * punten.size() / 120]);
    punten = std::move(dun);
  }
  auto mediaan = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  std::vector<double> hellingen;
  for (std::size_t i = 0; i < punten.size(); ++i)
    for (std::size_t j = i + 1; j < punten.size(); ++j)
      if (punten[j].first != punten[i].first)
        hellingen.push_back((punten[j].second - punten[i].second) / (punten[j].first - punten[i].first));
  const double b = hellingen.empty() ? 0 : mediaan(hellingen);
  std::vector<double> a;
  for (auto [x, y] : punten) a.push_back(y - b * x);
  return {mediaan(a), b};
}

// The row a reading's row indicator (at index i) names.
int rij_van(const Lijnlezing& l, std::size_t i) { return 3 * (l.waarden[i] / 30) + l.clusters[i]; }

// The four corners of the symbol whose lines are groep (rijen rows, kol
// codeword columns). Its left side runs through the start patterns, its
// right one through the ends of the stop patterns; along each, the row
// indicators' rows place its top and bottom (or, when one row was seen,
// the first and last lines that saw the side, half a step further out). A
// side no line saw lies a symbol's width from the other (a compact symbol
// has no stop pattern to see).
std::optional<Vierhoek> symboolhoeken(const std::vector<const Lijnlezing*>& groep, int rijen, int kol,
                                      const Lijnligging& ligging) {
  // Per side: (line, position) and (row middle, line).
  std::vector<std::pair<double, double>> starts, stops, start_rijen, stop_rijen;
  std::vector<float> modules;
  bool vol = false;
  for (const auto* l : groep) {
    const double lijn = l->lijn + 0.5;
    const std::size_t n = l->waarden.size();
    if (!l->rechts) {
      starts.push_back({lijn, l->begin});
      if (l->waarden[0] >= 0 && rij_van(*l, 0) < rijen) start_rijen.push_back({rij_van(*l, 0) + 0.5, lijn});
    }
    if (l->stop && l->eind >= 0) {
      stops.push_back({lijn, l->eind + 18 * l->module});
      const std::size_t i = l->rechts ? 0 : n - 1;
      if ((l->rechts || int(n) == kol + 2) && l->waarden[i] >= 0 && rij_van(*l, i) < rijen) stop_rijen.push_back({rij_van(*l, i) + 0.5, lijn});
    }
    modules.push_back(l->module);
    vol = vol || l->stop || int(n) >= kol + 2;
  }
  if (starts.empty() && stops.empty()) return std::nullopt;
  std::nth_element(modules.begin(), modules.begin() + std::ptrdiff_t(modules.size() / 2), modules.end());
  const double breedte = (vol ? 17.0 * kol + 69 : 17.0 * kol + 35) * modules[modules.size() / 2];
  // A side: pos = a + b * lijn, from the symbol's top (lijn `boven`) to its
  // bottom.
  struct Zijde {
    double a = 0, b = 0, boven = 0, onder = 0;
  };
  const bool boven_eerst = ligging.kolom == ligging.terug;
  auto zijde = [&](const std::vector<std::pair<double, double>>& punten,
                   const std::vector<std::pair<double, double>>& rij_punten) {
    Zijde z;
    std::tie(z.a, z.b) = rechte(punten);
    const bool rijen_gezien = std::any_of(rij_punten.begin(), rij_punten.end(),
                                          [&](const auto& p) { return p.first != rij_punten[0].first; });
    if (rijen_gezien) {
      const auto [c, d] = rechte(rij_punten);
      z.boven = c;
      z.onder = c + d * rijen;
      return z;
    }
    double van = punten[0].first, tot = van;
    for (auto [l, p] : punten) van = std::min(van, l), tot = std::max(tot, l);
    van -= ligging.stap / 2.0, tot += ligging.stap / 2.0;
    // The symbol's top lies toward the first lines for rows read forward
    // and columns read back; the other way for the other two.
    z.boven = boven_eerst ? van : tot;
    z.onder = boven_eerst ? tot : van;
    return z;
  };
  Zijde links = starts.empty() ? Zijde{} : zijde(starts, start_rijen), rechts = stops.empty() ? Zijde{} : zijde(stops, stop_rijen);
  if (starts.empty()) links = rechts, links.a -= breedte;
  if (stops.empty()) rechts = links, rechts.a += breedte;
  // In the picture: the position along the line counted from its start.
  auto punt = [&](const Zijde& z, double lijn) {
    double pos = z.a + z.b * lijn;
    if (ligging.terug) pos = ligging.lengte - pos;
    return ligging.kolom ? Punt{lijn, pos} : Punt{pos, lijn};
  };
  return Vierhoek{punt(links, links.boven), punt(rechts, rechts.boven), punt(rechts, rechts.onder),
                  punt(links, links.onder)};
}

Pdf417Vondst lees_groep(const std::vector<const Lijnlezing*>& groep, const Lijnligging& ligging) {
  // What the row indicators say about the symbol.
  Stemmen rijen3, niveau_rest, kolommen;
  auto indicator = [&](int cluster, int v, bool rechts) {
    const int deel = v % 30;
    int soort = rechts ? (cluster + 2) % 3 : cluster;
    if (soort == 0) rijen3.stem(deel);
    else if (soort == 1) niveau_rest.stem(deel);
    else kolommen.stem(deel + 1);
  };
  for (const auto* l : groep) {
    if (l->rechts) {
      indicator(l->clusters[0], l->waarden[0], true);
      continue;
    }
    if (l->waarden[0] >= 0) indicator(l->clusters[0], l->waarden[0], false);
    if (l->stop && l->waarden.size() >= 3 && l->waarden.back() >= 0)
      indicator(l->clusters.back(), l->waarden.back(), true);
  }
  const int r3 = rijen3.beste(), nr = niveau_rest.beste(), kol = kolommen.beste();
  if (r3 < 0 || nr < 0 || kol < 0) return {};
  const int rijen = 3 * r3 + nr % 3 + 1, niveau = nr / 3;
  const int k = 2 << niveau;
  if (rijen < 3 || rijen > 90 || kol < 1 || kol > 30 || rijen * kol > 928 || k >= rijen * kol) return {};

  std::vector<Stemmen> plaatsen(std::size_t(rijen) * kol);
  for (const auto* l : groep) {
    // From the left row indicator to the right, or back from the right
    // one when the left one is unread.
    const int n = int(l->waarden.size());
    // The place of the k-th value on the line: 0 the left row indicator,
    // kol + 1 the right one.
    const bool vooruit = l->waarden[0] >= 0;
    if (!vooruit && !(l->stop && n == kol + 2 && l->waarden[std::size_t(n - 1)] >= 0)) continue;
    auto index = [&](int stap) { return l->rechts ? stap : (vooruit ? stap : n - 1 - stap); };
    auto plaats = [&](int i) { return l->rechts ? kol + 1 - i : i; };
    int rij = 3 * (l->waarden[std::size_t(index(0))] / 30) + l->clusters[std::size_t(index(0))];
    for (int stap = 1; stap < n; ++stap) {
      const int i = index(stap), p = plaats(i);
      if (p < 1 || p > kol) continue;
      const int c = l->clusters[std::size_t(i)];
      if (l->waarden[std::size_t(i)] < 0) continue;
      // A slanting line drifts into the rows next to its own; the cluster
      // says which.
      int nieuw = -1;
      for (int d = -1; d <= 1; ++d)
        if (rij + d >= 0 && (rij + d) % 3 == c) nieuw = rij + d;
      if (nieuw < 0 || nieuw >= rijen) continue;
      rij = nieuw;
      plaatsen[std::size_t(rij) * kol + std::size_t(p - 1)].stem(l->waarden[std::size_t(i)]);
    }
  }
  std::vector<int> woorden(plaatsen.size()), wissen;
  for (std::size_t i = 0; i < plaatsen.size(); ++i) {
    woorden[i] = plaatsen[i].beste();
    if (woorden[i] < 0) wissen.push_back(int(i)), woorden[i] = 0;
  }
  auto hersteld = pdf417_herstelde_woorden(std::move(woorden), niveau, wissen);
  if (hersteld.empty()) return {};
  auto t = lees_pdf417_codering(hersteld);
  if (!t) return {};
  return {*t, lees_pdf417_macro(hersteld), symboolhoeken(groep, rijen, kol, ligging)};
}

}  // namespace

std::vector<int> pdf417_herstelde_woorden(std::vector<int> woorden, int niveau, const std::vector<int>& wissen) {
  if (niveau < 0 || niveau > 8) return {};
  const int k = 2 << niveau;
  if (int(woorden.size()) <= k || woorden.size() > 928) return {};
  // A few correction codewords stay unspent, as a check on the repair: a
  // word repaired to the limit may be another word altogether. With the
  // two codewords of level 0 nothing can be spared, so nothing is repaired.
  const int marge = k <= 2 ? 2 : (k <= 8 ? 2 : 3);
  if (int(wissen.size()) > k - marge) return {};
  auto n = herstel_pdf417(woorden, k, wissen);
  if (!n) return {};
  const int fouten = std::max(0, *n - int(wissen.size()));
  if (2 * fouten + int(wissen.size()) > k - marge) return {};
  const int lengte = woorden[0];
  if (lengte < 1 || lengte > int(woorden.size()) - k) return {};
  woorden.resize(std::size_t(lengte));
  return woorden;
}

std::vector<Pdf417Vondst> lees_pdf417_codes(Lijnruns& lijnen, bool harder, Zoekbudget& budget) {
  const Grijsbeeld& g = *lijnen.g;
  std::vector<Pdf417Vondst> uit;
  for (int richting = 0; richting < (harder ? 2 : 1); ++richting) {
    const bool kolom = richting == 1;
    const std::uint32_t lengte = kolom ? g.breedte : g.hoogte;
    const std::uint32_t stap = std::max<std::uint32_t>(1, lengte / (harder ? 400 : 200));
    // Readings from the line's start and from its end, apart.
    std::array<std::vector<Lijnlezing>, 2> lezingen;
    // The columns in one pass down the rows, rather than each on its own
    // across them all.
    if (kolom) kolommen_vooraf(lijnen, stap / 2, stap);
    for (std::uint32_t y = stap / 2; y < lengte; y += stap) {
      const Runs& drempelruns = gedeelde_runs(lijnen, y, kolom, Runbron::Drempel);
      // Only lines that may hold a start or stop pattern are read further
      // (with their edges when trying harder): most lines of a picture have
      // none.
      if (!pdf417_lijn_kandidaat(drempelruns)) continue;
      for (const Runbron bron : {Runbron::Drempel, Runbron::Randen}) {
        // Blur greys out thin bars; their edges remain.
        if (bron == Runbron::Randen && !harder) break;
        const Runs& runs = gedeelde_runs(lijnen, y, kolom, bron);
        const Runs& terug = gedeelde_runs(lijnen, y, kolom, bron, true);
        lees_lijn(runs, int(y), lezingen[0]);
        lees_lijn_terug(runs, int(y), lezingen[0]);
        lees_lijn(terug, int(y), lezingen[1]);
        lees_lijn_terug(terug, int(y), lezingen[1]);
      }
    }
    for (std::size_t terug = 0; terug < lezingen.size(); ++terug) {
      auto& lijst = lezingen[terug];
      const Lijnligging ligging{kolom, terug == 1, float(kolom ? g.hoogte : g.breedte), float(stap)};
      // Readings of one symbol: start patterns near each other on nearby
      // lines, and the same for stop patterns; a group of each kind is one
      // symbol where a line saw both patterns.
      std::vector<std::vector<const Lijnlezing*>> groepen;
      for (bool rechts : {false, true}) {
        const std::size_t van = groepen.size();
        for (const auto& l : lijst) {
          if (l.rechts != rechts) continue;
          std::vector<const Lijnlezing*>* thuis = nullptr;
          for (std::size_t gi = van; gi < groepen.size() && !thuis; ++gi) {
            const auto* laatste = groepen[gi].back();
            const float a = rechts ? l.eind : l.begin, b = rechts ? laatste->eind : laatste->begin;
            if (std::abs(a - b) < 6 * l.module && float(l.lijn - laatste->lijn) < 12 * l.module + float(stap))
              thuis = &groepen[gi];
          }
          if (thuis) thuis->push_back(&l);
          else groepen.push_back({&l});
        }
      }
      for (auto& links : groepen) {
        if (links.empty() || links[0]->rechts) continue;
        for (auto& rechts : groepen) {
          if (rechts.empty() || !rechts[0]->rechts) continue;
          bool samen = false;
          for (const auto* a : links)
            for (const auto* b : rechts)
              samen = samen || (a->eind >= 0 && std::abs(a->lijn - b->lijn) <= int(stap) &&
                                std::abs(a->eind - b->eind) < 3 * a->module);
          if (samen) links.insert(links.end(), rechts.begin(), rechts.end()), rechts.clear();
        }
      }
      for (const auto& gr : groepen) {
        if (gr.size() < 3 || !budget.neem()) continue;
        Pdf417Vondst v = lees_groep(gr, ligging);
        const auto zelfde = [&](const Pdf417Vondst& w) {
          return w.tekst == v.tekst && w.macro.has_value() == v.macro.has_value() &&
                 (!v.macro || (w.macro->segment == v.macro->segment && w.macro->bestand == v.macro->bestand));
        };
        if (!v.tekst.empty() && std::none_of(uit.begin(), uit.end(), zelfde)) uit.push_back(std::move(v));
      }
    }
  }
  return uit;
}

std::vector<Pdf417Bericht> pdf417_berichten(const std::vector<Pdf417Vondst>& vondsten) {
  std::vector<Pdf417Bericht> uit;
  std::vector<bool> gedaan(vondsten.size(), false);
  for (std::size_t i = 0; i < vondsten.size(); ++i) {
    if (gedaan[i]) continue;
    if (!vondsten[i].macro) {
      uit.push_back({vondsten[i].tekst, vondsten[i].hoeken});
      continue;
    }
    // The segments of this file id, one per index (the first read), in order.
    const auto& bestand = vondsten[i].macro->bestand;
    std::map<int, const Pdf417Vondst*> delen;
    for (std::size_t j = i; j < vondsten.size(); ++j) {
      if (!vondsten[j].macro || vondsten[j].macro->bestand != bestand) continue;
      gedaan[j] = true;
      delen.emplace(vondsten[j].macro->segment, &vondsten[j]);
    }
    std::optional<int> aantal;
    for (const auto& [index, v] : delen) {
      if (v->macro->aantal) aantal = std::max(aantal.value_or(0), *v->macro->aantal);
      if (v->macro->laatste) aantal = std::max(aantal.value_or(0), index + 1);
    }
    std::string tekst;
    for (const auto& [_, v] : delen) tekst += v->tekst;
    const int hoogste = delen.rbegin()->first;
    const int tot = std::max(aantal.value_or(0), hoogste + 1);
    // The first few missing parts by number; a long list says no more.
    std::string ontbrekend;
    int genoemd = 0;
    for (int k = 0; k < tot; ++k) {
      if (delen.count(k)) continue;
      if (++genoemd > 10) {
        ontbrekend += ", ...";
        break;
      }
      ontbrekend += (ontbrekend.empty() ? "" : ", ") + std::to_string(k + 1);
    }
    if (!ontbrekend.empty())
      tekst += "\n" + tekst_met("Pdf417DelenOntbreken", {ontbrekend, aantal ? std::to_string(*aantal) : "?"});
    if (!aantal) tekst += "\n" + tekst_met("Pdf417MisschienMeer", {std::to_string(hoogste + 1)});
    uit.push_back({std::move(tekst), vondsten[i].hoeken});
  }
  return uit;
}
