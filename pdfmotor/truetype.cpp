// TrueType font programs, read with every offset checked.
#include "pdfmotor/truetype.h"

#include <algorithm>
#include <cmath>

#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

namespace {

// The 258 glyph names of the Macintosh order that post table format 2 refers to by number.
const char* const mac_namen[] = {
    ".notdef", ".null", "nonmarkingreturn", "space", "exclam", "quotedbl", "numbersign", "dollar", "percent",
    "ampersand", "quotesingle", "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less",
    "equal", "greater", "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum",
    "underscore", "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r",
    "s", "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde", "Adieresis", "Aring",
    "Ccedilla", "Eacute", "Ntilde", "Odieresis", "Udieresis", "aacute", "agrave", "acircumflex", "adieresis",
    "atilde", "aring", "ccedilla", "eacute", "egrave", "ecircumflex", "edieresis", "iacute", "igrave", "icircumflex",
    "idieresis", "ntilde", "oacute", "ograve", "ocircumflex", "odieresis", "otilde", "uacute", "ugrave",
    "ucircumflex", "udieresis", "dagger", "degree", "cent", "sterling", "section", "bullet", "paragraph",
    "germandbls", "registered", "copyright", "trademark", "acute", "dieresis", "notequal", "AE", "Oslash",
    "infinity", "plusminus", "lessequal", "greaterequal", "yen", "mu", "partialdiff", "summation", "product", "pi",
    "integral", "ordfeminine", "ordmasculine", "Omega", "ae", "oslash", "questiondown", "exclamdown", "logicalnot",
    "radical", "florin", "approxequal", "Delta", "guillemotleft", "guillemotright", "ellipsis", "nonbreakingspace",
    "Agrave", "Atilde", "Otilde", "OE", "oe", "endash", "emdash", "quotedblleft", "quotedblright", "quoteleft",
    "quoteright", "divide", "lozenge", "ydieresis", "Ydieresis", "fraction", "currency", "guilsinglleft",
    "guilsinglright", "fi", "fl", "daggerdbl", "periodcentered", "quotesinglbase", "quotedblbase", "perthousand",
    "Acircumflex", "Ecircumflex", "Aacute", "Edieresis", "Egrave", "Iacute", "Icircumflex", "Idieresis", "Igrave",
    "Oacute", "Ocircumflex", "apple", "Ograve", "Uacute", "Ucircumflex", "Ugrave", "dotlessi", "circumflex", "tilde",
    "macron", "breve", "dotaccent", "ring", "cedilla", "hungarumlaut", "ogonek", "caron", "Lslash", "lslash",
    "Scaron", "scaron", "Zcaron", "zcaron", "brokenbar", "Eth", "eth", "Yacute", "yacute", "Thorn", "thorn", "minus",
    "multiply", "onesuperior", "twosuperior", "threesuperior", "onehalf", "onequarter", "threequarters", "franc",
    "Gbreve", "gbreve", "Idotaccent", "Scedilla", "scedilla", "Cacute", "cacute", "Ccaron", "ccaron", "dcroat"};
// lees_post looks up every number below 258 here and takes higher numbers from the font's own
// names, so one entry too few or too many must stop the build.
static_assert(std::size(mac_namen) == 258);

double f2dot14(uint32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)) / 16384.0; }

}  // namespace

// One pass over the table directory notes where the tables lie. The glyph count is settled next,
// from maxp and loca, because lees_post, which runs last, drops names of glyphs beyond it.
std::optional<TrueType> TrueType::lees(std::string bytes, bool alleen_kaarten) {
  TrueType t;
  t.d_ = std::move(bytes);
  size_t basis = 0;
  // Only the directory is found through basis; the table offsets inside it count from the start of
  // the bytes, in a collection too. Reading the offset at 12 needs the 16 bytes tested here.
  if (t.d_.size() >= 16 && t.d_.compare(0, 4, "ttcf") == 0) basis = t.u32(12);  // the first font of a collection
  if (basis + 12 > t.d_.size()) return std::nullopt;
  uint32_t n = t.u16(basis + 4);
  // The directory must fit as a whole, 16 bytes per record, so the loop below can take each tag
  // straight from the bytes.
  if (basis + 12 + static_cast<size_t>(n) * 16 > t.d_.size()) return std::nullopt;
  size_t cmap = 0, cmap_lengte = 0, post = 0, post_lengte = 0;
  bool head = false, maxp = false;
  for (uint32_t i = 0; i < n; ++i) {
    size_t r = basis + 12 + static_cast<size_t>(i) * 16;
    std::string_view tag(t.d_.data() + r, 4);
    size_t off = t.u32(r + 8), len = t.u32(r + 12);
    if (off > t.d_.size()) continue;
    // Cutting the length keeps off + len within the bytes. tabel() relies on this when it takes
    // its substr.
    len = std::min(len, t.d_.size() - off);
    t.tabellen_.push_back({std::string(tag), {off, len}});
    if (tag == "glyf") t.glyf_ = off, t.glyf_lengte_ = len;
    else if (tag == "loca") t.loca_ = off, t.loca_lengte_ = len;
    else if (tag == "cmap") cmap = off, cmap_lengte = len;
    else if (tag == "post") post = off, post_lengte = len;
    else if (tag == "head" && len >= 54) {
      head = true;
      uint32_t upem = t.u16(off + 18);
      // A value outside 16..16384 is ignored and eenheden_ keeps its default of 1000.
      if (upem >= 16 && upem <= 16384) t.eenheden_ = upem;
      // Zero means loca holds 16-bit halved offsets, anything else 32-bit offsets; glyph_bereik
      // reads loca accordingly.
      t.lange_loca_ = t.u16(off + 50) != 0;
    } else if (tag == "maxp" && len >= 6) {
      maxp = true;
      t.aantal_ = t.u16(off + 4);
    }
  }
  if (!t.glyf_lengte_ || !t.loca_lengte_) {
    if (!alleen_kaarten) return std::nullopt;
    // Outlines elsewhere: maxp alone counts the glyphs.
    t.glyf_lengte_ = t.loca_lengte_ = 0;
    // Without any count, the highest limit lets the character maps and names pass nearly every
    // 16-bit glyph index.
    if (!maxp) t.aantal_ = 65535;
  } else {
    // Fonts in PDF files often lack head or maxp; loca then tells both.
    if (!head) t.lange_loca_ = false;
    // A glyph runs from its own loca entry to the next, so loca has one entry more than there are
    // glyphs: 10 bytes of short entries are 5 entries and thus 4 glyphs.
    uint32_t uit_loca = static_cast<uint32_t>(std::min<size_t>(t.loca_lengte_ / (t.lange_loca_ ? 4 : 2), 65536));
    if (uit_loca > 0) --uit_loca;
    // A maxp count above what loca can hold is lowered to it; a smaller maxp count stands.
    if (!maxp || t.aantal_ > uit_loca) t.aantal_ = uit_loca;
  }
  if (cmap_lengte >= 4) {
    uint32_t m = t.u16(cmap + 2);
    for (uint32_t i = 0; i < m && i < 256; ++i) {
      size_t r = cmap + 4 + static_cast<size_t>(i) * 8;
      if (r + 8 > cmap + cmap_lengte) break;
      // Subtable offsets count from the start of the cmap table, not of the font.
      size_t off = cmap + t.u32(r + 4);
      // Only the start of the subtable is tested here. zoek_in tests the larger arrays itself, and
      // u8 returns 0 past the end of the bytes.
      if (off + 4 > t.d_.size()) continue;
      t.subs_.push_back({static_cast<uint16_t>(t.u16(r)), static_cast<uint16_t>(t.u16(r + 2)), off});
    }
  }
  if (post_lengte >= 32) t.lees_post(post, post_lengte);
  return t;
}

// Fills namen_ from a format 2 table: a count, one name number per glyph, then the font's own
// names, each as a length byte followed by its characters. Other formats leave namen_ empty, and
// glyph_voor_naam then answers 0.
void TrueType::lees_post(size_t offset, size_t lengte) {
  if (u32(offset) != 0x00020000) return;
  uint32_t n = u16(offset + 32);
  size_t index = offset + 34;
  size_t namen = index + static_cast<size_t>(n) * 2;
  size_t eind = offset + lengte;
  if (namen > eind) return;
  std::vector<std::string> eigen;
  for (size_t p = namen; p < eind && eigen.size() < 65536;) {
    size_t len = u8(p);
    // A name that runs past the table ends the list, but the names read before it stay usable.
    if (p + 1 + len > eind) break;
    eigen.emplace_back(d_.data() + p + 1, len);
    // The step covers the length byte as well: a name of 3 characters moves p by 4.
    p += 1 + len;
  }
  for (uint32_t g = 0; g < n && g < aantal_; ++g) {
    uint32_t i = u16(index + static_cast<size_t>(g) * 2);
    std::string naam;
    // Numbers from 258 on count into the font's own names, so 260 is eigen[2]. A number past that
    // list leaves naam empty and the glyph gets no entry.
    if (i < 258) naam = mac_namen[i];
    else if (i - 258 < eigen.size()) naam = eigen[i - 258];
    if (!naam.empty()) namen_.emplace(std::move(naam), g);  // the first glyph of a name wins
  }
}

bool TrueType::heeft_cmap(uint16_t platform, uint16_t codering) const {
  return std::any_of(subs_.begin(), subs_.end(),
                     [&](const Sub& s) { return s.platform == platform && s.codering == codering; });
}

uint32_t TrueType::glyph_voor(uint16_t platform, uint16_t codering, uint32_t code) const {
  for (const auto& s : subs_)
    if (s.platform == platform && s.codering == codering) {
      uint32_t g = zoek_in(s.offset, code);
      // A 0 from one subtable lets the search go on to a later one with the same platform and
      // encoding. A glyph beyond the font's count ends it with 0.
      if (g) return g < aantal_ ? g : 0;
    }
  return 0;
}

// Looks a code up in the subtable at p, by its format; unsupported formats give 0. Apart from
// format 12 the result is not held against aantal_, which glyph_voor does afterwards.
uint32_t TrueType::zoek_in(size_t p, uint32_t code) const {
  switch (u16(p)) {
    case 0:
      return code < 256 ? u8(p + 6 + code) : 0;
    case 4: {
      // The field holds twice the number of segments, which is also the size in bytes of each of
      // the four parallel arrays. The extra 2 in begin skips a padding word after the end codes.
      uint32_t segx2 = u16(p + 6);
      if (code > 0xFFFF || segx2 == 0) return 0;
      size_t eind = p + 14, begin = eind + segx2 + 2, delta = begin + segx2, bereik = delta + segx2;
      if (bereik + segx2 > d_.size()) return 0;
      // Binary search over the segments' end codes.
      uint32_t lo = 0, hi = segx2 / 2;
      // Finds the first segment whose end code is not below the code; this relies on end codes in
      // ascending order.
      while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        if (u16(eind + 2 * mid) < code) lo = mid + 1;
        else hi = mid;
      }
      if (lo >= segx2 / 2) return 0;
      size_t i = 2 * static_cast<size_t>(lo);
      uint32_t start = u16(begin + i);
      // The code lies in the gap between two segments.
      if (code < start) return 0;
      uint32_t r = u16(bereik + i);
      uint32_t d = u16(delta + i);
      // The delta works modulo 65536, which allows negative shifts: code 0x41 with delta 0xFFE3
      // gives 0x10024, cut to glyph 0x24.
      if (r == 0) return (code + d) & 0xFFFF;
      // The range offset counts from the position of its own entry, hence bereik + i. Each code
      // takes two bytes, so the fourth code of a segment lies 6 bytes further.
      size_t q = bereik + i + r + 2 * static_cast<size_t>(code - start);
      uint32_t g = u16(q);
      // A stored 0 means no glyph and must stay 0; adding the delta would turn it into a real
      // glyph index.
      return g ? (g + d) & 0xFFFF : 0;
    }
    case 6: {
      uint32_t eerste = u16(p + 6), n = u16(p + 8);
      // The first test must come first, since the unsigned subtraction would wrap for a code below
      // eerste.
      if (code < eerste || code - eerste >= n) return 0;
      return u16(p + 10 + 2 * static_cast<size_t>(code - eerste));
    }
    case 12: {
      uint32_t n = u32(p + 12);
      // Each group is 12 bytes: first code, last code and the glyph of the first code. All groups
      // must lie in the font before the search starts.
      if (p + 16 + static_cast<size_t>(n) * 12 > d_.size()) return 0;
      uint32_t lo = 0, hi = n;
      while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        size_t r = p + 16 + static_cast<size_t>(mid) * 12;
        if (u32(r + 4) < code) lo = mid + 1;
        else hi = mid;
      }
      if (lo >= n) return 0;
      size_t r = p + 16 + static_cast<size_t>(lo) * 12;
      uint32_t start = u32(r);
      if (code < start) return 0;
      // Summed in 64 bits so that a large start glyph cannot wrap round to a small, seemingly
      // valid index.
      uint64_t g = static_cast<uint64_t>(u32(r + 8)) + (code - start);
      return g < aantal_ ? static_cast<uint32_t>(g) : 0;
    }
    default:
      return 0;
  }
}

uint32_t TrueType::glyph_voor_naam(std::string_view naam) const {
  auto it = namen_.find(std::string(naam));
  return it == namen_.end() ? 0 : it->second;
}

// Gives the glyph's range as positions in d_. An empty range also succeeds, with begin equal to
// eind; omtrek_in takes that as a glyph without outline.
bool TrueType::glyph_bereik(uint32_t glyph, size_t& begin, size_t& eind) const {
  if (glyph >= aantal_) return false;
  size_t a, b;
  if (lange_loca_) {
    // Both the glyph's own entry and the next must lie in loca, hence the + 2.
    if (loca_ + 4 * (static_cast<size_t>(glyph) + 2) > loca_ + loca_lengte_) return false;
    a = u32(loca_ + 4 * static_cast<size_t>(glyph));
    b = u32(loca_ + 4 * static_cast<size_t>(glyph) + 4);
  } else {
    if (loca_ + 2 * (static_cast<size_t>(glyph) + 2) > loca_ + loca_lengte_) return false;
    // Short entries store half the offset: 150 stands for byte 300 of glyf.
    a = 2 * static_cast<size_t>(u16(loca_ + 2 * static_cast<size_t>(glyph)));
    b = 2 * static_cast<size_t>(u16(loca_ + 2 * static_cast<size_t>(glyph) + 2));
  }
  if (b < a || b > glyf_lengte_) return false;
  begin = glyf_ + a;
  eind = glyf_ + b;
  return true;
}

// The view points into d_, so it is valid only as long as this object keeps its bytes. With a
// repeated tag the first record counts.
std::string_view TrueType::tabel(std::string_view tag) const {
  for (const auto& [naam, plek] : tabellen_)
    if (naam == tag) return std::string_view(d_).substr(plek.first, plek.second);
  return {};
}

std::string_view TrueType::glyph_bytes(uint32_t glyph) const {
  size_t begin = 0, eind = 0;
  if (!glyf_lengte_ || !glyph_bereik(glyph, begin, eind)) return {};
  return std::string_view(d_).substr(begin, eind - begin);
}

uint32_t TrueType::voortgang(uint32_t glyph) const {
  std::string_view hhea = tabel("hhea"), hmtx = tabel("hmtx");
  if (hhea.size() < 36 || hmtx.size() < 4) return 0;
  auto u16_van = [](std::string_view s, size_t p) -> uint32_t {
    return p + 1 < s.size() ? (static_cast<uint32_t>(static_cast<unsigned char>(s[p])) << 8) |
                                  static_cast<unsigned char>(s[p + 1])
                            : 0;
  };
  // The count from hhea is cut to the 4-byte metrics that hmtx really holds. With 3 metrics, glyph
  // 10 takes index 2 and reads its advance at byte 8.
  size_t metrieken = std::min<size_t>(u16_van(hhea, 34), hmtx.size() / 4);
  if (metrieken == 0) return 0;
  // Glyphs past the last metric share its advance.
  size_t i = std::min<size_t>(glyph, metrieken - 1);
  return u16_van(hmtx, 4 * i);
}

// Pieces are added to uit while the glyph is being read, so a failure halfway has to empty it
// again. punten is one counter for the whole tree of components.
bool TrueType::omtrek(uint32_t glyph, std::vector<PadDeel>& uit) const {
  uit.clear();
  size_t punten = 0;
  std::vector<std::pair<double, double>> ruw;
  if (!omtrek_in(glyph, Matrix{}, 0, punten, uit, ruw)) {
    uit.clear();
    return false;
  }
  return true;
}

// Appends to uit and ruw without clearing them, because components placed by offsets write into
// the lists of their parent. m takes the glyph's own units to those of the outermost glyph.
bool TrueType::omtrek_in(uint32_t glyph, const Matrix& m, int diepte, size_t& punten, std::vector<PadDeel>& uit,
                         std::vector<std::pair<double, double>>& ruw) const {
  size_t p, eind;
  // The depth limit also ends a composite that contains itself.
  if (diepte > max_samengesteld_diepte || !glyph_bereik(glyph, p, eind)) return false;
  if (p == eind) return true;  // a glyph without an outline, such as the space
  if (eind - p < 10) return false;
  int contouren = static_cast<int16_t>(static_cast<uint16_t>(u16(p)));
  if (contouren < 0) {
    // Composite: components placed by offsets, or by matching a point of
    // the glyph so far with a point of the component.
    size_t q = p + 10;
    // Point numbers for matching count from this glyph's first point, while ruw may already hold
    // points of the glyph around it.
    size_t eigen_begin = ruw.size();
    for (int n = 0; n < 1024; ++n) {
      if (q + 4 > eind) return false;
      uint32_t vlag = u16(q), deel = u16(q + 2);
      q += 4;
      if (++punten > max_glyph_punten) return false;  // components count too: nesting multiplies them
      double dx, dy;
      uint32_t ouder_punt, kind_punt;
      // Bit 1 chooses words over bytes for the two arguments. They are read both as signed offsets
      // and as unsigned point numbers; bit 2 decides which reading counts.
      if (vlag & 1) {
        if (q + 4 > eind) return false;
        dx = static_cast<int16_t>(static_cast<uint16_t>(u16(q)));
        dy = static_cast<int16_t>(static_cast<uint16_t>(u16(q + 2)));
        ouder_punt = u16(q), kind_punt = u16(q + 2);
        q += 4;
      } else {
        if (q + 2 > eind) return false;
        dx = static_cast<int8_t>(static_cast<uint8_t>(u8(q)));
        dy = static_cast<int8_t>(static_cast<uint8_t>(u8(q + 1)));
        ouder_punt = u8(q), kind_punt = u8(q + 1);
        q += 2;
      }
      bool punten_passen = !(vlag & 2);
      if (punten_passen) dx = dy = 0;
      Matrix t{1, 0, 0, 1, dx, dy};
      // One scale for both axes, one for each axis, or a full 2x2 matrix. Without these bits the
      // component keeps its size.
      if (vlag & 8) {
        if (q + 2 > eind) return false;
        t.a = t.d = f2dot14(u16(q));
        q += 2;
      } else if (vlag & 0x40) {
        if (q + 4 > eind) return false;
        t.a = f2dot14(u16(q));
        t.d = f2dot14(u16(q + 2));
        q += 4;
      } else if (vlag & 0x80) {
        if (q + 8 > eind) return false;
        t.a = f2dot14(u16(q));
        t.b = f2dot14(u16(q + 2));
        t.c = f2dot14(u16(q + 4));
        t.d = f2dot14(u16(q + 6));
        q += 8;
      }
      if (!punten_passen) {
        if (!omtrek_in(deel, t.maal(m), diepte + 1, punten, uit, ruw)) return false;
      } else {
        // Drawn apart first, then moved so that its point meets the glyph's.
        std::vector<PadDeel> kind;
        std::vector<std::pair<double, double>> kind_ruw;
        if (!omtrek_in(deel, t.maal(m), diepte + 1, punten, kind, kind_ruw)) return false;
        if (eigen_begin + ouder_punt >= ruw.size() || kind_punt >= kind_ruw.size()) return false;
        // Both points have already been through the matrices, so the shift is a plain difference:
        // a parent point at (300, 700) and a component point at (100, 50) move the component by
        // (200, 650).
        double vx = ruw[eigen_begin + ouder_punt].first - kind_ruw[kind_punt].first;
        double vy = ruw[eigen_begin + ouder_punt].second - kind_ruw[kind_punt].second;
        for (auto& d : kind)
          for (int i = 0; i < 3; ++i) d.x[i] += vx, d.y[i] += vy;
        // The points move along with the pieces, since a later component may be matched to one of
        // them.
        for (auto& [x, y] : kind_ruw) x += vx, y += vy;
        uit.insert(uit.end(), kind.begin(), kind.end());
        ruw.insert(ruw.end(), kind_ruw.begin(), kind_ruw.end());
      }
      // Bit 0x20 announces another component. A list that still goes on after 1024 of them counts
      // as damaged.
      if (!(vlag & 0x20)) return true;
    }
    return false;
  }
  size_t eindpunten = p + 10;
  if (eindpunten + 2 * static_cast<size_t>(contouren) + 2 > eind) return false;
  if (contouren == 0) return true;
  // The last contour's end point is the highest point number: end points 3 and 7 make 8 points.
  size_t n = static_cast<size_t>(u16(eindpunten + 2 * (static_cast<size_t>(contouren) - 1))) + 1;
  punten += n;
  if (punten > max_glyph_punten) return false;
  size_t instr = eindpunten + 2 * static_cast<size_t>(contouren);
  // Skips the hinting instructions and their length word; the flags follow directly.
  size_t q = instr + 2 + u16(instr);
  // Flags, then x, then y.
  std::vector<uint8_t> vlaggen(n);
  for (size_t i = 0; i < n;) {
    if (q >= eind) return false;
    uint8_t v = static_cast<uint8_t>(u8(q++));
    vlaggen[i++] = v;
    // Bit 8 means the next byte tells how many more times the flag applies: a count of 3 fills
    // four entries. Repeats past the last point are dropped.
    if (v & 8) {
      if (q >= eind) return false;
      size_t herhaal = u8(q++);
      for (size_t k = 0; k < herhaal && i < n; ++k) vlaggen[i++] = v;
    }
  }
  std::vector<double> xs(n), ys(n);
  // All x values come before all y values, each stored as a difference from the previous point, so
  // w keeps the running sum and restarts at 0 for y.
  for (int as = 0; as < 2; ++as) {
    uint8_t kort = as == 0 ? 2 : 4, zelfde = as == 0 ? 16 : 32;
    auto& v = as == 0 ? xs : ys;
    int32_t w = 0;
    for (size_t i = 0; i < n; ++i) {
      // With the short bit set, one byte follows and the other bit gives its sign. Without it,
      // that other bit means an unchanged coordinate with no bytes at all, and otherwise a signed
      // 16-bit difference follows.
      if (vlaggen[i] & kort) {
        if (q >= eind) return false;
        int32_t d = static_cast<int32_t>(u8(q++));
        w += (vlaggen[i] & zelfde) ? d : -d;
      } else if (!(vlaggen[i] & zelfde)) {
        if (q + 2 > eind) return false;
        w += static_cast<int16_t>(static_cast<uint16_t>(u16(q)));
        q += 2;
      }
      v[i] = w;
    }
  }
  auto zet = [&](double x, double y, double& ux, double& uy) { m.pas_toe(x, y, ux, uy); };
  for (size_t i = 0; i < n; ++i) {
    double x, y;
    zet(xs[i], ys[i], x, y);
    // Every point goes in, off-curve ones too, before any contour is drawn: point matching uses
    // this numbering.
    ruw.emplace_back(x, y);
  }
  size_t begin = 0;
  for (int c = 0; c < contouren; ++c) {
    size_t laatste = u16(eindpunten + 2 * static_cast<size_t>(c));
    // End points must rise from contour to contour, which keeps k at 1 or more for the modulo
    // below.
    if (laatste < begin || laatste >= n) return false;
    size_t k = laatste - begin + 1;
    auto punt = [&](size_t i) -> std::pair<double, double> { return {xs[begin + i % k], ys[begin + i % k]}; };
    auto aan = [&](size_t i) { return (vlaggen[begin + i % k] & 1) != 0; };
    // Start at an on-curve point, or between two off-curve points.
    size_t eerste = 0;
    while (eerste < k && !aan(eerste)) ++eerste;
    std::pair<double, double> start;
    // With no point on the curve, the start is the middle of points 0 and 1; the walk then runs
    // from point 1 round to point 0.
    if (eerste == k) {
      eerste = 0;
      auto a = punt(0), b = punt(1);
      start = {(a.first + b.first) / 2, (a.second + b.second) / 2};
    } else {
      start = punt(eerste);
    }
    PadDeel naar{PadDeel::Naar, {}, {}};
    zet(start.first, start.second, naar.x[0], naar.y[0]);
    uit.push_back(naar);
    auto huidig = start;
    std::optional<std::pair<double, double>> controle;
    // Each cubic control point lies two thirds of the way from an end of the curve to the
    // quadratic control point. From (0,0) by (30,60) to (60,0) this gives (20,40) and (40,40).
    auto kwadratisch = [&](std::pair<double, double> c, std::pair<double, double> e) {
      PadDeel b{PadDeel::Bezier, {}, {}};
      zet(huidig.first + 2.0 / 3 * (c.first - huidig.first), huidig.second + 2.0 / 3 * (c.second - huidig.second),
          b.x[0], b.y[0]);
      zet(e.first + 2.0 / 3 * (c.first - e.first), e.second + 2.0 / 3 * (c.second - e.second), b.x[1], b.y[1]);
      zet(e.first, e.second, b.x[2], b.y[2]);
      uit.push_back(b);
      huidig = e;
    };
    // Runs up to and including k, so the last point visited is the first one again and the contour
    // returns to its start.
    for (size_t j = 1; j <= k; ++j) {
      size_t i = eerste + j;
      auto pt = punt(i);
      if (aan(i)) {
        if (controle) kwadratisch(*controle, pt);
        else {
          PadDeel l{PadDeel::Lijn, {}, {}};
          zet(pt.first, pt.second, l.x[0], l.y[0]);
          uit.push_back(l);
          huidig = pt;
        }
        controle.reset();
      } else {
        // Between two successive off-curve points lies an implied point on the curve, halfway:
        // (0,100) and (100,100) give (50,100).
        if (controle) kwadratisch(*controle, {(controle->first + pt.first) / 2, (controle->second + pt.second) / 2});
        controle = pt;
      }
    }
    // Only a contour without on-curve points still has a control point waiting here, as any other
    // ends on its on-curve start.
    if (controle) kwadratisch(*controle, start);
    uit.push_back({PadDeel::Sluit, {}, {}});
    begin = laatste + 1;
  }
  return true;
}

}  // namespace pdfmotor
