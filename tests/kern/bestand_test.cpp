#include <gtest/gtest.h>

#include <algorithm>

#include "kern/bestand.h"
#include "kern/vluchtig_schrijven.h"
#include "tests/hulp/testhulp.h"

namespace {

// A file of this size whose bytes were never written (sparse where the file
// system allows): its size is real, reading it would cost the whole of it.
fs::path lege_reus(const fs::path& p, std::uintmax_t grootte) {
  EXPECT_TRUE(schrijf_bestand(p, "begin"));
  auto r = zet_bestandsgrootte(p, grootte);
  EXPECT_TRUE(r) << r.error();
  return p;
}

}  // namespace

TEST(Bestand, StukkenOpEenPositie) {
  TijdelijkeGegevensmap t;
  auto p = t.map() / "a.bin";
  ASSERT_TRUE(schrijf_bestand(p, "0123456789"));
  auto b = open_leesbestand(p);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->grootte, 10u);
  const struct {
    std::uint64_t pos, n;
    std::string uit;
  } gevallen[] = {{0, 10, "0123456789"}, {3, 4, "3456"}, {8, 100, "89"}, {10, 5, ""}, {~0ull - 3, 5, ""}};
  for (const auto& g : gevallen) EXPECT_EQ(lees_stuk(*b, g.pos, g.n).value_or("FOUT"), g.uit) << g.pos;
  // Appended to what the buffer holds, one piece after another.
  std::string buffer = "ab";
  for (const auto& g : gevallen) {
    const std::string voor = buffer;
    ASSERT_TRUE(lees_stuk_erbij(*b, g.pos, g.n, buffer)) << g.pos;
    EXPECT_EQ(buffer, voor + g.uit) << g.pos;
  }
  // Straight into the caller's room: only the bytes read are written.
  for (const auto& g : gevallen) {
    std::string doel(16, '.');
    auto n = lees_in(*b, g.pos, doel.data(), std::min<std::uint64_t>(g.n, 12));
    ASSERT_TRUE(n) << g.pos;
    EXPECT_EQ(doel.substr(0, *n), g.uit.substr(0, 12)) << g.pos;
    EXPECT_EQ(doel.substr(*n), std::string(16 - *n, '.')) << g.pos;
  }
}

TEST(Bestand, GrensVoorHetLezen) {
  TijdelijkeGegevensmap t;
  auto p = t.map() / "a.txt";
  ASSERT_TRUE(schrijf_bestand(p, "abc"));
  EXPECT_EQ(lees_begrensd(p, 3).value_or("FOUT"), "abc");
  auto te_groot = lees_begrensd(p, 2);
  ASSERT_FALSE(te_groot);
  EXPECT_TRUE(te_groot.error().te_groot);
  EXPECT_EQ(te_groot.error().grootte, 3u);

  // Turned down at once, whatever its size.
  auto reus = lege_reus(t.map() / "reus.txt", 8ull << 30);
  auto r = lees_bestand(reus, 1 << 20);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("te groot"), std::string::npos) << r.error();
  EXPECT_FALSE(lees_bestand(reus));
}

TEST(Bestand, MapOfOntbrekendGeeftDeTekstVanHetSysteem) {
  TijdelijkeGegevensmap t;
  for (const auto& p : {t.map(), t.map() / "weg.txt"}) {
    auto r = lees_begrensd(p, 1 << 20);
    ASSERT_FALSE(r);
    EXPECT_FALSE(r.error().geen_gewoon_bestand);
    EXPECT_FALSE(r.error().te_groot);
    EXPECT_NE(r.error().tekst.find("os error"), std::string::npos) << r.error().tekst;
  }
}

// Both ways of writing a whole file create it, replace a longer one without
// leaving its tail, and fail with a text where the folder is missing.
TEST(Bestand, SchrijvenMetEnZonderWachtenOpDeSchijf) {
  const struct {
    const char* naam;
    Resultaat<void> (*schrijf)(const fs::path&, std::string_view);
  } manieren[] = {{"naar schijf", schrijf_bestand}, {"in cache", schrijf_bestand_in_cache}};
  for (const auto& m : manieren) {
    TijdelijkeGegevensmap t;
    const auto p = t.map() / "verslag.txt";
    ASSERT_TRUE(m.schrijf(p, "een lange eerste versie")) << m.naam;
    ASSERT_TRUE(m.schrijf(p, "kort")) << m.naam;
    EXPECT_EQ(lees_bestand(p).value_or("FOUT"), "kort") << m.naam;
    auto mis = m.schrijf(t.map() / "weg" / "verslag.txt", "x");
    ASSERT_FALSE(mis) << m.naam;
    EXPECT_FALSE(mis.error().empty()) << m.naam;
  }
}
