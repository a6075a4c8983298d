/*
 * Asks the user for a file to check through the Windows open dialog, starting in the folder kept
 * from the last choice.
 */
#include <windows.h>
#include <commdlg.h>

#include "controle/controle.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "vensters/delen/win.h"

std::optional<std::string> kies_controlebestand(Venster eigenaar, std::string_view beschrijving,
                                                std::string_view patroon) {
  Bestandsdialoog d;
  d.eigenaar = eigenaar;
  d.filter = controlefilter(beschrijving, patroon);
  d.titel = tekst("ControleKiesBestand");
  d.startmap = lees_tekst(INSTELLING_CONTROLE_MAP);
  d.vlaggen = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  auto gekozen = vraag_bestand(d);
  if (!gekozen) return std::nullopt;
  const fs::path map = pad(*gekozen).parent_path();
  // The folder is kept only after a choice, so cancelling leaves the setting as it was.
  if (!map.empty()) zet_instelling(INSTELLING_CONTROLE_MAP, utf8::herstel(pad_tekst(map)));
  return gekozen;
}
