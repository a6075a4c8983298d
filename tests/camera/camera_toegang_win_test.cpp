// The system's camera where Windows has no media capture (as under Wine):
// a failure text, no crash, and the stand-in still works through the variable.
#include <gtest/gtest.h>

#include "camera/camera_toegang.h"
#include "kern/achtergrondwerk.h"
#include "tests/hulp/testhulp.h"

TEST(Systeemcamera, ZonderMediaCaptureEenFouttekst) {
  werkdraad_begint();
  zet_omgeving(PROEF_CAMERA_VARIABELE, "");
  auto camera = start_camera();
  ASSERT_FALSE(camera);
  EXPECT_FALSE(camera.error().empty());

  TijdelijkeGegevensmap gegevens;
  Voortgang voortgang;
  auto foto = neem_foto(voortgang);
  ASSERT_FALSE(foto);
  EXPECT_EQ(foto.error(), camera.error());
}
