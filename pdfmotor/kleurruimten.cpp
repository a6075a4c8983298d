/*
 * Turns a PDF colour space object into a KleurRuimte, and colours of that space into RGB.
 * lees_kleurruimte resolves names and arrays recursively and hangs a base space, palette, tint
 * transform or ICC conversion on the result; naar_rgb follows that chain down to a space it can
 * compute directly. lees_icc samples a profile's curves and folds its matrix into one step to
 * linear sRGB, and the Document caches the outcome. kanaal_bronnen and standaard_decode describe
 * the same conversions to callers, so a change in naar_rgb has to be mirrored there.
 */
#include "pdfmotor/kleurruimten.h"

#include <algorithm>
#include <cmath>

#include "pdfmotor/document.h"
#include "pdfmotor/filters.h"

namespace pdfmotor {

namespace {

// NaN and both infinities become 0 (plus infinity too, not 1), so the table indices computed from
// the result stay in range.
double c01(double x) { return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0; }

// A name not listed, the empty one included, ends as one-component grey; lees_kleurruimte relies
// on that as its last resort.
void zet_apparaat(KleurRuimte& k, const std::string& naam) {
  if (naam == "DeviceRGB" || naam == "CalRGB" || naam == "RGB") {
    k.soort = KleurRuimte::Rgb;
    k.n = 3;
  } else if (naam == "DeviceCMYK" || naam == "CMYK") {
    k.soort = KleurRuimte::Cmyk;
    k.n = 4;
  } else if (naam == "Pattern") {
    k.soort = KleurRuimte::Patroon;
    k.n = 0;
  } else {
    k.soort = KleurRuimte::Grijs;
    k.n = 1;
  }
}

// Inverse of the Lab compression function: a cube above 6/29 and a straight line below. The
// branches meet at 6/29, where both give 216/24389, about 0.00886, so dark colours show no jump.
double lab_f_terug(double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); }

// Linear light in, encoded value out. The clamp comes first so that pow gets no negative base.
double srgb_gamma(double v) {
  v = c01(v);
  return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

#include "pdfmotor/cmyk_tabel.inc"

// Samples per curve with both ends included, so sample i stands for i / 1023. icc_curve writes and
// icc_lees reads by this same count.
constexpr int icc_stappen = 1024;

// Big-endian read that yields 0 outside the data. The bound is tested by subtraction because p + 4
// could wrap. It also turns four-letter signatures into numbers: "curv" becomes 0x63757276, so
// tags compare as integers.
uint32_t icc32(std::string_view d, size_t p) {
  if (p > d.size() || d.size() - p < 4) return 0;
  return static_cast<uint32_t>(static_cast<unsigned char>(d[p])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(d[p + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(d[p + 2])) << 8 | static_cast<unsigned char>(d[p + 3]);
}
// Two-byte counterpart of icc32, also 0 outside the data.
uint32_t icc16(std::string_view d, size_t p) {
  if (p > d.size() || d.size() - p < 2) return 0;
  return static_cast<uint32_t>(static_cast<unsigned char>(d[p])) << 8 | static_cast<unsigned char>(d[p + 1]);
}
// Signed 16.16 fixed point: 0x00018000 gives 1.5 and 0xFFFF0000 gives -1.
double icc_vast(std::string_view d, size_t p) { return static_cast<int32_t>(icc32(d, p)) / 65536.0; }

// A tag's bytes (empty when absent or outside the profile).
std::string_view icc_tag(std::string_view d, const char* naam) {
  // The count follows the 128-byte header. It is capped at 200 so that a damaged count cannot make
  // the search long.
  const uint32_t n = std::min<uint32_t>(icc32(d, 128), 200);
  const uint32_t zoek = icc32(naam, 0);
  for (uint32_t i = 0; i < n; ++i) {
    // Entries are 12 bytes (signature, offset, length) starting at 132, so entry 2 is at 156.
    const size_t p = 132 + 12 * static_cast<size_t>(i);
    if (icc32(d, p) != zoek) continue;
    const size_t begin = icc32(d, p + 4), lengte = icc32(d, p + 8);
    // Written as a subtraction so that begin + lengte cannot wrap. The first entry with the right
    // signature decides; a bad range there does not send the search on to a later duplicate.
    if (begin >= d.size() || lengte > d.size() - begin) return {};
    return d.substr(begin, lengte);
  }
  return {};
}

// A tone curve ('curv' or 'para') sampled at icc_stappen points; false when unreadable.
bool icc_curve(std::string_view t, std::vector<float>& uit) {
  uit.resize(icc_stappen);
  // Fills the whole table from a function on 0..1 and returns true, so that each branch below can
  // return its result directly. Values that are not finite become 0, which keeps NaN out of the
  // matrix step.
  auto zet = [&](auto f) {
    for (int i = 0; i < icc_stappen; ++i) {
      const double v = f(static_cast<double>(i) / (icc_stappen - 1));
      uit[i] = static_cast<float>(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0));
    }
    return true;
  };
  const uint32_t soort = icc32(t, 0);
  if (soort == icc32("curv", 0)) {
    const uint32_t n = icc32(t, 8);
    // A count of 0 means the identity, and a count of 1 means a single gamma rather than a
    // one-entry table.
    if (n == 0) return zet([](double x) { return x; });
    if (n == 1) {
      // The gamma is 8.8 fixed point: 0x0233 is 563, and 563 / 256 is about 2.2.
      const double g = icc16(t, 12) / 256.0;
      return zet([g](double x) { return std::pow(x, g); });
    }
    // From here n is at least 2, so n - 2 below cannot wrap, and the size test guarantees that all
    // n entries are present.
    if (n > 65536 || t.size() < 12 + 2 * static_cast<size_t>(n)) return false;
    return zet([&](double x) {
      const double p = x * (n - 1);
      // Capped at the last segment, so x = 1 reads the final entry with f = 1 and not one past it.
      // With n = 3, x = 0.75 gives p = 1.5, halfway between entries 1 and 2.
      const uint32_t i = std::min(static_cast<uint32_t>(p), n - 2);
      const double f = p - i;
      return (icc16(t, 12 + 2 * i) * (1 - f) + icc16(t, 14 + 2 * i) * f) / 65535.0;
    });
  }
  if (soort == icc32("para", 0)) {
    const uint32_t functie = icc16(t, 8);
    static constexpr int tallen[] = {1, 3, 4, 5, 7};
    // The function number is tested first because it indexes tallen; the size test then covers the
    // parameters that this function type uses.
    if (functie > 4 || t.size() < 12 + 4 * static_cast<size_t>(tallen[functie])) return false;
    double a[7] = {0, 1, 0, 0, 0, 0, 0};  // g a b c d e f
    for (int i = 0; i < tallen[functie]; ++i) a[i] = icc_vast(t, 12 + 4 * i);
    const double g = a[0], pa = a[1], pb = a[2], pc = a[3], pd = a[4], pe = a[5], pf = a[6];
    // A base of zero or less gives 0, since pow of a negative base with a fractional exponent is
    // NaN.
    auto macht = [g](double v) { return v > 0 ? std::pow(v, g) : 0.0; };
    switch (functie) {
      case 0: return zet([&](double x) { return macht(x); });
      // The power part begins where a x + b reaches zero. With a = 2 and b = -1 the curve is 0
      // below x = 0.5, and at 0.75 it is 0.5 to the power g. The test on pa comes first to avoid
      // dividing by zero.
      case 1: return zet([&](double x) { return pa != 0 && x >= -pb / pa ? macht(pa * x + pb) : 0.0; });
      case 2: return zet([&](double x) { return pa != 0 && x >= -pb / pa ? macht(pa * x + pb) + pc : pc; });
      // A straight line below d and the power part from d on; the last type adds an offset to both
      // parts.
      case 3: return zet([&](double x) { return x >= pd ? macht(pa * x + pb) : pc * x; });
      default: return zet([&](double x) { return x >= pd ? macht(pa * x + pb) + pe : pc * x + pf; });
    }
  }
  return false;
}

// A step of the table that encodes linear sRGB: the encoded value at its
// start and its rise to the next (both as floats).
struct SrgbStap {
  double begin, stijging;
};

// The 4096 steps from 0 to 1, worked out once.
const SrgbStap* srgb_stappen() {
  // A function-local static is built on first use, safely across threads, and lives until the
  // program ends, so the returned pointer stays valid. It takes 4097 points to bound 4096 steps.
  static const std::vector<SrgbStap> stappen = [] {
    std::vector<float> t(4097);
    for (int i = 0; i <= 4096; ++i) t[i] = static_cast<float>(srgb_gamma(i / 4096.0));
    std::vector<SrgbStap> s(4096);
    for (int i = 0; i < 4096; ++i) s[i] = {t[i], static_cast<float>(t[i + 1] - t[i])};
    return s;
  }();
  return stappen.data();
}

// linear sRGB of an ICC colour, encoded, by the table's steps
double srgb_uit(const SrgbStap* stappen, double v) {
  // Written as a negation so that NaN ends here as well as zero and negative values; out-of-gamut
  // results of the matrix are cut off by these two tests.
  if (!(v > 0)) return 0;
  if (v >= 1) return 1;
  const double p = v * 4096;
  // For v = 0.0001, p is 0.4096, so the result is step 0's begin plus 0.4096 of its rise.
  const int i = std::min(static_cast<int>(p), 4095);
  return stappen[i].begin + stappen[i].stijging * (p - i);
}

// The added half makes the truncating cast round: 0.5 becomes 127.5 + 0.5, which is 128.
uint8_t als_byte(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); }

// Linear interpolation between samples. An input of 1 gives p = 1023 and is read as sample 1022
// plus the full difference, so curve[i + 1] stays inside the table.
double icc_lees(const std::vector<float>& curve, double v) {
  if (curve.empty()) return 0;
  const double p = std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0) * (icc_stappen - 1);
  const int i = std::min(static_cast<int>(p), icc_stappen - 2);
  return curve[i] + (curve[i + 1] - curve[i]) * (p - i);
}

}  // namespace

// Checks the header, then takes either one grey curve or three curves with three XYZ columns. A
// required tag that is missing or malformed rejects the whole profile, so no half-filled
// conversion gets out.
std::shared_ptr<const IccOmzetting> lees_icc(std::string_view d) {
  // A profile must connect through XYZ; PDFium's colour engine turns down
  // one whose header names no connection space, and so do we.
  if (d.size() < 132 || icc32(d, 36) != icc32("acsp", 0) || icc32(d, 20) != icc32("XYZ ", 0)) return nullptr;
  auto uit = std::make_shared<IccOmzetting>();
  const uint32_t ruimte = icc32(d, 16);
  // A grey conversion fills curve[0] alone and leaves the matrix at zero, so code using the result
  // must look at grijs before it touches the matrix.
  if (ruimte == icc32("GRAY", 0)) {
    uit->grijs = true;
    if (!icc_curve(icc_tag(d, "kTRC"), uit->curve[0])) return nullptr;
    return uit;
  }
  if (ruimte != icc32("RGB ", 0)) return nullptr;
  static const char* kolommen[3] = {"rXYZ", "gXYZ", "bXYZ"};
  static const char* curven[3] = {"rTRC", "gTRC", "bTRC"};
  double xyz[9];  // the primaries (columns), in the connection space (D50)
  for (int j = 0; j < 3; ++j) {
    const std::string_view t = icc_tag(d, kolommen[j]);
    if (t.size() < 20 || icc32(t, 0) != icc32("XYZ ", 0)) return nullptr;
    // The tag holds X, Y and Z at bytes 8, 12 and 16, hence the minimum of 20. Primaries go in
    // columns: green's Y lands in xyz[4].
    for (int i = 0; i < 3; ++i) xyz[3 * i + j] = icc_vast(t, 8 + 4 * i);
    if (!icc_curve(icc_tag(d, curven[j]), uit->curve[j])) return nullptr;
  }
  // D50 XYZ to linear sRGB (sRGB's primaries adapted to D50 by Bradford).
  static constexpr double naar_srgb[9] = {3.1338561, -1.6168667, -0.4906146, -0.9787684, 1.9161415,
                                          0.0334540, 0.0719453,  -0.2289914, 1.4052427};
  // Multiplies the two matrices once here, so that converting a colour costs a single matrix
  // product.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += naar_srgb[3 * i + k] * xyz[3 * k + j];
      uit->matrix[3 * i + j] = s;
    }
  for (double v : uit->matrix)
    if (!std::isfinite(v)) return nullptr;
  // sRGB's own profile (the identity within a small tolerance) needs no work.
  bool identiteit = true;
  // Indices 0, 4 and 8 are the diagonal, where the identity has 1; elsewhere it has 0.
  for (int i = 0; i < 9 && identiteit; ++i) identiteit = std::fabs(uit->matrix[i] - (i % 4 == 0 ? 1 : 0)) < 0.01;
  // Steps of 31 test 34 samples per curve, and because 33 * 31 = 1023 both ends are among them.
  for (int j = 0; j < 3 && identiteit; ++j)
    for (int i = 0; i < icc_stappen && identiteit; i += 31) {
      const double x = static_cast<double>(i) / (icc_stappen - 1);
      // If the curve is sRGB's, encoding its linear value gives x back; 0.004 is about one step of
      // an 8-bit channel.
      identiteit = std::fabs(srgb_gamma(uit->curve[j][i]) - x) < 0.004;
    }
  return identiteit ? nullptr : uit;
}

namespace {

// For grey, lin[1] and lin[2] stay unset, which is fine because icc_uit_lineair reads lin[0] alone
// in that case.
Kleur icc_naar_rgb(const IccOmzetting& p, const double* c) {
  double lin[3];
  for (int j = 0; j < (p.grijs ? 1 : 3); ++j) lin[j] = icc_lees(p.curve[j], c[j]);
  return icc_uit_lineair(p, lin);
}

}  // namespace

// For a grey profile kanaal is ignored; for RGB it must be 0, 1 or 2.
double icc_lineair(const IccOmzetting& p, int kanaal, double c) { return icc_lees(p.curve[p.grijs ? 0 : kanaal], c); }

// lin holds one value for grey and three for RGB. The matrix product may leave 0..1; srgb_uit
// clamps it.
Kleur icc_uit_lineair(const IccOmzetting& p, const double* lin) {
  const SrgbStap* s = srgb_stappen();
  if (p.grijs) {
    const double v = srgb_uit(s, lin[0]);
    return {v, v, v};
  }
  const double* m = p.matrix;
  return {srgb_uit(s, m[0] * lin[0] + m[1] * lin[1] + m[2] * lin[2]), srgb_uit(s, m[3] * lin[0] + m[4] * lin[1] + m[5] * lin[2]),
          srgb_uit(s, m[6] * lin[0] + m[7] * lin[1] + m[8] * lin[2])};
}

void icc_uit_lineair_bytes(const IccOmzetting& p, const double* lin, uint8_t* rgb) {
  const Kleur k = icc_uit_lineair(p, lin);
  rgb[0] = als_byte(k.r), rgb[1] = als_byte(k.g), rgb[2] = als_byte(k.b);
}

Kleur cmyk_naar_rgb(double c, double m, double y, double k) {
  // Interpolated between the table's steps in all four inks.
  const double in[4] = {c01(c), c01(m), c01(y), c01(k)};
  int i[4];
  double f[4];
  for (int a = 0; a < 4; ++a) {
    // Splits each ink into a cell number and a fraction. With nine steps, 0.3 gives p = 2.4, so
    // cell 2 and fraction 0.4; full ink gives cell 7 and fraction 1, which keeps the upper corner
    // inside the table.
    double p = in[a] * (cmyk_stappen - 1);
    i[a] = std::min(static_cast<int>(p), cmyk_stappen - 2);
    f[a] = p - i[a];
  }
  double som[3] = {0, 0, 0};
  // Visits the 16 corners of the four-dimensional cell. Bit 3 of hoek picks the upper or lower
  // step for cyan and bit 0 for black; the weights add up to 1.
  for (int hoek = 0; hoek < 16; ++hoek) {
    double w = 1;
    int index = 0;
    for (int a = 0; a < 4; ++a) {
      int boven = (hoek >> (3 - a)) & 1;
      w *= boven ? f[a] : 1 - f[a];
      // Builds the index with cyan as the slowest and black as the fastest coordinate: at nine
      // steps, pure cyan is 8 * 729 = 5832.
      index = index * cmyk_stappen + i[a] + boven;
    }
    // Corners without weight add nothing, so a colour exactly on a table point costs one lookup
    // instead of 16.
    if (w == 0) continue;
    for (int j = 0; j < 3; ++j) som[j] += w * cmyk_tabel[index][j];
  }
  return {som[0] / 255, som[1] / 255, som[2] / 255};
}

KleurRuimte lees_kleurruimte(Document& doc, const ObjPtr& cs0, const ObjPtr& hulpbronnen, int diepte) {
  KleurRuimte k;
  auto cs = doc.los(cs0);
  // The depth limit ends spaces that refer to themselves; what comes back then is the default,
  // grey with one component.
  if (!cs || diepte > 6) return k;
  std::string naam;
  ObjPtr rij;
  if (cs->soort == Soort::Naam) {
    naam = cs->tekst;
    static const char* apparaat[] = {"DeviceGray", "DeviceRGB", "DeviceCMYK", "Pattern", "G", "RGB", "CMYK", "CalRGB", "CalGray"};
    bool bekend = false;
    for (const char* a : apparaat) bekend = bekend || naam == a;
    // Device names win over a resource with the same name. The entry found is read without
    // resources, so a name that maps to itself or to another resource name cannot loop and ends as
    // grey.
    if (!bekend && hulpbronnen) {
      auto groep = doc.in(hulpbronnen, "ColorSpace");
      auto benoemd = groep && groep->is_woordenboek() ? doc.in(groep, naam) : nullptr;
      if (benoemd) return lees_kleurruimte(doc, benoemd, nullptr, diepte + 1);
    }
  } else if (cs->soort == Soort::Rij && !cs->rij.empty()) {
    rij = cs;
    auto n = doc.los(cs->rij[0]);
    if (n && n->soort == Soort::Naam) naam = n->tekst;
  }
  // The dictionary sits in the array, so a bare /Lab name falls through to the grey at the end.
  if (naam == "Lab" && rij) {
    k.soort = KleurRuimte::Lab;
    k.n = 3;
    auto d = rij->rij.size() > 1 ? doc.los(rij->rij[1]) : nullptr;
    if (auto w = doc.in(d, "WhitePoint"); w && w->soort == Soort::Rij && w->rij.size() >= 3)
      for (int i = 0; i < 3; ++i) k.wit[i] = getal_van(doc.los(w->rij[i]), k.wit[i]);
    if (auto r = doc.in(d, "Range"); r && r->soort == Soort::Rij && r->rij.size() >= 4)
      for (int i = 0; i < 4; i += 2) {
        // A range that runs backwards or is no number keeps the default.
        double lo = getal_van(doc.los(r->rij[i]), k.ab_bereik[i]), hi = getal_van(doc.los(r->rij[i + 1]), k.ab_bereik[i + 1]);
        if (std::isfinite(lo) && std::isfinite(hi) && lo <= hi) {
          k.ab_bereik[i] = lo;
          k.ab_bereik[i + 1] = hi;
        }
      }
    return k;
  }
  if ((naam == "ICCBased") && rij && rij->rij.size() > 1) {
    auto stroom = doc.los(rij->rij[1]);
    int n = naar_int(getal_van(doc.in(stroom, "N"), 0));
    // A grey or RGB profile of curves (and a matrix) is converted by itself.
    std::shared_ptr<const IccOmzetting> icc;
    if ((n == 1 || n == 3) && stroom && stroom->soort == Soort::Stroom) {
      // The first cache is keyed by the stream object's address, which avoids unpacking the stream
      // again each time a page uses the space.
      auto it = doc.icc_profielen.find(stroom.get());
      if (it == doc.icc_profielen.end()) {
        if (auto data = pak_uit(doc, stroom); data && data->size() <= (4u << 20)) {
          // The same profile in many streams (one per picture) is converted
          // once. Profiles are kept by their bytes, so only small ones (a
          // document's usual few kilobytes) are: at most 64 of 64 KB each.
          if (auto zelfde = doc.icc_per_profiel.find(*data); zelfde != doc.icc_per_profiel.end()) {
            icc = zelfde->second;
          } else {
            // Must run before data is moved into the map. The conversion owns its curves and keeps
            // no view into these bytes.
            icc = lees_icc(*data);
            if (doc.icc_per_profiel.size() < 64 && data->size() <= (64u << 10))
              doc.icc_per_profiel.emplace(std::move(*data), icc);
          }
        }
        // The stream is stored beside the result so that the address used as key stays taken by
        // this object. Null results are stored too, so an unusable profile is not parsed again.
        // Past 1024 entries the conversion still works but is not remembered.
        if (doc.icc_profielen.size() < 1024) doc.icc_profielen[stroom.get()] = {stroom, icc};
      } else {
        icc = it->second.second;
      }
      // A profile whose kind contradicts N is dropped: an RGB profile with N = 1 would make
      // icc_naar_rgb read components that the colour does not have.
      if (icc && icc->grijs != (n == 1)) icc = nullptr;
    }
    if (auto alt = doc.in(stroom, "Alternate")) {
      KleurRuimte a = lees_kleurruimte(doc, alt, hulpbronnen, diepte + 1);
      // The alternate counts if its component count agrees with N, or if N is missing or 0. It
      // then decides the kind of space, and the profile is attached just to grey and RGB; a Lab
      // alternate keeps its own conversion.
      if (a.n == n || n == 0) {
        if (icc && (a.soort == KleurRuimte::Grijs || a.soort == KleurRuimte::Rgb)) a.icc = icc;
        return a;
      }
    }
    k.n = n;
    k.soort = n == 1 ? KleurRuimte::Grijs : n == 4 ? KleurRuimte::Cmyk : KleurRuimte::Rgb;
    // Counts other than 1 and 4 become RGB with three components, so soort and n agree even for N
    // = 2.
    if (n != 1 && n != 4) k.n = 3;
    k.icc = icc;
    return k;
  }
  // The calibration dictionary is not read; these spaces convert as their device counterparts.
  if ((naam == "CalRGB" || naam == "CalGray" || naam == "CalCMYK") && rij) {
    zet_apparaat(k, naam == "CalRGB" ? "DeviceRGB" : naam == "CalCMYK" ? "DeviceCMYK" : "DeviceGray");
    return k;
  }
  if ((naam == "Indexed" || naam == "I") && rij && rij->rij.size() >= 4) {
    k.soort = KleurRuimte::Index;
    k.n = 1;
    auto basis = std::make_shared<KleurRuimte>(lees_kleurruimte(doc, rij->rij[1], hulpbronnen, diepte + 1));
    // An indexed or pattern base is replaced by plain grey, because the palette needs a base whose
    // entries are component bytes.
    if (basis->soort == KleurRuimte::Index || basis->soort == KleurRuimte::Patroon) basis = std::make_shared<KleurRuimte>();
    k.basis = basis;
    // Kept within 0..255, so naar_rgb can clamp an index to it directly.
    k.hoogste = std::clamp(naar_int(getal_van(doc.los(rij->rij[2]))), 0, 255);
    auto p = doc.los(rij->rij[3]);
    if (p && p->soort == Soort::Tekst) k.palet = p->tekst;
    else if (p && p->soort == Soort::Stroom) k.palet = pak_uit(doc, p).value_or("");
    return k;
  }
  if ((naam == "Separation" || naam == "DeviceN") && rij && rij->rij.size() >= 4) {
    k.soort = KleurRuimte::Tint;
    k.n = 1;
    auto namen = doc.los(rij->rij[1]);
    if (naam == "DeviceN") {
      // The limit matches the fixed input buffer in naar_rgb; too many names, or none, turn the
      // whole space into DeviceGray.
      if (!namen || namen->soort != Soort::Rij || namen->rij.empty() || namen->rij.size() > max_functie_ingangen) return KleurRuimte{};
      k.n = static_cast<int>(namen->rij.size());
      bool alle_geen = true;
      // One name other than None, or an entry that is not a name, is enough to make the space
      // paint.
      for (const auto& e : namen->rij) {
        auto nm = doc.los(e);
        alle_geen = alle_geen && nm && nm->is_naam("None");
      }
      k.geen = alle_geen;
    } else {
      k.geen = namen && namen->is_naam("None");
      k.alles = namen && namen->is_naam("All");
    }
    auto alt = std::make_shared<KleurRuimte>(lees_kleurruimte(doc, rij->rij[2], hulpbronnen, diepte + 1));
    if (alt->soort == KleurRuimte::Index || alt->soort == KleurRuimte::Patroon || alt->soort == KleurRuimte::Tint)
      alt = std::make_shared<KleurRuimte>();
    k.basis = alt;
    k.transform = lees_functies(doc, rij->rij[3]);
    // The transform must take n inputs and give at least as many outputs as the alternate has
    // components: two inks into CMYK need 2 in and 4 out. One that does not fit is dropped, and
    // naar_rgb then shows the tint as grey.
    if (!k.transform.leeg() && (k.transform.lijst[0]->n_in != k.n || k.transform.n_uit < alt->n)) k.transform = {};
    return k;
  }
  if (naam == "Pattern" && rij) {
    k.soort = KleurRuimte::Patroon;
    k.n = 0;
    if (rij->rij.size() > 1) {
      auto onder = std::make_shared<KleurRuimte>(lees_kleurruimte(doc, rij->rij[1], hulpbronnen, diepte + 1));
      // An uncoloured pattern carries its colour in the underlying space, so n is that space's
      // count; a pattern within a pattern is ignored and n stays 0.
      if (onder->soort != KleurRuimte::Patroon) {
        k.basis = onder;
        k.n = onder->n;
      }
    }
    return k;
  }
  // Device names end here, bare or in an array, and so do arrays too short for their kind, which
  // come out as grey.
  zet_apparaat(k, naam);
  return k;
}

// For spaces made by lees_kleurruimte the recursion is short: a pattern may rest on an indexed
// space, that on a tint, and that on a device, Lab or ICC space, but not the other way round.
Kleur naar_rgb(const KleurRuimte& k, const double* c) {
  Kleur uit;
  if (k.icc && (k.soort == KleurRuimte::Grijs || k.soort == KleurRuimte::Rgb)) return icc_naar_rgb(*k.icc, c);
  switch (k.soort) {
    case KleurRuimte::Grijs: uit.r = uit.g = uit.b = c01(c[0]); break;
    case KleurRuimte::Rgb: uit = {c01(c[0]), c01(c[1]), c01(c[2])}; break;
    case KleurRuimte::Cmyk: uit = cmyk_naar_rgb(c[0], c[1], c[2], c[3]); break;
    case KleurRuimte::Lab: {
      double l = std::clamp(std::isfinite(c[0]) ? c[0] : 0, 0.0, 100.0);
      double a = std::clamp(std::isfinite(c[1]) ? c[1] : 0, k.ab_bereik[0], k.ab_bereik[1]);
      double b = std::clamp(std::isfinite(c[2]) ? c[2] : 0, k.ab_bereik[2], k.ab_bereik[3]);
      // Undoes L* = 116 f - 16. For L* = 100 and a* = b* = 0, m is 1 and XYZ is the white point
      // itself, which with the default white gives RGB 1, 1, 1.
      double m = (l + 16) / 116;
      double x = k.wit[0] * lab_f_terug(m + a / 500);
      double y = k.wit[1] * lab_f_terug(m);
      double z = k.wit[2] * lab_f_terug(m - b / 200);
      uit.r = srgb_gamma(3.2406 * x - 1.5372 * y - 0.4986 * z);
      uit.g = srgb_gamma(-0.9689 * x + 1.8758 * y + 0.0415 * z);
      uit.b = srgb_gamma(0.0557 * x - 0.2040 * y + 1.0570 * z);
      break;
    }
    case KleurRuimte::Index: {
      double v = std::isfinite(c[0]) ? c[0] : 0;
      // Clamped as a double first so that lround and the cast cannot overflow, then to the
      // palette: 2.5 rounds to 3, and -1 becomes 0.
      int i = std::clamp(static_cast<int>(std::lround(std::clamp(v, -1.0, 1e6))), 0, k.hoogste);
      double bc[max_functie_uitgangen] = {};
      int n = k.basis ? std::min(k.basis->n, max_functie_uitgangen) : 0;
      for (int j = 0; j < n; ++j) {
        // Entries lie one after another with n bytes each: green of entry 2 in an RGB base is byte
        // 7. Bytes past the end of a short palette count as 0.
        size_t p = static_cast<size_t>(i) * n + j;
        double byte = p < k.palet.size() ? static_cast<unsigned char>(k.palet[p]) : 0;
        double lo = 0, hi = 1;
        // Spreads the byte over the base's own range: for a Lab base with a* from -100 to 100,
        // byte 51 is a fifth of the way, so -60.
        standaard_decode(*k.basis, j, 8, lo, hi);
        bc[j] = lo + byte / 255.0 * (hi - lo);
      }
      if (k.basis) uit = naar_rgb(*k.basis, bc);
      break;
    }
    case KleurRuimte::Tint: {
      if (k.transform.leeg() || !k.basis) {
        // Without a usable transform: a tint of 1 is full ink.
        double t = 0;
        // The strongest ink decides the grey: tints 0.2 and 0.7 give 0.3.
        for (int i = 0; i < k.n; ++i) t = std::max(t, c01(c[i]));
        uit.r = uit.g = uit.b = 1 - t;
        break;
      }
      double in[max_functie_ingangen];
      for (int i = 0; i < k.n && i < max_functie_ingangen; ++i) in[i] = c01(c[i]);
      // Zeroed because the transform may fill fewer places than the buffer has; outputs beyond the
      // alternate's components are ignored.
      double alt[max_functie_uitgangen] = {};
      k.transform.bereken(in, alt);
      uit = naar_rgb(*k.basis, alt);
      break;
    }
    case KleurRuimte::Patroon:
      if (k.basis) uit = naar_rgb(*k.basis, c);
      break;
  }
  return uit;
}

bool kanaal_bronnen(const KleurRuimte& k, int bron[3]) {
  // One component can feed all three channels whatever lies between, so grey with a profile,
  // indexed spaces and single tints qualify too. RGB with a profile does not, since its matrix
  // mixes the channels.
  if (k.n == 1) {
    bron[0] = bron[1] = bron[2] = 0;
    return true;
  }
  if (k.soort == KleurRuimte::Rgb && k.n == 3 && !k.icc) {
    bron[0] = 0, bron[1] = 1, bron[2] = 2;
    return true;
  }
  // A tint transform: naar_rgb takes each of the alternate's components
  // from one output.
  if (k.soort != KleurRuimte::Tint || k.transform.leeg() || !k.basis || k.basis->icc ||
      (k.basis->soort != KleurRuimte::Grijs && k.basis->soort != KleurRuimte::Rgb))
    return false;
  for (int j = 0; j < 3; ++j) {
    // The mask has one bit per input that this output depends on. A grey alternate has a single
    // component, so output 0 serves all three channels.
    const uint32_t m = k.transform.bronnen(k.basis->soort == KleurRuimte::Rgb ? j : 0);
    // Clears the lowest set bit; anything left means a second input. 0b0100 leaves 0, 0b0101
    // leaves 0b0100.
    if (m & (m - 1)) return false;  // more than one input
    // A constant output has an empty mask and gets input 0, as its value is the same whichever
    // input is used.
    int i = 0;
    while (m && !((m >> i) & 1)) ++i;
    if (i >= k.n) return false;
    bron[j] = i;
  }
  return true;
}

std::vector<double> begin_kleur(const KleurRuimte& k) {
  switch (k.soort) {
    case KleurRuimte::Cmyk: return {0, 0, 0, 1};
    case KleurRuimte::Tint: return std::vector<double>(static_cast<size_t>(k.n), 1.0);
    case KleurRuimte::Lab: return {0, 0, 0};
    // At least one value, so that a pattern without an underlying space (n = 0) does not give an
    // empty vector.
    default: return std::vector<double>(static_cast<size_t>(std::max(k.n, 1)), 0.0);
  }
}

void standaard_decode(const KleurRuimte& k, int component, int bpc, double& dmin, double& dmax) {
  dmin = 0;
  dmax = 1;
  if (k.soort == KleurRuimte::Index) {
    // With 8 bits the range is 0..255, so sample values pass through as palette indices.
    dmax = std::ldexp(1.0, std::clamp(bpc, 1, 16)) - 1;
  } else if (k.soort == KleurRuimte::Lab && component >= 0 && component <= 2) {
    if (component == 0) dmax = 100;
    else {
      // Component 1 takes elements 0 and 1 of ab_bereik, component 2 takes elements 2 and 3.
      dmin = k.ab_bereik[2 * (component - 1)];
      dmax = k.ab_bereik[2 * (component - 1) + 1];
    }
  }
}

}  // namespace pdfmotor
