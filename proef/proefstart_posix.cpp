// The Linux build has no windows: the main window is not examined.
#include "documenten/ocr_motor.h"
#include "kern/teksten.h"
#include "proef/proefstart.h"

void controleer_hoofdvenster(std::string_view taal, Startverslag& v) {
  v.regel("Hoofdvenster (" + std::string(taal) + "): niet in deze bouw (geen vensters).");
}

Resultaat<std::string> proef_tekstherkenning() {
  auto motor = maak_ocr_motor();
  if (!motor) return Fout(motor.error());
  // This build's engine has the data of both languages, so it takes the
  // first tag of the order.
  return ocr_taalvolgorde(taal_engels()).front();
}
