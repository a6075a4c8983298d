// Colour spaces: what a colour's components mean, and their conversion to
// the RGB the renderer paints. Separation and DeviceN go through their tint
// transform into their alternate space, Lab through CIE XYZ, ICC-based
// spaces by their component count (or their alternate), indexed spaces
// through their table into any base.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdfmotor/functies.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

struct Document;

// An ICC profile of the matrix-and-curves kind (RGB or grey), as a
// conversion to sRGB: per input channel its tone curve to linear light,
// then (RGB) a matrix from the profile's primaries to linear sRGB. Other
// profiles are not read; their space's alternate stands in.
struct IccOmzetting {
  bool grijs = false;
  std::vector<float> curve[3];  // 1024 steps from 0 to 1 each
  double matrix[9] = {};        // linear profile RGB to linear sRGB, by rows
};

// The conversion of an ICC profile's bytes; null when it is not of that
// kind, is damaged, or is sRGB's own (nothing to convert).
std::shared_ptr<const IccOmzetting> lees_icc(std::string_view profiel);

struct KleurRuimte {
  enum Soort { Grijs, Rgb, Cmyk, Lab, Index, Tint, Patroon } soort = Grijs;
  int n = 1;
  // Lab: the white point and the ranges of a* and b*
  double wit[3] = {0.9505, 1, 1.089};
  double ab_bereik[4] = {-100, 100, -100, 100};
  // Indexed
  std::string palet;
  int hoogste = 0;
  // Indexed: the base; Separation and DeviceN: the alternate; Pattern: the
  // space of an uncoloured pattern's colour (may be null)
  std::shared_ptr<const KleurRuimte> basis;
  Functies transform;
  bool geen = false;   // Separation /None (or DeviceN of only None): paints nothing
  bool alles = false;  // Separation /All: every colourant, shown as grey
  // ICCBased grey and RGB: the profile's conversion (null: as the device space)
  std::shared_ptr<const IccOmzetting> icc;
};

// Reads a colour space (a name or an array; names other than the device
// spaces are looked up in the resources' /ColorSpace). Unknown spaces read
// as DeviceGray.
KleurRuimte lees_kleurruimte(Document& doc, const ObjPtr& cs, const ObjPtr& hulpbronnen = nullptr, int diepte = 0);

// Device CMYK as the page is shown on screen: a table of measured colours at
// nine steps per ink, interpolated (pure cyan is 0 174 239, not 0 255 255).
Kleur cmyk_naar_rgb(double c, double m, double y, double k);

// c holds n components.
Kleur naar_rgb(const KleurRuimte& k, const double* c);

// Whether each of the red, green and blue of the space's colours is made
// from one of its components alone (whatever the others are), and from which:
// grey and one-component spaces from the one, device RGB from its own, a
// tint transform whose outputs each take one input into grey or RGB. Then
// pictures are converted by a table per channel.
bool kanaal_bronnen(const KleurRuimte& k, int bron[3]);

// A profile's conversion in two steps, as naar_rgb makes it: a component's
// linear light (by its channel's curve), and the colour of linear light.
double icc_lineair(const IccOmzetting& p, int kanaal, double c);
Kleur icc_uit_lineair(const IccOmzetting& p, const double* lin);
// The bytes that colour is painted with (red, green and blue, each clamped
// to 0..1 and rounded), without a Kleur between.
void icc_uit_lineair_bytes(const IccOmzetting& p, const double* lin, uint8_t* rgb);

// A space's initial colour (black for the device spaces, a tint of 1, index 0).
std::vector<double> begin_kleur(const KleurRuimte& k);

// The default Decode of an image's component: 0..1, 0..2^bpc-1 for an
// index, the ranges of Lab.
void standaard_decode(const KleurRuimte& k, int component, int bpc, double& dmin, double& dmax);

}  // namespace pdfmotor
