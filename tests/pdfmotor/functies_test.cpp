// Functions: sampled tables at every bit depth, exponential interpolation,
// stitching and the calculator, evaluated at chosen points.
#include "pdfmotor/functies.h"

#include <gtest/gtest.h>

#include <limits>

#include "pdfmotor/document.h"
#include "tests/pdfmotor/hulp.h"

using namespace pdfmotor_test;

namespace {

// Object 4 of a small file holds the function; object 5 may hold a part.
std::shared_ptr<const pdfmotor::Functie> functie(const std::string& obj4, const std::string& obj5 = "null",
                                                 std::unique_ptr<pdfmotor::Document>* houd = nullptr) {
  std::string pdf = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>", obj4, obj5});
  pdfmotor::LaadFout fout{};
  auto doc = pdfmotor::laad_document(pdf, "", fout);
  if (!doc) return nullptr;
  auto f = pdfmotor::lees_functie(*doc, doc->haal(4));
  if (houd) *houd = std::move(doc);
  return f;
}

struct Geval {
  const char* naam;
  std::string object;
  std::vector<double> in;
  std::vector<double> verwacht;
};

TEST(PdfmotorFuncties, WaardenPerSoort) {
  const std::string ps = " /FunctionType 4 /Domain [0 1 0 1] /Range [-1000 1000]";
  const std::vector<Geval> gevallen = {
      // Sampled: two 8-bit samples 0 and 255 over 0..1, halfway is halfway.
      {"bemonsterd 8", stroom(std::string("\x00\xFF", 2), " /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8"), {0.5}, {0.5}},
      // 1 bit per sample, four samples 1 0 1 1: at 1/3 the second sample.
      {"bemonsterd 1", stroom(std::string("\xB0", 1), " /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [4] /BitsPerSample 1"), {1.0 / 3}, {0}},
      // 12 bits: 0xFFF and 0x000 (three bytes), Decode reversed to 1..0.
      {"bemonsterd 12", stroom(std::string("\xFF\xF0\x00", 3), " /FunctionType 0 /Domain [0 1] /Range [0 1] /Decode [1 0] /Size [2] /BitsPerSample 12"), {0}, {0}},
      // 16 bits, two outputs per sample, Range 0..2.
      {"bemonsterd 16", stroom(std::string("\x80\x00\xFF\xFF", 4), " /FunctionType 0 /Domain [0 1] /Range [0 2 0 1] /Size [1] /BitsPerSample 16"), {0.7}, {32768.0 / 65535 * 2, 1}},
      // Two inputs, 2 x 2 samples 0, 255 / 255, 255: bilinear in the middle.
      {"bemonsterd 2d", stroom(std::string("\x00\xFF\xFF\xFF", 4), " /FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2 2] /BitsPerSample 8"), {0.5, 0.5}, {0.75}},
      {"exponentieel", "<< /FunctionType 2 /Domain [0 1] /C0 [0 1] /C1 [1 0] /N 2 >>", {0.5}, {0.25, 0.75}},
      {"exponentieel buiten domein", "<< /FunctionType 2 /Domain [0 1] /N 1 >>", {3}, {1}},
      {"rekenmachine", stroom("{ add 2 div }", ps), {0.4, 0.6}, {0.5}},
      {"rekenmachine ifelse", stroom("{ gt { 10 } { 20 } ifelse }", ps), {0.9, 0.1}, {10}},
      {"rekenmachine if", stroom("{ pop dup 0.5 lt { pop 7 } if }", ps), {0.2, 0.3}, {7}},
      {"rekenmachine stapel", stroom("{ exch 2 copy 3 1 roll pop sub abs 1 index add }", ps), {0.25, 0.75}, {0.75}},
      {"rekenmachine wiskunde", stroom("{ pop pop 90 sin 0 cos add 16 sqrt mul 2 3 exp add 7 2 idiv add 7 3 mod add 2.5 cvi add }", ps), {0, 0}, {8 + 8 + 3 + 1 + 2}},
      {"rekenmachine logica", stroom("{ pop pop true false or { 5 3 and 1 2 bitshift xor } { 0 } ifelse }", ps), {0, 0}, {1 ^ 4}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    auto f = functie(g.object);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(static_cast<size_t>(f->n_uit), g.verwacht.size());
    std::vector<double> uit(g.verwacht.size());
    EXPECT_TRUE(pdfmotor::bereken(*f, g.in.data(), uit.data()));
    for (size_t i = 0; i < uit.size(); ++i) EXPECT_NEAR(uit[i], g.verwacht[i], 1e-3) << i;
  }
}

TEST(PdfmotorFuncties, SamengesteldKiestZijnDeel) {
  std::unique_ptr<pdfmotor::Document> doc;
  auto f = functie("<< /FunctionType 3 /Domain [0 1] /Functions [5 0 R 5 0 R] /Bounds [0.5] /Encode [0 1 1 0] >>",
                   "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>", &doc);
  ASSERT_NE(f, nullptr);
  for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {0.25, 0.5}, {0.5, 1}, {0.75, 0.5}, {1, 0}}) {
    double uit = -1;
    pdfmotor::bereken(*f, &x, &uit);
    EXPECT_NEAR(uit, y, 1e-9) << x;
  }
}

TEST(PdfmotorFuncties, OnbruikbaarOfBegrensd) {
  const std::string ps = " /FunctionType 4 /Domain [0 1] /Range [0 1]";
  // Refused when read.
  for (const std::string& o : std::vector<std::string>{stroom("{ 1 2 foo }", ps), stroom("{ 1 { 2 }", ps), stroom("{ { 1 } }", ps),
                               stroom("", " /FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [100000 100000] /BitsPerSample 8"),
                               stroom("", " /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 7"),
                               std::string("<< /FunctionType 3 /Domain [0 1] /Functions [] /Bounds [] /Encode [] >>"),
                               std::string("<< /FunctionType 9 /Domain [0 1] >>")}) {
    SCOPED_TRACE(o);
    EXPECT_EQ(functie(o), nullptr);
  }
  // Stack errors at run time: the calculator fails and gives zeros.
  std::string diep;
  for (int i = 0; i < 200; ++i) diep += "1 ";
  for (const std::string& prog : std::vector<std::string>{"{ pop pop pop }", "{ " + diep + "}", "{ 5 index }"}) {
    SCOPED_TRACE(prog);
    auto f = functie(stroom(prog, ps));
    ASSERT_NE(f, nullptr);
    double in = 0.5, uit = -1;
    EXPECT_FALSE(pdfmotor::bereken(*f, &in, &uit));
    EXPECT_EQ(uit, 0);
  }
}

// The calculator at its edges: inputs outside the domain or not numbers,
// a stack filled to its last place and one past it, rolls and copies of
// every count, booleans beside numbers.
TEST(PdfmotorFuncties, RekenmachineRanden) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  std::string vol, te_vol;  // the input and 99 more: full; and one more
  for (int i = 0; i < 99; ++i) vol += "1 ";
  te_vol = vol + "1 ";
  const struct {
    const char* naam;
    std::string prog;
    double in;
    bool goed;
    double uit;
  } gevallen[] = {
      {"niet een getal", "{ 1 add }", nan, true, 1},
      {"oneindig", "{ 1 add }", inf, true, 1},  // not a number: 0
      {"min oneindig", "{ 1 add }", -inf, true, 1},
      {"boven het domein", "{ }", 7, true, 2},
      {"onder het domein", "{ }", -7, true, -2},
            {"stapel vol", "{ " + vol + "}", 0.5, true, 1},
      {"stapel over", "{ " + te_vol + "}", 0.5, false, 0},
      {"roll negatief", "{ 2 3 4 3 -1 roll pop pop }", 0.5, true, 3},
      {"roll nul", "{ 2 3 0 5 roll pop }", 0.5, true, 2},
      {"roll te veel", "{ 2 3 4 9 roll }", 0.5, false, 0},
      {"copy nul", "{ 0 copy }", 0.5, true, 0.5},
      {"copy te veel", "{ 2 copy }", 0.5, false, 0},
      {"index van onder", "{ 2 3 2 index }", 0.5, true, 0.5},
      {"not van waar en getal", "{ pop false not { 5 not } { 0 } ifelse }", 0.5, true, -6},
      {"deling door nul", "{ 0 div 1 add }", 2, true, 1},
      {"ln van nul", "{ pop 0 ln }", 0.5, false, 0},
      {"exp groot", "{ pop 10 400 exp }", 0.5, true, 0},  // beyond double: 0
      {"atan", "{ pop -1 0 atan }", 0.5, true, 270},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    auto f = functie(stroom(g.prog, " /FunctionType 4 /Domain [-2 2] /Range [-1000 1000]"));
    ASSERT_NE(f, nullptr);
    double uit = -99;
    EXPECT_EQ(pdfmotor::bereken(*f, &g.in, &uit), g.goed);
    EXPECT_EQ(uit, g.uit);
  }
}

// Which inputs each output depends on, as the engine reads it off a program;
// and where it says an output does not depend on an input, changing that
// input leaves the output as it was, to the last bit.
TEST(PdfmotorFuncties, BronnenVanUitgangen) {
  const struct {
    const char* naam;
    std::string object;
    std::vector<uint32_t> bronnen;
  } gevallen[] = {
      {"schuiven", stroom("{exch pop exch pop 0 exch 0 exch}", " /FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1]"), {0, 0, 4}},
      {"mengen", stroom("{ 2 copy mul 3 1 roll add 2 div dup }", " /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]"), {3, 3, 3}},
      {"per inkt", stroom("{ exch 1 exch sub exch 1 exch sub 0.5 }", " /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]"), {1, 2, 0}},
      {"rollen en index", stroom("{ 3 -1 roll 1 index }", " /FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1 0 1]"), {2, 4, 1, 4}},
      // ln fails on some values of its input, and a failure zeroes every output.
      {"ln", stroom("{ exch dup ln pop exch 0 }", " /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]"), {1, 3, 1}},
      // Branches, and counts made by the program, are not followed.
      {"vertakt", stroom("{ 2 copy gt { exch } if 0.5 }", " /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]"), {3, 3, 3}},
      {"berekende telling", stroom("{ 1 1 add copy pop }", " /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]"), {3, 3, 3}},
      {"bemonsterd", stroom(std::string("\x00\x40\xC0\xFF", 4), " /FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2 2] /BitsPerSample 8"), {3}},
      {"exponentieel", "<< /FunctionType 2 /Domain [0 1] /C0 [0 1] /C1 [1 0] /N 2 >>", {1, 1}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    auto f = functie(g.object);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->bronnen, g.bronnen);
    uint32_t s = 7;
    auto toeval = [&] { return ((s = s * 1103515245u + 12345u) >> 8) % 1001 / 1000.0; };
    for (int proef = 0; proef < 200; ++proef) {
      double in[4], ander[4], a[4] = {}, b[4] = {};
      for (int i = 0; i < f->n_in; ++i) in[i] = proef % 10 == 0 ? 0 : toeval();
      pdfmotor::bereken(*f, in, a);
      for (int i = 0; i < f->n_in; ++i) {
        std::copy(in, in + f->n_in, ander);
        ander[i] = toeval();
        pdfmotor::bereken(*f, ander, b);
        for (int j = 0; j < f->n_uit; ++j) {
          if (!((f->bronnen[j] >> i) & 1)) {
            EXPECT_EQ(a[j], b[j]) << "output " << j << " input " << i;
          }
        }
      }
    }
  }
}

}  // namespace

