/*
 * Checks how the language model's folder is chosen, searched, measured and cleared, using real
 * files in a temporary folder. The fixture points QUORVEL_TAALMODEL at a subfolder before each
 * test and puts the earlier value back afterwards, so that functions without a folder argument
 * work on the test's own tree. Environment variables and the current folder belong to the whole
 * process, so these tests cannot run side by side in one process, and a test that changes more
 * than the fixture's variable has to restore it itself.
 */
#include <gtest/gtest.h>

#include "taalmodel/bestanden.h"
#include "tests/hulp/testhulp.h"

namespace {

// A throw-away model folder named by QUORVEL_TAALMODEL.
struct Modelmap : ::testing::Test {
  // Has to stay above map, whose initialiser calls it; members are initialised in the order they
  // are declared.
  TijdelijkeGegevensmap gegevens;
  fs::path map = gegevens.map() / "model";
  // Read while the fixture is constructed, before SetUp overwrites the variable. An unset variable
  // is remembered as an empty text.
  std::string oud = omgevingsvariabele("QUORVEL_TAALMODEL").value_or("");
  void SetUp() override { zet_omgeving("QUORVEL_TAALMODEL", pad_tekst(map)); }
  void TearDown() override { zet_omgeving("QUORVEL_TAALMODEL", oud); }
  // A failed ASSERT leaves this helper but not the test that called it, so the test runs on and
  // may report later failures too.
  void maak(const fs::path& p, std::string_view inhoud = "x") {
    ASSERT_TRUE(maak_mappen(p.parent_path()));
    ASSERT_TRUE(schrijf_bestand(p, inhoud));
  }
};

TEST_F(Modelmap, FolderFromTheVariableOrLocalAppDataOrTemp) {
  EXPECT_EQ(taalmodel_map(), map);
  std::string lokaal = omgevingsvariabele("LOCALAPPDATA").value_or("");
  // An empty variable has to count as not set, so the choice moves on to LOCALAPPDATA and, once
  // that is empty as well, to the temporary folder.
  zet_omgeving("QUORVEL_TAALMODEL", "");
  zet_omgeving("LOCALAPPDATA", pad_tekst(gegevens.map() / "lokaal"));
  EXPECT_EQ(taalmodel_map(), gegevens.map() / "lokaal" / "Quorvel" / "Taalmodel");
  zet_omgeving("LOCALAPPDATA", "");
  EXPECT_EQ(taalmodel_map(), tijdelijke_map() / "Quorvel" / "Taalmodel");
  // TearDown does not restore this one. The checks above are EXPECTs, so a failure among them
  // still reaches this line.
  zet_omgeving("LOCALAPPDATA", lokaal);
}

TEST_F(Modelmap, EngineSearchTakesFilesOnlyInListingOrderAnyCase) {
  struct Geval {
    std::vector<std::string> bestanden;
    std::vector<std::string> mappen;
    std::optional<std::string> verwacht;
  };
  // The third case has a folder named like the program with the real file deeper inside, so the
  // search has to go into it. The fourth has such a folder and nothing else, which is no match.
  const std::vector<Geval> gevallen{
      {{"llama-server.exe"}, {}, "llama-server.exe"},
      {{"a/b/c/LLAMA-SERVER.EXE"}, {}, "a/b/c/LLAMA-SERVER.EXE"},
      {{"llama-server.exe/binnen/llama-server.exe"}, {}, "llama-server.exe/binnen/llama-server.exe"},
      {{}, {"llama-server.exe"}, std::nullopt},
      {{"llama-server.exe.part", "llama-server"}, {}, std::nullopt},
  };
  for (const auto& g : gevallen) {
    verwijder_map(map);
    for (const auto& b : g.bestanden) maak(map / "motor" / b);
    for (const auto& m : g.mappen) ASSERT_TRUE(maak_mappen(map / "motor" / m));
    auto gevonden = zoek_motor_exe();
    if (g.verwacht) {
      ASSERT_TRUE(gevonden) << *g.verwacht;
      EXPECT_EQ(*gevonden, map / "motor" / pad(*g.verwacht));
    } else {
      EXPECT_FALSE(gevonden);
    }
  }
}

TEST_F(Modelmap, InstalledNeedsEngineAndBothRegularModelFiles) {
  struct Geval {
    std::vector<std::string> bestanden;
    // Puts a folder in the place of mmproj.gguf, to show that the name alone is not enough.
    bool map_mmproj;
    bool aanwezig;
  };
  const std::vector<Geval> gevallen{
      {{"motor/llama-server.exe", "model.gguf", "mmproj.gguf"}, false, true},
      {{"motor/llama-server.exe", "model.gguf"}, false, false},
      {{"motor/llama-server.exe", "model.gguf"}, true, false},
      {{"motor/llama-server.exe", "model.gguf.part", "mmproj.gguf.part"}, false, false},
      {{"model.gguf", "mmproj.gguf"}, false, false},
  };
  for (const auto& g : gevallen) {
    verwijder_map(map);
    ASSERT_TRUE(maak_mappen(map));
    for (const auto& b : g.bestanden) maak(map / pad(b));
    if (g.map_mmproj) {
      ASSERT_TRUE(maak_mappen(map / "mmproj.gguf"));
    }
    EXPECT_EQ(taalmodel_aanwezig(), g.aanwezig) << g.bestanden.size();
  }
}

TEST_F(Modelmap, SizeCountsAllFilesInDecimalGigabytes) {
  maak(map / "a", std::string(1000, 'a'));
  maak(map / "motor" / "diep" / "b", std::string(500, 'b'));
  EXPECT_EQ(mapgrootte(map), 1500u);
  // 1500 bytes divided by 1e9, not by 2 to the power 30.
  EXPECT_DOUBLE_EQ(taalmodel_grootte(), 1500 / 1e9);
  EXPECT_EQ(mapgrootte(map / "bestaat-niet"), 0u);
}

TEST_F(Modelmap, RemovalTakesOnlyTheModelsOwnEntries) {
  // These are all entries that removal has to recognise, including unfinished downloads and the
  // log; the letter below is not one of them and keeps the folder in existence.
  for (const char* b : {"motor/bin/llama-server.exe", "motor.zip.part", "model.gguf", "mmproj.gguf.part",
                        "model.gguf.bron", "model.txt", "motor.log"})
    maak(map / b);
  maak(map / "eigen-brief.txt");
  ASSERT_TRUE(ruim_taalmodelmap_op(map));
  std::vector<std::string> over;
  for (const auto& e : fs::directory_iterator(map)) over.push_back(pad_tekst(e.path().filename()));
  EXPECT_EQ(over, std::vector<std::string>{"eigen-brief.txt"});

  // A link named like an entry is removed itself; what it points to stays.
  maak(gegevens.map() / "elders" / "bewaar.txt");
  std::error_code ec;
  // Windows may refuse to create symbolic links without the right privilege. The error code then
  // skips this part instead of failing the test.
  fs::create_directory_symlink(gegevens.map() / "elders", map / "motor", ec);
  if (!ec) {
    ASSERT_TRUE(ruim_taalmodelmap_op(map));
    // symlink_status looks at the link itself, so this shows that the link is gone and not merely
    // that its target cannot be reached.
    EXPECT_FALSE(fs::exists(fs::symlink_status(map / "motor")));
    EXPECT_TRUE(fs::exists(gegevens.map() / "elders" / "bewaar.txt"));
  }

  // Once only its own entries were there, the folder goes too.
  maak(map / "model.gguf");
  verwijder_bestand(map / "eigen-brief.txt");
  ASSERT_TRUE(ruim_taalmodelmap_op(map));
  EXPECT_FALSE(fs::exists(map));
  // A folder that is not there is a failure with the system's text.
  auto weg = ruim_taalmodelmap_op(map);
  ASSERT_FALSE(weg);
  EXPECT_NE(weg.error().find("os error"), std::string::npos) << weg.error();
}

TEST_F(Modelmap, EmptyFolderNameIsTheCurrentFolderAndRemovalSparesItsOtherFiles) {
  maak(map / "model.gguf");
  maak(map / "werk.txt");
  auto oud_pad = fs::current_path();
  fs::current_path(map);
  // An empty folder name, as an empty QUORVEL_TAALMODEL gives it: the current folder.
  EXPECT_TRUE(ruim_taalmodelmap_op(fs::path()));
  // Restored before the checks that follow, and the call above is an EXPECT so that this line is
  // reached. Otherwise later tests would start in a temporary folder that Windows cannot remove
  // while it is the current one.
  fs::current_path(oud_pad);
  EXPECT_FALSE(fs::exists(map / "model.gguf"));
  EXPECT_TRUE(fs::exists(map / "werk.txt"));
}

}  // namespace
