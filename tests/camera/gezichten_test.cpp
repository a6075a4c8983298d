// Faces told in words: count, edges, place and size, for the back camera and
// for a camera facing the user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/gezichten.h"
#include "kern/teksten.h"

namespace {

// The expected sentences are written out in English, so the language must be set before a test
// body builds its table. TearDown returns to Dutch for later tests.
class Gezichten : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override { zet_taal_engels(false); }
};

}  // namespace

// Most cases sit on either side of a limit. The middle includes its borders: a centre at (100 +
// 40) / 400 = 0.35 is still the middle, and 261 / 400 = 0.6525 is on the right. A face of exactly
// half the width gets no remark, one of 510 / 1000 is very close. For a front camera left and
// right change places and the faces are numbered again, so the box at x = 600 becomes face 1, on
// your left.
TEST_F(Gezichten, Beschrijvingen) {
  struct Geval {
    const char* waarom;
    std::vector<Gezicht> gezichten;
    // In the case past 2^32 the sum 4294967290 + 50 would wrap to 44 in these 32 bits and put the
    // face on the left; the expected text says right, so the centre must be worked out in a wider
    // type. The 0 x 0 picture must give a text too.
    std::uint32_t breedte, hoogte;
    bool voorkant;
    std::string verwacht;
  } gevallen[] = {
      {"no face", {}, 640, 480, false, tekst("GezichtGeen")},
      {"one face in the middle", {{270, 180, 100, 120}}, 640, 480, false,
       "There is 1 face in view.\r\nThe face is fully in view, in the middle."},
      {"two faces, back camera", {{50, 100, 100, 120}, {600, 0, 40, 50}}, 640, 480, false,
       "There are 2 faces in view.\r\nFace 1 is fully in view, on the left of the photo.\r\n"
       "Face 2 is only partly in view: it is cut off at the top and on the right of the photo. "
       "The face is small: the person is far away."},
      {"two faces, front camera: reversed", {{50, 100, 100, 120}, {600, 0, 40, 50}}, 640, 480, true,
       "There are 2 faces in view.\r\nFace 1 is only partly in view: it is cut off at the top and on your left. "
       "The face is small: the person is far away.\r\nFace 2 is fully in view, on your right."},
      {"one face, front camera, image left", {{100, 200, 100, 100}}, 640, 480, true,
       "There is 1 face in view.\r\nThe face is fully in view, on your right."},
      {"two pixels from the top of 150 is cut off", {{40, 2, 40, 40}}, 150, 150, false,
       "There is 1 face in view.\r\nThe face is only partly in view: it is cut off at the top."},
      {"three pixels down is not", {{40, 3, 40, 40}}, 150, 150, false,
       "There is 1 face in view.\r\nThe face is fully in view, in the middle, high in the picture."},
      {"every edge", {{0, 0, 640, 480}}, 640, 480, false,
       "There is 1 face in view.\r\nThe face is only partly in view: it is cut off at the top and at the bottom "
       "and on the left of the photo and on the right of the photo. The face is very close."},
      {"centre at 0.35 of the width and 0.3 of the height", {{100, 80, 80, 80}}, 400, 400, false,
       "There is 1 face in view.\r\nThe face is fully in view, in the middle."},
      {"centre at 0.65 and 0.7", {{220, 240, 80, 80}}, 400, 400, false,
       "There is 1 face in view.\r\nThe face is fully in view, in the middle."},
      {"just past 0.65 and 0.7", {{221, 241, 80, 80}}, 400, 400, false,
       "There is 1 face in view.\r\nThe face is fully in view, on the right of the photo, low in the picture."},
      {"half the width wide: no remark", {{100, 100, 200, 100}}, 400, 400, false,
       "There is 1 face in view.\r\nThe face is fully in view, in the middle."},
      {"0.51 of the width wide", {{245, 100, 510, 100}}, 1000, 400, false,
       "There is 1 face in view.\r\nThe face is fully in view, in the middle. The face is very close."},
      {"a box reaching past 2^32 keeps its centre", {{4294967290u, 10, 100, 10}}, 640, 480, false,
       "There is 1 face in view.\r\nThe face is fully in view, on the right of the photo, high in the picture."},
      {"an empty picture", {{0, 0, 0, 0}}, 0, 0, false,
       "There is 1 face in view.\r\nThe face is only partly in view: it is cut off at the top and at the bottom "
       "and on the left of the photo and on the right of the photo. The face is small: the person is far away."},
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(beschrijf_gezichten(g.gezichten, g.breedte, g.hoogte, g.voorkant), g.verwacht) << g.waarom;
}

// Sets Dutch itself and leaves it so, the same state the fixture above returns to. The second face
// touches the top and the right edge, so its sentence must join two edges, and the joining word is
// looked for with spaces around it to match it as a word of its own.
TEST(GezichtenNederlands, TeksteUitDeTabel) {
  zet_taal_engels(false);
  std::string t = beschrijf_gezichten({{50, 100, 100, 120}, {600, 0, 40, 50}}, 640, 480, false);
  // The first line is the count, up to the first line break, with the number filled into the text
  // from the table.
  EXPECT_EQ(t.substr(0, t.find("\r\n")), tekst_met("GezichtMeer", {"2"}));
  EXPECT_NE(t.find(" " + tekst("GezichtEn") + " "), std::string::npos);
}
