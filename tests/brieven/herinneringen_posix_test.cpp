// The Linux side of the scheduled task: running a tool (a hang is ended, a
// flood of output is drained, odd paths), the stand-in of the Task Scheduler
// that keeps definitions as files, and the definition the store writes as
// xmllint reads it.
#include <gmock/gmock.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "brieven/herinneringen.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "tests/brieven/vaste_klok.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;
using namespace std::chrono_literals;

namespace {

class TaakPosix : public ::testing::Test {
 protected:
  void SetUp() override {
    laad_instellingen();
    ASSERT_TRUE(maak_mappen(map_.gegevens()));
  }
  fs::path taak() const { return map_.gegevens() / "geplande taken" / "Quorvel herinneringen.xml"; }
  std::string logboek() const { return lees_bestand(map_.gegevens() / "logboek.txt").value_or(""); }
  TijdelijkeGegevensmap map_;
  VasteDag dag_{2026, 12, 14};
};

// Whether the process is gone within a few seconds.
bool wacht_tot_weg(int pid) {
  for (int i = 0; i < 50; ++i) {
    if (::kill(pid, 0) != 0) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

}  // namespace

TEST(HulpprogrammaPosix, UitkomstEnFoutuitvoer) {
  struct Geval {
    std::string opdracht;
    std::optional<std::string> fout;  // none: success
  };
  const Geval gevallen[] = {
      {"echo goed", std::nullopt},
      {"echo '  kapot \xC3\x28 ' >&2; exit 3", "kapot \xEF\xBF\xBD("},
      {"exit 4", "afsluitcode 4"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.opdracht);
    auto r = draai_hulpprogramma("/bin/sh", {"-c", g.opdracht}, 20s);
    if (!g.fout) {
      EXPECT_TRUE(r) << r.error();
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), *g.fout);
    }
  }
}

// Megabytes on both streams: neither pipe may fill up and block the tool;
// what is kept of its error output is bounded.
TEST(HulpprogrammaPosix, VloedVanUitvoer) {
  auto r = draai_hulpprogramma(
      "/bin/sh", {"-c", "head -c 3000000 /dev/zero | tr '\\0' x; head -c 3000000 /dev/zero | tr '\\0' y >&2; exit 2"},
      20s);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().size(), 64u * 1024);
  EXPECT_EQ(r.error().find_first_not_of('y'), std::string::npos);
}

TEST(HulpprogrammaPosix, HangtWordtGestopt) {
  const auto begin = std::chrono::steady_clock::now();
  auto r = draai_hulpprogramma("/bin/sleep", {"60"}, 1s);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 10s);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "sleep reageerde niet binnen 1 seconden en is gestopt.");
  // What the tool started is ended with it.
  TijdelijkeGegevensmap map;
  const fs::path pidbestand = map.map() / "kind";
  auto met_kind = draai_hulpprogramma("/bin/sh", {"-c", "sleep 60 & echo $! > \"$1\"; wait", "sh", pad_tekst(pidbestand)}, 1s);
  EXPECT_FALSE(met_kind);
  const int kind = std::stoi(lees_bestand(pidbestand).value_or("0"));
  ASSERT_GT(kind, 0);
  EXPECT_TRUE(wacht_tot_weg(kind));
  auto ontbreekt = draai_hulpprogramma("/bestaat/niet", {}, 1s);
  EXPECT_FALSE(ontbreekt);
}

// A program whose path holds spaces, "&", "'" and non-ASCII, with such arguments.
TEST(HulpprogrammaPosix, VreemdPad) {
  TijdelijkeGegevensmap map;
  const fs::path map_vreemd = map.map() / pad("a & b 'c' \xC3\xA9");
  ASSERT_TRUE(maak_mappen(map_vreemd));
  const fs::path script = map_vreemd / "hulp.sh";
  ASSERT_TRUE(schrijf_bestand(script, "#!/bin/sh\n[ \"$1\" = \"x & 'y'\" ] || { echo \"kreeg $1\" >&2; exit 1; }\n"));
  fs::permissions(script, fs::perms::owner_all);
  auto r = draai_hulpprogramma(script, {"x & 'y'"}, 10s);
  EXPECT_TRUE(r) << r.error();
}

TEST_F(TaakPosix, StandInBewaartEnWeigert) {
  ASSERT_TRUE(voeg_herinnering_toe({2026, 12, 20}, "betalen", ""));
  ASSERT_TRUE(fs::exists(taak()));
  EXPECT_TRUE(voer_schtasks_uit({"/Query", "/TN", "Quorvel herinneringen"}));
  EXPECT_THAT(logboek(), HasSubstr("Geplande taak voor herinneringen gemaakt."));
  // The definition as the store wrote it, for the running program; the
  // temporary file is gone.
  const std::string definitie = lees_bestand(taak()).value_or("");
  EXPECT_EQ(definitie, taakdefinitie(tekst("HerinneringTaakUitleg"), *programmapad(), {2026, 12, 14}));
  EXPECT_FALSE(fs::exists(tijdelijke_map() / pad("quorvel-taak-" + std::to_string(proces_id()) + ".xml")));
  // xmllint reads it as well-formed XML.
  const fs::path kopie = map_.map() / "taak.xml";
  ASSERT_TRUE(schrijf_bestand(kopie, definitie));
  auto lint = draai_hulpprogramma("/usr/bin/xmllint", {"--noout", pad_tekst(kopie)}, 20s);
  EXPECT_TRUE(lint) << lint.error();

  // What the real tool refuses.
  const std::pair<const char*, std::string> slecht[] = {
      {"zonder bytevolgordeteken", definitie.substr(2)},
      {"afgebroken", definitie.substr(0, definitie.size() / 2 & ~std::size_t{1})},
      {"ander hoofdelement", std::string("\xFF\xFE<\0a\0/\0>\0", 10)},
      {"oneven lengte", definitie + "x"},
  };
  for (const auto& [wat, inhoud] : slecht) {
    SCOPED_TRACE(wat);
    const fs::path p = map_.map() / "slecht.xml";
    ASSERT_TRUE(schrijf_bestand(p, inhoud));
    auto r = voer_schtasks_uit({"/Create", "/TN", "Proeftaak", "/XML", pad_tekst(p), "/F"});
    ASSERT_FALSE(r);
    EXPECT_THAT(r.error(), HasSubstr("ERROR:"));
    EXPECT_FALSE(voer_schtasks_uit({"/Query", "/TN", "Proeftaak"}));
  }

  // The last reminder gone: the task is deleted.
  ASSERT_TRUE(verwijder_herinnering(laad_herinneringen()[0].id));
  EXPECT_FALSE(fs::exists(taak()));
  EXPECT_FALSE(voer_schtasks_uit({"/Query", "/TN", "Quorvel herinneringen"}));
  EXPECT_FALSE(voer_schtasks_uit({"/Delete", "/TN", "Quorvel herinneringen", "/F"}));
}

// A task that cannot be made leaves the reminder saved and says why in the
// logbook; so does a task file that cannot be written.
TEST_F(TaakPosix, MislukteTaakStaatInHetLogboek) {
  // The stand-in cannot keep its definition where a file blocks its folder.
  ASSERT_TRUE(schrijf_bestand(map_.gegevens() / "geplande taken", "geen map"));
  ASSERT_TRUE(voeg_herinnering_toe({2026, 12, 20}, "betalen", ""));
  EXPECT_EQ(laad_herinneringen().size(), 1u);
  EXPECT_THAT(logboek(), HasSubstr("Geplande taak maken lukte niet: "));
  EXPECT_FALSE(fs::exists(tijdelijke_map() / pad("quorvel-taak-" + std::to_string(proces_id()) + ".xml")));

  const std::string oud_tmp = omgevingsvariabele("TMPDIR").value_or("");
  zet_omgeving("TMPDIR", pad_tekst(map_.map() / "bestaat niet"));
  ASSERT_TRUE(voeg_herinnering_toe({2026, 12, 21}, "nog een", ""));
  zet_omgeving("TMPDIR", oud_tmp);
  EXPECT_EQ(laad_herinneringen().size(), 2u);
  const std::string log = logboek();
  const std::string regel = "Geplande taak maken lukte niet: ";
  EXPECT_NE(log.find(regel), log.rfind(regel)) << log;
}
