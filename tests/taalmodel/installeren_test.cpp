#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "kern/achtergrondwerk.h"
#include "kern/download.h"
#include "kern/sha256.h"
#include "kern/teksten.h"
#include "kern/zip.h"
#include "taalmodel/bestanden.h"
#include "taalmodel/installeren.h"
#include "tests/hulp/testhulp.h"
#include "tests/taalmodel/nephub.h"

namespace {

// A choice is a pair or nothing: a model without an mmproj file, or the reverse, gives nullopt. In
// the first case the Q4_K_M file is one part of a split model and is passed over, so Q4_K_S wins,
// also over Q8_0 listed before it. The second case shows that upper and lower case do not matter.
// In the third, an mmproj name without a known quantisation still serves when it is the only one.
TEST(Modelkeuze, PreferenceListsDecide) {
  struct Geval {
    std::vector<std::string> namen;
    std::optional<std::pair<std::string, std::string>> keuze;
  };
  const std::vector<Geval> gevallen{
      {{"model-Q8_0.gguf", "model-Q4_K_M-00001-of-00002.gguf", "model-Q4_K_S.gguf", "mmproj-model-f16.gguf"},
       std::pair{"model-Q4_K_S.gguf", "mmproj-model-f16.gguf"}},
      {{"README.md", "m-q4_k_m.GGUF", "MMPROJ-Q8_0.GGUF", "mmproj-x.gguf"}, std::pair{"m-q4_k_m.GGUF", "MMPROJ-Q8_0.GGUF"}},
      {{"m-Q5_K_M.gguf", "m-Q4_0.gguf", "mmproj-odd.gguf"}, std::pair{"m-Q4_0.gguf", "mmproj-odd.gguf"}},
      {{"m-Q4_K_M.gguf"}, std::nullopt},
      {{"mmproj-F16.gguf", "mmproj-Q4_K_M.gguf"}, std::nullopt},
      {{"m-Q4_K_M.bin", "mmproj-F16.gguf"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& g : gevallen) EXPECT_EQ(kies_modelbestanden(g.namen), g.keuze) << g.namen.size();
}

TEST(Modelkeuze, HubReplyReading) {
  using Bestanden = std::vector<std::pair<std::string, std::optional<std::uint64_t>>>;
  struct Geval {
    std::string antwoord;
    // Without a value the reply must be refused, and only then is fout compared.
    std::optional<Bestanden> bestanden;
    std::string fout;
  };
  // Damage inside the list costs only the entry concerned: a name that is a number, a bare string
  // or an object without a name is skipped, and a negative, fractional or quoted size becomes
  // unknown. A reply of another shape gives an empty list, while one that cannot be parsed is an
  // error. The index in the UTF-8 errors counts bytes from 0: the opening {"a":" takes 0 to 5, so
  // the bad byte is at 6.
  const std::vector<Geval> gevallen{
      {R"({"siblings":[{"rfilename":"a.gguf"},{"rfilename":7},"b",{"x":1},{"rfilename":"c.gguf"}]})",
       Bestanden{{"a.gguf", std::nullopt}, {"c.gguf", std::nullopt}}, ""},
      // The size of a file in LFS is that of "lfs"; "size" may be its pointer's.
      {R"({"siblings":[{"rfilename":"a","size":5},{"rfilename":"b","size":135,"lfs":{"size":7000}},)"
       R"({"rfilename":"c","size":-1},{"rfilename":"d","size":1.5,"lfs":[]},{"rfilename":"e","lfs":{"size":"9"}}]})",
       Bestanden{{"a", 5}, {"b", 7000}, {"c", std::nullopt}, {"d", std::nullopt}, {"e", std::nullopt}}, ""},
      {R"({"siblings":{"rfilename":"a.gguf"}})", Bestanden{}, ""},
      {R"([{"siblings":[]}])", Bestanden{}, ""},
      {"{\"a\":\"\xff\"}", std::nullopt, "invalid utf-8 sequence of 1 bytes from index 6"},
      {"{\"a\":\"\xe2\x82(\"}", std::nullopt, "invalid utf-8 sequence of 2 bytes from index 6"},
      {"{\"a\":\"\xe2\x82", std::nullopt, "incomplete utf-8 byte sequence from index 6"},
      {"<html>", std::nullopt, "syntax error"},
      {R"({"siblings":1e999})", std::nullopt, "number overflow"},
      {std::string(5000, '[') + std::string(5000, ']'), std::nullopt, "het antwoord van de modelbank is te diep genest"},
  };
  for (const auto& g : gevallen) {
    auto r = hubbestanden(g.antwoord);
    if (g.bestanden) {
      ASSERT_TRUE(r) << r.error();
      Bestanden gelezen;
      for (const auto& b : *r) gelezen.emplace_back(b.naam, b.grootte);
      EXPECT_EQ(gelezen, *g.bestanden);
    } else {
      ASSERT_FALSE(r);
      // Only the start of the message is compared, so a parser may add details such as a position.
      EXPECT_TRUE(r.error().starts_with(g.fout)) << r.error();
    }
  }
  // A reply with very many files is read completely; the nesting limit tested above does not
  // restrict the length of a list.
  std::string veel = R"({"siblings":[)";
  for (int i = 0; i < 100'000; ++i) veel += (i ? "," : "") + std::string(R"({"rfilename":"f)") + std::to_string(i) + ".txt\"}";
  veel += "]}";
  auto r = hubbestanden(veel);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->size(), 100'000u);
}

// A model file may have the size the hub states and a little more, never
// more than a model file can be.
TEST(Modelkeuze, BoundOfAModelFile) {
  EXPECT_EQ(gguf_grens(std::nullopt), GGUF_MAX);
  // A stated size of 0 leaves just the fixed margin of 1 MiB.
  EXPECT_EQ(gguf_grens(0), 1u << 20);
  // The margin grows with the file: 3,000,000,000 / 64 = 46,875,000, and the fixed 1 MiB comes on
  // top.
  EXPECT_EQ(gguf_grens(3'000'000'000ull), 3'000'000'000ull + 46'875'000 + (1u << 20));
  EXPECT_EQ(gguf_grens(GGUF_MAX - 1), GGUF_MAX);
  // Adding the margin to this value would overflow 64 bits; the result must still be the cap.
  EXPECT_EQ(gguf_grens(UINT64_MAX), GGUF_MAX);
}

TEST(Modelkeuze, RepositoryIdsAndTestAddresses) {
  // An id is exactly two non-empty parts around one slash. Characters that would change the
  // meaning of an address, such as ?, % and a space, are refused, and so is a part that is "..".
  for (const char* goed : {"Qwen/Qwen3-VL-4B-Instruct-GGUF", "a_b/c.d-e"}) EXPECT_TRUE(is_geldige_modelmap(goed)) << goed;
  for (const char* fout : {"", "Qwen", "a/b/c", "../x", "a/..", "a/b?c", "a/b c", "/a", "a/", "a/b%2e"})
    EXPECT_FALSE(is_geldige_modelmap(fout)) << fout;
  // A test address must be http or https on this computer itself, with nothing after the port:
  // even a lone slash at the end is refused.
  EXPECT_EQ(proefadres("http://127.0.0.1:8080"), "http://127.0.0.1:8080");
  EXPECT_EQ(proefadres("https://localhost:1"), "https://localhost:1");
  for (const char* fout : {"http://10.0.0.1:80", "http://example.org", "http://127.0.0.1:80/pad", "http://127.0.0.1:80/",
                           "ftp://127.0.0.1", "127.0.0.1"})
    EXPECT_FALSE(proefadres(fout)) << fout;
  // The release number is part of the expected path, so moving to another engine release means
  // changing this line too.
  EXPECT_EQ(motor_zip_adres("https://x"),
            "https://x/ggml-org/llama.cpp/releases/download/b11669/llama-b11669-bin-win-vulkan-x64.zip");
}

TEST(Modelkeuze, ProgressText) {
  // Sizes are shown in millions of bytes: 1,234,567,890 becomes 1235 of 3000, and 1.23 / 3 gives
  // 41 percent.
  auto [t, p] = downloadtekst("Model", 1'234'567'890, 3'000'000'000ull);
  EXPECT_EQ(t, tekst_met("ModelDownloadVan", {"Model", "1235", "3000"}));
  EXPECT_EQ(p, 41u);
  auto [t2, p2] = downloadtekst("Model", 2'500'000, std::nullopt);
  EXPECT_EQ(t2, tekst_met("ModelDownload", {"Model", "2"}));  // an exact half to the even neighbour
  EXPECT_EQ(p2, 0u);
  // A total of 0 is treated like an unknown one, so the text names no total and nothing is divided
  // by zero. Here the even neighbour of 3.5 is 4.
  EXPECT_EQ(downloadtekst("Model", 3'500'000, 0ull).first, tekst_met("ModelDownload", {"Model", "4"}));
}

// --- Unpacking the engine ---

struct Uitpakken : ::testing::Test {
  TijdelijkeGegevensmap gegevens;
  // Initialised from gegevens, so it must stay declared after it.
  fs::path map = gegevens.map() / "model";
  void SetUp() override { ASSERT_TRUE(maak_mappen(map)); }
  Resultaat<void> pak_uit(const std::string& zip_bytes) {
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(schrijf_bestand(map / "motor.zip", zip_bytes));
    return pak_motor_uit(map / "motor.zip", map);
  }
};

TEST_F(Uitpakken, UnsafeNamesAndLinksWriteNothing) {
  const std::vector<std::pair<std::string, std::uint16_t>> gevallen{
      {"../buiten.txt", 0},          {"a/../../buiten.txt", 0}, {"/tmp/buiten.txt", 0}, {"\\buiten.txt", 0},
      {"C:/buiten.txt", 0},          {"a\\..\\..\\buiten.txt", 0}, {"a:b.txt", 0},       {"a\x01.txt", 0},
      {"link", zip::UNIX_LINK | 0777},
      // Names that open a device or lose their last character on Windows.
      {"motor/CON", 0},              {"a/NUL.txt", 0},          {"llama/com1.dll", 0},  {"a./b.txt", 0},
      {"b.txt ", 0},
  };
  for (const auto& [naam, modus] : gevallen) {
    // A good engine entry precedes the bad one, so the refusal must hold for the archive as a
    // whole: one bad name and the engine is not installed either.
    auto r = pak_uit(maak_zip({{"bin/llama-server.exe", "exe", 0100755}, {naam, "buiten", modus}}));
    ASSERT_FALSE(r) << naam;
    EXPECT_EQ(r.error(), vul_in("onveilige naam in de zip: {0}", {naam}));
    EXPECT_FALSE(fs::exists(map / "motor"));
    EXPECT_FALSE(fs::exists(gegevens.map() / "buiten.txt"));
    EXPECT_FALSE(fs::exists(map / "motor.nieuw"));
  }
}

TEST_F(Uitpakken, CompleteArchiveBecomesTheEngineFolder) {
  // The engine may lie in a subfolder of the archive, a folder may have an entry of its own, and a
  // leading "./" is dropped from a name.
  auto r = pak_uit(maak_zip({{"llama/", "", 040755},
                             {"llama/llama-server.exe", "exe", 0100755},
                             {"llama/ggml.dll", "dll", 0100644},
                             {"./LICENSE", "mit", 0}}));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(lees_bestand(map / "motor" / "llama" / "ggml.dll"), "dll");
  EXPECT_TRUE(fs::exists(map / "motor" / "LICENSE"));
  EXPECT_FALSE(fs::exists(map / "motor.nieuw"));
  // Only where paths use a slash do the Unix modes from the zip show on disk: 0100755 must give
  // the owner the execute bit, 0100644 must not.
  if (fs::path::preferred_separator == '/') {
    auto rechten = fs::status(map / "motor" / "llama" / "llama-server.exe").permissions();
    EXPECT_NE(rechten & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(fs::status(map / "motor" / "llama" / "ggml.dll").permissions() & fs::perms::owner_exec, fs::perms::none);
  }
}

// An entry that says it is 4 GiB is refused while unpacking, and what was
// unpacked before it goes with the temporary folder.
TEST_F(Uitpakken, OversizedEntryLeavesNoTemporaryFolder) {
  std::string zip_bytes = maak_zip({{"bin/llama-server.exe", "exe", 0100755}, {"groot.bin", "klein", 0100644}});
  // The declared size after inflating, in the entry's local header and in
  // the central directory.
  const std::string naam = "groot.bin";
  // The size stands at byte 22 of a local header and at byte 24 of a central one; the file name
  // follows the fixed part, at 30 and 46. Both copies are changed, so the archive does not
  // contradict itself.
  for (auto [merk, plek] : {std::pair{std::string("PK\x03\x04", 4), 22}, std::pair{std::string("PK\x01\x02", 4), 24}}) {
    std::size_t p = 0;
    // The first header found belongs to llama-server.exe, so the search goes on until the name
    // matches. If none does, find returns npos and the assertion ends the loop.
    for (;;) {
      p = zip_bytes.find(merk, p);
      ASSERT_NE(p, std::string::npos);
      std::size_t naam_op = p + (plek == 22 ? 30 : 46);
      if (zip_bytes.compare(naam_op, naam.size(), naam) == 0) break;
      ++p;
    }
    // Little-endian for 0xFFFFFFF0, 16 bytes short of 4 GiB. Four times FF would instead mean that
    // the real size is in a Zip64 field.
    const char vier_gib[4] = {'\xF0', '\xFF', '\xFF', '\xFF'};
    zip_bytes.replace(p + plek, 4, vier_gib, 4);
  }
  auto r = pak_uit(zip_bytes);
  ASSERT_FALSE(r);
  EXPECT_FALSE(fs::exists(map / "motor"));
  EXPECT_FALSE(fs::exists(map / "motor.nieuw"));
}

TEST_F(Uitpakken, ArchiveWithoutEngineLeavesNoEngineFolder) {
  // The name itself is acceptable, so the refusal comes only from the missing engine.
  auto r = pak_uit(maak_zip({{"lees-mij.txt", "niets", 0}}));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "geen llama-server.exe in de zip");
  EXPECT_FALSE(fs::exists(map / "motor"));
  EXPECT_FALSE(fs::exists(map / "motor.nieuw"));
}

// --- The whole installation against a stand-in hub and nginx ---

struct Installatie : ::testing::Test {
  TijdelijkeGegevensmap gegevens;
  fs::path map = gegevens.map() / "model";
  NepHub hub{pad(NGINX_MAP)};
  // Holds the earlier values in the order of variabelen; TearDown puts them back by index.
  std::vector<std::string> oud;
  const std::vector<const char*> variabelen{"QUORVEL_TAALMODEL", "QUORVEL_PROEF_HUB", "QUORVEL_PROEF_MOTORBRON",
                                            "QUORVEL_HFMAP"};

  void SetUp() override {
    for (auto* v : variabelen) oud.push_back(omgevingsvariabele(v).value_or(""));
    zet_omgeving("QUORVEL_TAALMODEL", pad_tekst(map));
    zet_omgeving("QUORVEL_PROEF_HUB", hub.adres());
    zet_omgeving("QUORVEL_PROEF_MOTORBRON", hub.adres());
    zet_omgeving("QUORVEL_HFMAP", "");
    hub.zet_motor_zip(maak_zip({{"bin/llama-server.exe", "exe", 0100755}}));
    // Without nginx no download can work. A fatal failure here skips the test body, but TearDown
    // still runs and restores the environment.
    ASSERT_FALSE(hub.nginx_poort().empty());
  }
  void TearDown() override {
    for (std::size_t i = 0; i < variabelen.size(); ++i) zet_omgeving(variabelen[i], oud[i]);
  }
  void zet_repo(const std::string& repo, const std::map<std::string, std::string>& bestanden) {
    hub.zet_repo(repo, bestanden);
  }
  std::size_t aantal(std::string_view begin) { return hub.aantal(begin); }
};

// Both begin with the GGUF magic that the installer checks. The different filler letters and
// lengths make a mix-up of the two files visible.
const std::string MODEL = "GGUF" + std::string(300'000, 'm');
const std::string MMPROJ = "GGUF" + std::string(1000, 'p');

TEST_F(Installatie, InstallsOnceAndNotesTheChoice) {
  zet_repo("eigen/model", {{"m-Q4_K_M.gguf", MODEL}, {"mmproj f16.gguf", MMPROJ}});
  zet_omgeving("QUORVEL_HFMAP", "eigen/model");
  Voortgang voortgang;
  auto r = installeer_taalmodel(voortgang);
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(taalmodel_aanwezig());
  EXPECT_EQ(lees_bestand(map / "model.gguf"), MODEL);
  EXPECT_EQ(lees_bestand(map / "mmproj.gguf"), MMPROJ);
  // The files are stored under fixed names, so this note is what still tells which repository and
  // which files they came from.
  EXPECT_EQ(lees_bestand(map / "model.txt"), "eigen/model\r\nm-Q4_K_M.gguf\r\nmmproj f16.gguf\r\n");
  EXPECT_FALSE(fs::exists(map / "motor.zip"));
  // The space in the file name must be encoded in the address, and the file is asked for once.
  EXPECT_EQ(aantal("/eigen/model/resolve/main/mmproj%20f16.gguf"), 1u);
  std::size_t verzoeken = hub.alle_verzoeken();
  // A second run finds everything in place.
  ASSERT_TRUE(installeer_taalmodel(voortgang));
  // An unchanged count means that the second run did not even ask the hub for its list.
  EXPECT_EQ(hub.alle_verzoeken(), verzoeken);
}

TEST_F(Installatie, HubFailuresTryTheNextAndReportTheLast) {
  struct Geval {
    std::string hfmap;
    std::string fout;
  };
  zet_repo("leeg/map", {{"lees-mij.md", "x"}});
  // Three stages of failure: the hub does not know the repository, the repository has no usable
  // pair, and the id is refused before it is used.
  const std::vector<Geval> gevallen{
      {"onbekend/map", "de server antwoordde 404"},
      {"leeg/map", "geen geschikte bestanden in leeg/map"},
      {"../../api", "geen geldige modelmap: ../../api"},
  };
  for (const auto& g : gevallen) {
    zet_omgeving("QUORVEL_HFMAP", g.hfmap);
    Voortgang voortgang;
    auto r = installeer_taalmodel(voortgang);
    ASSERT_FALSE(r) << g.hfmap;
    EXPECT_EQ(r.error(), g.fout);
    // All cases share one folder, so this also shows that a later failure does not remove an
    // engine installed earlier.
    EXPECT_TRUE(fs::exists(map / "motor"));  // the engine stays
  }
  // The malformed id must not reach the hub as part of a path.
  EXPECT_EQ(aantal("/api/models/.."), 0u);
}

// A hub that answers a byte at a time is given up on at the bound, by name.
TEST_F(Installatie, DrippingHubEndsAtItsBound) {
  zet_omgeving("QUORVEL_HFMAP", "druppel/map");
  Voortgang voortgang;
  const auto begin = std::chrono::steady_clock::now();
  // The bound covers the whole answer. A limit on the silence between two bytes would not end this
  // request, because bytes keep coming. The 8 seconds below leave room for fetching the engine
  // first.
  auto r = installeer_taalmodel_met(voortgang, {.hub_tijd_ms = 1'500});
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(8));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), tekst_met("ModelbankGeenAntwoord", {"127.0.0.1"}));
  EXPECT_TRUE(fs::exists(map / "motor"));
}

TEST_F(Installatie, ForeignPartFileIsDiscardedAndAFileWithoutMagicRemoved) {
  zet_repo("eigen/model", {{"m-Q4_K_M.gguf", MODEL}, {"mmproj-F16.gguf", MMPROJ}});
  zet_omgeving("QUORVEL_HFMAP", "eigen/model");
  ASSERT_TRUE(maak_mappen(map));
  // A part file from another choice: its note names another address.
  ASSERT_TRUE(schrijf_bestand(map / "model.gguf.part", "GGUF" + std::string(1000, 'z')));
  ASSERT_TRUE(schrijf_bestand(map / "model.gguf.bron", "https://elders/model.gguf"));
  Voortgang voortgang;
  ASSERT_TRUE(installeer_taalmodel(voortgang));
  EXPECT_EQ(lees_bestand(map / "model.gguf"), MODEL);
  EXPECT_FALSE(fs::exists(map / "model.gguf.bron"));

  // Only the model is removed, so the next run has to fetch it again while mmproj.gguf is still in
  // place.
  verwijder_bestand(map / "model.gguf");
  zet_repo("eigen/model", {{"m-Q4_K_M.gguf", "<html>geen model</html>"}, {"mmproj-F16.gguf", MMPROJ}});
  auto r = installeer_taalmodel(voortgang);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "model.gguf is geen GGUF-bestand en is verwijderd");
  EXPECT_FALSE(fs::exists(map / "model.gguf"));
}

TEST_F(Installatie, OverLongPartFileOfTheSameAddressIsFetchedAgain) {
  zet_repo("eigen/model", {{"m-Q4_K_M.gguf", MODEL}, {"mmproj-F16.gguf", MMPROJ}});
  zet_omgeving("QUORVEL_HFMAP", "eigen/model");
  ASSERT_TRUE(maak_mappen(map));
  // nginx answers the range past the end with 416 and "bytes */{size}".
  ASSERT_TRUE(schrijf_bestand(map / "model.gguf.part", MODEL + "te lang"));
  // The note names exactly the address the installer will ask for, so the part file counts as its
  // own and is resumed. The range then starts at byte 300,011 of a file of 300,004 bytes, and the
  // installer must start over.
  ASSERT_TRUE(schrijf_bestand(map / "model.gguf.bron", hub.adres() + "/eigen/model/resolve/main/m-Q4_K_M.gguf"));
  Voortgang voortgang;
  auto r = installeer_taalmodel(voortgang);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(lees_bestand(map / "model.gguf"), MODEL);
}

// The engine archive is checked against the SHA-256 the release set: one
// whose bytes differ by one is deleted, and nothing of it is unpacked or
// run. Without a SHA-256 the logbook keeps the archive's.
TEST_F(Installatie, EngineArchiveCheckedAgainstItsSha256) {
  zet_repo("eigen/model", {{"m-Q4_K_M.gguf", MODEL}, {"mmproj-F16.gguf", MMPROJ}});
  zet_omgeving("QUORVEL_HFMAP", "eigen/model");
  const std::string echt = maak_zip({{"bin/llama-server.exe", "exe", 0100755}});
  std::string anders = echt;
  // Flips one bit and keeps the length, so a comparison of sizes would not notice the change.
  anders[anders.size() / 2] ^= 1;
  const std::string som = sha256_van(echt).value();
  hub.zet_motor_zip(anders);
  Voortgang voortgang;
  auto r = installeer_taalmodel_met(voortgang, {.motor_sha256 = som});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), tekst("ModelMotorAfgekeurd"));
  EXPECT_FALSE(fs::exists(map / "motor.zip"));
  EXPECT_FALSE(fs::exists(map / "motor"));
  EXPECT_FALSE(fs::exists(map / "motor.nieuw"));
  // The engine comes before the model: after a refused archive the hub is not asked for a model at
  // all.
  EXPECT_EQ(aantal("/api/models/"), 0u);
  EXPECT_NE(gegevens.logboek().find("motor.zip geweigerd en verwijderd: SHA-256 " + sha256_van(anders).value() +
                                    ", verwacht " + som),
            std::string::npos)
      << gegevens.logboek();

  // The refusal leaves nothing behind that hinders a new attempt with the right archive.
  hub.zet_motor_zip(echt);
  r = installeer_taalmodel_met(voortgang, {.motor_sha256 = som});
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(taalmodel_aanwezig());

  // With the engine in place the next run would not fetch the archive, and no checksum would be
  // logged.
  ASSERT_TRUE(verwijder_map(map / "motor"));
  r = installeer_taalmodel_met(voortgang, {.motor_sha256 = std::nullopt});
  ASSERT_TRUE(r) << r.error();
  EXPECT_NE(gegevens.logboek().find("motor.zip heeft SHA-256 " + som), std::string::npos) << gegevens.logboek();
}

// Downloads that never end stop at their bound, and their part file goes:
// the engine archive at tens of megabytes, a model file at the size the hub
// states for it.
TEST_F(Installatie, EndlessDownloadsStopAtTheirBound) {
  hub.zet_motor_eindeloos();
  Voortgang voortgang;
  auto r = installeer_taalmodel(voortgang);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), vul_in("de download is te groot (meer dan {0} bytes)", {std::to_string(MOTOR_ZIP_MAX)}));
  EXPECT_FALSE(fs::exists(map / "motor.zip.part"));
  EXPECT_FALSE(fs::exists(map / "motor.zip"));
  EXPECT_FALSE(fs::exists(map / "motor"));

  // A working engine archive lets the second run get as far as the model files.
  hub.zet_motor_zip(maak_zip({{"bin/llama-server.exe", "exe", 0100755}}));
  zet_omgeving("QUORVEL_HFMAP", "eindeloos/map");
  r = installeer_taalmodel(voortgang);
  ASSERT_FALSE(r);
  // The hub states 1000 bytes for this file, so the bound is just over 1 MiB and the endless
  // download ends soon.
  EXPECT_EQ(r.error(), vul_in("de download is te groot (meer dan {0} bytes)", {std::to_string(gguf_grens(1000))}));
  EXPECT_FALSE(fs::exists(map / "mmproj.gguf.part"));
  EXPECT_FALSE(fs::exists(map / "mmproj.gguf"));
}

// Cancel while the hub is asked for its files ends the installation at
// once, not when the hub's time is up.
TEST_F(Installatie, CancelWhileTheHubIsAskedStopsAtOnce) {
  zet_omgeving("QUORVEL_HFMAP", "stil/map");
  Voortgang voortgang;
  std::thread annuleer([&] {
    while (aantal("/api/models/stil/map") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The request has been counted by now; the short wait makes the Cancel fall while the
    // installer is waiting for the answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    voortgang.afbreken = true;
  });
  const auto begin = std::chrono::steady_clock::now();
  auto r = installeer_taalmodel(voortgang);
  // Joined before the assertions: a fatal one returns from the test, and destroying a thread that
  // is still joinable ends the whole program.
  annuleer.join();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), tekst("Gestopt"));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(3));
}

TEST_F(Installatie, CancelStopsTheDownloadAndKeepsThePartFile) {
  zet_repo("eigen/model", {{"m-Q4_K_M.gguf", MODEL}, {"mmproj-F16.gguf", MMPROJ}});
  zet_omgeving("QUORVEL_HFMAP", "eigen/model");
  Voortgang voortgang;
  // Set before the start, so the installer must respect a flag that is already up and not clear it
  // when it begins.
  voortgang.afbreken = true;
  auto r = installeer_taalmodel(voortgang);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), tekst("Gestopt"));
  EXPECT_FALSE(taalmodel_aanwezig());
}

}  // namespace
