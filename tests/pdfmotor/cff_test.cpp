// Compact font programs: plain and CID-keyed fonts built here operator by
// operator, their charsets, encodings and FDSelect, the Type 2 operators with
// subroutines and accents, and damaged or hostile programs that must give a
// missing glyph, never a crash or a hang; then the same drawn on a page.
#include "pdfmotor/cff.h"

#include <gtest/gtest.h>

#include <map>
#include <variant>

#include "pdfmotor/inhoud.h"
#include "pdfmotor/lettervormen.h"
#include "pdfmotor/objecten.h"
#include "tests/pdfmotor/beeld_hulp.h"
#include "tests/pdfmotor/hulp.h"
#include "tests/pdfmotor/omtrek_hulp.h"
#include "tests/pdfmotor/ttf_bouwer.h"

using namespace pdfmotor;
using namespace pdfmotor_test;

namespace {

// A Type 2 charstring from numbers and operator names; "masker" is one
// byte of a hint mask.
std::string cs(std::initializer_list<std::variant<int, const char*>> delen) {
  static const std::map<std::string, std::string> ops = {
      {"hstem", "\x01"},       {"vstem", "\x03"},        {"vmoveto", "\x04"},      {"rlineto", "\x05"},
      {"hlineto", "\x06"},     {"vlineto", "\x07"},      {"rrcurveto", "\x08"},    {"callsubr", "\x0A"},
      {"return", "\x0B"},      {"endchar", "\x0E"},      {"hstemhm", "\x12"},      {"hintmask", "\x13"},
      {"rmoveto", "\x15"},     {"hmoveto", "\x16"},      {"rcurveline", "\x18"},   {"rlinecurve", "\x19"},
      {"vvcurveto", "\x1A"},   {"hhcurveto", "\x1B"},    {"callgsubr", "\x1D"},    {"vhcurveto", "\x1E"},
      {"hvcurveto", "\x1F"},   {"flex", "\x0C\x23"},     {"hflex", "\x0C\x22"},    {"hflex1", "\x0C\x24"},
      {"flex1", "\x0C\x25"},   {"add", "\x0C\x0A"},      {"masker", "\xFF"},       {"dup", "\x0C\x1B"}};
  std::string s;
  for (const auto& d : delen) {
    if (std::holds_alternative<const char*>(d)) {
      s += ops.at(std::get<const char*>(d));
      continue;
    }
    int v = std::get<int>(d);
    if (v >= -107 && v <= 107) s += static_cast<char>(v + 139);
    else if (v >= 108 && v <= 1131) s += static_cast<char>((v - 108) / 256 + 247), s += static_cast<char>((v - 108) % 256);
    else if (v <= -108 && v >= -1131)
      s += static_cast<char>((-v - 108) / 256 + 251), s += static_cast<char>((-v - 108) % 256);
    else s += '\x1C', be16(s, static_cast<uint16_t>(v));
  }
  return s;
}

std::string index(const std::vector<std::string>& stukken) {
  std::string s;
  be16(s, static_cast<uint32_t>(stukken.size()));
  if (stukken.empty()) return s;
  s += '\x04';
  uint32_t o = 1;
  be32(s, o);
  for (const auto& st : stukken) be32(s, o += static_cast<uint32_t>(st.size()));
  for (const auto& st : stukken) s += st;
  return s;
}

// A DICT operand of fixed width, so offsets can be filled in afterwards.
std::string int5(int v) {
  std::string s = "\x1D";
  be32(s, static_cast<uint32_t>(v));
  return s;
}
std::string op(int o) { return o >= 1200 ? std::string{'\x0C', static_cast<char>(o - 1200)} : std::string(1, static_cast<char>(o)); }

struct Proeffont {
  std::vector<std::string> glyphs;     // charstrings, glyph 0 first
  std::vector<uint16_t> charset;       // SID or CID of glyphs 1...
  std::vector<std::string> strings;    // own strings (SID 391...)
  std::vector<std::string> globaal;    // global subroutines
  std::vector<std::vector<std::string>> lokaal = {{}};  // local subroutines per part
  std::string codering;                // own encoding, empty for the standard one
  bool cid = false;
  std::vector<std::pair<uint16_t, uint8_t>> fdselect;  // format 3 ranges
  std::vector<std::string> fd_extra;                   // more of each part's DICT

  std::string bouw() const {
    // Everything after the top DICT, with offsets from the font's start once
    // the top DICT's size is known (its operands are all five bytes).
    auto top_dict = [&](int charset_o, int codering_o, int tekens_o, int prive_grootte, int prive_o, int fdarray_o,
                        int fdselect_o) {
      std::string d;
      if (cid) d += int5(391) + int5(392) + int5(0) + op(1230);
      d += int5(charset_o) + op(15);
      if (!cid) d += int5(codering_o) + op(16);
      d += int5(tekens_o) + op(17);
      if (cid) d += int5(fdarray_o) + op(1236) + int5(fdselect_o) + op(1237);
      else d += int5(prive_grootte) + int5(prive_o) + op(18);
      return d;
    };
    auto strs = strings;
    if (cid) strs.insert(strs.begin(), {"Adobe", "Identity"});
    std::string kop = std::string("\x01\x00\x04\x04", 4) + index({"Proef"});
    std::string rest_kop = index(strs) + index(globaal);
    size_t top_grootte = index({top_dict(0, 0, 0, 0, 0, 0, 0)}).size();
    size_t p = kop.size() + top_grootte + rest_kop.size();
    std::string staart;
    int charset_o = static_cast<int>(p + staart.size());
    staart += '\x00';
    for (uint16_t s : charset) be16(staart, s);
    int codering_o = 0;
    if (!codering.empty()) codering_o = static_cast<int>(p + staart.size()), staart += codering;
    int fdselect_o = static_cast<int>(p + staart.size());
    if (cid) {
      staart += '\x03';
      be16(staart, static_cast<uint32_t>(fdselect.size()));
      for (auto [eerste, deel] : fdselect) be16(staart, eerste), staart += static_cast<char>(deel);
      be16(staart, static_cast<uint32_t>(glyphs.size()));
    }
    int tekens_o = static_cast<int>(p + staart.size());
    staart += index(glyphs);
    // Private DICTs, each followed by its local subroutines.
    std::vector<std::pair<int, int>> prive;
    for (const auto& subrs : lokaal) {
      std::string pd = subrs.empty() ? std::string() : int5(0) + op(19);
      int o = static_cast<int>(p + staart.size());
      if (!subrs.empty()) pd = int5(static_cast<int>(pd.size())) + op(19);
      staart += pd;
      if (!subrs.empty()) staart += index(subrs);
      prive.emplace_back(static_cast<int>(pd.size()), o);
    }
    int fdarray_o = static_cast<int>(p + staart.size());
    if (cid) {
      std::vector<std::string> fds;
      for (size_t i = 0; i < prive.size(); ++i)
        fds.push_back((i < fd_extra.size() ? fd_extra[i] : "") + int5(prive[i].first) + int5(prive[i].second) + op(18));
      staart += index(fds);
    }
    std::string top = index({top_dict(charset_o, codering_o, tekens_o, prive[0].first, prive[0].second, fdarray_o,
                                      fdselect_o)});
    return kop + top + rest_kop + staart;
  }
};

// A plain font: .notdef, A (a square with width, hints, a hint mask, a local
// and a global subroutine), acute, Aacute as an accented endchar, a glyph of
// every curve operator, and hostile glyphs under their own names.
Proeffont plain_font() {
  Proeffont f;
  f.strings = {"krommen", "lus", "vloed", "weg", "dubbel", "dupvloed"};
  f.globaal = {cs({0, 600, "rlineto", "return"})};  // bias 107: called as -107
  f.lokaal = {{cs({400, 0, "rlineto", "return"}), cs({-106, "callsubr", "return"})}};
  f.glyphs = {
      cs({"endchar"}),
      // width 500, two stems, a mask byte that looks like a number, then the square.
      cs({500, 0, 10, 590, 10, "hstemhm", "hintmask", "masker", 50, 0, "rmoveto", -107, "callsubr", -107,
          "callgsubr", -400, 0, "rlineto", "endchar"}),
      cs({0, 700, "rmoveto", 100, "hlineto", 100, "vlineto", -100, "hlineto", "endchar"}),
      // endchar adx ady bchar achar: A (65) with acute (194) moved by (150, 20).
      cs({150, 20, 65, 194, "endchar"}),
      // Each curve operator once, ending where it began's box allows checking.
      cs({0, 0, "rmoveto", 10, 20, 30, 40, 50, 60, "rrcurveto", 10, 10, 10, 10, "hhcurveto", 10, 10, 10, 10,
          "vvcurveto", 10, 10, 10, 10, 10, "hvcurveto", 10, 10, 10, 10, 10, "vhcurveto", 10, 10, 10, 10, 10, 10, 5,
          5, "rcurveline", 5, 5, 10, 10, 10, 10, 10, 10, "rlinecurve", 10, 0, 10, 10, 10, 0, 10, 0, 10, -10, 10, 0,
          50, "flex", 10, 10, 5, 10, 10, -10, 10, "hflex", 10, 5, 10, 5, 10, 10, 10, -5, 10, "hflex1", 10, 5, 10, 5,
          10, 0, 10, 0, 10, -5, 10, "flex1", "endchar"}),
      // Hostile: a subroutine that calls itself, an operand flood, a
      // subroutine that is not there, an accent on a base the font lacks,
      // and dup without end.
      cs({0, 0, "rmoveto", -106, "callsubr", "endchar"}),
      cs({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
          30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
          57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83,
          84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, "rrcurveto", "endchar"}),
      cs({0, 0, "rmoveto", 50, "callsubr", "endchar"}),
      cs({0, 0, 225, 194, "endchar"}),
      cs({1, "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup",
          "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup",
          "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup",
          "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup",
          "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup",
          "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup", "dup",
          "dup", "dup", "dup", "dup", "dup", "dup", "endchar"}),
  };
  // A, acute, Aacute (standard strings), then our own names.
  f.charset = {34, 125, 171, 391, 392, 393, 394, 395, 396};
  // Own encoding, format 0: codes of glyphs 1..3, and a supplement: code 200 is acute too.
  f.codering = std::string("\x80\x03\x41\xC2\xC3\x01\xC8\x00\x7D", 9);
  return f;
}

TEST(PdfmotorCff, NamenCoderingEnOmtrekken) {
  std::string bytes = plain_font().bouw();
  auto f = Cff::lees(bytes);
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->cid_sleutel());
  EXPECT_EQ(f->aantal_glyphs(), 10u);
  EXPECT_DOUBLE_EQ(f->lettermatrix().a, 0.001);
  struct Naam {
    const char* naam;
    uint32_t glyph;
  };
  for (auto [naam, glyph] : {Naam{"A", 1}, Naam{"acute", 2}, Naam{"Aacute", 3}, Naam{"krommen", 4}, Naam{"B", 0}})
    EXPECT_EQ(f->glyph_voor_naam(naam), glyph) << naam;
  EXPECT_TRUE(f->heeft_eigen_codering());
  EXPECT_EQ(f->glyph_voor_code(0x41), 1u);
  EXPECT_EQ(f->glyph_voor_code(0xC2), 2u);
  EXPECT_EQ(f->glyph_voor_code(0xC3), 3u);
  EXPECT_EQ(f->glyph_voor_code(200), 2u);  // the supplement
  EXPECT_EQ(f->glyph_voor_code(66), 0u);

  // The square: width, hints and the mask byte skipped; local and global
  // subroutines with their bias.
  std::vector<PadDeel> pad;
  ASSERT_TRUE(f->omtrek(1, pad));
  Rechthoek r = pdfmotor::pad_doos(pad);
  EXPECT_EQ(r.links, 50);
  EXPECT_EQ(r.rechts, 450);
  EXPECT_EQ(r.onder, 0);
  EXPECT_EQ(r.boven, 600);
  EXPECT_EQ(tel(pad, PadDeel::Naar), 1);
  EXPECT_EQ(tel(pad, PadDeel::Lijn), 3);

  // The accented glyph: the square and the accent moved by (150, 20).
  ASSERT_TRUE(f->omtrek(3, pad));
  r = pdfmotor::pad_doos(pad);
  EXPECT_EQ(tel(pad, PadDeel::Naar), 2);
  EXPECT_EQ(r.links, 50);
  EXPECT_EQ(r.rechts, 450);
  EXPECT_EQ(r.boven, 820);

  // Every curve operator: the curves each draws, and where the pen ends.
  ASSERT_TRUE(f->omtrek(4, pad));
  EXPECT_EQ(tel(pad, PadDeel::Bezier), 1 + 1 + 1 + 1 + 1 + 1 + 1 + 2 + 2 + 2 + 2);
  EXPECT_EQ(tel(pad, PadDeel::Lijn), 2);
  const PadDeel* laatste = nullptr;
  for (const auto& d : pad)
    if (d.soort == PadDeel::Bezier) laatste = &d;
  ASSERT_TRUE(laatste);
  // hflex1 and flex1 each end at the height they began at.
  ASSERT_EQ(pad.back().soort, PadDeel::Sluit);
  size_t n = pad.size();
  EXPECT_NEAR(pad[n - 4].y[2], pad[n - 6].y[2], 1e-9);
  EXPECT_NEAR(laatste->y[2], pad[n - 4].y[2], 1e-9);
  EXPECT_EQ(laatste, &pad[n - 2]);
}

TEST(PdfmotorCff, VijandigeGlyphsZijnLeeg) {
  auto f = Cff::lees(plain_font().bouw());
  ASSERT_TRUE(f);
  std::vector<PadDeel> pad;
  for (const char* naam : {"lus", "vloed", "weg", "dubbel", "dupvloed"}) {
    uint32_t g = f->glyph_voor_naam(naam);
    ASSERT_NE(g, 0u) << naam;
    EXPECT_FALSE(f->omtrek(g, pad)) << naam;
    EXPECT_TRUE(pad.empty()) << naam;
  }
  EXPECT_FALSE(f->omtrek(10, pad));
  EXPECT_FALSE(f->omtrek(0xFFFFFFFF, pad));
}

TEST(PdfmotorCff, AfgekaptOfBeschadigdNooitEenCrash) {
  // Every prefix of the font, and every byte in turn set to 0xFF: reading
  // may fail, drawing may give nothing, but both end.
  std::string bytes = plain_font().bouw();
  std::vector<PadDeel> pad;
  for (size_t n = 0; n < bytes.size(); ++n) {
    auto f = Cff::lees(bytes.substr(0, n));
    if (f)
      for (uint32_t g = 0; g < f->aantal_glyphs(); ++g) f->omtrek(g, pad);
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::string b = bytes;
    b[i] = '\xFF';
    auto f = Cff::lees(b);
    if (f)
      for (uint32_t g = 0; g < f->aantal_glyphs(); ++g) f->omtrek(g, pad);
  }
  EXPECT_FALSE(Cff::lees(""));
  EXPECT_FALSE(Cff::lees(std::string("\x02\x00\x04\x04", 4)));
}

Proeffont cid_font() {
  // Two parts: glyphs 1 and 2 in part 0, glyph 3 in part 1, each part with
  // its own local subroutine 0 (called as -107) drawing a different square.
  // Part 0 repeats the font's thousandth as its matrix (not applied twice);
  // part 1 doubles its glyphs.
  Proeffont f;
  f.cid = true;
  f.lokaal = {{cs({100, 0, "rlineto", 0, 100, "rlineto", -100, 0, "rlineto", "return"})},
              {cs({300, 0, "rlineto", 0, 300, "rlineto", -300, 0, "rlineto", "return"})}};
  std::string teken = cs({0, 0, "rmoveto", -107, "callsubr", "endchar"});
  f.glyphs = {cs({"endchar"}), teken, teken, teken};
  f.charset = {17, 1000, 40000};  // CIDs
  f.fdselect = {{0, 0}, {3, 1}};
  const std::string duizendste("\x1E\x0A\x00\x1F", 4), nul = int5(0);
  f.fd_extra = {duizendste + nul + nul + duizendste + nul + nul + op(1207), int5(2) + nul + nul + int5(2) + nul + nul + op(1207)};
  return f;
}

TEST(PdfmotorCff, CidSleutelMetDelen) {
  auto f = Cff::lees(cid_font().bouw());
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->cid_sleutel());
  struct Geval {
    uint32_t cid, glyph;
    double breedte;  // of the square, from the part's subroutine
  };
  for (auto g : {Geval{17, 1, 100}, Geval{1000, 2, 100}, Geval{40000, 3, 600}, Geval{18, 0, 0}}) {
    EXPECT_EQ(f->glyph_voor_cid(g.cid), g.glyph) << g.cid;
    std::vector<PadDeel> pad;
    if (!g.glyph) continue;
    ASSERT_TRUE(f->omtrek(g.glyph, pad)) << g.cid;
    EXPECT_EQ(pdfmotor::pad_doos(pad).rechts, g.breedte) << g.cid;
  }
}

// The OpenType wrapper of a compact program: a table directory with 'CFF '.
std::string opentype(const std::string& cff) {
  std::string s = "OTTO";
  be16(s, 1), be16(s, 16), be16(s, 0), be16(s, 0);
  s += "CFF ";
  be32(s, 0), be32(s, 28), be32(s, static_cast<uint32_t>(cff.size()));
  return s + cff;
}

TEST(PdfmotorCff, GetekendAlsEenvoudigSamengesteldEnOpenType) {
  std::string plat = plain_font().bouw(), cid = cid_font().bouw();
  struct Geval {
    const char* naam;
    std::string lettertype, programma, subtype, tekst;
    int x0, x1;  // the inked columns expected (the square's width at 100 points)
  };
  const std::string eenvoudig = "<< /Type /Font /Subtype /Type1 /BaseFont /Proef /FontDescriptor 6 0 R >>";
  const std::string samengesteld =
      "<< /Type /Font /Subtype /Type0 /BaseFont /Proef /Encoding /Identity-H /DescendantFonts [<< /Type /Font "
      "/Subtype /CIDFontType0 /BaseFont /Proef /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement "
      "0 >> /FontDescriptor 6 0 R >>] >>";
  const Geval gevallen[] = {
      {"Type1C, eigen codering", eenvoudig, plat, "/Type1C", "(A)", 25, 65},
      {"OpenType, eenvoudig", eenvoudig, opentype(plat), "/OpenType", "(A)", 25, 65},
      {"CID-sleutel, deel 0", samengesteld, cid, "/CIDFontType0C", "<0011>", 20, 30},
      {"CID-sleutel, deel 1", samengesteld, cid, "/CIDFontType0C", "<9C40>", 20, 80},
      {"OpenType, samengesteld", samengesteld, opentype(cid), "/OpenType", "<9C40>", 20, 80},
  };
  for (const auto& g : gevallen) {
    // Object 7 is the program; the descriptor points to it.
    std::string pdf = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << "
                    "/F1 5 0 R >> >> >>",
                    stroom("BT /F1 100 Tf 20 50 Td " + g.tekst + " Tj ET"), g.lettertype,
                    "<< /Type /FontDescriptor /FontName /Proef /Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
                    "/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile3 7 0 R >>",
                    stroom(g.programma, " /Subtype " + g.subtype)});
    Beeld b = teken(pdf);
    ASSERT_EQ(b.b, 200) << g.naam;
    int binnen = 0, buiten = 0;
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.b; ++x) {
        if (!b.inkt(x, y)) continue;
        if (x >= g.x0 && x < g.x1) ++binnen;
        else ++buiten;
      }
    EXPECT_GT(binnen, 50) << g.naam;
    EXPECT_EQ(buiten, 0) << g.naam;
  }
}

}  // namespace
