// The camera jobs that guide a letter or a product's barcode into view: their
// decisions frame by frame on a clock of the test, then whole runs over a
// fake camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/geleiding.h"
#include "camera/product.h"
#include "kern/achtergrondwerk.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "tests/camera/nepcamera.h"
#include "tests/codes/codebeelden.h"
#include "tests/hulp/testhulp.h"

namespace {

using std::chrono::milliseconds;
using A = CameraAdvies;
using E = BriefStap::Einde;

// One frame: its advice, when it was judged (ms after the start), and what
// the job then says (empty: nothing) and whether it stops.
struct Beeldstap {
  A advies;
  int ms;
  std::string zeg;
  // Rows that leave this out expect the job to carry on. In the cases below only the last row of a
  // case names another end.
  E einde = E::Door;
};

// Plays one case on a single Briefgeleiding, because the guide remembers earlier frames: what was
// said last and when, and how long no letter has been seen. It starts at 0, so the ms of a step is
// also the time since the start. value_or("") lets an empty zeg in the table stand for silence.
void speel_brief(const char* waarom, const std::vector<Beeldstap>& stappen) {
  Briefgeleiding g(milliseconds(0));
  for (std::size_t i = 0; i < stappen.size(); ++i) {
    const Beeldstap& s = stappen[i];
    BriefStap stap = g.beeld(s.advies, milliseconds(s.ms));
    EXPECT_EQ(stap.zeg.value_or(""), s.zeg) << waarom << ", frame " << i;
    EXPECT_EQ(stap.einde, s.einde) << waarom << ", frame " << i;
  }
}

}  // namespace

// The cases pin three rules. Two good frames in a row give the photo, and a blurry one between
// them starts that count again. The same advice is repeated 3 s after it was last said, so silent
// at 2999 and spoken at 3000. Ten seconds without a letter stop the job without a word, counted
// from the first frame of the run: after the good frame at 9000 the run starts at 9100 and ends at
// 19100, not at 10000.
TEST(Briefgeleiding, SprekenEnStoppen) {
  struct Geval {
    const char* waarom;
    std::vector<Beeldstap> stappen;
  } gevallen[] = {
      {"in view from the start: good, then the photo",
       {{A::Goed, 100, "CameraGoed"}, {A::Goed, 200, "CameraGenomen", E::Foto}}},
      {"good, blurry, good, good: the photo on the fourth",
       {{A::Goed, 100, "CameraGoed"},
        {A::Wazig, 200, "CameraWazig"},
        {A::Goed, 300, "CameraGoed"},
        {A::Goed, 400, "CameraGenomen", E::Foto}}},
      {"the same advice is said once, then again after 3 s",
       {{A::NaarLinks, 0, "CameraNaarLinks"},
        {A::NaarLinks, 500, ""},
        {A::NaarLinks, 1900, ""},
        {A::NaarLinks, 2999, ""},
        {A::NaarLinks, 3000, "CameraNaarLinks"},
        {A::NaarLinks, 3500, ""}}},
      {"a change is said on the frame that brings it",
       {{A::NaarLinks, 0, "CameraNaarLinks"}, {A::Dichtbij, 100, "CameraDichtbij"}, {A::NaarLinks, 200, "CameraNaarLinks"}}},
      {"no letter and no text keep one run going: 10 s stop",
       {{A::GeenBrief, 0, "CameraGeenBrief"},
        {A::GeenTekst, 4000, "CameraGeenTekst"},
        {A::GeenBrief, 8000, "CameraGeenBrief"},
        {A::GeenTekst, 9999, "CameraGeenTekst"},
        {A::GeenTekst, 10000, "", E::GeenBrief}}},
      {"a dark frame ends the run; 10 s count again from the next",
       {{A::GeenBrief, 0, "CameraGeenBrief"},
        {A::Donker, 9000, "CameraDonker"},
        {A::GeenBrief, 9500, "CameraGeenBrief"},
        {A::GeenBrief, 19000, "CameraGeenBrief"},
        {A::GeenBrief, 19500, "", E::GeenBrief}}},
      {"a good frame ends the run too",
       {{A::GeenBrief, 0, "CameraGeenBrief"},
        {A::Goed, 9000, "CameraGoed"},
        {A::GeenBrief, 9100, "CameraGeenBrief"},
        {A::GeenBrief, 11000, ""},
        {A::GeenBrief, 19100, "", E::GeenBrief}}},
  };
  for (const Geval& g : gevallen) speel_brief(g.waarom, g.stappen);
}

// The guide starts at 5000 instead of 0, so a limit measured from the zero of the clock would fail
// here. The limit itself is inclusive: 119,999 ms is still allowed, 120,000 is too long. Seconds
// are cut off, not rounded: 2999 ms gives 2.
TEST(Briefgeleiding, TweeMinutenGrens) {
  Briefgeleiding g(milliseconds(5000));
  EXPECT_FALSE(g.te_lang(milliseconds(5000 + 119'999)));
  EXPECT_TRUE(g.te_lang(milliseconds(5000 + 120'000)));
  EXPECT_EQ(g.seconden(milliseconds(5000 + 2999)), 2);
}

// Three tips take turns, one every 4 s. A dark frame at such a moment gets the dark warning
// instead and does not use up a tip: after ProductTipAfstand at 8 s and the warning at 12 s,
// ProductTipStil still follows at 16 s.
TEST(Streepjesgeleiding, TipsOmDeVierSeconden) {
  Streepjesgeleiding g(milliseconds(0));
  int gevraagd = 0;
  std::vector<std::pair<int, std::string>> tips;
  // A frame every 500 ms; the frames at 12 and 24 s are dark.
  for (int ms = 500;; ms += 500) {
    // The guide gets the darkness check as a function, so that it can skip that work on frames
    // where it has nothing to say. The counter shows how often it really asked.
    StreepjesStap stap = g.zonder_code(milliseconds(ms), [&] {
      ++gevraagd;
      return ms == 12000 || ms == 24000;
    });
    // The loop has no end of its own; this report, due at exactly 30 s, is its way out. No tip
    // falls on that frame, so the check is asked at 4, 8, 12, 16, 20, 24 and 28 s: seven times.
    if (stap.niet_gevonden) {
      EXPECT_EQ(ms, 30000);
      break;
    }
    if (stap.zeg) tips.emplace_back(ms, *stap.zeg);
  }
  const std::vector<std::pair<int, std::string>> verwacht = {
      {4000, "ProductTipDraai"},  {8000, "ProductTipAfstand"}, {12000, "CameraDonker"},
      {16000, "ProductTipStil"},  {20000, "ProductTipDraai"},  {24000, "CameraDonker"},
      {28000, "ProductTipAfstand"}};
  EXPECT_EQ(tips, verwacht);
  EXPECT_EQ(gevraagd, 7);  // the frame is judged only when a tip is due
}

TEST(Streepjesgeleiding, KeuzeVanDeCode) {
  const GelezenCode qr{"QR-code", "https://voorbeeld.nl", 1};
  const GelezenCode ean{"EAN-13", "8710398526885", 1};
  // The last digit is one too high. The first twelve digits, weighted 1 and 3 in turn, add up to
  // 135, so 5 completes the next ten and 6 does not.
  const GelezenCode fout_ean{"EAN-13", "8710398526886", 1};
  struct Geval {
    const char* waarom;
    std::vector<GelezenCode> codes;
    // An index into codes, or nullopt when there is nothing to choose from.
    std::optional<std::size_t> keuze;
  } gevallen[] = {
      {"nothing read", {}, std::nullopt},
      {"a QR code alone ends the search", {qr}, 0},
      {"the product barcode wins whatever the order", {qr, ean}, 1},
      {"a barcode with a wrong check digit is no product barcode", {qr, fout_ean}, 0},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(kies_code(g.codes), g.keuze) << g.waarom;
}

namespace {

// Runs whole jobs in English. The language setting outlives a test, so TearDown puts Dutch back
// for the tests that follow. The temporary data folder stands first among the members and is
// therefore removed last, after the fake camera and the progress object are gone.
class Camerawerk : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override { zet_taal_engels(false); }
  bool in_logboek(const std::string& regel) { return logboek_tekst().find(regel) != std::string::npos; }
  TijdelijkeGegevensmap gegevens_;
  NepOmgeving nep_;
  Voortgang voortgang_;
};

// Looks the keys up at the moment of the call, so it must run while the language is still the one
// the job spoke in.
std::vector<std::string> teksten_van(std::initializer_list<const char*> sleutels) {
  std::vector<std::string> t;
  for (const char* s : sleutels) t.push_back(tekst(s));
  return t;
}

}  // namespace

TEST_F(Camerawerk, BriefMeteenGoed) {
  // Checks the drawn letter itself first: if the judge no longer calls it good, the failure shows
  // here and not as a puzzling outcome of the job.
  ASSERT_EQ(beoordeel_camerabeeld(brief_beeld()), CameraAdvies::Goed);
  auto uit = werk_camera_brief(voortgang_, nep_.omgeving({brief_beeld(), brief_beeld(3)}));
  ASSERT_TRUE(uit) << uit.error();
  EXPECT_EQ(uit->soort, BriefUitkomst::Soort::Foto);
  // The first frame is 640 wide and the second 3 x 320 = 960, so this width proves that the photo
  // is the second good frame, the one that completed the pair.
  EXPECT_EQ(uit->beeld.breedte, 960u);
  EXPECT_EQ(nep_.gezegd, teksten_van({"CameraBegin", "CameraGoed", "CameraGenomen"}));
  EXPECT_EQ(nep_.staat->vrijgegeven, 1);
  EXPECT_TRUE(in_logboek("Camera: foto genomen na 0 s."));
}

TEST_F(Camerawerk, BriefGeenBriefNaTienSeconden) {
  auto uit = werk_camera_brief(voortgang_, nep_.omgeving({effen_beeld(64, 48, 200)}, true, milliseconds(250)));
  ASSERT_TRUE(uit) << uit.error();
  EXPECT_EQ(uit->soort, BriefUitkomst::Soort::GeenBriefGezien);
  EXPECT_EQ(uit->beeld.breedte, 64u);
  // Said at once, then every 3 s; the run began on the first frame (0.25 s).
  EXPECT_EQ(nep_.gezegd, teksten_van({"CameraBegin", "CameraGeenBrief", "CameraGeenBrief", "CameraGeenBrief",
                                      "CameraGeenBrief"}));
  // Frame n is judged at n x 250 ms. The run starts with frame 1 at 250 ms and is ten seconds old
  // at 10,250 ms, which is frame 41.
  EXPECT_EQ(nep_.staat->genomen, 41);
  EXPECT_EQ(nep_.staat->vrijgegeven, 1);
  EXPECT_TRUE(in_logboek("Camera: 10 s geen brief in beeld (GeenBrief)."));
}

// Grey level 10 counts as dark, and dark frames never start a run without a letter, so only the
// two-minute limit can end this job. At 500 ms a frame that is 240 frames. Running out of time is
// an error, unlike seeing no letter, which is an outcome with a picture.
TEST_F(Camerawerk, BriefTeLang) {
  auto uit = werk_camera_brief(voortgang_, nep_.omgeving({effen_beeld(64, 48, 10)}, true, milliseconds(500)));
  ASSERT_FALSE(uit);
  EXPECT_EQ(uit.error(), tekst("CameraTeLang"));
  EXPECT_EQ(nep_.staat->genomen, 240);
  EXPECT_EQ(nep_.staat->vrijgegeven, 1);
}

TEST_F(Camerawerk, AfbrekenEnFouten) {
  {
    NepOmgeving nep;
    voortgang_.afbreken = true;
    auto brief = werk_camera_brief(voortgang_, nep.omgeving({brief_beeld()}));
    ASSERT_TRUE(brief);
    EXPECT_EQ(brief->soort, BriefUitkomst::Soort::Afgebroken);
    auto code = werk_camera_streepjescode(voortgang_, nep.omgeving({brief_beeld()}));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->soort, StreepjesUitkomst::Soort::Afgebroken);
    EXPECT_EQ(nep.staat->genomen, 0);
    // Both jobs did open the camera and let it go again, yet asked it for no frame: the flag is
    // looked at before the first one.
    EXPECT_EQ(nep.staat->vrijgegeven, 2);
    // The progress object is shared with the blocks below, which would otherwise stop at once.
    voortgang_.afbreken = false;
  }
  {
    // A frame source that fails mid-run: that frame's text, no retry.
    NepOmgeving nep;
    auto brief = werk_camera_brief(voortgang_, nep.omgeving({effen_beeld(640, 480, 200), Fout(std::string("weg"))}));
    ASSERT_FALSE(brief);
    EXPECT_EQ(brief.error(), "weg");
    auto code = werk_camera_streepjescode(voortgang_, nep.omgeving({Fout(std::string("weg"))}));
    ASSERT_FALSE(code);
    EXPECT_EQ(code.error(), "weg");
    // Two frames for the letter job and one for the barcode job. The count runs on over both
    // cameras, but the second list has a single entry, so the fake camera falls back to that one.
    EXPECT_EQ(nep.staat->genomen, 3);
    EXPECT_EQ(nep.staat->vrijgegeven, 2);
  }
  {
    CameraOmgeving geen;
    geen.open = []() -> Resultaat<Camera> { return Fout(camerafout_tekst()); };
    auto brief = werk_camera_brief(voortgang_, geen);
    ASSERT_FALSE(brief);
    EXPECT_EQ(brief.error(), tekst("CameraGeen"));
  }
}

// At 1500 ms a frame the codes come into view at 3 s, before the first tip is due at 4 s. That is
// why nothing is said between the start and the find.
TEST_F(Camerawerk, StreepjescodeGevonden) {
  // A frame with a payment QR code and an EAN-13 barcode: the barcode wins.
  auto uit = werk_camera_streepjescode(
      voortgang_, nep_.omgeving({effen_beeld(640, 480, 200), codebeeld("betaal_en_ean.png")}, true, milliseconds(1500)));
  ASSERT_TRUE(uit) << uit.error();
  EXPECT_EQ(uit->soort, StreepjesUitkomst::Soort::Gevonden);
  EXPECT_EQ(uit->code.soort, "barcode");
  EXPECT_TRUE(geldige_streepjescode(uit->code.tekst)) << uit->code.tekst;
  EXPECT_EQ(nep_.gezegd, teksten_van({"ProductBegin", "ProductGevonden"}));
  EXPECT_TRUE(in_logboek("Camera: code gevonden na 3 s (barcode)."));
  EXPECT_EQ(nep_.staat->vrijgegeven, 1);
}

TEST_F(Camerawerk, StreepjescodeNietGevonden) {
  auto uit = werk_camera_streepjescode(voortgang_, nep_.omgeving({effen_beeld(64, 48, 200)}, true, milliseconds(1000)));
  ASSERT_TRUE(uit) << uit.error();
  EXPECT_EQ(uit->soort, StreepjesUitkomst::Soort::NietGevonden);
  EXPECT_EQ(uit->beeld.breedte, 64u);
  EXPECT_EQ(nep_.gezegd.size(), 1u + 7u);  // the start and a tip at 4, 8, … 28 s
  EXPECT_EQ(nep_.gezegd[1], tekst("ProductTipDraai"));
  // With three tips taking turns and no dark frame at grey level 200, the fourth tip is the first
  // one again.
  EXPECT_EQ(nep_.gezegd[4], tekst("ProductTipDraai"));
  EXPECT_TRUE(in_logboek("Camera: 30 s geen streepjescode gevonden."));
}
