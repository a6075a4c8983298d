// The camera: which device is opened, the folder stand-in, stills through
// their own temporary file, and the timed photo on a clock of the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/camera_toegang.h"
#include "kern/achtergrondwerk.h"
#include "kern/logboek.h"
#include "kern/slotbestand.h"
#include "kern/teksten.h"
#include "tests/camera/nepcamera.h"
#include "tests/hulp/testhulp.h"

namespace {

using std::chrono::milliseconds;

fs::path beeldfixture(const char* naam) { return bronmap() / "tests" / "documenten" / "fixtures" / "beeld" / naam; }

// Stills of this process still lying in the temporary folder.
std::vector<fs::path> achtergebleven_stills() {
  std::vector<fs::path> gevonden;
  // The process number is part of the prefix, so stills of another test process running at the
  // same time are not counted.
  const std::string begin = "quorvel-camera-" + std::to_string(procesnummer()) + "-";
  // With an error code the directory calls do not throw: a folder that cannot be opened or read
  // further ends the loop, and what was found so far is returned.
  std::error_code fout;
  for (fs::directory_iterator it(tijdelijke_map(), fout), einde; !fout && it != einde; it.increment(fout))
    if (pad_tekst(it->path().filename()).starts_with(begin)) gevonden.push_back(it->path());
  return gevonden;
}

// A lit sheet with lines of print on a dark table: the classifier calls it
// good; effen_beeld(…, 10) is too dark.
Beeld licht_beeld(std::uint32_t breedte = 640, std::uint32_t hoogte = 480) { return effen_beeld(breedte, hoogte, 200); }

// The logbook goes to a throw-away data folder; texts in English.
class Foto : public ::testing::Test {
 protected:
  // TearDown also runs when an ASSERT leaves the test body early, so the English setting does not
  // leak into later tests.
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override { zet_taal_engels(false); }
  // GoogleTest builds a new fixture object for each test, so this member is made and destroyed
  // around every single one.
  TijdelijkeGegevensmap gegevens_;
};

}  // namespace

TEST(CameraKeuze, VanDeApparatenlijst) {
  // An empty place, for a device that does not say where it sits. In the table 1 is the front and
  // 2 the back; a chosen device without a place counts as front.
  const std::optional<std::int32_t> geen;
  struct Geval {
    const char* waarom;
    std::vector<CameraApparaat> apparaten;
    std::optional<std::string> id;
    bool voorkant;
  } gevallen[] = {
      {"one webcam without a place", {{true, "web", geen}}, "web", true},
      {"front, then back", {{true, "voor", 1}, {true, "achter", 2}}, "achter", false},
      {"back, then front", {{true, "achter", 2}, {true, "voor", 1}}, "achter", false},
      {"two on the back: the later one", {{true, "a1", 2}, {true, "a2", 2}}, "a2", false},
      {"only front cameras: the first", {{true, "v1", 1}, {true, "v2", 1}}, "v1", true},
      {"an empty list", {}, std::nullopt, true},
      {"a device the list will not hand out is passed over", {{false, "x", 2}, {true, "v", 1}}, "v", true},
      {"a failed Id drops the device taken before", {{true, "v", 1}, {true, std::nullopt, 2}}, std::nullopt, true},
      {"after a failed Id the next one is taken whatever its panel",
       {{true, "v", 1}, {true, std::nullopt, 2}, {true, "w", 1}}, "w", true},
  };
  // Order matters in this table. With v (1), a back device whose Id fails, then w (1): v is taken,
  // the back device pushes it out but yields nothing, and w fills the gap although it is a front
  // camera.
  for (const Geval& g : gevallen) {
    auto keuze = kies_camera(g.apparaten);
    ASSERT_EQ(keuze.has_value(), g.id.has_value()) << g.waarom;
    // Without a choice there is nothing to compare, so the voorkant value in the rows that expect
    // none plays no part.
    if (!keuze) continue;
    EXPECT_EQ(keuze->id, *g.id) << g.waarom;
    EXPECT_EQ(keuze->voorkant, g.voorkant) << g.waarom;
  }
}

TEST(Mapcamera, SpeeltDeBeeldenOpNaamEnHoudtHetLaatste) {
  TijdelijkeGegevensmap tmp;
  const fs::path map = tmp.map() / "camera";
  ASSERT_TRUE(maak_mappen(map));
  // Three sizes tell the frames apart; written out of order.
  ASSERT_TRUE(bewaar_beelden(map / "b.png", {effen_beeld(30, 20, 90)}));
  ASSERT_TRUE(bewaar_beelden(map / "a.png", {effen_beeld(10, 20, 90)}));
  ASSERT_TRUE(bewaar_beelden(map / "c.bmp", {effen_beeld(50, 20, 90)}));
  // A file that is no picture must be passed over; taken as a frame, it would disturb the widths
  // expected below.
  ASSERT_TRUE(schrijf_bestand(map / "leesmij.txt", "geen beeld"));

  // The variable is needed just while start_camera runs. It is put back before the ASSERT, which
  // may leave the test, so that later tests do not open this folder.
  zet_omgeving(PROEF_CAMERA_VARIABELE, pad_tekst(map));
  auto camera = start_camera();
  zet_omgeving(PROEF_CAMERA_VARIABELE, "");
  ASSERT_TRUE(camera) << camera.error();
  EXPECT_TRUE(camera->voorkant);
  std::vector<std::uint32_t> breedtes;
  for (int i = 0; i < 5; ++i) {
    auto beeld = neem_camerabeeld(*camera);
    ASSERT_TRUE(beeld) << beeld.error();
    breedtes.push_back(beeld->breedte);
  }
  // By name the widths are 10 (a), 30 (b) and 50 (c). The fourth and fifth calls have no new file
  // and get c again.
  EXPECT_EQ(breedtes, (std::vector<std::uint32_t>{10, 30, 50, 50, 50}));
}

TEST(Mapcamera, FoutenGevenEenTekst) {
  zet_taal_engels(true);
  TijdelijkeGegevensmap tmp;
  const fs::path leeg = tmp.map() / "leeg";
  ASSERT_TRUE(maak_mappen(leeg));
  // An empty folder fails at the start, with the same text as having no camera; a folder that does
  // not exist fails there too.
  auto geen = start_mapcamera(leeg);
  ASSERT_FALSE(geen);
  EXPECT_EQ(geen.error(), tekst("CameraGeen"));
  EXPECT_FALSE(start_mapcamera(tmp.map() / "bestaat-niet"));

  // A JPEG that does not decode is a failure of that frame, not a crash.
  const fs::path kapot = tmp.map() / "kapot";
  ASSERT_TRUE(maak_mappen(kapot));
  // The bytes begin like a JPEG but no picture follows. Starting on this folder still succeeds,
  // and the error comes from neem_camerabeeld.
  ASSERT_TRUE(schrijf_bestand(kapot / "1.jpg", "\xFF\xD8\xFF\xE0 geen jpeg"));
  auto camera = start_mapcamera(kapot);
  ASSERT_TRUE(camera);
  auto beeld = neem_camerabeeld(*camera);
  ASSERT_FALSE(beeld);
  EXPECT_FALSE(beeld.error().empty());
  zet_taal_engels(false);
}

TEST(Camerabeeld, LegeOfKapotteBeeldenZijnFouten) {
  NepOmgeving nep;
  Beeld scheef = effen_beeld(10, 10, 100);
  // 10 x 10 pixels need 400 bytes; 7 are left while the width and height stay as they were.
  scheef.pixels.resize(7);
  struct Geval {
    const char* waarom;
    Beeld beeld;
    bool goed;
  } gevallen[] = {
      {"0 x 0", Beeld{}, false},
      {"buffer does not match the size", scheef, false},
      {"1 x 1 is a frame (the classifier sees no letter in it)", effen_beeld(1, 1, 100), true},
  };
  for (const Geval& g : gevallen) {
    // Each case opens its own camera with a single frame, so a bad frame cannot affect the next
    // case.
    auto camera = nep.omgeving({g.beeld}).open();
    ASSERT_TRUE(camera);
    auto beeld = neem_camerabeeld(*camera);
    EXPECT_EQ(beeld.has_value(), g.goed) << g.waarom;
    if (!beeld) {
      EXPECT_FALSE(beeld.error().empty()) << g.waarom;
    }
  }
}

TEST(Still, DraaitRechtopEnLaatGeenBestandAchter) {
  auto bytes = lees_bestand(beeldfixture("exif_6.jpg"));
  ASSERT_TRUE(bytes) << bytes.error();
  // The span looks into the string's bytes without copying them, so bytes has to stay alive during
  // the call.
  auto rechtop = decodeer_still(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  ASSERT_TRUE(rechtop) << rechtop.error();
  EXPECT_EQ(rechtop->breedte, 24u);  // stored 16 x 24, turned a quarter
  EXPECT_EQ(rechtop->hoogte, 16u);
  // The temporary file must be gone after a good decode, and the check at the end asks the same
  // after a failed one.
  EXPECT_TRUE(achtergebleven_stills().empty());

  const std::string onzin = "geen jpeg";
  auto kapot = decodeer_still(std::span(reinterpret_cast<const std::uint8_t*>(onzin.data()), onzin.size()));
  EXPECT_FALSE(kapot);
  EXPECT_TRUE(achtergebleven_stills().empty());
}

TEST(Still, IederBeeldEenEigenNaam) {
  const fs::path a = volgende_stillpad(), b = volgende_stillpad();
  EXPECT_NE(a, b);
  const std::string begin = "quorvel-camera-" + std::to_string(procesnummer()) + "-";
  EXPECT_TRUE(pad_tekst(a.filename()).starts_with(begin)) << pad_tekst(a);
  // A temporary folder's path may end in a separator, which parent_path drops. Adding a name and
  // taking the parent gives both sides the same form.
  EXPECT_EQ(a.parent_path(), (tijdelijke_map() / "x").parent_path());
}

TEST_F(Foto, AftellenEnFoto) {
  NepOmgeving nep;
  Voortgang voortgang;
  // The first frame only wakes the camera; the photo is the second one.
  auto foto = neem_foto(voortgang, nep.omgeving({licht_beeld(100, 100), licht_beeld(640, 480)}, false));
  ASSERT_TRUE(foto) << foto.error();
  ASSERT_TRUE(foto->has_value());
  // The two frames differ in size, so the width tells which one became the photo: 100 would be the
  // waking frame, 640 is the second.
  EXPECT_EQ((*foto)->beeld.breedte, 640u);
  EXPECT_FALSE((*foto)->voorkant);
  EXPECT_EQ(nep.gezegd, (std::vector<std::string>{tekst("FotoBegin"), tekst("FotoGenomen")}));
  // The wait after the first frame runs until more than 2999 ms have passed.
  EXPECT_GE(nep.gezegd_op[1], milliseconds(3000 + 200));
  // The lower limit is the 3000 ms countdown plus 100 ms for each of the two frames. The upper one
  // leaves no room for the extra second of a retake.
  EXPECT_LT(nep.gezegd_op[1], milliseconds(3400));
  EXPECT_EQ(nep.staat->genomen, 2);
  // Released exactly once: zero would leave the camera open, two would be a double release.
  EXPECT_EQ(nep.staat->vrijgegeven, 1);
  EXPECT_NE(logboek_tekst().find("Camera: foto voor beschrijven (640x480, voorkant false)."), std::string::npos);
}

TEST_F(Foto, DonkerGeeftEenTweedeFotoEenSecondeLater) {
  NepOmgeving nep;
  Voortgang voortgang;
  // In order: the waking frame, a photo that is too dark, and the retake. The sizes differ so that
  // the result shows which one was used.
  auto foto = neem_foto(voortgang, nep.omgeving({licht_beeld(), effen_beeld(320, 240, 10), effen_beeld(800, 600, 10)}));
  ASSERT_TRUE(foto && foto->has_value());
  // The retake is used even though it is dark too.
  EXPECT_EQ((*foto)->beeld.breedte, 800u);
  // Three frames and no fourth: a dark retake does not lead to another try.
  EXPECT_EQ(nep.staat->genomen, 3);
  EXPECT_GE(nep.gezegd_op[1], milliseconds(3000 + 1000 + 300));
  EXPECT_EQ(nep.staat->vrijgegeven, 1);
  EXPECT_NE(logboek_tekst().find("Camera: foto voor beschrijven (800x600, voorkant true)."), std::string::npos);
}

TEST_F(Foto, AfbrekenEnFouten) {
  // There are three outcomes: a photo, an error text, or a success without a photo after a cancel.
  // A failed retake gives its error and does not fall back on the dark photo before it.
  struct Geval {
    const char* waarom;
    std::vector<Resultaat<Beeld>> beelden;
    bool afbreken;
    bool foto_verwacht_fout;  // the result is a failure text
    int genomen;
  } gevallen[] = {
      {"cancel during the countdown: no photo", {licht_beeld()}, true, false, 1},
      {"the photo fails", {licht_beeld(), Fout(std::string("kapot"))}, false, true, 2},
      {"the retake fails", {licht_beeld(), effen_beeld(320, 240, 10), Fout(std::string("kapot"))}, false, true, 3},
      {"the waking frame may fail", {Fout(std::string("kapot")), licht_beeld()}, false, false, 2},
  };
  for (const Geval& g : gevallen) {
    NepOmgeving nep;
    Voortgang voortgang;
    // The cancel is set before the call, yet one frame is still taken: the waking frame comes
    // before the countdown that notices it.
    voortgang.afbreken = g.afbreken;
    auto foto = neem_foto(voortgang, nep.omgeving(g.beelden));
    // A cancel is not a failure, so the outer result must hold a value there; the check further
    // down sees that the photo inside it is empty.
    EXPECT_EQ(!foto, g.foto_verwacht_fout) << g.waarom;
    if (!foto) {
      EXPECT_EQ(foto.error(), "kapot") << g.waarom;
    }
    if (foto && g.afbreken) {
      EXPECT_FALSE(foto->has_value()) << g.waarom;
    }
    // Failed frames count as taken too: a failing waking frame and the photo after it make 2.
    EXPECT_EQ(nep.staat->genomen, g.genomen) << g.waarom;
    // This holds on every path of the table, including the cancel and the failures.
    EXPECT_EQ(nep.staat->vrijgegeven, 1) << g.waarom;
  }
}

TEST_F(Foto, CameraDieNietOpentGeeftZijnTekst) {
  CameraOmgeving omgeving;
  // Just open is replaced. It fails before there is a camera to take frames from, and neem_foto
  // must pass its text on unchanged.
  omgeving.open = []() -> Resultaat<Camera> { return Fout(camerafout_tekst()); };
  Voortgang voortgang;
  auto foto = neem_foto(voortgang, omgeving);
  ASSERT_FALSE(foto);
  EXPECT_EQ(foto.error(), tekst("CameraGeen"));
}
