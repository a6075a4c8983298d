// The Linux build has no printers: choosing one answers as if the user had
// cancelled, and a job on a device context never starts.
#include "brieven/afdrukken.h"

#include "kern/teksten.h"

Printer kies_printer(Venster) { return nullptr; }

bool begin_afdruk(Printer, const std::string&) { return false; }

std::size_t teken_tekstpagina(Printer, const std::string&, const std::string&, std::size_t) { return 0; }

bool druk_paginas_op(Printer, std::size_t, const std::function<bool(std::size_t)>&) { return false; }

Resultaat<std::size_t> druk_tekst_op(Printer, const std::string&, const std::string&) {
  return Fout(tekst("AfdrukkenMislukt"));
}

Afdrukuitkomst druk_tekst_af(Venster, const std::string&, const std::string&) { return std::optional<std::size_t>{}; }
