// Printers as scanner candidates: the local address in a port name, and
// which printers only write files or faxes.
#include "scannen/printers.h"

#include <gtest/gtest.h>

TEST(PoortAdres, EersteLokaleAdresInDePoortnaam) {
  struct Geval {
    const char* poort;
    const char* adres;  // "" for none
  };
  const Geval gevallen[] = {
      {"IP_192.168.1.20", "192.168.1.20"},
      {"192.168.1.20_1", "192.168.1.20"},
      {"10.0.0.7:9100", "10.0.0.7"},
      {"192.168.001.020", ""},
      {"USB001", ""},
      {"LPT1:", ""},
      {"WSD-1b2c3d4e-0000-1111-2222-333344445555", ""},
      {"8.8.8.8", ""},
      {"8.8.8.8,192.168.0.9", "192.168.0.9"},
      {"1.2.3.4.5", ""},
      {"1111111111111111.10.0.0.1", ""},
      {"0000000000000010.0.0.1 10.0.0.1", "10.0.0.1"},
      {"172.32.0.1", ""},
      {"169.253.0.1", ""},
      {"172.31.255.1", "172.31.255.1"},
      {"169.254.3.4", "169.254.3.4"},
      {"127.0.0.2", "127.0.0.2"},
      {"0.0.0.0", ""},
      {"192.168.1.256", ""},
      {"", ""},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.poort);
    auto adres = poort_adres(g.poort);
    EXPECT_EQ(adres ? ipv4_tekst(*adres) : "", g.adres);
  }
}

TEST(VirtuelePrinter, HerkentBestandsEnFaxprinters) {
  for (const char* naam : {"Microsoft Print to PDF", "Microsoft XPS Document Writer", "FAX", "OneNote (Desktop)",
                           "Sendto OneNote 2016"})
    EXPECT_TRUE(virtuele_printer(naam)) << naam;
  for (const char* naam : {"Alpha X20 Series", "", "Fa x"}) EXPECT_FALSE(virtuele_printer(naam)) << naam;
}
