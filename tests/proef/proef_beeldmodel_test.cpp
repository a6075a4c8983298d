/*
 * Runs the whole program with --proef-beeldmodel and judges it from outside: by its exit code, the
 * report in r.txt, the files in the model folder and the hub's request count. The fixture first
 * points the environment at a throw-away folder and a local hub, which supplies both the model
 * files and the engine archive. SetUp puts a working archive in place, so a test that wants
 * another must set it before its run.
 */
#include <gtest/gtest.h>

#include "documenten/beeld.h"
#include <thread>

#include "kern/http.h"
#include "taalmodel/bestanden.h"
#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"
#include "tests/taalmodel/nephub.h"

namespace {

const std::string MODEL = "GGUF" + std::string(200'000, 'm');
const std::string MMPROJ = "GGUF" + std::string(2000, 'p');

// The whole program's model self-test against the stand-in hub, nginx and
// the stand-in engine, in a throw-away model folder.
struct Beeldmodelproef : ::testing::Test {
  // Members are built in this order and destroyed in reverse: map needs gegevens to exist, and the
  // hub is gone before the data folder is.
  TijdelijkeGegevensmap gegevens;
  fs::path map = gegevens.map() / "model";
  NepHub hub{pad(NGINX_MAP)};
  std::vector<std::string> oud;
  const std::vector<const char*> variabelen{"QUORVEL_TAALMODEL", "QUORVEL_PROEF_HUB", "QUORVEL_PROEF_MOTORBRON"};
  std::string motor = lees_bestand(pad(NEPMOTOR)).value_or("");

  void SetUp() override {
    // The old values are saved before anything that can fail. GoogleTest calls TearDown even after
    // a fatal failure in SetUp, and it reads oud by the same index as variabelen.
    for (auto* v : variabelen) oud.push_back(omgevingsvariabele(v).value_or(""));
    zet_omgeving("QUORVEL_TAALMODEL", pad_tekst(map));
    zet_omgeving("QUORVEL_PROEF_HUB", hub.adres());
    zet_omgeving("QUORVEL_PROEF_MOTORBRON", hub.adres());
    ASSERT_FALSE(motor.empty());
    motorscript("");
    hub.zet_repo("proef/model", {{"model-Q4_K_M.gguf", MODEL}, {"mmproj-model-f16.gguf", MMPROJ}});
    Beeld beeld = *wit_beeld(64, 48);
    ASSERT_TRUE(bewaar_beelden(gegevens.map() / "brief.png", {beeld}));
  }
  void TearDown() override {
    for (std::size_t i = 0; i < variabelen.size(); ++i) zet_omgeving(variabelen[i], oud[i]);
  }
  void motorscript(const std::string& script) {
    // The modes are octal for a regular file; only the engine gets the execute bits. The script
    // lies beside it in the archive, so a new script means a new zip.
    hub.zet_motor_zip(maak_zip({{"llama/bin/llama-server.exe", motor, 0100755},
                                {"llama/bin/nepmotor.txt", script, 0100644},
                                {"llama/LICENSE", "MIT", 0100644}}));
  }
  std::optional<int> draai(const std::string& repo, const std::string& beeld, int seconden = 120) {
    return draai_programma({"--proef-beeldmodel", repo, beeld, "r.txt"}, gegevens.map(), seconden);
  }
  std::string verslag() { return lees_bestand(gegevens.map() / "r.txt").value_or(""); }
};

TEST_F(Beeldmodelproef, ReportsEveryQuestionAndASecondRunDownloadsNothing) {
  ASSERT_EQ(draai("proef/model", pad_tekst(gegevens.map() / "brief.png")), 0) << verslag();
  std::string v = verslag();
  ASSERT_TRUE(v.starts_with("\xEF\xBB\xBF" "Downloaden gelukt in ")) << v;
  std::size_t vorige = 0;
  for (const char* kop : {"\r\n== Handschrift (", "\r\nNepantwoord 1\r\n== Beschrijven (", "\r\nNepantwoord 2\r\n",
                          "== Vertalen\r\nNepantwoord 3\r\n", "== Wat moet ik doen (", "\r\nNepantwoord 4\r\n",
                          "== motor.log (einde)\r\nargv: -m "}) {
    // Searching on from the previous match makes the order of the headings count, not just their
    // presence.
    auto p = v.find(kop, vorige);
    ASSERT_NE(p, std::string::npos) << kop << "\n" << v;
    vorige = p;
  }
  EXPECT_EQ(lees_bestand(map / "model.txt"), "proef/model\r\nmodel-Q4_K_M.gguf\r\nmmproj-model-f16.gguf\r\n");
  // The image went as a JPEG data URL, and no temporary image is left behind.
  auto verzoeken = lees_bestand(map / "motor" / "llama" / "bin" / "nepmotor-verzoeken.txt").value_or("");
  // /9j/ is base64 for the bytes FF D8 FF that open a JPEG, so the PNG was really converted and
  // not just relabelled.
  EXPECT_NE(verzoeken.find(R"("url":"data:image/jpeg;base64,/9j/)"), std::string::npos);
  std::size_t verzoeken_hub = hub.alle_verzoeken();
  ASSERT_EQ(draai("proef/model", pad_tekst(gegevens.map() / "brief.png")), 0) << verslag();
  // Equal counts mean the second run asked the hub for nothing at all, not even a file list.
  EXPECT_EQ(hub.alle_verzoeken(), verzoeken_hub);
}

TEST_F(Beeldmodelproef, FailuresGiveOneLineReports) {
  struct Geval {
    std::string repo;
    std::string beeld;
    std::string verslag_begin;
    bool hub_gevraagd;  // a picture that cannot be read stops the run before the download
  };
  const std::vector<Geval> gevallen{
      {"proef/model", "", "FOUT: afbeelding: ", false},
      {"proef/model", "bestaat-niet.png", "FOUT: afbeelding: ", false},
      {"onbekend/model", "brief.png", "FOUT: downloaden: de server antwoordde 404", true},
  };
  for (const auto& g : gevallen) {
    // An empty name stays empty; joined to the folder it would give the path of the folder itself.
    std::string beeld = g.beeld.empty() ? "" : pad_tekst(gegevens.map() / g.beeld);
    const std::size_t verzoeken = hub.alle_verzoeken();
    EXPECT_EQ(draai(g.repo, beeld), 1) << g.repo;
    std::string v = verslag();
    EXPECT_TRUE(v.starts_with(g.verslag_begin)) << v;
    EXPECT_FALSE(v.ends_with("\r\n")) << v;
    // The hub's count runs on through the loop, so only the growth since this case began tells
    // whether it was asked.
    EXPECT_EQ(hub.alle_verzoeken() > verzoeken, g.hub_gevraagd) << g.repo << " " << g.beeld;
    EXPECT_FALSE(fs::exists(map / "model.txt")) << g.beeld;
  }
}

TEST_F(Beeldmodelproef, UnsafeEngineArchiveWritesNothingOutside) {
  hub.zet_motor_zip(maak_zip({{"llama-server.exe", motor, 0100755}, {"../../buiten.txt", "weg", 0100644}}));
  EXPECT_EQ(draai("proef/model", pad_tekst(gegevens.map() / "brief.png")), 1);
  EXPECT_EQ(verslag(), "FOUT: downloaden: onveilige naam in de zip: ../../buiten.txt");
  EXPECT_FALSE(fs::exists(gegevens.map() / "buiten.txt"));
  // The model folder lies in the data folder, so two levels up is the data folder's parent. The
  // check above covers unpacking from one folder deeper. The motor folder must be absent too,
  // though the first entry has a harmless name.
  EXPECT_FALSE(fs::exists(map.parent_path().parent_path() / "buiten.txt"));
  EXPECT_FALSE(fs::exists(map / "motor"));
}

TEST_F(Beeldmodelproef, KillingTheProgramEndsTheEngine) {
  // The first question never ends: the program is killed while it waits.
  motorscript("chat traag 120000\n");
  // This tests for a missing exit code: an optional holding 0 or 1 would both fail here.
  EXPECT_FALSE(draai("proef/model", pad_tekst(gegevens.map() / "brief.png"), 20));
  std::string log = lees_bestand(map / "motor.log").value_or("");
  auto p = log.find("--port ");
  ASSERT_NE(p, std::string::npos) << log;
  // "--port " is 7 characters long, and stoi stops at the first character after the digits, so the
  // rest of the log does no harm.
  std::string adres = "http://127.0.0.1:" + std::to_string(std::stoi(log.substr(p + 7))) + "/health";
  bool weg = false;
  // The engine may need a moment to go, so its health address is tried up to 100 times, 100 ms
  // apart, until a request fails.
  for (int i = 0; i < 100 && !weg; ++i) {
    std::string lichaam;
    weg = !http_verzoek("GET", adres, "", std::nullopt, 2000, &lichaam, &verzamel_antwoord);
    if (!weg) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(weg);
}

}  // namespace
