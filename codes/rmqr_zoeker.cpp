#include "codes/rmqr_zoeker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "codes/modulerooster.h"
#include "codes/perspectief.h"
#include "codes/qr_segmenten.h"
#include "codes/rmqr_symbool.h"
#include "codes/vinderkaart.h"

namespace {

// How well a map agrees with what lies around the finder of a rectangular
// Micro QR code: the separator on its right, light below it (separator or
// quiet zone), the timing pattern leaving along the top row and the quiet
// zone above and left.
int hoekscore(const Bitbeeld& b, const Perspectief& h) {
  int goed = 0;
  for (int k = 0; k <= 6; ++k) {
    goed += !module_donker(b, h, 7, k);
    goed += !module_donker(b, h, k, 7);
    goed += !module_donker(b, h, -1, k);
  }
  for (int k = -1; k <= 13; ++k) goed += !module_donker(b, h, k, -1);
  for (int k = 8; k <= 13; ++k) goed += module_donker(b, h, k, 0) == (k % 2 == 0);
  return goed;  // of 42
}

// The format beside the finder, read through the map and through it shrunk
// a little (blur makes the finder look larger); the reading nearest a
// format word wins.
std::optional<RmqrFormaat> formaat_bij_vinder(const Bitbeeld& b, const Perspectief& kaart) {
  for (int fout = 0; fout <= 3; ++fout)
    for (double schaal : {1.0, 0.96, 0.92}) {
      const Perspectief h = gerekt(kaart, schaal, schaal);
      std::uint32_t bits = 0;
      for (int i = 0; i < 18; ++i) {
        const Moduleplek p = rmqr_formaatplek(0, i, false);
        if (module_donker(b, h, p.x, p.y)) bits |= 1u << i;
      }
      if (auto f = rmqr_formaat_uit_bits(bits, false, fout)) return f;
    }
  return std::nullopt;
}

// The fixed modules around a point of the symbol, with the light quiet zone
// just outside it: what a map must find there.
struct Bekend {
  int x, y;
  bool donker;
};

std::vector<Bekend> bekend_rond(const Modulerooster& patronen, int versie, int cx, int cy, int straal) {
  std::vector<Bekend> uit;
  for (int y = cy - straal; y <= cy + straal; ++y)
    for (int x = cx - straal; x <= cx + straal; ++x) {
      if (x < -1 || y < -1 || x > patronen.breedte || y > patronen.hoogte) continue;
      const bool binnen = x >= 0 && y >= 0 && x < patronen.breedte && y < patronen.hoogte;
      if (!binnen)
        uit.push_back({x, y, false});
      else if (rmqr_functiemodule(versie, x, y))
        uit.push_back({x, y, patronen.op(x, y)});
    }
  return uit;
}

// The shift (in modules, within two and a half either way) under which the
// map best finds the fixed modules around a point; none when even the best
// misses more than one in eight.
std::optional<Punt> beste_verschuiving(const Bitbeeld& b, const Perspectief& h, const std::vector<Bekend>& bekend) {
  if (bekend.empty()) return std::nullopt;
  int beste = -1;
  double beste_afstand = 0;
  Punt uit;
  for (int j = -5; j <= 5; ++j)
    for (int i = -5; i <= 5; ++i) {
      const double dx = 0.5 * i, dy = 0.5 * j;
      int goed = 0;
      for (const auto& k : bekend) goed += module_donker(b, h, k.x + dx, k.y + dy) == k.donker;
      const double afstand = dx * dx + dy * dy;
      if (goed > beste || (goed == beste && afstand < beste_afstand)) beste = goed, beste_afstand = afstand, uit = {dx, dy};
    }
  if (beste * 8 < int(bekend.size()) * 7) return std::nullopt;
  return uit;
}

// The text of the symbol the map shows, if it reads.
std::optional<RmqrVondst> lees_met(const Bitbeeld& b, const Perspectief& h, int versie) {
  auto r = bemonster_rooster(b, h, rmqr_breedte(versie), rmqr_hoogte(versie));
  if (!r) return std::nullopt;
  auto data = lees_rmqr_rooster(*r);
  if (!data) return std::nullopt;
  auto inhoud = lees_rmqr_segmenten(data->data, data->formaat.versie);
  if (!inhoud || inhoud->tekst.empty()) return std::nullopt;
  return RmqrVondst{std::move(inhoud->tekst), h.vlak(0, 0, rmqr_breedte(versie), rmqr_hoogte(versie))};
}

// The symbol that lies a given way round the finder.
std::optional<RmqrVondst> lees_zo(const Bitbeeld& b, const Vinderpatroon& f, const Perspectief& kaart) {
  auto formaat = formaat_bij_vinder(b, kaart);
  if (!formaat) return std::nullopt;
  const int v = formaat->versie, w = rmqr_breedte(v), hoogte = rmqr_hoogte(v);
  const Modulerooster patronen = rmqr_functiepatronen(*formaat);
  // The points the map is fitted to: the finder's corners and centre, then
  // the patterns found one by one from the finder outwards, the map fitted
  // afresh after each so that it holds over the next stretch.
  const std::array<Punt, 4> vinder{Punt{0, 0}, Punt{7, 0}, Punt{7, 7}, Punt{0, 7}};
  std::vector<Punt> van(vinder.begin(), vinder.end()), naar;
  for (const auto& p : vinder) naar.push_back(kaart.naar(p.x, p.y));
  van.push_back({3.5, 3.5});
  naar.push_back(f.midden);
  struct Anker {
    int x, y;  // the module at the pattern's centre
  };
  std::vector<Anker> ankers;
  for (int c : rmqr_uitlijnkolommen(v)) {
    ankers.push_back({c, 1});
    ankers.push_back({c, hoogte - 2});
  }
  ankers.push_back({w - 2, 1});               // the top right corner
  ankers.push_back({w - 3, hoogte - 3});      // the sub-finder
  if (hoogte >= 11) ankers.push_back({1, hoogte - 2});  // the bottom left corner
  std::stable_sort(ankers.begin(), ankers.end(), [](const Anker& a, const Anker& c) { return a.x < c.x; });
  Perspectief h = kaart;
  int gevonden = 0;
  for (const auto& a : ankers) {
    auto d = beste_verschuiving(b, h, bekend_rond(patronen, v, a.x, a.y, 3));
    if (!d) continue;
    van.push_back({a.x + 0.5, a.y + 0.5});
    naar.push_back(h.naar(a.x + 0.5 + d->x, a.y + 0.5 + d->y));
    ++gevonden;
    if (auto g = affien_passend(van, naar)) h = *g;
  }
  std::vector<Perspectief> kaarten;
  if (gevonden >= 2)
    if (auto p = perspectief_passend(van, naar)) kaarten.push_back(*p);
  kaarten.push_back(h);
  // Each also stretched a little about the finder's centre, for where the
  // patterns were found a little off.
  const std::size_t n = kaarten.size();
  for (std::size_t i = 0; i < n; ++i)
    for (double sx : {1.0, 0.99, 1.01})
      for (double sy : {1.0, 0.96, 1.04})
        if (sx != 1.0 || sy != 1.0) kaarten.push_back(gerekt(kaarten[i], sx, sy));
  for (const auto& k : kaarten)
    if (auto t = lees_met(b, k, v)) return t;
  return std::nullopt;
}

std::optional<RmqrVondst> lees_rond(const Bitbeeld& b, const Vinderpatroon& f) {
  for (const auto& kaart : passende_vinderkaarten(b, f, hoekscore, 37))
    if (auto t = lees_zo(b, f, kaart)) return t;
  return std::nullopt;
}

}  // namespace

std::vector<RmqrVondst> lees_rmqr_codes(const Bitbeeld& b, const std::vector<Vinderpatroon>& vinders,
                                        Zoekbudget& budget, std::vector<bool>* gelezen) {
  std::vector<RmqrVondst> uit;
  if (gelezen) gelezen->assign(vinders.size(), false);
  for (std::size_t i = 0; i < vinders.size(); ++i) {
    if (!budget.neem()) break;
    if (auto t = lees_rond(b, vinders[i])) {
      uit.push_back(std::move(*t));
      if (gelezen) (*gelezen)[i] = true;
    }
  }
  return uit;
}
