// The Linux build has no windows: the main window is not examined.
#include "documenten/ocr_motor.h"
#include "proef/proefstart.h"

void controleer_hoofdvenster(std::string_view taal, Startverslag& v) {
  v.regel("Hoofdvenster (" + std::string(taal) + "): niet in deze bouw (geen vensters).");
}

Resultaat<std::string> proef_tekstherkenning() {
  auto motor = maak_ocr_motor();
  if (!motor) return Fout(motor.error());
  return std::string();
}
