#include <windows.h>

#include <commdlg.h>

#include "vensters/delen/bestandsdialoog.h"
#include "vensters/delen/win.h"

std::optional<std::string> kies_opslagbestand(Venster eigenaar, const std::string& voorstel, const std::string& filter,
                                              const std::string& standaardextensie) {
  Bestandsdialoog d;
  d.eigenaar = eigenaar;
  d.opslaan = true;
  d.filter = filter;
  d.voorstel = voorstel;
  d.standaardextensie = standaardextensie;
  d.vlaggen = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  return vraag_bestand(d);
}
