#include "documenten/lader.h"

#include <exception>

#include "documenten/formaten.h"
#include "kern/logboek.h"
#include "kern/losse_draad.h"

void lader_draad(const fs::path& pad, void* context, VoortgangMelder melder, LaadKlaar klaar) {
  bereid_laaddraad_voor();
  Resultaat<Document> uitkomst = Fout(kapot_tekst());
  try {
    uitkomst = open_document(pad, context, melder);
  } catch (const std::exception& e) {
    // Nothing may escape a thread nobody joins; the user sees the file as
    // unreadable and the logbook keeps the reason.
    logboek_regel("Fout in het werk op de achtergrond: " + std::string(e.what()));
  } catch (...) {
    logboek_regel("Fout in het werk op de achtergrond: onbekende fout");
  }
  klaar(context, std::move(uitkomst));
}

void start_lader(const fs::path& pad, void* context, VoortgangMelder melder, LaadKlaar klaar) {
  start_losse_draad([pad, context, melder, klaar] { lader_draad(pad, context, melder, klaar); });
}
