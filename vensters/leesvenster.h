#pragma once
// The reading window "QuorvelLezen": one document at a time in a read-only
// text field with a heading line, a status line and the command buttons.
// Files are read on the loader thread, which posts its progress and result
// back to the window. At most one reading window exists; it lives on the
// user-interface thread. (The Linux build has no windows: the calls do
// nothing and give none.)

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "documenten/document.h"
#include "kern/resultaat.h"
#include "kern/venster.h"

// Where a shown document came from: the file's path (empty for scans, photos
// and texts), and whether the user chose it in the open dialog.
struct Bronbestand {
  std::string pad;
  bool gekozen = true;
};

// The outcome of a load: the document or the user's text of the failure.
struct LaadUitkomst {
  Resultaat<Document> document = Fout("");
  Bronbestand bron;
};

// What other features may read of the reading window: a copy of its state.
// The document in it is the one shown when the copy was taken; the window
// never changes a shown document but replaces it whole, so the copy's
// document stays as it was for as long as the caller keeps it, and is the
// caller's alone to read.
struct LeesvensterStaat {
  Venster venster = nullptr;
  Venster kopregel = nullptr;
  Venster statusregel = nullptr;
  Venster tekstvak = nullptr;
  std::vector<Venster> knoppen;  // the command buttons in row order
  std::string zoekterm;
  std::shared_ptr<const Document> document;
  std::optional<Bronbestand> bronbestand;
  bool laden = false;
};
std::optional<LeesvensterStaat> leesvenster_staat();

// Creates the reading window owned by eigenaar, or restores and raises the
// existing one; none when it could not be created.
Venster toon_leesvenster(Venster eigenaar);
Venster leesvenster_hwnd();
// Opens the window and starts loading the file (not chosen in the dialog).
void open_in_leesvenster(Venster eigenaar, const std::string& pad);
// Opens the window and shows a text as a document.
void toon_tekst_in_leesvenster(Venster eigenaar, const std::string& titel, const std::string& tekst);
// Shows a loaded document or a load failure; consumes the outcome.
void toon_document(LaadUitkomst uitkomst, bool bewaar_in_post);
// The Open command: the open dialog, then loading the chosen file.
void open_document_kiezen();
// The reading tile's choice (LeesKeuze in leesopdrachten.h: open, scan, camera).
void leeskeuze(std::int32_t keuze);
// Gives the reading window's text field the keyboard focus.
void focus_op_leesvenster();
