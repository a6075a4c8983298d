#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kern/http.h"
#include "tests/http/nepserver.h"
#include "tests/hulp/testhulp.h"

using ::testing::StartsWith;

namespace {

// The throw-away HTTPS server that ctest starts before these tests
// (https_nep.py); without it the tests are skipped.
struct HttpsServer {
  std::uint16_t poort = 0;
  bool ipv6 = false;
};

std::optional<HttpsServer> https_server() {
  fs::path map = pad(HTTPS_NEP_MAP);
  auto poort = lees_bestand(map / "poort");
  if (!poort || poort->empty()) return std::nullopt;
  return HttpsServer{static_cast<std::uint16_t>(std::stoul(*poort)), lees_bestand(map / "ipv6").value_or("0") == "1"};
}

struct Httpsproef : ::testing::Test {
  HttpsServer server;
  void SetUp() override {
    auto s = https_server();
    if (!s) GTEST_SKIP() << "geen HTTPS-server voor de proef";
    server = *s;
    // Hosts that are not local may go through a proxy: there is none here.
    for (const char* n : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) zet_omgeving(n, "");
  }
  Resultaat<HttpAntwoord> haal(const std::string& adres, std::string& lichaam) {
    return http_verzoek("GET", adres, "", std::nullopt, 10'000, &lichaam, &verzamel_antwoord);
  }
  std::string lokaal(std::string_view pad) { return "https://127.0.0.1:" + std::to_string(server.poort) + std::string(pad); }
};

}  // namespace

TEST_F(Httpsproef, LokaleHostAanvaardtEigenCertificaat) {
  std::string lichaam;
  auto a = haal(lokaal("/a?b=c"), lichaam);
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(a->status, 200u);
  EXPECT_EQ(lichaam, "veilig /a?b=c");
}

TEST_F(Httpsproef, GeenStapTerugNaarHttp) {
  NepServer http([](const NepVerzoek&, NepVerbinding& v) { v.stuur(nep_antwoord(200, "geheim")); });
  std::string lichaam;
  auto a = haal(lokaal("/naar-http/" + std::to_string(http.poort())), lichaam);
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(a->status, 302u);
  EXPECT_EQ(a->locatie, "http://127.0.0.1:" + std::to_string(http.poort()) + "/geheim");
  EXPECT_TRUE(http.verzoeken().empty());
}

TEST_F(Httpsproef, AndereHostsControlerenHetCertificaat) {
  if (!server.ipv6) GTEST_SKIP() << "geen IPv6 op deze machine";
  // [::1] is not a local host by the rule, so its certificate is checked.
  std::string lichaam;
  auto a = haal("https://[::1]:" + std::to_string(server.poort) + "/", lichaam);
  ASSERT_FALSE(a);
  EXPECT_THAT(a.error(), StartsWith("versturen mislukt ("));
  // Also when a local host sends the request there.
  a = haal(lokaal("/naar-ipv6"), lichaam);
  ASSERT_FALSE(a);
  EXPECT_THAT(a.error(), StartsWith("versturen mislukt ("));
  EXPECT_TRUE(lichaam.empty());
}
