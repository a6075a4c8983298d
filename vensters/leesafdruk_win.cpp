// The reading window's Ctrl+P: printing the text or the page images.
#include <windows.h>

#include <string>
#include <vector>

#include "brieven/afdrukken.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/win_eigenaars.h"
#include "vensters/afdrukmaat.h"
#include "vensters/delen/keuzevensters.h"
#include "vensters/leesopdrachten.h"
#include "vensters/leesvenster.h"

// Scales one image into the rectangle that plaats_beeld works out within the given area. The
// result is false for an invalid image or a failed GDI call, and druk_beelden_op then fails the
// whole job; an empty rectangle counts as success.
bool teken_beeld(Printer dc, const Beeld& beeld, int vlak_breedte, int vlak_hoogte) {
  // StretchDIBits reads breedte x hoogte pixels: never past the buffer.
  if (!is_geldig_beeld(beeld)) return false;
  const Beeldplaats plaats = plaats_beeld(vlak_breedte, vlak_hoogte, beeld.breedte, beeld.hoogte);
  if (plaats.breedte <= 0 || plaats.hoogte <= 0) return true;  // nothing to draw: a blank page
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = static_cast<LONG>(beeld.breedte);
  info.bmiHeader.biHeight = -static_cast<LONG>(beeld.hoogte);  // rows top-down
  info.bmiHeader.biPlanes = 1;
  // At 32 bits per pixel a row is a whole number of DWORDs, so rows follow each other in the
  // buffer without padding.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const int regels =
      StretchDIBits(dc, plaats.x, plaats.y, plaats.breedte, plaats.hoogte, 0, 0, static_cast<int>(beeld.breedte),
                    static_cast<int>(beeld.hoogte), beeld.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  // GDI_ERROR is an unsigned constant while the call returns int, hence the cast; zero copied rows
  // counts as failure too.
  if (regels == 0 || regels == static_cast<int>(GDI_ERROR)) {
    logboek_regel("Afdrukken: StretchDIBits lukte niet (fout " + std::to_string(GetLastError()) + ").");
    return false;
  }
  return true;
}

// Prints one image per page and gives the number of pages, or one error for the whole job as soon
// as starting it or any page fails. The page area comes from HORZRES and VERTRES, in device
// pixels.
Resultaat<std::size_t> druk_beelden_op(Printer dc, const std::string& naam, const std::vector<Paginabeeld>& beelden) {
  const int breedte = GetDeviceCaps(dc, HORZRES);
  const int hoogte = GetDeviceCaps(dc, VERTRES);
  if (!begin_afdruk(dc, naam)) return Fout(tekst("AfdrukkenMislukt"));
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);  // as HALFTONE asks
  // One page unpacked at a time; a page that cannot be unpacked fails the job.
  auto teken = [&](std::size_t i) {
    const Beeld beeld = pak_uit(beelden[i]);
    return !beeld.pixels.empty() && teken_beeld(dc, beeld, breedte, hoogte);
  };
  if (!druk_paginas_op(dc, beelden.size(), teken)) return Fout(tekst("AfdrukkenMislukt"));
  return beelden.size();
}

void druk_document_af() {
  auto staat = leesvenster_staat();
  if (!staat || !staat->document) return;
  const Document& document = *staat->document;
  bool beelden = false;
  if (!document.beelden.empty()) {
    // The choice is asked only when the document has page images; otherwise the text is printed
    // straight away. The row order matters: index 0 is text, index 1 the images.
    auto keuze = vraag_keuze(staat->venster, tekst("AfdrukTitel"), tekst("AfdrukKiezen"),
                             std::vector<std::string>{tekst("AfdrukTekst"), tekst("AfdrukBeeld")}, "", 0);
    if (!keuze) return focus_op_leesvenster();
    beelden = keuze->index == 1;
  }
  if (!beelden) {
    // Without a printer from kies_printer neither branch runs: nothing is reported and only the
    // focus moves back.
    meld_afdrukuitkomst(staat->venster, druk_tekst_af(staat->venster, document.titel, document.tekst));
  } else if (Apparaat dc{kies_printer(staat->venster)}) {
    auto gedrukt = druk_beelden_op(dc.get(), document.titel, document.beelden);
    dc.sluit();
    // Starts empty only to give the variable its type; both branches below overwrite it, with the
    // page count or with the error.
    Afdrukuitkomst uitkomst = std::optional<std::size_t>{};
    if (gedrukt)
      uitkomst = std::optional<std::size_t>(*gedrukt);
    else
      uitkomst = Fout(gedrukt.error());
    meld_afdrukuitkomst(staat->venster, uitkomst);
  }
  focus_op_leesvenster();
}
