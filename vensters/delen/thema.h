#pragma once
// The colour palette of the windows: light, dark or the system's high
// contrast. Colours are COLORREF values (red + 256 x green + 65536 x blue).

#include <cstdint>
#include <optional>
#include <string_view>

using Kleur = std::uint32_t;

constexpr Kleur rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

struct Thema {
  Kleur achtergrond = 0;
  Kleur tekst = 0;
  Kleur tekst_zacht = 0;
  Kleur kopband = 0;
  Kleur kop_tekst = 0;
  Kleur kop_ondertitel = 0;
  Kleur tegel = 0;
  Kleur tegel_rand = 0;
  Kleur tegel_hover = 0;
  Kleur tegel_ingedrukt = 0;
  Kleur accent = 0;
  Kleur focusrand = 0;
  Kleur veld = 0;
  bool donker = false;
  bool hoog_contrast = false;
  bool operator==(const Thema&) const = default;
};

Thema licht_thema();
Thema donker_thema();

// A push button drawn in a palette: its colours by its state. The default
// button (the one Enter presses) has the accent edge, twice as heavy; the
// button with the keyboard focus (where the window shows focus) has the
// focus colour's edge, never lighter than the default one; a disabled button
// keeps its face and edge with its text dimmed halfway to the face.
struct Knopstand {
  bool ingedrukt = false;
  bool onder_muis = false;
  bool uitgeschakeld = false;
  bool standaard = false;
  bool focus = false;
};
struct Knopkleuren {
  Kleur vlak = 0;
  Kleur rand = 0;
  Kleur tekst = 0;
  int randdikte = 1;  // in 96-dpi units
  bool operator==(const Knopkleuren&) const = default;
};
Knopkleuren knopkleuren(const Thema& thema, const Knopstand& stand);

// Which palette a theme text gives: high contrast wins; then exactly "licht"
// or "donker"; anything else follows the system's app setting (absent or
// unreadable counts as light).
enum class Themasoort { Licht, Donker, HoogContrast };
Themasoort kies_thema(std::string_view waarde, bool hoog_contrast, std::optional<std::uint32_t> apps_licht);

// The palette for a theme setting's text, asking the system for high
// contrast, its system colours and "AppsUseLightTheme".
Thema bepaal_thema(std::string_view waarde);

// The palette in force: the main window's when it exists, otherwise that of
// the setting `thema` (empty text when absent).
Thema huidig_thema();
// The main window sits on a floor above this one: it hands in the function
// that gives its palette while it exists (none before and after).
using Themabron = std::optional<Thema> (*)();
void meld_themabron(Themabron bron);

// Replaces the system's answer to "is high contrast on?", for tests (Wine
// cannot switch it on); none asks the system again. The Linux build has no
// high contrast and ignores it.
void zet_hoog_contrast(std::optional<bool> aan);
