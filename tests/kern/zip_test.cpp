/*
 * Checks reading and writing of ZIP archives: round trips, fixtures made elsewhere, damaged bytes,
 * unpacking limits and the rules for entry names. Most tests build a small archive in memory with
 * maak, and the damage tests then overwrite header fields at fixed offsets with zet16 and zet32,
 * starting from the place centraal finds. Many open the same bytes both from memory and through
 * Bestandsarchief, and expect the same outcome. Faults in the directory must stop the opening,
 * while faults in one entry must leave the archive open and show up when that entry is read.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kern/bestand.h"
#include "kern/slotbestand.h"
#include "kern/zip.h"
#include "tests/hulp/testhulp.h"

namespace {

// A fixture that cannot be read is recorded as a failure under its name and gives an empty string.
// The test then goes on and stops where it asserts that the archive opened.
std::string fixture(const char* naam) {
  auto b = lees_bestand(bronmap() / "tests" / "kern" / "fixtures" / "zip" / naam);
  EXPECT_TRUE(b.has_value()) << naam;
  return b.value_or(std::string());
}

// Entries are written in the order given, which tests rely on when they compare names or use
// delen[0]. A failed step marks the test as failed but does not stop it.
std::string maak(std::initializer_list<std::pair<std::string, std::string>> delen,
                 std::uint16_t methode = zip::METHODE_DEFLATE) {
  zip::Schrijver s;
  for (const auto& [naam, inhoud] : delen) {
    EXPECT_TRUE(zip::voeg_toe(s, naam, inhoud, {.methode = methode}).has_value());
  }
  auto b = zip::sluit_af(s);
  EXPECT_TRUE(b.has_value());
  return b.value_or(std::string());
}

// ZIP fields are little-endian: 0x10000 is written as 00 00 01 00. The four bytes from p must
// already exist, because the string is overwritten and never grown.
void zet32(std::string& b, std::size_t p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[p + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void zet16(std::string& b, std::size_t p, std::uint16_t v) {
  b[p] = static_cast<char>(v & 0xFF);
  b[p + 1] = static_cast<char>(v >> 8);
}

// The archive opened from memory and from a file with the same bytes.
struct Bestandsarchief {
  // A folder of its own: the test cases run in processes of their own at the same time.
  fs::path map = tijdelijke_map() / ("quorvel-zip-test-" + std::to_string(procesnummer()));
  Bestandsarchief() { maak_mappen(map); }
  // The folder goes with the object, so archives opened through it have to be gone first. The
  // tests declare them later, in an inner scope, which gives that order.
  ~Bestandsarchief() { verwijder_map(map); }
  // Each call overwrites the same a.zip, so an earlier archive must not be used after the next
  // call. Callers keep theirs inside one loop pass.
  Resultaat<zip::Archief> open(const std::string& bytes, const zip::Grenzen& grenzen = {}) {
    fs::path p = map / "a.zip";
    EXPECT_TRUE(schrijf_bestand(p, bytes).has_value());
    auto f = open_leesbestand(p);
    if (!f) return Fout(f.error().tekst);
    // The open file moves into the archive, which reads the entries from it later.
    return zip::open_archief(std::move(*f), grenzen);
  }
};

// The offset of the central directory entry of the first entry.
std::size_t centraal(const std::string& b) {
  // Takes the first match in the whole archive, local headers and data included, so test contents
  // must not hold these four bytes themselves.
  auto p = b.find(std::string("PK\x01\x02", 4));
  EXPECT_NE(p, std::string::npos);
  return p;
}

}  // namespace

TEST(Zip, SchrijvenEnTerugLezen) {
  std::string groot(300000, 'x');
  // Every seventh byte changes (a, h, o and so on), so the data still packs well but is not one
  // single run.
  for (std::size_t i = 0; i < groot.size(); i += 7) groot[i] = static_cast<char>('a' + i % 26);
  for (auto methode : {zip::METHODE_OPGESLAGEN, zip::METHODE_DEFLATE}) {
    auto bytes = maak({{"word/document.xml", "<w:document/>"}, {"leeg", ""}, {"groot.bin", groot},
                       {"caf\xC3\xA9/\xE2\x82\xAC.txt", "euro"}, {"map/", ""}},
                      methode);
    auto a = zip::open_archief(bytes);
    ASSERT_TRUE(a.has_value()) << a.error();
    EXPECT_EQ(zip::namen(*a), (std::vector<std::string>{"word/document.xml", "leeg", "groot.bin",
                                                          "caf\xC3\xA9/\xE2\x82\xAC.txt", "map/"}));
    EXPECT_EQ(zip::lees_deel(*a, "word/document.xml").value_or("?"), "<w:document/>");
    EXPECT_EQ(zip::lees_deel(*a, "leeg").value_or("?"), "");
    EXPECT_EQ(zip::lees_deel(*a, "groot.bin").value_or("?"), groot);
    EXPECT_EQ(zip::lees_deel(*a, "caf\xC3\xA9/\xE2\x82\xAC.txt").value_or("?"), "euro");
    // The slash at the end of the name is what marks the entry as a folder.
    EXPECT_TRUE(zip::zoek(*a, "map/")->is_map);
    EXPECT_EQ(zip::zoek(*a, "groot.bin")->methode, methode);
    // Fixed time 1980-01-01 00:00:00 unless asked otherwise.
    EXPECT_EQ(zip::zoek(*a, "leeg")->dos_datum, 0x21);
    EXPECT_EQ(zip::zoek(*a, "leeg")->dos_tijd, 0);
  }
}

TEST(Zip, NamenWordenExactVergeleken) {
  auto a = zip::open_archief(maak({{"Word/Document.xml", "x"}}));
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(zip::zoek(*a, "word/document.xml"), nullptr);
  EXPECT_NE(zip::zoek(*a, "Word/Document.xml"), nullptr);
  // Reading by name reports a missing entry as an error with the requested name, where zoek gives
  // a null pointer.
  auto r = zip::lees_deel(*a, "word/document.xml");
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "deel niet gevonden: word/document.xml");
}

TEST(Zip, LeestArchievenVanPython) {
  auto a = zip::open_archief(fixture("python.zip"));
  ASSERT_TRUE(a.has_value()) << a.error();
  // The literal is split before "code" because c is a hexadecimal digit and would otherwise be
  // read as part of the \xAF escape.
  EXPECT_EQ(zip::namen(*a), (std::vector<std::string>{"mimetype", "map/", "map/tekst.xml", "leeg.txt",
                                                        "\xC3\x9Cn\xC3\xAF" "code \xE2\x82\xAC.txt", "herhaald.txt"}));
  EXPECT_EQ(zip::lees_deel(*a, "mimetype").value_or("?"), "application/epub+zip");
  EXPECT_EQ(zip::lees_deel(*a, "map/tekst.xml").value_or("?"),
            "<?xml version=\"1.0\"?>\n<a x=\"1\">Hallo &amp; tot ziens</a>\n");
  EXPECT_EQ(zip::lees_deel(*a, "leeg.txt").value_or("?"), "");
  EXPECT_EQ(zip::lees_deel(*a, "\xC3\x9Cn\xC3\xAF" "code \xE2\x82\xAC.txt").value_or("?"), "caf\xC3\xA9");
  std::string herhaald;
  for (int i = 0; i < 20000; ++i) herhaald += "regel\n";
  EXPECT_EQ(zip::lees_deel(*a, "herhaald.txt").value_or("?"), herhaald);
}

TEST(Zip, GegevensbeschrijverNaDeGegevens) {
  // Written to a stream that cannot seek: the local headers carry no sizes,
  // a data descriptor follows each entry's data.
  auto a = zip::open_archief(fixture("gegevensbeschrijver.zip"));
  ASSERT_TRUE(a.has_value()) << a.error();
  // Bit 3 of the flags announces a data descriptor. If the fixture lost it, the reads below would
  // pass without covering that case.
  EXPECT_TRUE(a->delen[0].vlaggen & 0x08);
  std::string stroom;
  for (int i = 0; i < 50; ++i) stroom += "stroom ";
  EXPECT_EQ(zip::lees_deel(*a, "a.txt").value_or("?"), stroom);
  EXPECT_EQ(zip::lees_deel(*a, "b.txt").value_or("?"), "tweede");
}

TEST(Zip, Zip64EnCodetabel437) {
  auto a = zip::open_archief(fixture("zip64.zip"));
  ASSERT_TRUE(a.has_value()) << a.error();
  EXPECT_EQ(zip::namen(*a), (std::vector<std::string>{"een.txt", "twee.txt"}));
  EXPECT_EQ(zip::lees_deel(*a, "een.txt").value_or("?"), "eerste deel");
  std::string twee;
  for (int i = 0; i < 100; ++i) twee += "tweede ";
  EXPECT_EQ(zip::lees_deel(*a, "twee.txt").value_or("?"), twee);

  auto oud = zip::open_archief(fixture("cp437.zip"));
  ASSERT_TRUE(oud.has_value()) << oud.error();
  // Bytes 0x82 and 0xAB of code page 437 are e-acute and one half.
  EXPECT_EQ(zip::namen(*oud), (std::vector<std::string>{"caf\xC3\xA9 \xC2\xBD.txt"}));
  // ruwe_naam keeps the bytes as stored, while naam, used for searching, holds the UTF-8 form.
  EXPECT_EQ(zip::zoek(*oud, "caf\xC3\xA9 \xC2\xBD.txt")->ruwe_naam, "caf\x82 \xAB.txt");
  EXPECT_EQ(zip::lees_deel(*oud, "caf\xC3\xA9 \xC2\xBD.txt").value_or("?"), "oud");
}

TEST(Zip, GeenArchief) {
  // The last case has the signature of the end record but none of the fields that should follow
  // it.
  const std::string gevallen[] = {"", "PK", "dit is gewoon tekst", std::string(100, '\0'),
                                  std::string("PK\x05\x06", 4)};
  for (const auto& g : gevallen) {
    EXPECT_FALSE(zip::open_archief(g).has_value()) << g;
  }
  // An empty archive is an archive.
  auto leeg = zip::open_archief(maak({}));
  ASSERT_TRUE(leeg.has_value());
  EXPECT_TRUE(zip::namen(*leeg).empty());
}

TEST(Zip, BeschadigdeDelen) {
  const std::string inhoud = "Dit is de inhoud van het deel, lang genoeg om te comprimeren. "
                             "Dit is de inhoud van het deel, lang genoeg om te comprimeren.";
  struct Geval {
    const char* wat;
    std::uint16_t methode;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*verknoei)(std::string&);
    bool controle_faalt;  // the entry cannot even be opened
    const char* fout;
  };
  // Offsets count from the central directory entry: 8 flags, 10 method, 16 CRC, 20 packed size, 24
  // unpacked size, 42 place of the local header. The content is 123 bytes, so the sizes 10, 100000
  // and 3 are all wrong. A packed size of 0x10000 runs past the end of this small archive, and one
  // of 10 cuts the deflate stream short.
  const Geval gevallen[] = {
      {"crc", zip::METHODE_DEFLATE, [](std::string& b) { b[centraal(b) + 16] ^= 1; }, false,
       "CRC-32 klopt niet: a.txt"},
      {"crc opgeslagen", zip::METHODE_OPGESLAGEN, [](std::string& b) { b[centraal(b) + 16] ^= 1; }, false,
       "CRC-32 klopt niet: a.txt"},
      {"versleuteld", zip::METHODE_DEFLATE, [](std::string& b) { b[centraal(b) + 8] |= 1; }, true,
       "versleuteld deel wordt niet ondersteund: a.txt"},
      {"methode", zip::METHODE_DEFLATE, [](std::string& b) { zet16(b, centraal(b) + 10, 12); }, true,
       "compressiemethode 12 wordt niet ondersteund: a.txt"},
      {"kop weg", zip::METHODE_DEFLATE, [](std::string& b) { b[0] = 'X'; }, true,
       "lokale kop van een deel beschadigd: a.txt"},
      {"kop buiten", zip::METHODE_DEFLATE, [](std::string& b) { zet32(b, centraal(b) + 42, 0x7FFFFFF0); }, true,
       "lokale kop van een deel beschadigd: a.txt"},
      {"data over de map", zip::METHODE_DEFLATE, [](std::string& b) { zet32(b, centraal(b) + 20, 0x10000); },
       true, "gegevens van een deel liggen buiten hun plaats: a.txt"},
      {"grootte te klein", zip::METHODE_DEFLATE, [](std::string& b) { zet32(b, centraal(b) + 24, 10); }, false,
       "uitgepakte grootte klopt niet: a.txt"},
      {"grootte te groot", zip::METHODE_DEFLATE, [](std::string& b) { zet32(b, centraal(b) + 24, 100000); },
       false, "uitgepakte grootte klopt niet: a.txt"},
      {"opgeslagen grootte", zip::METHODE_OPGESLAGEN, [](std::string& b) { zet32(b, centraal(b) + 24, 3); },
       false, "grootte van een opgeslagen deel klopt niet: a.txt"},
      {"afgebroken", zip::METHODE_DEFLATE, [](std::string& b) { zet32(b, centraal(b) + 20, 10); }, false,
       "gecomprimeerde gegevens afgebroken: a.txt"},
  };
  Bestandsarchief bestand;
  for (const auto& g : gevallen) {
    auto b = maak({{"a.txt", inhoud}}, g.methode);
    g.verknoei(b);
    for (bool uit_bestand : {false, true}) {
      SCOPED_TRACE(uit_bestand ? "uit een bestand" : "uit het geheugen");
      auto a = uit_bestand ? bestand.open(b) : zip::open_archief(b);
      // Damage to one entry must not keep the archive from opening; otherwise its other entries
      // would be lost too.
      ASSERT_TRUE(a.has_value()) << g.wat << ": " << a.error();
      const auto* d = zip::zoek(*a, "a.txt");
      ASSERT_NE(d, nullptr);
      // The check finds what the headers alone show. A wrong CRC, a wrong unpacked size or a cut
      // stream passes it and is found only by lees_deel.
      EXPECT_EQ(zip::controleer_deel(*a, *d).has_value(), !g.controle_faalt) << g.wat;
      auto r = zip::lees_deel(*a, *d);
      ASSERT_FALSE(r.has_value()) << g.wat;
      EXPECT_EQ(r.error(), g.fout) << g.wat;
    }
  }
}

TEST(Zip, BeschadigdeCentraleMap) {
  struct Geval {
    const char* wat;
    void (*verknoei)(std::string&);
  };
  // The end record is 22 bytes without a comment, so its fields are reached from the end: -18 disk
  // number, -14 and -12 entry counts, -10 directory size, -6 directory offset. Both counts are set
  // to 5000 so that they agree with each other and only the two real entries contradict them.
  const Geval gevallen[] = {
      {"te veel delen", [](std::string& b) { zet16(b, b.size() - 12, 5000); zet16(b, b.size() - 14, 5000); }},
      {"map buiten", [](std::string& b) { zet32(b, b.size() - 6, 0x7FFFFFFF); }},
      {"map te groot", [](std::string& b) { zet32(b, b.size() - 10, 0x7FFFFFFF); }},
      {"handtekening", [](std::string& b) { b[centraal(b) + 3] = 9; }},
      {"naam buiten", [](std::string& b) { zet16(b, centraal(b) + 28, 0xFFFF); }},
      {"schijven", [](std::string& b) { zet16(b, b.size() - 18, 1); }},
  };
  Bestandsarchief bestand;
  for (const auto& g : gevallen) {
    auto b = maak({{"a.txt", "inhoud"}, {"b.txt", "meer"}});
    g.verknoei(b);
    EXPECT_FALSE(zip::open_archief(b).has_value()) << g.wat;
    EXPECT_FALSE(bestand.open(b).has_value()) << g.wat;
  }
}

// An archive read from its file gives what the same bytes in memory give,
// and an entry can be taken in pieces without holding it whole.
TEST(Zip, UitEenBestandInStukken) {
  Bestandsarchief bestand;
  for (const char* naam : {"python.zip", "zip64.zip", "cp437.zip", "gegevensbeschrijver.zip"}) {
    SCOPED_TRACE(naam);
    std::string bytes = fixture(naam);
    auto geheugen = zip::open_archief(bytes);
    auto uit_bestand = bestand.open(bytes);
    ASSERT_TRUE(geheugen.has_value() && uit_bestand.has_value());
    EXPECT_EQ(zip::namen(*geheugen), zip::namen(*uit_bestand));
    for (std::size_t i = 0; i < geheugen->delen.size(); ++i) {
      auto a = zip::lees_deel(*geheugen, geheugen->delen[i]);
      auto b = zip::lees_deel(*uit_bestand, uit_bestand->delen[i]);
      // An entry that cannot be read must fail both ways, and the contents are compared only when
      // both reads worked.
      ASSERT_EQ(a.has_value(), b.has_value());
      if (a) {
        EXPECT_EQ(*a, *b);
      }
    }
  }
  // At 3,000,000 bytes the entry needs at least twelve pieces of 256 KiB.
  std::string groot(3'000'000, '\0');
  for (std::size_t i = 0; i < groot.size(); ++i) groot[i] = static_cast<char>((i * 2654435761u) >> 13);
  for (std::uint16_t methode : {zip::METHODE_OPGESLAGEN, zip::METHODE_DEFLATE}) {
    auto a = bestand.open(maak({{"installatie.exe", groot}}, methode));
    ASSERT_TRUE(a.has_value()) << a.error();
    std::string samen;
    std::size_t grootste = 0;
    // An empty result asks for the next piece. The view is copied into samen at once and not kept.
    auto r = zip::lees_deel_in_stukken(*a, a->delen[0], [&](std::string_view stuk) -> Resultaat<void> {
      grootste = std::max(grootste, stuk.size());
      samen.append(stuk);
      return {};
    });
    ASSERT_TRUE(r.has_value()) << r.error();
    // Compared inside EXPECT_TRUE, so a mismatch does not print two strings of 3 MB.
    EXPECT_TRUE(samen == groot);
    EXPECT_LE(grootste, 256u << 10);
    // A writer's failure ends the reading with its text.
    auto weigerend = zip::lees_deel_in_stukken(*a, a->delen[0], [](std::string_view) -> Resultaat<void> {
      return Fout("schijf vol");
    });
    ASSERT_FALSE(weigerend.has_value());
    EXPECT_EQ(weigerend.error(), "schijf vol");
  }
}

TEST(Zip, OverlappendeDelenWordenGeweigerd) {
  // Two directory entries pointing at the same local header, the trick of
  // archives that inflate one piece of data many times.
  auto b = maak({{"a.txt", "inhoud a"}, {"b.txt", "inhoud b"}});
  auto a0 = zip::open_archief(b);
  ASSERT_TRUE(a0.has_value());
  // The search starts four bytes past the first signature, or it would find the same entry again.
  auto tweede = b.find(std::string("PK\x01\x02", 4), centraal(b) + 4);
  // Offset 42 holds the place of the local header, and 0 is where that of a.txt begins.
  zet32(b, tweede + 42, 0);
  auto a = zip::open_archief(b);
  ASSERT_TRUE(a.has_value());
  // Both entries are refused, also a.txt, whose own directory entry was not changed.
  for (const auto& d : a->delen) {
    auto r = zip::lees_deel(*a, d);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), "delen overlappen in het archief: " + d.naam);
  }
}

TEST(Zip, GrenzenBijUitpakken) {
  const std::string nullen(1 << 20, '\0');
  auto b = maak({{"a", nullen}, {"b", nullen}, {"c", nullen}});
  // The limits below have to work on unpacked sizes, as 3 MiB of zeros packs to less than 10,000
  // bytes.
  EXPECT_LT(b.size(), 10000u);
  {
    auto a = zip::open_archief(b, {.max_deel = 1000});
    ASSERT_TRUE(a.has_value());
    auto r = zip::lees_deel(*a, "a");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), "deel te groot om uit te pakken: a");
  }
  {
    // The total counts across reads of one archive. The first two entries use exactly 2 MiB, which
    // is still allowed, and the third goes over it.
    auto a = zip::open_archief(b, {.max_totaal = 2u << 20});
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(zip::lees_deel(*a, "a").has_value());
    EXPECT_TRUE(zip::lees_deel(*a, "b").has_value());
    auto r = zip::lees_deel(*a, "c");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), "archief te groot om uit te pakken");
  }
  // The number of entries is checked at opening, before anything is unpacked.
  EXPECT_FALSE(zip::open_archief(b, {.max_delen = 2}).has_value());
}

TEST(Zip, AlsTekst) {
  // The explicit length 4 keeps the zero byte at the end of the UTF-16 text.
  auto a = zip::open_archief(maak({{"goed", "\xEF\xBB\xBFtekst"}, {"utf16", std::string("\xFF\xFEt\0", 4)}}));
  ASSERT_TRUE(a.has_value());
  // The byte-order mark stays part of the text.
  EXPECT_EQ(zip::lees_deel_als_tekst(*a, *zip::zoek(*a, "goed")).value_or("?"), "\xEF\xBB\xBFtekst");
  auto r = zip::lees_deel_als_tekst(*a, *zip::zoek(*a, "utf16"));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "deel is geen geldige UTF-8-tekst: utf16");
}

// The check over the pieces judges as the check over the whole, also for a
// character cut at the seam between two pieces (256 KiB into the entry).
TEST(Zip, AlsTekstInStukken) {
  // The seam lies at 262144 only while the reader hands out pieces of this size. With another
  // piece size the cases would no longer cut a character.
  const std::size_t naad = 256u << 10;
  struct Geval {
    std::string teken;  // placed across the seam
    std::size_t ervoor;  // of its bytes before the seam
    std::string eind;    // what ends the entry
  };
  const Geval gevallen[] = {
      {"\xC3\xA9", 1, "b"},
      {"\xE2\x82\xAC", 1, "b"},
      {"\xE2\x82\xAC", 2, "b"},
      {"\xF0\x9F\x98\x80", 1, "b"},
      {"\xF0\x9F\x98\x80", 3, "b"},
      {"\xF0\x9F\x98\x80", 3, ""},
      {"\xEF\xBF\xBD", 2, "b"},  // a real U+FFFD
      // Not UTF-8: a cut character followed by a letter, an encoded
      // surrogate, a lone continuation byte after the seam, a cut character
      // at the very end.
      {"\xC3" "a", 1, "b"},
      {"\xED\xA0\x80", 1, "b"},
      {"\x80", 0, "b"},
      {"\xF0\x9F", 1, ""},
      {"a", 1, "\xE2\x82"},
  };
  Bestandsarchief bestand;
  for (const auto& g : gevallen) {
    // With the three bytes of E2 82 AC and ervoor 2, there are 262142 letters first. E2 82 then
    // closes the first piece and AC opens the second.
    const std::string inhoud = std::string(naad - g.ervoor, 'a') + g.teken + std::string(1000, 'b') + g.eind;
    for (std::uint16_t methode : {zip::METHODE_OPGESLAGEN, zip::METHODE_DEFLATE}) {
      SCOPED_TRACE(testing::PrintToString(g.teken) + " " + std::to_string(g.ervoor) + " methode " + std::to_string(methode));
      auto a = bestand.open(maak({{"t.xml", inhoud}}, methode));
      ASSERT_TRUE(a.has_value());
      auto heel = zip::lees_deel_als_tekst(*a, a->delen[0]);
      std::string samen;
      int stukken = 0;
      auto r = zip::lees_deel_als_tekst_in_stukken(*a, a->delen[0], [&](std::string_view stuk) -> Resultaat<void> {
        samen.append(stuk);
        ++stukken;
        return {};
      });
      // With a single piece there would be no seam and the comparison below would prove nothing
      // about it.
      EXPECT_GT(stukken, 1);
      // This holds for the invalid cases too: the bytes have all been handed over before the
      // verdict is known. A receiver must not treat them as valid text until the result is in.
      EXPECT_TRUE(samen == inhoud);
      ASSERT_EQ(r.has_value(), heel.has_value());
      if (!r) {
        EXPECT_EQ(r.error(), heel.error());
      }
    }
  }
  // A damaged archive says so before the UTF-8 check does.
  auto b = maak({{"t.xml", "\xFF kapot"}}, zip::METHODE_OPGESLAGEN);
  // The entry now has two faults, a first byte that is not UTF-8 and a wrong CRC, so the error
  // shows which one is reported first.
  zet32(b, centraal(b) + 16, 1234);
  auto a = zip::open_archief(b);
  ASSERT_TRUE(a.has_value());
  auto r = zip::lees_deel_als_tekst_in_stukken(*a, a->delen[0], [](std::string_view) -> Resultaat<void> { return {}; });
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), zip::lees_deel_als_tekst(*a, a->delen[0]).error());
  EXPECT_EQ(r.error(), "CRC-32 klopt niet: t.xml");
}

TEST(Zip, SchrijverWeigert) {
  zip::Schrijver s;
  EXPECT_FALSE(zip::voeg_toe(s, "", "x").has_value());
  // A refused entry does not spoil the writer, which can still be closed below.
  EXPECT_FALSE(zip::voeg_toe(s, "a", "x", {.methode = 12}).has_value());
  ASSERT_TRUE(zip::sluit_af(s).has_value());
  // Closing is final: neither adding nor closing again is accepted afterwards.
  EXPECT_FALSE(zip::voeg_toe(s, "a", "x").has_value());
  EXPECT_FALSE(zip::sluit_af(s).has_value());
}

TEST(Zip, Crc32) {
  EXPECT_EQ(zip::crc32(""), 0u);
  // This is the widely used check value of CRC-32 for these nine digits.
  EXPECT_EQ(zip::crc32("123456789"), 0xCBF43926u);
}

TEST(Zip, KaleBestandsnaam) {
  struct Geval {
    std::string naam;
    bool kaal;
  };
  // A bare name stays inside its folder and means the same file on Windows. So separators of both
  // kinds, drive prefixes, control characters and invalid UTF-8 are out, and so is a dot or space
  // at the end, which Windows drops. Device names count up to the first dot, also with a space
  // before it. The superscript one (C2 B9) counts as a digit after com, but com10 has two digits
  // and is an ordinary name.
  const Geval gevallen[] = {
      {"Quorvel-setup-0.0.0.18.exe", true}, {"caf\xC3\xA9.txt", true}, {"", false}, {".", false},
      {"..", false}, {"../setup.exe", false}, {"map/setup.exe", false}, {"..\\setup.exe", false},
      {"C:setup.exe", false}, {"/etc/passwd", false}, {"setup.exe.", false}, {"setup.exe ", false},
      {std::string("a\0b", 3), false}, {"a\x01", false}, {"a\xFF", false},
      // Windows device names, with any extension and in any case.
      {"CON", false}, {"nul.txt", false}, {"Aux.tar.gz", false}, {"com1", false}, {"LPT9.exe", false},
      {"com\xC2\xB9.txt", false}, {"CONOUT$", false}, {"nul .txt", false},
      {"console.txt", true}, {"com10.txt", true}, {"lpt.txt", true}, {"nullen.txt", true}, {"a.con", true},
  };
  for (const auto& g : gevallen) EXPECT_EQ(zip::is_kale_bestandsnaam(g.naam), g.kaal) << g.naam;
}
