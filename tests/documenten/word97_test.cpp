#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "documenten/lezers.h"
#include "kern/teksten.h"

namespace {

struct Stuk {
  std::string bytes;  // 8-bit characters, or UTF-16LE code units
  bool acht;
  std::uint32_t fc_overschrijven = 0;  // a different start, when not 0
};

using Bytes = std::vector<std::uint8_t>;

void zet32(Bytes& b, std::size_t pos, std::uint32_t w) {
  if (b.size() < pos + 4) b.resize(pos + 4);
  for (int i = 0; i < 4; ++i) b[pos + i] = static_cast<std::uint8_t>(w >> (8 * i));
}

std::string utf16(std::u16string_view s) {
  std::string uit;
  for (char16_t c : s) {
    uit += static_cast<char>(c & 0xFF);
    uit += static_cast<char>(c >> 8);
  }
  return uit;
}

struct Stromen {
  Bytes wd, tabel;
};

// verhalen: the character counts of the stories (main text, footnotes,
// headers, macros, comments, endnotes, text boxes, header text boxes).
Stromen maak(const std::vector<Stuk>& stukken, std::uint8_t vlaggen = 0,
             const std::vector<std::uint32_t>& verhalen = {}) {
  Stromen s;
  s.wd.resize(0x200);
  s.wd[0x0B] = vlaggen;
  for (std::size_t i = 0; i < verhalen.size() && i < 8; ++i) zet32(s.wd, 0x4C + 4 * i, verhalen[i]);
  Bytes lijst;
  std::vector<std::uint32_t> fcs;
  std::uint32_t cp = 0;
  zet32(lijst, 0, 0);
  for (const auto& st : stukken) {
    std::uint32_t fc = static_cast<std::uint32_t>(s.wd.size());
    s.wd.insert(s.wd.end(), st.bytes.begin(), st.bytes.end());
    cp += st.acht ? static_cast<std::uint32_t>(st.bytes.size()) : static_cast<std::uint32_t>(st.bytes.size() / 2);
    zet32(lijst, lijst.size(), cp);
    fcs.push_back(st.fc_overschrijven ? st.fc_overschrijven : (st.acht ? (fc * 2) | 0x40000000u : fc));
  }
  for (auto fc : fcs) {
    std::size_t p = lijst.size();
    lijst.resize(p + 8);
    zet32(lijst, p + 2, fc);
  }
  s.tabel = {0x01, 0x02, 0x00, 'x', 'y', 0x02};
  zet32(s.tabel, s.tabel.size(), static_cast<std::uint32_t>(lijst.size()));
  s.tabel.insert(s.tabel.end(), lijst.begin(), lijst.end());
  zet32(s.wd, 0x01A2, 0);
  zet32(s.wd, 0x01A6, static_cast<std::uint32_t>(s.tabel.size()));
  return s;
}

std::string lees(const Stromen& s) {
  auto d = word97_uit_stromen(s.wd, s.tabel, "t");
  return d ? d->tekst : "FOUT: " + d.error();
}

TEST(Word97, Tekstloop) {
  struct Geval {
    std::vector<Stuk> stukken;
    std::string tekst;
  };
  const Geval gevallen[] = {
      {{{"een\rtwee\r\r", true}}, "een\r\n\r\ntwee\r\n"},
      // A row whose middle cell is empty.
      {{{"A\x07 \x07" "C\x07\x07", true}}, "A | C\r\n"},
      // A first cell of two paragraphs: the first stands alone.
      {{{"p1\rp2\x07" "B\rb\x07\x07", true}}, "p1\r\n\r\np2 | B b\r\n"},
      {{{utf16(u"\x13 HYPERLINK \"x\" \x14Klik\x15 en \x13PAGE\x14" u"7\x15."), false}}, "Klik en 7.\r\n"},
      // A nested field: the inner field and the rest of the outer instruction
      // stay hidden; a field in the result of another shows its result.
      {{{"\x13 A \x13 B \x14 C \x15 D \x14 E \x15", true}}, "E\r\n"},
      {{{"\x13 LINK \x14 Klik \x13 PAGE \x14 7\x15 hier\x15.", true}}, "Klik  7 hier.\r\n"},
      {{{"\x15\x14 los \x13 open", true}}, "los\r\n"},
      {{{"\x13 zonder scheiding\x15zichtbaar", true}}, "zichtbaar\r\n"},
      {{{"regel\x0b" "breuk\r", true}}, "regel\r\nbreuk\r\n"},
      {{{"\x93" "a\x94 \x9c \x80\x01\x08", true}}, "\xE2\x80\x9C" "a\xE2\x80\x9D \xC2\x9C \xE2\x82\xAC\r\n"},
      // Ending inside a row: empty cells kept.
      {{{"A\x07 \x07" "C\x07", true}}, "A |  | C\r\n"},
      {{{utf16(u"\xD83D\xDE00 \xD800x"), false}}, "\xF0\x9F\x98\x80 \xEF\xBF\xBDx\r\n"},
      {{{"a", true}, {utf16(u"b\u00e9"), false}, {"c", true}}, "ab\xC3\xA9" "c\r\n"},
      // Pieces outside the stream give no text.
      {{{"weg", true, 0x40000000u | 0x3FFFFFF0u}, {"ja", true}}, "ja\r\n"},
      {{{utf16(u"weg"), false, 0xFFFFFFF0u}, {"ja", true}}, "ja\r\n"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(lees(maak(g.stukken)), g.tekst) << g.tekst;
}

// Pieces longer than the part of the stream read at a time: a paragraph mark
// and a cell mark right at the seam, and a surrogate pair split by it, come
// out as in a short piece.
TEST(Word97, LangeStukken) {
  const std::string lang(65535, 'a');
  const std::u16string lang16(32767, u'a');
  struct Geval {
    std::vector<Stuk> stukken;
    std::string tekst;
  };
  const Geval gevallen[] = {
      {{{lang + "\r" + "b\x07" "c\x07\x07", true}}, lang + "\r\n\r\nb | c\r\n"},
      {{{lang + "b\x07" + lang + "\x07\x07", true}}, lang + "b | " + lang + "\r\n"},
      {{{utf16(lang16 + u"\xD83D\xDE00" u"b"), false}}, std::string(32767, 'a') + "\xF0\x9F\x98\x80" "b\r\n"},
      {{{utf16(lang16 + u"\xD83D" u"b"), false}}, std::string(32767, 'a') + "\xEF\xBF\xBD" "b\r\n"},
      {{{utf16(lang16 + u"\r" + lang16 + u"\xD83D\xDE00\x07\x07"), false}},
       std::string(32767, 'a') + "\r\n\r\n" + std::string(32767, 'a') + "\xF0\x9F\x98\x80\r\n"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(lees(maak(g.stukken)), g.tekst) << g.tekst.size();
}

// The main text first, then each other story under its own heading; the
// macros are never read, a story without text gets no heading, and the text
// boxes of headers go on under the text boxes' heading.
TEST(Word97, VerhalenOnderHunKop) {
  zet_taal_engels(true);
  const std::string hoofd = "Hoofd\x02 tekst.\r", noot = "\x02 Noot.\r", kop = "Kop\r\r", macro = "weg\r",
                    opm = "\x05Opm.\r", eind = "\r", vak = "Vak.\r", kopvak = "Kopvak.\r";
  const std::string alles = hoofd + noot + kop + macro + opm + eind + vak + kopvak + "\r";
  auto n = [](const std::string& x) { return static_cast<std::uint32_t>(x.size()); };
  auto s = maak({{alles.substr(0, 10), true}, {alles.substr(10), true}}, 0,
                {n(hoofd), n(noot), n(kop), n(macro), n(opm), n(eind), n(vak), n(kopvak)});
  EXPECT_EQ(lees(s), "Hoofd tekst.\r\n\r\nFootnotes\r\n\r\nNoot.\r\n\r\nHeaders and footers\r\n\r\nKop\r\n\r\n"
                     "Comments\r\n\r\nOpm.\r\n\r\nText boxes\r\n\r\nVak.\r\n\r\nKopvak.\r\n");
  auto d = word97_uit_stromen(s.wd, s.tabel, "t");
  ASSERT_TRUE(d);
  std::vector<std::string> koppen;
  for (const auto& k : d->koppen) koppen.push_back(k.titel);
  EXPECT_EQ(koppen, (std::vector<std::string>{"Footnotes", "Headers and footers", "Comments", "Text boxes"}));
  // A field left open at the end of a story does not hide the next one.
  const std::string open = "a\x13 REF \r";
  EXPECT_EQ(lees(maak({{open + "Noot\r\r", true}}, 0, {n(open), 5})), "a\r\n\r\nFootnotes\r\n\r\nNoot\r\n");
}

TEST(Word97, KapotteOfBeveiligdeBestanden) {
  zet_taal_engels(true);
  const std::string kapot = "FOUT: " + tekst("LezenKapot");
  auto goed = maak({{"tekst", true}});
  ASSERT_EQ(lees(goed), "tekst\r\n");

  EXPECT_EQ(lees(maak({{"x", true}}, 0x01)), "FOUT: " + tekst("LezenWordWachtwoord"));
  EXPECT_EQ(*word97_tabelstroom(maak({}, 0x02).wd), std::string("1Table"));
  EXPECT_EQ(*word97_tabelstroom(goed.wd), std::string("0Table"));

  auto kort = goed;
  kort.wd.resize(0x1A9);
  EXPECT_EQ(lees(kort), kapot);

  auto buiten = goed;  // fcClx + lcbClx past the table stream
  zet32(buiten.wd, 0x01A2, 5);
  EXPECT_EQ(lees(buiten), kapot);

  auto overloop = goed;  // the sum overflows 32 bits
  zet32(overloop.wd, 0x01A2, 0xFFFFFFF0u);
  zet32(overloop.wd, 0x01A6, 0x20);
  EXPECT_EQ(lees(overloop), kapot);

  auto leeg = goed;
  zet32(leeg.wd, 0x01A6, 0);
  EXPECT_EQ(lees(leeg), kapot);

  auto geen_stukken = goed;
  geen_stukken.tabel[5] = 0x03;
  EXPECT_EQ(lees(geen_stukken), kapot);

  auto lang_blok = goed;  // a property block longer than the Clx
  lang_blok.tabel[1] = 0xFF;
  lang_blok.tabel[2] = 0xFF;
  EXPECT_EQ(lees(lang_blok), kapot);

  auto afgekapt = goed;  // the piece table's length field cut off
  zet32(afgekapt.wd, 0x01A6, 8);
  EXPECT_EQ(lees(afgekapt), kapot);

  auto korte_lijst = goed;  // the piece list shorter than one piece
  zet32(korte_lijst.wd, 0x01A6, 6 + 4 + 3);
  EXPECT_EQ(lees(korte_lijst), kapot);
}

// Paragraph properties of one page: each paragraph its byte range in the
// WordDocument stream, its property changes and its style number.
struct Alinea {
  std::uint32_t begin, eind;
  Bytes wijzigingen;
  std::uint16_t stijl = 0;
};

void met_alineas(Stromen& s, const std::vector<Alinea>& alineas) {
  s.wd.resize((s.wd.size() + 511) / 512 * 512);
  const std::size_t pagina = s.wd.size();
  s.wd.resize(pagina + 512);
  auto* fkp = s.wd.data() + pagina;
  const std::size_t n = alineas.size();
  std::size_t plek = 0x100;
  for (std::size_t k = 0; k < n; ++k) {
    for (int i = 0; i < 4; ++i) fkp[k * 4 + i] = static_cast<std::uint8_t>(alineas[k].begin >> (8 * i));
    Bytes papx{static_cast<std::uint8_t>(alineas[k].stijl), static_cast<std::uint8_t>(alineas[k].stijl >> 8)};
    papx.insert(papx.end(), alineas[k].wijzigingen.begin(), alineas[k].wijzigingen.end());
    if (papx.size() % 2 == 0) papx.push_back(0);
    fkp[(n + 1) * 4 + k * 13] = static_cast<std::uint8_t>(plek / 2);
    fkp[plek] = static_cast<std::uint8_t>((papx.size() + 1) / 2);
    std::copy(papx.begin(), papx.end(), fkp + plek + 1);
    plek += (papx.size() + 3) / 2 * 2;
  }
  for (int i = 0; i < 4; ++i) fkp[n * 4 + i] = static_cast<std::uint8_t>(alineas.back().eind >> (8 * i));
  fkp[511] = static_cast<std::uint8_t>(n);
  // The bin table: the first and last byte covered, then the page number.
  const std::size_t plc = s.tabel.size();
  zet32(s.tabel, plc, alineas.front().begin);
  zet32(s.tabel, plc + 4, alineas.back().eind);
  zet32(s.tabel, plc + 8, static_cast<std::uint32_t>(pagina / 512));
  zet32(s.wd, 0x0102, static_cast<std::uint32_t>(plc));
  zet32(s.wd, 0x0106, 12);
}

// Without properties an empty cell reads as the end of its row; with them
// the row ends where the properties say.
TEST(Word97, LegeCelMetAlineaeigenschappen) {
  const Bytes in_tabel{0x16, 0x24, 0x01}, rijeinde{0x16, 0x24, 0x01, 0x17, 0x24, 0x01};
  // A row end whose properties carry the table's layout before the mark.
  const Bytes met_indeling{0x08, 0xD6, 0x05, 0x00, 1, 2, 3, 4, 0x17, 0x24, 0x01};
  struct Geval {
    std::string tekst;
    std::vector<std::pair<std::uint32_t, Bytes>> alineas;  // each paragraph's length and properties
    std::string zonder, met;
  };
  const Geval gevallen[] = {
      {"A\x07\x07" "C\x07\x07", {{2, in_tabel}, {1, in_tabel}, {2, in_tabel}, {1, rijeinde}},
       "A\r\n\r\nC\r\n", "A | C\r\n"},
      {"A\x07\x07\x07" "B\x07" "C\x07\x07na\r",
       {{2, in_tabel}, {1, in_tabel}, {1, met_indeling}, {2, in_tabel}, {2, in_tabel}, {1, rijeinde}, {3, {}}},
       "A\r\n\r\nB | C\r\n\r\nna\r\n", "A\r\n\r\nB | C\r\n\r\nna\r\n"},
      {"A\x07\x07\x07\x07", {{2, in_tabel}, {1, in_tabel}, {1, in_tabel}, {1, rijeinde}}, "A\r\n", "A\r\n"},
  };
  for (const auto& g : gevallen) {
    auto s = maak({{g.tekst, true}});
    EXPECT_EQ(lees(s), g.zonder) << g.tekst;
    std::vector<Alinea> alineas;
    std::uint32_t fc = 0x200;
    for (const auto& [lengte, wijzigingen] : g.alineas) {
      alineas.push_back({fc, fc + lengte, wijzigingen});
      fc += lengte;
    }
    met_alineas(s, alineas);
    EXPECT_EQ(lees(s), g.met) << g.tekst;
  }
}

// A paragraph whose properties would start in the page's last byte (where
// the page keeps its count) has none.
TEST(Word97, EigenschappenOpHetEindVanDePagina) {
  auto s = maak({{"A\x07\x07", true}});
  met_alineas(s, {{0x200, 0x203, {0x17, 0x24, 0x01}}});
  const std::size_t pagina = s.wd.size() - 512;
  s.wd[pagina + 8] = 255;  // the first paragraph's properties at byte 510
  s.wd[pagina + 510] = 0;  // a size of 0: the size follows in byte 511
  EXPECT_EQ(lees(s), "A\r\n");
}

// Each paragraph's properties on a page of its own, the pages in the stream's
// slots plaatsen (one a paragraph) after its end; the bin table keeps the
// paragraphs' order. A slot past buiten lies outside the stream.
void met_paginas(Stromen& s, const std::vector<Alinea>& alineas, const std::vector<std::uint32_t>& plaatsen,
                 std::uint32_t buiten = UINT32_MAX) {
  s.wd.resize((s.wd.size() + 511) / 512 * 512);
  const std::uint32_t eerste = static_cast<std::uint32_t>(s.wd.size() / 512);
  const std::uint32_t slots = *std::max_element(plaatsen.begin(), plaatsen.end()) + 1;
  s.wd.resize(s.wd.size() + 512 * std::size_t{std::min(slots, buiten)});
  const std::size_t n = alineas.size(), plc = s.tabel.size();
  for (std::size_t k = 0; k < n; ++k) {
    zet32(s.tabel, plc + 4 * k, alineas[k].begin);
    zet32(s.tabel, plc + 4 * (n + 1) + 4 * k, eerste + plaatsen[k]);
    if (plaatsen[k] >= buiten) continue;
    auto* fkp = s.wd.data() + 512 * (eerste + plaatsen[k]);
    zet32(s.wd, 512 * (eerste + plaatsen[k]), alineas[k].begin);
    zet32(s.wd, 512 * (eerste + plaatsen[k]) + 4, alineas[k].eind);
    Bytes papx{static_cast<std::uint8_t>(alineas[k].stijl), static_cast<std::uint8_t>(alineas[k].stijl >> 8)};
    papx.insert(papx.end(), alineas[k].wijzigingen.begin(), alineas[k].wijzigingen.end());
    if (papx.size() % 2 == 0) papx.push_back(0);
    fkp[8] = 0x100 / 2;
    fkp[0x100] = static_cast<std::uint8_t>((papx.size() + 1) / 2);
    std::copy(papx.begin(), papx.end(), fkp + 0x101);
    fkp[511] = 1;
  }
  zet32(s.tabel, plc + 4 * n, alineas.back().eind);
  zet32(s.wd, 0x0102, static_cast<std::uint32_t>(plc));
  zet32(s.wd, 0x0106, static_cast<std::uint32_t>(4 * (n + 1) + 4 * n));
}

// Pages of properties are read however they lie: one after the other (in
// runs longer than one read), backwards or with gaps; one page outside the
// stream leaves the file without properties.
TEST(Word97, EigenschappenOverVeelPaginas) {
  const Bytes in_tabel{0x16, 0x24, 0x01}, rijeinde{0x16, 0x24, 0x01, 0x17, 0x24, 0x01};
  constexpr std::uint32_t RIJEN = 90, N = 4 * RIJEN;
  std::string tekst, met, zonder;
  std::vector<Alinea> alineas;
  for (std::uint32_t r = 0; r < RIJEN; ++r) {
    tekst += "A\x07\x07" "C\x07\x07";
    met += "A | C\r\n\r\n";
    zonder += "A\r\n\r\nC\r\n\r\n";
    const std::uint32_t fc = 0x200 + 6 * r;
    alineas.insert(alineas.end(), {{fc, fc + 2, in_tabel}, {fc + 2, fc + 3, in_tabel}, {fc + 3, fc + 5, in_tabel},
                                   {fc + 5, fc + 6, rijeinde}});
  }
  met.resize(met.size() - 2);
  zonder.resize(zonder.size() - 2);
  std::vector<std::uint32_t> op_volgorde(N), achteruit(N), met_gaten(N), blokken(N);
  for (std::uint32_t k = 0; k < N; ++k) {
    op_volgorde[k] = k;
    achteruit[k] = N - 1 - k;
    met_gaten[k] = k + k / 3;
    blokken[k] = (k % 100) * 4 + k / 100;  // runs of one page, out of order
  }
  struct Geval {
    const char* naam;
    const std::vector<std::uint32_t>& plaatsen;
    std::uint32_t buiten;
    const std::string& verwacht;
  };
  const Geval gevallen[] = {
      {"op volgorde", op_volgorde, UINT32_MAX, met},
      {"achteruit", achteruit, UINT32_MAX, met},
      {"met gaten", met_gaten, UINT32_MAX, met},
      {"door elkaar", blokken, UINT32_MAX, met},
      {"laatste buiten de stroom", op_volgorde, N - 1, zonder},
      {"middelste buiten de stroom", achteruit, N / 2, zonder},
  };
  for (const auto& g : gevallen) {
    auto s = maak({{tekst, true}});
    ASSERT_EQ(s.wd.size(), 0x200 + tekst.size());
    met_paginas(s, alineas, g.plaatsen, g.buiten);
    EXPECT_EQ(lees(s), g.verwacht) << g.naam;
  }
}

// One style of the style sheet: its built-in identifier (4094 for a style
// of the user's own), the style it is based on (4095: none), its name and
// the property changes of its paragraphs.
struct Stijl {
  std::uint16_t sti, basis;
  std::u16string naam;
  Bytes wijzigingen;
};

// The style sheet in the table stream, as Word 97 writes it: a header of 18
// bytes, then each style's fixed part of 10 bytes, its name and its
// paragraph and character properties.
void met_stijlen(Stromen& s, const std::vector<Stijl>& stijlen) {
  auto u16 = [](Bytes& b, std::uint32_t w) {
    b.push_back(static_cast<std::uint8_t>(w));
    b.push_back(static_cast<std::uint8_t>(w >> 8));
  };
  Bytes blad;
  u16(blad, 18);
  u16(blad, static_cast<std::uint32_t>(stijlen.size()));
  u16(blad, 10);
  blad.resize(2 + 18);
  for (const Stijl& st : stijlen) {
    Bytes std_;
    u16(std_, st.sti);
    u16(std_, 1u | static_cast<std::uint32_t>(st.basis) << 4);  // a paragraph style
    u16(std_, 2);  // two property lists
    u16(std_, 0);
    u16(std_, 0);
    u16(std_, static_cast<std::uint32_t>(st.naam.size()));
    for (char16_t c : st.naam) u16(std_, c);
    u16(std_, 0);
    if (std_.size() % 2) std_.push_back(0);
    u16(std_, static_cast<std::uint32_t>(2 + st.wijzigingen.size()));
    u16(std_, 0);
    std_.insert(std_.end(), st.wijzigingen.begin(), st.wijzigingen.end());
    if (std_.size() % 2) std_.push_back(0);
    u16(std_, 0);  // no character properties
    u16(blad, static_cast<std::uint32_t>(std_.size()));
    blad.insert(blad.end(), std_.begin(), std_.end());
  }
  zet32(s.wd, 0x00A2, static_cast<std::uint32_t>(s.tabel.size()));
  zet32(s.wd, 0x00A6, static_cast<std::uint32_t>(blad.size()));
  s.tabel.insert(s.tabel.end(), blad.begin(), blad.end());
}

// Headings come from the paragraph's style or its own outline level
// (sprmPOutLvl, 0x2640): the built-in headings by their identifier whatever
// their name, a style that inherits a heading's level from the style it is
// based on, a level of its own, the title, a name that marks a heading; an
// outline level of 9 (body text) undoes a heading's.
TEST(Word97, KoppenUitStijlenEnNiveaus) {
  const Bytes niveau0{0x40, 0x26, 0}, niveau1{0x40, 0x26, 1}, niveau9{0x40, 0x26, 9};
  const std::vector<Stijl> stijlen = {
      {0, 4095, u"Normal", {}},
      {1, 0, u"\u00DCberschrift 1", niveau0},
      {4094, 1, u"Mijn hoofdstuk", {}},
      {4094, 1, u"Kop zonder niveau", niveau9},
      {62, 0, u"Titre", {}},
      {4094, 0, u"Eigen", niveau1},
      {4094, 0, u"Heading extra", {}},
      {4094, 8, u"Rond", {}},
      {4094, 7, u"Rond terug", {}},
      {4094, 4000, u"Los", {}},
  };
  struct Regel {
    std::string tekst;
    std::uint16_t stijl;
    Bytes wijzigingen;
  };
  const Regel regels[] = {
      {"Titel\r", 4, {}},           {"Duits\r", 1, {}},         {"Eigen stijl\r", 2, {}},
      {"Vlak\r", 3, {}},            {"Niveau\r", 5, {}},        {"Op naam\r", 6, {}},
      {"Kring\r", 7, {}},           {"Zonder basis\r", 9, {}},  {"Direct\r", 0, niveau1},
      {"Toch tekst\r", 1, niveau9}, {"Onbekend\r", 77, {}},     {"Regel\x0b" "breuk\r", 1, {}},
  };
  std::string tekst;
  std::vector<Alinea> alineas;
  for (const Regel& r : regels) {
    const auto begin = static_cast<std::uint32_t>(0x200 + tekst.size());
    tekst += r.tekst;
    alineas.push_back({begin, static_cast<std::uint32_t>(0x200 + tekst.size()), r.wijzigingen, r.stijl});
  }
  auto s = maak({{tekst, true}});
  met_alineas(s, alineas);
  met_stijlen(s, stijlen);
  auto d = word97_uit_stromen(s.wd, s.tabel, "t");
  ASSERT_TRUE(d) << d.error();
  std::vector<std::string> koppen;
  for (const auto& k : d->koppen) koppen.push_back(k.titel);
  EXPECT_EQ(koppen, (std::vector<std::string>{"Titel", "Duits", "Eigen stijl", "Niveau", "Op naam", "Direct",
                                              "Regel breuk"}));
  EXPECT_EQ(d->tekst, "Titel\r\n\r\nDuits\r\n\r\nEigen stijl\r\n\r\nVlak\r\n\r\nNiveau\r\n\r\nOp naam\r\n\r\n"
                      "Kring\r\n\r\nZonder basis\r\n\r\nDirect\r\n\r\nToch tekst\r\n\r\nOnbekend\r\n\r\n"
                      "Regel breuk\r\n");

  // A style sheet cut off, or none at all: the styles it still holds, and
  // the paragraphs' own levels all the same.
  for (std::uint32_t lengte : {0u, 20u, 61u}) {
    auto kort = s;
    zet32(kort.wd, 0x00A6, lengte);
    auto k = word97_uit_stromen(kort.wd, kort.tabel, "t");
    ASSERT_TRUE(k) << lengte;
    ASSERT_FALSE(k->koppen.empty()) << lengte;
    EXPECT_EQ(k->koppen.back().titel, "Direct") << lengte;
  }
}

TEST(Word97, HerhaaldeStukkenBlazenNietOp) {
  // A piece table whose thousands of pieces all name the same large run of
  // bytes would make gigabytes of text.
  std::vector<Stuk> stukken;
  stukken.push_back({std::string(1 << 16, 'a'), true});
  auto s = maak(stukken);
  // Repeat the one piece 5000 times over the same bytes.
  Bytes lijst;
  const std::uint32_t n = 5000;
  for (std::uint32_t i = 0; i <= n; ++i) zet32(lijst, lijst.size(), i * (1u << 16));
  for (std::uint32_t i = 0; i < n; ++i) {
    std::size_t p = lijst.size();
    lijst.resize(p + 8);
    zet32(lijst, p + 2, (0x200u * 2) | 0x40000000u);
  }
  s.tabel = {0x02};
  zet32(s.tabel, 1, static_cast<std::uint32_t>(lijst.size()));
  s.tabel.insert(s.tabel.end(), lijst.begin(), lijst.end());
  zet32(s.wd, 0x01A6, static_cast<std::uint32_t>(s.tabel.size()));
  zet_taal_engels(true);
  EXPECT_EQ(lees(s), "FOUT: " + tekst("LezenKapot"));
}

}  // namespace
