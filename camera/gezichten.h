#pragma once
// Faces in a photo, told in words: how many, whether each is fully in view or
// cut off at an edge, where it sits and whether it is very small or close.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "documenten/beeld.h"
#include "kern/resultaat.h"

// The box of one face, in pixels of the image it was found in.
struct Gezicht {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t breed = 0;
  std::uint32_t hoog = 0;
  bool operator==(const Gezicht&) const = default;
};

// The description in the interface language, lines joined with CR LF.
// voorkant: the photo came from a camera facing the user, so the image's left
// is the user's right (and the faces are told from the user's left).
std::string beschrijf_gezichten(const std::vector<Gezicht>& gezichten, std::uint32_t breedte, std::uint32_t hoogte,
                                bool voorkant);

// The faces the system's face detector finds, in the detector's order, in
// pixels of the given image; the text of "GezichtNietMogelijk" where there is
// no detector (the Linux build, Wine). Waits at most 30 s for the detector.
Resultaat<std::vector<Gezicht>> zoek_gezichten(const Beeld& beeld);
// The system's own detector, behind zoek_gezichten.
Resultaat<std::vector<Gezicht>> zoek_gezichten_systeem(const Beeld& beeld);
// Tests put a detector of their own in its place; an empty function puts the
// system's back. Global, as the tests reach it through the camera's dialogs.
using Gezichtzoeker = std::function<Resultaat<std::vector<Gezicht>>(const Beeld&)>;
void zet_gezichtzoeker(Gezichtzoeker zoeker);

// The longer side of the image the detector gets.
inline constexpr std::uint32_t GEZICHT_MAX_ZIJDE = 1280;
// A box of the reduced image in pixels of the original: every value times
// factor, limited to 0 … 4294967295 and cut to whole pixels.
Gezicht schaal_gezicht(double x, double y, double breed, double hoog, double factor);
