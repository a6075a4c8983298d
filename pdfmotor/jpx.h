// JPEG 2000 images (/JPXDecode): raw codestreams and JP2 files, decoded
// into integer samples per component. Everything read from the file is
// range-checked; a damaged or cut-off codestream yields what could be decoded
// (the rest of the image stays at the middle grey of zero coefficients).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdfmotor/geheugen.h"

namespace pdfmotor::jpx {

struct Component {
  int b = 0, h = 0;    // size in samples
  int dx = 1, dy = 1;  // sub-sampling against the image grid
  int diepte = 8;      // bits per sample, 1..16 (after a palette: the palette's)
  bool met_teken = false;
  std::vector<int32_t> w;  // b*h samples, row by row
};

enum class Kleuren { Onbekend, Grijs, Srgb, Sycc, Cmyk };

struct Beeld {
  int b = 0, h = 0;  // image size on the reference grid
  std::vector<Component> comps;
  // From the JP2 header (Onbekend for a raw codestream or an ICC profile).
  Kleuren kleuren = Kleuren::Onbekend;
  int kleur_kanalen = 0;  // how many of comps are colour (the rest: alpha, extras)
  int alfa = -1;          // index in comps of the opacity channel, or -1
  bool alfa_voorvermenigvuldigd = false;
  bool palet_toegepast = false;
  bool beschadigd = false;  // something was cut off or invalid; the rest was decoded
};

struct Grenzen {
  long long max_pixels = 40'000'000;  // per component, on its own grid
  int max_componenten = 64;
  // Coding passes times code-block samples, per image pixel (plus a floor).
  long long werk_per_pixel = 160;
};

// The image, or nullopt with the reason in *fout when not even the headers
// could be read.
std::optional<Beeld> decodeer(std::string_view data, const Grenzen& grenzen = {}, std::string* fout = nullptr);

// How a PDF shows the image.
struct Weergave {
  // The dictionary's /ColorSpace: its component count and the conversion of
  // those components (0..1; for an indexed space the raw index) to RGB.
  // Without it the JP2 header's colour is used.
  int ruimte_n = 0;
  bool index = false;
  std::function<void(const double* c, double& r, double& g, double& b)> naar_rgb;
  // /SMaskInData: 0 ignores an opacity channel, 1 uses it, 2 uses it as
  // premultiplied.
  int smask_in_data = 0;
  std::vector<double> decode;  // /Decode: a min and max per colour channel
};

// The image as 8-bit RGBA, b*h pixels row by row; sub-sampled components
// are spread over the full grid.
Pixelblok naar_rgba(const Beeld& beeld, const Weergave& w);

// The image size (on the reference grid) and component count, from the
// headers only.
bool lees_afmetingen(std::string_view data, int& b, int& h, int& n);

}  // namespace pdfmotor::jpx
