// eSCL probes and capability reads against the stand-in scanner, each case
// on an address of its own (escl_nep.py).
#include "scannen/escl_proef.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/hulp/testhulp.h"

TEST(EsclProef, VindtDeScannerOpHttpOfHttps) {
  struct Geval {
    const char* host;
    const char* adres;  // "" when nothing is found
  };
  const Geval gevallen[] = {
      {"127.0.0.2", "http://127.0.0.2:80/eSCL"},    // HTTPS is not tried after HTTP
      {"127.0.0.3", "https://127.0.0.3:443/eSCL"},  // 404 on port 80
      {"127.0.0.4", "https://127.0.0.4:443/eSCL"},  // another page on port 80
      {"127.0.0.5", "http://127.0.0.5:80/eSCL"},    // an endless body, judged on its first 200,000 bytes
      {"127.0.0.6", ""},                            // 503 on both
      {"127.0.0.7", ""},                            // the document only after 300 kB of an endless body
      {"127.0.0.8", ""},                            // nothing listens
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.host);
    const auto begin = std::chrono::steady_clock::now();
    auto gevonden = escl_proef_adres("Kantoorprinter", *lees_ipv4(g.host));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(7));
    if (*g.adres) {
      ASSERT_TRUE(gevonden.has_value());
      EXPECT_EQ(*gevonden, (NetwerkScanner{"Kantoorprinter", g.adres, g.host}));
    } else {
      EXPECT_FALSE(gevonden.has_value());
    }
  }
}

TEST(EsclMogelijkheden, GlasplaatEnInvoerUitHetDocument) {
  struct Geval {
    const char* basis;
    EsclMogelijkheden verwacht;
  };
  const Geval gevallen[] = {
      {"http://127.0.0.2:80/eSCL", {true, true}},
      {"https://127.0.0.3:443/eSCL", {true, false}},
      {"https://127.0.0.4:443/eSCL", {false, true}},
      {"http://127.0.0.5:80/eSCL", {true, true}},   // endless: what came before the limit
      {"http://127.0.0.6:80/eSCL", {true, false}},  // 503
      {"http://127.0.0.8:80/eSCL", {true, false}},  // no answer
  };
  TijdelijkeGegevensmap map;
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.basis);
    EXPECT_EQ(escl_mogelijkheden_van(g.basis), g.verwacht);
  }
  // A read that gave nothing is in the logbook, a good one is not.
  const std::string log = map.logboek();
  EXPECT_NE(log.find("de mogelijkheden van http://127.0.0.6:80/eSCL kwamen niet binnen (antwoord 503)"),
            std::string::npos) << log;
  // Nothing listens there: the connection was refused, not left unanswered.
  EXPECT_NE(log.find("de mogelijkheden van http://127.0.0.8:80/eSCL kwamen niet binnen (verbinding geweigerd: "),
            std::string::npos) << log;
  EXPECT_EQ(log.find("geen antwoord binnen"), std::string::npos) << log;
  EXPECT_EQ(log.find("127.0.0.2"), std::string::npos);
}

TEST(EsclMogelijkheden, WaaromGeenAntwoord) {
  EXPECT_EQ(escl_geen_antwoord("antwoord mislukt (12002)", 5000), "geen antwoord binnen 5 s");
  EXPECT_EQ(escl_geen_antwoord("versturen mislukt (12029)", 5000), "verbinding geweigerd: versturen mislukt (12029)");
  EXPECT_EQ(escl_geen_antwoord("versturen mislukt (12175)", 5000), "geen antwoord: versturen mislukt (12175)");
}

TEST(EsclMogelijkheden, AlleenTekstvergelijking) {
  EXPECT_EQ(escl_lees_mogelijkheden(""), (EsclMogelijkheden{true, false}));
  EXPECT_EQ(escl_lees_mogelijkheden("<Adf/>"), (EsclMogelijkheden{false, true}));
  EXPECT_EQ(escl_lees_mogelijkheden("<Platen/><Adf/>"), (EsclMogelijkheden{true, true}));
  EXPECT_EQ(escl_lees_mogelijkheden("<adf/>"), (EsclMogelijkheden{true, false}));
}

// The callback keeps at most 200,000 bytes and then stops the transfer.
TEST(EsclBodyOpvang, StoptBijDeGrens) {
  EsclLichaam lichaam;
  const std::string brok(150'000, 'x');
  EXPECT_TRUE(escl_body_opvang(&lichaam, brok, 200, std::nullopt).has_value());
  EXPECT_FALSE(escl_body_opvang(&lichaam, brok, 200, std::nullopt).has_value());
  EXPECT_EQ(lichaam.tekst.size(), ESCL_LICHAAM_GRENS);
  EXPECT_TRUE(lichaam.vol);
}
