// The system's camera where Windows has no media capture (as under Wine):
// a failure text, no crash, and the stand-in still works through the variable.
#include <gtest/gtest.h>

#include "camera/camera_toegang.h"
#include "kern/achtergrondwerk.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

TEST(Systeemcamera, ZonderMediaCaptureEenFouttekst) {
  werkdraad_begint();
  TijdelijkeGegevensmap gegevens;
  zet_omgeving(PROEF_CAMERA_VARIABELE, "");
  auto camera = start_camera();
  ASSERT_FALSE(camera);
  // The user reads plain words; the class that is not registered is named by
  // its code in the logbook only.
  EXPECT_EQ(camera.error(), tekst("CameraGeen"));
  EXPECT_EQ(camera.error().find("0x"), std::string::npos);
  EXPECT_NE(gegevens.logboek().find("Camera mislukt: "), std::string::npos) << gegevens.logboek();
  EXPECT_NE(gegevens.logboek().find("0x80040154"), std::string::npos) << gegevens.logboek();

  Voortgang voortgang;
  auto foto = neem_foto(voortgang);
  ASSERT_FALSE(foto);
  EXPECT_EQ(foto.error(), camera.error());
}
