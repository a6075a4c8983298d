#pragma once
// The fill-in window "QuorvelInvullen": the questions of one form one at a
// time, each with its answer control and a hint, above the buttons Next,
// Previous, Overview, Save and Close. At most one exists; its state lives on
// the user-interface thread. The rules it follows (order, layout, texts,
// prefilling, the name of the saved file, the details offer) are portable and
// tested in the Linux build; the window itself is Windows only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "documenten/beeld.h"
#include "documenten/ocr.h"
#include "documenten/paginabeeld.h"
#include "invullen/formulier_pdf.h"
#include "invullen/gegevens.h"
#include "invullen/plat.h"
#include "kern/venster.h"
#include "vensters/delen/lus.h"
#include "vensters/delen/regels.h"

// Where a form came from, which decides how it is saved.
struct InvulBron {
  struct Formulier {  // a PDF with form fields
    std::string pad;
  };
  struct PlatPdf {  // a PDF without form fields, one place per field
    std::string pad;
    std::vector<Plek> plekken;
  };
  struct Scan {  // scanned pages, their recognised lines, one place per field
    // Never changed once the window has them, so every copy of the state
    // (the save job's, a reader's) shares the same images.
    std::shared_ptr<const std::vector<Paginabeeld>> beelden = std::make_shared<const std::vector<Paginabeeld>>();
    std::vector<std::vector<OcrRegel>> ocr_regels;
    std::vector<Plek> plekken;
  };
  std::variant<Formulier, PlatPdf, Scan> waarde;
};

// The window's command ids.
enum InvulOpdracht : int {
  INVUL_VOLGENDE = 1,
  INVUL_SLUITEN = 2,
  INVUL_VORIGE = 201,
  INVUL_OVERZICHT = 202,
  INVUL_OPSLAAN = 203,
  INVUL_VOLGENDE_PAGINA = 204,
  INVUL_VORIGE_PAGINA = 205,
  INVUL_ANTWOORD = 210,
};

// The state of the open window: the form, where the user is in it, and the
// window and its controls as others may name them (the fonts, brush and keys
// the window owns stay in its Windows record).
struct InvulToestand {
  std::array<Venster, 5> knoppen{};  // Next, Previous, Overview, Save, Close
  std::vector<Veld> velden;
  std::vector<bool> automatisch;     // one per field: filled in by the program
  std::vector<std::size_t> vragen;   // the question order, ascending field indices
  std::string naam;                  // the document's title
  InvulBron bron;
  Venster venster = nullptr;
  Venster kop = nullptr;
  Venster positie = nullptr;
  Venster vraaglabel = nullptr;      // none for a check box
  Venster invoer = nullptr;          // the answer control (id 210)
  Venster hint = nullptr;
  std::size_t huidige = 0;
  bool gewijzigd = false;
};

// --- The window (Windows build; the Linux build opens none).

// Opens the window owned by eigenaar (the reading window), after the smart
// intro has settled the questions; takes the lists and the source over.
// Nothing opens when the intro is cancelled; an empty question order is told
// to the user. When the window closes, its owner comes to the front again.
void maak_invulvenster(Venster eigenaar, std::vector<Veld> velden, std::vector<bool> automatisch, InvulBron bron,
                       std::string naam);
// A copy of the open window's state, none when no fill-in window is open.
// Cheap: the page images of a scan are shared, not copied.
std::optional<InvulToestand> invul_toestand();
// Brings the open fill-in window to the front; false when none is open.
bool invulvenster_naar_voren();
// Fills in the PDF form at pad: reads its fields behind a progress dialog,
// prefills them and opens the window (or raises the open one).
void vul_formulier_in(Venster eigenaar, const std::string& pad, const std::string& naam);
// Shows one question: its label and answer control, counter and hint;
// an index past the last field shows the last one.
void toon_vraag(std::size_t veld);
// Stores the answer in the control when it changed.
void lees_antwoord();
// After a successful save closing asks nothing.
void markeer_opgeslagen();

// The smart intro (invullen/slim.cpp): which questions to ask, in ascending
// field order; none when the user cancelled. Table cells are relabelled.
std::optional<std::vector<std::size_t>> slim_begin(Venster eigenaar, std::vector<Veld>& velden,
                                                   const std::vector<bool>& automatisch);

// --- The portable rules.

// Navigation over field indices: the first question after huidige, the last
// one before it, the first one on a later page, and the target of "previous
// page" (the first question of this page when that lies before huidige, else
// the first of the nearest earlier page that has questions).
std::optional<std::size_t> volgende_in_volgorde(const std::vector<std::size_t>& vragen, std::size_t huidige);
std::optional<std::size_t> vorige_in_volgorde(const std::vector<std::size_t>& vragen, std::size_t huidige);
std::optional<std::size_t> eerste_op_latere_pagina(const std::vector<Veld>& velden,
                                                   const std::vector<std::size_t>& vragen, std::size_t huidige);
std::optional<std::size_t> doel_vorige_pagina(const std::vector<Veld>& velden, const std::vector<std::size_t>& vragen,
                                              std::size_t huidige);

// The overview: "{n}. {question}: {answer}" per question, and the line of
// the question on screen (0 when it is not in the order).
std::vector<std::string> overzicht_regels(const std::vector<Veld>& velden, const std::vector<std::size_t>& vragen);
std::size_t overzicht_voorkeuze(const std::vector<std::size_t>& vragen, std::size_t huidige);

// The places of the controls for a client area, with the answer control h
// units high (96 dpi) and a question label when there is one. The buttons
// take as many rows as the width needs; where the height is short the answer
// control gives up height first, so that the hint stays above the buttons.
struct Invulindeling {
  Rechthoek kop, positie, vraaglabel, invoer, hint;
  std::array<Rechthoek, 5> knoppen;
};
Invulindeling invul_indeling(int breedte, int hoogte, int dpi, bool met_label, int antwoordhoogte);
// 180 for multi-line text, radio groups and lists, 56 for a check box, 38
// for a single-line text (and an index out of range).
int antwoordhoogte(const std::vector<Veld>& velden, std::size_t huidige);

// What one question shows: its label ("(required)" added), the counter, the
// hint's text key, and the row a list selects (0 is "nothing chosen").
std::string vraag_label(const Veld& veld);
std::string teller_tekst(const std::vector<Veld>& velden, const std::vector<std::size_t>& vragen, std::size_t veld);
std::string_view hint_sleutel(const Veld& veld, bool automatisch, bool handtekening_bestaat);
// The answer control's description for a screen reader: the counter, then
// the hint ("{counter}. {hint}"; the counter alone without a hint).
std::string vraag_beschrijving(std::string_view teller, std::string_view hint);
std::size_t lijst_rij(std::string_view waarde);
// The answer read back from a list row (row 0 or none: empty).
std::string antwoord_van_rij(std::optional<std::size_t> rij);
// A list or radio group whose stored answer is none of its options (an index
// beyond them, or no number): the list shows that answer as one more row
// after the options ("AntwoordNietInLijst"), so that a visit keeps it.
bool antwoord_buiten_lijst(const Veld& veld);
// The rows a list shows: "NietsGekozen", the options, and the stored answer
// when it is none of them; the row selected for the stored answer; and the
// answer a selected row gives back (the stored one for its own row).
std::vector<std::string> lijst_rijen(const Veld& veld);
std::size_t lijst_rij(const Veld& veld);
std::string antwoord_van_rij(const Veld& veld, std::optional<std::size_t> rij);
// Takes the answer read back from the control of question huidige: when it
// differs from the stored answer, it is stored, the question no longer
// counts as filled in by the program and the form as changed. A text control
// gives every line break as CR LF, whatever it was given: a stored text with
// bare line feeds that comes back with only those made CR LF is unchanged.
void neem_antwoord_over(InvulToestand& toestand, std::string antwoord);

// Prefilling: with a stored signature an empty signature question gets the
// marker; an empty text question the detail it asks for. The flags say
// which answers the program filled in.
std::vector<bool> vul_vooraf_in(std::vector<Veld>& velden, const MijnGegevens& gegevens, bool handtekening_bestaat);
// "Formulier invullen: {} velden, {} uit Mijn gegevens."
std::string invul_logregel(std::size_t velden, const std::vector<bool>& automatisch);

// Saving: required questions still empty (all fields count) and the
// proposed file name, from the stem of the document's title.
std::size_t leeg_verplicht(const std::vector<Veld>& velden);
std::optional<std::size_t> eerste_leeg_verplicht(const std::vector<Veld>& velden);
std::string voorgestelde_bestandsnaam(std::string_view naam);
// The details the user typed that My details does not hold yet (stored keys
// only, trimmed, the later field winning), and the lines that offer them.
MijnGegevens nieuwe_gegevens(const std::vector<Veld>& velden, const MijnGegevens& opgeslagen);
std::string gegevens_aanbod(const MijnGegevens& nieuw);
