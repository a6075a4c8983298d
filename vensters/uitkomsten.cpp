/*
 * Sends what a dialog returned to the callbacks in Toonplekken. A scan outcome hands its camera
 * part to toon_camerauitkomst, which hands a text on to toon_venstertekst, where a missing text
 * becomes a call for the focus. Both commands need the reading window and do nothing without it.
 */
#include "vensters/uitkomsten.h"

#include <utility>

#include "kern/dialogen.h"
#include "kern/teksten.h"

void toon_venstertekst(Venster eigenaar, std::optional<Venstertekst> antwoord, const Toonplekken& plekken) {
  if (!antwoord) return plekken.focus();
  plekken.tekst(eigenaar, antwoord->titel, antwoord->tekst);
}

void toon_camerauitkomst(Venster eigenaar, Camerauitkomst uitkomst, const Toonplekken& plekken) {
  // A document goes before a text: if both are set, the text is not shown.
  if (uitkomst.document)
    return plekken.document(LaadUitkomst{std::move(*uitkomst.document), Bronbestand{"", true}}, true);
  toon_venstertekst(eigenaar, std::move(uitkomst.tekst), plekken);
}

void camera_opdracht(Cameraopdracht opdracht) {
  auto staat = leesvenster_staat();
  if (!staat) return;
  Venster venster = staat->venster;
  switch (opdracht) {
    case Cameraopdracht::Kiezen: return toon_camerauitkomst(venster, dialoog_camerakeuze(venster));
    case Cameraopdracht::Brief: return toon_camerauitkomst(venster, dialoog_camera_brief(venster));
    case Cameraopdracht::Foto: return toon_camerauitkomst(venster, dialoog_foto(venster));
    case Cameraopdracht::Product: return toon_camerauitkomst(venster, dialoog_product(venster));
  }
}

void toon_scanuitkomst(Venster eigenaar, Scanuitkomst uitkomst, const Toonplekken& plekken) {
  // The camera part is tested first, so a scan next to it would be ignored.
  if (uitkomst.camera) return toon_camerauitkomst(eigenaar, std::move(*uitkomst.camera), plekken);
  if (!uitkomst.scan) return plekken.focus();
  plekken.document(LaadUitkomst{std::move(*uitkomst.scan), Bronbestand{"", false}}, true);
  plekken.melding(eigenaar, tekst("ScanKlaar"), tekst("ScanKlaarTekst"), PICTOGRAM_INFORMATIE);
  // Comes last because the message takes the focus while it is open.
  plekken.focus();
}

void scan_opdracht() {
  auto staat = leesvenster_staat();
  if (!staat) return;
  Venster venster = staat->venster;
  toon_scanuitkomst(venster, scan_dialoog(venster));
}
