// The engine's text layer beside PDFium's own on real PDFs: a few pages of
// every file of the corpus (tests/pdfmotor/korpus.tsv, installed by
// scripts/setup.sh), the first, one in the middle and the last. Per file:
// the share of PDFium's words the engine gives in the same order, of the
// words of the bounded text over the page, and of PDFium's generated spaces
// and line breaks that the engine generates between the same characters.
// The whole corpus, every page, is measured by bench/pdfmotor_tekst_bench.py.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/hulp/uitvoer_posix.h"
#include "tests/pdfmotor/feiten.h"

using namespace pdfmotor_test;
namespace fs = std::filesystem;

namespace {

struct Invoer {
  std::string naam;  // for the test's name
  std::string pakket, pad, maker;
  bool unicode = false;
};

std::vector<Invoer> lees_manifest() {
  std::vector<Invoer> uit;
  std::ifstream in(PDFMOTOR_KORPUS);
  std::string regel;
  std::getline(in, regel);  // the header
  std::set<std::string> namen;
  while (std::getline(in, regel)) {
    std::vector<std::string> velden;
    std::istringstream r(regel);
    for (std::string v; std::getline(r, v, '\t');) velden.push_back(v);
    if (velden.size() != 4) continue;
    Invoer i{"", velden[0], velden[1], velden[2], velden[3] == "ja"};
    std::string naam = i.maker + "_" + fs::path(i.pad).filename().string();
    for (char& c : naam)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    while (!namen.insert(naam).second) naam += "_";
    i.naam = naam;
    if (fs::path(i.pad).is_relative()) i.pad = std::string(QUORVEL_BRONMAP) + "/" + i.pad;
    uit.push_back(i);
  }
  return uit;
}

// The file's bytes; a gzipped one unpacked.
std::string lees_pdf(const std::string& pad) {
  std::string uit;
  gzFile f = gzopen(pad.c_str(), "rb");  // reads plain files as they are
  if (!f) return uit;
  char buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) uit.append(buf, static_cast<size_t>(n));
  gzclose(f);
  return uit;
}

struct Pagina {
  std::vector<std::pair<char32_t, bool>> tekens;  // Unicode value, generated
  std::u32string begrensd;
};

// The bounded text's JSON string (UTF-8 with \uXXXX escapes for controls and
// lone surrogates) as code points.
std::u32string json_tekst(const std::string& s) {
  std::u32string uit;
  for (size_t i = 1; i + 1 < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\\') {
      char e = s[i + 1];
      if (e == 'u') {
        uit += static_cast<char32_t>(std::stoul(s.substr(i + 2, 4), nullptr, 16));
        i += 6;
        continue;
      }
      uit += e == 'n' ? U'\n' : e == 'r' ? U'\r' : e == 't' ? U'\t' : e == 'b' ? U'\b' : e == 'f' ? U'\f'
                                                                                                  : char32_t(e);
      i += 2;
      continue;
    }
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t u = n == 1 ? c : c & (0xFF >> (n + 1));
    for (int k = 1; k < n && i + k < s.size(); ++k) u = (u << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    uit += u;
    i += static_cast<size_t>(n);
  }
  return uit;
}

// The pages of a print in the lines of tests/orakels/pdfium_tekst.mjs.
std::map<int, Pagina> lees_print(const std::string& print) {
  std::map<int, Pagina> uit;
  Pagina* nu = nullptr;
  std::istringstream in(print);
  for (std::string r; std::getline(in, r);) {
    if (r.rfind("pagina ", 0) == 0) {
      nu = &uit[std::stoi(r.substr(7))];
    } else if (nu && r.rfind(" U+", 0) == 0) {
      auto c = static_cast<char32_t>(std::stoul(r.substr(3), nullptr, 16));
      bool gemaakt = r.find(" g=1") != std::string::npos;
      // PDFium gives a character beyond U+FFFF as its two UTF-16 halves, the
      // engine as one character (the program's readers skip lone halves).
      if (c >= 0xDC00 && c <= 0xDFFF && !nu->tekens.empty() && nu->tekens.back().first >= 0xD800 &&
          nu->tekens.back().first <= 0xDBFF) {
        nu->tekens.back().first = 0x10000 + ((nu->tekens.back().first - 0xD800) << 10) + (c - 0xDC00);
        continue;
      }
      nu->tekens.push_back({c, gemaakt});
    } else if (nu && r.rfind("begrensd=", 0) == 0) {
      nu->begrensd = json_tekst(r.substr(9));
    }
  }
  return uit;
}

bool scheidt(char32_t c) { return (c <= 0x20 && c != 0x02) || c == 0xA0 || c == 0x3000 || c == 0xFFFE; }

std::vector<std::u32string> woorden(const std::u32string& s) {
  std::vector<std::u32string> uit;
  std::u32string nu;
  for (char32_t c : s) {
    if (!scheidt(c)) {
      nu += c;
    } else if (!nu.empty()) {
      uit.push_back(nu);
      nu.clear();
    }
  }
  if (!nu.empty()) uit.push_back(nu);
  return uit;
}

std::u32string tekst_van(const Pagina& p) {
  std::u32string s;
  for (const auto& [c, gemaakt] : p.tekens) s += c;
  return s;
}

// The length of the longest common subsequence.
size_t gemeen(const std::vector<std::u32string>& a, const std::vector<std::u32string>& b) {
  std::vector<size_t> vorige(b.size() + 1, 0), rij(b.size() + 1, 0);
  for (const auto& w : a) {
    for (size_t j = 0; j < b.size(); ++j) rij[j + 1] = w == b[j] ? vorige[j] + 1 : std::max(vorige[j + 1], rij[j]);
    std::swap(vorige, rij);
  }
  return vorige[b.size()];
}

// Each generated character (CR LF once) with the five real characters on
// either side: the same multiset on both sides means the same generated
// characters in the same places, without aligning the pages.
std::multiset<std::u32string> gemaakte_plekken(const Pagina& p) {
  std::u32string echt;
  std::vector<std::pair<size_t, char32_t>> gemaakt;  // after how many real characters
  for (size_t i = 0; i < p.tekens.size(); ++i) {
    auto [c, g] = p.tekens[i];
    if (!g) {
      echt += c;
    } else if (!(c == '\n' && i > 0 && p.tekens[i - 1].first == '\r' && p.tekens[i - 1].second)) {
      gemaakt.push_back({echt.size(), c});
    }
  }
  std::multiset<std::u32string> uit;
  for (auto [na, c] : gemaakt) {
    size_t van = na >= 5 ? na - 5 : 0;
    uit.insert(echt.substr(van, na - van) + U'\x01' + c + U'\x01' + echt.substr(na, 5));
  }
  return uit;
}

struct Maat {
  size_t goed = 0, totaal = 0;
  double aandeel() const { return totaal ? double(goed) / double(totaal) : 1.0; }
};

struct Vergelijking {
  Maat woorden, begrensd, gemaakt;
  size_t gemaakt_extra = 0;
};

void vergelijk(const Pagina& eigen, const Pagina& pdfium, Vergelijking& v) {
  auto pw = woorden(tekst_van(pdfium)), ew = woorden(tekst_van(eigen));
  v.woorden.goed += gemeen(pw, ew);
  v.woorden.totaal += pw.size();
  auto pb = woorden(pdfium.begrensd), eb = woorden(eigen.begrensd);
  v.begrensd.goed += gemeen(pb, eb);
  v.begrensd.totaal += pb.size();
  auto pg = gemaakte_plekken(pdfium), eg = gemaakte_plekken(eigen);
  std::vector<std::u32string> samen;
  std::set_intersection(pg.begin(), pg.end(), eg.begin(), eg.end(), std::back_inserter(samen));
  v.gemaakt.goed += samen.size();
  v.gemaakt.totaal += pg.size();
  v.gemaakt_extra += eg.size() - samen.size();
}

// The bars every file meets unless named below.
constexpr double WOORDEN = 0.995, BEGRENSD = 0.995, GEMAAKT = 0.99;

struct Afwijking {
  const char* bestand;  // the end of the path in the manifest
  double woorden, begrensd, gemaakt;
  const char* reden;
};

// Files the engine reads differently from PDFium, and why.
const Afwijking AFWIJKINGEN[] = {
    {"Padauk-typesample.pdf.gz", 0.76, 0.76, 0.37,
     "Myanmar glyphs its ToUnicode maps leave out: PDFium finds their letters, the engine gives the codes"},
    {"Padauk-features.pdf.gz", 0.91, 0.92, 0.82, "Myanmar glyphs its ToUnicode maps leave out, as above"},
    {"Harmattan-typesample.pdf.gz", 0.90, 0.87, 0.56,
     "Arabic with marks: marks, letters and spaces within right-to-left runs come in another order"},
    {"Harmattan-features.pdf.gz", 0.99, 0.97, 0.96, "Arabic with marks, as above; a few spaces in Latin lines"},
    {"Scheherazade-features.pdf.gz", 0.96, 0.82, 0.77,
     "Distiller's Latin lines without spaces: PDFium glues words the engine parts, and parts some it glues"},
    {"AbyssinicaSILTypeSample.pdf.gz", 0.93, 0.95, 0.83, "Ethiopic sample sheet set glyph by glyph"},
    {"Documentation-Arabic.pdf.gz", 0.91, 0.91, 0.52, "Arabic with marks: the order within right-to-left runs differs"},
    {"leftyguide.pdf.gz", 0.95, 0.95, 0.79,
     "table cells on their own baselines: PDFium breaks the lines, the engine joins them; fi ligatures without a "
     "character: PDFium gives the control code, the engine U+FFFD"},
    {"dottyguide.pdf.gz", 0.96, 0.96, 0.90, "table cells on their own baselines, as above"},
    {"test-word-latinmodern_math.pdf", 0.94, 0.88, 0.84, "combining accents of math letters set apart"},
    {"/lm-info.pdf", 0.94, 0.94, 0.89, "spaces inside letter-spaced capitals; a glyph without a character"},
    {"amsfndoc.pdf", 0.99, 0.99, 0.87, "font tables: symbols without a character, spaces between table cells"},
    {"/features.pdf.gz", 0.98, 0.98, 0.97, "combining marks on a dotted circle, small capitals"},
    {"tug2003-slides.pdf", 0.99, 0.98, 0.97, "a line of the bounded text split differently"},
};

const Afwijking* afwijking_van(const std::string& pad) {
  for (const auto& a : AFWIJKINGEN) {
    std::string eind = a.bestand;
    if (!eind.empty() && pad.size() >= eind.size() && pad.compare(pad.size() - eind.size(), eind.size(), eind) == 0)
      return &a;
  }
  return nullptr;
}

std::string pdfium_print(const std::string& pad, const std::vector<int>& paginas) {
  std::string opdracht = "node '" + std::string(ORAKELS) + "/pdfium_tekst.mjs' '" + pad + "'";
  for (int p : paginas) opdracht += " " + std::to_string(p);
  return uitvoer(opdracht + " 2>&1");
}

struct Tijdelijk {
  fs::path pad;
  Tijdelijk(const std::string& naam, const std::string& bytes) {
    pad = fs::temp_directory_path() / ("pdfmotor_korpus_" + std::to_string(::getpid()) + "_" + naam + ".pdf");
    std::ofstream(pad, std::ios::binary) << bytes;
  }
  ~Tijdelijk() {
    std::error_code fout;
    fs::remove(pad, fout);
  }
};

// Named in the test's output by its file.
void PrintTo(const Invoer& i, std::ostream* uit) { *uit << i.pad; }

}  // namespace

// The comparison itself: a glued word, a missing line break and a word out
// of order each lower a share.
TEST(PdfmotorTekstKorpus, VergelijkingZietVerschillen) {
  auto pagina = [](const std::u32string& s, const std::u32string& gemaakt) {
    Pagina p;
    for (size_t i = 0; i < s.size(); ++i) p.tekens.push_back({s[i], gemaakt[i] == 'g'});
    p.begrensd = s;
    return p;
  };
  struct Geval {
    std::u32string tekst, gemaakt;
    size_t woorden, gemaakt_goed, extra;
  };
  const Pagina pdfium = pagina(U"een twee\r\ndrie", U"...g....gg....");
  for (const Geval& g : {Geval{U"een twee\r\ndrie", U"...g....gg....", 3, 2, 0},
                         Geval{U"eentwee\r\ndrie", U".......gg....", 1, 1, 0},
                         Geval{U"een twee drie", U"...g....g....", 3, 1, 1},
                         Geval{U"drie een twee", U"....g...g....", 2, 0, 2}}) {
    Vergelijking v;
    vergelijk(pagina(g.tekst, g.gemaakt), pdfium, v);
    EXPECT_EQ(v.woorden.goed, g.woorden) << std::string(g.tekst.begin(), g.tekst.end());
    EXPECT_EQ(v.woorden.totaal, 3u);
    EXPECT_EQ(v.gemaakt.goed, g.gemaakt_goed) << std::string(g.tekst.begin(), g.tekst.end());
    EXPECT_EQ(v.gemaakt.totaal, 2u);
    EXPECT_EQ(v.gemaakt_extra, g.extra) << std::string(g.tekst.begin(), g.tekst.end());
  }
  EXPECT_EQ(json_tekst(R"("a\r\n\u0002é日")"), U"a\r\n\x02é日");
  // PDFium's two halves of a character beyond U+FFFF are one character.
  auto p = lees_print("pagina 1 tekens=3\n U+D835 g=0 1 2 3 4\n U+DF00 g=0 1 2 3 4\n U+DF00 g=0 1 2 3 4\n");
  EXPECT_EQ(tekst_van(p[1]), U"\U0001D700\xDF00");
}

class TekstKorpus : public ::testing::TestWithParam<Invoer> {};

TEST_P(TekstKorpus, AlsPdfium) {
  const Invoer& invoer = GetParam();
  if (!fs::exists(invoer.pad))
    GTEST_SKIP() << invoer.pad << " is not installed (package " << invoer.pakket << "; scripts/setup.sh installs it)";
  std::string bytes = lees_pdf(invoer.pad);
  ASSERT_FALSE(bytes.empty()) << invoer.pad;
  Tijdelijk bestand(invoer.naam, bytes);

  // The pages by the engine's count; PDFium's must agree.
  std::string eigen_print = tekst_feiten_van(bytes, {1});
  ASSERT_EQ(eigen_print.rfind("paginas=", 0), 0u) << eigen_print.substr(0, 400);
  int aantal = std::stoi(eigen_print.substr(8));
  std::vector<int> paginas = {1};
  for (int p : {(aantal + 1) / 2, aantal})
    if (p > paginas.back()) paginas.push_back(p);
  std::string pdfium_tekst = pdfium_print(bestand.pad.string(), paginas);
  ASSERT_EQ(pdfium_tekst.rfind("paginas=" + std::to_string(aantal) + "\n", 0), 0u) << pdfium_tekst.substr(0, 400);

  auto pdfium = lees_print(pdfium_tekst);
  auto eigen = lees_print(tekst_feiten_van(bytes, paginas));
  Vergelijking v;
  for (int p : paginas) {
    ASSERT_TRUE(pdfium.count(p)) << "PDFium gave no page " << p;
    vergelijk(eigen[p], pdfium[p], v);
  }
  const Afwijking* a = afwijking_van(invoer.pad);
  double w = a ? a->woorden : WOORDEN, b = a ? a->begrensd : BEGRENSD, g = a ? a->gemaakt : GEMAAKT;
  std::string waar = invoer.maker + " " + invoer.pad + (a ? std::string(" (") + a->reden + ")" : "");
  EXPECT_GE(v.woorden.aandeel(), w) << waar << ": " << v.woorden.goed << " of " << v.woorden.totaal << " words";
  EXPECT_GE(v.begrensd.aandeel(), b) << waar << ": " << v.begrensd.goed << " of " << v.begrensd.totaal << " words";
  EXPECT_GE(v.gemaakt.aandeel(), g) << waar << ": " << v.gemaakt.goed << " of " << v.gemaakt.totaal
                                    << " generated characters (" << v.gemaakt_extra << " more of the engine's own)";
  std::printf("%s: words %.4f, bounded %.4f, generated %.4f (+%zu)\n", invoer.naam.c_str(), v.woorden.aandeel(),
              v.begrensd.aandeel(), v.gemaakt.aandeel(), v.gemaakt_extra);
}

INSTANTIATE_TEST_SUITE_P(Pdfmotor, TekstKorpus, ::testing::ValuesIn(lees_manifest()),
                         [](const auto& info) { return info.param.naam; });
