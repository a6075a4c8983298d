#pragma once
// The camera self-tests without their dialogs: the frame classifier on the
// ten test photos, a product looked up from a photo or a number, a photo
// taken with the camera, and the faces in a picture. Each gives the report
// text; the self-test start writes it.

#include <string>
#include <vector>

#include "camera/gezichten.h"

#include "kern/bestand.h"

struct Proefuitslag {
  std::string verslag;
  int afloop = 0;  // the exit code
};

// The ten photos "camera-{name}.png" of the folder against their expected
// advice; 1 when any photo gets another one.
Proefuitslag proef_camera(const fs::path& map);
// The codes of a picture (when invoer names a file) or invoer itself as the
// product number, its check digit and the look-up.
std::string proef_product(const std::string& invoer);
// A photo with the camera (saved to foto), its advice and its faces; 1 when
// the report begins with "FOUT".
Proefuitslag proef_foto(const fs::path& foto);
// The faces found in a picture, with the boxes and their description.
std::string proef_gezicht(const fs::path& beeld);
// "[Gezicht { x: 1, y: 2, breed: 3, hoog: 4 }, …]"
std::string gezichtenlijst(const std::vector<Gezicht>& gezichten);
