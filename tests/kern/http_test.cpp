/*
 * Exercises the HTTP client, from its pure helpers (addresses, time limits, redirect targets,
 * number reading, error texts) to whole requests. A request test starts a NepServer whose handler
 * scripts the answer, often by path, and calls http_verzoek with a context pointer and a callback
 * that receives the body in pieces. It then checks the result, what the callback gathered and
 * sometimes what the server saw. A result is either an answer, whatever its status, or an error
 * text such as "lezen mislukt (12002)". Locals that a handler captures by reference are declared
 * before the server, so that they outlive it. The HTTPS tests use a separate server and are
 * skipped without it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kern/http.h"
#include "kern/teksten.h"
#include "tests/hulp/nepserver.h"
#include "tests/hulp/testhulp.h"

using ::testing::AnyOf;
using ::testing::StartsWith;

namespace {

// What tel_brok saw of one body. It keeps the shape of the delivery as well as the bytes, so a
// test can check the piece size and notice an empty piece. Nothing resets it: a second request
// with the same object adds to the first.
struct Verzameld {
  std::string lichaam;
  int brokken = 0;
  std::size_t grootste = 0;
  bool lege_brok = false;
};

// The context must point to a Verzameld, as the cast cannot check it. Returning an empty result
// tells the client to go on; an error here would end the transfer.
Resultaat<void> tel_brok(void* context, std::string_view brok, std::uint32_t, std::optional<std::uint64_t>) {
  auto& v = *static_cast<Verzameld*>(context);
  v.lichaam.append(brok);
  ++v.brokken;
  v.grootste = std::max(v.grootste, brok.size());
  v.lege_brok = v.lege_brok || brok.empty();
  return {};
}

// Pairs tel_brok with the context type it expects, so that callers cannot mix them up. The default
// limit of 10 seconds is meant to stay out of reach in tests that are not about time.
Resultaat<HttpAntwoord> haal(const std::string& adres, Verzameld& v, std::int32_t limiet = 10'000,
                             std::string_view kop = "") {
  return http_verzoek("GET", adres, kop, std::nullopt, limiet, &v, &tel_brok);
}

}  // namespace

// Covers what an address may leave out (443 or 80 as port, "/" as path) and the two error texts.
// The scheme must be in lower case. A port may have a plus sign and leading zeros, so "+0081"
// gives 81, but needs at least one digit and stops at 65535. An IPv6 host keeps its brackets and
// is refused without an explicit port.
TEST(HttpAdres, Ontleden) {
  struct Geval {
    const char* adres;
    const char* fout;  // nullptr: parses
    bool veilig;
    const char* host;
    int poort;
    const char* pad;
  };
  // Rows that must fail stop after the error text; their remaining fields are then zero or null.
  const Geval gevallen[] = {
      {"https://voorbeeld.nl", nullptr, true, "voorbeeld.nl", 443, "/"},
      {"http://voorbeeld.nl/a/b?c=d:e", nullptr, false, "voorbeeld.nl", 80, "/a/b?c=d:e"},
      {"http://192.168.1.20:8080/eSCL", nullptr, false, "192.168.1.20", 8080, "/eSCL"},
      {"http://host:+0081/", nullptr, false, "host", 81, "/"},
      {"http://host:65535", nullptr, false, "host", 65535, "/"},
      {"http://[::1]:8080/x", nullptr, false, "[::1]", 8080, "/x"},
      {"HTTP://voorbeeld.nl/", "onbekend adres"},
      {"ftp://voorbeeld.nl/", "onbekend adres"},
      {"voorbeeld.nl", "onbekend adres"},
      {"http://host:/", "poort"},
      {"http://host:99999/", "poort"},
      {"http://host:65536/", "poort"},
      {"http://host:+/", "poort"},
      {"http://host:-1/", "poort"},
      {"http://host:8a/", "poort"},
      {"http://[::1]/", "poort"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.adres);
    auto a = ontleed_adres(g.adres);
    if (g.fout) {
      ASSERT_FALSE(a);
      EXPECT_EQ(a.error(), g.fout);
      // The null host and path of a failing row must not reach the string comparisons below.
      continue;
    }
    ASSERT_TRUE(a) << a.error();
    EXPECT_EQ(a->veilig, g.veilig);
    EXPECT_EQ(a->host, g.host);
    EXPECT_EQ(a->poort, g.poort);
    EXPECT_EQ(a->pad, g.pad);
  }
}

// Names are compared with regard to case, and numeric hosts need exactly four parts of at most
// 255. The 172 block runs from 172.16 up to and including 172.31, hence the rows just outside it.
// "10.example.com" shows that a leading "10." alone is not enough. That [::1] is not local matters
// to the certificate test at the end.
TEST(HttpAdres, LokaleHosts) {
  const std::pair<const char*, bool> gevallen[] = {
      {"localhost", true},       {"Localhost", false},      {"printer.local", true},
      {"printer.LOCAL", false},  {"10.1.2.3", true},        {"127.0.0.1", true},
      {"169.254.9.9", true},     {"169.255.0.1", false},    {"172.16.0.1", true},
      {"172.31.255.255", true},  {"172.32.0.1", false},     {"172.15.0.1", false},
      {"192.168.0.10", true},    {"192.169.0.1", false},    {"8.8.8.8", false},
      {"10.0.0", false},         {"10.0.0.256", false},     {"10.0.0.1.5", false},
      {"[::1]", false},          {"voorbeeld.nl", false},   {"10.example.com", false},
  };
  for (const auto& [host, lokaal] : gevallen) EXPECT_EQ(is_lokale_host(host), lokaal) << host;
}

// With true, resolving and connecting take the wait limit but no more than 15 seconds: 5'000 stays
// 5'000, 120'000 becomes 15'000. With false, connecting gets 15 seconds even when the wait limit
// is 5'000. Receiving follows the wait limit in both cases.
TEST(HttpAdres, Tijdslimieten) {
  auto t = http_tijdslimieten(true, 5'000);
  EXPECT_EQ(t.oplossen, 5'000);
  EXPECT_EQ(t.verbinden, 5'000);
  EXPECT_EQ(t.versturen, 5'000);
  t = http_tijdslimieten(true, 120'000);
  EXPECT_EQ(t.oplossen, 15'000);
  EXPECT_EQ(t.verbinden, 15'000);
  EXPECT_EQ(t.ontvangen, 120'000);
  t = http_tijdslimieten(false, 5'000);
  EXPECT_EQ(t.verbinden, 15'000);
  EXPECT_EQ(t.ontvangen, 5'000);
  EXPECT_EQ(http_gebruikersagent(), "Quorvel/" + std::string(VERSIE));
  // This form, a step followed by a code in brackets, is what the request tests compare with and
  // what the classifiers in TijdfoutHerkend recognise.
  EXPECT_EQ(http_stapfout("lezen", 12002), "lezen mislukt (12002)");
}

// The base address has a port, a directory and a slash inside its query, each of which can go
// wrong. For "z?q" the query is dropped first and then everything after the last slash of the
// path: "/map/blad.html?x=/y" becomes "/map/", giving "/map/z?q". Cutting at the last slash of the
// whole text would keep "blad.html?x=".
TEST(HttpAdres, Omleidingsdoel) {
  auto van = *ontleed_adres("https://a.nl:8443/map/blad.html?x=/y");
  EXPECT_EQ(http_volg_locatie(van, "http://b.nl/z"), "http://b.nl/z");
  EXPECT_EQ(http_volg_locatie(van, "//b.nl/z"), "https://b.nl/z");
  EXPECT_EQ(http_volg_locatie(van, "/z"), "https://a.nl:8443/z");
  EXPECT_EQ(http_volg_locatie(van, "z?q"), "https://a.nl:8443/map/z?q");
  auto kaal = *ontleed_adres("http://a.nl");
  EXPECT_EQ(http_volg_locatie(kaal, "z"), "http://a.nl/z");
  // A colon after a slash does not make a scheme, so this is still a relative path.
  EXPECT_EQ(http_volg_locatie(kaal, "map/x:y"), "http://a.nl/map/x:y");
  // Other schemes are never followed, nor read as a relative path.
  for (const char* ander : {"file:///etc/passwd", "ftp://b.nl/z", "mailto:a@b.nl", "HTTPS://b.nl/", "x-y.z+w:q"})
    EXPECT_EQ(http_volg_locatie(van, ander), std::nullopt) << ander;
}

// The largest accepted length is 2^64 - 1; one more gives no value instead of wrapping round to 0.
// Signs, blanks and trailing letters void the whole text, so a damaged header never yields a
// partly read number.
TEST(HttpAdres, LengteEnBereik) {
  const std::pair<const char*, std::optional<std::uint64_t>> lengtes[] = {
      {"0", 0u},
      {"3", 3u},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"12abc", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const auto& [tekst, waarde] : lengtes) EXPECT_EQ(http_lees_lengte(tekst), waarde) << tekst;
  const std::pair<const char*, std::optional<std::uint64_t>> bereiken[] = {
      {"bytes 1000-2999/3000", 1000u},
      {"bytes 0-9/*", 0u},
      {"bytes */3000", std::nullopt},
      {"items 5-9/10", std::nullopt},
      {"bytes 99999999999999999999-1/2", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [tekst, waarde] : bereiken) EXPECT_EQ(http_lees_bereik_begin(tekst), waarde) << tekst;
}

TEST(Http, GetGeeftStatusLengteEnLichaam) {
  NepServer server([](const NepVerzoek&, NepVerbinding& v) { v.stuur(nep_antwoord(200, "hallo wereld")); });
  std::string lichaam;
  // Extra headers go in as one block in which each line ends with CR LF. The context here is a
  // plain string, which is what verzamel_antwoord is paired with throughout these tests.
  auto a = http_verzoek("GET", server.adres("/pad?x=1"), "X-Proef: ja\r\nRange: bytes=0-\r\n", std::nullopt, 10'000,
                        &lichaam, &verzamel_antwoord);
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(a->status, 200u);
  // "hallo wereld" is 12 bytes; the length comes from the header and is checked apart from the
  // body received.
  EXPECT_EQ(a->lengte, 12u);
  EXPECT_EQ(a->locatie, std::nullopt);
  EXPECT_EQ(lichaam, "hallo wereld");
  auto v = server.verzoeken();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].methode, "GET");
  EXPECT_EQ(v[0].pad, "/pad?x=1");
  EXPECT_EQ(v[0].kop("user-agent"), "Quorvel/" + std::string(VERSIE));
  EXPECT_EQ(v[0].kop("x-proef"), "ja");
  EXPECT_EQ(v[0].kop("range"), "bytes=0-");
}

// The server sends the request body back behind "terug:", so a single comparison covers both
// directions. A body is passed as an optional value; the GET tests pass nullopt.
TEST(Http, PostStuurtHetLichaam) {
  NepServer server([](const NepVerzoek& r, NepVerbinding& v) { v.stuur(nep_antwoord(201, "terug:" + r.lichaam)); });
  std::string lichaam;
  auto a = http_verzoek("POST", server.adres("/scan"), "Content-Type: text/xml\r\n", std::string_view("<a>b</a>"),
                        10'000, &lichaam, &verzamel_antwoord);
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(a->status, 201u);
  EXPECT_EQ(lichaam, "terug:<a>b</a>");
  EXPECT_EQ(server.verzoeken().at(0).methode, "POST");
  EXPECT_EQ(server.verzoeken().at(0).kop("content-type"), "text/xml");
}

// An error status is still a successful call: only a request that breaks down gives an error. The
// 204 answer has no body, and the callback is then not called at all, not even with an empty
// piece.
TEST(Http, FoutstatusIsEenUitkomst) {
  NepServer server([](const NepVerzoek& r, NepVerbinding& v) {
    v.stuur(r.pad == "/leeg" ? nep_antwoord(204, "") : nep_antwoord(404, "niet hier"));
  });
  Verzameld v;
  auto a = haal(server.adres("/weg"), v);
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(a->status, 404u);
  EXPECT_EQ(v.lichaam, "niet hier");
  Verzameld leeg;
  a = haal(server.adres("/leeg"), leeg);
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(a->status, 204u);
  EXPECT_EQ(leeg.brokken, 0);
}

TEST(Http, ChunkedEnGrootLichaamInBrokken) {
  std::string groot(700'000, 'x');
  // The alphabet repeats every 26 bytes and 100'000 is no multiple of 26, so each chunk starts
  // four letters further than the one before. Lost, repeated or swapped chunks therefore show up
  // in the comparison.
  for (std::size_t i = 0; i < groot.size(); ++i) groot[i] = static_cast<char>('a' + i % 26);
  NepServer server([&](const NepVerzoek&, NepVerbinding& v) {
    v.stuur(nep_chunked_kop(200));
    for (std::size_t i = 0; i < groot.size(); i += 100'000) v.stuur(nep_chunk(std::string_view(groot).substr(i, 100'000)));
    // The zero-length chunk ends the body. It must not reach the callback as an empty piece, which
    // lege_brok checks.
    v.stuur("0\r\n\r\n");
  });
  Verzameld v;
  auto a = haal(server.adres("/groot"), v);
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(a->status, 200u);
  // A chunked answer announces no total, so a caller must be able to do without a length.
  EXPECT_EQ(a->lengte, std::nullopt);
  EXPECT_EQ(v.lichaam, groot);
  // The server's chunks of 100'000 bytes say nothing about the pieces handed on; HTTP_BROK is the
  // upper bound a callback can count on.
  EXPECT_LE(v.grootste, HTTP_BROK);
  EXPECT_FALSE(v.lege_brok);
}

TEST(Http, OmleidingenWordenGevolgd) {
  // The handler needs the server's own port for the redirect to localhost, but that is known only
  // once the server exists. It is filled in below, before the first request goes out.
  std::uint16_t poort = 0;
  NepServer server([&](const NepVerzoek& r, NepVerbinding& v) {
    // The first two steps use an absolute path and then a relative one: "doel?x=1" seen from
    // "/tussen/stap" must arrive as "/tussen/doel?x=1", or the last else answers 404.
    if (r.pad == "/begin") v.stuur(nep_antwoord(302, "weg", "Location: /tussen/stap\r\n"));
    else if (r.pad == "/tussen/stap") v.stuur(nep_antwoord(307, "", "Location: doel?x=1\r\n"));
    else if (r.pad == "/tussen/doel?x=1") v.stuur(nep_antwoord(200, "aangekomen"));
    else if (r.pad == "/post") v.stuur(nep_antwoord(303, "", "Location: /na-post\r\n"));
    else if (r.pad == "/na-post") v.stuur(nep_antwoord(200, r.methode + ":" + r.lichaam));
    else if (r.pad == "/andere-host")
      v.stuur(nep_antwoord(301, "", "Location: http://localhost:" + std::to_string(poort) + "/geheim\r\n"));
    else if (r.pad == "/geheim") v.stuur(nep_antwoord(200, "auth=" + r.kop("authorization")));
    else if (r.pad == "/kring") v.stuur(nep_antwoord(302, "", "Location: /kring\r\n"));
    else v.stuur(nep_antwoord(404, ""));
  });
  poort = server.poort();

  Verzameld v;
  auto a = haal(server.adres("/begin"), v);
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(a->status, 200u);
  EXPECT_EQ(v.lichaam, "aangekomen");  // the bodies of the redirects are not passed on

  std::string lichaam;
  a = http_verzoek("POST", server.adres("/post"), "", std::string_view("gegevens"), 10'000, &lichaam,
                   &verzamel_antwoord);
  ASSERT_TRUE(a) << a.error();
  // After a 303 the request goes on as a GET without the body; the server echoes both, hence
  // nothing after the colon.
  EXPECT_EQ(lichaam, "GET:");

  // Credentials stay with the host they were meant for.
  lichaam.clear();
  // The redirect leads to the same server under the name localhost. The change of host name is
  // enough for the Authorization header to be left out.
  a = http_verzoek("GET", server.adres("/andere-host"), "Authorization: Bearer abc\r\n", std::nullopt, 10'000,
                   &lichaam, &verzamel_antwoord);
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(lichaam, "auth=");

  Verzameld kring;
  // A redirect to itself must end in an error and not go on for ever.
  a = haal(server.adres("/kring"), kring);
  ASSERT_FALSE(a);
  EXPECT_EQ(a.error(), "antwoord mislukt (12156)");
}

// A Location with another scheme is not followed: the caller gets the
// redirect itself.
TEST(Http, OmleidingNaarAnderSchemaWordtNietGevolgd) {
  NepServer server([](const NepVerzoek&, NepVerbinding& v) {
    v.stuur(nep_antwoord(302, "", "Location: file:///etc/passwd\r\n"));
  });
  Verzameld v;
  auto a = haal(server.adres("/"), v);
  ASSERT_TRUE(a) << a.error();
  // The redirect comes back as an ordinary answer with its target in locatie, so the caller can
  // decide what to do with it.
  EXPECT_EQ(a->status, 302u);
  EXPECT_EQ(a->locatie, "file:///etc/passwd");
  EXPECT_EQ(server.verzoeken().size(), 1u);
}

// Answers the client cannot trust are refused with the client's own texts.
TEST(Http, OnbruikbareAntwoordenWordenGeweigerd) {
  // Each row is a complete raw answer, since nep_antwoord would not be the way to send a faulty
  // header.
  struct Geval {
    const char* pad;
    std::string antwoord;
    const char* fout;
    bool wine_knipt;  // Wine cuts an over-long header line short and reads on
  };
  const Geval gevallen[] = {
      // A length too large to read would make a 3-byte body count as complete.
      {"/lengte", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\nConnection: close\r\n\r\nabc",
       "antwoord mislukt (12152)", false},
      {"/kop", "HTTP/1.1 200 OK\r\nX-Lang: " + std::string(300'000, 'k') + "\r\nContent-Length: 2\r\n\r\nok",
       "antwoord mislukt (12182)", true},
  };
#ifdef _WIN32
  const bool onder_wine = true;
#else
  const bool onder_wine = false;
#endif
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.pad);
    NepServer server([&](const NepVerzoek&, NepVerbinding& v) { v.stuur(g.antwoord); });
    Verzameld v;
    auto a = haal(server.adres(g.pad), v);
    // In a Windows build the row with the long header may succeed, and there is then no error to
    // compare. The row with the unreadable length has no such exception and must fail everywhere.
    if (a && onder_wine && g.wine_knipt) continue;
    ASSERT_FALSE(a) << a->status;
    EXPECT_EQ(a.error(), g.fout);
    // The refusal comes before the first body byte is handed on, so a caller has nothing to undo.
    EXPECT_EQ(v.brokken, 0);
  }
}

// A server that sends one byte now and then restarts the wait limit with
// every byte; the deadline of the whole request still ends it.
TEST(Http, DeadlineBijEenDruppelendeServer) {
  // Both paths would drip for about 5 seconds (100 times 50 ms), longer than the 4 seconds allowed
  // below. The gaps stay far under the wait limit of 1'000 ms, so only the deadline for the whole
  // request can end it in time. The loops stop early once sending fails.
  NepServer server([](const NepVerzoek& r, NepVerbinding& v) {
    if (r.pad == "/kop") {
      v.stuur("HTTP/1.1 200 OK\r\n");
      for (int i = 0; i < 100 && v.stuur("X-" + std::to_string(i) + ": a\r\n"); ++i) v.wacht(50);
    } else {
      v.stuur("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\nConnection: close\r\n\r\n");
      for (int i = 0; i < 100 && v.stuur("x"); ++i) v.wacht(50);
    }
  });
  // The path decides in which stage the deadline strikes: during the headers the error names
  // "antwoord", during the body "lezen".
  struct Geval {
    const char* pad;
    const char* stap;
  };
  for (const Geval& g : {Geval{"/kop", "antwoord"}, Geval{"/lichaam", "lezen"}}) {
    SCOPED_TRACE(g.pad);
    Verzameld v;
    auto begin = std::chrono::steady_clock::now();
    auto a = http_verzoek("GET", server.adres(g.pad), "", std::nullopt, 1'000, &v, &tel_brok, {.totaal_ms = 1'500});
    auto duur = std::chrono::steady_clock::now() - begin;
    ASSERT_FALSE(a);
    // Wine reads the headers while sending the request.
    EXPECT_THAT(a.error(), AnyOf(std::string(g.stap) + " mislukt (12002)", "versturen mislukt (12002)"));
    EXPECT_LT(duur, std::chrono::seconds(4));
  }
  // Without a deadline of its own the request as a whole gets no more than
  // its wait limit.
  for (const Geval& g : {Geval{"/kop", "antwoord"}, Geval{"/lichaam", "lezen"}}) {
    SCOPED_TRACE(g.pad);
    Verzameld v;
    auto begin = std::chrono::steady_clock::now();
    auto a = http_verzoek("GET", server.adres(g.pad), "", std::nullopt, 1'000, &v, &tel_brok);
    auto duur = std::chrono::steady_clock::now() - begin;
    ASSERT_FALSE(a);
    EXPECT_TRUE(http_is_tijdfout(a.error())) << a.error();
    EXPECT_LT(duur, std::chrono::milliseconds(3'000));
  }
  // Even a wait limit of 15 minutes is passed on as the total without a lower cap.
  EXPECT_EQ(http_totale_limiet(3'000), 3'000);
  EXPECT_EQ(http_totale_limiet(900'000), 900'000);
}

// The caller's stop flag ends a request that waits for a silent server or
// reads a dripping answer within a moment, and drops the connection, which
// the server sees; a flag raised before the request sends nothing.
TEST(Http, StopvlagBeeindigtHetVerzoekMeteen) {
  // klaar releases the handler of the silent path, which otherwise keeps waiting for up to 10
  // seconds; verbroken is how the dripping handler reports that the client hung up.
  std::atomic<bool> klaar{false}, verbroken{false};
  std::atomic<int> verzoeken{0};
  NepServer server([&](const NepVerzoek& r, NepVerbinding& v) {
    ++verzoeken;
    if (r.pad == "/stil") {
      for (int i = 0; i < 200 && !klaar; ++i) v.wacht(50);
      return;
    }
    v.stuur("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\nConnection: close\r\n\r\n");
    int i = 0;
    while (i < 200 && v.stuur("x")) {
      v.wacht(50);
      ++i;
    }
    // Fewer than 200 rounds means that a send failed, so the connection was closed from the other
    // side.
    verbroken = i < 200;
  });
  for (const char* pad : {"/stil", "/druppel"}) {
    SCOPED_TRACE(pad);
    std::atomic<bool> afbreken{false};
    // Raises the flag while the request below is blocked. The wait limit of 30 seconds is far off,
    // so an end after about 700 ms can only come from the flag.
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      afbreken = true;
    });
    Verzameld v;
    auto begin = std::chrono::steady_clock::now();
    auto a = http_verzoek("POST", server.adres(pad), "", std::string_view("{}"), 30'000, &v, &tel_brok,
                          {.afbreken = &afbreken});
    auto duur = std::chrono::steady_clock::now() - begin;
    // Join before the first ASSERT: that macro returns from the test on failure, and destroying a
    // thread that is still joinable terminates the program.
    stopper.join();
    ASSERT_FALSE(a);
    EXPECT_TRUE(http_is_afgebroken(a.error())) << a.error();
    EXPECT_FALSE(http_is_tijdfout(a.error())) << a.error();
    // The clock starts just after the thread does, so the measured time can fall slightly short of
    // 700 ms; the 50 ms of slack allows for that. The upper bound gives the client one second to
    // notice the flag.
    EXPECT_GE(duur, std::chrono::milliseconds(650));
    EXPECT_LT(duur, std::chrono::milliseconds(700 + 1'000));
  }
  // The server notices the closed connection only when a later send fails, so this waits in steps
  // of 50 ms, for at most 2 seconds.
  for (int i = 0; i < 40 && !verbroken; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(verbroken);
  klaar = true;
  std::atomic<bool> al_gestopt{true};
  Verzameld v;
  // The earlier paths have already raised the counter, so only a difference from this value would
  // reveal a new request.
  const int eerder = verzoeken;
  auto a = http_verzoek("GET", server.adres("/druppel"), "", std::nullopt, 30'000, &v, &tel_brok,
                        {.afbreken = &al_gestopt});
  ASSERT_FALSE(a);
  EXPECT_EQ(a.error(), "versturen mislukt (12017)");
  // Gives a request that was sent after all the time to reach the handler before the counter is
  // compared.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(verzoeken, eerder);
}

// The classifiers look at the whole form of the error, not just the number: "het document (12002)
// is kapot" contains a time-out code but is no time-out. Both 12002 and 10060 count as one, 12017
// only as stopped by the caller, and 12029 as a failed connection.
TEST(Http, TijdfoutHerkend) {
  const std::pair<const char*, bool> gevallen[] = {
      {"antwoord mislukt (12002)", true}, {"lezen mislukt (10060)", true}, {"versturen mislukt (12002)", true},
      {"verbinden mislukt (12029)", false}, {"het document (12002) is kapot", false}, {"", false},
  };
  for (const auto& [fout, tijd] : gevallen) EXPECT_EQ(http_is_tijdfout(fout), tijd) << fout;
  const std::pair<const char*, bool> gestopt[] = {
      {"lezen mislukt (12017)", true}, {"antwoord mislukt (12017)", true}, {"lezen mislukt (12002)", false},
      {"de vraag (12017) is kapot", false},
  };
  for (const auto& [fout, afgebroken] : gestopt) EXPECT_EQ(http_is_afgebroken(fout), afgebroken) << fout;
  const std::pair<const char*, bool> geweigerd[] = {
      {"versturen mislukt (12029)", true}, {"versturen mislukt (12002)", false}, {"poort", false},
  };
  for (const auto& [fout, verbinding] : geweigerd) EXPECT_EQ(http_is_verbindingsfout(fout), verbinding) << fout;
}

TEST(Http, FoutVanDeTerugroepStoptDeOverdracht) {
  NepServer server([](const NepVerzoek&, NepVerbinding& v) {
    v.stuur(nep_chunked_kop(200));
    for (int i = 0; i < 50 && v.stuur(nep_chunk(std::string(1000, 'z'))); ++i) v.wacht(20);
    v.stuur("0\r\n\r\n");
  });
  int aantal = 0;
  // A lambda without captures, so that it converts to the plain function pointer the client takes;
  // the counter therefore travels through the context.
  auto stop = [](void* c, std::string_view, std::uint32_t, std::optional<std::uint64_t>) -> Resultaat<void> {
    if (++*static_cast<int*>(c) == 1) return Fout("genoeg");
    return {};
  };
  auto a = http_verzoek("GET", server.adres("/"), "", std::nullopt, 10'000, &aantal, stop);
  ASSERT_FALSE(a);
  // The callback's own text reaches the caller unchanged, without a step or code added. The count
  // of 1 shows that the remaining chunks were not offered after the error.
  EXPECT_EQ(a.error(), "genoeg");
  EXPECT_EQ(aantal, 1);
}

TEST(Http, TijdslimietenEnVerbindingsfouten) {
  NepServer server([](const NepVerzoek& r, NepVerbinding& v) {
    if (r.pad == "/traag") {
      v.wacht(3'000);
      v.stuur(nep_antwoord(200, "te laat"));
    } else {
      // Five of the ten announced bytes arrive, then a pause of 3 seconds against a wait limit of
      // 500 ms. The headers are complete, so the failure falls in the reading stage.
      v.stuur("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\nbegin");
      v.wacht(3'000);
      v.stuur("einde");
    }
  });
  Verzameld v;
  // Windows and libcurl give 12002; Wine passes on the socket's own time-out,
  // or, as it reads the headers while sending, meets the request's deadline
  // (as long as its wait limit) in that stage.
  auto a = haal(server.adres("/traag"), v, 500);
  ASSERT_FALSE(a);
  EXPECT_THAT(a.error(),
              AnyOf("antwoord mislukt (12002)", "antwoord mislukt (10060)", "versturen mislukt (12002)"));
  a = haal(server.adres("/half"), v, 500);
  ASSERT_FALSE(a);
  EXPECT_THAT(a.error(), AnyOf("lezen mislukt (12002)", "lezen mislukt (10060)"));

  std::uint16_t dicht;
  {
    // Borrows a port and gives it up again at the end of the block, so that the request below
    // meets a port on which nothing listens.
    NepServer weg([](const NepVerzoek&, NepVerbinding&) {});
    dicht = weg.poort();
  }
  a = haal("http://127.0.0.1:" + std::to_string(dicht) + "/", v, 2'000);
  ASSERT_FALSE(a);
  EXPECT_EQ(a.error(), "versturen mislukt (12029)");

  // A bad address comes back with the same texts that ontleed_adres gives, without a step or code.
  EXPECT_EQ(haal("HTTPS://127.0.0.1/", v).error(), "onbekend adres");
  EXPECT_EQ(haal("http://127.0.0.1:99999/", v).error(), "poort");
}

namespace {

// HTTPS: the throw-away server that ctest starts before these tests
// (https_nep.py); without it the tests are skipped.
struct HttpsServer {
  std::uint16_t poort = 0;
  bool ipv6 = false;
};

// The port and the IPv6 flag are read from files in HTTPS_NEP_MAP. A missing or empty port file
// means there is no server; a port text without a leading number would make stoul throw. The flag
// must be exactly "1", and a missing file counts as no IPv6.
std::optional<HttpsServer> https_server() {
  fs::path map = pad(HTTPS_NEP_MAP);
  auto poort = lees_bestand(map / "poort");
  if (!poort || poort->empty()) return std::nullopt;
  return HttpsServer{static_cast<std::uint16_t>(std::stoul(*poort)), lees_bestand(map / "ipv6").value_or("0") == "1"};
}

// Skipping in SetUp also keeps the test body from running, so the tests can use the port without
// checking it.
struct Httpsproef : ::testing::Test {
  HttpsServer server;
  void SetUp() override {
    auto s = https_server();
    if (!s) GTEST_SKIP() << "geen HTTPS-server voor de proef";
    server = *s;
    // Hosts that are not local may go through a proxy: there is none here.
    for (const char* n : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) zet_omgeving(n, "");
  }
  // Hides the free function of the same name inside these tests; this one gathers into a string.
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

// The HTTPS server redirects to the plain server started here. The caller gets the 302 itself, and
// the empty request list shows that nothing went out unencrypted.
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
