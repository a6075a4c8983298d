// The Linux build has no windows: the reading window never exists.
#include "vensters/leesvenster.h"

#include "kern/logboek.h"

std::optional<LeesvensterStaat> leesvenster_staat() { return std::nullopt; }
Venster toon_leesvenster(Venster) { return nullptr; }
Venster leesvenster_hwnd() { return nullptr; }
void open_in_leesvenster(Venster, const std::string& pad) { logboek_regel("Document geopend: " + pad); }
void toon_tekst_in_leesvenster(Venster, const std::string&, const std::string&) {}
void toon_document(LaadUitkomst, bool) {}
void open_document_kiezen() {}
void leeskeuze(std::int32_t) {}
void focus_op_leesvenster() {}
