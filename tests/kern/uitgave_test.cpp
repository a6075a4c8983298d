// What a release configures, and the SHA-256 its checks rest on.
#include <gtest/gtest.h>

#include "kern/sha256.h"
#include "kern/uitgave.h"
#include "tests/hulp/testhulp.h"

namespace {

TEST(Sha256, BekendeSommen) {
  struct Geval {
    std::vector<std::string> stukken;
    std::string som;
  };
  // The pieces count as one stream, so an empty piece changes nothing and no pieces at all give
  // the sum of empty input. The last text is 56 bytes: with the padding byte and the 8-byte length
  // it needs 65, one more than a 64-byte block, so the padding runs into a second block.
  const std::vector<Geval> gevallen{
      {{}, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {{"abc"}, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {{"a", "", "bc"}, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"},
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
  };
  for (const auto& g : gevallen) {
    Sha256 som;
    for (const auto& s : g.stukken) som.voeg_toe(s);
    auto r = som.klaar();
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, g.som);
  }
}

TEST(Sha256, BestandInStukken) {
  TijdelijkeGegevensmap map;
  const fs::path miljoen = map.map() / "a.bin";
  ASSERT_TRUE(schrijf_bestand(miljoen, std::string(1'000'000, 'a')));
  EXPECT_EQ(sha256_van_bestand(miljoen), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  // Longer than one piece read from the file.
  std::string groot(2'500'001, '\0');
  // The pattern repeats every 251 bytes, which does not line up with pieces of a power of two, so
  // a piece that is skipped, repeated or swapped shows up in the sum.
  for (std::size_t i = 0; i < groot.size(); ++i) groot[i] = static_cast<char>(i * 31 % 251);
  ASSERT_TRUE(schrijf_bestand(map.map() / "b.bin", groot));
  EXPECT_EQ(sha256_van_bestand(map.map() / "b.bin"), sha256_van(groot));
  // A missing file is a failure, not the sum of empty input.
  EXPECT_FALSE(sha256_van_bestand(map.map() / "ontbreekt.bin"));
}

TEST(Uitgave, VingerafdrukkenZoalsMensenZeSchrijven) {
  const std::string hex = "ab01ab01ab01ab01ab01ab01ab01ab01ab01ab01ab01ab01ab01ab01ab01ab01";
  std::string met_dubbele_punten;
  // Puts a colon before each pair of digits but the first, giving ab:01:ab:01 and so on.
  for (std::size_t i = 0; i < hex.size(); i += 2) met_dubbele_punten += (i ? ":" : "") + hex.substr(i, 2);
  for (std::string goed : {hex, met_dubbele_punten, std::string(" AB01") + hex.substr(4) + "\t"})
    EXPECT_EQ(als_vingerafdruk(goed), hex) << goed;
  // In order: nothing, 62 digits, 66 digits, 64 characters with a g among them, and 63 digits with
  // a dash. Both the length and each character count.
  for (std::string fout : {std::string(""), hex.substr(2), hex + "00", "g" + hex.substr(1), hex.substr(1) + "-"})
    EXPECT_FALSE(als_vingerafdruk(fout)) << fout;
  // Empty parts and the word geen drop out without spoiling the rest of the list, and a
  // fingerprint given twice stays in it twice.
  EXPECT_EQ(vingerafdrukken(hex + ";;geen;" + met_dubbele_punten + ";"), (std::vector<std::string>{hex, hex}));
}

// The test builds configure nothing: no address of the maker, no update
// source, no certificates, no engine hash (the tests of those roads pass
// their own).
TEST(Uitgave, DezeBouwIsNietIngesteld) {
  EXPECT_FALSE(maker_mailadres());
  EXPECT_FALSE(privacy_mailadres());
  EXPECT_FALSE(uitgave_update_adres());
  EXPECT_TRUE(update_ondertekenaars().empty());
  EXPECT_FALSE(uitgave_motor_sha256());
}

}  // namespace
