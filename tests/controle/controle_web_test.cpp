// Fetching a page for the check, against the HTTP stand-in: the request, the
// statuses, chunked and oversized bodies, and servers that stall or never end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "controle/controle_web.h"
#include "kern/http.h"
#include "kern/teksten.h"
#include "tests/controle/webhulp.h"
#include "tests/hulp/nepserver.h"

TEST(ControleWeb, HetVerzoek) {
  NepServer server([](const NepVerzoek&, NepVerbinding& v) { v.stuur(nep_antwoord(200, "<title>Hoi</title>")); });
  auto v = controleer_webpagina(server.adres("/p?q=1"));
  ASSERT_TRUE(v) << v.error();
  EXPECT_EQ(v->naam, server.adres("/p?q=1"));
  const auto verzoeken = server.verzoeken();
  // One check makes exactly one request, with no probing beforehand.
  ASSERT_EQ(verzoeken.size(), 1u);
  const NepVerzoek& r = verzoeken[0];
  EXPECT_EQ(r.methode, "GET");
  EXPECT_EQ(r.pad, "/p?q=1");
  EXPECT_EQ(r.kop("accept"), "text/html");
  EXPECT_EQ(r.kop("accept-language"), "nl, en");
  EXPECT_EQ(r.kop("user-agent"), http_gebruikersagent());
  EXPECT_TRUE(r.lichaam.empty());
}

TEST(ControleWeb, Statussen) {
  // Statuses up to 399 give the body, even an odd one such as 203; 404 and 500 give an error that
  // names the status.
  struct Geval {
    int status;
    std::string fout;  // empty: a page
  } gevallen[] = {{200, ""}, {399, ""}, {203, ""}, {404, tekst_met("ControleWebStatus", {"404"})},
                  {500, tekst_met("ControleWebStatus", {"500"})}};
  for (const auto& g : gevallen) {
    NepServer server([&](const NepVerzoek&, NepVerbinding& v) { v.stuur(nep_antwoord(g.status, "<h1>x</h1>")); });
    auto pagina = haal_webpagina(server.adres("/"));
    if (g.fout.empty()) EXPECT_EQ(pagina.value_or("?"), "<h1>x</h1>") << g.status;
    else EXPECT_EQ(pagina ? "" : pagina.error(), g.fout) << g.status;
  }
  // A redirect is followed; the report keeps the address as given.
  NepServer doel([](const NepVerzoek&, NepVerbinding& v) { v.stuur(nep_antwoord(200, "<html lang=nl>")); });
  // The handler asks doel for its address, so doel must be declared first and outlive this server.
  NepServer omleiding([&](const NepVerzoek&, NepVerbinding& v) {
    v.stuur(nep_antwoord(302, "weg", "Location: " + doel.adres("/doel") + "\r\n"));
  });
  auto v = controleer_webpagina(omleiding.adres("/"));
  ASSERT_TRUE(v);
  EXPECT_EQ(v->naam, omleiding.adres("/"));
  // The language finding comes from the target's page with its lang attribute; the redirect's own
  // body is just "weg".
  EXPECT_EQ(web_bevindingen(*v).at(0), "CWebTaal");
}

TEST(ControleWeb, LichamenEnTekens) {
  // Bytes that are no valid UTF-8 become U+FFFD: a lone E9 gives one, and so do the three bytes of
  // a cut-off four-byte character together. A byte order mark stays in the text as U+FEFF.
  struct Geval {
    std::string lichaam, tekst;
  } gevallen[] = {{"caf\xE9", "caf\uFFFD"}, {"\xEF\xBB\xBFx", "\uFEFFx"}, {"a\xF0\x9F\x98", "a\uFFFD"}, {"", ""}};
  for (const auto& g : gevallen) {
    // Byte by byte in chunks; the empty page with a length of 0.
    NepServer server([&](const NepVerzoek&, NepVerbinding& v) {
      if (g.lichaam.empty()) {
        v.stuur(nep_antwoord(200, ""));
        return;
      }
      v.stuur(nep_chunked_kop(200));
      // One byte per chunk splits every multi-byte character, so decoding chunk by chunk would
      // give a different text.
      for (char c : g.lichaam) v.stuur(nep_chunk(std::string(1, c)));
      // An empty chunk is the end of a chunked body.
      v.stuur(nep_chunk(""));
    });
    auto pagina = haal_webpagina(server.adres("/"));
    EXPECT_EQ(pagina ? *pagina : "FOUT " + pagina.error(), g.tekst);
  }
}

TEST(ControleWeb, GrootLichaamStoptBijHetPlafond) {
  // 9,000,000 bytes with a heading after 8,900,000, and then a body without
  // end: the check reads about 8 MB, and the transfer stops there.
  std::string lichaam = "<html lang=nl>" + std::string(8'900'000, 'x') + "<h1>Te laat</h1>";
  lichaam.resize(9'000'000, 'y');
  std::atomic<bool> afgebroken{false};
  NepServer server([&](const NepVerzoek&, NepVerbinding& v) {
    v.stuur(nep_chunked_kop(200));
    for (std::size_t i = 0;; i += HTTP_BROK) {
      // Past the prepared body it sends "z" without end; only a failed send, once the client has
      // closed the connection, leaves the loop.
      const std::string_view deel = i < lichaam.size() ? std::string_view(lichaam).substr(i, HTTP_BROK) : "z";
      if (!v.stuur(nep_chunk(deel))) break;
    }
    afgebroken = true;
  });
  const auto begin = HttpKlok::now();
  auto pagina = haal_webpagina(server.adres("/groot"));
  EXPECT_LT(HttpKlok::now() - begin, std::chrono::seconds(60));
  ASSERT_TRUE(pagina);
  EXPECT_GE(pagina->size(), 8'000'000u);
  // The ceiling is looked at per received block, so the page may run over it by less than one
  // block.
  EXPECT_LT(pagina->size(), 8'000'000u + HTTP_BROK);
  // The server notices the closed connection a little later than the client returns, so this waits
  // up to 5 seconds (500 times 10 ms).
  for (int i = 0; i < 500 && !afgebroken; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(afgebroken);

  // Reset before the second fetch, which must again break the transfer off.
  afgebroken = false;
  auto v = controleer_webpagina(server.adres("/groot"));
  ASSERT_TRUE(v);
  EXPECT_EQ(met_sleutel(web_bevindingen(*v), "CWebGeenKoppen"), std::vector<std::string>{"CWebGeenKoppen"});
  for (int i = 0; i < 500 && !afgebroken; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(ControleWeb, TrageEnEindelozeServers) {
  // The total of 1.5 seconds is far below the time limit of 30, so it is the total that ends these
  // transfers.
  const WebOphaalGrenzen kort{.plafond = 8'000'000, .totaal_ms = 1'500, .tijdslimiet_ms = 30'000};
  // A body that drips in for ever: after the deadline what arrived is the page.
  std::atomic<bool> klaar{false};
  NepServer eindeloos([&](const NepVerzoek&, NepVerbinding& v) {
    v.stuur(nep_chunked_kop(200));
    v.stuur(nep_chunk("<title>Druppel</title>"));
    while (!klaar && v.stuur(nep_chunk("x"))) v.wacht(20);
  });
  auto begin = HttpKlok::now();
  auto pagina = haal_webpagina(eindeloos.adres("/"), kort);
  EXPECT_LT(HttpKlok::now() - begin, std::chrono::seconds(10));
  ASSERT_TRUE(pagina) << pagina.error();
  // The x shows that dripped data was kept as well, not just the first chunk.
  EXPECT_TRUE(pagina->starts_with("<title>Druppel</title>x"));

  // A server that stops sending halfway: the part that arrived is checked.
  NepServer stil([&](const NepVerzoek&, NepVerbinding& v) {
    // Promises 1000 bytes and sends 8. The loop then holds the connection open for up to 5
    // seconds, longer than the total, so the deadline and not a closed connection ends the
    // reading.
    v.stuur("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n<h1>Half");
    for (int i = 0; i < 100 && !klaar; ++i) v.wacht(50);
  });
  pagina = haal_webpagina(stil.adres("/"), kort);
  ASSERT_TRUE(pagina) << pagina.error();
  EXPECT_EQ(*pagina, "<h1>Half");

  // Silent from the start: no page.
  NepServer zwijgt([&](const NepVerzoek&, NepVerbinding& v) {
    for (int i = 0; i < 100 && !klaar; ++i) v.wacht(50);
  });
  pagina = haal_webpagina(zwijgt.adres("/"), kort);
  ASSERT_FALSE(pagina);
  // Filled with an empty argument, the text gives the fixed start of the message; what follows
  // differs per error, and here ends in the timeout code.
  EXPECT_TRUE(pagina.error().starts_with(tekst_met("ControleWebNiet", {""}))) << pagina.error();
  EXPECT_TRUE(pagina.error().ends_with("(" + std::to_string(HTTP_FOUT_TIJD) + ")")) << pagina.error();
  klaar = true;
}

TEST(ControleWeb, NietOpgehaald) {
  std::string gesloten;
  {
    // The server lives only in this block. Its address stays behind with nothing listening there,
    // so connecting fails.
    NepServer weg([](const NepVerzoek&, NepVerbinding&) {});
    gesloten = weg.adres("/");
  }
  auto v = controleer_webpagina(gesloten);
  ASSERT_FALSE(v);
  EXPECT_TRUE(v.error().starts_with(tekst_met("ControleWebNiet", {""}))) << v.error();
  // The scheme is refused as an unknown address, so no server is needed for this case.
  auto ftp = controleer_webpagina("ftp://127.0.0.1/");
  ASSERT_FALSE(ftp);
  EXPECT_EQ(ftp.error(), tekst_met("ControleWebNiet", {"onbekend adres"}));
}
