#pragma once
// The reading window's commands: their ids (its buttons, keys and menu
// commands send them as WM_COMMAND), the reading tile's choices, and the
// commands that act on the shown document: its codes, saving it as text, PDF
// or picture, mailing and printing it. Each of those works on a copy of the
// reading window's state; without a document the saving, mailing and
// printing do nothing, and Ctrl+Q says that there are no codes. Windows
// only; the reading window calls them from its command handler.

#include <cstdint>

#include "kern/venster.h"

enum LeesOpdracht : std::uint16_t {
  LEES_SLUITEN = 2,  // IDCANCEL: Escape
  LEES_OPENEN = 101,
  LEES_ZOEKEN = 102,
  LEES_ZOEK_VOLGENDE = 103,
  LEES_ZOEK_VORIGE = 104,
  LEES_KOPPEN = 105,
  LEES_PAGINA = 106,
  LEES_OPSLAAN_TEKST = 107,
  LEES_OPSLAAN_BEELD = 108,
  LEES_HANDSCHRIFT = 109,
  LEES_BESCHRIJVEN = 110,
  LEES_SCANNEN = 111,
  LEES_AFDRUKKEN = 112,
  LEES_INVULLEN = 113,
  LEES_QR = 114,
  LEES_TAAK = 115,
  LEES_HERINNERING = 117,
  LEES_MAILEN = 118,
  LEES_GROTER = 119,
  LEES_KLEINER = 120,
  LEES_NORMALE_GROOTTE = 121,
  LEES_AGENDA = 122,
  LEES_SCHRIJVEN = 123,
  LEES_VERTALEN = 124,
  LEES_CAMERA = 125,
  LEES_FOTO_BESCHRIJVEN = 126,
  LEES_PRODUCT = 127,
};
// The id of the reading window's text field.
inline constexpr int LEES_TEKSTVAK = 10;

// The command links of the reading tile's choice.
enum LeesKeuze : std::int32_t {
  KEUZE_OPENEN = 3001,
  KEUZE_SCANNEN = 3002,
  KEUZE_CAMERA = 3003,
};

// Ctrl+Q: choose one of the document's codes, then open its link or copy
// one of its details.
void codes_in_document(Venster eigenaar);

// Ctrl+S and Ctrl+Shift+S.
void bewaar_als_tekst();
void bewaar_als_pdf_of_beeld();
// Ctrl+M.
void mail_document(Venster eigenaar);
// Ctrl+P.
void druk_document_af();
