// Type 1 programs: eexec (binary and hexadecimal), subroutines, seac
// accents, flex, and damaged or hostile charstrings that must give a
// missing glyph, never a crash or a hang.
#include "pdfmotor/type1.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <variant>

#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"
#include "tests/pdfmotor/omtrek_hulp.h"

using namespace pdfmotor;
using namespace pdfmotor_test;

namespace {

std::string versleutel(const std::string& in, uint16_t r) {
  std::string uit;
  for (char p : in) {
    uint8_t c = static_cast<uint8_t>(static_cast<uint8_t>(p) ^ (r >> 8));
    uit += static_cast<char>(c);
    r = static_cast<uint16_t>((c + r) * 52845u + 22719u);
  }
  return uit;
}

// A charstring from numbers and operators ("rlineto", "12 6" for escapes...).
std::string cs(std::initializer_list<std::variant<int, const char*>> delen) {
  static const std::map<std::string, std::string> ops = {
      {"hsbw", "\x0D"},    {"rmoveto", "\x15"},  {"rlineto", "\x05"}, {"rrcurveto", "\x08"},
      {"closepath", "\x09"}, {"endchar", "\x0E"}, {"callsubr", "\x0A"}, {"return", "\x0B"},
      {"seac", "\x0C\x06"}, {"callothersubr", "\x0C\x10"}, {"pop", "\x0C\x11"}, {"setcurrentpoint", "\x0C\x21"},
      {"hlineto", "\x06"},  {"vlineto", "\x07"}, {"hstem", "\x01"},    {"div", "\x0C\x0C"}};
  std::string s = "xxxx";  // lenIV bytes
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
    else {
      s += '\xFF';
      for (int k = 3; k >= 0; --k) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
    }
  }
  return versleutel(s, 4330);
}

std::string programma(const std::vector<std::string>& subrs, const std::map<std::string, std::string>& tekens,
                      bool hex = false) {
  std::string helder = "%!PS-AdobeFont-1.0: Proef\n/FontMatrix [0.001 0 0 0.001 0 0] readonly def\ncurrentfile eexec\n";
  std::string prive = "xxxxdup /Private 8 dict dup begin /lenIV 4 def\n/Subrs " + std::to_string(subrs.size()) + " array\n";
  for (size_t i = 0; i < subrs.size(); ++i)
    prive += "dup " + std::to_string(i) + " " + std::to_string(subrs[i].size()) + " RD " + subrs[i] + " NP\n";
  prive += "ND\n2 index /CharStrings " + std::to_string(tekens.size()) + " dict dup begin\n";
  for (const auto& [naam, c] : tekens) prive += "/" + naam + " " + std::to_string(c.size()) + " RD " + c + " ND\n";
  prive += "end\nend\nmark currentfile closefile\n";
  std::string versleuteld = versleutel(prive, 55665);
  if (hex) {
    std::string h;
    for (size_t i = 0; i < versleuteld.size(); ++i) {
      char b[3];
      std::snprintf(b, sizeof b, "%02x", static_cast<uint8_t>(versleuteld[i]));
      h += b;
      if (i % 32 == 31) h += '\n';
    }
    versleuteld = h;
  }
  return helder + versleuteld + "\n" + std::string(512, '0') + "\ncleartomark\n";
}

std::map<std::string, std::string> proefglyphs() {
  return {
      // A square from (50,0) to (450,600), its sides drawn by subroutine 1.
      {"A", cs({50, 500, "hsbw", 0, 0, "rmoveto", 1, "callsubr", 0, 600, "rlineto", -400, 0, "rlineto", "closepath",
                "endchar"})},
      // A small square as the accent.
      {"acute", cs({0, 300, "hsbw", 0, 700, "rmoveto", 100, "hlineto", 100, "vlineto", -100, "hlineto", "closepath",
                    "endchar"})},
      // seac: base "A" (code 65), accent "acute" (code 194) moved by (150, 20).
      {"Aacute", cs({50, 500, "hsbw", 50, 150, 20, 65, 194, "seac"})},
      {"B", cs({0, 500, "hsbw", 0, 0, 0, 65, 194, "seac"})},
      // Flex: two curves through the seven points, then the current point set.
      {"f", cs({0, 500, "hsbw", 0, 0, "rmoveto", 0, 1, "callothersubr", 100, 0, "rmoveto", 0, 2, "callothersubr",
                100, 50, "rmoveto", 0, 2, "callothersubr", 50, 0, "rmoveto", 0, 2, "callothersubr", 50, 0, "rmoveto", 0, 2,
                "callothersubr", 50, 0, "rmoveto", 0, 2, "callothersubr", 50, -50, "rmoveto", 0, 2, "callothersubr",
                100, 0, "rmoveto", 0, 2, "callothersubr", 50, 300, 0, 3, 0, "callothersubr", "pop", "pop",
                "setcurrentpoint", 0, 100, "rlineto", "closepath", "endchar"})},
      // Hostile: a subroutine that calls itself; seac of a seac; a callsubr
      // of a subroutine that does not exist; an operand stack flood.
      {"lus", cs({0, 500, "hsbw", 0, "callsubr", "endchar"})},
      {"dubbel", cs({0, 500, "hsbw", 0, 0, 0, 66, 194, "seac"})},
      {"ontbrekend", cs({0, 500, "hsbw", 0, 0, 0, 200, 194, "seac"})},
      {"weg", cs({0, 500, "hsbw", 99, "callsubr", "endchar"})},
      {"vloed", cs({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                    28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52,
                    "rrcurveto", "endchar"})},
  };
}

std::vector<std::string> proefsubrs() {
  return {cs({0, "callsubr", "return"}), cs({400, 0, "rlineto", "return"})};
}

TEST(PdfmotorType1, GlyphsUitBinairEnHex) {
  for (bool hex : {false, true}) {
    std::string p = programma(proefsubrs(), proefglyphs(), hex);
    auto t = Type1::lees(p, p.find("eexec") + 6);
    ASSERT_TRUE(t) << hex;
    EXPECT_DOUBLE_EQ(t->lettermatrix().a, 0.001);
    EXPECT_TRUE(t->heeft("A"));
    EXPECT_FALSE(t->heeft("C"));
    std::vector<PadDeel> pad;
    ASSERT_TRUE(t->omtrek("A", pad));
    Rechthoek r = pdfmotor::pad_doos(pad);
    EXPECT_EQ(r.links, 50);
    EXPECT_EQ(r.rechts, 450);
    EXPECT_EQ(r.onder, 0);
    EXPECT_EQ(r.boven, 600);
    EXPECT_EQ(tel(pad, PadDeel::Naar), 1);
    EXPECT_EQ(tel(pad, PadDeel::Lijn), 3);
    // Without a length for the clear text, "eexec" marks where it ends.
    EXPECT_TRUE(Type1::lees(p, 0));
  }
}

TEST(PdfmotorType1, SeacEnFlex) {
  std::string p = programma(proefsubrs(), proefglyphs());
  auto t = Type1::lees(p, 0);
  ASSERT_TRUE(t);
  std::vector<PadDeel> pad;
  ASSERT_TRUE(t->omtrek("Aacute", pad));
  EXPECT_EQ(tel(pad, PadDeel::Naar), 2);
  Rechthoek r = pdfmotor::pad_doos(pad);
  EXPECT_EQ(r.links, 50);
  EXPECT_EQ(r.boven, 820);  // the accent's top (800) moved up 20
  // The accent's square begins at x 150 - 50 (adx - asb).
  bool gevonden = false;
  for (const auto& d : pad)
    if (d.soort == PadDeel::Naar && d.x[0] == 100 && d.y[0] == 720) gevonden = true;
  EXPECT_TRUE(gevonden);

  ASSERT_TRUE(t->omtrek("f", pad));
  EXPECT_EQ(tel(pad, PadDeel::Bezier), 2);
  // The second curve ends at the last flex point (500, 0); setcurrentpoint
  // puts the pen at (300, 0) for the closing line.
  int bezier = 0;
  for (const auto& d : pad)
    if (d.soort == PadDeel::Bezier && ++bezier == 2) {
      EXPECT_EQ(d.x[2], 500);
      EXPECT_EQ(d.y[2], 0);
    }
  EXPECT_EQ(pdfmotor::pad_doos(pad).boven, 100);
}

TEST(PdfmotorType1, VijandigeTekens) {
  std::string p = programma(proefsubrs(), proefglyphs());
  auto t = Type1::lees(p, 0);
  ASSERT_TRUE(t);
  std::vector<PadDeel> pad;
  auto begin = std::chrono::steady_clock::now();
  for (const char* naam : {"lus", "dubbel", "ontbrekend", "weg"}) {
    EXPECT_FALSE(t->omtrek(naam, pad)) << naam;
    EXPECT_TRUE(pad.empty()) << naam;
  }
  t->omtrek("vloed", pad);  // the stack is bounded; what is drawn does not matter
  // A bound for runaway work, loose enough for a loaded test machine.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(60));
  // Every shorter piece of the program, and single bytes changed.
  for (size_t n = 0; n < p.size(); n += 7) {
    auto k = Type1::lees(std::string_view(p).substr(0, n), 0);
    if (!k) continue;
    for (const char* naam : {"A", "Aacute", "f"}) k->omtrek(naam, pad);
  }
  for (size_t i = p.find("eexec") + 6; i < p.size(); i += 3) {
    std::string kapot = p;
    kapot[i] = static_cast<char>(kapot[i] ^ 0x5A);
    auto k = Type1::lees(kapot, 0);
    if (!k) continue;
    for (const char* naam : {"A", "Aacute", "f", "lus"}) k->omtrek(naam, pad);
  }
  EXPECT_FALSE(Type1::lees("", 0));
  EXPECT_FALSE(Type1::lees("%!PS geen versleuteld deel", 0));
}

}  // namespace
