#pragma once
// The camera: judging one frame that should show a printed letter.

#include <cstdint>
#include <string>
#include <string_view>

#include "documenten/beeld.h"

// One piece of advice about a frame; its text key is "Camera" + the name.
enum class CameraAdvies : std::uint8_t {
  Goed,        // in view, sharp, with text
  Donker,      // too dark
  GeenBrief,   // no sheet found
  Dichtbij,    // runs off two opposite sides, or three or four
  NaarLinks,   // runs off the left of the image
  NaarRechts,  // runs off the right of the image
  Hoger,       // runs off the bottom
  Lager,       // runs off the top
  Wazig,       // the text is not sharp
  GeenTekst,   // no text on the sheet
};

// "GeenBrief": the name as written in the logbook.
std::string_view advies_naam(CameraAdvies advies);
// The text the user hears, in the interface language.
std::string advies_tekst(CameraAdvies advies);

// The advice for one frame. A pure function of the pixels: it never fails,
// and a frame whose buffer does not match its size counts as no letter.
CameraAdvies beoordeel_camerabeeld(const Beeld& beeld);
