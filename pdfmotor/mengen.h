// Blend modes: how a colour painted over another mixes with it.
#pragma once

#include <cstdint>
#include <string_view>

#include "pdfmotor/inhoud.h"

namespace pdfmotor {

enum class Mengwijze : uint8_t {
  Normaal,
  Vermenigvuldig,  // Multiply
  Scherm,          // Screen
  Bedek,           // Overlay
  Donkerder,       // Darken
  Lichter,         // Lighten
  KleurTegenhouden,  // ColorDodge
  KleurDoordrukken,  // ColorBurn
  HardLicht,       // HardLight
  ZachtLicht,      // SoftLight
  Verschil,        // Difference
  Uitsluiting,     // Exclusion
  // The modes that mix the three channels together.
  Tint,            // Hue
  Verzadiging,     // Saturation
  KleurMeng,       // Color
  Helderheid,      // Luminosity
};

// The mode a name of the ExtGState's /BM stands for; absent for a name this
// renderer does not know.
bool mengwijze_van_naam(std::string_view naam, Mengwijze& uit);

// The mixed colour B(onder, boven) of a backdrop and a source colour, each
// channel in 0..1.
Kleur meng_kleur(Mengwijze w, const Kleur& onder, const Kleur& boven);

}  // namespace pdfmotor
