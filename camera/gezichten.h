#pragma once
// Faces in a photo, told in words: how many, whether each is fully in view or
// cut off at an edge, where it sits and whether it is very small or close.

#include <cstdint>
#include <string>
#include <vector>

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
