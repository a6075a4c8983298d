// The choice between readings of one page on scanned-looking pages
// (tests/documenten/maak_ruisscans.py): beside each page lie the text drawn
// on it and Tesseract's readings of the page as it is and after the grey
// stretch. The reading kept must be at least as true to the page's text as
// the better of the two.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "documenten/pagina_herkenning.h"
#include "documenten/tekst_score.h"
#include "kern/tekens.h"
#include "kern/unicode.h"
#include "tests/hulp/testhulp.h"

namespace {

constexpr int PAGINAS = 12;

fs::path scanmap() { return bronmap() / "tests" / "documenten" / "fixtures" / "ruisscan"; }

std::string lees_bestand(const fs::path& pad) {
  std::ifstream in(pad, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One recognised line per line of the file, 50 pixels apart.
std::vector<OcrRegel> lezing(const std::string& tekst) {
  std::vector<OcrRegel> regels;
  std::istringstream in(tekst);
  std::string t;
  for (float y = 10; std::getline(in, t); y += 50) {
    if (t.empty()) continue;
    OcrRegel r;
    r.tekst = t;
    r.y = y, r.hoogte = 40, r.x = 10, r.breedte = 1000;
    regels.push_back(std::move(r));
  }
  return regels;
}

// Lower-case words without the punctuation around them.
std::vector<std::string> woordenlijst(const std::string& tekst) {
  std::vector<std::string> uit;
  auto teken = [](char c) { return static_cast<unsigned char>(c) >= 0x80 || std::isalnum(static_cast<unsigned char>(c)); };
  for (std::string_view w : tekens::woorden(tekst)) {
    std::string k = unicode::kleine_letters(w);
    std::size_t b = 0, e = k.size();
    while (b < e && !teken(k[b])) ++b;
    while (e > b && !teken(k[e - 1])) --e;
    if (e > b) uit.push_back(k.substr(b, e - b));
  }
  return uit;
}

// One minus the word error rate: the word edit distance divided by the
// text's word count, where every junk word is an insertion. Below 0 when
// the junk outnumbers the text.
double nauwkeurigheid(const std::vector<std::string>& bron, const std::vector<OcrRegel>& regels) {
  std::string samen;
  for (const auto& r : regels) samen += r.tekst + "\n";
  auto gelezen = woordenlijst(samen);
  std::vector<std::size_t> vorige(gelezen.size() + 1), rij(gelezen.size() + 1);
  for (std::size_t j = 0; j <= gelezen.size(); ++j) vorige[j] = j;
  for (std::size_t i = 1; i <= bron.size(); ++i) {
    rij[0] = i;
    for (std::size_t j = 1; j <= gelezen.size(); ++j)
      rij[j] = std::min({vorige[j] + 1, rij[j - 1] + 1, vorige[j - 1] + (bron[i - 1] == gelezen[j - 1] ? 0 : 1)});
    std::swap(vorige, rij);
  }
  return 1.0 - static_cast<double>(vorige[gelezen.size()]) / static_cast<double>(std::max<std::size_t>(bron.size(), 1));
}

struct Pagina {
  std::string naam;
  std::vector<std::string> bron;
  std::vector<OcrRegel> eerste, gerekt;
};

Pagina laad_pagina(int nr) {
  char naam[8];
  std::snprintf(naam, sizeof naam, "%02d", nr);
  Pagina p;
  p.naam = naam;
  p.bron = woordenlijst(lees_bestand(scanmap() / (p.naam + ".txt")));
  p.eerste = lezing(lees_bestand(scanmap() / (p.naam + ".eerste.txt")));
  p.gerekt = lezing(lees_bestand(scanmap() / (p.naam + ".gerekt.txt")));
  return p;
}

// A small page of greys, so that the stretch changes it and turning it
// gives another picture, with a dark mark of a letter's size on it.
Beeld grijze_pagina() {
  Beeld b{std::vector<std::uint8_t>(64 * 48 * 4, 255), 64, 48};
  for (std::uint32_t y = 0; y < 48; ++y)
    for (std::uint32_t x = 0; x < 64; ++x) {
      const bool merk = x >= 30 && x < 35 && y >= 20 && y < 28;
      for (int k = 0; k < 3; ++k) b.pixels[(y * 64 + x) * 4 + k] = static_cast<std::uint8_t>(merk ? 20 : 100 + x + y);
    }
  return b;
}

}  // namespace

// The page goes through the program's passes; the engine gives the first
// reading for the page as it is, the stretched reading for the page after the
// grey stretch, and nothing for the page turned.
TEST(Ruisscan, GekozenLezingIsMinstensDeBesteGang) {
  const Beeld pagina = grijze_pagina();
  const Beeld gerekt_beeld = grijs_beeld(pagina);
  ASSERT_NE(gerekt_beeld.pixels, pagina.pixels);
  std::string verslag;
  for (int nr = 1; nr <= PAGINAS; ++nr) {
    const Pagina p = laad_pagina(nr);
    ASSERT_GE(p.bron.size(), 8u) << p.naam;
    ASSERT_FALSE(p.eerste.empty() && p.gerekt.empty()) << p.naam;
    bool gerekt_gelezen = false;
    OcrMotorMaker maak = [&]() -> Resultaat<OcrMotor> {
      OcrMotor m;
      m.herken = [&](const Beeld& b) -> Resultaat<OcrUitslag> {
        if (b.pixels == pagina.pixels) return OcrUitslag{p.eerste, 0};
        if (b.pixels == gerekt_beeld.pixels) {
          gerekt_gelezen = true;
          return OcrUitslag{p.gerekt, 0};
        }
        return OcrUitslag{};
      };
      return m;
    };
    DocumentBouwer bouwer = nieuw_document("proef");
    herken_pagina_met(bouwer, pagina, 1, ScanInhoud::Brief, maak);
    Document d = document_klaar(std::move(bouwer));
    ASSERT_EQ(d.ocr_regels.size(), 1u);
    const double eerste = nauwkeurigheid(p.bron, p.eerste), gerekt = nauwkeurigheid(p.bron, p.gerekt);
    const double gekozen = nauwkeurigheid(p.bron, d.ocr_regels[0]);
    char regel[200];
    std::snprintf(regel, sizeof regel, "page %s: first %.3f (score %llu), stretched %.3f (score %llu%s), chosen %.3f\n",
                  p.naam.c_str(), eerste, static_cast<unsigned long long>(tekst_score(p.eerste)), gerekt,
                  static_cast<unsigned long long>(tekst_score(p.gerekt)), gerekt_gelezen ? "" : ", not tried",
                  gekozen);
    verslag += regel;
    // Readings that differ in a word or two may tie on the score.
    EXPECT_GE(gekozen, std::max(eerste, gerekt) - 0.02) << regel;
  }
  std::printf("%s", verslag.c_str());
}

// Whichever pass reads a page clearly truer also scores higher: junk read
// into the paper's grain never outweighs fewer real words.
TEST(Ruisscan, DeWarereLezingScoortHoger) {
  for (int nr = 1; nr <= PAGINAS; ++nr) {
    const Pagina p = laad_pagina(nr);
    const double eerste = nauwkeurigheid(p.bron, p.eerste), gerekt = nauwkeurigheid(p.bron, p.gerekt);
    const std::uint64_t s_eerste = tekst_score(p.eerste), s_gerekt = tekst_score(p.gerekt);
    // Where both readings are mostly junk, both may score nothing.
    if (eerste > gerekt + 0.1) EXPECT_TRUE(s_eerste > s_gerekt || (eerste < 0 && s_eerste == s_gerekt)) << p.naam;
    if (gerekt > eerste + 0.1) EXPECT_TRUE(s_gerekt > s_eerste || (gerekt < 0 && s_eerste == s_gerekt)) << p.naam;
  }
}
