#include "vensters/uitkomsten.h"

#include <utility>

void toon_venstertekst(Venster eigenaar, std::optional<Venstertekst> antwoord, const Toonplekken& plekken) {
  if (!antwoord) return plekken.focus();
  plekken.tekst(eigenaar, antwoord->titel, antwoord->tekst);
}

void toon_camerauitkomst(Venster eigenaar, Camerauitkomst uitkomst, const Toonplekken& plekken) {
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
