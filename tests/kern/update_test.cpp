/*
 * Checks the search for a newer installer from download to outcome, against a local server whose
 * answer the tests set. A search fetches a zip, unpacks its installers to the update folder,
 * compares their versions, has a signature check accept or refuse them, and offers the newest one
 * above the program's own version. The fixture gives each test its own temporary folder and lets
 * it pass in the signature check, so that made-up installers can get through. Results have two
 * levels: a failed search is an error, while one that finds nothing is a success without an
 * update.
 */
#ifdef _WIN32
#include <windows.h>
#endif

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "kern/update.h"
#include "kern/zip.h"
#include "tests/hulp/nepserver.h"
#include "tests/hulp/pe_bestand.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;

namespace {

struct Ingang {
  std::string naam;
  std::string inhoud;
};

Ingang installer(std::string naam, std::array<std::uint16_t, 4> versie) {
  return {std::move(naam), maak_pe_met_versie(versie)};
}

std::string maak_zip(const std::vector<Ingang>& ingangen) {
  zip::Schrijver s;
  for (const auto& i : ingangen) EXPECT_TRUE(zip::voeg_toe(s, i.naam, i.inhoud));
  return zip::sluit_af(s).value();
}

Resultaat<void> accepteer(const fs::path&) { return {}; }
// Looks at the file name only, not at the version inside, so a test decides by the name which
// installer is refused.
Resultaat<void> weiger_18(const fs::path& p) {
  if (pad_tekst(p.filename()).find("18") != std::string::npos) return Fout("proef weigert");
  return {};
}

// The update folder lives in the temporary folder: each test gets its own.
struct Updateproef : ::testing::Test {
  // The order of the members matters: tijdelijk is built from gegevens, and the old variables are
  // read before SetUp changes them. The server comes last and so is destroyed first, while the
  // members its handler reads still exist.
  TijdelijkeGegevensmap gegevens;
  fs::path tijdelijk = gegevens.map() / "temp";
  std::string oud_tmp = omgevingsvariabele("TMP").value_or(""), oud_temp = omgevingsvariabele("TEMP").value_or(""),
              oud_tmpdir = omgevingsvariabele("TMPDIR").value_or("");
  int status = 200;
  std::string archief;
  // Atomic because the test sets it while the handler reads it on the server's side. status and
  // archief are plain members, so set them before the request that needs them goes out.
  std::atomic<bool> druppelen{false};
  NepServer server{[this](const NepVerzoek&, NepVerbinding& v) {
    if (!druppelen) {
      v.stuur(nep_antwoord(status, archief));
      return;
    }
    // Promises 100000 bytes but sends at most 300, one at a time, so the client never gets a whole
    // answer. The loop ends early once sending fails.
    v.stuur("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n");
    for (int i = 0; i < 300 && v.stuur("P"); ++i) v.wacht(50);
  }};

  void SetUp() override {
    ASSERT_TRUE(maak_mappen(tijdelijk));
    for (const char* n : {"TMP", "TEMP", "TMPDIR"}) zet_omgeving(n, pad_tekst(tijdelijk));
    // Stops the test before any search if the update folder is not inside the test's own folder;
    // otherwise the tests would write to and clear the real one.
    ASSERT_EQ(updatemap(), tijdelijk / "Quorvel update");
    laad_instellingen();
  }
  // Runs before the members are destroyed, so the variables no longer point at the test's folder
  // when that goes.
  void TearDown() override {
    zet_omgeving("TMP", oud_tmp);
    zet_omgeving("TEMP", oud_temp);
    zet_omgeving("TMPDIR", oud_tmpdir);
  }
  // Replaces archief before asking, but leaves status alone. A test that wants bytes that are no
  // zip sets archief itself and calls zoek_update_op.
  Resultaat<std::optional<Update>> zoek(const std::vector<Ingang>& ingangen, Handtekeningcontrole c = &accepteer) {
    archief = maak_zip(ingangen);
    return zoek_update_op(server.adres("/map.zip"), c);
  }
  std::string logboek() { return lees_bestand(gegevens.gegevens() / "logboek.txt").value_or(""); }
  std::vector<std::string> in_de_map() {
    std::vector<std::string> namen;
    // With the error code a missing folder gives an empty list instead of an exception. The names
    // are sorted because a directory is listed in no fixed order.
    std::error_code ec;
    for (const auto& i : fs::directory_iterator(updatemap(), ec)) namen.push_back(pad_tekst(i.path().filename()));
    std::sort(namen.begin(), namen.end());
    return namen;
  }
};

}  // namespace

TEST(Bestandsversie, UitPeBestand) {
  EXPECT_EQ(versie_uit_pe(maak_pe_met_versie({1, 2, 3, 4})), lees_versie("1.2.3.4"));
  // 65535 is the highest value a 16-bit version part can hold.
  EXPECT_EQ(versie_uit_pe(maak_pe_met_versie({0, 0, 0, 65535})), lees_versie("0.0.0.65535"));
  EXPECT_EQ(versie_uit_pe(maak_pe_zonder_versie()), std::nullopt);
  EXPECT_EQ(versie_uit_pe(""), std::nullopt);
  EXPECT_EQ(versie_uit_pe("MZ"), std::nullopt);
  // Every cut-off copy is read without a fault and without a version.
  std::string pe = maak_pe_met_versie({0, 0, 0, 18});
  // The bound is 512 + 96 + 40 + 16 = 664, so the longest copy tried has 663 bytes. It depends on
  // how maak_pe_met_versie lays out its file and must move along with it.
  for (std::size_t n = 0; n < 0x200 + 0x60 + 40 + 16; ++n) EXPECT_EQ(versie_uit_pe(pe.substr(0, n)), std::nullopt) << n;
  EXPECT_EQ(versie_tekst(*lees_versie("0.1.0.200")), "0.1.0.200");
}

TEST_F(Updateproef, BestandsversieVanHetSysteem) {
  ASSERT_TRUE(schrijf_bestand(tijdelijk / "a.exe", maak_pe_met_versie({0, 0, 0, 18})));
  ASSERT_TRUE(schrijf_bestand(tijdelijk / "b.exe", maak_pe_zonder_versie()));
  ASSERT_TRUE(schrijf_bestand(tijdelijk / "c.txt", "geen programma"));
  // On disk too, a program without a version, a file that is no program and a missing file all
  // give the same empty answer.
  EXPECT_EQ(bestandsversie(tijdelijk / "a.exe"), lees_versie("0.0.0.18"));
  EXPECT_EQ(bestandsversie(tijdelijk / "b.exe"), std::nullopt);
  EXPECT_EQ(bestandsversie(tijdelijk / "c.txt"), std::nullopt);
  EXPECT_EQ(bestandsversie(tijdelijk / "ontbreekt.exe"), std::nullopt);
}

TEST_F(Updateproef, HoogsteNieuwereVersie) {
  struct Geval {
    const char* naam;
    std::vector<Ingang> ingangen;
    const char* versie;   // nullptr: no update
    const char* bestand;  // the installer offered
  };
  // Versions around the program's own.
  auto naast = [](int verschil) {
    auto v = VERSIEDELEN;
    v[3] = static_cast<std::uint16_t>(v[3] + verschil);
    return v;
  };
  // Kept in a variable of its own because the cases hold its c_str(), which must stay valid until
  // the loop is done.
  const std::string volgende = std::to_string(VERSIEDELEN[0]) + "." + std::to_string(VERSIEDELEN[1]) + "." +
                               std::to_string(VERSIEDELEN[2]) + "." + std::to_string(VERSIEDELEN[3] + 1);
  const Geval gevallen[] = {
      {"16, 18, 17",
       {installer("Quorvel-setup-16.exe", naast(-1)), installer("sub/map/QUORVEL_setup18.exe", naast(1)),
        installer("quorvel17.exe", VERSIEDELEN), {"readme.txt", "lees mij"},
        installer("anders-quorvel.exe", {0, 0, 0, 99}), installer("quorvel99.exe.txt", {0, 0, 0, 99}),
        {"quorvel-kapot.exe", "geen programma"}},
       volgende.c_str(), "QUORVEL_setup18.exe"},
      {"gelijke versies: de eerste",
       {installer("quorvel-b.exe", naast(1)), installer("quorvel-a.exe", naast(1))},
       volgende.c_str(), "quorvel-b.exe"},
      {"alleen de huidige", {installer("quorvel.exe", VERSIEDELEN)}, nullptr, nullptr},
      {"getallen, geen tekst",
       {installer("quorvel-1.exe", {0, 0, 9, 99}), installer("quorvel-2.exe", {0, 1, 0, 0})},
       "0.1.0.0", "quorvel-2.exe"},
      {"geen installatieprogramma", {{"leesmij.txt", "x"}}, nullptr, nullptr},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    auto r = zoek(g.ingangen);
    ASSERT_TRUE(r) << r.error();
    if (!g.versie) {
      EXPECT_EQ(*r, std::nullopt);
      continue;
    }
    ASSERT_TRUE(*r);
    EXPECT_EQ((*r)->versie, g.versie);
    EXPECT_EQ((*r)->installatieprogramma, updatemap() / g.bestand);
    EXPECT_TRUE(is_bestand((*r)->installatieprogramma));
    EXPECT_FALSE(fs::exists(updatemap() / "map.zip"));
    EXPECT_THAT(logboek(), HasSubstr(std::string("Nieuwe versie gevonden: ") + g.versie));
  }
}

TEST_F(Updateproef, NamenDieUitDeMapWijzenBlijvenBinnen) {
  // The highest version, 20, is skipped as a double name that differs only in its capitals, and
  // the three of 19 have names that are not accepted. That leaves 18, from a path whose folders
  // are dropped.
  auto r = zoek({installer("../quorvel-a.exe", {0, 0, 0, 16}), installer("..\\..\\quorvel-b.exe", {0, 0, 0, 16}),
                 installer("C:quorvel-c.exe", {0, 0, 0, 19}), installer("quorvel-c.exe:stroom.exe", {0, 0, 0, 19}), installer("quorvel-d..exe", {0, 0, 0, 19}),
                 installer("/abs/quorvel-e.exe", {0, 0, 0, 18}), installer("x/Quorvel-E.exe", {0, 0, 0, 20})});
  ASSERT_TRUE(r) << r.error();
  ASSERT_TRUE(*r);
  // The second "quorvel-e.exe" would overwrite the first: it is skipped.
  EXPECT_EQ((*r)->versie, "0.0.0.18");
  EXPECT_EQ(in_de_map(), (std::vector<std::string>{"quorvel-a.exe", "quorvel-b.exe", "quorvel-e.exe"}));
  std::vector<std::string> buiten;
  // A name that climbed one folder with ../ would end up here, next to the update folder.
  for (const auto& i : fs::directory_iterator(tijdelijk)) buiten.push_back(pad_tekst(i.path().filename()));
  EXPECT_EQ(buiten, std::vector<std::string>{"Quorvel update"});
  EXPECT_THAT(logboek(), HasSubstr("naam in het archief geweigerd: quorvel-c.exe:stroom.exe"));
  EXPECT_THAT(logboek(), HasSubstr("naam in het archief geweigerd: quorvel-d..exe"));
  EXPECT_THAT(logboek(), HasSubstr("dubbele naam in het archief overgeslagen: Quorvel-E.exe"));
}

TEST_F(Updateproef, GeweigerdeHandtekening) {
  auto r = zoek({installer("quorvel18.exe", {0, 0, 0, 18}), installer("quorvel-nieuw.exe", {0, 0, 0, 19}),
                 installer("quorvel-oud.exe", {0, 0, 0, 16})},
                &weiger_18);
  ASSERT_TRUE(r) << r.error();
  ASSERT_TRUE(*r);
  EXPECT_EQ((*r)->versie, "0.0.0.19");
  // With its only candidate refused the search still succeeds and holds no update; the refusal is
  // found only in the log, and the file is removed.
  r = zoek({installer("quorvel18.exe", {0, 0, 0, 18})}, &weiger_18);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, std::nullopt);
  EXPECT_FALSE(fs::exists(updatemap() / "quorvel18.exe"));
  EXPECT_THAT(logboek(), HasSubstr("installatieprogramma quorvel18.exe geweigerd: proef weigert"));
}

TEST_F(Updateproef, EchteHandtekeningcontrole) {
  ASSERT_TRUE(schrijf_bestand(tijdelijk / "quorvel.exe", maak_pe_met_versie({0, 0, 0, 18})));
  // The list holds one entry in the shape of a fingerprint, so this refusal is about the file; the
  // empty list of the next call has an error of its own.
  auto r = controleer_handtekening(tijdelijk / "quorvel.exe", {std::string(64, 'a')});
  auto zonder_maker = controleer_handtekening(tijdelijk / "quorvel.exe", {});
#ifdef _WIN32
  ASSERT_FALSE(r);  // an unsigned installer is never offered
  EXPECT_THAT(r.error(), HasSubstr("Authenticode"));
  ASSERT_FALSE(zonder_maker);  // nor anything when the maker's certificate is unknown
  EXPECT_EQ(zonder_maker.error(), "deze Quorvel kent geen certificaat van de maker");
#else
  EXPECT_TRUE(r);  // this build never starts an installer
  EXPECT_TRUE(zonder_maker);
#endif
}

TEST_F(Updateproef, DownloadEnArchieffouten) {
  // The archive that zoek sets is a good one, so the failure comes from the status alone.
  status = 404;
  auto r = zoek({installer("quorvel18.exe", {0, 0, 0, 18})});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "de server antwoordde 404");
  auto u = update_uitkomst(r);
  EXPECT_EQ(u.soort, UpdateSoort::Fout);
  EXPECT_EQ(u.fout, "de server antwoordde 404");
  EXPECT_THAT(logboek(), HasSubstr("Updates zoeken: de server antwoordde 404"));

  status = 200;
  // These 15 bytes that are no zip count as no update, while the 300 bytes further on are an error
  // from reading the zip.
  archief = "klein, geen zip";
  r = zoek_update_op(server.adres("/map.zip"), &accepteer);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, std::nullopt);
  EXPECT_EQ(update_uitkomst(r).soort, UpdateSoort::Geen);

  archief = std::string(300, 'x');
  r = zoek_update_op(server.adres("/map.zip"), &accepteer);
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error(), ::testing::StartsWith("zip: "));
}

// An answer larger than any installer is refused, and a check that hangs on
// a slow server keeps a later one waiting only for a while.
TEST_F(Updateproef, TeGrootEnEenControleDieAlLoopt) {
  archief = maak_zip({installer("quorvel18.exe", {0, 0, 0, 18})});
  auto r = zoek_update_op(server.adres("/map.zip"), &accepteer, {.max_bytes = 100});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "de download is te groot (meer dan 100 bytes)");
  EXPECT_TRUE(in_de_map().empty());

  druppelen = true;
  Resultaat<std::optional<Update>> eerste = std::nullopt;
  // This check gives up after 3 seconds, well after the 200 milliseconds the second one is
  // prepared to wait. The loop below waits for two requests because the refused download above
  // already made one; by then the first check is under way.
  std::thread draad([&] { eerste = zoek_update_op(server.adres("/map.zip"), &accepteer, {.totaal_ms = 3'000}); });
  while (server.verzoeken().size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  auto tweede = zoek_update_op(server.adres("/map.zip"), &accepteer, {.wacht_op_andere = std::chrono::milliseconds(200)});
  // Joined before the assertions: eerste is written by the thread, and an ASSERT that returned
  // with the thread still joinable would end the whole program.
  draad.join();
  ASSERT_FALSE(tweede);
  EXPECT_EQ(tweede.error(), "er loopt al een andere updatecontrole");
  ASSERT_FALSE(eerste);
  EXPECT_EQ(eerste.error(), "lezen mislukt (12002)");
}

TEST_F(Updateproef, AdresUitDeInstellingen) {
  // Without an address zoek_update succeeds with no update and only logs why, so the outcome for
  // the window has to tell the two apart.
  auto r = zoek_update();
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, std::nullopt);
  EXPECT_THAT(logboek(), HasSubstr("Updates zoeken: geen update-adres ingesteld"));
  EXPECT_TRUE(server.verzoeken().empty());
  // The main window hears "not set up" without an address, and a failure
  // when the address cannot be reached: never "up to date".
  EXPECT_EQ(controleer_op_updates().soort, UpdateSoort::NietIngesteld);
  zet_instelling(UPDATE_ADRES_SLEUTEL, "http://127.0.0.1:1/map.zip");
  EXPECT_EQ(updatebron().adres, "http://127.0.0.1:1/map.zip");
  // Where installers are started, the maker's certificates are part of
  // being set up: without them nothing is fetched.
  EXPECT_EQ(controleer_op_updates().soort, ondertekenaar_nodig() ? UpdateSoort::NietIngesteld : UpdateSoort::Fout);
  const std::vector<std::string> maker{std::string(64, 'a')};
  // With the maker's fingerprint passed in, the unreachable address gives a failure on every
  // platform, whether or not this build needs a signer.
  EXPECT_EQ(controleer_op_updates_van({"http://127.0.0.1:1/map.zip", maker}).soort, UpdateSoort::Fout);
  EXPECT_TRUE(server.verzoeken().empty());

  // Refused for the address itself: plain http does not do for this host, though the local test
  // server below is reached.
  auto u = controleer_op_updates_van({"http://voorbeeld.nl/map.zip", maker});
  EXPECT_EQ(u.soort, UpdateSoort::Fout);
  EXPECT_EQ(u.fout, "het update-adres moet met https:// beginnen");

  archief = maak_zip({installer("quorvel.exe", {0, 0, 0, 16})});
  zet_instelling(UPDATE_ADRES_SLEUTEL, server.adres("/map.zip"));
  EXPECT_EQ(controleer_op_updates_van({server.adres("/map.zip"), maker}).soort, UpdateSoort::Geen);
  EXPECT_EQ(server.verzoeken().size(), 1u);

  // The thread's outcome without a main window is freed, not posted.
  werk_updatecontrole(nullptr, true);
  ruim_updatemap_op();
  EXPECT_FALSE(fs::exists(updatemap()));
}

#ifdef _WIN32
TEST(UpdateBericht, UitkomstGaatInDeDoosNaarHetVenster) {
  // A message-only window is never shown, and its messages wait in this thread's queue until
  // PeekMessageW takes them out.
  HWND venster = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(venster);
  post_update_uitkomst(venster, true,
                       std::make_unique<UpdateUitkomst>(UpdateUitkomst{UpdateSoort::Fout, "kapot", {}}));
  MSG m{};
  ASSERT_TRUE(PeekMessageW(&m, venster, WM_APP + 2, WM_APP + 2, PM_REMOVE));
  EXPECT_EQ(m.wParam, 1u);
  // The message carries a bare pointer in lParam, so whoever takes it out must become its owner;
  // wParam holds the bool as 1.
  std::unique_ptr<UpdateUitkomst> uitkomst(reinterpret_cast<UpdateUitkomst*>(m.lParam));
  EXPECT_EQ(uitkomst->soort, UpdateSoort::Fout);
  EXPECT_EQ(uitkomst->fout, "kapot");
  DestroyWindow(venster);
  // Without a window the box is freed by the sender.
  post_update_uitkomst(nullptr, false, std::make_unique<UpdateUitkomst>());
}
#endif
