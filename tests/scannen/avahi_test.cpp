// The scanner search against a real mDNS responder: avahi-daemon announces
// the stand-in eSCL scanner on loopback (avahi_nep.sh), the program's own
// one-shot questions read its answers, and the capability read asks the
// stand-in itself.
#include <gmock/gmock.h>

#include <chrono>
#include <iostream>

#include "scannen/mdns.h"
#include "tests/scannen/proef_scanners_hulp.h"

namespace {

// avahi answers the PTR at once, but SRV, TXT and A only once it has probed
// its names: ask until a question is answered whole.
std::vector<NetwerkScanner> wacht_op_avahi() {
  const auto einde = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  std::vector<NetwerkScanner> gevonden;
  while (gevonden.empty() && std::chrono::steady_clock::now() < einde) gevonden = mdns_vraag(std::nullopt);
  return gevonden;
}

}  // namespace

TEST(Avahi, EenVraagKrijgtDeAankondiging) {
  auto gevonden = wacht_op_avahi();
  ASSERT_EQ(gevonden.size(), 1u);
  EXPECT_EQ(gevonden[0].naam, "Quorvel Nepscanner");
  EXPECT_EQ(gevonden[0].host, "127.0.0.1");
  EXPECT_THAT(gevonden[0].adres, ::testing::StartsWith("http://127.0.0.1:"));
  EXPECT_THAT(gevonden[0].adres, ::testing::EndsWith("/eSCL"));

  TijdelijkeGegevensmap map;
  auto u = draai_proef_scanners(map);
  EXPECT_EQ(u.code, 0);
  EXPECT_EQ(u.verslag,
            "Scanners gevonden: 1\r\n- Quorvel Nepscanner (netwerk) (glasplaat true, invoer true)\r\n"
            "Printers zonder scanner: \r\n");
  EXPECT_THAT(u.logboek, ::testing::HasSubstr("| eSCL in het netwerk: " + gevonden[0].adres + " |"));
  EXPECT_GE(u.duur_ms, 0);
  EXPECT_LT(u.duur_ms, 15'000);
  std::cout << "Zoektocht: " << u.duur_ms << " ms\n";
  if (HasFailure()) std::cout << u.logboek;
}
