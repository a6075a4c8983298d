#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "kern/download.h"
#include "kern/teksten.h"
#include "tests/hulp/nepserver.h"

namespace {

std::string bestandsinhoud() {
  std::string s(3000, '\0');
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('A' + (i * 7) % 53);
  return s;
}

// How the stand-in server treats a Range header.
enum class Bereik {
  Eren, Negeren, Altijd416, Altijd206, NietGevonden, AfgebrokenNa1000, TraagInBrokken,
  // 206 answers to a range whose part starts elsewhere than was asked.
  DeelVanaf500, DeelVanafNul, DeelZonderBereik,
  Druppelen, ZonderLengte,
  // The head, then three seconds of silence.
  Zwijgen,
  // A file of an exbibyte announced, no disk holds it.
  Reusachtig
};

struct Downloadproef : ::testing::Test {
  std::string inhoud = bestandsinhoud();
  Bereik bereik = Bereik::Eren;
  NepServer server{[this](const NepVerzoek& r, NepVerbinding& v) { antwoord(r, v); }};
  fs::path map;
  fs::path doel;
  std::atomic<bool> stop{false};
  std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> voortgang;
  DownloadVoortgang melder = [this](std::uint64_t n, std::optional<std::uint64_t> t) {
    voortgang.emplace_back(n, t);
  };

  void SetUp() override {
    map = tijdelijke_map() / ("quorvel-download-" + std::to_string(server.poort()));
    verwijder_map(map);
    ASSERT_TRUE(maak_mappen(map));
    doel = map / "map.zip";
  }
  void TearDown() override { verwijder_map(map); }

  void antwoord(const NepVerzoek& r, NepVerbinding& v) {
    std::string kop = r.kop("range");
    std::uint64_t van = 0;
    if (kop.starts_with("bytes=")) van = std::stoull(kop.substr(6));
    switch (bereik) {
      case Bereik::Eren:
        if (kop.empty()) v.stuur(nep_antwoord(200, inhoud));
        else if (van >= inhoud.size()) v.stuur(nep_antwoord(416, ""));
        else v.stuur(nep_antwoord(206, inhoud.substr(van), "Content-Range: bytes " + std::to_string(van) + "-2999/3000\r\n"));
        return;
      case Bereik::Negeren: v.stuur(nep_antwoord(200, inhoud)); return;
      case Bereik::Altijd416: v.stuur(nep_antwoord(416, "")); return;
      case Bereik::Altijd206: v.stuur(nep_antwoord(206, inhoud.substr(0, 100))); return;
      case Bereik::NietGevonden: v.stuur(nep_antwoord(404, "<html>niet gevonden</html>")); return;
      case Bereik::AfgebrokenNa1000:
        v.stuur("HTTP/1.1 200 OK\r\nContent-Length: 3000\r\nConnection: close\r\n\r\n" + inhoud.substr(0, 1000));
        return;
      case Bereik::DeelVanaf500:
      case Bereik::DeelVanafNul:
      case Bereik::DeelZonderBereik: {
        if (kop.empty()) {
          v.stuur(nep_antwoord(200, inhoud));
          return;
        }
        std::uint64_t begin = bereik == Bereik::DeelVanaf500 ? 500 : 0;
        std::string extra = bereik == Bereik::DeelZonderBereik
                                ? ""
                                : "Content-Range: bytes " + std::to_string(begin) + "-2999/3000\r\n";
        v.stuur(nep_antwoord(206, inhoud.substr(begin), extra));
        return;
      }
      case Bereik::Druppelen:
        v.stuur("HTTP/1.1 200 OK\r\nContent-Length: 3000\r\nConnection: close\r\n\r\n");
        for (std::size_t i = 0; i < 300 && v.stuur(inhoud.substr(i, 1)); ++i) v.wacht(50);
        return;
      case Bereik::ZonderLengte:
        v.stuur(nep_chunked_kop(200));
        for (int i = 0; i < 5 && v.stuur(nep_chunk(inhoud)); ++i) v.wacht(50);
        v.stuur("0\r\n\r\n");
        return;
      case Bereik::Zwijgen:
        v.stuur("HTTP/1.1 200 OK\r\nContent-Length: 3000\r\nConnection: close\r\n\r\n");
        v.wacht(3000);
        return;
      case Bereik::Reusachtig:
        v.stuur("HTTP/1.1 200 OK\r\nContent-Length: 1152921504606846976\r\nConnection: close\r\n\r\n" +
                inhoud);
        return;
      case Bereik::TraagInBrokken:
        // Chunked, so that every client hands over the first part before the rest comes.
        // The user stops while the rest is still on its way.
        v.stuur(nep_chunked_kop(200) + nep_chunk(inhoud.substr(0, 1000)));
        v.wacht(300);
        stop = true;
        v.stuur(nep_chunk(inhoud.substr(1000)) + "0\r\n\r\n");
        return;
    }
  }

  Resultaat<void> download(bool hervat, DownloadGrenzen grenzen = {.tijdslimiet_ms = 10'000}) {
    return download_naar_bestand(server.adres("/map.zip"), doel, hervat, melder, stop, grenzen);
  }
  std::string lees(const fs::path& p) { return lees_bestand(p).value_or("<ontbreekt>"); }
  fs::path deel() const { return deelbestand(doel); }
};

}  // namespace

TEST(Deelbestand, Naam) {
  EXPECT_EQ(deelbestand(pad("a/map.zip")), pad("a/map.zip.part"));
  EXPECT_EQ(deelbestand(pad("a/model.gguf")), pad("a/model.gguf.part"));
  EXPECT_EQ(deelbestand(pad("a/zonder")), pad("a/zonder..part"));
}

TEST_F(Downloadproef, HeleDownload) {
  ASSERT_TRUE(download(false));
  EXPECT_EQ(lees(doel), inhoud);
  EXPECT_FALSE(fs::exists(deel()));
  ASSERT_FALSE(voortgang.empty());
  EXPECT_EQ(voortgang.back().first, 3000u);
  EXPECT_EQ(voortgang.back().second, 3000u);
  EXPECT_EQ(server.verzoeken().at(0).kop("range"), "");
}

TEST_F(Downloadproef, HervatMetBereik) {
  ASSERT_TRUE(schrijf_bestand(deel(), inhoud.substr(0, 1000)));
  ASSERT_TRUE(download(true));
  EXPECT_EQ(server.verzoeken().at(0).kop("range"), "bytes=1000-");
  EXPECT_EQ(lees(doel), inhoud);
  EXPECT_EQ(voortgang.back().first, 3000u);
  EXPECT_EQ(voortgang.back().second, 3000u);
  EXPECT_FALSE(fs::exists(deel()));
}

TEST_F(Downloadproef, ServerNegeertBereikDanBegintHetDeelbestandOpnieuw) {
  bereik = Bereik::Negeren;
  ASSERT_TRUE(schrijf_bestand(deel(), "oude bytes die niet kloppen"));
  ASSERT_TRUE(download(true));
  EXPECT_EQ(lees(doel), inhoud);
  EXPECT_EQ(server.verzoeken().size(), 1u);  // one request, not a second download
  EXPECT_EQ(voortgang.back().first, 3000u);
}

TEST_F(Downloadproef, Antwoord416OpHervattenMaaktHetDeelbestandAf) {
  ASSERT_TRUE(schrijf_bestand(deel(), inhoud));
  ASSERT_TRUE(download(true));
  EXPECT_EQ(server.verzoeken().at(0).kop("range"), "bytes=3000-");
  EXPECT_EQ(lees(doel), inhoud);
}

TEST_F(Downloadproef, Antwoord416MetEenAnderDeelbestandBegintOpnieuw) {
  // A part file longer than the file, or as long but of a file of another
  // size on the server, is not taken as complete.
  for (std::string oud : {inhoud + "te veel", std::string(5000, 'x')}) {
    ASSERT_TRUE(schrijf_bestand(deel(), oud));
    auto r = download(true);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(lees(doel), inhoud);
    verwijder_bestand(doel);
  }
}

TEST_F(Downloadproef, DeelantwoordenZonderBereikZijnGeenSucces) {
  for (Bereik b : {Bereik::Altijd416, Bereik::Altijd206}) {
    bereik = b;
    auto r = download(false);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), b == Bereik::Altijd416 ? "de server antwoordde 416" : "de server antwoordde 206");
    EXPECT_FALSE(fs::exists(doel));
    EXPECT_FALSE(fs::exists(deel()));
    // A resume with an empty part file sends no range either.
    ASSERT_TRUE(schrijf_bestand(deel(), ""));
    EXPECT_FALSE(download(true));
    EXPECT_FALSE(fs::exists(doel));
  }
}

TEST_F(Downloadproef, FoutstatusSchrijftGeenFoutpagina) {
  bereik = Bereik::NietGevonden;
  ASSERT_TRUE(schrijf_bestand(doel, "vorige versie"));
  auto r = download(false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "de server antwoordde 404");
  EXPECT_FALSE(fs::exists(deel()));
  EXPECT_EQ(lees(doel), "vorige versie");
  // After a range the part file stays for a later try.
  ASSERT_TRUE(schrijf_bestand(deel(), inhoud.substr(0, 10)));
  EXPECT_FALSE(download(true));
  EXPECT_EQ(lees(deel()), inhoud.substr(0, 10));
}

TEST_F(Downloadproef, AfgebrokenAntwoordIsOnvolledigEnWordtHervat) {
  bereik = Bereik::AfgebrokenNa1000;
  ASSERT_TRUE(schrijf_bestand(doel, "vorige versie"));
  auto r = download(false);
  ASSERT_FALSE(r);
  EXPECT_FALSE(r.error().empty());
  EXPECT_EQ(lees(doel), "vorige versie");
  EXPECT_EQ(lees(deel()), inhoud.substr(0, 1000));
  bereik = Bereik::Eren;
  ASSERT_TRUE(download(true));
  EXPECT_EQ(lees(doel), inhoud);
}

TEST_F(Downloadproef, StopvlagStoptEnHervattenGaatDoor) {
  bereik = Bereik::TraagInBrokken;
  auto r = download(false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "gestopt");
  // What arrived before the stop (WinHTTP under Wine hands over nothing before
  // its buffer is full) stays for the resume.
  std::string begin = lees(deel());
  EXPECT_LT(begin.size(), inhoud.size());
  EXPECT_EQ(begin, inhoud.substr(0, begin.size()));
  EXPECT_FALSE(fs::exists(doel));
  stop = false;
  bereik = Bereik::Eren;
  ASSERT_TRUE(download(true));
  EXPECT_EQ(lees(doel), inhoud);
}

// Cancel works also while the server says nothing: the download ends within
// a fraction of a second, not after the wait limit.
TEST_F(Downloadproef, StopvlagStoptOokEenZwijgendeServer) {
  bereik = Bereik::Zwijgen;
  const auto begin = std::chrono::steady_clock::now();
  std::thread stopper([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
  });
  auto r = download(false);
  stopper.join();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), tekst("Gestopt"));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(2'000));
}

// A size the disk has no room for is refused from the head of the answer:
// nothing is written and no part file stays.
TEST_F(Downloadproef, GeenRuimteOpDeSchijf) {
  bereik = Bereik::Reusachtig;
  auto r = download(false);
  ASSERT_FALSE(r);
  const std::string begin = tekst("DownloadGeenRuimte").substr(0, tekst("DownloadGeenRuimte").find("{0}"));
  EXPECT_TRUE(r.error().starts_with(begin)) << r.error();
  EXPECT_NE(r.error().find("1152921504876"), std::string::npos) << r.error();  // the size and the reserve, in MB
  EXPECT_TRUE(voortgang.empty());
  EXPECT_FALSE(fs::exists(deel()));
  EXPECT_FALSE(fs::exists(doel));
}

// A part that starts elsewhere than the part file ends is never appended to
// it: the whole file is fetched again, and ends up exactly as the server has it.
TEST_F(Downloadproef, DeelOpDeVerkeerdePlaatsBegintOpnieuw) {
  for (Bereik b : {Bereik::DeelVanaf500, Bereik::DeelVanafNul, Bereik::DeelZonderBereik}) {
    SCOPED_TRACE(static_cast<int>(b));
    bereik = b;
    voortgang.clear();
    ASSERT_TRUE(schrijf_bestand(deel(), inhoud.substr(0, 1000)));
    auto voor = server.verzoeken().size();
    ASSERT_TRUE(download(true));
    EXPECT_EQ(lees(doel), inhoud);
    auto verzoeken = server.verzoeken();
    ASSERT_EQ(verzoeken.size(), voor + 2);
    EXPECT_EQ(verzoeken[voor].kop("range"), "bytes=1000-");
    EXPECT_EQ(verzoeken[voor + 1].kop("range"), "");
    // Nothing of the misplaced part was counted as downloaded.
    for (const auto& [n, totaal] : voortgang) EXPECT_LE(n, 3000u);
  }
}

TEST_F(Downloadproef, TeGrootWordtGeweigerdEnWeggegooid) {
  for (Bereik b : {Bereik::Eren, Bereik::ZonderLengte}) {
    SCOPED_TRACE(static_cast<int>(b));
    bereik = b;
    voortgang.clear();
    auto r = download(false, {.tijdslimiet_ms = 10'000, .max_bytes = 2'000});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "de download is te groot (meer dan 2000 bytes)");
    EXPECT_FALSE(fs::exists(deel()));
    EXPECT_FALSE(fs::exists(doel));
    // An announced size over the limit is refused before anything is written.
    if (b == Bereik::Eren) {
      EXPECT_TRUE(voortgang.empty());
    }
  }
  bereik = Bereik::Eren;
  ASSERT_TRUE(download(false, {.tijdslimiet_ms = 10'000, .max_bytes = 3'000}));
  EXPECT_EQ(lees(doel), inhoud);
}

// A server that sends a byte now and then cannot hold a download for ever;
// what arrived stays for a resume.
TEST_F(Downloadproef, DeadlineVanDeHeleDownload) {
  bereik = Bereik::Druppelen;
  auto r = download(false, {.tijdslimiet_ms = 1'000, .totaal_ms = 1'500});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "lezen mislukt (12002)");
  EXPECT_FALSE(fs::exists(doel));
  std::string begin = lees(deel());
  EXPECT_EQ(begin, inhoud.substr(0, begin.size()));
}
