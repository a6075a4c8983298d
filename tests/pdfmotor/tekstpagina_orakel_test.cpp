// The engine's text layer beside PDFium's own (tests/orakels/pdfium_tekst.mjs,
// run with node): every character with its Unicode value, whether it was
// generated and its box, and the bounded text over the page.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "tests/pdfmotor/feiten.h"
#include "tests/pdfmotor/hulp.h"

using namespace pdfmotor_test;
namespace fs = std::filesystem;

namespace {

std::string voer_uit(const std::string& opdracht) {
  std::string uit;
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(opdracht.c_str(), "r"), pclose);
  if (!p) return "<niet gestart>";
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p.get())) > 0) uit.append(buf.data(), n);
  return uit;
}

std::string pdfium_tekst(const fs::path& pdf) {
  return voer_uit("node '" + std::string(ORAKELS) + "/pdfium_tekst.mjs' '" + pdf.string() + "' 2>&1");
}

std::vector<std::string> regels_van(const std::string& s) {
  std::vector<std::string> uit;
  std::istringstream in(s);
  for (std::string r; std::getline(in, r);) uit.push_back(r);
  return uit;
}

struct Tekenregel {
  std::string code;  // "U+0041 g=0"
  bool heeft_doos = false;
  double l = 0, o = 0, r = 0, b = 0;
};

bool lees_tekenregel(const std::string& s, Tekenregel& t) {
  if (s.rfind(" U+", 0) != 0) return false;
  std::istringstream in(s);
  std::string u, g;
  in >> u >> g;
  t.code = u + " " + g;
  t.heeft_doos = static_cast<bool>(in >> t.l >> t.o >> t.r >> t.b);
  return true;
}

// Boxes agree when their centres lie within half the larger box (PDFium
// measures the glyph's outline, the engine the font's ascent and descent).
bool dozen_dichtbij(const Tekenregel& a, const Tekenregel& b) {
  if (a.heeft_doos != b.heeft_doos) return false;
  if (!a.heeft_doos) return true;
  auto midden = [](double x, double y) { return (x + y) / 2; };
  double breed = std::max(std::fabs(a.r - a.l), std::fabs(b.r - b.l));
  double hoog = std::max(std::fabs(a.b - a.o), std::fabs(b.b - b.o));
  return std::fabs(midden(a.l, a.r) - midden(b.l, b.r)) <= breed / 2 + 1.5 &&
         std::fabs(midden(a.o, a.b) - midden(b.o, b.b)) <= hoog / 2 + 1.5;
}

// The first line where the two prints differ, with its neighbours; empty when
// they agree.
std::string verschil(const std::string& eigen, const std::string& pdfium) {
  auto a = regels_van(eigen), b = regels_van(pdfium);
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    std::string x = i < a.size() ? a[i] : "<einde>", y = i < b.size() ? b[i] : "<einde>";
    // The counts differ when the characters do: show the first character.
    if (x.rfind("pagina ", 0) == 0 && y.rfind("pagina ", 0) == 0) {
      x = x.substr(0, x.find(" tekens="));
      y = y.substr(0, y.find(" tekens="));
    }
    Tekenregel tx, ty;
    bool gelijk = lees_tekenregel(x, tx) && lees_tekenregel(y, ty) ? tx.code == ty.code && dozen_dichtbij(tx, ty)
                                                                     : x == y;
    if (gelijk) continue;
    std::string uit = "line " + std::to_string(i + 1) + "\n";
    for (size_t j = i >= 3 ? i - 3 : 0; j < i; ++j) uit += "   " + (j < a.size() ? a[j] : "") + "\n";
    return uit + "   engine: " + x + "\n   PDFium: " + y + "\n";
  }
  return "";
}


struct Tijdelijk {
  fs::path pad;
  explicit Tijdelijk(const std::string& bytes) {
    pad = fs::temp_directory_path() /
          ("pdfmotor_tekst_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           std::to_string(reinterpret_cast<uintptr_t>(this)) + ".pdf");
    std::ofstream(pad, std::ios::binary) << bytes;
  }
  ~Tijdelijk() {
    std::error_code fout;
    fs::remove(pad, fout);
  }
};

void vergelijk_met_pdfium(const std::string& bytes) {
  Tijdelijk bestand(bytes);
  std::string pdfium = pdfium_tekst(bestand.pad);
  ASSERT_EQ(pdfium.rfind("paginas=", 0), 0u) << pdfium;
  EXPECT_EQ(verschil(tekst_feiten_van(bytes), pdfium), "");
}

}  // namespace

// The comparison itself: a box far off or another character is a difference.
TEST(PdfmotorTekstOrakel, VergelijkingZietVerschillen) {
  EXPECT_EQ(verschil("pagina 1 tekens=1\n U+0041 g=0 10.0 10.0 17.0 20.0\n",
                     "pagina 1 tekens=1\n U+0041 g=0 10.5 10.0 17.2 19.0\n"),
            "");
  EXPECT_NE(verschil(" U+0041 g=0 10.0 10.0 17.0 20.0\n", " U+0041 g=0 40.0 10.0 47.0 20.0\n"), "");
  EXPECT_NE(verschil(" U+0020 g=1 10.0 10.0 10.0 10.0\n", " U+0020 g=0 10.0 10.0 10.0 10.0\n"), "");
  EXPECT_NE(verschil("begrensd=\"ab\"\n", "begrensd=\"a b\"\n"), "");
}

struct InhoudGeval {
  const char* naam;
  const char* inhoud;
};

class TekstAlsPdfium : public ::testing::TestWithParam<InhoudGeval> {};

TEST_P(TekstAlsPdfium, ZelfdeTekens) { vergelijk_met_pdfium(pagina_pdf(GetParam().inhoud)); }

INSTANTIATE_TEST_SUITE_P(
    Pdfmotor, TekstAlsPdfium,
    ::testing::Values(
        InhoudGeval{"Regels", "BT /F1 12 Tf 10 100 Td (Een regel) Tj 0 -14 Td (Twee) Tj ET"},
        InhoudGeval{"KerningInTJ", "BT /F1 12 Tf 10 10 Td [(Ja) -300 (Nee) 80 (Water)] TJ ET"}),
    [](const auto& info) { return std::string(info.param.naam); });
