#include "vensters/delen/thema.h"

#include <atomic>

#include "kern/instellingen.h"

Thema licht_thema() {
  Thema t;
  t.achtergrond = rgb(244, 246, 250);
  t.tekst = rgb(20, 27, 42);
  t.tekst_zacht = rgb(74, 85, 104);
  t.kopband = rgb(31, 95, 191);
  t.kop_tekst = rgb(255, 255, 255);
  t.kop_ondertitel = rgb(220, 232, 250);
  t.tegel = rgb(255, 255, 255);
  t.tegel_rand = rgb(122, 132, 150);
  t.tegel_hover = rgb(234, 241, 252);
  t.tegel_ingedrukt = rgb(214, 228, 248);
  t.accent = rgb(31, 95, 191);
  t.focusrand = rgb(11, 42, 92);
  t.veld = rgb(255, 255, 255);
  return t;
}

Thema donker_thema() {
  Thema t;
  t.achtergrond = rgb(23, 26, 33);
  t.tekst = rgb(242, 244, 248);
  t.tekst_zacht = rgb(180, 189, 203);
  t.kopband = rgb(31, 63, 115);
  t.kop_tekst = rgb(255, 255, 255);
  t.kop_ondertitel = rgb(201, 216, 242);
  t.tegel = rgb(35, 40, 49);
  t.tegel_rand = rgb(112, 122, 140);
  t.tegel_hover = rgb(43, 53, 72);
  t.tegel_ingedrukt = rgb(31, 43, 63);
  t.accent = rgb(127, 178, 255);
  t.focusrand = rgb(255, 211, 77);
  t.veld = rgb(30, 34, 42);
  t.donker = true;
  return t;
}

namespace {

Kleur halverwege(Kleur a, Kleur b) {
  Kleur uit = 0;
  for (int kanaal = 0; kanaal < 3; ++kanaal) {
    const unsigned x = (a >> (8 * kanaal)) & 0xFF, y = (b >> (8 * kanaal)) & 0xFF;
    uit |= ((x + y + 1) / 2) << (8 * kanaal);
  }
  return uit;
}

}  // namespace

Knopkleuren knopkleuren(const Thema& t, const Knopstand& s) {
  Knopkleuren k;
  k.vlak = s.uitgeschakeld ? t.tegel : s.ingedrukt ? t.tegel_ingedrukt : s.onder_muis ? t.tegel_hover : t.tegel;
  k.tekst = s.uitgeschakeld ? halverwege(t.tekst_zacht, k.vlak) : t.tekst;
  const bool focus = !s.uitgeschakeld && s.focus;
  const bool accent = !s.uitgeschakeld && (s.standaard || s.onder_muis);
  k.rand = focus ? t.focusrand : accent ? t.accent : t.tegel_rand;
  k.randdikte = focus || (!s.uitgeschakeld && s.standaard) ? 2 : 1;
  return k;
}

Themasoort kies_thema(std::string_view waarde, bool hoog_contrast, std::optional<std::uint32_t> apps_licht) {
  if (hoog_contrast) return Themasoort::HoogContrast;
  if (waarde == "licht") return Themasoort::Licht;
  if (waarde == "donker") return Themasoort::Donker;
  return apps_licht && *apps_licht == 0 ? Themasoort::Donker : Themasoort::Licht;
}

namespace {

std::atomic<Themabron> themabron{nullptr};

}  // namespace

void meld_themabron(Themabron bron) { themabron = bron; }

Thema huidig_thema() {
  if (Themabron bron = themabron.load()) {
    if (auto thema = bron()) return *thema;
  }
  return bepaal_thema(lees_tekst(INSTELLING_THEMA));
}
